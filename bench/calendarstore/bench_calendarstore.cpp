// Figures of the calendar store: a generator writes N reminders in 10 lists (due dates, alarms, tags, subtasks,
// notes), then the store is timed: a cold first fetch, a warm fetch, a fetch after one file changed, what stands
// below one reminder, completing one occurrence of a series, and the process's peak memory. Without arguments it
// runs itself for N = 1,000, 10,000 and 50,000 (one process each, so each peak is its own).
// Run as root it also drops the page cache and times the first fetch from a cold disk beside plain readers (8 and 32
// threads) reading the same files alone: the disk's own figure, which the store's should come close to.

#include "ReminderStoreBench.h"
#include "platform/calendarstore/EKEventStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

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

// Which of the given identifiers a file holds: how the lists learn whether an absent parent is still in the store.
qsizetype fetchHeld(EKEventStore &store, const QSet<QString> &identifiers)
{
    qsizetype count = -1;
    QEventLoop loop;
    store.fetchExistingIdentifiers(identifiers, [&](auto held) {
        count = held ? held->size() : -1;
        loop.quit();
    });
    loop.exec();
    return count;
}

EKReminderPtr reminderWithIdentifier(EKEventStore &store, const QString &uid)
{
    EKReminderPtr found;
    QEventLoop loop;
    store.fetchReminders(store.predicateForReminders(std::nullopt), [&](auto reminders) {
        for (const EKReminderPtr &reminder : reminders.value_or(QList<EKReminderPtr>()))
            if (reminder->calendarItemIdentifier() == uid)
                found = reminder;
        loop.quit();
    });
    loop.exec();
    return found;
}

double millis(QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Writes back and drops the page cache; false when that is not allowed (not root).
bool dropPageCache()
{
    ::sync();
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, "3\n", 2) == 2;
    ::close(fd);
    return ok;
}

