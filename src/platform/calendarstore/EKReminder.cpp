/*
 * Models a reminder as a shared, read-only record of what was last read or saved, plus a
 * copy-on-write edit record created on the first change. Alarms are turned into EKAlarm objects
 * only when first asked for; record() folds them back into what gets written. After a save, load()
 * replaces the read state and drops the edits. detachedCopy clones the edit record and the alarm
 * objects, so the copy and the original change independently.
 */
#include "EKReminder.h"

#include "EKEventStore.h"
#include "VtodoCodec.h"
#include "platform/foundation/Clock.h"

#include <QUuid>

using namespace nvl::calendarstore;

namespace {
QDateTime nowToTheSecond()
{
    const QDateTime now = Clock::shared().now();
    return now.addMSecs(-now.time().msec());
}
} // namespace

EKReminder::EKReminder()
{
    // Every new reminder shares this one empty record. mut() copies it before any change, so it is
    // never altered.
    static const auto empty = std::make_shared<const ReminderRecord>();
    m_read = empty;
}

// The aliasing constructor keeps the whole snapshot alive while pointing at one entry's record.
// m_source, which points into that snapshot, stays valid as long as m_read holds it.
EKReminder::EKReminder(const EntrySnapshot &snapshot, const Entry &entry, EKCalendarPtr calendar, EKEventStore *store)
    : m_read(snapshot, entry.record.get()), m_source(&entry), m_calendar(std::move(calendar)), m_store(store)
{
}

EKReminderPtr EKReminder::reminderWithEventStore(EKEventStore *store)
{
    auto reminder = std::make_shared<EKReminder>();
    reminder->mut().uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    reminder->mut().creationDate = nowToTheSecond();
    reminder->m_store = store;
    return reminder;
}

EKReminderPtr EKReminder::reminderInPlaceOf(const EKReminder &gone, EKEventStore *store)
{
    EKReminderPtr reminder = reminderWithEventStore(store);
    // The replacement takes the gone reminder's identifier and its creation date if it had one. It
    // is still a new reminder, written as a new file.
    reminder->mut().uid = gone.calendarItemIdentifier();
    if (gone.creationDate())
        reminder->mut().creationDate = gone.creationDate();
    return reminder;
}

std::optional<qint64> EKReminder::dueMSecsSinceEpoch() const
{
    // An unedited reminder read from a file answers from its entry. Once edited, the answer comes
    // from the edited record.
    if (m_source && !m_edit)
        return m_source->dueMSecsSinceEpoch();
    const std::optional<DateComponents> &due = cur().due;
    return due ? due->toMSecsSinceEpoch() : std::nullopt;
}

void EKReminder::setPriority(int priority)
{
    // Out-of-range priorities are clamped into 0..9, so 12 becomes 9 and -1 becomes 0.
    mut().priority = qBound(0, priority, 9);
}

void EKReminder::setCompleted(bool completed)
{
    // Setting the state it already has leaves the completion date alone, so completing twice does
    // not re-stamp it.
    if (completed == cur().completed)
        return;
    mut().completed = completed;
    mut().completionDate = completed ? std::optional(nowToTheSecond()) : std::nullopt;
}

void EKReminder::setCompletionDate(const std::optional<QDateTime> &date)
{
    mut().completionDate = date;
    // The completion flag follows the date: passing no date marks the reminder not completed.
    mut().completed = date.has_value();
}

void EKReminder::addAlarm(const EKAlarmPtr &alarm)
{
    // Null alarms and ones already in the list are ignored. The check compares pointers, not alarm
    // contents.
    if (alarm && !alarmObjects().contains(alarm))
        alarmObjects().append(alarm);
}

void EKReminder::removeAlarm(const EKAlarmPtr &alarm)
{
    alarmObjects().removeOne(alarm);
}

void EKReminder::removeRecurrenceRule(const EKRecurrenceRule &rule)
{
    mut().rules.removeOne(rule);
}

void EKReminder::setTags(const QStringList &tags)
{
    mut().tags = normalizedTags(tags);
}

ReminderRecord EKReminder::record() const
{
    ReminderRecord r = cur();
    // If the alarm objects were never built, the record's own alarms pass through unchanged.
    if (m_alarms) {
        r.alarms.clear();
        for (const EKAlarmPtr &alarm : *m_alarms)
            r.alarms.append({alarm->value(), alarm->sourceBlock()});
    }
    return r;
}

bool EKReminder::hasChanges() const
{
    if (isNew())
        return true;
    const QString calendarId = m_calendar ? m_calendar->calendarIdentifier() : QString();
    // A change of list counts as a change on its own. Fields are compared only once something was
    // edited or the alarms were built.
    return calendarId != readCalendarIdentifier() || ((m_edit || m_alarms) && !(record() == *m_read));
}

EKReminderPtr EKReminder::detachedCopy() const
{
    auto copy = std::make_shared<EKReminder>(*this);
    copy->adoptSavedState(*this);
    return copy;
}

void EKReminder::adoptSavedState(const EKReminder &saved)
{
    if (this != &saved)
        *this = saved;
    // Cloning the edit record and every alarm means edits on this reminder never reach the one it
    // was copied from.
    if (m_edit)
        m_edit = std::make_shared<ReminderRecord>(*m_edit);
    if (m_alarms) {
        for (EKAlarmPtr &alarm : *m_alarms)
            alarm = std::make_shared<EKAlarm>(*alarm);
    }
}

void EKReminder::load(std::shared_ptr<const ReminderRecord> record, EKCalendarPtr calendar, const QString &calendarId,
                      const QString &fileName, const FileIdentity &identity)
{
    // A one-entry snapshot gives the saved reminder the same ownership shape as one read from the
    // index.
    auto snapshot = std::make_shared<const std::vector<Entry>>(1, Entry{calendarId, fileName, identity, record});
    m_source = &snapshot->front();
    m_read = std::shared_ptr<const ReminderRecord>(std::move(snapshot), record.get());
    m_edit.reset();
    m_alarms.reset();
    m_calendar = std::move(calendar);
}

const FileIdentity &EKReminder::identity() const
{
    static const FileIdentity none;
    return m_source ? m_source->identity : none;
}

ReminderRecord &EKReminder::mut()
{
    if (!m_edit)
        m_edit = std::make_shared<ReminderRecord>(*m_read);
    return *m_edit;
}

QList<EKAlarmPtr> &EKReminder::alarmObjects() const
{
    if (!m_alarms) {
        m_alarms.emplace();
        for (const AlarmRecord &alarm : cur().alarms)
            m_alarms->append(EKAlarm::fromFile(alarm.value, alarm.block));
    }
    return *m_alarms;
}

EKEventStore *EKReminder::store() const
{
    // The cast yields null when no store is held or the held object is not an EKEventStore.
    return qobject_cast<EKEventStore *>(m_store.data());
}

void EKReminder::setStore(EKEventStore *store)
{
    m_store = store;
}
