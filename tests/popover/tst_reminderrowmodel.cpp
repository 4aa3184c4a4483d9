/*
 * Checks how makeRowModel turns one reminder into what a popover row shows: the date line with its
 * expiry and the moment the row must be built again, the priority symbol and flag, the list's
 * colour and name, notes, tags and repeat text, and whether the row still matches its list. Every
 * case builds a record with record(), wraps it in a reminder of the shared "Work" list through
 * rowOf, and builds the row at the fixed instant now. The shared clock is a ManualClock at that
 * same instant, installed before the first test and removed after the last. Anything in the row
 * code that asks the clock therefore sees the moment the tests pass in.
 */
#include "NvlTest.h"
#include "ReminderFixtures.h"
#include "data/RecurrenceOption.h"
#include "platform/foundation/Clock.h"
#include "popover/ReminderRowModel.h"

#include <QTimeZone>

namespace {

// A fixed instant at noon in a named zone, so "today", "yesterday" and "in 90 seconds" give the
// same rows on any machine and in any local zone.
const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), QTimeZone(QByteArrayLiteral("Europe/Berlin")));

// The calendar is made once, on the first call, and every row built by rowOf belongs to it. Its
// title and colour are what the list-name and colour checks expect, so no test may update it: that
// would change the rows of every later test.
EKCalendarPtr work()
{
    static const EKCalendarPtr calendar = [] {
        // An empty weak pointer: the calendar is tied to no index.
        auto c = std::make_shared<EKCalendar>(u"work"_qs, std::weak_ptr<nvl::calendarstore::VdirIndex>());
        c->update(u"Work"_qs, QColor(Qt::darkGreen), std::nullopt);
        return c;
    }();
    return calendar;
}

// The uid is derived from the title, so records with different titles get different uids. All
// other fields keep their defaults: no due date, priority, flag, notes, tags or rules.
nvl::calendarstore::ReminderRecord record(const QString &title)
{
    nvl::calendarstore::ReminderRecord r;
    r.uid = u"uid-"_qs + title;
    r.title = title;
    return r;
}

// Builds the row as the popover would at now, leaving the list name out and using default row
// settings unless a test asks otherwise.
ReminderRowModel rowOf(const nvl::calendarstore::ReminderRecord &r, bool showCalendarTitle = false,
                       RowSettings settings = {})
{
    return makeRowModel(ReminderItem(makeReminder(r, work())), showCalendarTitle, now, settings);
}

} // namespace

class ReminderRowModelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Clock::setShared(&m_clock); }
    void cleanupTestCase() { Clock::setShared(nullptr); }

    // Each row gives a due moment, whether it has a time of day, whether the date must show as
    // passed, and the moment the row must be built again, if any.
    void shouldColourTheDateAndRefreshWhenItPasses_data()
    {
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<bool>("timed");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<std::optional<QDateTime>>("refreshAt");
        // An empty optional for the cases with nothing left to wait for: a date already past, or
        // an all-day date.
        const std::optional<QDateTime> none;
        QTest::newRow("timed, 90 s ahead: not yet red, refresh at the due time")
            << now.addSecs(90) << true << false << std::optional(now.addSecs(90));
        // Even forty days ahead, the refresh is the due time itself, not some nearer moment.
        QTest::newRow("timed, weeks ahead: a far refresh") << now.addDays(40) << true << false
                                                           << std::optional(now.addDays(40));
        QTest::newRow("timed, past: red at once, nothing scheduled") << now.addSecs(-1) << true << true << none;
        // The row's timer fires at the due millisecond: the row worked out then must be red.
        QTest::newRow("timed, due this very moment: red") << now << true << true << none;
        // At noon an all-day date of today does not count as passed; it stays uncoloured until the
        // day ends, and the row sets no refresh for that.
        QTest::newRow("all day today: not red until tomorrow, no timer") << now << false << false << none;
        QTest::newRow("all day yesterday: red") << now.addDays(-1) << false << true << none;
    }

    void shouldColourTheDateAndRefreshWhenItPasses()
    {
        QFETCH(QDateTime, due);
        QFETCH(bool, timed);
        QFETCH(bool, expired);
        QFETCH(std::optional<QDateTime>, refreshAt);
        auto r = record(u"Call"_qs);
        // The due date keeps the zone of the test's moment, so the timed cases are compared in the
        // same zone as now. With timed false it becomes an all-day date.
        r.due = DateComponents::fromDateTime(due, timed, due.timeZone());
        const ReminderRowModel row = rowOf(r);
        // Any due date gives a date line with a non-empty description, whichever case it is.
        QVERIFY(row.dateLine);
        QVERIFY(!row.dateLine->description.isEmpty());
        QCOMPARE(row.dateLine->isExpired, expired);
        // Comparing the optionals also checks that no refresh is set where none is expected.
        QCOMPARE(row.refreshAt, refreshAt);
    }

    // Priorities 1, 5 and 9 map to the high, medium and low symbols, and 0 maps to no symbol. The
    // flag is carried separately, so a flagged medium reminder still shows the medium symbol.
    void shouldMarkFlagAndPriority_data()
    {
        QTest::addColumn<int>("priority");
        QTest::addColumn<bool>("flagged");
        QTest::addColumn<std::optional<NvlSymbol>>("symbol");
        QTest::newRow("high") << 1 << false << std::optional(NvlSymbol::priorityHigh);
        QTest::newRow("medium, flagged") << 5 << true << std::optional(NvlSymbol::priorityMedium);
        QTest::newRow("low") << 9 << false << std::optional(NvlSymbol::priorityLow);
        QTest::newRow("none") << 0 << false << std::optional<NvlSymbol>();
    }

    void shouldMarkFlagAndPriority()
    {
        QFETCH(int, priority);
        QFETCH(bool, flagged);
        QFETCH(std::optional<NvlSymbol>, symbol);
        auto r = record(u"Pay"_qs);
        r.priority = priority;
        r.flagged = flagged;
        const ReminderRowModel row = rowOf(r);
        QCOMPARE(row.prioritySymbol, symbol);
        QCOMPARE(row.isFlagged, flagged);
        // The colour comes from the list, whatever the priority or flag.
        QCOMPARE(row.listColor, QColor(Qt::darkGreen));
    }

    void shouldShowTheListNameOnlyWhenAsked()
    {
        auto dated = record(u"Dated"_qs);
        // Due tomorrow as an all-day date, given without a zone.
        dated.due = DateComponents::fromDateTime(now.addDays(1), false);
        // When asked for, the list name shows whether or not the reminder has a date; when not
        // asked for, it is left out.
        QCOMPARE(rowOf(dated, true).listName, std::optional(u"Work"_qs));
        QCOMPARE(rowOf(record(u"Plain"_qs), true).listName, std::optional(u"Work"_qs));
        QCOMPARE(rowOf(dated, false).listName, std::nullopt);
        // A screen reader hears title, date and list.
        const ReminderRowModel row = rowOf(dated, true);
        // The parts are joined with ", " in the order title, date, list. An absent part adds
        // nothing, so a row with no date and no shown list is its title alone.
        QCOMPARE(row.accessibleName(), u"Dated, "_qs + row.dateLine->description + u", Work"_qs);
        QCOMPARE(rowOf(record(u"Plain"_qs)).accessibleName(), u"Plain"_qs);
    }

    // A list recoloured or renamed by another program leaves the reminder's file as it was: the row tells it is drawn
    // with the list as it was, so that it is drawn anew.
    void shouldTellWhenTheListLooksOtherwiseNow_data()
    {
        QTest::addColumn<bool>("showCalendarTitle");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("same");
        QTest::newRow("unchanged") << true << u"Work"_qs << QColor(Qt::darkGreen) << true;
        QTest::newRow("recoloured") << false << u"Work"_qs << QColor(Qt::red) << false;
        QTest::newRow("renamed, name shown") << true << u"Office"_qs << QColor(Qt::darkGreen) << false;
        QTest::newRow("renamed, name not shown") << false << u"Office"_qs << QColor(Qt::darkGreen) << true;
    }
    void shouldTellWhenTheListLooksOtherwiseNow()
    {
        QFETCH(bool, showCalendarTitle);
        QFETCH(QString, title);
        QFETCH(QColor, color);
        QFETCH(bool, same);
        // The list is made here rather than taken from work(), because it is changed below and the
        // shared one must stay as it is for the other tests.
        auto list = std::make_shared<EKCalendar>(u"work"_qs, std::weak_ptr<nvl::calendarstore::VdirIndex>());
        list->update(u"Work"_qs, QColor(Qt::darkGreen), std::nullopt);
        const ReminderItem item(makeReminder(record(u"Plain"_qs), list));
        // The row is built before the list changes, so it holds the name and colour the list had
        // then.
        const ReminderRowModel row = makeRowModel(item, showCalendarTitle, now, {});
        list->update(title, color, std::nullopt);
        // A new colour always makes the row stale. A new name does so only when the row shows the
        // name, as the last data row shows.
        QCOMPARE(row.showsListOf(item), same);
    }

    void shouldShowNotesTagsAndRepeat()
    {
        auto r = record(u"Water"_qs);
        // Markup in the notes is kept as text, not interpreted.
        r.notes = u"<b>not bold</b>"_qs;
        r.tags = {u"Home"_qs, u"garden"_qs};
        r.due = DateComponents::fromDateTime(now.addDays(2), false);
        r.rules = {EKRecurrenceRule(EKRecurrenceFrequency::Weekly, 2)};
        // With default settings the notes are left out, even when the reminder has some.
        QCOMPARE(rowOf(r).notes, std::nullopt);
        // Settings built from {true} turn the notes on, and they come back unchanged. Tags are
        // sorted without regard to case, so "garden" comes before "Home". With one repeat rule,
        // the repeat text equals that rule's interval description.
        const ReminderRowModel row = rowOf(r, false, {true});
        QCOMPARE(row.notes, std::optional(u"<b>not bold</b>"_qs));
        QCOMPARE(row.tagNames, (QStringList{u"garden"_qs, u"Home"_qs}));
        QVERIFY(row.dateLine->hasRecurrenceRules);
        QCOMPARE(row.dateLine->recurrenceText, intervalDescription(r.rules.first()));
        QVERIFY(!row.dateLine->recurrenceText.isEmpty());

        // With a second rule the row still marks the reminder as repeating, but its repeat text is
        // empty.
        r.rules << EKRecurrenceRule(EKRecurrenceFrequency::Daily, 1);
        const ReminderRowModel twoRules = rowOf(r);
        QVERIFY(twoRules.dateLine->hasRecurrenceRules);
        QVERIFY(twoRules.dateLine->recurrenceText.isEmpty());
    }

private:
    // Set to now when the test object is made, before initTestCase hands it to the shared clock.
    ManualClock m_clock{now};
};

NVL_TEST_MAIN(ReminderRowModelTest)
#include "tst_reminderrowmodel.moc"
