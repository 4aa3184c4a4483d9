#pragma once

#include "data/PreferenceEnums.h"
#include "data/ReminderItem.h"
#include "data/Tag.h"
#include "platform/calendarstore/EKEventStore.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The program's one door to the calendar store. Every query asks the store anew; answers come on the main thread
// through a completion (at once, without asking the store, when a present list filter is empty). A list filter
// given as std::nullopt means every list.
class RemindersService
{
public:
    template <typename T>
    using Completion = std::function<void(T)>;

    // A word of a search query; tagPart is set for a word beginning with "#" (the rest, possibly empty).
    struct SearchWord
    {
        QString word;
        std::optional<QString> tagPart;
    };
    struct ScoredResult
    {
        ReminderItem item;
        int score = 0;
    };

    explicit RemindersService(std::unique_ptr<EKEventStore> store);
    virtual ~RemindersService();

    // Made on first use over the store at its default place.
    static RemindersService &shared();
    // Tests: the shared service over a store at `rootPath`; the earlier store is destroyed.
    static void resetSharedForTesting(const QString &rootPath);

    EKEventStore &eventStore() const { return *m_store; }

    // The store's answer on its thread's next turn; the error text is absent when the store gave none.
    virtual void requestAccess(std::function<void(bool granted, std::optional<QString> error)> completion);
    // The store's list for new reminders, else its first list; null when there is none.
    virtual EKCalendarPtr getDefaultCalendar();
    // A store failure gives the empty list.
    virtual void fetchReminders(const EKPredicate &predicate, Completion<QList<EKReminderPtr>> completion);
    // One section per kept list in store order, also for lists without incomplete reminders. Each holds every
    // incomplete reminder of its list: a subtask under its parent when the parent is there, else at the top level.
    virtual void getCalendarReminderLists(const QStringList &identifiers,
                                          Completion<QList<CalendarReminderList>> completion);
    // Every reminder changed within the last 90 days, completed ones too, newest change first.
    virtual void getRecentReminders(Completion<QList<ReminderItem>> completion);
    // Incomplete reminders due by the end of the window (overdue ones too), earliest due first; for `due` only
    // those due before now, an all-day one from the start of the day after its day.
    virtual void getUpcomingReminders(ReminderInterval interval, const std::optional<QStringList> &identifiers,
                                      Completion<QList<ReminderItem>> completion);
    virtual void getIncompleteRemindersCount(const std::optional<QStringList> &identifiers,
                                             Completion<int> completion);
    // Saves with commit. A failure is printed as "Error saving reminder: <text>" and given back in `error`.
    virtual bool saveReminder(const EKReminderPtr &reminder, QString *error = nullptr);
    // Every tag in use, completed reminders included, once each, in tag order; nothing when the store could not
    // be read (so that a failed answer is not taken for "no tags").
    virtual void getAllTags(Completion<std::optional<QList<Tag>>> completion);
    // One section per given tag in the given order, also for tags no incomplete reminder carries.
    virtual void getTagReminderLists(const QList<Tag> &tags, const std::optional<QStringList> &identifiers,
                                     Completion<QList<TagReminderList>> completion);
    // Removes with commit. A failure is printed as "Error removing reminder: <text>" and given back in `error`.
    virtual bool removeReminder(const EKReminderPtr &reminder, QString *error = nullptr);
    // Removes with commit, in the given order: none when one of them is in the way, else until one fails
    // (EKEventStore::removeReminders). A failure is printed and given back as by removeReminder.
    virtual bool removeReminders(const QList<EKReminderPtr> &reminders, QString *error = nullptr);

    // What acting on a reminder starts from: its file read again (EKEventStore::Reading says what was found).
    EKEventStore::Reading readAgain(const EKReminderPtr &reminder) { return m_store->readAgain(reminder); }
    // What the store holds below the reminder now (EKEventStore::remindersBelow: none while another file holds a copy
    // of it); nothing when it cannot be read.
    std::optional<QList<EKReminderPtr>> remindersBelow(const EKReminder &reminder)
    {
        return m_store->remindersBelow(reminder);
    }
    // Whether an open reminder stands below it, at any depth, wherever the reminder is shown: such a reminder keeps
    // its list, since moving it would leave its subtasks where no section shows them. A copy whose subtasks stay with
    // another copy has none.
    bool hasOpenSubtasks(const EKReminder &reminder);

    // The top-level items in input order, each with its subtasks one level deep. A reminder whose parent is among
    // the reminders goes under the top of its chain of parents, right after its own parent (deeper subtasks come from
    // other programs); a loop of parents (a reminder its own parent too) is top-level at its first reminder in input
    // order. A reminder whose parent is not among them is top-level, unless `parentsInStore` names that parent: a tag
    // section passes the absent parents that a file of the store holds, whose subtasks (a completed parent's, one
    // without the tag, one in another list) it leaves out with theirs.
    static QList<ReminderItem> buildReminderItems(const QList<EKReminderPtr> &reminders,
                                                  const QSet<QString> &parentsInStore = {});

    // The reminders that match every word of the query, as flat items, best first; equal scores keep the given
    // order. A query without words gives nothing.
    static QList<ReminderItem> searchReminders(const QString &query, const QList<EKReminderPtr> &reminders);
    static std::optional<ScoredResult> searchScore(const EKReminderPtr &reminder, const QList<SearchWord> &words);
    static QList<SearchWord> searchWords(const QString &query);

protected:
    // The lists of the store whose identifiers are given, in store order.
    QList<EKCalendarPtr> keptCalendars(const QStringList &identifiers) const;
    std::optional<QList<EKCalendarPtr>> keptCalendars(const std::optional<QStringList> &identifiers) const;
    void fetch(const EKPredicate &predicate, Completion<std::optional<QList<EKReminderPtr>>> completion);
    bool commitChange(bool (EKEventStore::*change)(const EKReminderPtr &, bool, QString *), const char *failurePrefix,
                      const EKReminderPtr &reminder, QString *error);
    // Which of the absent parents the store holds, asked of it only when there are any; the store's failure counts
    // as none (the subtasks then show rather than vanish).
    void parentsInStore(const QSet<QString> &absent, Completion<QSet<QString>> completion);

private:
    // The failure text for this reminder: a folder that cannot be written (a read-only share, a backup), or a repeat
    // that cannot move on to its next date, is told in the interface language, anything else in the store's own
    // words.
    QString failureText(const EKReminderPtr &reminder, const QString &storeText) const;
    // Prints the store's failure with `failurePrefix` and gives it back in `error` (see failureText); false.
    bool failed(const char *failurePrefix, const EKReminderPtr &reminder, const QString &storeText,
                QString *error) const;

    std::unique_ptr<EKEventStore> m_store;
};
