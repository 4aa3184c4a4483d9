#pragma once

#include "settings/SettingsCoordinator.h"

#include <functional>

class SettingsView;

// Opens the settings window on a tab: selects the tab, closes the popover and brings the window up.
void openSettingsWindow(SettingsTab tab);

// Makes the listener that opens the window; called once at launch. `placeSettingsPages` fills a new window's tabs.
void installSettingsOpener(std::function<void(SettingsView &)> placeSettingsPages = {});
