#pragma once

#include "platform/calendarstore/EKCalendar.h"
#include "platform/calendarstore/EKReminder.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class QMenu;
class QPoint;
class QWidget;
class ReminderMenuActions;

// The entries of a row's menu (Edit, Copy, Priority, List, Due date, Remove) as plain values, and their QMenu.
namespace ReminderRowMenu {

struct Entry
{
    enum class Kind { action, toggle, submenu, separator };
    Kind kind = Kind::action;
    QString text;        // user text stays literal: the QMenu gets it with '&' doubled
    QString symbol;      // an icon name of the symbol set; empty for none
    QColor dotColor;     // a list's coloured dot; invalid for none
    bool cut = false;    // a name: on one line, cut at its end where it is wider than a filter panel's row
    bool checked = false;
    std::function<void()> trigger;
    QList<Entry> children;
};

struct Context
{
    EKReminderPtr reminder;
    bool hasChildren = false;
    QList<EKCalendarPtr> calendars;
    QDateTime now;
    QList<Qt::DayOfWeek> weekend;
    ReminderMenuActions *actions = nullptr;
    std::function<void()> edit;
    std::function<void()> copy;
    std::function<void()> remove;
};

// The entries in menu order; the list submenu is left out for a reminder with subtasks.
QList<Entry> entries(const Context &context);

// Fills `menu` with the entries (submenus become child menus of it).
void populate(QMenu *menu, const QList<Entry> &entries);
// Shows the row's menu at a point of the screen (through the program's menu presenter) and returns once it closed.
void popup(const Context &context, const QPoint &globalPosition);
// Menu text of user text: '&' doubled so it shows as itself and makes no shortcut.
QString menuText(const QString &text);

} // namespace ReminderRowMenu
