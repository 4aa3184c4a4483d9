// Prints the median cost of one DateDetector::firstDate call for titles of 20, 80 and 300 characters, with and
// without a date phrase (the phrase stands at the end, so the whole title is searched). Never a test.
#include "platform/detect/DateDetector.h"
#include "platform/detect/LinkDetector.h"
#include "platform/locale/Locale.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QList>

#include <cstdio>

using bench::medianNanoseconds;
using bench::title;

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

    // While a title is typed the same few moments are found again and again, and the recogniser hands out the last
    // few it made; here every call finds another moment than the eleven calls before it.
    QList<QString> atHours;
    for (int hour = 1; hour <= 12; ++hour)
        atHours.append(title(80, QStringLiteral("tomorrow at %1pm").arg(hour)));
    qsizetype next = 0;
    const double changing = medianNanoseconds([&] {
        sink = detector.firstDate(atHours[next], reference, locale).has_value();
        next = (next + 1) % atHours.size();
    });
    std::printf("%-8d %-26s %9.2f us\n", int(atHours[0].size()), "1pm to 12pm by turns", changing / 1000.0);

    std::printf("\ndetectedLinks, median of %d batches of 50 calls\n", 301);
    for (int length : {80, 300}) {
        const QString text = title(length, QStringLiteral("https://example.com/a"));
        const double ns = medianNanoseconds([&] { sink = !detectedLinks(text).isEmpty(); });
        std::printf("%-8d %-26s %9.2f us\n", int(text.size()), "with one link", ns / 1000.0);
    }
    (void)sink;
    return 0;
}
