#pragma once

#include "settings/SettingsPage.h"

class GlobalShortcutService;
class QVBoxLayout;
class UserPreferences;

// The global shortcut (on or off, recorded anew, back to the default, a key another program holds) and a legend
// of what smart typing reads in a title.
class KeyboardSettingsTab : public SettingsPage
{
    Q_OBJECT
public:
    KeyboardSettingsTab(GlobalShortcutService &shortcutService, UserPreferences &preferences,
                        QWidget *parent = nullptr);

    void restoreDefaultShortcut();

private:
    void rebuildLegend();

    GlobalShortcutService &m_service;
    QVBoxLayout *m_legend;
};
