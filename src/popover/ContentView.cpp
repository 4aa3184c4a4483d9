#include "popover/ContentView.h"

#include "app/AppDelegate.h"
#include "app/NamedColors.h"
#include "app/PopoverResizeHandle.h"
#include "app/StyleKit.h"
#include "data/Localization.h"
#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "data/TextUtilities.h"
#include "data/UserPreferences.h"
#include "editor/NewReminderTypingCoordinator.h"
#include "platform/desktop/Popover.h"
#include "platform/foundation/DayChangeNotifier.h"
#include "platform/foundation/NotificationCenter.h"
#include "popover/CompletionController.h"
#include "popover/EmptyStateViews.h"
#include "popover/PopoverKeyRouter.h"
#include "popover/PopoverRowActions.h"
#include "popover/ReminderListView.h"
#include "popover/ReminderRowContext.h"
#include "popover/SearchBarView.h"
#include "popover/ToolbarView.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A closed popover is brought up to date this long after a reload: the tray shows the new counter first.
constexpr int closedRebuildDelayMs = 250;
// Reloads closer together than this come from one sync (the store tells of its changes once a second while they keep
// coming); while they do, a closed popover is brought up to date at most once per spacing.
constexpr qint64 syncReloadGapMs = 1250;
constexpr qint64 syncRebuildSpacingMs = 5000;

} // namespace

