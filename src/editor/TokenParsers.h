#pragma once

#include "editor/SmartTypingText.h"

#include <QString>

#include <optional>

// The exclamation-mark words of smart typing. Each takes the first whole word of the title that it accepts.

// "!", "!!" or "!!!": low, medium or high priority.
class PriorityParser
{
public:
    struct PriorityParserResult
    {
        TextRange range;
        QString string;     // empty: no priority word
        int priority = 0;   // 9 low, 5 medium, 1 high

        bool isSet() const { return !string.isEmpty(); }
        friend bool operator==(const PriorityParserResult &, const PriorityParserResult &) = default;
    };

    static std::optional<PriorityParserResult> getPriority(const QString &text);
};

// "!u": urgent.
class UrgentParser
{
public:
    struct UrgentParserResult
    {
        TextRange range;
        QString string;

        bool isSet() const { return !string.isEmpty(); }
        friend bool operator==(const UrgentParserResult &, const UrgentParserResult &) = default;
    };

    static std::optional<UrgentParserResult> getUrgent(const QString &text);
};

// "!f": flagged.
class FlaggedParser
{
public:
    struct FlaggedParserResult
    {
        TextRange range;
        QString string;

        bool isSet() const { return !string.isEmpty(); }
        friend bool operator==(const FlaggedParserResult &, const FlaggedParserResult &) = default;
    };

    static std::optional<FlaggedParserResult> getFlagged(const QString &text);
};
