/*
 * Two toolbar buttons, each set up with an icon, a tooltip and an object name. One opens settings
 * on the general tab; the other follows the update flag.
 */
#include "app/ToolbarButtons.h"

#include "app/SettingsWindow.h"
#include "app/UpdateController.h"
#include "data/Localization.h"
#include "data/PreferenceEnums.h"

OpenSettingButton::OpenSettingButton(QWidget *parent)
    : ToolbarButton(parent)
{
    setObjectName(u"openSettingButton"_qs);
    setIcon(symbolIcon(NvlSymbol::gearshape));
    setToolTip(nvlLocalized(LocalizedKey::settingsButtonHelp));
    connect(this, &QToolButton::clicked, this, [] { openSettingsWindow(SettingsTab::general); });
}

UpdateAvailableButton::UpdateAvailableButton(UpdateController &controller, QWidget *parent)
    : ToolbarButton(parent)
{
    setObjectName(u"updateAvailableButton"_qs);
    setIcon(symbolIcon(NvlSymbol::arrowDownCircle));
    setToolTip(nvlLocalized(LocalizedKey::updateAvailableNoticeButton));
    // Starts in the current state, then the signal's bool shows or hides the button on each
    // change.
    setVisible(controller.isOutdated());
    connect(&controller, &UpdateController::isOutdatedChanged, this, &QWidget::setVisible);
    // The controller is the context object, so the connection ends if the controller is destroyed.
    connect(this, &QToolButton::clicked, &controller,
            [&controller] { controller.updaterController().checkForUpdates(); });
}
