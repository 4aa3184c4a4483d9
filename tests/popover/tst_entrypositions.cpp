// Where the popover list's entries start, from measured heights and the guesses for the others.
#include "NvlTest.h"
#include "popover/EntryPositions.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

using Kind = ListEntry::Kind;

// The positions worked out from scratch: each entry never measured counts as the mean (in whole pixels) of the
// measured entries of its kind, else as the first guess of its kind.
QList<qint64> tops(const QList<Kind> &kinds, const QList<int> &heights)
{
    const auto group = [](Kind kind) { return kind == Kind::header ? 0 : kind == Kind::row ? 1 : 2; };
    qint64 sums[3] = {0, 0, 0};
    qint64 counts[3] = {0, 0, 0};
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        if (heights.at(i) >= 0) {
            sums[group(kinds.at(i))] += heights.at(i);
            ++counts[group(kinds.at(i))];
        }
    }
    const qint64 guesses[3] = {30, 40, 40};
    QList<qint64> result{0};
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        const int g = group(kinds.at(i));
        result << result.last() + (heights.at(i) >= 0 ? heights.at(i) : counts[g] ? sums[g] / counts[g] : guesses[g]);
    }
    return result;
}

} // namespace

class EntryPositionsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shouldGuessUnmeasuredEntriesByTheirKind()
    {
        EntryPositions positions;
        const QList<Kind> kinds{Kind::header, Kind::row, Kind::row, Kind::row, Kind::showMore};
        positions.assign(kinds, QList<int>(kinds.size(), -1));
        QCOMPARE(positions.total(), 30 + 3 * 40 + 40);

        // Rows measured 45 and 50: the third row counts as their mean, 47; the others keep their first guesses.
        QVERIFY(positions.setHeight(1, 45));
        QVERIFY(positions.setHeight(2, 50));
        QVERIFY(!positions.setHeight(2, 50));
        QCOMPARE(positions.top(3), 30 + 45 + 50);
        QCOMPARE(positions.top(4), 30 + 45 + 50 + 47);
        QCOMPARE(positions.total(), 30 + 45 + 50 + 47 + 40);

        positions.forgetHeights();
        QCOMPARE(positions.total(), 30 + 3 * 40 + 40);
        QCOMPARE(positions.entryAt(-1), -1);
        QCOMPARE(positions.entryAt(29), 0);
        QCOMPARE(positions.entryAt(30), 1);
        QCOMPARE(positions.firstFrom(31), 2);
        QCOMPARE(positions.firstFrom(positions.total()), kinds.size());

        positions.assign({}, {});
        QCOMPARE(positions.total(), 0);
        QCOMPARE(positions.entryAt(0), -1);
        QCOMPARE(positions.firstFrom(0), 0);
    }

    // Heights measured, changed, forgotten and given anew in any order, some of them 0 (entries starting at the same
    // place), leave every position and every look-up as worked out from scratch.
    void shouldMatchPositionsWorkedOutFromScratch()
    {
        QRandomGenerator random(7);
        const Kind kindChoice[] = {Kind::header, Kind::row, Kind::row, Kind::row, Kind::showMore, Kind::empty};
        QList<Kind> kinds;
        QList<int> heights;
        EntryPositions positions;
        for (int step = 0; step < 400; ++step) {
            const int action = step == 0 ? 0 : int(random.bounded(20));
            if (action == 0) {
                const qsizetype count = random.bounded(60);
                kinds.clear();
                heights.clear();
                for (qsizetype i = 0; i < count; ++i) {
                    kinds << kindChoice[random.bounded(int(std::size(kindChoice)))];
                    heights << (random.bounded(2) ? int(random.bounded(80)) - 1 : -1);
                }
                positions.assign(kinds, heights);
            } else if (action == 1) {
                heights.fill(-1);
                positions.forgetHeights();
            } else if (!kinds.isEmpty()) {
                // A few neighbours measured, as the built window is.
                const qsizetype first = random.bounded(kinds.size());
                for (qsizetype i = first; i < std::min(kinds.size(), first + random.bounded(1, 6)); ++i) {
                    const int height = random.bounded(4) == 0 ? 0 : int(random.bounded(1, 120));
                    QCOMPARE(positions.setHeight(i, height), heights.at(i) != height);
                    heights[i] = height;
                }
            }
            if (random.bounded(3) != 0)
                continue;   // several changes before the next look-up

            const QList<qint64> expected = tops(kinds, heights);
            QCOMPARE(positions.heights(), heights);
            for (qsizetype i = 0; i < expected.size(); ++i)
                QCOMPARE(positions.top(i), expected.at(i));
            // At, just above and just below every position.
            const auto entries = expected.cbegin();
            const auto last = expected.cend() - 1;
            for (const qint64 top : expected) {
                for (qint64 y = top - 1; y <= top + 1; ++y) {
                    QCOMPARE(positions.entryAt(y), std::upper_bound(entries, last, y) - entries - 1);
                    QCOMPARE(positions.firstFrom(y), std::lower_bound(entries, last, y) - entries);
                }
            }
        }
    }
};

NVL_TEST_MAIN(EntryPositionsTest)
#include "tst_entrypositions.moc"
