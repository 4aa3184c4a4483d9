/*
 * Drives the tray icon: it makes the status item on first use, gives the popover its content once
 * the reminder store grants full access, and toggles the popover on a left click or the global
 * shortcut, a menu on a right click. applicationDidFinishLaunching must run first: it sets the
 * shared pointer, sizes the popover, draws the icon and registers the shortcut. The count and
 * preview are stored by their setters and shown only when updateMenuBarTitle sets the title,
 * tooltip, icon and badge from them together. Without access the first click asks for it, and a
 * refusal shows an alert that can quit or open the store folder.
 */
#include "app/AppDelegate.h"

#include "app/GlobalShortcutService.h"
#include "app/LaunchAtLoginService.h"
#include "app/PopoverContent.h"
#include "data/RemindersData.h"
#include "app/RightClickMenuHelper.h"
#include "app/StatusTitle.h"
#include "data/Localization.h"
#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "data/TextUtilities.h"
#include "data/UserPreferences.h"
#include "platform/desktop/AlertPresenter.h"
#include "platform/desktop/DesktopSession.h"
#include "platform/desktop/MenuPresenter.h"
#include "platform/desktop/Popover.h"
#include "platform/desktop/StatusItem.h"
#include "platform/desktop/Workspace.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QScreen>
#include <QUrl>

#include <cstdio>

namespace {

// Set only in applicationDidFinishLaunching and cleared by that same delegate's destructor, so
// shared() gives null before launch and after destruction.
AppDelegate *sharedDelegate = nullptr;
// Empty unless setContentFactory was called; makeContentViewController then builds a
// PopoverContent.
AppDelegate::ContentFactory contentFactory;
const QString applicationName = u"Nuvolet"_qs;

// Only FullAccess counts; any other status makes a click on a popover without content ask for
// access instead of opening it.
bool hasAccess()
{
    return RemindersService::shared().eventStore().authorizationStatus() == EKAuthorizationStatus::FullAccess;
}

} // namespace

AppDelegate *AppDelegate::shared()
{
    return sharedDelegate;
}

void AppDelegate::setContentFactory(ContentFactory factory)
{
    // Applies only to content made afterwards; content already in the popover stays.
    contentFactory = std::move(factory);
}

AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent)
    , m_popover(std::make_unique<Popover>())
{
}

AppDelegate::~AppDelegate()
{
    // Clears the pointer only while it still names this delegate, so destroying another delegate
    // leaves the shared one in place.
    if (sharedDelegate == this)
        sharedDelegate = nullptr;
}

StatusItem &AppDelegate::statusBarItem()
{
    // The item and its two connections are made once, on the first call, from whichever method
    // needs the icon first.
    if (!m_statusBarItem) {
        m_statusBarItem = std::make_unique<StatusItem>();
        connect(m_statusBarItem.get(), &StatusItem::leftClicked, this,
                [this] { handleStatusBarButtonAction(Qt::LeftButton); });
        connect(m_statusBarItem.get(), &StatusItem::rightClicked, this,
                [this] { handleStatusBarButtonAction(Qt::RightButton); });
        if (!m_statusBarItem->isInTray()) {
            const auto shortcut = GlobalShortcutService::shared().shortcuts().shortcut(
                GlobalShortcutService::openNuvoletShortcut().rawName);
            // Falls back to naming Ctrl+Alt+R when no shortcut is set.
            qWarning("nuvolet: no system tray was found; the icon appears as soon as there is one. Until then the "
                     "reminders open with the shortcut %s (once switched on in the keyboard settings) or by starting "
                     "nuvolet again.",
                     qPrintable(shortcut ? QKeySequence(*shortcut).toString(QKeySequence::PortableText) : u"Ctrl+Alt+R"_qs));
        }
    }
    return *m_statusBarItem;
}

void AppDelegate::applicationDidFinishLaunching()
{
    // Set before the calls below so that code they reach finds the delegate through shared().
    sharedDelegate = this;
    LaunchAtLoginService::shared().migrateLaunchAtLogin();
    LaunchAtLoginService::shared().updateOlderEntries();
    configurePopover();
    updateMenuBarIcon();
    // The shortcut's action holds a QPointer, so a press after the delegate is gone does nothing.
    const QPointer<AppDelegate> self(this);
    connect(&GlobalShortcutService::shared(), &GlobalShortcutService::grabFailureChanged, this,
            &AppDelegate::updateToolTip);
    connect(&UserPreferences::shared(), &UserPreferences::preferredLanguageChanged, this, &AppDelegate::updateToolTip);
    updateToolTip();
    GlobalShortcutService::shared().registerAction(GlobalShortcutService::openNuvoletShortcut(), [self] {
        if (self)
            self->togglePopover();
    });
}