ContentView::ContentView(MenuBarSink *menuBar, Popover *popover, RemindersService *service, QWidget *parent)
    : QWidget(parent)
    , m_popover(popover)
    , m_data(new RemindersData(menuBar, service, this))
    , m_typing(new NewReminderTypingCoordinator(this))
    , m_popoverOpen(new PopoverOpenState(this))
    , m_closedRebuild(new QTimer(this))
{
    setObjectName(u"popoverContent"_qs);
    applyColorScheme();
    CompletionController::Hooks hooks;
    hooks.removeLocally = [this](const ReminderItem &item) { m_data->removeReminderItemLocally(item); };
    hooks.requestReload = [] { NotificationCenter::defaultCenter().post(remindersDataShouldUpdate()); };
    RemindersService &store = service ? *service : RemindersService::shared();
    m_completion = new CompletionController(store, hooks, this);
    // The end-to-end tests hold a completion open for as long as they need, to end the program while it waits.
    bool delaySet = false;
    const int delay = qEnvironmentVariableIntValue("NUVOLET_COMPLETION_DELAY_MS", &delaySet);
    if (delaySet && delay >= 0)
        m_completion->setDelay(std::chrono::milliseconds(delay));
    m_rowContext = new ReminderRowContext(store, *m_completion, *m_popoverOpen, this);

    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_main = new QWidget(this);
    m_main->setObjectName(u"popoverMainPage"_qs);
    auto *column = new QVBoxLayout(m_main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toolbar = new ToolbarView(*m_data, m_main);
    m_toolbarMargins = m_toolbar->layout()->contentsMargins();
    column->addWidget(m_toolbar);
    m_searchBar = new SearchBarView(*m_data, m_main);
    m_searchBar->hide();
    column->addWidget(m_searchBar);
    m_body = new QStackedWidget(m_main);
    const QString root = store.eventStore().rootPath();
    m_noLists = new NoReminderListsView(QDir(root).exists() ? QUrl::fromLocalFile(root) : QUrl(), m_body);
    m_noFilter = new NoFilterSelectedView(m_body);
    m_storeProblem = new StoreProblemView(m_body);
    m_list = new ReminderListView(*m_rowContext, m_body);
    m_body->addWidget(m_list);
    m_body->addWidget(m_noLists);
    m_body->addWidget(m_storeProblem);
    m_body->addWidget(m_noFilter);
    column->addWidget(m_body, 1);
    m_failure = new QLabel(m_main);
    m_failure->setObjectName(u"completionFailedMessage"_qs);
    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setWordWrap(true);
    m_failure->setContentsMargins(14, 6, 14, 10);
    QPalette red = m_failure->palette();
    red.setColor(QPalette::WindowText, QColor(0xff, 0x3b, 0x30));
    m_failure->setPalette(red);
    m_failure->hide();
    m_savedNote = new QLabel(m_main);
    m_savedNote->setObjectName(u"savedOutOfSightMessage"_qs);
    m_savedNote->setTextFormat(Qt::PlainText);
    m_savedNote->setWordWrap(true);
    m_savedNote->setContentsMargins(14, 6, 14, 10);
    m_savedNote->hide();
    column->addWidget(m_savedNote);
    column->addWidget(m_failure);
    m_failureTimer = new QTimer(this);
    m_failureTimer->setSingleShot(true);
    m_failureTimer->setInterval(6000);
    connect(m_failureTimer, &QTimer::timeout, m_failure, &QWidget::hide);
    m_pages->addWidget(m_main);
    // The copy shortcut's coordinator, the rows' menus and the filter panel.
    m_rowActions = new PopoverRowActions(*this, service);

    if (m_popover) {
        Popover *window = m_popover;
        m_resizeHandle = new PopoverResizeHandle(
            {
                [window] { return QSizeF(window->contentSize()); },
                [window](const QSizeF &size) { window->setContentSize(size.toSize()); },
                [](const QSizeF &size) {
                    return AppDelegate::shared() ? AppDelegate::shared()->clampedPopoverSize(size) : size;
                },
            },
            this);
        // The handle sits in the corner away from the status item.
        m_resizeHandle->setCorner(m_popover->resizeCorner());
        connect(m_popover, &Popover::resizeCornerChanged, this, [this](Qt::Corner corner) {
            m_resizeHandle->setCorner(corner);
            placeResizeHandle();
        });
        connect(m_popover, &Popover::didClose, this, &ContentView::resetOnPopoverClose);
        // A page that becomes the current one is raised over everything, the handle too: the handle goes back on
        // top, or it would still be seen but the page would take its drags.
        connect(m_pages, &QStackedLayout::currentChanged, m_resizeHandle, &QWidget::raise);
    }
    connect(qApp, &QCoreApplication::aboutToQuit, m_completion, &CompletionController::finishAll);
    connect(m_completion, &CompletionController::saveFailed, this,
            [this](const QString &, const QString &title, const QString &error) { showFailure(title, error); });
    connect(m_list, &ReminderListView::showMoreClicked, this, [this] {
        m_paging.showMore();
        scheduleRebuild();
    });

    m_closedRebuild->setSingleShot(true);
    connect(m_closedRebuild, &QTimer::timeout, this, [this] {
        if (!m_rebuildPending || isVisible())
            return;
        rebuildNow();
        m_lastClosedRebuild.start();
    });
    connect(m_data, &RemindersData::updateFinished, this, [this] {
        if (!m_loaded) {
            m_loaded = true;
            scheduleRebuild();
            return;
        }
        m_lastReload.start();
    });
    const auto rebuild = [this] { scheduleRebuild(); };
    const auto firstPage = [this] {
        m_paging.reset();
        scheduleRebuild();
    };
    connect(m_data, &RemindersData::savedOutOfSightChanged, this, &ContentView::showSavedOutOfSight);
    connect(m_data, &RemindersData::availableCalendarsChanged, this, &ContentView::showSavedOutOfSight);
    for (const auto signal : {&RemindersData::storeProblemChanged, &RemindersData::storeWriteProblemChanged,
                              &RemindersData::availableCalendarsChanged, &RemindersData::listFoldersNotUtf8Changed,
                              &RemindersData::upcomingRemindersChanged, &RemindersData::recentRemindersChanged,
                              &RemindersData::filteredCalendarReminderListsChanged,
                              &RemindersData::filteredTagReminderListsChanged, &RemindersData::searchTextChanged,
                              &RemindersData::calendarIdentifiersFilterChanged, &RemindersData::tagsFilterChanged})
        connect(m_data, signal, this, rebuild);
    // The recent reminders are fetched again on every change of the store: they keep the page, as search results do.
    for (const auto signal : {&RemindersData::showingRecentRemindersChanged, &RemindersData::showingSearchChanged})
        connect(m_data, signal, this, firstPage);
    connect(m_data, &RemindersData::searchResultsChanged, this, [this] {
        m_paging.searchResultsChanged(m_data->searchResults() ? std::optional(m_data->searchText()) : std::nullopt);
        scheduleRebuild();
    });
    const UserPreferences &preferences = UserPreferences::shared();
    connect(&preferences, &UserPreferences::showUpcomingRemindersChanged, this, rebuild);
    connect(&preferences, &UserPreferences::upcomingRemindersIntervalChanged, this, rebuild);
    connect(&preferences, &UserPreferences::filterUpcomingRemindersByCalendarChanged, this, rebuild);
    connect(&preferences, &UserPreferences::filterTagRemindersByCalendarChanged, this, rebuild);
    connect(&preferences, &UserPreferences::showUpcomingReminderListNameChanged, this, rebuild);
    connect(&preferences, &UserPreferences::showNotesInReminderItemChanged, m_list, &ReminderListView::refreshRows);
    connect(&preferences, &UserPreferences::showExternalLinksInReminderItemChanged, m_list,
            &ReminderListView::refreshRows);
    connect(&preferences, &UserPreferences::nvlColorSchemeChanged, this, &ContentView::applyColorScheme);
    // Headings are made anew by a rebuild; the rows kept by it write their dates again.
    const auto retranslate = [this] {
        scheduleRebuild();
        m_list->refreshRows();
        showSavedOutOfSight();
    };
    connect(&preferences, &UserPreferences::preferredLanguageChanged, this, retranslate);
    connect(&preferences, &UserPreferences::timeFormatIs24HourChanged, this, retranslate);
    connect(&preferences, &UserPreferences::preferTransparentBackgroundChanged, this, qOverload<>(&QWidget::update));
    connect(&preferences, &UserPreferences::reduceTransparencyChanged, this, qOverload<>(&QWidget::update));
    NotificationCenter::defaultCenter().addObserver(QString::fromLatin1(DayChangeNotifier::notificationName), this,
                                                    [this](const Notification &) { m_list->refreshRows(); });
    rebuildNow();
}

ContentView::~ContentView()
{
    if (m_monitoring)
        qApp->removeEventFilter(this);
}

QWidget *ContentView::make(AppDelegate &delegate)
{
    return new ContentView(&delegate, &delegate.popover());
}

CopyShortcutCoordinator &ContentView::copyCoordinator() const
{
    return m_rowActions->copyCoordinator();
}

void ContentView::showOverlayPage(QWidget *page)
{
    if (m_pages->indexOf(page) < 0)
        m_pages->addWidget(page);
    m_pages->setCurrentWidget(page);
}

void ContentView::hideOverlayPage(QWidget *page)
{
    const int index = m_pages->indexOf(page);
    if (index <= 0)
        return;
    m_pages->removeWidget(page);
    page->hide();
    m_pages->setCurrentWidget(m_main);
}

bool ContentView::hasOverlayPage() const
{
    return m_pages->count() > 1;
}

bool ContentView::handleTypeToCreate(QKeyEvent *event)
{
    PopoverKeyRouter::Context context;
    context.inPopoverWindow = true;
    context.sheetAttached = hasOverlayPage();
    context.handoffActive = m_typing->isHandoffActive();
    context.showingSearch = m_data->showingSearch();
    context.hasCalendars = !m_data->availableCalendars().isEmpty();
    if (!PopoverKeyRouter::isTypeToCreate(context, {event->key(), event->modifiers(), event->text()}))
        return false;
    m_typing->enqueue(*event);
    return true;
}

bool ContentView::handleKeyDown(QKeyEvent *event, QWidget *receiver)
{
    PopoverKeyRouter::Context context;
    // Keys reach a window of ours that is not the active one only before the desktop has given the just shown
    // popover the keyboard: they go to the window under the pointer then, the tray icon's. They are the popover's.
    context.inPopoverWindow =
        isPopoverShown() && receiver && (receiver->window() == window() || !receiver->isActiveWindow());
    context.sheetAttached = hasOverlayPage();
    context.handoffActive = m_typing->isHandoffActive();
    context.rowPopoverOpen = m_popoverOpen->value();
    context.filterPanelVisible = m_filterPanelVisible && m_filterPanelVisible();
    context.showingSearch = m_data->showingSearch();
    context.showingRecent = m_data->showingRecentReminders();
    context.hasCalendars = !m_data->availableCalendars().isEmpty();
    switch (PopoverKeyRouter::route(context, {event->key(), event->modifiers(), event->text()})) {
    case PopoverKeyRouter::Action::passOn:
        return false;
    case PopoverKeyRouter::Action::enqueueForNewReminder:
        return handleTypeToCreate(event);
    case PopoverKeyRouter::Action::endSearch:
        m_data->setShowingSearch(false);
        return true;
    case PopoverKeyRouter::Action::endRecent:
        m_data->setShowingRecentReminders(false);
        return true;
    case PopoverKeyRouter::Action::closePopover:
        if (m_popover)
            m_popover->performClose();
        return true;
    case PopoverKeyRouter::Action::copyShortcut:
        return m_copyShortcut && m_copyShortcut();
    case PopoverKeyRouter::Action::explainListNeeded:
        // Only the no-lists view shows how a list is made; a store that cannot be used says why instead.
        if (m_content != MainContent::noLists || !m_loaded)
            return false;
        m_noLists->showListNeeded();
        return true;
    }
    return false;
}

void ContentView::resetOnPopoverClose()
{
    m_completion->finishAll();
    m_noLists->hideListNeeded();
    m_data->clearSavedOutOfSight();
    m_data->setShowingSearch(false);
    m_data->setShowingRecentReminders(false);
}

bool ContentView::isPopoverShown() const
{
    return m_popover ? m_popover->isShown() : isVisible();
}

bool ContentView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // The application's filter sees a key once per widget it travels through: act on its first stop only.
    auto *receiver = static_cast<QWidget *>(watched);
    // A window that is not the active one gets a key at its own focus widget, else at itself (see handleKeyDown).
    QWidget *focus = receiver->isActiveWindow() ? QApplication::focusWidget() : receiver->window()->focusWidget();
    if (receiver != (focus ? focus : receiver->window()))
        return false;
    return handleKeyDown(static_cast<QKeyEvent *>(event), receiver);
}

