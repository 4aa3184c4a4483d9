#pragma once

#include "editor/SmartTypingText.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Finds the first date or time phrase of a title ("tomorrow at 5pm", "next friday", "at 9") with the date
// recogniser, reading it at the shared clock's now in the app locale, and moves a past date of this year ahead by a
// year, as a person writing a reminder means it.
class DateParser
{
public:
    struct TextDateResult
    {
        TextRange range;
        QString string;   // the phrase as written; empty: no phrase

        bool isSet() const { return !string.isEmpty(); }
        friend bool operator==(const TextDateResult &, const TextDateResult &) = default;
    };

    struct DateParserResult
    {
        QDateTime date;
        bool hasTime = false;   // a time of day was written
        bool hasDate = false;   // a calendar day was written (false for "at 5pm")
        TextDateResult textDateResult;
        bool endsDay = false;   // the time ends its day: 0:00 of the next ("until midnight")
    };

    virtual ~DateParser() = default;
    static DateParser &shared();

    virtual std::optional<DateParserResult> getDate(const QString &text) const;
    // A date earlier than now, in this year and more than two days back, moves to the same day next year.
    virtual DateParserResult adjustedToFuture(DateParserResult result) const;
};
