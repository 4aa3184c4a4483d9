#pragma once

#include "platform/foundation/UserDefaults.h"

#include <QKeyCombination>

#include <optional>

// How a shortcut is kept in the user defaults: a JSON text {"carbonKeyCode":15,"carbonModifiers":2304} with the
// original platform's key code (the key's place on the keyboard) and modifier mask, or false when the user cleared
// it. Its Command is our Ctrl, Option our Alt and Control our Meta, so Ctrl+Alt+R is kept as code 15, mask 2304.
namespace ShortcutKeys {

std::optional<int> platformKeyCode(Qt::Key key);
std::optional<Qt::Key> keyForPlatformCode(int code);

// Nothing when the key has no place in the table or there is no key at all.
std::optional<UserDefaults::Value> storedValue(QKeyCombination shortcut);
UserDefaults::Value clearedValue();
// The shortcut kept in `value`; nothing when it was cleared, and also when the value is unreadable.
std::optional<QKeyCombination> shortcutFromStored(const UserDefaults::Value &value);

// The X11 key symbol of a key (the unshifted letter for letters); 0 when unknown.
quint32 keySymbol(Qt::Key key);

} // namespace ShortcutKeys
