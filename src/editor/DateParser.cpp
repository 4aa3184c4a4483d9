/*
 * Reads a title's date through the shared date detector and clock, then passes any result without
 * a written year through adjustedToFuture, which moves it forward when its rules call for it.
 */
#include "editor/DateParser.h"

#include "data/DateUtilities.h"
#include "data/Localization.h"
#include "platform/detect/DateDetector.h"
#include "platform/detect/LocalTime.h"
#include "platform/foundation/Clock.h"

DateParser &DateParser::shared()
{
    static DateParser parser;
    return parser;
}

std::optional<DateParser::DateParserResult> DateParser::getDate(const QString &text) const
{
    const auto found = DateDetector::shared().firstDate(text, Clock::shared().now(), appLocale());
    if (!found || !found->date.isValid())
        return std::nullopt;
    const TextRange range{found->location, found->length};
    // A detected range that does not fit the text leaves the phrase empty, so isSet() reports no
    // phrase while the date is still returned.
    const bool fits = range.location >= 0 && range.length >= 0 && range.end() <= text.size();
    DateParserResult result{found->date, found->hasTime, found->hasDate,
                            {range, fits ? text.sliced(range.location, range.length) : QString()}, found->endsDay};
    // A year the user wrote stays as written.
    return found->hasYear ? result : adjustedToFuture(result);
}

DateParser::DateParserResult DateParser::adjustedToFuture(DateParserResult result) const
{
    const QDateTime now = Clock::shared().now().toLocalTime();
    const QDateTime date = result.date.toLocalTime();
    if (date >= now)
        return result;
    const QDate day = date.date();
    // Today, yesterday and dates isDayBeforeYesterday accepts stay in the past as found.
    if (day == now.date() || day == now.date().addDays(-1) || isDayBeforeYesterday(date))
        return result;
    // Only dates in the current year move; a past date of an earlier year is returned unchanged.
    if (day.year() != now.date().year())
        return result;
    // If wallclock::at gives no valid time on next year's day, the date stays as found.
    const QDateTime nextYear = wallclock::at(day.addYears(1), date.time(), result.date);
    if (nextYear.isValid())
        result.date = nextYear;
    return result;
}
