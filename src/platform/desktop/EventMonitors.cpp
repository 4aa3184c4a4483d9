#include "platform/desktop/EventMonitors.h"

#include "platform/desktop/DesktopSession.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>

#include <xcb/xinput.h>

#include <cstdlib>
#include <memory>

LocalEventMonitor::LocalEventMonitor(Kind kind, Handler handler, QObject *parent)
    : QObject(parent), m_kind(kind), m_handler(std::move(handler))
{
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
    return wanted && m_handler(event);
}

namespace {
template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;
}

GlobalClickMonitor::GlobalClickMonitor(QObject *parent, const QByteArray &displayName) : QObject(parent)
{
    m_ownDisplay = displayName.isEmpty();
    if (m_ownDisplay && !DesktopSession::isX11())
        return;
    m_connection = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_connection, &xcb_input_id);
    if (!extension || !extension->present)
        return;
    m_inputOpcode = extension->major_opcode;
    // Raw events reach a root-window listener whoever has the pointer grabbed, from version 2.1 on.
    XcbReply<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(m_connection, xcb_input_xi_query_version(m_connection, 2, 2), nullptr),
        &std::free);
    if (!version || (version->major_version == 2 && version->minor_version < 1))
        return;
    struct
    {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    xcb_input_xi_select_events(m_connection, DesktopSession::rootWindow(m_connection), 1, &mask.head);
    xcb_flush(m_connection);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &GlobalClickMonitor::readEvents);
}

GlobalClickMonitor::~GlobalClickMonitor()
{
    delete m_notifier;
    if (m_connection)
        xcb_disconnect(m_connection);
}

void GlobalClickMonitor::readEvents()
{
    bool pressed = false;
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
            const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event);
            const auto *raw = reinterpret_cast<const xcb_input_raw_button_press_event_t *>(event);
            // Buttons 4 to 7 are the wheel's steps, not presses.
            if (generic->extension == m_inputOpcode && generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS
                && (raw->detail < 4 || raw->detail > 7))
                pressed = true;
        }
        std::free(event);
    }
    if (xcb_connection_has_error(m_connection)) {
        m_notifier->setEnabled(false);
        return;
    }
    if (pressed)
        Q_EMIT clicked(m_ownDisplay ? QCursor::pos() : pointerPosition());
}

QPoint GlobalClickMonitor::pointerPosition() const
{
    const xcb_window_t root = DesktopSession::rootWindow(m_connection);
    XcbReply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, root), nullptr), &std::free);
    return reply ? QPoint(reply->root_x, reply->root_y) : QPoint();
}
