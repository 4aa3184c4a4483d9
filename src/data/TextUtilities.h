#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The user-perceived character (grapheme cluster) that holds the UTF-16 unit at `offset`; nothing when the offset
// lies outside the text.
std::optional<QString> characterAtUTF16Offset(const QString &text, qsizetype offset);

// The URLs of the links written in the text, in text order; a link written twice is listed twice.
QList<QUrl> detectedLinks(const QString &text);

// A link over a stretch of a text, in UTF-16 units.
struct TextLink
{
    qsizetype location = 0;
    qsizetype length = 0;
    QUrl url;

    friend bool operator==(const TextLink &, const TextLink &) = default;
};

// A text with its links marked, for views that show them clickable.
struct TextWithLinks
{
    QString text;
    QList<TextLink> links;

    friend bool operator==(const TextWithLinks &, const TextWithLinks &) = default;
};

TextWithLinks attributedStringWithLinks(const QString &text);

// A user's text (a title, a tag, a folder) set apart for bidirectional text, to be put inside the program's own
// sentences: its direction marks (a right-to-left override in a title) end with it and cannot turn the rest of the
// sentence around.
QString isolatedUserText(const QString &text);

// A user's text as the program shows it, copies it and hands it to the desktop: a NUL, which ends a text wherever
// it is handed on as a C string (a tray's tip, the clipboard, a screen reader), counts as nothing.
QString withoutNul(const QString &text);

// The short text of a link chip: the host of a web link without a leading "www.", else the whole link.
QString displayText(const QUrl &url);
