/*
 * Table-driven checks of two row-wrapping helpers. The first, flow, lays widths out left to right
 * and starts a new line when the next piece would pass the available width. The second, columns,
 * splits the width between columns, or stacks them when their minimum widths do not fit. Each Slot
 * gives a line index, an x offset and a width, and the toString specialisation lets QCOMPARE print
 * whole lists when they differ.
 */
#include "NvlTest.h"
#include "editor/views/RowWrapping.h"

using rowwrapping::Slot;

// Needed so that addColumn and QFETCH can carry lists of slots.
Q_DECLARE_METATYPE(QList<Slot>)

namespace QTest {
template<>
char *toString(const QList<Slot> &slots)
{
    QStringList parts;
    for (const Slot &slot : slots)
        parts.append(u"(%1 %2 %3)"_qs.arg(slot.line).arg(slot.x).arg(slot.width));
    // QTest frees the returned string with delete[], so it must be a fresh copy made by qstrdup.
    return qstrdup(qPrintable(parts.join(u' ')));
}
} // namespace QTest

class RowWrappingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shouldFlowPiecesOntoFurtherLines_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("available");
        QTest::addColumn<QList<Slot>>("expected");
        // Four priority buttons with a spacing of 6.
        const QList<int> buttons{40, 50, 70, 50};
        QTest::newRow("all fit") << buttons << 300 << QList<Slot>{{0, 0, 40}, {0, 46, 50}, {0, 102, 70}, {0, 178, 50}};
        // 40+6+50+6+70+6+50 is 228, so 228 still fits on one line, while 227 pushes the last
        // button down.
        QTest::newRow("exactly fit") << buttons << 228 << QList<Slot>{{0, 0, 40}, {0, 46, 50}, {0, 102, 70}, {0, 178, 50}};
        QTest::newRow("last one wraps") << buttons << 227 << QList<Slot>{{0, 0, 40}, {0, 46, 50}, {0, 102, 70}, {1, 0, 50}};
        QTest::newRow("two lines of two") << buttons << 170 << QList<Slot>{{0, 0, 40}, {0, 46, 50}, {1, 0, 70}, {1, 76, 50}};
        QTest::newRow("one per line") << buttons << 80 << QList<Slot>{{0, 0, 40}, {1, 0, 50}, {2, 0, 70}, {3, 0, 50}};
        // A piece wider than the row gets a line of its own and is cut to the available 120.
        QTest::newRow("wider than the row is narrowed on its own line")
            << QList<int>{30, 200, 30} << 120 << QList<Slot>{{0, 0, 30}, {1, 0, 120}, {2, 0, 30}};
        // With zero width, every piece still gets a line of its own, with a width of 0.
        QTest::newRow("no room") << QList<int>{30, 30} << 0 << QList<Slot>{{0, 0, 0}, {1, 0, 0}};
        QTest::newRow("nothing") << QList<int>{} << 100 << QList<Slot>{};
    }
    void shouldFlowPiecesOntoFurtherLines()
    {
        QFETCH(QList<int>, widths);
        QFETCH(int, available);
        QFETCH(QList<Slot>, expected);
        QCOMPARE(rowwrapping::flow(widths, 6, available), expected);
    }

    void shouldPutTwoColumnsOneAboveTheOtherWhenTheyDoNotFit_data()
    {
        QTest::addColumn<QList<int>>("minimumWidths");
        QTest::addColumn<int>("available");
        QTest::addColumn<QList<Slot>>("expected");
        // The date and the time half with a spacing of 8.
        QTest::newRow("equal halves") << QList<int>{120, 90} << 260 << QList<Slot>{{0, 0, 126}, {0, 134, 126}};
        // 130 is more than the even half of 126, so the first half keeps 130 and the second gets
        // 260 - 8 - 130 = 122, at x 138.
        QTest::newRow("the wider half takes what it needs") << QList<int>{130, 90} << 260
                                                             << QList<Slot>{{0, 0, 130}, {0, 138, 122}};
        QTest::newRow("just side by side") << QList<int>{130, 90} << 228 << QList<Slot>{{0, 0, 130}, {0, 138, 90}};
        // 130 + 8 + 90 is 228, so one pixel less stacks the halves, each taking the whole width.
        QTest::newRow("one above the other") << QList<int>{130, 90} << 227 << QList<Slot>{{0, 0, 227}, {1, 0, 227}};
        QTest::newRow("narrower than one") << QList<int>{130, 90} << 100 << QList<Slot>{{0, 0, 100}, {1, 0, 100}};
        QTest::newRow("one piece") << QList<int>{120} << 400 << QList<Slot>{{0, 0, 400}};
        // Each column is (220 - 8) / 2 = 106 wide, and the third piece wraps to the second line
        // under the first.
        QTest::newRow("three pieces in two columns")
            << QList<int>{100, 60, 80} << 220 << QList<Slot>{{0, 0, 106}, {0, 114, 106}, {1, 0, 106}};
    }
    void shouldPutTwoColumnsOneAboveTheOtherWhenTheyDoNotFit()
    {
        QFETCH(QList<int>, minimumWidths);
        QFETCH(int, available);
        QFETCH(QList<Slot>, expected);
        const QList<Slot> slots = rowwrapping::columns(minimumWidths, 8, available, 2);
        QCOMPARE(slots, expected);
        // lineCount must equal the last slot's line plus one, or 0 when there are no slots.
        QCOMPARE(rowwrapping::lineCount(slots), expected.isEmpty() ? 0 : expected.constLast().line + 1);
    }
};

NVL_TEST_MAIN(RowWrappingTest)
#include "tst_rowwrapping.moc"
