#pragma once

#include "settings/SettingsPage.h"

class LaunchAtLoginService;
class UserPreferences;

// Launch at login, appearance, popover size, language, time format and a reload of the reminders.
class GeneralSettingsTab : public SettingsPage
{
    Q_OBJECT
public:
    GeneralSettingsTab(UserPreferences &preferences, LaunchAtLoginService &launchAtLogin, QWidget *parent = nullptr);

    void setLaunchAtLogin(bool on);
    void resetPopoverSize();
    static void reloadReminders();

protected:
    void showEvent(QShowEvent *event) override;

private:
    UserPreferences &m_preferences;
    LaunchAtLoginService &m_launchAtLogin;
};
