// Figures of the popover's data: one full reload of RemindersData (lists, tags, list sections, upcoming, tag
// sections, counter, preview) over a generated store of N reminders in 10 lists with 50 tags, default settings.
// Prints the first reload (which parses every file), the median of 15 further reloads, and the process's peak
// memory. Without arguments it runs itself for N = 1,000 and 10,000 (one process each, so each peak is its own).

#include "ReminderStoreBench.h"
#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "data/UserPreferences.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

double timedReload(RemindersData &data, bool start)
{
    QEventLoop loop;
    QObject::connect(&data, &RemindersData::updateFinished, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    if (start)
        data.update();
    loop.exec();
    return double(timer.nsecsElapsed()) / 1e6;
}

int runOne(int n)
{
    QTemporaryDir dir;
    benchgen::generate(dir.path() + QStringLiteral("/store"), n, 50);
    UserDefaults::setStandardFilePath(dir.filePath(QStringLiteral("settings.json")));
    UserPreferences::resetSharedForTesting();
    RemindersService service(std::make_unique<EKEventStore>(dir.path() + QStringLiteral("/store")));

    RemindersData data(nullptr, &service);
    const double firstMs = timedReload(data, false);   // the reload the store starts by itself
    QList<double> times;
    for (int i = 0; i < 15; ++i)
        times.append(timedReload(data, true));
    std::sort(times.begin(), times.end());

    qsizetype shown = 0;
    for (const CalendarReminderList &list : data.filteredCalendarReminderLists())
        shown += list.reminders.size();
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("N=%6d  lists %lld  tags %lld  top-level rows %6lld  upcoming %5lld  first reload %7.1f ms"
                "  reload median %6.1f ms (min %6.1f, max %6.1f)  peak memory %6.1f MB\n",
                n, static_cast<long long>(data.availableCalendars().size()),
                static_cast<long long>(data.availableTags().size()), static_cast<long long>(shown),
                static_cast<long long>(data.upcomingReminders().size()), firstMs, times[times.size() / 2],
                times.first(), times.last(), usage.ru_maxrss / 1024.0);
    return data.availableCalendars().size() == 10 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return benchgen::runEachSize(argc, argv, runOne, {"1000", "10000"});
}
