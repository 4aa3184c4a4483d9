#pragma once

#include "settings/SettingsPage.h"

class UserPreferences;

// What the tray item shows: the icon, the counter and the preview of the next reminder.
class MenuBarSettingsTab : public SettingsPage
{
    Q_OBJECT
public:
    explicit MenuBarSettingsTab(UserPreferences &preferences, QWidget *parent = nullptr);
};
