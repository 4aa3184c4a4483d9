/*
 * Builds a row's menu as a tree of plain Entry values, then turns that tree into a QMenu.
 * entries() fixes the order and calls the builders for the priority, list and due-date submenus.
 * Each child's trigger captures the reminder and the ReminderMenuActions pointer by value, and
 * does nothing when that pointer is null. populate() walks the tree recursively, escaping text,
 * adding icons and check marks, and wiring each QAction's triggered signal to its entry's trigger.
 * popup() fills a QMenu on the stack and hands it to the menu presenter.
 */
#include "popover/ReminderRowMenu.h"

#include "app/NamedColors.h"
#include "data/Localization.h"
#include "data/PreferenceEnums.h"
#include "data/ReminderProperties.h"
#include "platform/foundation/SystemVersion.h"
#include "popover/DueDateMenu.h"
#include "popover/PopoverSymbols.h"
#include "popover/ReminderMenuActions.h"
#include "platform/desktop/MenuPresenter.h"

#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace ReminderRowMenu {

namespace {

// What a row of the filter panel, at most 300 pixels wide, leaves for a name.
constexpr int nameWidth = 240;

// The text is looked up by localization key when the entry is built, so it is stored as a finished
// string.
Entry action(LocalizedKey key, const QString &symbol, std::function<void()> trigger)
{
    Entry entry;
    entry.text = nvlLocalized(key);
    entry.symbol = symbol;
    entry.trigger = std::move(trigger);
    return entry;
}

Entry toggle(const QString &text, bool checked, std::function<void()> trigger)
{
    Entry entry;
    entry.kind = Entry::Kind::toggle;
    entry.text = text;
    entry.checked = checked;
    entry.trigger = std::move(trigger);
    return entry;
}

Entry separator()
{
    Entry entry;
    entry.kind = Entry::Kind::separator;
    return entry;
}

Entry submenu(LocalizedKey key, const QString &symbol, QList<Entry> children)
{
    // A submenu starts as an action with an empty trigger; populate connects only its children,
    // never the submenu itself.
    Entry entry = action(key, symbol, {});
    entry.kind = Entry::Kind::submenu;
    entry.children = std::move(children);
    return entry;
}

Entry prioritySubmenu(const Context &c)
{
    const EKReminderPtr reminder = c.reminder;
    ReminderMenuActions *actions = c.actions;
    QList<Entry> children;
    // These are priority values as stored on the reminder: 9 is low, 5 medium and 1 high, listed
    // low to high. Priority 0 is none and gets its own entry after a separator. A reminder with
    // any other value, say 3, checks no entry.
    const std::pair<int, LocalizedKey> levels[] = {{9, LocalizedKey::editReminderPriorityLowOption},
                                                   {5, LocalizedKey::editReminderPriorityMediumOption},
                                                   {1, LocalizedKey::editReminderPriorityHighOption}};
    // Makes one closure per level, so each entry carries its own value.
    const auto set = [reminder, actions](int value) {
        return [reminder, actions, value] {
            if (actions)
                actions->setPriority(reminder, value);
        };
    };
    for (const auto &[value, key] : levels)
        children.append(toggle(nvlLocalized(key), reminder->priority() == value, set(value)));
    children.append(separator());
    children.append(toggle(nvlLocalized(LocalizedKey::editReminderPriorityNoneOption), reminder->priority() == 0,
                           set(0)));
    // The three-mark symbol is used only from system version 13 on; earlier versions get the
    // single mark.
    const QString symbol = SystemVersion::current() >= 13 ? u"exclamationmark.3"_qs : u"exclamationmark"_qs;
    return submenu(LocalizedKey::changeReminderPriorityMenuOption, symbol, children);
}

Entry listSubmenu(const Context &c)
{
    const EKReminderPtr reminder = c.reminder;
    ReminderMenuActions *actions = c.actions;
    const QString current = reminder->calendar() ? reminder->calendar()->calendarIdentifier() : QString();
    QList<Entry> children;
    for (const EKCalendarPtr &calendar : c.calendars) {
        Entry entry = toggle(calendar->title(), calendar->calendarIdentifier() == current, [reminder, actions, calendar] {
            if (actions)
                actions->moveReminder(reminder, calendar);
        });
        // populate turns the list colour into a dot icon, and cut makes it elide the title to
        // nameWidth pixels.
        entry.dotColor = calendar->color();
        entry.cut = true;
        children.append(entry);
    }
    return submenu(LocalizedKey::changeReminderListMenuOption, u"folder"_qs, children);
}

Entry dueDateSubmenu(const Context &c)
{
    const EKReminderPtr reminder = c.reminder;
    ReminderMenuActions *actions = c.actions;
    const QDateTime now = c.now;
    const QList<Qt::DayOfWeek> weekend = c.weekend;
    // The same now and weekend are captured into every trigger. Applying an option therefore uses
    // the moment the menu was built, not the moment the entry is chosen.
    const auto current = DueDateMenu::currentOption(dueDate(*reminder), now, weekend);
    QList<Entry> children;
    for (const DueDateMenu::ScheduleOption option : DueDateMenu::allOptions) {
        children.append(toggle(nvlLocalized(DueDateMenu::labelKey(option)), current == option,
                               [reminder, actions, option, now, weekend] {
                                   if (actions)
                                       actions->applyOption(reminder, option, now, weekend);
                               }));
    }
    children.append(separator());
    children.append(toggle(nvlLocalized(LocalizedKey::editReminderDueDateNoneOption), !hasDueDate(*reminder),
                           [reminder, actions] {
                               if (actions)
                                   actions->clearDueDate(reminder);
                           }));
    return submenu(LocalizedKey::changeReminderDueDateMenuOption, u"calendar"_qs, children);
}

QIcon dotIcon(const QColor &color, const QColor &background)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // An invalid colour falls back to the calendar default, and is then passed through
    // NamedColors::visibleOn with the menu's window colour.
    painter.setBrush(NamedColors::visibleOn(color.isValid() ? color : EKCalendar::defaultColor(), background));
    // This draws a 10-pixel circle centred in the 16-pixel pixmap, with 3 pixels left on each
    // side.
    painter.drawEllipse(QRectF(3, 3, 10, 10));
    return QIcon(pixmap);
}

} // namespace

