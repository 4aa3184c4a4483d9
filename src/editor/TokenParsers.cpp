#include "editor/TokenParsers.h"

#include <algorithm>

namespace {

// The first word equal to `token`, as its range in the title.
std::optional<TextRange> firstWord(const QString &text, QStringView token)
{
    std::optional<TextRange> found;
    forEachTitleWord(text, [&](QStringView word, TextRange range) {
        if (word == token)
            found = range;
        return found.has_value();
    });
    return found;
}

} // namespace

std::optional<PriorityParser::PriorityParserResult> PriorityParser::getPriority(const QString &text)
{
    std::optional<PriorityParserResult> result;
    forEachTitleWord(text, [&](QStringView word, TextRange range) {
        // A combining mark after a "!" would make a character that is no "!", so plain units decide.
        if (word.size() > 3 || !std::all_of(word.begin(), word.end(), [](QChar c) { return c == u'!'; }))
            return false;
        result = PriorityParserResult{range, word.toString(), int(13 - 4 * word.size())};
        return true;
    });
    return result;
}

std::optional<UrgentParser::UrgentParserResult> UrgentParser::getUrgent(const QString &text)
{
    const auto range = firstWord(text, u"!u");
    if (!range)
        return std::nullopt;
    return UrgentParserResult{*range, u"!u"_qs};
}

std::optional<FlaggedParser::FlaggedParserResult> FlaggedParser::getFlagged(const QString &text)
{
    const auto range = firstWord(text, u"!f");
    if (!range)
        return std::nullopt;
    return FlaggedParserResult{*range, u"!f"_qs};
}
