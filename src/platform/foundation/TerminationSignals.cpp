/*
 * Turns the handled termination signals into received() on the event loop through a pipe. The
 * constructor makes a non-blocking, close-on-exec pipe and publishes its write end to the handler.
 * It watches the read end and installs the handler for each signal not already ignored, keeping
 * the previous action. readPipe() drains the pipe, and the destructor restores the actions before
 * closing it.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// sig_atomic_t, so the handler reads it whole; at -1 the write fails and the signal is dropped.
volatile std::sig_atomic_t writeEnd = -1;

// Only what is safe in a signal handler: write(2), with errno kept for the code it interrupted.
extern "C" void onTerminationSignal(int number)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // The write end is non-blocking: with a full pipe the byte is lost instead of the handler
    // hanging.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    // On failure no handler is installed and the signals keep their previous actions.
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("nuvolet: cannot watch for the signals that end the program: %s", std::strerror(errno));
        return;
    }
    writeEnd = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND puts back the default action after the first delivery; SA_RESTART restarts the
    // system calls the signal interrupted.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (std::size_t i = 0; i < handled.size(); ++i) {
        // m_installed stays false here, so the destructor leaves that signal's action untouched.
        if (::sigaction(handled[i], nullptr, &m_previous[i]) != 0 || m_previous[i].sa_handler == SIG_IGN)
            continue;
        m_installed[i] = ::sigaction(handled[i], &action, nullptr) == 0;
    }
}

TerminationSignals::~TerminationSignals()
{
    for (std::size_t i = 0; i < handled.size(); ++i) {
        if (m_installed[i])
            ::sigaction(handled[i], &m_previous[i], nullptr);
    }
    if (m_pipe[0] < 0)
        return;
    // Cleared before the close, so a signal arriving now does not write into a closed or reused
    // descriptor.
    writeEnd = -1;
    delete m_notifier;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void TerminationSignals::readPipe()
{
    unsigned char numbers[16];
    ssize_t count = 0;
    // Each byte is one signal number; reads in chunks of 16 until the empty non-blocking pipe
    // makes read() fail or it returns 0.
    while ((count = ::read(m_pipe[0], numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            Q_EMIT received(numbers[i]);
    }
}
