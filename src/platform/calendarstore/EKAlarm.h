#pragma once

#include <QByteArray>
#include <QDateTime>

#include <memory>
#include <optional>

class EKAlarm;
using EKAlarmPtr = std::shared_ptr<EKAlarm>;

// What an alarm says: an absolute moment or an offset (seconds) from the due date or the start date.
struct AlarmValue
{
    std::optional<QDateTime> absoluteDate;
    std::optional<qint64> relativeOffset;
    bool relativeToStart = false;   // the offset is from the start date (TRIGGER;RELATED=START), not the due date
    friend bool operator==(const AlarmValue &a, const AlarmValue &b)
    {
        return a.absoluteDate == b.absoluteDate && a.relativeOffset == b.relativeOffset
            && a.relativeToStart == b.relativeToStart;
    }
};

// A reminder's alarm (a VALARM). An alarm read from a file remembers the block it came from, so that an edit
// removes or changes that block only.
class EKAlarm
{
public:
    static EKAlarmPtr alarmWithAbsoluteDate(const QDateTime &date);
    static EKAlarmPtr alarmWithRelativeOffset(qint64 seconds);

    std::optional<QDateTime> absoluteDate() const { return m_value.absoluteDate; }
    void setAbsoluteDate(const QDateTime &date);
    // Seconds from the due date, or from the start date when isRelativeToStart().
    std::optional<qint64> relativeOffset() const { return m_value.relativeOffset; }
    void setRelativeOffset(qint64 seconds);
    bool isRelativeToStart() const { return m_value.relativeOffset && m_value.relativeToStart; }

    const AlarmValue &value() const { return m_value; }
    // Internal: the VALARM block it was read from (empty for a new alarm) and the value then read.
    const QByteArray &sourceBlock() const { return m_sourceBlock; }
    const AlarmValue &readValue() const { return m_readValue; }
    static EKAlarmPtr fromFile(const AlarmValue &value, const QByteArray &block);

private:
    AlarmValue m_value;
    AlarmValue m_readValue;
    QByteArray m_sourceBlock;
};
