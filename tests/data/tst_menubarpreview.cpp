/*
 * Tests the service that picks one reminder from the fetched list and writes a short countdown
 * preview into the menu bar title. Each test gets a fresh manual clock installed as the shared
 * clock, a fake reminders service that returns a fixed list and counts fetches, and a fake menu
 * bar that records the preview and each call made to it. These are wired into a preview service
 * with subscriptions set up and the preview enabled. A test then refreshes, moves the clock or
 * changes a preference, and pumps the event loop. It then reads the preview text, the recorded
 * calls, the next wake date and the fetch count.
 */
#include "FakeMenuBar.h"
#include "NvlTest.h"
#include "ReminderFixtures.h"
#include "SharedSettingsFixture.h"
#include "data/MenuBarPreviewService.h"
#include "data/RemindersService.h"
#include "data/UserPreferences.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/LocalZone.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SystemTimeZone.h"

#include <QTemporaryDir>

namespace {

// Fixed instant, in UTC, that the manual clock starts at and that every due() offset counts from.
const QDateTime start(QDate(2026, 3, 10), QTime(11, 0), QTimeZone::utc());

// A reminder due `seconds` after the start, with a time, or on that day without one.
EKReminderPtr due(const QString &title, qint64 seconds, bool timed = true)
{
    nvl::calendarstore::ReminderRecord record;
    record.uid = title;
    record.title = title;
    // Negative seconds give past due dates, and timed=false keeps only the day; for example,
    // due(x, 0, false) is due on 10 March with no time.
    record.due = DateComponents::fromDateTime(start.addSecs(seconds), timed);
    return makeReminder(record);
}

// The service answers the week's upcoming reminders with a fixed list and counts the fetches.
class FakeService : public RemindersService
{
public:
    // The base gets an event store rooted in the per-test temporary directory; the override below
    // does not read from it.
    explicit FakeService(const QString &root) : RemindersService(std::make_unique<EKEventStore>(root)) {}

    // Calls completion at once with every reminder in upcoming. It records the interval and
    // identifiers it was asked for but does not filter by them.
    void getUpcomingReminders(ReminderInterval interval, const std::optional<QStringList> &identifiers,
                              Completion<QList<ReminderItem>> completion) override
    {
        ++fetches;
        lastInterval = interval;
        lastFilter = identifiers;
        QList<ReminderItem> items;
        for (const EKReminderPtr &reminder : upcoming)
            items << ReminderItem(reminder);
        completion(items);
    }

    QList<EKReminderPtr> upcoming;
    // Lets tests prove that wake-ups and setting changes re-choose from reminders already fetched
    // instead of fetching again.
    int fetches = 0;
    std::optional<ReminderInterval> lastInterval;
    std::optional<QStringList> lastFilter;
};

// Three passes of the event loop, so queued work set off by a clock move, a posted notification or
// a preference change is handled before the test checks the result.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class MenuBarPreviewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Settings are reset before anything reads them. The shared clock is installed before the
    // preview service exists, and subscriptions come before the preview is enabled, so later
    // preference changes reach the service.
    void init()
    {
        QVERIFY(m_settings.reset());
        m_clock = std::make_unique<ManualClock>(start);
        Clock::setShared(m_clock.get());
        m_service = std::make_unique<FakeService>(m_dir.path());
        // Assigned in place rather than replaced, because the preview keeps this member's address;
        // this drops the preview and calls left by the previous test.
        m_menuBar = FakeMenuBar();
        m_preview = std::make_unique<MenuBarPreviewService>(*m_service, &m_menuBar);
        m_preview->setupSubscriptions();
        UserPreferences::shared().setMenuBarReminderPreviewEnabled(true);
    }

    void cleanup()
    {
        // The preview is destroyed before the shared clock is cleared and freed, so nothing in it
        // can reach a clock that is gone.
        m_preview.reset();
        Clock::setShared(nullptr);
        m_clock.reset();
    }

