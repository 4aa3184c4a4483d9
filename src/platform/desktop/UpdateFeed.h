#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QVersionNumber>

#include <optional>

// One release offered by the update feed.
struct UpdateItem
{
    QString title;
    QString versionText;
    QVersionNumber version;
    QUrl link;
};

// The update feed is RSS 2.0: each <item> carries a <link> to the release's page and a version in an element named
// "version" (in any namespace), or else in the item's title.
namespace UpdateFeed {

struct ParseResult
{
    QList<UpdateItem> items;
    QString error; // set when the document is not an RSS feed
};

// Items without a readable version or with a link that is not http or https are left out.
ParseResult parse(const QByteArray &document);
// The newest item above `current`, compared number by number (1.10 is newer than 1.9).
std::optional<UpdateItem> newestAbove(const QList<UpdateItem> &items, const QVersionNumber &current);

} // namespace UpdateFeed
