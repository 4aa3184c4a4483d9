#pragma once

#include "data/ReminderItem.h"
#include "data/Tag.h"
#include "data/UserPreferences.h"
#include "platform/calendarstore/EKCalendar.h"
#include "platform/calendarstore/EKReminder.h"
#include "platform/foundation/NotificationCenter.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class DayChangeNotifier;
class MenuBarPreviewService;
class MenuBarSink;
class QTimer;
class RemindersService;

// What the popover shows and the user's choice of lists and tags: kept current by reloads after store changes,
// the change of day, the program's own reload request and the settings that shape the lists. Signals fire after
// the new value is stored, only when it differs.
class RemindersData : public QObject
{
    Q_OBJECT
public:
    // How the reload tells the smart-typing parsers the current lists and tags. Set once by the program's wiring;
    // the data layer does not know the parsers.
    struct SmartTypingFeed
    {
        std::function<void(const QList<EKCalendarPtr> &)> calendarsChanged;
        std::function<void(const QList<Tag> &)> tagsChanged;
    };
    static void setSmartTypingFeed(SmartTypingFeed feed);

    // Loads the stored filters and starts the first reload on the next turn of the event loop. `menuBar` receives
    // the counter and the preview (nothing is pushed without one); `service` defaults to the shared one.
    explicit RemindersData(MenuBarSink *menuBar = nullptr, RemindersService *service = nullptr,
                           QObject *parent = nullptr);
    ~RemindersData() override;

    MenuBarPreviewService &previewService() const { return *m_previewService; }
    // The service it fetches through; what acts on the reminders it holds goes through the same.
    RemindersService &service() const { return m_service; }

    // What keeps the store's folder from being used, as the last reload found it; nothing when it can be used.
    const std::optional<FolderProblem> &storeProblem() const { return m_storeProblem; }
    // Why nothing can be saved in the store, when it can be read but none of its lists can be written (a read-only
    // share, a backup, another user's folder): the root folder's problem. Nothing otherwise.
    const std::optional<FolderProblem> &storeWriteProblem() const { return m_storeWriteProblem; }
    const QList<EKCalendarPtr> &availableCalendars() const { return m_availableCalendars; }
    // The paths of the store's sub-folders that cannot be lists because their names are not UTF-8, as the last reload
    // found them (the bytes that are not UTF-8 shown as U+FFFD): their reminders show nowhere until they are renamed.
    const QStringList &listFoldersNotUtf8() const { return m_listFoldersNotUtf8; }
    const QList<Tag> &availableTags() const { return m_availableTags; }
    const QList<ReminderItem> &upcomingReminders() const { return m_upcomingReminders; }
    const QList<CalendarReminderList> &filteredCalendarReminderLists() const { return m_filteredCalendarReminderLists; }
    const QList<TagReminderList> &filteredTagReminderLists() const { return m_filteredTagReminderLists; }
    // The list sections then the tag sections, or the other way round when tags come first.
    QList<ReminderListSection> reminderListSections() const;
    const std::optional<QList<ReminderItem>> &recentReminders() const { return m_recentReminders; }
    bool showingRecentReminders() const { return m_showingRecentReminders; }
    bool showingSearch() const { return m_showingSearch; }
    const QString &searchText() const { return m_searchText; }
    const std::optional<QList<ReminderItem>> &searchResults() const { return m_searchResults; }
    const std::optional<QList<EKReminderPtr>> &searchableReminders() const { return m_searchableReminders; }
    const QStringList &calendarIdentifiersFilter() const { return m_calendarIdentifiersFilter; }
    const QList<Tag> &tagsFilter() const { return m_tagsFilter; }
    const EKCalendarPtr &calendarForSaving() const { return m_calendarForSaving; }
    // The list a new reminder was just saved in, when the chosen lists leave it out; null otherwise. It stays until
    // the popover closes (clearSavedOutOfSight), the user chooses lists, or the next new reminder is saved.
    const EKCalendarPtr &savedOutOfSight() const { return m_savedOutOfSight; }

