/*
 * Turns store notifications, the change of day, the program's own reload request and settings
 * changes into reloads, and runs each reload as one chain. update reads the store's lists and
 * problems, fits the chosen lists to them, then goes on through tags, list sections, upcoming
 * reminders, tag sections, the counter and the preview. Each step checks the reload's ticket from
 * m_reloads, so a newer update stops an older chain at its next step. Single loads go through
 * loadLatest, where only the load of its kind started last assigns. The smart-typing feed is one
 * static shared by every instance and is called with the lists and tags on every reload.
 */
#include "data/RemindersData.h"

#include "data/MenuBarPreviewService.h"
#include "data/MenuBarSink.h"
#include "data/RemindersService.h"
#include "data/UserPreferences.h"
#include "platform/foundation/DayChangeNotifier.h"

#include <QSet>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// A function-local static, made on first use: one feed for the whole program, whichever instance
// set it.
RemindersData::SmartTypingFeed &smartTypingFeed()
{
    static RemindersData::SmartTypingFeed feed;
    return feed;
}

} // namespace

// Replaces both callbacks at once; an empty callback is skipped by update and reloadTags.
void RemindersData::setSmartTypingFeed(SmartTypingFeed feed)
{
    smartTypingFeed() = std::move(feed);
}

// The chosen lists and tags react in their setters; the subscriptions here serve the notifications and settings.
void RemindersData::subscribeToStoreChanges()
{
    // A burst of changes (a sync writing many files) becomes one reload, 300 ms after the last.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // All three notifications share the one debounce timer; only the program's own request also
    // marks the store to be reopened.
    for (const QString &name : {QString::fromLatin1(EKEventStore::changedNotificationName),
                                QString::fromLatin1(DayChangeNotifier::notificationName), remindersDataShouldUpdate()}) {
        const bool asked = name == remindersDataShouldUpdate();
        // The tokens are kept so the destructor can remove every observer.
        m_observers.append(center.addObserver(name, this, [this, asked](const Notification &) {
            // Or-ed, not assigned: a store notification that comes after the request within the
            // same 300 ms must not clear it; the timeout resets it with exchange.
            m_reopensStore = m_reopensStore || asked;
            m_storeChangeDebounce->start();
        }));
    }
    // Restarting a single-shot timer on each notification means this runs once, 300 ms after the
    // last of a burst.
    connect(m_storeChangeDebounce, &QTimer::timeout, this, [this] {
        // A reload the user asks for reads what the store's path holds now: the folder that was followed may be
        // hidden under a drive mounted since, or have been put aside for another.
        if (std::exchange(m_reopensStore, false))
            m_service.eventStore().reopen();
        // The recent reminders and the search results follow the change at once: they are what the popover shows
        // while on, and they must not wait for the lists, the sections, the counter and the preview, nor be dropped
        // with a reload that a newer one overtakes.
        if (m_showingRecentReminders)
            reloadRecentReminders();
        else if (m_showingSearch)
            fetchSearchableReminders();
        // Started after the recent or search fetch, so those answers do not wait on this reload's
        // chain.
        update();
    });

    const UserPreferences *preferences = &UserPreferences::shared();
    // Queued through later, so the reload starts on the next turn of the event loop rather than
    // inside the settings signal.
    const auto reload = [this] { later([this] { update(); }); };
    connect(preferences, &UserPreferences::showRemindersWithDueDateOnTopChanged, this, reload);
    connect(preferences, &UserPreferences::sortRemindersByFlagAndPriorityChanged, this, reload);
    connect(preferences, &UserPreferences::reminderSortingOrderChanged, this, reload);
}

void RemindersData::subscribeToUpcomingSettings()
{
    const UserPreferences *preferences = &UserPreferences::shared();
    // These two settings shape only the upcoming section, so only it is fetched again, not the
    // whole chain.
    const auto reload = [this] { later([this] { reloadUpcoming(); }); };
    connect(preferences, &UserPreferences::upcomingRemindersIntervalChanged, this, reload);
    connect(preferences, &UserPreferences::filterUpcomingRemindersByCalendarChanged, this, reload);
}

