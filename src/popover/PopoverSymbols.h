#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's symbols drawn in one colour (the palette's text, secondary or accent colour).
namespace PopoverSymbols {

QPixmap tinted(const QString &systemName, int size, const QColor &color, qreal devicePixelRatio = 1.0);
QIcon tintedIcon(const QString &systemName, const QColor &color);

} // namespace PopoverSymbols