    // The three choices are stored at once, on every assignment.
    void setCalendarIdentifiersFilter(const QStringList &identifiers);
    void setTagsFilter(const QList<Tag> &tags);
    void setCalendarForSaving(const EKCalendarPtr &calendar);
    // A new reminder was saved in `list`: the list for the next one, and where this one went when nothing shows it.
    void newReminderSaved(const EKCalendarPtr &list);
    void clearSavedOutOfSight();
    // Turning one view on turns the other off; on fetches its reminders, off clears them.
    void setShowingRecentReminders(bool showing);
    void setShowingSearch(bool showing);
    // Results follow 300 ms after the last change.
    void setSearchText(const QString &text);

    // Drops the item and its subtasks from the list, tag and upcoming sections at once, before the store's change
    // notification brings the reload.
    void removeReminderItemLocally(const ReminderItem &item);

    // Fetches everything anew, in a fixed order; a reload started later makes this one stop.
    void update();
    void loadUpcomingReminders(std::function<void(QList<ReminderItem>)> completion);
    void loadTagReminderLists(std::function<void(QList<TagReminderList>)> completion);
    void loadMenuBarCount(std::function<void(int)> completion);
    void refreshMenuBarPreview(std::function<void()> completion);
    void updateSearchResults(const QString &text, const std::optional<QList<EKReminderPtr>> &reminders);

    static constexpr int debounceMilliseconds = 300;

Q_SIGNALS:
    void storeProblemChanged();
    void storeWriteProblemChanged();
    void availableCalendarsChanged();
    void listFoldersNotUtf8Changed();
    void availableTagsChanged();
    void upcomingRemindersChanged();
    void filteredCalendarReminderListsChanged();
    void filteredTagReminderListsChanged();
    void recentRemindersChanged();
    void showingRecentRemindersChanged();
    void showingSearchChanged();
    void searchTextChanged();
    void searchResultsChanged();
    void searchableRemindersChanged();
    void calendarIdentifiersFilterChanged();
    void tagsFilterChanged();
    void calendarForSavingChanged();
    void savedOutOfSightChanged();
    // A reload ran to its end (one that a newer reload overtook does not).
    void updateFinished();

private:
    // Of several loads of one thing, only the one started last may assign its result.
    class Latest
    {
    public:
        quint64 next() { return ++m_last; }
        bool isLatest(quint64 ticket) const { return ticket == m_last; }

    private:
        quint64 m_last = 0;
    };

    void loadStoredChoices();
    // The reload's own assignment of the list filter, which keeps its following of appearing lists. Stores the filter
    // and the lists it leaves out of those seen.
    void assignCalendarIdentifiersFilter(const QStringList &identifiers);
    // The chosen lists among `calendars`, the store's lists now, with those that came new when lists that come are
    // chosen.
    QStringList chosenListsAmong(const QList<EKCalendarPtr> &calendars, const QSet<QString> &identifiers);
    void setNewListsTaken(UserPreferences::NewListsTaken taken);
    void setSavedOutOfSight(const EKCalendarPtr &list);
    // The list new reminders were last saved in when it still exists, else the store's default.
    EKCalendarPtr rememberedOrDefaultCalendar() const;
    void followOwnChanges();
    void subscribeToStoreChanges();
    void subscribeToUpcomingSettings();
    void subscribeToTagSettings();
    void subscribeToMenuBarSettings();
    void subscribeToSearch();
    std::optional<QStringList> filterWhen(bool filtered) const;

    void reloadTags(quint64 reload, const std::optional<QList<Tag>> &tags);
    void reloadSections(quint64 reload);
    void reloadMenuBar(quint64 reload);
    // Runs `load`; only the answer of the load of its kind started last reaches `assign`. `then` runs after it.
    template <typename T, typename Load, typename Assign>
    void loadLatest(Latest &loads, Load load, Assign assign, std::function<void()> then);
    void reloadUpcoming(std::function<void()> then = {});
    void reloadTagReminderLists(std::function<void()> then = {});
    // With `shareUpcoming`, a counter over the query of the upcoming section counts that section's reminders.
    void reloadMenuBarCount(bool shareUpcoming, std::function<void()> then = {});
    void reloadRecentReminders(std::function<void()> then = {});
    void fetchSearchableReminders(std::function<void()> then = {});
    // Runs `step` on the next turn of the event loop unless the store is gone by then.
    void later(std::function<void()> step);

