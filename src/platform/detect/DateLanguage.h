#pragma once

#include <span>

// The words of one language for the date recogniser. The grammar (DateParsers.cpp) is shared by every language:
// a language is this table, not code. A phrase is one or more words separated by single spaces, lower case; it
// matches case-insensitively and across any white space. A word may stand in several rows with several roles
// ("morgen" is tomorrow and, after "heute", the morning; "am" is a.m. and the German "on").
namespace datelang {

enum class Role : unsigned char {
    RelativeDay,  // value: days from today ("tomorrow" 1); hour: a part of day it also names ("tonight"), else -1
    Weekday,      // value: 1 Monday ... 7 Sunday
    Month,        // value: 1 ... 12
    PartOfDay,    // hour: the hour it stands for ("morning" 9)
    NamedTime,    // hour (value: minute): "noon", "midnight"
    This,         // "this", "coming": the coming weekday or weekend; before a part of day: today
    Next,         // "next": in the next calendar week (weekday, weekend), the next week or month
    On,           // a preposition that may stand before a day ("on", "am")
    At,           // a preposition that may stand before a time ("at", "um"); value 1: a range follows ("between")
    In,           // the preposition of a duration ("in")
    Article,      // "the" before an ordinal day
    Of,           // "of" between an ordinal day and a month
    OrdinalSuffix,// "st", "nd", "rd", "th" written straight after a day number
    Meridiem,     // value: 0 for a.m., 12 for p.m.
    HourSuffix,   // "o'clock", "Uhr": a number before it is an hour; value 1: on the 24-hour clock ("5 Uhr")
    Unit,         // value: a Unit
    Count,        // value: a number written as a word ("two", "an")
    Half,         // "half an": half of the unit that follows
    Weekend,      // "weekend"
    Follower,     // a small word that may follow a bare time ("at 9 with Bob"), unlike "at 5 options"
    Last,         // "last": in the previous calendar week ("last friday")
    FromNow,      // "from now", "ab heute": after a count of units ("ten days from now")
    End,          // "end", "start", "mid" (value -1: the unit or month follows, "end of the month"; a compound
                  // names its unit, "Monatsende"); hour: the day of the period it names, 1 the first, 15 the
                  // middle, -1 the last
    ClockFraction,// value: minutes of an hour that "past" or "to" an hour follows ("quarter" 15, "half" 30)
    Past,         // "past", "after", "nach": minutes after the hour; value 1: also after a day ("two days after
                  // monday")
    To,           // "to", "vor": minutes before the hour; value 1: also before a day ("2 days before friday")
    BeforeHour,   // value: minutes before the hour that follows ("halb 8" is 7:30: 30)
    By,           // "by", "until", "bis": a deadline time after a date ("monday by 9am")
    From,         // "from", "ab", "von": a date counted from another ("two weeks from friday"), or a range of times
    And,          // "and", "und": between the two ends of a range ("between 2 and 4")
    CountedNoun,  // a noun that an ordinal before it counts ("3rd anniversary", "2. Runde"): no day of the month

    RoleCount     // not a role: how many there are
};

enum Unit : int { Minute, Hour, Day, Week, MonthUnit, Year };

enum Flag : unsigned char {
    NoFlag = 0,
    Weak = 1,           // alone it is a date only when what follows is not an ordinary word ("sat nav"); of an edge
                        // word ("start"): a weak reading before it stands only when a whole phrase follows
    NeedsSupport = 2,   // alone it is never a date; with a preposition, modifier, time or date it is ("am Do")
    // Its dot ("Mi.") supports an abbreviation that needs support, and lets a weak one stand ("Sat. groceries"),
    // except for these:
    DotIsAnotherWord = 4, // with a dot it is another abbreviation too ("Fr." for a woman's name)
    EndsSentences = 8,    // a word that may end a sentence ("so.", "do."): its dot supports it only before more text
    NeedsOf = 16,         // a noun that takes "of" before its period ("start of next month"; "start next week")
    EndsDay = 32,         // a time that ends the day it is on ("friday at midnight" is Saturday, 0:00)
};

struct Phrase
{
    const char16_t *text;
    Role role;
    int value = 0;
    int hour = -1;
    unsigned char flags = NoFlag;
};

struct Language
{
    const char *code;
    std::span<const Phrase> phrases;
};

const Language &english();
const Language &german();

} // namespace datelang
