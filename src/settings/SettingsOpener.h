#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// The name of the request that opens the settings window on the coordinator's tab.
const QString &openSettingsRequest();

// Between the callers that open the settings window and the listener that opens it: a request while the listener
// is away brings it back first, and the listener's return delivers the one pending request.
class SettingsOpenerBridge : public QObject
{
    Q_OBJECT
public:
    enum class State { listenerUnavailable, reopening, awaitingListener, listenerReady };

    static SettingsOpenerBridge &shared();

    State state() const { return m_state; }
    void setState(State state) { m_state = state; }
    // Brings the listener back; the answer comes later, on the main thread.
    void reopenApp();
    void markListenerReady();
    // What reopenApp does to bring the listener back; it answers whether that worked (tests replace it).
    void setReopen(std::function<void(std::function<void(bool ok)>)> reopen) { m_reopen = std::move(reopen); }

private:
    State m_state = State::listenerUnavailable;
    std::function<void(std::function<void(bool ok)>)> m_reopen;
};

// The listener: opens the settings window (made by `makeWindow` on first need) or brings it to the front.
class SettingsOpenerListener : public QObject
{
    Q_OBJECT
public:
    explicit SettingsOpenerListener(std::function<QWidget *()> makeWindow, QObject *parent = nullptr);
    ~SettingsOpenerListener() override;

    void handleOpenSettingsRequest();
    QWidget *settingsWindow() const { return m_window; }

private:
    std::function<QWidget *()> m_makeWindow;
    QPointer<QWidget> m_window;
    bool m_isOpeningSettings = false;
    quint64 m_observer = 0;
};
