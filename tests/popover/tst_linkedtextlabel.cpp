// User text with live links in a row (title and notes): which links are live, what a click opens or leaves to the
// row, and notes cut to two wrapped lines with an ellipsis.
#include "NvlTest.h"
#include "SharedSettingsFixture.h"

#include "app/StyleKit.h"
#include "popover/PopoverDrawing.h"

#include <QApplication>
#include <QDesktopServices>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Stands in for the browser: records what the desktop was asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

// What holds a label in a row: it takes the clicks the label leaves.
class Holder : public QWidget
{
public:
    int releases = 0;
    int menus = 0;

protected:
    void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
    void contextMenuEvent(QContextMenuEvent *) override { ++menus; }
};

// The colours the label's links are drawn in, one per link.
QList<QColor> linkColors(QLabel &label)
{
    // The label makes its document from the text when it is drawn or measured.
    label.grab();
    QList<QColor> colors;
    const auto *document = label.findChild<QTextDocument *>();
    if (!document)
        return colors;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().isAnchor())
                colors << fragment.fragment().charFormat().foreground().color();
    return colors;
}

} // namespace

class LinkedTextLabelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_settings.reset());
        for (const QString &scheme : {u"http"_qs, u"https"_qs, u"file"_qs, u"smb"_qs, u"mailto"_qs})
            QDesktopServices::setUrlHandler(scheme, &m_catcher, "open");
        m_catcher.opened.clear();
    }
    void cleanup()
    {
        for (const QString &scheme : {u"http"_qs, u"https"_qs, u"file"_qs, u"smb"_qs, u"mailto"_qs})
            QDesktopServices::unsetUrlHandler(scheme);
    }

    void shouldMakeOnlyOpenableLinksLive_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("live");
        QTest::newRow("web page") << u"Read https://example.org/a today"_qs
                                  << QStringList{u"https://example.org/a"_qs};
        QTest::newRow("mail address") << u"Write to mailto:ann@example.org"_qs
                                      << QStringList{u"mailto:ann@example.org"_qs};
        QTest::newRow("local file, share, script: shown, never live")
            << u"file:///etc/passwd smb://host/share javascript:alert(1)"_qs << QStringList();
        QTest::newRow("markup stays text") << u"<b>bold</b> & <a href=\"file:///x\">y</a>"_qs << QStringList();
        QTest::newRow("markup beside a link stays text")
            << u"<b>bold</b> <img src=x> https://example.org"_qs << QStringList{u"https://example.org"_qs};
    }
    void shouldMakeOnlyOpenableLinksLive()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, live);
        LinkedTextLabel label;
        label.setUserText(text);
        if (live.isEmpty()) {
            QCOMPARE(label.textFormat(), Qt::PlainText);
            QCOMPARE(label.text(), text);
            QCOMPARE(label.textInteractionFlags(), Qt::NoTextInteraction);
            return;
        }
        QCOMPARE(label.textFormat(), Qt::RichText);
        for (const QString &url : live)
            QVERIFY2(label.text().contains(u"href=\""_qs + url + u'"'), qPrintable(label.text()));
        QCOMPARE(label.text().count(u"href="_qs), live.size());
        QVERIFY(!label.text().contains(u"<b>"_qs) && !label.text().contains(u"<img"_qs));
    }

    void shouldOpenALinkAndLeaveOtherClicksToTheRow()
    {
        Holder holder;
        auto *layout = new QVBoxLayout(&holder);
        auto *label = new LinkedTextLabel(&holder);
        label->setUserText(u"Read https://example.org/a"_qs);
        layout->addWidget(label);
        holder.resize(400, 60);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        const int y = label->height() / 2;

        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(3, y));
        QCOMPARE(holder.releases, 1);
        QVERIFY(m_catcher.opened.isEmpty());

        const int onLink = label->fontMetrics().horizontalAdvance(u"Read https://"_qs) + label->contentsRect().x();
        QTest::mouseMove(label, QPoint(onLink, y));
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(onLink, y));
        QCOMPARE(m_catcher.opened, QList<QUrl>{QUrl(u"https://example.org/a"_qs)});
        QCOMPARE(holder.releases, 1);

        // A right click is the row's: its menu, not the label's own.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(onLink, y), label->mapToGlobal(QPoint(onLink, y)));
        QApplication::sendEvent(label, &menu);
        QCOMPARE(holder.menus, 1);
        QVERIFY(!QApplication::activePopupWidget());
    }

    void shouldShowTwoWrappedLinesAndAnEllipsisWhenCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("cut");
        const QString words = u"one two three four five six seven eight nine ten "_qs;
        QTest::newRow("short: one line") << u"Less water"_qs << 1 << false;
        QTest::newRow("wraps into two lines") << words.left(60) << 2 << false;
        QTest::newRow("wraps further: two lines, cut") << words.repeated(4) << 2 << true;
        QTest::newRow("three short paragraphs: two, cut") << u"a\nb\nc"_qs << 2 << true;
        QTest::newRow("two paragraphs") << u"a\nb"_qs << 2 << false;
        QTest::newRow("a word of a million letters") << QString(1000000, u'w') << 2 << true;
        QTest::newRow("a million letters of words") << words.repeated(20000) << 2 << true;
        QTest::newRow("a hundred thousand short lines") << u"item\n"_qs.repeated(100000) << 2 << true;
    }
    void shouldShowTwoWrappedLinesAndAnEllipsisWhenCut()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(bool, cut);
        QWidget holder;
        auto *layout = new QVBoxLayout(&holder);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *label = new ElidedLabel(text, 2, &holder);
        // Wide enough for 35 to 40 letters.
        const int width = label->fontMetrics().horizontalAdvance(u"one two three four five six seven"_qs) + 22;
        label->setContentsMargins(0, 0, 22, 0);
        layout->addWidget(label);
        layout->addStretch();
        holder.resize(width, 200);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        QCOMPARE(label->heightForWidth(width), lines * label->fontMetrics().lineSpacing());
        QTRY_COMPARE(label->height(), lines * label->fontMetrics().lineSpacing());
        QCOMPARE(label->shownText().endsWith(u'…'), cut);
        QCOMPARE(label->shownText().count(u'\n'), cut || text.contains(u'\n') ? lines - 1 : 0);
        if (cut)   // the cut line fits, so the label shows it as it is
            for (const QString &line : label->shownText().split(u'\n'))
                QVERIFY(label->fontMetrics().horizontalAdvance(line) < width - 22);
    }

    // Of a megabyte of notes a label takes only the start that its lines can show: no more is laid out, searched for
    // links or held as its text, and a link that may go on past that start is not made live.
    void shouldTakeOnlyTheStartOfALongText()
    {
        const QString text = u"Read https://example.org/a first. "_qs + QString(2000, u'w') + u" https://example.org/"_qs + QString(1000000, u'x');
        QWidget holder;
        auto *layout = new QVBoxLayout(&holder);
        auto *label = new ElidedLabel(text, 2, &holder);
        QVERIFY2(label->text().size() < 10000, qPrintable(QString::number(label->text().size())));
        layout->addWidget(label);
        holder.resize(300, 100);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        QTRY_VERIFY(label->shownText().endsWith(u'…'));
        QVERIFY(label->shownText().startsWith(u"Read https://example.org/a"_qs));
        QVERIFY(label->text().contains(u"href=\"https://example.org/a\""_qs));
        QVERIFY(!label->text().contains(u"href=\"https://example.org/x"_qs));
        QCOMPARE(label->fullText(), text);
    }

    // A one-line label beside a stretch gets the width it asks for: a name that fits shows whole, in a bold font set
    // after it was made too (as a section's heading is).
    void shouldShowAOneLineNameWholeInTheWidthItAsksFor_data()
    {
        QTest::addColumn<QString>("text");
        for (const QString &name : {u"Work"_qs, u"Home"_qs, u"Today"_qs, u"Groceries"_qs, u"Übermorgen"_qs,
                                    u"Wäsche waschen"_qs, u"Renovation of the summer house"_qs, u"W"_qs, u"iii"_qs})
            QTest::newRow(qPrintable(name)) << name;
    }
    void shouldShowAOneLineNameWholeInTheWidthItAsksFor()
    {
        QFETCH(QString, text);
        for (const qreal scale : {1.0, 1.15, 1.3}) {
            QWidget holder;
            auto *layout = new QHBoxLayout(&holder);
            layout->setContentsMargins(0, 0, 0, 0);
            auto *label = new ElidedLabel(text, 1, &holder);
            label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            QFont bold = holder.font();
            bold.setPointSizeF(bold.pointSizeF() * scale);
            bold.setBold(true);
            label->setFont(bold);
            layout->addWidget(label);
            layout->addStretch();
            holder.resize(400, 40);
            holder.show();
            QVERIFY(QTest::qWaitForWindowExposed(&holder));
            QTRY_COMPARE(label->shownText(), text);
        }
    }

    void shouldKeepLinksLiveInNotesUnlessCut()
    {
        QWidget holder;
        auto *layout = new QVBoxLayout(&holder);
        auto *label = new ElidedLabel(u"See https://example.org/a\nthen\nhttps://example.org/b"_qs, 2, &holder);
        layout->addWidget(label);
        holder.resize(400, 100);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        QTRY_VERIFY(label->shownText().endsWith(u'…'));
        QCOMPARE(label->textFormat(), Qt::RichText);
        QVERIFY(label->text().contains(u"href=\"https://example.org/a\""_qs));
        QVERIFY(!label->text().contains(u"example.org/b"_qs));
    }

    // A live change of appearance reaches the links already shown, in titles and notes alike, without the rows
    // being made again: light to dark and back.
    void shouldDrawLinksInTheLinkColourOfTheAppearanceNowShown()
    {
        applyAppearance(NvlColorScheme::light);
        QWidget holder;
        auto *layout = new QVBoxLayout(&holder);
        auto *title = new LinkedTextLabel(&holder);
        title->setUserText(u"Read https://example.org/a and https://example.org/b"_qs);
        layout->addWidget(title);
        auto *notes = new ElidedLabel(u"See https://example.org/c"_qs, 2, &holder);
        layout->addWidget(notes);
        holder.resize(400, 100);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        const auto shouldShowTheLinkColour = [&](const QString &when) {
            for (QLabel *label : {static_cast<QLabel *>(title), static_cast<QLabel *>(notes)}) {
                const QColor wanted = label->palette().color(QPalette::Link);
                const QList<QColor> colors = linkColors(*label);
                QVERIFY2(!colors.isEmpty(), qPrintable(when));
                for (const QColor &color : colors)
                    QVERIFY2(color == wanted, qPrintable(when + u": "_qs + color.name() + u" for "_qs + wanted.name()));
            }
        };
        shouldShowTheLinkColour(u"light"_qs);
        const QColor light = title->palette().color(QPalette::Link);

        applyAppearance(NvlColorScheme::dark);
        QVERIFY(title->palette().color(QPalette::Link) != light);
        shouldShowTheLinkColour(u"dark"_qs);
        applyAppearance(NvlColorScheme::light);
        shouldShowTheLinkColour(u"light again"_qs);
        applyAppearance(NvlColorScheme::system);
    }

    // What a row shows of a text of any length: up to the bound whole, beyond it the start and an ellipsis, without a
    // character cut in two and without a link that may go on past the cut.
    void shouldShowTheStartOfALongText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("links");
        QTest::newRow("shorter") << u"Call Ann"_qs << u"Call Ann"_qs << QStringList();
        QTest::newRow("as long as the bound") << u"0123456789abcdefghij"_qs << u"0123456789abcdefghij"_qs
                                              << QStringList();
        QTest::newRow("longer") << u"0123456789abcdefghijk"_qs << u"0123456789abcdefghij…"_qs << QStringList();
        QTest::newRow("a character of two units at the cut")
            << u"0123456789abcdefghi😀"_qs << u"0123456789abcdefghi…"_qs << QStringList();
        QTest::newRow("an accent after the cut")
            << u"0123456789abcdefghié"_qs << u"0123456789abcdefghi…"_qs << QStringList();
        QTest::newRow("a link inside the start")
            << u"https://a.org/x and https://example.org/y"_qs << u"https://a.org/x and …"_qs
            << QStringList{u"https://a.org/x"_qs};
        QTest::newRow("a link up to the cut may go on") << u"go https://a.org/xyz/more"_qs
                                                        << u"go https://a.org/xyz…"_qs << QStringList();
        QTest::newRow("a whole link that ends the text") << u"go https://a.org/xyz"_qs << u"go https://a.org/xyz"_qs
                                                         << QStringList{u"https://a.org/xyz"_qs};
    }
    void shouldShowTheStartOfALongText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QStringList, links);
        const TextWithLinks start = shownStart(text, 20);
        QCOMPARE(start.text, shown);
        QStringList found;
        for (const TextLink &link : start.links)
            found << link.url.toString();
        QCOMPARE(found, links);
    }

    // A wrapped label is measured once per width, and again after a new text or font.
    void shouldMeasureATitleAgainWhenItChanges()
    {
        LinkedTextLabel label;
        label.setWordWrap(true);
        const QString words = u"call the bank about the mortgage "_qs.repeated(20);
        label.setUserText(words);
        const int tall = label.heightForWidth(200);
        QCOMPARE(label.heightForWidth(200), tall);
        label.setUserText(u"Call Ann"_qs);
        const int one = label.heightForWidth(200);
        QVERIFY2(one < tall, qPrintable(u"%1 %2"_qs.arg(one).arg(tall)));
        QFont big = label.font();
        big.setPointSizeF(big.pointSizeF() * 2);
        label.setFont(big);
        QVERIFY(label.heightForWidth(200) > one);
        label.setUserText(words + u"https://example.org"_qs);
        QVERIFY(label.heightForWidth(200) > tall);
    }

private:
    SharedSettingsFixture m_settings;
    UrlCatcher m_catcher;
};

NVL_TEST_MAIN_WITH(QApplication, LinkedTextLabelTest)
#include "tst_linkedtextlabel.moc"
