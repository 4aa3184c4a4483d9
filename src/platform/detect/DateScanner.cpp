/*
 * Answers the questions that date parsers ask of a tokenised text: numbers, one-letter words,
 * vocabulary phrases written with spaces or hyphens, possessives, counted nouns, and whether a
 * reading is glued to the text around it. Phrase lookups start from the vocabulary's phrases keyed
 * by their first word. longestPhrase keeps the longest one whose remaining words follow, and
 * phraseBefore searches back at most maxWords tokens. The numeric date order comes from the
 * locale's "yMd" pattern and is cached twice: per Scanner in m_order, and per locale name in a
 * mutex-guarded list shared by all threads. weakMayEndBefore may run parseEndOf or parseClockTime
 * to confirm that an ordinary word really begins its phrase.
 */
#include "DateParsers.h"

#include "platform/locale/Locale.h"

#include <QMutex>

#include <string>
#include <utility>
#include <vector>

namespace datedetect {

using datelang::Role;

namespace {

// Characters that join two words into one ("foo/friday", "friday.com", "x-5pm").
bool isGlue(char16_t c)
{
    switch (c) {
    case u'@': case u'#': case u'_': case u'/': case u'\\': case u'.': case u'-': case u':': case u'+':
    case u'=': case u'&': case u'%': case u'$':
        return true;
    default:
        return false;
    }
}

// Roles of words that may follow a weak reading: they begin a date or time, or are small function words.
constexpr RoleSet rolesLettingWeakReadingStand = [] {
    RoleSet mask = 0;
    for (Role role : {Role::Follower, Role::RelativeDay, Role::Weekday, Role::Month, Role::PartOfDay,
                      Role::NamedTime, Role::This, Role::Next, Role::On, Role::At, Role::Between, Role::In,
                      Role::Meridiem, Role::HourSuffix, Role::Last, Role::PeriodStart, Role::PeriodMiddle,
                      Role::PeriodEnd, Role::ClockFraction, Role::BeforeHour, Role::PastHour})
        mask |= Vocabulary::bit(role);
    return mask;
}();

// Takes the first unquoted position of the day, month (M or L) and year letters. A quote toggles
// literal text, so letters inside quotes are ignored. For "dd.MM.y", d (0) comes before M (3),
// giving DayMonthYear. For "y-MM-dd", y comes before M, giving YearMonthDay. "M/d/y", and any
// pattern lacking the letters, falls through to MonthDayYear.
DateOrder orderOfPattern(const QString &pattern)
{
    qsizetype day = -1, month = -1, year = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\'')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'd' && day < 0)
            day = i;
        else if ((c == u'M' || c == u'L') && month < 0)
            month = i;
        else if (c == u'y' && year < 0)
            year = i;
    }
    if (year >= 0 && month >= 0 && year < month)
        return DateOrder::YearMonthDay;
    if (day >= 0 && month >= 0 && day < month)
        return DateOrder::DayMonthYear;
    return DateOrder::MonthDayYear;
}

// ICU's pattern generator is slow to make, so each locale's order is looked up once.
DateOrder numericOrder(const Locale &locale)
{
    static QMutex mutex;
    static std::vector<std::pair<std::string, DateOrder>> known;
    const char *name = locale.icu().getName();
    // The lookup and the slow pattern query both run under the lock, so two threads cannot append
    // the same locale twice.
    QMutexLocker lock(&mutex);
    for (const auto &[knownName, order] : known) {
        if (knownName == name)
            return order;
    }
    const DateOrder order = orderOfPattern(locale.bestPattern(QStringLiteral("yMd")));
    known.emplace_back(name, order);
    return order;
}

} // namespace

DateOrder Scanner::order() const
{
    // The first call fills the mutable cache; later calls on this Scanner skip the locale
    // entirely.
    if (!m_order)
        m_order = numericOrder(m_locale);
    return *m_order;
}

int Scanner::number(int i, int maxDigits) const
{
    if (!usable(i))
        return -1;
    const Token &t = m_tokens[i];
    // Digits are checked before the value: number(i, 2) on "2025" gives -1 because it has 4
    // digits. A number of more than 9 digits is always rejected here.
    if (t.kind != TokenKind::Number || t.digits > maxDigits)
        return -1;
    return t.number;
}

