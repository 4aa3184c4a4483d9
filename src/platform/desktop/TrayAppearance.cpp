/*
 * Finds the colour for the tray icon on X11. It first uses the colour the tray manager publishes
 * on its selection window. Failing that, it grabs the icon's place from the screen and picks dark
 * or light from the grab's corners. Off X11, or when neither source answers, the result is empty.
 */
#include "platform/desktop/TrayAppearance.h"

#include "platform/desktop/DesktopSession.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// Only-if-exists is set, so a name no client has interned yet comes back as XCB_ATOM_NONE instead
// of being created; a failed request gives the same.
xcb_atom_t internAtom(xcb_connection_t *connection, const QByteArray &name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

namespace TrayAppearance {

std::optional<QColor> advertisedForeground()
{
    if (!DesktopSession::isX11())
        return std::nullopt;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const int screen = 0;
    const xcb_atom_t selection = internAtom(connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen));
    const xcb_atom_t colors = internAtom(connection, "_NET_SYSTEM_TRAY_COLORS");
    if (selection == XCB_ATOM_NONE || colors == XCB_ATOM_NONE)
        return std::nullopt;
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const xcb_window_t tray = owner ? owner->owner : xcb_window_t(XCB_NONE);
    std::free(owner);
    if (tray == XCB_NONE)
        return std::nullopt;
    // Twelve cardinals of 16-bit channels: foreground, error, warning and success colours.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, tray, colors, XCB_ATOM_CARDINAL, 0, 12), nullptr);
    std::optional<QColor> result;
    // A short or differently formatted property gives no colour. Only the first three cardinals,
    // the foreground, are used, each cut to 16 bits and fully opaque.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 12) {
        const auto *value = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        result = QColor::fromRgba64(quint16(value[0]), quint16(value[1]), quint16(value[2]));
    }
    std::free(reply);
    return result;
}

std::optional<QColor> backgroundAround(const QImage &icon)
{
    if (icon.width() < 2 || icon.height() < 2)
        return std::nullopt;
    // The top-right corner is skipped because the badge may cover it. Corner greys of 30, 33 and
    // 36 average to 33.
    const QColor corners[] = {icon.pixelColor(0, 0), icon.pixelColor(0, icon.height() - 1),
                              icon.pixelColor(icon.width() - 1, icon.height() - 1)};
    int red = 0;
    int green = 0;
    int blue = 0;
    for (const QColor &corner : corners) {
        red += corner.red();
        green += corner.green();
        blue += corner.blue();
    }
    return QColor(red / 3, green / 3, blue / 3);
}

QColor foregroundOn(const QColor &background)
{
    // Perceived brightness (ITU-R BT.601 weights), which lightness() overstates for saturated blues and reds.
    const int brightness = (background.red() * 299 + background.green() * 587 + background.blue() * 114) / 1000;
    // Pure blue (0, 0, 255) weighs 29 and gets the light icon; a grey of 128 is also below 140 and
    // gets it too.
    return brightness < 140 ? QColor(0xf2, 0xf2, 0xf2) : QColor(0x1e, 0x1e, 0x1e);
}

std::optional<QColor> foreground(const QRect &iconGeometry)
{
    if (const std::optional<QColor> advertised = advertisedForeground())
        return advertised;
    if (!iconGeometry.isValid() || !DesktopSession::isX11())
        return std::nullopt;
    QScreen *screen = QGuiApplication::screenAt(iconGeometry.center());
    if (!screen)
        return std::nullopt;
    // The grab takes coordinates local to the screen, so the icon's global place is shifted by the
    // screen's top-left.
    const QRect local = iconGeometry.translated(-screen->geometry().topLeft());
    const QImage shown = screen->grabWindow(0, local.x(), local.y(), local.width(), local.height()).toImage();
    if (const std::optional<QColor> background = backgroundAround(shown))
        return foregroundOn(*background);
    return std::nullopt;
}

} // namespace TrayAppearance
