#pragma once

#include "platform/desktop/XdgAutostart.h"

#include <QObject>

// Whether the program starts at login, through the desktop's autostart folder: the program's own entry, or on
// the oldest generation the launcher's entry. Both run the launcher.
class LaunchAtLoginService : public QObject
{
    Q_OBJECT
public:
    enum class Status { enabled, disabled, requiresApproval, unavailable };

    static LaunchAtLoginService &shared();
    explicit LaunchAtLoginService(XdgAutostart autostart, QObject *parent = nullptr);

    Status status() const { return m_status; }
    bool isEnabled() const { return m_status == Status::enabled || m_status == Status::requiresApproval; }

    void refreshStatus();
    // Once per user: moves a launcher entry left by an older setup over to the program's own entry.
    void migrateLaunchAtLogin();
    // At every start: an entry of ours left by an older version runs the launcher from now on.
    void updateOlderEntries();
    void setModernLaunchAtLogin(bool on);
    bool setLegacyLaunchAtLogin(bool on);
    bool legacyLoginItemEnabled() const;
    Status modernStatus() const;
    bool openLoginItemsSettings() const { return m_autostart.openAutostartFolder(); }
    // Whether the launcher the entry runs is installed; without it starting at login is unavailable.
    bool launcherFound() const { return !m_autostart.launcherPath().isEmpty(); }

    static constexpr qint64 migrationVersion = 3;

Q_SIGNALS:
    void statusChanged(LaunchAtLoginService::Status status);

private:
    XdgAutostart m_autostart;
    Status m_status = Status::disabled;
};