bool Scanner::letter(int i, char16_t lower) const
{
    // Only a word of exactly one UTF-16 unit qualifies; that unit is lowercased before comparing.
    if (!usable(i) || m_tokens[i].kind != TokenKind::Word || m_tokens[i].end - m_tokens[i].begin != 1)
        return false;
    return m_text[m_tokens[i].begin].toLower().unicode() == lower;
}

bool Scanner::restOfPhraseFollows(int i, const CompiledPhrase &phrase, bool hyphenated) const
{
    // Spaced phrases put word k at i+k, and each of those words needs a space before it.
    // Hyphenated ones put word k at i+2k: "year-end" is "year", "-", "end", with the hyphen glued
    // on both sides.
    const int step = hyphenated ? 2 : 1; // a word, or a hyphen and a word, glued
    for (int k = 1; k < phrase.wordCount; ++k) {
        const int t = i + step * k;
        if (!usable(t) || m_tokens[t].wordId != phrase.words[k]
            || !(hyphenated ? glued(t) && symbol(t - 1, u'-') && glued(t - 1) : m_tokens[t].spaceBefore))
            return false;
    }
    return true;
}

std::optional<Scanner::Match> Scanner::longestPhrase(int i, Role role, bool hyphenated) const
{
    std::optional<Match> best;
    for (const CompiledPhrase &phrase : m_vocabulary.phrasesStartingWith(m_tokens[i].wordId)) {
        if (phrase.role != role || (hyphenated && phrase.wordCount < 2))
            continue;
        // Example: a two-word phrase at i ends at i+2 when spaced and at i+3 when hyphenated. A
        // candidate replaces the best only with a strictly later end, so among equal ends the
        // first listed phrase wins.
        const int end = i + (hyphenated ? 2 : 1) * (phrase.wordCount - 1) + 1;
        if ((!best || end > best->end) && (phrase.wordCount == 1 || restOfPhraseFollows(i, phrase, hyphenated)))
            best = Match{&phrase, end};
    }
    return best;
}

int Scanner::phraseBefore(int i, Role role) const
{
    // Any phrase of the role that ends there, not only the longest that starts where it does ("jeden zweiten"
    // begins with "jeden").
    for (int start = i - 1; start >= 0 && start >= i - CompiledPhrase::maxWords; --start) {
        // Candidate starts run from nearest to farthest, so the closest phrase start ending
        // exactly at i is returned.
        if (!usable(start) || !(m_tokens[start].roles & Vocabulary::bit(role)))
            continue;
        for (const CompiledPhrase &phrase : m_vocabulary.phrasesStartingWith(m_tokens[start].wordId)) {
            if (phrase.role == role && start + phrase.wordCount == i && restOfPhraseFollows(start, phrase, false))
                return start;
        }
    }
    return -1;
}

bool Scanner::atSign(int i) const
{
    // The "@" needs white space on both sides; "@" at the very end of the text is rejected.
    return symbol(i, u'@') && m_tokens[i].spaceBefore && i + 1 < size() && m_tokens[i + 1].spaceBefore;
}

int Scanner::afterAbbreviationDot(int end) const
{
    // Reads token end-1, so end must be at least 1. A word of at most 5 units followed by a glued
    // dot counts: "Thurs." yields the token after the dot.
    const Token &word = m_tokens[end - 1];
    const bool abbreviation = word.kind == TokenKind::Word && word.end - word.begin <= 5;
    return abbreviation && symbol(end, u'.') && glued(end) ? end + 1 : end;
}

bool Scanner::possessive(int i) const
{
    // Accepts the straight or the typographic apostrophe, glued to the word before it and to the
    // "s" after it.
    if (!glued(i) || !glued(i + 1) || !(symbol(i, u'\'') || symbol(i, u'\u2019')))
        return false;
    return letter(i + 1, u's');
}

