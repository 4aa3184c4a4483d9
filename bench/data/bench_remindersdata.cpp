// Figures of the popover's data: one full reload of RemindersData (lists, tags, list sections, upcoming, tag
// sections, counter, preview) over generated stores of N reminders in 10 lists, in every sorting setting (due first
// on and off, flag and priority on and off, each order). The stores: "families", as people break tasks down (8.5% of
// the reminders are parents with one or two subtasks each in their own list, 14.5% subtasks) with 20 tags; "flat",
// without subtasks, with 50 tags; "parents", with 1,000 parents (a tenth of the store at most) whose subtasks stand in
// their parents' lists; "elsewhere", with every tenth reminder a subtask of one in another list. Prints the first
// reload (which parses every file), then per setting the median of further reloads, the median of the reload the
// user asks for (the store's folder opened anew), and the process's peak memory.
// Without arguments it runs itself for N = 1,000, 10,000 and 50,000 (one process each, so each peak is its own);
// `bench_remindersdata N STORE` measures one store of one size.

#include "Callgrind.h"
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

double cpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The wall time of one reload, and the processor time of all the process's threads meanwhile (which a machine busy
// with other work changes less).
struct Timing
{
    double wallMs;
    double cpuMs;
};

Timing timedReload(RemindersData &data, bool start)
{
    QEventLoop loop;
    QObject::connect(&data, &RemindersData::updateFinished, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    const double cpuStart = cpuMilliseconds();
    timer.start();
    if (start)
        data.update();
    loop.exec();
    return {double(timer.nsecsElapsed()) / 1e6, cpuMilliseconds() - cpuStart};
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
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

struct Store
{
    const char *name;
    int tags;
    benchgen::Subtasks subtasks;
};

const Store stores[] = {
    {"families", 20, {0, true}},
    {"flat", 50, {0}},
    {"parents", 50, {1000}},
    {"elsewhere", 50, {-1}},
};

void measureStore(int n, const Store &store, const QString &root)
{
    benchgen::generate(root, n, store.tags, store.subtasks);
    RemindersService service(std::make_unique<EKEventStore>(root));
    UserPreferences &preferences = UserPreferences::shared();
    preferences.setShowRemindersWithDueDateOnTop(false);
    preferences.setSortRemindersByFlagAndPriority(false);
    preferences.setReminderSortingOrder(NvlSortingOrder::defaultOrder);

    RemindersData data(nullptr, &service);
    const double firstMs = timedReload(data, false).wallMs;   // the reload the store starts by itself
    qsizetype shown = 0;
    for (const CalendarReminderList &list : data.filteredCalendarReminderLists())
        shown += list.reminders.size();
    std::printf("N=%6d  %-9s  lists %lld  tags %lld  top-level rows %6lld  upcoming %5lld  first reload %7.1f ms\n",
                n, store.name, static_cast<long long>(data.availableCalendars().size()),
                static_cast<long long>(data.availableTags().size()), static_cast<long long>(shown),
                static_cast<long long>(data.upcomingReminders().size()), firstMs);

    QList<double> allTimes;
    QList<double> allCpuTimes;
    const int runs = bench::runningOnValgrind() ? 3 : n >= 50000 ? 5 : 11;
    for (const bool dueFirst : {false, true}) {
        for (const bool flagAndPriority : {false, true}) {
            for (const NvlSortingOrder order :
                 {NvlSortingOrder::defaultOrder, NvlSortingOrder::newestFirst, NvlSortingOrder::oldestFirst}) {
                preferences.setShowRemindersWithDueDateOnTop(dueFirst);
                preferences.setSortRemindersByFlagAndPriority(flagAndPriority);
                preferences.setReminderSortingOrder(order);
                timedReload(data, true);   // also lets the reloads the settings started run out
                QList<double> times;
                QList<double> cpuTimes;
                bench::callgrindZeroStats();
                for (int i = 0; i < runs; ++i) {
                    const Timing timing = timedReload(data, true);
                    times.append(timing.wallMs);
                    cpuTimes.append(timing.cpuMs);
                }
                bench::callgrindDumpStatsAt(QByteArray(QByteArray(store.name) + (dueFirst ? " due" : "") +
                                                       (flagAndPriority ? " flag" : "") + ' ' + orderName(order))
                                                .constData());
                std::sort(times.begin(), times.end());
                allTimes += times;
                allCpuTimes += cpuTimes;
                std::printf("  due first %-3s  flag and priority %-3s  %-12s  reload median %7.1f ms (min %7.1f, max "
                            "%7.1f), processor %7.1f ms\n",
                            dueFirst ? "on" : "off", flagAndPriority ? "on" : "off", orderName(order),
                            times[times.size() / 2], times.first(), times.last(), median(cpuTimes));
            }
        }
    }
    std::printf("  every setting  reload median %7.1f ms, processor %7.1f ms\n", median(allTimes),
                median(allCpuTimes));

    // The reload the user asks for opens the store's folder again first: every folder is read and every file looked
    // at anew, none parsed again.
    QList<double> reopened;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        service.eventStore().reopen();
        timedReload(data, true);
        reopened.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("  asked for, the folder opened anew  reload median %7.1f ms\n", median(reopened));
}

QByteArray chosenStore;

int runOne(int n)
{
    QTemporaryDir dir;
    UserDefaults::setStandardFilePath(dir.filePath(QStringLiteral("settings.json")));
    UserPreferences::resetSharedForTesting();
    for (const Store &store : stores)
        if (chosenStore.isEmpty() || chosenStore == store.name)
            measureStore(n, store, dir.path() + u'/' + QString::fromLatin1(store.name));
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("N=%6d  peak memory %6.1f MB\n\n", n, usage.ru_maxrss / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 2)
        chosenStore = argv[2];
    return benchgen::runEachSize(argc, argv, runOne, {"1000", "10000", "50000"});
}
