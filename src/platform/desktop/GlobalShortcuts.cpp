/*
 * Binds named shortcuts, stored in user defaults under keyPrefix, to system-wide key grabs. Each
 * name has an entry holding its handlers, an enabled flag, the combination currently grabbed and a
 * status. apply reconciles an entry with the stored shortcut, the enabled flag and the pause flag,
 * ungrabbing and grabbing as needed, and emits statusChanged only when the status changes. The
 * grabber's pressed signal is matched against grabbed combinations and runs that entry's handlers;
 * off X11 the grabber is unavailable, so every enabled name reports Unavailable.
 */
#include "platform/desktop/GlobalShortcuts.h"

#include "platform/desktop/DesktopSession.h"
#include "platform/desktop/ShortcutKeys.h"
#include "platform/desktop/XcbKeyGrabber.h"
#include "platform/foundation/UserDefaults.h"

#include <QKeySequence>

GlobalShortcuts &GlobalShortcuts::shared()
{
    // The grabber is chosen once, at first use.
    static GlobalShortcuts instance(UserDefaults::standard(),
                                    DesktopSession::isX11() ? std::unique_ptr<KeyGrabber>(new XcbKeyGrabber)
                                                            : std::make_unique<UnavailableKeyGrabber>());
    return instance;
}

GlobalShortcuts::GlobalShortcuts(UserDefaults &defaults, std::unique_ptr<KeyGrabber> grabber, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_grabber(std::move(grabber))
{
    connect(m_grabber.get(), &KeyGrabber::pressed, this, &GlobalShortcuts::handlePress);
}

GlobalShortcuts::~GlobalShortcuts() = default;

void GlobalShortcuts::registerName(const Name &name)
{
    // A name that is already stored, even as cleared, keeps its value. The default is written only
    // the first time, and a default the stored form cannot hold writes nothing.
    if (m_defaults.contains(keyPrefix + name.rawName))
        return;
    if (const auto value = ShortcutKeys::storedValue(name.defaultShortcut))
        m_defaults.set(keyPrefix + name.rawName, *value);
}

std::optional<QKeyCombination> GlobalShortcuts::shortcut(const QString &name) const
{
    const auto value = m_defaults.value(keyPrefix + name);
    // A missing key gives no shortcut; otherwise the stored form decides.
    return value ? ShortcutKeys::shortcutFromStored(*value) : std::nullopt;
}

void GlobalShortcuts::setShortcut(const QString &name, std::optional<QKeyCombination> shortcut)
{
    const auto value = shortcut ? ShortcutKeys::storedValue(*shortcut) : ShortcutKeys::clearedValue();
    if (!value)
        return; // a key the stored form cannot hold
    // A value the store refuses is not kept: the shortcut stays as stored, and the signal shows that again.
    if (m_defaults.setKept(keyPrefix + name, *value))
        apply(name);
    Q_EMIT shortcutChanged(name);
}

void GlobalShortcuts::reset(const QList<Name> &names)
{
    // Each name goes through setShortcut, so it is stored, re-applied and signalled one at a time.
    for (const Name &name : names)
        setShortcut(name.rawName, name.defaultShortcut);
}

void GlobalShortcuts::onKeyDown(const QString &name, Handler handler)
{
    // Handlers accumulate, so registering the same name twice makes both run on a press.
    m_entries[name].handlers.push_back(std::move(handler));
}

void GlobalShortcuts::enable(const QStringList &names)
{
    for (const QString &name : names) {
        m_entries[name].enabled = true;
        // Enabling a name that is already enabled still re-applies it, which retries a grab that
        // failed before, since a failed grab leaves grabbed empty.
        apply(name);
    }
}

void GlobalShortcuts::disable(const QStringList &names)
{
    for (const QString &name : names) {
        m_entries[name].enabled = false;
        apply(name);
    }
}

bool GlobalShortcuts::isEnabled(const QString &name) const
{
    const auto it = m_entries.find(name);
    return it != m_entries.end() && it->enabled;
}

GlobalShortcuts::Status GlobalShortcuts::status(const QString &name) const
{
    const auto it = m_entries.find(name);
    return it == m_entries.end() ? Status::Disabled : it->status;
}

void GlobalShortcuts::setPaused(bool paused)
{
    if (m_paused == paused)
        return;
    m_paused = paused;
    // Pausing releases every grab but keeps each status as it was; resuming grabs again.
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        apply(it.key());
}

void GlobalShortcuts::release(Entry &entry)
{
    if (entry.grabbed)
        m_grabber->ungrab(*entry.grabbed);
    entry.grabbed.reset();
}

void GlobalShortcuts::apply(const QString &name)
{
    Entry &entry = m_entries[name];
    const std::optional<QKeyCombination> wanted = shortcut(name);
    // A grab is kept only while it matches the stored shortcut and the name is enabled and not
    // paused; otherwise it is released before any other step.
    if (entry.grabbed && (entry.grabbed != wanted || !entry.enabled || m_paused))
        release(entry);
    if (!entry.enabled) {
        setStatus(name, entry, Status::Disabled);
        return;
    }
    if (!m_grabber->isAvailable()) {
        setStatus(name, entry, Status::Unavailable);
        return;
    }
    if (!wanted) {
        setStatus(name, entry, Status::NotSet);
        return;
    }
    // While paused, the status is left untouched. An entry that already holds the wanted grab
    // needs nothing more.
    if (m_paused || entry.grabbed)
        return;
    switch (m_grabber->grab(*wanted)) {
    case KeyGrabber::Result::Grabbed:
        entry.grabbed = wanted;
        setStatus(name, entry, Status::Active);
        break;
    case KeyGrabber::Result::Conflict:
        qWarning("The shortcut %s is already taken by another program.",
                 qPrintable(QKeySequence(*wanted).toString(QKeySequence::PortableText)));
        setStatus(name, entry, Status::Conflict);
        break;
    // A key the grabber cannot map counts as not set.
    case KeyGrabber::Result::UnknownKey:
        setStatus(name, entry, Status::NotSet);
        break;
    case KeyGrabber::Result::Unavailable:
        setStatus(name, entry, Status::Unavailable);
        break;
    }
}

void GlobalShortcuts::setStatus(const QString &name, Entry &entry, Status status)
{
    if (entry.status == status)
        return;
    entry.status = status;
    Q_EMIT statusChanged(name, status);
}

void GlobalShortcuts::handlePress(QKeyCombination shortcut)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        // The comparison is between an optional and a value, so entries with no grab never match.
        if (!it->enabled || it->grabbed != shortcut)
            continue;
        // A handler may change the shortcuts; it runs on a copy of the list.
        const std::vector<Handler> handlers = it->handlers;
        for (const Handler &handler : handlers)
            handler();
        // Stops at the first entry holding the combination.
        return;
    }
}