    // Rows encode the choice rules. A timed reminder shows when it is due within the window ahead,
    // edge included, or up to 300 s past as Now. A coming one beats a just-due one, and the latest
    // just-due wins among past ones. The earliest coming one wins, with ties kept in list order.
    // atTime shows only at the due second. An untimed reminder due today shows as Today only with
    // showToday on, and any timed candidate beats it.
    void shouldChooseTheReminderAndWriteItsText_data()
    {
        QTest::addColumn<QList<EKReminderPtr>>("reminders");
        QTest::addColumn<NvlMenuBarPreviewTimeAhead>("window");
        QTest::addColumn<bool>("showToday");
        QTest::addColumn<QString>("expected");   // null: no preview
        using W = NvlMenuBarPreviewTimeAhead;
        QTest::newRow("outside the window") << QList{due(u"T"_qs, 20 * 60)} << W::fifteenMinutes << true << QString();
        QTest::newRow("inside the window") << QList{due(u"T"_qs, 10 * 60)} << W::fifteenMinutes << true << u"10m: T"_qs;
        QTest::newRow("at the window's edge") << QList{due(u"T"_qs, 15 * 60)} << W::fifteenMinutes << true
                                              << u"15m: T"_qs;
        QTest::newRow("coming wins over just due")
            << QList{due(u"Late"_qs, -4 * 60), due(u"Coming"_qs, 10 * 60)} << W::fifteenMinutes << true
            << u"10m: Coming"_qs;
        QTest::newRow("just due") << QList{due(u"Late"_qs, -4 * 60)} << W::fifteenMinutes << true << u"Now: Late"_qs;
        // Newer is 100 s past, the closest to now, so it wins although it is second in the list.
        QTest::newRow("the latest just due") << QList{due(u"Older"_qs, -200), due(u"Newer"_qs, -100), due(u"Oldest"_qs, -250)}
                                             << W::fifteenMinutes << true << u"Now: Newer"_qs;
        QTest::newRow("due 300 s ago") << QList{due(u"T"_qs, -300)} << W::fifteenMinutes << true << u"Now: T"_qs;
        QTest::newRow("due 301 s ago") << QList{due(u"T"_qs, -301)} << W::fifteenMinutes << true << QString();
        QTest::newRow("equal due dates: the first") << QList{due(u"A"_qs, 60), due(u"B"_qs, 60)} << W::fiveMinutes
                                                    << true << u"1m: A"_qs;
        QTest::newRow("the earliest coming") << QList{due(u"A"_qs, 240), due(u"B"_qs, 120)} << W::fiveMinutes << true
                                             << u"2m: B"_qs;
        QTest::newRow("at time: not before") << QList{due(u"T"_qs, 1)} << W::atTime << true << QString();
        QTest::newRow("at time: at the second") << QList{due(u"T"_qs, 0)} << W::atTime << true << u"Now: T"_qs;
        QTest::newRow("an hour ahead") << QList{due(u"T"_qs, 3600)} << W::oneHour << true << u"1h: T"_qs;
        // 3541 s is 59 minutes and one second; rounding up gives 60 minutes, which is written as
        // 1h.
        QTest::newRow("59 minutes and a second") << QList{due(u"T"_qs, 3541)} << W::oneHour << true << u"1h: T"_qs;
        QTest::newRow("59 minutes") << QList{due(u"T"_qs, 3540)} << W::oneHour << true << u"59m: T"_qs;
        QTest::newRow("today without a time") << QList{due(u"Groceries"_qs, 0, false)} << W::fifteenMinutes << true
                                              << u"Today: Groceries"_qs;
        QTest::newRow("today-only off") << QList{due(u"Groceries"_qs, 0, false)} << W::fifteenMinutes << false
                                        << QString();
        QTest::newRow("yesterday without a time") << QList{due(u"Old"_qs, -24 * 3600, false)} << W::fifteenMinutes
                                                  << true << QString();
        QTest::newRow("a timed one before today's")
            << QList{due(u"Groceries"_qs, 0, false), due(u"Call"_qs, 5 * 60)} << W::fifteenMinutes << true
            << u"5m: Call"_qs;
    }

