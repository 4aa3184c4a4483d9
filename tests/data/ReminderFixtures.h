#pragma once

#include "data/ReminderItem.h"
#include "platform/calendarstore/EKReminder.h"

#include <QDateTime>

// In-memory reminders with chosen fields, as if read from a file of list `calendarId`.
inline EKReminderPtr makeReminder(nvl::calendarstore::ReminderRecord record, EKCalendarPtr calendar = {})
{
    auto reminder = std::make_shared<EKReminder>();
    const QString listId = calendar ? calendar->calendarIdentifier() : u"list"_qs;
    reminder->load(record, std::move(calendar), listId, record.uid + u".ics"_qs, {});
    return reminder;
}

inline EKReminderPtr makeReminder(const QString &uid, int priority = 0, bool flagged = false,
                                  std::optional<QDateTime> due = std::nullopt,
                                  std::optional<QDateTime> created = std::nullopt)
{
    nvl::calendarstore::ReminderRecord record;
    record.uid = uid;
    record.title = uid;
    record.priority = priority;
    record.flagged = flagged;
    if (due)
        record.due = DateComponents::fromDateTime(*due, true);
    record.creationDate = created;
    return makeReminder(record);
}

#include "platform/calendarstore/EKEventStore.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <cstdio>

// Writes one reminder file into a list folder of a store root (made as needed).
inline void writeReminderFile(const QString &root, const QString &list, const QString &name, const QByteArray &ics)
{
    QDir().mkpath(root + u'/' + list);
    QFile file(root + u'/' + list + u'/' + name);
    if (file.open(QIODevice::WriteOnly))
        file.write(ics);
}

// Another program replaces a reminder file as sync tools do: a new file (the store ignores ".tmp") renamed over it.
inline void replaceReminderFile(const QString &root, const QString &list, const QString &name, const QByteArray &ics)
{
    writeReminderFile(root, list, name + u".tmp"_qs, ics);
    const QString path = root + u'/' + list + u'/' + name;
    QVERIFY(std::rename(QFile::encodeName(path + u".tmp"_qs).constData(), QFile::encodeName(path).constData()) == 0);
}

inline QByteArray readReminderFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file's physical lines without those of the named properties (the time stamps every save sets, and the like).
inline QList<QByteArray> linesWithout(const QByteArray &file, const QList<QByteArray> &names)
{
    QList<QByteArray> kept;
    for (const QByteArray &line : file.split('\n'))
        if (std::none_of(names.cbegin(), names.cend(),
                         [&line](const QByteArray &name) { return line.startsWith(QByteArray(name + ':')); }))
            kept.append(line);
    return kept;
}

// A VTODO file with the given lines inside the VTODO.
inline QByteArray vtodo(const QByteArray &uid, const QByteArray &lines = {})
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Nuvolet tests//EN\r\nBEGIN:VTODO\r\nUID:" + uid
           + "\r\nSUMMARY:" + uid + "\r\nDTSTAMP:20261201T090000Z\r\n" + lines + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

// Every reminder of the store, waiting for the asynchronous answer.
inline QList<EKReminderPtr> fetchAll(EKEventStore &store)
{
    std::optional<std::optional<QList<EKReminderPtr>>> answer;
    store.fetchReminders(store.predicateForReminders(std::nullopt), [&](auto reminders) { answer = reminders; });
    if (!QTest::qWaitFor([&] { return answer.has_value(); }, 5000))
        return {};
    return answer && *answer ? **answer : QList<EKReminderPtr>();
}

inline QStringList ids(const QList<ReminderItem> &items)
{
    QStringList result;
    for (const ReminderItem &item : items)
        result << item.id;
    return result;
}

inline QStringList names(const QList<Tag> &tags)
{
    QStringList result;
    for (const Tag &tag : tags)
        result << tag.name;
    return result;
}
