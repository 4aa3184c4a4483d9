#pragma once

#include <QString>

// A tool tip that shows `text` as it is written. Tool tips guess rich text from the text itself: one that holds
// user text (a title, a tag, a link) would otherwise load the pictures and follow the markup written into it.
QString plainToolTip(const QString &text);
