// Figures of opening the popover as the tray icon's click opens it: the content made at the start inside the closed
// popover window, the reminders loaded, then the window shown until its first frame is painted. Over a generated
// store of N reminders (parents with subtasks in their own lists, 20 tags, 10 lists), optionally with big content at
// the head of the lists: a reminder whose title has 200,000 characters, one whose title has 1,000,000 (still under
// the 1 MiB the store reads) and one with 20,000 tags. Prints the first opening, a click a moment after the load (and
// the longest time the program was held meanwhile) or at once; the median of later openings; and the median of
// first openings after a file changed while the popover was closed (the change loaded, then a second's wait before
// the click). Wall times and the main thread's processor time, on the offscreen platform; never a test.
//
//     bench_popoveropen [N [big [click [rounds]]]]
//         big: 0 none, 1 the 200,000-character title and the 20,000 tags, 2 all three; click: milliseconds from the
//         load to the first click (default 1000); rounds of later openings and of changes (default 9). Without
//         arguments: N = 10,000, each kind of content with the click 1 s after the load and at once, each in a
//         process of its own.

#include "Callgrind.h"
#include "ReminderStoreBench.h"
#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "data/UserPreferences.h"
#include "platform/desktop/Popover.h"
#include "platform/foundation/UserDefaults.h"
#include "popover/ContentView.h"
#include "popover/ReminderListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// A reminder at the head of the upcoming section and of its list: overdue since long ago, first in the list's order.
QByteArray bigReminder(const QByteArray &uid, const QByteArray &title, const QByteArray &categories)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VTODO\r\nUID:" + uid
                      + "\r\nDTSTAMP:20240301T100000Z\r\nLAST-MODIFIED:20240301T100000Z\r\nSUMMARY:" + title
                      + "\r\nDUE;VALUE=DATE:20200101\r\nX-APPLE-SORT-ORDER:-1\r\n";
    if (!categories.isEmpty())
        text += "CATEGORIES:" + categories + "\r\n";
    return text + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

QByteArray words(int length)
{
    QByteArray text;
    text.reserve(length);
    static const char *const list[] = {"call", "the", "bank", "about", "https://example.org/a", "mortgage", "review"};
    for (int w = 0; text.size() < length; ++w) {
        if (!text.isEmpty())
            text += ' ';
        text += list[w % std::size(list)];
    }
    text.truncate(length);
    return text;
}

