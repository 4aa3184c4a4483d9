/*
 * Draws the program's symbols in one colour: each pixmap comes from the named icon and is then
 * painted over, keeping only its shape.
 */
#include "popover/PopoverSymbols.h"

#include "data/PreferenceEnums.h"

#include <QPainter>

namespace PopoverSymbols {

QPixmap tinted(const QString &systemName, int size, const QColor &color, qreal devicePixelRatio)
{
    const QIcon source = symbolIcon(systemName);
    QPixmap pixmap = source.pixmap(QSize(size, size), devicePixelRatio);
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    // SourceIn keeps each pixel's alpha and replaces its colour, so any symbol comes out as a
    // silhouette in `color`.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    return pixmap;
}

QIcon tintedIcon(const QString &systemName, const QColor &color)
{
    QIcon icon;
    // The icon gets pixmaps of 16 and 32 pixels, one sharp at single and one at double density.
    for (const int size : {16, 32})
        icon.addPixmap(tinted(systemName, size, color));
    return icon;
}

} // namespace PopoverSymbols
