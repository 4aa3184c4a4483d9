/*
 * Grabs global shortcuts on the X11 root window, either on the toolkit's connection or on a
 * connection of its own. grab turns a Qt key into a keysym, then into every keycode that produces
 * it, and grabs each keycode under four lock masks with checked requests. Key events arrive
 * through the native event filter on the shared connection, or through readOwnEvents on its own
 * one. handleEvent matches them against m_grabs and emits pressed once per key-down, using m_held
 * to skip repeats.
 */
#include "platform/desktop/XcbKeyGrabber.h"

#include "platform/desktop/DesktopSession.h"
#include "platform/desktop/X11Watch.h"
#include "platform/desktop/ShortcutKeys.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

constexpr uint32_t kNumLockSymbol = 0xff7f;
constexpr uint8_t kBadAccess = 10;

// Fixed mapping: Alt is Mod1 and Meta is Mod4; other Qt modifiers such as the keypad flag add
// nothing.
uint16_t x11Modifiers(Qt::KeyboardModifiers modifiers)
{
    uint16_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

} // namespace

XcbKeyGrabber::XcbKeyGrabber(QObject *parent, const QByteArray &displayName) : KeyGrabber(parent)
{
    if (displayName.isEmpty()) {
        m_connection = DesktopSession::x11Connection();
        // Outside X11 there is no connection, and isAvailable() is false.
        if (!m_connection)
            return;
        QCoreApplication::instance()->installNativeEventFilter(this);
    } else {
        m_connection = xcb_connect(displayName.constData(), nullptr);
        m_ownsConnection = true;
        // xcb_connect returns an object even on failure, which still has to be disconnected.
        if (xcb_connection_has_error(m_connection)) {
            xcb_disconnect(m_connection);
            m_connection = nullptr;
            return;
        }
        // The toolkit does not read this connection, so a notifier drives readOwnEvents.
        m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &XcbKeyGrabber::readOwnEvents);
    }
    m_root = DesktopSession::rootWindow(m_connection);
    m_symbols = xcb_key_symbols_alloc(m_connection);
}

XcbKeyGrabber::~XcbKeyGrabber()
{
    // With no connection, neither the keysym table nor the event filter was set up.
    if (!m_connection)
        return;
    for (const Grab &grab : m_grabs)
        ungrabKeys(grab.keycodes, grab.modifiers);
    // Without a flush the ungrab requests could stay queued, on the shared connection after this
    // object is gone.
    xcb_flush(m_connection);
    xcb_key_symbols_free(m_symbols);
    if (m_ownsConnection) {
        delete m_notifier;
        xcb_disconnect(m_connection);
    } else if (QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

// Cached after the first call, with Mod2 as the fallback. Otherwise it finds the keycodes of the
// NumLock keysym and scans the eight modifier rows of the server's mapping; the first row holding
// one gives 1 << row. Row 4, for example, gives 16, which is Mod2.
uint16_t XcbKeyGrabber::numLockMask()
{
    if (m_numLock)
        return m_numLock;
    m_numLock = XCB_MOD_MASK_2; // where nearly every keyboard map puts it
    const auto numLockCodes = xcbOwned(xcb_key_symbols_get_keycode(m_symbols, kNumLockSymbol));
    const auto mapping =
        xcbOwned(xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr));
    if (!numLockCodes || !mapping)
        return m_numLock;
    const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            // Zero entries are unused slots in a modifier row and match nothing.
            for (const xcb_keycode_t *n = numLockCodes.get(); code && *n != XCB_NO_SYMBOL; ++n) {
                if (*n == code)
                    return m_numLock = uint16_t(1u << modifier);
            }
        }
    }
    return m_numLock;
}

std::vector<uint16_t> XcbKeyGrabber::lockVariants(uint16_t modifiers) const
{
    // Reads the cached m_numLock, so numLockMask() must have run first; grab() does this before
    // any request.
    return {modifiers, uint16_t(modifiers | XCB_MOD_MASK_LOCK), uint16_t(modifiers | m_numLock),
            uint16_t(modifiers | XCB_MOD_MASK_LOCK | m_numLock)};
}

