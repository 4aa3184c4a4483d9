// Figures of the calendar store: a generator writes N reminders in 10 lists (due dates, alarms, tags, subtasks,
// notes), then the store is timed: a cold first fetch, a warm fetch, a fetch after one file changed, and the
// process's peak memory. Without arguments it runs itself for N = 1,000, 10,000 and 50,000 (one process each, so each
// peak is its own).

#include "ReminderStoreBench.h"
#include "platform/calendarstore/EKEventStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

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

double millis(QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

int runOne(int n)
{
    QTemporaryDir dir;
    benchgen::generate(dir.path(), n);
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
    double changedMs = 1e9;
    double refreshMs = 1e9;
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
    return benchgen::runEachSize(argc, argv, runOne, {"1000", "10000", "50000"});
}