bool Scanner::countedThings(int i) const
{
    if (!usable(i) || m_tokens[i].kind != TokenKind::Word)
        return false;
    // A date word counts only when it is a unit; any other word is judged by its spelling.
    if (m_vocabulary.isDateWord(m_tokens[i].wordId)) // "um 5 Minuten"
        return m_tokens[i].roles & Vocabulary::bit(Role::Unit);
    const QStringView word = m_text.sliced(m_tokens[i].begin, m_tokens[i].end - m_tokens[i].begin);
    if (word.size() < 3)
        return false;
    auto endsWith = [&](QStringView ending) { return word.endsWith(ending, Qt::CaseInsensitive); };
    // "options" counts, while "class", "bonus" and "this" do not. Words of fewer than 3 units were
    // already rejected.
    if (endsWith(u"s"))
        return !endsWith(u"ss") && !endsWith(u"us") && !endsWith(u"is");
    return word.front().isUpper() && (endsWith(u"el") || endsWith(u"er"));
}

bool Scanner::capitalisedWord(int i) const
{
    return usable(i) && m_tokens[i].kind == TokenKind::Word && !m_vocabulary.isDateWord(m_tokens[i].wordId)
           && m_text[m_tokens[i].begin].isUpper();
}

bool Scanner::startsCleanly(int i) const
{
    if (!usable(i))
        return false;
    // A reading starts cleanly at the text's start or after white space. Otherwise the previous
    // token must be a symbol. It is rejected only when that symbol is glue, itself glued to a word
    // or number before it: "x-5pm" fails, while "(5pm" and " -5pm" pass.
    if (i == 0 || m_tokens[i].spaceBefore)
        return true;
    const Token &previous = m_tokens[i - 1];
    if (previous.kind != TokenKind::Symbol)
        return false;
    return !(isGlue(previous.symbol) && !previous.spaceBefore && i >= 2
             && m_tokens[i - 2].kind != TokenKind::Symbol);
}

bool Scanner::endsCleanly(int i) const
{
    if (i >= size() || m_tokens[i].spaceBefore)
        return true;
    const Token &next = m_tokens[i];
    if (next.kind != TokenKind::Symbol)
        return false;
    // A symbol followed by the end, white space or another symbol closes cleanly ("5pm,"). A glue
    // symbol joining a following word fails ("5pm.com"), while a non-glue one such as "," passes.
    if (i + 1 >= size() || m_tokens[i + 1].spaceBefore || m_tokens[i + 1].kind == TokenKind::Symbol)
        return true;
    if (next.symbol == u'-' && m_tokens[i + 1].kind == TokenKind::Number) // a range: "2pm-4pm", "10:00-12:00"
        return true;
    return !isGlue(next.symbol);
}

bool Scanner::weakMayEndBefore(int i) const
{
    if (i >= size())
        return true;
    const Token &t = m_tokens[i];
    // The apostrophe and the "s" are skipped, so the token after them decides.
    if (possessive(i)) // "Sun's Market": what follows the possessive decides
        return weakMayEndBefore(i + 2);
    if (t.blocked || t.kind != TokenKind::Word)
        return true;
    const RoleSet roles = t.roles & rolesLettingWeakReadingStand;
    // "sun start screen", "sun between us": a word that alone is an ordinary one lets it stand only as the start of
    // its phrase; "first" and "year" only where they begin "first day" and "year end" (or "year-end") as written.
    constexpr std::pair<Role, Parser> phrasesOfOrdinaryWords[] = {
        {Role::PeriodStart, parseEndOf}, {Role::PeriodMiddle, parseEndOf}, {Role::PeriodEnd, parseEndOf},
        {Role::Between, parseClockTime}};
    for (const auto &[role, parse] : phrasesOfOrdinaryWords) {
        // These checks apply only when the word's letting roles are exactly this one role. The
        // word must begin such a phrase, else the reading fails. When that phrase is ordinary
        // alone, the matching parser must actually read from i.
        if (roles != Vocabulary::bit(role))
            continue;
        auto word = phrase(i, role);
        if (!word)
            word = hyphenatedPhrase(i, role); // "year-end"
        if (!word)
            return false;
        if (word->phrase->flags & datelang::OrdinaryAlone)
            return parse(*this, i).has_value();
    }
    // Any other word lets the reading stand only with at least one letting role.
    return roles != 0;
}

} // namespace datedetect
