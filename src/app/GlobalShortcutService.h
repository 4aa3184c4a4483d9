#pragma once

#include "platform/desktop/GlobalShortcuts.h"

#include <QObject>

#include <functional>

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

Q_SIGNALS:
    void isOpenNuvoletEnabledChanged(bool enabled);

private:
    GlobalShortcuts &m_shortcuts;
    bool m_enabled;
};
