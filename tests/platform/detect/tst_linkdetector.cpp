/*
 * Checks detectedLinks against a table of texts, each paired with the links it should yield in
 * order, plus two standalone cases. The data slot builds rows that shouldFindLinks reads through
 * QFETCH. It writes each DetectedLink as its URL string, start and length, and compares the joined
 * result with the expected string; an empty expected string means no link is found. The other two
 * slots check trimming on a very long input and the scheme, path and host of URLs built from bare
 * e-mail and www text.
 */
#include "NvlTest.h"
#include "platform/detect/LinkDetector.h"

class LinkDetectorTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // text; the links as "url@location+length", joined by a space
    void shouldFindLinks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("links");
        // The lambda converts the links column from UTF-8, so each row can pass a plain string
        // literal.
        auto row = [](const char *name, const QString &text, const char *links) {
            QTest::newRow(name) << text << QString::fromUtf8(links);
        };
        // Location and length count UTF-16 units of the text: "see " puts the start at 4, and the
        // whole query stays inside the 25 units.
        row("https", u"see https://example.com/a?b=1"_qs, "https://example.com/a?b=1@4+25");
        row("http with a full stop", u"Read http://example.org."_qs, "http://example.org@5+18");
        row("comma, semicolon, colon", u"http://a.com, http://b.com; http://c.com:"_qs,
            "http://a.com@0+12 http://b.com@14+12 http://c.com@28+12");
        row("question and exclamation marks", u"http://a.com/x? http://a.com/y!"_qs, "http://a.com/x@0+14 http://a.com/y@16+14");
        row("in brackets", u"(see https://example.com/path)"_qs, "https://example.com/path@5+24");
        row("balanced brackets are kept", u"https://en.wikipedia.org/wiki/Foo_(bar)"_qs,
            "https://en.wikipedia.org/wiki/Foo_(bar)@0+39");
        // The "(" before the scheme and the surplus ")" and "." after it fall outside the span,
        // which runs from 1 for 25 units, while the balanced "(b)" stays in the link.
        row("unbalanced bracket then full stop", u"(https://example.com/a_(b)))."_qs, "https://example.com/a_(b)@1+25");
        row("in quotes", u"\"https://example.com\""_qs, "https://example.com@1+19");
        row("in angle brackets", u"<https://example.com/>"_qs, "https://example.com/@1+20");
        row("ftp", u"ftp://files.example.com/pub"_qs, "ftp://files.example.com/pub@0+27");
        row("another scheme", u"open zoommtg://zoom.us/join?confno=1"_qs, "zoommtg://zoom.us/join?confno=1@5+31");
        row("mailto", u"write mailto:bob@example.com!"_qs, "mailto:bob@example.com@6+22");
        row("www", u"go to www.example.com."_qs, "http://www.example.com@6+15");
        row("www with a new top-level domain", u"www.example.berlin"_qs, "http://www.example.berlin@0+18");
        row("bare domain with path", u"example.com/path, then"_qs, "http://example.com/path@0+16");
        row("bare domain with port", u"localhost.dev:8080/x"_qs, "http://localhost.dev:8080/x@0+20");
        row("two-level country domain", u"bbc.co.uk"_qs, "http://bbc.co.uk@0+9");
        row("e-mail address", u"ask anna.lee@example.de about it"_qs, "mailto:anna.lee@example.de@4+19");
        row("e-mail address before a full stop", u"Mail bob+x@mail.example.com."_qs, "mailto:bob+x@mail.example.com@5+22");
        row("e-mail in brackets", u"(bob@example.com)"_qs, "mailto:bob@example.com@1+15");
        row("twice", u"example.com and example.com"_qs, "http://example.com@0+11 http://example.com@16+11");
        // The emoji is a surrogate pair of two UTF-16 units, so with the space after it the link
        // starts at 3, not 2.
        row("after an emoji", u"\U0001F517 https://example.com"_qs, "https://example.com@3+19");
        row("no link", u"buy milk, eggs and bread."_qs, "");
        // A null QString yields no links, so the join is empty and matches the empty expectation.
        row("empty", QString(), "");
        row("file names are not domains", u"edit README.md and main.py"_qs, "");
        row("a sentence without space", u"Done.Then"_qs, "");
        row("numbers", u"pay 17.30 or 1.2.3"_qs, "");
        row("unknown top-level domain", u"config.yaml"_qs, "");
        row("a list word", u"@home call"_qs, "");
        row("a scheme without anything after it", u"http://"_qs, "");
    }
    void shouldFindLinks()
    {
        QFETCH(QString, text);
        QFETCH(QString, links);

        QStringList found;
        for (const DetectedLink &link : detectedLinks(text))
            found << link.url.toString() + u'@' + QString::number(link.location) + u'+' + QString::number(link.length);

        QCOMPARE(found.join(u' '), links);
    }

    // Rows run this over every title and note: a word ending in a run of ")" must cost its length, not its square
    // (before, three million of them kept this test past its watchdog).
    void shouldTrimALongRunOfClosingBracketsInOnePass()
    {
        const qsizetype run = 3'000'000;
        const QString text = u"see https://example.com/a_(b)"_qs + QString(run, u')') + u'.';
        const QList<DetectedLink> links = detectedLinks(text);
        QCOMPARE(links.size(), 1);
        QCOMPARE(links[0].url.toString(), u"https://example.com/a_(b)"_qs);
        QCOMPARE(links[0].length, 25);
    }

    void shouldGiveUrlsThatOpen()
    {
        // Results follow their order in the text, so the e-mail address comes first at index 0 and
        // the www link second.
        const auto links = detectedLinks(u"mail bob@example.com or see www.example.com"_qs);
        QCOMPARE(links.size(), 2);
        QCOMPARE(links[0].url.scheme(), u"mailto"_qs);
        QCOMPARE(links[0].url.path(), u"bob@example.com"_qs);
        QCOMPARE(links[1].url.scheme(), u"http"_qs);
        QCOMPARE(links[1].url.host(), u"www.example.com"_qs);
    }
};

NVL_TEST_MAIN(LinkDetectorTest)
#include "tst_linkdetector.moc"
