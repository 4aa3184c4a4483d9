#include "data/RemindersData.h"

#include "data/MenuBarPreviewService.h"
#include "data/RemindersService.h"
#include "data/UserPreferences.h"
#include "platform/foundation/DayChangeNotifier.h"

#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {

QStringList tagNames(const QList<Tag> &tags)
{
    QStringList names;
    for (const Tag &tag : tags)
        names.append(tag.name);
    return names;
}

QString identifierOf(const EKCalendarPtr &calendar)
{
    return calendar ? calendar->calendarIdentifier() : QString();
}

// What the views show of the lists: a list object is updated in place by the store, so the values are compared.
QStringList calendarsFingerprint(const QList<EKCalendarPtr> &calendars)
{
    QStringList fingerprint;
    for (const EKCalendarPtr &calendar : calendars) {
        const auto text = [](const std::optional<FolderProblem> &problem) {
            return problem ? QString::number(int(problem->kind)) + problem->systemText : QString();
        };
        fingerprint << calendar->calendarIdentifier() << calendar->title() << calendar->color().name(QColor::HexArgb)
                    << text(calendar->folderProblem()) << text(calendar->writeProblem());
    }
    return fingerprint;
}

// A value reads the same to the views when it is equal and every reminder in it was read from the same state of its
// file: a file rewritten without a new stamp (by hand, by a simple tool) is a change.
bool sameForTheViews(const QList<ReminderItem> &a, const QList<ReminderItem> &b)
{
    return ReminderItem::sameFileState(a, b);
}

bool sameForTheViews(const std::optional<QList<ReminderItem>> &a, const std::optional<QList<ReminderItem>> &b)
{
    return a && b ? ReminderItem::sameFileState(*a, *b) : a.has_value() == b.has_value();
}

// The reminders of two sections are compared once, by sameFileState (which holds only for equal items).
bool sameSection(const CalendarReminderList &a, const CalendarReminderList &b)
{
    return a.id == b.id && a.calendar == b.calendar && a.unreadable == b.unreadable
           && ReminderItem::sameFileState(a.reminders, b.reminders);
}

bool sameSection(const TagReminderList &a, const TagReminderList &b)
{
    return a.tag.id == b.tag.id && ReminderItem::sameFileState(a.reminders, b.reminders);
}

template <typename Section>
bool sameForTheViews(const QList<Section> &a, const QList<Section> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const Section &x, const Section &y) { return sameSection(x, y); });
}

QList<ReminderItem> withoutItems(const QList<ReminderItem> &items, const QSet<QString> &ids)
{
    QList<ReminderItem> kept;
    for (const ReminderItem &item : items)
        if (!ids.contains(item.id))
            kept.append(item);
    return kept;
}

} // namespace

RemindersData::RemindersData(MenuBarSink *menuBar, RemindersService *service, QObject *parent)
    : QObject(parent)
    , m_service(service ? *service : RemindersService::shared())
    , m_menuBar(menuBar)
{
    m_previewService = new MenuBarPreviewService(m_service, menuBar, this);
    m_previewService->setupSubscriptions();
    m_dayChange = new DayChangeNotifier(this);
    m_storeChangeDebounce = new QTimer(this);
    m_storeChangeDebounce->setSingleShot(true);
    m_storeChangeDebounce->setInterval(debounceMilliseconds);
    m_searchDebounce = new QTimer(this);
    m_searchDebounce->setSingleShot(true);
    m_searchDebounce->setInterval(debounceMilliseconds);

    loadStoredChoices();
    followOwnChanges();
    subscribeToStoreChanges();
    subscribeToUpcomingSettings();
    subscribeToTagSettings();
    subscribeToMenuBarSettings();
    subscribeToSearch();
    later([this] { update(); });
}

RemindersData::~RemindersData()
{
    for (NotificationCenter::Token token : m_observers)
        NotificationCenter::defaultCenter().removeObserver(token);
}

