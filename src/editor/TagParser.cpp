/*
 * Finds the "#" words of a title, cleans each to its allowed characters and gives it a known tag's
 * spelling. It also completes names. shared() hands out one instance whose knownTags feed the
 * spelling and the completions.
 */
#include "editor/TagParser.h"

TagParser &TagParser::shared()
{
    // A function-local static, built on the first call and shared afterwards.
    static TagParser parser;
    return parser;
}

bool TagParser::isAllowedCharacter(char32_t c)
{
    // "-" and "_" are punctuation, so they are accepted before the category test.
    if (c == U'-' || c == U'_')
        return true;
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

QString TagParser::cleanedName(const QString &name)
{
    const QString composed = name.normalized(QString::NormalizationForm_C);
    QString cleaned;
    cleaned.reserve(composed.size());
    // Going through UCS-4 tests a character outside the BMP whole rather than as two surrogate
    // halves.
    for (const uint c : composed.toUcs4()) {
        if (isAllowedCharacter(c))
            cleaned.append(QChar::fromUcs4(c));
    }
    return cleaned;
}

QList<TagParser::TextTagResult> TagParser::getTags(const QString &text) const
{
    QList<TextTagResult> results;
    forEachTitleWord(text, [&](QStringView word, TextRange range) {
        // word.sliced(1) drops the "#", which the trigger check proved is one unit.
        if (isInitialCharacter(word.front()) && smarttyping::startsWithTrigger(word, word.front())) {
            const QString cleaned = cleanedName(word.sliced(1).toString());
            // A lone "#" or "#..." cleans to nothing and yields no tag.
            if (!cleaned.isEmpty())
                results.append({range, Tag::fromName(canonicalName(cleaned))});
        }
        return false;
    });
    return results;
}

QString TagParser::canonicalName(const QString &text) const
{
    const QString lower = text.toLower();
    for (const Tag &known : knownTags) {
        // The lowered name is compared with each id under NFC; "Work" becomes "work", and a
        // matching known tag supplies its own name.
        if (smarttyping::canonicallyEqual(known.id, lower))
            return known.name;
    }
    return text;
}

QStringList TagParser::autoCompleteSuggestions(const QString &typed) const
{
    QStringList names;
    names.reserve(knownTags.size());
    // Names go in knownTags order, and completions then puts the shortest first.
    for (const Tag &tag : knownTags)
        names.append(tag.name);
    return smarttyping::completions(typed, names);
}
