#pragma once

#include "data/RecurrenceOption.h"
#include "data/Tag.h"
#include "editor/CalendarParser.h"
#include "editor/DateParser.h"
#include "editor/TagParser.h"
#include "editor/TokenParsers.h"
#include "platform/calendarstore/EKReminder.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The due-date state last chosen without typing; it comes back when a typed date phrase disappears.
struct DateTimeFallback
{
    bool hasDueDate = false;
    bool hasTime = false;
    QDateTime date;
};

// Everything the reminder form edits, with the smart-typing results of the current title. The rules below keep
// three relations: what turns the time on turns the due date on; what turns the due date off turns the time and
// urgency off; what turns urgency on turns the time on.
struct NvlReminderFields
{
    EKReminderPtr originalReminder;
    bool isPreparingToSave = false;
    std::optional<DateTimeFallback> dateTimeFallback;
    EKCalendarPtr calendarFallback;
    QString title;
    QString notes;
    QDateTime date;
    bool hasDueDate = false;
    bool hasTime = false;
    NvlRecurrenceOption recurrence = NvlRecurrenceOption::none;
    int priority = 0;
    bool isFlagged = false;
    bool isUrgent = false;
    QList<Tag> tags;
    EKCalendarPtr calendar;
    DateParser::TextDateResult textDateResult;
    CalendarParser::TextCalendarResult textCalendarResult;
    PriorityParser::PriorityParserResult textPriorityResult;
    UrgentParser::UrgentParserResult textUrgentResult;
    FlaggedParser::FlaggedParserResult textFlaggedResult;
    QList<TagParser::TextTagResult> textTagResults;
};

namespace reminderrules {

// A new title: every smart-typing rule over the whole title, in the order date, list, priority, urgent, flag,
// tags; none while the save routine sets the final title.
void applyTitle(NvlReminderFields &f, const QString &title);

void updateDateFromText(NvlReminderFields &f, const QString &title);
void updateCalendarFromText(NvlReminderFields &f, const QString &title);
void updatePriorityFromText(NvlReminderFields &f, const QString &title);
void updateUrgentFromText(NvlReminderFields &f, const QString &title);
void updateFlaggedFromText(NvlReminderFields &f, const QString &title);
void updateTagsFromText(NvlReminderFields &f, const QString &title);
void restoreDateFallback(NvlReminderFields &f);

void setDateByHand(NvlReminderFields &f, const QDateTime &date);
void setHasDueDateByHand(NvlReminderFields &f, bool on);
void setHasTimeByHand(NvlReminderFields &f, bool on);
void setUrgentByHand(NvlReminderFields &f, bool on);
void setFlaggedByHand(NvlReminderFields &f, bool on);
void setCalendar(NvlReminderFields &f, const EKCalendarPtr &calendar);
void addTag(NvlReminderFields &f, const QString &name);
void removeTag(NvlReminderFields &f, const QString &name);

// The title without the recognised words, each character cut at most once; the spaces and tabs around a cut word
// become one, and those at both ends are trimmed.
QString titleWithoutParsedTokens(const NvlReminderFields &f);

} // namespace reminderrules
