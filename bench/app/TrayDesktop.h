#pragma once

// What the benchmarks of the real program share: the command line (runs, store size, the programs to compare), a
// private X server with a tray at its top right, a user of its own whose store holds N generated reminders (parents
// with subtasks in their own lists, 20 tags, 10 lists), and a program started on that store.

#include "E2eDesktop.h"
#include "ReminderStoreBench.h"
#include "XvfbServer.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace traybench {

// RUNS [N [PROGRAM...]]; without programs, this build's nuvolet.
struct Arguments
{
    int runs;
    int n;
    QStringList programs;

    static Arguments parse(int defaultRuns)
    {
        const QStringList arguments = QCoreApplication::arguments().mid(1);
        Arguments result{arguments.size() > 0 ? arguments[0].toInt() : defaultRuns,
                         arguments.size() > 1 ? arguments[1].toInt() : 10000, arguments.mid(2)};
        if (result.programs.isEmpty())
            result.programs << QStringLiteral(NUVOLET_PROGRAM);
        return result;
    }
};

class TrayDesktop
{
public:
    ~TrayDesktop()
    {
        m_tray.kill();
        m_tray.waitForFinished();
    }

    // Starts the X server and the tray and fills the store; false, with the reason on standard error, when a tool is
    // missing or the server or the tray does not start.
    bool start(const char *bench, int n, std::initializer_list<const char *> tools)
    {
        if (const QString tool = e2e::missingTool(tools); !tool.isEmpty()) {
            std::fprintf(stderr, "%s: %s is not installed\n", bench, qPrintable(tool));
            return false;
        }
        m_server = std::make_unique<XvfbServer>();
        m_x = std::make_unique<e2e::X11>(m_server->display());
        if (!m_server->isRunning() || !m_x->isConnected() || !e2e::startTopRightTray(m_tray, m_server->display())) {
            std::fprintf(stderr, "%s: no X server with a tray\n", bench);
            return false;
        }
        benchgen::generate(m_user.store(), n, 20, {0, true});
        QTest::qWait(500);   // the tray settles before the first run
        return true;
    }

    const e2e::X11 &x() const { return *m_x; }
    qint64 trayPid() const { return m_tray.processId(); }
    const e2e::UserFolders &user() const { return m_user; }
    QByteArray display() const { return m_server->display(); }

    // `program` started on the user's store and settings, its output into a file; it dies with the benchmark.
    std::unique_ptr<QProcess> startProgram(const QString &program) const
    {
        auto process = std::make_unique<QProcess>();
        e2e::dieWithParent(*process);
        process->setProcessEnvironment(m_user.environment(display()));
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->setStandardOutputFile(m_user.path(u"program.log"_qs));
        process->start(program, {u"--store"_qs, m_user.store(), u"--settings"_qs, m_user.settingsFile()});
        return process;
    }

private:
    std::unique_ptr<XvfbServer> m_server;
    std::unique_ptr<e2e::X11> m_x;
    QProcess m_tray;
    e2e::UserFolders m_user;
};

inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values[values.size() / 2];
}

} // namespace traybench
