// The contract of the calendar store over a vdir (a folder per list, an .ics file per reminder): every call, run
// against the vdir store.

#include "NvlTest.h"
#include "StoreTestSupport.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/LocalZone.h"
#include "platform/foundation/NotificationCenter.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <sys/stat.h>

using namespace storetest;

class CalendarStoreContractTest : public QObject
{
    Q_OBJECT

private:
    // Made fresh by each init, so every test starts with its own empty folder, with the store root
    // inside it not yet existing.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The clock handed to Clock::setShared. It is never advanced here, which is why saved files
    // carry the 20240305T103000Z stamps.
    std::unique_ptr<ManualClock> m_clock;
    // The store root is a subfolder of the temporary folder, not the folder itself, so it can be
    // missing, be a file or be removed.
    QString root() const { return m_dir->path() + QStringLiteral("/store"); }
    QString list(const QString &id) const { return root() + u'/' + id; }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // 10:30 UTC on 5 March 2024 is the "now" used for completion and modification times.
        m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2024, 3, 5), QTime(10, 30), QTimeZone::utc()));
        Clock::setShared(m_clock.get());
    }
    void cleanup()
    {
        // The shared clock is unset before the next init replaces m_clock, which destroys the
        // clock it pointed to.
        Clock::setShared(nullptr);
        m_dir.reset();
    }

    void shouldFollowDefaultRootPathOrder()
    {
        // An explicit path beats NUVOLET_STORE, which beats XDG_DATA_HOME with nuvolet/reminders
        // added. Each variable is unset again, so later tests see the environment unchanged.
        qputenv("NUVOLET_STORE", "/from/env");
        QCOMPARE(EKEventStore::defaultRootPath(QStringLiteral("/from/flag")), QStringLiteral("/from/flag"));
        QCOMPARE(EKEventStore::defaultRootPath(), QStringLiteral("/from/env"));
        qunsetenv("NUVOLET_STORE");
        qputenv("XDG_DATA_HOME", "/data");
        QCOMPARE(EKEventStore::defaultRootPath(), QStringLiteral("/data/nuvolet/reminders"));
        qunsetenv("XDG_DATA_HOME");
    }

    void shouldCreateStoreOnAccessRequestWhenRootIsMissing()
    {
        EKEventStore store(root());
        // The status reads 0 before any request, 3 once access is granted and 2 while the root is
        // not a usable folder, as the later tests show.
        QCOMPARE(int(store.authorizationStatus()), 0);
        QVERIFY(store.calendars().isEmpty());
        std::optional<bool> granted;
        store.requestFullAccessToReminders([&](bool ok, QString) { granted = ok; });
        // The callback has not run yet when the request returns; QTRY_VERIFY spins the event loop
        // until it does.
        QVERIFY(!granted);   // answered later, on the main thread
        QTRY_VERIFY(granted.has_value());
        QVERIFY(*granted);
        QCOMPARE(int(store.authorizationStatus()), 3);
        // Granting access to a missing root creates it with a single list titled Reminders.
        const auto lists = store.calendars();
        QCOMPARE(lists.size(), 1);
        QCOMPARE(lists.first()->title(), QStringLiteral("Reminders"));
    }

    void shouldDenyAccessWhenRootIsNotAUsableFolder()
    {
        // A plain file takes the root path.
        writeFile(root(), "not a folder");
        EKEventStore store(root());
        QCOMPARE(int(store.authorizationStatus()), 2);
        std::optional<std::pair<bool, QString>> answer;
        store.requestFullAccessToReminders([&](bool ok, QString error) { answer = {ok, error}; });
        QTRY_VERIFY(answer.has_value());
        QVERIFY(!answer->first);
        QVERIFY(!answer->second.isEmpty());
        QVERIFY(store.calendars().isEmpty());
        QVERIFY(fetchAll(store).isEmpty());
    }

    // A store that was there is never made again in its place (a drive that is not mounted would be hidden by an
    // empty new store): access is denied, the request makes nothing, and the cause is told.
    void shouldNotMakeAStoreAgainThatWasThere_data()
    {
        QTest::addColumn<bool>("thereAtStart");
        QTest::newRow("there at the start") << true;
        QTest::newRow("made by the first request") << false;
    }
    void shouldNotMakeAStoreAgainThatWasThere()
    {
        QFETCH(bool, thereAtStart);
        if (thereAtStart)
            writeFile(list(QStringLiteral("work")) + QStringLiteral("/r.ics"), todo("r"));
        EKEventStore store(root());
        const auto request = [&store] {
            std::optional<std::pair<bool, QString>> answer;
            store.requestFullAccessToReminders([&](bool ok, QString error) { answer = {ok, error}; });
            // QTRY_VERIFY returns from the function it is in when it fails, and that function must
            // return void, so it sits in a lambda that is called at once. On a timeout, value_or
            // yields a refusal with no text.
            [&] { QTRY_VERIFY(answer.has_value()); }();
            return answer.value_or(std::pair(false, QString()));
        };
        if (!thereAtStart)
            QVERIFY(request().first);
        QCOMPARE(int(store.authorizationStatus()), 3);
        QCOMPARE(store.rootProblem(), std::nullopt);

        // Removing the whole root plays the part of a drive that went away.
        QVERIFY(QDir(root()).removeRecursively());
        QCOMPARE(int(store.authorizationStatus()), 2);
        const auto [granted, error] = request();
        QVERIFY(!granted);
        QVERIFY(!error.isEmpty());
        // The refused request left nothing at the root path.
        QVERIFY(!QFileInfo::exists(root()));
        QCOMPARE(store.rootProblem().value_or(FolderProblem()).kind, FolderProblem::Kind::missing);
        QCOMPARE(store.rootProblem().value_or(FolderProblem()).path, root());

        // Back again (the drive mounted): the store is used as it is.
        writeFile(list(QStringLiteral("work")) + QStringLiteral("/r.ics"), todo("r"));
        QCOMPARE(int(store.authorizationStatus()), 3);
        QCOMPARE(fetchAll(store).size(), 1);
    }

    // rootProblem reports missing while nothing is at the root path and notAFolder once a file
    // takes its place, and the status turns to 2.
    void shouldTellWhatIsInThePlaceOfTheRoot()
    {
        EKEventStore store(root());
        QCOMPARE(store.rootProblem().value_or(FolderProblem()).kind, FolderProblem::Kind::missing);
        writeFile(root(), "not a folder");
        QCOMPARE(store.rootProblem().value_or(FolderProblem()).kind, FolderProblem::Kind::notAFolder);
        QCOMPARE(int(store.authorizationStatus()), 2);
    }

    void shouldReadListsWithDisplaynameColorAndOrder()
    {
        // work gets a displayname with a trailing newline, a hex color and order 2; home gets
        // order 1 and a color word; empty has no files at all; events holds only a VEVENT.
        writeFile(list(QStringLiteral("work")) + QStringLiteral("/displayname"), "Work\n");
        writeFile(list(QStringLiteral("work")) + QStringLiteral("/color"), "#FF000080\n");
        writeFile(list(QStringLiteral("work")) + QStringLiteral("/order"), "2\n");
        writeFile(list(QStringLiteral("home")) + QStringLiteral("/order"), "1");
        writeFile(list(QStringLiteral("home")) + QStringLiteral("/color"), "red");
        QDir().mkpath(list(QStringLiteral("empty")));
        writeFile(list(QStringLiteral("events")) + QStringLiteral("/e.ics"),
                  "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:e\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        EKEventStore store(root());
        const auto lists = store.calendars();
        QStringList ids;
        for (const auto &c : lists)
            ids << c->calendarIdentifier();
        // Lists come in ascending order value, 1 then 2, and a list with no order file comes last.
        QCOMPARE(ids, (QStringList{QStringLiteral("home"), QStringLiteral("work"), QStringLiteral("empty")}));
        QCOMPARE(lists[1]->title(), QStringLiteral("Work"));
        // #FF000080 is read as red, green, blue and then alpha, giving alpha 128.
        QCOMPARE(lists[1]->color(), QColor(255, 0, 0, 128));
        // The color word red is not accepted, so home keeps the default color.
        QCOMPARE(lists[0]->color(), EKCalendar::defaultColor());
        QCOMPARE(lists[2]->title(), QStringLiteral("empty"));
        QCOMPARE(store.calendarWithIdentifier(QStringLiteral("work")), lists[1]);
        // A folder holding only events is not a list and cannot be looked up.
        QVERIFY(!store.calendarWithIdentifier(QStringLiteral("events")));
        // The default list for new reminders is the first in order.
        QCOMPARE(store.defaultCalendarForNewReminders(), lists[0]);
    }

    // A folder is a calendar of events only when the items that can be read hold events alone: a to-do too large to
    // be read as an item, or an item that cannot be opened, keeps its list, which then names the file.
    void shouldTellAListFromACalendarByWhatItsItemsHold_data()
    {
        QTest::addColumn<QByteArrayList>("items");   // "fifo" for a file that cannot be opened
        QTest::addColumn<bool>("isList");
        QTest::addColumn<int>("unreadable");
        const QByteArray event = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:e\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        // An event padded with a 1,100,000-byte description, more than 1 MiB (1,048,576 bytes).
        const QByteArray bigEvent =
            QByteArray(event).replace("UID:e", QByteArray("UID:e\r\nDESCRIPTION:").append(QByteArray(1100000, 'x')));
        // The to-do's BEGIN line lies across the first two pieces the file is looked through in.
        const QByteArray header = "BEGIN:VCALENDAR\r\nX-PAD:";
        const QByteArray todoPart = todo("big", "DESCRIPTION:" + QByteArray(1100000, 'x'));
        // Everything before BEGIN:VTODO takes header.size() + (65536 - 5 - header.size() - 2) + 2
        // = 65531 bytes, so BEGIN ends at 65536 and :VTODO starts the second piece.
        const QByteArray bigTodo = header + QByteArray(65536 - 5 - header.size() - 2, 'p') + "\r\n"
                                   + todoPart.mid(todoPart.indexOf("BEGIN:VTODO"));
        // The large to-do keeps the folder a list and counts as one unreadable item.
        QTest::newRow("a to-do over 1 MiB") << QByteArrayList{bigTodo} << true << 1;
        QTest::newRow("an event over 1 MiB") << QByteArrayList{bigEvent} << false << 0;
        QTest::newRow("a to-do over 1 MiB beside an event") << QByteArrayList{event, bigTodo} << true << 1;
        QTest::newRow("an item that cannot be opened") << QByteArrayList{"fifo"} << true << 1;
        // An event beside the pipe makes the folder a calendar of events, so it is not a list.
        QTest::newRow("an event and an item that cannot be opened") << QByteArrayList{event, "fifo"} << false << 0;
    }
    void shouldTellAListFromACalendarByWhatItsItemsHold()
    {
        QFETCH(QByteArrayList, items);
        QFETCH(bool, isList);
        QFETCH(int, unreadable);
        for (int i = 0; i < items.size(); ++i) {
            // Files are named 0e.ics, 1e.ics and so on, in the row's order.
            const QString path = list(QStringLiteral("folder")) + u'/' + QString::number(i) + u"e.ics"_qs;
            if (items[i] == "fifo") {
                QVERIFY(QDir().mkpath(list(QStringLiteral("folder"))));
                // The named pipe under an .ics name is the row's item that cannot be opened.
                QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            } else {
                writeFile(path, items[i]);
            }
        }
        EKEventStore store(root());
        // A null pointer here means the folder was taken for a calendar of events.
        const EKCalendarPtr folder = store.calendarWithIdentifier(QStringLiteral("folder"));
        QCOMPARE(bool(folder), isList);
        // No row fetches any reminder: the large to-do and the pipe give none, and events are
        // never reminders.
        QVERIFY(fetchAll(store).isEmpty());
        if (folder)
            QCOMPARE(folder->unreadableItems().size(), unreadable);
    }

    void shouldFetchWithBothPredicates()
    {
        // Seven files, three of which are skipped by name: one starting with a dot, one ending in
        // .tmp and one with no extension.
        writeFile(list(QStringLiteral("a")) + QStringLiteral("/1.ics"), todo("undated"));
        writeFile(list(QStringLiteral("a")) + QStringLiteral("/2.ics"), todo("done", "STATUS:COMPLETED"));
        writeFile(list(QStringLiteral("a")) + QStringLiteral("/3.ics"), todo("march", "DUE;VALUE=DATE:20240310"));
        writeFile(list(QStringLiteral("b")) + QStringLiteral("/4.ics"), todo("april", "DUE:20240401T120000Z"));
        writeFile(list(QStringLiteral("b")) + QStringLiteral("/.hidden.ics"), todo("hidden"));
        writeFile(list(QStringLiteral("b")) + QStringLiteral("/x.ics.tmp"), todo("tmp"));
        writeFile(list(QStringLiteral("b")) + QStringLiteral("/noextension"), todo("noext"));
        EKEventStore store(root());
        const auto uids = [](const QList<EKReminderPtr> &rs) {
            QStringList out;
            for (const auto &r : rs)
                out << r->calendarItemIdentifier();
            return out;
        };
        // List a's three reminders come before list b's april.
        QCOMPARE(uids(fetchAll(store)), (QStringList{"undated", "done", "march", "april"}));
        QCOMPARE(uids(fetch(store, store.predicateForIncompleteReminders(std::nullopt, std::nullopt, std::nullopt))),
                 (QStringList{"undated", "march", "april"}));
        const QDateTime start(QDate(2024, 3, 1), QTime(0, 0));
        const QDateTime end(QDate(2024, 3, 31), QTime(23, 59, 59));
        // Between 1 and 31 March only march is due; the undated reminder drops out as soon as
        // either bound is given.
        QCOMPARE(uids(fetch(store, store.predicateForIncompleteReminders(start, end, std::nullopt))),
                 QStringList{"march"});
        // With only an end bound, april falls after it and undated has no due date, which leaves
        // march.
        QCOMPARE(uids(fetch(store, store.predicateForIncompleteReminders(std::nullopt, end, std::nullopt))),
                 QStringList{"march"});
        // With only a start bound, both dated reminders on or after 1 March match.
        QCOMPARE(uids(fetch(store, store.predicateForIncompleteReminders(start, std::nullopt, std::nullopt))),
                 (QStringList{"march", "april"}));
        const auto b = store.calendarWithIdentifier(QStringLiteral("b"));
        QCOMPARE(uids(fetch(store, store.predicateForReminders(QList<EKCalendarPtr>{b}))), QStringList{"april"});
        // An empty list of calendars matches nothing, unlike nullopt, which means every list.
        QVERIFY(fetch(store, store.predicateForReminders(QList<EKCalendarPtr>{})).isEmpty());
        const auto reminders = fetchAll(store);
        // april is the fourth reminder, and it knows it belongs to list b.
        QCOMPARE(reminders[3]->calendar(), b);
        // A reminder that was just read has no changes.
        QVERIFY(!reminders[0]->hasChanges());
    }

    // Whether any file holds an identifier: in every list, completed or not, as the files are now (a file or a list
    // deleted holds nothing any more); a file that cannot be read holds nothing.
    void shouldTellWhichIdentifiersFilesHold()
    {
        writeFile(list(QStringLiteral("a")) + QStringLiteral("/1.ics"), todo("open"));
        writeFile(list(QStringLiteral("b")) + QStringLiteral("/2.ics"), todo("done", "STATUS:COMPLETED"));
        writeFile(list(QStringLiteral("b")) + QStringLiteral("/3.ics"), todo("later"));
        // This file does not parse; its name, 4, is asked for below and must not count as an
        // identifier held.
        writeFile(list(QStringLiteral("b")) + QStringLiteral("/4.ics"), "BEGIN:VCALENDAR\r\nnot a content line\r\n");
        EKEventStore store(root());
        const auto held = [&store](const QSet<QString> &asked) {
            std::optional<std::optional<QSet<QString>>> answer;
            store.fetchExistingIdentifiers(asked, [&answer](std::optional<QSet<QString>> found) { answer = found; });
            // Waits up to 5 seconds; no answer and a failed query both give nullopt.
            return QTest::qWaitFor([&answer] { return answer.has_value(); }, 5000) ? *answer : std::nullopt;
        };
        const QSet<QString> asked{QStringLiteral("open"), QStringLiteral("done"), QStringLiteral("later"),
                                  QStringLiteral("gone"), QStringLiteral("4")};
        // No file holds gone, and the unreadable file holds nothing.
        QCOMPARE(held(asked), std::optional(QSet<QString>{"open", "done", "later"}));
        QFile::remove(list(QStringLiteral("b")) + QStringLiteral("/3.ics"));   // another program deletes it
        QCOMPARE(held(asked), std::optional(QSet<QString>{"open", "done"}));
        QDir(list(QStringLiteral("a"))).removeRecursively();   // and a whole list
        QCOMPARE(held(asked), std::optional(QSet<QString>{"done"}));
        QDir(root()).removeRecursively();
        // With the root gone, the query fails as a whole instead of giving an empty set.
        QCOMPARE(held(asked), std::nullopt);
    }

    // The store keeps each due moment with its entry; a floating one is another moment once the system zone changed,
    // and an edited reminder's is that of its new due date.
    void shouldMatchAndSortDueMomentsInTheZoneInForce()
    {
        // A floating due time and a UTC one, both on 10 March. The local zone while these tests
        // run is Europe/Berlin, the zone that ZoneGuard goes back to.
        writeFile(list(QStringLiteral("a")) + QStringLiteral("/1.ics"), todo("floating", "DUE:20240310T093000"));
        writeFile(list(QStringLiteral("a")) + QStringLiteral("/2.ics"), todo("utc", "DUE:20240310T083000Z"));
        EKEventStore store(root());
        // The window ends at 08:45 UTC, after 08:30 and before 13:30.
        const QDateTime end(QDate(2024, 3, 10), QTime(8, 45), Qt::UTC);
        const auto dueBy = [&store, &end] {
            QStringList out;
            for (const EKReminderPtr &r : fetch(store, store.predicateForIncompleteReminders(std::nullopt, end, {})))
                out << r->calendarItemIdentifier();
            return out;
        };
        QCOMPARE(dueBy(), (QStringList{"floating", "utc"}));   // 09:30 in Berlin is 08:30 UTC

        // Its destructor puts the zone back even when a failed check returns from the test early.
        struct ZoneGuard
        {
            ZoneGuard() { setZone("America/New_York"); }
            ~ZoneGuard() { setZone("Europe/Berlin"); }
            static void setZone(const char *zone)
            {
                qputenv("TZ", zone);
                LocalZone::refresh();
            }
        } newYork;
        QCOMPARE(dueBy(), QStringList{"utc"});   // 09:30 in New York is 13:30 UTC
        // The floating reminder is the first one, from 1.ics.
        const EKReminderPtr floating = fetchAll(store).first();
        QCOMPARE(floating->dueMSecsSinceEpoch(),
                 std::optional(QDateTime(QDate(2024, 3, 10), QTime(13, 30), Qt::UTC).toMSecsSinceEpoch()));
        // Moving the due day to the 11th keeps the floating 09:30, which in New York is 13:30 UTC
        // on 11 March.
        DateComponents later = *floating->dueDateComponents();
        later.day = 11;
        floating->setDueDateComponents(later);
        QCOMPARE(floating->dueMSecsSinceEpoch(),
                 std::optional(QDateTime(QDate(2024, 3, 11), QTime(13, 30), Qt::UTC).toMSecsSinceEpoch()));
    }

    void shouldAnswerFetchesInCallOrderOnTheMainThread()
    {
        writeFile(list(QStringLiteral("a")) + QStringLiteral("/1.ics"), todo("one"));
        EKEventStore store(root());
        QList<int> order;
        // All five fetches are queued before any is answered; each callback checks that it runs on
        // the application's thread and records its index.
        for (int i = 0; i < 5; ++i)
            store.fetchReminders(store.predicateForReminders(std::nullopt), [&order, i](auto reminders) {
                QVERIFY(QThread::currentThread() == QCoreApplication::instance()->thread());
                QVERIFY(reminders && reminders->size() == 1);
                order << i;
            });
        // The indexes must arrive as 0 to 4, the order of the calls.
        QTRY_COMPARE(order, (QList<int>{0, 1, 2, 3, 4}));
    }

    void shouldReadEveryMappedField()
    {
        // Three fixture files from different sources in one list, read back in the order 1, 2, 3.
        writeFile(list(QStringLiteral("a")) + QStringLiteral("/1.ics"), fixture(QStringLiteral("nextcloud-tasks.ics")));
        writeFile(list(QStringLiteral("a")) + QStringLiteral("/2.ics"), fixture(QStringLiteral("apple-reminders.ics")));
        writeFile(list(QStringLiteral("a")) + QStringLiteral("/3.ics"), fixture(QStringLiteral("tasks-org.ics")));
        EKEventStore store(root());
        const auto rs = fetchAll(store);
        QCOMPARE(rs.size(), 3);
        const auto &n = rs[0];
        QCOMPARE(n->priority(), 1);
        QVERIFY(n->isFlagged());
        QVERIFY(!n->isUrgent());
        QCOMPARE(n->parentReminderIdentifier(), QStringLiteral("0a1b2c3d-4e5f-6789-abcd-ef0123456789"));
        QCOMPARE(n->attachedURL(), QUrl(QStringLiteral("https://example.org/reports/q1")));
        QCOMPARE(n->mailMessageURL()->scheme(), QStringLiteral("message"));
        QCOMPARE(n->tags(), QStringList{"Work"});
        const auto &a = rs[1];
        QCOMPARE(a->title(), QStringLiteral("Call the dentist  "));   // read exactly as written
        QVERIFY(a->notes().contains(QStringLiteral("same day, bring")));
        QCOMPARE(a->priority(), 1);   // PRIORITY:4
        QVERIFY(a->dueDateComponents()->hasTime());
        QCOMPARE(a->dueDateComponents()->toDateTime(), QDateTime(QDate(2024, 3, 10), QTime(9, 0), QTimeZone::utc()));
        QCOMPARE(a->alarms().size(), 1);
        QCOMPARE(*a->alarms().first()->absoluteDate(), QDateTime(QDate(2024, 3, 10), QTime(9, 0), QTimeZone::utc()));
        QCOMPARE(a->sortOrder(), 731152345);
        QCOMPARE(*a->creationDate(), QDateTime(QDate(2024, 3, 1), QTime(10, 15), QTimeZone::utc()));
        QCOMPARE(*a->lastModifiedDate(), QDateTime(QDate(2024, 3, 2), QTime(8, 0), QTimeZone::utc()));
        const auto &t = rs[2];
        QCOMPARE(t->priority(), 9);
        // A comma inside a tag stays part of that one tag.
        QCOMPARE(t->tags(), (QStringList{"Home", "Errands, misc", "Weekend"}));
        QCOMPARE(t->parentReminderIdentifier(), QStringLiteral("3390164713864421111"));
        QVERIFY(!t->dueDateComponents()->hasTime());
        // A due date with no time part is read as the date alone.
        QCOMPARE(t->dueDateComponents()->date(), QDate(2024, 4, 20));
        // The list itself, not any one reminder, carries an ordering of reminder identifiers.
        const auto ordering = store.calendarWithIdentifier(QStringLiteral("a"))->reminderIdentifiersOrdering();
        QCOMPARE(*ordering, (QStringList{"4218173513867853125", "8D2C4F7A-3B1E-4C55-9D0A-1F2E3D4C5B6A"}));
    }

    void shouldSaveNewReminderAsPrivateFileAndNotify()
    {
        QDir().mkpath(list(QStringLiteral("a")));
        EKEventStore store(root());
        // Counts the EKEventStoreChangedNotification posts seen by the default NotificationCenter.
        int notifications = 0;
        QObject context;
        NotificationCenter::defaultCenter().addObserver(QStringLiteral("EKEventStoreChangedNotification"), &context,
                                                        [&](const Notification &) { ++notifications; });
        auto r = EKReminder::reminderWithEventStore(&store);
        // A reminder not yet saved counts as changed.
        QVERIFY(r->hasChanges());
        r->setCalendar(store.calendarWithIdentifier(QStringLiteral("a")));
        r->setTitle(QStringLiteral("Buy milk, eggs; bread"));
        r->setNotes(QStringLiteral("two lines\nof notes"));
        r->setPriority(5);
        // 18:00 local time on 6 March. Berlin is at UTC+1 before summer time, so the alarm trigger
        // below is 17:00Z.
        DateComponents due = DateComponents::fromDateTime(QDateTime(QDate(2024, 3, 6), QTime(18, 0)), true);
        r->setDueDateComponents(due);
        r->addAlarm(EKAlarm::alarmWithAbsoluteDate(due.toDateTime()));
        r->addRecurrenceRule(EKRecurrenceRule(EKRecurrenceFrequency::Weekly, 2));
        r->setFlagged(true);
        r->setUrgent(true);
        // Shop and shop differ only by case, so only the first is kept; the comma in a,b is
        // written escaped, as a\,b.
        r->setTags({QStringLiteral("Shop"), QStringLiteral("shop"), QStringLiteral("a,b")});
        r->setAttachedURL(QUrl(QStringLiteral("https://example.org")));
        QString error;
        // QVERIFY2 prints the store's error text when the save fails.
        QVERIFY2(store.saveReminder(r, true, &error), qPrintable(error));
        QVERIFY(!r->hasChanges());
        // The file is named after the reminder's identifier, with .ics added.
        const QString path = list(QStringLiteral("a")) + u'/' + r->calendarItemIdentifier() + QStringLiteral(".ics");
        QVERIFY(QFile::exists(path));
        struct stat st;
        QCOMPARE(::stat(path.toLocal8Bit().constData(), &st), 0);
        // Only the owner may read and write the file.
        QCOMPARE(int(st.st_mode & 0777), 0600);
        const QByteArray bytes = readFile(path);
        // The due time is written in the local zone with a TZID and a VTIMEZONE for it, and
        // DTSTART carries the same moment.
        QVERIFY(bytes.contains("DUE;TZID=Europe/Berlin:20240306T180000\r\n"));
        QVERIFY(bytes.contains("BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin"));
        QVERIFY(bytes.contains("CATEGORIES:Shop,a\\,b\r\n"));
        QVERIFY(bytes.contains("RRULE:FREQ=WEEKLY;INTERVAL=2\r\n"));
        QVERIFY(bytes.contains("DTSTART;TZID=Europe/Berlin:20240306T180000\r\n"));
        QVERIFY(bytes.contains("TRIGGER;VALUE=DATE-TIME:20240306T170000Z\r\n"));
        QVERIFY(bytes.contains("X-NUVOLET-FLAGGED:TRUE\r\n"));
        QVERIFY(bytes.contains("PRIORITY:5\r\n"));
        // The notification can come later, so the count is polled.
        QTRY_VERIFY(notifications >= 1);

        const auto back = fetchAll(store);
        QCOMPARE(back.size(), 1);
        const auto &b = back.first();
        QCOMPARE(b->title(), r->title());
        QCOMPARE(b->notes(), r->notes());
        QCOMPARE(b->dueDateComponents(), r->dueDateComponents());
        // The weekly rule comes back with its interval of 2.
        QCOMPARE(b->recurrenceRules().first().interval(), 2);
        // Read back, the tags are the two that were kept when saving.
        QCOMPARE(b->tags(), (QStringList{"Shop", "a,b"}));
        QVERIFY(b->isUrgent());
        QCOMPARE(b->alarms().size(), 1);
    }

    void shouldNeverOverwriteAnExistingFileOrEscapeTheFolder()
    {
        QDir().mkpath(list(QStringLiteral("a")));
        writeFile(list(QStringLiteral("a")) + QStringLiteral("/taken.ics"), todo("other-program"));
        EKEventStore store(root());
        auto r = EKReminder::reminderWithEventStore(&store);
        r->setCalendar(store.calendarWithIdentifier(QStringLiteral("a")));
        QVERIFY(store.saveReminder(r, true, nullptr));
        // Same UID as an existing file name: a new name is chosen.
        auto clash = fetchAll(store);
        QCOMPARE(clash.size(), 2);
        // The file that was there keeps its bytes, and both reminders are fetched from the list.
        QCOMPARE(readFile(list(QStringLiteral("a")) + QStringLiteral("/taken.ics")), todo("other-program"));

        // Unsafe UIDs never become file names.
        writeFile(list(QStringLiteral("a")) + QStringLiteral("/evil.ics"), todo("../../escape"));
        // A file whose UID contains ../ is read like any other.
        auto evil = fetchAll(store);
        for (const auto &e : evil)
            if (e->calendarItemIdentifier() == QStringLiteral("../../escape")) {
                e->setCalendar(store.calendarWithIdentifier(QStringLiteral("a")));
                e->setTitle(QStringLiteral("changed"));
                QVERIFY(store.saveReminder(e, true, nullptr));
                // Saving it writes back to the file it came from, not to a name made from the UID.
                QCOMPARE(e->fileName(), QStringLiteral("evil.ics"));
            }
        auto fresh = EKReminder::reminderWithEventStore(&store);
        fresh->setCalendar(store.calendarWithIdentifier(QStringLiteral("a")));
        QVERIFY(store.saveReminder(fresh, true, nullptr));
        // Nothing was written two levels up, where ../../escape would point from the list folder.
        QVERIFY(!QFile::exists(m_dir->path() + QStringLiteral("/escape.ics")));
        // Names containing .., a slash, or made only of .., give an empty result; an ordinary UID
        // gets .ics added.
        QVERIFY(fileops_safeName(QStringLiteral("../x")).isEmpty());
        QVERIFY(fileops_safeName(QStringLiteral("a/b")).isEmpty());
        QVERIFY(fileops_safeName(QStringLiteral("..")).isEmpty());
        QCOMPARE(fileops_safeName(QStringLiteral("ABC-1@x")), QStringLiteral("ABC-1@x.ics"));
    }

    void shouldTrackChangesAndEditOnlyChangedLines()
    {
        const QByteArray original = fixture(QStringLiteral("apple-reminders.ics"));
        writeFile(list(QStringLiteral("a")) + QStringLiteral("/r.ics"), original);
        EKEventStore store(root());
        auto r = fetchAll(store).first();
        QVERIFY(!r->hasChanges());
        r->setPriority(1);   // PRIORITY:4 reads as 1: no change
        QVERIFY(!r->hasChanges());
        // The fixture's title ends in two spaces, so this new title is a change.
        r->setTitle(QStringLiteral("Call the dentist"));
        QVERIFY(r->hasChanges());
        QVERIFY(store.saveReminder(r, true, nullptr));
        const QByteArray after = readFile(list(QStringLiteral("a")) + QStringLiteral("/r.ics"));
        // Only the SUMMARY line is rewritten: the next line is still DESCRIPTION, and PRIORITY
        // keeps the value 4 as written.
        QVERIFY(after.contains("SUMMARY:Call the dentist\r\nDESCRIPTION"));
        QVERIFY(after.contains("PRIORITY:4\r\n"));
        // LAST-MODIFIED takes the manual clock's time.
        QVERIFY(after.contains("LAST-MODIFIED:20240305T103000Z\r\n"));
        QVERIFY(!r->hasChanges());
    }

    void shouldCompleteAndUncomplete()
    {
        writeFile(list(QStringLiteral("a")) + QStringLiteral("/r.ics"), todo("c"));
        EKEventStore store(root());
        auto r = fetchAll(store).first();
        r->setCompleted(true);
        // The completion date is the shared clock's now.
        QCOMPARE(*r->completionDate(), m_clock->now());
        QVERIFY(store.saveReminder(r, true, nullptr));
        QByteArray bytes = readFile(list(QStringLiteral("a")) + QStringLiteral("/r.ics"));
        // Completing writes the status, the completion time and 100 per cent, in that order.
        QVERIFY(bytes.contains("STATUS:COMPLETED\r\nCOMPLETED:20240305T103000Z\r\nPERCENT-COMPLETE:100\r\n"));
        r->setCompleted(false);
        QVERIFY(store.saveReminder(r, true, nullptr));
        bytes = readFile(list(QStringLiteral("a")) + QStringLiteral("/r.ics"));
        QVERIFY(bytes.contains("STATUS:NEEDS-ACTION\r\n"));
        // Uncompleting sets NEEDS-ACTION and removes the COMPLETED and PERCENT-COMPLETE lines
        // altogether.
        QVERIFY(!bytes.contains("COMPLETED:"));
        QVERIFY(!bytes.contains("PERCENT-COMPLETE"));
    }

    void shouldCompleteRecurringReminderAsCopyAndMoveToNextOccurrence()
    {
        writeFile(list(QStringLiteral("a")) + QStringLiteral("/w.ics"), fixture(QStringLiteral("todoman.ics")));
        EKEventStore store(root());
        auto r = fetchAll(store).first();
        r->setCompleted(true);
        QVERIFY(store.saveReminder(r, true, nullptr));
        // After the save the reminder itself is not completed: it moved on in the series.
        QVERIFY(!r->isCompleted());
        QCOMPARE(r->dueDateComponents()->date(), QDate(2024, 3, 9));   // the next Saturday
        const auto all = fetchAll(store);
        QCOMPARE(all.size(), 2);
        // The copy is whichever fetched reminder has the other identifier.
        const EKReminderPtr &copy = all[all[0]->calendarItemIdentifier() == r->calendarItemIdentifier() ? 1 : 0];
        QVERIFY(copy->isCompleted());
        QVERIFY(copy->recurrenceRules().isEmpty());
        // The copy keeps the occurrence that was completed, 2 March, and has no rules.
        QCOMPARE(copy->dueDateComponents()->date(), QDate(2024, 3, 2));
        QCOMPARE(copy->title(), r->title());
        const QByteArray moved = readFile(list(QStringLiteral("a")) + QStringLiteral("/w.ics"));
        // The fixture's bare LF line endings stay: the new dates end in \n, not \r\n.
        QVERIFY(moved.contains("DUE;VALUE=DATE:20240309\n"));
        QVERIFY(moved.contains("DTSTART;VALUE=DATE:20240309\n"));
        QVERIFY(moved.contains("RRULE:FREQ=WEEKLY;BYDAY=SA\n"));

        // A rule that has no next occurrence: simply completed.
        writeFile(list(QStringLiteral("b")) + QStringLiteral("/o.ics"),
                  todo("once", "DUE;VALUE=DATE:20240302|DTSTART;VALUE=DATE:20240302|RRULE:FREQ=DAILY;COUNT=1"));
        // COUNT=1 allows only the occurrence on 2 March, so there is no next one.
        auto once = fetch(store, store.predicateForReminders(
                                     QList<EKCalendarPtr>{store.calendarWithIdentifier(QStringLiteral("b"))}))
                        .first();
        once->setCompleted(true);
        QVERIFY(store.saveReminder(once, true, nullptr));
        QVERIFY(once->isCompleted());
    }

    void shouldPassOverExcludedOccurrences()
    {
        // The next two days are excluded: the series moves on to the third.
        writeFile(list(QStringLiteral("a")) + QStringLiteral("/x.ics"),
                  todo("x", "DUE;VALUE=DATE:20240302|DTSTART;VALUE=DATE:20240302|RRULE:FREQ=DAILY;COUNT=10|"
                            "EXDATE;VALUE=DATE:20240303,20240304"));
        EKEventStore store(root());
        auto r = fetchAll(store).first();
        r->setCompleted(true);
        QVERIFY(store.saveReminder(r, true, nullptr));
        QVERIFY(!r->isCompleted());
        // Daily from 2 March with 3 and 4 March excluded, the next occurrence is 5 March.
        QCOMPARE(r->dueDateComponents()->date(), QDate(2024, 3, 5));

        // Every later occurrence excluded: simply completed.
        writeFile(list(QStringLiteral("b")) + QStringLiteral("/y.ics"),
                  todo("y", "DUE;VALUE=DATE:20240302|DTSTART;VALUE=DATE:20240302|RRULE:FREQ=DAILY;COUNT=2|"
                            "EXDATE;VALUE=DATE:20240303"));
        // COUNT=2 gives 2 and 3 March, and 3 March is excluded, so nothing follows.
        auto last = fetch(store, store.predicateForReminders(
                                     QList<EKCalendarPtr>{store.calendarWithIdentifier(QStringLiteral("b"))}))
                        .first();
        last->setCompleted(true);
        QVERIFY(store.saveReminder(last, true, nullptr));
        QVERIFY(last->isCompleted());
    }

    void shouldKeepTheSeriesOtherOccurrencesOutOfTheCompletedCopy()
    {
        // One series with RDATE and EXDATE, plus a second VTODO with the same UID whose
        // RECURRENCE-ID overrides 4 March.
        const QByteArray series = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VTODO\r\nUID:series\r\n"
                                  "SUMMARY:Water plants\r\nDTSTART;VALUE=DATE:20240302\r\nDUE;VALUE=DATE:20240302\r\n"
                                  "RRULE:FREQ=DAILY;COUNT=5\r\nRDATE;VALUE=DATE:20240320\r\n"
                                  "EXDATE;VALUE=DATE:20240305\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:series\r\nRECURRENCE-ID;VALUE=DATE:20240304\r\n"
                                  "SUMMARY:Water plants twice\r\nDUE;VALUE=DATE:20240304\r\nEND:VTODO\r\n"
                                  "END:VCALENDAR\r\n";
        const QString path = list(QStringLiteral("a")) + QStringLiteral("/series.ics");
        writeFile(path, series);
        EKEventStore store(root());
        auto r = fetchAll(store).first();
        r->setCompleted(true);
        QVERIFY(store.saveReminder(r, true, nullptr));
        const QByteArray moved = readFile(path);
        // The moved series keeps its RDATE, its EXDATE and the overriding VTODO as written.
        QVERIFY(moved.contains("RDATE;VALUE=DATE:20240320\r\nEXDATE;VALUE=DATE:20240305\r\n"));
        QVERIFY(moved.contains("RECURRENCE-ID;VALUE=DATE:20240304\r\nSUMMARY:Water plants twice\r\n"));
        const QStringList files = QDir(list(QStringLiteral("a"))).entryList({QStringLiteral("*.ics")}, QDir::Files);
        // The series file and the completed copy.
        QCOMPARE(files.size(), 2);
        const QByteArray copy = readFile(list(QStringLiteral("a")) + u'/'
                                         + files[files[0] == QStringLiteral("series.ics") ? 1 : 0]);
        QVERIFY(parses(copy));
        // The copy holds a single VTODO, under a new UID, with no recurrence lines at all.
        QCOMPARE(copy.count("BEGIN:VTODO"), 1);
        QVERIFY(!copy.contains("UID:series\r\n"));
        for (const char *recurring : {"RRULE", "RDATE", "EXDATE", "RECURRENCE-ID"})
            QVERIFY2(!copy.contains(recurring), recurring);
        QVERIFY(copy.contains("SUMMARY:Water plants\r\n"));
        QVERIFY(copy.contains("STATUS:COMPLETED\r\n"));
    }

    void shouldMoveToAnotherListAndRemove()
    {
        writeFile(list(QStringLiteral("a")) + QStringLiteral("/m.ics"), todo("m"));
        QDir().mkpath(list(QStringLiteral("b")));
        EKEventStore store(root());
        auto r = fetchAll(store).first();
        // Changing the list counts as a change.
        r->setCalendar(store.calendarWithIdentifier(QStringLiteral("b")));
        QVERIFY(r->hasChanges());
        QVERIFY(store.saveReminder(r, true, nullptr));
        // The save moves the file: it leaves list a and appears in b under the same name.
        QVERIFY(!QFile::exists(list(QStringLiteral("a")) + QStringLiteral("/m.ics")));
        QVERIFY(QFile::exists(list(QStringLiteral("b")) + QStringLiteral("/m.ics")));
        QCOMPARE(fetchAll(store).first()->calendar()->calendarIdentifier(), QStringLiteral("b"));
        QString error;
        QVERIFY(store.removeReminder(r, true, &error));
        QVERIFY(!QFile::exists(list(QStringLiteral("b")) + QStringLiteral("/m.ics")));
        QVERIFY(fetchAll(store).isEmpty());
        // Removing it a second time fails and says why.
        QVERIFY(!store.removeReminder(r, true, &error));
        QVERIFY(!error.isEmpty());
    }

    void shouldReturnErrorTextOnFailedSave()
    {
        QDir().mkpath(list(QStringLiteral("a")));
        EKEventStore store(root());
        auto r = EKReminder::reminderWithEventStore(&store);
        QString error;
        // A new reminder without a list cannot be saved.
        QVERIFY(!store.saveReminder(r, true, &error));   // no list
        QVERIFY(!error.isEmpty());
        r->setCalendar(store.calendarWithIdentifier(QStringLiteral("a")));
        // The chosen list is removed from disk before the save, which then fails as well.
        QDir(list(QStringLiteral("a"))).removeRecursively();
        QVERIFY(!store.saveReminder(r, true, &error));
        QVERIFY(!error.isEmpty());
    }

    void shouldWaitForCommitWithoutCommitFlag()
    {
        QDir().mkpath(list(QStringLiteral("a")));
        EKEventStore store(root());
        auto r = EKReminder::reminderWithEventStore(&store);
        r->setCalendar(store.calendarWithIdentifier(QStringLiteral("a")));
        // With commit false the save succeeds, but nothing is written until commit().
        QVERIFY(store.saveReminder(r, false, nullptr));
        QVERIFY(fetchAll(store).isEmpty());
        QVERIFY(store.commit());
        QCOMPARE(fetchAll(store).size(), 1);
    }

    void shouldNotifyAndRefreshAfterAnotherProgramsChange()
    {
        writeFile(list(QStringLiteral("a")) + QStringLiteral("/x.ics"), todo("x"));
        EKEventStore store(root());
        QCOMPARE(fetchAll(store).size(), 1);
        // The spy is set up only after the first fetch, so it sees only the changes made below.
        QSignalSpy spy(&store, &EKEventStore::storeChanged);
        writeFile(list(QStringLiteral("a")) + QStringLiteral("/y.ics"), todo("y"));
        // A file written from outside the store leads to storeChanged.
        QTRY_VERIFY(spy.count() >= 1);
        QCOMPARE(fetchAll(store).size(), 2);
        writeFile(list(QStringLiteral("a")) + QStringLiteral("/x.ics"), todo("x", "SUMMARY:renamed"));
        const auto rs = fetchAll(store);
        QCOMPARE(rs.first()->title(), QStringLiteral("Task x"));   // the first SUMMARY wins
        QFile::remove(list(QStringLiteral("a")) + QStringLiteral("/y.ics"));
        // These fetches read the files as they are now, without waiting for a signal.
        QCOMPARE(fetchAll(store).size(), 1);
        QDir().mkpath(list(QStringLiteral("new")));
        // A new list folder shows up once the store has noticed it.
        QTRY_VERIFY(store.calendarWithIdentifier(QStringLiteral("new")) != nullptr);
    }

    // Other programs' changes are told at most once a second while they go on; a save of the program's own right after
    // a notification is told at once, not a second later.
    void shouldTellOwnChangesWithoutWaitingForTheSpacing()
    {
        QVERIFY(QDir().mkpath(list(QStringLiteral("a"))));
        EKEventStore store(root());
        QVERIFY(store.calendarWithIdentifier(QStringLiteral("a")));
        QSignalSpy spy(&store, &EKEventStore::storeChanged);
        // Each call saves a new reminder with the given title in list a.
        const auto save = [&store](const QString &title) {
            auto r = EKReminder::reminderWithEventStore(&store);
            r->setTitle(title);
            r->setCalendar(store.calendarWithIdentifier(QStringLiteral("a")));
            return store.saveReminder(r, true, nullptr);
        };
        QVERIFY(save(QStringLiteral("first")));
        // The first save's change is reported.
        QTRY_COMPARE(spy.count(), 1);
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        QVERIFY(save(QStringLiteral("second")));
        QTRY_COMPARE(spy.count(), 2);
        // The second is reported in under half of changeSpacingMs after the first, so the spacing
        // did not hold it back.
        QVERIFY2(sinceFirst.elapsed() < EKEventStore::changeSpacingMs / 2, qPrintable(QString::number(sinceFirst.elapsed())));
    }

private:
    // Private wrapper around fileops::safeFileNameFor, defined after the class, with FileOps.h
    // included there.
    static QString fileops_safeName(const QString &uid);
};

#include "platform/calendarstore/FileOps.h"
QString CalendarStoreContractTest::fileops_safeName(const QString &uid)
{
    return nvl::calendarstore::fileops::safeFileNameFor(uid);
}

NVL_TEST_GUI_MAIN(CalendarStoreContractTest)
#include "tst_calendarstore.moc"
