#include "DateTokens.h"

#include <QList>
#include <QString>

#include <array>
#include <bit>

namespace datedetect {
namespace {

bool isApostrophe(char16_t c)
{
    return c == u'\'' || c == u'\u2019';
}

// White space only separates (the no-break and narrow no-break spaces among it); letters include combining marks;
// digits are ASCII ones.
enum class CharClass : unsigned char { Other, Space, Letter, Digit };

constexpr auto asciiClasses = [] {
    std::array<CharClass, 0x80> classes{};
    for (char16_t c = 0x09; c <= 0x0D; ++c)
        classes[c] = CharClass::Space;
    classes[u' '] = CharClass::Space;
    for (char16_t c = u'a'; c <= u'z'; ++c)
        classes[c] = classes[c - 32] = CharClass::Letter;
    for (char16_t c = u'0'; c <= u'9'; ++c)
        classes[c] = CharClass::Digit;
    return classes;
}();

CharClass classOfOther(QChar c)
{
    if (c.isSpace())
        return CharClass::Space;
    return c.isLetter() || c.isMark() ? CharClass::Letter : CharClass::Other;
}

CharClass classOf(char16_t c)
{
    return c < 0x80 ? asciiClasses[c] : classOfOther(QChar(c));
}

// The unit at j folded, when it goes on with a word (a letter, or an apostrophe between letters); else 0.
char16_t foldedWordUnit(const char16_t *units, qsizetype j, qsizetype n)
{
    const char16_t u = units[j];
    if (classOf(u) == CharClass::Letter)
        return u < 0x80 ? char16_t(u | 0x20) : Vocabulary::fold(u);
    if (isApostrophe(u) && j + 1 < n && classOf(units[j + 1]) == CharClass::Letter)
        return u;
    return 0;
}

} // namespace

namespace {

// A phrase of a table, or one made of two of them.
struct Row
{
    QString text;
    datelang::Role role;
    int value;
    int hour;
    unsigned short flags;
    int language;
};

// The rows of a language, then the words it makes of a weekday's name and a part of the day ("Freitagabend").
void appendRows(const datelang::Language &language, int index, std::vector<Row> &rows)
{
    using datelang::Role;
    std::vector<const datelang::Phrase *> names, parts;
    for (const datelang::Phrase &phrase : language.phrases) {
        rows.push_back({QString::fromUtf16(phrase.text), phrase.role, phrase.value, phrase.hour, phrase.flags, index});
        if (phrase.flags & datelang::JoinsWeekday)
            (phrase.role == Role::Weekday ? names : parts).push_back(&phrase);
    }
    for (const datelang::Phrase *name : names) {
        for (const datelang::Phrase *part : parts)
            rows.push_back({QString::fromUtf16(name->text) + QString::fromUtf16(part->text), Role::Weekday,
                            name->value, part->hour, datelang::NoFlag, index});
    }
}

// Words that say what a number counts or labels, by when or how often: around a phrase, not in one of their own.
bool speaksAboutAPhrase(datelang::Role role)
{
    using datelang::Role;
    switch (role) {
    case Role::CountedNoun: case Role::NumberLabel: case Role::Measure: case Role::Deadline: case Role::Every:
        return true;
    default:
        return false;
    }
}

} // namespace

Vocabulary::Vocabulary(std::span<const datelang::Language *const> languages)
{
    std::vector<Row> rows;
    for (std::size_t i = 0; i < languages.size(); ++i)
        appendRows(*languages[i], int(i), rows);
    // At most a quarter full: room for every word of every row.
    qsizetype words = 0;
    for (const Row &row : rows)
        words += row.text.count(u' ') + 1;
    m_slots.resize(std::bit_ceil(std::size_t(4 * words)));

    for (const Row &row : rows) {
        CompiledPhrase compiled;
        compiled.role = row.role;
        compiled.value = row.value;
        compiled.hour = row.hour;
        compiled.flags = row.flags;
        compiled.language = row.language;
        for (QStringView word : QStringView(row.text).split(u' ', Qt::SkipEmptyParts)) {
            Q_ASSERT(compiled.wordCount < CompiledPhrase::maxWords);
            const int id = addWord(word);
            compiled.words[compiled.wordCount++] = id;
            if (std::size_t(id) >= m_dateWords.size())
                m_dateWords.resize(id + 1);
            if (!speaksAboutAPhrase(row.role))
                m_dateWords[id] = true;
        }
        const int first = compiled.words[0];
        if (std::size_t(first) >= m_phrasesByFirstWord.size()) {
            m_phrasesByFirstWord.resize(first + 1);
            m_rolesByFirstWord.resize(first + 1);
            m_rolesOfWordAlone.resize(first + 1);
        }
        m_phrasesByFirstWord[first].push_back(compiled);
        m_rolesByFirstWord[first] |= bit(row.role);
        if (compiled.wordCount == 1)
            m_rolesOfWordAlone[first] |= bit(row.role);
    }
}

char16_t Vocabulary::foldOther(char16_t c)
{
    return QChar(c).toCaseFolded().unicode();
}

size_t Vocabulary::hash(QStringView word)
{
    size_t h = hashSeed;
    for (QChar c : word)
        h = hashStep(h, fold(c.unicode()));
    return h;
}

int Vocabulary::addWord(QStringView word)
{
    QString folded;
    folded.reserve(word.size());
    for (QChar c : word)
        folded.append(QChar(fold(c.unicode())));
    const int existing = wordId(folded);
    if (existing >= 0)
        return existing;
    Q_ASSERT(m_wordCount < int(m_slots.size()) / 4);
    const size_t mask = m_slots.size() - 1;
    const size_t h = hash(folded);
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        if (m_slots[i].id < 0) {
            m_slots[i] = {quint32(h), m_wordCount};
            m_words.push_back(folded);
            m_longestWord = std::max(m_longestWord, folded.size());
            return m_wordCount++;
        }
    }
}

