/*
 * Holds the editable state of a new or stored reminder in one NvlReminderFields value. Setters
 * hand an edit of the fields to change, mostly applying a reminderrules function; publish swaps in
 * a new set of fields and emits one signal per property that differs. replaceNotes edits the notes
 * in place instead. makeFromReminder keeps the stored reminder as originalReminder, which
 * needsPrivateSave, dateChanged and recurrenceChanged compare against.
 */
#include "editor/NvlReminder.h"

#include "data/DateUtilities.h"
#include "data/ReminderProperties.h"
#include "data/TextUtilities.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/SystemVersion.h"

#include <QSet>

#include <algorithm>

namespace {

const QColor dateColor(0x3d, 0x7f, 0xe0);
const QColor priorityColor(0xe0, 0x44, 0x3e);
const QColor urgentColor(0x9b, 0x59, 0xd0);
const QColor flaggedColor(0xf0, 0x93, 0x2b);
const QColor tagColor = urgentColor;

// Tags match only in the same order with equal ids and names, so a rename or reorder counts as a
// change here, unlike samePart's id sets.
bool sameTags(const QList<Tag> &a, const QList<Tag> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const Tag &x, const Tag &y) { return x.id == y.id && x.name == y.name; });
}

QSet<QString> tagIds(const QList<Tag> &tags)
{
    QSet<QString> ids;
    for (const Tag &tag : tags)
        ids.insert(tag.id);
    return ids;
}

// A change to any parsed phrase, even just its range, means the highlights differ.
bool sameTextResults(const NvlReminderFields &a, const NvlReminderFields &b)
{
    return a.textDateResult == b.textDateResult && a.textCalendarResult == b.textCalendarResult
           && a.textPriorityResult == b.textPriorityResult && a.textUrgentResult == b.textUrgentResult
           && a.textFlaggedResult == b.textFlaggedResult && a.textTagResults == b.textTagResults;
}

} // namespace

NvlReminder::NvlReminder(QObject *parent) : QObject(parent)
{
    // The date is filled even without a due date, from the shared clock's now.
    m.date = defaultReminderTime(Clock::shared().now());
}

std::unique_ptr<NvlReminder> NvlReminder::makeNewReminder()
{
    return std::make_unique<NvlReminder>();
}

std::unique_ptr<NvlReminder> NvlReminder::makeFromReminder(const EKReminderPtr &reminder)
{
    auto copy = std::make_unique<NvlReminder>();
    if (!reminder)
        return copy;
    NvlReminderFields &f = copy->m;
    f.originalReminder = reminder;
    // A NUL counts as nothing, as everywhere the program shows a reminder (the save leaves it out in any case).
    f.title = withoutNul(reminder->title());
    f.notes = withoutNul(reminder->notes());
    // Without a stored due date, the date falls back to the default time for now.
    f.date = dueDate(*reminder).value_or(defaultReminderTime(Clock::shared().now()));
    f.hasDueDate = ::hasDueDate(*reminder);
    f.hasTime = ::hasTime(*reminder);
    f.recurrence = recurrenceOption(reminder->recurrenceRules());
    f.priority = reminder->priority();
    f.isFlagged = ::isFlagged(*reminder);
    // Urgency is read only when SystemVersion::isAtLeast(26) holds; otherwise it stays off, as
    // needsPrivateSave also assumes.
    f.isUrgent = SystemVersion::isAtLeast(26) && ::isUrgent(*reminder);
    f.calendar = reminder->calendar();
    f.calendarFallback = reminder->calendar();
    f.tags = ::tags(*reminder);
    // A DateTimeFallback is recorded only when the stored reminder has a due date or a time.
    if (f.hasDueDate || f.hasTime)
        f.dateTimeFallback = DateTimeFallback{f.hasDueDate, f.hasTime, f.date};
    return copy;
}

std::unique_ptr<NvlReminder> NvlReminder::clone() const
{
    auto copy = std::make_unique<NvlReminder>();
    copy->m = m;
    return copy;
}