// Lists the store's item files and reads each whole with `threads` readers; the number of bytes read.
qint64 readAllFiles(const QString &root, int threads)
{
    std::vector<QByteArray> paths;
    const QDir rootDir(root);
    for (const QString &list : rootDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString &name : QDir(root + u'/' + list).entryList({QStringLiteral("*.ics")}, QDir::Files))
            paths.push_back(QFile::encodeName(root + u'/' + list + u'/' + name));
    std::atomic<size_t> next = 0;
    std::atomic<qint64> total = 0;
    const auto run = [&] {
        char buffer[64 * 1024];
        for (size_t i = next++; i < paths.size(); i = next++) {
            const int fd = ::open(paths[i].constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
                total += got;
            ::close(fd);
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(run);
    for (std::thread &t : pool)
        t.join();
    return total;
}

template <typename Work>
double timed(const Work &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return millis(timer);
}

void printColdDisk(const QString &root, int n)
{
    // Best of five rounds, each timing the three after a drop of the page cache: a busy machine then slows all three
    // alike. The store is made and fetches within its time, and is destroyed after it.
    double readers8 = 1e9, readers32 = 1e9, store = 1e9;
    for (int round = 0; round < 5; ++round) {
        if (!dropPageCache()) {
            std::printf("N=%6d  cold disk: not measured (the page cache can only be dropped as root)\n", n);
            return;
        }
        readers8 = std::min(readers8, timed([&] { readAllFiles(root, 8); }));
        dropPageCache();
        readers32 = std::min(readers32, timed([&] { readAllFiles(root, 32); }));
        dropPageCache();
        std::unique_ptr<EKEventStore> fresh;
        store = std::min(store, timed([&] {
            fresh = std::make_unique<EKEventStore>(root);
            fetchAll(*fresh);
        }));
    }
    std::printf("N=%6d  cold disk: first fetch %7.1f ms  8 readers %7.1f ms  32 readers %7.1f ms"
                "  (fetch / faster readers %4.2f, aim at most 1.20)\n",
                n, store, readers8, readers32, store / std::min(readers8, readers32));
}

// A repeating reminder of list0: its VTODO's lines after the UID, joined by CRLF.
QByteArray seriesFile(const QByteArray &uid, const QByteArray &zones, const QByteArrayList &lines)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n" + zones + "BEGIN:VTODO\r\nUID:" + uid
        + "\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Series\r\n";
    for (const QByteArray &line : lines)
        text += line + "\r\n";
    return text + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

// `count` days in UTC from 100 days after 10 December 2026 on, every other day, at 08:00 (09:00 in Berlin).
QByteArray excludedMoments(int count)
{
    QByteArrayList days;
    for (int i = 0; i < count; ++i)
        days << QDate(2026, 12, 10).addDays(100 + 2 * i).toString(u"yyyyMMdd").toLatin1() + "T080000Z";
    return "EXDATE:" + days.join(',');
}

// Completing one occurrence of a repeating reminder: the completed copy written and the series moved on, its dates
// walked before and after (best of five; each round completes the next occurrence).
void printSeriesCompletion(const QString &root, int n)
{
    const QByteArray office = "BEGIN:VTIMEZONE\r\nTZID:Office\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
                              "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                              "END:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\n"
                              "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
                              "END:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
    const QByteArray berlin = "TZID=Europe/Berlin:20261210T090000";
    const struct
    {
        const char *name;
        QByteArray uid;
        QByteArray file;
    } series[] = {
        {"daily, 1000 dates", "SERIES-DAILY", seriesFile("SERIES-DAILY", {}, {"DTSTART;" + berlin, "DUE;" + berlin,
                                                             "RRULE:FREQ=DAILY;COUNT=1000"})},
        {"a start only", "SERIES-START", seriesFile("SERIES-START", {}, {"DTSTART:20261210T080000Z", "RRULE:FREQ=WEEKLY;BYDAY=MO,TH"})},
        {"500 excluded moments in UTC", "SERIES-UTC",
         seriesFile("SERIES-UTC", {}, {"DTSTART;" + berlin, "DUE:20261210T090000Z", "RRULE:FREQ=DAILY;COUNT=1000",
                                      excludedMoments(500)})},
        {"500 in UTC, the file's own zone", "SERIES-OWN",
         seriesFile("SERIES-OWN", office, {"DTSTART;TZID=Office:20261210T090000", "DUE;TZID=Office:20261210T090000",
                                          "RRULE:FREQ=DAILY;COUNT=1000", excludedMoments(500)})},
    };
    for (const auto &one : series) {
        QFile f(root + QStringLiteral("/list0/%1.ics").arg(QString::fromLatin1(one.uid.toLower())));
        f.open(QIODevice::WriteOnly);
        f.write(one.file);
    }
    EKEventStore store(root);
    std::printf("N=%6d  completing one occurrence of a series:", n);
    for (const auto &one : series) {
        const EKReminderPtr reminder = reminderWithIdentifier(store, QString::fromLatin1(one.uid));
        double best = 1e9;
        bool saved = true;
        for (int i = 0; i < 5; ++i) {
            reminder->setCompleted(true);
            best = std::min(best, timed([&] { saved = store.saveReminder(reminder, true) && saved; }));
        }
        std::printf("  %s %5.2f ms%s", one.name, best, saved ? "" : " (refused)");
    }
    std::printf("\n");
}

int runOne(int n)
{
    QTemporaryDir dir;
    benchgen::generate(dir.path(), n);
    printColdDisk(dir.path(), n);
    QElapsedTimer timer;
    // The cold first fetch of a fresh store with a warm page cache: best of three stores, since the machine may be
    // busy with other work.
    double coldMs = 1e9;
    qsizetype cold = -1;
    for (int i = 0; i < 3; ++i) {
        EKEventStore fresh(dir.path());
        timer.restart();
        cold = fetchAll(fresh);
        coldMs = std::min(coldMs, millis(timer));
    }
    EKEventStore store(dir.path());
    fetchAll(store);
    double warmMs = 1e9;
    for (int i = 0; i < 5; ++i) {
        timer.restart();
        fetchAll(store);
        warmMs = std::min(warmMs, millis(timer));
    }
    // A few absent parents asked of the store, nothing changed since (best of five).
    const QSet<QString> parents{QStringLiteral("BENCH-1"), QStringLiteral("BENCH-2"), QStringLiteral("NOT-THERE")};
    double heldMs = 1e9;
    for (int i = 0; i < 5; ++i) {
        timer.restart();
        fetchHeld(store, parents);
        heldMs = std::min(heldMs, millis(timer));
    }
    double changedMs = 1e9;
    double refreshMs = 1e9;
    double heldChangedMs = 1e9;
    for (int i = 0; i < 5; ++i) {
        QFile f(dir.path() + QStringLiteral("/list3/bench-3.ics"));
        f.open(QIODevice::WriteOnly);
        QRandomGenerator random(i);
        f.write(benchgen::reminderFile(3, random));
        f.close();
        timer.restart();
        fetchAll(store);
        changedMs = std::min(changedMs, millis(timer));
        // The refresh alone: what a fetch does beyond a warm one when one file changed.
        timer.restart();
        fetchHeld(store, parents);
        heldChangedMs = std::min(heldChangedMs, millis(timer));
    }
    refreshMs = std::max(0.0, changedMs - warmMs);
    // What stands below a reminder, as a right click, a completion or a removal asks it, of a reminder without
    // subtasks (most) and of a parent (best of five each; nothing changed since the last fetch).
    const auto timeBelow = [&](const QString &uid) {
        const EKReminderPtr reminder = reminderWithIdentifier(store, uid);
        double best = 1e9;
        for (int i = 0; i < 5; ++i) {
            timer.restart();
            store.remindersBelow(*reminder);
            best = std::min(best, millis(timer));
        }
        return best;
    };
    const double plainMs = timeBelow(QStringLiteral("BENCH-3"));
    const double parentMs = timeBelow(QStringLiteral("BENCH-8"));
    const qsizetype below = store.remindersBelow(*reminderWithIdentifier(store, QStringLiteral("BENCH-8")))
                                .value_or(QList<EKReminderPtr>())
                                .size();
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("N=%6d  fetched %6lld  cold %8.1f ms  warm %6.1f ms  after one change %6.1f ms"
                "  (one-file refresh %4.2f ms)  peak memory %6.1f MB\n",
                n, static_cast<long long>(cold), coldMs, warmMs, changedMs, refreshMs, usage.ru_maxrss / 1024.0);
    std::printf("N=%6d  held parents asked: %5.3f ms, after one change %5.3f ms\n", n, heldMs, heldChangedMs);
    std::printf("N=%6d  reminders below one without subtasks: %5.3f ms, below a parent: %5.3f ms (%lld found)\n", n,
                plainMs, parentMs, static_cast<long long>(below));
    printSeriesCompletion(dir.path(), n);
    return cold == n ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return benchgen::runEachSize(argc, argv, runOne, {"1000", "10000", "50000"});
}