    // Runs one row: sets the window and today option, loads the list, refreshes with no filter,
    // and expects the row's preview and a final title call.
    void shouldChooseTheReminderAndWriteItsText()
    {
        QFETCH(QList<EKReminderPtr>, reminders);
        QFETCH(NvlMenuBarPreviewTimeAhead, window);
        QFETCH(bool, showToday);
        QFETCH(QString, expected);
        UserPreferences::shared().setMenuBarReminderPreviewTimeAhead(window);
        UserPreferences::shared().setMenuBarReminderPreviewShowTodayReminders(showToday);
        m_service->upcoming = reminders;
        m_preview->refresh(std::nullopt);
        // A null expected string stands for no preview, so it is compared with an empty optional.
        QCOMPARE(m_menuBar.preview, expected.isNull() ? std::nullopt : std::optional(expected));
        QCOMPARE(m_menuBar.calls.last(), u"title"_qs);
    }

    void shouldChooseAgainWhenTheTimeZoneChanges()
    {
        // Due at 12:10 on the wall clock, in whatever zone the system has: 10 minutes ahead in Berlin at the start.
        nvl::calendarstore::ReminderRecord record;
        record.uid = u"T"_qs;
        record.title = u"T"_qs;
        record.due = DateComponents{u"gregorian"_qs, 1, 2026, 3, 10, 12, 10, 0, std::nullopt};
        m_service->upcoming = {makeReminder(record)};
        m_preview->refresh(std::nullopt);
        QCOMPARE(m_menuBar.preview, std::optional<QString>(u"10m: T"_qs));

        // TZ is saved here and restored before the check, with tzset and LocalZone refreshed
        // again, so later tests run in the original zone; the preview has already re-chosen during
        // settle.
        const QByteArray berlin = qgetenv("TZ");
        qputenv("TZ", "Europe/London"); // 12:10 in London is 70 minutes after the start
        tzset();
        LocalZone::refresh(); // as the check of the zone file does before it tells
        // The preview re-chooses on this notification. LocalZone was refreshed first, so 12:10 now
        // maps to the London instant, 70 minutes out and beyond the window.
        NotificationCenter::defaultCenter().post(QString::fromLatin1(SystemTimeZone::changedNotificationName));
        settle();
        qputenv("TZ", berlin);
        tzset();
        LocalZone::refresh();
        QCOMPARE(m_menuBar.preview, std::nullopt);
    }

