/*
 * Builds alarms and keeps the absolute and relative forms exclusive, so that setting one clears
 * the other. Setting a date also clears relativeToStart; setting an offset keeps it. fromFile
 * keeps the read value beside the current one, together with its source block.
 */
#include "EKAlarm.h"

EKAlarmPtr EKAlarm::alarmWithAbsoluteDate(const QDateTime &date)
{
    auto alarm = std::make_shared<EKAlarm>();
    alarm->m_value.absoluteDate = date;
    return alarm;
}

EKAlarmPtr EKAlarm::alarmWithRelativeOffset(qint64 seconds)
{
    auto alarm = std::make_shared<EKAlarm>();
    alarm->m_value.relativeOffset = seconds;
    return alarm;
}

void EKAlarm::setAbsoluteDate(const QDateTime &date)
{
    m_value.absoluteDate = date;
    m_value.relativeOffset.reset();
    m_value.relativeToStart = false;
}

void EKAlarm::setRelativeOffset(qint64 seconds)
{
    m_value.relativeOffset = seconds;
    m_value.absoluteDate.reset();
}

EKAlarmPtr EKAlarm::fromFile(const AlarmValue &value, const QByteArray &block)
{
    auto alarm = std::make_shared<EKAlarm>();
    alarm->m_value = value;
    alarm->m_readValue = value;
    alarm->m_sourceBlock = block;
    return alarm;
}