void RemindersData::subscribeToTagSettings()
{
    // The tag sections are the only thing this setting shapes.
    connect(&UserPreferences::shared(), &UserPreferences::filterTagRemindersByCalendarChanged, this,
            [this] { later([this] { reloadTagReminderLists(); }); });
}

void RemindersData::subscribeToMenuBarSettings()
{
    const UserPreferences *preferences = &UserPreferences::shared();
    // With shareUpcoming false the counter always runs its own query, since the upcoming section
    // was not fetched for it.
    connect(preferences, &UserPreferences::menuBarCounterTypeChanged, this,
            [this] { later([this] { reloadMenuBarCount(false); }); });
    connect(preferences, &UserPreferences::filterMenuBarContentByCalendarChanged, this, [this] {
        // The list filter for the menu bar shapes both the counter and the preview; the preview is
        // refreshed after the count is in.
        later([this] { reloadMenuBarCount(false, [this] { refreshMenuBarPreview({}); }); });
    });
    connect(preferences, &UserPreferences::menuBarReminderPreviewEnabledChanged, this,
            [this] { later([this] { refreshMenuBarPreview({}); }); });
    // The icon depends only on settings, so it is redrawn at once with no fetch; without a sink
    // nothing is drawn.
    const auto redrawIcon = [this] {
        if (m_menuBar)
            m_menuBar->updateMenuBarIcon();
    };
    connect(preferences, &UserPreferences::reminderMenuBarIconChanged, this, redrawIcon);
    connect(preferences, &UserPreferences::hideMenuBarIconWhenContentIsShownChanged, this, redrawIcon);
}

void RemindersData::subscribeToSearch()
{
    // The text is recorded so that later assignments of the searchable reminders search again with
    // it.
    connect(m_searchDebounce, &QTimer::timeout, this, [this] {
        m_debouncedSearchText = m_searchText;
        updateSearchResults(m_searchText, m_searchableReminders);
    });
}

// Nothing means no list filter (every list); otherwise a copy of the chosen lists as they are now.
std::optional<QStringList> RemindersData::filterWhen(bool filtered) const
{
    return filtered ? std::optional(m_calendarIdentifiersFilter) : std::nullopt;
}

