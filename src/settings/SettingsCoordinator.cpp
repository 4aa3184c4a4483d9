/*
 * Keeps one process-wide selected settings tab, signalling only when a call actually changes it.
 */
#include "settings/SettingsCoordinator.h"

SettingsCoordinator &SettingsCoordinator::shared()
{
    static SettingsCoordinator coordinator;
    return coordinator;
}

void SettingsCoordinator::setSelectedTab(SettingsTab tab)
{
    if (m_selectedTab == tab)
        return;
    m_selectedTab = tab;
    Q_EMIT selectedTabChanged(tab);
}
