/*
 * Helpers shared by the calendar store tests: they wait for the store's callback-based fetch, read
 * and write files, and build small to-do texts.
 */
#pragma once

#include "platform/calendarstore/ContentLines.h"
#include "platform/calendarstore/EKEventStore.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

namespace storetest {

// The outer optional tells whether the callback ran, the inner one whether the fetch succeeded. If
// the callback already ran inside fetchReminders, the loop is skipped; otherwise it waits at most
// 10 seconds. No answer and a failed fetch both give an empty list.
inline QList<EKReminderPtr> fetch(EKEventStore &store, const EKPredicate &predicate)
{
    std::optional<std::optional<QList<EKReminderPtr>>> answer;
    QEventLoop loop;
    store.fetchReminders(predicate, [&](std::optional<QList<EKReminderPtr>> reminders) {
        answer = std::move(reminders);
        loop.quit();
    });
    if (!answer) {
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return answer && *answer ? **answer : QList<EKReminderPtr>();
}

inline QList<EKReminderPtr> fetchAll(EKEventStore &store)
{
    return fetch(store, store.predicateForReminders(std::nullopt));
}

// Creates the parent folders first. QVERIFY on the open returns only from this helper, so the
// calling test carries on after a failure.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A file that cannot be opened reads as empty.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray fixture(const QString &name)
{
    return readFile(QStringLiteral(NVL_FIXTURES_DIR "/") + name);
}

// A minimal VTODO in CRLF form.
inline QByteArray todo(const QByteArray &uid, const QByteArray &extraLines = {})
{
    // Extra lines come separated by |, and are placed after SUMMARY and before END:VTODO. Empty
    // pieces are skipped, so the default adds nothing.
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTODO\r\nUID:" + uid
        + "\r\nDTSTAMP:20240101T000000Z\r\nSUMMARY:Task " + uid + "\r\n";
    for (const QByteArray &line : extraLines.split('|'))
        if (!line.isEmpty())
            text += line + "\r\n";
    return text + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

inline bool parses(const QByteArray &bytes)
{
    QString error;
    const auto content = nvl::calendarstore::parseContent(bytes, &error);
    return content && content->todo >= 0;
}

} // namespace storetest