KeyGrabber::Result XcbKeyGrabber::grab(QKeyCombination shortcut)
{
    if (!m_connection)
        return Result::Unavailable;
    for (const Grab &existing : m_grabs) {
        // A repeated grab of the same combination succeeds without new requests.
        if (existing.shortcut == shortcut)
            return Result::Grabbed;
    }
    const quint32 symbol = ShortcutKeys::keySymbol(shortcut.key());
    const auto found = xcbOwned(symbol ? xcb_key_symbols_get_keycode(m_symbols, symbol) : nullptr);
    Grab grab{shortcut, {}, x11Modifiers(shortcut.keyboardModifiers())};
    for (const xcb_keycode_t *code = found.get(); code && *code != XCB_NO_SYMBOL; ++code)
        grab.keycodes.push_back(*code);
    // A key with no keysym, or a keysym no key produces, cannot be grabbed.
    if (grab.keycodes.empty())
        return Result::UnknownKey;

    numLockMask();
    // All requests are sent before any is checked, so the checks wait for one round trip instead
    // of one per request.
    std::vector<xcb_void_cookie_t> cookies;
    for (const xcb_keycode_t code : grab.keycodes) {
        // Without owner events the keys come to the root even while a window of ours has the focus: else the
        // shortcut could not close the popover it opened, and a release seen there would leave the key held.
        for (const uint16_t variant : lockVariants(grab.modifiers))
            cookies.push_back(xcb_grab_key_checked(m_connection, 0, m_root, variant, code, XCB_GRAB_MODE_ASYNC,
                                                   XCB_GRAB_MODE_ASYNC));
    }
    bool conflict = false;
    bool failed = false;
    for (const xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
            (error->error_code == kBadAccess ? conflict : failed) = true;
            std::free(error);
        }
    }
    if (conflict || failed) {
        // Only our own grabs are released; the other client's stay as they are.
        ungrabKeys(grab.keycodes, grab.modifiers);
        xcb_flush(m_connection);
        return conflict ? Result::Conflict : Result::UnknownKey;
    }
    // Stored only when every keycode and lock variant was grabbed.
    m_grabs.push_back(std::move(grab));
    return Result::Grabbed;
}

void XcbKeyGrabber::ungrabKeys(const std::vector<xcb_keycode_t> &keycodes, uint16_t modifiers)
{
    for (const xcb_keycode_t code : keycodes) {
        for (const uint16_t variant : lockVariants(modifiers))
            xcb_ungrab_key(m_connection, code, m_root, variant);
    }
}

void XcbKeyGrabber::ungrab(QKeyCombination shortcut)
{
    for (auto it = m_grabs.begin(); it != m_grabs.end(); ++it) {
        if (it->shortcut == shortcut) {
            ungrabKeys(it->keycodes, it->modifiers);
            xcb_flush(m_connection);
            // Forgetting the held state makes the next grab of this shortcut start from a released
            // key.
            m_held.remove(shortcut.toCombined());
            m_grabs.erase(it);
            return;
        }
    }
}

bool XcbKeyGrabber::handleEvent(const xcb_generic_event_t *event)
{
    // The top bit only marks events sent by another client, so it is masked off before comparing
    // types.
    const uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
    if (key->event != m_root)
        return false;
    // CapsLock and NumLock are left out, so all four grabbed variants compare equal to the grab's
    // modifiers.
    const uint16_t significant = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
    const uint16_t state = key->state & significant;
    bool ours = false;
    for (const Grab &grab : m_grabs) {
        if (std::find(grab.keycodes.begin(), grab.keycodes.end(), key->detail) == grab.keycodes.end())
            continue;
        const int id = grab.shortcut.toCombined();
        // The modifiers are often let go before the key, so a release counts whatever they are.
        if (type == XCB_KEY_RELEASE) {
            // remove() is true only if this grab's key was down, which makes the release ours.
            ours = ours || m_held.remove(id);
        } else if (grab.modifiers == state) {
            // Repeated presses of a held key emit nothing, so holding the key gives one pressed
            // signal.
            if (!m_held.contains(id)) {
                m_held.insert(id);
                Q_EMIT pressed(grab.shortcut);
            }
            // A press matches the first grab with its keycode and exact modifiers; a press with
            // other modifiers tries the next grab.
            return true;
        }
    }
    return ours;
}

bool XcbKeyGrabber::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // True tells Qt the event is consumed, so the toolkit does not handle a grabbed key as well.
    return eventType == "xcb_generic_event_t" && handleEvent(static_cast<xcb_generic_event_t *>(message));
}

void XcbKeyGrabber::readOwnEvents()
{
    // On its own connection nothing else reads these events, so the result of handleEvent is not
    // needed.
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        handleEvent(event);
        std::free(event);
    }
}