void AppDelegate::applicationWillTerminate()
{
    if (m_popover->isShown())
        m_popover->performClose();
}

void AppDelegate::configurePopover()
{
    const QSizeF size = clampedPopoverSize(UserPreferences::shared().mainPopoverSize());
    m_popover->setContentSize(size.toSize());
    m_popover->setBehavior(Popover::Behavior::Transient);
    // Without access the popover starts empty; togglePopover or handleAccessRequestResult gives it
    // content later.
    if (hasAccess())
        m_popover->setContentWidget(makeContentViewController());
}

QWidget *AppDelegate::makeContentViewController()
{
    if (!contentFactory) {
        auto *content = new PopoverContent(this);
        // m_remindersData is taken from whichever content is built, so the rest of the delegate
        // reaches the data the same way for both kinds.
        m_remindersData = content->remindersData();
        return content;
    }
    QWidget *content = contentFactory(*this);
    // Only a RemindersData that is a direct child of the factory's widget is found; otherwise
    // m_remindersData is null.
    m_remindersData = content->findChild<RemindersData *>(QString(), Qt::FindDirectChildrenOnly);
    return content;
}

void AppDelegate::setCurrentMenuBarCount(int count)
{
    m_currentMenuBarCount = count;
}

void AppDelegate::setCurrentReminderPreview(const std::optional<QString> &preview)
{
    m_currentReminderPreview = preview;
}

void AppDelegate::updateMenuBarTitle()
{
    const bool hideCounter = UserPreferences::shared().hideCounterWhenReminderPreviewIsShown();
    StatusItem &item = statusBarItem();
    item.setTitle(composeMenuBarTitle(m_currentMenuBarCount, m_currentReminderPreview, hideCounter));
    updateToolTip();
    // The tray draws the counter on the icon; it follows the title's rule for when a number shows.
    const bool numberShown = m_currentMenuBarCount >= 1 && !(m_currentReminderPreview && hideCounter);
    // Example: count 3 with a preview shown and hideCounter on gives badge 0, so the icon carries
    // no number; count 3 without a preview gives badge 3.
    const qint64 badgeCount = numberShown ? m_currentMenuBarCount : 0;
    item.setIconAndBadgeCount(menuBarIcon(badgeCount), badgeCount);
}

void AppDelegate::updateToolTip()
{
    const UserPreferences &preferences = UserPreferences::shared();
    const QString title = composeMenuBarToolTipTitle(m_currentMenuBarCount, preferences.menuBarCounterType(),
                                                     m_currentReminderPreview,
                                                     preferences.hideCounterWhenReminderPreviewIsShown());
    statusBarItem().setToolTip(composeStatusToolTip(title, {GlobalShortcutService::shared().grabFailure()}));
}

void AppDelegate::updateMenuBarIcon()
{
    StatusItem &item = statusBarItem();
    item.setIcon(menuBarIcon(item.badgeCount()));
}

QIcon AppDelegate::menuBarIcon(qint64 badgeCount) const
{
    const UserPreferences &preferences = UserPreferences::shared();
    // A tray shows no text beside the icon: hiding it is only right while a number is drawn in its place.
    const bool hide = preferences.hideMenuBarIconWhenContentIsShown()
                      && menuBarHasContent(m_currentMenuBarCount, m_currentReminderPreview) && badgeCount > 0;
    // Example: with hiding switched on, content present and badge 3 the icon is empty; with badge
    // 0 the image stays, so the tray never shows nothing.
    return hide ? QIcon() : image(preferences.reminderMenuBarIcon());
}

void AppDelegate::handleStatusBarButtonAction(Qt::MouseButton button)
{
    if (button != Qt::RightButton) {
        togglePopover();
        return;
    }
    // Right after the popover went, the menu would be closed again as soon as the toolkit learns that the popover
    // took the keyboard with it: it opens once that is known.
    if (m_rightClickMenuPending)
        return;
    // A second right click while the first waits is dropped, so one wait opens one menu; the flag
    // is cleared when the menu is built.
    m_rightClickMenuPending = true;
    DesktopSession::afterFocusSettles(this, [this] {
        m_rightClickMenuPending = false;
        std::unique_ptr<QMenu> menu(RightClickMenuHelper::shared().buildMenu());
        // Beside the icon like the popover, not over the icon and the panel.
        const QRect anchor = statusBarItem().anchorRect();
        QScreen *screen = QGuiApplication::screenAt(anchor.center());
        // Falls back to the frame of the screen under the icon or the primary screen when no
        // screen holds the anchor's centre.
        const QRect available = screen ? screen->availableGeometry() : screenVisibleFrame();
        MenuPresenter::shared().popup(menu.get(), Popover::placement(menu->sizeHint(), anchor, available).topLeft());
    });
}

