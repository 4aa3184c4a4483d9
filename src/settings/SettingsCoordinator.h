#pragma once

#include <QObject>

// The tabs of the settings window, in their order.
enum class SettingsTab { general, menuBar, sections, reminders, copy, keyboard, about };

// The tab the settings window shows. It lives for the whole run and starts on general at every launch.
class SettingsCoordinator : public QObject
{
    Q_OBJECT
public:
    static SettingsCoordinator &shared();

    SettingsTab selectedTab() const { return m_selectedTab; }
    void setSelectedTab(SettingsTab tab);

Q_SIGNALS:
    void selectedTabChanged(SettingsTab tab);

private:
    SettingsTab m_selectedTab = SettingsTab::general;
};
