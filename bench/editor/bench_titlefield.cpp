// Prints the cost of one keystroke in the create form's title field: the key event, the field's edit, the
// smart-typing rules over the whole title, the colouring and the rows below that follow the working copy. The
// form is real and shown on the offscreen platform; titles grow to 20, 80 and 150 characters, with the recognised
// words of a typical title. Never a test.
#include "BenchSupport.h"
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
#include <vector>

namespace {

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

// Types `text` into a fresh form one key at a time; returns the cost of each key in microseconds.
std::vector<double> typeInto(const QString &text)
{
    ReminderEditView form(ReminderEditModel::Mode::create(), {});
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    HighlightingTextField *field = form.titleField();
    field->setFocus();
    std::vector<double> costs;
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

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    UserDefaults::setStandardFilePath(dir.filePath(QStringLiteral("settings.json")));
    setUpParsers();

    std::printf("%-8s %16s %16s %16s\n", "length", "median per key", "last 10 keys", "slowest key");
    for (int length : {20, 80, 150}) {
        const QString text = length <= 40 ? QStringLiteral("Call Ann tomorrow 5pm").left(length)
                                          : bench::title(length, QStringLiteral("tomorrow at 5pm !! @work #tag7"));
        // A few rounds; the figures of the last, once caches are warm.
        std::vector<double> costs;
        for (int round = 0; round < 5; ++round)
            costs = typeInto(text);
        const std::vector<double> tail(costs.end() - std::min<qsizetype>(10, costs.size()), costs.end());
        std::printf("%-8d %13.0f us %13.0f us %13.0f us\n", int(text.size()), median(costs), median(tail),
                    *std::max_element(costs.begin(), costs.end()));
    }
    return 0;
}
