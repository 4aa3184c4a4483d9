#pragma once

#include "data/PreferenceEnums.h"
#include "data/ReminderItem.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The settings that change what a row shows.
struct RowSettings
{
    bool showNotes = false;
};

// The due-date line of a row.
struct DateLine
{
    QString description;
    bool isExpired = false;  // drawn in red
    bool isUrgent = false;   // the alarm symbol before the date
    bool hasRecurrenceRules = false;
    // The interval of the one simple rule; empty for several or a complex one.
    QString recurrenceText;

    friend bool operator==(const DateLine &, const DateLine &) = default;
};

// What one reminder row shows, worked out at one moment.
struct ReminderRowModel
{
    // A row lays out this much of a title at most, more than fills the largest popover; a longer one is cut with an
    // ellipsis (the form and the file keep it whole). A megabyte would hold the popover for seconds.
    static constexpr qsizetype titleLength = 4000;

    QString id;
    QString title;
    bool isFlagged = false;
    // High, medium or low; none for any other priority.
    std::optional<NvlSymbol> prioritySymbol;
    // The list's colour, for the circle and the priority symbol.
    QColor listColor;
    std::optional<QString> notes;
    QStringList tagNames;
    std::optional<DateLine> dateLine;
    // The list's name: in the date line when there is one, else on a line of its own at the trailing edge.
    std::optional<QString> listName;
    bool isChild = false;
    bool isCompleted = false;
    // When the row must be worked out again because its due time arrives; none for all-day reminders (the change
    // of day covers them) and for due times already past.
    std::optional<QDateTime> refreshAt;

    // What a screen reader says for the row: title, date and list.
    QString accessibleName() const;
    // Whether the row still draws the list of `item` as the list is now: another program may rewrite a list's colour
    // or name without touching the reminder's own file.
    bool showsListOf(const ReminderItem &item) const;
};

ReminderRowModel makeRowModel(const ReminderItem &item, bool showCalendarTitle, const QDateTime &now,
                              const RowSettings &settings);
