/*
 * Tests InstancePaths, which decides whether the store and settings paths given to this program
 * name other places than those a running copy reports, and the one-line text that carries those
 * paths. initTestCase builds a real folder and makes it the working folder; table rows name paths
 * under it with "~", which here() swaps for the folder's path. The running copy's side always goes
 * through encoded() then decoded(), so each comparison uses what decoding yields.
 */
#include "NvlTest.h"
#include "app/InstancePaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using OptionalPath = std::optional<QString>;

// A folder with a store, a settings file, another folder and a link to the store. Paths in the tables are written
// relative to it ("~/store"); the test puts the folder's own path in place of "~".
class InstancePathsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // One call makes both store and store/work; the inner folder is the "another folder
        // inside" row, which must differ from the store.
        QVERIFY(QDir(m_dir.path()).mkpath(u"store/work"_qs));
        QVERIFY(QDir(m_dir.path()).mkpath(u"other"_qs));
        QFile settings(m_dir.filePath(u"settings.json"_qs));
        // Opening for writing creates an empty settings.json, so the settings file exists on disk
        // like the store.
        QVERIFY(settings.open(QIODevice::WriteOnly));
        // The rows "a link to the same folder" and "not made yet, under a link" expect ~/link to
        // match ~/store, so the comparison must follow this link, even for a path below it that
        // does not exist yet.
        QVERIFY(QFile::link(m_dir.filePath(u"store"_qs), m_dir.filePath(u"link"_qs)));
        // The rows "store" and "./settings.json" are relative and resolve against this folder; it
        // stays the working folder for the rest of the run.
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

    void shouldTellWhetherTheGivenPathsAreOthers_data()
    {
        QTest::addColumn<OptionalPath>("givenStore");
        QTest::addColumn<OptionalPath>("givenSettings");
        QTest::addColumn<OptionalPath>("runningStore");
        QTest::addColumn<OptionalPath>("runningSettings");
        QTest::addColumn<bool>("differ");
        // An empty path means not given on our side, or not told by the running copy.
        const OptionalPath none;
        const OptionalPath store = u"~/store"_qs;
        const OptionalPath settings = u"~/settings.json"_qs;
        QTest::newRow("the same") << store << settings << store << settings << false;
        QTest::newRow("a trailing slash") << OptionalPath(u"~/store/"_qs) << settings << store << settings << false;
        QTest::newRow("doubled and trailing slashes")
            << OptionalPath(u"~//store//"_qs) << settings << OptionalPath(u"~/store/."_qs) << settings << false;
        QTest::newRow(".. in it") << OptionalPath(u"~/other/../store"_qs) << OptionalPath(u"~/store/../settings.json"_qs)
                                  << store << settings << false;
        QTest::newRow("relative to the working folder")
            << OptionalPath(u"store"_qs) << OptionalPath(u"./settings.json"_qs) << store << settings << false;
        QTest::newRow("a link to the same folder") << OptionalPath(u"~/link"_qs) << settings << store << settings
                                                   << false;
        QTest::newRow("not made yet, under a link")
            << OptionalPath(u"~/link/new/"_qs) << none << OptionalPath(u"~/store/new"_qs) << settings << false;
        QTest::newRow("another folder") << OptionalPath(u"~/other"_qs) << settings << store << settings << true;
        QTest::newRow("another folder inside") << OptionalPath(u"~/store/work"_qs) << none << store << settings
                                               << true;
        QTest::newRow("another settings file")
            << store << OptionalPath(u"~/other/settings.json"_qs) << store << settings << true;
        QTest::newRow("only the store, the same") << store << none << store << settings << false;
        // Only given paths are compared: the running store is ~/other, but no store is given, so
        // the matching settings give false.
        QTest::newRow("only the settings, the same") << none << settings << OptionalPath(u"~/other"_qs) << settings
                                                     << false;
        QTest::newRow("only the store, another") << OptionalPath(u"~/other"_qs) << none << store << settings << true;
        QTest::newRow("only the settings, another")
            << none << OptionalPath(u"~/other/settings.json"_qs) << store << settings << true;
        QTest::newRow("nothing given") << none << none << store << settings << false;
        // A running copy that tells nothing cannot be shown to match given paths, so they count as
        // differing; with nothing given either, the next row gives false.
        QTest::newRow("an older copy tells nothing") << store << settings << none << none << true;
        QTest::newRow("an older copy, nothing given") << none << none << none << none << false;
        QTest::newRow("only the settings told, the store given") << store << none << none << settings << true;
    }
    void shouldTellWhetherTheGivenPathsAreOthers()
    {
        QFETCH(OptionalPath, givenStore);
        QFETCH(OptionalPath, givenSettings);
        QFETCH(OptionalPath, runningStore);
        QFETCH(OptionalPath, runningSettings);
        QFETCH(bool, differ);
        const InstancePaths given{here(givenStore), here(givenSettings)};
        // What the running copy tells goes through its answer.
        const InstancePaths running =
            InstancePaths::decoded(InstancePaths{here(runningStore), here(runningSettings)}.encoded());
        QCOMPARE(InstancePaths::differ(given, running), differ);
    }

    // A path is only data: any character, a newline or a quote too, comes through the one line of the answer as it
    // was. What is not an answer names nothing.
    void shouldPassPathsThroughOneLineAsTheyAre()
    {
        // The path holds a newline, a quote, a backslash, a non-ASCII letter and a NUL, each of
        // which must survive the round trip.
        const QString odd = u"/tmp/a\nb\"c\\d\u00e9\u0000e"_qs;
        const QByteArray line = InstancePaths{odd, std::nullopt}.encoded();
        QVERIFY(!line.contains('\n'));
        const InstancePaths back = InstancePaths::decoded(line);
        QCOMPARE(back.store, OptionalPath(odd));
        QCOMPARE(back.settings, OptionalPath());

        // Junk here is: empty input, plain words, an array, a number where a path belongs, and an
        // unterminated text; each must decode to no paths at all.
        for (const QByteArray &junk : {QByteArray(), QByteArray("ok"), QByteArray("[\"/tmp\"]"),
                                       QByteArray("{\"store\":42,\"settings\":null}"), QByteArray("{\"store\":\"/x")}) {
            const InstancePaths nothing = InstancePaths::decoded(junk);
            QVERIFY2(!nothing.store && !nothing.settings, junk.constData());
        }
    }

private:
    OptionalPath here(const OptionalPath &path) const
    {
        // Leaves an empty path and any path not starting with '~' unchanged; "~/store" becomes the
        // folder's path followed by "/store".
        if (!path || !path->startsWith(u'~'))
            return path;
        return m_dir.path() + path->mid(1);
    }

    // Removed with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

NVL_TEST_MAIN(InstancePathsTest)
#include "tst_instancepaths.moc"
