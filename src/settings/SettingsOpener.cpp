/*
 * Lets callers ask for the settings window even while no listener is alive. The bridge tracks
 * whether a listener exists, and requests reach the listener through the notification centre.
 * Callers set the state to reopening before calling reopenApp. A new listener marks the bridge
 * ready and, if a request was pending, posts the open request on the next turn, which its own
 * observer then receives.
 */
#include "settings/SettingsOpener.h"

#include "platform/foundation/NotificationCenter.h"

#include <QTimer>
#include <QWidget>

const QString &openSettingsRequest()
{
    static const QString name = u"openSettingsRequest"_qs;
    return name;
}

SettingsOpenerBridge &SettingsOpenerBridge::shared()
{
    static SettingsOpenerBridge bridge;
    return bridge;
}

void SettingsOpenerBridge::reopenApp()
{
    // The answer is applied on a later turn, and only while the request is still the one in flight.
    const auto completion = [this](bool ok) {
        // A listener that registered in the meantime has already moved the state off reopening, so
        // a late answer is dropped.
        QTimer::singleShot(0, this, [this, ok] {
            if (m_state == State::reopening)
                m_state = ok ? State::awaitingListener : State::listenerUnavailable;
        });
    };
    // Without a reopen function the request counts as failed.
    if (m_reopen)
        m_reopen(completion);
    else
        completion(false);
}

void SettingsOpenerBridge::markListenerReady()
{
    const State previous = m_state;
    m_state = State::listenerReady;
    if (previous == State::reopening || previous == State::awaitingListener) {
        // Posted on a later turn so that the listener's constructor finishes first.
        QTimer::singleShot(0, this, [] { NotificationCenter::defaultCenter().post(openSettingsRequest()); });
    }
}

SettingsOpenerListener::SettingsOpenerListener(std::function<QWidget *()> makeWindow, QObject *parent)
    : QObject(parent)
    , m_makeWindow(std::move(makeWindow))
{
    // The observer is added before the bridge is told, so a request posted on readiness finds it.
    m_observer = NotificationCenter::defaultCenter().addObserver(openSettingsRequest(), this,
                                                                 [this](const Notification &) { handleOpenSettingsRequest(); });
    SettingsOpenerBridge::shared().markListenerReady();
}

SettingsOpenerListener::~SettingsOpenerListener()
{
    NotificationCenter::defaultCenter().removeObserver(m_observer);
    SettingsOpenerBridge::shared().setState(SettingsOpenerBridge::State::listenerUnavailable);
}

void SettingsOpenerListener::handleOpenSettingsRequest()
{
    QWidget *window = m_window.data();
    if (window && window->isVisible()) {
        window->raise();
        window->activateWindow();
        return;
    }
    // Stops a second request from reentering while makeWindow or show is still running.
    if (m_isOpeningSettings)
        return;
    m_isOpeningSettings = true;
    // m_window is a QPointer, so a deleted window is made afresh. If makeWindow returns null,
    // nothing is shown and the next request tries again.
    if (!window)
        m_window = window = m_makeWindow();
    if (window) {
        window->show();
        window->raise();
        window->activateWindow();
    }
    m_isOpeningSettings = false;
}