int Vocabulary::wordId(QStringView word) const
{
    if (word.isEmpty() || word.size() > m_longestWord)
        return -1;
    return wordId(word, hash(word));
}

int Vocabulary::wordId(QStringView word, size_t hash) const
{
    if (word.isEmpty() || word.size() > m_longestWord)
        return -1;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot &slot = m_slots[i];
        if (slot.id < 0)
            return -1;
        if (slot.hash != quint32(hash))
            continue;
        const QString &folded = m_words[slot.id];
        if (folded.size() != word.size())
            continue;
        bool same = true;
        for (qsizetype k = 0; k < word.size() && same; ++k)
            same = folded.at(k).unicode() == fold(word.at(k).unicode());
        if (same)
            return slot.id;
    }
}

std::span<const CompiledPhrase> Vocabulary::phrasesStartingWith(int wordId) const
{
    if (wordId < 0 || std::size_t(wordId) >= m_phrasesByFirstWord.size())
        return {};
    return m_phrasesByFirstWord[wordId];
}

void tokenize(QStringView text, const Vocabulary &vocabulary, Tokens &tokens)
{
    tokens.clear();
    bool space = true;
    bool blocked = false;
    const char16_t *const units = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = units[i];
        const CharClass kind = classOf(c);
        if (kind == CharClass::Space) {
            space = true;
            ++i;
            continue;
        }
        // The first character of a white-space separated word decides whether it is a "#@/" word; an "@" standing
        // alone is no such word ("@ 3pm").
        if (space)
            blocked = c == u'#' || c == u'/' || (c == u'@' && i + 1 < n && classOf(units[i + 1]) != CharClass::Space);
        Token &token = tokens.emplace_back();
        token.spaceBefore = space;
        token.blocked = blocked;
        token.begin = i;
        space = false;
        if (kind == CharClass::Letter) {
            // The hash of the folded word is worked out on the way, so a word of no table costs one probe.
            size_t hash = Vocabulary::hashStep(Vocabulary::hashSeed, Vocabulary::fold(c));
            qsizetype j = i + 1;
            for (char16_t folded; j < n && (folded = foldedWordUnit(units, j, n)); ++j)
                hash = Vocabulary::hashStep(hash, folded);
            token.kind = TokenKind::Word;
            token.wordId = blocked ? -1 : vocabulary.wordId(text.sliced(i, j - i), hash);
            // A possessive ("tomorrow's") is the word, then the apostrophe and the "s" as tokens of their own.
            if (token.wordId < 0 && !blocked && j - i > 2 && isApostrophe(units[j - 2])
                && (units[j - 1] == u's' || units[j - 1] == u'S')) {
                const int stem = vocabulary.wordId(text.sliced(i, j - 2 - i));
                if (stem >= 0) {
                    token.wordId = stem;
                    j -= 2;
                }
            }
            token.roles = vocabulary.rolesStartingWith(token.wordId);
            token.rolesAlone = vocabulary.rolesOfWordAlone(token.wordId);
            i = j;
        } else if (kind == CharClass::Digit) {
            qsizetype j = i;
            int value = 0;
            for (; j < n && classOf(units[j]) == CharClass::Digit; ++j) {
                if (j - i < 9)
                    value = value * 10 + (units[j] - u'0');
            }
            token.kind = TokenKind::Number;
            token.digits = int(j - i);
            token.number = token.digits <= 9 ? value : -1;
            i = j;
        } else {
            token.kind = TokenKind::Symbol;
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) {
                token.symbol = 0;
                i += 2;
            } else {
                token.symbol = c;
                ++i;
            }
        }
        token.end = i;
    }
}

} // namespace datedetect