void ContentView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_rebuildPending)
        rebuildNow();
    // A store folder that is gone is looked for every second by the store; opening the popover asks at once.
    if (m_data->storeProblem())
        m_data->update();
    if (!m_monitoring) {
        qApp->installEventFilter(this);
        m_monitoring = true;
    }
}

void ContentView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_monitoring) {
        qApp->removeEventFilter(this);
        m_monitoring = false;
    }
}

void ContentView::paintEvent(QPaintEvent *)
{
    const UserPreferences &preferences = UserPreferences::shared();
    QPainter painter(this);
    painter.fillRect(rect(), nvlBackgroundColor(preferences, NamedColors::isDarkAppearance(preferences.nvlColorScheme())));
}

void ContentView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeResizeHandle();
}

void ContentView::placeResizeHandle()
{
    if (!m_resizeHandle)
        return;
    const Qt::Corner corner = m_resizeHandle->corner();
    const bool left = corner == Qt::TopLeftCorner || corner == Qt::BottomLeftCorner;
    const bool top = corner == Qt::TopLeftCorner || corner == Qt::TopRightCorner;
    const int side = PopoverResizeHandle::sideLength;
    m_resizeHandle->setGeometry(left ? 4 : width() - side - 4, top ? 4 : height() - side - 4, side, side);
    m_resizeHandle->raise();
    // Nothing of the main page lies under the handle: in a bottom corner the list and the message end above it, in a
    // top corner the toolbar's buttons keep clear of it. (The editor's bottom bar keeps its own room.)
    const int room = side + 8;
    m_main->layout()->setContentsMargins(0, 0, 0, top ? 0 : room - 4);
    QMargins toolbar = m_toolbarMargins;
    if (top && left)
        toolbar.setLeft(room + 2);
    else if (top)
        toolbar.setRight(room + 2);
    m_toolbar->layout()->setContentsMargins(toolbar);
}