bool NvlReminder::samePart(const NvlReminder &other, Part part) const
{
    const NvlReminderFields &o = other.m;
    switch (part) {
    case Part::title: return m.title == o.title;
    case Part::notes: return m.notes == o.notes;
    case Part::dueDate:
        // The date matters only with a due date: two reminders without one match whatever their
        // date fields hold.
        return m.hasDueDate == o.hasDueDate && m.hasTime == o.hasTime && (!m.hasDueDate || m.date == o.date);
    case Part::recurrence: return m.recurrence == o.recurrence;
    case Part::priority: return m.priority == o.priority;
    case Part::flag: return m.isFlagged == o.isFlagged;
    case Part::urgency: return m.isUrgent == o.isUrgent;
    // Tags compare as id sets, so order, duplicates and names do not matter here.
    case Part::tags: return tagIds(m.tags) == tagIds(o.tags);
    case Part::list:
        // Lists compare by identifier; two null calendars count as the same.
        return (m.calendar ? m.calendar->calendarIdentifier() : QString())
               == (o.calendar ? o.calendar->calendarIdentifier() : QString());
    }
    return true;
}

void NvlReminder::takePart(const NvlReminder &other, Part part)
{
    const NvlReminderFields &o = other.m;
    change([&](NvlReminderFields &f) {
        switch (part) {
        case Part::title: f.title = o.title; break;
        case Part::notes: f.notes = o.notes; break;
        case Part::dueDate:
            f.hasDueDate = o.hasDueDate;
            f.hasTime = o.hasTime;
            f.date = o.date;
            // The four date fields are copied together so they stay consistent with each other.
            f.dateTimeFallback = o.dateTimeFallback;
            break;
        case Part::recurrence: f.recurrence = o.recurrence; break;
        case Part::priority: f.priority = o.priority; break;
        case Part::flag: f.isFlagged = o.isFlagged; break;
        case Part::urgency: f.isUrgent = o.isUrgent; break;
        case Part::tags: f.tags = o.tags; break;
        case Part::list:
            f.calendar = o.calendar;
            f.calendarFallback = o.calendar;
            break;
        }
    });
}

void NvlReminder::suggestToday()
{
    change([](NvlReminderFields &f) {
        // Turns the due date on and records the current date and time flags as the fallback,
        // keeping the date value already held.
        f.hasDueDate = true;
        f.dateTimeFallback = DateTimeFallback{true, f.hasTime, f.date};
    });
}

void NvlReminder::setTitle(const QString &title)
{
    change([&](NvlReminderFields &f) { reminderrules::applyTitle(f, title); });
}

void NvlReminder::setNotes(const QString &notes)
{
    change([&](NvlReminderFields &f) { f.notes = notes; });
}

void NvlReminder::replaceNotes(qsizetype position, qsizetype removed, const QString &inserted)
{
    // Out-of-range arguments are clamped: position 50 on 10 characters of notes becomes 10 and
    // removed becomes 0.
    position = std::clamp<qsizetype>(position, 0, m.notes.size());
    removed = std::clamp<qsizetype>(removed, 0, m.notes.size() - position);
    // An edit that would leave the notes as they are emits nothing.
    if (QStringView(m.notes).sliced(position, removed) == inserted)
        return;
    // Not through change(): its copy of the fields would share the notes, and the edit would copy them whole.
    m.notes.replace(position, removed, inserted);
    // notesReplaced comes before notesChanged, the same order publish uses.
    Q_EMIT notesReplaced(position, removed, inserted.size());
    Q_EMIT notesChanged();
}

void NvlReminder::setPriority(int priority)
{
    change([&](NvlReminderFields &f) { f.priority = priority; });
}

void NvlReminder::setRecurrence(NvlRecurrenceOption recurrence)
{
    change([&](NvlReminderFields &f) { f.recurrence = recurrence; });
}

void NvlReminder::setDateByHand(const QDateTime &date)
{
    change([&](NvlReminderFields &f) { reminderrules::setDateByHand(f, date); });
}

void NvlReminder::setHasDueDateByHand(bool on)
{
    change([&](NvlReminderFields &f) { reminderrules::setHasDueDateByHand(f, on); });
}

void NvlReminder::setHasTimeByHand(bool on)
{
    change([&](NvlReminderFields &f) { reminderrules::setHasTimeByHand(f, on); });
}

void NvlReminder::setUrgentByHand(bool on)
{
    change([&](NvlReminderFields &f) { reminderrules::setUrgentByHand(f, on); });
}

void NvlReminder::setFlaggedByHand(bool on)
{
    change([&](NvlReminderFields &f) { reminderrules::setFlaggedByHand(f, on); });
}

void NvlReminder::setCalendar(const EKCalendarPtr &calendar)
{
    // A null calendar is ignored, so the list cannot be cleared this way.
    if (calendar)
        change([&](NvlReminderFields &f) { reminderrules::setCalendar(f, calendar); });
}

void NvlReminder::addTag(const QString &name)
{
    change([&](NvlReminderFields &f) { reminderrules::addTag(f, name); });
}

