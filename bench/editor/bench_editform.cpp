// Prints how long the edit form takes to open on a stored reminder with 10, 500 and 5,000 tags: the form made,
// shown at the popover's default size on the offscreen platform, and the events that follow run (layout and
// painting), with the memory the process holds at its peak after each size. Never a test.
#include "EditFormBench.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int rounds = 5;

// The process's peak resident memory in MB.
double peakResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

EKReminderPtr storedReminderWithTags(RemindersService &service, const QString &root, int count)
{
    QByteArray categories = "CATEGORIES:";
    for (int i = 0; i < count; ++i)
        categories += (i ? "," : "") + QByteArray("tag") + QByteArray::number(i);
    const EKReminderPtr reminder = benchform::storedReminder(service, root, "SUMMARY:Many tags\r\n" + categories + "\r\n");
    if (reminder->tags().size() != count)
        std::abort();
    return reminder;
}

// Milliseconds from making the form to the end of the events its showing leaves behind.
double openForm(const EKReminderPtr &reminder, RemindersService &service)
{
    QElapsedTimer timer;
    timer.start();
    const std::unique_ptr<ReminderEditView> form = benchform::shownForm(reminder, service);
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    UserDefaults::setStandardFilePath(dir.filePath(QStringLiteral("settings.json")));

    std::printf("Opening the edit form of a reminder with many tags, median of %d openings\n\n", rounds);
    std::printf("%-8s %12s %16s\n", "tags", "median", "peak memory");
    for (int count : {10, 500, 5000}) {
        const QString root = dir.filePath(QStringLiteral("store%1").arg(count));
        RemindersService service(std::make_unique<EKEventStore>(root));
        const EKReminderPtr reminder = storedReminderWithTags(service, root, count);
        std::vector<double> costs;
        for (int round = 0; round < rounds; ++round)
            costs.push_back(openForm(reminder, service));
        std::nth_element(costs.begin(), costs.begin() + rounds / 2, costs.end());
        std::printf("%-8d %9.1f ms %13.0f MB\n", count, costs[rounds / 2], peakResidentMegabytes());
    }
    return 0;
}
