/*
 * Checks that TextLinks, updated one edit at a time through replace(text, position, removed,
 * insertedLength), ends up holding the same links that detectedLinks finds in the resulting text.
 * The data-driven test applies a single edit to a seeded text. The second test grows a text one
 * character at a time and then shrinks it one Backspace at a time, comparing after every step.
 * Links are compared as the strings from shown(), so a mismatch prints each url, location and
 * length.
 */
#include "NvlTest.h"
#include "editor/TextLinks.h"

namespace {

// Each link as "url@location+length", for messages that show what differs.
QStringList shown(const QList<DetectedLink> &links)
{
    QStringList texts;
    for (const DetectedLink &link : links)
        texts << u"%1@%2+%3"_qs.arg(link.url.toString()).arg(link.location).arg(link.length);
    return texts;
}

} // namespace

// The links kept in step with the edits of a text are always those a search of the whole text finds.
class TextLinksTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shouldFindAfterAnEditWhatTheWholeTextHolds_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("inserted");
        const QString three = u"see a.org, then https://b.net/x and mail c@d.com today"_qs;
        // Position 27 falls inside b.net, between the n and the e.
        QTest::newRow("a letter inside a link") << three << 27 << 0 << u"y"_qs;
        QTest::newRow("a space splitting a link") << three << 24 << 0 << u" "_qs;
        QTest::newRow("the space before a link taken out") << three << 15 << 1 << QString();
        // Removes 17 characters starting at 16, from the h of https through the a of and, so the
        // link and part of the next word go.
        QTest::newRow("a whole link taken out") << three << 16 << 17 << QString();
        // Replacing "see" with "look at" adds four characters, so every link's location grows by
        // 4.
        QTest::newRow("an edit before the links moves them") << three << 0 << 3 << u"look at"_qs;
        QTest::newRow("an edit after the links") << three << 50 << 5 << u"tomorrow"_qs;
        // The m lands at 16, right after example.co.
        QTest::newRow("the letter that makes a domain") << u"go to example.co now"_qs << 16 << 0 << u"m"_qs;
        QTest::newRow("a scheme written before a word") << u"open x.org/a and q.com"_qs << 5 << 0 << u"http://"_qs;
        // Takes out 30 characters starting at the a of a.org and types, in their place, text with
        // a line break and a new link.
        QTest::newRow("words with links typed over") << three << 4 << 30 << u"one\ntwo e.io three"_qs;
        QTest::newRow("a line break between two links") << u"a.com b.com"_qs << 5 << 1 << u"\n"_qs;
        QTest::newRow("a line break taken out") << u"a.com\nb.com"_qs << 5 << 1 << QString();
        QTest::newRow("at the start") << u"x.org y"_qs << 0 << 0 << u"w"_qs;
        QTest::newRow("at the end") << u"y x.or"_qs << 6 << 0 << u"g"_qs;
        QTest::newRow("into an empty text") << QString() << 0 << 0 << u"see z.org"_qs;
        QTest::newRow("the whole text") << three << 0 << int(three.size()) << QString();
    }
    void shouldFindAfterAnEditWhatTheWholeTextHolds()
    {
        QFETCH(QString, before);
        QFETCH(int, position);
        QFETCH(int, removed);
        QFETCH(QString, inserted);
        TextLinks links;
        links.reset(before);
        // The edited text is built on a copy; replace is then told the edit's position, the count
        // removed and the inserted length.
        const QString after = QString(before).replace(position, removed, inserted);
        links.replace(after, position, removed, inserted.size());
        QCOMPARE(shown(links.links()), shown(detectedLinks(after)));
    }

    // Typed key by key and taken back with Backspace, as a user writes and corrects.
    void shouldFollowATextTypedAndTakenBackKeyByKey()
    {
        const QString typed = u"Call bob@example.com about https://example.org/a(b) and www.shop.de."_qs;
        TextLinks links;
        links.reset(QString());
        QString text;
        for (const QChar c : typed) {
            text += c;
            // Each character is one insertion of length 1 at the end.
            links.replace(text, text.size() - 1, 0, 1);
            QCOMPARE(shown(links.links()), shown(detectedLinks(text)));
        }
        // Three links remain in the complete text: the mail address, the https URL and the www
        // address.
        QCOMPARE(links.urls().size(), 3);
        while (!text.isEmpty()) {
            text.chop(1);
            // After chop, the position is the new size, because the removed character sat just
            // past the end.
            links.replace(text, text.size(), 1, 0);
            QCOMPARE(shown(links.links()), shown(detectedLinks(text)));
        }
        QVERIFY(links.links().isEmpty());
    }
};

NVL_TEST_MAIN(TextLinksTest)
#include "tst_textlinks.moc"