void NvlReminder::removeTag(const QString &name)
{
    change([&](NvlReminderFields &f) { reminderrules::removeTag(f, name); });
}

void NvlReminder::prepareToSave()
{
    // The stripped title is computed from the current fields before any text result is cleared.
    const QString title = titleWithoutParsedTokens();
    change([&](NvlReminderFields &f) {
        // The flag is set before applyTitle runs on the stripped title, so that rule sees it in
        // the fields it receives.
        f.isPreparingToSave = true;
        f.textDateResult = {};
        f.textCalendarResult = {};
        f.textPriorityResult = {};
        f.textUrgentResult = {};
        f.textFlaggedResult = {};
        f.textTagResults.clear();
        reminderrules::applyTitle(f, title);
    });
}

QList<HighlightedText> NvlReminder::highlightedTexts() const
{
    // Fixed entries come first and tags last, so a tag range overlapping another wins when the
    // field applies them in order.
    const EKCalendarPtr &typedList = m.textCalendarResult.calendar;
    QList<HighlightedText> texts{
        {m.textDateResult.range, dateColor},
        {m.textCalendarResult.range, typedList ? typedList->color() : QColor(Qt::white)},
        {m.textPriorityResult.range, priorityColor},
        {m.textUrgentResult.range, urgentColor},
        {m.textFlaggedResult.range, flaggedColor},
    };
    for (const TagParser::TextTagResult &r : m.textTagResults)
        texts.append({r.range, tagColor});
    return texts;
}

bool NvlReminder::needsPrivateSave() const
{
    const EKReminderPtr &stored = m.originalReminder;
    // A new reminder needs it for any tag, flag or urgency; a stored one only for a difference
    // from what it holds, with tags compared as id sets.
    if (!stored)
        return !m.tags.isEmpty() || m.isFlagged || m.isUrgent;
    return tagIds(m.tags) != tagIds(::tags(*stored)) || m.isFlagged != ::isFlagged(*stored)
           || (SystemVersion::isAtLeast(26) && m.isUrgent != ::isUrgent(*stored));
}

bool NvlReminder::dateChanged() const
{
    const EKReminderPtr &stored = m.originalReminder;
    if (!stored)
        return true;
    if (m.hasDueDate != ::hasDueDate(*stored) || m.hasTime != ::hasTime(*stored))
        return true;
    // Without a due date the date value is ignored, as in samePart.
    if (!m.hasDueDate)
        return false;
    const std::optional<QDateTime> storedDate = dueDate(*stored);
    // A stored reminder that reports a due date but yields no date value counts as changed.
    return !storedDate || *storedDate != m.date;
}

bool NvlReminder::recurrenceChanged() const
{
    if (!m.originalReminder)
        return m.recurrence != NvlRecurrenceOption::none;
    return m.recurrence != recurrenceOption(m.originalReminder->recurrenceRules());
}

void NvlReminder::publish(NvlReminderFields next)
{
    // old keeps the previous fields for comparison; signals fire after m already holds the new
    // values, so handlers read the new state.
    const NvlReminderFields old = std::exchange(m, std::move(next));
    if (old.title != m.title)
        Q_EMIT titleChanged();
    if (old.notes != m.notes) {
        // A whole-fields change reports the notes as all old text replaced by all new text.
        Q_EMIT notesReplaced(0, old.notes.size(), m.notes.size());
        Q_EMIT notesChanged();
    }
    if (old.date != m.date)
        Q_EMIT dateValueChanged();
    if (old.hasDueDate != m.hasDueDate)
        Q_EMIT hasDueDateChanged();
    if (old.hasTime != m.hasTime)
        Q_EMIT hasTimeChanged();
    if (old.recurrence != m.recurrence)
        Q_EMIT recurrenceValueChanged();
    if (old.priority != m.priority)
        Q_EMIT priorityChanged();
    if (old.isFlagged != m.isFlagged)
        Q_EMIT isFlaggedChanged();
    if (old.isUrgent != m.isUrgent)
        Q_EMIT isUrgentChanged();
    // Order matters here, so a reorder emits tagsChanged though samePart would call the tags the
    // same.
    if (!sameTags(old.tags, m.tags))
        Q_EMIT tagsChanged();
    // Uses EKCalendarPtr's own ==, not the identifier check samePart makes.
    if (old.calendar != m.calendar)
        Q_EMIT calendarChanged();
    if (!sameTextResults(old, m))
        Q_EMIT highlightedTextsChanged();
}
