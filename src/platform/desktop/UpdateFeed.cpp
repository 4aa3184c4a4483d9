/*
 * Parses an RSS update feed into releases and picks the newest one above a given version. parse
 * walks the rss, channel and item elements and skips all others. readItem takes each item's title,
 * link and version. Items with no version number or no web link are dropped, and an XML error
 * discards everything read.
 */
#include "platform/desktop/UpdateFeed.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

QVersionNumber versionIn(const QString &text)
{
    // The first run of digits and dots is taken: "Release 2.4.1 is out" gives 2.4.1, and text
    // without a digit gives a null version.
    static const QRegularExpression number(u"(\\d+(?:\\.\\d+)*)"_qs);
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? QVersionNumber::fromString(match.captured(1)) : QVersionNumber();
}

bool isWebLink(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
           && (url.scheme() == u"https"_qs || url.scheme() == u"http"_qs);
}

UpdateItem readItem(QXmlStreamReader &xml)
{
    UpdateItem item;
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        // Title and link count only outside a namespace, so a namespaced link element is skipped;
        // version counts in any namespace.
        if (name == u"title" && xml.namespaceUri().isEmpty())
            item.title = xml.readElementText().trimmed();
        else if (name == u"link" && xml.namespaceUri().isEmpty())
            item.link = QUrl(xml.readElementText().trimmed(), QUrl::StrictMode);
        else if (name == u"version")
            item.versionText = xml.readElementText().trimmed();
        else
            xml.skipCurrentElement();
    }
    item.version = versionIn(item.versionText.isEmpty() ? item.title : item.versionText);
    // A title "Release 3.2" with no version element leaves versionText "3.2".
    if (item.versionText.isEmpty())
        item.versionText = item.version.toString();
    return item;
}

} // namespace

UpdateFeed::ParseResult UpdateFeed::parse(const QByteArray &document)
{
    ParseResult result;
    QXmlStreamReader xml(document);
    if (!xml.readNextStartElement() || xml.name() != u"rss") {
        result.error = u"The update feed is not an RSS document."_qs;
        return result;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() != u"channel") {
            xml.skipCurrentElement();
            continue;
        }
        while (xml.readNextStartElement()) {
            if (xml.name() != u"item") {
                xml.skipCurrentElement();
                continue;
            }
            UpdateItem item = readItem(xml);
            if (!item.version.isNull() && isWebLink(item.link))
                result.items.append(item);
        }
    }
    if (xml.hasError()) {
        // A read error drops the items already taken, so a cut-off feed offers nothing.
        result.items.clear();
        result.error = u"The update feed cannot be read: %1 (line %2)."_qs.arg(xml.errorString()).arg(xml.lineNumber());
    }
    return result;
}

std::optional<UpdateItem> UpdateFeed::newestAbove(const QList<UpdateItem> &items, const QVersionNumber &current)
{
    std::optional<UpdateItem> newest;
    for (const UpdateItem &item : items) {
        // The comparison is strict: an item equal to current is not offered, and of equal versions
        // the first one listed is kept.
        if (item.version > current && (!newest || item.version > newest->version))
            newest = item;
    }
    return newest;
}
