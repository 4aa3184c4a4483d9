#pragma once

#include "app/StyleKit.h"

class UpdateController;

// The toolbar's gear: opens the settings window on the general tab.
class OpenSettingButton : public ToolbarButton
{
    Q_OBJECT
public:
    explicit OpenSettingButton(QWidget *parent = nullptr);
};

// Shown only while the updater reports a newer version; a click starts the user's own update check.
class UpdateAvailableButton : public ToolbarButton
{
    Q_OBJECT
public:
    explicit UpdateAvailableButton(UpdateController &controller, QWidget *parent = nullptr);
};
