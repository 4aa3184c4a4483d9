/*
 * Draws tinted symbols and shows user text with clickable links in labels. linkedHtml turns text
 * plus link ranges into escaped HTML. LinkedTextLabel switches between rich text with live links
 * and plain text with long words made breakable, caches heights per width and opens links itself.
 * ElidedLabel keeps a prefix of its text, lays it out at the label's width and ends the last shown
 * line with an ellipsis. It carries over the links that survive the cut, and its resize handler
 * elides again at every new width.
 */
#include "popover/PopoverDrawing.h"

#include "popover/ReminderExternalLinksView.h"

#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <cstdio>
#include <cmath>

// Paints the icon into a transparent pixmap at device-pixel size, then fills with SourceIn, which
// keeps the icon's alpha but replaces its colours with color. A null icon yields a fully
// transparent pixmap of the same size.
QPixmap tintedSymbol(const QString &systemName, int size, const QColor &color, qreal devicePixelRatio)
{
    const QIcon icon = symbolIcon(systemName);
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    if (icon.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    icon.paint(&painter, QRect(0, 0, size, size));
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(0, 0, size, size), color);
    return pixmap;
}

QPixmap tintedSymbol(NvlSymbol symbol, int size, const QColor &color, qreal devicePixelRatio)
{
    return tintedSymbol(systemName(symbol), size, color, devicePixelRatio);
}

QLabel *symbolLabel(const QString &systemName, int size, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Without a parent the ratio is 1.0; the label keeps the logical size.
    label->setPixmap(tintedSymbol(systemName, size, color, parent ? parent->devicePixelRatioF() : 1.0));
    label->setFixedSize(size, size);
    return label;
}

QColor secondaryTextColor(const QPalette &palette)
{
    QColor color = palette.color(QPalette::WindowText);
    // Window text at 60% opacity, so it follows the palette's own text colour.
    color.setAlphaF(0.6);
    return color;
}

bool linkedHtml(const TextWithLinks &text, QString *html, const QColor &linkColor)
{
    // Links are taken in the given order. One that starts before the end of the previous one, runs
    // past the text or is not openable is skipped, and its text stays plain. The return value says
    // whether any link survived; html is filled either way. Example: "see a.com" with a link at 4,
    // length 5, gives "see " then an anchor around "a.com".
    const QString style = linkColor.isValid() ? u" style=\"color:"_qs + linkColor.name() + u'"' : QString();
    QString result;
    qsizetype at = 0;
    bool live = false;
    for (const TextLink &link : text.links) {
        if (link.location < at || link.location + link.length > text.text.size())
            continue;
        if (!ExternalLinkOpening::isOpenable(link.url))
            continue;
        result += text.text.mid(at, link.location - at).toHtmlEscaped();
        result += u"<a href=\""_qs + QString::fromUtf8(link.url.toEncoded()).toHtmlEscaped() + u'"' + style + u'>'
                  + text.text.mid(link.location, link.length).toHtmlEscaped() + u"</a>"_qs;
        at = link.location + link.length;
        live = true;
    }
    result += text.text.mid(at).toHtmlEscaped();
    // Newlines become <br> only after escaping, so the inserted tags are not escaped themselves.
    if (html)
        *html = result.replace(u'\n', u"<br>"_qs);
    return live;
}

LinkedTextLabel::LinkedTextLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setOpenExternalLinks(false);
    // QLabel does not open links itself. The handler opens them and prints any failure to stdout,
    // and the flag tells mouseReleaseEvent that the click landed on a link.
    connect(this, &QLabel::linkActivated, this, [this](const QString &link) {
        m_openedLink = true;
        QString error;
        if (!ExternalLinkOpening::open(QUrl(link, QUrl::StrictMode), &error))
            std::fprintf(stdout, "%s\n", qPrintable(error));
    });
}

void LinkedTextLabel::setUserText(const QString &text)
{
    setUserText(attributedStringWithLinks(text));
}

