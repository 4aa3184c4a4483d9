#include "data/TextUtilities.h"

#include "platform/detect/LinkDetector.h"

#include <QTextBoundaryFinder>

std::optional<QString> characterAtUTF16Offset(const QString &text, qsizetype offset)
{
    if (offset < 0 || offset >= text.size())
        return std::nullopt;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(offset);
    const qsizetype start = finder.isAtBoundary() ? offset : finder.toPreviousBoundary();
    finder.setPosition(start);
    const qsizetype end = finder.toNextBoundary();
    return text.sliced(start, (end < 0 ? text.size() : end) - start);
}

QList<QUrl> detectedLinks(const QString &text)
{
    QList<QUrl> urls;
    for (const DetectedLink &link : detectedLinks(QStringView(text))) {
        if (link.url.isValid())
            urls.append(link.url);
    }
    return urls;
}

TextWithLinks attributedStringWithLinks(const QString &text)
{
    TextWithLinks result{text, {}};
    for (const DetectedLink &link : detectedLinks(QStringView(text))) {
        if (link.url.isValid())
            result.links.append({link.location, link.length, link.url});
    }
    return result;
}

QString displayText(const QUrl &url)
{
    QString text = url.toString(QUrl::FullyEncoded);
    if (text.startsWith(u"http"_qs) && !url.host().isEmpty())
        text = url.host();
    // Only a literal "www." goes: "www2.example.com" keeps its name.
    if (text.startsWith(u"www."_qs))
        text.remove(0, 4);
    return text;
}

QString withoutNul(const QString &text)
{
    return text.contains(QChar(0)) ? QString(text).remove(QChar(0)) : text;
}

QString isolatedUserText(const QString &text)
{
    // FIRST STRONG ISOLATE ... POP DIRECTIONAL ISOLATE: the text takes the direction of its own first strong
    // letter, and every embedding or override left open inside it is closed at the end.
    return QChar(0x2068) + text + QChar(0x2069);
}
