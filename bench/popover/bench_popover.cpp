// Figures of the popover's content over a generated store of N reminders in 10 lists (subtasks, tags, due dates):
// the first screen of rows once the data is loaded (building the sections and the visible rows, laying them out
// and painting them), and the same after one reminder changed on disk and the data reloaded (the reload itself is
// printed apart), then scrolling through the list by wheel steps and by jumps of the scroll bar's thumb, with the
// process's peak memory. Without arguments it runs itself for N = 1,000 and 10,000.

#include "ReminderStoreBench.h"
#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "data/UserPreferences.h"
#include "platform/foundation/UserDefaults.h"
#include "popover/ContentView.h"
#include "popover/ReminderListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

double waitForReload(RemindersData &data, bool start)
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

// Builds the content from the loaded data and paints it once, as the first frame on screen.
double timedScreen(ContentView &view)
{
    QElapsedTimer timer;
    timer.start();
    view.rebuildNow();
    view.show();
    const QPixmap frame = view.grab();
    Q_UNUSED(frame);
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(QList<double> costs)
{
    std::sort(costs.begin(), costs.end());
    return costs.isEmpty() ? 0.0 : costs[costs.size() / 2];
}

// One scroll event handled, with what it leaves for the event loop (layout, painting, widgets deleted).
template <typename F>
double timedScroll(F scroll)
{
    QElapsedTimer timer;
    timer.start();
    scroll();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return double(timer.nsecsElapsed()) / 1e6;
}

int runOne(int n)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/store");
    benchgen::generate(root, n);
    UserDefaults::setStandardFilePath(dir.filePath(QStringLiteral("settings.json")));
    UserPreferences::resetSharedForTesting();
    RemindersService service(std::make_unique<EKEventStore>(root));

    ContentView view(nullptr, nullptr, &service);
    view.resize(340, 600);
    const double loadMs = waitForReload(view.remindersData(), false);
    const double firstMs = timedScreen(view);
    const qsizetype entries = view.listView()->entries().size();
    const qsizetype built = view.listView()->builtCount();

    QList<double> reloads;
    QList<double> rebuilds;
    for (int i = 0; i < 15; ++i) {
        // One reminder of the first list gets a new title.
        QFile file(root + QStringLiteral("/list0/bench-0.ics"));
        QByteArray text;
        if (file.open(QIODevice::ReadOnly))
            text = file.readAll();
        file.close();
        const qsizetype at = text.indexOf("SUMMARY:");
        text.insert(at + 8, "x");
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        file.close();
        reloads << waitForReload(view.remindersData(), true);
        rebuilds << timedScreen(view);
    }
    std::sort(reloads.begin(), reloads.end());
    std::sort(rebuilds.begin(), rebuilds.end());

    // Down the list a wheel step (three lines) at a time, most of them within the built rows; then the thumb
    // dragged to 50 places spread over the list and back, each one building the rows there.
    ReminderListView *list = view.listView();
    QScrollBar *bar = list->verticalScrollBar();
    bar->setValue(0);
    QCoreApplication::processEvents();
    QList<double> wheelSteps;
    for (int i = 0; i < 300; ++i) {
        wheelSteps << timedScroll([list] {
            const QPointF at(list->viewport()->rect().center());
            QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(list->viewport(), &wheel);
        });
    }
    QList<double> jumps;
    for (int i = 0; i < 50; ++i) {
        const int place = int(qint64(bar->maximum()) * ((i * 37) % 50) / 49);
        jumps << timedScroll([bar, place] { bar->setValue(place); });
    }
    double wheelTotal = 0.0;
    for (double cost : std::as_const(wheelSteps))
        wheelTotal += cost;

    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("N=%6d  list entries %6lld  built %3lld  data load %7.1f ms  first screen %6.1f ms"
                "  after one change: reload median %6.1f ms, screen median %5.1f ms (min %5.1f, max %5.1f)"
                "  scrolling: wheel step median %5.2f ms (mean %5.2f), thumb jump median %5.1f ms"
                "  peak memory %6.1f MB\n",
                n, static_cast<long long>(entries), static_cast<long long>(built), loadMs, firstMs,
                reloads[reloads.size() / 2], rebuilds[rebuilds.size() / 2], rebuilds.first(), rebuilds.last(),
                median(wheelSteps), wheelTotal / double(wheelSteps.size()), median(jumps), usage.ru_maxrss / 1024.0);
    std::fflush(stdout);
    return built > 0 && built < entries ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    return benchgen::runEachSize(argc, argv, runOne, {"1000", "10000"});
}
