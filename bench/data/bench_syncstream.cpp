// Figures of a sync writing into the store while the program shows it: into a store of 1,000 reminders, a stream of
// 200 reminder files written 45 ms apart, then 1,000 written 10 ms apart (a long sync), each file as sync tools write
// them (a temporary file renamed into place), from a thread of its own. For each: the time from the first file to the
// first change of the lists that shows one and to the first new count of the counter, how many changes of the lists
// and of the counter came while the files were written and after, and the time from the last file to the change that
// shows them all.

#include "ReminderStoreBench.h"
#include "data/MenuBarSink.h"
#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "data/UserPreferences.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

class CountingMenuBar : public MenuBarSink
{
public:
    void setCurrentMenuBarCount(int value) override
    {
        if (value != count && onNewCount)
            onNewCount(value);
        count = value;
    }
    void setCurrentReminderPreview(const std::optional<QString> &) override {}
    void updateMenuBarTitle() override {}
    void updateMenuBarIcon() override {}
    int count = -1;
    std::function<void(int)> onNewCount;
};

// When a change came (in ms since the first file was written) and whether the writing still went on.
struct Change
{
    double at;
    bool whileWriting;
};

void measureStream(const QString &root, int files, int spacingMs)
{
    RemindersService service(std::make_unique<EKEventStore>(root));
    CountingMenuBar menuBar;
    RemindersData data(&menuBar, &service);
    {
        QEventLoop loop;
        QObject::connect(&data, &RemindersData::updateFinished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const int countBefore = menuBar.count;

    QElapsedTimer clock;
    std::atomic<qint64> firstWrittenNs = -1;
    std::atomic<qint64> lastWrittenNs = -1;
    std::atomic<bool> writing = true;
    const int shownBefore = [&] {
        int shown = 0;
        for (const CalendarReminderList &list : data.filteredCalendarReminderLists())
            shown += int(list.reminders.size());
        return shown;
    }();
    clock.start();
    std::thread writer([&] {
        for (int i = 0; i < files; ++i) {
            const QString name = QStringLiteral("sync-%1-%2.ics").arg(files).arg(i);
            const QString dir = root + QStringLiteral("/list%1").arg(i % 10);
            QFile file(dir + u"/." + name + u".tmp");
            if (file.open(QIODevice::WriteOnly)) {
                QRandomGenerator random(static_cast<quint32>(i));
                QByteArray text = benchgen::reminderFile(1000000 + files * 10 + i, random, 0, {0});
                text.replace("STATUS:COMPLETED\r\nCOMPLETED:20240302T100000Z\r\n", "");   // all of them open
                file.write(text);
                file.close();
                file.rename(dir + u'/' + name);
            }
            lastWrittenNs = clock.nsecsElapsed();
            if (i == 0)
                firstWrittenNs = lastWrittenNs.load();
            std::this_thread::sleep_for(std::chrono::milliseconds(spacingMs));
        }
        writing = false;
    });

    QList<Change> listChanges;
    QList<Change> countChanges;
    double allShownAt = -1;
    const auto sinceFirst = [&] { return double(clock.nsecsElapsed() - firstWrittenNs.load()) / 1e6; };
    QObject::connect(&data, &RemindersData::filteredCalendarReminderListsChanged, [&] {
        int shown = 0;
        for (const CalendarReminderList &list : data.filteredCalendarReminderLists())
            shown += int(list.reminders.size());
        if (shown > shownBefore)
            listChanges.append({sinceFirst(), writing.load()});
        if (shown >= shownBefore + files && allShownAt < 0 && !writing)
            allShownAt = double(clock.nsecsElapsed() - lastWrittenNs.load()) / 1e6;
    });
    menuBar.onNewCount = [&](int) { countChanges.append({sinceFirst(), writing.load()}); };
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (writing)
            return;
        const bool allShown = allShownAt >= 0 && menuBar.count == countBefore + files;
        if (allShown || double(clock.nsecsElapsed() - lastWrittenNs.load()) / 1e6 > 20000)
            loop.quit();
    });
    check.start(20);
    loop.exec();
    writer.join();

    const auto during = [](const QList<Change> &changes) {
        return std::count_if(changes.cbegin(), changes.cend(), [](const Change &c) { return c.whileWriting; });
    };
    std::printf("%4d files %2d ms apart (%5.1f s of writing): first list change %6.0f ms after the first file, first "
                "new count %6.0f ms; list changes %2lld while writing, %lld after; counter changes %2lld while "
                "writing, %lld after; all shown %5.0f ms after the last file\n",
                files, spacingMs, double(lastWrittenNs - firstWrittenNs) / 1e9,
                listChanges.isEmpty() ? -1.0 : listChanges.first().at,
                countChanges.isEmpty() ? -1.0 : countChanges.first().at, static_cast<long long>(during(listChanges)),
                static_cast<long long>(listChanges.size() - during(listChanges)),
                static_cast<long long>(during(countChanges)),
                static_cast<long long>(countChanges.size() - during(countChanges)), allShownAt);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    UserDefaults::setStandardFilePath(dir.filePath(QStringLiteral("settings.json")));
    UserPreferences::resetSharedForTesting();
    UserPreferences::shared().setMenuBarCounterType(NvlMenuBarCounterType::allReminders);
    const QString root = dir.path() + QStringLiteral("/store");
    benchgen::generate(root, 1000, 20, {0, true});
    measureStream(root, 200, 45);
    measureStream(root, 1000, 10);
    return 0;
}
