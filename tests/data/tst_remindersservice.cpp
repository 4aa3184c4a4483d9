/*
 * Runs RemindersService against a real folder store. init builds a fresh StoreFixture filled by
 * fillStore and a service over an EKEventStore at its root; cleanup drops both, service first.
 * Queries answer through a callback that awaitAnswer waits for, and the rows compare uids in the
 * order returned. The tests cover the upcoming windows, list and tag sections with subtasks,
 * counts, recent changes, tags, building the subtask tree, failed saves with their printed and
 * translated messages, reading a reminder's file again, and which reminders stand below another.
 * Preferences go through the shared UserPreferences and are reset for each test.
 */
#include "NvlTest.h"
#include "SharedSettingsFixture.h"
#include "StoreFixture.h"
#include "data/ReminderProperties.h"
#include "data/RemindersService.h"
#include "data/StoreProblemText.h"
#include "data/UserPreferences.h"

#include <QDirIterator>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Registers these types with Qt's meta-type system, which QTest::addColumn and QFETCH need for
// data columns of types Qt does not know.
Q_DECLARE_METATYPE(std::optional<QStringList>)
Q_DECLARE_METATYPE(EKEventStore::Reading::State)

namespace {

// The store every query reads, at 12:00 on 10 March 2026 in Berlin.
void fillStore(StoreFixture &store)
{
    // Lists are added in the order home, work, spare; their identifiers are the names that filters
    // and folder paths use.
    store.addList(u"home"_qs, "Home");
    store.addList(u"work"_qs, "Work");
    store.addList(u"spare"_qs, "Spare");
    // Each add takes the list, the uid and optional properties separated by |; times ending in Z
    // are UTC, one hour behind Berlin in March.
    store.add(u"home"_qs, "a", "DUE:20260310T090000Z|CATEGORIES:Work,home");   // 10:00, two hours ago
    store.add(u"home"_qs, "b", "DUE:20260310T120000Z|CATEGORIES:work");        // 13:00, in an hour
    // c is all-day today, d all-day yesterday, f four days ahead and g fifteen days ahead; e has
    // no due date at all.
    store.add(u"home"_qs, "c", "DUE;VALUE=DATE:20260310");
    store.add(u"home"_qs, "d", "DUE;VALUE=DATE:20260309");
    store.add(u"home"_qs, "e");
    store.add(u"home"_qs, "f", "DUE;VALUE=DATE:20260314");
    store.add(u"home"_qs, "g", "DUE;VALUE=DATE:20260325");
    // now is due at 11:00Z, exactly the clock's 12:00 in Berlin.
    store.add(u"home"_qs, "now", "DUE:20260310T110000Z");
    // done is completed, so the windows and counts drop it, but its Archive tag still counts and
    // it stays among recent changes.
    store.add(u"home"_qs, "done", "STATUS:COMPLETED|COMPLETED:20260309T100000Z|DUE;VALUE=DATE:20260309|CATEGORIES:Archive");
    // In work, orphan names a parent no file holds, p1 hangs under p, q1 under the completed q,
    // and r1 under r through an explicit RELTYPE=PARENT.
    store.add(u"work"_qs, "orphan", "RELATED-TO:missing");
    store.add(u"work"_qs, "p", "CATEGORIES:errand");
    store.add(u"work"_qs, "p1", "RELATED-TO:p|CATEGORIES:errand");
    store.add(u"work"_qs, "q", "STATUS:COMPLETED");
    store.add(u"work"_qs, "q1", "RELATED-TO:q|CATEGORIES:solo");
    store.add(u"work"_qs, "r");
    store.add(u"work"_qs, "r1", "RELATED-TO;RELTYPE=PARENT:r|CATEGORIES:solo");
}

// What the code printed to standard output while `call` ran.
template <typename Call>
QByteArray printed(Call call)
{
    // If no capture file can be opened, call is not run at all and an empty result comes back.
    QTemporaryFile capture;
    if (!capture.open())
        return {};
    // Flushing before the swap keeps output already buffered out of the capture; flushing after it
    // pushes what call printed into the file before standard output is put back.
    std::fflush(stdout);
    // dup keeps the real standard output so that dup2 can restore it afterwards; the spare
    // descriptor is then closed.
    const int saved = dup(STDOUT_FILENO);
    dup2(capture.handle(), STDOUT_FILENO);
    call();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    // The write position sits at the end of what was captured, so it is rewound before reading.
    capture.seek(0);
    return capture.readAll();
}

} // namespace

class RemindersServiceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_settings.reset());
        // A new store per test, because tests add, rewrite and delete files and whole lists.
        m_store = std::make_unique<StoreFixture>();
        fillStore(*m_store);
        m_service = std::make_unique<RemindersService>(std::make_unique<EKEventStore>(m_store->root()));
    }

    void cleanup()
    {
        // The service goes first, so nothing that reads the store outlives the fixture that made
        // it.
        m_service.reset();
        m_store.reset();
    }

    void shouldFetchTheUpcomingWindow_data()
    {
        QTest::addColumn<ReminderInterval>("interval");
        QTest::addColumn<std::optional<QStringList>>("filter");
        QTest::addColumn<QStringList>("expected");
        const std::optional<QStringList> all;
        // Today's order follows the due moment: d (yesterday), c (all-day today, ahead of a's
        // 10:00), a, now (12:00), b (13:00).
        const QStringList today{u"d"_qs, u"c"_qs, u"a"_qs, u"now"_qs, u"b"_qs};
        // All-day "c" is due only from tomorrow's start; "now" is due this very second, so not yet.
        QTest::newRow("due") << ReminderInterval::due << all << QStringList{u"d"_qs, u"a"_qs};
        // today takes what is already overdue as well as what falls due by the end of today.
        QTest::newRow("today, overdue included") << ReminderInterval::today << all << today;
        // week adds f, four days ahead; month, below, also adds g, fifteen days ahead.
        QTest::newRow("week") << ReminderInterval::week << all << today + QStringList{u"f"_qs};
        QTest::newRow("month") << ReminderInterval::month << all << today + QStringList{u"f"_qs, u"g"_qs};
        // all still needs a due date: e has none and done is completed, so the result equals
        // month's.
        QTest::newRow("all: only with a due date") << ReminderInterval::all << all
                                                   << today + QStringList{u"f"_qs, u"g"_qs};
        // An empty filter is not the same as no filter: an empty list of lists selects nothing,
        // while std::nullopt selects every list.
        QTest::newRow("empty filter") << ReminderInterval::all << std::optional(QStringList()) << QStringList();
        // work holds no reminder with a due date.
        QTest::newRow("a list without due reminders") << ReminderInterval::all << std::optional(QStringList{u"work"_qs})
                                                      << QStringList();
        // A list identifier that no folder has is skipped without failing the whole query.
        QTest::newRow("a deleted list beside a real one")
            << ReminderInterval::today << std::optional(QStringList{u"gone"_qs, u"home"_qs}) << today;
        QTest::newRow("only deleted lists") << ReminderInterval::all << std::optional(QStringList{u"gone"_qs})
                                            << QStringList();
    }

    void shouldFetchTheUpcomingWindow()
    {
        QFETCH(ReminderInterval, interval);
        QFETCH(std::optional<QStringList>, filter);
        QFETCH(QStringList, expected);
        const auto items = awaitAnswer<QList<ReminderItem>>(
            [&](auto done) { m_service->getUpcomingReminders(interval, filter, done); });
        QCOMPARE(ids(items), expected);
        // Upcoming results stay flat: no subtask is hung under its parent here.
        QVERIFY(std::none_of(items.cbegin(), items.cend(), [](const ReminderItem &i) { return i.hasChildren; }));
    }

    void shouldRollTheDueWindowWithTheClock()
    {
        // One second after midnight of the next day the due window takes in c, all-day on the day
        // before, and also now and b, which have both passed.
        m_store->clock().set(QDateTime(QDate(2026, 3, 11), QTime(0, 0, 1)));
        const auto items = awaitAnswer<QList<ReminderItem>>(
            [&](auto done) { m_service->getUpcomingReminders(ReminderInterval::due, std::nullopt, done); });
        QCOMPARE(ids(items), (QStringList{u"d"_qs, u"c"_qs, u"a"_qs, u"now"_qs, u"b"_qs}));
    }

    void shouldBuildListSectionsWithSubtasks_data()
    {
        QTest::addColumn<QStringList>("filter");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QStringList>("workTree");
        // Every open reminder shows: a subtask of a completed parent (q1) and one whose parent no file holds at the
        // top level.
        const QStringList workTree{u"orphan"_qs, u"p(p1)"_qs, u"q1"_qs, u"r(r1)"_qs};
        // Sections come in store order (home, spare, work) whatever the order of the filter, and
        // the unknown gone is dropped.
        QTest::newRow("store order, deleted list ignored")
            << QStringList{u"work"_qs, u"spare"_qs, u"gone"_qs, u"home"_qs}
            << QStringList{u"home"_qs, u"spare"_qs, u"work"_qs} << workTree;
        // A list named twice gives one section.
        QTest::newRow("duplicates do not matter") << QStringList{u"work"_qs, u"work"_qs} << QStringList{u"work"_qs}
                                                  << workTree;
        // No lists asked for, no sections.
        QTest::newRow("empty filter") << QStringList() << QStringList() << QStringList();
    }

    void shouldBuildListSectionsWithSubtasks()
    {
        QFETCH(QStringList, filter);
        QFETCH(QStringList, sections);
        QFETCH(QStringList, workTree);
        // Another program moved a subtask of p to another list.
        m_store->add(u"home"_qs, "moved", "RELATED-TO:p");
        const auto lists = awaitAnswer<QList<CalendarReminderList>>(
            [&](auto done) { m_service->getCalendarReminderLists(filter, done); });
        QCOMPARE(sectionIds(lists), sections);
        for (const CalendarReminderList &list : lists) {
            // Each section carries the calendar it was built from, and that calendar's identifier
            // matches the section's id.
            QCOMPARE(list.calendar->calendarIdentifier(), list.id);
            if (list.id == u"work")
                QCOMPARE(tree(list.reminders), workTree);
            // moved has its parent in another list, yet it still shows in home's section.
            if (list.id == u"home")
                QVERIFY2(tree(list.reminders).contains(u"moved"_qs), qPrintable(tree(list.reminders).join(u',')));
            if (list.id == u"spare")
                QVERIFY(list.reminders.isEmpty());
        }
        const auto work = std::find_if(lists.cbegin(), lists.cend(), [](const auto &l) { return l.id == u"work"; });
        if (work != lists.cend()) {
            // p is second in work's tree, right after orphan.
            const ReminderItem &parent = work->reminders.at(1);   // p
            QVERIFY(parent.hasChildren);
            // Children carry isChild, which tells them apart from top-level rows.
            QVERIFY(parent.childReminders.first().isChild);
        }
    }

    void shouldCountIncompleteRemindersWithSubtasks_data()
    {
        QTest::addColumn<std::optional<QStringList>>("filter");
        QTest::addColumn<int>("count");
        // All lists: home's eight open reminders (all but done) plus work's six (orphan, p, p1,
        // q1, r, r1; q is completed) make 14, so subtasks count like any other reminder.
        QTest::newRow("all lists") << std::optional<QStringList>() << 14;
        QTest::newRow("empty filter") << std::optional(QStringList()) << 0;
        QTest::newRow("one list") << std::optional(QStringList{u"work"_qs}) << 6;
    }

    void shouldCountIncompleteRemindersWithSubtasks()
    {
        QFETCH(std::optional<QStringList>, filter);
        QFETCH(int, count);
        QCOMPARE(awaitAnswer<int>([&](auto done) { m_service->getIncompleteRemindersCount(filter, done); }), count);
    }

    void shouldListRecentChangesNewestFirst()
    {
        m_store->addList(u"old"_qs, "Old");
        // Measured from the clock's day, changed89 was modified 89 days earlier and is kept,
        // changed91 91 days earlier and is dropped; newest lies one hour before the clock, and
        // undated is expected to carry no date the recent list can use.
        m_store->add(u"old"_qs, "changed89", "LAST-MODIFIED:20251211T110000Z");
        m_store->add(u"old"_qs, "changed91", "LAST-MODIFIED:20251209T110000Z");
        m_store->add(u"old"_qs, "newest", "LAST-MODIFIED:20260310T100000Z");
        m_store->add(u"old"_qs, "undated", {}, {});
        const auto items = awaitAnswer<QList<ReminderItem>>([&](auto done) { m_service->getRecentReminders(done); });
        const QStringList recent = ids(items);
        QCOMPARE(recent.first(), u"newest"_qs);
        QCOMPARE(recent.last(), u"changed89"_qs);
        // Completed reminders count as recent changes too.
        QVERIFY(recent.contains(u"done"_qs));
        QVERIFY(!recent.contains(u"changed91"_qs));
        QVERIFY(!recent.contains(u"undated"_qs));
        // 18 in all: the sixteen reminders of fillStore, plus newest and changed89.
        QCOMPARE(recent.size(), 18);
        // Equal dates keep the fetch order.
        QCOMPARE(recent.mid(1, 3), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs}));
    }

    void shouldCollectEveryTagOnceInNameOrder()
    {
        const auto tags = awaitAnswer<std::optional<QList<Tag>>>([&](auto done) { m_service->getAllTags(done); });
        // A value rather than std::nullopt shows that the fetch itself worked.
        QVERIFY(tags);
        // "Work" on the first reminder fetched wins over "work" further on; a completed reminder's tag counts.
        QCOMPARE(names(*tags), (QStringList{u"Archive"_qs, u"errand"_qs, u"home"_qs, u"solo"_qs, u"Work"_qs}));
    }

    void shouldTellAFailedTagFetchFromNoTags()
    {
        // With the store folder gone the fetch fails, and getAllTags answers std::nullopt instead
        // of an empty list, so a caller can tell a failure from having no tags.
        QDir(m_store->root()).removeRecursively();
        const auto tags = awaitAnswer<std::optional<QList<Tag>>>([&](auto done) { m_service->getAllTags(done); });
        QVERIFY(!tags);
    }

    void shouldBuildTagSections_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<std::optional<QStringList>>("filter");
        QTest::addColumn<QStringList>("expected");   // "tag: tree" per section
        // Tags match without regard to case: Work finds a (Work) and b (work), and a section's id
        // prints in lower case; unused matches no reminder.
        const QStringList tags{u"Work"_qs, u"solo"_qs, u"errand"_qs, u"unused"_qs};
        // A subtask whose parent lacks the tag (r1) or is completed (q1) shows nothing in the tag's section.
        QTest::newRow("given order, empty sections kept")
            << tags << std::optional<QStringList>()
            << QStringList{u"work: a,b"_qs, u"solo: "_qs, u"errand: p(p1)"_qs, u"unused: "_qs};
        // Only home is searched: a and b keep the work section filled, but p lives in work, so
        // errand comes out empty; every tag asked for still gets its section.
        QTest::newRow("list filter") << tags << std::optional(QStringList{u"home"_qs})
                                     << QStringList{u"work: a,b"_qs, u"solo: "_qs, u"errand: "_qs, u"unused: "_qs};
        // No tags asked for gives no sections; in the next row an empty list filter gives none
        // either.
        QTest::newRow("no tags") << QStringList() << std::optional<QStringList>() << QStringList();
        QTest::newRow("empty filter") << tags << std::optional(QStringList()) << QStringList();
    }

    void shouldBuildTagSections()
    {
        QFETCH(QStringList, tags);
        QFETCH(std::optional<QStringList>, filter);
        QFETCH(QStringList, expected);
        QList<Tag> wanted;
        // Tag::fromName builds the tag to look for from its name alone.
        for (const QString &name : tags)
            wanted << Tag::fromName(name);
        const auto lists = awaitAnswer<QList<TagReminderList>>(
            [&](auto done) { m_service->getTagReminderLists(wanted, filter, done); });
        QStringList sections;
        for (const TagReminderList &list : lists)
            sections << list.tag.id + u": " + tree(list.reminders).join(u',');
        QCOMPARE(sections, expected);
    }

    void shouldHangSubtasksUnderTheirTopLevelReminder_data()
    {
        // "uid>parent" per reminder, in input order; the parents the store holds outside them; the tree as
        // "top(children)".
        QTest::addColumn<QStringList>("reminders");
        QTest::addColumn<QStringList>("inStore");
        QTest::addColumn<QStringList>("expected");
        const QStringList none;
        QTest::newRow("subtask under its parent")
            << QStringList{u"p"_qs, u"c>p"_qs, u"q"_qs} << none << QStringList{u"p(c)"_qs, u"q"_qs};
        // Every depth is flattened under the top-level reminder, each subtask right after its own
        // parent: p, c, gc, ggc, although gc and ggc come first and last in the input.
        QTest::newRow("subtasks of subtasks each right after their own parent")
            << QStringList{u"gc>c"_qs, u"p"_qs, u"c>p"_qs, u"ggc>gc"_qs} << none << QStringList{u"p(c,gc,ggc)"_qs};
        // Depth first: a and all that hangs under it, then b and its own; a leads because a>p
        // comes before b>p in the input.
        QTest::newRow("two branches")
            << QStringList{u"b1>b"_qs, u"a1>a"_qs, u"p"_qs, u"a>p"_qs, u"b>p"_qs} << none
            << QStringList{u"p(a,a1,b,b1)"_qs};
        // x names gone, which neither the input nor the store holds, so x stands at the top level
        // with x1 under it.
        QTest::newRow("parent in no file: top-level, with its own subtasks")
            << QStringList{u"p"_qs, u"x>gone"_qs, u"x1>x"_qs, u"q"_qs} << none
            << QStringList{u"p"_qs, u"x(x1)"_qs, u"q"_qs};
        // The store holds done but the input does not, so x, and x1 and x2 below it, are left out;
        // y, whose parent exists nowhere, shows.
        QTest::newRow("parent held elsewhere: left out, with its own subtasks")
            << QStringList{u"p"_qs, u"x>done"_qs, u"x1>x"_qs, u"x2>x1"_qs, u"y>gone"_qs, u"q"_qs}
            << QStringList{u"done"_qs} << QStringList{u"p"_qs, u"y"_qs, u"q"_qs};
        // A reminder that names itself as its parent counts as top-level.
        QTest::newRow("its own parent") << QStringList{u"s>s"_qs, u"s1>s"_qs} << none << QStringList{u"s(s1)"_qs};
        // b and a name each other. b is the first of the loop in the input, so it becomes the top
        // and a hangs under it; tail, also under b, keeps its earlier input place ahead of a.
        QTest::newRow("loop broken at its first reminder")
            << QStringList{u"tail>b"_qs, u"b>a"_qs, u"a>b"_qs, u"q"_qs} << none
            << QStringList{u"b(tail,a)"_qs, u"q"_qs};
        // The loop is broken at a, first in the input: b under a, then c under b.
        QTest::newRow("loop of three")
            << QStringList{u"a>c"_qs, u"b>a"_qs, u"c>b"_qs} << none << QStringList{u"a(b,c)"_qs};
        // Two reminders with the uid d both show, and the subtask e hangs under the first.
        QTest::newRow("repeated identifier: both shown")
            << QStringList{u"d"_qs, u"d"_qs, u"e>d"_qs} << none << QStringList{u"d(e)"_qs, u"d"_qs};
    }

    void shouldHangSubtasksUnderTheirTopLevelReminder()
    {
        QFETCH(QStringList, reminders);
        QFETCH(QStringList, inStore);
        QFETCH(QStringList, expected);
        QList<EKReminderPtr> input;
        for (const QString &written : reminders) {
            nvl::calendarstore::ReminderRecord record;
            // section splits at the first >: the uid comes before it and the parent after it.
            record.uid = written.section(u'>', 0, 0);
            record.parentId = written.contains(u'>') ? std::optional(written.section(u'>', 1)) : std::nullopt;
            input << makeReminder(record);
        }
        const QList<ReminderItem> items =
            RemindersService::buildReminderItems(input, QSet<QString>(inStore.cbegin(), inStore.cend()));
        QCOMPARE(tree(items), expected);
        for (const ReminderItem &item : items) {
            // The tree is expected to be two levels deep: a top-level item has children exactly
            // when its list is non-empty, and a child has none of its own.
            QCOMPARE(item.hasChildren, !item.childReminders.isEmpty());
            for (const ReminderItem &child : item.childReminders)
                QVERIFY(child.isChild && !child.hasChildren);
        }
    }

    // A chain of 2000 reminders, each the parent of the next and given deepest first, must come
    // out as a single top-level 0 with all 1999 others under it.
    void shouldShowADeepChainWhole()
    {
        QList<EKReminderPtr> input;
        for (int i = 0; i < 2000; ++i) {
            nvl::calendarstore::ReminderRecord record;
            record.uid = QString::number(i);
            if (i > 0)
                record.parentId = QString::number(i - 1);
            input.prepend(makeReminder(record));
        }
        const QList<ReminderItem> items = RemindersService::buildReminderItems(input);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].id, u"0"_qs);
        QCOMPARE(items[0].childReminders.size(), 1999);
    }

    void shouldFindTheListForNewReminders()
    {
        // The default list comes from the store, home here; with the store folder gone there is
        // none, and a null pointer comes back.
        QCOMPARE(m_service->getDefaultCalendar()->calendarIdentifier(), u"home"_qs);
        QDir(m_store->root()).removeRecursively();
        QVERIFY(!m_service->getDefaultCalendar());
    }

    void shouldPrintAndReportAFailedSaveOrRemoval()
    {
        const EKReminderPtr unsaved = EKReminder::reminderWithEventStore(&m_service->eventStore());
        unsaved->setTitle(u"No list"_qs);
        QString error;
        bool saved = true;
        // A reminder with no list cannot be saved; the failure is returned, its message is put in
        // error, and the same text is printed to standard output.
        const QByteArray saveOutput = printed([&] { saved = m_service->saveReminder(unsaved, &error); });
        QVERIFY(!saved);
        QVERIFY(!error.isEmpty());
        QCOMPARE(saveOutput, "Error saving reminder: " + error.toUtf8() + '\n');

        bool removed = true;
        // error is reused: the failed removal overwrites it with its own message, which the
        // printed line must repeat.
        const QByteArray removeOutput = printed([&] { removed = m_service->removeReminder(unsaved, &error); });
        QVERIFY(!removed);
        QCOMPARE(removeOutput, "Error removing reminder: " + error.toUtf8() + '\n');
    }

    void shouldSayWhichFolderIsReadOnly_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        // %1 is filled in with the path of the work folder.
        QTest::newRow("English") << u"en"_qs << u"The folder %1 is read-only, so no reminder can be saved in it."_qs;
        QTest::newRow("German") << u"de"_qs
                                << u"Der Ordner %1 ist schreibgeschützt, daher kann darin keine Erinnerung gespeichert "
                                   "werden."_qs;
    }

    // Saving into or removing from a folder that cannot be written, one reminder or several, say which folder, in the interface language; the printed line keeps the store's own words. Root may write
    // anything: the child runs as an ordinary user.
    void shouldSayWhichFolderIsReadOnly()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        UserPreferences::shared().setPreferredLanguage(language);
        const QString work = m_store->root() + u"/work"_qs;
        // The check runs in a forked child, so changing ownership, ids and permissions cannot
        // affect this process; the child reports back through its exit status.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Under root, ownership of the store's root and everything below it passes to id
            // 65534, and then both ids switch to it. The loop visits the root first and stops once
            // the iterator has no next entry.
            if (::geteuid() == 0) {
                QDirIterator all(m_store->root(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
                for (QString path = m_store->root(); !path.isEmpty(); path = all.hasNext() ? all.next() : QString())
                    if (::chown(QFile::encodeName(path).constData(), 65534, 65534) != 0)
                        ::_exit(100);
                // The group is changed first, because once setuid has dropped root the process
                // could no longer change its group.
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(100);
            }
            // Owner read and search only: the files in work can still be read, but none can be
            // created or removed.
            if (!QFile::setPermissions(work, QFileDevice::ReadOwner | QFileDevice::ExeOwner))
                ::_exit(101);
            RemindersService service(std::make_unique<EKEventStore>(m_store->root()));
            const auto lists = awaitAnswer<QList<CalendarReminderList>>(
                [&](auto done) { service.getCalendarReminderLists({u"work"_qs}, done); });
            // Each step that can go wrong exits with its own code, so a failing status shows which
            // step stopped; here the work list must still be readable without write permission.
            if (lists.size() != 1 || lists.first().reminders.isEmpty())
                ::_exit(102);
            const EKReminderPtr reminder = lists.first().reminders.first().reminder;
            reminder->setTitle(u"changed"_qs);
            // The expected message names the folder by its path.
            const QString told = expected.arg(work);
            QString saveError;
            QString removeError;
            QString removeAllError;
            QByteArray output = printed([&] {
                service.saveReminder(reminder, &saveError);
                service.removeReminder(reminder, &removeError);
            });
            // Removing several reminders at once must fail with the same message. The child then
            // passes only if the save and the single removal gave the translated text, while the
            // printed output names the folder but holds none of the translated sentence.
            if (service.removeReminders({reminder}, &removeAllError) || removeAllError != told)
                ::_exit(104);
            ::_exit(saveError == told && removeError == told && output.contains(QFile::encodeName(work))
                        && !output.contains("so no reminder") && !output.contains("schreibgesch") ? 0 : 103);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // Write permission is given back before any check, so the fixture can delete the folder
        // even when the test fails.
        QFile::setPermissions(work, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // A child that ended without calling exit, e.g. one killed by a signal, fails here.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    void shouldSayInTheInterfaceLanguageThatARepeatCannotMoveOn_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English") << u"en"_qs
                                 << u"The repeat cannot move on to its next date without changing its other dates."_qs;
        QTest::newRow("German") << u"de"_qs
                                << u"Die Wiederholung lässt sich nicht zum nächsten Termin weiterführen, ohne ihre "
                                   "übrigen Termine zu ändern."_qs;
    }

    // Completing an occurrence of a series that cannot move on without changing its other dates (the second rule
    // counts from the start too) fails, says why in the interface language, and prints the store's own words.
    void shouldSayInTheInterfaceLanguageThatARepeatCannotMoveOn()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        UserPreferences::shared().setPreferredLanguage(language);
        // One occurrence a week three times and one a month twice, both counted from the same
        // start day.
        m_store->add(u"spare"_qs, "series", "DTSTART;VALUE=DATE:20260310|DUE;VALUE=DATE:20260310|"
                                            "RRULE:FREQ=WEEKLY;COUNT=3|RRULE:FREQ=MONTHLY;COUNT=2");
        const auto lists = awaitAnswer<QList<CalendarReminderList>>(
            [&](auto done) { m_service->getCalendarReminderLists({u"spare"_qs}, done); });
        // lists.value(0) gives an empty section instead of reading out of range when no list comes
        // back.
        QCOMPARE(lists.value(0).reminders.size(), 1);
        const EKReminderPtr reminder = lists.first().reminders.first().reminder;
        // Completing the occurrence asks the series to move on to its next date, which is what
        // must fail.
        reminder->setCompleted(true);
        QString error;
        const QByteArray output = printed([&] { QVERIFY(!m_service->saveReminder(reminder, &error)); });
        QCOMPARE(error, expected);
        // The printed line keeps the store's own text, not the translated one.
        QCOMPARE(output, "Error saving reminder: " + EKEventStore::seriesCannotMoveOnText().toUtf8() + '\n');
    }

    // An item that is no file (a pipe, a link to a folder) is named in the interface language, whether met at the
    // first reading or in place of a file read before.
    void shouldNameAnItemThatIsNoFileInTheInterfaceLanguage()
    {
        // German is chosen so that each message checked below is the translated one.
        UserPreferences::shared().setPreferredLanguage(u"de"_qs);
        const QString work = m_store->root() + u"/work"_qs;
        // A named pipe and a symbolic link to another folder, both carrying the .ics suffix of
        // reminder files.
        QCOMPARE(::mkfifo(QFile::encodeName(work + u"/pipe.ics"_qs).constData(), 0600), 0);
        QVERIFY(QFile::link(m_store->root() + u"/spare"_qs, work + u"/folder.ics"_qs));
        // What the list's note says once its reminders were read again.
        const auto note = [this] {
            awaitAnswer<QList<CalendarReminderList>>(
                [&](auto done) { m_service->getCalendarReminderLists({u"work"_qs}, done); });
            const EKCalendarPtr list = m_service->eventStore().calendarWithIdentifier(u"work"_qs);
            return list ? unreadableItemsMessage(list->unreadableItems()).remove(QChar(0x2068)).remove(QChar(0x2069))
                        : QString();
        };
        const QRegularExpression warning(u"skipping .*: not a regular file$"_qs);
        // Each ignoreMessage call accepts one matching warning, so two calls cover the warnings
        // expected for the two items that are not files.
        QTest::ignoreMessage(QtWarningMsg, warning);
        QTest::ignoreMessage(QtWarningMsg, warning);
        QVERIFY2(note().contains(u"\nfolder.ics ist keine Datei."_qs), qPrintable(note()));
        QVERIFY2(note().contains(u"\npipe.ics ist keine Datei."_qs), qPrintable(note()));

        QTest::ignoreMessage(QtWarningMsg, warning);
        // r.ics, read before as a reminder, is replaced by a pipe of the same name; one more
        // warning is expected.
        QVERIFY(QFile::remove(work + u"/r.ics"_qs));
        QCOMPARE(::mkfifo(QFile::encodeName(work + u"/r.ics"_qs).constData(), 0600), 0);
        // QTRY_VERIFY2 repeats the reload until the note names r.ics or its wait runs out.
        QTRY_VERIFY2(note().contains(u"\nr.ics ist keine Datei."_qs), qPrintable(note()));
    }

    void shouldSaveAndRemoveWithCommit()
    {
        const EKReminderPtr reminder = EKReminder::reminderWithEventStore(&m_service->eventStore());
        reminder->setTitle(u"Fresh"_qs);
        reminder->setCalendar(m_service->eventStore().calendarWithIdentifier(u"spare"_qs));
        QVERIFY(m_service->saveReminder(reminder));
        // Saving wrote one file into spare's folder; removing the reminder as fetched back then
        // deletes that file.
        QCOMPARE(QDir(m_store->root() + u"/spare"_qs).entryList({u"*.ics"_qs}).size(), 1);
        const auto fetched = awaitAnswer<QList<CalendarReminderList>>(
            [&](auto done) { m_service->getCalendarReminderLists({u"spare"_qs}, done); });
        QVERIFY(m_service->removeReminder(fetched.first().reminders.first().reminder));
        QVERIFY(QDir(m_store->root() + u"/spare"_qs).entryList({u"*.ics"_qs}).isEmpty());
    }

    // What another program did to the file of "p" since the lists read it, and what reading it again finds.
    void shouldReadAReminderAgainFromItsFile_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<EKEventStore::Reading::State>("state");
        QTest::addColumn<QString>("title");   // of the reminder to act on
        using State = EKEventStore::Reading::State;
        // Nothing changed, so the reminder shown is the one to act on.
        QTest::newRow("nothing") << u"nothing"_qs << State::asRead << u"p"_qs;
        // A reminder never written has no file to compare with, and it counts as read.
        QTest::newRow("never saved") << u"never saved"_qs << State::asRead << u"Fresh"_qs;
        // The file is rewritten with a new summary but, as the row says, the same stamp.
        QTest::newRow("renamed, same stamp") << u"renamed"_qs << State::changed << u"p moved"_qs;
        // Same size, same inode, the old modification time put back: nothing but the bytes tells.
        QTest::newRow("renamed in place, old time") << u"in place"_qs << State::changed << u"q"_qs;
        // A truncated file cannot be parsed.
        QTest::newRow("half written") << u"half written"_qs << State::unreadable << u"p"_qs;
        // The file now holds another uid, so this reminder is no longer in it.
        QTest::newRow("another item in its place") << u"other item"_qs << State::unreadable << u"p"_qs;
        // The file, or in the next row the whole list folder, no longer exists.
        QTest::newRow("deleted") << u"deleted"_qs << State::gone << u"p"_qs;
        QTest::newRow("list deleted") << u"list deleted"_qs << State::gone << u"p"_qs;
    }
    void shouldReadAReminderAgainFromItsFile()
    {
        QFETCH(QString, change);
        QFETCH(EKEventStore::Reading::State, state);
        QFETCH(QString, title);
        const QList<EKReminderPtr> all = fetchAll(m_service->eventStore());
        EKReminderPtr shown = *std::find_if(all.cbegin(), all.cend(), [](auto &r) { return r->title() == u"p"; });
        const QString path = m_store->root() + u"/work/p.ics"_qs;
        // rewrite replaces p's file with a single VTODO of the given uid and summary, written as
        // another program would write it.
        const auto rewrite = [&](const QByteArray &uid, const QByteArray &summary) {
            replaceReminderFile(m_store->root(), u"work"_qs, u"p.ics"_qs,
                                "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VTODO\r\nUID:" + uid
                                    + "\r\nSUMMARY:" + summary + "\r\nDTSTAMP:20260101T000000Z\r\nEND:VTODO\r\n"
                                    + "END:VCALENDAR\r\n");
        };
        if (change == u"never saved") {
            shown = EKReminder::reminderWithEventStore(&m_service->eventStore());
            shown->setTitle(u"Fresh"_qs);
        } else if (change == u"renamed") {
            rewrite("p", "p moved");
        } else if (change == u"in place") {
            QByteArray bytes = readReminderFile(path);
            struct stat before;
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
            // Summary p becomes q, one letter for one, so the size stays the same; utimensat then
            // puts back the access and modification times that stat read before the write.
            writeReminderFile(m_store->root(), u"work"_qs, u"p.ics"_qs, bytes.replace("SUMMARY:p\r\n", "SUMMARY:q\r\n"));
            const timespec times[2] = {before.st_atim, before.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        } else if (change == u"half written") {
            writeReminderFile(m_store->root(), u"work"_qs, u"p.ics"_qs, "BEGIN:VCALENDAR\r\nBEGIN:VTO");
        } else if (change == u"other item") {
            rewrite("someone-else", "p");
        } else if (change == u"deleted") {
            m_store->remove(u"work"_qs, "p");
        } else if (change == u"list deleted") {
            QVERIFY(QDir(m_store->root() + u"/work"_qs).removeRecursively());
        }

        // readAgain compares the reminder with what its file holds now, and returns that state
        // together with the reminder to act on.
        const EKEventStore::Reading reading = m_service->readAgain(shown);

        QCOMPARE(reading.state, state);
        QCOMPARE(reading.reminder->title(), title);
        // A new object only for a changed file: acting on what the file no longer holds, or on nothing readable,
        // starts from the reminder shown, so that it fails with the store's reason.
        QCOMPARE(reading.reminder == shown, state != EKEventStore::Reading::State::changed);
        QCOMPARE(shown->title(), change == u"never saved" ? u"Fresh"_qs : u"p"_qs);   // what the row holds stays
    }

    // An item built again from a subtask's file that another program rewrote is equal but not in the same state.
    void shouldTellAnItemBuiltFromAnotherStateOfItsFiles()
    {
        const QList<ReminderItem> items = RemindersService::buildReminderItems(fetchAll(m_service->eventStore()));
        const ReminderItem p = *std::find_if(items.cbegin(), items.cend(), [](auto &i) { return i.id == u"p"_qs; });
        // p1's file gets a new summary under the same uid, parent and stamp.
        writeReminderFile(m_store->root(), u"work"_qs, u"p1.ics"_qs,
                          "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VTODO\r\nUID:p1\r\n"
                          "SUMMARY:p1 renamed\r\nRELATED-TO:p\r\nDTSTAMP:20260101T000000Z\r\nEND:VTODO\r\n"
                          "END:VCALENDAR\r\n");

        // Built again, the item is equal (same identifier, stamp and subtasks) but not in the same file state.
        const QList<ReminderItem> again = RemindersService::buildReminderItems(fetchAll(m_service->eventStore()));
        const ReminderItem fresh = *std::find_if(again.cbegin(), again.cend(), [](auto &i) { return i.id == u"p"_qs; });
        QCOMPARE(fresh.childReminders.first().reminder->title(), u"p1 renamed"_qs);
        QVERIFY(fresh == p);
        // sameFileState tells the two builds apart, while sameRow, like ==, treats them as the
        // same row.
        QVERIFY(!ReminderItem::sameFileState(fresh, p));
        QVERIFY(ReminderItem::sameFileState(fresh, fresh));
        QVERIFY(ReminderItem::sameRow(fresh, p));
    }

    void shouldTellWhatStandsBelowAReminder_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QStringList>("below");   // level by level, each level in store order
        QTest::addColumn<bool>("openSubtasks");
        QTest::newRow("a subtask in its list") << u"p"_qs << QStringList{u"p1"_qs} << true;
        // q is completed, but its subtask q1 is open.
        QTest::newRow("open below a completed parent") << u"q"_qs << QStringList{u"q1"_qs} << true;
        // s1 stands below s but is completed, so s has no open subtask.
        QTest::newRow("only a completed one") << u"s"_qs << QStringList{u"s1"_qs} << false;
        // t1 sits in home, t2 in work, and late in spare is written only after the first call; the
        // answer goes level by level across lists.
        QTest::newRow("any depth and list, one written since the last look")
            << u"t"_qs << QStringList{u"t1"_qs, u"t2"_qs, u"late"_qs} << true;
        // u and v name each other: v stands below u, and u itself is not listed.
        QTest::newRow("parents in a loop") << u"u"_qs << QStringList{u"v"_qs} << true;
        QTest::newRow("none") << u"e"_qs << QStringList() << false;
    }
    void shouldTellWhatStandsBelowAReminder()
    {
        QFETCH(QString, uid);
        QFETCH(QStringList, below);
        QFETCH(bool, openSubtasks);
        // These reminders and their chains are added on top of what fillStore wrote.
        m_store->add(u"work"_qs, "s");
        m_store->add(u"work"_qs, "s1", "RELATED-TO:s|STATUS:COMPLETED");
        m_store->add(u"work"_qs, "t");
        m_store->add(u"home"_qs, "t1", "RELATED-TO:t");
        m_store->add(u"work"_qs, "t2", "RELATED-TO:t1");
        m_store->add(u"work"_qs, "u", "RELATED-TO:v");
        m_store->add(u"work"_qs, "v", "RELATED-TO:u");
        const QList<EKReminderPtr> all = fetchAll(m_service->eventStore());
        const EKReminderPtr reminder = *std::find_if(all.cbegin(), all.cend(), [&](auto &r) {
            return r->calendarItemIdentifier() == uid;
        });
        // A first call made before late exists, so the second answer shows that a file written
        // since then is found.
        QVERIFY(m_service->remindersBelow(*reminder));
        m_store->add(u"spare"_qs, "late", "RELATED-TO:t2");

        const std::optional<QList<EKReminderPtr>> found = m_service->remindersBelow(*reminder);
        QVERIFY(found);
        QStringList uids;
        for (const EKReminderPtr &r : *found)
            uids << r->calendarItemIdentifier();
        QCOMPARE(uids, below);
        QCOMPARE(m_service->hasOpenSubtasks(*reminder), openSubtasks);

        // Without the store, nothing is known below it.
        QVERIFY(QDir(m_store->root()).removeRecursively());
        QVERIFY(!m_service->remindersBelow(*reminder));
        QVERIFY(!m_service->hasOpenSubtasks(*reminder));
    }

    // One identifier in two files: what a sync leaves of a reminder moved while another client changed it. What names
    // it as parent belongs to whichever copy stays: it is below a copy only when no other file holds the identifier,
    // at every depth.
    void shouldLeaveTheSubtasksOfACopyThatStays_data()
    {
        QTest::addColumn<QString>("file");          // the copy acted on, "list/uid"
        QTest::addColumn<bool>("otherCopyGone");    // the other copy of "dup" was deleted first
        QTest::addColumn<QStringList>("below");     // "list/uid", level by level, each level in store order
        // dup is held by files in both home and work; while the other copy stands, acting on
        // either copy leaves nothing below it.
        QTest::newRow("one copy, the other standing") << u"home/dup"_qs << false << QStringList();
        QTest::newRow("the copy whose list holds them, the other standing") << u"work/dup"_qs << false << QStringList();
        // With work/dup deleted first, home/dup is the last holder of the uid, so step1 and step2
        // stand below it.
        QTest::newRow("the last copy") << u"home/dup"_qs << true << QStringList{u"work/step1"_qs, u"work/step2"_qs};
        // xc is held by work/xc, under x, and by home/xc, with no parent. Only work/xc is below x;
        // xg, under xc, is not, because home/xc still holds that uid.
        QTest::newRow("a subtask with a copy elsewhere keeps its own")
            << u"work/x"_qs << false << QStringList{u"work/xc"_qs};
        // Both files of yc name y, so both are below it, and then yg, whose parent yc is now held
        // only by files below.
        QTest::newRow("every copy of a subtask below it")
            << u"work/y"_qs << false << QStringList{u"home/yc"_qs, u"work/yc"_qs, u"home/yg"_qs};
    }
    void shouldLeaveTheSubtasksOfACopyThatStays()
    {
        QFETCH(QString, file);
        QFETCH(bool, otherCopyGone);
        QFETCH(QStringList, below);
        m_store->add(u"home"_qs, "dup");
        m_store->add(u"work"_qs, "dup");
        m_store->add(u"work"_qs, "step1", "RELATED-TO:dup");
        m_store->add(u"work"_qs, "step2", "RELATED-TO:dup");
        m_store->add(u"work"_qs, "x");
        m_store->add(u"work"_qs, "xc", "RELATED-TO:x");
        m_store->add(u"home"_qs, "xc");
        m_store->add(u"work"_qs, "xg", "RELATED-TO:xc");
        m_store->add(u"work"_qs, "y");
        m_store->add(u"home"_qs, "yc", "RELATED-TO:y");
        m_store->add(u"work"_qs, "yc", "RELATED-TO:y");
        m_store->add(u"home"_qs, "yg", "RELATED-TO:yc");
        if (otherCopyGone)
            m_store->remove(u"work"_qs, "dup");
        // Names a reminder by the list it was read from and its uid.
        const auto where = [](const EKReminderPtr &r) -> QString {
            return r->readCalendarIdentifier() + u'/' + r->calendarItemIdentifier();
        };
        const QList<EKReminderPtr> all = fetchAll(m_service->eventStore());
        const EKReminderPtr reminder = *std::find_if(all.cbegin(), all.cend(), [&](auto &r) { return where(r) == file; });

        const std::optional<QList<EKReminderPtr>> found = m_service->remindersBelow(*reminder);

        QVERIFY(found);
        QStringList files;
        for (const EKReminderPtr &r : *found)
            files << where(r);
        QCOMPARE(files, below);
        // hasOpenSubtasks agrees with the rows, because every subtask here is open.
        QCOMPARE(m_service->hasOpenSubtasks(*reminder), !below.isEmpty());
    }

    // Seeded stores of few identifiers in many files (copies, loops, parents no file holds), each file's answer
    // compared with the rule written plainly: a file is below when every file that holds its parent's identifier is,
    // the one acted on counting as below; never one with the identifier acted on. Each comes after its parents.
    void shouldAgreeWithTheRuleOnRandomStores()
    {
        // Twenty fixed seeds make every store reproducible, and a failure message names its seed.
        for (quint32 seed = 1; seed <= 20; ++seed) {
            QRandomGenerator random(seed);
            QTemporaryDir dir;
            struct File
            {
                QString where;
                QString uid;
                std::optional<QString> parent;
            };
            QList<File> files;
            // 30 files spread over three lists, with uids u0 to u11; six in ten name a parent from
            // u0 to u12, and no file holds u12.
            for (int i = 0; i < 30; ++i) {
                const QString list = QStringList{u"a"_qs, u"b"_qs, u"c"_qs}.at(int(random.bounded(3)));
                const QString uid = u"u"_qs + QString::number(random.bounded(12));
                std::optional<QString> parent;
                if (random.bounded(10) < 6)
                    parent = u"u"_qs + QString::number(random.bounded(13));
                writeReminderFile(dir.path(), list, u"f"_qs + QString::number(i) + u".ics"_qs,
                                  vtodo(uid.toLatin1(), parent ? "RELATED-TO:" + parent->toLatin1() + "\r\n" : QByteArray()));
                // Files are told apart by list and file name, because uids repeat.
                files.append({list + u"/f"_qs + QString::number(i) + u".ics"_qs, uid, parent});
            }
            EKEventStore store(dir.path());
            for (const EKReminderPtr &reminder : fetchAll(store)) {
                const QString where = reminder->readCalendarIdentifier() + u'/' + reminder->fileName();
                const File &acted = *std::find_if(files.cbegin(), files.cend(), [&](auto &f) { return f.where == where; });
                // The reference grows to a fixed point. Start from the file acted on and add any
                // file that has a parent and a uid other than the one acted on, whose parent's uid
                // is held by at least one file and only by files already taken; stop when a pass
                // adds nothing.
                QSet<QString> taken{where};
                for (bool grew = true; grew;) {
                    grew = false;
                    for (const File &f : std::as_const(files)) {
                        if (taken.contains(f.where) || f.uid == acted.uid || !f.parent)
                            continue;
                        const bool parentGone = std::all_of(files.cbegin(), files.cend(), [&](const File &holder) {
                            return holder.uid != *f.parent || taken.contains(holder.where);
                        });
                        const bool parentHeld = std::any_of(files.cbegin(), files.cend(), [&](const File &holder) {
                            return holder.uid == *f.parent;
                        });
                        if (parentGone && parentHeld) {
                            taken.insert(f.where);
                            grew = true;
                        }
                    }
                }
                // The file acted on is not part of its own answer.
                taken.remove(where);

                const std::optional<QList<EKReminderPtr>> answer = store.remindersBelow(*reminder);
                QVERIFY(answer);
                // Walking the answer in order, every holder of each reminder's parent must already
                // have been seen, the file acted on counting as seen, so parents come before their
                // subtasks.
                QSet<QString> found{where};
                for (const EKReminderPtr &below : *answer) {
                    const QString at = below->readCalendarIdentifier() + u'/' + below->fileName();
                    const QString parent = *parentReminderIdentifier(*below);
                    QVERIFY2(std::all_of(files.cbegin(), files.cend(),
                                         [&](const File &f) { return f.uid != parent || found.contains(f.where); }),
                             qPrintable(u"seed %1: %2 before its parent"_qs.arg(seed).arg(at)));
                    found.insert(at);
                }
                found.remove(where);
                // The answer must hold exactly the files the reference took.
                QVERIFY2(found == taken, qPrintable(u"seed %1, %2"_qs.arg(seed).arg(where)));
            }
        }
    }

private:
    SharedSettingsFixture m_settings;
    // Rebuilt in init and released in cleanup, once per test.
    std::unique_ptr<StoreFixture> m_store;
    std::unique_ptr<RemindersService> m_service;
};

NVL_TEST_MAIN(RemindersServiceTest)
#include "tst_remindersservice.moc"
