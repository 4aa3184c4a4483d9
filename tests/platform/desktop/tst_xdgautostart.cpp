/*
 * Tests the autostart entries that XdgAutostart writes into an autostart folder, reads back and
 * removes. Each test builds an XdgAutostart from a temporary autostart folder and a program
 * folder, then checks four things: the status it reads from the entry file, where it finds the
 * launcher, the file it writes or deletes, and how it quotes the Exec value. init gives every test
 * an empty folder tree with executable main and launcher scripts, and a PATH that holds only an
 * empty folder of the test's own; cleanup restores the PATH. The Modern and Legacy entries are
 * held to the same expectations.
 */
#include "NvlTest.h"
#include "platform/desktop/XdgAutostart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using Entry = XdgAutostart::Entry;
using Status = XdgAutostart::Status;

class XdgAutostartTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Each test gets a new temporary folder; replacing the pointer destroys the previous
        // QTemporaryDir, which removes that folder with its contents.
        m_dir = std::make_unique<QTemporaryDir>();
        m_bin = m_dir->filePath(u"prefix/bin"_qs);
        m_path = m_dir->filePath(u"path"_qs);
        m_autostart = m_dir->filePath(u"config/autostart"_qs);
        QDir().mkpath(m_bin);
        QDir().mkpath(m_path);
        // Both programs are tiny executable shell scripts, so the program folder holds a launcher
        // beside the main program unless a test takes its execute bit away.
        for (const QString &program : {XdgAutostart::mainProgram, XdgAutostart::launcherProgram})
            writeFile(m_bin + u'/' + program, "#!/bin/sh\n", QFile::ReadOwner | QFile::ExeOwner);
        // Only what a test puts there is on the PATH, whatever this machine has installed.
        m_savedPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_path));
    }
    void cleanup() { qputenv("PATH", m_savedPath); }

    void shouldTellStatusFromOurFile_data()
    {
        // An empty array stands for no file at all: shouldTellStatusFromOurFile writes a file only
        // when the content is not empty.
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<Status>("status");
        QTest::newRow("no file") << QByteArray() << Status::Disabled;
        QTest::newRow("ours") << QByteArray("[Desktop Entry]\nType=Application\nExec=nuvolet\n") << Status::Enabled;
        // Hidden=true, or X-GNOME-Autostart-enabled=false, makes an entry that exists but does not
        // run: RequiresApproval rather than Disabled.
        QTest::newRow("hidden by the desktop") << QByteArray("[Desktop Entry]\nExec=nuvolet\nHidden=true\n")
                                               << Status::RequiresApproval;
        QTest::newRow("switched off by the session")
            << QByteArray("[Desktop Entry]\nExec=nuvolet\nX-GNOME-Autostart-enabled=false\n") << Status::RequiresApproval;
        // Spaces around the equals sign are accepted, and a file without an Exec key still counts
        // as Enabled.
        QTest::newRow("switched on again") << QByteArray("[Desktop Entry]\nX-GNOME-Autostart-enabled = true\n")
                                           << Status::Enabled;
        // Only keys in the Desktop Entry group count, so Hidden in an action group leaves the
        // entry Enabled.
        QTest::newRow("hidden only in another group")
            << QByteArray("[Desktop Entry]\nExec=nuvolet\n[Desktop Action x]\nHidden=true\n") << Status::Enabled;
    }
    void shouldTellStatusFromOurFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(Status, status);
        const XdgAutostart autostart(m_autostart, m_bin);
        // The same content goes into each entry's own file, and both entries must report the same
        // status.
        for (const Entry entry : {Entry::Modern, Entry::Legacy}) {
            if (!content.isEmpty()) {
                QDir().mkpath(m_autostart);
                writeFile(autostart.filePath(entry), content, QFile::ReadOwner | QFile::WriteOwner);
            }
            QCOMPARE(autostart.status(entry), status);
        }
    }

    // The entries run the launcher, which starts the program only when it does not run yet: the one installed beside
    // the running program, else the one on the PATH (a program run from its build folder has none beside it).
    void shouldRunTheLauncherBesideTheProgramElseOnThePath_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("onPath");
        QTest::addColumn<QString>("runs"); // "bin", "path", or empty: unavailable
        QTest::newRow("beside the program") << true << true << u"bin"_qs;
        QTest::newRow("on the PATH only") << false << true << u"path"_qs;
        QTest::newRow("nowhere") << false << false << QString();
    }
    void shouldRunTheLauncherBesideTheProgramElseOnThePath()
    {
        QFETCH(bool, beside);
        QFETCH(bool, onPath);
        QFETCH(QString, runs);
        // Readable but not executable, the launcher beside the main program no longer counts, so
        // the PATH is searched instead.
        if (!beside)
            QFile::setPermissions(m_bin + u"/nuvolet-launcher"_qs, QFile::ReadOwner); // there, but not a program
        if (onPath)
            writeFile(m_path + u"/nuvolet-launcher"_qs, "#!/bin/sh\n", QFile::ReadOwner | QFile::ExeOwner);
        const XdgAutostart autostart(m_autostart, m_bin);
        // The expected launcher path is the program folder for "bin", the PATH folder for "path",
        // and empty when neither has one.
        const QString launcher = runs.isEmpty() ? QString() : m_dir->filePath(runs == u"bin"_qs ? u"prefix/bin"_qs : runs)
                                                                  + u"/nuvolet-launcher"_qs;
        QCOMPARE(autostart.launcherPath(), launcher);
        for (const Entry entry : {Entry::Modern, Entry::Legacy}) {
            if (runs.isEmpty()) {
                QCOMPARE(autostart.status(entry), Status::Unavailable);
                // With no launcher, registering fails with a message that names it, and no entry
                // file is written.
                const std::optional<QString> error = autostart.registerEntry(entry);
                QVERIFY(error && error->contains(u"nuvolet-launcher"_qs));
                QVERIFY(!QFile::exists(autostart.filePath(entry)));
                continue;
            }
            QCOMPARE(autostart.status(entry), Status::Disabled);
            QCOMPARE(autostart.registerEntry(entry), std::nullopt);
            QCOMPARE(autostart.status(entry), Status::Enabled);
            QFile written(autostart.filePath(entry));
            QVERIFY(written.open(QIODevice::ReadOnly));
            const QByteArray text = written.readAll();
            // The Exec line holds the launcher's full path in double quotes.
            const QByteArray exec = "\nExec=\"" + QFile::encodeName(launcher) + "\"\n";
            QVERIFY2(text.contains(exec), text.constData());
        }
    }

    void shouldBeUnavailableWithoutWritableFolder()
    {
        // The test relies on folder permissions, and those do not stop root.
        if (geteuid() == 0)
            QSKIP("root writes into any folder");
        const XdgAutostart autostart(m_autostart, m_bin);
        QDir().mkpath(m_dir->filePath(u"config"_qs));
        // Without write permission on config the autostart folder cannot be created, so the status
        // is Unavailable; restoring the permission makes it Disabled.
        QFile::setPermissions(m_dir->filePath(u"config"_qs), QFile::ReadOwner | QFile::ExeOwner);
        QCOMPARE(autostart.status(Entry::Modern), Status::Unavailable);
        QFile::setPermissions(m_dir->filePath(u"config"_qs), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(autostart.status(Entry::Modern), Status::Disabled);
    }

    void shouldWriteAndRemoveEntries()
    {
        const XdgAutostart autostart(m_autostart, m_bin);
        QCOMPARE(autostart.registerEntry(Entry::Modern), std::nullopt);
        QCOMPARE(autostart.registerEntry(Entry::Legacy), std::nullopt);
        QCOMPARE(autostart.status(Entry::Modern), Status::Enabled);
        // The Modern entry's file name is fixed, whatever the program folder is.
        QCOMPARE(QFileInfo(autostart.filePath(Entry::Modern)).fileName(), u"org.nuvolet.Nuvolet.desktop"_qs);

        QCOMPARE(autostart.unregisterEntry(Entry::Modern), std::nullopt);
        // Removing an entry that is already gone also returns no error.
        QCOMPARE(autostart.unregisterEntry(Entry::Modern), std::nullopt);
        QCOMPARE(autostart.status(Entry::Modern), Status::Disabled);
        // Each entry has its own file, so removing Modern leaves Legacy Enabled.
        QCOMPARE(autostart.status(Entry::Legacy), Status::Enabled);
    }

    void shouldQuoteExecValue_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << u"/usr/bin/nuvolet"_qs << u"\"/usr/bin/nuvolet\""_qs;
        QTest::newRow("space") << u"/opt/My Apps/nuvolet"_qs << u"\"/opt/My Apps/nuvolet\""_qs;
        // Quotes, dollar signs and backticks get a backslash inside the quotes, and every
        // backslash is then doubled for the desktop file's own string escaping. A quote therefore
        // ends up behind two backslashes, and a single backslash becomes four.
        QTest::newRow("quote and dollar") << u"/o\"p$t/nuvolet"_qs << u"\"/o\\\\\"p\\\\$t/nuvolet\""_qs;
        QTest::newRow("backslash") << u"/a\\b/nuvolet"_qs << u"\"/a\\\\\\\\b/nuvolet\""_qs;
        QTest::newRow("backtick") << u"/a`b/nuvolet"_qs << u"\"/a\\\\`b/nuvolet\""_qs;
        // A percent sign is doubled so it is not read as a field code.
        QTest::newRow("field code") << u"/a%f/nuvolet"_qs << u"\"/a%%f/nuvolet\""_qs;
        // A newline cannot be carried in the value, so execValue returns no value at all.
        QTest::newRow("newline cannot be held") << u"/a\nb/nuvolet"_qs << QString();
    }
    void shouldQuoteExecValue()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        const std::optional<QString> value = XdgAutostart::execValue(program);
        QCOMPARE(value.value_or(QString()), exec);
    }

private:
    // A failed QVERIFY here only returns from the helper; the calling test goes on and fails at
    // its later checks.
    static void writeFile(const QString &path, const QByteArray &content, QFile::Permissions permissions)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        // Permissions are set after the file is closed, so a file meant to end up read-only can
        // still be written first.
        file.setPermissions(permissions);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_bin;
    QString m_path;
    QByteArray m_savedPath;
    QString m_autostart;
};

NVL_TEST_MAIN(XdgAutostartTest)
#include "tst_xdgautostart.moc"
