/*
 * Tests HomeFolder::ensure, which settles the home folder before settings and data paths are
 * derived from it. HOME is kept when it is set and not empty. Otherwise the callback's answer,
 * standing for the user database, is put in HOME. When neither gives a folder, ensure returns a
 * message naming HOME and the user id, and HOME is left as it was. init and cleanup clear HOME and
 * both XDG variables around each test and restore what had been set.
 */
#include "NvlTest.h"
#include "platform/foundation/HomeFolder.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

using OptionalText = std::optional<QString>;
// Lets an optional string be a data column, where nothing means unset or no database entry.
Q_DECLARE_METATYPE(OptionalText)

class HomeFolderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_saved.clear();
        // With the XDG variables unset, the config and data locations follow from the home folder
        // alone.
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            if (qEnvironmentVariableIsSet(name))
                m_saved.append({name, qgetenv(name)});
            qunsetenv(name);
        }
    }
    void cleanup()
    {
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            qunsetenv(name);
        // Only variables that were set are put back; the others stay unset, as they were before
        // the test.
        for (const auto &[name, value] : m_saved)
            qputenv(name, value);
    }

    // Without HOME the settings and the store went to /.config/nuvolet and /.local/share/nuvolet.
    void shouldTakeTheHomeFolderFromTheUserDatabaseWhenHomeIsMissing_data()
    {
        QTest::addColumn<OptionalText>("home");     // HOME; nothing: unset
        QTest::addColumn<OptionalText>("database"); // what the user database gives
        QTest::addColumn<QString>("taken");         // the home folder used; empty: the program cannot start
        QTest::newRow("HOME set") << OptionalText(u"/home/ann"_qs) << OptionalText(u"/srv/ann"_qs) << u"/home/ann"_qs;
        QTest::newRow("HOME unset") << OptionalText() << OptionalText(u"/srv/ann"_qs) << u"/srv/ann"_qs;
        // An empty HOME counts as missing, just like an unset one.
        QTest::newRow("HOME empty") << OptionalText(u""_qs) << OptionalText(u"/srv/ann"_qs) << u"/srv/ann"_qs;
        QTest::newRow("no home anywhere") << OptionalText() << OptionalText() << QString();
        // An empty database entry is refused just like a missing one.
        QTest::newRow("an empty home in the database") << OptionalText() << OptionalText(u""_qs) << QString();
    }
    void shouldTakeTheHomeFolderFromTheUserDatabaseWhenHomeIsMissing()
    {
        QFETCH(OptionalText, home);
        QFETCH(OptionalText, database);
        QFETCH(QString, taken);
        if (home)
            qputenv("HOME", home->toUtf8());
        // The callback returns the row's database answer in place of a real lookup.
        const std::optional<QString> refused = HomeFolder::ensure([&] { return database; });
        if (taken.isEmpty()) {
            QVERIFY(refused);
            QVERIFY2(refused->contains(u"HOME"_qs) && refused->contains(QString::number(getuid())), qPrintable(*refused));
            QCOMPARE(qgetenv("HOME"), home.value_or(QString()).toUtf8()); // the program stops before using it
            return;
        }
        QCOMPARE(refused, std::nullopt);
        // QDir and QStandardPaths must both see the chosen folder, so the taken home has to end up
        // in the environment.
        QCOMPARE(QDir::homePath(), taken);
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), taken + u"/.config"_qs);
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), taken + u"/.local/share"_qs);
    }

private:
    QList<std::pair<const char *, QByteArray>> m_saved;
};

NVL_TEST_MAIN(HomeFolderTest)
#include "tst_homefolder.moc"
