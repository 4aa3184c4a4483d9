/*
 * Tests the tray item's badge text, icon composition, panel colour choice, and how StatusItem
 * wraps a QSystemTrayIcon. composeIcon is static and returns a QIcon whose pixmaps are read pixel
 * by pixel. Badge pixels are told apart by strong red with green below 100, and digits by red
 * above 150 with green above 100. StatusItem takes a callable saying whether a tray exists; the
 * tests flip it to check waiting and retrying. They also reach the inner QSystemTrayIcon with
 * findChild to read its icon and tooltip and to emit activations.
 */
#include "NvlTest.h"
#include "platform/desktop/StatusItem.h"
#include "platform/desktop/TrayAppearance.h"

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QSystemTrayIcon>

class StatusItemTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Negative and zero counts show nothing; counts above 99 are capped as "99+".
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
        QPixmap square(64, 64);
        square.fill(Qt::black);
        // A black square tinted green: with count 0 the top-right pixel is plain icon colour, and
        // with 3 the badge covers that corner.
        const QImage plain = StatusItem::composeIcon(QIcon(square), 0, QColor(Qt::green)).pixmap(32, 32).toImage();
        const QImage badged = StatusItem::composeIcon(QIcon(square), 3, QColor(Qt::green)).pixmap(32, 32).toImage();
        QCOMPARE(plain.pixelColor(28, 4), QColor(Qt::green));
        QVERIFY(badged.pixelColor(18, 8).red() > 150 && badged.pixelColor(18, 8).green() < 100);
        // The bottom-left corner stays icon colour, so the badge covers only part of the icon.
        QCOMPARE(badged.pixelColor(3, 28), QColor(Qt::green));

        // Without an icon the badge stands alone; with nothing to show the icon is empty but keeps its place.
        const QImage alone = StatusItem::composeIcon(QIcon(), 7).pixmap(32, 32).toImage();
        // With no icon the badge still draws and reaches the left edge; with no icon and no count
        // the pixmap is fully transparent.
        QVERIFY(alone.pixelColor(3, 16).alpha() > 200);
        QCOMPARE(StatusItem::composeIcon(QIcon(), 0).pixmap(32, 32).toImage().pixelColor(16, 16).alpha(), 0);
    }

    // A page with lines, margins around it like the program's icons: what a badge must leave recognisable.
    void shouldKeepTheIconInSightAndTheCountWhole_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<qint64>("count");
        // Twelve rows, four tray sizes by counts of one, two and three digits; 100 is drawn as
        // "99+".
        for (const int side : {16, 22, 24, 32}) {
            for (const qint64 count : {1, 42, 100})
                QTest::addRow("%d px, %lld", side, count) << side << count;
        }
    }
    void shouldKeepTheIconInSightAndTheCountWhole()
    {
        QFETCH(int, side);
        QFETCH(qint64, count);
        QPixmap page(64, 64);
        page.fill(Qt::transparent);
        QPainter painter(&page);
        painter.setPen(QPen(Qt::black, 5));
        // A transparent page with a thick frame and three lines, so thin antialiased strokes are
        // part of what must stay visible.
        painter.drawRect(14, 6, 36, 52);
        for (const int y : {22, 32, 42})
            painter.drawLine(22, y, 42, y);
        painter.end();
        const QIcon icon(page);
        const QColor green(Qt::green);
        const QImage shown = StatusItem::composeIcon(icon, count, green).pixmap(side, side).toImage();
        QCOMPARE(shown.size(), QSize(side, side));

        // The drawing where it goes beside this badge, alone: the share of it that the badge hides.
        const QRect place = StatusItem::iconRect(icon, side, count);
        // The icon keeps at least 60% of the width; at 16 px that means 10 px or more.
        QVERIFY2(place.width() >= side * 0.6, qPrintable(QString::number(place.width())));
        const QImage alone = icon.pixmap(place.size()).toImage();
        int ink = 0; // in alpha, so that thin antialiased strokes count for what they show
        int hidden = 0;
        for (int y = 0; y < alone.height(); ++y) {
            for (int x = 0; x < alone.width(); ++x) {
                const QPoint at = place.topLeft() + QPoint(x, y);
                const int alpha = qAlpha(alone.pixel(x, y));
                // Pixels of the icon place that fall outside the shown image are skipped and count
                // as neither ink nor hidden.
                if (!shown.rect().contains(at))
                    continue;
                ink += alpha;
                const QColor there = shown.pixelColor(at);
                // A pixel counts as hidden if it turned red-dominant under the badge or lost over
                // half its alpha; alpha 200 shown at 90 is hidden, since 90 < 100.
                if (there.red() > there.green() || there.alpha() < alpha / 2)
                    hidden += alpha;
            }
        }
        QVERIFY(ink > 0);
        // At most a quarter of the ink may be hidden.
        QVERIFY2(hidden <= ink / 4, qPrintable(u"%1%% hidden"_qs.arg(hidden * 100 / ink)));

        // The number lies inside its badge with room on every side: nothing of it is cut off.
        QRect badge;
        QRect number;
        // Bounding boxes of badge-coloured and digit-coloured pixels, found by colour alone.
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const QColor c = shown.pixelColor(x, y);
                if (c.alpha() > 200 && c.red() > 150 && c.green() < 100)
                    badge |= QRect(x, y, 1, 1);
                else if (c.alpha() > 200 && c.red() > 150 && c.green() > 100)
                    number |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY(!number.isEmpty());
        // Shrinking the badge by 1 px on each side makes the number keep at least one badge pixel
        // around it.
        QVERIFY2(badge.adjusted(1, 1, -1, -1).contains(number),
                 qPrintable(u"number %1,%2 %3x%4 in badge %5,%6 %7x%8"_qs.arg(number.x()).arg(number.y())
                                .arg(number.width()).arg(number.height()).arg(badge.x()).arg(badge.y())
                                .arg(badge.width()).arg(badge.height())));
    }

    // The icon files are black shapes; the tray shows them in the panel's colour, or dark with a light halo when
    // that colour is unknown.
    void shouldTintIconForPanel()
    {
        QPixmap dot(32, 32);
        dot.fill(Qt::transparent);
        QPainter(&dot).fillRect(QRect(12, 12, 8, 8), Qt::black);
        // With a known panel colour the shape takes exactly that colour and the transparent area
        // stays transparent.
        const QImage light = StatusItem::composeIcon(QIcon(dot), 0, QColor(0xf2f2f2)).pixmap(32, 32).toImage();
        QCOMPARE(light.pixelColor(16, 16), QColor(0xf2f2f2));
        QCOMPARE(light.pixelColor(2, 2).alpha(), 0);

        // With no colour the shape is drawn dark and gets a light outline one pixel outside it, at
        // x 11.
        const QImage unknown = StatusItem::composeIcon(QIcon(dot), 0).pixmap(32, 32).toImage();
        QVERIFY(unknown.pixelColor(16, 16).lightness() < 60);
        QVERIFY(unknown.pixelColor(11, 16).lightness() > 200); // the halo around it
        QCOMPARE(unknown.pixelColor(2, 2).alpha(), 0);
    }

    void shouldChooseIconColourAgainstPanel_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("lightIcon");
        QTest::newRow("white") << QColor(Qt::white) << false;
        QTest::newRow("light grey") << QColor(0xd6d6d6) << false;
        QTest::newRow("black") << QColor(Qt::black) << true;
        QTest::newRow("dark grey") << QColor(0x303030) << true;
        QTest::newRow("saturated blue") << QColor(0x1a3ecf) << true;
        QTest::newRow("yellow") << QColor(0xf5d000) << false;
    }
    void shouldChooseIconColourAgainstPanel()
    {
        QFETCH(QColor, background);
        QFETCH(bool, lightIcon);
        // A light icon, lightness above 128, must be chosen exactly for the rows marked true.
        QCOMPARE(TrayAppearance::foregroundOn(background).lightness() > 128, lightIcon);
        // The screen's pixels around the icon tell the background; the badge corner is left out.
        QImage shown(22, 22, QImage::Format_RGB32);
        shown.fill(background);
        // The red top-right pixel stands for the badge corner and must not change the result; a
        // null image gives no colour.
        shown.setPixelColor(21, 0, Qt::red);
        QCOMPARE(TrayAppearance::backgroundAround(shown), std::optional<QColor>(background));
        QCOMPARE(TrayAppearance::backgroundAround(QImage()), std::nullopt);
    }

    void shouldRedrawIconWhenPanelColourChanges()
    {
        // The callable always reports a tray, so the tray icon is made at once.
        StatusItem item(nullptr, [] { return true; });
        auto *tray = item.findChild<QSystemTrayIcon *>();
        QPixmap square(32, 32);
        square.fill(Qt::black);
        item.setIcon(QIcon(square));
        std::optional<QColor> panelForeground = QColor(Qt::white);
        item.setForegroundProbe([&](const QRect &) { return panelForeground; });
        // Setting the probe redraws immediately, with no refresh call.
        QCOMPARE(tray->icon().pixmap(22, 22).toImage().pixelColor(11, 11), QColor(Qt::white));

        panelForeground = QColor(Qt::black);
        item.refreshForeground();
        QCOMPARE(tray->icon().pixmap(22, 22).toImage().pixelColor(11, 11), QColor(Qt::black));
        // A panel that can no longer be looked at keeps the last colour.
        panelForeground.reset();
        item.refreshForeground();
        // An empty probe result leaves the last colour and the icon unchanged.
        QCOMPARE(item.foreground(), std::optional<QColor>(Qt::black));
    }

    void shouldWaitForTrayThenShow()
    {
        bool trayExists = false;
        StatusItem item(nullptr, [&] { return trayExists; });
        QSignalSpy inTray(&item, &StatusItem::inTrayChanged);
        QVERIFY(!item.isInTray());
        QVERIFY(item.geometry().isNull());
        // The pointer's 1x1 rectangle is the fallback anchor.
        QCOMPARE(item.anchorRect().size(), QSize(1, 1)); // the pointer, since the tray tells nothing

        trayExists = true;
        // The wait is three retry intervals, so the item must poll the callable on a timer and
        // show the icon once it reports a tray.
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
        // Trigger and DoubleClick both count as left clicks, Context as a right click, and
        // MiddleClick as neither.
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
