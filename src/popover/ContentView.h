#pragma once

#include "popover/PopoverContentModel.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>

class AppDelegate;
class CompletionController;
class CopyShortcutCoordinator;
class MenuBarSink;
class NoReminderListsView;
class NewReminderTypingCoordinator;
class Popover;
class PopoverOpenState;
class PopoverRowActions;
class PopoverResizeHandle;
class QKeyEvent;
class QLabel;
class QStackedLayout;
class QStackedWidget;
class QTimer;
class ReminderListView;
class ReminderRowContext;
class RemindersData;
class RemindersService;
class SearchBarView;
class StoreProblemView;
class ToolbarView;

// The popover's root: the toolbar above one main content (no lists, search, recent, the lists with the upcoming
// section, or the empty-filter view), the popover's keys (type-to-create, Escape, Ctrl+C) and the reset of the
// modes when the popover closes. It makes the objects the popover's views share: the reminder data, the typing
// coordinator of new reminders, the popover-open state, the completion controller and the rows' actions with the
// one copy coordinator.
//
// Seams for the editor and the row menus:
//   showOverlayPage(page) / hideOverlayPage(page) / hasOverlayPage()  a page over the lists (the create form);
//                                                   while one is shown, keys go to it unless a hand-off runs
//   handleTypeToCreate(event)                       queues a printable key for the new-reminder form
//   toolbar()->setNewReminderButton(button)         the new-reminder button's place
//   toolbar() filterButtonClicked(anchor), setFilterPanelVisibleQuery(query)  the filter panel
//   setCopyShortcutHandler(handler)                 Ctrl+C over the lists, as the key routing lets it through;
//                                                   true when it copied
//   rowContext() menuRequested / editRequested / hoverChanged / setEditorOpen  the rows' requests and state
class ContentView : public QWidget
{
    Q_OBJECT
public:
    // `popover` is the window the content lives in (none in tests); `service` defaults to the shared one.
    ContentView(MenuBarSink *menuBar, Popover *popover, RemindersService *service = nullptr,
                QWidget *parent = nullptr);
    ~ContentView() override;

    // The program's content for the delegate's popover.
    static QWidget *make(AppDelegate &delegate);

    RemindersData &remindersData() const { return *m_data; }
    NewReminderTypingCoordinator &typingCoordinator() const { return *m_typing; }
    PopoverOpenState &popoverOpenState() const { return *m_popoverOpen; }
    CompletionController &completion() const { return *m_completion; }
    // Ctrl+C's coordinator, the rows' actions' one.
    CopyShortcutCoordinator &copyCoordinator() const;
    ReminderRowContext &rowContext() const { return *m_rowContext; }
    PopoverRowActions &rowActions() const { return *m_rowActions; }
    ToolbarView *toolbar() const { return m_toolbar; }
    SearchBarView *searchBar() const { return m_searchBar; }
    ReminderListView *listView() const { return m_list; }
    MainContent mainContent() const { return m_content; }
    QLabel *failureMessage() const { return m_failure; }
    // Where a new reminder went that the chosen lists leave out; hidden otherwise.
    QLabel *savedOutOfSightMessage() const { return m_savedNote; }

    void showOverlayPage(QWidget *page);
    void hideOverlayPage(QWidget *page);
    bool hasOverlayPage() const;

    bool handleTypeToCreate(QKeyEvent *event);
    // Handles a key pressed in the popover; true when it was taken.
    bool handleKeyDown(QKeyEvent *event, QWidget *receiver);
    void setCopyShortcutHandler(std::function<bool()> handler) { m_copyShortcut = std::move(handler); }
    void setFilterPanelVisibleQuery(std::function<bool()> query) { m_filterPanelVisible = std::move(query); }

    // Says under the lists, in red for a while, that a change failed (`message`) and why (`detail`, when known).
    void showFailureMessage(const QString &message, const QString &detail);

    // Turns the search and the recent reminders off and writes waiting completions; the popover closed.
    void resetOnPopoverClose();
    // Builds the main content from the store now instead of on the next turn of the event loop.
    void rebuildNow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void scheduleRebuild();
    void scheduleClosedRebuild();
    void placeResizeHandle();
    void applyColorScheme();
    void showFailure(const QString &title, const QString &reason);
    void showSavedOutOfSight();
    bool isPopoverShown() const;

    Popover *m_popover;
    RemindersData *m_data;
    NewReminderTypingCoordinator *m_typing;
    PopoverOpenState *m_popoverOpen;
    CompletionController *m_completion;
    ReminderRowContext *m_rowContext;
    PopoverRowActions *m_rowActions = nullptr;

    QStackedLayout *m_pages;
    QWidget *m_main;
    ToolbarView *m_toolbar;
    SearchBarView *m_searchBar;
    QStackedWidget *m_body;
    NoReminderListsView *m_noLists;
    QWidget *m_noFilter;
    StoreProblemView *m_storeProblem;
    ReminderListView *m_list;
    QLabel *m_failure;
    QLabel *m_savedNote;
    QTimer *m_failureTimer;
    PopoverResizeHandle *m_resizeHandle = nullptr;
    QMargins m_toolbarMargins;

    MainContent m_content = MainContent::lists;
    ListPaging m_paging;
    bool m_rebuildPending = false;
    QTimer *m_closedRebuild;
    QElapsedTimer m_lastClosedRebuild;
    QElapsedTimer m_lastReload;
    // Until the first reload ends the store knows no lists yet: that is not "no lists".
    bool m_loaded = false;
    bool m_monitoring = false;
    std::function<bool()> m_copyShortcut;
    std::function<bool()> m_filterPanelVisible;
};
