/*
 * Checks the reminder's link chips and tag pills: which addresses may be opened, what each chip
 * shows in the compact row and in the stacked edit form, how the row scrolls when the chips do not
 * fit, how the copy button copies and shows its checkmark, what a failed open says, and how the
 * copy icon follows the appearance. Each test builds its view from a ReminderExternalLinks value.
 * init resets the shared settings first, so preferences stored by one test do not reach the next.
 */
#include "NvlTest.h"
#include "SharedSettingsFixture.h"

#include "app/StyleKit.h"
#include "data/Localization.h"
#include "data/TextUtilities.h"
#include "popover/ReminderExternalLinksView.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

using Link = ReminderExternalLinks::Link;
using Source = ReminderExternalLinks::Source;

// Registers LocalizedKey as a metatype so it can be a column of the data-driven failure-message
// test; QTest::addColumn needs a registered type.
Q_DECLARE_METATYPE(LocalizedKey)

class ExternalLinksViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_settings.reset()); }

    // Accepted: http and https with a host, in any letter case, plus mailto, message and mid.
    // Rejected: files, scripts, other programs' schemes, a web scheme without a host, and a
    // relative address.
    void shouldOpenOnlyWebAndMailLinks_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("openable");
        QTest::newRow("https") << u"https://example.org/a"_qs << true;
        QTest::newRow("http, upper-case scheme") << u"HTTP://example.org"_qs << true;
        QTest::newRow("mailto") << u"mailto:ann@example.org"_qs << true;
        QTest::newRow("mail message") << u"message:%3C1234@example.org%3E"_qs << true;
        QTest::newRow("mail message id") << u"mid:1234@example.org"_qs << true;
        QTest::newRow("local file") << u"file:///usr/bin/xterm"_qs << false;
        QTest::newRow("script") << u"javascript:alert(1)"_qs << false;
        QTest::newRow("another program's scheme") << u"steam://run/1"_qs << false;
        QTest::newRow("web link without a host") << u"https:///etc/passwd"_qs << false;
        QTest::newRow("relative") << u"example.org"_qs << false;
    }
    void shouldOpenOnlyWebAndMailLinks()
    {
        QFETCH(QString, url);
        QFETCH(bool, openable);
        QCOMPARE(ExternalLinkOpening::isOpenable(QUrl(url)), openable);
        // open itself must refuse a rejected address and return false, not just isOpenable.
        if (!openable)
            QVERIFY(!ExternalLinkOpening::open(QUrl(url)));
    }

    void shouldShowShortChipsInARowAndWholeAddressesInTheEditor()
    {
        ReminderExternalLinks links;
        links.links = {{QUrl(u"https://www.example.org/a/very/long/path"_qs), Source::attached},
                       {QUrl(u"message:%3C1@example.org%3E"_qs), Source::mail},
                       {QUrl(u"http://other.example/x"_qs), Source::text}};
        ReminderExternalLinksView compact(links, true);
        QStringList texts;
        for (const ExternalLinkChip *chip : compact.chips())
            texts << chip->displayText();
        QCOMPARE(texts, (QStringList{u"example.org"_qs, QString(), u"other.example"_qs}));

        ReminderExternalLinksView stacked(links, false);
        texts.clear();
        for (const ExternalLinkChip *chip : stacked.chips())
            texts << chip->displayText();
        // The stacked form shows each whole address and names a mail message link Mail. It gives
        // every link a copy button, while the compact row has none.
        QCOMPARE(texts, (QStringList{u"https://www.example.org/a/very/long/path"_qs, u"Mail"_qs,
                                     u"http://other.example/x"_qs}));
        QCOMPARE(stacked.findChildren<CopyLinkButton *>().size(), 3);
        QCOMPARE(compact.findChildren<CopyLinkButton *>().size(), 0);
    }

    void shouldShowWholeChipsWhenThereIsRoomAndScrollWithTheWheelWhenNot()
    {
        ReminderExternalLinks links;
        for (const QString &host : {u"example.org"_qs, u"other.example"_qs, u"third.example"_qs, u"kernel.org"_qs,
                                    u"lists.example.net"_qs, u"wiki.example"_qs, u"shop.example.com"_qs})
            links.links.append({QUrl(u"https://"_qs + host + u"/page"_qs), Source::text});
        ReminderExternalLinksView view(links, true);
        // At 900 pixels wide all seven chips fit, so none is shortened.
        view.resize(900, 20);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        for (const ExternalLinkChip *chip : view.chips())
            QCOMPARE(chip->shownText(), chip->displayText());

        // Too narrow for the chips: the line scrolls sideways with an ordinary (vertical) wheel.
        view.resize(120, 20);
        // The sideways range opens up only once the narrower layout settles, hence the retrying
        // check.
        QTRY_VERIFY(view.findChild<QScrollArea *>()->horizontalScrollBar()->maximum() > 0);
        QScrollArea *line = view.findChild<QScrollArea *>();
        QScrollBar *bar = line->horizontalScrollBar();
        // Where a wheel over a chip ends up: the chips leave it to the line.
        QWheelEvent wheel(QPointF(10, 10), line->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // An angle delta of (0, -120) is one notch downwards. Sent to the viewport, it must move
        // the horizontal bar away from 0.
        QApplication::sendEvent(line->viewport(), &wheel);
        QVERIFY(bar->value() > 0);
        // Scrolling moves the chips rather than eliding their text.
        for (const ExternalLinkChip *chip : view.chips())
            QCOMPARE(chip->shownText(), chip->displayText());
    }

    void shouldCopyTheWholeLinkAndShowTheCheckmarkAfterTheLastClick()
    {
        // The clipboard must receive the address exactly as given, percent-escapes included, not
        // the chip's label.
        CopyLinkButton button(QUrl(u"message:%3C1@example.org%3E"_qs));
        // The checkmark's time, shortened here so that the test need not wait it out twice.
        auto *shown = button.findChild<QTimer *>();
        QVERIFY(shown);
        // The button's child QTimer starts at copiedMilliseconds, and only after that check is it
        // cut to 300 ms.
        QCOMPARE(shown->interval(), CopyLinkButton::copiedMilliseconds);
        shown->setInterval(300);
        button.click();
        QCOMPARE(QGuiApplication::clipboard()->text(), u"message:%3C1@example.org%3E"_qs);
        QVERIFY(button.isCopied());
        // Half of it gone, a second click starts it over.
        QTRY_VERIFY(shown->remainingTime() <= 150);
        button.click();
        QVERIFY(button.isCopied());
        QVERIFY(shown->remainingTime() > 150);
        // The checkmark goes away on its own once the restarted timer runs out.
        QTRY_VERIFY_WITH_TIMEOUT(!button.isCopied(), 2000);
    }

    // A chip that opens nothing says so under the chips, in either form, naming the link.
    void shouldSayWhenALinkCannotBeOpened_data()
    {
        QTest::addColumn<bool>("isCompact");
        QTest::addColumn<QString>("url");
        QTest::addColumn<LocalizedKey>("message");
        // The test platform opens nothing, like a desktop without a browser.
        QTest::newRow("row, a web page without a browser") << true << u"https://example.org/a"_qs
                                                            << LocalizedKey::linkOpenFailedMessage;
        // A file URL fails isOpenable, so it gets the not-opened message rather than the
        // failed-open one.
        QTest::newRow("row, a local file") << true << u"file:///home/ann/plan.txt"_qs
                                           << LocalizedKey::linkNotOpenedMessage;
        QTest::newRow("form, a mail address without a mail program") << false << u"mailto:ann@example.org"_qs
                                                                     << LocalizedKey::linkOpenFailedMessage;
        QTest::newRow("form, a local file") << false << u"file:///home/ann/plan.txt"_qs
                                            << LocalizedKey::linkNotOpenedMessage;
    }
    void shouldSayWhenALinkCannotBeOpened()
    {
        QFETCH(bool, isCompact);
        QFETCH(QString, url);
        QFETCH(LocalizedKey, message);
        ReminderExternalLinks links;
        links.links = {{QUrl(url), Source::text}};
        ReminderExternalLinksView view(links, isCompact);
        view.resize(300, view.sizeHint().height());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // failureMessage returns null until a click has failed.
        QVERIFY(!view.failureMessage());
        QTest::mouseClick(view.chips().constFirst(), Qt::LeftButton);
        QLabel *failure = view.failureMessage();
        QVERIFY(failure && failure->isVisible());
        QCOMPARE(failure->textFormat(), Qt::PlainText);
        // The text is the localized key filled with the URL passed through isolatedUserText. It is
        // shown as plain text, so the URL is not read as markup, and it is repeated as the label's
        // accessible name.
        QCOMPARE(failure->text(), nvlLocalized(message, {isolatedUserText(QUrl(url).toString())}));
        QCOMPARE(QAccessible::queryAccessibleInterface(failure)->text(QAccessible::Name), failure->text());
    }

    // The copy button of the edit form's chips takes the new text colour when the appearance changes while it shows.
    void shouldDrawTheCopyButtonInTheNewAppearance()
    {
        // Puts the scheme back to follow the system even if a check fails midway, so later tests
        // do not start in light or dark.
        const auto restore = qScopeGuard([] { applyAppearance(NvlColorScheme::system); });
        applyAppearance(NvlColorScheme::light);
        ReminderExternalLinks links;
        links.links = {{QUrl(u"https://example.org/a"_qs), Source::attached}};
        ReminderExternalLinksView view(links, false);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *copy = view.findChild<CopyLinkButton *>();
        QVERIFY(copy);
        const auto ink = [copy] {
            // The lightness of the icon's most opaque pixel.
            const QImage image = copy->icon().pixmap(QSize(10, 10)).toImage();
            QColor strongest(Qt::transparent);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y).alpha() > strongest.alpha())
                        strongest = image.pixelColor(x, y);
            return strongest.lightness();
        };
        // Lightness below 128 is dark ink on the light scheme. The dark scheme must lift it above
        // 128, and QTRY gives the change time to reach the button.
        QVERIFY2(ink() < 128, qPrintable(QString::number(ink())));
        applyAppearance(NvlColorScheme::dark);
        QTRY_VERIFY2(ink() > 128, qPrintable(QString::number(ink())));
        copy->click();   // the checkmark too
        QVERIFY2(ink() > 128, qPrintable(QString::number(ink())));
        applyAppearance(NvlColorScheme::light);
        QTRY_VERIFY2(ink() < 128, qPrintable(QString::number(ink())));
    }

    void shouldShowTagsAsPlainTextPills()
    {
        // A tag containing markup must appear literally, so each pill is a plain-text label.
        ReminderTagsView view({u"<b>work</b>"_qs, u"home"_qs});
        const QList<TagPill *> pills = view.findChildren<TagPill *>();
        QCOMPARE(pills.size(), 2);
        QCOMPARE(pills.first()->textFormat(), Qt::PlainText);
        QCOMPARE(pills.first()->text(), u"<b>work</b>"_qs);
    }

private:
    SharedSettingsFixture m_settings;
};

NVL_TEST_MAIN_WITH(QApplication, ExternalLinksViewTest)
#include "tst_externallinksview.moc"
