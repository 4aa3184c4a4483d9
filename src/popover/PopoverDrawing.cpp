#include "popover/PopoverDrawing.h"

#include "platform/desktop/Workspace.h"

#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QTextLayout>

#include <cmath>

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
    label->setPixmap(tintedSymbol(systemName, size, color, parent ? parent->devicePixelRatioF() : 1.0));
    label->setFixedSize(size, size);
    return label;
}

QColor secondaryTextColor(const QPalette &palette)
{
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.6);
    return color;
}

bool linkedHtml(const TextWithLinks &text, QString *html)
{
    QString result;
    qsizetype at = 0;
    bool live = false;
    for (const TextLink &link : text.links) {
        if (link.location < at || link.location + link.length > text.text.size())
            continue;
        if (!Workspace::isSafeToOpen(link.url))
            continue;
        result += text.text.mid(at, link.location - at).toHtmlEscaped();
        result += u"<a href=\""_qs + QString::fromUtf8(link.url.toEncoded()).toHtmlEscaped() + u"\">"_qs
                  + text.text.mid(link.location, link.length).toHtmlEscaped() + u"</a>"_qs;
        at = link.location + link.length;
        live = true;
    }
    result += text.text.mid(at).toHtmlEscaped();
    if (html)
        *html = result.replace(u'\n', u"<br>"_qs);
    return live;
}

void setUserText(QLabel *label, const QString &text)
{
    QString html;
    if (text.contains(u':') && linkedHtml(attributedStringWithLinks(text), &html)) {
        label->setTextFormat(Qt::RichText);
        label->setText(html);
        label->setOpenExternalLinks(false);
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        QObject::connect(label, &QLabel::linkActivated, label, [](const QString &link) {
            const QUrl url(link);
            if (Workspace::isSafeToOpen(url))
                Workspace::openUrl(url);
        }, Qt::UniqueConnection);
        return;
    }
    label->setTextFormat(Qt::PlainText);
    label->setText(breakableLongWords(text));
}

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

ElidedLabel::ElidedLabel(const QString &text, int maxLines, QWidget *parent)
    : QLabel(parent)
    , m_text(text)
    , m_maxLines(maxLines)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setText(m_text);
}

QString ElidedLabel::elided(int width) const
{
    if (width <= 0)
        return m_text;
    QString text = m_text;
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    bool more = false;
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
    if (!more)
        return m_text;
    QString last = lines.takeLast() + text.mid(layout.lineAt(m_maxLines - 1).textStart()
                                                 + layout.lineAt(m_maxLines - 1).textLength());
    last = fontMetrics().elidedText(last.simplified(), Qt::ElideRight, width);
    lines << last;
    for (QString &line : lines)
        line = line.replace(QChar::LineSeparator, u' ').trimmed();
    return lines.join(u'\n');
}

int ElidedLabel::heightForWidth(int width) const
{
    const int lines = std::min(m_maxLines, int(elided(width).count(u'\n')) + 1);
    return lines * fontMetrics().lineSpacing() + contentsMargins().top() + contentsMargins().bottom();
}

QSize ElidedLabel::sizeHint() const
{
    // One line asks for its whole text; more lines wrap to whatever width they get.
    const QString wanted = m_maxLines == 1 ? m_text : m_text.left(40);
    const QMargins margins = contentsMargins();
    return {int(std::ceil(QFontMetricsF(font()).horizontalAdvance(wanted))) + margins.left() + margins.right(),
            fontMetrics().lineSpacing() * m_maxLines + margins.top() + margins.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, fontMetrics().lineSpacing()};
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    const QString shown = elided(event->size().width());
    if (shown != text())
        setText(shown);
    QLabel::resizeEvent(event);
}
