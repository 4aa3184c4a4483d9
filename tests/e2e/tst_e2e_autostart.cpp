// Start at login as a user switches it on: the real program, installed with its launcher, writes the autostart
// entry from its settings window; what the entry says is then started the way the session starts it at login,
// once while the program runs and once after it quit.
#include "AccessibleDump.h"
#include "E2eDesktop.h"
#include "NvlTest.h"
#include "XvfbServer.h"

#include <QGuiApplication>

#include <csignal>

using namespace e2e;

namespace {

XvfbServer *g_server = nullptr;

// The program an entry's Exec line starts, its quoting undone (a path without backslashes, as in the test).
QString execProgram(const QByteArray &entry)
{
    for (const QByteArray &line : entry.split('\n')) {
        if (!line.startsWith("Exec="))
            continue;
        QString value = QString::fromUtf8(line.mid(5)).trimmed();
        if (value.startsWith(u'"') && value.endsWith(u'"') && value.size() >= 2)
            value = value.mid(1, value.size() - 2);
        return value.replace(u"%%"_qs, u"%"_qs);
    }
    return {};
}

} // namespace

class E2eAutostartTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (!g_server->isRunning())
            QSKIP("Xvfb is not installed");
        if (const QString tool = missingTool({"trayer", "xdotool"}); !tool.isEmpty())
            QSKIP(qPrintable(u"%1 is not installed"_qs.arg(tool)));
        m_x = std::make_unique<X11>(g_server->display());
        QVERIFY(m_x->isConnected());
        QVERIFY(startTopRightTray(m_tray, g_server->display()));
        QDir().mkpath(QStringLiteral(E2E_ARTIFACTS_DIR));
    }

    void cleanupTestCase()
    {
        for (const qint64 pid : processesOf(m_program))
            ::kill(pid_t(pid), SIGKILL);
        m_tray.kill();
        m_tray.waitForFinished();
    }

    void shouldWriteAnEntryThatStartsTheProgramOnlyWhenItDoesNotRun()
    {
        // An installed layout: the program and its launcher in one folder.
        const QString bin = m_prefix.filePath(u"bin"_qs);
        QVERIFY(QDir().mkpath(bin));
        m_program = bin + u"/nuvolet"_qs;
        const QString launcher = bin + u"/nuvolet-launcher"_qs;
        QVERIFY(QFile::copy(QStringLiteral(NUVOLET_PROGRAM), m_program));
        QVERIFY(QFile::copy(QStringLiteral(NUVOLET_LAUNCHER), launcher));
        m_user.addList(u"work"_qs, "Work");
        const QString log = m_user.path(u"programs.log"_qs);

        // Started at login the program takes its store from the session, as it does here.
        QProcess first;
        dieWithParent(first);
        first.setProcessEnvironment(session());
        first.setStandardOutputFile(log, QIODevice::Append);
        first.start(m_program, {});
        QVERIFY(first.waitForStarted());
        const qint64 running = first.processId();
        xcb_window_t icon = 0;
        QTRY_VERIFY2_WITH_TIMEOUT((icon = m_x->embeddedWindow(m_tray.processId(), running)) != 0,
                                  readWholeFile(log).constData(), 15000);
        QTest::qWait(300); // the tray maps the icon a moment after it took it

        // General tab: the tab bar has the focus; the first control is start at login.
        const xcb_window_t settings = openSettingsFromTrayMenu(*m_x, running, icon);
        QVERIFY(settings);
        QVERIFY(xdotool({u"key"_qs, u"--clearmodifiers"_qs, u"Tab"_qs}));
        QTest::qWait(150);
        QVERIFY(xdotool({u"key"_qs, u"--clearmodifiers"_qs, u"space"_qs}));
        const QString entry = m_user.configHome() + u"/autostart/org.nuvolet.Nuvolet.desktop"_qs;
        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(entry), readWholeFile(log).constData(), 5000);
        QTest::qWait(300);
        const QString shot = QStringLiteral(E2E_ARTIFACTS_DIR "/settings-general-start-at-login.png");
        QVERIFY(m_x->grab(m_x->geometry(settings)).save(shot));
        qInfo("Screenshot: %s", qPrintable(shot));
        const QString exec = execProgram(readWholeFile(entry));
        QCOMPARE(exec, launcher);

        // At login while the program already runs (started by hand, or restored by the session): nothing opens.
        const QList<xcb_window_t> shownBefore = m_x->shownTopLevels(running);
        QCOMPARE(start(exec, log), 0);
        QTest::qWait(1500); // a start handed over to the running program would open its popover by now
        QCOMPARE(processesOf(m_program), QList<qint64>{running});
        QCOMPARE(m_x->shownTopLevels(running), shownBefore);
        QVERIFY2(!readWholeFile(log).contains("already running"), readWholeFile(log).constData());

        // At login while it does not run: the entry starts it, into the tray.
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
        QCOMPARE(start(exec, log), 0);
        QTRY_COMPARE_WITH_TIMEOUT(processesOf(m_program).size(), 1, 10000);
        const qint64 started = processesOf(m_program).constFirst();
        QTRY_VERIFY2_WITH_TIMEOUT(m_x->embeddedWindow(m_tray.processId(), started) != 0, readWholeFile(log).constData(),
                                  15000);
        QVERIFY(m_x->shownTopLevels(started).isEmpty());
    }

private:
    QProcessEnvironment session() const
    {
        QProcessEnvironment env = m_user.environment(g_server->display());
        env.insert(u"NUVOLET_STORE"_qs, m_user.store());
        return env;
    }

    // Starts `program` without arguments in the user's session, as the session starts an autostart entry, and gives
    // its exit code.
    int start(const QString &program, const QString &log)
    {
        QProcess process;
        dieWithParent(process);
        process.setProcessEnvironment(session());
        process.setProcessChannelMode(QProcess::MergedChannels);
        // Whatever it starts writes here too, and must not block on a pipe nobody reads.
        process.setStandardOutputFile(log, QIODevice::Append);
        process.start(program, {});
        if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        return process.exitCode();
    }

    std::unique_ptr<X11> m_x;
    QProcess m_tray;
    UserFolders m_user;
    QTemporaryDir m_prefix;
    QString m_program;
};

int main(int argc, char **argv)
{
    nvltest::pinEnvironment();
    XvfbServer server;
    g_server = &server;
    if (server.isRunning())
        setenv("DISPLAY", server.display().constData(), 1); // for xdotool
    QGuiApplication app(argc, argv);
    E2eAutostartTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_autostart.moc"
