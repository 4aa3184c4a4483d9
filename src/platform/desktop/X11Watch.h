#pragma once

#include <QByteArray>
#include <QObject>

#include <cstdlib>
#include <functional>
#include <memory>

#include <xcb/xcb.h>

class QSocketNotifier;

// What xcb hands over (replies, events, key code lists) is the caller's to free().
template <typename T>
using XcbPtr = std::unique_ptr<T, decltype(&std::free)>;
template <typename T>
XcbPtr<T> xcbOwned(T *pointer)
{
    return XcbPtr<T>(pointer, &std::free);
}

// A connection of its own to an X11 display, for watching other clients' windows or the root window: what it asks
// the server for leaves the toolkit's own connection as it is. An empty display name means the program's display,
// and then only when the program runs on X11.
class X11Watch : public QObject
{
    Q_OBJECT
public:
    explicit X11Watch(const QByteArray &displayName, QObject *parent = nullptr);
    ~X11Watch() override;

    // Connected, without error; connection() is then usable.
    bool isConnected() const;
    xcb_connection_t *connection() const { return m_connection; }
    // Flushes what was asked and from then on emits eventsWaiting whenever the server sent something.
    void startWatching();
    bool isWatching() const { return m_notifier != nullptr; }
    // Hands each waiting event to `handle` and frees it. False when the connection broke: nothing more is read.
    bool readEvents(const std::function<void(const xcb_generic_event_t *)> &handle);

Q_SIGNALS:
    void eventsWaiting();

private:
    xcb_connection_t *m_connection = nullptr;
    QSocketNotifier *m_notifier = nullptr;
};
