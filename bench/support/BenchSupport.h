#pragma once

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <iterator>
#include <vector>

namespace bench {

// A title of about `length` UTF-16 units made of ordinary words (some of which a date recogniser knows: "at",
// "the", "on", "in", "may"), with `phrase` at the end so that the whole title is searched.
inline QString title(int length, const QString &phrase)
{
    static const char16_t *const words[] = {u"call", u"the", u"bank", u"about", u"mortgage", u"review", u"notes",
                                            u"on", u"project", u"send", u"report", u"to", u"Anna", u"at", u"office",
                                            u"in", u"may", u"#work", u"buy", u"milk", u"and", u"bread", u"for",
                                            u"weekend"};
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

constexpr int batches = 301;
constexpr int callsPerBatch = 50;

// The median cost of one call, over batches of calls after a warm-up.
template <typename F>
double medianNanoseconds(F call)
{
    std::vector<double> costs;
    costs.reserve(batches);
    for (int i = 0; i < 20 * callsPerBatch; ++i)
        call();
    for (int b = 0; b < batches; ++b) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < callsPerBatch; ++i)
            call();
        costs.push_back(double(timer.nsecsElapsed()) / callsPerBatch);
    }
    std::nth_element(costs.begin(), costs.begin() + batches / 2, costs.end());
    return costs[batches / 2];
}

} // namespace bench