void RemindersData::update()
{
    // The ticket each later step of this reload compares against m_reloads before it goes on.
    const quint64 reload = m_reloads.next();
    // The lists' manual orders are read once for the list sections, the tag sections and every subtask list.
    m_listOrders.reset();
    m_listOrders = std::make_unique<ListOrderScope>();
    EKEventStore &store = m_service.eventStore();
    // Without access, or with its folder empty for a while (an unmounted disk, a sync tool re-creating folders), the
    // store answers with no lists; that must not read as "every chosen list and tag was deleted".
    const QList<EKCalendarPtr> calendars = store.calendars();
    // The signal fires only when the root problem changed.
    if (std::optional<FolderProblem> problem = store.rootProblem(); problem != m_storeProblem) {
        m_storeProblem = std::move(problem);
        Q_EMIT storeProblemChanged();
    }
    // While the root itself has a problem the sub-folders are not read and the list is cleared.
    if (QStringList folders = m_storeProblem ? QStringList() : store.foldersNotUtf8(); folders != m_listFoldersNotUtf8) {
        m_listFoldersNotUtf8 = std::move(folders);
        Q_EMIT listFoldersNotUtf8Changed();
    }
    std::optional<FolderProblem> writeProblem;
    // A write problem is shown only when there are lists and none of them can be written; an empty
    // store has none.
    if (!calendars.isEmpty()
        && std::none_of(calendars.cbegin(), calendars.cend(), [](const EKCalendarPtr &calendar) {
               return calendar->allowsContentModifications();
           }))
        writeProblem = store.rootWriteProblem();
    if (writeProblem != m_storeWriteProblem) {
        m_storeWriteProblem = std::move(writeProblem);
        Q_EMIT storeWriteProblemChanged();
    }
    // Only with lists and full access are the chosen lists and the saving list touched; otherwise
    // every choice stays as it was.
    const bool listsKnown = !calendars.isEmpty() && store.authorizationStatus() == EKAuthorizationStatus::FullAccess;
    QSet<QString> identifiers;
    for (const EKCalendarPtr &calendar : calendars)
        identifiers.insert(calendar->calendarIdentifier());
    setAvailableCalendars(calendars);
    if (listsKnown) {
        // A settings file that did not keep the lists seen: what is there now was there before.
        if (!m_listsSeen)
            m_listsSeen = identifiers;
        // Must run before m_listsSeen is replaced: it tells new lists from known ones by the old
        // set.
        const QStringList chosen = chosenListsAmong(calendars, identifiers);
        m_listsSeen = identifiers;
        assignCalendarIdentifiersFilter(chosen);
        // The list new reminders go to was removed: fall back to the store's default.
        if (m_calendarForSaving && !identifiers.contains(m_calendarForSaving->calendarIdentifier()))
            setCalendarForSaving(m_service.getDefaultCalendar());
        // Made while the store had no list (the first list added by hand): new reminders get one as soon as there is.
        else if (!m_calendarForSaving)
            setCalendarForSaving(rememberedOrDefaultCalendar());
    }
    if (smartTypingFeed().calendarsChanged)
        smartTypingFeed().calendarsChanged(calendars);

    // The QPointer makes the answer a no-op when this object is gone; the ticket drops the answer
    // of an overtaken reload.
    m_service.getAllTags([this, self = QPointer(this), reload, listsKnown](const std::optional<QList<Tag>> &tags) {
        if (!self || !m_reloads.isLatest(reload))
            return;
        // When the lists are not known, nothing is passed, so the tag filter is not pruned against
        // an empty answer.
        reloadTags(reload, listsKnown ? tags : std::nullopt);
    });
}

QStringList RemindersData::chosenListsAmong(const QList<EKCalendarPtr> &calendars, const QSet<QString> &identifiers)
{
    using Taken = UserPreferences::NewListsTaken;
    QStringList kept;
    // Keeps the filter's own order, dropping only lists the store no longer has.
    for (const QString &identifier : std::as_const(m_calendarIdentifiersFilter))
        if (identifiers.contains(identifier))
            kept.append(identifier);
    // Emptied as its lists went away, not by the user: that is a store that had no list, whose next lists are chosen.
    if (kept.isEmpty() && !m_calendarIdentifiersFilter.isEmpty() && m_newListsTaken == Taken::none)
        setNewListsTaken(Taken::next);
    // Example: filter [A, B], store lists B and C, seen {A, B}. With none the result is [B]. With
    // next, C was never seen, so it is taken, giving [B, C], and the mode falls back to none. With
    // every, C is taken and the mode stays.
    if (m_newListsTaken == Taken::none)
        return kept;
    bool took = false;
    for (const EKCalendarPtr &calendar : calendars) {
        const QString identifier = calendar->calendarIdentifier();
        // Of the next lists, none that was there before: the user left it out.
        if (kept.contains(identifier) || (m_newListsTaken == Taken::next && m_listsSeen->contains(identifier)))
            continue;
        kept.append(identifier);
        took = true;
    }
    // Any list made after these is the user's to choose, as usual.
    if (took && m_newListsTaken == Taken::next)
        setNewListsTaken(Taken::none);
    return kept;
}

void RemindersData::reloadTags(quint64 reload, const std::optional<QList<Tag>> &tags)
{
    // With no answer the available tags are empty, but the filter is left alone.
    setAvailableTags(tags.value_or(QList<Tag>()));
    if (tags) {
        // Filter tags the store no longer uses are dropped; the kept ones stay in the filter's
        // order.
        const QSet<Tag> inUse(tags->cbegin(), tags->cend());
        QList<Tag> kept;
        for (const Tag &tag : std::as_const(m_tagsFilter))
            if (inUse.contains(tag))
                kept.append(tag);
        setTagsFilter(kept);
    }
    if (smartTypingFeed().tagsChanged)
        smartTypingFeed().tagsChanged(m_availableTags);
    // The sections are fetched whether or not tags were read.
    reloadSections(reload);
}

