/*
 * Creates one page per settings tab and hands each to the SettingsView under its SettingsTab key,
 * all of them sharing the single UserPreferences instance.
 */
#include "settings/tabs/SettingsPages.h"

#include "app/GlobalShortcutService.h"
#include "app/LaunchAtLoginService.h"
#include "data/UserPreferences.h"
#include "settings/SettingsView.h"
#include "settings/tabs/AboutSettingsTab.h"
#include "settings/tabs/CopySettingsTab.h"
#include "settings/tabs/GeneralSettingsTab.h"
#include "settings/tabs/KeyboardSettingsTab.h"
#include "settings/tabs/MenuBarSettingsTab.h"
#include "settings/tabs/SectionsSettingsTab.h"

// The general page also takes the shared launch-at-login service; the keyboard page takes the
// shared global shortcut service first and the preferences second. The other five pages take only
// the preferences.
void placeSettingsPages(SettingsView &view)
{
    UserPreferences &preferences = UserPreferences::shared();
    view.setPage(SettingsTab::general, new GeneralSettingsTab(preferences, LaunchAtLoginService::shared()));
    view.setPage(SettingsTab::menuBar, new MenuBarSettingsTab(preferences));
    view.setPage(SettingsTab::sections, new SectionsSettingsTab(preferences));
    view.setPage(SettingsTab::reminders, new ReminderSettingsTab(preferences));
    view.setPage(SettingsTab::copy, new CopySettingsTab(preferences));
    view.setPage(SettingsTab::keyboard,
                 new KeyboardSettingsTab(GlobalShortcutService::shared(), preferences));
    view.setPage(SettingsTab::about, new AboutSettingsTab(preferences));
}
