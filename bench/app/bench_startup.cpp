// Figures of a start: the time from starting the program to its counter drawn in the tray, over a generated store of
// N reminders (default 10,000; parents with subtasks in their own lists, 20 tags, 10 lists), on a private X server
// with a real tray. Each run starts the program anew and stops it once the counter shows; with several programs
// given (an older build beside this one) the runs alternate between them, so that a machine busy with other work
// weighs on each alike. Prints each program's median, fastest and slowest run, and the time to the icon itself.
//
//     bench_startup [RUNS [N [PROGRAM...]]]     (defaults: 9 runs, N = 10,000, this build's nuvolet)

#include "E2eDesktop.h"
#include "ReminderStoreBench.h"
#include "XvfbServer.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

using namespace e2e;

namespace {

struct Run
{
    double iconMs = -1;
    double counterMs = -1;
};

Run startOnce(const X11 &x, const QProcess &tray, const QString &program, const UserFolders &user,
              const QByteArray &display)
{
    auto process = std::make_unique<QProcess>();
    dieWithParent(*process);
    process->setProcessEnvironment(user.environment(display));
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardOutputFile(user.path(u"program.log"_qs));
    Run run;
    QElapsedTimer clock;
    clock.start();
    process->start(program, {u"--store"_qs, user.store(), u"--settings"_qs, user.settingsFile()});
    if (process->waitForStarted()) {
        while (clock.elapsed() < 20000 && run.counterMs < 0) {
            const xcb_window_t icon = x.embeddedWindow(tray.processId(), process->processId());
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

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const int runs = arguments.size() > 0 ? arguments[0].toInt() : 9;
    const int n = arguments.size() > 1 ? arguments[1].toInt() : 10000;
    QStringList programs = arguments.mid(2);
    if (programs.isEmpty())
        programs << QStringLiteral(NUVOLET_PROGRAM);
    if (const QString tool = missingTool({"Xvfb", "trayer"}); !tool.isEmpty()) {
        std::fprintf(stderr, "bench_startup: %s is not installed\n", qPrintable(tool));
        return 1;
    }

    XvfbServer server;
    X11 x(server.display());
    QProcess tray;
    if (!server.isRunning() || !x.isConnected() || !startTopRightTray(tray, server.display())) {
        std::fprintf(stderr, "bench_startup: no X server with a tray\n");
        return 1;
    }
    UserFolders user;
    benchgen::generate(user.store(), n, 20, {0, true});
    QTest::qWait(500);   // the tray settles before the first run

    QList<QList<double>> counters(programs.size());
    QList<QList<double>> icons(programs.size());
    for (int r = 0; r < runs; ++r) {
        for (qsizetype p = 0; p < programs.size(); ++p) {
            const Run run = startOnce(x, tray, programs[p], user, server.display());
            counters[p] << run.counterMs;
            icons[p] << run.iconMs;
        }
    }
    tray.kill();
    tray.waitForFinished();
    const double load = [] {
        QFile file(u"/proc/loadavg"_qs);
        return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1.0;
    }();
    for (qsizetype p = 0; p < programs.size(); ++p) {
        QList<double> sorted = counters[p];
        std::sort(sorted.begin(), sorted.end());
        std::printf("N=%d  %s\n  start to the counter drawn: median %6.1f ms (fastest %6.1f, slowest %6.1f); to the "
                    "icon %6.1f ms\n",
                    n, qPrintable(programs[p]), median(counters[p]), sorted.first(), sorted.last(), median(icons[p]));
    }
    std::printf("load average at the end: %.1f\n", load);
    return 0;
}
