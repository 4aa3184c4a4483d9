#pragma once

#include <QString>

#include <optional>

// What the reminder data pushes into the status item: the counter (-1 when it is switched off), the preview text
// (absent when there is none) and the requests to redraw the title and the icon.
class MenuBarSink
{
public:
    virtual ~MenuBarSink() = default;

    virtual void setCurrentMenuBarCount(int count) = 0;
    virtual void setCurrentReminderPreview(const std::optional<QString> &preview) = 0;
    virtual void updateMenuBarTitle() = 0;
    virtual void updateMenuBarIcon() = 0;
};
