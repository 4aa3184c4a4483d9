#include "editor/TypedTime.h"

#include <algorithm>

namespace typedtime {

namespace {

enum class Half { none, am, pm };

QString withoutSpacesAndDots(const QString &text)
{
    QString result;
    for (const QChar c : text)
        if (!c.isSpace() && c != u'.')
            result.append(c.toLower());
    return result;
}

// The half of the day a trailing word names; nothing when the word names none.
std::optional<Half> halfNamed(const QString &word, const DayPeriods &periods)
{
    if (word.isEmpty())
        return Half::none;
    if (word == u"am" || word == u"a" || word == withoutSpacesAndDots(periods.am))
        return Half::am;
    if (word == u"pm" || word == u"p" || word == withoutSpacesAndDots(periods.pm))
        return Half::pm;
    return std::nullopt;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

std::optional<QTime> timeFromText(const QString &text, const DayPeriods &periods)
{
    // Spaces of every kind go (the field writes a narrow one before "AM"), and case does not count.
    QString s;
    for (const QChar c : text)
        if (!c.isSpace())
            s.append(c.toLower());
    if (s.endsWith(u"uhr"))
        s.chop(3);

    // What follows the last digit names the half of the day, or is an "h" ("9h"), or a separator left over ("9:").
    qsizetype end = s.size();
    while (end > 0 && !isDigit(s[end - 1]))
        --end;
    QString trailing = s.sliced(end);
    s.truncate(end);
    if (trailing == u"h" || trailing == u":" || trailing == u".")
        trailing.clear();
    const std::optional<Half> half = halfNamed(withoutSpacesAndDots(trailing), periods);
    if (!half || s.isEmpty())
        return std::nullopt;

    QString hours;
    QString minutes;
    const qsizetype separator = std::find_if(s.cbegin(), s.cend(), [](QChar c) { return !isDigit(c); }) - s.cbegin();
    if (separator < s.size()) {
        const QChar c = s[separator];
        if (c != u':' && c != u'.' && c != u'h')
            return std::nullopt;
        hours = s.first(separator);
        minutes = s.sliced(separator + 1);
        if (hours.isEmpty() || hours.size() > 2 || minutes.size() != 2
            || !std::all_of(minutes.cbegin(), minutes.cend(), isDigit))
            return std::nullopt;
    } else if (s.size() <= 2) {
        hours = s;
    } else if (s.size() <= 4) {
        hours = s.first(s.size() - 2);
        minutes = s.last(2);
    } else {
        return std::nullopt;
    }

    int hour = hours.toInt();
    const int minute = minutes.isEmpty() ? 0 : minutes.toInt();
    if (minute > 59 || hour > 23)
        return std::nullopt;
    switch (*half) {
    case Half::none: break;
    case Half::am:
        if (hour > 12)
            return std::nullopt;
        hour %= 12;
        break;
    case Half::pm:
        // "15:00 PM" says the same twice; "0 PM" is no time.
        if (hour == 0)
            return std::nullopt;
        if (hour < 12)
            hour += 12;
        break;
    }
    return QTime(hour, minute);
}

} // namespace typedtime
