#pragma once

#include "EKAlarm.h"
#include "EKRecurrenceRule.h"
#include "platform/foundation/DateComponents.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

namespace nvl::calendarstore {

// What identifies a file's content as read: if any of these differ, the file changed.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 mtimeNs = 0;
    qint64 size = -1;
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// An alarm as read: its value and the VALARM block's bytes.
struct AlarmRecord
{
    AlarmValue value;
    QByteArray block;
    friend bool operator==(const AlarmRecord &, const AlarmRecord &) = default;
};

// Every field of a reminder that the store reads or writes, as plain values; readRecord() in VtodoCodec.cpp says
// which VTODO property holds each.
struct ReminderRecord
{
    QString uid;
    QString title;
    QString notes;
    int priority = 0;
    bool completed = false;
    std::optional<QDateTime> completionDate;
    std::optional<QDateTime> creationDate;
    std::optional<QDateTime> lastModifiedDate;
    std::optional<DateComponents> due;
    std::optional<DateComponents> start;
    QList<AlarmRecord> alarms;
    QList<EKRecurrenceRule> rules;
    bool flagged = false;
    bool urgent = false;
    QStringList tags;
    std::optional<QString> parentId;
    std::optional<QUrl> url;
    std::optional<QUrl> mailUrl;
    std::optional<qint64> sortOrder;
    friend bool operator==(const ReminderRecord &, const ReminderRecord &) = default;
};

// A file of a list as the index knows it.
struct Entry
{
    // What queries and sorts ask of every reminder, taken from the record when the file is read: a pass over
    // thousands of entries then reads one array instead of visiting every record.
    struct Summary
    {
        bool completed = false;
        bool dueHasDay = false;
        bool hasParent = false;
        // qHash of the UID, cut to 32 bits (it fits beside the flags): which files may hold a given UID, found without
        // visiting every record.
        quint32 uidHash = 0;
        // The due moment (DateComponents::toMSecsSinceEpoch): nothing without a due date or with an invalid one.
        std::optional<qint64> dueMSecs;
        // The zone a floating due date was read in (null for one with a zone of its own): in another zone it is
        // another moment.
        const LocalZone *dueZone = nullptr;

        static Summary of(const ReminderRecord *record);
        static quint32 uidHashOf(QStringView uid);
    };

    Entry(QString listId, QString fileName, FileIdentity identity, std::shared_ptr<const ReminderRecord> record);
    Entry(QString listId, QString fileName, FileIdentity identity, std::shared_ptr<const ReminderRecord> record,
          const Summary &summary);

    QString listId;
    QString fileName;
    FileIdentity identity;
    std::shared_ptr<const ReminderRecord> record;
    Summary summary;

    // The due moment now: the summary's, or worked out again when the system zone changed since.
    std::optional<qint64> dueMSecsSinceEpoch() const;
};
// The readable items of one list, by file name: shared, and made again only when the list changed. Fetched reminders
// point into it.
using EntrySnapshot = std::shared_ptr<const std::vector<Entry>>;

} // namespace nvl::calendarstore
