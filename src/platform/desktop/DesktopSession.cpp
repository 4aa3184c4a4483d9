/*
 * Collects the program's dealings with the X11 display server through the toolkit's own xcb
 * connection: picking X11 under Wayland before start-up, finding the connection and root window,
 * interning atoms, and keeping windows out of the taskbar and pager. setSkipTaskbar writes the
 * _NET_WM_STATE property directly while a window is unmapped, and asks the window manager with a
 * client message once it is shown. afterFocusSettles holds a callback back until the toolkit's
 * focus window catches up with a hidden window, with a timer as the upper bound.
 */
#include "platform/desktop/DesktopSession.h"

#include "platform/desktop/X11Watch.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

void DesktopSession::preferX11UnderWayland()
{
    // When both variables are set, XWayland is there to take the connection. QT_QPA_PLATFORM is
    // read only when the application object is built, which is why the header asks for this call
    // to come first.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

bool DesktopSession::isX11()
{
    return QGuiApplication::platformName() == u"xcb"_qs;
}

xcb_connection_t *DesktopSession::x11Connection()
{
    if (!isX11())
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t DesktopSession::rootWindow(xcb_connection_t *connection)
{
    if (!connection)
        return 0;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Takes the first screen's root; a setup that lists no screens gives 0.
    return screens.rem > 0 ? screens.data->root : xcb_window_t(0);
}

xcb_atom_t DesktopSession::internAtom(xcb_connection_t *connection, const char *name)
{
    // With only_if_exists set to 0, the server creates the atom if it does not know it yet, so
    // NONE comes back only when the reply fails.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    // The reply is waited for, so each call is one round trip to the server; setSkipTaskbar makes
    // three of them.
    const auto reply = xcbOwned(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void DesktopSession::setSkipTaskbar(QWindow *window, bool skip)
{
    xcb_connection_t *connection = x11Connection();
    if (!window || !connection)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t atoms[] = {internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    if (!window->isVisible()) {
        // Before mapping, the property itself is read by the window manager.
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr),
            &std::free);
        std::vector<xcb_atom_t> kept;
        if (reply && reply->format == 32) {
            const auto *current = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
            // The value length is in bytes, so dividing by 4 gives the atom count. Both skip atoms
            // are dropped first, so adding them never doubles them and removing them leaves none.
            for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i) {
                if (current[i] != atoms[0] && current[i] != atoms[1])
                    kept.push_back(current[i]);
            }
        }
        // For example, a property holding ABOVE and SKIP_TASKBAR becomes ABOVE alone when skip is
        // false, or ABOVE, SKIP_TASKBAR, SKIP_PAGER when it is true.
        if (skip)
            kept.insert(kept.end(), std::begin(atoms), std::end(atoms));
        // REPLACE writes the whole list back; with skip false and no other states, the property is
        // written empty.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(kept.size()),
                            kept.data());
        xcb_flush(connection);
        return;
    }
    // Once mapped, the window manager owns the property and takes requests.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = state;
    message.data.data32[0] = skip ? 1 : 0; // _NET_WM_STATE_ADD or _REMOVE
    message.data.data32[1] = atoms[0];
    message.data.data32[2] = atoms[1];
    message.data.data32[3] = 1; // from a normal application
    // The request goes to the root window with the substructure masks, because that is where the
    // window manager listens for it.
    xcb_send_event(connection, 0, rootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

void DesktopSession::afterFocusSettles(QObject *context, std::function<void()> then)
{
    const QWindow *focus = QGuiApplication::focusWindow();
    // With no focus window, or one still shown, the toolkit already knows where the keyboard is,
    // so nothing has to wait.
    if (!focus || focus->isVisible()) {
        then();
        return;
    }
    // The word comes as a change of the focus window, after the toolkit closed the menus; `then` runs once that
    // change is through.
    auto *waiter = new QObject(context);
    // The callback is shared between the signal and the timer, whichever fires first. exchange
    // empties it, so the second caller stops at the emptiness check.
    auto pending = std::make_shared<std::function<void()>>(std::move(then));
    const auto settled = [waiter, context, pending] {
        if (!*pending)
            return;
        // The callback is queued with context as the receiver, so it runs from the event loop, and
        // not at all if context goes away first.
        QTimer::singleShot(0, context, std::exchange(*pending, nullptr));
        waiter->deleteLater();
    };
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, waiter, settled);
    // waiter is a child of context, so losing context drops both the connection and this bound
    // timer; deleting waiter after the run cancels whichever of the two is left.
    QTimer::singleShot(focusSettleBoundMs, waiter, settled);
}
