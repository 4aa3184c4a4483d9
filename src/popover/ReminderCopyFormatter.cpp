/*
 * Builds the text a reminder is copied as. copyValues() turns a reminder into one text per field.
 * copyText() keeps the enabled, non-empty fields in the layout's order. copyToPasteboard() runs
 * both with the user's preferences and writes the clipboard. sampleCopyText() feeds copyText()
 * fixed sample values, so the settings can preview a layout without any reminder.
 */
#include "popover/ReminderCopyFormatter.h"

#include "data/DateUtilities.h"
#include "data/Localization.h"
#include "data/ReminderProperties.h"
#include "data/TextUtilities.h"
#include "data/UserPreferences.h"
#include "platform/calendarstore/EKReminder.h"
#include "platform/foundation/Clock.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>

namespace ReminderCopyFormatter {

namespace {

QString priorityText(int priority)
{
    // Priority 0 gives the empty text, which copyText() leaves out. Priorities 1, 5 and 9 give
    // high, medium and low. Any other value gives the text of the none option, and so still makes
    // a line.
    switch (priority) {
    case 0: return {};
    case 1: return nvlLocalized(LocalizedKey::editReminderPriorityHighOption);
    case 5: return nvlLocalized(LocalizedKey::editReminderPriorityMediumOption);
    case 9: return nvlLocalized(LocalizedKey::editReminderPriorityLowOption);
    default: return nvlLocalized(LocalizedKey::editReminderPriorityNoneOption);
    }
}

// Tomorrow at 15:00 in the system's time zone; tomorrow at this time when 15:00 does not exist that day.
QDateTime sampleDueDate()
{
    // Example: at 10:20 on a Monday the sample is Tuesday at 15:00. Tuesday at 10:20 is used only
    // when 15:00 makes no valid time in that zone.
    const QDateTime tomorrow = Clock::shared().now().toLocalTime().addDays(1);
    const QDateTime atThree(tomorrow.date(), QTime(15, 0), tomorrow.timeZone());
    return atThree.isValid() ? atThree : tomorrow;
}

// Dates and times as plain text: the locale's narrow no-break space before "PM" and its kin show as "?" where the
// clipboard is read as Latin text.
QString withPlainSpaces(QString text)
{
    for (QChar &c : text) {
        // Every Unicode space separator becomes U+0020, including no-break and narrow no-break
        // spaces. Line and paragraph separators belong to other categories and stay as they are.
        if (c.category() == QChar::Separator_Space)
            c = u' ';
    }
    return text;
}

} // namespace

CopyValues copyValues(const EKReminder &reminder)
{
    CopyValues values;
    values[CopyProperty::title] = withoutNul(reminder.title());
    values[CopyProperty::notes] = withoutNul(reminder.notes());
    const std::optional<QDateTime> due = dueDate(reminder);
    // A reminder without a due date gives the empty text, so no date line appears; hasTime()
    // decides whether the time is described.
    values[CopyProperty::date] = due ? withPlainSpaces(relativeDescription(*due, hasTime(reminder), false)) : QString();
    values[CopyProperty::priority] = priorityText(reminder.priority());
    // A reminder without a calendar gives no list line.
    values[CopyProperty::list] = reminder.calendar() ? withoutNul(reminder.calendar()->title()) : QString();
    const std::optional<QUrl> url = attachedURL(reminder);
    values[CopyProperty::url] = url ? url->toString(QUrl::FullyEncoded) : QString();
    QStringList tagTexts;
    for (const Tag &tag : tags(reminder))
        tagTexts << u'#' + withoutNul(tag.name);
    values[CopyProperty::tags] = tagTexts.join(u' ');
    return values;
}

QString copyText(const QList<CopyPropertyOption> &options, const CopyValues &values, bool includeNames)
{
    QStringList lines;
    for (const CopyPropertyOption &option : options) {
        if (!option.isEnabled)
            continue;
        // A property missing from the map reads as the empty text and is skipped like an empty
        // one.
        const QString text = values.value(option.property);
        if (text.isEmpty())
            continue;
        // Example: title "Call" and list "Home" enabled in that order give two lines. With names,
        // each line is the localized property name, ": " and the value; without names, the lines
        // are just "Call" and "Home".
        lines << (includeNames ? localizedName(option.property) + u": " + text : text);
    }
    return lines.join(u'\n');
}

QString sampleCopyText(const QList<CopyPropertyOption> &options, bool includeNames)
{
    const CopyValues values{
        {CopyProperty::title, nvlLocalized(LocalizedKey::copySampleTitle)},
        {CopyProperty::notes, nvlLocalized(LocalizedKey::copySampleNotes)},
        {CopyProperty::date, withPlainSpaces(relativeDescription(sampleDueDate(), true, false))},
        {CopyProperty::priority, nvlLocalized(LocalizedKey::editReminderPriorityHighOption)},
        {CopyProperty::list, nvlLocalized(LocalizedKey::copySampleList)},
        {CopyProperty::url, QString::fromUtf16(sampleUrl)},
        {CopyProperty::tags, nvlLocalized(LocalizedKey::copySampleTags)},
    };
    return copyText(options, values, includeNames);
}

bool copyToPasteboard(const EKReminder &reminder)
{
    const UserPreferences &preferences = UserPreferences::shared();
    // No NUL reaches the clipboard (other programs read it as the text's end): copyValues() takes it out of every
    // user text, and the link is percent-encoded.
    const QString text =
        copyText(preferences.copyPropertyOptions(), copyValues(reminder), preferences.copyIncludePropertyNames());
    // An empty result returns before the clipboard is touched, so it keeps what it held.
    if (text.isEmpty())
        return false;
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    return true;
}

} // namespace ReminderCopyFormatter
