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

EKReminderPtr EKReminder::reminderWithEventStore(EKEventStore *store)
{
    auto reminder = std::make_shared<EKReminder>();
    reminder->m_current.uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    reminder->m_current.creationDate = nowToTheSecond();
    reminder->m_store = store;
    return reminder;
}

void EKReminder::setPriority(int priority)
{
    m_current.priority = qBound(0, priority, 9);
}

void EKReminder::setCompleted(bool completed)
{
    if (completed == m_current.completed)
        return;
    m_current.completed = completed;
    m_current.completionDate = completed ? std::optional(nowToTheSecond()) : std::nullopt;
}

void EKReminder::setCompletionDate(const std::optional<QDateTime> &date)
{
    m_current.completionDate = date;
    m_current.completed = date.has_value();
}

void EKReminder::addAlarm(const EKAlarmPtr &alarm)
{
    if (alarm && !m_alarms.contains(alarm))
        m_alarms.append(alarm);
}

void EKReminder::removeAlarm(const EKAlarmPtr &alarm)
{
    m_alarms.removeOne(alarm);
}

void EKReminder::removeRecurrenceRule(const EKRecurrenceRule &rule)
{
    m_current.rules.removeOne(rule);
}

void EKReminder::setTags(const QStringList &tags)
{
    m_current.tags = normalizedTags(tags);
}

ReminderRecord EKReminder::record() const
{
    ReminderRecord r = m_current;
    r.alarms.clear();
    for (const EKAlarmPtr &alarm : m_alarms)
        r.alarms.append({alarm->value(), alarm->sourceBlock()});
    return r;
}

bool EKReminder::hasChanges() const
{
    if (isNew())
        return true;
    const QString calendarId = m_calendar ? m_calendar->calendarIdentifier() : QString();
    return calendarId != m_readCalendarId || !(record() == m_read);
}

void EKReminder::load(const ReminderRecord &record, EKCalendarPtr calendar, const QString &calendarId,
                      const QString &fileName, const FileIdentity &identity)
{
    m_read = record;
    m_current = record;
    m_alarms.clear();
    for (const AlarmRecord &alarm : record.alarms)
        m_alarms.append(EKAlarm::fromFile(alarm.value, alarm.block));
    m_calendar = std::move(calendar);
    m_readCalendarId = calendarId;
    m_fileName = fileName;
    m_identity = identity;
}

EKEventStore *EKReminder::store() const
{
    return qobject_cast<EKEventStore *>(m_store.data());
}

void EKReminder::setStore(EKEventStore *store)
{
    m_store = store;
}
