/*
 * Drives the filter panel as a user would. It opens the panel from its button in a real window,
 * changes list and tag choices, opens and closes the Upcoming submenu, reads the rows through the
 * accessibility interface, checks how a list's dot is drawn, and keeps a long panel on the screen
 * with scrolling. The panel belongs to FilterPanelController::shared(), so cleanup closes it after
 * every test, and openWithItsButton reports that shared controller's state. Each test polls with
 * qWaitFor until RemindersData has loaded the lists and tags it needs before looking at any row.
 */
#include "FilterPanelFixture.h"
#include "NvlTest.h"
#include "SharedSettingsFixture.h"
#include "StoreFixture.h"

#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "data/UserPreferences.h"
#include "platform/desktop/Popover.h"
#include "popover/FilterPanel.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The lists Work and Home and the tag phone, and the popover's data over them.
struct TwoListsAndATag
{
    TwoListsAndATag()
    {
        // Work and Home are lists. The reminder r in work carries the tag phone through its
        // CATEGORIES line, which gives availableTags exactly one entry.
        fixture.addList(u"work"_qs, "Work");
        fixture.addList(u"home"_qs, "Home");
        fixture.add(u"work"_qs, "r", "CATEGORIES:phone");
        service = std::make_unique<RemindersService>(std::make_unique<EKEventStore>(fixture.root()));
        data = std::make_unique<RemindersData>(nullptr, service.get());
    }
    // Member order matters. fixture is built first, so its root exists for the store. data is
    // destroyed before service, because data is given the raw service.get() pointer.
    StoreFixture fixture;
    std::unique_ptr<RemindersService> service;
    std::unique_ptr<RemindersData> data;
};

} // namespace

class FilterPanelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_settings.reset()); }
    // The controller is shared across tests, so without this a panel left open by a failing test
    // would be found open by the next.
    void cleanup() { FilterPanelController::shared().close(); }

    void shouldOpenUnderTheButtonAndChangeTheFilter()
    {
        TwoListsAndATag store;
        RemindersData &data = *store.data;
        // Tags come from loading the store; until one appears there would be no tag row.
        QVERIFY(QTest::qWaitFor([&] { return data.availableTags().size() == 1; }, 5000));

        FilterPanelOverPopover filter;
        FilterPanelController &controller = filter.controller;
        QWidget window;
        FilterReminderListButton button(data, controller, &window);
        QVERIFY(openWithItsButton(window, button, QPoint(100, 100)));
        QVERIFY(button.isActive());
        // While the panel is up the popover's behaviour is ApplicationDefined; the Escape case
        // below checks that it returns to Transient.
        QCOMPARE(filter.popover.behavior(), Popover::Behavior::ApplicationDefined);
        auto *content = qobject_cast<FilterPanelContentView *>(controller.panel());
        QVERIFY(content);
        const QRect anchor(button.mapToGlobal(QPoint(0, 0)), button.size());
        // anchor.bottom() is the button's last pixel row (y + height - 1), so adding 2 leaves one
        // empty row between the button and the panel.
        QCOMPARE(content->pos(), QPoint(anchor.x(), anchor.bottom() + 2));
        QStringList titles;
        for (const FilterPanelRow *row : content->rows())
            titles << row->title() + (row->isSelected() ? u" ✓"_qs : QString());
        // Upcoming comes first, then the lists, then the tags. Every list starts selected and the
        // tag does not.
        QCOMPARE(titles, (QStringList{u"Upcoming"_qs, u"Home ✓"_qs, u"Work ✓"_qs, u"phone"_qs}));

        // A choice applies at once, and the panel stays.
        Q_EMIT content->rows().at(2)->triggered();
        // Row 2 is Work, so triggering it leaves only home in the filter.
        QCOMPARE(data.calendarIdentifiersFilter(), QStringList{u"home"_qs});
        // The rows are fetched afresh through controller.panel() on each retry rather than through
        // the earlier content pointer.
        QTRY_VERIFY(!controller.panel()->findChildren<FilterPanelRow *>().isEmpty()
                    && !qobject_cast<FilterPanelContentView *>(controller.panel())->rows().at(2)->isSelected());

        // The submenu opens beside the panel and closes a moment after the pointer left.
        controller.showUpcomingSubmenu();
        QVERIFY(controller.submenuPanel());
        // The submenu sits two columns past the last column of the panel's frame, with its top
        // aligned to the panel's.
        QCOMPARE(controller.submenuPanel()->x(), content->frameGeometry().right() + 2);
        QCOMPARE(controller.submenuPanel()->y(), content->y());
        // The pointer moves to the screen corner, away from both panels, before the close is
        // scheduled.
        QCursor::setPos(0, 0);
        controller.scheduleSubmenuClose();
        QTRY_VERIFY(!controller.submenuPanel());

        // Escape closes only the panel.
        QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
        QVERIFY(!controller.isVisible());
        QVERIFY(!button.isActive());
        QCOMPARE(filter.popover.behavior(), Popover::Behavior::Transient);

        // A click elsewhere in the program closes it; the button's own click toggles it once.
        button.click();
        QVERIFY(controller.isVisible());
        // (250, 150) lies inside the 300×200 window but outside the button, which covers 10..37,
        // so it counts as a click elsewhere.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(250, 150));
        QVERIFY(!controller.isVisible());
        button.click();
        QVERIFY(controller.isVisible());
        controller.close();
        QVERIFY(!controller.isVisible());
    }

    // A screen reader finds the entries with a checkmark as check boxes, hears whether each is checked, and can
    // check one; the row that opens the submenu is no check box.
    void shouldOfferTheEntriesAsCheckBoxesToScreenReaders()
    {
        TwoListsAndATag store;
        RemindersData &data = *store.data;
        QVERIFY(QTest::qWaitFor([&] { return data.availableTags().size() == 1; }, 5000));
        FilterPanelContentView panel(data);
        // Upcoming reminders are turned off before the submenu is built, so Don't Show is the
        // checked choice.
        UserPreferences::shared().setShowUpcomingReminders(false);
        UpcomingSubmenuContent submenu;
        // Each row reads as its name, then box or row by its accessible role. After that comes
        // checked if it is checked, nothing if it is checkable but unchecked, and a dash if it
        // cannot be checked at all.
        const auto read = [](const QList<FilterPanelRow *> &rows) {
            QStringList seen;
            for (FilterPanelRow *row : rows) {
                QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(row);
                const QAccessible::State state = accessible->state();
                seen << u"%1 %2%3"_qs.arg(accessible->text(QAccessible::Name))
                            .arg(accessible->role() == QAccessible::CheckBox ? u"box"_qs : u"row"_qs)
                            .arg(state.checked ? u" checked"_qs : state.checkable ? QString() : u" -"_qs);
            }
            return seen;
        };
        QCOMPARE(read(panel.rows()),
                 (QStringList{u"Upcoming row -"_qs, u"Home box checked"_qs, u"Work box checked"_qs, u"phone box"_qs}));
        // The first three submenu rows are left out; only the window choices are compared.
        QCOMPARE(read(submenu.rows()).mid(3), (QStringList{u"Within a Month box"_qs, u"All Scheduled box"_qs, u"Don't Show box checked"_qs}));

        QAccessibleInterface *work = QAccessible::queryAccessibleInterface(panel.rows().at(2));
        QVERIFY(work->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        // The toggle action must change the filter just as a click would, and the row's reading
        // follows once the panel catches up.
        work->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(data.calendarIdentifiersFilter(), QStringList{u"home"_qs});
        QTRY_COMPARE(read(panel.rows()).at(2), u"Work box"_qs);
    }

    // A list coloured like the panel's background shows its dot as a list of another colour does: the first thing
    // drawn in its row stands where the other row's dot stands.
    void shouldShowTheDotOfAListColouredLikeTheBackground()
    {
        StoreFixture fixture;
        fixture.addList(u"work"_qs, "Work");
        fixture.addList(u"home"_qs, "Home");
        // Writes Home's colour into the color file of its store folder; the write must report more
        // than zero bytes.
        QFile color(fixture.root() + u"/home/color"_qs);
        QVERIFY(color.open(QIODevice::WriteOnly) && color.write("#F4F1FA") > 0);
        color.close();
        RemindersService service(std::make_unique<EKEventStore>(fixture.root()));
        RemindersData data(nullptr, &service);
        QVERIFY(QTest::qWaitFor([&] { return data.availableCalendars().size() == 2; }, 5000));
        data.setCalendarIdentifiersFilter({});   // no checkmarks before the dots
        FilterPanelContentView panel(data);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // One grab of the whole panel; each row's rectangle is mapped into panel coordinates to
        // read from it.
        const QImage shot = panel.grab().toImage();
        const auto firstInk = [&](const FilterPanelRow *row) {
            const QRect place(row->mapTo(&panel, QPoint(0, 0)), row->size());
            // The background is sampled one pixel in from the row's left edge at its vertical
            // centre. Columns are scanned left to right, and the first one holding any pixel more
            // than 50 away in lightness is the row's first ink.
            const int background = shot.pixelColor(place.left() + 1, place.center().y()).lightness();
            for (int x = place.left(); x <= place.right(); ++x)
                for (int y = place.top(); y <= place.bottom(); ++y)
                    if (std::abs(shot.pixelColor(x, y).lightness() - background) > 50)
                        return x;
            return -1;
        };
        const QList<FilterPanelRow *> rows = panel.rows();
        QCOMPARE(rows.at(1)->title(), u"Home"_qs);
        QCOMPARE(rows.at(2)->title(), u"Work"_qs);
        // Work's dot must be found clear of the left edge, so the comparison below is not two
        // misses of -1.
        QVERIFY(firstInk(rows.at(2)) > 0);
        QCOMPARE(firstInk(rows.at(1)), firstInk(rows.at(2)));
    }

    void shouldCloseWithThePopover()
    {
        StoreFixture fixture;
        fixture.addList(u"work"_qs, "Work");
        RemindersService service(std::make_unique<EKEventStore>(fixture.root()));
        RemindersData data(nullptr, &service);
        FilterPanelOverPopover filter;
        filter.show(data);
        QVERIFY(filter.controller.isVisible());
        // Emitting didClose stands for the popover closing. The panel must close at once, and the
        // popover's behaviour goes back to Transient.
        Q_EMIT filter.popover.didClose();
        QVERIFY(!filter.controller.isVisible());
        QCOMPARE(filter.popover.behavior(), Popover::Behavior::Transient);
    }

    void shouldStayOnTheScreenAndScroll_data()
    {
        QTest::addColumn<int>("lists");
        QTest::addColumn<int>("tags");
        QTest::newRow("60 tags") << 1 << 60;
        QTest::newRow("300 lists") << 300 << 0;
        QTest::newRow("1,000 tags") << 1 << 1000;
    }

    void shouldStayOnTheScreenAndScroll()
    {
        QFETCH(int, lists);
        QFETCH(int, tags);
        StoreFixture fixture;
        // Lists are named list000, list001 and so on with three digits, so list000 exists to hold
        // the tagged reminders.
        for (int i = 0; i < lists; ++i)
            fixture.addList(u"list%1"_qs.arg(i, 3, 10, QLatin1Char('0')), "List " + QByteArray::number(i));
        for (int i = 0; i < tags; ++i)
            fixture.add(u"list000"_qs, "r" + QByteArray::number(i), "CATEGORIES:tag" + QByteArray::number(10000 + i));
        RemindersService service(std::make_unique<EKEventStore>(fixture.root()));
        RemindersData data(nullptr, &service);
        // A longer wait than elsewhere, for stores of up to 1,000 tags or 300 lists.
        QVERIFY(QTest::qWaitFor([&] { return data.availableTags().size() == tags && data.availableCalendars().size() == lists; },
                                20000));

        FilterPanelController &controller = FilterPanelController::shared();
        QWidget window;
        const QRect screen = window.screen()->availableGeometry();
        FilterReminderListButton button(data, controller, &window);
        QVERIFY(openWithItsButton(window, button, screen.topLeft() + QPoint(100, 100)));
        auto *panel = qobject_cast<FilterPanelContentView *>(controller.panel());
        QVERIFY(panel);
        // The whole panel must fit inside the available area, however many rows it has.
        QVERIFY2(screen.contains(panel->geometry()),
                 qPrintable(u"panel %1,%2 %3x%4"_qs.arg(panel->x()).arg(panel->y()).arg(panel->width()).arg(panel->height())));
        // One Upcoming row, plus one row per list and one per tag.
        QCOMPARE(panel->rows().size(), 1 + lists + tags);

        // The last row scrolls into view.
        QScrollBar *bar = panel->scrollArea()->verticalScrollBar();
        // The scroll range exists only after layout, hence the retry.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        const FilterPanelRow *last = panel->rows().last();
        // After scrolling to the end, the last row's rectangle in panel coordinates must lie
        // inside the panel.
        const QRect shown(last->mapTo(panel, QPoint(0, 0)), last->size());
        QVERIFY(panel->rect().contains(shown));
        // Tags come after lists, so the last row is a tag when there are any and a list otherwise.
        QVERIFY(last->title().startsWith(tags > 0 ? u"tag"_qs : u"List"_qs));
        controller.close();
    }

private:
    // Shows `window` at `origin` with the filter button in its top left corner, and opens the panel with a click on
    // the button.
    static bool openWithItsButton(QWidget &window, FilterReminderListButton &button, QPoint origin)
    {
        window.setGeometry(QRect(origin, QSize(300, 200)));
        button.setGeometry(10, 10, 28, 28);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        button.click();
        // This checks FilterPanelController::shared(), not whichever controller was handed to the
        // button.
        return FilterPanelController::shared().isVisible();
    }

    SharedSettingsFixture m_settings;
};

NVL_TEST_MAIN_WITH(QApplication, FilterPanelTest)
#include "tst_filterpanel.moc"
