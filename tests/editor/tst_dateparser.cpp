/*
 * Checks the shared DateParser against the pinned clock of EditorEnvironment. getDate reads the
 * first date or time phrase of a title, in English or German, with its UTF-16 range and whether it
 * named a time and a day. A day without a time comes at 12:00, and a time without a day falls on
 * today. adjustedToFuture moves a date of the current year that lies more than two days back by
 * one year. init resets the environment, so a test that moves the clock changes only itself.
 */
#include "EditorEnvironment.h"
#include "NvlTest.h"
#include "editor/DateParser.h"

class DateParserTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Puts the clock back to the pinned now and empties the settings, failing the test if the
    // settings cannot be reset.
    void init() { QVERIFY(m_env.reset()); }

    void shouldReadTheFirstPhrase_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("phrase");   // empty: no phrase
        QTest::addColumn<int>("location");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("hasTime");
        QTest::addColumn<bool>("hasDate");

        QTest::newRow("empty") << QString() << QString() << 0 << QDateTime() << false << false;
        QTest::newRow("no phrase") << u"buy milk"_qs << QString() << 0 << QDateTime() << false << false;
        // "call mom " is nine units long. The phrase names a day and a time, so it gives the next
        // day at 17:00.
        QTest::newRow("day and time") << u"call mom tomorrow at 5pm"_qs << u"tomorrow at 5pm"_qs << 9
                                      << at(2025, 6, 12, 17) << true << true;
        // Only "friday" is read, at 14 after "call the bank ". With no time given it lands on the
        // coming Friday at 12:00.
        QTest::newRow("first of two") << u"call the bank friday and tuesday"_qs << u"friday"_qs << 14
                                      << at(2025, 6, 13, 12) << false << true;
        // A time alone stays on today even though 9:15 is before the pinned 14:30, and hasDate is
        // false.
        QTest::newRow("earlier today stays today") << u"standup at 9:15"_qs << u"at 9:15"_qs << 8
                                                   << at(2025, 6, 11, 9, 15) << true << false;
        QTest::newRow("yesterday stays") << u"yesterday"_qs << u"yesterday"_qs << 0 << at(2025, 6, 10, 12)
                                         << false << true;
        QTest::newRow("two days back stays") << u"june 9"_qs << u"june 9"_qs << 0 << at(2025, 6, 9, 12)
                                             << false << true;
        // The 8th is three days before the pinned 11th, so it moves to the next year, while the
        // 9th (two days back) and yesterday stay.
        QTest::newRow("three days back is next year") << u"june 8 at 7am"_qs << u"june 8 at 7am"_qs << 0
                                                      << at(2026, 6, 8, 7) << true << true;
        // A written year is kept even three days back.
        QTest::newRow("written year stays") << u"June 8, 2025"_qs << u"June 8, 2025"_qs << 0
                                            << at(2025, 6, 8, 12) << false << true;
        QTest::newRow("later this year") << u"Oct 3"_qs << u"Oct 3"_qs << 0 << at(2025, 10, 3, 12) << false << true;
        // The emoji counts as two UTF-16 units, so the phrase starts at 3.
        QTest::newRow("emoji before") << u"\U0001F382 tomorrow"_qs << u"tomorrow"_qs << 3 << at(2025, 6, 12, 12)
                                      << false << true;
        QTest::newRow("German") << u"Zahnarzt morgen um 17 Uhr"_qs << u"morgen um 17 Uhr"_qs << 9
                                << at(2025, 6, 12, 17) << true << true;
        // Last Friday is the 6th, five days back in this year, so the adjustment carries it into
        // the next year.
        QTest::newRow("last week's weekday rolls forward") << u"invoice from last friday"_qs << u"last friday"_qs
                                                           << 13 << at(2026, 6, 6, 12) << false << true;
        // "friday next week" is read as one phrase: the Friday after the coming one, at 12:00.
        QTest::newRow("weekday of next week") << u"call Bob friday next week"_qs << u"friday next week"_qs << 9
                                              << at(2025, 6, 20, 12) << false << true;
        // A word behind "#" is a tag, not a date, so this title has no phrase at all.
        QTest::newRow("not inside a tag") << u"call #friday about the plan"_qs << QString() << 0 << QDateTime()
                                          << false << false;
    }
    void shouldReadTheFirstPhrase()
    {
        QFETCH(QString, title);
        QFETCH(QString, phrase);
        QFETCH(int, location);
        QFETCH(QDateTime, date);
        QFETCH(bool, hasTime);
        QFETCH(bool, hasDate);

        const auto result = DateParser::shared().getDate(title);

        // A result exists exactly when the row names a phrase; the other columns are compared only
        // then.
        QCOMPARE(result.has_value(), !phrase.isEmpty());
        if (!result)
            return;
        QCOMPARE(result->textDateResult.string, phrase);
        QCOMPARE(result->textDateResult.range, (TextRange{location, phrase.size()}));
        QCOMPARE(result->date, date);
        QCOMPARE(result->hasTime, hasTime);
        QCOMPARE(result->hasDate, hasDate);
    }

    void shouldMoveOnlyOldDatesOfThisYear_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("expected");
        // A future date, and one only a minute in the past, stay as they are.
        QTest::newRow("future") << at(2025, 12, 1, 8) << at(2025, 12, 1, 8);
        QTest::newRow("a minute ago") << at(2025, 6, 11, 14, 29) << at(2025, 6, 11, 14, 29);
        QTest::newRow("day before yesterday") << at(2025, 6, 9, 23, 59) << at(2025, 6, 9, 23, 59);
        QTest::newRow("three days ago") << at(2025, 6, 8, 0, 0) << at(2026, 6, 8, 0, 0);
        // Every earlier day of this year beyond two days back moves, down to the first of January.
        QTest::newRow("January") << at(2025, 1, 1, 9) << at(2026, 1, 1, 9);
        // Dates of an earlier year are left alone; only those of the current year move.
        QTest::newRow("last year") << at(2024, 12, 31, 9) << at(2024, 12, 31, 9);
        // 02:30 does not exist on 29 March 2026 in Berlin: the clock jumps to 03:00
        QTest::newRow("into a clock change") << at(2025, 3, 29, 2, 30) << at(2026, 3, 29, 3, 0);
    }
    void shouldMoveOnlyOldDatesOfThisYear()
    {
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, expected);
        // The range and phrase are made up. The test checks only that they pass through unchanged,
        // together with both flags.
        const DateParser::DateParserResult in{date, true, true, {{2, 5}, u"phrase"_qs}};

        const DateParser::DateParserResult out = DateParser::shared().adjustedToFuture(in);

        QCOMPARE(out.date, expected);
        QVERIFY(out.hasTime && out.hasDate);
        QCOMPARE(out.textDateResult, in.textDateResult);
    }

    void shouldKeepTheLastDaysAcrossNewYear()
    {
        // At 00:30 on New Year's Day, the 29th of December is three days back but in the last
        // year, so it stays.
        m_env.clock().set(at(2026, 1, 1, 0, 30));
        const DateParser::DateParserResult in{at(2025, 12, 29, 12), false, true, {}};
        QCOMPARE(DateParser::shared().adjustedToFuture(in).date, at(2025, 12, 29, 12));
    }

private:
    // Installs its manual clock as the shared one for as long as the test object lives, and takes
    // it away again on destruction.
    EditorEnvironment m_env;
};

NVL_TEST_MAIN(DateParserTest)
#include "tst_dateparser.moc"
