#pragma once

#include "settings/SettingsPage.h"

class UserPreferences;

// Which sections the popover shows and how reminders are ordered in them.
class SectionsSettingsTab : public SettingsPage
{
    Q_OBJECT
public:
    explicit SectionsSettingsTab(UserPreferences &preferences, QWidget *parent = nullptr);
};

// What new reminders start with and what reminder rows show.
class ReminderSettingsTab : public SettingsPage
{
    Q_OBJECT
public:
    explicit ReminderSettingsTab(UserPreferences &preferences, QWidget *parent = nullptr);
};
