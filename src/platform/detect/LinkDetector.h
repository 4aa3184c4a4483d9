#pragma once

#include <QList>
#include <QStringView>
#include <QUrl>

// A link found in a text: the URL it stands for and where it is written, in UTF-16 units.
struct DetectedLink
{
    QUrl url;
    qsizetype location = 0;
    qsizetype length = 0;

    friend bool operator==(const DetectedLink &, const DetectedLink &) = default;
};

// The links of a text in text order, as the platform's link detector finds them (it stands in for it):
// - URLs with a scheme: "scheme://..." of any scheme, and "mailto:";
// - "www." addresses and bare domains whose last label is a known top-level domain ("example.com/path"), read as
//   http URLs;
// - e-mail addresses ("bob@example.com"), read as mailto: URLs.
// Trailing punctuation (. , ; : ! ?), quotes and closing brackets without their opening one are left out. A text
// without links gives an empty list; the same link written twice is listed twice.
QList<DetectedLink> detectedLinks(QStringView text);
