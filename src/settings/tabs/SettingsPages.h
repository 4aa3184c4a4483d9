#pragma once

#include "settings/tabs/CopySettingsTab.h"
#include "settings/tabs/KeyboardSettingsTab.h"

class SettingsView;

// What the pages take from parts of the program that the settings library does not link.
struct SettingsPageServices
{
    CopySettingsTab::SampleCopyText sampleCopyText;
    KeyboardSettingsTab::GrabFailure grabFailure;
};

// Puts the seven tabs' pages into the settings window, bound to the program's shared stores and services.
void placeSettingsPages(SettingsView &view, const SettingsPageServices &services);
