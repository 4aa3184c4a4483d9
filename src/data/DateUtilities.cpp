#include "data/DateUtilities.h"

#include "data/Localization.h"
#include "platform/detect/LocalTime.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/LocalZone.h"

#include <QHash>

#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/reldatefmt.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>

#include <memory>

namespace {

QDateTime now()
{
    return Clock::shared().now().toLocalTime();
}

QString toQString(const icu::UnicodeString &text)
{
    return QString::fromUtf16(text.getBuffer(), text.length());
}

// The word for a day near today ("Tomorrow", "Übermorgen"), or empty when the language has none for it.
QString relativeDayName(const Locale &locale, qint64 days)
{
    static constexpr UDateDirection directions[] = {UDAT_DIRECTION_LAST_2, UDAT_DIRECTION_LAST, UDAT_DIRECTION_THIS,
                                                    UDAT_DIRECTION_NEXT, UDAT_DIRECTION_NEXT_2};
    if (days < -2 || days > 2)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const icu::RelativeDateTimeFormatter formatter(locale.icu(), nullptr, UDAT_STYLE_LONG,
                                                   UDISPCTX_CAPITALIZATION_FOR_BEGINNING_OF_SENTENCE, status);
    icu::UnicodeString text;
    formatter.format(directions[days + 2], UDAT_ABSOLUTE_DAY, text, status);
    return U_SUCCESS(status) ? toQString(text) : QString();
}

// ICU's Gregorian calendar counts days before October 1582 in the Julian calendar, the rest of the program (QDate,
// iCalendar) in the Gregorian one throughout: without the change date moved to the earliest moment, a date of year 1
// would come out two days off.
void useGregorianThroughout(icu::DateFormat &format)
{
    const icu::Calendar *calendar = format.getCalendar();
    if (!calendar || calendar->getDynamicClassID() != icu::GregorianCalendar::getStaticClassID())
        return;
    std::unique_ptr<icu::GregorianCalendar> gregorian(static_cast<icu::GregorianCalendar *>(calendar->clone()));
    UErrorCode status = U_ZERO_ERROR;
    gregorian->setGregorianChange(U_DATE_MIN, status);
    if (U_SUCCESS(status))
        format.adoptCalendar(gregorian.release());
}

QString formatted(std::unique_ptr<icu::DateFormat> format, const icu::TimeZone &zone, UDate instant)
{
    if (!format)
        return {};
    useGregorianThroughout(*format);
    format->setTimeZone(zone);
    icu::UnicodeString text;
    format->format(instant, text);
    return toQString(text);
}

std::unique_ptr<icu::DateFormat> timeFormat(const Locale &locale)
{
    const QString pattern = locale.bestPattern(u"jm"_qs);
    if (pattern.isEmpty())
        return std::unique_ptr<icu::DateFormat>(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort,
                                                                                    locale.icu()));
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(
        icu::UnicodeString(pattern.utf16(), int32_t(pattern.size())), locale.icu(), status);
    if (U_FAILURE(status))
        return nullptr;
    return format;
}

} // namespace

QDateTime dueMoment(const DateComponents &components)
{
    struct Converted
    {
        DateComponents components;
        const LocalZone *zone; // the system's zone it was read in, for components without a zone of their own
        QDateTime moment;
    };
    // Found by where the components live, kept only while they still read the same: a reminder edited or freed in
    // between gives other components at that place, and is converted anew.
    static QHash<const DateComponents *, Converted> converted;
    const LocalZone *zone = components.timeZone ? nullptr : &LocalZone::current();
    const auto known = converted.constFind(&components);
    if (known != converted.cend() && known->zone == zone && known->components == components)
        return known->moment;
    if (converted.size() > 1'000'000)
        converted.clear();
    const QDateTime moment = components.toDateTime();
    converted.insert(&components, {components, zone, moment});
    return moment;
}

DateComponents reminderDateComponents(const QDateTime &date, bool includeTime)
{
    return DateComponents::fromDateTime(date, includeTime);
}

QDateTime defaultReminderTime(const QDateTime &date)
{
    const QDateTime current = now();
    int hour = current.time().hour();
    if (current.addSecs(3600).date() == current.date())
        ++hour;
    // The hour is set on the wall clock, not added to midnight, so a day with a clock change keeps its hours.
    return wallclock::at(date.toLocalTime().date(), QTime(hour, 0), current);
}

QDateTime withTimeOfDay(const QDateTime &day, const QDateTime &time)
{
    const QTime wall = time.isValid() ? time.toLocalTime().time() : QTime(0, 0);
    const QDateTime localDay = day.toLocalTime();
    const QDateTime result = wallclock::at(localDay.date(), QTime(wall.hour(), wall.minute(), wall.second()),
                                           localDay);
    return result.isValid() ? result : day;
}

bool isDayBeforeYesterday(const QDateTime &date)
{
    return date.isValid() && date.toLocalTime().date() == now().date().addDays(-2);
}

QString relativeDescription(const QDateTime &date, bool withTime, bool relative)
{
    if (!date.isValid())
        return {};
    const QDateTime shown = date.toLocalTime();
    const Locale locale = appLocale();
    // The offset in force at that moment gives the system's wall time, whatever ICU takes for its own default zone.
    const icu::SimpleTimeZone zone(shown.offsetFromUtc() * 1000, icu::UnicodeString(u"local"));
    const auto instant = UDate(shown.toMSecsSinceEpoch());

    QString text = relative ? relativeDayName(locale, numberOfDaysBetween(now(), shown)) : QString();
    if (text.isEmpty()) {
        text = formatted(std::unique_ptr<icu::DateFormat>(
                             icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, locale.icu())),
                         zone, instant);
    }
    if (withTime)
        text += u", "_qs + formatted(timeFormat(locale), zone, instant);
    return text;
}

qint64 numberOfDaysBetween(const QDateTime &first, const QDateTime &second)
{
    if (!first.isValid() || !second.isValid())
        return 0;
    return first.toLocalTime().date().daysTo(second.toLocalTime().date());
}
