/*
 * Keeps one shared table from simplified list title to list, which updateShared rebuilds in full
 * from the store's lists. getCalendar looks words of a title up in that table, and
 * autoCompleteSuggestions completes from the titles in the order they were first seen.
 */
#include "editor/CalendarParser.h"

CalendarParser &CalendarParser::shared()
{
    static CalendarParser parser;
    return parser;
}

void CalendarParser::updateShared(const QList<EKCalendarPtr> &calendars)
{
    QHash<QString, EKCalendarPtr> byTitle;
    QStringList titles;
    // Null entries are skipped. A title that simplifies like an earlier one keeps that earlier
    // place in the title list.
    for (const EKCalendarPtr &calendar : calendars) {
        if (!calendar)
            continue;
        const QString key = simplifiedTitle(calendar->title());
        if (!byTitle.contains(key))
            titles.append(key);
        // Of two lists whose titles simplify alike, the later one in the store's order wins.
        byTitle.insert(key, calendar);
    }
    CalendarParser &parser = shared();
    parser.calendarsByTitle = std::move(byTitle);
    parser.simplifiedCalendarTitles = std::move(titles);
}

QString CalendarParser::simplifiedTitle(const QString &title)
{
    return title.toLower().replace(u' ', u'-');
}

std::optional<CalendarParser::TextCalendarResult> CalendarParser::getCalendar(const QString &text) const
{
    std::optional<TextCalendarResult> result;
    // Without any lists there is nothing to match, so the text is not scanned.
    if (calendarsByTitle.isEmpty())
        return result;
    forEachTitleWord(text, [&](QStringView word, TextRange range) {
        if (!isInitialCharacter(word.front()) || !smarttyping::startsWithTrigger(word, word.front()))
            return false;
        // The trigger is dropped and the rest lower-cased, so "@Groceries" finds "groceries"; a
        // title with spaces matches only its hyphenated form.
        const auto found = calendarsByTitle.constFind(word.sliced(1).toString().toLower());
        if (found == calendarsByTitle.cend())
            return false;
        result = TextCalendarResult{range, word.toString(), *found};
        return true;
    });
    return result;
}

QStringList CalendarParser::autoCompleteSuggestions(const QString &typed) const
{
    return smarttyping::completions(typed, simplifiedCalendarTitles);
}
