/*
 * Finds the reminders that contain every word of a search query and ranks them. searchWords splits
 * the query, and searchReminders has searchScore test each reminder against all the words through
 * SearchedFields. SearchedFields prepares the reminder's title, notes, link and tag names once, so
 * every word is checked against text already in searchable form. A word matches only whole
 * characters. Results come out best score first, and reminders with equal scores keep their input
 * order.
 */
#include "data/RemindersService.h"

#include "data/ReminderProperties.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// Lower-cased without regard to locale and decomposed, so that canonically equivalent texts compare equal.
QString searchable(const QString &text)
{
    return text.toLower().normalized(QString::NormalizationForm_D);
}

// Tells whether `position` falls between two user-perceived characters of `text`. Both ends of the
// text count as boundaries.
bool atCharacterBoundary(const QString &text, qsizetype position)
{
    if (position <= 0 || position >= text.size())
        return true;
    const char16_t before = text.at(position - 1).unicode();
    const char16_t at = text.at(position).unicode();
    if (before < 0x300 && at < 0x300)   // no combining mark, surrogate or joiner: only CR LF is one character
        return !(before == u'\r' && at == u'\n');
    // Any code unit at or above U+0300 may join its neighbour, so the grapheme rules decide.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    return finder.isAtBoundary();
}

// Both texts already searchable(). A match must cover whole characters: "e" is not found in "é", nor a base emoji
// in the same emoji with a skin tone. The empty text is never found.
bool containsText(const QString &text, const QString &needle)
{
    if (needle.isEmpty())
        return false;
    // Each occurrence is tried in turn, restarting one code unit past the last start. Example:
    // decomposed "ée" is e, U+0301, e. The needle "e" is first found at 0 but would end before the
    // accent, so the occurrence at 2 is the match.
    for (qsizetype from = text.indexOf(needle); from >= 0; from = text.indexOf(needle, from + 1))
        if (atCharacterBoundary(text, from) && atCharacterBoundary(text, from + needle.size()))
            return true;
    return false;
}

struct SearchedFields
{
    QString title;
    QString notes;
    QString link;
    QStringList tagNames;

    explicit SearchedFields(const EKReminder &reminder)
        : title(searchable(reminder.title()))
        , notes(searchable(reminder.notes()))
        , link(searchable(attachedURL(reminder).value_or(QUrl()).toString(QUrl::FullyEncoded)))
    {
        for (const QString &name : reminder.tags())
            tagNames.append(searchable(name));
    }

    bool anyTagContains(const QString &needle) const
    {
        return std::any_of(tagNames.cbegin(), tagNames.cend(),
                           [&needle](const QString &name) { return containsText(name, needle); });
    }

    bool matches(const RemindersService::SearchWord &word) const
    {
        // A "#tag" word matches when some tag contains the part after the hash. Failing that, the
        // whole word, hash included, is looked for in every field, so a lone "#" can still match a
        // title holding that sign.
        if (word.tagPart && !word.tagPart->isEmpty() && anyTagContains(*word.tagPart))
            return true;
        return containsText(title, word.word) || containsText(notes, word.word) || containsText(link, word.word)
               || anyTagContains(word.word);
    }

    // Adds a weight for each field holding the word: title 3, notes 2, tags 2, link 1. A word
    // found in both the title and the link adds 4.
    int score(const RemindersService::SearchWord &word) const
    {
        int score = 0;
        if (containsText(title, word.word))
            score += 3;
        if (containsText(notes, word.word))
            score += 2;
        // A "#" word is scored on its tag part, any other word on itself. An empty tag part scores
        // nothing, since the empty needle is never found.
        if (anyTagContains(word.tagPart.value_or(word.word)))
            score += 2;
        if (containsText(link, word.word))
            score += 1;
        return score;
    }
};

} // namespace

QList<RemindersService::SearchWord> RemindersService::searchWords(const QString &query)
{
    QList<SearchWord> words;
    // Only the space separates words: a tab or a line break belongs to the word.
    for (const QString &piece : query.toLower().split(u' ', Qt::SkipEmptyParts)) {
        SearchWord word{piece, std::nullopt};
        // A lone "#" gives an empty tagPart.
        if (piece.startsWith(u'#'))
            word.tagPart = piece.mid(1);
        words.append(word);
    }
    return words;
}

std::optional<RemindersService::ScoredResult> RemindersService::searchScore(const EKReminderPtr &reminder,
                                                                            const QList<SearchWord> &words)
{
    // The words are made searchable again here, with decomposition, for each reminder, so callers
    // pass searchWords' output unchanged.
    QList<SearchWord> canonical;
    for (const SearchWord &word : words)
        canonical.append({searchable(word.word), word.tagPart ? std::optional(searchable(*word.tagPart)) : std::nullopt});
    const SearchedFields fields(*reminder);
    // Every word must match some field. A single word that matches nowhere drops the reminder.
    if (!std::all_of(canonical.cbegin(), canonical.cend(), [&fields](const SearchWord &w) { return fields.matches(w); }))
        return std::nullopt;
    // An open reminder starts one point ahead of a completed one. Example: "milk #shop" on an open
    // reminder titled "Buy milk" and tagged "Shopping" scores 1 + 3 (milk in the title) + 2 (shop
    // in a tag) = 6.
    int score = reminder->isCompleted() ? 0 : 1;
    for (const SearchWord &word : canonical)
        score += fields.score(word);
    return ScoredResult{ReminderItem(reminder), score};
}

QList<ReminderItem> RemindersService::searchReminders(const QString &query, const QList<EKReminderPtr> &reminders)
{
    const QList<SearchWord> words = searchWords(query);
    // A query made only of spaces yields no words, and then nothing is returned.
    if (words.isEmpty())
        return {};
    QList<ScoredResult> results;
    for (const EKReminderPtr &reminder : reminders)
        if (std::optional<ScoredResult> result = searchScore(reminder, words))
            results.append(std::move(*result));
    std::stable_sort(results.begin(), results.end(),
                     [](const ScoredResult &a, const ScoredResult &b) { return a.score > b.score; });
    QList<ReminderItem> items;
    items.reserve(results.size());
    for (ScoredResult &result : results)
        items.append(std::move(result.item));
    return items;
}
