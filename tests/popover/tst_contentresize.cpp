// The popover's resize handle: the page stays clear of it in every corner, and it takes drags after a form.
#include "ContentViewFixture.h"
#include "NvlTest.h"
#include "app/PopoverResizeHandle.h"
#include "platform/desktop/Popover.h"
#include "popover/ToolbarView.h"

#include <QAbstractButton>

class ContentResizeTest : public QObject, private ContentViewFixture
{
    Q_OBJECT
private Q_SLOTS:
    // A failed reset fails each test here before its body runs, so no test starts from a
    // half-built fixture.
    void init() { QVERIFY(reset()); }
    void cleanup() { clear(); }

    void shouldKeepThePageClearOfTheResizeHandle_data()
    {
        QTest::addColumn<Qt::Corner>("corner");
        QTest::newRow("bottom left, under a tray at the top right") << Qt::BottomLeftCorner;
        QTest::newRow("bottom right") << Qt::BottomRightCorner;
        QTest::newRow("top left, over a tray at the bottom right") << Qt::TopLeftCorner;
        QTest::newRow("top right") << Qt::TopRightCorner;
    }
    // Each row builds its own Popover and ContentView over the fixture's service, so the corner
    // can be set without touching the fixture's view.
    void shouldKeepThePageClearOfTheResizeHandle()
    {
        QFETCH(Qt::Corner, corner);
        Popover popover;
        ContentView view(nullptr, &popover, m_service.get());
        view.resize(300, 460);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The handle's corner comes from the popover's signal; emitting it directly moves the
        // handle to each corner in turn.
        Q_EMIT popover.resizeCornerChanged(corner);
        // Layout requests are posted, not carried out at once; flushing them here places the
        // handle and the page before any geometry is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect handle = view.findChild<PopoverResizeHandle *>()->geometry();
        // Rects are mapped to the view's coordinates to match the handle's geometry, which is
        // relative to its parent; the comparison holds while that parent is the view.
        const auto placeOf = [&view](const QWidget *widget) {
            return QRect(widget->mapTo(&view, QPoint(0, 0)), widget->size());
        };
        QVERIFY(!placeOf(view.listView()->viewport()).intersects(handle));
        view.failureMessage()->setText(u"“Water plants” could not be saved and was left as it was."_qs);
        view.failureMessage()->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QVERIFY(!placeOf(view.failureMessage()).intersects(handle));
        // Only buttons shown take room, and the accessible name tells which one overlaps.
        for (const QAbstractButton *button : view.toolbar()->findChildren<QAbstractButton *>())
            if (button->isVisible())
                QVERIFY2(!placeOf(button).intersects(handle), qPrintable(button->accessibleName()));
    }

    // A form shown over the lists and closed again (create or edit) leaves the handle on top: it still takes drags.
    void shouldResizeFromTheHandleAfterAFormWasShown()
    {
        Popover popover;
        // A known starting size lets the drag be traced: 300 + 40 = 340 wide, 460 + 30 = 490 high.
        popover.setContentSize({300, 460});
        ContentView view(nullptr, &popover, m_service.get());
        view.resize(300, 460);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QWidget page;
        view.showOverlayPage(&page);
        view.hideOverlayPage(&page);
        const QPoint grip = view.findChild<PopoverResizeHandle *>()->geometry().center();
        // The view has no parent, so its coordinates are the window's and the handle's centre can
        // be pressed on the window.
        QTest::mousePress(view.windowHandle(), Qt::LeftButton, {}, grip);
        QTest::mouseMove(view.windowHandle(), grip + QPoint(40, 30));
        QTest::mouseRelease(view.windowHandle(), Qt::LeftButton, {}, grip + QPoint(40, 30));
        QCOMPARE(popover.contentSize(), QSize(340, 490));
    }
};

NVL_TEST_MAIN_WITH(QApplication, ContentResizeTest)
#include "tst_contentresize.moc"
