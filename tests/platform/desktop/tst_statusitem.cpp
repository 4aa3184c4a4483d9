#include "NvlTest.h"
#include "platform/desktop/StatusItem.h"

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QSystemTrayIcon>

class StatusItemTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shouldWriteBadgeText_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("counter off") << qint64(-1) << QString();
        QTest::newRow("nothing due") << qint64(0) << QString();
        QTest::newRow("one") << qint64(1) << u"1"_qs;
        QTest::newRow("two digits") << qint64(99) << u"99"_qs;
        QTest::newRow("too many to fit") << qint64(100) << u"99+"_qs;
    }
    void shouldWriteBadgeText()
    {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QCOMPARE(StatusItem::badgeText(count), text);
    }

    void shouldDrawBadgeOverTopRightOfIcon()
    {
        QPixmap green(64, 64);
        green.fill(Qt::green);
        const QImage plain = StatusItem::composeIcon(QIcon(green), 0).pixmap(32, 32).toImage();
        const QImage badged = StatusItem::composeIcon(QIcon(green), 3).pixmap(32, 32).toImage();
        QCOMPARE(plain.pixelColor(28, 4), QColor(Qt::green));
        QVERIFY(badged.pixelColor(26, 6).red() > 150 && badged.pixelColor(26, 6).green() < 100);
        QCOMPARE(badged.pixelColor(3, 28), QColor(Qt::green));

        // Without an icon the badge stands alone; with nothing to show the icon is empty but keeps its place.
        const QImage alone = StatusItem::composeIcon(QIcon(), 7).pixmap(32, 32).toImage();
        QVERIFY(alone.pixelColor(3, 16).alpha() > 200);
        QCOMPARE(StatusItem::composeIcon(QIcon(), 0).pixmap(32, 32).toImage().pixelColor(16, 16).alpha(), 0);
    }

    void shouldWaitForTrayThenShow()
    {
        bool trayExists = false;
        StatusItem item(nullptr, [&] { return trayExists; });
        QSignalSpy inTray(&item, &StatusItem::inTrayChanged);
        QVERIFY(!item.isInTray());
        QVERIFY(item.geometry().isNull());
        QCOMPARE(item.anchorRect().size(), QSize(1, 1)); // the pointer, since the tray tells nothing

        trayExists = true;
        QTRY_VERIFY_WITH_TIMEOUT(item.isInTray(), StatusItem::retryIntervalMs * 3);
        QCOMPARE(inTray.count(), 1);
    }

    void shouldTurnTrayActivationsIntoClicks()
    {
        StatusItem item(nullptr, [] { return true; });
        item.setToolTip(u"3 · 5m: Call"_qs);
        auto *tray = item.findChild<QSystemTrayIcon *>();
        QVERIFY(tray);
        QCOMPARE(tray->toolTip(), u"3 · 5m: Call"_qs);
        QSignalSpy left(&item, &StatusItem::leftClicked);
        QSignalSpy right(&item, &StatusItem::rightClicked);
        Q_EMIT tray->activated(QSystemTrayIcon::Trigger);
        Q_EMIT tray->activated(QSystemTrayIcon::DoubleClick);
        Q_EMIT tray->activated(QSystemTrayIcon::Context);
        Q_EMIT tray->activated(QSystemTrayIcon::MiddleClick);
        QCOMPARE(left.count(), 2);
        QCOMPARE(right.count(), 1);
    }
};

NVL_TEST_MAIN_WITH(QApplication, StatusItemTest)
#include "tst_statusitem.moc"
