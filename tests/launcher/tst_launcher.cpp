/*
 * Checks Launcher::run, which looks for a program named nuvolet in the given folder, asks one
 * callback whether it is already running and, if it is not, starts it through a second callback.
 * The outcome is Started, AlreadyRunning or Failed, and a failure carries a message. The tests
 * pass in both callbacks, which only record or report, so no process is started.
 */
#include "NvlTest.h"
#include "launcher/LauncherCore.h"

#include <QFile>
#include <QTemporaryDir>

class LauncherTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shouldStartProgramBesideItselfOnlyWhenNotRunning_data()
    {
        QTest::addColumn<QString>("installed"); // "program", "not executable", "folder" or "" (nothing)
        QTest::addColumn<bool>("running");
        QTest::addColumn<Launcher::Outcome>("outcome");
        QTest::newRow("installed") << u"program"_qs << false << Launcher::Outcome::Started;
        QTest::newRow("already running") << u"program"_qs << true << Launcher::Outcome::AlreadyRunning;
        QTest::newRow("missing") << QString() << false << Launcher::Outcome::Failed;
        QTest::newRow("not executable") << u"not executable"_qs << false << Launcher::Outcome::Failed;
        QTest::newRow("a folder of that name") << u"folder"_qs << false << Launcher::Outcome::Failed;
    }
    void shouldStartProgramBesideItselfOnlyWhenNotRunning()
    {
        QFETCH(QString, installed);
        QFETCH(bool, running);
        QFETCH(Launcher::Outcome, outcome);
        // The layout is <temporary>/bin/nuvolet; only the "program" row makes it a file the owner
        // may execute.
        QTemporaryDir prefix;
        const QString bin = prefix.filePath(u"bin"_qs);
        QDir().mkpath(bin);
        const QString program = bin + u"/nuvolet"_qs;
        if (installed == u"folder"_qs) {
            QDir().mkpath(program);
        } else if (!installed.isEmpty()) {
            QFile file(program);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.setPermissions(installed == u"program"_qs ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner);
        }

        QStringList started;
        // The start callback only records the path and reports success, so a Started outcome shows
        // it was called once with the program's full path.
        const Launcher::Result result = Launcher::run(
            bin, [&] { return running; },
            [&](const QString &path, QString *) {
                started.append(path);
                return true;
            });
        QCOMPARE(result.outcome, outcome);
        // A running program, a missing one, a non-executable file or a folder never reach the
        // start callback.
        QCOMPARE(started, outcome == Launcher::Outcome::Started ? QStringList{program} : QStringList());
        // Every failure message names the program's path.
        if (outcome == Launcher::Outcome::Failed)
            QVERIFY(result.message.contains(program));
    }

    void shouldReportFailedStart()
    {
        QTemporaryDir bin;
        QFile file(bin.filePath(u"nuvolet"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        // The start callback fails and fills in an error text, which run hands back unchanged as
        // the message.
        const Launcher::Result result = Launcher::run(
            bin.path(), [] { return false; },
            [](const QString &, QString *error) {
                *error = u"Could not start it: Permission denied"_qs;
                return false;
            });
        QCOMPARE(result.outcome, Launcher::Outcome::Failed);
        QCOMPARE(result.message, u"Could not start it: Permission denied"_qs);
    }
};

NVL_TEST_MAIN(LauncherTest)
#include "tst_launcher.moc"
