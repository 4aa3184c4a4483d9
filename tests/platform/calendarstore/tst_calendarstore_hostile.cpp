// Hostile and unusual files in a store (a shared list may hold anything): none may hang, exhaust or fool the store.

#include "NvlTest.h"
#include "StoreTestSupport.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using namespace storetest;

class CalendarStoreHostileTest : public QObject
{
    Q_OBJECT

    static void makeFifo(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }

    static void setAge(const QString &path, int seconds)
    {
        struct timeval times[2];
        times[0].tv_sec = times[1].tv_sec = ::time(nullptr) - seconds;
        times[0].tv_usec = times[1].tv_usec = 0;
        QCOMPARE(::utimes(QFile::encodeName(path).constData(), times), 0);
    }

    // A new file by its name as the file system holds it, which need not be UTF-8.
    static bool writeByRawName(const QByteArray &path, const QByteArray &bytes)
    {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        const bool written = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
        return ::close(fd) == 0 && written;
    }

private Q_SLOTS:
    void shouldSkipWhatIsNotARegularFileWithoutBlocking()
    {
        QTemporaryDir dir;
        const QString root = dir.path() + "/root";
        writeFile(root + "/list/good.ics", todo("good"));
        makeFifo(root + "/list/fifo.ics");
        makeFifo(root + "/list/displayname");
        makeFifo(dir.path() + "/elsewhere/fifo");
        QVERIFY(QFile::link(dir.path() + "/elsewhere/fifo", root + "/list/link.ics"));
        QVERIFY(QDir().mkpath(root + "/list/folder.ics"));
        EKEventStore store(root);
        for (const char *name : {"fifo.ics", "link.ics", "displayname"})
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("skipping .*/list/%1: not a regular file").arg(name)));
        QCOMPARE(fetchAll(store).size(), 1);
        QTest::failOnWarning(QRegularExpression("^calendarstore: "));
        QCOMPARE(fetchAll(store).size(), 1);
        const auto calendars = store.calendars();
        QVERIFY(!calendars.isEmpty());
        QCOMPARE(calendars.first()->title(), "list");
    }

    // Observances that recur more often than daily are taken at their first onset, not expanded for minutes.
    void shouldNotExpandTimeZoneObservancesFinerThanDaily_data()
    {
        QTest::addColumn<QByteArray>("frequency");
        QTest::newRow("hourly") << QByteArray("HOURLY");
        QTest::newRow("minutely") << QByteArray("MINUTELY");
        QTest::newRow("secondly") << QByteArray("SECONDLY");
    }

    void shouldNotExpandTimeZoneObservancesFinerThanDaily()
    {
        QFETCH(QByteArray, frequency);
        QTemporaryDir dir;
        const QByteArray zone = "BEGIN:VTIMEZONE\r\nTZID:Hostile Zone\r\nBEGIN:STANDARD\r\nDTSTART:16010101T000000\r\n"
                                "RRULE:FREQ=" + frequency + "\r\nTZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\n"
                                "END:STANDARD\r\nEND:VTIMEZONE\r\n";
        writeFile(dir.path() + "/list/r.ics", todo("r", "DUE;TZID=Hostile Zone:20250320T100000")
                                                  .replace("BEGIN:VTODO", QByteArray(zone + "BEGIN:VTODO")));
        EKEventStore store(dir.path());
        const auto reminders = fetchAll(store);
        QCOMPARE(reminders.size(), 1);
        QCOMPARE(reminders.first()->dueDateComponents()->toDateTime().toUTC(),
                 QDateTime(QDate(2025, 3, 20), QTime(7, 0), QTimeZone::utc()));
    }

    // A rule finer than daily with a filter that never matches would be searched until the year 2582.
    void shouldCompleteAReminderWhoseRuleNeverMatches()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/list/r.ics";
        writeFile(path, todo("r", "DTSTART:20250320T100000Z|DUE:20250320T100000Z|"
                                  "RRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30"));
        EKEventStore store(dir.path());
        const EKReminderPtr r = fetchAll(store).first();
        r->setCompleted(true);
        QString error;
        QVERIFY2(store.saveReminder(r, true, &error), qPrintable(error));
        QVERIFY(readFile(path).contains("STATUS:COMPLETED\r\n"));
        QCOMPARE(QDir(dir.path() + "/list").entryList(QDir::Files).size(), 1);
    }

    void shouldPassOverThousandsOfExcludedDatesInOneWalk()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/list/r.ics";
        QByteArray lines = "DTSTART;VALUE=DATE:20250101|DUE;VALUE=DATE:20250101|RRULE:FREQ=DAILY";
        const QDate first(2025, 1, 1);
        for (int day = 1; day <= 4000; ++day)
            lines += "|EXDATE;VALUE=DATE:" + first.addDays(day).toString("yyyyMMdd").toLatin1();
        writeFile(path, todo("r", lines));
        EKEventStore store(dir.path());
        const EKReminderPtr r = fetchAll(store).first();
        r->setCompleted(true);
        QString error;
        QVERIFY2(store.saveReminder(r, true, &error), qPrintable(error));
        QCOMPARE(r->dueDateComponents()->toDateTime().date(), first.addDays(4001));
        QVERIFY(!r->isCompleted());
    }

    void shouldRemoveOwnStaleTemporaryFilesWhenScanning()
    {
        QTemporaryDir dir;
        const QString list = dir.path() + "/list/";
        writeFile(list + "r.ics", todo("r"));
        const QStringList stale = {".r.ics.3k2j1h5g6f7d.tmp", ".a-very-long-name-cut-at-sixty-four.kq1w2e3r4t5y.tmp"};
        const QStringList kept = {".r.ics.9a8s7d6f5g4h.tmp" /* fresh: a save may be writing it */,
                                  ".theirs.tmp", ".hidden.ics"};
        for (const QString &name : stale + kept)
            writeFile(list + name, "partial");
        for (const QString &name : stale + QStringList{".theirs.tmp", ".hidden.ics"})
            setAge(list + name, 2 * 3600);
        EKEventStore store(dir.path());
        QCOMPARE(fetchAll(store).size(), 1);
        for (const QString &name : stale)
            QVERIFY2(!QFile::exists(list + name), qPrintable(name));
        for (const QString &name : kept)
            QVERIFY2(QFile::exists(list + name), qPrintable(name));
    }

    // A file whose name is not UTF-8 cannot be opened again by a name made from it: it is named on its list with
    // the reason (its bad bytes shown as replacement characters), whether it was there at the start or came later,
    // and warned about once.
    void shouldNameAFileWhoseNameIsNotUtf8OnItsList_data()
    {
        QTest::addColumn<bool>("thereAtTheStart");
        QTest::newRow("there at the start") << true;
        QTest::newRow("made while the store is read") << false;
    }
    void shouldNameAFileWhoseNameIsNotUtf8OnItsList()
    {
        QFETCH(bool, thereAtTheStart);
        QTemporaryDir dir;
        writeFile(dir.path() + "/list/good.ics", todo("good"));
        const QByteArray badName = QFile::encodeName(dir.path()) + "/list/caf\xe9.ics";
        const auto writeBadFile = [&] { return writeByRawName(badName, todo("latin1")); };
        if (thereAtTheStart)
            QVERIFY(writeBadFile());
        EKEventStore store(dir.path());
        const EKCalendarPtr list = store.calendarWithIdentifier(u"list"_qs);
        if (!thereAtTheStart) {
            QCOMPARE(fetchAll(store).size(), 1);
            QVERIFY(list->unreadableItems().isEmpty());
            QVERIFY(writeBadFile());
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("skipping .*/list/caf.*\\.ics: the name is not UTF-8"));
        const QList<UnreadableItem> named{{u"caf\ufffd.ics"_qs, UnreadableItem::Reason::nameNotUtf8, {}}};
        QCOMPARE(fetchAll(store).size(), 1);
        QCOMPARE(list->unreadableItems(), named);
        QTest::failOnWarning(QRegularExpression("^calendarstore: "));
        QCOMPARE(fetchAll(store).size(), 1);

        ::unlink(badName.constData());   // QTemporaryDir cannot remove it by name
        QCOMPARE(fetchAll(store).size(), 1);
        QVERIFY(list->unreadableItems().isEmpty());
    }

    // A list folder whose name is not UTF-8 cannot be opened again by a name made from it: it is no list, and the
    // store names it (its bad bytes shown as replacement characters) for the user to rename, whether it was there at
    // the start or came later, and warns about it once. Renamed, it is a list.
    void shouldNameAListFolderWhoseNameIsNotUtf8_data() { shouldNameAFileWhoseNameIsNotUtf8OnItsList_data(); }
    void shouldNameAListFolderWhoseNameIsNotUtf8()
    {
        QFETCH(bool, thereAtTheStart);
        QTemporaryDir dir;
        writeFile(dir.path() + "/list/good.ics", todo("good"));
        const QByteArray badFolder = QFile::encodeName(dir.path()) + "/caf\xe9";
        const auto makeBadFolder = [&] {
            return ::mkdir(badFolder.constData(), 0700) == 0 && writeByRawName(badFolder + "/latin1.ics", todo("latin1"));
        };
        if (thereAtTheStart)
            QVERIFY(makeBadFolder());
        EKEventStore store(dir.path());
        if (!thereAtTheStart) {
            QCOMPARE(store.calendars().size(), 1);
            QVERIFY(store.foldersNotUtf8().isEmpty());
            QVERIFY(makeBadFolder());
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("skipping the folder .*/caf.*: its name is not UTF-8"));
        QCOMPARE(store.calendars().size(), 1);
        QCOMPARE(store.foldersNotUtf8(), QStringList{dir.path() + u"/caf\ufffd"_qs});
        QTest::failOnWarning(QRegularExpression("^calendarstore: "));
        QCOMPARE(fetchAll(store).size(), 1);

        QVERIFY(::rename(badFolder.constData(), QFile::encodeName(dir.path() + u"/cafe"_qs).constData()) == 0);
        QCOMPARE(store.calendars().size(), 2);
        QVERIFY(store.foldersNotUtf8().isEmpty());
        QCOMPARE(fetchAll(store).size(), 2);
    }

    // Opened again, the store reads and follows what its path holds now, not the folder it read before, which a
    // drive mounted over it hides without a word to the watches: here its parent put aside and another folder put in
    // its place.
    void shouldReadWhatItsPathHoldsOnceOpenedAgain()
    {
        QTemporaryDir dir;
        const QString root = dir.path() + "/drive/store";
        writeFile(root + "/home/old.ics", todo("old"));
        EKEventStore store(root);
        QCOMPARE(fetchAll(store).size(), 1);

        QVERIFY(QDir().rename(dir.path() + "/drive", dir.path() + "/drive.hidden"));
        writeFile(root + "/trips/passport.ics", todo("passport"));
        store.reopen();
        const QList<EKCalendarPtr> lists = store.calendars();
        QCOMPARE(lists.size(), 1);
        QCOMPARE(lists.first()->calendarIdentifier(), u"trips"_qs);
        QCOMPARE(lists.first()->folderProblem(), std::nullopt);
        QCOMPARE(fetchAll(store).size(), 1);
        QCOMPARE(fetchAll(store).first()->title(), u"Task passport"_qs);

        QSignalSpy changed(&store, &EKEventStore::storeChanged);
        writeFile(root + "/trips/tickets.ics", todo("tickets"));
        QVERIFY(changed.wait(5000));
        QCOMPARE(fetchAll(store).size(), 2);
    }

    // A list folder that is a link to a folder elsewhere is read and written through on purpose.
    void shouldFollowAListFolderThatIsALink()
    {
        QTemporaryDir dir;
        writeFile(dir.path() + "/elsewhere/shared/r.ics", todo("r"));
        QDir().mkpath(dir.path() + "/root");
        QVERIFY(QFile::link(dir.path() + "/elsewhere/shared", dir.path() + "/root/shared"));
        EKEventStore store(dir.path() + "/root");
        const auto reminders = fetchAll(store);
        QCOMPARE(reminders.size(), 1);
        reminders.first()->setTitle("through the link");
        QString error;
        QVERIFY2(store.saveReminder(reminders.first(), true, &error), qPrintable(error));
        QVERIFY(readFile(dir.path() + "/elsewhere/shared/r.ics").contains("SUMMARY:through the link\r\n"));
    }
};

NVL_TEST_GUI_MAIN(CalendarStoreHostileTest)
#include "tst_calendarstore_hostile.moc"
