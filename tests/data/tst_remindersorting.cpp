/*
 * Checks how ReminderItem orders reminders. It covers the two-ended partition that splits off
 * reminders with a due date, the full sort driven by the shared user preferences, the
 * completion-or-creation order, a list's manual order and its caching per scope, and the sorts on
 * precomputed keys against the plain comparison functions. Reminders come from makeReminder, or
 * from .ics files written into a temporary folder and read back through EKEventStore. init resets
 * the shared settings before each test, so a preference set through UserPreferences::shared() in
 * one test cannot reach the next.
 */
#include "NvlTest.h"
#include "ReminderFixtures.h"
#include "SharedSettingsFixture.h"
#include "data/ReminderItem.h"
#include "data/UserPreferences.h"
#include "platform/foundation/UserDefaults.h"

#include <QTemporaryDir>

namespace {

// Builds a local time on the given day of December at the full hour, e.g. at(7, 9) is day 7 at
// 9:00; every created and due time below uses it, so the dates compare within one month.
QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, 0));
}

} // namespace

class ReminderSortingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function, so a sorting preference left by an earlier test cannot
    // change a later expected order; the test stops if the settings cannot be restored.
    void init() { QVERIFY(m_settings.reset()); }

    void shouldPartitionFromBothEnds()
    {
        // A, C, E have no due date; B and D have one.
        QList<ReminderItem> items;
        // Both due reminders get one and the same due moment (day 20, 10:00), so only their
        // positions can tell them apart afterwards.
        for (const auto &[uid, due] : {std::pair{u"A"_qs, false}, {u"B"_qs, true}, {u"C"_qs, false},
                                       {u"D"_qs, true}, {u"E"_qs, false}})
            items.append(ReminderItem(makeReminder(uid, 0, false, due ? std::optional(at(20, 10)) : std::nullopt)));
        // partition moves the items for which the predicate holds to the back and returns the
        // index of the first of them. The expected order follows a swap from both ends: the first
        // due item from the left (B) trades places with the last undated one from the right (E),
        // giving A, E, C, D, B; the scans then meet between C and D, so the due group starts at
        // index 3.
        const qsizetype firstDue = ReminderItem::partition(items, [](const ReminderItem &i) {
            return i.reminder->dueDateComponents().has_value();
        });
        QCOMPARE(firstDue, 3);
        // A stable partition would give A, C, E, B, D; here the swap also reverses B and D, and
        // shouldKeepThePartitionOrderForEqualDueDates relies on that order.
        QCOMPARE(ids(items), (QStringList{u"A"_qs, u"E"_qs, u"C"_qs, u"D"_qs, u"B"_qs}));
    }

    void shouldSortBySettings_data()
    {
        QTest::addColumn<bool>("dueFirst");
        QTest::addColumn<bool>("flagAndPriority");
        QTest::addColumn<NvlSortingOrder>("order");
        QTest::addColumn<QStringList>("expected");
        // The fixture (in input order): uid, priority, flagged, due, created
        //   n1: none,  -, -,            1st   | h: high(1), -, -,      5th
        //   d2: none,  -, due 20 10:00, 2nd   | f: low(9), flagged, -, 6th
        //   p3: prio 3 -, -,            3rd   | d1: none, -, due 18 9:00, 7th
        //   m: medium(5), -, -,         4th   | z: none, -, -, no creation date
        QTest::newRow("all off, newest first") << false << false << NvlSortingOrder::newestFirst
            << QStringList{u"d1"_qs, u"f"_qs, u"h"_qs, u"m"_qs, u"p3"_qs, u"d2"_qs, u"n1"_qs, u"z"_qs};
        // Oldest first is the exact reverse of newest first here, because no two creation dates
        // tie; z, with no creation date, counts as the oldest and so moves from last place to
        // first.
        QTest::newRow("all off, oldest first") << false << false << NvlSortingOrder::oldestFirst
            << QStringList{u"z"_qs, u"n1"_qs, u"d2"_qs, u"p3"_qs, u"m"_qs, u"h"_qs, u"f"_qs, u"d1"_qs};
        // Due dates on top: d1 (day 18) precedes d2 (day 20) by due date, and the rest keep the
        // oldest-first creation order, with z first.
        QTest::newRow("due first only") << true << false << NvlSortingOrder::oldestFirst
            << QStringList{u"d1"_qs, u"d2"_qs, u"z"_qs, u"n1"_qs, u"p3"_qs, u"m"_qs, u"h"_qs, u"f"_qs};
        // Flag and priority: the flagged f leads although its priority 9 is low, then h (1) before
        // m (5); p3's priority 3 gets no group of its own, so it stays among the reminders without
        // priority, in creation order.
        QTest::newRow("flag and priority only") << false << true << NvlSortingOrder::oldestFirst
            << QStringList{u"f"_qs, u"h"_qs, u"m"_qs, u"z"_qs, u"n1"_qs, u"d2"_qs, u"p3"_qs, u"d1"_qs};
        // With both switches and newest first the groups stack: due reminders, then flagged, then
        // by priority, then the rest newest first (p3 created on day 3, n1 on day 1, z undated).
        QTest::newRow("both, newest first") << true << true << NvlSortingOrder::newestFirst
            << QStringList{u"d1"_qs, u"d2"_qs, u"f"_qs, u"h"_qs, u"m"_qs, u"p3"_qs, u"n1"_qs, u"z"_qs};
        // No list keeps a manual order, so the default order leaves the partitions' order as it is.
        QTest::newRow("both, default order") << true << true << NvlSortingOrder::defaultOrder
            << QStringList{u"d1"_qs, u"d2"_qs, u"f"_qs, u"h"_qs, u"m"_qs, u"n1"_qs, u"z"_qs, u"p3"_qs};
    }
    // sortItems takes no settings argument, so all three preferences must be set on the shared
    // object before it is called. The input below is in creation order, n1 oldest.
    void shouldSortBySettings()
    {
        QFETCH(bool, dueFirst);
        QFETCH(bool, flagAndPriority);
        QFETCH(NvlSortingOrder, order);
        QFETCH(QStringList, expected);
        UserPreferences &prefs = UserPreferences::shared();
        prefs.setShowRemindersWithDueDateOnTop(dueFirst);
        prefs.setSortRemindersByFlagAndPriority(flagAndPriority);
        prefs.setReminderSortingOrder(order);

        const QList<ReminderItem> items{
            ReminderItem(makeReminder(u"n1"_qs, 0, false, {}, at(1, 9))),
            ReminderItem(makeReminder(u"d2"_qs, 0, false, at(20, 10), at(2, 9))),
            ReminderItem(makeReminder(u"p3"_qs, 3, false, {}, at(3, 9))),
            ReminderItem(makeReminder(u"m"_qs, 5, false, {}, at(4, 9))),
            ReminderItem(makeReminder(u"h"_qs, 1, false, {}, at(5, 9))),
            ReminderItem(makeReminder(u"f"_qs, 9, true, {}, at(6, 9))),
            ReminderItem(makeReminder(u"d1"_qs, 0, false, at(18, 9), at(7, 9))),
            ReminderItem(makeReminder(u"z"_qs)),
        };
        QCOMPARE(ids(ReminderItem::sortItems(items)), expected);
    }

    // Same input as the partition test: B and D share a due date, and the partition leaves D
    // before B. Under the default order the sort by due date must not reorder equal dates, so D
    // comes first, not B as in the input.
    void shouldKeepThePartitionOrderForEqualDueDates()
    {
        QList<ReminderItem> items;
        for (const auto &[uid, due] : {std::pair{u"A"_qs, false}, {u"B"_qs, true}, {u"C"_qs, false},
                                       {u"D"_qs, true}, {u"E"_qs, false}})
            items.append(ReminderItem(makeReminder(uid, 0, false, due ? std::optional(at(20, 10)) : std::nullopt)));
        UserPreferences::shared().setReminderSortingOrder(NvlSortingOrder::defaultOrder);
        QCOMPARE(ids(ReminderItem::sortItems(items)).first(2), (QStringList{u"D"_qs, u"B"_qs}));
    }

    // done was created on day 1 but completed on day 10, later than new's creation on day 5.
    // Newest first puts done first, so for a completed reminder the order compares its completion
    // date, not its creation date.
    void shouldOrderByCompletionBeforeCreation()
    {
        nvl::calendarstore::ReminderRecord done;
        done.uid = u"done"_qs;
        done.completed = true;
        done.completionDate = at(10, 9);
        done.creationDate = at(1, 9);
        const QList<ReminderItem> items{ReminderItem(makeReminder(u"new"_qs, 0, false, {}, at(5, 9))),
                                        ReminderItem(makeReminder(done))};
        QCOMPARE(ids(ReminderItem::sortByOrder(items, NvlSortingOrder::newestFirst)),
                 (QStringList{u"done"_qs, u"new"_qs}));
    }

    // Children handed to the constructor are sorted there: low (priority 9) is given first, yet
    // high (priority 1) ends first. hasChildren follows whether the list is non-empty, and sorting
    // an empty list gives an empty one.
    void shouldSortChildrenWhenTheItemIsBuilt()
    {
        UserPreferences::shared().setShowRemindersWithDueDateOnTop(false);
        const ReminderItem parent(makeReminder(u"p"_qs),
                                  {ReminderItem(makeReminder(u"low"_qs, 9), {}, true),
                                   ReminderItem(makeReminder(u"high"_qs, 1), {}, true)});
        QCOMPARE(ids(parent.childReminders), (QStringList{u"high"_qs, u"low"_qs}));
        QVERIFY(parent.hasChildren);
        QVERIFY(!ReminderItem(makeReminder(u"p"_qs)).hasChildren);
        QVERIFY(ReminderItem::sortItems({}).isEmpty());
    }

    void shouldFollowTheListsManualOrder()
    {
        // Two lists: "a" orders a2 before a1, "b" has b1 only; "x" carries no order. Positions start at 0 in
        // every list, so a2 and b1 share position 0 and keep their previous order.
        const QString root = m_dir.filePath(u"store"_qs);
        // The sort values 20 and 10 only rank the reminders within list a: a2 takes position 0 and
        // a1 position 1.
        writeReminderFile(root, u"a"_qs, u"1.ics"_qs, vtodo("a1", "X-APPLE-SORT-ORDER:20\r\n"));
        writeReminderFile(root, u"a"_qs, u"2.ics"_qs, vtodo("a2", "X-APPLE-SORT-ORDER:10\r\n"));
        writeReminderFile(root, u"a"_qs, u"3.ics"_qs, vtodo("x"));
        writeReminderFile(root, u"b"_qs, u"1.ics"_qs, vtodo("b1", "X-APPLE-SORT-ORDER:5\r\n"));
        // The store reads each subfolder written under root as one list, named after the folder.
        EKEventStore store(root);
        QList<ReminderItem> items;
        for (const EKReminderPtr &r : fetchAll(store))
            items.append(ReminderItem(r));
        // Reversing the fetch order puts b1 ahead of a2 in the input, so their tie on position 0
        // shows that equal positions keep the input order.
        std::reverse(items.begin(), items.end()); // b1, x, a2, a1
        // Traced: b1 (position 0, first in the input), a2 (0), a1 (1), then x, which has no
        // position and comes after every positioned reminder.
        QCOMPARE(ids(ReminderItem::sortByListOrder(items)), (QStringList{u"b1"_qs, u"a2"_qs, u"a1"_qs, u"x"_qs}));
    }

    // The sorts work on numbers made once per item; they must give what a stable sort by the date comparisons gives:
    // equal dates keep their order, a reminder without a date sorts as year 1, an invalid date before every other.
    void shouldOrderAsTheDateComparisonsDo()
    {
        // Records start bare, so each differs from the others only in the dates set below.
        const auto record = [](const QString &uid) {
            nvl::calendarstore::ReminderRecord r;
            r.uid = uid;
            return r;
        };
        QList<nvl::calendarstore::ReminderRecord> records;
        // a and c share a creation moment. d is created at b's instant but expressed in Tokyo
        // time, so only the moment, not the zone, should decide its place.
        for (const auto &[uid, created] : {std::pair{u"a"_qs, std::optional(at(3, 9))},
                                           {u"b"_qs, std::optional(at(1, 9))},
                                           {u"c"_qs, std::optional(at(3, 9))},
                                           {u"none"_qs, std::optional<QDateTime>()},
                                           {u"invalid"_qs, std::optional(QDateTime())},
                                           {u"past"_qs, std::optional(QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC))},
                                           {u"d"_qs, std::optional(at(1, 9).toTimeZone(QTimeZone("Asia/Tokyo")))}}) {
            records.append(record(uid));
            records.last().creationDate = created;
        }
        records[1].completionDate = at(5, 9);   // completed after a and c were created
        records[1].completed = true;
        // Due: a day, the same moment in two zones, a floating time, none, an invalid day.
        records[0].due = DateComponents::fromDateTime(at(2, 0), false);
        records[2].due = DateComponents::fromDateTime(at(2, 8), true, QTimeZone::utc());
        records[3].due = DateComponents::fromDateTime(at(2, 8), true, QTimeZone("America/New_York"));
        records[4].due = DateComponents::fromDateTime(at(1, 23), true);
        records[6].due = DateComponents::fromDateTime(at(2, 0), true);
        records[5].due = DateComponents::fromDateTime(at(9, 0), false);
        // Day 40 leaves past's due components naming no calendar day, which is the invalid case
        // for the due-date sort.
        records[5].due->day = 40;

        QList<ReminderItem> items;
        for (const auto &r : std::as_const(records))
            items.append(ReminderItem(makeReminder(r)));
        // The reference result: std::stable_sort with the public comparison functions, so ties
        // keep their input order. Each sortBy function must give exactly this, ties included.
        const auto stableSorted = [&items](bool (*less)(const ReminderItem &, const ReminderItem &)) {
            QList<ReminderItem> sorted = items;
            std::stable_sort(sorted.begin(), sorted.end(), less);
            return ids(sorted);
        };
        QCOMPARE(ids(ReminderItem::sortByOrder(items, NvlSortingOrder::newestFirst)),
                 stableSorted(ReminderItem::compareNewestFirst));
        QCOMPARE(ids(ReminderItem::sortByOrder(items, NvlSortingOrder::oldestFirst)),
                 stableSorted(ReminderItem::compareOldestFirst));
        QCOMPARE(ids(ReminderItem::sortByDueDate(items)), stableSorted(ReminderItem::compareDueDates));
        // Traced for oldest first: invalid's empty QDateTime sorts before everything; none, with
        // no creation date and so counted as year 1, comes next; then past, whose date also lies
        // in year 1.
        QCOMPARE(ids(ReminderItem::sortByOrder(items, NvlSortingOrder::oldestFirst)).first(3),
                 (QStringList{u"invalid"_qs, u"none"_qs, u"past"_qs}));
    }

    // A reload sorts every list, priority group and parent's subtasks: each list's order is read once for it.
    void shouldReadEachListsOrderOncePerScope()
    {
        const QString root = m_dir.filePath(u"scoped"_qs);
        writeReminderFile(root, u"a"_qs, u"1.ics"_qs, vtodo("a1", "X-APPLE-SORT-ORDER:20\r\n"));
        writeReminderFile(root, u"a"_qs, u"2.ics"_qs, vtodo("a2", "X-APPLE-SORT-ORDER:10\r\n"));
        EKEventStore store(root);
        QList<ReminderItem> items;
        for (const EKReminderPtr &r : fetchAll(store))
            items.append(ReminderItem(r));
        const QStringList before{u"a2"_qs, u"a1"_qs};
        {
            // While a ListOrderScope lives, a list's manual order is read from its files once and
            // reused by every sort inside the scope.
            const ListOrderScope reload;
            QCOMPARE(ids(ReminderItem::sortByListOrder(items)), before);
            // a1 gets sort value 1, which would put it ahead of a2 (10) if the file were read
            // again.
            writeReminderFile(root, u"a"_qs, u"1.ics"_qs, vtodo("a1", "X-APPLE-SORT-ORDER:1\r\n"));
            // A nested scope keeps what the outer scope read, so the rewrite stays unseen.
            const ListOrderScope nested;
            QCOMPARE(ids(ReminderItem::sortByListOrder(items)), before);
        }
        // With every scope gone the files are read again, so a1 (1) now precedes a2 (10).
        QCOMPARE(ids(ReminderItem::sortByListOrder(items)), (QStringList{u"a1"_qs, u"a2"_qs}));
    }

private:
    // Restores the shared settings when init asks; it lives as long as the test object.
    SharedSettingsFixture m_settings;
    // One temporary folder for the whole run, removed when the test object is destroyed; each test
    // writes its store into its own subfolder (store, scoped).
    QTemporaryDir m_dir;
};

NVL_TEST_MAIN(ReminderSortingTest)
#include "tst_remindersorting.moc"
