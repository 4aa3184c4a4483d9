/*
 * Checks PopoverResizeHandle over a Target of three callables that read, write and clamp a size,
 * here backed by m_size and a fixed 1440x875 screen. Drag updates write the clamped size at once,
 * and the stored preference changes only when a drag ends. Other tests cover the localized name,
 * the override cursor around hover and drag, a real Popover growing away from its tray, and the
 * grip's arc path.
 */
#include "NvlTest.h"
#include "SharedSettingsFixture.h"
#include "app/PopoverResizeHandle.h"
#include "app/StatusTitle.h"
#include "platform/desktop/Popover.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QScreen>

class ResizeHandleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_settings.reset());
        // 280x460 is also what the preferences report before anything is stored, so each test
        // starts in step with the stored default.
        m_size = QSizeF(280, 460);
    }

    void shouldResizeLiveAndStoreAtTheEnd()
    {
        PopoverResizeHandle handle(target());
        // 280+50 and 460+40 give 330x500, inside the clamp's bounds, so it is written unchanged.
        handle.handleDragChanged(QPointF(50, 40));
        QCOMPARE(m_size, QSizeF(330, 500));
        QCOMPARE(UserPreferences::shared().mainPopoverSize(), QSizeF(280, 460)); // nothing stored yet
        handle.handleDragChanged(QPointF(5000, 5000));
        QCOMPARE(m_size, QSizeF(600, 755));
        // The final offset drives the size down to the 240x300 minimum, and only this ending call
        // writes it to the preferences.
        handle.handleDragEnded(QPointF(-5000, -5000));
        QCOMPARE(m_size, QSizeF(240, 300));
        QCOMPARE(UserPreferences::shared().mainPopoverSize(), QSizeF(240, 300));
        QVERIFY(!handle.isDragging());
    }

    // The grip's tooltip, and the name a screen reader reads for it, follow the interface language.
    void shouldNameTheHandleInTheInterfaceLanguage()
    {
        UserPreferences::shared().setPreferredLanguage(u"en"_qs);
        PopoverResizeHandle handle(target());
        QCOMPARE(handle.toolTip(), u"Drag to resize"_qs);
        UserPreferences::shared().setPreferredLanguage(u"de"_qs);
        QCOMPARE(handle.toolTip(), u"Ziehen, um die Größe zu ändern"_qs);
        // Checked after the switch, so the accessible name follows the language change too.
        QCOMPARE(QAccessible::queryAccessibleInterface(&handle)->text(QAccessible::Name), handle.toolTip());
    }

    void shouldStoreTheSizeAgainOnAClickWithoutMovement()
    {
        PopoverResizeHandle handle(target());
        // A zero drag leaves the size at 280x460, yet ending it still writes the mainPopoverSize
        // key, which init() had left absent.
        handle.handleDragChanged(QPointF());
        handle.handleDragEnded(QPointF());
        QCOMPARE(m_size, QSizeF(280, 460));
        QVERIFY(UserDefaults::standard().contains(u"mainPopoverSize"_qs));
    }

    void shouldPushTheCursorOncePerActivePeriod()
    {
        PopoverResizeHandle handle(target());
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(&handle, &enter);
        QVERIFY(QGuiApplication::overrideCursor());
        handle.handleDragChanged(QPointF(10, 10)); // dragging while hovering: still one push
        QEvent leave(QEvent::Leave);
        // Leaving mid-drag keeps the handle active and the cursor pushed.
        QApplication::sendEvent(&handle, &leave); // leaving during the drag keeps it
        QVERIFY(handle.isActive());
        QVERIFY(QGuiApplication::overrideCursor());
        handle.handleDragEnded(QPointF(10, 10));
        // One end of drag empties the override stack, which holds only if hover and drag together
        // pushed the cursor once.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // A drag of the handle away from the popover makes it bigger, and the edges at the tray stay where they are, so
    // a popover at the screen's edge can still grow.
    void shouldGrowTowardsTheFreeSideOfTheScreen_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QPointF>("drag");
        QTest::addColumn<Qt::Corner>("corner");
        QTest::addColumn<QSize>("size");
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect topRight(screen.right() - 23, screen.top(), 24, 24);
        const QRect bottomLeft(screen.left(), screen.bottom() - 23, 24, 24);
        // From content 280x300, a drag of 100 sideways and 50 vertically gives 380x350; the last
        // row expects whatever the clamp makes of 5000x5000 on this screen.
        QTest::newRow("tray at the top right") << topRight << QPointF(-100, 50) << Qt::BottomLeftCorner
                                               << QSize(380, 350);
        QTest::newRow("tray at the bottom left") << bottomLeft << QPointF(100, -50) << Qt::TopRightCorner
                                                 << QSize(380, 350);
        QTest::newRow("far past the screen") << topRight << QPointF(-5000, 5000) << Qt::BottomLeftCorner
                                             << clampedPopoverSize(QSizeF(5000, 5000), screen).toSize();
    }
    void shouldGrowTowardsTheFreeSideOfTheScreen()
    {
        QFETCH(QRect, anchor);
        QFETCH(QPointF, drag);
        QFETCH(Qt::Corner, corner);
        QFETCH(QSize, size);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        Popover popover;
        popover.setContentSize(QSize(280, 300));
        popover.show(anchor);
        const QRect before = popover.window()->geometry();
        // The Target reads and writes the popover's content size and clamps against the live
        // primary screen.
        PopoverResizeHandle handle({[&] { return QSizeF(popover.contentSize()); },
                                    [&](const QSizeF &s) { popover.setContentSize(s.toSize()); },
                                    [&](const QSizeF &s) { return clampedPopoverSize(s, screen); }});
        // The handle is given the corner the popover chose from its anchor, the one away from the
        // tray.
        QCOMPARE(popover.resizeCorner(), corner);
        handle.setCorner(popover.resizeCorner());

        handle.handleDragChanged(drag / 2);
        handle.handleDragEnded(drag);
        const QRect after = popover.window()->geometry();
        QCOMPARE(after.size(), size);
        QVERIFY2(screen.contains(after), qPrintable(u"%1,%2 %3x%4"_qs.arg(after.x()).arg(after.y()).arg(after.width()).arg(after.height())));
        // The edges at the tray stay put.
        if (corner == Qt::BottomLeftCorner) {
            QCOMPARE(after.right(), before.right());
            QCOMPARE(after.top(), before.top());
        } else {
            QCOMPARE(after.left(), before.left());
            QCOMPARE(after.bottom(), before.bottom());
        }
        popover.performClose();
    }

    void shouldDrawAQuarterArcIntoTheCorner()
    {
        // In a 14x10 rect the path starts at (4,10), width minus height along the bottom, and ends
        // at the top-right corner (14,0).
        const QPainterPath arc = PopoverResizeHandle::cornerArcGrabber(QRectF(0, 0, 14, 10));
        QCOMPARE(arc.elementAt(0).x, 4.0);
        QCOMPARE(arc.elementAt(0).y, 10.0);
        QCOMPARE(arc.currentPosition(), QPointF(14, 0));
    }

private:
    PopoverResizeHandle::Target target()
    {
        // This clamp uses the same 1440x875 screen at y 25 as the status-title tests, bounding
        // sizes between 240x300 and 600x755.
        return {[this] { return m_size; }, [this](const QSizeF &s) { m_size = s; },
                [](const QSizeF &s) { return clampedPopoverSize(s, QRectF(0, 25, 1440, 875)); }};
    }

    SharedSettingsFixture m_settings;
    QSizeF m_size;
};

NVL_TEST_MAIN_WITH(QApplication, ResizeHandleTest)
#include "tst_resizehandle.moc"
