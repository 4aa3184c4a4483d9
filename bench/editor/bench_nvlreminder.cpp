// Prints the median cost of one title update of the editor's working copy (every smart-typing rule over the whole
// title) for titles of 20, 80 and 300 characters, without and with recognised words. Never a test.
//
// Without TZ in the environment, the C library reads /etc/localtime's status again at every local-time conversion,
// and the date recogniser makes several per phrase; the table is printed once as the environment is and once with
// TZ naming that same file, which the library then reads only once.
#include "BenchSupport.h"
#include "editor/NvlReminder.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

const QString recognisedWords = QStringLiteral("tomorrow at 5pm !! @work #home !f");

void setUpParsers()
{
    QList<EKCalendarPtr> lists;
    for (const char *name : {"Work", "Home", "Groceries", "Family", "Side project"}) {
        const QString title = QString::fromLatin1(name);
        auto list = std::make_shared<EKCalendar>(title, std::weak_ptr<nvl::calendarstore::VdirIndex>());
        list->update(title, EKCalendar::defaultColor(), std::nullopt);
        lists.append(list);
    }
    CalendarParser::updateShared(lists);
    for (int i = 0; i < 50; ++i)
        TagParser::shared().knownTags.append(Tag::fromName(QStringLiteral("tag%1").arg(i)));
}

void printTable()
{
    std::printf("%-8s %-26s %12s\n", "length", "title", "per update");
    for (int length : {20, 80, 300}) {
        for (const QString &phrase : {QString(), recognisedWords}) {
            // At 20 characters the recognised words are the whole title.
            const QString title = phrase.isEmpty() || length > phrase.size() ? bench::title(length, phrase)
                                                                              : phrase.left(length);
            const QString typed = title + u'x'; // alternately a key typed and deleted
            NvlReminder reminder;
            bool odd = false;
            const double ns = bench::medianNanoseconds([&] { reminder.setTitle((odd = !odd) ? typed : title); });
            std::printf("%-8d %-26s %9.2f us\n", int(title.size()),
                        phrase.isEmpty() ? "without recognised words" : "with recognised words", ns / 1000.0);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir settings;
    UserDefaults::setStandardFilePath(settings.filePath(QStringLiteral("settings.json")));
    ManualClock clock(QDateTime(QDate(2025, 6, 11), QTime(14, 30)));
    Clock::setShared(&clock);
    setUpParsers();

    std::printf("NvlReminder::setTitle, median of %d batches of %d calls; recognised words: \"%s\"\n\n",
                bench::batches, bench::callsPerBatch, qPrintable(recognisedWords));
    const char *tz = std::getenv("TZ");
    std::printf("TZ %s\n", tz ? tz : "not set");
    printTable();
    if (!tz) {
        setenv("TZ", ":/etc/localtime", 1);
        tzset();
        std::printf("\nTZ :/etc/localtime\n");
        printTable();
    }
    Clock::setShared(nullptr);
    return 0;
}