void ContentView::scheduleRebuild()
{
    if (!isVisible()) {
        m_rebuildPending = true;
        scheduleClosedRebuild();
        return;
    }
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_rebuildPending)
            rebuildNow();
    });
}

void ContentView::scheduleClosedRebuild()
{
    // A closed popover is built while it is closed, so that a click opens it at once, but not at once after the
    // reload: the tray's counter comes first. While a sync brings a reload a second, most of them leave it to a
    // later one. One that opens before it is built is built as it opens. Until the first reload ends there is
    // nothing to build.
    if (!m_loaded || m_closedRebuild->isActive())
        return;
    qint64 wait = closedRebuildDelayMs;
    const bool syncing = m_lastReload.isValid() && m_lastReload.elapsed() < syncReloadGapMs;
    if (syncing && m_lastClosedRebuild.isValid())
        wait = std::max(wait, syncRebuildSpacingMs - m_lastClosedRebuild.elapsed());
    m_closedRebuild->start(int(wait));
}

void ContentView::rebuildNow()
{
    m_rebuildPending = false;
    m_closedRebuild->stop();
    const UserPreferences &preferences = UserPreferences::shared();
    m_content = chooseMainContent(m_data->storeProblem(), !m_data->availableCalendars().isEmpty(),
                                  m_data->showingSearch(), m_data->showingRecentReminders(),
                                  preferences.atLeastOneFilterIsSelected());
    m_searchBar->setVisible(m_content == MainContent::search);
    switch (m_content) {
    case MainContent::storeProblem:
        m_storeProblem->setMessage(folderProblemMessage(*m_data->storeProblem()));
        m_body->setCurrentWidget(m_storeProblem);
        m_list->setEntries({});
        return;
    case MainContent::noLists:
        m_noLists->setFolderNote(listFoldersNotUtf8Message(m_data->listFoldersNotUtf8()));
        m_body->setCurrentWidget(m_loaded ? m_noLists : static_cast<QWidget *>(m_list));
        m_list->setEntries({});
        return;
    case MainContent::noFilter:
        m_body->setCurrentWidget(m_noFilter);
        m_list->setEntries({});
        return;
    default:
        break;
    }
    PopoverListInputs inputs;
    inputs.content = m_content;
    inputs.showUpcomingReminders = preferences.showUpcomingReminders();
    inputs.upcomingInterval = preferences.upcomingRemindersInterval();
    inputs.filterUpcomingByCalendar = preferences.filterUpcomingRemindersByCalendar();
    inputs.filterTagsByCalendar = preferences.filterTagRemindersByCalendar();
    inputs.showUpcomingReminderListName = preferences.showUpcomingReminderListName();
    inputs.upcomingReminders = m_data->upcomingReminders();
    inputs.sections = m_data->reminderListSections();
    inputs.recentReminders = m_data->recentReminders();
    inputs.searchText = m_data->searchText();
    inputs.searchResults = m_data->searchResults();
    inputs.displayCount = m_paging.displayCount();
    inputs.storeWriteProblem = m_data->storeWriteProblem();
    inputs.listFoldersNotUtf8 = m_data->listFoldersNotUtf8();
    inputs.noListChosen = m_data->calendarIdentifiersFilter().isEmpty();
    m_body->setCurrentWidget(m_list);
    m_list->setEntries(buildListEntries(inputs));
}

void ContentView::applyColorScheme()
{
    // The program's style sheet keeps widgets from following a palette set on one of them, so the appearance is
    // the whole program's, applied by the style kit.
    applyAppearance(UserPreferences::shared().nvlColorScheme());
    update();
}

void ContentView::showSavedOutOfSight()
{
    const EKCalendarPtr &list = m_data->savedOutOfSight();
    const bool shown = !m_savedNote->isHidden();
    if (!list) {
        m_savedNote->hide();
        return;
    }
    m_savedNote->setText(::savedOutOfSightMessage(list->title()));
    m_savedNote->setAccessibleName(m_savedNote->text());
    m_savedNote->show();
    if (!shown) {
        QAccessibleEvent alert(m_savedNote, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

void ContentView::showFailure(const QString &title, const QString &reason)
{
    // The reason names the folder that cannot be written, as the edit form and the row menus do.
    showFailureMessage(nvlLocalized(LocalizedKey::completeReminderFailedMessage, {isolatedUserText(withoutNul(title))}),
                       reason);
}

void ContentView::showFailureMessage(const QString &message, const QString &detail)
{
    m_failure->setText(detail.isEmpty() ? message : message + u'\n' + detail);
    m_failure->show();
    m_failureTimer->start();
}
