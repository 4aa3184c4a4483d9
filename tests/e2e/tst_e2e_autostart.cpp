// Start at login as a user switches it on: the real program, installed with its launcher, writes the autostart
// entry from its settings window; what the entry says is then started the way the session starts it at login,
// once while the program runs and once after it quit.
#include "E2eTest.h"

#include <csignal>

using namespace e2e;

namespace {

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

class E2eAutostartTest : public E2eTest
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        if (!m_installed.isEmpty()) {
            for (const qint64 pid : processesOf(m_installed))
                ::kill(pid_t(pid), SIGKILL);
        }
        E2eTest::cleanup();
    }

    void shouldWriteAnEntryThatStartsTheProgramOnlyWhenItDoesNotRun()
    {
        // An installed layout: the program and its launcher in one folder.
        const QString bin = m_prefix.filePath(u"bin"_qs);
        QVERIFY(QDir().mkpath(bin));
        m_installed = bin + u"/nuvolet"_qs;
        const QString launcher = bin + u"/nuvolet-launcher"_qs;
        QVERIFY(QFile::copy(QStringLiteral(NUVOLET_PROGRAM), m_installed));
        QVERIFY(QFile::copy(QStringLiteral(NUVOLET_LAUNCHER), launcher));
        user().addList(u"work"_qs, "Work");
        const QString log = user().path(u"programs.log"_qs);

        // Started at login the program takes its store from the session, as it does here.
        QProcess first;
        dieWithParent(first);
        first.setProcessEnvironment(session());
        first.setStandardOutputFile(log, QIODevice::Append);
        first.start(m_installed, {});
        QVERIFY(first.waitForStarted());
        const qint64 running = first.processId();
        QVERIFY2(waitForTrayIcon(x(), tray().processId(), running), readWholeFile(log).constData());

        // General tab: the tab bar has the focus; the first control is start at login.
        const xcb_window_t settings =
            e2e::openSettingsFromTrayMenu(x(), running, x().embeddedWindow(tray().processId(), running));
        QVERIFY(settings);
        QVERIFY(xdotool({u"key"_qs, u"--clearmodifiers"_qs, u"Tab"_qs, u"space"_qs}));
        const QString entry = user().configHome() + u"/autostart/org.nuvolet.Nuvolet.desktop"_qs;
        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(entry), readWholeFile(log).constData(), kPatience);
        screenshot(u"settings-general-start-at-login"_qs, x().geometry(settings));
        const QString exec = execProgram(readWholeFile(entry));
        QCOMPARE(exec, launcher);

        // At login while the program already runs (started by hand, or restored by the session): nothing opens.
        const QList<xcb_window_t> shownBefore = x().shownTopLevels(running);
        QCOMPARE(start(exec, log), 0);
        // A start handed over to the running program would still run once the entry's program is done, or have
        // said so in the log, and the running one would open its popover.
        QCOMPARE(instancesOf(m_installed), QList<qint64>{running});
        QCOMPARE(x().shownTopLevels(running), shownBefore);
        QVERIFY2(!readWholeFile(log).contains("already running"), readWholeFile(log).constData());

        // At login while it does not run: the entry starts it, into the tray.
        first.terminate();
        QVERIFY(first.waitForFinished(kPatience));
        QCOMPARE(start(exec, log), 0);
        QTRY_COMPARE_WITH_TIMEOUT(instancesOf(m_installed).size(), 1, kPatience);
        const qint64 started = instancesOf(m_installed).constFirst();
        QTRY_VERIFY2_WITH_TIMEOUT(x().embeddedWindow(tray().processId(), started) != 0, readWholeFile(log).constData(),
                                  kPatience);
        QVERIFY(x().shownTopLevels(started).isEmpty());
    }

private:
    QProcessEnvironment session() const
    {
        QProcessEnvironment env = user().environment(g_server->display());
        env.insert(u"NUVOLET_STORE"_qs, user().store());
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
        if (!process.waitForFinished(kPatience) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        return process.exitCode();
    }

    QTemporaryDir m_prefix;
    QString m_installed;
};

E2E_TEST_MAIN(E2eAutostartTest)
#include "tst_e2e_autostart.moc"
