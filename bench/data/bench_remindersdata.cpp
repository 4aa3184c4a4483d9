// Figures of the popover's data: one full reload of RemindersData (lists, tags, list sections, upcoming, tag
// sections, counter, preview) over a generated store of N reminders in 10 lists with 50 tags, once without subtasks,
// once with 1,000 parents (a tenth of the store at most) whose subtasks stand in their parents' lists, and once with
// every tenth reminder a subtask of one in another list (each list section then asks the store for them), in every
// sorting setting (due first on and off, flag and priority on and off, each order). Prints the first reload (which
// parses every file), then per setting the median of further reloads, and the process's peak memory. Without
// arguments it runs itself for N = 1,000, 10,000 and 50,000 (one process each, so each peak is its own).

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

const char *orderName(NvlSortingOrder order)
{
    switch (order) {
    case NvlSortingOrder::defaultOrder: return "list order";
    case NvlSortingOrder::newestFirst: return "newest first";
    case NvlSortingOrder::oldestFirst: return "oldest first";
    }
    return "";
}

void measureStore(int n, int parents, const QString &root)
{
    benchgen::generate(root, n, 50, {parents});
    const QByteArray subtasks = parents < 0 ? QByteArray("parents elsewhere") : "parents " + QByteArray::number(parents);
    RemindersService service(std::make_unique<EKEventStore>(root));
    UserPreferences &preferences = UserPreferences::shared();
    preferences.setShowRemindersWithDueDateOnTop(false);
    preferences.setSortRemindersByFlagAndPriority(false);
    preferences.setReminderSortingOrder(NvlSortingOrder::defaultOrder);

    RemindersData data(nullptr, &service);
    const double firstMs = timedReload(data, false);   // the reload the store starts by itself
    qsizetype shown = 0;
    for (const CalendarReminderList &list : data.filteredCalendarReminderLists())
        shown += list.reminders.size();
    std::printf("N=%6d  %-17s  lists %lld  tags %lld  top-level rows %6lld  upcoming %5lld  first reload %7.1f ms\n",
                n, subtasks.constData(), static_cast<long long>(data.availableCalendars().size()),
                static_cast<long long>(data.availableTags().size()), static_cast<long long>(shown),
                static_cast<long long>(data.upcomingReminders().size()), firstMs);

    const int runs = n >= 50000 ? 5 : 11;
    for (const bool dueFirst : {false, true}) {
        for (const bool flagAndPriority : {false, true}) {
            for (const NvlSortingOrder order :
                 {NvlSortingOrder::defaultOrder, NvlSortingOrder::newestFirst, NvlSortingOrder::oldestFirst}) {
                preferences.setShowRemindersWithDueDateOnTop(dueFirst);
                preferences.setSortRemindersByFlagAndPriority(flagAndPriority);
                preferences.setReminderSortingOrder(order);
                timedReload(data, true);   // also lets the reloads the settings started run out
                QList<double> times;
                for (int i = 0; i < runs; ++i)
                    times.append(timedReload(data, true));
                std::sort(times.begin(), times.end());
                std::printf("  due first %-3s  flag and priority %-3s  %-12s  reload median %7.1f ms (min %7.1f, max "
                            "%7.1f)\n",
                            dueFirst ? "on" : "off", flagAndPriority ? "on" : "off", orderName(order),
                            times[times.size() / 2], times.first(), times.last());
            }
        }
    }
}

int runOne(int n)
{
    QTemporaryDir dir;
    UserDefaults::setStandardFilePath(dir.filePath(QStringLiteral("settings.json")));
    UserPreferences::resetSharedForTesting();
    measureStore(n, 0, dir.path() + QStringLiteral("/flat"));
    measureStore(n, 1000, dir.path() + QStringLiteral("/parents"));
    measureStore(n, -1, dir.path() + QStringLiteral("/elsewhere"));
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("N=%6d  peak memory %6.1f MB\n\n", n, usage.ru_maxrss / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return benchgen::runEachSize(argc, argv, runOne, {"1000", "10000", "50000"});
}