void AppDelegate::togglePopover()
{
    // Once the popover has its content, a store folder that became unusable (gone, read-only, replaced) is shown
    // in it with the cause; access is asked for only before that.
    if (!m_popover->hasContent() && !hasAccess()) {
        const QPointer<AppDelegate> self(this);
        RemindersService::shared().requestAccess([self](bool granted, std::optional<QString> error) {
            if (self)
                self->handleAccessRequestResult(granted, error);
        });
        return;
    }
    if (!m_popover->hasContent())
        m_popover->setContentWidget(makeContentViewController());
    // A click while the popover is shown or within its reopen guard closes it; the guard is reset
    // first so that the next click opens it.
    if (m_popover->isShown() || m_popover->isWithinReopenGuard()) {
        m_popover->resetReopenGuard();
        m_popover->performClose();
        return;
    }
    // Shown at the icon's rectangle, which the popover places itself against.
    m_popover->show(statusBarItem().anchorRect());
}

QRect AppDelegate::screenVisibleFrame() const
{
    QScreen *screen = nullptr;
    // Screen under the icon's centre, else the primary screen; an empty rectangle when neither
    // exists.
    if (m_statusBarItem)
        screen = QGuiApplication::screenAt(m_statusBarItem->anchorRect().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSizeF AppDelegate::clampedPopoverSize(const QSizeF &size) const
{
    // Clamps to the visible frame of the icon's screen, so a stored size from a bigger screen
    // still fits.
    return ::clampedPopoverSize(size, screenVisibleFrame());
}

void AppDelegate::handleAccessRequestResult(bool granted, const std::optional<QString> &error)
{
    if (granted) {
        // No permission dialog answers the click here: the answer comes at once, so the click opens the popover,
        // and making its content starts the counter and the preview.
        if (!m_popover->hasContent())
            m_popover->setContentWidget(makeContentViewController());
        // An already shown popover is left as it is rather than shown again.
        if (!m_popover->isShown())
            m_popover->show(statusBarItem().anchorRect());
        return;
    }
    std::fprintf(stderr, "nuvolet: access to reminders not granted: %s\n",
                 qPrintable(error.value_or(u"no error description"_qs)));
    // Kept so the alert shows the cause as detail; cleared when the alert ends with OK, and still
    // held after the other two buttons.
    m_sharedAuthorizationErrorMessage = error;
    presentNoAccessAlert();
}

void AppDelegate::presentNoAccessAlert()
{
    const QString storeFolder = QDir::toNativeSeparators(RemindersService::shared().eventStore().rootPath());
    Alert alert;
    alert.messageText = nvlLocalized(LocalizedKey::appNoRemindersAccessAlertMessage, {applicationName});
    alert.informativeText = nvlLocalized(LocalizedKey::appNoRemindersAccessAlertReasonDescription, {applicationName})
                            + u"\n"_qs
                            + nvlLocalized(LocalizedKey::appNoRemindersAccessAlertActionDescription, {applicationName})
                            + u"\n\n"_qs + nvlLocalized(LocalizedKey::appRemindersFolderDescription, {isolatedUserText(storeFolder)});
    if (m_sharedAuthorizationErrorMessage)
        alert.detailedText = nvlLocalized(LocalizedKey::appAuthorizationErrorDescription,
                                          {*m_sharedAuthorizationErrorMessage});
    alert.buttons = {nvlLocalized(LocalizedKey::okButton), nvlLocalized(LocalizedKey::openSystemPreferencesButton),
                     nvlLocalized(LocalizedKey::appQuitButton)};
    // Index 2 of the buttons, the quit button.
    alert.destructiveButton = 2;
    const int response = AlertPresenter::shared().runModal(alert);
    // Responses count from firstButton in the order of the buttons: +2 quits, +1 opens a folder,
    // anything else is OK.
    if (response == AlertPresenter::firstButton + 2) {
        QApplication::quit();
    } else if (response == AlertPresenter::firstButton + 1) {
        // The store folder is where the user can mend what keeps the program out; when it cannot be read, the
        // nearest folder above it that can.
        QString why;
        // The folder opened is the store folder or, when it cannot be read, the nearest readable
        // folder above it; a failure is only printed with its reason.
        if (!Workspace::openFolder(Workspace::nearestOpenableFolder(storeFolder), &why))
            std::fprintf(stderr, "nuvolet: %s\n", qPrintable(why));
    } else {
        m_sharedAuthorizationErrorMessage.reset();
    }
}
