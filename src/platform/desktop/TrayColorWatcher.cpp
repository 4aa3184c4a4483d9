/*
 * Emits changed() when the tray manager writes its colour property or when a new manager takes the
 * first screen's tray selection. It uses an X connection of its own. The constructor listens on
 * the root window for MANAGER announcements and on the current owner for property and destroy
 * events. readEvents follows the owner and folds each batch of events into at most one signal.
 * Without a connection or an atom, nothing is watched.
 */
#include "platform/desktop/TrayColorWatcher.h"

#include "platform/desktop/DesktopSession.h"
#include "platform/desktop/X11Watch.h"

TrayColorWatcher::TrayColorWatcher(QObject *parent, const QByteArray &displayName)
    : QObject(parent), m_x11(new X11Watch(displayName, this))
{
    if (!m_x11->isConnected())
        return;
    xcb_connection_t *connection = m_x11->connection();
    // The tray of the first screen, as the toolkit's tray icon uses.
    m_selection = DesktopSession::internAtom(connection, "_NET_SYSTEM_TRAY_S0");
    m_colors = DesktopSession::internAtom(connection, "_NET_SYSTEM_TRAY_COLORS");
    m_managerMessage = DesktopSession::internAtom(connection, "MANAGER");
    if (m_selection == XCB_ATOM_NONE || m_colors == XCB_ATOM_NONE || m_managerMessage == XCB_ATOM_NONE)
        return;
    // A new manager announces itself to the root window's structure listeners.
    const uint32_t rootMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, DesktopSession::rootWindow(connection), XCB_CW_EVENT_MASK, &rootMask);
    const auto owner = xcbOwned(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, m_selection), nullptr));
    watchManager(owner ? owner->owner : xcb_window_t(XCB_NONE));
    connect(m_x11, &X11Watch::eventsWaiting, this, &TrayColorWatcher::readEvents);
    m_x11->startWatching();
}

TrayColorWatcher::~TrayColorWatcher() = default;

bool TrayColorWatcher::isActive() const
{
    return m_x11->isWatching();
}

void TrayColorWatcher::watchManager(xcb_window_t manager)
{
    m_manager = manager;
    // XCB_NONE means no tray runs now; a later MANAGER message supplies one.
    if (manager == XCB_NONE)
        return;
    // A window of another client: only this connection's interest in it is set.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_x11->connection(), manager, XCB_CW_EVENT_MASK, &mask);
}

void TrayColorWatcher::readEvents()
{
    bool colorsMayDiffer = false;
    const bool connected = m_x11->readEvents([&](const xcb_generic_event_t *event) {
        // The top bit marks events sent by another client, as MANAGER messages are; masking it off
        // lets them match.
        switch (event->response_type & 0x7f) {
        case XCB_CLIENT_MESSAGE: {
            const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
            // A MANAGER message carries the selection atom in its second word and the new owner
            // window in its third.
            if (message->type == m_managerMessage && message->format == 32
                && message->data.data32[1] == m_selection) {
                watchManager(message->data.data32[2]);
                colorsMayDiffer = true;
            }
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            if (property->window == m_manager && property->atom == m_colors)
                colorsMayDiffer = true;
            break;
        }
        case XCB_DESTROY_NOTIFY:
            // A destroyed manager only clears the watch; a restarted tray is noticed through its
            // MANAGER message.
            if (reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window == m_manager)
                m_manager = XCB_NONE;
            break;
        default:
            break;
        }
    });
    // Many events in one batch give one signal, and none is given after the connection was lost.
    if (connected && colorsMayDiffer)
        Q_EMIT changed();
}
