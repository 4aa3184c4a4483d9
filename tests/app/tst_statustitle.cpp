/*
 * Table-driven checks of three free functions: composeMenuBarTitle and menuBarHasContent for the
 * status item's text, and clampedPopoverSize for the popover's bounds on a given screen.
 */
#include "NvlTest.h"
#include "app/StatusTitle.h"

using Preview = std::optional<QString>;

class StatusTitleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shouldComposeTheTitle_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<Preview>("preview");
        QTest::addColumn<bool>("hideCounter");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("hasContent");
        // Count and preview are joined by a middle dot; hideCounter or a zero count leaves the
        // preview alone.
        QTest::newRow("count and preview") << qint64(3) << Preview(u"5m: Call"_qs) << false << u"3 \u00B7 5m: Call"_qs << true;
        QTest::newRow("counter hidden by preview") << qint64(3) << Preview(u"5m: Call"_qs) << true << u"5m: Call"_qs << true;
        QTest::newRow("zero with preview") << qint64(0) << Preview(u"Now: Call"_qs) << false << u"Now: Call"_qs << true;
        // A present but empty preview still counts: the separator stays and hasContent is true.
        QTest::newRow("empty preview") << qint64(2) << Preview(QString()) << false << u"2 \u00B7 "_qs << true;
        QTest::newRow("count only") << qint64(12) << Preview() << false << u"12"_qs << true;
        // Zero or -1 without a preview gives an empty title and no content.
        QTest::newRow("zero") << qint64(0) << Preview() << false << QString() << false;
        QTest::newRow("counter off") << qint64(-1) << Preview() << true << QString() << false;
    }
    void shouldComposeTheTitle()
    {
        QFETCH(qint64, count);
        QFETCH(Preview, preview);
        QFETCH(bool, hideCounter);
        QFETCH(QString, title);
        QFETCH(bool, hasContent);
        QCOMPARE(composeMenuBarTitle(count, preview, hideCounter), title);
        QCOMPARE(menuBarHasContent(count, preview), hasContent);
    }

    void shouldClampThePopoverSize_data()
    {
        QTest::addColumn<QRectF>("screen");
        QTest::addColumn<QSizeF>("wanted");
        QTest::addColumn<QSizeF>("expected");
        const QRectF laptop(0, 25, 1440, 875);
        // On the 1440x875 laptop screen sizes fall between 240x300 and 600x755, each axis clamped
        // on its own, as 100x2000 becoming 240x755 shows.
        QTest::newRow("default") << laptop << QSizeF(280, 460) << QSizeF(280, 460);
        QTest::newRow("huge") << laptop << QSizeF(5000, 5000) << QSizeF(600, 755);
        QTest::newRow("tiny") << laptop << QSizeF(10, 10) << QSizeF(240, 300);
        QTest::newRow("narrow and tall") << laptop << QSizeF(100, 2000) << QSizeF(240, 755);
        // A large screen stops at 600x1000, and an empty screen rect yields the 240x300 minimum.
        QTest::newRow("big screen caps at 600 x 1000") << QRectF(0, 0, 3840, 2160) << QSizeF(5000, 5000) << QSizeF(600, 1000);
        QTest::newRow("no screen") << QRectF() << QSizeF(280, 460) << QSizeF(240, 300);
    }
    void shouldClampThePopoverSize()
    {
        QFETCH(QRectF, screen);
        QFETCH(QSizeF, wanted);
        QFETCH(QSizeF, expected);
        QCOMPARE(clampedPopoverSize(wanted, screen), expected);
    }
};

NVL_TEST_MAIN(StatusTitleTest)
#include "tst_statustitle.moc"
