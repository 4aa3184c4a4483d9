// Figures of opening the popover with a click on the tray icon, on a private X server with a real tray, over a
// generated store of N reminders (default 10,000; parents with subtasks in their own lists, 20 tags, 10 lists): the
// time from the press on the icon to the popover drawn as it stays, for the first opening after the start (a second
// after the counter shows) and for openings after a file changed while the popover was closed (two seconds after the
// change). With several programs given (an older build beside this one) the runs alternate between them, so that a
// machine busy with other work weighs on each alike. Prints each program's medians, fastest and slowest.
//
// The time runs from just before xdotool is started to the first frame equal to the settled picture of the popover,
// so it holds xdotool's own start (printed apart, as the time of a mouse move alone), the same for every program.
//
//     bench_popoverclick [RUNS [N [PROGRAM...]]]     (defaults: 5 runs, N = 10,000, this build's nuvolet)

#include "TrayDesktop.h"

using namespace e2e;
using namespace traybench;

namespace {

xcb_window_t popoverOf(const X11 &x, qint64 pid)
{
    const QList<xcb_window_t> shown = x.shownTopLevels(pid);
    for (const xcb_window_t window : shown) {
        if (!shown.contains(x.transientFor(window)) && x.title(window) == u"Nuvolet")
            return window;
    }
    return 0;
}

// Clicks `at` and gives the time until the popover shows what it shows once settled; -1 if it never opens.
double timedClick(const X11 &x, qint64 pid, QPoint at)
{
    struct Frame
    {
        double ms;
        QImage image;
    };
    QList<Frame> frames;
    xdotool({u"mousemove"_qs, QString::number(at.x()), QString::number(at.y())});
    QElapsedTimer clock;
    clock.start();
    // The tray icon acts on the press; xdotool's whole click waits a while before the release.
    xdotool({u"mousedown"_qs, u"1"_qs});
    QElapsedTimer unchanged;
    while (clock.elapsed() < 10000) {
        const xcb_window_t popover = popoverOf(x, pid);
        const QImage shot = popover ? x.grab(x.geometry(popover)) : QImage();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (shot.isNull())
            continue;
        if (frames.isEmpty() || frames.last().image != shot) {
            frames.append({ms, shot});
            unchanged.start();
        } else if (unchanged.elapsed() >= 400) {
            break;
        }
    }
    xdotool({u"mouseup"_qs, u"1"_qs});
    if (frames.isEmpty())
        return -1;
    const QImage &settled = frames.last().image;
    for (const Frame &frame : std::as_const(frames)) {
        if (frame.image == settled)
            return frame.ms;
    }
    return -1;
}

void closePopover(const X11 &x, qint64 pid)
{
    xdotool({u"key"_qs, u"Escape"_qs});
    if (!QTest::qWaitFor([&] { return popoverOf(x, pid) == 0; }, 5000))
        std::fprintf(stderr, "bench_popoverclick: the popover stayed open\n");
}

// One reminder gets a new title, as another program writes it.
void changeFile(const UserFolders &user)
{
    const QString path = user.store() + u"/list0/bench-0.ics"_qs;
    QFile file(path);
    QByteArray text;
    if (file.open(QIODevice::ReadOnly))
        text = file.readAll();
    file.close();
    text.insert(text.indexOf("SUMMARY:") + 8, "x");
    UserFolders::writeFile(path + u".tmp"_qs, text);
    std::rename(QFile::encodeName(path + u".tmp"_qs).constData(), QFile::encodeName(path).constData());
}

struct Run
{
    double first = -1;
    QList<double> afterChange;
};

Run runOnce(const TrayDesktop &desktop, const QString &program)
{
    const X11 &x = desktop.x();
    std::unique_ptr<QProcess> process = desktop.startProgram(program);
    Run run;
    if (!process->waitForStarted())
        return run;
    const qint64 pid = process->processId();
    xcb_window_t icon = 0;
    const bool counted = QTest::qWaitFor(
        [&] {
            icon = x.embeddedWindow(desktop.trayPid(), pid);
            const QRect place = icon ? x.geometry(icon) : QRect();
            return place.isValid() && badgePixels(x.grab(place)) > 10;
        },
        20000);
    if (counted) {
        const QPoint at = x.geometry(icon).center();
        QTest::qWait(1000);
        run.first = timedClick(x, pid, at);
        for (int i = 0; i < 3; ++i) {
            closePopover(x, pid);
            QTest::qWait(1000);
            changeFile(desktop.user());
            QTest::qWait(2000);
            run.afterChange << timedClick(x, pid, at);
        }
    }
    stopProgram(process);
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Arguments arguments = Arguments::parse(5);
    const QStringList &programs = arguments.programs;
    TrayDesktop desktop;
    if (!desktop.start("bench_popoverclick", arguments.n, {"Xvfb", "trayer", "xdotool"}))
        return 1;
    qputenv("DISPLAY", desktop.display());

    QList<double> moves;
    for (int i = 0; i < 9; ++i) {
        QElapsedTimer clock;
        clock.start();
        xdotool({u"mousemove"_qs, u"10"_qs, u"500"_qs});
        moves << double(clock.nsecsElapsed()) / 1e6;
    }

    QList<QList<double>> firsts(programs.size());
    QList<QList<double>> afterChanges(programs.size());
    for (int r = 0; r < arguments.runs; ++r) {
        for (qsizetype p = 0; p < programs.size(); ++p) {
            const Run run = runOnce(desktop, programs[p]);
            firsts[p] << run.first;
            afterChanges[p] += run.afterChange;
        }
    }
    std::printf("N=%d  xdotool alone (a mouse move): median %.1f ms\n", arguments.n, median(moves));
    for (qsizetype p = 0; p < programs.size(); ++p) {
        QList<double> first = firsts[p];
        QList<double> after = afterChanges[p];
        std::sort(first.begin(), first.end());
        std::sort(after.begin(), after.end());
        std::printf("  %s\n    click to drawn, first opening after the start: median %6.1f ms (fastest %6.1f, slowest "
                    "%6.1f); after a file changed while closed: median %6.1f ms (fastest %6.1f, slowest %6.1f)\n",
                    qPrintable(programs[p]), median(first), first.first(), first.last(), median(after), after.first(),
                    after.last());
    }
    return 0;
}
