#pragma once

#include "platform/desktop/GlobalShortcuts.h"

#include <QObject>

#include <functional>
#include <optional>

// The switch of the system-wide shortcut that toggles the popover, and the action tied to it.
class GlobalShortcutService : public QObject
{
    Q_OBJECT
public:
    static GlobalShortcutService &shared();
    explicit GlobalShortcutService(GlobalShortcuts &shortcuts, QObject *parent = nullptr);

    // "OpenNuvolet", Ctrl+Alt+R unless the user records another.
    static const GlobalShortcuts::Name &openNuvoletShortcut();

    bool isOpenNuvoletEnabled() const { return m_enabled; }
    void setOpenNuvoletEnabled(bool enabled);
    void registerAction(const GlobalShortcuts::Name &name, std::function<void()> action);
    GlobalShortcuts &shortcuts() const { return m_shortcuts; }

    // Why the switched-on shortcut does not work ("Ctrl+Alt+R is taken by another program"); empty while it works
    // or is off. The keyboard settings and the tray's tooltip show it.
    QString grabFailure() const;

Q_SIGNALS:
    void isOpenNuvoletEnabledChanged(bool enabled);
    void grabFailureChanged();

private:
    void refreshGrabFailure();

    GlobalShortcuts &m_shortcuts;
    bool m_enabled;
    std::optional<QKeyCombination> m_takenShortcut;
};
