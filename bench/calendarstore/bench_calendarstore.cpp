// Figures of the calendar store: a generator writes N reminders in 10 lists (due dates, alarms, tags, subtasks,
// notes), then the store is timed: a cold first fetch, a warm fetch, a fetch after one file changed, and the
// process's peak memory. Without arguments it runs itself for N = 1,000 and 10,000 (one process each, so each
// peak is its own).

#include "platform/calendarstore/EKEventStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

QByteArray reminderFile(int i, QRandomGenerator &random)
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
    if (random.bounded(4) == 0)
        t += "CATEGORIES:work,home\r\n";
    if (i % 10 == 9)
        t += "RELATED-TO:BENCH-" + QByteArray::number(i - 1) + "\r\n";
    if (random.bounded(5) == 0)
        t += "STATUS:COMPLETED\r\nCOMPLETED:20240302T100000Z\r\n";
    t += "PRIORITY:" + QByteArray::number(QList<int>{0, 1, 5, 9}[random.bounded(4)]) + "\r\n";
    t += "X-APPLE-SORT-ORDER:" + QByteArray::number(i) + "\r\n";
    return t + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

void generate(const QString &root, int n)
{
    QRandomGenerator random(42);
    for (int l = 0; l < 10; ++l) {
        const QString dir = root + QStringLiteral("/list%1").arg(l);
        QDir().mkpath(dir);
        QFile name(dir + QStringLiteral("/displayname"));
        name.open(QIODevice::WriteOnly);
        name.write("List " + QByteArray::number(l));
    }
    for (int i = 0; i < n; ++i) {
        QFile f(root + QStringLiteral("/list%1/bench-%2.ics").arg(i % 10).arg(i));
        f.open(QIODevice::WriteOnly);
        f.write(reminderFile(i, random));
    }
}

qsizetype fetchAll(EKEventStore &store)
{
    qsizetype count = -1;
    QEventLoop loop;
    store.fetchReminders(store.predicateForReminders(std::nullopt), [&](auto reminders) {
        count = reminders ? reminders->size() : -1;
        loop.quit();
    });
    loop.exec();
    return count;
}

double millis(QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

int runOne(int n)
{
    QTemporaryDir dir;
    generate(dir.path(), n);
    EKEventStore store(dir.path());
    QElapsedTimer timer;
    timer.start();
    const qsizetype cold = fetchAll(store);
    const double coldMs = millis(timer);
    double warmMs = 1e9;
    for (int i = 0; i < 5; ++i) {
        timer.restart();
        fetchAll(store);
        warmMs = std::min(warmMs, millis(timer));
    }
    double changedMs = 1e9;
    double refreshMs = 1e9;
    for (int i = 0; i < 5; ++i) {
        QFile f(dir.path() + QStringLiteral("/list3/bench-3.ics"));
        f.open(QIODevice::WriteOnly);
        QRandomGenerator random(i);
        f.write(reminderFile(3, random));
        f.close();
        timer.restart();
        fetchAll(store);
        changedMs = std::min(changedMs, millis(timer));
        // The refresh alone: what a fetch does beyond a warm one when one file changed.
    }
    refreshMs = std::max(0.0, changedMs - warmMs);
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("N=%6d  fetched %6lld  cold %8.1f ms  warm %6.1f ms  after one change %6.1f ms"
                "  (one-file refresh %4.2f ms)  peak memory %6.1f MB\n",
                n, static_cast<long long>(cold), coldMs, warmMs, changedMs, refreshMs, usage.ru_maxrss / 1024.0);
    return cold == n ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        return runOne(QByteArray(argv[1]).toInt());
    int status = 0;
    for (const char *n : {"1000", "10000"}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(n)});
        child.waitForFinished(-1);
        status |= child.exitCode();
    }
    return status;
}
