#pragma once

#include "EKAlarm.h"
#include "EKCalendar.h"
#include "EKRecurrenceRule.h"
#include "ReminderRecord.h"
#include "platform/foundation/DateComponents.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class EKEventStore;
class EKReminder;
using EKReminderPtr = std::shared_ptr<EKReminder>;

// A reminder: one VTODO in one file of a list folder. A fetched reminder is a mutable object; the app edits it
// and saves it through its store. Fields that Part 1.108 reads through private properties are plain fields here.
class EKReminder
{
public:
    // A new reminder of `store`: a fresh upper-case UUID, created now, in no list yet.
    static EKReminderPtr reminderWithEventStore(EKEventStore *store);

    QString calendarItemIdentifier() const { return m_current.uid; }
    EKCalendarPtr calendar() const { return m_calendar; }
    void setCalendar(EKCalendarPtr calendar) { m_calendar = std::move(calendar); }

    QString title() const { return m_current.title; }
    void setTitle(const QString &title) { m_current.title = title; }
    QString notes() const { return m_current.notes; }
    void setNotes(const QString &notes) { m_current.notes = notes; }
    // 0 none, 1 high, 5 medium, 9 low (1-4 and 6-9 of other clients read as 1 and 9).
    int priority() const { return m_current.priority; }
    void setPriority(int priority);

    bool isCompleted() const { return m_current.completed; }
    // Completing sets the completion date to now; un-completing clears it.
    void setCompleted(bool completed);
    std::optional<QDateTime> completionDate() const { return m_current.completionDate; }
    // A date completes the reminder, none un-completes it.
    void setCompletionDate(const std::optional<QDateTime> &date);

    std::optional<QDateTime> creationDate() const { return m_current.creationDate; }
    std::optional<QDateTime> lastModifiedDate() const { return m_current.lastModifiedDate; }

    const std::optional<DateComponents> &dueDateComponents() const { return m_current.due; }
    void setDueDateComponents(const std::optional<DateComponents> &due) { m_current.due = due; }
    const std::optional<DateComponents> &startDateComponents() const { return m_current.start; }
    void setStartDateComponents(const std::optional<DateComponents> &start) { m_current.start = start; }

    QList<EKAlarmPtr> alarms() const { return m_alarms; }
    bool hasAlarms() const { return !m_alarms.isEmpty(); }
    void addAlarm(const EKAlarmPtr &alarm);
    void removeAlarm(const EKAlarmPtr &alarm);

    QList<EKRecurrenceRule> recurrenceRules() const { return m_current.rules; }
    bool hasRecurrenceRules() const { return !m_current.rules.isEmpty(); }
    void addRecurrenceRule(const EKRecurrenceRule &rule) { m_current.rules.append(rule); }
    void removeRecurrenceRule(const EKRecurrenceRule &rule);

    // Private properties of Part 1.108, as plain fields.
    bool isFlagged() const { return m_current.flagged; }
    void setFlagged(bool flagged) { m_current.flagged = flagged; }
    bool isUrgent() const { return m_current.urgent; }
    void setUrgent(bool urgent) { m_current.urgent = urgent; }
    // Tag names, one per lower-cased name (the first spelling wins), in file order.
    QStringList tags() const { return m_current.tags; }
    void setTags(const QStringList &tags);
    std::optional<QString> parentReminderIdentifier() const { return m_current.parentId; }
    void setParentReminderIdentifier(const std::optional<QString> &uid) { m_current.parentId = uid; }
    std::optional<QUrl> attachedURL() const { return m_current.url; }
    void setAttachedURL(const std::optional<QUrl> &url) { m_current.url = url; }
    std::optional<QUrl> mailMessageURL() const { return m_current.mailUrl; }   // read only
    // X-APPLE-SORT-ORDER: the reminder's place in its list's manual order.
    std::optional<qint64> sortOrder() const { return m_current.sortOrder; }
    void setSortOrder(const std::optional<qint64> &order) { m_current.sortOrder = order; }

    // Some field differs from what was read (a new reminder that was never saved always has changes).
    bool hasChanges() const;

    // Internal, for the store.
    EKReminder() = default;
    nvl::calendarstore::ReminderRecord record() const;
    const nvl::calendarstore::ReminderRecord &readRecord() const { return m_read; }
    void load(const nvl::calendarstore::ReminderRecord &record, EKCalendarPtr calendar, const QString &calendarId,
              const QString &fileName, const nvl::calendarstore::FileIdentity &identity);
    bool isNew() const { return m_fileName.isEmpty(); }
    QString fileName() const { return m_fileName; }
    QString readCalendarIdentifier() const { return m_readCalendarId; }
    const nvl::calendarstore::FileIdentity &identity() const { return m_identity; }
    EKEventStore *store() const;
    void setStore(EKEventStore *store);

private:
    nvl::calendarstore::ReminderRecord m_current;   // alarms are kept in m_alarms
    nvl::calendarstore::ReminderRecord m_read;
    QList<EKAlarmPtr> m_alarms;
    EKCalendarPtr m_calendar;
    QString m_readCalendarId;
    QString m_fileName;
    nvl::calendarstore::FileIdentity m_identity;
    QPointer<QObject> m_store;
};
