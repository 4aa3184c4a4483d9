/*
 * Applies the smart-typing parsers' results and the form's own choices to NvlReminderFields.
 * applyTitle runs each update…FromText rule over the whole title in a fixed order. Each rule
 * stores its text…Result, the matched range, which both marks the value as typed and tells
 * titleWithoutParsedTokens what to cut. For priority, urgency and flag, a set value with no text
 * result counts as chosen by hand and the parser leaves it alone. The by-hand setters record
 * dateTimeFallback and calendarFallback, which come back when a typed date or list word
 * disappears.
 */
#include "editor/NvlReminderFields.h"

#include "data/DateUtilities.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/SystemVersion.h"

#include <QSet>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace reminderrules {

namespace {

bool urgencyExists()
{
    // Below version 26 applyTitle never runs the urgent rule, so a typed urgent word is neither
    // recognised nor cut.
    return SystemVersion::isAtLeast(26);
}

void turnTimeOnAtDefaultTime(NvlReminderFields &f)
{
    // Keeps the fields' rule that urgency implies a time and a time implies a due date.
    f.hasDueDate = true;
    f.hasTime = true;
    f.date = defaultReminderTime(f.date);
}

bool hasTagId(const QList<Tag> &tags, const QString &id)
{
    return std::any_of(tags.cbegin(), tags.cend(), [&](const Tag &tag) { return tag.id == id; });
}

// The brackets that a cut may leave empty: "call mom (tomorrow)" is saved as "call mom", not "call mom ()".
constexpr std::pair<char16_t, char16_t> brackets[] = {{u'(', u')'}, {u'[', u']'}};

// The closing bracket of an opening one; a null character for anything else.
QChar closingBracketOf(QChar c)
{
    for (const auto &[open, close] : brackets) {
        if (c == open)
            return close;
    }
    return {};
}

bool isClosingBracket(QChar c)
{
    return std::any_of(std::begin(brackets), std::end(brackets), [c](const auto &pair) { return c == pair.second; });
}

// A pair of brackets that holds nothing but cut characters and blanks is cut too, inner pairs first.
void cutEmptiedBrackets(const QString &title, QList<bool> &cut)
{
    // Scanning opening brackets from the right cuts inner pairs first, so in "a ((b))" with b cut
    // the outer pair then sees only cut characters and is cut too.
    for (qsizetype open = title.size() - 1; open >= 0; --open) {
        const QChar closing = closingBracketOf(title[open]);
        // A bracket already inside a recognised range was cut with its word, so it is not examined
        // again.
        if (closing.isNull() || cut[open])
            continue;
        bool anyCut = false;
        qsizetype close = open + 1;
        // Only cut characters and blanks may lie between the pair, and at least one must be cut: a
        // "()" the user typed around nothing stays.
        for (; close < title.size() && (cut[close] || smarttyping::isSpaceOrTab(title[close])); ++close)
            anyCut = anyCut || cut[close];
        if (anyCut && close < title.size() && title[close] == closing)
            cut[open] = cut[close] = true;
    }
}

} // namespace

void applyTitle(NvlReminderFields &f, const QString &title)
{
    // During a save the final title is set as given, without being parsed again.
    if (!f.isPreparingToSave) {
        updateDateFromText(f, title);
        updateCalendarFromText(f, title);
        updatePriorityFromText(f, title);
        // The urgent rule reads the time that the date rule has just set.
        if (urgencyExists())
            updateUrgentFromText(f, title);
        updateFlaggedFromText(f, title);
        updateTagsFromText(f, title);
    }
    f.title = title;
}

void updateDateFromText(NvlReminderFields &f, const QString &title)
{
    const auto r = DateParser::shared().getDate(title);
    if (!r) {
        // The fallback comes back only if the previous title held a date phrase, so a date chosen
        // by hand survives titles that never had one.
        if (f.textDateResult.isSet()) {
            restoreDateFallback(f);
            f.textDateResult = {};
        }
        return;
    }
    f.hasDueDate = true;
    const auto &fallback = f.dateTimeFallback;
    // A phrase with both date and time wins outright; a date alone keeps a time chosen by hand,
    // otherwise it clears the time and, with it, urgency.
    if (r->hasDate && r->hasTime) {
        f.hasTime = true;
        f.date = r->date;
    } else if (r->hasDate) {
        if (fallback && fallback->hasTime) {
            f.hasTime = true;
            f.date = withTimeOfDay(r->date, fallback->date);
        } else {
            f.hasTime = false;
            f.isUrgent = false;
            f.date = r->date;
        }
    } else if (r->hasTime) {
        f.hasTime = true;
        // For example, with a day chosen by hand, "until midnight" gives the next day at the
        // parsed time.
        if (fallback && fallback->hasDueDate) // "until midnight" ends the day chosen by hand
            f.date = withTimeOfDay(r->endsDay ? fallback->date.addDays(1) : fallback->date, r->date);
        else
            f.date = r->date;
    }
    f.textDateResult = r->textDateResult;
}

