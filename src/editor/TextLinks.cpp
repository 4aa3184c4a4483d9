#include "editor/TextLinks.h"

#include <algorithm>

void TextLinks::reset(QStringView text)
{
    m_links = detectedLinks(text);
}

void TextLinks::replace(QStringView text, qsizetype position, qsizetype removed, qsizetype inserted)
{
    // The words the edit touched, from the white space before them to the white space after them: the text before
    // that white space and after it is what it was, only moved by the length the edit added.
    qsizetype start = std::clamp<qsizetype>(position, 0, text.size());
    qsizetype end = std::clamp<qsizetype>(position + inserted, start, text.size());
    while (start > 0 && !text[start - 1].isSpace())
        --start;
    while (end < text.size() && !text[end].isSpace())
        ++end;
    const qsizetype moved = inserted - removed;
    // The links of the words the edit touched, by where they stood before it.
    const auto firstAfter = std::partition_point(m_links.begin(), m_links.end(), [start](const DetectedLink &link) {
        return link.location < start;
    });
    const auto firstBeyond = std::partition_point(firstAfter, m_links.end(), [end, moved](const DetectedLink &link) {
        return link.location < end - moved;
    });
    for (auto link = firstBeyond; link != m_links.end(); ++link)
        link->location += moved;
    QList<DetectedLink> found = detectedLinks(text.sliced(start, end - start));
    for (DetectedLink &link : found)
        link.location += start;
    const qsizetype at = firstAfter - m_links.begin();
    m_links.remove(at, firstBeyond - firstAfter);
    m_links.insert(at, found.size(), DetectedLink());
    std::move(found.begin(), found.end(), m_links.begin() + at);
}

QList<QUrl> TextLinks::urls() const
{
    QList<QUrl> urls;
    for (const DetectedLink &link : m_links) {
        if (link.url.isValid())
            urls.append(link.url);
    }
    return urls;
}
