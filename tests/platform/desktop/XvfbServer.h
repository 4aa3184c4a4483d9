#pragma once

#include "NvlTest.h"

#include <QByteArray>
#include <QStandardPaths>

#include <csignal>
#include <cstdlib>
#include <string>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// A private X server for the tests that need a real display: started on a free display number (the server picks it
// and reports it through -displayfd), stopped when the object goes.
class XvfbServer
{
public:
    XvfbServer()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        int fds[2];
        if (program.isEmpty() || pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            // The server goes with the test even when the test dies without running its destructors.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const QByteArray path = program.toLocal8Bit();
            execl(path.constData(), "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                  "1280x800x24", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buffer[16] = {};
        ssize_t total = 0;
        while (total < ssize_t(sizeof buffer) - 1) {
            const ssize_t n = read(fds[0], buffer + total, sizeof buffer - 1 - size_t(total));
            if (n <= 0 || buffer[total + n - 1] == '\n') {
                total += n > 0 ? n : 0;
                break;
            }
            total += n;
        }
        close(fds[0]);
        if (total > 0)
            m_display = QByteArray(":") + QByteArray(buffer, int(total)).trimmed();
    }
    ~XvfbServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    bool isRunning() const { return !m_display.isEmpty(); }
    QByteArray display() const { return m_display; }

private:
    pid_t m_pid = -1;
    QByteArray m_display;
};

// How a test uses its private X server: its own windows shown there, or only its own connection to it (the toolkit
// staying offscreen) to look at and drive other programs' windows.
enum class XvfbUse { ShowWindows, ConnectionOnly };

// A test's main with a private X server, which `server` points to while the tests run (one that is not running when
// Xvfb is not installed: the tests that need it skip).
template <typename App, typename Test>
int runOnXvfb(int argc, char **argv, XvfbServer *&server, XvfbUse use)
{
    nvltest::pinEnvironment();
    XvfbServer xvfb;
    server = &xvfb;
    if (xvfb.isRunning()) {
        setenv("DISPLAY", xvfb.display().constData(), 1);
        if (use == XvfbUse::ShowWindows) {
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            unsetenv("WAYLAND_DISPLAY");
        }
    }
    App app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}