void updateCalendarFromText(NvlReminderFields &f, const QString &title)
{
    // A typed list wins even over one chosen by hand; that choice waits in calendarFallback.
    if (const auto r = CalendarParser::shared().getCalendar(title)) {
        f.calendar = r->calendar;
        f.textCalendarResult = *r;
        return;
    }
    // Without a list chosen by hand the typed list stays.
    if (f.textCalendarResult.isSet() && f.calendarFallback)
        f.calendar = f.calendarFallback;
    f.textCalendarResult = {};
}

void updatePriorityFromText(NvlReminderFields &f, const QString &title)
{
    // A nonzero priority with no typed range was picked in the form; deleting a typed priority
    // word resets the value to 0.
    if (f.priority != 0 && !f.textPriorityResult.isSet())
        return; // chosen by hand
    const auto r = PriorityParser::getPriority(title);
    f.textPriorityResult = r.value_or(PriorityParser::PriorityParserResult{});
    f.priority = r ? r->priority : 0;
}

void updateUrgentFromText(NvlReminderFields &f, const QString &title)
{
    if (f.isUrgent && !f.textUrgentResult.isSet())
        return;
    const auto r = UrgentParser::getUrgent(title);
    if (!r) {
        f.textUrgentResult = {};
        f.isUrgent = false;
        return;
    }
    f.isUrgent = true;
    // Urgency needs a time, so one is turned on at the default time.
    if (!f.hasTime)
        turnTimeOnAtDefaultTime(f);
    f.textUrgentResult = *r;
}

void updateFlaggedFromText(NvlReminderFields &f, const QString &title)
{
    if (f.isFlagged && !f.textFlaggedResult.isSet())
        return;
    const auto r = FlaggedParser::getFlagged(title);
    f.textFlaggedResult = r.value_or(FlaggedParser::FlaggedParserResult{});
    f.isFlagged = r.has_value();
}

void updateTagsFromText(NvlReminderFields &f, const QString &title)
{
    const QList<TagParser::TextTagResult> results = TagParser::shared().getTags(title);
    // A tag typed twice appears once, at its first place.
    QList<Tag> fresh; // one per id, in title order
    QSet<QString> freshIds;
    for (const TagParser::TextTagResult &r : results) {
        if (!freshIds.contains(r.tag.id)) {
            freshIds.insert(r.tag.id);
            fresh.append(r.tag);
        }
    }
    QStringList removed;
    // Ids the previous title held that the new one lacks.
    for (const TagParser::TextTagResult &r : std::as_const(f.textTagResults)) {
        if (!freshIds.contains(r.tag.id) && !removed.contains(r.tag.id))
            removed.append(r.tag.id);
    }
    QList<Tag> added;
    for (const Tag &tag : std::as_const(fresh)) {
        if (!hasTagId(f.tags, tag.id))
            added.append(tag);
    }
    f.textTagResults = results;

    // One more letter typed into a tag word keeps the tag's place.
    if (removed.size() == 1 && added.size() == 1) {
        const QString &gone = removed.first();
        const auto it = std::find_if(f.tags.begin(), f.tags.end(), [&](const Tag &tag) { return tag.id == gone; });
        if (it != f.tags.end())
            *it = added.first();
    }
    f.tags.removeIf([&](const Tag &tag) { return removed.contains(tag.id); });
    for (const Tag &tag : std::as_const(fresh))
        addTag(f, tag.name);
}

void restoreDateFallback(NvlReminderFields &f)
{
    // With no fallback the date fields reset and recurrence and urgency are cleared, since neither
    // may outlive the due date.
    if (!f.dateTimeFallback) {
        f.hasDueDate = false;
        f.hasTime = false;
        f.date = defaultReminderTime(Clock::shared().now());
        f.recurrence = NvlRecurrenceOption::none;
        f.isUrgent = false;
        return;
    }
    const DateTimeFallback fallback = *f.dateTimeFallback;
    f.hasDueDate = fallback.hasDueDate;
    f.hasTime = fallback.hasTime;
    f.date = fallback.date;
    if (!fallback.hasDueDate)
        f.recurrence = NvlRecurrenceOption::none;
    if (!fallback.hasDueDate || !fallback.hasTime)
        f.isUrgent = false;
}

void setDateByHand(NvlReminderFields &f, const QDateTime &date)
{
    f.date = date;
    f.textDateResult = {};
    // A date picked while both switches are off leaves no fallback, so a vanished phrase returns
    // to no due date.
    if (f.hasDueDate || f.hasTime)
        f.dateTimeFallback = DateTimeFallback{f.hasDueDate, f.hasTime, date};
    else
        f.dateTimeFallback.reset();
}

