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
// and saves it through its store. Flag, urgency, tags, parent, links and sort order are plain fields too.
class EKReminder
{
public:
    // A new reminder of `store`: a fresh upper-case UUID, created now, in no list yet.
    static EKReminderPtr reminderWithEventStore(EKEventStore *store);
    // A new reminder of `store` in place of `gone`, a stored one whose file another program deleted: its UID (which
    // its subtasks name as their parent) and creation date, in no list yet. Saved, it is created without replacing
    // anything, like every new reminder.
    static EKReminderPtr reminderInPlaceOf(const EKReminder &gone, EKEventStore *store);

    QString calendarItemIdentifier() const { return cur().uid; }
    EKCalendarPtr calendar() const { return m_calendar; }
    void setCalendar(EKCalendarPtr calendar) { m_calendar = std::move(calendar); }

    QString title() const { return cur().title; }
    void setTitle(const QString &title) { mut().title = title; }
    QString notes() const { return cur().notes; }
    void setNotes(const QString &notes) { mut().notes = notes; }
    // 0 none, 1 high, 5 medium, 9 low (1-4 and 6-9 of other clients read as 1 and 9).
    int priority() const { return cur().priority; }
    void setPriority(int priority);

    bool isCompleted() const { return cur().completed; }
    // Completing sets the completion date to now; un-completing clears it.
    void setCompleted(bool completed);
    std::optional<QDateTime> completionDate() const { return cur().completionDate; }
    // A date completes the reminder, none un-completes it.
    void setCompletionDate(const std::optional<QDateTime> &date);

    std::optional<QDateTime> creationDate() const { return cur().creationDate; }
    std::optional<QDateTime> lastModifiedDate() const { return cur().lastModifiedDate; }

    const std::optional<DateComponents> &dueDateComponents() const { return cur().due; }
    void setDueDateComponents(const std::optional<DateComponents> &due) { mut().due = due; }
    // The due moment in milliseconds since the epoch (DateComponents::toMSecsSinceEpoch), taken from the store's
    // entry while the reminder is as read: sorting thousands by due date then converts none of them again.
    std::optional<qint64> dueMSecsSinceEpoch() const;
    const std::optional<DateComponents> &startDateComponents() const { return cur().start; }
    void setStartDateComponents(const std::optional<DateComponents> &start) { mut().start = start; }

    QList<EKAlarmPtr> alarms() const { return alarmObjects(); }
    bool hasAlarms() const { return !alarmObjects().isEmpty(); }
    void addAlarm(const EKAlarmPtr &alarm);
    void removeAlarm(const EKAlarmPtr &alarm);

    QList<EKRecurrenceRule> recurrenceRules() const { return cur().rules; }
    bool hasRecurrenceRules() const { return !cur().rules.isEmpty(); }
    void addRecurrenceRule(const EKRecurrenceRule &rule) { mut().rules.append(rule); }
    void removeRecurrenceRule(const EKRecurrenceRule &rule);

    // Fields beyond the common VTODO ones, each in a property of its own: X-NUVOLET-FLAGGED, X-NUVOLET-URGENT,
    // CATEGORIES, RELATED-TO (the parent), URL, a message: or mid: ATTACH and X-APPLE-SORT-ORDER (VtodoCodec.cpp).
    bool isFlagged() const { return cur().flagged; }
    void setFlagged(bool flagged) { mut().flagged = flagged; }
    bool isUrgent() const { return cur().urgent; }
    void setUrgent(bool urgent) { mut().urgent = urgent; }
    // Tag names, one per lower-cased name (the first spelling wins), in file order.
    QStringList tags() const { return cur().tags; }
    void setTags(const QStringList &tags);
    std::optional<QString> parentReminderIdentifier() const { return cur().parentId; }
    void setParentReminderIdentifier(const std::optional<QString> &uid) { mut().parentId = uid; }
    std::optional<QUrl> attachedURL() const { return cur().url; }
    void setAttachedURL(const std::optional<QUrl> &url) { mut().url = url; }
    std::optional<QUrl> mailMessageURL() const { return cur().mailUrl; }   // read only
    // X-APPLE-SORT-ORDER: the reminder's place in its list's manual order.
    std::optional<qint64> sortOrder() const { return cur().sortOrder; }
    void setSortOrder(const std::optional<qint64> &order) { mut().sortOrder = order; }

    // Some field differs from what was read (a new reminder that was never saved always has changes).
    bool hasChanges() const;
    // An independent copy of the same stored reminder: its edits and alarms are its own, so it can be changed and
    // saved while this one stays as it is; a successful save brings the saved state back with `adoptSavedState`.
    EKReminderPtr detachedCopy() const;
    void adoptSavedState(const EKReminder &saved);

    // Internal, for the store.
    EKReminder();
    // A fetched reminder: `entry` lives in `snapshot`, which the reminder keeps alive (one shared count per list
    // rather than one per record, so that a fetch of thousands stays cheap).
    EKReminder(const nvl::calendarstore::EntrySnapshot &snapshot, const nvl::calendarstore::Entry &entry,
               EKCalendarPtr calendar, EKEventStore *store);
    nvl::calendarstore::ReminderRecord record() const;
    const nvl::calendarstore::ReminderRecord &readRecord() const { return *m_read; }
    void load(const nvl::calendarstore::ReminderRecord &record, EKCalendarPtr calendar, const QString &calendarId,
              const QString &fileName, const nvl::calendarstore::FileIdentity &identity)
    {
        load(std::make_shared<const nvl::calendarstore::ReminderRecord>(record), std::move(calendar), calendarId,
             fileName, identity);
    }
    void load(std::shared_ptr<const nvl::calendarstore::ReminderRecord> record, EKCalendarPtr calendar,
              const QString &calendarId, const QString &fileName, const nvl::calendarstore::FileIdentity &identity);
    bool isNew() const { return !m_source || m_source->fileName.isEmpty(); }
    QString fileName() const { return m_source ? m_source->fileName : QString(); }
    QString readCalendarIdentifier() const { return m_source ? m_source->listId : QString(); }
    const nvl::calendarstore::FileIdentity &identity() const;
    EKEventStore *store() const;
    void setStore(EKEventStore *store);

private:
    // What was read is shared with the store's cache; the first change makes the reminder its own copy.
    const nvl::calendarstore::ReminderRecord &cur() const { return m_edit ? *m_edit : *m_read; }
    nvl::calendarstore::ReminderRecord &mut();
    QList<EKAlarmPtr> &alarmObjects() const;

    std::shared_ptr<const nvl::calendarstore::ReminderRecord> m_read;   // shares the ownership of m_source
    const nvl::calendarstore::Entry *m_source = nullptr;                // where it was read; none for a new one
    std::shared_ptr<nvl::calendarstore::ReminderRecord> m_edit;   // its alarms are kept in m_alarms
    mutable std::optional<QList<EKAlarmPtr>> m_alarms;
    EKCalendarPtr m_calendar;
    QPointer<QObject> m_store;
};
