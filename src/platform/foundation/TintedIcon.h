#pragma once

#include <QColor>
#include <QIcon>

// Symbolic icons are drawn in one colour (black in the files) and tinted when drawn, so they read on light and dark
// backgrounds alike.

// `source` with every drawn pixel in `color`, its coverage kept.
QIcon tintedIcon(const QIcon &source, const QColor &color);
// `source` in the text colour of the application's palette at the time it is drawn (the disabled text colour for
// a disabled icon, the highlighted text colour for a selected one).
QIcon paletteTintedIcon(const QIcon &source);
// The pixels of `source` at `size` in `color`.
QImage tintedImage(const QIcon &source, const QSize &size, const QColor &color,
                   QIcon::Mode mode = QIcon::Normal, QIcon::State state = QIcon::Off);
