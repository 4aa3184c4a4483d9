/*
 * Builds the tray's right-click menu and carries out its entries. buildMenu makes a fresh QMenu on
 * each call and wires every entry, through one lambda, to a slot of the single shared helper. The
 * update entry is chosen from UpdateController's flag at build time, so a menu built before the
 * flag changes keeps its old entry. Reload only posts a notification, and settings and about both
 * go through openSettingsWindow with different tabs.
 */
#include "app/RightClickMenuHelper.h"

#include "app/SettingsWindow.h"
#include "app/UpdateController.h"
#include "data/Localization.h"
#include "data/PreferenceEnums.h"
#include "data/ReminderItem.h"
#include "platform/foundation/NotificationCenter.h"

#include <QApplication>
#include <QMenu>

RightClickMenuHelper &RightClickMenuHelper::shared()
{
    // A function-local static, made on first call and kept until exit, so every menu's connections
    // point at a live object.
    static RightClickMenuHelper helper;
    return helper;
}

QMenu *RightClickMenuHelper::buildMenu()
{
    auto *menu = new QMenu;
    // The member pointer lets one lambda wire each slot, with this helper as the connection's
    // context.
    const auto add = [this, menu](LocalizedKey key, void (RightClickMenuHelper::*action)(), const QString &symbol) {
        QAction *item = menu->addAction(symbolIcon(symbol), nvlLocalized(key));
        connect(item, &QAction::triggered, this, action);
    };
    add(LocalizedKey::reloadRemindersDataButton, &RightClickMenuHelper::reloadData, u"arrow.clockwise"_qs);
    menu->addSeparator();
    // Read once per build; both branches use the same icon and differ only in label and slot.
    if (UpdateController::shared().isOutdated())
        add(LocalizedKey::updateAvailableNoticeButton, &RightClickMenuHelper::showUpdate, u"arrow.down.circle"_qs);
    else
        add(LocalizedKey::checkForUpdatesButton, &RightClickMenuHelper::checkForUpdates, u"arrow.down.circle"_qs);
    add(LocalizedKey::appSettingsButton, &RightClickMenuHelper::openSettingsAction, u"gearshape"_qs);
    add(LocalizedKey::appAboutButton, &RightClickMenuHelper::openAbout, u"info.circle"_qs);
    add(LocalizedKey::appQuitButton, &RightClickMenuHelper::quitApp, u"xmark.rectangle"_qs);
    return menu;
}

void RightClickMenuHelper::reloadData()
{
    NotificationCenter::defaultCenter().post(remindersDataShouldUpdate());
}

void RightClickMenuHelper::openSettingsAction()
{
    openSettingsWindow(SettingsTab::general);
}

void RightClickMenuHelper::checkForUpdates()
{
    UpdateController::shared().updaterController().checkForUpdates();
}

void RightClickMenuHelper::showUpdate()
{
    // Both update entries end in the same user-started check, which shows its own dialogs.
    checkForUpdates();
}

void RightClickMenuHelper::openAbout()
{
    openSettingsWindow(SettingsTab::about);
}

void RightClickMenuHelper::quitApp()
{
    QApplication::quit();
}
