/*
 * Tests UserDefaults, a typed key-value store kept in a JSON file at a given path. Values are
 * written on each set or remove, and a new instance on the same path reads them back. Typed reads
 * convert between stored kinds. Broken, unreadable, oversized or unwritable files are handled
 * without losing data, and status changes are posted through the default NotificationCenter.
 */
#include "NvlTest.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/stat.h>

class UserDefaultsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // m_dir lasts for the whole test object, so only the settings file is removed; its folder and
    // files left by earlier tests stay.
    void init() { QVERIFY(m_dir.isValid()); m_path = m_dir.filePath(u"sub/settings.json"_qs); QFile::remove(m_path); }

    void shouldKeepEachTypeAcrossReload()
    {
        {
            UserDefaults defaults(m_path);
            defaults.set(u"b"_qs, true);
            // 2^53 + 1: a double would turn it into 9007199254740992, so it must be stored as an
            // integer to come back exact.
            defaults.set(u"i"_qs, qint64(9007199254740993)); // not representable as a double
            defaults.set(u"d"_qs, 2.5);
            defaults.set(u"s"_qs, u"text"_qs);
            defaults.set(u"l"_qs, QStringList{u"a"_qs, u"b"_qs});
            // Nine bytes with quotes and an embedded NUL, which must survive the round trip
            // through JSON unchanged.
            defaults.set(u"data"_qs, QByteArray("\"today\"\0x", 9));
        }
        UserDefaults reloaded(m_path);
        QCOMPARE(reloaded.value(u"b"_qs), UserDefaults::Value(true));
        QCOMPARE(reloaded.value(u"i"_qs), UserDefaults::Value(qint64(9007199254740993)));
        QCOMPARE(reloaded.value(u"d"_qs), UserDefaults::Value(2.5));
        QCOMPARE(reloaded.value(u"s"_qs), UserDefaults::Value(u"text"_qs));
        QCOMPARE(reloaded.value(u"l"_qs), UserDefaults::Value(QStringList{u"a"_qs, u"b"_qs}));
        QCOMPARE(reloaded.value(u"data"_qs), UserDefaults::Value(QByteArray("\"today\"\0x", 9)));
        // The written file must not be readable by its group or by others.
        QCOMPARE(QFile(m_path).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFileDevice::Permissions());
    }

    void shouldTellPresenceAndRemove()
    {
        UserDefaults defaults(m_path);
        QVERIFY(!defaults.contains(u"k"_qs));
        defaults.set(u"k"_qs, false);
        QVERIFY(defaults.contains(u"k"_qs));
        QCOMPARE(defaults.boolValue(u"k"_qs), std::optional<bool>(false));
        defaults.remove(u"k"_qs);
        QVERIFY(!defaults.contains(u"k"_qs));
        // A new instance reads the file, which shows the removal was written and not only made in
        // memory.
        QVERIFY(!UserDefaults(m_path).contains(u"k"_qs));
    }

    void shouldConvertOnTypedReads_data()
    {
        // Each row gives a stored value and what each typed read must return; an empty optional
        // means the read refuses.
        QTest::addColumn<UserDefaults::Value>("stored");
        QTest::addColumn<std::optional<bool>>("asBool");
        QTest::addColumn<std::optional<qint64>>("asInteger");
        QTest::addColumn<bool>("isString");
        QTest::newRow("bool") << UserDefaults::Value(true) << std::optional<bool>(true) << std::optional<qint64>(1) << false;
        QTest::newRow("int") << UserDefaults::Value(qint64(0)) << std::optional<bool>(false) << std::optional<qint64>(0) << false;
        // Any non-zero number reads as true, and 3.9 reads as the integer 3, not 4.
        QTest::newRow("double") << UserDefaults::Value(3.9) << std::optional<bool>(true) << std::optional<qint64>(3) << false;
        // A string converts when it reads as a yes or a number: "YES" is true, and "12" is true
        // and 12. A plain word gives nothing.
        QTest::newRow("string yes") << UserDefaults::Value(u"YES"_qs) << std::optional<bool>(true) << std::optional<qint64>() << true;
        QTest::newRow("string number") << UserDefaults::Value(u"12"_qs) << std::optional<bool>(true) << std::optional<qint64>(12) << true;
        QTest::newRow("string word") << UserDefaults::Value(u"dark"_qs) << std::optional<bool>() << std::optional<qint64>() << true;
        QTest::newRow("data") << UserDefaults::Value(QByteArray("1")) << std::optional<bool>() << std::optional<qint64>() << false;
        // 1e300 is outside the qint64 range, so the integer read gives nothing instead of a
        // wrapped value, while the bool read still gives true.
        QTest::newRow("huge double") << UserDefaults::Value(1e300) << std::optional<bool>(true) << std::optional<qint64>() << false;
    }
    void shouldConvertOnTypedReads()
    {
        QFETCH(UserDefaults::Value, stored);
        QFETCH(std::optional<bool>, asBool);
        QFETCH(std::optional<qint64>, asInteger);
        QFETCH(bool, isString);
        UserDefaults defaults(m_path);
        defaults.set(u"k"_qs, stored);
        QCOMPARE(defaults.boolValue(u"k"_qs), asBool);
        QCOMPARE(defaults.integerValue(u"k"_qs), asInteger);
        QCOMPARE(defaults.stringValue(u"k"_qs).has_value(), isString);
        // Only stored data can be read back as data; every other kind gives nothing.
        QVERIFY(!defaults.dataValue(u"k"_qs).has_value() || std::holds_alternative<QByteArray>(stored));
    }

    void shouldSetABrokenFileAsideInsteadOfOverwritingIt()
    {
        // Each start that finds a broken file keeps it; an earlier kept copy is never replaced.
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        // The third content is valid JSON but an array, so it counts as broken just like text that
        // does not parse.
        const QList<QByteArray> broken{"{ not json", "{ broken again", "[]"};
        for (const QByteArray &content : broken) {
            QFile file(m_path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.close();
            UserDefaults defaults(m_path);
            QVERIFY(!defaults.contains(u"anything"_qs));
            defaults.set(u"k"_qs, true);
            // After the broken file is set aside, the set writes a new file that a fresh instance
            // can read.
            QVERIFY(UserDefaults(m_path).contains(u"k"_qs));
        }
        // The kept copies are numbered in turn: .broken first, then .broken.1 and .broken.2, each
        // holding the content of its own round.
        const QStringList kept{m_path + u".broken"_qs, m_path + u".broken.1"_qs, m_path + u".broken.2"_qs};
        for (int i = 0; i < kept.size(); ++i) {
            QFile aside(kept.at(i));
            QVERIFY2(aside.open(QIODevice::ReadOnly), qPrintable(kept.at(i)));
            QCOMPARE(aside.readAll(), broken.at(i));
        }
    }

    void shouldNotHangOnAFifoInPlaceOfTheFile()
    {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        // A FIFO where the file should be: opening it to read would wait for a writer. The store
        // must warn that it "cannot be read" and start with no values.
        QCOMPARE(::mkfifo(QFile::encodeName(m_path).constData(), 0600), 0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"cannot be read"_qs));
        UserDefaults defaults(m_path);   // waited for a writer for ever before
        QVERIFY(!defaults.contains(u"anything"_qs));
    }

    void shouldSkipOnlyTheUnreadableValues()
    {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One readable value and three that fail their type: a string given as a bool, an unknown
        // type, and an int written as non-numeric text.
        file.write(R"({"version":1,"values":{"good":{"type":"bool","value":true},
                     "bad":{"type":"bool","value":"x"},"odd":{"type":"blob","value":1},
                     "int":{"type":"int","value":"12x"}}})");
        file.close();
        UserDefaults defaults(m_path);
        QVERIFY(defaults.contains(u"good"_qs));
        QVERIFY(!defaults.contains(u"bad"_qs));
        QVERIFY(!defaults.contains(u"odd"_qs));
        QVERIFY(!defaults.contains(u"int"_qs));
    }

    // Another version's settings survive this one writing its own; a key set or removed here replaces them.
    void shouldWriteBackTheUnreadableValuesUnchanged()
    {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Three entries this store cannot load: a date in a form it doesn't know, a bool holding a
        // string, and an unknown type.
        file.write(R"({"version":1,"values":{"newer":{"type":"date","value":{"day":3}},
                     "bad":{"type":"bool","value":"x"},"gone":{"type":"blob","value":1}}})");
        file.close();
        const auto stored = [this] {
            QFile f(m_path);
            return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object()[u"values"_qs].toObject()
                                               : QJsonObject();
        };
        const QJsonObject before = stored();

        UserDefaults defaults(m_path);
        defaults.set(u"other"_qs, true);
        // Setting another key rewrites the file, yet the entries it could not read keep equal JSON
        // values.
        QCOMPARE(stored()[u"newer"_qs], before[u"newer"_qs]);
        QCOMPARE(stored()[u"bad"_qs], before[u"bad"_qs]);

        // Setting or removing an unreadable key does replace it: bad becomes a real bool and gone
        // leaves the file.
        defaults.set(u"bad"_qs, false);
        defaults.remove(u"gone"_qs);
        QCOMPARE(stored()[u"newer"_qs], before[u"newer"_qs]);
        QVERIFY(!stored().contains(u"gone"_qs));
        QCOMPARE(UserDefaults(m_path).boolValue(u"bad"_qs), std::optional(false));
    }

    void shouldReportAWriteFailure()
    {
        // The store is built before its parent path becomes a plain file, so a later set cannot
        // create the folder and its write fails.
        UserDefaults defaults(m_dir.filePath(u"missing-parent-is-a-file/x.json"_qs));
        QFile blocker(m_dir.filePath(u"missing-parent-is-a-file"_qs));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        defaults.set(u"k"_qs, true);
        QVERIFY(!defaults.lastError().isEmpty());
        // The failed write still keeps the value in memory and leaves a message in lastError.
        QVERIFY(defaults.contains(u"k"_qs));
    }

    // What the user must be told: a file that could not be read (and where it was set aside), and writes that fail;
    // observers hear of each change of that once.
    void shouldTellWhatKeepsTheSettingsFromTheFile_data()
    {
        QTest::addColumn<bool>("folderInPlace");
        QTest::newRow("not JSON") << false;
        QTest::newRow("a folder in its place") << true;
    }
    void shouldTellWhatKeepsTheSettingsFromTheFile()
    {
        QFETCH(bool, folderInPlace);
        int told = 0;
        QObject context;
        NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(UserDefaults::statusChangedNotificationName), &context,
            [&told](const Notification &) { ++told; });
        if (folderInPlace) {
            QVERIFY(QDir().mkpath(m_path));
        } else {
            QDir().mkpath(QFileInfo(m_path).absolutePath());
            QFile broken(m_path);
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write("{ not json");
        }

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"using default settings"_qs));
        UserDefaults defaults(m_path);
        // Loading alone shows the reset but no copy path, since nothing has been set aside yet.
        QCOMPARE(defaults.status(), (UserDefaults::Status{true, QString(), false}));
        // Counting starts from here, so only the changes that writes cause are counted.
        told = 0;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"kept as"_qs));
        QVERIFY(defaults.set(u"k"_qs, true));
        const UserDefaults::Status aside = defaults.status();
        QVERIFY(aside.wasReset && !aside.unsaved);
        // A folder in the file's place is moved aside whole, so the kept copy is itself a folder.
        QCOMPARE(QFileInfo(aside.brokenCopyPath).isDir(), folderInPlace);
        QFile kept(aside.brokenCopyPath);
        QVERIFY(folderInPlace || (kept.open(QIODevice::ReadOnly) && kept.readAll() == "{ not json"));
        QCOMPARE(told, 1);
        // A second successful write leaves the status as it was, so observers are not told again.
        QVERIFY(defaults.set(u"k"_qs, false));
        QCOMPARE(told, 1);

        // The folder gives way to a file: nothing can be written until it is a folder again.
        const QString folder = QFileInfo(m_path).absolutePath();
        // Once the parent folder is replaced by a plain file, every write fails.
        QVERIFY(QDir(folder).removeRecursively());
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Cannot write settings file"_qs));
        QVERIFY(!defaults.set(u"k"_qs, true));
        QVERIFY(defaults.status().unsaved);
        // The failure makes the status unsaved and tells observers (count 2). The next successful
        // write clears it and tells them again (count 3).
        QCOMPARE(told, 2);
        QVERIFY(QFile::remove(folder));
        QVERIFY(defaults.set(u"k"_qs, true));
        QVERIFY(!defaults.status().unsaved);
        QCOMPARE(told, 3);

        // A fresh instance reads the file the last write left, so it starts with a default status.
        QCOMPARE(UserDefaults(m_path).status(), UserDefaults::Status());
    }

    // Every file the store writes is one it reads at the next start: a long list that fits compactly is kept, one
    // that would not fit is refused, and the file and the values keep what they had (nothing is left unsaved).
    void shouldNeverWriteAFileItCannotReadAgain()
    {
        QStringList many;
        // A million entries drawn from 10,000 names such as tag9999. Twice the list and the 17 MiB
        // string below are both refused, while the list itself is written.
        for (int i = 0; i < 1'000'000; ++i)
            many << u"tag"_qs + QString::number(i % 10'000);   // about 10 MB written compactly
        {
            UserDefaults defaults(m_path);
            QVERIFY(defaults.set(u"list"_qs, many));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Settings file .* not written: .*bytes"_qs));
            // A write refused for size leaves the list in memory as it was and marks nothing
            // unsaved, unlike a failed disk write.
            QVERIFY(!defaults.set(u"list"_qs, many + many));
            QVERIFY(!defaults.lastError().isEmpty());
            QVERIFY(!defaults.status().unsaved);
            QCOMPARE(defaults.stringListValue(u"list"_qs), std::optional(many));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Settings file .* not written: .*bytes"_qs));
            // A single 17 MiB string is refused as well, and its key is not added.
            QVERIFY(!defaults.set(u"new"_qs, QString(17 * 1024 * 1024, u'x')));
            QVERIFY(!defaults.contains(u"new"_qs));
            // A small change afterwards still writes, and the reload shows the first list was
            // kept.
            QVERIFY(defaults.set(u"small"_qs, true));
        }
        UserDefaults reloaded(m_path);
        QCOMPARE(reloaded.stringListValue(u"list"_qs), std::optional(many));
        QCOMPARE(reloaded.boolValue(u"small"_qs), std::optional(true));
    }

private:
    // One temporary folder shared by every test of this object; init sets m_path inside it.
    QTemporaryDir m_dir;
    QString m_path;
};

NVL_TEST_MAIN(UserDefaultsTest)
#include "tst_userdefaults.moc"