void LinkedTextLabel::setUserText(const TextWithLinks &text)
{
    m_heights.clear();
    QString html;
    // Rich text is used only when at least one live link remains. Otherwise the label shows plain
    // text with breakable long words and no interaction, and m_linkedText is cleared so palette
    // changes do nothing. The height cache is cleared first because new text changes every height.
    if (linkedHtml(text, &html, palette().color(QPalette::Link))) {
        m_linkedText = text;
        setTextFormat(Qt::RichText);
        setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        setText(html);
        return;
    }
    m_linkedText = {};
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setText(breakableLongWords(text.text));
}

void LinkedTextLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // Re-renders the HTML so the links take the new link colour. A copy is passed because
    // setUserText assigns m_linkedText while it still reads its argument.
    if (event->type() == QEvent::PaletteChange && !m_linkedText.links.isEmpty())
        setUserText(TextWithLinks(m_linkedText));
}

int LinkedTextLabel::heightForWidth(int width) const
{
    // Looks the width up in a list of at most 8 width and height pairs, dropping the oldest pair
    // when the list is full.
    for (const auto &[measured, height] : m_heights) {
        if (measured == width)
            return height;
    }
    const int height = QLabel::heightForWidth(width);
    // The layouts ask at a handful of widths (the row's least, its wished-for and its real one).
    if (m_heights.size() == 8)
        m_heights.removeFirst();
    m_heights.append({width, height});
    return height;
}

bool LinkedTextLabel::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
        // These changes alter the height at every width, so all cached heights are dropped.
        m_heights.clear();
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

void LinkedTextLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // The flag is reset, then QLabel's handler may activate a link and set it. When no link
    // opened, the event is ignored so that it passes on to the parent widget.
    m_openedLink = false;
    QLabel::mouseReleaseEvent(event);
    if (!m_openedLink)
        event->ignore();
}

// Splits at whitespace and keeps the whitespace characters. In words of 30 or more UTF-16 units, a
// zero-width space follows every unit but the last and any high surrogate, so a long word can
// wrap. The loop runs one past the end to flush the final word. Example: a 30-letter word gains 29
// break points, and a 29-letter word gains none.
QString breakableLongWords(const QString &text)
{
    constexpr qsizetype longWord = 30;
    QString result;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text.at(i).isSpace())
            continue;
        const QStringView word = QStringView(text).mid(start, i - start);
        if (word.size() < longWord) {
            result += word;
        } else {
            for (qsizetype c = 0; c < word.size(); ++c) {
                result += word.at(c);
                // Not inside a surrogate pair.
                if (c + 1 < word.size() && !word.at(c).isHighSurrogate())
                    result += QChar(0x200B);
            }
        }
        if (i < text.size())
            result += text.at(i);
        start = i + 1;
    }
    return result;
}

namespace {

// The first `length` characters of a text, without a character cut in two.
QString startOf(const QString &text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    // A little beyond the cut is enough to tell whether it falls inside a character.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.constData(),
                                  std::min(text.size(), length + 64));
    // A position inside a grapheme steps back to that grapheme's start, so combined characters and
    // surrogate pairs are never split.
    graphemes.setPosition(length);
    if (!graphemes.isAtBoundary())
        graphemes.toPreviousBoundary();
    return text.left(std::max<qsizetype>(graphemes.position(), 0));
}

} // namespace

TextWithLinks linkedStart(const QString &text, qsizetype length)
{
    // Links are found in the cut prefix only. The removal uses >=, so a link that ends exactly at
    // the cut is dropped as well.
    TextWithLinks start = attributedStringWithLinks(startOf(text, length));
    if (start.text.size() < text.size()) {
        // A link up to the cut may go on after it: what it leads to is not known.
        start.links.removeIf([&start](const TextLink &link) { return link.location + link.length >= start.text.size(); });
    }
    return start;
}

TextWithLinks shownStart(const QString &text, qsizetype length)
{
    TextWithLinks start = linkedStart(text, length);
    // The ellipsis is added after the links are found, so it never becomes part of a link.
    if (start.text.size() < text.size())
        start.text += u'…';
    return start;
}

// Keeps (maxLines + 1) lines' worth of characters as the prefix; nothing beyond it is ever laid
// out.
ElidedLabel::ElidedLabel(const QString &text, int maxLines, QWidget *parent)
    : LinkedTextLabel(parent)
    , m_text(text)
    , m_links(linkedStart(text, (maxLines + 1) * charactersPerLine))
    , m_maxLines(maxLines)
{
    // One line is drawn as one line: a line that fits by a hair must not wrap out of sight.
    setWordWrap(maxLines > 1);
    // An Ignored width lets the layout shrink the label below its text width, and elision at
    // resize handles the rest.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_shown = m_links.text;
    setUserText(m_links);
}

