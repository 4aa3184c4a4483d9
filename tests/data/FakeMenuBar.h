/*
 * MenuBarSink test double: setters keep the last value pushed, and each update call appends
 * "title" or "icon" to calls, recording order and number; unset optionals mean nothing was pushed.
 */
#pragma once

#include "data/MenuBarSink.h"

#include <QString>
#include <QStringList>

#include <optional>

// Records what the reminder data pushes into the status item.
class FakeMenuBar : public MenuBarSink
{
public:
    void setCurrentMenuBarCount(int value) override { count = value; }
    void setCurrentReminderPreview(const std::optional<QString> &value) override { preview = value; }
    void updateMenuBarTitle() override { calls << u"title"_qs; }
    void updateMenuBarIcon() override { calls << u"icon"_qs; }

    std::optional<int> count;
    std::optional<QString> preview;
    QStringList calls;
};
