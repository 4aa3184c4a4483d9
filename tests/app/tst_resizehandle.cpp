#include "NvlTest.h"
#include "SharedSettingsFixture.h"
#include "app/PopoverResizeHandle.h"
#include "app/StatusTitle.h"

#include <QApplication>
#include <QEnterEvent>

class ResizeHandleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_settings.reset());
        m_size = QSizeF(280, 460);
    }

    void shouldResizeLiveAndStoreAtTheEnd()
    {
        PopoverResizeHandle handle(target());
        handle.handleDragChanged(QPointF(50, 40));
        QCOMPARE(m_size, QSizeF(330, 500));
        QCOMPARE(UserPreferences::shared().mainPopoverSize(), QSizeF(280, 460)); // nothing stored yet
        handle.handleDragChanged(QPointF(5000, 5000));
        QCOMPARE(m_size, QSizeF(600, 755));
        handle.handleDragEnded(QPointF(-5000, -5000));
        QCOMPARE(m_size, QSizeF(240, 300));
        QCOMPARE(UserPreferences::shared().mainPopoverSize(), QSizeF(240, 300));
        QVERIFY(!handle.isDragging());
    }

    void shouldStoreTheSizeAgainOnAClickWithoutMovement()
    {
        PopoverResizeHandle handle(target());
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
        QApplication::sendEvent(&handle, &leave); // leaving during the drag keeps it
        QVERIFY(handle.isActive());
        QVERIFY(QGuiApplication::overrideCursor());
        handle.handleDragEnded(QPointF(10, 10));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void shouldDrawAQuarterArcIntoTheCorner()
    {
        const QPainterPath arc = PopoverResizeHandle::cornerArcGrabber(QRectF(0, 0, 14, 10));
        QCOMPARE(arc.elementAt(0).x, 4.0);
        QCOMPARE(arc.elementAt(0).y, 10.0);
        QCOMPARE(arc.currentPosition(), QPointF(14, 0));
    }

private:
    PopoverResizeHandle::Target target()
    {
        return {[this] { return m_size; }, [this](const QSizeF &s) { m_size = s; },
                [](const QSizeF &s) { return clampedPopoverSize(s, QRectF(0, 25, 1440, 875)); }};
    }

    SharedSettingsFixture m_settings;
    QSizeF m_size;
};

NVL_TEST_MAIN_WITH(QApplication, ResizeHandleTest)
#include "tst_resizehandle.moc"
