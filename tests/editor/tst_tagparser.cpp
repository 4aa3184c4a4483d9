/*
 * Checks the shared TagParser in three ways: which #words in a title become tags, with what range
 * and name; how a typed name maps to the spelling of a known tag; and which known tags complete a
 * typed prefix. Every test goes through TagParser::shared(), so init empties its knownTags before
 * each function, and each data row then sets its own list through known(). Ranges are checked by
 * cutting them out of the title with QString::mid, so their locations and lengths count UTF-16
 * units.
 */
#include "NvlTest.h"
#include "editor/TagParser.h"

namespace {

// Turns each name into a Tag with Tag::fromName, keeping the given order; an empty list gives no
// known tags.
QList<Tag> known(const QStringList &names)
{
    QList<Tag> tags;
    for (const QString &name : names)
        tags.append(Tag::fromName(name));
    return tags;
}

} // namespace

class TagParserTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { TagParser::shared().knownTags.clear(); }

    void shouldReadEveryTagWord_data()
    {
        QTest::addColumn<QStringList>("knownTags");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("words");   // the text of each result's range
        QTest::addColumn<QStringList>("names");

        QTest::newRow("two in order") << QStringList() << u"pay rent #home #Bills"_qs
                                      << QStringList{u"#home"_qs, u"#Bills"_qs} << QStringList{u"home"_qs, u"Bills"_qs};
        // The typed "#Bills" matches the known "bills" regardless of case, so the name takes the
        // known spelling while the range keeps the typed text.
        QTest::newRow("known spelling") << QStringList{u"bills"_qs} << u"pay #Bills"_qs << QStringList{u"#Bills"_qs}
                                        << QStringList{u"bills"_qs};
        QTest::newRow("lone marks") << QStringList() << u"# ## x"_qs << QStringList() << QStringList();
        // Both marks belong to the range, but only the letters belong to the name.
        QTest::newRow("double mark") << QStringList() << u"##home"_qs << QStringList{u"##home"_qs}
                                     << QStringList{u"home"_qs};
        // The comma stays inside the range, because the word ends at the space, but it is left out
        // of the name.
        QTest::newRow("comma inside the word") << QStringList() << u"#foo, bar"_qs << QStringList{u"#foo,"_qs}
                                               << QStringList{u"foo"_qs};
        // The range runs over the whole word, dot included, while the name drops the dot.
        QTest::newRow("dot left out") << QStringList() << u"#a.b"_qs << QStringList{u"#a.b"_qs} << QStringList{u"ab"_qs};
        QTest::newRow("dash and underscore") << QStringList() << u"#x-y_z"_qs << QStringList{u"#x-y_z"_qs}
                                             << QStringList{u"x-y_z"_qs};
        QTest::newRow("only emoji") << QStringList() << u"#\U0001F600!"_qs << QStringList() << QStringList();
        QTest::newRow("other scripts") << QStringList() << u"#\u65e5\u672c #\u0661\u0662"_qs
                                       << QStringList{u"#\u65e5\u672c"_qs, u"#\u0661\u0662"_qs}
                                       << QStringList{u"\u65e5\u672c"_qs, u"\u0661\u0662"_qs};
        // The range keeps the decomposed letters as typed; the name comes out in composed form.
        QTest::newRow("combining accent composed") << QStringList() << u"#cafe\u0301"_qs
                                                   << QStringList{u"#cafe\u0301"_qs} << QStringList{u"caf\u00e9"_qs};
        QTest::newRow("repeats kept") << QStringList() << u"#home #home"_qs
                                      << QStringList{u"#home"_qs, u"#home"_qs} << QStringList{u"home"_qs, u"home"_qs};
        QTest::newRow("mark inside a word") << QStringList() << u"a#b c"_qs << QStringList() << QStringList();
        // The emoji takes two UTF-16 units and is followed by a space, so the tag's range starts
        // at 3, where mid finds "#x".
        QTest::newRow("emoji before") << QStringList() << u"\U0001F600 #x"_qs << QStringList{u"#x"_qs}
                                      << QStringList{u"x"_qs};
    }
    void shouldReadEveryTagWord()
    {
        QFETCH(QStringList, knownTags);
        QFETCH(QString, title);
        QFETCH(QStringList, words);
        QFETCH(QStringList, names);
        TagParser::shared().knownTags = known(knownTags);

        QStringList foundWords;
        QStringList foundNames;
        for (const TagParser::TextTagResult &result : TagParser::shared().getTags(title)) {
            foundWords << title.mid(result.range.location, result.range.length);
            foundNames << result.tag.name;
            // Every tag's id is its name in lower case, whatever spelling the name took.
            QCOMPARE(result.tag.id, result.tag.name.toLower());
        }
        QCOMPARE(foundWords, words);
        QCOMPARE(foundNames, names);
    }

    void shouldGiveTheKnownSpelling_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("other case") << u"WORKOUT"_qs << u"Workout"_qs;
        QTest::newRow("decomposed accent") << u"Cafe\u0301"_qs << u"caf\u00e9"_qs;
        QTest::newRow("unknown") << u"Garden"_qs << u"Garden"_qs;
    }
    void shouldGiveTheKnownSpelling()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        // WORKOUT matches Workout by case. Cafe with a combining accent matches the composed known
        // tag, lower-case c included. Garden matches nothing and comes back unchanged.
        TagParser::shared().knownTags = known({u"caf\u00e9"_qs, u"Workout"_qs});
        QCOMPARE(TagParser::shared().canonicalName(typed), expected);
    }

    void shouldCompleteKnownTags_data()
    {
        QTest::addColumn<QStringList>("knownTags");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        // Ho is exactly the typed text and is not offered. The rest are sorted by length, home (4)
        // before hobby (5), each given as the typed "ho" followed by the tag's remaining letters.
        QTest::newRow("shortest first") << QStringList{u"Ho"_qs, u"hobby"_qs, u"Home"_qs} << u"ho"_qs
                                        << QStringList{u"home"_qs, u"hobby"_qs};
        // The typed wo followed by the rest of WorkOut, rkOut, gives workOut.
        QTest::newRow("rest in the tag's spelling") << QStringList{u"WorkOut"_qs} << u"wo"_qs
                                                    << QStringList{u"workOut"_qs};
        // Four matches of equal length give only the first three, in the known order.
        QTest::newRow("at most three") << QStringList{u"a1"_qs, u"a2"_qs, u"a3"_qs, u"a4"_qs} << u"a"_qs
                                       << QStringList{u"a1"_qs, u"a2"_qs, u"a3"_qs};
        QTest::newRow("nothing known") << QStringList() << u"h"_qs << QStringList();
    }
    void shouldCompleteKnownTags()
    {
        QFETCH(QStringList, knownTags);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        TagParser::shared().knownTags = known(knownTags);
        QCOMPARE(TagParser::shared().autoCompleteSuggestions(typed), expected);
    }
};

NVL_TEST_MAIN(TagParserTest)
#include "tst_tagparser.moc"
