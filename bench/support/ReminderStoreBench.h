#pragma once

// The benchmarks over a generated reminder store: the generator of N reminders in 10 lists (due dates, days and
// times, alarms, notes, tags, subtasks (see Subtasks), completed ones, priorities and a manual order), and the runner
// that measures each size in a process of its own.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <optional>

namespace benchgen {

// The subtasks of a store: by default every tenth reminder is a subtask of the one before (which stands in another
// list); `parents` > 0 makes every tenth reminder a subtask of one of that many parents (at most a tenth of the store),
// in the parent's own list; 0 makes none. `families` makes a store broken down as people do it: of every 200
// reminders 17 are parents with one or two subtasks each (29 subtasks), in the parent's own list, so that 10,000
// reminders hold 850 parents and 1,450 subtasks.
struct Subtasks
{
    int parents = -1;
    bool families = false;

    // The parent of reminder i, if it is a subtask.
    std::optional<int> parentOf(int i, int n) const
    {
        if (families) {
            // Parents stand at 12k in each block (k up to 16); 12k + 1 is a subtask of each, 12k + 2 of the first 12.
            const int inBlock = i % 200;
            const int k = inBlock / 12;
            if ((inBlock % 12 == 1 && k <= 16) || (inBlock % 12 == 2 && k <= 11))
                return i - inBlock + 12 * k;
            return std::nullopt;
        }
        if (i % 10 != 9 || parents == 0)
            return std::nullopt;
        if (parents < 0)
            return i - 1;
        // Parent p is reminder 10p + p % 9: never a subtask itself, and the parents spread over nine lists.
        const int p = (i / 10) % std::min(parents, std::max(1, n / 10));
        return p * 10 + p % 9;
    }
};

// With `tagCount` 0 a tagged reminder carries "work" and "home"; otherwise two of `tagCount` tags "tag0"... spread
// evenly, so that every tag is in use.
inline QByteArray reminderFile(int i, QRandomGenerator &random, int tagCount = 0, Subtasks subtasks = {}, int n = 0)
{
    const QByteArray uid = "BENCH-" + QByteArray::number(i);
    QByteArray t = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VTODO\r\nUID:" + uid
        + "\r\nDTSTAMP:20240301T100000Z\r\nCREATED:20240301T100000Z\r\nLAST-MODIFIED:20240301T100000Z\r\n"
        + "SUMMARY:Reminder number " + QByteArray::number(i) + " with a realistic title\r\n";
    if (random.bounded(3) == 0)
        t += "DESCRIPTION:Some notes about this reminder\\, with a second sentence that makes the line long\r\n"
             " enough to fold once.\\nAnd a second line.\r\n";
    const int kind = random.bounded(4);
    const QByteArray day = QByteArray::number(20240301 + random.bounded(28));
    if (kind == 1)
        t += "DUE;VALUE=DATE:" + day + "\r\n";
    if (kind >= 2) {
        t += "DUE:" + day + "T0" + QByteArray::number(random.bounded(10)) + "0000Z\r\n";
        t += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nTRIGGER;VALUE=DATE-TIME:" + day
            + "T090000Z\r\nEND:VALARM\r\n";
    }
    if (random.bounded(4) == 0) {
        if (tagCount == 0)
            t += "CATEGORIES:work,home\r\n";
        else
            t += "CATEGORIES:tag" + QByteArray::number(i % tagCount) + ",tag"
                + QByteArray::number((i / tagCount + 1 + i) % tagCount) + "\r\n";
    }
    if (const std::optional<int> parent = subtasks.parentOf(i, n))
        t += "RELATED-TO:BENCH-" + QByteArray::number(*parent) + "\r\n";
    if (random.bounded(5) == 0)
        t += "STATUS:COMPLETED\r\nCOMPLETED:20240302T100000Z\r\n";
    t += "PRIORITY:" + QByteArray::number(QList<int>{0, 1, 5, 9}[random.bounded(4)]) + "\r\n";
    t += "X-APPLE-SORT-ORDER:" + QByteArray::number(i) + "\r\n";
    return t + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

inline void generate(const QString &root, int n, int tagCount = 0,
                     Subtasks subtasks = {})
{
    QRandomGenerator random(42);
    for (int l = 0; l < 10; ++l) {
        const QString dir = root + QStringLiteral("/list%1").arg(l);
        QDir().mkpath(dir);
        QFile name(dir + QStringLiteral("/displayname"));
        if (name.open(QIODevice::WriteOnly))
            name.write("List " + QByteArray::number(l));
    }
    for (int i = 0; i < n; ++i) {
        const std::optional<int> parent = subtasks.parentOf(i, n);
        const int list = parent && (subtasks.parents > 0 || subtasks.families) ? *parent % 10 : i % 10;
        QFile f(root + QStringLiteral("/list%1/bench-%2.ics").arg(list).arg(i));
        if (f.open(QIODevice::WriteOnly))
            f.write(reminderFile(i, random, tagCount, subtasks, n));
    }
}

// With a size argument: runOne(size). Without: runs itself once per size, one process each, so that each peak of
// memory is its own.
inline int runEachSize(int argc, char **argv, int (*runOne)(int), std::initializer_list<const char *> sizes)
{
    if (argc > 1)
        return runOne(QByteArray(argv[1]).toInt());
    int status = 0;
    for (const char *n : sizes) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(n)});
        child.waitForFinished(-1);
        status |= child.exitCode();
    }
    return status;
}

} // namespace benchgen
