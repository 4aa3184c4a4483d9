#pragma once

#include <span>

// The words of one language for the date recogniser. The grammar (DateParsers.cpp) is shared by every language:
// a language is this table, not code. A phrase is one or more words separated by single spaces, lower case; it
// matches case-insensitively and across any white space. A word may stand in several rows with several roles
// ("morgen" is tomorrow and, after "heute", the morning; "am" is a.m. and the German "on"). What `value` and `hour`
// hold is the role's (below); a row leaves them 0 and -1 where its role has no use for them.
namespace datelang {

enum class Role : unsigned char {
    RelativeDay,  // value: days from today ("tomorrow" 1); hour: a part of day it also names ("tonight"), else -1
    Weekday,      // value: 1 Monday ... 7 Sunday; hour: a part of the day written with it ("Freitagabend"), else -1
    Month,        // value: 1 ... 12
    PartOfDay,    // hour: the hour it stands for ("morning" 9)
    NamedTime,    // hour and value, the minute: "noon", "midnight"
    This,         // "this", "coming": the coming weekday or weekend; before a part of day: today
    Next,         // "next": in the next calendar week (weekday, weekend), the next week or month
    On,           // a preposition that may stand before a day ("on", "am")
    BeforeWeekend,// a preposition that may stand before a weekend ("at", "during", "übers"), and before nothing else
    At,           // a preposition that may stand before a time ("at", "um")
    Between,      // "between", "zwischen": a range of times follows ("between 2 and 4")
    In,           // the preposition of a duration ("in")
    Article,      // "the" before an ordinal day
    Of,           // "of" between an ordinal day and a month
    InMonth,      // "in", "im" before a month ("last Monday in May", "erster Montag im Juli")
    OrdinalSuffix,// "st", "nd", "rd", "th" written straight after a day number
    Meridiem,     // value: 0 for a.m., 12 for p.m.
    HourSuffix,   // "o'clock", "Uhr": a number before it is an hour
    Unit,         // value: a Unit
    Count,        // value: a number written as a word ("two", "an")
    Fraction,     // value: how much of the unit that follows, in sixtieths ("half an" 30, "anderthalb" 90)
    AndFraction,  // value: sixtieths added to the count before it or to the unit ("two and a half hours" 30)
    Weekend,      // "weekend"
    Follower,     // a small word that may follow a bare time ("at 9 with Bob"), unlike "at 5 options"
    Last,         // "last": in the previous calendar week ("last friday"); the last weekday of a month
    Ordinal,      // value: which of a month's weekdays ("second" 2, "final" -1: "the second Thursday of August")
    AfterNext,    // "after next" after a day or period, "übernächsten" before it: a week after the next one
    WeekLater,    // "week" after a weekday: a week after the coming one ("Thursday week")
    FromNow,      // "from now", "ab heute": after a count of units ("ten days from now")
    // The first, middle and last day of a period: value, the Unit of the period, or UnitFollows ("end of the month",
    // "Ende März"); a compound names its own ("Monatsende"). A week's middle is its Wednesday, a year's 1 July.
    PeriodStart,  // "start", "early", "Anfang"
    PeriodMiddle, // "mid", "Mitte": the 15th
    PeriodEnd,    // "end", "late", "Ende"
    ClockFraction,// value: minutes of an hour that "past" or "to" an hour follows ("quarter" 15, "half" 30)
    Past,         // "past", "after", "nach": minutes after the hour
    To,           // "to", "vor": minutes before the hour
    BeforeHour,   // value: minutes before the hour that follows ("halb 8" is 7:30: 30)
    PastHour,     // value: minutes past the hour that follows (the British "half 9" is 9:30: 30)
    By,           // "by", "until", "bis": a deadline time after a date or opening the title ("monday by 9am")
    From,         // "from", "ab", "von": a date counted from another ("two weeks from friday"), a range of times or
                  // days, or a start time after a date ("Freitag ab 18 Uhr")
    FromDay,      // "vom": the first day of a range of days ("vom 10. bis 12. August")
    And,          // "and", "und": between the two ends of a range ("between 2 and 4")
    Through,      // "to", "bis": between the two ends of a range of days ("Monday to Wednesday")
    CountedNoun,  // a noun that an ordinal before it counts ("3rd anniversary", "2. Runde"): no day of the month
    NumberLabel,  // a word after which a number with a slash is a score, rating or flat, no date ("rated 4/5")
    Measure,      // a measure after which a fraction is no date ("1/16 tsp")
    Deadline,     // "by", "before", "no later than", "spätestens": right before a phrase, part of it ("by Friday")
    Every,        // "every", "jeden": before a day or period, a repeat, so no one-off date ("every Sunday")

    RoleCount     // not a role: how many there are
};

enum Unit : int { UnitFollows = -1, Minute, QuarterHour, Hour, Day, Week, Fortnight, MonthUnit, Quarter, Year };

enum Flag : unsigned short {
    NoFlag = 0,
    Weak = 1,           // alone it is a date only when what follows is not an ordinary word ("sat nav")
    NeedsSupport = 2,   // alone it is never a date; with a preposition, modifier, time or date it is ("am Do")
    // Its dot ("Mi.") supports an abbreviation that needs support, and lets a weak one stand ("Sat. groceries"),
    // except for these:
    DotIsAnotherWord = 4, // with a dot it is another abbreviation too ("Fr." for a woman's name)
    EndsSentences = 8,    // a word that may end a sentence ("so.", "do."): its dot supports it only before more text
    NeedsOf = 16,         // a noun that takes "of" before its period ("start of next month"; "start next week")
    EndsDay = 32,         // a time that ends the day it is on ("friday at midnight" is Saturday, 0:00; "until
                          // midnight" is the end of today)
    // Alone an ordinary word ("start", "between"): a weak reading before it stands only when it begins a whole
    // phrase ("sat end of the month", not "sun start screen").
    OrdinaryAlone = 64,
    AlsoDays = 128,       // "after", "before": also between a count of days and a day ("two days after monday")
    EndsRange = 256,      // "to", "till": joins the end of a range of times to its start ("9am to 5pm")
    TwentyFourHour = 512, // an hour before it is on the 24-hour clock ("5 Uhr" is 5:00)
    // Written straight after a weekday's name, a part of the day makes one word with it ("Freitagabend": Friday at
    // 18:00). Marked on the names and on the parts that join.
    JoinsWeekday = 1024,
    TakesIn = 2048,       // "in" or "im" may stand for "of" before its period ("letzter Tag im Monat")
    TimesOnly = 4096,     // joins times, never counts: after "from" the range is a time whatever follows ("from 9
                          // till 1 open house"; but "from 2 to 4 people")
    StandsAlone = 8192,   // a part of the day that is a time of day alone ("in the evening", "am Abend"), not only
                          // after a date or a time
    CountsUnits = 16384,  // a repeat only before a count of units ("alle zwei Wochen"), else a word ("alle morgen")
};

struct Phrase
{
    const char16_t *text;
    Role role;
    int value = 0;
    int hour = -1;
    unsigned short flags = NoFlag;
};

struct Language
{
    const char *code;
    std::span<const Phrase> phrases;
};

const Language &english();
const Language &german();

} // namespace datelang