void RemindersData::reloadSections(quint64 reload)
{
    // True only while this object lives and no newer reload has started; checked again after each
    // asynchronous step.
    const auto current = [this, self = QPointer(this), reload] { return self && m_reloads.isLatest(reload); };
    // Fixed order: list sections, upcoming, tag sections, then the menu bar. Upcoming comes before
    // the counter so the counter can reuse its reminders.
    m_service.getCalendarReminderLists(m_calendarIdentifiersFilter, [this, current, reload](const auto &lists) {
        if (!current())
            return;
        setFilteredCalendarReminderLists(lists);
        reloadUpcoming([this, current, reload] {
            if (!current())
                return;
            reloadTagReminderLists([this, current, reload] {
                if (current())
                    reloadMenuBar(reload);
            });
        });
    });
}

void RemindersData::reloadMenuBar(quint64 reload)
{
    const auto current = [this, self = QPointer(this), reload] { return self && m_reloads.isLatest(reload); };
    // Only the reload that is still the latest releases the list orders and reports the end.
    const auto finish = [this, current] {
        if (!current())
            return;
        m_listOrders.reset();
        Q_EMIT updateFinished();
    };
    reloadMenuBarCount(true, [this, current, finish] {
        if (!current())
            return;
        refreshMenuBarPreview(finish);
    });
}

template <typename T, typename Load, typename Assign>
void RemindersData::loadLatest(Latest &loads, Load load, Assign assign, std::function<void()> then)
{
    const quint64 ticket = loads.next();
    // The callback runs then even for an overtaken answer, so a chain is never left hanging; the
    // callers' own checks stop it.
    load([self = QPointer(this), &loads, ticket, assign, then](T value) {
        if (!self)
            return;
        // An answer from a load started earlier than the last one is dropped here.
        if (loads.isLatest(ticket))
            assign(std::move(value));
        if (then)
            then();
    });
}

void RemindersData::reloadUpcoming(std::function<void()> then)
{
    const UserPreferences &preferences = UserPreferences::shared();
    // The query is taken when the fetch starts and stored only with its result, so m_upcomingQuery
    // always describes the reminders held.
    const UpcomingQuery query{preferences.upcomingRemindersInterval(),
                              filterWhen(preferences.filterUpcomingRemindersByCalendar())};
    loadLatest<QList<ReminderItem>>(
        m_upcomingLoads, [this](auto done) { loadUpcomingReminders(done); },
        [this, query](const QList<ReminderItem> &items) {
            setUpcomingReminders(items);
            m_upcomingQuery = query;
        },
        std::move(then));
}

std::optional<RemindersData::UpcomingQuery> RemindersData::menuBarCountQuery() const
{
    const UserPreferences &preferences = UserPreferences::shared();
    const std::optional<QStringList> filter = filterWhen(preferences.filterMenuBarContentByCalendar());
    switch (preferences.menuBarCounterType()) {
    // Only the due and today counters match an upcoming query; the others never share the section.
    case NvlMenuBarCounterType::due:
        return UpcomingQuery{ReminderInterval::due, filter};
    case NvlMenuBarCounterType::today:
        return UpcomingQuery{ReminderInterval::today, filter};
    case NvlMenuBarCounterType::allReminders:
    case NvlMenuBarCounterType::disabled:
        break;
    }
    return std::nullopt;
}

void RemindersData::reloadTagReminderLists(std::function<void()> then)
{
    loadLatest<QList<TagReminderList>>(
        m_tagListLoads, [this](auto done) { loadTagReminderLists(done); },
        [this](const QList<TagReminderList> &lists) { setFilteredTagReminderLists(lists); }, std::move(then));
}

