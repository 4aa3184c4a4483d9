#pragma once

#include "settings/SettingsCoordinator.h"

// Opens the settings window on a tab: selects the tab, closes the popover and brings the window up.
void openSettingsWindow(SettingsTab tab);

// Makes the listener that opens the window; called once at launch.
void installSettingsOpener();
