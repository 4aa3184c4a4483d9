#pragma once

#include "data/LocalizedKey.h"
#include "data/PreferenceEnums.h"
#include "data/Tag.h"
#include "platform/calendarstore/EKCalendar.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class RemindersData;
class UserPreferences;

// What the filter panel and its Upcoming submenu show and what their rows change. Choices are written at once
// through the store and the settings, which keep them across restarts.
namespace FilterPanelModel {

// One checkmark row of the panel: a list (with its colour) or a tag.
struct Row
{
    enum class Kind { calendar, tag };
    Kind kind = Kind::calendar;
    QString id;
    QString title;
    QColor color;   // a list's dot; invalid for a tag
    bool isSelected = false;

    friend bool operator==(const Row &, const Row &) = default;
};

QList<Row> rows(const QList<EKCalendarPtr> &calendars, const QList<Tag> &tags, const QStringList &calendarFilter,
                const QList<Tag> &tagFilter);

// The filter with the identifier turned off when it is in it (every copy of it, so a filter that holds it twice
// turns it off with one click), else with it added at the end.
QStringList toggledCalendar(const QStringList &filter, const QString &identifier);
QList<Tag> toggledTag(const QList<Tag> &filter, const Tag &tag);

void toggleCalendar(RemindersData &data, const QString &identifier);
void toggleTag(RemindersData &data, const Tag &tag);

// The submenu: the five windows, then None.
struct IntervalRow
{
    std::optional<ReminderInterval> interval;   // none: the None row
    LocalizedKey key;
    bool isSelected = false;
};
QList<IntervalRow> intervalRows(bool showUpcoming, ReminderInterval current);
// Turns the upcoming section on and shows the window; nothing turns it off.
void selectInterval(UserPreferences &preferences, ReminderInterval interval);
void selectNone(UserPreferences &preferences);

// Where the panel goes, in screen coordinates (y grows downward): its left edge on the button's, 1 below the
// button, above it when it does not fit below; kept inside `available`, the right and bottom edges winning when it
// is larger than the screen.
QPoint panelOrigin(const QRect &available, const QSize &size, const QRect &anchor);
// The tallest the panel may be: the larger of the rooms below and above the button (the whole of `available`
// without a button), never less than a few rows; taller content scrolls inside the panel.
int panelHeightLimit(const QRect &available, const QRect &anchor);
// The submenu: 1 to the right of the panel, else 1 to its left; tops aligned; kept inside `available` likewise.
QPoint submenuOrigin(const QRect &available, const QSize &size, const QRect &parent);

} // namespace FilterPanelModel
