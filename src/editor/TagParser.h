#pragma once

#include "data/Tag.h"
#include "editor/SmartTypingText.h"

#include <QList>
#include <QString>
#include <QStringList>

// Reads the tags written in a title as words that start with "#", gives each the spelling of a tag the user already
// has, and completes tag names. The central store sets `knownTags` on every reload.
class TagParser
{
public:
    struct TextTagResult
    {
        TextRange range;   // the whole word: "#" and any characters left out of the name included
        Tag tag;

        friend bool operator==(const TextTagResult &a, const TextTagResult &b)
        {
            return a.range == b.range && a.tag.id == b.tag.id && a.tag.name == b.tag.name;
        }
    };

    static TagParser &shared();

    static bool isInitialCharacter(QChar c) { return c == u'#'; }
    static QStringList initialCharacters() { return {u"#"_qs}; }
    // What a tag name may hold: letters, marks and digits of any script, "-" and "_".
    static bool isAllowedCharacter(char32_t c);
    // The name in composed form with every other character left out ("a.b" is "ab").
    static QString cleanedName(const QString &name);

    // Every tag word of the title, in title order, repeats included.
    QList<TextTagResult> getTags(const QString &text) const;
    // The known tag's spelling of a name equal apart from letter case, else the name itself.
    QString canonicalName(const QString &text) const;
    // At most three completions of a partial tag name (without the "#").
    QStringList autoCompleteSuggestions(const QString &typed) const;

    // Every tag in use, one per id, sorted by name.
    QList<Tag> knownTags;
};
