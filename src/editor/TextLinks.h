#pragma once

#include "platform/detect/LinkDetector.h"

#include <QList>
#include <QUrl>

// The links written in a text, kept in step with its edits. A link never holds white space, so an edit looks again
// only at the words it touched: a key typed into long notes does not search all of them.
class TextLinks
{
public:
    // Finds the links of the whole text.
    void reset(QStringView text);
    // `text` as it is after the `removed` characters at `position` became `inserted` characters.
    void replace(QStringView text, qsizetype position, qsizetype removed, qsizetype inserted);

    // In text order; a link written twice is listed twice.
    const QList<DetectedLink> &links() const { return m_links; }
    // The links that make valid URLs, in text order.
    QList<QUrl> urls() const;

private:
    QList<DetectedLink> m_links;
};
