// Figures of a start: the time from starting the program to its counter drawn in the tray, over a generated store of
// N reminders (default 10,000; parents with subtasks in their own lists, 20 tags, 10 lists), on a private X server
// with a real tray. Each run starts the program anew and stops it once the counter shows; with several programs
// given (an older build beside this one) the runs alternate between them, so that a machine busy with other work
// weighs on each alike. Prints each program's median, fastest and slowest run, and the time to the icon itself.
//
//     bench_startup [RUNS [N [PROGRAM...]]]     (defaults: 9 runs, N = 10,000, this build's nuvolet)

#include "TrayDesktop.h"

using namespace e2e;
using namespace traybench;

namespace {

struct Run
{
    double iconMs = -1;
    double counterMs = -1;
};

Run startOnce(const TrayDesktop &desktop, const QString &program)
{
    const X11 &x = desktop.x();
    Run run;
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProcess> process = desktop.startProgram(program);
    if (process->waitForStarted()) {
        while (clock.elapsed() < 20000 && run.counterMs < 0) {
            const xcb_window_t icon = x.embeddedWindow(desktop.trayPid(), process->processId());
            const QRect place = icon ? x.geometry(icon) : QRect();
            const QImage shot = place.isValid() ? x.grab(place) : QImage();
            if (run.iconMs < 0 && !shot.isNull() && showsSomething(shot))
                run.iconMs = double(clock.nsecsElapsed()) / 1e6;
            if (!shot.isNull() && badgePixels(shot) > 10)
                run.counterMs = double(clock.nsecsElapsed()) / 1e6;
            else
                QTest::qWait(1);
        }
    }
    stopProgram(process);
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Arguments arguments = Arguments::parse(9);
    const QStringList &programs = arguments.programs;
    TrayDesktop desktop;
    if (!desktop.start("bench_startup", arguments.n, {"Xvfb", "trayer"}))
        return 1;

    QList<QList<double>> counters(programs.size());
    QList<QList<double>> icons(programs.size());
    for (int r = 0; r < arguments.runs; ++r) {
        for (qsizetype p = 0; p < programs.size(); ++p) {
            const Run run = startOnce(desktop, programs[p]);
            counters[p] << run.counterMs;
            icons[p] << run.iconMs;
        }
    }
    const double load = [] {
        QFile file(u"/proc/loadavg"_qs);
        return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1.0;
    }();
    for (qsizetype p = 0; p < programs.size(); ++p) {
        QList<double> sorted = counters[p];
        std::sort(sorted.begin(), sorted.end());
        std::printf("N=%d  %s\n  start to the counter drawn: median %6.1f ms (fastest %6.1f, slowest %6.1f); to the "
                    "icon %6.1f ms\n",
                    arguments.n, qPrintable(programs[p]), median(counters[p]), sorted.first(), sorted.last(),
                    median(icons[p]));
    }
    std::printf("load average at the end: %.1f\n", load);
    return 0;
}
