#pragma once

#include "platform/desktop/KeyGrabber.h"

#include <QAbstractNativeEventFilter>
#include <QSet>

#include <memory>
#include <vector>

#include <xcb/xcb.h>

class QSocketNotifier;
struct _XCBKeySymbols;

// Grabs keys on the X11 root window. Each combination is grabbed with every mix of NumLock and CapsLock, so it works
// whatever their state; a combination another client holds fails as a conflict and is left wholly ungrabbed.
class XcbKeyGrabber final : public KeyGrabber, private QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    // On the program's own connection (presses come through the toolkit's event loop), or on a display of its own.
    explicit XcbKeyGrabber(QObject *parent = nullptr, const QByteArray &displayName = {});
    ~XcbKeyGrabber() override;

    bool isAvailable() const override { return m_connection != nullptr; }
    Result grab(QKeyCombination shortcut) override;
    void ungrab(QKeyCombination shortcut) override;

    // One X11 key event (press or release); true when it belonged to a grab.
    bool handleEvent(const xcb_generic_event_t *event);

private:
    struct Grab
    {
        QKeyCombination shortcut;
        std::vector<xcb_keycode_t> keycodes;
        uint16_t modifiers;
    };

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    void readOwnEvents();
    std::vector<uint16_t> lockVariants(uint16_t modifiers) const;
    void ungrabKeys(const std::vector<xcb_keycode_t> &keycodes, uint16_t modifiers);
    uint16_t numLockMask();

    xcb_connection_t *m_connection = nullptr;
    bool m_ownsConnection = false;
    xcb_window_t m_root = 0;
    _XCBKeySymbols *m_symbols = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    std::vector<Grab> m_grabs;
    QSet<int> m_held; // grabs whose key is down: a repeat is no new press
    uint16_t m_numLock = 0;
};
