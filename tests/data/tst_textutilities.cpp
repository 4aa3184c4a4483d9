/*
 * Data-driven Qt tests for the text helpers. characterAtUTF16Offset must return the whole visible
 * character that covers a UTF-16 offset. detectedLinks and attributedStringWithLinks must find the
 * same links in text order, and displayText must shorten web links to their host. Each _data slot
 * fills a table whose rows the slot of the same name fetches by column name.
 */
#include "NvlTest.h"
#include "data/TextUtilities.h"

#include <optional>

class TextUtilitiesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shouldGiveTheWholeCharacterAtAnOffset_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("offset");
        // std::optional lets a row expect no character at all, for offsets outside the text.
        QTest::addColumn<std::optional<QString>>("expected");
        const std::optional<QString> none;
        // This code point lies outside the Basic Multilingual Plane, so it takes two UTF-16 units;
        // the emoji rows rely on that.
        const QString thumb = u"\U0001F44D"_qs;
        // A letter followed by a combining mark: two code points that form one character.
        const QString accented = u"e\u0301"_qs;
        // Two regional-indicator code points, each two UTF-16 units, that together form one flag.
        const QString flag = u"\U0001F1E9\U0001F1EA"_qs;
        QTest::newRow("first") << u"abc"_qs << qsizetype(0) << std::optional(u"a"_qs);
        QTest::newRow("last") << u"abc"_qs << qsizetype(2) << std::optional(u"c"_qs);
        // An offset equal to the length, or below zero, is expected to give no value rather than
        // the nearest character.
        QTest::newRow("at the length") << u"abc"_qs << qsizetype(3) << none;
        QTest::newRow("negative") << u"abc"_qs << qsizetype(-1) << none;
        QTest::newRow("empty text") << QString() << qsizetype(0) << none;
        QTest::newRow("emoji") << u"a"_qs + thumb + u"#tag"_qs << qsizetype(1) << std::optional(thumb);
        // Offset 2 is the second unit of the surrogate pair after "a", yet the whole pair is still
        // expected.
        QTest::newRow("inside an emoji") << u"a"_qs + thumb + u"#tag"_qs << qsizetype(2) << std::optional(thumb);
        QTest::newRow("combining accent") << accented + u"x"_qs << qsizetype(0) << std::optional(accented);
        // Offset 1 is the combining mark itself; the result must still include the base letter.
        QTest::newRow("on the accent") << accented + u"x"_qs << qsizetype(1) << std::optional(accented);
        // "@" takes offset 0 and the flag offsets 1 to 4; offset 3 starts its second indicator,
        // and both indicators are expected together.
        QTest::newRow("flag") << u"@"_qs + flag << qsizetype(3) << std::optional(flag);
    }
    void shouldGiveTheWholeCharacterAtAnOffset()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, offset);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(characterAtUTF16Offset(text, offset), expected);
    }

    void shouldFindLinksInTextOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("urls");
        // The trailing comma, the parentheses and the final full stop stay out of the links, and a
        // bare www host gains the http scheme.
        QTest::newRow("punctuation left out") << u"See https://example.com/a, then (www.example.org)."_qs
                                              << QStringList{u"https://example.com/a"_qs, u"http://www.example.org"_qs};
        // A bare e-mail address becomes a mailto link, and the exclamation mark stays out.
        QTest::newRow("e-mail address") << u"Ask bob@example.com!"_qs << QStringList{u"mailto:bob@example.com"_qs};
        // Every occurrence is reported, so a repeated link appears twice.
        QTest::newRow("twice") << u"example.com or example.com"_qs
                               << QStringList{u"http://example.com"_qs, u"http://example.com"_qs};
        // Neither the words nor the number with a dot count as links.
        QTest::newRow("none") << u"Buy milk, eggs and bread at 5.30."_qs << QStringList{};
    }
    void shouldFindLinksInTextOrder()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, urls);

        QStringList found;
        // Both entry points run on the same text and must list the same URLs in the same order;
        // the attributed form must also leave the text unchanged.
        for (const QUrl &url : detectedLinks(text))
            found << url.toString();
        QStringList marked;
        const TextWithLinks linked = attributedStringWithLinks(text);
        for (const TextLink &link : linked.links)
            marked << link.url.toString();

        QCOMPARE(found, urls);
        QCOMPARE(marked, urls);
        QCOMPARE(linked.text, text);
    }

    void shouldMarkWhereEachLinkIsWritten()
    {
        // The leading character takes two UTF-16 units, so slicing at each link's location checks
        // that locations and lengths count UTF-16 units and that the final full stop is left out.
        const TextWithLinks linked = attributedStringWithLinks(u"\U0001F4E7 bob@example.com or example.org/x."_qs);
        QCOMPARE(linked.links.size(), 2);
        QCOMPARE(linked.text.sliced(linked.links[0].location, linked.links[0].length), u"bob@example.com"_qs);
        QCOMPARE(linked.text.sliced(linked.links[1].location, linked.links[1].length), u"example.org/x"_qs);
    }

    void shouldShortenLinksForDisplay_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        QTest::newRow("web link: its host without www.") << u"https://www.example.com/a/b?c=1"_qs << u"example.com"_qs;
        QTest::newRow("plain web link") << u"http://docs.example.org/x"_qs << u"docs.example.org"_qs;
        // Only the exact prefix with its dot is removed, so www2 and a host that merely begins
        // with www stay whole.
        QTest::newRow("www2 keeps its name") << u"https://www2.example.com/"_qs << u"www2.example.com"_qs;
        QTest::newRow("a host that only starts with www") << u"https://wwwexample.com"_qs << u"wwwexample.com"_qs;
        // Other schemes, and a web link with no host, come back as the full URL text.
        QTest::newRow("mail message") << u"message:%3Cabc@example.com%3E"_qs << u"message:%3Cabc@example.com%3E"_qs;
        QTest::newRow("web link without a host") << u"https:/path/only"_qs << u"https:/path/only"_qs;
        QTest::newRow("another scheme keeps its www") << u"ftp://www.example.com/f"_qs
                                                      << u"ftp://www.example.com/f"_qs;
        QTest::newRow("e-mail") << u"mailto:bob@example.com"_qs << u"mailto:bob@example.com"_qs;
    }
    void shouldShortenLinksForDisplay()
    {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        QCOMPARE(displayText(QUrl(url)), expected);
    }
};

NVL_TEST_MAIN(TextUtilitiesTest)
#include "tst_textutilities.moc"
