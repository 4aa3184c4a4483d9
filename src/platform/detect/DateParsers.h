#pragma once

#include "DateTokens.h"

#include <QDate>

#include <optional>

class Locale;

namespace datedetect {

enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

// What one parser, or a chain of merged parsers, read from tokens [first, last): each component is either written
// or absent; absent ones are implied when the reading is resolved (DateDetector).
struct Reading
{
    int first = 0;
    int last = 0;
    std::optional<QDate> date;
    bool hasYear = false;
    bool explicitDay = false; // a day of a month was written (month name, numbers, ordinal)
    bool bareWeekday = false; // only a weekday: an explicit day may follow it ("Friday, June 13")
    int hour = -1;
    int minute = 0;
    int minutesBefore = 0;    // taken off once the hour is resolved ("quarter to 7": hour 7, 15 before)
    bool hourFixed = false;   // the hour is as written (am/pm, noon, 13:00, 07:30, 5 Uhr); else it may be p.m.
    bool partOfDayMoves = false; // fixed by "Uhr" alone: a part of the day still moves it ("8 Uhr abends" is 20:00)
    int partOfDayHour = -1;
    bool endsDay = false;          // the time ends its day, the date's or today ("friday at midnight" is Saturday,
                                   // 0:00; "until midnight" tomorrow, 0:00)
    std::optional<qint64> seconds; // a duration from the reference time ("in 2 hours")
    bool weak = false;             // needs a following token that is not an ordinary word
    bool needsSupport = false;     // never a date alone

    bool hasTime() const { return hour >= 0; }
    bool isPartOfDayOnly() const { return !date && hour < 0 && !seconds && partOfDayHour >= 0; }
};

// The tokens of one text with the questions the parsers ask of them. A blocked token ("#friday") answers no question.
class Scanner
{
public:
    Scanner(QStringView text, const Tokens &tokens, const Vocabulary &vocabulary, QDate today, const Locale &locale)
        : m_text(text), m_tokens(tokens), m_vocabulary(vocabulary), m_today(today), m_locale(locale) {}

    struct Match
    {
        const CompiledPhrase *phrase = nullptr;
        int end = 0; // token after the phrase
    };

    int size() const { return int(m_tokens.size()); }
    const Token &token(int i) const { return m_tokens[i]; }
    bool usable(int i) const { return i >= 0 && i < size() && !m_tokens[i].blocked; }
    bool glued(int i) const { return usable(i) && !m_tokens[i].spaceBefore; }
    int number(int i, int maxDigits) const; // -1 unless token i is a number of 1..maxDigits digits
    bool symbol(int i, char16_t c) const { return usable(i) && m_tokens[i].symbol == c; }
    bool letter(int i, char16_t lower) const; // token i is the one-letter word `lower` (any case)
    // The longest phrase of that role at i. Most questions are answered by the roles the token's word starts.
    std::optional<Match> phrase(int i, datelang::Role role) const
    {
        if (i < 0 || i >= size() || !(m_tokens[i].roles & Vocabulary::bit(role)))
            return std::nullopt;
        return longestPhrase(i, role, false);
    }
    // The same, its words joined by hyphens instead of spaces ("year-end", "quarter-end").
    std::optional<Match> hyphenatedPhrase(int i, datelang::Role role) const
    {
        if (i < 0 || i >= size() || !(m_tokens[i].roles & Vocabulary::bit(role)))
            return std::nullopt;
        return longestPhrase(i, role, true);
    }
    // Token i is a word of a date phrase; a word that only says what a number counts or labels ("meeting",
    // "Termin"), or by when or how often ("every"), is none.
    bool knownWord(int i) const { return usable(i) && m_vocabulary.isDateWord(m_tokens[i].wordId); }
    // A phrase of that role ends right before token i ("gave it" before "8/10"): the token it starts at, else -1.
    int phraseBefore(int i, datelang::Role role) const;
    bool phraseEndsBefore(int i, datelang::Role role) const { return phraseBefore(i, role) >= 0; }
    // An "@" standing alone, which reads as "at" before a time ("@ 3pm"); "@work" is a list, never a date.
    bool atSign(int i) const;
    // After an abbreviation ("Fri.", "Thurs.", "Jan.", "Mi.") ending before token `end`, the token after its dot;
    // else `end`.
    int afterAbbreviationDot(int end) const;
    // Token i starts a possessive ending, an apostrophe and an "s" glued to the word before ("Sun's").
    bool possessive(int i) const;
    // Token i reads as what a number before it counts: a unit ("5 Minuten"), a plural ("5 options") or a capitalised
    // noun ending like "Äpfel", "Eier"; not a verb or a noun made of one ("feed", "Laufen").
    bool countedThings(int i) const;
    // Token i is a word of no table written with a capital ("Riley" in "Sunday Riley").
    bool capitalisedWord(int i) const;