    template <typename T>
    void assign(T &member, const T &value, void (RemindersData::*changed)());
    void setAvailableCalendars(const QList<EKCalendarPtr> &calendars);
    void setAvailableTags(const QList<Tag> &tags);
    void setUpcomingReminders(const QList<ReminderItem> &items);
    void setFilteredCalendarReminderLists(const QList<CalendarReminderList> &lists);
    void setFilteredTagReminderLists(const QList<TagReminderList> &lists);
    void setRecentReminders(const std::optional<QList<ReminderItem>> &items);
    void setSearchResults(const std::optional<QList<ReminderItem>> &items);
    void setSearchableReminders(const std::optional<QList<EKReminderPtr>> &reminders);

    RemindersService &m_service;
    MenuBarSink *m_menuBar;
    MenuBarPreviewService *m_previewService;
    DayChangeNotifier *m_dayChange;
    QList<NotificationCenter::Token> m_observers;
    QTimer *m_storeChangeDebounce;
    QTimer *m_searchDebounce;

    std::optional<FolderProblem> m_storeProblem;
    std::optional<FolderProblem> m_storeWriteProblem;
    QList<EKCalendarPtr> m_availableCalendars;
    QStringList m_listFoldersNotUtf8;
    QStringList m_availableCalendarsFingerprint;
    QList<Tag> m_availableTags;
    QList<ReminderItem> m_upcomingReminders;
    QList<CalendarReminderList> m_filteredCalendarReminderLists;
    QList<TagReminderList> m_filteredTagReminderLists;
    std::optional<QList<ReminderItem>> m_recentReminders;
    bool m_showingRecentReminders = false;
    bool m_showingSearch = false;
    QString m_searchText;
    std::optional<QList<ReminderItem>> m_searchResults;
    std::optional<QList<EKReminderPtr>> m_searchableReminders;
    QStringList m_calendarIdentifiersFilter;
    // Which lists that appear are chosen, until the user chooses (kept in the settings): the next ones when the list
    // filter was made while the store held no list or emptied as its lists went away; every one when the program
    // made the store, as those a first sync brings.
    UserPreferences::NewListsTaken m_newListsTaken = UserPreferences::NewListsTaken::none;
    // The lists of the last reload that found some, kept over a restart as the chosen and the left-out ones: a list
    // not among them appears. Unknown when the settings file did not keep them: then it is what the first reload finds.
    std::optional<QSet<QString>> m_listsSeen;
    QList<Tag> m_tagsFilter;
    EKCalendarPtr m_calendarForSaving;
    EKCalendarPtr m_savedOutOfSight;
    // The program's reload was asked for: the store's folder is opened again by its path before it.
    bool m_reopensStore = false;

    // The search text that last passed the debounce; none until the first change has.
    std::optional<QString> m_debouncedSearchText;

    // What an upcoming fetch asked for: its interval and list filter.
    struct UpcomingQuery
    {
        ReminderInterval interval;
        std::optional<QStringList> filter;
        friend bool operator==(const UpcomingQuery &, const UpcomingQuery &) = default;
    };
    // The counter's query when it counts upcoming reminders.
    std::optional<UpcomingQuery> menuBarCountQuery() const;
    // The query that upcomingReminders answers.
    std::optional<UpcomingQuery> m_upcomingQuery;
    // Alive from the start of a full reload to its end.
    std::unique_ptr<ListOrderScope> m_listOrders;
    Latest m_reloads;
    Latest m_upcomingLoads;
    Latest m_tagListLoads;
    Latest m_countLoads;
    Latest m_recentLoads;
    Latest m_searchableLoads;
};
