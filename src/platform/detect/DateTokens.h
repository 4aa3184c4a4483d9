#pragma once

#include "DateLanguage.h"

#include <QStringView>
#include <QVarLengthArray>

#include <span>
#include <vector>

namespace datedetect {

// A set of roles, one bit per role.
using RoleSet = quint64;
static_assert(int(datelang::Role::RoleCount) <= 62, "one bit per role, two left for the kinds of token");

// One phrase of a language table, its words replaced by their ids in the vocabulary.
struct CompiledPhrase
{
    static constexpr int maxWords = 4;
    int words[maxWords] = {};
    int wordCount = 0;
    datelang::Role role = datelang::Role::Follower;
    int value = 0;
    int hour = -1;
    unsigned short flags = 0;
    int language = 0; // index of its language among the vocabulary's
};

// Every word of the chosen languages with an id, and their phrases by first word. Words are looked up without regard
// to case and without allocating, since the recogniser runs on every keystroke.
class Vocabulary
{
public:
    explicit Vocabulary(std::span<const datelang::Language *const> languages);

    int wordId(QStringView word) const; // -1 when the word is in no table
    // The same, with the word's hash already worked out (hashStep over its folded units, from hashSeed) by a caller
    // that reads the word one unit at a time anyway.
    int wordId(QStringView word, size_t hash) const;
    std::span<const CompiledPhrase> phrasesStartingWith(int wordId) const;
    // The roles of the phrases that start with the word, one bit per role: most questions end here.
    RoleSet rolesStartingWith(int wordId) const
    {
        return wordId >= 0 && std::size_t(wordId) < m_rolesByFirstWord.size() ? m_rolesByFirstWord[wordId] : 0;
    }
    // The same for the phrases of this one word alone: all a word can start when no known word follows it.
    RoleSet rolesOfWordAlone(int wordId) const
    {
        return wordId >= 0 && std::size_t(wordId) < m_rolesOfWordAlone.size() ? m_rolesOfWordAlone[wordId] : 0;
    }
    // The word stands in a phrase of the date tables, not only as a word that says what a number counts or labels
    // ("anniversary", "cups", "rated") or, before a phrase, by when or how often ("no later than", "every").
    bool isDateWord(int wordId) const
    {
        return wordId >= 0 && std::size_t(wordId) < m_dateWords.size() && m_dateWords[wordId];
    }
    static constexpr RoleSet bit(datelang::Role role) { return RoleSet(1) << unsigned(role); }

    // Case folding of one UTF-16 unit, as words are compared; ASCII without a table look-up.
    static char16_t fold(char16_t c)
    {
        if (c < 0x80)
            return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
        return foldOther(c);
    }
    static constexpr size_t hashSeed = 2166136261u;
    static constexpr size_t hashStep(size_t hash, char16_t folded) { return (hash ^ folded) * 16777619u; }

private:
    int addWord(QStringView word);
    static size_t hash(QStringView word);
    static char16_t foldOther(char16_t c);

    // Open addressing over a sparse table (a power of two, at most a quarter full), so a word of no table mostly meets
    // a free slot at once; a slot holds what tells words apart without a look at their text.
    struct Slot
    {
        quint32 hash = 0;
        int id = -1; // -1: free
    };
    std::vector<Slot> m_slots;
    std::vector<QString> m_words; // folded, by id
    std::vector<std::vector<CompiledPhrase>> m_phrasesByFirstWord;
    std::vector<RoleSet> m_rolesByFirstWord;
    std::vector<RoleSet> m_rolesOfWordAlone;
    std::vector<bool> m_dateWords;
    int m_wordCount = 0;
    qsizetype m_longestWord = 0;
};

enum class TokenKind : unsigned char { Word, Number, Symbol };

struct Token
{
    TokenKind kind = TokenKind::Symbol;
    bool spaceBefore = true; // white space (or the start of the text) before it
    bool blocked = false;    // part of a word that starts with '#', '@' or '/': never part of a date
    char16_t symbol = 0;     // Symbol: its character (0 for a character outside the Basic Multilingual Plane)
    int wordId = -1;         // Word: its id in the vocabulary
    RoleSet roles = 0;       // Word: the roles of the phrases it starts (Vocabulary::rolesStartingWith); 0 if blocked
    RoleSet rolesAlone = 0;  // Word: the same for its one-word phrases (Vocabulary::rolesOfWordAlone)
    int number = -1;         // Number: its value (-1 when it has more than nine digits)
    int digits = 0;          // Number: how many digits were written
    qsizetype begin = 0;     // range in the text, in UTF-16 units
    qsizetype end = 0;
};

using Tokens = QVarLengthArray<Token, 96>;

// Words (letters, with apostrophes inside), runs of ASCII digits, and single other characters; white space (including
// the no-break and narrow no-break spaces) only separates.
void tokenize(QStringView text, const Vocabulary &vocabulary, Tokens &tokens);

} // namespace datedetect
