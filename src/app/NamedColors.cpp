#include "app/NamedColors.h"

#include "data/UserPreferences.h"

#include <QGuiApplication>
#include <QPalette>

namespace NamedColors {

QColor color(const QString &name, bool dark)
{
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
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

QColor color(const QString &name)
{
    return color(name, isDarkAppearance(UserPreferences::shared().nvlColorScheme()));
}

} // namespace NamedColors