void RemindersData::loadStoredChoices()
{
    using Taken = UserPreferences::NewListsTaken;
    UserPreferences &preferences = UserPreferences::shared();
    EKEventStore &store = m_service.eventStore();
    m_newListsTaken = preferences.storedNewListsTaken();
    if (const std::optional<QStringList> stored = preferences.storedCalendarIdentifiersFilter()) {
        // A filter written twice (by hand, or by another copy of the program) holds each choice once.
        m_calendarIdentifiersFilter = *stored;
        m_calendarIdentifiersFilter.removeDuplicates();
        // The lists there were when the program last ran. A settings file that did not keep them cannot tell a list
        // the user left out from one made since: the first reload takes every list it finds as known.
        if (const std::optional<QStringList> leftOut = preferences.storedListsLeftOut())
            m_listsSeen = QSet<QString>(m_calendarIdentifiersFilter.cbegin(), m_calendarIdentifiersFilter.cend())
                          + QSet<QString>(leftOut->cbegin(), leftOut->cend());
    } else {
        for (const EKCalendarPtr &calendar : store.calendars())
            m_calendarIdentifiersFilter.append(calendar->calendarIdentifier());
        m_listsSeen = QSet<QString>(m_calendarIdentifiersFilter.cbegin(), m_calendarIdentifiersFilter.cend());
        // The store holds no list yet (a first start in an empty store): the first lists made are chosen when they
        // appear, as every list would have been had they been there now. Nothing is stored: the next start without a
        // stored filter is such a start again.
        if (m_calendarIdentifiersFilter.isEmpty() && m_newListsTaken == Taken::none)
            m_newListsTaken = Taken::next;
        // The program has just made the store with its one list: the lists of the first sync are the user's own,
        // made on another computer, and show as they come, until the user chooses.
        if (store.madeRoot())
            setNewListsTaken(Taken::every);
    }
    for (const QString &name : preferences.storedTagsFilter().value_or(QStringList()))
        m_tagsFilter.append(Tag::fromName(name));
    m_tagsFilter = uniqueTags(m_tagsFilter);
    if (store.authorizationStatus() != EKAuthorizationStatus::FullAccess)
        return;
    m_calendarForSaving = rememberedOrDefaultCalendar();
}

EKCalendarPtr RemindersData::rememberedOrDefaultCalendar() const
{
    if (const std::optional<QString> identifier = UserPreferences::shared().storedCalendarIdentifierForSaving()) {
        if (EKCalendarPtr calendar = m_service.eventStore().calendarWithIdentifier(*identifier))
            return calendar;
    }
    return m_service.getDefaultCalendar();
}

