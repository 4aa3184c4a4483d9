/*
 * Recolours icons. tintedImage() paints the source into a transparent image, then fills it with
 * the colour under SourceIn, so the source's shape and alpha remain in one colour.
 * TintedIconEngine wraps a source icon and a colour and tints on every request. With an invalid
 * colour it takes one from the application palette for the mode at request time, so later palette
 * changes show. tintedIcon() and paletteTintedIcon() build icons on this engine.
 */
#include "platform/foundation/TintedIcon.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>

namespace {

class TintedIconEngine final : public QIconEngine
{
public:
    // An invalid colour follows the palette.
    TintedIconEngine(QIcon source, QColor color) : m_source(std::move(source)), m_color(color) {}

    // A clone shares the same source and colour, including an invalid one that follows the
    // palette.
    QIconEngine *clone() const override { return new TintedIconEngine(m_source, m_color); }
    QString key() const override { return u"nvl-tinted"_qs; }
    bool isNull() override { return m_source.isNull(); }

    // Sizes come from the source unchanged; tinting alters colour, not geometry.
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_source.actualSize(size, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return QPixmap::fromImage(tintedImage(m_source, size, colorFor(mode), mode, state));
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // Example: 16x16 at scale 2 renders 32x32 pixels with a ratio of 2, which draws as 16x16
        // logical pixels.
        QPixmap result = pixmap(size * scale, mode, state);
        result.setDevicePixelRatio(scale);
        return result;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Without a paint device the scale is taken as 1.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_source.availableSizes(mode, state);
    }

private:
    QColor colorFor(QIcon::Mode mode) const
    {
        if (m_color.isValid())
            return m_color;
        const QPalette palette = QGuiApplication::palette();
        // Disabled takes the disabled window text colour and Selected the active highlighted text;
        // Normal and Active fall through to the active window text.
        switch (mode) {
        case QIcon::Disabled:
            return palette.color(QPalette::Disabled, QPalette::WindowText);
        case QIcon::Selected:
            return palette.color(QPalette::Active, QPalette::HighlightedText);
        case QIcon::Normal:
        case QIcon::Active:
            break;
        }
        return palette.color(QPalette::Active, QPalette::WindowText);
    }

    QIcon m_source;
    QColor m_color;
};

} // namespace

QImage tintedImage(const QIcon &source, const QSize &size, const QColor &color, QIcon::Mode mode, QIcon::State state)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // An empty size gives the transparent image without starting a painter on it.
    if (size.isEmpty())
        return image;
    QPainter painter(&image);
    // The source's own disabled look is a grey of its black: the colour chosen for the mode replaces it anyway.
    source.paint(&painter, image.rect(), Qt::AlignCenter, mode == QIcon::Disabled ? QIcon::Normal : mode, state);
    // SourceIn keeps each pixel's painted alpha and replaces its colour: a half-transparent
    // antialiased edge stays half-transparent in the new colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    // Ends painting before the image is returned.
    painter.end();
    return image;
}

QIcon tintedIcon(const QIcon &source, const QColor &color)
{
    // A null source gives a null icon, so the result's isNull() matches the source's.
    return source.isNull() ? QIcon() : QIcon(new TintedIconEngine(source, color));
}

QIcon paletteTintedIcon(const QIcon &source)
{
    return tintedIcon(source, QColor());
}
