/*
 * Checks the context menu of a reminder row: ReminderRowMenu::entries turns a Context into a list
 * of Entry values, and populate builds a QMenu from them. The Context carries the reminder,
 * whether it has subtasks, the store's lists, the current time, the weekend days, the menu actions
 * object and the edit, copy and delete callbacks. The tests seed lists and reminder files with a
 * StoreFixture and load them through a RemindersService. They then read the menu's texts and
 * checked marks, trigger entries, and check that the callbacks ran or the reminder's file changed.
 * The helpers below search a menu by its displayed text.
 */
#include "NvlTest.h"
#include "SharedSettingsFixture.h"
#include "StoreFixture.h"

#include "data/RemindersService.h"
#include "platform/desktop/MenuPresenter.h"
#include "popover/ReminderMenuActions.h"
#include "popover/ReminderRowMenu.h"

#include <QApplication>
#include <QMenu>

using ReminderRowMenu::Entry;

namespace {

// Handed to every Context as its weekend days.
const QList<Qt::DayOfWeek> saturdaySunday{Qt::Saturday, Qt::Sunday};

// Returns the first entry that has both a submenu and this text, or null. A missing submenu gives
// null, which the subtask case checks for.
QMenu *submenu(QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions())
        if (action->menu() && action->text() == text)
            return action->menu();
    return nullptr;
}

// Looks only at the menu's own entries, not into its submenus, and keeps their order.
QStringList checkedTexts(const QMenu *menu)
{
    QStringList result;
    for (const QAction *action : menu->actions())
        if (action->isChecked())
            result << action->text();
    return result;
}

