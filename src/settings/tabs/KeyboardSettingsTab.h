#pragma once

#include "settings/SettingsPage.h"

#include <functional>

class GlobalShortcutService;
class QVBoxLayout;
class UserPreferences;

// The global shortcut (on or off, recorded anew, back to the default, a key another program holds) and a legend
// of what smart typing reads in a title.
class KeyboardSettingsTab : public SettingsPage
{
    Q_OBJECT
public:
    // Why the shortcut could not be taken, or empty.
    using GrabFailure = std::function<QString()>;

    KeyboardSettingsTab(GlobalShortcutService &shortcutService, UserPreferences &preferences, GrabFailure grabFailure,
                        QWidget *parent = nullptr);

    void restoreDefaultShortcut();

private:
    void rebuildLegend();

    GlobalShortcutService &m_service;
    QVBoxLayout *m_legend;
};
