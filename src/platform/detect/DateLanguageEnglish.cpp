/*
 * Supplies the English vocabulary of the date recogniser as pure data: one constexpr table of
 * Phrase rows, wrapped in a Language tagged "en" and returned by english(). Each row pairs a
 * lower-case phrase with a Role and, where that role uses them, a value, an hour and Flag bits.
 * Fields a row omits take Phrase's defaults of 0, -1 and NoFlag, so {u"today", R::RelativeDay, 0}
 * has hour -1. One word often stands in several rows with different roles, such as "at" as
 * BeforeWeekend, At and Follower, "by" as By, Follower and Deadline, or "quarter" as Unit and
 * ClockFraction, and the grammar decides between them by context. Longer phrases such as "the day
 * after tomorrow" are rows of their own beside their shorter parts.
 */
#include "DateLanguage.h"

namespace datelang {
namespace {

using R = Role;

// Parts of the day: morning 9:00, afternoon 15:00, evening 18:00, night 20:00.
constexpr Phrase phrases[] = {
    {u"today", R::RelativeDay, 0},
    {u"tonight", R::RelativeDay, 0, 20},
    {u"tomorrow", R::RelativeDay, 1},
    {u"tmrw", R::RelativeDay, 1},
    {u"yesterday", R::RelativeDay, -1},
    {u"day after tomorrow", R::RelativeDay, 2},
    {u"the day after tomorrow", R::RelativeDay, 2},
    {u"day before yesterday", R::RelativeDay, -2},
    {u"the day before yesterday", R::RelativeDay, -2},

    {u"monday", R::Weekday, 1},    {u"mon", R::Weekday, 1},
    {u"tuesday", R::Weekday, 2},   {u"tue", R::Weekday, 2},   {u"tues", R::Weekday, 2},
    {u"wednesday", R::Weekday, 3}, {u"wed", R::Weekday, 3, -1, Weak}, {u"weds", R::Weekday, 3},
    {u"thursday", R::Weekday, 4},  {u"thu", R::Weekday, 4},   {u"thur", R::Weekday, 4}, {u"thurs", R::Weekday, 4},
    {u"friday", R::Weekday, 5},    {u"fri", R::Weekday, 5},
    {u"saturday", R::Weekday, 6},  {u"sat", R::Weekday, 6, -1, Weak},
    {u"sunday", R::Weekday, 7},    {u"sun", R::Weekday, 7, -1, Weak},

    // A month is a date only with a day, so "may I" and "march on" stay words.
    {u"january", R::Month, 1},   {u"jan", R::Month, 1},
    {u"february", R::Month, 2},  {u"feb", R::Month, 2},
    {u"march", R::Month, 3},     {u"mar", R::Month, 3},
    {u"april", R::Month, 4},     {u"apr", R::Month, 4},
    {u"may", R::Month, 5},
    {u"june", R::Month, 6},      {u"jun", R::Month, 6},
    {u"july", R::Month, 7},      {u"jul", R::Month, 7},
    {u"august", R::Month, 8},    {u"aug", R::Month, 8},
    {u"september", R::Month, 9}, {u"sep", R::Month, 9}, {u"sept", R::Month, 9},
    {u"october", R::Month, 10},  {u"oct", R::Month, 10},
    {u"november", R::Month, 11}, {u"nov", R::Month, 11},
    {u"december", R::Month, 12}, {u"dec", R::Month, 12},

    {u"morning", R::PartOfDay, 0, 9},
    {u"in the morning", R::PartOfDay, 0, 9, StandsAlone},
    {u"afternoon", R::PartOfDay, 0, 15},
    {u"in the afternoon", R::PartOfDay, 0, 15, StandsAlone},
    {u"evening", R::PartOfDay, 0, 18},
    {u"in the evening", R::PartOfDay, 0, 18, StandsAlone},
    {u"night", R::PartOfDay, 0, 20},
    {u"at night", R::PartOfDay, 0, 20},
    {u"noon", R::NamedTime, 0, 12},
    {u"midday", R::NamedTime, 0, 12},
    {u"midnight", R::NamedTime, 0, 0, EndsDay},
    {u"lunchtime", R::NamedTime, 0, 12},
    {u"lunch time", R::NamedTime, 0, 12},

    {u"this", R::This},
    {u"coming", R::This},
    {u"this coming", R::This},
    {u"next", R::Next},
    {u"on", R::On},
    {u"at", R::BeforeWeekend}, {u"during", R::BeforeWeekend}, {u"over", R::BeforeWeekend},
    {u"throughout", R::BeforeWeekend},
    {u"at", R::At},
    {u"between", R::Between, 0, -1, OrdinaryAlone},
    {u"by", R::By},
    {u"until", R::By, 0, -1, TimesOnly},
    {u"till", R::By},
    {u"from", R::From},
    {u"and", R::And},
    {u"to", R::Through}, {u"till", R::Through}, {u"until", R::Through}, {u"through", R::Through},
    {u"thru", R::Through},
    {u"in", R::In},
    {u"in", R::InMonth},
    {u"the", R::Article},
    {u"of", R::Of},
    {u"st", R::OrdinalSuffix}, {u"nd", R::OrdinalSuffix}, {u"rd", R::OrdinalSuffix}, {u"th", R::OrdinalSuffix},
    {u"am", R::Meridiem, 0},
    {u"pm", R::Meridiem, 12},
    {u"o'clock", R::HourSuffix},
    {u"o\u2019clock", R::HourSuffix},

    {u"minute", R::Unit, Minute}, {u"minutes", R::Unit, Minute}, {u"min", R::Unit, Minute},
    {u"mins", R::Unit, Minute},
    {u"hour", R::Unit, Hour},     {u"hours", R::Unit, Hour},     {u"hr", R::Unit, Hour}, {u"hrs", R::Unit, Hour},
    {u"day", R::Unit, Day},       {u"days", R::Unit, Day},
    {u"week", R::Unit, Week},     {u"weeks", R::Unit, Week},
    {u"month", R::Unit, MonthUnit}, {u"months", R::Unit, MonthUnit},
    {u"year", R::Unit, Year},     {u"years", R::Unit, Year},
    {u"quarter", R::Unit, Quarter}, {u"quarter hour", R::Unit, QuarterHour}, {u"fortnight", R::Unit, Fortnight}, {u"fortnights", R::Unit, Fortnight},
    {u"weekend", R::Weekend},

    {u"a", R::Count, 1},      {u"an", R::Count, 1},     {u"one", R::Count, 1},   {u"two", R::Count, 2},
    {u"three", R::Count, 3},  {u"four", R::Count, 4},   {u"five", R::Count, 5},  {u"six", R::Count, 6},
    {u"seven", R::Count, 7},  {u"eight", R::Count, 8},  {u"nine", R::Count, 9},  {u"ten", R::Count, 10},
    {u"eleven", R::Count, 11}, {u"twelve", R::Count, 12}, {u"a couple of", R::Count, 2}, {u"a few", R::Count, 3},
    {u"half an", R::Fraction, 30}, {u"half a", R::Fraction, 30},
    {u"a quarter of an", R::Fraction, 15}, {u"a quarter of a", R::Fraction, 15}, {u"quarter of an", R::Fraction, 15},
    {u"three quarters of an", R::Fraction, 45}, {u"three quarters of a", R::Fraction, 45},
    {u"and a half", R::AndFraction, 30}, {u"and a quarter", R::AndFraction, 15},
    {u"and three quarters", R::AndFraction, 45},

    {u"and", R::Follower},  {u"or", R::Follower},     {u"with", R::Follower}, {u"for", R::Follower},
    {u"to", R::Follower},   {u"by", R::Follower},     {u"before", R::Follower}, {u"after", R::Follower},
    {u"then", R::Follower}, {u"until", R::Follower},  {u"till", R::Follower}, {u"about", R::Follower},
    {u"in", R::Follower},   {u"on", R::Follower},     {u"at", R::Follower},   {u"sharp", R::Follower},

    // Nouns that an ordinal before them counts: "Sun 3rd anniversary" is Sunday, and the 3rd stays in the title.
    {u"anniversary", R::CountedNoun}, {u"birthday", R::CountedNoun}, {u"draft", R::CountedNoun},
    {u"round", R::CountedNoun},       {u"floor", R::CountedNoun},    {u"place", R::CountedNoun},
    {u"attempt", R::CountedNoun},     {u"edition", R::CountedNoun},  {u"try", R::CountedNoun},
    {u"time", R::CountedNoun},        {u"day", R::CountedNoun},      {u"week", R::CountedNoun},
    {u"year", R::CountedNoun},        {u"grade", R::CountedNoun},    {u"lap", R::CountedNoun},
    {u"chapter", R::CountedNoun},     {u"episode", R::CountedNoun},  {u"season", R::CountedNoun},
    {u"game", R::CountedNoun},        {u"match", R::CountedNoun},    {u"interview", R::CountedNoun},
    {u"date", R::CountedNoun},        {u"session", R::CountedNoun},  {u"lesson", R::CountedNoun},
    {u"class", R::CountedNoun},       {u"semester", R::CountedNoun}, {u"term", R::CountedNoun},
    {u"period", R::CountedNoun},      {u"stage", R::CountedNoun},    {u"level", R::CountedNoun},
    {u"version", R::CountedNoun},     {u"reminder", R::CountedNoun}, {u"notice", R::CountedNoun},
    {u"payment", R::CountedNoun},     {u"instalment", R::CountedNoun}, {u"installment", R::CountedNoun},
    {u"dose", R::CountedNoun},        {u"shot", R::CountedNoun},     {u"visit", R::CountedNoun},
    {u"meeting", R::CountedNoun},     {u"reading", R::CountedNoun},

    // A number with a slash after these is a score, a rating or a flat's number ("gave it 8/10", "unit 2/7"), and a
    // fraction before these a measure ("1/16 tsp").
    {u"gave it", R::NumberLabel}, {u"give it", R::NumberLabel}, {u"rate it", R::NumberLabel},
    {u"rated", R::NumberLabel},   {u"rating", R::NumberLabel},  {u"scored", R::NumberLabel},
    {u"score", R::NumberLabel},   {u"unit", R::NumberLabel},    {u"flat", R::NumberLabel},
    {u"apt", R::NumberLabel},     {u"apartment", R::NumberLabel}, {u"suite", R::NumberLabel},
    {u"room", R::NumberLabel},
    {u"cup", R::Measure},       {u"cups", R::Measure},      {u"tsp", R::Measure},        {u"tbsp", R::Measure},
    {u"teaspoon", R::Measure},  {u"teaspoons", R::Measure}, {u"tablespoon", R::Measure}, {u"tablespoons", R::Measure},
    {u"oz", R::Measure},        {u"lb", R::Measure},        {u"lbs", R::Measure},        {u"pound", R::Measure},
    {u"pounds", R::Measure},    {u"inch", R::Measure},      {u"inches", R::Measure},     {u"pint", R::Measure},
    {u"pints", R::Measure},     {u"gallon", R::Measure},    {u"kg", R::Measure},         {u"ml", R::Measure},
    {u"mile", R::Measure},      {u"miles", R::Measure},

    {u"last", R::Last},
    {u"first", R::Ordinal, 1}, {u"second", R::Ordinal, 2}, {u"third", R::Ordinal, 3}, {u"fourth", R::Ordinal, 4},
    {u"fifth", R::Ordinal, 5}, {u"final", R::Ordinal, -1},
    {u"after next", R::AfterNext}, {u"week", R::WeekLater},
    {u"from now", R::FromNow}, {u"from today", R::FromNow},
    {u"end", R::PeriodEnd, UnitFollows},
    {u"month end", R::PeriodEnd, MonthUnit}, {u"quarter end", R::PeriodEnd, Quarter}, {u"year end", R::PeriodEnd, Year},
    {u"last day", R::PeriodEnd, UnitFollows, -1, NeedsOf | TakesIn | OrdinaryAlone},
    {u"final day", R::PeriodEnd, UnitFollows, -1, NeedsOf | TakesIn | OrdinaryAlone},
    {u"first day", R::PeriodStart, UnitFollows, -1, NeedsOf | TakesIn | OrdinaryAlone},
    {u"late", R::PeriodEnd, UnitFollows, -1, OrdinaryAlone},
    {u"start", R::PeriodStart, UnitFollows, -1, NeedsOf | OrdinaryAlone},
    {u"beginning", R::PeriodStart, UnitFollows, -1, NeedsOf | OrdinaryAlone},
    {u"early", R::PeriodStart, UnitFollows, -1, OrdinaryAlone},
    {u"middle", R::PeriodMiddle, UnitFollows, -1, NeedsOf | OrdinaryAlone},
    {u"mid", R::PeriodMiddle, UnitFollows, -1, OrdinaryAlone},
    {u"quarter", R::ClockFraction, 15}, {u"a quarter", R::ClockFraction, 15}, {u"half", R::ClockFraction, 30},
    {u"half", R::PastHour, 30},
    {u"past", R::Past},     {u"after", R::Past, 0, -1, AlsoDays},
    {u"to", R::To, 0, -1, EndsRange}, {u"till", R::To, 0, -1, EndsRange | TimesOnly}, {u"before", R::To, 0, -1, AlsoDays},

    // Said right before a phrase, these go with it: "by Friday" is the deadline, "every Sunday" a repeat.
    {u"by", R::Deadline}, {u"until", R::Deadline}, {u"till", R::Deadline}, {u"before", R::Deadline},
    {u"no later than", R::Deadline},
    {u"every", R::Every}, {u"every other", R::Every}, {u"every second", R::Every}, {u"each", R::Every},
};

// The span takes its length from the array, so a row added to phrases is seen with no count to
// update. Some rows above, traced: "tonight" has value 0 and hour 20, so it is today at 20:00.
// "wed" has value 3, hour -1 and Weak, so it is Wednesday with no part of day, and it is not a
// date when an ordinary word follows it. In "two and a half hours", AndFraction adds 30 sixtieths
// to Count 2, which gives two and a half hours, or 150 minutes. "half an" is Fraction 30, half of
// the unit after it.
constexpr Language language{"en", phrases};

} // namespace

// Returns a reference to the single table object, which has static storage and is
// constant-initialised because it is constexpr. A caller may therefore keep its address for as
// long as the program runs, as DateDetector::shared does when it lists this language beside
// german(). The table is also complete even when english() is called during another object's
// dynamic static initialisation, since no code has to run first to build it.
const Language &english()
{
    // Each call yields the same object, so two pointers to the English Language always compare
    // equal, and no copy of the table's rows is ever made.
    return language;
}

} // namespace datelang
