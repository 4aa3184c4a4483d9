/*
 * Tracks whether the program starts at login through two XdgAutostart entries, the program's own
 * (Modern) and the launcher's (Legacy), and caches one combined status that emits statusChanged
 * only when it changes. On system version 13 and later the Modern entry decides, unless it is off
 * while Legacy is on; below 13 only Legacy counts. The set methods register or unregister entries
 * and print failures to stderr, but they leave the cached status as it was until refreshStatus
 * runs. migrateLaunchAtLogin moves an enabled Legacy entry to Modern and records migrationVersion
 * in user defaults so that the move is not repeated.
 */
#include "app/LaunchAtLoginService.h"

#include "platform/foundation/SystemVersion.h"
#include "platform/foundation/UserDefaults.h"

#include <cstdio>

namespace {

const QString migrationKey = u"launchAtLoginMigrationVersion"_qs;

// Disabled, and any value not listed, map to disabled.
LaunchAtLoginService::Status fromAutostart(XdgAutostart::Status status)
{
    switch (status) {
    case XdgAutostart::Status::Enabled: return LaunchAtLoginService::Status::enabled;
    case XdgAutostart::Status::RequiresApproval: return LaunchAtLoginService::Status::requiresApproval;
    case XdgAutostart::Status::Unavailable: return LaunchAtLoginService::Status::unavailable;
    case XdgAutostart::Status::Disabled: break;
    }
    return LaunchAtLoginService::Status::disabled;
}

void printLine(const QString &line)
{
    // qPrintable converts to local 8-bit bytes; each message ends with its own newline.
    std::fprintf(stderr, "%s\n", qPrintable(line));
}

} // namespace

LaunchAtLoginService &LaunchAtLoginService::shared()
{
    // Built on first use with a default XdgAutostart; construction already reads the status.
    static LaunchAtLoginService service{XdgAutostart()};
    return service;
}

LaunchAtLoginService::LaunchAtLoginService(XdgAutostart autostart, QObject *parent)
    : QObject(parent)
    , m_autostart(std::move(autostart))
{
    // m_status starts as disabled, so this first refresh emits only for another status, and before
    // anything can be connected.
    refreshStatus();
}

bool LaunchAtLoginService::legacyLoginItemEnabled() const
{
    return m_autostart.status(XdgAutostart::Entry::Legacy) == XdgAutostart::Status::Enabled;
}

LaunchAtLoginService::Status LaunchAtLoginService::modernStatus() const
{
    const Status modern = fromAutostart(m_autostart.status(XdgAutostart::Entry::Modern));
    // An enabled or pending Modern entry wins; otherwise an enabled Legacy entry makes the result
    // enabled, e.g. Modern disabled plus Legacy enabled gives enabled.
    if (modern == Status::enabled || modern == Status::requiresApproval)
        return modern;
    if (legacyLoginItemEnabled())
        return Status::enabled;
    return modern;
}

void LaunchAtLoginService::refreshStatus()
{
    const Status status = SystemVersion::isAtLeast(13) ? modernStatus()
                                                        : (legacyLoginItemEnabled() ? Status::enabled : Status::disabled);
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged(status);
}

void LaunchAtLoginService::setModernLaunchAtLogin(bool on)
{
    // Acts only where the state must change: enabled and off unregisters; disabled or unavailable
    // and on registers; requiresApproval and off unregisters; enabled and on, or requiresApproval
    // and on, do nothing.
    const Status s = fromAutostart(m_autostart.status(XdgAutostart::Entry::Modern));
    std::optional<QString> error;
    if (s == Status::enabled) {
        if (!on)
            error = m_autostart.unregisterEntry(XdgAutostart::Entry::Modern);
    } else if (on && s != Status::requiresApproval) {
        error = m_autostart.registerEntry(XdgAutostart::Entry::Modern);
    } else if (!on && s == Status::requiresApproval) {
        error = m_autostart.unregisterEntry(XdgAutostart::Entry::Modern);
    }
    if (error)
        printLine(u"Failed to "_qs + (on ? u"enable"_qs : u"disable"_qs) + u" launch at login [modern]: "_qs + *error);
}

bool LaunchAtLoginService::setLegacyLaunchAtLogin(bool on)
{
    // The result tells migration whether the Legacy entry is gone; the error text itself is not
    // printed here.
    const std::optional<QString> error = on ? m_autostart.registerEntry(XdgAutostart::Entry::Legacy)
                                            : m_autostart.unregisterEntry(XdgAutostart::Entry::Legacy);
    if (error) {
        printLine(u"Failed to "_qs + (on ? u"enable"_qs : u"disable"_qs) + u" launch at login [legacy]"_qs);
        return false;
    }
    return true;
}

void LaunchAtLoginService::updateOlderEntries()
{
    // Only an entry that is on is rewritten, and it stays on whether that worked or not: the status is the same.
    if (const std::optional<QString> error = m_autostart.updateEntryToLauncher(XdgAutostart::Entry::Modern))
        printLine(u"Failed to update launch at login [modern]: "_qs + *error);
    if (const std::optional<QString> error = m_autostart.updateEntryToLauncher(XdgAutostart::Entry::Legacy))
        printLine(u"Failed to update launch at login [legacy]: "_qs + *error);
}

void LaunchAtLoginService::migrateLaunchAtLogin()
{
    if (!SystemVersion::isAtLeast(13))
        return;
    UserDefaults &defaults = UserDefaults::standard();
    // A stored version of 0 to 2 (absent counts as 0) runs the migration; 3 or more skips it.
    if (defaults.integerValue(migrationKey).value_or(0) > 2)
        return;
    if (legacyLoginItemEnabled()) {
        setModernLaunchAtLogin(true);
        // Legacy is removed only once Modern reads enabled. If Modern only needs approval, or
        // removing Legacy fails, the version stays unstored and the next call tries again.
        if (fromAutostart(m_autostart.status(XdgAutostart::Entry::Modern)) == Status::enabled) {
            if (setLegacyLaunchAtLogin(false)) {
                defaults.set(migrationKey, migrationVersion);
                refreshStatus();
            }
        } else {
            refreshStatus();
        }
        return;
    }
    // No enabled Legacy entry: there is nothing to move, so the migration is marked done.
    defaults.set(migrationKey, migrationVersion);
    refreshStatus();
}