    // A reading may start at token i / end before token i: it is not glued to a word or number ("x5pm", "5pmx",
    // "1.2.3" inside "1.2.3.4").
    bool startsCleanly(int i) const;
    bool endsCleanly(int i) const;
    // What follows token i-1 lets a weak reading stand: the end, a symbol, a "#@/" word, a number, a small function
    // word or a word that begins a date; not an ordinary word ("sat nav", "at 5 options").
    bool weakMayEndBefore(int i) const;

    QDate today() const { return m_today; }
    // The locale's numeric date order, looked up when a numeric date first asks for it: most titles have none.
    DateOrder order() const;

private:
    std::optional<Match> longestPhrase(int i, datelang::Role role, bool hyphenated) const;
    // The words of `phrase` after its first stand after token i, joined as the phrase joins them.
    bool restOfPhraseFollows(int i, const CompiledPhrase &phrase, bool hyphenated) const;

    QStringView m_text;
    const Tokens &m_tokens;
    const Vocabulary &m_vocabulary;
    QDate m_today;
    const Locale &m_locale;
    mutable std::optional<DateOrder> m_order;
};

// Independent small parsers: each reads the longest phrase of its kind that starts at token i.
using Parser = std::optional<Reading> (*)(const Scanner &, int);

std::optional<Reading> parseRelativeDay(const Scanner &s, int i); // today, tonight, the day after tomorrow, this morning
std::optional<Reading> parseWeekday(const Scanner &s, int i);     // friday, on friday, this/next friday
std::optional<Reading> parsePeriod(const Scanner &s, int i);      // next week, next month, this weekend
std::optional<Reading> parseMonthDate(const Scanner &s, int i);   // June 8, 8 June 2025, the 8th of June, 8. Juni
std::optional<Reading> parseOrdinalDay(const Scanner &s, int i);  // the 15th, on the 15th, am 15.
std::optional<Reading> parseNumericDate(const Scanner &s, int i); // 6/8, 6/8/2025, 8.6., 08.06.2025, 2025-06-08
std::optional<Reading> parseEndOf(const Scanner &s, int i);       // end of the week, end of next month, Monatsende
std::optional<Reading> parseDuration(const Scanner &s, int i);    // in 3 days, in two and a half hours, ten days
                                                                  // from now
std::optional<Reading> parseOffsetDate(const Scanner &s, int i);  // three weeks from friday, 2 days after June 8
std::optional<Reading> parseWeekdayOfMonth(const Scanner &s, int i); // the second Thursday of August, letzter Freitag
                                                                     // im Monat
std::optional<Reading> parseRangeOfDays(const Scanner &s, int i);  // from the 10th to the 12th, von Montag bis
                                                                   // Mittwoch, vom 10. bis 12. August
std::optional<Reading> parseCountedWeeks(const Scanner &s, int i); // the Friday after next, Thursday week, Freitag in
                                                                   // zwei Wochen, übernächstes Wochenende
std::optional<Reading> parseClockTime(const Scanner &s, int i);   // 5pm, 5:30 pm, 17:30, at 9, noon, 17 Uhr, 9-10am,
                                                                  // half past 7, viertel vor 6, halb 8
std::optional<Reading> parsePartOfDay(const Scanner &s, int i);   // morning (only merged with a date or a time)
std::optional<Reading> parsePartOfDayAlone(const Scanner &s, int i); // in the evening, am Abend
std::optional<Reading> parseDeadline(const Scanner &s, int i);    // by 9am, bis 10 Uhr (after a date or opening the title)
std::optional<Reading> parseStartTime(const Scanner &s, int i);   // ab 18 Uhr, from 6pm (only after a date)

// After a day that `parse` read, the token after a range of days that it starts ("Tue-Thu", "7/1-7/3", "Aug 30 - Sep
// 2", "June 30 to July 2"), the end read by the same parser; else start.last.
int afterRangeOfDays(const Scanner &s, Parser parse, const Reading &start);

} // namespace datedetect
