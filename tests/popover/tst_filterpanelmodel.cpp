/*
 * Tests the filter panel's model functions without any widget. It covers toggling lists and tags
 * in the filter, turning the filter into rows, choosing one upcoming window, and the screen
 * arithmetic that places the panel, limits its height and places the submenu. The geometry tests
 * share one available area, QRect(0, 30, 1000, 770), which covers x 0..999 and y 30..799. init
 * resets the shared settings, which the toggling and window tests write to.
 */
#include "NvlTest.h"
#include "SharedSettingsFixture.h"
#include "StoreFixture.h"

#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "data/UserPreferences.h"
#include "popover/FilterPanelModel.h"

using namespace FilterPanelModel;

class FilterPanelModelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_settings.reset()); }

    void shouldToggleChoicesInClickOrder()
    {
        // Toggling removes an identifier that is present and appends one that is absent, so
        // choices stay in click order.
        QCOMPARE(toggledCalendar({u"a"_qs, u"b"_qs}, u"a"_qs), QStringList{u"b"_qs});
        QCOMPARE(toggledCalendar({u"b"_qs}, u"a"_qs), (QStringList{u"b"_qs, u"a"_qs}));
        // Stored twice: one click turns it off.
        QCOMPARE(toggledCalendar({u"a"_qs, u"b"_qs, u"a"_qs}, u"a"_qs), QStringList{u"b"_qs});
        // Tags match without regard to letter case, so Work turns off work. When absent, a tag is
        // appended with the case it was given.
        const Tag work = Tag::fromName(u"Work"_qs);
        QCOMPARE(names(toggledTag({Tag::fromName(u"work"_qs), Tag::fromName(u"home"_qs)}, work)),
                 QStringList{u"home"_qs});
        QCOMPARE(names(toggledTag({Tag::fromName(u"home"_qs)}, work)), (QStringList{u"home"_qs, u"Work"_qs}));
    }

    void shouldShowAChoiceStoredTwiceOnceAndTurnItOffWithOneClick()
    {
        StoreFixture fixture;
        fixture.addList(u"work"_qs, "Work");
        fixture.addList(u"home"_qs, "Home & Garden");
        fixture.add(u"work"_qs, "r", "CATEGORIES:phone");
        // The stored filters hold a list twice and a tag in two letter cases. After the shared
        // preferences are reloaded, the data keeps each of them once.
        UserDefaults::standard().set(u"calendarIdentifiersFilter"_qs, QStringList{u"work"_qs, u"home"_qs, u"work"_qs});
        UserDefaults::standard().set(u"tagsFilter"_qs, QStringList{u"phone"_qs, u"Phone"_qs});
        UserPreferences::resetSharedForTesting();
        RemindersService service(std::make_unique<EKEventStore>(fixture.root()));
        RemindersData data(nullptr, &service);
        QVERIFY(QTest::qWaitFor([&] { return data.availableTags().size() == 1; }, 5000));
        QCOMPARE(data.calendarIdentifiersFilter(), (QStringList{u"work"_qs, u"home"_qs}));
        QCOMPARE(data.tagsFilter().size(), 1);

        const QList<Row> shown = rows(data.availableCalendars(), data.availableTags(),
                                      data.calendarIdentifiersFilter(), data.tagsFilter());
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(0).title, u"Home & Garden"_qs);   // store order, literal title
        QVERIFY(shown.at(0).isSelected && shown.at(1).isSelected && shown.at(2).isSelected);
        QCOMPARE(shown.at(2).kind, Row::Kind::tag);

        // Toggling goes through RemindersData and also writes the stored preferences, as checked
        // below. PHONE matches phone regardless of case.
        toggleCalendar(data, u"work"_qs);
        toggleTag(data, Tag::fromName(u"PHONE"_qs));
        QCOMPARE(data.calendarIdentifiersFilter(), QStringList{u"home"_qs});
        QVERIFY(data.tagsFilter().isEmpty());
        // Kept for the next start.
        QCOMPARE(UserPreferences::shared().storedCalendarIdentifiersFilter(), std::optional(QStringList{u"home"_qs}));
        QCOMPARE(UserPreferences::shared().storedTagsFilter(), std::optional(QStringList()));
    }

    void shouldCheckOneUpcomingWindow()
    {
        UserPreferences &preferences = UserPreferences::shared();
        preferences.setShowUpcomingReminders(false);
        preferences.setUpcomingRemindersInterval(ReminderInterval::month);
        // Collects the checked window rows, writing none for the row that has no interval.
        auto checked = [&preferences] {
            QStringList result;
            for (const IntervalRow &row : intervalRows(preferences.showUpcomingReminders(),
                                                       preferences.upcomingRemindersInterval()))
                if (row.isSelected)
                    result << (row.interval ? rawValue(*row.interval) : u"none"_qs);
            return result;
        };
        QCOMPARE(checked(), QStringList{u"none"_qs});
        selectInterval(preferences, ReminderInterval::week);
        QCOMPARE(checked(), QStringList{u"week"_qs});
        // selectNone clears the checked window but leaves the stored interval at week.
        selectNone(preferences);
        QCOMPARE(checked(), QStringList{u"none"_qs});
        QCOMPARE(preferences.upcomingRemindersInterval(), ReminderInterval::week);
    }

    void shouldPlaceThePanelUnderItsButton_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("expected");
        // The screen's available area: x 0..1000, y 30..800 (a top panel of 30).
        QTest::newRow("below, left edges aligned") << QRect(100, 40, 24, 24) << QSize(200, 300) << QPoint(100, 65);
        // The anchor's last row is 498, so the panel starts at 500, and its 300 rows end at 799,
        // the screen's last row.
        QTest::newRow("exactly fits below") << QRect(100, 475, 24, 24) << QSize(200, 300) << QPoint(100, 500);
        // One row lower, the panel would end at 800, off the screen. Above, it ends at 474, one
        // row clear of the anchor's top at 476, so it starts at 175.
        QTest::newRow("no room below: above") << QRect(100, 476, 24, 24) << QSize(200, 300) << QPoint(100, 175);
        // At x 900 a 200-wide panel would reach 1099, so it moves left until its right edge is at
        // 999.
        QTest::newRow("near the right edge: pulled left") << QRect(900, 40, 24, 24) << QSize(200, 300)
                                                          << QPoint(800, 65);
        QTest::newRow("left of the screen: pushed in") << QRect(-50, 40, 24, 24) << QSize(200, 300) << QPoint(0, 65);
        // The 700-tall anchor ends at 799, leaving no room below. Above there is 100 - 1 - 300 =
        // -201, so the panel takes the top of the screen.
        QTest::newRow("no room above either: kept on screen")
            << QRect(100, 100, 24, 700) << QSize(200, 300) << QPoint(100, 30);
        // A panel wider and taller than the screen lines up its right and bottom edges: 1000 -
        // 1200 = -200 and 800 - 900 = -100.
        QTest::newRow("larger than the screen: right and bottom edges win")
            << QRect(100, 40, 24, 24) << QSize(1200, 900) << QPoint(-200, -100);
    }
    void shouldPlaceThePanelUnderItsButton()
    {
        QFETCH(QRect, anchor);
        QFETCH(QSize, size);
        QFETCH(QPoint, expected);
        QCOMPARE(panelOrigin(QRect(0, 30, 1000, 770), size, anchor), expected);
    }

    void shouldKeepATallPanelOnTheScreen_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<int>("limit");
        // The same screen; a panel of 1,454 rows' height gets the larger room, and opens there.
        QTest::newRow("button at the top: the room below") << QRect(100, 40, 24, 24) << 735;
        // Each limit is the room between the screen edge and one empty row by the button. Below an
        // anchor ending at 63 that is 800 - 65 = 735. Above one starting at 700 it is 700 - 1 - 30
        // = 669, larger than the 75 rows below it.
        QTest::newRow("button at the bottom: the room above") << QRect(100, 700, 24, 24) << 669;
        // With negative room on both sides the limit is 120.
        QTest::newRow("no room on either side: a few rows") << QRect(100, 30, 24, 770) << 120;
        // An empty anchor gives the whole available height, 770.
        QTest::newRow("no button: the whole screen") << QRect() << 770;
    }
    void shouldKeepATallPanelOnTheScreen()
    {
        QFETCH(QRect, anchor);
        QFETCH(int, limit);
        const QRect screen(0, 30, 1000, 770);
        QCOMPARE(panelHeightLimit(screen, anchor), limit);
        const QSize size(200, std::min(1454, limit));
        // Only where the limit is the real room beside a button must the placed panel fit on the
        // screen.
        if (!anchor.isEmpty() && limit > 120)
            QVERIFY(screen.contains(QRect(panelOrigin(screen, size, anchor), size)));
    }

    void shouldOpenTheSubmenuOnTheSideWithRoom_data()
    {
        QTest::addColumn<QRect>("parent");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("expected");
        // The submenu starts two columns past the parent's last column, 299 + 2 = 301, with its
        // top level with the parent's.
        QTest::newRow("room on the right") << QRect(100, 65, 200, 300) << QSize(150, 160) << QPoint(301, 65);
        QTest::newRow("exactly fits on the right") << QRect(649, 65, 200, 300) << QSize(150, 160) << QPoint(850, 65);
        // At parent x 650 the right side would end at 1000, one column too far. The submenu goes
        // left instead, with one empty column: 650 - 1 - 150 = 499.
        QTest::newRow("no room on the right: left side")
            << QRect(650, 65, 200, 300) << QSize(150, 160) << QPoint(499, 65);
        // Starting at 700, its 160 rows would run past 799, so it is pulled up to 640.
        QTest::newRow("low on the screen: pulled up") << QRect(100, 700, 200, 90) << QSize(150, 160)
                                                      << QPoint(301, 640);
        // Neither 951 on the right nor 50 - 1 - 150 = -101 on the left fits, so x is kept at 0.
        QTest::newRow("no room on either side: kept on screen")
            << QRect(50, 65, 900, 300) << QSize(150, 160) << QPoint(0, 65);
    }
    void shouldOpenTheSubmenuOnTheSideWithRoom()
    {
        QFETCH(QRect, parent);
        QFETCH(QSize, size);
        QFETCH(QPoint, expected);
        QCOMPARE(submenuOrigin(QRect(0, 30, 1000, 770), size, parent), expected);
    }

private:
    SharedSettingsFixture m_settings;
};

NVL_TEST_GUI_MAIN(FilterPanelModelTest)
#include "tst_filterpanelmodel.moc"
