#pragma once

class SettingsView;

// Puts the seven tabs' pages into the settings window, bound to the program's shared stores and services.
void placeSettingsPages(SettingsView &view);
