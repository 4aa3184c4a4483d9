// Prints the cost of one keystroke in the create form's title field: the key event, the field's edit, the
// smart-typing rules over the whole title, the colouring, the completion list and the rows below that follow the
// working copy, with the layout and painting that follow before the next key. The form is real, of the popover's
// default size, and shown on the offscreen platform; titles grow to 20, 80 and 150 characters, with the
// recognised words of a typical title. Every round types into a new form, as every new reminder does, so the first
// showing of the completion list counts. Never a test.
//
// With --keys, also prints each key of each title: its median and slowest cost over the rounds.
#include "BenchSupport.h"
#include "data/UserPreferences.h"
#include "editor/views/HighlightingTextField.h"
#include "editor/views/ReminderEditView.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int warmUpRounds = 3;
constexpr int rounds = 25;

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

// Types `text` into a new form one key at a time; returns the cost of each key in microseconds, up to the point
// where the events that key left behind (layout, painting, deferred work) have run.
std::vector<double> typeInto(const QString &text)
{
    ReminderEditView form(ReminderEditModel::Mode::create(), {});
    // The popover keeps its size while the user types; a form that needed more would be a fault of its layout.
    form.setFixedSize(int(UserPreferences::defaultPopoverWidth), int(UserPreferences::defaultPopoverHeight));
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    HighlightingTextField *field = form.titleField();
    field->setFocus();
    QApplication::processEvents();
    std::vector<double> costs;
    costs.reserve(text.size());
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QElapsedTimer timer;
        timer.start();
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
        QApplication::processEvents();
        costs.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    return costs;
}

double percentile(std::vector<double> values, double fraction)
{
    const auto at = values.begin() + qsizetype(fraction * double(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

QString titleOfLength(int length)
{
    return length <= 40 ? QStringLiteral("Call Ann tomorrow 5pm").left(length)
                        : bench::title(length, QStringLiteral("tomorrow at 5pm !! @work #tag7"));
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const bool perKey = argc > 1 && std::strcmp(argv[1], "--keys") == 0;
    QTemporaryDir dir;
    UserDefaults::setStandardFilePath(dir.filePath(QStringLiteral("settings.json")));
    setUpParsers();

    std::printf("One keystroke in the title field, %d new forms per title after %d to warm up\n\n", rounds,
                warmUpRounds);
    std::printf("%-8s %12s %12s %12s   %s\n", "length", "median", "95th pct", "slowest", "slowest at");
    std::vector<std::vector<std::vector<double>>> perTitle; // title, round, key
    const QList<int> lengths{20, 80, 150};
    for (int length : lengths) {
        const QString text = titleOfLength(length);
        for (int round = 0; round < warmUpRounds; ++round)
            typeInto(text);
        std::vector<std::vector<double>> byRound;
        std::vector<double> all;
        qsizetype slowestKey = 0;
        for (int round = 0; round < rounds; ++round) {
            byRound.push_back(typeInto(text));
            all.insert(all.end(), byRound.back().begin(), byRound.back().end());
            const auto slowest = std::max_element(byRound.back().begin(), byRound.back().end());
            if (*slowest >= *std::max_element(all.begin(), all.end()))
                slowestKey = slowest - byRound.back().begin();
        }
        std::printf("%-8d %9.0f us %9.0f us %9.0f us   key %lld '%c'\n", int(text.size()), percentile(all, 0.5),
                    percentile(all, 0.95), *std::max_element(all.begin(), all.end()), qlonglong(slowestKey + 1),
                    char(text.at(slowestKey).unicode()));
        perTitle.push_back(std::move(byRound));
    }

    if (perKey) {
        for (qsizetype t = 0; t < lengths.size(); ++t) {
            const QString text = titleOfLength(lengths[t]);
            std::printf("\n%s\n%-5s %-4s %12s %12s\n", qPrintable(text), "key", "", "median", "slowest");
            for (qsizetype k = 0; k < text.size(); ++k) {
                std::vector<double> costs;
                for (const std::vector<double> &round : perTitle[t])
                    costs.push_back(round[k]);
                std::printf("%-5lld '%c'  %9.0f us %9.0f us\n", qlonglong(k + 1), char(text.at(k).unicode()),
                            percentile(costs, 0.5), *std::max_element(costs.begin(), costs.end()));
            }
        }
    }
    return 0;
}
