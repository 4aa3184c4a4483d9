/*
 * Defines the German vocabulary for date detection: a constant table in which each lowercase word
 * or multi-word phrase carries a Role, a value, an hour and flags, bundled as a Language under the
 * code "de" and handed out by german(). One spelling may sit in several rows with different roles
 * ("morgen" as tomorrow and as a 9:00 part of the day; "bis" as By, Through, Follower and
 * Deadline). The parsers ask by role, so each role finds its own row. A RelativeDay value is added
 * to today, a Weekday value numbers Monday 1 to Sunday 7 as QDate::dayOfWeek does, and a Unit
 * value selects the date arithmetic in parseOffsetDate.
 */
#include "DateLanguage.h"

namespace datelang {
namespace {

using R = Role;

// Parts of the day as in English: Morgen/früh 9:00, Vormittag 10:00, Mittag 12:00, Nachmittag 15:00, Abend 18:00,
// Nacht 20:00. Inflected forms ("nächsten", "nächste", "nächstes") are rows of their own; "ae", "oe", "ue" and "ss"
// spellings are accepted for keyboards without umlauts.
constexpr Phrase phrases[] = {
    {u"heute", R::RelativeDay, 0},
    {u"morgen", R::RelativeDay, 1},
    {u"übermorgen", R::RelativeDay, 2},  {u"uebermorgen", R::RelativeDay, 2},
    {u"gestern", R::RelativeDay, -1},
    {u"vorgestern", R::RelativeDay, -2},

    // Two-letter abbreviations are ordinary words too ("so", "do"): a date only with support ("am Do", "Do 9 Uhr").
    // The names that join a part of the day make one word with it ("Freitagabend").
    {u"montag", R::Weekday, 1, -1, JoinsWeekday},     {u"mo", R::Weekday, 1, -1, NeedsSupport},
    {u"dienstag", R::Weekday, 2, -1, JoinsWeekday},   {u"di", R::Weekday, 2, -1, NeedsSupport},
    {u"mittwoch", R::Weekday, 3, -1, JoinsWeekday},   {u"mi", R::Weekday, 3, -1, NeedsSupport},
    {u"donnerstag", R::Weekday, 4, -1, JoinsWeekday}, {u"do", R::Weekday, 4, -1, NeedsSupport | EndsSentences},
    {u"freitag", R::Weekday, 5, -1, JoinsWeekday},    {u"fr", R::Weekday, 5, -1, NeedsSupport | DotIsAnotherWord},
    {u"samstag", R::Weekday, 6, -1, JoinsWeekday},    {u"sonnabend", R::Weekday, 6},
    {u"sa", R::Weekday, 6, -1, NeedsSupport},
    {u"sonntag", R::Weekday, 7, -1, JoinsWeekday},    {u"so", R::Weekday, 7, -1, NeedsSupport | EndsSentences},

    {u"januar", R::Month, 1},    {u"jänner", R::Month, 1}, {u"jan", R::Month, 1},
    {u"februar", R::Month, 2},   {u"feb", R::Month, 2},
    {u"märz", R::Month, 3},      {u"maerz", R::Month, 3},  {u"mär", R::Month, 3},  {u"mrz", R::Month, 3},
    {u"april", R::Month, 4},     {u"apr", R::Month, 4},
    {u"mai", R::Month, 5},
    {u"juni", R::Month, 6},      {u"jun", R::Month, 6},
    {u"juli", R::Month, 7},      {u"jul", R::Month, 7},
    {u"august", R::Month, 8},    {u"aug", R::Month, 8},
    {u"september", R::Month, 9}, {u"sep", R::Month, 9},    {u"sept", R::Month, 9},
    {u"oktober", R::Month, 10},  {u"okt", R::Month, 10},
    {u"november", R::Month, 11}, {u"nov", R::Month, 11},
    {u"dezember", R::Month, 12}, {u"dez", R::Month, 12},

    {u"morgen", R::PartOfDay, 0, 9, JoinsWeekday},          {u"früh", R::PartOfDay, 0, 9},
    {u"frueh", R::PartOfDay, 0, 9},                         {u"morgens", R::PartOfDay, 0, 9},
    {u"vormittag", R::PartOfDay, 0, 10, JoinsWeekday},      {u"vormittags", R::PartOfDay, 0, 10},
    {u"nachmittag", R::PartOfDay, 0, 15, JoinsWeekday},     {u"nachmittags", R::PartOfDay, 0, 15},
    {u"abend", R::PartOfDay, 0, 18, JoinsWeekday},          {u"abends", R::PartOfDay, 0, 18},
    {u"nacht", R::PartOfDay, 0, 20, JoinsWeekday},          {u"nachts", R::PartOfDay, 0, 20},
    {u"am morgen", R::PartOfDay, 0, 9, StandsAlone},         {u"am vormittag", R::PartOfDay, 0, 10, StandsAlone},
    {u"am nachmittag", R::PartOfDay, 0, 15, StandsAlone},    {u"am abend", R::PartOfDay, 0, 18, StandsAlone},
    {u"in der nacht", R::PartOfDay, 0, 20, StandsAlone},
    {u"mittag", R::NamedTime, 0, 12, JoinsWeekday},         {u"mittags", R::NamedTime, 0, 12},
    {u"mitternacht", R::NamedTime, 0, 0, EndsDay},

    {u"diesen", R::This},    {u"dieser", R::This},    {u"diese", R::This},    {u"dieses", R::This},
    {u"diesem", R::This},    {u"kommenden", R::This}, {u"kommender", R::This}, {u"kommende", R::This},
    {u"kommendes", R::This},
    {u"nächsten", R::Next},  {u"nächster", R::Next},  {u"nächste", R::Next},  {u"nächstes", R::Next},
    {u"nächstem", R::Next},  {u"naechsten", R::Next}, {u"naechste", R::Next}, {u"naechstes", R::Next},
    {u"am", R::On},
    {u"übers", R::BeforeWeekend}, {u"über das", R::BeforeWeekend}, {u"uebers", R::BeforeWeekend},
    {u"ueber das", R::BeforeWeekend}, {u"während des", R::BeforeWeekend}, {u"waehrend des", R::BeforeWeekend},
    {u"um", R::At},
    {u"gegen", R::At},
    {u"zwischen", R::Between, 0, -1, OrdinaryAlone},
    {u"bis", R::By},
    {u"ab", R::From},
    {u"von", R::From},
    {u"vom", R::FromDay},
    {u"und", R::And},
    {u"bis", R::Through}, {u"bis zum", R::Through},
    {u"in", R::In},
    {u"im", R::InMonth},
    {u"den", R::Article},
    {u"uhr", R::HourSuffix, 0, -1, TwentyFourHour},

    {u"minute", R::Unit, Minute},   {u"minuten", R::Unit, Minute},  {u"min", R::Unit, Minute},
    {u"stunde", R::Unit, Hour},     {u"stunden", R::Unit, Hour},    {u"std", R::Unit, Hour},
    {u"tag", R::Unit, Day},         {u"tage", R::Unit, Day},        {u"tagen", R::Unit, Day},
    {u"woche", R::Unit, Week},      {u"wochen", R::Unit, Week},
    {u"monat", R::Unit, MonthUnit}, {u"monate", R::Unit, MonthUnit}, {u"monaten", R::Unit, MonthUnit},
    {u"jahr", R::Unit, Year},       {u"jahre", R::Unit, Year},      {u"jahren", R::Unit, Year},
    {u"viertelstunde", R::Unit, QuarterHour}, {u"viertelstunden", R::Unit, QuarterHour},
    {u"wochenende", R::Weekend},    {u"wochenendes", R::Weekend},

    {u"ein", R::Count, 1},     {u"eine", R::Count, 1},  {u"einer", R::Count, 1},   {u"einem", R::Count, 1},
    {u"einen", R::Count, 1},   {u"zwei", R::Count, 2},  {u"drei", R::Count, 3},    {u"vier", R::Count, 4},
    {u"fünf", R::Count, 5},    {u"sechs", R::Count, 6}, {u"sieben", R::Count, 7},  {u"acht", R::Count, 8},
    {u"neun", R::Count, 9},    {u"zehn", R::Count, 10}, {u"elf", R::Count, 11},    {u"zwölf", R::Count, 12},
    {u"eins", R::Count, 1},
    {u"einer halben", R::Fraction, 30}, {u"eine halbe", R::Fraction, 30}, {u"einer halbe", R::Fraction, 30},
    {u"einem halben", R::Fraction, 30}, {u"ein halbes", R::Fraction, 30},
    {u"einer viertel", R::Fraction, 15}, {u"einer dreiviertel", R::Fraction, 45},
    {u"eine dreiviertel", R::Fraction, 45}, {u"dreiviertel", R::Fraction, 45},
    {u"anderthalb", R::Fraction, 90}, {u"eineinhalb", R::Fraction, 90}, {u"zweieinhalb", R::Fraction, 150},
    {u"dreieinhalb", R::Fraction, 210}, {u"viereinhalb", R::Fraction, 270}, {u"fünfeinhalb", R::Fraction, 330},
    {u"einhalb", R::AndFraction, 30}, {u"und eine halbe", R::AndFraction, 30},

    {u"und", R::Follower},  {u"oder", R::Follower}, {u"mit", R::Follower},  {u"für", R::Follower},
    {u"zu", R::Follower},   {u"zum", R::Follower},  {u"zur", R::Follower},  {u"bei", R::Follower},
    {u"im", R::Follower},   {u"in", R::Follower},   {u"am", R::Follower},   {u"vor", R::Follower},
    {u"nach", R::Follower}, {u"dann", R::Follower}, {u"bis", R::Follower},  {u"wegen", R::Follower},

    // Nouns that an ordinal before them counts: "So 2. Runde" is no 2nd of a month.
    {u"runde", R::CountedNoun},     {u"geburtstag", R::CountedNoun}, {u"jahrestag", R::CountedNoun},
    {u"hochzeitstag", R::CountedNoun}, {u"versuch", R::CountedNoun}, {u"platz", R::CountedNoun},
    {u"stock", R::CountedNoun},     {u"etage", R::CountedNoun},      {u"auflage", R::CountedNoun},
    {u"entwurf", R::CountedNoun},   {u"klasse", R::CountedNoun},     {u"mal", R::CountedNoun},
    {u"sitzung", R::CountedNoun},   {u"staffel", R::CountedNoun},    {u"folge", R::CountedNoun},
    {u"kapitel", R::CountedNoun},   {u"spiel", R::CountedNoun},      {u"spieltag", R::CountedNoun},
    {u"lauf", R::CountedNoun},      {u"semester", R::CountedNoun},   {u"mahnung", R::CountedNoun},
    {u"rate", R::CountedNoun},      {u"impfung", R::CountedNoun},    {u"termin", R::CountedNoun},
    {u"advent", R::CountedNoun},    {u"liga", R::CountedNoun},       {u"halbzeit", R::CountedNoun},
    {u"lesung", R::CountedNoun},    {u"stunde", R::CountedNoun},     {u"tag", R::CountedNoun},
    {u"woche", R::CountedNoun},     {u"jahr", R::CountedNoun},       {u"lektion", R::CountedNoun},
    {u"besuch", R::CountedNoun},    {u"treffen", R::CountedNoun},    {u"gespräch", R::CountedNoun},
    {u"ausgabe", R::CountedNoun},   {u"fassung", R::CountedNoun},    {u"version", R::CountedNoun},
    {u"stufe", R::CountedNoun},     {u"etappe", R::CountedNoun},     {u"dosis", R::CountedNoun},

    {u"übernächsten", R::AfterNext}, {u"übernächste", R::AfterNext}, {u"übernächster", R::AfterNext},
    {u"übernächstes", R::AfterNext}, {u"übernächstem", R::AfterNext}, {u"uebernaechsten", R::AfterNext},
    {u"uebernaechste", R::AfterNext}, {u"uebernaechster", R::AfterNext}, {u"uebernaechstes", R::AfterNext},
    {u"erste", R::Ordinal, 1},  {u"erster", R::Ordinal, 1},  {u"ersten", R::Ordinal, 1},  {u"erstes", R::Ordinal, 1},
    {u"zweite", R::Ordinal, 2}, {u"zweiter", R::Ordinal, 2}, {u"zweiten", R::Ordinal, 2},
    {u"dritte", R::Ordinal, 3}, {u"dritter", R::Ordinal, 3}, {u"dritten", R::Ordinal, 3},
    {u"vierte", R::Ordinal, 4}, {u"vierter", R::Ordinal, 4}, {u"vierten", R::Ordinal, 4},
    {u"fünfte", R::Ordinal, 5}, {u"fünfter", R::Ordinal, 5}, {u"fünften", R::Ordinal, 5},
    // As in English: "Wohnung 2/7", "bewertet 4/5", "1/2 Tasse".
    {u"wohnung", R::NumberLabel}, {u"whg", R::NumberLabel},    {u"zimmer", R::NumberLabel},
    {u"bewertet", R::NumberLabel}, {u"bewertung", R::NumberLabel},
    {u"tasse", R::Measure},  {u"tassen", R::Measure}, {u"tl", R::Measure},    {u"el", R::Measure},
    {u"liter", R::Measure},  {u"becher", R::Measure}, {u"prise", R::Measure}, {u"zoll", R::Measure},
    {u"pfund", R::Measure},  {u"gramm", R::Measure},  {u"kilo", R::Measure},

    {u"letzten", R::Last},  {u"letzter", R::Last},  {u"letzte", R::Last},   {u"letztes", R::Last},
    {u"vorigen", R::Last},  {u"vergangenen", R::Last},
    {u"ab heute", R::FromNow}, {u"ab jetzt", R::FromNow}, {u"von heute an", R::FromNow},
    {u"der", R::Of},        {u"des", R::Of},
    {u"monats", R::Unit, MonthUnit}, {u"jahres", R::Unit, Year},
    {u"quartal", R::Unit, Quarter}, {u"quartals", R::Unit, Quarter},
    {u"ende", R::PeriodEnd, UnitFollows},
    {u"monatsende", R::PeriodEnd, MonthUnit}, {u"jahresende", R::PeriodEnd, Year},
    {u"quartalsende", R::PeriodEnd, Quarter},
    {u"letzter tag", R::PeriodEnd, UnitFollows, -1, NeedsOf | TakesIn | OrdinaryAlone},
    {u"letzten tag", R::PeriodEnd, UnitFollows, -1, NeedsOf | TakesIn | OrdinaryAlone},
    {u"letzte tag", R::PeriodEnd, UnitFollows, -1, NeedsOf | TakesIn | OrdinaryAlone},
    {u"erster tag", R::PeriodStart, UnitFollows, -1, NeedsOf | TakesIn | OrdinaryAlone},
    {u"ersten tag", R::PeriodStart, UnitFollows, -1, NeedsOf | TakesIn | OrdinaryAlone},
    {u"erste tag", R::PeriodStart, UnitFollows, -1, NeedsOf | TakesIn | OrdinaryAlone},
    {u"anfang", R::PeriodStart, UnitFollows, -1, OrdinaryAlone},
    {u"mitte", R::PeriodMiddle, UnitFollows, -1, OrdinaryAlone},
    {u"viertel", R::ClockFraction, 15},
    {u"nach", R::Past, 0, -1, AlsoDays}, {u"vor", R::To, 0, -1, AlsoDays},
    {u"halb", R::BeforeHour, 30}, {u"dreiviertel", R::BeforeHour, 15},

    // As in English: "bis Freitag" is the deadline, "jeden Sonntag" and "alle zwei Wochen" a repeat.
    {u"bis", R::Deadline},      {u"bis zum", R::Deadline}, {u"vor", R::Deadline}, {u"vor dem", R::Deadline},
    {u"spätestens", R::Deadline}, {u"spaetestens", R::Deadline},
    {u"jeden", R::Every},       {u"jeden zweiten", R::Every}, {u"jede", R::Every},  {u"jede zweite", R::Every},
    {u"jedes", R::Every},       {u"jedes zweite", R::Every},  {u"jedem", R::Every},
    {u"alle", R::Every, 0, -1, CountsUnits},
};

// Traced through parseWeekday: "Freitag" has value 5, so on a Wednesday (3) the coming Friday is
// today plus (5 - 3 + 7) % 7 = 2 days. "nächsten Freitag" is the Monday of this week plus 7 + 5 -
// 1 = 11 days, nine days after that Wednesday. The bare "so" carries NeedsSupport and
// EndsSentences, so without "am", a modifier or a dot it is marked as needing support. A dot after
// "so" counts as the abbreviation's only when more tokens follow it, while "fr." never counts its
// dot because of DotIsAnotherWord. The hour of "freitag"-style rows feeds partOfDayHour.
constexpr Language language{"de", phrases};

} // namespace

// Rows here also settle whole readings elsewhere. In "zwei Wochen nach Freitag", "zwei" gives
// Count 2, "Wochen" gives Unit Week and "nach" is the Past row with AlsoDays, so parseOffsetDate
// moves the coming Friday by 14 days. "vor" with AlsoDays turns the sign to -1, and a Quarter unit
// is refused there. In parseNumericDate, a Count word just before a weak slash pair ("eine 9/10",
// where 9 <= 10 <= 10) drops the date. "wohnung" ending just before a slash pair, or "tasse" right
// after one, drops it too.
const Language &german()
{
    // Other rows steer parsePeriod and parseOrdinalDay. "übers" and "während des" are
    // BeforeWeekend, after which only "Wochenende" is read, giving the coming Saturday, or today
    // on a Saturday or Sunday. "nächste Woche" yields the Monday of next week and "nächsten Monat"
    // the first day of next month. "am" as On lets a day number stand on its own ("am 15."), and
    // the dot after the number keeps the reading from being weak. A CountedNoun after the ordinal
    // ("am 3. Jahrestag") rejects the reading.
    return language;
}

} // namespace datelang
