/*
 * Text helpers for smart typing that count and cut in user-perceived characters with
 * QTextBoundaryFinder, compare under NFC, and trim spaces and tabs. offsetAfterCharacters
 * underlies the trigger check, the cutting and the prefix match. completions chains the prefix
 * match, the counting and the cutting.
 */
#include "editor/SmartTypingText.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace smarttyping {

namespace {

// The UTF-16 offset after the first `count` user-perceived characters (the text's size when it has fewer).
qsizetype offsetAfterCharacters(QStringView text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData(), text.size());
    qsizetype offset = 0;
    // The loop stops at the text's end or when the finder returns -1. For "ab" and a count of 5 it
    // stops at offset 2, and a count of 0 gives 0.
    for (qsizetype i = 0; i < count && offset >= 0 && offset < text.size(); ++i)
        offset = finder.toNextBoundary();
    return offset < 0 ? text.size() : offset;
}

bool isAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

bool startsWithTrigger(QStringView word, QChar trigger)
{
    if (word.isEmpty() || word.front() != trigger)
        return false;
    // The offset is 1 only when the trigger is a character by itself; "#" with a combining accent
    // gives 2.
    return word.size() == 1 || offsetAfterCharacters(word, 1) == 1;
}

qsizetype characterCount(QStringView text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData(), text.size());
    qsizetype count = 0;
    // Each boundary after the start ends one character, and -1 comes past the end, so empty text
    // counts 0.
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

QString droppingCharacters(const QString &text, qsizetype count)
{
    return text.sliced(offsetAfterCharacters(text, count));
}

bool canonicallyEqual(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    // NFC leaves ASCII unchanged, so two different ASCII strings cannot become equal and
    // normalising is skipped.
    if (isAscii(a) && isAscii(b))
        return false;
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

bool beginsWithLongerMatch(const QString &text, const QString &prefix)
{
    const QString composedText = text.normalized(QString::NormalizationForm_C);
    const QString composedPrefix = prefix.normalized(QString::NormalizationForm_C);
    if (!composedText.startsWith(composedPrefix))
        return false;
    // The match must end between two characters: "e" does not begin "é" written as e and a combining accent.
    const qsizetype prefixCharacters = characterCount(composedPrefix);
    // The second test keeps an equal text from counting as a match: "ab" against "ab" is false.
    return offsetAfterCharacters(composedText, prefixCharacters) == composedPrefix.size()
           && characterCount(composedText) > prefixCharacters;
}

QStringList completions(const QString &typed, const QStringList &candidates)
{
    // Letter case is ignored by lowering both sides, while each candidate keeps its own spelling.
    const QString lower = typed.toLower();
    QStringList matches;
    for (const QString &candidate : candidates) {
        if (beginsWithLongerMatch(candidate.toLower(), lower))
            matches.append(candidate);
    }
    // Stable sorting keeps the given order among candidates of equal length.
    std::stable_sort(matches.begin(), matches.end(), [](const QString &a, const QString &b) {
        return characterCount(a) < characterCount(b);
    });
    const qsizetype typedCharacters = characterCount(typed);
    QStringList result;
    for (qsizetype i = 0; i < std::min<qsizetype>(3, matches.size()); ++i)
        result.append(typed + droppingCharacters(matches[i], typedCharacters));
    return result;
}

bool isSpaceOrTab(QChar c)
{
    // Separator_Space covers U+0020 and the other space characters; line breaks fall in other
    // categories.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmedSpacesAndTabs(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isSpaceOrTab(text[start]))
        ++start;
    // The bound end > start makes all-blank text give an empty string.
    while (end > start && isSpaceOrTab(text[end - 1]))
        --end;
    return text.sliced(start, end - start);
}

} // namespace smarttyping
