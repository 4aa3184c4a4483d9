// Prints how long a reminder with about 1 MB of notes takes to open: the popover's first screen with notes shown on
// the rows (the content built from the loaded data, shown and painted once), the edit form (made, shown at the
// popover's default size and the events that follow run), and one key typed at the end of the form's notes. Three
// kinds of notes: one word of 1,000,000 characters, 1,000,000 characters of ordinary words, and 900,000 characters
// of short lines (as many as fit in a file the store still reads). Medians over a few rounds, on the offscreen
// platform. Never a test.
//
// Usage: bench_longnotes [rounds [kind]]   (3 rounds by default; kind 1, 2 or 3 runs that kind of notes alone)
#include "BenchSupport.h"
#include "EditFormBench.h"
#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "data/UserPreferences.h"
#include "editor/views/HighlightingTextField.h"
#include "editor/views/ReminderEditView.h"
#include "platform/foundation/UserDefaults.h"
#include "popover/ContentView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

QString shortLines(int length)
{
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += QStringLiteral("item %1\n").arg(i % 1000);
    text.truncate(length);
    return text;
}

// The notes as a DESCRIPTION value: backslashes, commas, semicolons and line feeds escaped, on one unfolded line.
QByteArray escaped(const QString &text)
{
    QByteArray value;
    value.reserve(text.size() + text.size() / 8);
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\\': value += "\\\\"; break;
        case ',': value += "\\,"; break;
        case ';': value += "\\;"; break;
        case '\n': value += "\\n"; break;
        default: value += c;
        }
    }
    return value;
}

EKReminderPtr storedReminder(RemindersService &service, const QString &root, const QString &notes)
{
    const EKReminderPtr reminder = benchform::storedReminder(
        service, root, "DTSTAMP:20260101T000000Z\r\nSUMMARY:Read the long notes\r\nDESCRIPTION:" + escaped(notes) + "\r\n");
    if (reminder->notes() != notes)
        std::abort();
    return reminder;
}

// The popover's content with its data loaded, then built, shown and painted once.
double openPopover(RemindersService &service)
{
    ContentView view(nullptr, nullptr, &service);
    view.resize(int(UserPreferences::defaultPopoverWidth), int(UserPreferences::defaultPopoverHeight));
    QEventLoop loop;
    QObject::connect(&view.remindersData(), &RemindersData::updateFinished, &loop, &QEventLoop::quit);
    loop.exec();
    QElapsedTimer timer;
    timer.start();
    view.rebuildNow();
    view.show();
    QApplication::processEvents();
    const QPixmap frame = view.grab();
    Q_UNUSED(frame);
    return milliseconds(timer);
}

struct FormFigures
{
    double open = 0;
    double key = 0;
};

FormFigures openForm(const EKReminderPtr &reminder, RemindersService &service)
{
    FormFigures figures;
    QElapsedTimer timer;
    timer.start();
    const std::unique_ptr<ReminderEditView> form = benchform::shownForm(reminder, service);
    const QPixmap frame = form->grab();
    Q_UNUSED(frame);
    figures.open = milliseconds(timer);

    HighlightingTextField *notes = form->notesField();
    notes->setFocus();
    notes->moveCursor(QTextCursor::End);
    QApplication::processEvents();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    timer.restart();
    QApplication::sendEvent(notes, &press);
    QApplication::sendEvent(notes, &release);
    QApplication::processEvents();
    const QPixmap typed = form->grab();
    Q_UNUSED(typed);
    figures.key = milliseconds(timer);
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 3;
    const int only = argc > 2 ? QByteArray(argv[2]).toInt() : 0;
    QTemporaryDir dir;
    UserDefaults::setStandardFilePath(dir.filePath(QStringLiteral("settings.json")));
    UserPreferences::resetSharedForTesting();
    UserPreferences::shared().setShowNotesInReminderItem(true);

    const struct
    {
        const char *name;
        QString notes;
    } cases[] = {
        {"one word of 1,000,000 characters", QString(1000000, u'x')},
        {"1,000,000 characters of words", bench::title(1000000, {})},
        {"900,000 characters of short lines", shortLines(900000)},
    };
    std::printf("A reminder with long notes, median of %d rounds\n\n", rounds);
    std::printf("%-36s %16s %16s %16s\n", "notes", "popover opens", "form opens", "key in notes");
    for (std::size_t kind = 0; kind < std::size(cases); ++kind) {
        if (only > 0 && only != int(kind) + 1)
            continue;
        const auto &notesCase = cases[kind];
        const QString root = dir.filePath(QStringLiteral("store%1").arg(kind));
        RemindersService service(std::make_unique<EKEventStore>(root));
        const EKReminderPtr reminder = storedReminder(service, root, notesCase.notes);
        std::vector<double> popover;
        std::vector<double> form;
        std::vector<double> key;
        for (int round = 0; round < rounds; ++round) {
            popover.push_back(openPopover(service));
            const FormFigures figures = openForm(reminder, service);
            form.push_back(figures.open);
            key.push_back(figures.key);
        }
        std::printf("%-36s %13.1f ms %13.1f ms %13.1f ms\n", notesCase.name, median(popover), median(form),
                    median(key));
        std::fflush(stdout);
    }
    return 0;
}
