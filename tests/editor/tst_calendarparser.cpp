/*
 * Checks the shared CalendarParser. getCalendar finds the first word of a title that starts with
 * "@" or "/", at the start or after a space, and names a known list, ignoring case and writing
 * spaces as dashes. autoCompleteSuggestions offers simplified titles, shortest first. updateShared
 * replaces the lists, so each test gives its own through makeCalendars.
 */
#include "EditorFixtures.h"
#include "NvlTest.h"
#include "editor/CalendarParser.h"

class CalendarParserTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The parser is one object for the whole process, so every test starts with no lists and the
    // "no lists yet" rows really see none.
    void init() { CalendarParser::updateShared({}); }

    void shouldFindTheFirstWordThatNamesAList_data()
    {
        QTest::addColumn<QStringList>("lists");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("word");      // empty: no list
        QTest::addColumn<int>("location");
        QTest::addColumn<QString>("listTitle");

        const QStringList lists{u"Groceries"_qs, u"Home"_qs, u"Work"_qs, u"Work Stuff"_qs};
        // "buy milk " is nine characters long, so the word starts at 9.
        QTest::newRow("at the end") << lists << u"buy milk @groceries"_qs << u"@groceries"_qs << 9 << u"Groceries"_qs;
        QTest::newRow("any case") << lists << u"@WORK call"_qs << u"@WORK"_qs << 0 << u"Work"_qs;
        QTest::newRow("slash") << lists << u"call /work"_qs << u"/work"_qs << 5 << u"Work"_qs;
        // The title "Work Stuff" is matched as "work-stuff", since a word cannot hold the space
        // itself.
        QTest::newRow("spaces as dashes") << lists << u"x /work-stuff"_qs << u"/work-stuff"_qs << 2 << u"Work Stuff"_qs;
        // "/nosuchlist " takes twelve characters, so the next word, which does name a list, starts
        // at 12.
        QTest::newRow("unknown words skipped") << lists << u"/nosuchlist @home"_qs << u"@home"_qs << 12 << u"Home"_qs;
        QTest::newRow("first wins") << lists << u"/home /work"_qs << u"/home"_qs << 0 << u"Home"_qs;
        // The emoji takes two UTF-16 units and the space a third, so locations count units, not
        // characters: 3.
        QTest::newRow("emoji before") << lists << u"\U0001F6D2 @home"_qs << u"@home"_qs << 3 << u"Home"_qs;
        QTest::newRow("lone trigger") << lists << u"buy milk @ groceries"_qs << QString() << 0 << QString();
        QTest::newRow("partial name") << lists << u"/wor"_qs << QString() << 0 << QString();
        // A trigger counts only at the start or after a plain space. Inside a word, after a tab or
        // carrying a combining accent, it starts no list word.
        QTest::newRow("trigger inside a word") << lists << u"me@home"_qs << QString() << 0 << QString();
        QTest::newRow("tab is inside the word") << lists << u"x\t@home"_qs << QString() << 0 << QString();
        QTest::newRow("accented trigger") << lists << u"@\u0301home"_qs << QString() << 0 << QString();
        // Both titles simplify to "home-work", and the list given later is the one returned.
        QTest::newRow("later list wins") << QStringList{u"Home Work"_qs, u"home-work"_qs} << u"@home-work"_qs
                                         << u"@home-work"_qs << 0 << u"home-work"_qs;
        QTest::newRow("no lists yet") << QStringList() << u"/home"_qs << QString() << 0 << QString();
    }
    void shouldFindTheFirstWordThatNamesAList()
    {
        QFETCH(QStringList, lists);
        QFETCH(QString, title);
        QFETCH(QString, word);
        QFETCH(int, location);
        QFETCH(QString, listTitle);
        CalendarParser::updateShared(makeCalendars(lists));

        const auto result = CalendarParser::shared().getCalendar(title);

        // A result exists exactly when the row names a word; the rest is compared only then.
        QCOMPARE(result.has_value(), !word.isEmpty());
        if (!result)
            return;
        QCOMPARE(result->string, word);
        // The range is the word's location and its UTF-16 length with the trigger included, e.g.
        // {9, 10} for "@groceries".
        QCOMPARE(result->range, (TextRange{location, word.size()}));
        QCOMPARE(result->calendar->title(), listTitle);
    }

    void shouldCompleteShortestFirstAtMostThree_data()
    {
        QTest::addColumn<QStringList>("lists");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");

        const QStringList lists{u"Home"_qs, u"Hobbies"_qs, u"House chores"_qs, u"Ho"_qs};
        // "Ho" equals the typed word and is not offered. The others come by length: home (4),
        // hobbies (7), house-chores (12).
        QTest::newRow("shortest first") << lists << u"ho"_qs << QStringList{u"home"_qs, u"hobbies"_qs, u"house-chores"_qs};
        // The typed part keeps its capitals and the rest comes from the simplified title, so "Wo"
        // gives "Work-stuff".
        QTest::newRow("typed capitals kept") << QStringList{u"Work Stuff"_qs} << u"Wo"_qs << QStringList{u"Work-stuff"_qs};
        // An empty word matches every title, and the three shortest of the four are kept.
        QTest::newRow("empty word") << QStringList{u"abcd"_qs, u"a"_qs, u"abc"_qs, u"ab"_qs} << QString()
                                    << QStringList{u"a"_qs, u"ab"_qs, u"abc"_qs};
        // "Home" and "home" simplify alike and are offered once.
        QTest::newRow("common title once") << QStringList{u"Home"_qs, u"home"_qs} << u"h"_qs << QStringList{u"home"_qs};
        QTest::newRow("no match") << lists << u"x"_qs << QStringList();
        // A title with a precomposed letter matches the same letter typed as a base letter and a
        // combining accent, and the suggestion keeps the typed form.
        QTest::newRow("combining accent") << QStringList{u"Caf\u00e9 list"_qs} << u"cafe\u0301"_qs
                                          << QStringList{u"cafe\u0301-list"_qs};
        // Typed "cafe" would end between the e and its combining accent in the title, so nothing
        // is offered.
        QTest::newRow("not inside a character") << QStringList{u"Cafe\u0301"_qs} << u"cafe"_qs << QStringList();
        QTest::newRow("no lists yet") << QStringList() << u"h"_qs << QStringList();
    }
    void shouldCompleteShortestFirstAtMostThree()
    {
        QFETCH(QStringList, lists);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        CalendarParser::updateShared(makeCalendars(lists));

        QCOMPARE(CalendarParser::shared().autoCompleteSuggestions(typed), expected);
    }

    void shouldReplaceTheListsOnEveryUpdate()
    {
        CalendarParser::updateShared(makeCalendars({u"Home"_qs}));
        CalendarParser::updateShared(makeCalendars({u"Work"_qs}));
        QVERIFY(!CalendarParser::shared().getCalendar(u"@home"_qs));
        // The second update drops "home" entirely; the simplified titles hold only the newest
        // lists, lowercased.
        QCOMPARE(CalendarParser::shared().simplifiedCalendarTitles, QStringList{u"work"_qs});
    }
};

NVL_TEST_MAIN(CalendarParserTest)
#include "tst_calendarparser.moc"
