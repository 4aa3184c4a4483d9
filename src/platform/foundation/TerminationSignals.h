#pragma once

#include <QObject>

#include <array>
#include <csignal>

class QSocketNotifier;

// SIGTERM (the session ends), SIGINT and SIGHUP turned into a Qt signal on the main thread, so that the program ends
// through its event loop and writes what it still holds, instead of dying at once. The handler only writes the
// signal's number into a pipe; the event loop reads it. Each of them acts once: the same signal again ends the
// program as it would without this, should the event loop be stuck. A signal ignored when this is made (SIGHUP under
// nohup) stays ignored. One lives at a time; dropping it restores what was there before.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    static constexpr std::array<int, 3> handled{SIGTERM, SIGINT, SIGHUP};

Q_SIGNALS:
    void received(int signalNumber);

private:
    void readPipe();

    int m_pipe[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
    std::array<struct sigaction, handled.size()> m_previous{};
    std::array<bool, handled.size()> m_installed{};
};