ElidedLabel::Shown ElidedLabel::elided(int width) const
{
    // Returns the text to show and its line count. A width of zero or less, once the margins are
    // taken off, gives the kept prefix as one line.
    width -= contentsMargins().left() + contentsMargins().right();
    const QString &start = m_links.text;
    const bool cut = start.size() < m_text.size();
    if (width <= 0)
        return {start, 1};
    // One line that fits as the size hint measures it shows whole: the text layout below may find it a hair wider
    // and break its last letters off.
    if (m_maxLines == 1 && !cut && !m_text.contains(u'\n') && QFontMetricsF(font()).horizontalAdvance(m_text) <= width)
        return {m_text, 1};
    QString text = start;
    text.replace(u'\n', QChar::LineSeparator);
    // Newlines become line separators so that QTextLayout breaks there within one paragraph.
    // Laying out stops when a line beyond maxLines is needed, which marks more.
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    bool more = cut;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (lines.size() == m_maxLines) {
            more = true;
            break;
        }
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    // Text that fits within maxLines lines is returned whole, counted as at least one line even
    // when empty.
    if (!more)
        return {m_text, int(std::max<qsizetype>(1, lines.size()))};
    for (QString &line : lines)
        line = line.replace(QChar::LineSeparator, u' ').trimmed();
    // The last shown line ends in an ellipsis, cut further when it has no room for it (a pixel is kept spare, so
    // that the label does not wrap the cut line once more).
    const QTextLine lastLine = layout.lineAt(int(lines.size()) - 1);
    // rest is the text after the last shown line. It is handed to elidedText so that a last line
    // with no room for the ellipsis still ends as close to the width as it can.
    const QString rest = text.mid(lastLine.textStart() + lastLine.textLength()).simplified();
    QString &last = lines.last();
    if (fontMetrics().horizontalAdvance(last + u'…') <= width - 1)
        last += u'…';
    else
        last = fontMetrics().elidedText(last + u' ' + rest, Qt::ElideRight, width - 1);
    return {lines.join(u'\n'), int(lines.size())};
}

void ElidedLabel::showAt(int width)
{
    const QString shown = elided(width).text;
    // An unchanged result returns early, so repeated resizes to the same width do not reset the
    // label.
    if (shown == m_shown)
        return;
    m_shown = shown;
    // Links cut by the ellipsis are shown but not live: what is left of them would lead elsewhere.
    TextWithLinks links{shown, {}};
    qsizetype from = 0;
    // Each kept link is looked up by its text in the shown string, starting after the previous
    // match, so the links stay in order. A link whose text the ellipsis cut is not found and stays
    // plain.
    for (const TextLink &link : m_links.links) {
        const QString piece = m_links.text.mid(link.location, link.length);
        const qsizetype at = shown.indexOf(piece, from);
        if (at < 0)
            continue;
        links.links.append({at, piece.size(), link.url});
        from = at + piece.size();
    }
    setUserText(links);
}

int ElidedLabel::heightForWidth(int width) const
{
    // The height uses the same elided line count that showAt draws at that width, instead of
    // LinkedTextLabel's cached one.
    return elided(width).lines * fontMetrics().lineSpacing() + contentsMargins().top() + contentsMargins().bottom();
}

QSize ElidedLabel::sizeHint() const
{
    // One line asks for its whole text; more lines wrap to whatever width they get.
    const QString wanted = m_maxLines == 1 ? m_links.text : m_links.text.left(40);
    const QMargins margins = contentsMargins();
    return {int(std::ceil(QFontMetricsF(font()).horizontalAdvance(wanted))) + margins.left() + margins.right(),
            fontMetrics().lineSpacing() * m_maxLines + margins.top() + margins.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    // A zero minimum width lets elision take any width; the least height is one line.
    return {0, fontMetrics().lineSpacing()};
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    // Elides again before QLabel handles the resize, so the text matches the new width.
    showAt(event->size().width());
    QLabel::resizeEvent(event);
}
