/*
 * Keeps the on/off switch of one system-wide shortcut in the user defaults, mirrors it onto the
 * shared GlobalShortcuts registry, and reports when that shortcut is on but held elsewhere. The
 * single instance, built by shared(), reads the stored switch (off when absent), registers the
 * shortcut name and listens for status and binding changes of that name to recompute the failure
 * text. registerAction ties a key-down action to a name and enables it only when it is this
 * shortcut and the switch is on.
 */
#include "app/GlobalShortcutService.h"

#include "data/Localization.h"
#include "platform/foundation/UserDefaults.h"

#include <QKeySequence>

namespace {
const QString enabledKey = u"isOpenNuvoletEnabled"_qs;
}

GlobalShortcutService &GlobalShortcutService::shared()
{
    // A function-local static, built on the first call; every later caller gets the same service
    // bound to the shared registry.
    static GlobalShortcutService service(GlobalShortcuts::shared());
    return service;
}

const GlobalShortcuts::Name &GlobalShortcutService::openNuvoletShortcut()
{
    static const GlobalShortcuts::Name name{u"OpenNuvolet"_qs, QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_R)};
    return name;
}

GlobalShortcutService::GlobalShortcutService(GlobalShortcuts &shortcuts, QObject *parent)
    : QObject(parent)
    , m_shortcuts(shortcuts)
    , m_enabled(UserDefaults::standard().boolValue(enabledKey).value_or(false))
{
    m_shortcuts.registerName(openNuvoletShortcut());
    // Both signals carry the name that changed; other names are ignored. The constructor does not
    // call refreshGrabFailure, so no failure is known until one of these signals arrives.
    connect(&m_shortcuts, &GlobalShortcuts::statusChanged, this, [this](const QString &name) {
        if (name == openNuvoletShortcut().rawName)
            refreshGrabFailure();
    });
    connect(&m_shortcuts, &GlobalShortcuts::shortcutChanged, this, [this](const QString &name) {
        if (name == openNuvoletShortcut().rawName)
            refreshGrabFailure();
    });
}

QString GlobalShortcutService::grabFailure() const
{
    if (!m_takenShortcut)
        return {};
    return nvlLocalized(LocalizedKey::globalShortcutTakenNote,
                        {QKeySequence(*m_takenShortcut).toString(QKeySequence::NativeText)});
}

void GlobalShortcutService::refreshGrabFailure()
{
    const QString name = openNuvoletShortcut().rawName;
    std::optional<QKeyCombination> taken;
    // A combination is kept only in the Conflict status; any other status leaves `taken` empty,
    // which clears the text.
    if (m_shortcuts.status(name) == GlobalShortcuts::Status::Conflict)
        taken = m_shortcuts.shortcut(name);
    // Emits only on a real change: the same conflict reported twice emits once.
    if (taken == m_takenShortcut)
        return;
    m_takenShortcut = taken;
    Q_EMIT grabFailureChanged();
}

void GlobalShortcutService::setOpenNuvoletEnabled(bool enabled)
{
    // A value the store refuses is not kept: the switch stays as stored, and the signal shows that again.
    if (UserDefaults::standard().setKept(enabledKey, enabled))
        m_enabled = enabled;
    // From here `enabled` is the stored value, so a refused write re-applies and re-announces the
    // old state.
    enabled = m_enabled;
    if (enabled)
        m_shortcuts.enable({openNuvoletShortcut().rawName});
    else
        m_shortcuts.disable({openNuvoletShortcut().rawName});
    Q_EMIT isOpenNuvoletEnabledChanged(enabled);
}

void GlobalShortcutService::registerAction(const GlobalShortcuts::Name &name, std::function<void()> action)
{
    m_shortcuts.registerName(name);
    m_shortcuts.onKeyDown(name.rawName, std::move(action));
    // Any other name registered here is disabled right after its action is set; only the open
    // shortcut follows the switch.
    if (name.rawName == openNuvoletShortcut().rawName && m_enabled)
        m_shortcuts.enable({name.rawName});
    else
        m_shortcuts.disable({name.rawName});
}
