/*
 * Wraps the updater in two layers. AppUpdaterController owns the Updater, turns its found and
 * not-found signals into an outdated flag, and holds the regular activation policy during a
 * user-started check. UpdateController mirrors that flag for views and forwards each change. Both
 * are function-local singletons and the second is built from the first, so the updater starts on
 * first use of either. A user's check goes through AppUpdaterController so that the hold is taken
 * before the updater runs.
 */
#include "app/UpdateController.h"

#include "data/Localization.h"
#include "platform/desktop/ActivationPolicy.h"

#include <QCoreApplication>

QString localizedUpdateText(Updater::Text text, const QString &)
{
    // The argument is ignored; a value not listed gives an empty string.
    switch (text) {
    case Updater::Text::noFeed: return nvlLocalized(LocalizedKey::updateNoFeedError);
    case Updater::Text::feedTooLarge: return nvlLocalized(LocalizedKey::updateFeedTooLargeError);
    case Updater::Text::checkFailed: return nvlLocalized(LocalizedKey::updateCheckFailedMessage);
    case Updater::Text::available: return nvlLocalized(LocalizedKey::updateAvailableAlertTitle);
    case Updater::Text::availableDescription: return nvlLocalized(LocalizedKey::updateAvailableAlertMessage);
    case Updater::Text::openDownloadPage: return nvlLocalized(LocalizedKey::openAppStoreButton);
    case Updater::Text::later: return nvlLocalized(LocalizedKey::updateLaterButton);
    case Updater::Text::upToDate: return nvlLocalized(LocalizedKey::upToDateAlertTitle);
    case Updater::Text::upToDateDescription: return nvlLocalized(LocalizedKey::upToDateAlertMessage);
    }
    return {};
}

AppUpdaterController &AppUpdaterController::shared()
{
    static AppUpdaterController controller(std::make_unique<Updater>(
        Updater::configuredFeedUrl(), QCoreApplication::applicationVersion()));
    return controller;
}

AppUpdaterController::AppUpdaterController(std::unique_ptr<Updater> updater, QObject *parent)
    : QObject(parent)
    , m_updater(std::move(updater))
{
    // The localizer and connections are set before start(), so the slots already exist when the
    // updater begins.
    m_updater->setLocalizer(&localizedUpdateText);
    connect(m_updater.get(), &Updater::validUpdateFound, this, [this] { setOutdated(true); });
    connect(m_updater.get(), &Updater::noUpdateFound, this, [this] { setOutdated(false); });
    connect(m_updater.get(), &Updater::willEndUserInteraction, this, &AppUpdaterController::endUserInteraction);
    m_updater->start();
}

AppUpdaterController::~AppUpdaterController()
{
    // Releases a hold that is still taken when the controller is destroyed.
    endUserInteraction();
}

void AppUpdaterController::checkForUpdates()
{
    // The hold is counted, so the settings window closing meanwhile cannot take the dialogs out of reach.
    if (!m_didTemporarilyBecomeRegular) {
        m_didTemporarilyBecomeRegular = true;
        ActivationPolicy::shared().acquireRegular();
    }
    m_updater->checkForUpdates();
}

void AppUpdaterController::setOutdated(bool outdated)
{
    // Emits only on change, so UpdateController's mirror never receives a duplicate.
    if (m_isOutdated == outdated)
        return;
    m_isOutdated = outdated;
    Q_EMIT isOutdatedChanged(outdated);
}

void AppUpdaterController::endUserInteraction()
{
    if (!m_didTemporarilyBecomeRegular)
        return;
    m_didTemporarilyBecomeRegular = false;
    ActivationPolicy::shared().releaseRegular();
}

UpdateController &UpdateController::shared()
{
    static UpdateController controller(AppUpdaterController::shared());
    return controller;
}

UpdateController::UpdateController(AppUpdaterController &controller, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
    , m_isOutdated(controller.isOutdated())
{
    connect(&m_controller, &AppUpdaterController::isOutdatedChanged, this, [this](bool outdated) {
        m_isOutdated = outdated;
        Q_EMIT isOutdatedChanged(outdated);
    });
}