    // With a limit of 10, length is counted in user-perceived characters. Eleven are kept whole,
    // while twelve are cut to ten plus an ellipsis. Emoji sequences and a letter with its
    // combining accent each count as one and are never split.
    void shouldCutTitlesToWholeCharacters_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one more than the length stays") << u"abcdefghijk"_qs << u"abcdefghijk"_qs;
        QTest::newRow("two more are cut") << u"abcdefghijkl"_qs << u"abcdefghij…"_qs;
        const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_qs;   // one character, eight units
        const QString thumb = u"\U0001F44D\U0001F3FD"_qs;
        QTest::newRow("emoji count as one") << family + u"bcdefghij"_qs + thumb << family + u"bcdefghij"_qs + thumb;
        QTest::newRow("emoji are never split") << u"abcdefghi"_qs + family + thumb + u"x"_qs
                                              << u"abcdefghi"_qs + family + u"…"_qs;
        QTest::newRow("accents stay with their letter") << u"abcdefghie\u0301xy"_qs << u"abcdefghie\u0301…"_qs;
        QTest::newRow("empty") << QString() << QString();
    }

    void shouldCutTitlesToWholeCharacters()
    {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        // The limit is read from the shared preferences, not passed to truncatedTitle.
        UserPreferences::shared().setMenuBarReminderPreviewMaxLength(10);
        QCOMPARE(MenuBarPreviewService::truncatedTitle(title), expected);
    }

    // Seconds round up to whole minutes, so 1 s gives 1m and 899.5 s gives 15m. Above 3540 s the
    // text switches to hours, also rounded up, so 7199 s gives 2h.
    void shouldCountDown_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1 s") << u"en"_qs << 1.0 << u"1m"_qs;
        QTest::newRow("60 s") << u"en"_qs << 60.0 << u"1m"_qs;
        QTest::newRow("61 s") << u"en"_qs << 61.0 << u"2m"_qs;
        QTest::newRow("half a second short of 15 min") << u"en"_qs << 899.5 << u"15m"_qs;
        QTest::newRow("3540 s") << u"en"_qs << 3540.0 << u"59m"_qs;
        QTest::newRow("3541 s") << u"en"_qs << 3541.0 << u"1h"_qs;
        QTest::newRow("3600 s") << u"en"_qs << 3600.0 << u"1h"_qs;
        QTest::newRow("7199 s") << u"en"_qs << 7199.0 << u"2h"_qs;
        // The units follow the interface language.
        QTest::newRow("minutes in German") << u"de"_qs << 2160.0 << u"36 Min."_qs;
        QTest::newRow("hours in German") << u"de"_qs << 3600.0 << u"1 Std."_qs;
    }

    void shouldCountDown()
    {
        QFETCH(QString, language);
        QFETCH(double, seconds);
        QFETCH(QString, expected);
        // countdownText takes its language from the shared preferences.
        UserPreferences::shared().setPreferredLanguage(language);
        QCOMPARE(MenuBarPreviewService::countdownText(seconds), expected);
    }

    // Due 20 minutes ahead with a 15-minute window. The text then changes once a minute from 15m
    // down to 1m, then shows Now, then clears when the 300 s just-due span ends, all from the
    // single fetch.
    void shouldWakeAtEachChangeOfTheText()
    {
        UserPreferences::shared().setMenuBarReminderPreviewTimeAhead(NvlMenuBarPreviewTimeAhead::fifteenMinutes);
        m_service->upcoming = {due(u"T"_qs, 20 * 60)};
        m_preview->refresh(std::nullopt);
        QCOMPARE(m_menuBar.preview, std::nullopt);
        // At 5 minutes the due time enters the window; wake dates here land 500 ms after each
        // change instant.
        QCOMPARE(m_preview->timerFireDate(), start.addSecs(5 * 60).addMSecs(500));

        QStringList seen;
        // Jumps the clock to each scheduled wake and records the text. It stops once no wake is
        // scheduled, which happens after the preview clears.
        while (const auto next = m_preview->timerFireDate()) {
            m_clock->set(*next);
            settle();
            seen << m_menuBar.preview.value_or(u"-"_qs);
        }
        QStringList expected;
        for (int minutes = 15; minutes >= 1; --minutes)
            expected << QString::number(minutes) + u"m: T";
        expected << u"Now: T"_qs << u"-"_qs;
        QCOMPARE(seen, expected);
        QCOMPARE(m_service->fetches, 1);
    }

    // Due 90 s ahead, showing 2m. The text becomes 1m when 60 s remain, at 30 s (+500 ms), and Now
    // at the due second, 90 s. Now ends 300 s later, at 390 s.
    void shouldReadTheNextStepsOfAShortCountdown()
    {
        UserPreferences::shared().setMenuBarReminderPreviewTimeAhead(NvlMenuBarPreviewTimeAhead::fiveMinutes);
        m_service->upcoming = {due(u"T"_qs, 90)};
        m_preview->refresh(std::nullopt);
        QCOMPARE(m_menuBar.preview, u"2m: T"_qs);
        QCOMPARE(m_preview->timerFireDate(), start.addMSecs(30500));
        m_clock->set(start.addMSecs(30500));
        settle();
        QCOMPARE(m_menuBar.preview, u"1m: T"_qs);
        QCOMPARE(m_preview->timerFireDate(), start.addMSecs(90500));
        m_clock->set(start.addMSecs(90500));
        settle();
        QCOMPARE(m_menuBar.preview, u"Now: T"_qs);
        QCOMPARE(m_preview->timerFireDate(), start.addMSecs(390500));
    }

    // After a jump past several change points, one wake shows the state at the new time. The next
    // wake is at the end of the 300 s Now span, not at any missed step.
    void shouldFireWhenTheMachineWakesPastTheChange()
    {
        UserPreferences::shared().setMenuBarReminderPreviewTimeAhead(NvlMenuBarPreviewTimeAhead::fiveMinutes);
        m_service->upcoming = {due(u"Call"_qs, 2 * 3600)};
        m_preview->refresh(std::nullopt);
        // Asleep for two hours and a minute: the first wake shows the state of that moment.
        m_clock->set(start.addSecs(2 * 3600 + 60));
        settle();
        QCOMPARE(m_menuBar.preview, u"Now: Call"_qs);
        QCOMPARE(m_preview->timerFireDate(), start.addSecs(2 * 3600 + 300).addMSecs(500));
    }

    // Widening the window re-chooses from the cached list. Turning on the hide-counter option
    // makes exactly one title call. Neither fetches again.
    void shouldReChooseOnASettingWithoutFetching()
    {
        UserPreferences::shared().setMenuBarReminderPreviewTimeAhead(NvlMenuBarPreviewTimeAhead::fiveMinutes);
        m_service->upcoming = {due(u"T"_qs, 10 * 60)};
        m_preview->refresh(std::nullopt);
        QCOMPARE(m_menuBar.preview, std::nullopt);
        UserPreferences::shared().setMenuBarReminderPreviewTimeAhead(NvlMenuBarPreviewTimeAhead::fifteenMinutes);
        settle();
        QCOMPARE(m_menuBar.preview, u"10m: T"_qs);
        m_menuBar.calls.clear();
        UserPreferences::shared().setHideCounterWhenReminderPreviewIsShown(true);
        settle();
        QCOMPARE(m_menuBar.calls, QStringList{u"title"_qs});
        QCOMPARE(m_service->fetches, 1);
        // refresh always asked the service for the week's reminders.
        QCOMPARE(m_service->lastInterval, ReminderInterval::week);
    }

    // The preview's words follow the language chosen in the settings at once.
    void shouldRewriteThePreviewInANewLanguage()
    {
        UserPreferences::shared().setMenuBarReminderPreviewTimeAhead(NvlMenuBarPreviewTimeAhead::fifteenMinutes);
        UserPreferences::shared().setMenuBarReminderPreviewShowTodayReminders(true);
        m_service->upcoming = {due(u"Groceries"_qs, 0, false)};
        m_preview->refresh(std::nullopt);
        settle();
        QCOMPARE(m_menuBar.preview, u"Today: Groceries"_qs);
        UserPreferences::shared().setPreferredLanguage(u"de"_qs);
        settle();
        QCOMPARE(m_menuBar.preview, u"Heute: Groceries"_qs);
        // Clearing the language choice goes back to the default, which here gives English again.
        UserPreferences::shared().setPreferredLanguage(std::nullopt);
        settle();
        QCOMPARE(m_menuBar.preview, u"Today: Groceries"_qs);
    }

    // Turning the preview off and refreshing clears the text and makes a title call. It also
    // cancels the wake, drops the cached reminders and does not fetch.
    void shouldClearEverythingWhenTurnedOff()
    {
        m_service->upcoming = {due(u"T"_qs, 60)};
        // The identifiers filter is handed to the service unchanged.
        m_preview->refresh(QStringList{u"home"_qs});
        QCOMPARE(m_service->lastFilter, QStringList{u"home"_qs});
        QVERIFY(m_menuBar.preview);
        QVERIFY(m_preview->timerFireDate());
        UserPreferences::shared().setMenuBarReminderPreviewEnabled(false);
        m_preview->refresh(std::nullopt);
        QCOMPARE(m_menuBar.preview, std::nullopt);
        QCOMPARE(m_menuBar.calls.last(), u"title"_qs);
        QVERIFY(!m_preview->timerFireDate());
        QVERIFY(m_preview->cachedReminders().isEmpty());
        QCOMPARE(m_service->fetches, 1);
    }

private:
    SharedSettingsFixture m_settings;
    QTemporaryDir m_dir;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<FakeService> m_service;
    FakeMenuBar m_menuBar;
    // Declared last, so member destruction also removes it before the service, clock and menu bar
    // it refers to.
    std::unique_ptr<MenuBarPreviewService> m_preview;
};

NVL_TEST_MAIN(MenuBarPreviewTest)
#include "tst_menubarpreview.moc"
