#pragma once

#include "DetectedDate.h"
#include "platform/detect/DateLanguage.h"

#include <QString>

#include <memory>
#include <optional>
#include <span>

class Locale;

// A natural-language date recogniser standing in for the platform's data detector. It finds the first date or time
// phrase of a text in any of its languages (the shared one knows English and German, so a phrase of either is found
// whatever the interface language), relative to a reference time that the caller passes in. The numeric date order
// (6/8 is June 8 or 6 August) is the locale's, from ICU's short date pattern.
//
// Resolution, as a person means it:
// - a weekday alone, "on friday" and "this friday" are the coming one, today included; "next friday" and "friday
//   next week" are the Friday of the next calendar week (weeks start on Monday), "last friday" and "friday last
//   week" the Friday of the previous one; "the friday after next" and "übernächsten Freitag" a week after next
//   Friday, "friday in two weeks" the Friday of the calendar week two weeks on, "thursday week" a week after the
//   coming Thursday; "next week" is its Monday, "next month" and "next year" their first day, "this weekend", "at
//   the weekend" and "übers Wochenende" the coming Saturday (today on a weekend), "next weekend" the Saturday of the
//   next week; "end of the week" is its Friday (its Sunday once the Friday has passed), "end of the month", "end of
//   Q3", "quarter-end" and "end of the year" their last day; "start of", "early" and "Anfang" name a period's first
//   day (a week's Monday), "mid" and "Mitte" its 15th (a week's Wednesday, a year's 1 July), "late" its last; a
//   month or quarter named alone is this year's ("end of March"); "the second Thursday of August" and "letzter
//   Freitag im Monat" are that day ("the month": the coming one);
// - a weekday with a day of the month ("Thu 14th", "Monday the 3rd") is the coming such day that falls on that
//   weekday (the coming day of that number when none of the next fourteen months has it), but not before a noun
//   that the ordinal counts ("Sun 3rd anniversary" is Sunday);
// - "three weeks from friday", "two days after monday" and "2 days before June 8" move the day they name;
// - a day and month without a year are in the current year even when past (only the caller rolls years forward);
//   a day alone ("the 15th") is the coming one;
// - a bare time is today at that time even when it has passed; an hour without am/pm is read as a person means
//   it: a part of day decides ("tonight at 9" is 21:00, "tomorrow morning at 6" is 6:00), else 1 to 6 are in the
//   afternoon ("at 5" and "at 3:15" are 17:00 and 15:15) and 7 to 12 as written ("at 9" is 9:00); a leading zero
//   ("at 05:00"), a 24-hour hour ("17:30") and the German "Uhr" ("um 5 Uhr") keep the hour as written, though
//   after "Uhr" a part of the day still decides ("um 8 Uhr abends" is 20:00, "um 2 Uhr nachts" 2:00);
// - morning 9:00, afternoon 15:00, evening 18:00, tonight and night 20:00, noon and lunchtime 12:00; midnight
//   ends the day named ("friday at midnight" is Saturday, 0:00), today when none is ("until midnight" is 0:00
//   tomorrow), and a 12 before either says it again ("12 noon", "12 Uhr Mitternacht"); a part of the day is a
//   time only with a date or a time ("friday evening", "at 5 in the afternoon"), or after "in the", "am" or "in
//   der" ("in the evening", "am Abend": a time of day, no day);
// - a time after a date may be a deadline or a start ("monday by 9am", "morgen bis 10 Uhr", "Freitag ab 18 Uhr");
//   a bare hour that opens the title is a time before any word but a plural or unit ("at 7 feed the cat", "by 4
//   call the bank", not "um 5 Minuten"); "um 5 am Freitag" is Friday at 17:00 and "um 7 am Abend" 19:00 (the
//   German "am", not a.m.);
// - "quarter to 7" is 6:45 (the named hour decides: "quarter to 1" is 12:45), "halb 8" and "halb acht" 7:30,
//   "half 9" 9:30; of a range of hours ("9-10am", "2pm-4pm", "between 2 and 4", "von 14 bis 16 Uhr") or of days
//   ("Oct 3-5", "Tue-Thu", "Aug 30 - Sep 2", "von Montag bis Mittwoch") the start is taken and the whole range is
//   the phrase;
// - "in 2 hours", "in two and a half hours" and "2 hours from now" are the reference time plus that long, on the
//   minute it falls in (the seconds of the reference are dropped); "in 3 days" and "in a fortnight" are a day
//   without a time of day;
// - a numeric date is read in the locale's order, or in the other order when only that one gives a date; after a
//   score, rating or flat ("gave it 8/10", "unit 2/7") and before a measure ("1/16 tsp") it is none.
//
// The leftmost phrase wins, then the longest reading of it that gives a valid date. A word that says by when, right
// before it, is part of it ("by Friday", "no later than June 30", "spätestens morgen"); a day or period right after
// "every", "each", "jeden" or "jede" is a repeat and no date, nor is a phrase inside it or the time on it ("every
// Sunday", "every Monday at 9", "every day at 9am", "jeden Tag um 9"), and so is a count of units after "alle" ("alle
// zwei Wochen am Montag"). No phrase starts in, or reaches into, a word that begins with "#", "@" or "/".
// Thread-safe: the detector is immutable after construction.
class DateDetector
{
public:
    explicit DateDetector(std::span<const datelang::Language *const> languages);
    ~DateDetector();
    DateDetector(const DateDetector &) = delete;
    DateDetector &operator=(const DateDetector &) = delete;

    // English and German.
    static const DateDetector &shared();

    std::optional<DetectedDate> firstDate(const QString &text, const QDateTime &reference,
                                          const Locale &locale) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