void RemindersData::later(std::function<void()> step)
{
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

QList<ReminderListSection> RemindersData::reminderListSections() const
{
    QList<ReminderListSection> calendars;
    for (const CalendarReminderList &list : m_filteredCalendarReminderLists)
        calendars.append(list);
    QList<ReminderListSection> tags;
    for (const TagReminderList &list : m_filteredTagReminderLists)
        tags.append(list);
    return UserPreferences::shared().showTagsBeforeCalendars() ? tags + calendars : calendars + tags;
}

void RemindersData::setCalendarIdentifiersFilter(const QStringList &identifiers)
{
    // The user's choice from now on.
    setNewListsTaken(UserPreferences::NewListsTaken::none);
    setSavedOutOfSight(nullptr);
    assignCalendarIdentifiersFilter(identifiers);
}

void RemindersData::assignCalendarIdentifiersFilter(const QStringList &identifiers)
{
    const bool changed = identifiers != m_calendarIdentifiersFilter;
    m_calendarIdentifiersFilter = identifiers;
    UserPreferences &preferences = UserPreferences::shared();
    preferences.storeCalendarIdentifiersFilter(identifiers);
    if (m_listsSeen) {
        QStringList leftOut = (*m_listsSeen - QSet<QString>(identifiers.cbegin(), identifiers.cend())).values();
        leftOut.sort();
        preferences.storeListsLeftOut(leftOut);
    }
    if (m_savedOutOfSight && identifiers.contains(m_savedOutOfSight->calendarIdentifier()))
        setSavedOutOfSight(nullptr);
    if (!changed)
        return;
    Q_EMIT calendarIdentifiersFilterChanged();
    // Everything depends on the chosen lists: reload at once, without the debounce.
    later([this] { update(); });
}

void RemindersData::setNewListsTaken(UserPreferences::NewListsTaken taken)
{
    if (std::exchange(m_newListsTaken, taken) != taken)
        UserPreferences::shared().storeNewListsTaken(taken);
}

void RemindersData::setTagsFilter(const QList<Tag> &tags)
{
    const bool sameTags = tags == m_tagsFilter;   // tags compare by identifier
    const bool sameNames = tagNames(tags) == tagNames(m_tagsFilter);
    m_tagsFilter = tags;
    UserPreferences::shared().storeTagsFilter(tagNames(tags));
    if (!sameTags || !sameNames)
        Q_EMIT tagsFilterChanged();
    if (!sameTags)
        later([this] { reloadTagReminderLists(); });
}

void RemindersData::setCalendarForSaving(const EKCalendarPtr &calendar)
{
    const bool changed = bool(calendar) != bool(m_calendarForSaving) || identifierOf(calendar) != identifierOf(m_calendarForSaving);
    m_calendarForSaving = calendar;
    UserPreferences::shared().storeCalendarIdentifierForSaving(calendar ? std::optional(calendar->calendarIdentifier())
                                                                        : std::nullopt);
    if (changed)
        Q_EMIT calendarForSavingChanged();
}

void RemindersData::newReminderSaved(const EKCalendarPtr &list)
{
    setCalendarForSaving(list);
    const bool shown = !list || m_calendarIdentifiersFilter.contains(list->calendarIdentifier());
    setSavedOutOfSight(shown ? nullptr : list);
}

void RemindersData::clearSavedOutOfSight()
{
    setSavedOutOfSight(nullptr);
}

void RemindersData::setSavedOutOfSight(const EKCalendarPtr &list)
{
    if (list == m_savedOutOfSight)
        return;
    m_savedOutOfSight = list;
    Q_EMIT savedOutOfSightChanged();
}

void RemindersData::setShowingRecentReminders(bool showing)
{
    const bool changed = showing != m_showingRecentReminders;
    m_showingRecentReminders = showing;
    if (changed)
        Q_EMIT showingRecentRemindersChanged();
    if (showing) {
        setShowingSearch(false);
        later([this] { reloadRecentReminders(); });
    } else {
        setRecentReminders(std::nullopt);
    }
}

void RemindersData::setShowingSearch(bool showing)
{
    const bool changed = showing != m_showingSearch;
    m_showingSearch = showing;
    if (changed)
        Q_EMIT showingSearchChanged();
    if (showing) {
        setShowingRecentReminders(false);
        later([this] { fetchSearchableReminders(); });
    } else {
        setSearchText(QString());
        setSearchResults(std::nullopt);
        setSearchableReminders(std::nullopt);
    }
}

void RemindersData::setSearchText(const QString &text)
{
    const bool changed = text != m_searchText;
    m_searchText = text;
    m_searchDebounce->start();
    if (changed)
        Q_EMIT searchTextChanged();
}

void RemindersData::removeReminderItemLocally(const ReminderItem &item)
{
    QSet<QString> ids{item.id};
    for (const ReminderItem &child : item.childReminders)
        ids.insert(child.id);
    QList<CalendarReminderList> calendarLists;
    for (const CalendarReminderList &list : m_filteredCalendarReminderLists)
        calendarLists.append({identifierOf(list.calendar), list.calendar,
                              ReminderItem::sortItems(withoutItems(list.reminders, ids)), list.unreadable});
    QList<TagReminderList> tagLists;
    for (const TagReminderList &list : m_filteredTagReminderLists)
        tagLists.append({list.tag, ReminderItem::sortItems(withoutItems(list.reminders, ids))});
    setFilteredCalendarReminderLists(calendarLists);
    setFilteredTagReminderLists(tagLists);
    setUpcomingReminders(withoutItems(m_upcomingReminders, ids));
}

void RemindersData::followOwnChanges()
{
    // Every change of the store fetches the searchable reminders again; the program's own saves and removals show in
    // the results at once, before it: a row there must never stand for a reminder that is gone or act on what it
    // held before.
    EKEventStore &store = m_service.eventStore();
    connect(&store, &EKEventStore::reminderSaved, this, [this](const EKReminderPtr &saved) {
        if (!m_searchableReminders || !saved)
            return;
        QList<EKReminderPtr> reminders = *m_searchableReminders;
        // A copy of what was written: the writer may go on changing its own object.
        const EKReminderPtr written = saved->detachedCopy();
        const QString id = saved->calendarItemIdentifier();
        const auto same = [&id](const EKReminderPtr &r) { return r->calendarItemIdentifier() == id; };
        if (const auto it = std::find_if(reminders.begin(), reminders.end(), same); it != reminders.end())
            *it = written;
        else
            reminders.append(written);
        setSearchableReminders(reminders);
    });
    connect(&store, &EKEventStore::reminderRemoved, this, [this](const QString &id) {
        if (!m_searchableReminders)
            return;
        QList<EKReminderPtr> reminders = *m_searchableReminders;
        if (reminders.removeIf([&id](const EKReminderPtr &r) { return r->calendarItemIdentifier() == id; }) > 0)
            setSearchableReminders(reminders);
    });
}

void RemindersData::setAvailableCalendars(const QList<EKCalendarPtr> &calendars)
{
    const QStringList fingerprint = calendarsFingerprint(calendars);
    const bool changed = calendars != m_availableCalendars || fingerprint != m_availableCalendarsFingerprint;
    m_availableCalendars = calendars;
    m_availableCalendarsFingerprint = fingerprint;
    if (changed)
        Q_EMIT availableCalendarsChanged();
}

template <typename T>
void RemindersData::assign(T &member, const T &value, void (RemindersData::*changed)())
{
    // The new value is kept even when it reads the same: it holds the reminders as the store has them now.
    const bool same = sameForTheViews(member, value);
    member = value;
    if (!same)
        Q_EMIT(this->*changed)();
}

void RemindersData::setAvailableTags(const QList<Tag> &tags)
{
    // Tags compare by identifier; a tag written anew in other letters is a change for the views.
    if (tags == m_availableTags && tagNames(tags) == tagNames(m_availableTags))
        return;
    m_availableTags = tags;
    Q_EMIT availableTagsChanged();
}

void RemindersData::setUpcomingReminders(const QList<ReminderItem> &items)
{
    assign(m_upcomingReminders, items, &RemindersData::upcomingRemindersChanged);
}

void RemindersData::setFilteredCalendarReminderLists(const QList<CalendarReminderList> &lists)
{
    assign(m_filteredCalendarReminderLists, lists, &RemindersData::filteredCalendarReminderListsChanged);
}

void RemindersData::setFilteredTagReminderLists(const QList<TagReminderList> &lists)
{
    assign(m_filteredTagReminderLists, lists, &RemindersData::filteredTagReminderListsChanged);
}

void RemindersData::setRecentReminders(const std::optional<QList<ReminderItem>> &items)
{
    assign(m_recentReminders, items, &RemindersData::recentRemindersChanged);
}

void RemindersData::setSearchResults(const std::optional<QList<ReminderItem>> &items)
{
    assign(m_searchResults, items, &RemindersData::searchResultsChanged);
}

void RemindersData::setSearchableReminders(const std::optional<QList<EKReminderPtr>> &reminders)
{
    const bool changed = reminders != m_searchableReminders;
    m_searchableReminders = reminders;
    if (changed)
        Q_EMIT searchableRemindersChanged();
    // Every assignment searches again with the last text that passed the debounce, once one has.
    if (m_debouncedSearchText)
        updateSearchResults(*m_debouncedSearchText, m_searchableReminders);
}
