#pragma once

#include <QObject>

class QMenu;

// The tray item's right-click menu, built anew on every right click, and its actions.
class RightClickMenuHelper : public QObject
{
    Q_OBJECT
public:
    static RightClickMenuHelper &shared();

    // A new menu the caller owns: reload, check for updates (or show the update), settings, about, quit.
    QMenu *buildMenu();

    void reloadData();
    void openSettingsAction();
    void checkForUpdates();
    void showUpdate();
    void openAbout();
    void quitApp();
};
