/*
 * Opens the settings window, either directly or, on system version 14 and later, through a
 * listener reached via a bridge. The window and the listener live in file-level QPointers, so each
 * is made lazily and made again after it is deleted. placePages fills a window's pages once, when
 * that window is created. installSettingsOpener must run first, because it stores the page filler
 * and the bridge's reopen callback. openSettingsWindow then picks its path from the bridge's
 * state.
 */
#include "app/SettingsWindow.h"

#include "app/AppDelegate.h"
#include "data/Localization.h"
#include "platform/desktop/Popover.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SystemVersion.h"
#include "settings/SettingsOpener.h"
#include "settings/SettingsView.h"

#include <QApplication>
#include <QPointer>

namespace {

QPointer<SettingsOpenerListener> listener;
QPointer<SettingsView> window;
std::function<void(SettingsView &)> placePages;

QWidget *settingsView()
{
    // A new window is made only when the pointer is null, meaning none was made yet or the old one
    // was deleted; an existing window keeps its pages.
    if (!window) {
        window = new SettingsView(SettingsCoordinator::shared());
        // Closing this window never counts toward quitting the program.
        window->setAttribute(Qt::WA_QuitOnClose, false);
        window->setWindowTitle(nvlLocalized(LocalizedKey::appSettingsWindowTitle));
        if (placePages)
            placePages(*window);
    }
    return window;
}

void makeListener()
{
    if (!listener)
        listener = new SettingsOpenerListener(settingsView, qApp);
}

} // namespace

void installSettingsOpener(std::function<void(SettingsView &)> placeSettingsPages)
{
    placePages = std::move(placeSettingsPages);
    SettingsOpenerBridge::shared().setReopen([](std::function<void(bool)> done) {
        makeListener();
        // Tells the bridge whether a listener exists now.
        done(listener != nullptr);
    });
    if (SystemVersion::isAtLeast(14))
        makeListener();
}

void openSettingsWindow(SettingsTab tab)
{
    SettingsCoordinator::shared().setSelectedTab(tab);
    if (AppDelegate *delegate = AppDelegate::shared())
        delegate->popover().performClose();
    if (!SystemVersion::isAtLeast(14)) {
        // The older generations open the window straight away.
        QWidget *view = settingsView();
        view->show();
        view->raise();
        view->activateWindow();
        return;
    }
    SettingsOpenerBridge &bridge = SettingsOpenerBridge::shared();
    // While a reopen is in flight, further requests are dropped. A ready listener gets a
    // notification. Otherwise the state moves to reopening before reopenApp runs, so a second call
    // made meanwhile returns early.
    switch (bridge.state()) {
    case SettingsOpenerBridge::State::reopening:
        return;
    case SettingsOpenerBridge::State::listenerReady:
        NotificationCenter::defaultCenter().post(openSettingsRequest());
        return;
    case SettingsOpenerBridge::State::listenerUnavailable:
    case SettingsOpenerBridge::State::awaitingListener:
        bridge.setState(SettingsOpenerBridge::State::reopening);
        bridge.reopenApp();
        return;
    }
}
