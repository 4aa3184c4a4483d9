/*
 * Tests the popover's placement arithmetic and its show and close signalling. placement is a
 * static function of content size, anchor and screen, checked here against a 1440 by 875 screen.
 * The other tests drive a real Popover and count didShow and didClose. cleanup clears the shared
 * clock so a ManualClock set by one test does not outlive its stack frame.
 */
#include "NvlTest.h"
#include "platform/desktop/Popover.h"
#include "platform/foundation/Clock.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>

class PopoverTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Clock::setShared(nullptr); }

    // Rows trace one rule: centre under the anchor with a 4 px gap, else above, then clamp. Under
    // the icon, the centre 712 minus 140 gives x 572, and bottom 24 plus 4 gives y 28. At the
    // right edge x is 1440-280=1160. For the bottom panel, 851-460-4=387. For the tall case, 470
    // px below and 396 above are both too short, so y is 875-800=75. An oversized popover shrinks
    // to the screen.
    void shouldPlaceUnderAnchorInsideScreen_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("centred under a top-bar icon") << QRect(700, 0, 24, 24) << QSize(280, 460)
                                                     << QRect(572, 28, 280, 460);
        QTest::newRow("kept inside at the right edge") << QRect(1420, 0, 20, 24) << QSize(280, 460)
                                                       << QRect(1160, 28, 280, 460);
        QTest::newRow("kept inside at the left edge") << QRect(0, 0, 20, 24) << QSize(280, 460)
                                                      << QRect(0, 28, 280, 460);
        QTest::newRow("above a bottom panel's icon") << QRect(700, 851, 24, 24) << QSize(280, 460)
                                                     << QRect(572, 387, 280, 460);
        QTest::newRow("pointer in the middle") << QRect(720, 400, 1, 1) << QSize(280, 460)
                                               << QRect(580, 405, 280, 460);
        QTest::newRow("taller than the room on both sides") << QRect(720, 400, 1, 1) << QSize(300, 800)
                                                           << QRect(570, 75, 300, 800);
        QTest::newRow("larger than the screen") << QRect(720, 0, 24, 24) << QSize(2000, 2000)
                                                << QRect(0, 0, 1440, 875);
    }
    void shouldPlaceUnderAnchorInsideScreen()
    {
        QFETCH(QRect, anchor);
        QFETCH(QSize, size);
        QFETCH(QRect, expected);
        // placement is static, so these rows need no window.
        QCOMPARE(Popover::placement(size, anchor, QRect(0, 0, 1440, 875)), expected);
    }

    void shouldSignalShowAndCloseOnce()
    {
        Popover popover;
        auto *content = new QLabel(u"content"_qs);
        popover.setContentWidget(content);
        // setContentWidget moves the label into the popover's own window.
        QCOMPARE(content->window(), popover.window());
        popover.setContentSize(QSize(280, 460));
        QSignalSpy shown(&popover, &Popover::didShow);
        QSignalSpy closed(&popover, &Popover::didClose);

        popover.performClose(); // closing a closed popover reports nothing
        popover.show(QRect(10, 0, 20, 20));
        // Showing an already shown popover emits no second didShow.
        popover.show(QRect(10, 0, 20, 20));
        QVERIFY(popover.isShown());
        QCOMPARE(popover.contentSize(), QSize(280, 460));
        popover.performClose();
        popover.performClose();
        QVERIFY(!popover.isShown());
        QCOMPARE(shown.count(), 1);
        QCOMPARE(closed.count(), 1);

        // A window hidden by other means (the window manager) is a close too.
        popover.show(QRect(10, 0, 20, 20));
        // Closing the window directly rather than through performClose must still emit didClose.
        popover.window()->close();
        QCOMPARE(closed.count(), 2);
    }

    // Escape and the shortcut close through performClose: the next click on the icon must open the popover. (The
    // guard for a close from outside is tested with a real X server.)
    void shouldSetNoReopenGuardOnAClosePerformed()
    {
        // A fixed clock keeps the reopen guard check independent of wall time; setShared points at
        // this stack object, which is why cleanup clears it.
        ManualClock clock(QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
        Clock::setShared(&clock);
        Popover popover;
        QVERIFY(!popover.isWithinReopenGuard());
        popover.show(QRect(10, 0, 20, 20));
        popover.performClose();
        // A close made through performClose leaves no guard, so an immediate reopen is allowed.
        QVERIFY(!popover.isWithinReopenGuard());
    }
};

NVL_TEST_MAIN_WITH(QApplication, PopoverTest)
#include "tst_popover.moc"
