/*
 * Owns one xcb connection to a display, opened in the constructor and closed in the destructor.
 * Callers send their requests, then call startWatching, which flushes and adds a socket notifier.
 * Each eventsWaiting signal should be answered by readEvents, which drains every queued event into
 * the callback.
 */
#include "platform/desktop/X11Watch.h"

#include "platform/desktop/DesktopSession.h"

#include <QSocketNotifier>

X11Watch::X11Watch(const QByteArray &displayName, QObject *parent) : QObject(parent)
{
    // With no name and no X11 session nothing is opened and isConnected() stays false.
    if (displayName.isEmpty() && !DesktopSession::isX11())
        return;
    // A null name makes xcb use the DISPLAY environment variable.
    m_connection = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr);
}

X11Watch::~X11Watch()
{
    delete m_notifier;
    // xcb_connect never gives null: a failed connection is an object that must be disconnected too.
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11Watch::isConnected() const
{
    return m_connection && !xcb_connection_has_error(m_connection);
}

void X11Watch::startWatching()
{
    if (!isConnected() || m_notifier)
        return;
    // Requests queued before watching would otherwise sit unsent, and their answers would never
    // arrive.
    xcb_flush(m_connection);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11Watch::eventsWaiting);
}

bool X11Watch::readEvents(const std::function<void(const xcb_generic_event_t *)> &handle)
{
    // Each event is freed when the loop moves on, so `handle` must not keep the pointer.
    while (XcbPtr<xcb_generic_event_t> event = xcbOwned(xcb_poll_for_event(m_connection)))
        handle(event.get());
    xcb_flush(m_connection);
    if (xcb_connection_has_error(m_connection)) {
        // A broken socket stays readable, so the notifier is turned off to stop repeated signals.
        if (m_notifier)
            m_notifier->setEnabled(false);
        return false;
    }
    return true;
}
