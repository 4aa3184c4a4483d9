#pragma once

#include "data/PreferenceEnums.h"

#include <QColor>
#include <QString>

// The program's named colours, each with a light and a dark value.
namespace NamedColors {

inline const QString buttonHover = u"buttonHover"_qs;
inline const QString borderContrast = u"borderContrast"_qs;
inline const QString backgroundTheme = u"backgroundTheme"_qs;
inline const QString textFieldBackground = u"textFieldBackground"_qs;
inline const QString textFieldBackgroundTransparent = u"textFieldBackgroundTransparent"_qs;

// The colour in the given appearance; an unknown name gives an invalid colour.
QColor color(const QString &name, bool dark);
// The colour in the appearance in force: the user's choice, or the desktop's for "system".
QColor color(const QString &name);
bool isDarkAppearance(NvlColorScheme scheme);

// A list's colour as drawn on a background: as it is wherever it can be seen. One the background hides (the
// background's own colour or near it, or see-through) is drawn opaque and, where that is not enough, mixed with
// black or white until it stands out clearly.
QColor visibleOn(const QColor &color, const QColor &background);
// The same on the popover's background in the appearance in force.
QColor visibleOnPopover(const QColor &color);

} // namespace NamedColors
