/*
 * Watches input in two ways. LocalEventMonitor filters every event of the application and passes
 * the key or button presses that reach a window object to its handler, which may swallow them.
 * GlobalClickMonitor opens its own X11 connection through X11Watch and asks the XInput extension
 * for raw button presses on the root window. Whenever the watch reports waiting events, it reads
 * them all and emits clicked at most once, with the pointer's position.
 */
#include "platform/desktop/EventMonitors.h"

#include "platform/desktop/DesktopSession.h"
#include "platform/desktop/X11Watch.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>

#include <xcb/xinput.h>


LocalEventMonitor::LocalEventMonitor(Kind kind, Handler handler, QObject *parent)
    : QObject(parent), m_kind(kind), m_handler(std::move(handler))
{
    // Needs the application object to exist already; the destructor checks for it instead, since
    // it may run after the application is gone.
    QCoreApplication::instance()->installEventFilter(this);
}

LocalEventMonitor::~LocalEventMonitor()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool LocalEventMonitor::eventFilter(QObject *watched, QEvent *event)
{
    // An event reaches the window first and is then passed on to widgets; seeing it at the window sees it once.
    if (!watched->isWindowType())
        return false;
    const bool wanted = m_kind == Kind::KeyDown ? event->type() == QEvent::KeyPress
                                                : event->type() == QEvent::MouseButtonPress;
    // The handler runs only for the wanted kind of event, and a true result stops delivery to the
    // window and its widgets.
    return wanted && m_handler(event);
}

GlobalClickMonitor::GlobalClickMonitor(QObject *parent, const QByteArray &displayName)
    : QObject(parent), m_x11(new X11Watch(displayName, this)), m_ownDisplay(displayName.isEmpty())
{
    // Each early return leaves the watch unstarted, so isActive stays false and clicked is never
    // emitted.
    if (!m_x11->isConnected())
        return;
    xcb_connection_t *connection = m_x11->connection();
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (!extension || !extension->present)
        return;
    m_inputOpcode = extension->major_opcode;
    // Raw events reach a root-window listener whoever has the pointer grabbed, from version 2.1 on.
    const auto version = xcbOwned(
        xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr));
    // The request asks for 2.2, and the server answers with the highest version it supports up to
    // that; a 2.0 answer is turned down here.
    if (!version || (version->major_version == 2 && version->minor_version < 1))
        return;
    struct
    {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    xcb_input_xi_select_events(connection, DesktopSession::rootWindow(connection), 1, &mask.head);
    connect(m_x11, &X11Watch::eventsWaiting, this, &GlobalClickMonitor::readEvents);
    m_x11->startWatching();
}

GlobalClickMonitor::~GlobalClickMonitor() = default;

bool GlobalClickMonitor::isActive() const
{
    return m_x11->isWatching();
}

void GlobalClickMonitor::readEvents()
{
    bool pressed = false;
    const bool connected = m_x11->readEvents([&](const xcb_generic_event_t *event) {
        // The top bit of response_type marks events sent by SendEvent; masking it off treats those
        // like any other.
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
            return;
        const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event);
        const auto *raw = reinterpret_cast<const xcb_input_raw_button_press_event_t *>(event);
        // Buttons 4 to 7 are the wheel's steps, not presses.
        if (generic->extension == m_inputOpcode && generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS
            && (raw->detail < 4 || raw->detail > 7))
            pressed = true;
    });
    // Several presses read in one batch give a single signal, and nothing is emitted once the
    // connection has broken.
    if (connected && pressed)
        Q_EMIT clicked(m_ownDisplay ? QCursor::pos() : pointerPosition());
}

QPoint GlobalClickMonitor::pointerPosition() const
{
    xcb_connection_t *connection = m_x11->connection();
    const xcb_window_t root = DesktopSession::rootWindow(connection);
    const auto reply = xcbOwned(xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr));
    // A failed query gives the point (0, 0).
    return reply ? QPoint(reply->root_x, reply->root_y) : QPoint();
}