void addBigContent(const QString &root, int big)
{
    const auto write = [&root](const QString &name, const QByteArray &content) {
        QFile file(root + QStringLiteral("/list0/") + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    };
    if (big >= 1) {
        write(QStringLiteral("big-title.ics"), bigReminder("BIG-TITLE", words(200'000), {}));
        QByteArray tags;
        for (int i = 0; i < 20'000; ++i)
            tags += (i ? "," : "") + QByteArray("tag-") + QByteArray::number(i);
        write(QStringLiteral("big-tags.ics"), bigReminder("BIG-TAGS", "Twenty thousand tags", tags));
    }
    if (big >= 2)
        write(QStringLiteral("huge-title.ics"), bigReminder("HUGE-TITLE", words(1'000'000), {}));
}

void waitForReload(RemindersData &data)
{
    QEventLoop loop;
    QObject::connect(&data, &RemindersData::updateFinished, &loop, &QEventLoop::quit);
    loop.exec();
}

// The event loop left to run for a while, as the program runs between the user's actions.
void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The event loop left to run for a while, as the program runs between the user's actions; gives the longest time it
// was held by one piece of work meanwhile.
double idleWatchingStalls(int ms)
{
    QEventLoop loop;
    QTimer tick;
    QElapsedTimer sinceTick;
    double longest = 0;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    tick.start(1);
    sinceTick.start();
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return longest;
}

// Tells when the popover's content has been painted.
class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Opening
{
    double wallMs = 0;
    double cpuMs = 0;   // of the main thread, which a machine busy with other work changes less
};

// From the click's toggle to the end of the first frame painted.
Opening timedOpening(Popover &popover, PaintWatch &watch, const char *label)
{
    watch.painted = false;
    const double cpuStart = threadCpuMs();
    bench::callgrindZeroStats();
    QElapsedTimer timer;
    timer.start();
    popover.show(QRect(1000, 0, 24, 24));
    while (!watch.painted && timer.elapsed() < 600'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const Opening opening{double(timer.nsecsElapsed()) / 1e6, threadCpuMs() - cpuStart};
    bench::callgrindDumpStatsAt(label);
    return opening;
}

void close(Popover &popover)
{
    popover.performClose();
    QCoreApplication::processEvents();
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values[values.size() / 2];
}

int runOne(int n, int big, int clickAfterMs, int rounds)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/store");
    benchgen::generate(root, n, 20, {0, true});
    addBigContent(root, big);
    UserDefaults::setStandardFilePath(dir.filePath(QStringLiteral("settings.json")));
    UserPreferences::resetSharedForTesting();
    RemindersService service(std::make_unique<EKEventStore>(root));

    Popover popover;
    popover.setContentSize(
        QSize(int(UserPreferences::defaultPopoverWidth), int(UserPreferences::defaultPopoverHeight)));
    auto *view = new ContentView(nullptr, &popover, &service);
    popover.setContentWidget(view);
    PaintWatch watch;
    view->installEventFilter(&watch);
    waitForReload(view->remindersData());
    const double stallMs = clickAfterMs > 0 ? idleWatchingStalls(clickAfterMs) : 0.0;

    const Opening first = timedOpening(popover, watch, "first opening");
    // The big content must be on the first screen, or the figures say nothing of it.
    for (const char *id : {"BIG-TITLE", "BIG-TAGS", "HUGE-TITLE"}) {
        if (big >= (QByteArrayView(id) == "HUGE-TITLE" ? 2 : 1) && !view->listView()->rowOf(QString::fromLatin1(id))) {
            std::fprintf(stderr, "bench_popoveropen: %s is not on the first screen\n", id);
            return 1;
        }
    }
    close(popover);
    QList<double> later;
    for (int i = 0; i < rounds; ++i) {
        idle(50);
        later << timedOpening(popover, watch, "later opening").wallMs;
        close(popover);
    }
    QList<double> afterChange;
    QList<double> afterChangeCpu;
    for (int i = 0; i < rounds; ++i) {
        // One reminder of the first list gets a new title while the popover is closed.
        QFile file(root + QStringLiteral("/list0/bench-0.ics"));
        QByteArray text;
        if (file.open(QIODevice::ReadOnly))
            text = file.readAll();
        file.close();
        text.insert(text.indexOf("SUMMARY:") + 8, "x");
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        file.close();
        waitForReload(view->remindersData());
        idle(1000);
        const Opening opening = timedOpening(popover, watch, "opening after a change");
        afterChange << opening.wallMs;
        afterChangeCpu << opening.cpuMs;
        close(popover);
    }
    std::printf("N=%d  big content %d  click %4d ms after the load (longest stall before it %7.1f ms):  first opening "
                "%8.1f ms (main thread %8.1f ms)  later openings median %6.1f ms  first opening after a change "
                "median %6.1f ms (main thread %6.1f ms; min %6.1f, max %6.1f)\n",
                n, big, clickAfterMs, stallMs, first.wallMs, first.cpuMs, median(later), median(afterChange),
                median(afterChangeCpu), *std::min_element(afterChange.begin(), afterChange.end()),
                *std::max_element(afterChange.begin(), afterChange.end()));
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    if (argc > 1) {
        const auto number = [&](int i, int fallback) { return argc > i ? QByteArray(argv[i]).toInt() : fallback; };
        return runOne(number(1, 10000), number(2, 0), number(3, 1000), std::max(1, number(4, 9)));
    }
    // Each case in a process of its own, so that no cache of an earlier one helps it.
    int status = 0;
    for (const char *big : {"0", "1", "2"}) {
        for (const char *clickAfter : {"1000", "0"}) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("10000"), QString::fromLatin1(big),
                                                                 QString::fromLatin1(clickAfter)});
            child.waitForFinished(-1);
            status |= child.exitCode();
        }
    }
    return status;
}
