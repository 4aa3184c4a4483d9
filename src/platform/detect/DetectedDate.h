#pragma once

#include <QDateTime>

// A date or time phrase found in a text.
struct DetectedDate
{
    QDateTime date;        // the moment it names; a phrase without a time of day is at 12:00 of its day
    bool hasTime = false;  // a time of day was written ("5pm", "tonight", "this morning", "in 2 hours")
    bool hasDate = false;  // a calendar day was written or implied by the words ("tomorrow", "friday", "in 3 days")
    bool hasYear = false;  // a year was written ("June 8, 2025", "2025-06-08"): the caller must not roll it forward
    bool endsDay = false;  // the time ends its day, so the moment is 0:00 of the next ("until midnight")
    qsizetype location = 0; // range of the phrase in the text, in UTF-16 units
    qsizetype length = 0;

    friend bool operator==(const DetectedDate &, const DetectedDate &) = default;
};
