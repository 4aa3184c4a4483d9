/*
 * Builds the filter panel's checkmark rows and the Upcoming submenu's rows from the current lists,
 * tags and choices, and turns each click into a new filter or setting. The toggles first compute
 * the new filter from the old one without side effects, then write the whole list back through
 * RemindersData in one setter call. The submenu choices write through UserPreferences. The
 * placement helpers share one clamp that keeps a rectangle of the given size inside the available
 * area.
 */
#include "popover/FilterPanelModel.h"

#include "data/RemindersData.h"
#include "data/UserPreferences.h"

#include <algorithm>

namespace FilterPanelModel {

// Lists come first, in the given order, then tags. A null calendar pointer is skipped and gives no
// row. A list row is selected when its identifier is in the calendar filter; a tag row is selected
// when the whole Tag compares equal to an entry of the tag filter.
QList<Row> rows(const QList<EKCalendarPtr> &calendars, const QList<Tag> &tags, const QStringList &calendarFilter,
                const QList<Tag> &tagFilter)
{
    QList<Row> result;
    for (const EKCalendarPtr &calendar : calendars) {
        if (!calendar)
            continue;
        const QString id = calendar->calendarIdentifier();
        result.append({Row::Kind::calendar, id, calendar->title(), calendar->color(), calendarFilter.contains(id)});
    }
    for (const Tag &tag : tags)
        result.append({Row::Kind::tag, tag.id, tag.name, QColor(), tagFilter.contains(tag)});
    return result;
}

QStringList toggledCalendar(const QStringList &filter, const QString &identifier)
{
    QStringList result = filter;
    // removeAll returns how many copies it took out, and zero means the identifier was absent, so
    // it is appended. Example: filter [a, b, a] toggled with a gives [b], and toggled again gives
    // [b, a].
    if (result.removeAll(identifier) == 0)
        result.append(identifier);
    return result;
}

QList<Tag> toggledTag(const QList<Tag> &filter, const Tag &tag)
{
    QList<Tag> result = filter;
    // The same rule as for lists, with Tag equality deciding which entries match.
    if (result.removeAll(tag) == 0)
        result.append(tag);
    return result;
}

void toggleCalendar(RemindersData &data, const QString &identifier)
{
    // Reads the current filter, toggles it and writes the result back, so each click is a single
    // setter call on the store.
    data.setCalendarIdentifiersFilter(toggledCalendar(data.calendarIdentifiersFilter(), identifier));
}

void toggleTag(RemindersData &data, const Tag &tag)
{
    data.setTagsFilter(toggledTag(data.tagsFilter(), tag));
}

// At most one row is checked. While showUpcoming is true, that is the window equal to current;
// otherwise it is only the trailing None row. Example: showUpcoming false with current week leaves
// week unchecked and None checked.
QList<IntervalRow> intervalRows(bool showUpcoming, ReminderInterval current)
{
    const std::pair<ReminderInterval, LocalizedKey> intervals[] = {
        {ReminderInterval::due, LocalizedKey::upcomingRemindersDueFilterOption},
        {ReminderInterval::today, LocalizedKey::upcomingRemindersTodayFilterOption},
        {ReminderInterval::week, LocalizedKey::upcomingRemindersInAWeekFilterOption},
        {ReminderInterval::month, LocalizedKey::upcomingRemindersInAMonthFilterOption},
        {ReminderInterval::all, LocalizedKey::upcomingRemindersAllFilterOption},
    };
    QList<IntervalRow> result;
    for (const auto &[interval, key] : intervals)
        result.append({interval, key, showUpcoming && current == interval});
    result.append({std::nullopt, LocalizedKey::upcomingRemindersNoneFilterOption, !showUpcoming});
    return result;
}

void selectInterval(UserPreferences &preferences, ReminderInterval interval)
{
    preferences.setShowUpcomingReminders(true);
    preferences.setUpcomingRemindersInterval(interval);
}

void selectNone(UserPreferences &preferences)
{
    // Only the on/off flag changes, and the stored interval is left as it is.
    preferences.setShowUpcomingReminders(false);
}

namespace {
// The lower bound first and the upper bound last, so a window larger than the screen keeps its far edge in.
int clampEdge(int value, int low, int high)
{
    return std::min(std::max(value, low), high);
}

QPoint clamped(const QRect &available, const QSize &size, int x, int y)
{
    // The upper bounds are the far edges minus the size, so the whole rectangle stays inside, not
    // just its origin. Example: available x 0 to 1000, width 300 and x 800 give 700.
    const int right = available.x() + available.width();
    const int bottom = available.y() + available.height();
    return {clampEdge(x, available.x(), right - size.width()), clampEdge(y, available.y(), bottom - size.height())};
}
} // namespace

QPoint panelOrigin(const QRect &available, const QSize &size, const QRect &anchor)
{
    // One pixel of gap under the anchor's bottom edge. Example: an anchor at y 20 with height 22
    // gives 43, and a panel 400 high fits below when 443 is within the available bottom.
    const int below = anchor.y() + anchor.height() + 1;
    const bool fitsBelow = below + size.height() <= available.y() + available.height();
    // Otherwise the panel's bottom sits one pixel above the anchor, and clamped pulls it down if
    // that runs past the top.
    const int y = fitsBelow ? below : anchor.y() - size.height() - 1;
    return clamped(available, size, anchor.x(), y);
}

int panelHeightLimit(const QRect &available, const QRect &anchor)
{
    // An empty anchor rectangle means there is no button to measure against.
    if (anchor.isEmpty())
        return available.height();
    constexpr int fewRows = 120;
    // Each room leaves out its 1-pixel gap. fewRows sets the floor at 120, or at the whole height
    // when the area is shorter. Example: available y 0 height 800 with an anchor at y 700 height
    // 30 gives below 69, above 699 and a limit of 699.
    const int below = available.y() + available.height() - (anchor.y() + anchor.height() + 1);
    const int above = anchor.y() - 1 - available.y();
    return std::max({below, above, std::min(fewRows, available.height())});
}

QPoint submenuOrigin(const QRect &available, const QSize &size, const QRect &parent)
{
    const int right = parent.x() + parent.width() + 1;
    // Mirrors panelOrigin sideways. When the submenu does not fit on the right, its right edge
    // goes one pixel left of the panel, and clamped settles any remaining overflow.
    const bool fitsRight = right + size.width() <= available.x() + available.width();
    const int x = fitsRight ? right : parent.x() - size.width() - 1;
    return clamped(available, size, x, parent.y());
}

} // namespace FilterPanelModel
