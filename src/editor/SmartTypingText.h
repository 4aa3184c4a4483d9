#pragma once

#include <QString>
#include <QStringView>

// Where a token stands in a title, in UTF-16 units. The empty range (0, 0) means "no token".
struct TextRange
{
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype end() const { return location + length; }
    friend bool operator==(const TextRange &, const TextRange &) = default;
};

// The title's words for smart typing: split at U+0020 and nowhere else (a tab or line break stays inside a word),
// empty pieces dropped. `visit(word, range)` returns true to stop the walk.
template <typename Visit>
void forEachTitleWord(QStringView title, Visit &&visit)
{
    qsizetype start = 0;
    const qsizetype size = title.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && title[end] != u' ')
            ++end;
        if (end > start && visit(title.sliced(start, end - start), TextRange{start, end - start}))
            return;
        start = end + 1;
    }
}

namespace smarttyping {

// The word begins with `trigger` as a whole user-perceived character (not, say, "#" with a combining accent).
bool startsWithTrigger(QStringView word, QChar trigger);

// Counting and cutting in user-perceived characters.
qsizetype characterCount(QStringView text);
QString droppingCharacters(const QString &text, qsizetype count);
// `text` is longer than `prefix` and begins with its characters, compared under canonical equivalence.
bool beginsWithLongerMatch(const QString &text, const QString &prefix);
bool canonicallyEqual(const QString &a, const QString &b);

// Completions: the candidates longer than `typed` that begin with it (ignoring case), shortest first and otherwise
// in the given order, at most three, each as `typed` followed by the rest of the candidate.
QStringList completions(const QString &typed, const QStringList &candidates);

// A space of any kind or a tab; not a line break.
bool isSpaceOrTab(QChar c);
// Spaces of every kind and tabs cut from both ends; line breaks stay.
QString trimmedSpacesAndTabs(const QString &text);

} // namespace smarttyping
