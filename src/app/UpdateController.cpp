#include "app/UpdateController.h"

#include "platform/desktop/ActivationPolicy.h"

#include <QCoreApplication>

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
    connect(m_updater.get(), &Updater::validUpdateFound, this, [this] { setOutdated(true); });
    connect(m_updater.get(), &Updater::noUpdateFound, this, [this] { setOutdated(false); });
    connect(m_updater.get(), &Updater::willEndUserInteraction, this, &AppUpdaterController::endUserInteraction);
    m_updater->start();
}

AppUpdaterController::~AppUpdaterController()
{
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
