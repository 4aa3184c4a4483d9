#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <optional>

// What colour the tray icon is drawn in, so that it shows on the panel it sits on: light panels get a dark icon,
// dark panels a light one.
namespace TrayAppearance {

// The colour the tray asks its icons to use (_NET_SYSTEM_TRAY_COLORS), when the tray tells one.
std::optional<QColor> advertisedForeground();
// The panel's background as the screen shows it around the icon: the corners of `icon`, a grab of the icon's place,
// which the icon itself leaves clear (the badge covers only the top-right one).
std::optional<QColor> backgroundAround(const QImage &icon);
// Dark on a light background, light on a dark one.
QColor foregroundOn(const QColor &background);
// The tray's own colour, else one against what the screen shows at `iconGeometry`; nothing when neither can be
// told (then the icon is drawn so that it shows on any background).
std::optional<QColor> foreground(const QRect &iconGeometry);

} // namespace TrayAppearance