void setHasDueDateByHand(NvlReminderFields &f, bool on)
{
    f.hasDueDate = on;
    if (on) {
        f.dateTimeFallback = DateTimeFallback{true, f.hasTime, f.date};
        return;
    }
    // Turning the due date off also turns off what depends on it and forgets the typed date, so it
    // cannot come back.
    f.hasTime = false;
    f.recurrence = NvlRecurrenceOption::none;
    f.isUrgent = false;
    f.textDateResult = {};
    f.dateTimeFallback.reset();
}

void setHasTimeByHand(NvlReminderFields &f, bool on)
{
    f.hasTime = on;
    if (on) {
        // The date moves to the default time before the fallback records it.
        f.date = defaultReminderTime(f.date);
        f.hasDueDate = true;
        f.dateTimeFallback = DateTimeFallback{true, true, f.date};
        return;
    }
    f.isUrgent = false;
    if (f.hasDueDate)
        f.dateTimeFallback = DateTimeFallback{true, false, f.date};
    else
        f.dateTimeFallback.reset();
}

void setUrgentByHand(NvlReminderFields &f, bool on)
{
    f.isUrgent = on;
    if (!on) {
        f.textUrgentResult = {};
    } else if (!f.hasTime) {
        turnTimeOnAtDefaultTime(f);
        f.dateTimeFallback = DateTimeFallback{true, true, f.date};
    }
}

void setFlaggedByHand(NvlReminderFields &f, bool on)
{
    f.isFlagged = on;
    if (!on)
        f.textFlaggedResult = {};
}

void setCalendar(NvlReminderFields &f, const EKCalendarPtr &calendar)
{
    f.calendar = calendar;
    f.calendarFallback = calendar;
    const EKCalendarPtr &typed = f.textCalendarResult.calendar;
    // The typed range stays only when it names the same list, so the word is still cut; for any
    // other list, removing the word later changes nothing.
    if (!typed || !calendar || typed->calendarIdentifier() != calendar->calendarIdentifier())
        f.textCalendarResult = {};
}

void addTag(NvlReminderFields &f, const QString &name)
{
    const QString cleaned = TagParser::cleanedName(name);
    // A name that cleans to nothing adds no tag.
    if (cleaned.isEmpty())
        return;
    const Tag tag = Tag::fromName(TagParser::shared().canonicalName(cleaned));
    // Deduplicated by id, so repeated names add one tag.
    if (!hasTagId(f.tags, tag.id))
        f.tags.append(tag);
}

void removeTag(NvlReminderFields &f, const QString &name)
{
    const QString id = name.toLower();
    f.tags.removeIf([&](const Tag &tag) { return tag.id == id; });
    // Dropping the typed result too means the tag word stays in the saved title instead of being
    // cut.
    f.textTagResults.removeIf([&](const TagParser::TextTagResult &r) { return r.tag.id == id; });
}

QString titleWithoutParsedTokens(const NvlReminderFields &f)
{
    QList<TextRange> ranges{f.textPriorityResult.range, f.textUrgentResult.range, f.textFlaggedResult.range,
                            f.textCalendarResult.range, f.textDateResult.range};
    for (const TagParser::TextTagResult &r : f.textTagResults)
        ranges.append(r.range);

    // Marking rather than cutting one range after another: overlapping ranges (a date phrase reaching into a
    // tag word) must not cut away the words that follow them.
    const QString &title = f.title;
    QList<bool> cut(title.size(), false);
    for (const TextRange &range : std::as_const(ranges)) {
        // Empty ranges, and ranges that no longer fit the title, are skipped.
        if (range.length <= 0 || range.location < 0 || range.end() > title.size())
            continue;
        std::fill(cut.begin() + range.location, cut.begin() + range.end(), true);
    }
    cutEmptiedBrackets(title, cut);
    // A run of cut characters and blanks becomes its first blank, so a word taken from between two others leaves
    // one space, though none inside a bracket ("(due tomorrow)" keeps "(due)"); blanks that no cut touches stay as
    // typed.
    QString kept;
    kept.reserve(title.size());
    for (qsizetype i = 0; i < title.size();) {
        if (!cut[i] && !smarttyping::isSpaceOrTab(title[i])) {
            kept.append(title[i++]);
            continue;
        }
        const qsizetype start = i;
        bool anyCut = false;
        std::optional<QChar> blank;
        for (; i < title.size() && (cut[i] || smarttyping::isSpaceOrTab(title[i])); ++i) {
            if (cut[i])
                anyCut = true;
            else if (!blank)
                blank = title[i];
        }
        // No blank is kept right after an opening bracket or right before a closing one.
        const bool insideBracket = (!kept.isEmpty() && !closingBracketOf(kept.back()).isNull())
                                   || (i < title.size() && isClosingBracket(title[i]));
        // A run of blanks with nothing cut is kept exactly as typed.
        if (!anyCut)
            kept.append(QStringView(title).sliced(start, i - start));
        else if (blank && !insideBracket)
            kept.append(*blank);
    }
    // A cut at either end can leave blanks there, which are trimmed.
    return smarttyping::trimmedSpacesAndTabs(kept);
}

} // namespace reminderrules
