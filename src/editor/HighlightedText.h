#pragma once

#include "editor/SmartTypingText.h"

#include <QColor>

// A stretch of the title field's text to colour; the field applies them in order, so a later one wins.
struct HighlightedText
{
    TextRange range;
    QColor color;

    friend bool operator==(const HighlightedText &, const HighlightedText &) = default;
};