// The first entry with exactly this text, whether or not it has a submenu; null when none matches.
QAction *item(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

class RowMenuWidgetsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The settings are shared by the whole process, so each test starts from a reset store of
    // them.
    void init() { QVERIFY(m_settings.reset()); }

    void shouldOfferTheRowsEntriesWithTheirState()
    {
        StoreFixture fixture;
        fixture.addList(u"work"_qs, "Work");
        fixture.addList(u"home"_qs, "Home & Garden");
        // The reminder sits in "Home & Garden" with medium priority. Its all-day due date is one
        // day after the fixture clock's day (the Today entry in a later test writes the clock's
        // own day), which is why Tomorrow is checked.
        fixture.add(u"home"_qs, "r", "PRIORITY:5|DUE;VALUE=DATE:20260311");
        RemindersService service(std::make_unique<EKEventStore>(fixture.root()));
        // The callback's two strings are ignored here.
        ReminderMenuActions actions(&service, [](const QString &, const QString &) {});
        const EKReminderPtr reminder = fetchAll(service.eventStore()).value(0);
        int edits = 0, copies = 0, removals = 0;
        // The three callbacks only count calls, so triggering an entry can be checked without an
        // editor, clipboard or dialog.
        ReminderRowMenu::Context context{reminder, false, service.eventStore().calendars(), fixture.clock().now(),
                                         saturdaySunday, &actions, [&] { ++edits; }, [&] { ++copies; },
                                         [&] { ++removals; }};

        QMenu menu;
        ReminderRowMenu::populate(&menu, ReminderRowMenu::entries(context));
        // The empty text is the separator before Delete.
        QCOMPARE(MenuPresenter::itemTexts(&menu),
                 (QStringList{u"Edit…"_qs, u"Copy"_qs, u"Priority"_qs, u"List"_qs, u"Due Date"_qs, QString(),
                              u"Delete…"_qs}));
        QCOMPARE(checkedTexts(submenu(menu, u"Priority"_qs)), QStringList{u"Medium"_qs});
        // The list's '&' is shown as itself and makes no shortcut.
        QMenu *lists = submenu(menu, u"List"_qs);
        // QMenu treats a single '&' as a shortcut marker, so the name shows with it doubled. Lists
        // come sorted by name.
        QCOMPARE(MenuPresenter::itemTexts(lists), (QStringList{u"Home && Garden"_qs, u"Work"_qs}));
        QCOMPARE(checkedTexts(lists), QStringList{u"Home && Garden"_qs});
        QCOMPARE(checkedTexts(submenu(menu, u"Due Date"_qs)), QStringList{u"Tomorrow"_qs});

        item(&menu, u"Edit…"_qs)->trigger();
        item(&menu, u"Copy"_qs)->trigger();
        item(&menu, u"Delete…"_qs)->trigger();
        // Each of the three entries called its own callback exactly once.
        QCOMPARE(QList<int>({edits, copies, removals}), QList<int>({1, 1, 1}));

        // Choosing High writes it; a reminder with subtasks has no list submenu.
        item(submenu(menu, u"Priority"_qs), u"High"_qs)->trigger();
        // PRIORITY:1 is the high level, written straight into the reminder's file.
        QVERIFY(readReminderFile(fixture.root() + u"/home/r.ics"_qs).contains("PRIORITY:1\r\n"));
        context.hasChildren = true;
        // Setting hasChildren on the same context and building again keeps the menu but drops the
        // List submenu.
        QVERIFY(!ReminderRowMenu::entries(context).isEmpty());
        QMenu parentMenu;
        ReminderRowMenu::populate(&parentMenu, ReminderRowMenu::entries(context));
        QVERIFY(!submenu(parentMenu, u"List"_qs));
        // Entries built again from the same context show High checked after the write.
        QCOMPARE(checkedTexts(submenu(parentMenu, u"Priority"_qs)), QStringList{u"High"_qs});
    }

    // A list's name of 10,000 characters is cut at its end as the filter panel cuts it: the list submenu stays as
    // narrow as the panel, not as wide as the screen.
    void shouldCutALongListNameInTheListSubmenu()
    {
        StoreFixture fixture;
        // The name is 31 characters of words followed by 10,000 'x'.
        const QByteArray name = "Renovation of the summer house " + QByteArray(10000, 'x');
        fixture.addList(u"home"_qs, name);
        fixture.add(u"home"_qs, "r");
        RemindersService service(std::make_unique<EKEventStore>(fixture.root()));
        const EKReminderPtr reminder = fetchAll(service.eventStore()).value(0);
        // No actions object and no callbacks: building the menu needs none of them.
        ReminderRowMenu::Context context{reminder, false, service.eventStore().calendars(), fixture.clock().now(),
                                         saturdaySunday, nullptr, {}, {}, {}};
        QMenu menu;
        ReminderRowMenu::populate(&menu, ReminderRowMenu::entries(context));
        QMenu *lists = submenu(menu, u"List"_qs);
        const QString shown = MenuPresenter::itemTexts(lists).value(0);
        // The shown text keeps the start, with at least one 'x' after it, and ends in an ellipsis.
        QVERIFY2(shown.startsWith(u"Renovation of the summer house x"_qs) && shown.endsWith(u'…'), qPrintable(shown));
        // 320 pixels is the widest the submenu may ask to be.
        QVERIFY2(lists->sizeHint().width() <= 320, qPrintable(QString::number(lists->sizeHint().width())));
    }

    void shouldApplyTheCheckedEntryAgain()
    {
        StoreFixture fixture;
        fixture.addList(u"work"_qs, "Work");
        // A reminder with no due date, so "No Due Date" is checked.
        fixture.add(u"work"_qs, "r");
        RemindersService service(std::make_unique<EKEventStore>(fixture.root()));
        ReminderMenuActions actions(&service, [](const QString &, const QString &) {});
        const EKReminderPtr reminder = fetchAll(service.eventStore()).value(0);
        ReminderRowMenu::Context context{reminder, false, service.eventStore().calendars(), fixture.clock().now(),
                                         saturdaySunday, &actions, {}, {}, {}};
        QMenu menu;
        ReminderRowMenu::populate(&menu, ReminderRowMenu::entries(context));
        QMenu *dates = submenu(menu, u"Due Date"_qs);
        QCOMPARE(checkedTexts(dates), QStringList{u"No Due Date"_qs});
        item(dates, u"Today"_qs)->trigger();
        // Choosing Today writes an all-day due date on the fixture clock's day.
        QVERIFY(readReminderFile(fixture.root() + u"/work/r.ics"_qs).contains("DUE;VALUE=DATE:20260310\r\n"));
    }

    void shouldCheckNoLevelForAPriorityOutsideTheMenu()
    {
        // Priority 3 lies between the levels the menu offers.
        nvl::calendarstore::ReminderRecord record;
        record.uid = u"r"_qs;
        record.priority = 3;
        // The reminder belongs to no list and the context has no lists; only the priority entries
        // are checked.
        ReminderRowMenu::Context context{makeReminder(record), false, {}, StoreFixture::now(), saturdaySunday,
                                         nullptr, {}, {}, {}};
        // Index 2 is the Priority entry, after Edit and Copy.
        const Entry priority = ReminderRowMenu::entries(context).at(2);
        // Five levels, and a value that matches none of them leaves every level unchecked.
        QCOMPARE(priority.children.size(), 5);
        for (const Entry &level : priority.children)
            QVERIFY(!level.checked);
    }

private:
    SharedSettingsFixture m_settings;
};

// QMenu is a widget, so the test needs a QApplication rather than a core application.
NVL_TEST_MAIN_WITH(QApplication, RowMenuWidgetsTest)
#include "tst_rowmenuwidgets.moc"
