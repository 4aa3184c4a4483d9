// Prints the median cost of one DateDetector::firstDate call for titles of 20, 80 and 300 characters, with and
// without a date phrase (the phrase stands at the end, so the whole title is searched). Never a test.
#include "platform/detect/DateDetector.h"
#include "platform/detect/LinkDetector.h"
#include "platform/locale/Locale.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Ordinary words of a reminder title, including some the recogniser knows ("at", "the", "on", "in", "may").
const char16_t *const words[] = {u"call", u"the", u"bank", u"about", u"mortgage", u"review", u"notes", u"on",
                                 u"project", u"send", u"report", u"to", u"Anna", u"at", u"office", u"in",
                                 u"may", u"#work", u"buy", u"milk", u"and", u"bread", u"for", u"weekend"};

QString title(int length, const QString &phrase)
{
    QString text;
    int w = 0;
    const qsizetype room = length - (phrase.isEmpty() ? 0 : phrase.size() + 1);
    while (text.size() < room) {
        const QString word = QString::fromUtf16(words[w++ % std::size(words)]);
        if (text.size() + 1 + word.size() > room)
            break;
        if (!text.isEmpty())
            text += u' ';
        text += word;
    }
    while (text.size() < room)
        text += u'x';
    if (!phrase.isEmpty())
        text += u' ' + phrase;
    return text;
}

template<typename F>
double medianNanoseconds(F call)
{
    constexpr int batches = 301;
    constexpr int perBatch = 50;
    std::vector<double> costs;
    costs.reserve(batches);
    for (int i = 0; i < 20 * perBatch; ++i) // warm up
        call();
    for (int b = 0; b < batches; ++b) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < perBatch; ++i)
            call();
        costs.push_back(double(timer.nsecsElapsed()) / perBatch);
    }
    std::nth_element(costs.begin(), costs.begin() + batches / 2, costs.end());
    return costs[batches / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Locale locale(QStringLiteral("en_US"));
    const QDateTime reference(QDate(2025, 6, 11), QTime(14, 30));
    const DateDetector &detector = DateDetector::shared();
    volatile bool sink = false;

    std::printf("DateDetector::firstDate, median of %d batches of 50 calls\n", 301);
    std::printf("%-8s %-26s %12s\n", "length", "title", "per call");
    for (int length : {20, 80, 300}) {
        for (const QString &phrase : {QString(), QStringLiteral("tomorrow at 5pm")}) {
            const QString text = title(length, phrase);
            const auto found = detector.firstDate(text, reference, locale);
            if (phrase.isEmpty() == found.has_value()) {
                std::fprintf(stderr, "unexpected result for \"%s\"\n", qPrintable(text));
                return 1;
            }
            const double ns = medianNanoseconds([&] { sink = detector.firstDate(text, reference, locale).has_value(); });
            std::printf("%-8d %-26s %9.2f us\n", int(text.size()),
                        phrase.isEmpty() ? "without a phrase" : "with \"tomorrow at 5pm\"", ns / 1000.0);
        }
    }

    std::printf("\ndetectedLinks, median of %d batches of 50 calls\n", 301);
    for (int length : {80, 300}) {
        const QString text = title(length, QStringLiteral("https://example.com/a"));
        const double ns = medianNanoseconds([&] { sink = !detectedLinks(text).isEmpty(); });
        std::printf("%-8d %-26s %9.2f us\n", int(text.size()), "with one link", ns / 1000.0);
    }
    (void)sink;
    return 0;
}
