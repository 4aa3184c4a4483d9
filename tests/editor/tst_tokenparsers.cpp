/*
 * Checks the three title parsers. PriorityParser reads a word of one to three exclamation marks as
 * a priority, and UrgentParser and FlaggedParser read the words !u and !f. Each parser returns an
 * optional result, and found() turns its string and range into "word@location" so that one
 * comparison covers both.
 */
#include "NvlTest.h"
#include "editor/TokenParsers.h"

namespace {

// What a parser found as "word@location", or "" for nothing.
template <typename Result>
QString found(const std::optional<Result> &result)
{
    // An empty result gives the empty string, which is what the rows without a match expect.
    return result ? result->string + u'@' + QString::number(result->range.location) : QString();
}

} // namespace

class TokenParsersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shouldFindThePriorityWord_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("priority");
        // In these rows !!! gives 1, !! gives 5 and ! gives 9; 0 stands for no result.
        QTest::newRow("medium") << u"buy milk !!"_qs << u"!!@9"_qs << 5;
        QTest::newRow("first token wins") << u"buy !!! milk !"_qs << u"!!!@4"_qs << 1;
        QTest::newRow("four marks skipped") << u"!!!! x !"_qs << u"!@7"_qs << 9;
        // Location 6 is after two spaces, the a and three more spaces.
        QTest::newRow("repeated spaces") << u"  a   !!  "_qs << u"!!@6"_qs << 5;
        // The emoji counts as two UTF-16 units, so the mark after the space sits at 3.
        QTest::newRow("emoji before") << u"\U0001F600 !"_qs << u"!@3"_qs << 9;
        QTest::newRow("marks with a letter") << u"!!a a!! hi!!"_qs << QString() << 0;
        // Only a space separates words: after a line break or a tab, the marks belong to the word
        // before them and give nothing.
        QTest::newRow("after a line break") << u"milk\n!!"_qs << QString() << 0;
        QTest::newRow("after a tab") << u"milk\t!!"_qs << QString() << 0;
        QTest::newRow("accented mark") << u"!\u0301"_qs << QString() << 0;
        QTest::newRow("only spaces") << u"   "_qs << QString() << 0;
        QTest::newRow("empty") << QString() << QString() << 0;
    }
    void shouldFindThePriorityWord()
    {
        QFETCH(QString, title);
        QFETCH(QString, word);
        QFETCH(int, priority);
        const auto result = PriorityParser::getPriority(title);
        QCOMPARE(found(result), word);
        QCOMPARE(result ? result->priority : 0, priority);
        // A result's range always spans exactly its string.
        if (result)
            QCOMPARE(result->range.length, result->string.size());
    }

    void shouldFindUrgentAndFlagWords_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("urgent");
        QTest::addColumn<QString>("flagged");
        // !f is at 5 and !u at 12; each parser finds its own word whatever the order of the two.
        QTest::newRow("both") << u"call !f mom !u"_qs << u"!u@12"_qs << u"!f@5"_qs;
        QTest::newRow("first of two") << u"!u !u"_qs << u"!u@0"_qs << QString();
        QTest::newRow("capitals") << u"!U !F"_qs << QString() << QString();
        QTest::newRow("longer words") << u"!urgent !flag x!u x!f"_qs << QString() << QString();
        // Two emoji take four UTF-16 units, so !f is at 5 and !u at 8.
        QTest::newRow("emoji before") << u"\U0001F600\U0001F600 !f !u"_qs << u"!u@8"_qs << u"!f@5"_qs;
        QTest::newRow("empty") << QString() << QString() << QString();
    }
    void shouldFindUrgentAndFlagWords()
    {
        QFETCH(QString, title);
        QFETCH(QString, urgent);
        QFETCH(QString, flagged);
        QCOMPARE(found(UrgentParser::getUrgent(title)), urgent);
        QCOMPARE(found(FlaggedParser::getFlagged(title)), flagged);
    }
};

NVL_TEST_MAIN(TokenParsersTest)
#include "tst_tokenparsers.moc"
