#pragma once

#include "data/PreferenceEnums.h"
#include "data/ReminderItem.h"
#include "data/StoreProblemText.h"
#include "platform/calendarstore/FolderProblem.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// What fills the popover under its toolbar; the first case that applies wins, in this order.
enum class MainContent { storeProblem, noLists, search, recent, lists, noFilter };
MainContent chooseMainContent(bool hasCalendars, bool showingSearch, bool showingRecent, bool atLeastOneFilter);
// The same, where a store folder that cannot be used comes before everything: its lists are not "no lists".
MainContent chooseMainContent(const std::optional<FolderProblem> &storeProblem, bool hasCalendars, bool showingSearch,
                              bool showingRecent, bool atLeastOneFilter);

// The one-line messages of a section without rows.
enum class EmptyListType { allItemsCompleted, noUpcomingReminders, noRecentReminders, noSearchQuery, noSearchResults };
QString emptyListMessage(EmptyListType type);

// The header of a section: a coloured title and, for filtered upcoming and tag sections, the filter symbol; the
// recent section's title has a symbol of its own.
struct SectionHeader
{
    QString title;
    QColor color;
    bool showsFilterIcon = false;
    QString filterHelp;
    std::optional<NvlSymbol> symbol = std::nullopt;

    friend bool operator==(const SectionHeader &, const SectionHeader &) = default;
};

// One line of the popover's scrolling list: a section header, a reminder row (subtasks follow their parent as rows
// of their own), a message, the loading line, the show-more button, why a folder cannot be read or written, which
// files of a list cannot be read, or that no list is chosen.
struct ListEntry
{
    enum class Kind { header, row, empty, loading, showMore, problem, unreadable, noListChosen };

    Kind kind = Kind::row;
    QString sectionId;
    SectionHeader header;                  // header
    std::optional<ReminderItem> item;      // row
    bool showCalendarTitle = false;        // row
    EmptyListType emptyList = EmptyListType::allItemsCompleted; // empty
    QString message;                       // loading, problem, unreadable, noListChosen
    QList<UnreadableItem> unreadable;      // unreadable: every file, for the whole note

    // Stable across rebuilds: the same section and reminder file give the same key.
    QString key() const;
};

// Everything the list of the popover is built from; the root view fills it from the store and the settings.
struct PopoverListInputs
{
    MainContent content = MainContent::lists;
    bool showUpcomingReminders = false;
    ReminderInterval upcomingInterval = ReminderInterval::today;
    bool filterUpcomingByCalendar = false;
    bool filterTagsByCalendar = false;
    bool showUpcomingReminderListName = false;
    QList<ReminderItem> upcomingReminders;
    QList<ReminderListSection> sections;
    std::optional<QList<ReminderItem>> recentReminders;
    QString searchText;
    std::optional<QList<ReminderItem>> searchResults;
    // Rows shown of the recent reminders or the search results.
    int displayCount = 50;
    // Said once above everything when nothing can be saved in the store (RemindersData::storeWriteProblem).
    std::optional<FolderProblem> storeWriteProblem;
    // Said above everything: the store's folders that are no lists because their names are not UTF-8.
    QStringList listFoldersNotUtf8;
    // The lists exist but none is chosen: said where their sections would start.
    bool noListChosen = false;
};

// What the popover says of the store's folders whose names are not UTF-8, one line each; empty without any.
QString listFoldersNotUtf8Message(const QStringList &paths);
// Where a new reminder went that the chosen lists leave out.
QString savedOutOfSightMessage(const QString &listTitle);

// The long lists show this many rows at first and this many more per click on the show-more button.
inline constexpr int reminderPageSize = 50;

// How many rows of the recent reminders or the search results show: a page more per click, the first page again
// whenever the list stands for something else. The recent reminders and results of the same search that follow a
// change of the store keep the page the user is on.
class ListPaging
{
public:
    int displayCount() const { return m_displayCount; }
    void showMore() { m_displayCount += reminderPageSize; }
    void reset()
    {
        m_displayCount = reminderPageSize;
        m_query.reset();
    }
    // The search results changed; `query` is the search text they answer, nothing when there are no results.
    void searchResultsChanged(const std::optional<QString> &query)
    {
        if (!query || query != m_query)
            m_displayCount = reminderPageSize;
        m_query = query;
    }

private:
    int m_displayCount = reminderPageSize;
    std::optional<QString> m_query;
};

QString upcomingSectionTitle(ReminderInterval interval);
// The entries of the list for search, recent and lists; none for the two full-popover views.
QList<ListEntry> buildListEntries(const PopoverListInputs &inputs);