void RemindersData::reloadMenuBarCount(bool shareUpcoming, std::function<void()> then)
{
    loadLatest<int>(
        m_countLoads,
        [this, shareUpcoming](auto done) {
            // In a full reload the upcoming section was just fetched: a counter over the same reminders counts it.
            const std::optional<UpcomingQuery> query = menuBarCountQuery();
            // Example: counter set to today with the same list filter, and the upcoming interval
            // also today: the count is the size of the section just fetched, with no second query.
            if (shareUpcoming && query && query == m_upcomingQuery)
                done(int(m_upcomingReminders.size()));
            else
                loadMenuBarCount(done);
        },
        [this](int count) {
            // Without a sink the count is discarded, yet then still runs.
            if (m_menuBar) {
                m_menuBar->setCurrentMenuBarCount(count);
                m_menuBar->updateMenuBarTitle();
            }
        },
        std::move(then));
}

void RemindersData::reloadRecentReminders(std::function<void()> then)
{
    loadLatest<QList<ReminderItem>>(
        m_recentLoads, [this](auto done) { m_service.getRecentReminders(done); },
        [this](const QList<ReminderItem> &items) { setRecentReminders(items); }, std::move(then));
}

void RemindersData::fetchSearchableReminders(std::function<void()> then)
{
    loadLatest<QList<EKReminderPtr>>(
        m_searchableLoads,
        [this](auto done) { m_service.fetchReminders(m_service.eventStore().predicateForReminders(std::nullopt), done); },
        [this](const QList<EKReminderPtr> &reminders) { setSearchableReminders(reminders); }, std::move(then));
}

void RemindersData::loadUpcomingReminders(std::function<void(QList<ReminderItem>)> completion)
{
    const UserPreferences &preferences = UserPreferences::shared();
    m_service.getUpcomingReminders(preferences.upcomingRemindersInterval(),
                                   filterWhen(preferences.filterUpcomingRemindersByCalendar()), std::move(completion));
}

void RemindersData::loadTagReminderLists(std::function<void(QList<TagReminderList>)> completion)
{
    // No tag chosen: an empty answer at once, with no fetch.
    if (m_tagsFilter.isEmpty()) {
        completion({});
        return;
    }
    m_service.getTagReminderLists(m_tagsFilter, filterWhen(UserPreferences::shared().filterTagRemindersByCalendar()),
                                  std::move(completion));
}

void RemindersData::loadMenuBarCount(std::function<void(int)> completion)
{
    const UserPreferences &preferences = UserPreferences::shared();
    const std::optional<QStringList> filter = filterWhen(preferences.filterMenuBarContentByCalendar());
    const auto countItems = [completion](const QList<ReminderItem> &items) { completion(int(items.size())); };
    switch (preferences.menuBarCounterType()) {
    case NvlMenuBarCounterType::due:
        m_service.getUpcomingReminders(ReminderInterval::due, filter, countItems);
        return;
    case NvlMenuBarCounterType::today:
        m_service.getUpcomingReminders(ReminderInterval::today, filter, countItems);
        return;
    case NvlMenuBarCounterType::allReminders:
        m_service.getIncompleteRemindersCount(filter, std::move(completion));
        return;
    case NvlMenuBarCounterType::disabled:
        // A disabled counter reports -1.
        completion(-1);
        return;
    }
}

void RemindersData::refreshMenuBarPreview(std::function<void()> completion)
{
    m_previewService->refresh(filterWhen(UserPreferences::shared().filterMenuBarContentByCalendar()),
                              std::move(completion));
}

void RemindersData::updateSearchResults(const QString &text, const std::optional<QList<EKReminderPtr>> &reminders)
{
    // Results exist only while the search view is on, the reminders have been fetched and the text
    // is non-empty; otherwise they are cleared to nothing.
    if (m_showingSearch && reminders && !text.isEmpty())
        setSearchResults(RemindersService::searchReminders(text, *reminders));
    else
        setSearchResults(std::nullopt);
}
