#include "platform/desktop/TrayColorWatcher.h"

#include "platform/desktop/DesktopSession.h"

#include <QSocketNotifier>

#include <cstdlib>
#include <memory>

namespace {
template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;
}

TrayColorWatcher::TrayColorWatcher(QObject *parent, const QByteArray &displayName) : QObject(parent)
{
    if (displayName.isEmpty() && !DesktopSession::isX11())
        return;
    m_connection = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    // The tray of the first screen, as the toolkit's tray icon uses.
    m_selection = DesktopSession::internAtom(m_connection, "_NET_SYSTEM_TRAY_S0");
    m_colors = DesktopSession::internAtom(m_connection, "_NET_SYSTEM_TRAY_COLORS");
    m_managerMessage = DesktopSession::internAtom(m_connection, "MANAGER");
    if (m_selection == XCB_ATOM_NONE || m_colors == XCB_ATOM_NONE || m_managerMessage == XCB_ATOM_NONE)
        return;
    // A new manager announces itself to the root window's structure listeners.
    const uint32_t rootMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, DesktopSession::rootWindow(m_connection), XCB_CW_EVENT_MASK, &rootMask);
    XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr),
        &std::free);
    watchManager(owner ? owner->owner : xcb_window_t(XCB_NONE));
    xcb_flush(m_connection);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TrayColorWatcher::readEvents);
}

TrayColorWatcher::~TrayColorWatcher()
{
    delete m_notifier;
    if (m_connection)
        xcb_disconnect(m_connection);
}

void TrayColorWatcher::watchManager(xcb_window_t manager)
{
    m_manager = manager;
    if (manager == XCB_NONE)
        return;
    // A window of another client: only this connection's interest in it is set.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, manager, XCB_CW_EVENT_MASK, &mask);
}

void TrayColorWatcher::readEvents()
{
    bool colorsMayDiffer = false;
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        switch (event->response_type & 0x7f) {
        case XCB_CLIENT_MESSAGE: {
            const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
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
            if (reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window == m_manager)
                m_manager = XCB_NONE;
            break;
        default:
            break;
        }
        std::free(event);
    }
    xcb_flush(m_connection);
    if (xcb_connection_has_error(m_connection)) {
        m_notifier->setEnabled(false);
        return;
    }
    if (colorsMayDiffer)
        Q_EMIT changed();
}