QList<Entry> entries(const Context &context)
{
    QList<Entry> result;
    result.append(action(LocalizedKey::editReminderButton, u"pencil"_qs, context.edit));
    result.append(action(LocalizedKey::copyReminderButton, u"doc.on.doc"_qs, context.copy));
    result.append(prioritySubmenu(context));
    // A reminder with subtasks gets no list submenu, so its menu has one entry fewer.
    if (!context.hasChildren)
        result.append(listSubmenu(context));
    result.append(dueDateSubmenu(context));
    result.append(separator());
    result.append(action(LocalizedKey::removeReminderButton, u"trash"_qs, context.remove));
    return result;
}

void popup(const Context &context, const QPoint &globalPosition)
{
    // The menu lives on the stack, so popup returns only after it closes; the QMenu and every
    // connection made in populate end with it.
    QMenu menu;
    menu.setObjectName(u"reminderRowMenu"_qs);
    populate(&menu, entries(context));
    MenuPresenter::shared().popup(&menu, globalPosition);
}

QString menuText(const QString &text)
{
    QString escaped = text;
    // Doubling each '&' stops QMenu from reading it as a mnemonic marker. For example, "Q&A"
    // becomes "Q&&A" and shows as "Q&A".
    return escaped.replace(u'&', u"&&"_qs);
}

void populate(QMenu *menu, const QList<Entry> &entries)
{
    for (const Entry &entry : entries) {
        switch (entry.kind) {
        case Entry::Kind::separator:
            menu->addSeparator();
            break;
        case Entry::Kind::submenu: {
            // Submenu titles are escaped but never elided. addMenu parents the child menu to menu,
            // so the child is destroyed with it.
            QMenu *child = menu->addMenu(menuText(entry.text));
            if (!entry.symbol.isEmpty())
                child->setIcon(PopoverSymbols::tintedIcon(entry.symbol, menu->palette().color(QPalette::WindowText)));
            populate(child, entry.children);
            break;
        }
        case Entry::Kind::action:
        case Entry::Kind::toggle: {
            QAction *item = menu->addAction(
                menuText(entry.cut ? menu->fontMetrics().elidedText(entry.text, Qt::ElideRight, nameWidth) : entry.text));
            if (!entry.symbol.isEmpty())
                item->setIcon(PopoverSymbols::tintedIcon(entry.symbol, menu->palette().color(QPalette::WindowText)));
            // A dot colour replaces any symbol icon set just above it.
            if (entry.dotColor.isValid())
                item->setIcon(dotIcon(entry.dotColor, menu->palette().color(QPalette::Window)));
            if (entry.kind == Entry::Kind::toggle) {
                item->setCheckable(true);
                item->setChecked(entry.checked);
            }
            // A toggle applies its entry whatever its new state: choosing the checked one applies it again.
            const std::function<void()> trigger = entry.trigger;
            QObject::connect(item, &QAction::triggered, menu, [trigger] {
                if (trigger)
                    trigger();
            });
            break;
        }
        }
    }
}

} // namespace ReminderRowMenu
