/*
 * Gives each named colour its light or dark value, chooses darkness from the user's scheme or the
 * application palette, and adjusts a colour against a background by relative-luminance contrast.
 * visibleOn first blends the colour over the background at its own alpha; if the result stands
 * apart by 1.25:1 it is returned unchanged, otherwise it is made opaque and, while still under
 * 3:1, moved toward black or white.
 */
#include "app/NamedColors.h"

#include "data/UserPreferences.h"

#include <QGuiApplication>
#include <QPalette>

#include <cmath>

namespace NamedColors {

QColor color(const QString &name, bool dark)
{
    // Entry refers to the namespace's inline QString constants, which live for the whole program;
    // the table is built once, on the first call.
    struct Entry { const QString &name; QColor light; QColor dark; };
    static const Entry entries[] = {
        {buttonHover, QColor(0, 0, 0, 20), QColor(255, 255, 255, 31)},
        {borderContrast, QColor(0x3c, 0x3c, 0x43), QColor(0xeb, 0xeb, 0xf5)},
        {backgroundTheme, QColor(0xf4, 0xf1, 0xfa), QColor(0x26, 0x23, 0x2e)},
        {textFieldBackground, QColor(0xff, 0xff, 0xff), QColor(0x2c, 0x2c, 0x2e)},
        {textFieldBackgroundTransparent, QColor(255, 255, 255, 140), QColor(0, 0, 0, 64)},
    };
    for (const Entry &entry : entries)
        if (entry.name == name)
            return dark ? entry.dark : entry.light;
    return {};
}

bool isDarkAppearance(NvlColorScheme scheme)
{
    switch (scheme) {
    case NvlColorScheme::light:
        return false;
    case NvlColorScheme::dark:
        return true;
    case NvlColorScheme::system:
        break;
    }
    // For "system", dark means the window colour's HSL lightness is under 128 of 255: a window of
    // 0x26232e has lightness 40 and counts as dark.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

QColor color(const QString &name)
{
    return color(name, isDarkAppearance(UserPreferences::shared().nvlColorScheme()));
}

namespace {

// Contrast as the accessibility guidelines count it: from 1 (the same) to 21 (black on white).
double luminance(const QColor &color)
{
    // Converts each sRGB channel to linear light; the weights sum to 1, so white gives 1 and black
    // 0.
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 on both sides keeps equal colours at 1 and sets black on white at 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor mixed(const QColor &a, const QColor &b, double share)
{
    // Linear interpolation per channel with alpha dropped: a share of 0 gives `a`, a share of 1
    // gives `b`.
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
                            float(a.greenF() + (b.greenF() - a.greenF()) * share),
                            float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

// Below this a colour is lost on its background; a colour redrawn is given at least the contrast that the
// guidelines ask of symbols.
constexpr double hiddenBelow = 1.25;
constexpr double wanted = 3.0;

} // namespace

QColor visibleOn(const QColor &color, const QColor &background)
{
    if (!color.isValid() || !background.isValid())
        return color;
    const QColor ground = background.toRgb();
    QColor opaque = color.toRgb();
    opaque.setAlpha(255);
    // Simulates drawing the colour with its alpha over the ground, so a faint colour is judged by
    // what actually shows.
    if (contrast(mixed(ground, opaque, color.alphaF()), ground) >= hiddenBelow)
        return color;
    if (contrast(opaque, ground) >= wanted)
        return opaque;
    // Grounds with luminance over 0.18 move the colour toward black, darker ones toward white; the
    // dark popover background 0x26232e moves toward white.
    const QColor pole = luminance(ground) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    // Twenty steps of 5%; the first step that reaches 3:1 is returned, and the pole itself if none
    // does.
    for (int step = 1; step <= 20; ++step) {
        const QColor candidate = mixed(opaque, pole, step / 20.0);
        if (contrast(candidate, ground) >= wanted)
            return candidate;
    }
    return pole;
}

QColor visibleOnPopover(const QColor &color)
{
    return visibleOn(color, NamedColors::color(backgroundTheme));
}

} // namespace NamedColors
