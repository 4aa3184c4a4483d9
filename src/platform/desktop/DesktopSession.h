#pragma once

#include <xcb/xcb.h>

#include <functional>

class QObject;
class QWindow;

// What the program needs to know about the display server it runs on.
namespace DesktopSession {

// Under Wayland with XWayland, runs the program through X11: the popover's placement and the key grab need it.
// Call before the application object exists; an explicit QT_QPA_PLATFORM is left alone.
void preferX11UnderWayland();

bool isX11();
// The toolkit's own X11 connection and root window; nullptr and 0 when not on X11.
xcb_connection_t *x11Connection();
xcb_window_t rootWindow(xcb_connection_t *connection);
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name);

// Keeps the window out of the taskbar and the pager (or lets it in), before or after it is shown.
void setSkipTaskbar(QWindow *window, bool skip);

// Runs `then` once the toolkit knows where the keyboard is. A window of ours that had it and was just hidden keeps it
// in the toolkit's eyes until the display server's word arrives a moment later, and then every menu open by that
// time closes; `then` waits for that word, for at most focusSettleBoundMs, and runs from the event loop. Otherwise it
// runs at once. Nothing runs once `context` is gone.
inline constexpr int focusSettleBoundMs = 500;
void afterFocusSettles(QObject *context, std::function<void()> then);

} // namespace DesktopSession
