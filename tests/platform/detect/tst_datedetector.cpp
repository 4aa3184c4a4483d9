/*
 * Table-driven tests for a detector that finds the first date or time phrase in a task title and
 * turns it into a moment. Each _data slot fills rows through row, none or phrase. The matching
 * slot passes a locale and a reference moment to check, which asks the shared detector for the
 * first match. check then compares the match's place, its length, its moment as written by stamp,
 * and its hasTime and hasDate flags. A few slots read other fields instead (the calendar day,
 * hasYear), or build their own detector from a list of languages.
 */
#include "NvlTest.h"
#include "platform/detect/DateDetector.h"
#include "platform/locale/Locale.h"

#include <QTimeZone>

// All phrases are read at Wednesday, 11 June 2025, 14:30 in Europe/Berlin (CEST, +02:00) unless a row says otherwise.
namespace {

QDateTime reference()
{
    // Built from a date and a time with no zone, so this is the process's local time. The offsets
    // the tables expect (+02:00 in summer, +01:00 in winter) hold only when that local zone is
    // Europe/Berlin.
    return QDateTime(QDate(2025, 6, 11), QTime(14, 30));
}

// A moment as the tables write it: the wall clock and its offset, "2025-06-12 17:00 +02:00".
QString stamp(const QDateTime &moment)
{
    // The offset in seconds is split into a sign and absolute minutes. 7200 gives 120 minutes and
    // "+02:00"; New York in summer, -14400, gives 240 minutes and "-04:00".
    const int offset = moment.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return moment.toString(u"yyyy-MM-dd HH:mm"_qs)
        + QString::asprintf(" %c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

} // namespace

// Most slots call check with en_US and reference(). The German and British tables pass de_DE or
// en_GB, and the clock-change and weekend tables pass reference moments of their own.
class DateDetectorTest : public QObject
{
    Q_OBJECT
private:
    // text; then where the phrase stands (location, length; -1 when none is found), the moment, hasTime, hasDate.
    void addColumns()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("hasTime");
        QTest::addColumn<bool>("hasDate");
    }
    // Adds a row whose phrase is given by its start and its length in UTF-16 units; the moment is
    // Latin-1 text in stamp's form.
    static void row(const char *name, const QString &text, int location, int length, const char *moment,
                    bool hasTime, bool hasDate)
    {
        QTest::newRow(name) << text << location << length << QString::fromLatin1(moment) << hasTime << hasDate;
    }
    // Adds a row in which nothing may be found: -1 as the place tells check to expect an empty
    // result.
    static void none(const char *name, const QString &text)
    {
        QTest::newRow(name) << text << -1 << -1 << QString() << false << false;
    }
    // A row whose phrase is given by its text, found at its first place in the title.
    static void phrase(const char *name, const QString &text, const QString &phrase, const char *moment,
                       bool hasTime, bool hasDate)
    {
        // Finding the place here keeps a row right when its title is edited. A phrase missing from
        // its text fails the data function, with the row's name as the message. indexOf takes the
        // first place, so the phrase must not appear earlier in the title.
        const qsizetype location = text.indexOf(phrase);
        QVERIFY2(location >= 0, name);
        row(name, text, int(location), int(phrase.size()), moment, hasTime, hasDate);
    }

    // at stands for now: every relative phrase in the row is counted from it, in its time zone.
    void check(const QString &localeName, const QDateTime &at)
    {
        QFETCH(QString, text);
        QFETCH(int, location);
        QFETCH(int, length);
        QFETCH(QString, moment);
        QFETCH(bool, hasTime);
        QFETCH(bool, hasDate);

        const auto found = DateDetector::shared().firstDate(text, at, Locale(localeName));

        if (location < 0) {
            // On a wrong find, the failure message shows the text that was taken, which says more
            // than the flag alone.
            QVERIFY2(!found, qPrintable(found ? text.mid(found->location, found->length) : QString()));
            return;
        }
        QVERIFY(found);
        // The cut text is compared before place and length, so a failure shows the two pieces of
        // text side by side.
        QCOMPARE(text.mid(found->location, found->length), text.mid(location, length));
        QCOMPARE(found->location, location);
        QCOMPARE(found->length, length);
        // Comparing stamps compares the wall time and the offset together. QDateTime equality
        // alone would accept the same instant shown at another offset.
        QCOMPARE(stamp(found->date), moment);
        QCOMPARE(found->hasTime, hasTime);
        QCOMPARE(found->hasDate, hasDate);
    }

private Q_SLOTS:
    void shouldFindEnglishPhrases_data()
    {
        addColumns();
        // days named relative to today; without a time of day a phrase is at noon
        row("today", u"today"_qs, 0, 5, "2025-06-11 12:00 +02:00", false, true);
        // Positions are counted inside the title: "call mom " is 9 units, so "today" starts at 9
        // and is 5 long.
        row("today inside a title", u"call mom today"_qs, 9, 5, "2025-06-11 12:00 +02:00", false, true);
        row("Today capitalised", u"Today: dentist"_qs, 0, 5, "2025-06-11 12:00 +02:00", false, true);
        // tonight carries a time of day, 20:00, so hasTime is true; today, tomorrow and yesterday
        // fall at noon with hasTime false.
        row("tonight", u"tonight"_qs, 0, 7, "2025-06-11 20:00 +02:00", true, true);
        row("tomorrow", u"water plants tomorrow"_qs, 13, 8, "2025-06-12 12:00 +02:00", false, true);
        row("yesterday", u"yesterday"_qs, 0, 9, "2025-06-10 12:00 +02:00", false, true);
        // The leading "the" belongs to the phrase: "pay " ends at 4, and "the day after tomorrow"
        // is 22 units long, two days on, the 13th.
        row("the day after tomorrow", u"pay the day after tomorrow"_qs, 4, 22, "2025-06-13 12:00 +02:00", false, true);
        row("day after tomorrow", u"day after tomorrow"_qs, 0, 18, "2025-06-13 12:00 +02:00", false, true);
        // parts of the day name a time of day
        row("this morning", u"this morning"_qs, 0, 12, "2025-06-11 09:00 +02:00", true, true);
        // A part of the day names a fixed hour even when it has passed: this morning is 09:00
        // although now is 14:30. Afternoon is 15:00, evening 18:00 and night 20:00.
        row("this afternoon", u"gym this afternoon"_qs, 4, 14, "2025-06-11 15:00 +02:00", true, true);
        row("this evening", u"this evening"_qs, 0, 12, "2025-06-11 18:00 +02:00", true, true);
        row("tomorrow morning", u"tomorrow morning"_qs, 0, 16, "2025-06-12 09:00 +02:00", true, true);
        row("friday evening", u"friday evening"_qs, 0, 14, "2025-06-13 18:00 +02:00", true, true);
        row("tomorrow night", u"tomorrow night"_qs, 0, 14, "2025-06-12 20:00 +02:00", true, true);
        // weekdays: the coming one, today included; "next" is in the next calendar week (Monday first)
        row("friday", u"friday"_qs, 0, 6, "2025-06-13 12:00 +02:00", false, true);
        // on joins the weekday: "report " is 7 units and "on friday" is 9. The coming Friday is
        // two days after Wednesday the 11th, the 13th.
        row("on friday", u"report on friday"_qs, 7, 9, "2025-06-13 12:00 +02:00", false, true);
        row("this friday", u"this friday"_qs, 0, 11, "2025-06-13 12:00 +02:00", false, true);
        // Next weeks run Monday to Sunday. This week is 9 to 15 June, so next friday falls in 16
        // to 22 June, the 20th, and not on the coming Friday, the 13th.
        row("next friday", u"next friday"_qs, 0, 11, "2025-06-20 12:00 +02:00", false, true);
        // The coming weekday includes today, so wednesday on a Wednesday is the 11th itself.
        row("wednesday is today", u"wednesday"_qs, 0, 9, "2025-06-11 12:00 +02:00", false, true);
        row("next wednesday", u"next wednesday"_qs, 0, 14, "2025-06-18 12:00 +02:00", false, true);
        row("monday", u"Monday"_qs, 0, 6, "2025-06-16 12:00 +02:00", false, true);
        // next monday and the coming Monday agree here, both the 16th, because the coming Monday
        // already opens the next calendar week.
        row("next monday", u"next monday"_qs, 0, 11, "2025-06-16 12:00 +02:00", false, true);
        row("sunday", u"sunday"_qs, 0, 6, "2025-06-15 12:00 +02:00", false, true);
        // sunday closes this week, the 15th, so next sunday is the 22nd.
        row("next sunday", u"next sunday"_qs, 0, 11, "2025-06-22 12:00 +02:00", false, true);
        // This week's Tuesday, the 10th, has passed, so the coming Tuesday is the 17th in the next
        // week.
        row("tuesday is next week", u"tuesday"_qs, 0, 7, "2025-06-17 12:00 +02:00", false, true);
        row("fri", u"fri"_qs, 0, 3, "2025-06-13 12:00 +02:00", false, true);
        // The dot after Fri is taken into the phrase and "at 10am" joins it, so the whole 12-unit
        // title is one phrase: 10:00 on the 13th.
        row("Fri. with its dot", u"Fri. at 10am"_qs, 0, 12, "2025-06-13 10:00 +02:00", true, true);
        // Jan. 5 without a year stays in 2025 although it has passed, so it falls in winter time
        // at +01:00.
        row("Jan. 5", u"Jan. 5"_qs, 0, 6, "2025-01-05 12:00 +01:00", false, true);
        // A full stop after a full weekday name ends the sentence and stays out: "see you " is 8
        // units, and "friday" is 6.
        row("friday. keeps the full stop out", u"see you friday."_qs, 8, 6, "2025-06-13 12:00 +02:00", false, true);
        // sat at the end of a title reads as the weekday, the 14th; before nav it stays a word, in
        // the next table.
        row("sat at the end", u"groceries sat"_qs, 10, 3, "2025-06-14 12:00 +02:00", false, true);
        row("on sat. with its dot", u"on sat."_qs, 0, 7, "2025-06-14 12:00 +02:00", false, true);
        // month names with a day and an optional year; without a year the current year, even when past
        row("June 8", u"June 8"_qs, 0, 6, "2025-06-08 12:00 +02:00", false, true);
        // The year and its comma join the phrase: "June 8, 2025" is 12 units after "tax ".
        row("June 8, 2025", u"tax June 8, 2025"_qs, 4, 12, "2025-06-08 12:00 +02:00", false, true);
        // An ordinal suffix belongs to the day, so "Jun 8th" is 7 units; a written year such as
        // 2026 is kept.
        row("Jun 8th", u"Jun 8th"_qs, 0, 7, "2025-06-08 12:00 +02:00", false, true);
        row("8 June 2026", u"8 June 2026"_qs, 0, 11, "2026-06-08 12:00 +02:00", false, true);
        row("the 8th of June", u"on the 8th of June"_qs, 0, 18, "2025-06-08 12:00 +02:00", false, true);
        // dec 24 falls in winter, so its offset is +01:00.
        row("dec 24", u"gifts dec 24"_qs, 6, 6, "2025-12-24 12:00 +01:00", false, true);
        // An impossible day makes the whole phrase no date; it does not roll over into March.
        row("Feb 30 is no date", u"Feb 30"_qs, -1, -1, "", false, false);
        // numeric dates in the locale's order (en_US: month first) and ISO dates
        row("6/8/2025", u"6/8/2025"_qs, 0, 8, "2025-06-08 12:00 +02:00", false, true);
        // A two-digit year is read in this century, so 25 is 2025. Without a year, 12/24 is month
        // 12, day 24 of the current year, in en_US month-first order.
        row("6/8/25", u"6/8/25"_qs, 0, 6, "2025-06-08 12:00 +02:00", false, true);
        row("12/24", u"party 12/24"_qs, 6, 5, "2025-12-24 12:00 +01:00", false, true);
        // ISO dates are read the same way in every locale, and a time after one joins it.
        row("ISO", u"due 2025-07-01"_qs, 4, 10, "2025-07-01 12:00 +02:00", false, true);
        row("ISO with time", u"2025-07-01 09:15"_qs, 0, 16, "2025-07-01 09:15 +02:00", true, true);
        // Neither order gives a date, since there is no month 13 or 24.
        row("13/24 is no date", u"13/24"_qs, -1, -1, "", false, false);
        // a day alone is the coming one
        row("the 15th", u"rent the 15th"_qs, 5, 8, "2025-06-15 12:00 +02:00", false, true);
        // A day alone is the coming one: on the 11th the 10th has passed, so it is 10 July, while
        // the 15th is still in June.
        row("on the 10th", u"on the 10th"_qs, 0, 11, "2025-07-10 12:00 +02:00", false, true);
        // June has no 31st, so the coming 31st is 31 July.
        row("on the 31st", u"on the 31st"_qs, 0, 11, "2025-07-31 12:00 +02:00", false, true);
        // periods
        row("next week", u"next week"_qs, 0, 9, "2025-06-16 12:00 +02:00", false, true);
        // next week is its Monday, the 16th; next month is the first of July.
        row("next month", u"next month"_qs, 0, 10, "2025-07-01 12:00 +02:00", false, true);
        // A weekend is its Saturday: this weekend is the 14th and next weekend the 21st.
        row("this weekend", u"hike this weekend"_qs, 5, 12, "2025-06-14 12:00 +02:00", false, true);
        row("next weekend", u"next weekend"_qs, 0, 12, "2025-06-21 12:00 +02:00", false, true);
        // durations
        row("in 3 days", u"in 3 days"_qs, 0, 9, "2025-06-14 12:00 +02:00", false, true);
        // An hour count keeps the minutes of now: 14:30 plus 2 hours is 16:30, with hasTime true.
        // Day, week and month counts land at noon.
        row("in 2 hours", u"call back in 2 hours"_qs, 10, 10, "2025-06-11 16:30 +02:00", true, true);
        row("in half an hour", u"in half an hour"_qs, 0, 15, "2025-06-11 15:00 +02:00", true, true);
        row("in an hour", u"in an hour"_qs, 0, 10, "2025-06-11 15:30 +02:00", true, true);
        // in a week is seven days on, the 18th. in 2 months is the same day two months on, 11
        // August.
        row("in a week", u"in a week"_qs, 0, 9, "2025-06-18 12:00 +02:00", false, true);
        row("in 2 months", u"in 2 months"_qs, 0, 11, "2025-08-11 12:00 +02:00", false, true);
        row("in 10 minutes", u"in 10 minutes"_qs, 0, 13, "2025-06-11 14:40 +02:00", true, true);
        // times alone are today, even when past
        row("5pm", u"5pm"_qs, 0, 3, "2025-06-11 17:00 +02:00", true, false);
        // The space before pm belongs to the phrase: "tea " is 4 units and "5:30 pm" is 7.
        row("5:30 pm", u"tea 5:30 pm"_qs, 4, 7, "2025-06-11 17:30 +02:00", true, false);
        // A no-break space, or a narrow no-break space, between the number and pm counts as one
        // unit, so the phrase is 4 long.
        row("5 pm with no-break space", u"5\u00A0pm"_qs, 0, 4, "2025-06-11 17:00 +02:00", true, false);
        row("5 pm with narrow no-break space", u"5\u202FPM"_qs, 0, 4, "2025-06-11 17:00 +02:00", true, false);
        row("5 p.m.", u"5 p.m."_qs, 0, 6, "2025-06-11 17:00 +02:00", true, false);
        // 12am is the start of the day, 00:00 on the 11th; 12pm is noon.
        row("12am", u"12am"_qs, 0, 4, "2025-06-11 00:00 +02:00", true, false);
        row("12pm", u"12pm"_qs, 0, 4, "2025-06-11 12:00 +02:00", true, false);
        row("17:30", u"train 17:30"_qs, 6, 5, "2025-06-11 17:30 +02:00", true, false);
        // A time alone is today even when it has passed: at 9 is 09:00 although now is 14:30, and
        // hasDate stays false.
        row("at 9 has passed", u"meet at 9"_qs, 5, 4, "2025-06-11 09:00 +02:00", true, false);
        row("at 9 with", u"meet at 9 with Bob"_qs, 5, 4, "2025-06-11 09:00 +02:00", true, false);
        // A full stop after the hour stays out of the phrase: "at 9" is 4 units.
        row("at 9.", u"meet at 9."_qs, 5, 4, "2025-06-11 09:00 +02:00", true, false);
        row("noon", u"lunch at noon"_qs, 6, 7, "2025-06-11 12:00 +02:00", true, false);
        // midnight alone is the end of today, 00:00 on the 12th; shouldEndTheDayAtMidnight covers
        // it further.
        row("midnight", u"midnight"_qs, 0, 8, "2025-06-12 00:00 +02:00", true, false);
        row("5 o'clock", u"5 o'clock"_qs, 0, 9, "2025-06-11 17:00 +02:00", true, false);
        // In these tables a bare hour from 1 to 6 is read after noon, so at 5 is 17:00. Hours from
        // 7 to 11 stay as written, and at 05:00 with its leading zero stays 05:00.
        row("at 5 is in the afternoon", u"call at 5"_qs, 5, 4, "2025-06-11 17:00 +02:00", true, false);
        row("at 3:15 is in the afternoon", u"pick up kids at 3:15"_qs, 13, 7, "2025-06-11 15:15 +02:00", true, false);
        row("at 05:00 is as written", u"at 05:00"_qs, 0, 8, "2025-06-11 05:00 +02:00", true, false);
        row("at 12", u"lunch at 12"_qs, 6, 5, "2025-06-11 12:00 +02:00", true, false);
        // A part of the day before the hour places it: morning keeps 6 at 06:00, where um 6 and
        // till 6 elsewhere in these tables are 18:00.
        row("morning decides", u"tomorrow morning at 6"_qs, 0, 21, "2025-06-12 06:00 +02:00", true, true);
        // a date with a time, either way round
        row("tomorrow at 5pm", u"tomorrow at 5pm"_qs, 0, 15, "2025-06-12 17:00 +02:00", true, true);
        // A time before a date still takes that date: 17:00 on Friday the 13th.
        row("5pm friday", u"5pm friday"_qs, 0, 10, "2025-06-13 17:00 +02:00", true, true);
        row("friday at 5pm", u"friday at 5pm"_qs, 0, 13, "2025-06-13 17:00 +02:00", true, true);
        // "call " is 5 units, and the phrase runs from at to the end of the title, 16 units.
        row("at 5pm on friday", u"call at 5pm on friday"_qs, 5, 16, "2025-06-13 17:00 +02:00", true, true);
        row("tomorrow 17:30", u"tomorrow 17:30"_qs, 0, 14, "2025-06-12 17:30 +02:00", true, true);
        row("at 9 tomorrow", u"at 9 tomorrow"_qs, 0, 13, "2025-06-12 09:00 +02:00", true, true);
        // tonight moves 9 into the evening, 21:00, where at 9 alone is 09:00.
        row("tonight at 9", u"tonight at 9"_qs, 0, 12, "2025-06-11 21:00 +02:00", true, true);
        row("tomorrow morning at 8", u"tomorrow morning at 8"_qs, 0, 21, "2025-06-12 08:00 +02:00", true, true);
        row("this evening at 7:30", u"this evening at 7:30"_qs, 0, 20, "2025-06-11 19:30 +02:00", true, true);
        // in the afternoon names a time of day, not a day, so hasDate stays false.
        row("at 5 in the afternoon", u"at 5 in the afternoon"_qs, 0, 21, "2025-06-11 17:00 +02:00", true, false);
        row("June 8, 2025 at 10:30", u"June 8, 2025 at 10:30"_qs, 0, 21, "2025-06-08 10:30 +02:00", true, true);
        // A weekday, a comma, a month date and a time make one 22-unit phrase; 13 June is a
        // Friday.
        row("Friday, June 13 at 5pm", u"Friday, June 13 at 5pm"_qs, 0, 22, "2025-06-13 17:00 +02:00", true, true);
        row("noon tomorrow", u"noon tomorrow"_qs, 0, 13, "2025-06-12 12:00 +02:00", true, true);
        row("in 3 days at 5pm", u"in 3 days at 5pm"_qs, 0, 16, "2025-06-14 17:00 +02:00", true, true);
        // the 13th joins friday because this Friday is the 13th; days that fall on a later weekday
        // are in shouldReadAWeekdayWithItsDay.
        row("friday the 13th", u"friday the 13th"_qs, 0, 15, "2025-06-13 12:00 +02:00", false, true);
        // The possessive 's stays out: "friday" starts at 8 and is 6 long.
        row("possessive", u"prepare friday's meeting"_qs, 8, 6, "2025-06-13 12:00 +02:00", false, true);
        // A range of times is cut whole and its start is the moment: 2pm-4pm is 7 units, at 14:00.
        row("a range of times", u"workshop 2pm-4pm"_qs, 9, 7, "2025-06-11 14:00 +02:00", true, false);
        row("a range of clock times", u"10:00-12:00 exam"_qs, 0, 11, "2025-06-11 10:00 +02:00", true, false);
        row("at a range of clock times", u"at 10:00-12:00 exam"_qs, 0, 14, "2025-06-11 10:00 +02:00", true, false);
        // the first phrase is taken, the leftmost and then the longest
        row("two phrases", u"call the bank friday and tuesday"_qs, 14, 6, "2025-06-13 12:00 +02:00", false, true);
        // The leftmost phrase wins even over a fuller one: friday at 14 beats tuesday, and 5pm at
        // the start beats the later friday.
        row("time before date", u"5pm call, then friday"_qs, 0, 3, "2025-06-11 17:00 +02:00", true, false);
        // positions count UTF-16 units: an emoji is two
        row("emoji before", u"\U0001F382 cake tomorrow"_qs, 8, 8, "2025-06-12 12:00 +02:00", false, true);
        // The emoji is a surrogate pair, two UTF-16 units. With " cake " after it, tomorrow starts
        // at 8; glued to it, tomorrow starts at 2.
        row("emoji glued", u"\U0001F382tomorrow"_qs, 2, 8, "2025-06-12 12:00 +02:00", false, true);
        // a date after a "#", "@" or "/" word
        row("after a tag", u"#work tomorrow"_qs, 6, 8, "2025-06-12 12:00 +02:00", false, true);
        // A word after a #, @ or / word may open a phrase: "#work " is 6 units, and "at 9 tonight"
        // after "@home " is 12 units at 21:00.
        row("list then time", u"@home at 9 tonight"_qs, 6, 12, "2025-06-11 21:00 +02:00", true, true);
        // a time after a date is kept when words follow it
        row("tomorrow at 5 then words", u"tomorrow at 5 call Bob"_qs, 0, 13, "2025-06-12 17:00 +02:00", true, true);
        // A time after a date is kept when words follow it: at 6 on 24 December is 18:00, and
        // "12/24 at 6" is 10 units.
        row("12/24 at 6 then words", u"12/24 at 6 dinner"_qs, 0, 10, "2025-12-24 18:00 +01:00", true, true);
        // A clock time with minutes after friday stays as written, 09:30, and the standup after it
        // stays out.
        row("friday at noon then words", u"friday at 9:30 standup"_qs, 0, 14, "2025-06-13 09:30 +02:00", true, true);
        // "@" standing alone before a time is "at"
        row("@ 3pm", u"meet Ann @ 3pm"_qs, 9, 5, "2025-06-11 15:00 +02:00", true, false);
        // An @ standing alone reads as at: "tomorrow @ 5" is 12 units at 17:00.
        row("tomorrow @ 5", u"tomorrow @ 5 gym"_qs, 0, 12, "2025-06-12 17:00 +02:00", true, true);
        // last and next weeks' weekdays
        row("last friday", u"invoice from last friday"_qs, 13, 11, "2025-06-06 12:00 +02:00", false, true);
        // last monday is last calendar week's Monday, 2 June, not two days ago.
        row("last monday", u"last monday"_qs, 0, 11, "2025-06-02 12:00 +02:00", false, true);
        // friday next week is the 20th, the same day as next friday.
        row("friday next week", u"friday next week"_qs, 0, 16, "2025-06-20 12:00 +02:00", false, true);
        // The whole title is one 24-unit phrase: on, the weekday, next week and at 9, giving 09:00
        // on 16 June.
        row("on monday next week at 9", u"on monday next week at 9"_qs, 0, 24, "2025-06-16 09:00 +02:00", true,
            true);
        row("next week friday", u"next week friday"_qs, 0, 16, "2025-06-20 12:00 +02:00", false, true);
        row("friday last week", u"friday last week"_qs, 0, 16, "2025-06-06 12:00 +02:00", false, true);
        // June 8 next year gives 2026, while June 8 alone stays in 2025.
        row("June 8 next year", u"June 8 next year"_qs, 0, 16, "2026-06-08 12:00 +02:00", false, true);
        // counted from now, whole periods and their ends
        row("ten days from now", u"ten days from now"_qs, 0, 17, "2025-06-21 12:00 +02:00", false, true);
        // "review " is 7 units; 4 weeks from today is 28 days on, 9 July, and ten days from now is
        // the 21st.
        row("4 weeks from today", u"review 4 weeks from today"_qs, 7, 18, "2025-07-09 12:00 +02:00", false, true);
        // Hour counts keep the minutes and set hasTime: 14:30 plus 3 hours is 17:30.
        row("3 hours from now", u"3 hours from now"_qs, 0, 16, "2025-06-11 17:30 +02:00", true, true);
        row("next year", u"next year"_qs, 0, 9, "2026-01-01 12:00 +01:00", false, true);
        // From a Wednesday the end of the week is its Friday, the 13th;
        // shouldCountWeeksFromAWeekend shows the same phrase on a Saturday.
        row("end of the week", u"report by the end of the week"_qs, 7, 22, "2025-06-13 12:00 +02:00", false, true);
        row("end of month", u"end of month"_qs, 0, 12, "2025-06-30 12:00 +02:00", false, true);
        // end of next month is July's last day, the 31st; end of month is June's, the 30th.
        row("end of next month", u"end of next month"_qs, 0, 17, "2025-07-31 12:00 +02:00", false, true);
        // The end of a period takes a time after it: 17:00 on 31 December, at +01:00.
        row("end of the year at 5pm", u"end of the year at 5pm"_qs, 0, 22, "2025-12-31 17:00 +01:00", true, true);
        // quarters and halves of the hour
        row("half past 7", u"half past 7"_qs, 0, 11, "2025-06-11 07:30 +02:00", true, false);
        // quarter to 6 is 17:45 because 6 is read after noon, while quarter to 7 keeps 06:45.
        row("quarter to 6", u"quarter to 6"_qs, 0, 12, "2025-06-11 17:45 +02:00", true, false);
        row("quarter to 7 keeps the named hour", u"at quarter to 7"_qs, 0, 15, "2025-06-11 06:45 +02:00", true,
            false);
        // quarter to 1 is 12:45, a quarter before one in the afternoon.
        row("quarter to 1", u"quarter to 1"_qs, 0, 12, "2025-06-11 12:45 +02:00", true, false);
        // quarter to midnight stays on today, 23:45 on the 11th.
        row("quarter to midnight", u"quarter to midnight"_qs, 0, 19, "2025-06-11 23:45 +02:00", true, false);
        // The whole 32-unit title is one phrase: tomorrow, then quarter past nine pm, 21:15 on the
        // 12th.
        row("tomorrow at quarter past nine pm", u"tomorrow at quarter past nine pm"_qs, 0, 32,
            "2025-06-12 21:15 +02:00", true, true);
        row("tonight at half past 8", u"tonight at half past 8"_qs, 0, 22, "2025-06-11 20:30 +02:00", true, true);
        // a range of hours: its start wins, with the end's a.m. or p.m.
        row("9-10am", u"dentist 9-10am"_qs, 8, 6, "2025-06-11 09:00 +02:00", true, false);
        // The pm at the end of a range sets its start too: 2-4 pm is 14:00.
        row("2-4 pm", u"2-4 pm workshop"_qs, 0, 6, "2025-06-11 14:00 +02:00", true, false);
        // 11-1pm starts before noon, at 11:00; 10-12am ends at noon, so it starts at 10:00.
        row("11-1pm", u"11-1pm"_qs, 0, 6, "2025-06-11 11:00 +02:00", true, false);
        row("10-12am is a morning", u"10-12am"_qs, 0, 7, "2025-06-11 10:00 +02:00", true, false);
        // A range after at needs no a.m. or p.m. and starts at 09:00. Without at, pages 9-10 in
        // the next table is no date.
        row("at 9-10", u"at 9-10 with Ann"_qs, 0, 7, "2025-06-11 09:00 +02:00", true, false);
        // A time range before a weekday makes one 16-unit phrase: 09:30 on Friday the 13th.
        row("9:30-11am friday", u"9:30-11am friday"_qs, 0, 16, "2025-06-13 09:30 +02:00", true, true);
        // ISO date-times
        row("ISO with T", u"2027-01-15T08:00"_qs, 0, 16, "2027-01-15 08:00 +01:00", true, true);
        // Seconds are read, but stamp shows minutes only; the phrase is the 19 units after "due ",
        // in winter time.
        row("ISO with T and seconds", u"due 2027-01-15T18:30:00"_qs, 4, 19, "2027-01-15 18:30 +01:00", true, true);
    }
    void shouldFindEnglishPhrases() { check(u"en_US"_qs, reference()); }

    void shouldNotFindDatesInOrdinaryWords_data()
    {
        addColumns();
        // An empty title finds nothing.
        none("empty", QString());
        none("no phrase", u"buy milk"_qs);
        // A number after at that a noun counts, or that a percent follows, is no time.
        none("look at 5 options", u"look at 5 options"_qs);
        // Month names that are also ordinary words or names (may, march, June) are left alone when
        // no day follows them.
        none("may I", u"may I come in"_qs);
        none("march on", u"march on"_qs);
        none("call June", u"call June"_qs);
        none("sat nav", u"fix the sat nav"_qs);
        none("on sat nav", u"work on sat nav"_qs);
        none("sun cream", u"buy sun cream"_qs);
        // Slashed numbers before a measure or a noun, and scores out of the same number, stay
        // numbers, although 1/2 could be 2 January in month-first order.
        none("1/2 cup", u"add 1/2 cup of sugar"_qs);
        none("2/3 of", u"2/3 of the team"_qs);
        none("5/5 stars", u"rated 5/5 stars"_qs);
        none("at 10 percent", u"sell at 10 percent"_qs);
        // A ratio, a phone number and a page range keep their digits as numbers.
        none("ratio", u"ratio 16:9 screen"_qs);
        none("phone number", u"call 555-1234"_qs);
        // An ordinal before a noun it counts is no day of the month.
        none("my 15th birthday", u"my 15th birthday"_qs);
        none("the 15th floor", u"the 15th floor"_qs);
        // A decimal, or a version with several dots, is no time or date.
        none("decimal", u"pay 17.30 EUR"_qs);
        none("version", u"update to 1.2.3.4"_qs);
        none("range", u"pages 10-12"_qs);
        // A time glued to letters on either side is no time, and neither is a weekday glued to a
        // number.
        none("glued to a word", u"x5pm"_qs);
        none("glued after", u"5pmx"_qs);
        none("word glued to a number", u"friday5"_qs);
        // A bare number with nothing to make it an hour stays a number.
        none("a bare number", u"buy 5 apples"_qs);
        // A word with #, @ or / directly before it is a tag or a list name, never a date.
        none("tag", u"call #friday about the plan"_qs);
        none("list", u"@tomorrow"_qs);
        none("slash list", u"/friday"_qs);
        none("tag with time", u"#5pm"_qs);
        // A weekday name inside a domain or a mail address belongs to the address.
        none("inside a domain", u"see friday.com"_qs);
        none("inside an address", u"mail bob@tomorrow.org"_qs);
        // A part of the day alone, as in good morning, is no time, and a month alone is no date.
        none("morning alone", u"good morning"_qs);
        none("month alone", u"in March"_qs);
        // Do is a German weekday abbreviation elsewhere in these tables; in lower case inside an
        // English title, "do" stays a word.
        none("German abbreviation as word", u"do laundry"_qs);
        none("so at the end", u"I think so."_qs);
        // An apostrophe inside a word does not split it, so the weekday after it is no phrase.
        none("apostrophe inside a word", u"o'friday"_qs);
        none("3rd floor", u"room on the 3rd floor"_qs);
        none("1st draft", u"finish the 1st draft"_qs);
        none("2nd round", u"on the 2nd round"_qs);
        none("@ before a word", u"@ work"_qs);
        // A range of bare numbers needs at, a.m. or p.m. to count as times.
        none("a range without a.m. or p.m.", u"read pages 9-10"_qs);
        // half past and a quarter need an hour after them.
        none("half past without an hour", u"half past"_qs);
        none("a quarter alone", u"first quarter to date"_qs);
        // 31/31 is no date in either order.
        none("31/31", u"31/31"_qs);
        none("at a range then a word", u"sell at 10-12 percent"_qs);
        // the end before another phrase is no end of a period: only next week is found, at 14, 9
        // units long, Monday the 16th.
        row("the end, then next week", u"write the end next week"_qs, 14, 9, "2025-06-16 12:00 +02:00", false,
            true);
        // words of newer phrases, where they make none
        none("half before a count", u"half 2 cups of flour"_qs);
        // half, by and at before a counted noun do not open a phrase, and half a week is no
        // duration.
        none("by before a count", u"by 5 votes"_qs);
        none("at before a measure", u"at 5 cups"_qs);
        none("half of a week", u"in half a week"_qs);
        // sun is a weak weekday word: before week it stays a word.
        none("a weak weekday before week", u"sun week"_qs);
        none("first as a word", u"first aid kit"_qs);
        // to before an ordinary word opens no range, so only Friday, 6 units, is found.
        row("to before a word", u"Friday to do list"_qs, 0, 6, "2025-06-13 12:00 +02:00", false, true);
        // bis joins a German date even in en_US: "bis 15. Juni" is 12 units, 15 June.
        row("bis before a day", u"bis 15. Juni Steuer"_qs, 0, 12, "2025-06-15 12:00 +02:00", false, true);
    }
    void shouldNotFindDatesInOrdinaryWords() { check(u"en_US"_qs, reference()); }

    // German phrases are found in any locale; these tables read them in en_US.
    void shouldReadAbbreviatedWeekdays_data()
    {
        addColumns();
        // Weds is a four-letter form of Wednesday and reads as today, the 11th.
        row("Weds", u"Weds standup"_qs, 0, 4, "2025-06-11 12:00 +02:00", false, true);
        // A weak abbreviation opening the title takes its dot: "Wed. " yields the 4-unit "Wed.".
        row("a weak one with its dot at the start", u"Wed. standup"_qs, 0, 4, "2025-06-11 12:00 +02:00", false, true);
        row("Sat. before a word", u"Sat. groceries"_qs, 0, 4, "2025-06-14 12:00 +02:00", false, true);
        // before the end of a period it stays the weekday, the words of the end apart or joined by a hyphen
        row("Sat before year end", u"Sat year end party"_qs, 0, 3, "2025-06-14 12:00 +02:00", false, true);
        // Before the end of a period, written apart or with a hyphen, the weekday stands alone:
        // Sat, 3 units, the 14th.
        row("Sat before year-end", u"Sat year-end party"_qs, 0, 3, "2025-06-14 12:00 +02:00", false, true);
        // Thurs. keeps its dot at the end of a title: 6 units from 9, Thursday the 12th.
        row("Thurs. keeps its dot", u"pay rent Thurs."_qs, 9, 6, "2025-06-12 12:00 +02:00", false, true);
        // German two-letter abbreviations with a dot are weekdays: Mi. is Wednesday, today, and
        // Do. is Thursday, the 12th.
        row("Mi. at the start", u"Mi. Zahnarzt"_qs, 0, 3, "2025-06-11 12:00 +02:00", false, true);
        row("Do. at the start", u"Do. Training"_qs, 0, 3, "2025-06-12 12:00 +02:00", false, true);
        // At the end of a title the German dot is kept too: after "Zahnarzt " (9 units) Mi. is 3
        // long.
        row("Mi. at the end", u"Zahnarzt Mi."_qs, 9, 3, "2025-06-11 12:00 +02:00", false, true);
        // Fr. before a name is a form of address, and do. at the end of an English sentence is the
        // verb; neither is found.
        none("Fr. is also a woman's title", u"Fr. Müller anrufen"_qs);
        none("do. ends a sentence", u"things to do."_qs);
    }
    void shouldReadAbbreviatedWeekdays() { check(u"en_US"_qs, reference()); }

    // A weekday with a day of the month is the coming such day that falls on it.
    void shouldReadAWeekdayWithItsDay_data()
    {
        addColumns();
        // This is the coming 14th that falls on a Thursday: 14 June is a Saturday, 14 July a
        // Monday and 14 August a Thursday.
        row("Thu 14th", u"dentist Thu 14th"_qs, 8, 8, "2025-08-14 12:00 +02:00", false, true);
        // The 3rd first falls on a Monday in November: 3 July is a Thursday, 3 August a Sunday, 3
        // September a Wednesday and 3 October a Friday.
        row("Monday 3rd", u"Monday 3rd"_qs, 0, 10, "2025-11-03 12:00 +01:00", false, true);
        row("Monday the 3rd", u"Monday the 3rd"_qs, 0, 14, "2025-11-03 12:00 +01:00", false, true);
        // 16 June is itself a Monday, so Mon 16th is next week's Monday.
        row("Mon 16th", u"Mon 16th"_qs, 0, 8, "2025-06-16 12:00 +02:00", false, true);
        // 1 July is a Tuesday; the comma joins the phrase, which stops before call.
        row("Tue, 1st", u"Tue, 1st call"_qs, 0, 8, "2025-07-01 12:00 +02:00", false, true);
        // A German day with its dot follows the abbreviation: "Mo 16." is 6 units.
        row("Mo 16.", u"Mo 16. Zahnarzt"_qs, 0, 6, "2025-06-16 12:00 +02:00", false, true);
        // A month after the day joins the phrase: 16 June is a Monday, 16 units in all.
        row("a month after the day", u"Monday 16th June"_qs, 0, 16, "2025-06-16 12:00 +02:00", false, true);
    }
    void shouldReadAWeekdayWithItsDay() { check(u"en_US"_qs, reference()); }

    // An ordinal before a noun that it counts is no day of the month: the weekday alone is the phrase.
    void shouldLeaveAnOrdinalThatCountsTheNextWordInTheTitle_data()
    {
        addColumns();
        // anniversary is counted by 3rd, so only Sun (3 units, the coming Sunday, the 15th) is the
        // phrase.
        row("3rd anniversary", u"Sun 3rd anniversary dinner"_qs, 0, 3, "2025-06-15 12:00 +02:00", false, true);
        row("2nd draft", u"Tue 2nd draft review"_qs, 0, 3, "2025-06-17 12:00 +02:00", false, true);
        row("the 1st birthday", u"Friday the 1st birthday party"_qs, 0, 6, "2025-06-13 12:00 +02:00", false, true);
        row("4th attempt", u"Thursday 4th attempt"_qs, 0, 8, "2025-06-12 12:00 +02:00", false, true);
        // German full weekdays leave a counting ordinal out the same way: Sonntag, 7 units.
        row("2. Runde", u"Sonntag 2. Runde Pokal"_qs, 0, 7, "2025-06-15 12:00 +02:00", false, true);
        // A two-letter abbreviation needs a day after it; once the ordinal is left out, Mo alone
        // is not taken.
        none("an abbreviation that needs support", u"Mo 2. Runde"_qs);
        // am before an ordinal that counts a noun is no date either.
        none("am 3. Jahrestag", u"Blumen am 3. Jahrestag"_qs);
        // still a weekday with its day
        row("Sun 3rd", u"Sun 3rd"_qs, 0, 7, "2025-08-03 12:00 +02:00", false, true);
        // With no noun counted, Sun 3rd falls first on 3 August, a Sunday. 2 July is a Wednesday,
        // 2 August a Saturday and 2 September a Tuesday, so Tue the 2nd at 10 is 2 September.
        row("Tue the 2nd at 10", u"Tue the 2nd at 10"_qs, 0, 17, "2025-09-02 10:00 +02:00", true, true);
        // dentist is not counted by 16th, so the day stays: Mon 16th is 8 units.
        row("Mon 16th, then a word it does not count", u"Mon 16th dentist"_qs, 0, 8, "2025-06-16 12:00 +02:00",
            false, true);
    }
    void shouldLeaveAnOrdinalThatCountsTheNextWordInTheTitle() { check(u"en_US"_qs, reference()); }

    void shouldReadADeadlineTimeAfterADate_data()
    {
        addColumns();
        // by before a time after a date joins it as a deadline: Monday by 9am is 09:00 on the
        // 16th.
        row("Monday by 9am", u"Monday by 9am"_qs, 0, 13, "2025-06-16 09:00 +02:00", true, true);
        row("tomorrow by noon", u"tomorrow by noon"_qs, 0, 16, "2025-06-12 12:00 +02:00", true, true);
        // "report due " is 11 units; "friday by 5pm" is 13.
        row("inside a title", u"report due friday by 5pm"_qs, 11, 13, "2025-06-13 17:00 +02:00", true, true);
        // A bare hour after by joins even when words follow: 10:00, the 14 units before call.
        row("a bare hour, then words", u"tomorrow by 10 call Bob"_qs, 0, 14, "2025-06-12 10:00 +02:00", true, true);
        row("until", u"tomorrow until 3pm"_qs, 0, 18, "2025-06-12 15:00 +02:00", true, true);
        row("bis", u"morgen bis 10 Uhr"_qs, 0, 17, "2025-06-12 10:00 +02:00", true, true);
        // by before a time alone belongs to the phrase too: "submit " is 7 units, "by 5pm" is 6,
        // today.
        row("by before a time alone", u"submit by 5pm"_qs, 7, 6, "2025-06-11 17:00 +02:00", true, false);
    }
    void shouldReadADeadlineTimeAfterADate() { check(u"en_US"_qs, reference()); }

    void shouldReadWordsForTimesOfDay_data()
    {
        addColumns();
        // Midnight on a named day is the end of that day: Friday's midnight is 00:00 on Saturday
        // the 14th.
        row("midnight ends the day", u"midnight on Friday"_qs, 0, 18, "2025-06-14 00:00 +02:00", true, true);
        row("friday at midnight", u"friday at midnight"_qs, 0, 18, "2025-06-14 00:00 +02:00", true, true);
        // tonight at midnight ends today, 00:00 on the 12th; morgen um Mitternacht ends tomorrow,
        // 00:00 on the 13th.
        row("tonight at midnight", u"tonight at midnight"_qs, 0, 19, "2025-06-12 00:00 +02:00", true, true);
        row("morgen um Mitternacht", u"morgen um Mitternacht"_qs, 0, 21, "2025-06-13 00:00 +02:00", true, true);
        // lunchtime is noon.
        row("at lunchtime tomorrow", u"at lunchtime tomorrow"_qs, 0, 21, "2025-06-12 12:00 +02:00", true, true);
        // A German weekday joined to a part of the day is one word: Freitagabend is 18:00 on the
        // 13th, Sonntagmorgen 09:00 on the 15th.
        row("Freitagabend", u"Freitagabend Kino"_qs, 0, 12, "2025-06-13 18:00 +02:00", true, true);
        row("Sonntagmorgen", u"Sonntagmorgen"_qs, 0, 13, "2025-06-15 09:00 +02:00", true, true);
    }
    void shouldReadWordsForTimesOfDay() { check(u"en_US"_qs, reference()); }

    // Midnight is the end of the day named, and of today when none is: typed in the afternoon, it is tonight.
    void shouldEndTheDayAtMidnight_data()
    {
        addColumns();
        // until, before, by and at take midnight with them: 00:00 on the 12th, with hasDate false
        // since no day was written.
        phrase("until", u"Party until midnight"_qs, u"until midnight"_qs, "2025-06-12 00:00 +02:00", true, false);
        phrase("before", u"Sleep before midnight"_qs, u"before midnight"_qs, "2025-06-12 00:00 +02:00", true,
               false);
        phrase("by", u"submit by midnight"_qs, u"by midnight"_qs, "2025-06-12 00:00 +02:00", true, false);
        phrase("at", u"take the pill at midnight"_qs, u"at midnight"_qs, "2025-06-12 00:00 +02:00", true, false);
        // Tomorrow's midnight ends tomorrow, 00:00 on the 13th, whichever side of midnight the day
        // word stands.
        phrase("tomorrow midnight", u"tomorrow midnight"_qs, u"tomorrow midnight"_qs, "2025-06-13 00:00 +02:00",
               true, true);
        phrase("midnight tomorrow", u"deploy midnight tomorrow"_qs, u"midnight tomorrow"_qs,
               "2025-06-13 00:00 +02:00", true, true);
        phrase("bis", u"Feiern bis Mitternacht"_qs, u"bis Mitternacht"_qs, "2025-06-12 00:00 +02:00", true, false);
        phrase("vor", u"Schlafen vor Mitternacht"_qs, u"vor Mitternacht"_qs, "2025-06-12 00:00 +02:00", true,
               false);
        // Mitternacht alone ends today, just as midnight does.
        phrase("Mitternacht", u"Mitternacht Sekt"_qs, u"Mitternacht"_qs, "2025-06-12 00:00 +02:00", true, false);
        // heute um Mitternacht writes a day, so hasDate is true; it is the end of today.
        phrase("heute", u"heute um Mitternacht"_qs, u"heute um Mitternacht"_qs, "2025-06-12 00:00 +02:00", true,
               true);
        phrase("morgen", u"morgen Mitternacht"_qs, u"morgen Mitternacht"_qs, "2025-06-13 00:00 +02:00", true, true);
        // a clock time at the start of a day stays on that day
        phrase("12am", u"backup 12am"_qs, u"12am"_qs, "2025-06-11 00:00 +02:00", true, false);
        // 12am and 0:00 are the start of today, 00:00 on the 11th, not its end.
        phrase("0:00", u"backup 0:00"_qs, u"0:00"_qs, "2025-06-11 00:00 +02:00", true, false);
        phrase("quarter to midnight", u"quarter to midnight"_qs, u"quarter to midnight"_qs,
               "2025-06-11 23:45 +02:00", true, false);
    }
    void shouldEndTheDayAtMidnight() { check(u"en_US"_qs, reference()); }

    // "Uhr" keeps an hour as written, but a part of the day after it still says which half of the day it is in.
    void shouldLetAPartOfTheDayPlaceAnHour_data()
    {
        addColumns();
        // abends places 8 in the evening, 20:00; the phrase starts at um, after "Essen ".
        phrase("um 8 Uhr abends", u"Essen um 8 Uhr abends"_qs, u"um 8 Uhr abends"_qs, "2025-06-11 20:00 +02:00",
               true, false);
        // Without um, an hour with Uhr still takes the part of the day after it.
        phrase("8 Uhr abends", u"Kino 8 Uhr abends mit Anna"_qs, u"8 Uhr abends"_qs, "2025-06-11 20:00 +02:00",
               true, false);
        phrase("after a day", u"morgen um 8 Uhr abends"_qs, u"morgen um 8 Uhr abends"_qs,
               "2025-06-12 20:00 +02:00", true, true);
        phrase("am Abend", u"um 8 Uhr am Abend"_qs, u"um 8 Uhr am Abend"_qs, "2025-06-11 20:00 +02:00", true, false);
        phrase("nachmittags", u"um 5 Uhr nachmittags"_qs, u"um 5 Uhr nachmittags"_qs, "2025-06-11 17:00 +02:00",
               true, false);
        // nachts moves 11 to 23:00, while um 2 Uhr nachts, in the small hours, stays 02:00.
        phrase("late at night", u"um 11 Uhr nachts"_qs, u"um 11 Uhr nachts"_qs, "2025-06-11 23:00 +02:00", true,
               false);
        // A German range puts its start, 8, in the evening with abends: 20:00.
        phrase("a range", u"von 8 bis 10 Uhr abends"_qs, u"von 8 bis 10 Uhr abends"_qs, "2025-06-11 20:00 +02:00",
               true, false);
        phrase("with minutes", u"um 8:30 Uhr abends"_qs, u"um 8:30 Uhr abends"_qs, "2025-06-11 20:30 +02:00", true,
               false);
        // English o'clock follows the same rule: in the evening makes 8 into 20:00.
        phrase("o'clock in the evening", u"at 8 o'clock in the evening"_qs, u"at 8 o'clock in the evening"_qs,
               "2025-06-11 20:00 +02:00", true, false);
        // the morning, the small hours of the night and a 24-hour hour stay as written
        phrase("um 8 Uhr morgens", u"um 8 Uhr morgens"_qs, u"um 8 Uhr morgens"_qs, "2025-06-11 08:00 +02:00", true,
               false);
        // morgens and morning keep the hour as written: 08:00.
        phrase("8 Uhr morgens", u"8 Uhr morgens"_qs, u"8 Uhr morgens"_qs, "2025-06-11 08:00 +02:00", true, false);
        phrase("the small hours", u"um 2 Uhr nachts"_qs, u"um 2 Uhr nachts"_qs, "2025-06-11 02:00 +02:00", true,
               false);
        // A 24-hour hour such as 20 is already in the evening and stays 20:00.
        phrase("um 20 Uhr abends", u"um 20 Uhr abends"_qs, u"um 20 Uhr abends"_qs, "2025-06-11 20:00 +02:00", true,
               false);
        // With Uhr and nothing after it, 5 stays 05:00.
        phrase("without a part of the day", u"um 5 Uhr"_qs, u"um 5 Uhr"_qs, "2025-06-11 05:00 +02:00", true, false);
        phrase("o'clock in the morning", u"at 8 o'clock in the morning"_qs, u"at 8 o'clock in the morning"_qs,
               "2025-06-11 08:00 +02:00", true, false);
    }
    void shouldLetAPartOfTheDayPlaceAnHour() { check(u"de_DE"_qs, reference()); }

    void shouldReadABareTimeThatOpensTheTitle_data()
    {
        addColumns();
        // A bare time that opens the title is read even when words follow it: at 7 is 07:00 and at
        // 10 is 10:00.
        row("at 7", u"at 7 feed the cat"_qs, 0, 4, "2025-06-11 07:00 +02:00", true, false);
        row("at 10", u"at 10 standup"_qs, 0, 5, "2025-06-11 10:00 +02:00", true, false);
        row("@ 9", u"@ 9 gym"_qs, 0, 3, "2025-06-11 09:00 +02:00", true, false);
        // um 6 without Uhr is read after noon: 18:00.
        row("um 6", u"um 6 Laufen"_qs, 0, 4, "2025-06-11 18:00 +02:00", true, false);
        // A plural noun or a unit after the number makes it a count.
        none("a plural after it", u"at 5 options"_qs);
        none("a unit after it", u"um 5 Minuten"_qs);
    }
    void shouldReadABareTimeThatOpensTheTitle() { check(u"en_US"_qs, reference()); }

    void shouldCountFromAnotherDay_data()
    {
        addColumns();
        // Counted from Friday the 13th, three weeks on is 4 July.
        row("three weeks from Friday", u"three weeks from Friday"_qs, 0, 23, "2025-07-04 12:00 +02:00", false, true);
        // Monday the 16th plus two days is the 18th; a week from tomorrow is the 12th plus 7, the
        // 19th.
        row("two days after Monday", u"two days after Monday"_qs, 0, 21, "2025-06-18 12:00 +02:00", false, true);
        row("a week from tomorrow", u"a week from tomorrow"_qs, 0, 20, "2025-06-19 12:00 +02:00", false, true);
        // before counts back: Friday the 13th less two days is today, the 11th; "pay " is 4 units.
        row("2 days before Friday", u"pay 2 days before Friday"_qs, 4, 20, "2025-06-11 12:00 +02:00", false, true);
        row("with a time", u"two days after Monday at 5pm"_qs, 0, 28, "2025-06-18 17:00 +02:00", true, true);
        // German counts work the same way: Monday the 16th plus three days is the 19th, and Friday
        // plus a week is the 20th.
        row("drei Tage nach Montag", u"drei Tage nach Montag"_qs, 0, 21, "2025-06-19 12:00 +02:00", false, true);
        row("eine Woche ab Freitag", u"eine Woche ab Freitag"_qs, 0, 21, "2025-06-20 12:00 +02:00", false, true);
    }
    void shouldCountFromAnotherDay() { check(u"en_US"_qs, reference()); }

    void shouldReadTheEdgesOfMonthsAndPeriods_data()
    {
        addColumns();
        // A past month without a year stays in 2025: the end of March is 31 March, already at
        // +02:00 after the change on 30 March.
        row("the end of March", u"report by the end of March"_qs, 7, 19, "2025-03-31 12:00 +02:00", false, true);
        row("start of September", u"start of September"_qs, 0, 18, "2025-09-01 12:00 +02:00", false, true);
        // early and start give a month's first day, mid its 15th, and late and end its last.
        row("early next month", u"early next month"_qs, 0, 16, "2025-07-01 12:00 +02:00", false, true);
        row("mid-July", u"mid-July"_qs, 0, 8, "2025-07-15 12:00 +02:00", false, true);
        row("late May", u"late May"_qs, 0, 8, "2025-05-31 12:00 +02:00", false, true);
        row("end of May 2026", u"end of May 2026"_qs, 0, 15, "2026-05-31 12:00 +02:00", false, true);
        // mid next week is that week's Wednesday, the 18th.
        row("mid next week", u"mid next week"_qs, 0, 13, "2025-06-18 12:00 +02:00", false, true);
        row("Anfang Juni", u"Anfang Juni"_qs, 0, 11, "2025-06-01 12:00 +02:00", false, true);
        // Mitte nächsten Monats is 15 July.
        row("Mitte nächsten Monats", u"Mitte nächsten Monats"_qs, 0, 21, "2025-07-15 12:00 +02:00", false, true);
        row("Ende März", u"Ende März"_qs, 0, 9, "2025-03-31 12:00 +02:00", false, true);
        // start without of is the verb: only next week, at 6, is found.
        row("start without of is a verb", u"start next week"_qs, 6, 9, "2025-06-16 12:00 +02:00", false, true);
    }
    void shouldReadTheEdgesOfMonthsAndPeriods() { check(u"en_US"_qs, reference()); }

    // The start of a range is the moment; the whole range is the phrase.
    void shouldReadRanges_data()
    {
        addColumns();
        // A range of bare hours takes its start: 2 is read after noon, 14:00, but with 11am at the
        // end 9 stays 09:00.
        row("between 2 and 4", u"between 2 and 4"_qs, 0, 15, "2025-06-11 14:00 +02:00", true, false);
        row("between 9 and 11am", u"between 9 and 11am"_qs, 0, 18, "2025-06-11 09:00 +02:00", true, false);
        row("from 9am to 5pm", u"from 9am to 5pm"_qs, 0, 15, "2025-06-11 09:00 +02:00", true, false);
        row("11:15am-12pm", u"11:15am-12pm"_qs, 0, 12, "2025-06-11 11:15 +02:00", true, false);
        // A date before a range of times gives the range's start on that date: 14:00 on the 12th.
        row("a date, then a range", u"tomorrow 2pm-4pm"_qs, 0, 16, "2025-06-12 14:00 +02:00", true, true);
        // A range of days starts on its first day: 3 October, or 3 June.
        row("Oct 3-5", u"Oct 3-5"_qs, 0, 7, "2025-10-03 12:00 +02:00", false, true);
        row("3-5 June", u"3-5 June"_qs, 0, 8, "2025-06-03 12:00 +02:00", false, true);
        row("3.-5. Juni", u"3.-5. Juni"_qs, 0, 10, "2025-06-03 12:00 +02:00", false, true);
        row("zwischen 14 und 16 Uhr", u"zwischen 14 und 16 Uhr"_qs, 0, 22, "2025-06-11 14:00 +02:00", true, false);
        row("von 14 bis 16 Uhr", u"von 14 bis 16 Uhr"_qs, 0, 17, "2025-06-11 14:00 +02:00", true, false);
        // A noun counted after the range makes the whole range a count.
        none("a count between two numbers", u"between 2 and 4 people"_qs);
    }
    void shouldReadRanges() { check(u"en_US"_qs, reference()); }

    void shouldLeaveWhatIsNoDateInTheTitle_data()
    {
        addColumns();
        // A rating after an article, a price, a score and a version are no dates.
        none("a rating after an article", u"gave it a 9/10"_qs);
        none("a rating before a word", u"a 9/10 review"_qs);
        none("a price", u"costs 2.50"_qs);
        none("a score", u"won 3-1"_qs);
        none("a version", u"update to 4.2"_qs);
        // A weekday word that opens a proper name stays part of the name.
        none("a weak weekday word opens a name", u"order from Sun Ray Foods"_qs);
        none("a weekday opens a name", u"order from Sunday Riley"_qs);
        // A weekday with a possessive after at names a place.
        none("a weekday's possessive after at", u"lunch at Friday's"_qs);
        none("a weak weekday's possessive", u"buy at Sun's Market"_qs);
        // from 2 to 4 before servings is a count.
        none("a count from one number to another", u"from 2 to 4 servings"_qs);
        // words that now begin phrases let a weak weekday word stand only as a whole phrase
        none("sun between", u"no sun between meals"_qs);
        // sun before between or start stays a word, although between and start open phrases
        // elsewhere.
        none("sun start", u"sun start screen"_qs);
    }
    void shouldLeaveWhatIsNoDateInTheTitle() { check(u"en_US"_qs, reference()); }

    // Phrases that begin with a word that alone is no date ("on", "at", "in", "the", "this", "a", "am", "um"), some of
    // them phrases of several words, next to such words before ordinary ones.
    void shouldReadPhrasesThatALeadingWordBegins_data()
    {
        addColumns();
        // at night after a date joins it: 20:00 on the 12th.
        row("at night after a date", u"tomorrow at night"_qs, 0, 17, "2025-06-12 20:00 +02:00", true, true);
        row("in the morning after a date", u"tomorrow in the morning"_qs, 0, 23, "2025-06-12 09:00 +02:00", true,
            true);
        row("in the evening after a weekday", u"friday in the evening"_qs, 0, 21, "2025-06-13 18:00 +02:00", true,
            true);
        // a couple of days is two days, the 13th; a few days is three, the 14th.
        row("in a couple of days", u"in a couple of days"_qs, 0, 19, "2025-06-13 12:00 +02:00", false, true);
        row("in a few days", u"in a few days"_qs, 0, 13, "2025-06-14 12:00 +02:00", false, true);
        row("a couple of days from now", u"a couple of days from now"_qs, 0, 25, "2025-06-13 12:00 +02:00", false,
            true);
        // this coming friday is the coming Friday, the 13th.
        row("this coming friday", u"this coming friday"_qs, 0, 18, "2025-06-13 12:00 +02:00", false, true);
        // The article joins: "a quarter past 5" starts at 5 and is read after noon, 17:15.
        row("a quarter past 5", u"book a quarter past 5"_qs, 5, 16, "2025-06-11 17:15 +02:00", true, false);
        // on takes a numeric date with it: 6/8 is June 8 in en_US.
        row("on and a number", u"on 6/8"_qs, 0, 6, "2025-06-08 12:00 +02:00", false, true);
        // am before a German date means on, not a.m.: 5 May.
        row("am 5. Mai", u"am 5. Mai"_qs, 0, 9, "2025-05-05 12:00 +02:00", false, true);
        row("um halb 8", u"um halb 8"_qs, 0, 9, "2025-06-11 07:30 +02:00", true, false);
        // Leading words with no date after them find nothing, even when one ends the title.
        none("in the end", u"in the end"_qs);
        none("at the office", u"at the office"_qs);
        none("on, then a word", u"notes on project"_qs);
        none("a leading word last", u"meet at"_qs);
    }
    void shouldReadPhrasesThatALeadingWordBegins() { check(u"en_US"_qs, reference()); }

    void shouldReadGermanPhrases_data()
    {
        addColumns();
        row("heute", u"heute"_qs, 0, 5, "2025-06-11 12:00 +02:00", false, true);
        // "Müll rausbringen " is 17 units; morgen is tomorrow, the 12th.
        row("morgen", u"Müll rausbringen morgen"_qs, 17, 6, "2025-06-12 12:00 +02:00", false, true);
        row("übermorgen", u"übermorgen"_qs, 0, 10, "2025-06-13 12:00 +02:00", false, true);
        row("gestern", u"gestern"_qs, 0, 7, "2025-06-10 12:00 +02:00", false, true);
        row("heute Abend", u"heute Abend"_qs, 0, 11, "2025-06-11 18:00 +02:00", true, true);
        // heute Morgen is this morning at 09:00, while morgen früh is tomorrow morning.
        row("heute Morgen", u"heute Morgen"_qs, 0, 12, "2025-06-11 09:00 +02:00", true, true);
        row("morgen früh", u"morgen früh"_qs, 0, 11, "2025-06-12 09:00 +02:00", true, true);
        row("Freitag", u"Freitag"_qs, 0, 7, "2025-06-13 12:00 +02:00", false, true);
        row("am Freitag", u"Bericht am Freitag"_qs, 8, 10, "2025-06-13 12:00 +02:00", false, true);
        // nächsten Freitag is next calendar week's Friday, the 20th.
        row("nächsten Freitag", u"nächsten Freitag"_qs, 0, 16, "2025-06-20 12:00 +02:00", false, true);
        row("am Do", u"am Do"_qs, 0, 5, "2025-06-12 12:00 +02:00", false, true);
        // An abbreviation with a 24-hour time and Uhr: Thursday the 12th at 17:00.
        row("Do 17 Uhr", u"Do 17 Uhr"_qs, 0, 9, "2025-06-12 17:00 +02:00", true, true);
        row("Freitag um 17 Uhr", u"Freitag um 17 Uhr"_qs, 0, 17, "2025-06-13 17:00 +02:00", true, true);
        row("morgen um 9", u"morgen um 9"_qs, 0, 11, "2025-06-12 09:00 +02:00", true, true);
        row("Mi. 15 Uhr", u"Mi. 15 Uhr"_qs, 0, 10, "2025-06-11 15:00 +02:00", true, true);
        row("5. Jan. 2026", u"5. Jan. 2026"_qs, 0, 12, "2026-01-05 12:00 +01:00", false, true);
        // Uhr keeps 5 as written, 05:00, where um 6 alone elsewhere is 18:00.
        row("um 5 Uhr is as written", u"um 5 Uhr"_qs, 0, 8, "2025-06-11 05:00 +02:00", true, false);
        row("um 17:30 Uhr", u"um 17:30 Uhr"_qs, 0, 12, "2025-06-11 17:30 +02:00", true, false);
        // A dot between hour and minutes reads as a clock time after um: 17:30.
        row("um 17.30", u"um 17.30"_qs, 0, 8, "2025-06-11 17:30 +02:00", true, false);
        // heute Abend places 7 in the evening: 19:00.
        row("heute Abend um 7", u"heute Abend um 7"_qs, 0, 16, "2025-06-11 19:00 +02:00", true, true);
        row("mittags", u"mittags"_qs, 0, 7, "2025-06-11 12:00 +02:00", true, false);
        row("8. Juni", u"8. Juni"_qs, 0, 7, "2025-06-08 12:00 +02:00", false, true);
        row("am 24. Dezember 2025", u"am 24. Dezember 2025"_qs, 0, 20, "2025-12-24 12:00 +01:00", false, true);
        row("3. März", u"3. März"_qs, 0, 7, "2025-03-03 12:00 +01:00", false, true);
        // am 15. is the coming 15th; "Miete " is 6 units.
        row("am 15.", u"Miete am 15."_qs, 6, 6, "2025-06-15 12:00 +02:00", false, true);
        // 24.12. with no year is day, then month: 24 December.
        row("24.12.", u"24.12."_qs, 0, 6, "2025-12-24 12:00 +01:00", false, true);
        row("8.6.2025", u"8.6.2025"_qs, 0, 8, "2025-06-08 12:00 +02:00", false, true);
        // In de_DE slashed dates are day first too, so 6/8 is 6 August.
        row("6/8 in day-month order", u"6/8"_qs, 0, 3, "2025-08-06 12:00 +02:00", false, true);
        row("in 3 Tagen", u"in 3 Tagen"_qs, 0, 10, "2025-06-14 12:00 +02:00", false, true);
        // in 2 Stunden keeps the minutes of now: 16:30.
        row("in 2 Stunden", u"in 2 Stunden"_qs, 0, 12, "2025-06-11 16:30 +02:00", true, true);
        row("in einer halben Stunde", u"in einer halben Stunde"_qs, 0, 22, "2025-06-11 15:00 +02:00", true, true);
        row("in einer Woche", u"in einer Woche"_qs, 0, 14, "2025-06-18 12:00 +02:00", false, true);
        row("nächste Woche", u"nächste Woche"_qs, 0, 13, "2025-06-16 12:00 +02:00", false, true);
        row("nächsten Monat", u"nächsten Monat"_qs, 0, 14, "2025-07-01 12:00 +02:00", false, true);
        row("dieses Wochenende", u"dieses Wochenende"_qs, 0, 17, "2025-06-14 12:00 +02:00", false, true);
        row("am Wochenende", u"am Wochenende"_qs, 0, 13, "2025-06-14 12:00 +02:00", false, true);
        // English phrases are still read in a German locale.
        row("English in a German locale", u"tomorrow at 5pm"_qs, 0, 15, "2025-06-12 17:00 +02:00", true, true);
        // um 17 before am Montag takes that day: 17:00 on the 16th.
        row("um 17 am Montag", u"um 17 am Montag"_qs, 0, 15, "2025-06-16 17:00 +02:00", true, true);
        row("Montag, 16. Juni um 10", u"Montag, 16. Juni um 10"_qs, 0, 22, "2025-06-16 10:00 +02:00", true, true);
        row("16.06.2025 um 10:00", u"16.06.2025 um 10:00"_qs, 0, 19, "2025-06-16 10:00 +02:00", true, true);
        // so is a German word here, not a weekday abbreviation.
        none("do as a word", u"so ein Mist"_qs);
        row("morgen um 9 then words", u"morgen um 9 Essen"_qs, 0, 11, "2025-06-12 09:00 +02:00", true, true);
        row("letzten Freitag", u"letzten Freitag"_qs, 0, 15, "2025-06-06 12:00 +02:00", false, true);
        row("Freitag nächste Woche", u"Freitag nächste Woche"_qs, 0, 21, "2025-06-20 12:00 +02:00", false, true);
        // nächste Woche am Freitag, 24 units, is Friday of next calendar week, the 20th.
        row("nächste Woche Freitag", u"nächste Woche am Freitag"_qs, 0, 24, "2025-06-20 12:00 +02:00", false,
            true);
        row("zehn Tage ab heute", u"zehn Tage ab heute"_qs, 0, 18, "2025-06-21 12:00 +02:00", false, true);
        row("nächstes Jahr", u"nächstes Jahr"_qs, 0, 13, "2026-01-01 12:00 +01:00", false, true);
        row("Ende der Woche", u"Ende der Woche"_qs, 0, 14, "2025-06-13 12:00 +02:00", false, true);
        row("Ende des Monats", u"bis Ende des Monats"_qs, 0, 19, "2025-06-30 12:00 +02:00", false, true);
        // zum stays out of Monatsende, which starts at 4 and is June's last day.
        row("Monatsende", u"zum Monatsende"_qs, 4, 10, "2025-06-30 12:00 +02:00", false, true);
        row("Ende nächster Woche", u"Ende nächster Woche"_qs, 0, 19, "2025-06-20 12:00 +02:00", false, true);
        row("um halb 8", u"um halb 8"_qs, 0, 9, "2025-06-11 07:30 +02:00", true, false);
        // halb 3 is half an hour before 3, read after noon: 14:30 on the 12th.
        row("halb 3 is after noon", u"morgen halb 3"_qs, 0, 13, "2025-06-12 14:30 +02:00", true, true);
        row("viertel vor 6", u"viertel vor 6"_qs, 0, 13, "2025-06-11 17:45 +02:00", true, false);
        row("viertel nach 9 Uhr", u"viertel nach 9 Uhr"_qs, 0, 18, "2025-06-11 09:15 +02:00", true, false);
        // dreiviertel 8 is a quarter before 8, 07:45.
        row("dreiviertel 8", u"um dreiviertel 8"_qs, 0, 16, "2025-06-11 07:45 +02:00", true, false);
        row("9-10 Uhr", u"9-10 Uhr"_qs, 0, 8, "2025-06-11 09:00 +02:00", true, false);
        // 10-12 before am and a day is no range of hours; am 15. is found at 6 as the coming 15th.
        row("a range, then am before a day", u"10-12 am 15."_qs, 6, 6, "2025-06-15 12:00 +02:00", false, true);
        none("halb before a word", u"halb 8 Kilo"_qs);
        // A counted noun after um 5 makes it no time.
        none("um 5 Äpfel", u"um 5 Äpfel"_qs);
    }
    void shouldReadGermanPhrases() { check(u"de_DE"_qs, reference()); }

    void shouldReadNumericDatesInTheLocalesOrder_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        // Numeric dates follow the locale's order: 6/8/2025 is June 8 in en_US, and 6 August in
        // en_GB and de_DE; ja_JP puts the year first.
        QTest::newRow("en_US month first") << u"en_US"_qs << u"6/8/2025"_qs << QDate(2025, 6, 8);
        QTest::newRow("en_GB day first") << u"en_GB"_qs << u"6/8/2025"_qs << QDate(2025, 8, 6);
        QTest::newRow("de_DE day first") << u"de_DE"_qs << u"6.8.2025"_qs << QDate(2025, 8, 6);
        QTest::newRow("ja year first") << u"ja_JP"_qs << u"25/8/6"_qs << QDate(2025, 8, 6);
        QTest::newRow("ISO in any locale") << u"en_GB"_qs << u"2025-08-06"_qs << QDate(2025, 8, 6);
        // In en_GB 13/5 is day first as usual, and without a year it falls in the current year.
        QTest::newRow("en_GB 13/5") << u"en_GB"_qs << u"13/5"_qs << QDate(2025, 5, 13);
        // only the other order gives a date
        QTest::newRow("en_US 31/01/2027") << u"en_US"_qs << u"31/01/2027"_qs << QDate(2027, 1, 31);
        // When the locale's order gives no date, the other order is used: 13/5 in en_US is 13 May,
        // and 12/31/26 in en_GB is 31 December 2026.
        QTest::newRow("en_US 13/5") << u"en_US"_qs << u"13/5"_qs << QDate(2025, 5, 13);
        QTest::newRow("en_GB 12/31/26") << u"en_GB"_qs << u"12/31/26"_qs << QDate(2026, 12, 31);
        QTest::newRow("de_DE 12.31.2026") << u"de_DE"_qs << u"12.31.2026"_qs << QDate(2026, 12, 31);
    }
    void shouldReadNumericDatesInTheLocalesOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const auto found = DateDetector::shared().firstDate(text, reference(), Locale(locale));
        QVERIFY(found);
        // Only the calendar day and the length are compared; the whole text must be the phrase.
        QCOMPARE(found->date.date(), date);
        QCOMPARE(found->length, text.size());
    }

    void shouldReportAWrittenYear_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hasYear");
        // hasYear says whether a year was written, not whether the date falls in another year:
        // June 8 and in a year both report false.
        QTest::newRow("month name with year") << u"June 8, 2025"_qs << true;
        QTest::newRow("day first with year") << u"8 June 2025 at 5pm"_qs << true;
        QTest::newRow("numeric with year") << u"6/8/25"_qs << true;
        QTest::newRow("ISO") << u"2025-06-08"_qs << true;
        QTest::newRow("month name without year") << u"June 8"_qs << false;
        QTest::newRow("numeric without year") << u"6/8"_qs << false;
        QTest::newRow("weekday") << u"friday"_qs << false;
        QTest::newRow("in a year") << u"in a year"_qs << false;
    }
    void shouldReportAWrittenYear()
    {
        QFETCH(QString, text);
        QFETCH(bool, hasYear);
        const auto found = DateDetector::shared().firstDate(text, reference(), Locale(u"en_US"_qs));
        QVERIFY(found);
        QCOMPARE(found->hasYear, hasYear);
    }

    // Europe/Berlin: on 30 March 2025 the clock goes from 02:00 to 03:00, on 26 October 2025 from 03:00 to 02:00.
    void shouldCountWallTimesAcrossClockChanges_data()
    {
        addColumns();
        QTest::addColumn<QDateTime>("at");
        // Each row carries its own reference moment in the extra at column; every row starts at 0
        // with hasTime true.
        const QDateTime beforeSpring(QDate(2025, 3, 29), QTime(12, 0));
        const QDateTime beforeAutumn(QDate(2025, 10, 25), QTime(12, 0));
        const QDateTime autumnNight(QDate(2025, 10, 26), QTime(1, 30));
        auto add = [](const char *name, const QString &text, int length, const char *moment, bool hasDate,
                      const QDateTime &at) {
            QTest::newRow(name) << text << 0 << length << QString::fromLatin1(moment) << true << hasDate << at;
        };
        add("spring: tomorrow at 5pm", u"tomorrow at 5pm"_qs, 15, "2025-03-30 17:00 +02:00", true, beforeSpring);
        // 2:30 does not exist on 30 March, so it is moved forward to 03:00 at +02:00.
        add("spring: skipped 2:30 moves to 3:00", u"tomorrow at 2:30am"_qs, 18, "2025-03-30 03:00 +02:00", true,
            beforeSpring);
        add("spring: tomorrow morning", u"tomorrow morning"_qs, 16, "2025-03-30 09:00 +02:00", true, beforeSpring);
        // Hours are counted as elapsed time across the change: 12:00 at +01:00 plus 24 hours is
        // 13:00 at +02:00.
        add("spring: in 24 hours is a real day", u"in 24 hours"_qs, 11, "2025-03-30 13:00 +02:00", true,
            beforeSpring);
        add("autumn: tomorrow at 5pm", u"tomorrow at 5pm"_qs, 15, "2025-10-26 17:00 +01:00", true, beforeAutumn);
        // 2:30 occurs twice on 26 October, and the first one, still at +02:00, is taken.
        add("autumn: repeated 2:30 is the first", u"tomorrow at 2:30am"_qs, 18, "2025-10-26 02:30 +02:00", true,
            beforeAutumn);
        // From 01:30 at +02:00, two real hours later is 02:30 at +01:00, the second 02:30 of that
        // night.
        add("autumn: in 2 hours crosses the change", u"in 2 hours"_qs, 10, "2025-10-26 02:30 +01:00", true,
            autumnNight);
        // A bare time on the day of the change takes the offset in force at that hour: 18:00 at
        // +01:00.
        add("autumn: a bare time on the day", u"18:00"_qs, 5, "2025-10-26 18:00 +01:00", false, autumnNight);
    }
    void shouldCountWallTimesAcrossClockChanges()
    {
        QFETCH(QDateTime, at);
        check(u"en_US"_qs, at);
    }

    // Weeks start on Monday: on Saturday, 14 June 2025, last week is 2 to 8 June and next week 16 to 22 June.
    void shouldCountWeeksFromAWeekend_data()
    {
        addColumns();
        // On a Saturday this week's Friday has passed, so the end of the week is its Sunday, the
        // 15th.
        row("end of the week is its Sunday", u"end of the week"_qs, 0, 15, "2025-06-15 12:00 +02:00", false, true);
        row("end of next week", u"end of next week"_qs, 0, 16, "2025-06-20 12:00 +02:00", false, true);
        // From Saturday the 14th, last friday is still last calendar week's, the 6th, not
        // yesterday the 13th.
        row("last friday is last week's", u"last friday"_qs, 0, 11, "2025-06-06 12:00 +02:00", false, true);
        row("friday next week", u"friday next week"_qs, 0, 16, "2025-06-20 12:00 +02:00", false, true);
        // From Saturday the 14th the coming Friday is the 20th.
        row("friday is the coming one", u"friday"_qs, 0, 6, "2025-06-20 12:00 +02:00", false, true);
    }
    void shouldCountWeeksFromAWeekend() { check(u"en_US"_qs, QDateTime(QDate(2025, 6, 14), QTime(10, 0))); }

    // Durations with fractions are a moment from now; a fortnight is fourteen days.
    void shouldReadFractionsOfDurations_data()
    {
        addColumns();
        // Fractions of hours add whole minutes: 14:30 plus 2½ hours is 17:00, plus three quarters
        // of an hour 15:15, and plus a quarter 14:45.
        row("two and a half hours", u"in two and a half hours"_qs, 0, 23, "2025-06-11 17:00 +02:00", true, true);
        row("three quarters of an hour", u"call back in three quarters of an hour"_qs, 10, 28,
            "2025-06-11 15:15 +02:00", true, true);
        row("a quarter of an hour", u"in a quarter of an hour"_qs, 0, 23, "2025-06-11 14:45 +02:00", true, true);
        row("an hour and a half", u"in an hour and a half"_qs, 0, 21, "2025-06-11 16:00 +02:00", true, true);
        row("a decimal", u"in 2.5 hours"_qs, 0, 12, "2025-06-11 17:00 +02:00", true, true);
        // half a year adds six months: 11 December, at +01:00.
        row("half a year", u"in half a year"_qs, 0, 14, "2025-12-11 12:00 +01:00", false, true);
        // A fortnight is 14 days: the 25th from today, the 27th from Friday the 13th.
        row("a fortnight", u"in a fortnight"_qs, 0, 14, "2025-06-25 12:00 +02:00", false, true);
        row("a fortnight from Friday", u"a fortnight from Friday"_qs, 0, 23, "2025-06-27 12:00 +02:00", false, true);
        // anderthalb is one and a half hours, 16:00; zweieinhalb is two and a half, 17:00.
        row("anderthalb Stunden", u"in anderthalb Stunden"_qs, 0, 21, "2025-06-11 16:00 +02:00", true, true);
        row("einer dreiviertel Stunde", u"in einer dreiviertel Stunde"_qs, 0, 27, "2025-06-11 15:15 +02:00", true,
            true);
        row("zweieinhalb Stunden", u"in zweieinhalb Stunden"_qs, 0, 22, "2025-06-11 17:00 +02:00", true, true);
        row("einer Viertelstunde", u"in einer Viertelstunde"_qs, 0, 22, "2025-06-11 14:45 +02:00", true, true);
        // A decimal comma reads like a decimal point: 1,5 hours from 14:30 is 16:00.
        row("a decimal with a comma", u"in 1,5 Stunden"_qs, 0, 14, "2025-06-11 16:00 +02:00", true, true);
        row("einem halben Jahr", u"in einem halben Jahr"_qs, 0, 20, "2025-12-11 12:00 +01:00", false, true);
    }
    void shouldReadFractionsOfDurations() { check(u"en_US"_qs, reference()); }

    // A time, then the day it falls on; a time after a date from which something runs ("ab").
    void shouldReadATimeWithTheDayItFallsOn_data()
    {
        addColumns();
        // am after a time means on: um 5 am Freitag is 17:00 on Friday, with 5 read after noon.
        row("um 5 am Freitag", u"um 5 am Freitag"_qs, 0, 15, "2025-06-13 17:00 +02:00", true, true);
        // um 9 am 14. is 09:00 on the 14th; the phrase stops before Zahnarzt, 11 units in.
        row("um 9 am 14.", u"um 9 am 14. Zahnarzt"_qs, 0, 11, "2025-06-14 09:00 +02:00", true, true);
        row("um 10 am Wochenende", u"um 10 am Wochenende"_qs, 0, 19, "2025-06-14 10:00 +02:00", true, true);
        // ab gives the time something starts on that day: 18:00 on the 13th.
        row("Freitag ab 18 Uhr", u"Freitag ab 18 Uhr"_qs, 0, 17, "2025-06-13 18:00 +02:00", true, true);
        row("heute ab 20:00", u"heute ab 20:00"_qs, 0, 14, "2025-06-11 20:00 +02:00", true, true);
        row("morgen ab 9, then words", u"morgen ab 9 Training"_qs, 0, 11, "2025-06-12 09:00 +02:00", true, true);
        row("Do ab 19 Uhr", u"Do ab 19 Uhr"_qs, 0, 12, "2025-06-12 19:00 +02:00", true, true);
        row("Friday from 6pm", u"Friday from 6pm"_qs, 0, 15, "2025-06-13 18:00 +02:00", true, true);
    }
    void shouldReadATimeWithTheDayItFallsOn() { check(u"de_DE"_qs, reference()); }

    // A deadline or a time opens the title: its word is part of the phrase.
    void shouldReadADeadlineThatOpensTheTitle_data()
    {
        addColumns();
        // A deadline word opening the title belongs to the phrase: by 4 is read after noon, 16:00,
        // until 9 stays 09:00, and till 6 is 18:00.
        row("by 4", u"by 4 call the bank"_qs, 0, 4, "2025-06-11 16:00 +02:00", true, false);
        row("until 9", u"until 9 quiet hours"_qs, 0, 7, "2025-06-11 09:00 +02:00", true, false);
        row("till 6", u"till 6 no screens"_qs, 0, 6, "2025-06-11 18:00 +02:00", true, false);
        row("by 5pm", u"by 5pm call the bank"_qs, 0, 6, "2025-06-11 17:00 +02:00", true, false);
        // by noon on the 14th is one 19-unit phrase: noon on the 14th.
        row("by noon on the 14th", u"by noon on the 14th"_qs, 0, 19, "2025-06-14 12:00 +02:00", true, true);
        row("bis 10 Uhr", u"bis 10 Uhr Bericht abgeben"_qs, 0, 10, "2025-06-11 10:00 +02:00", true, false);
    }
    void shouldReadADeadlineThatOpensTheTitle() { check(u"en_US"_qs, reference()); }

    // "half 9" is 9:30 in English, as "halb 8" is 7:30 in German.
    void shouldReadBritishHalfHours_data()
    {
        addColumns();
        // In en_GB half 9 is half past nine, 09:30; half two is read after noon, 14:30.
        row("half 9", u"half 9"_qs, 0, 6, "2025-06-11 09:30 +02:00", true, false);
        row("at half seven", u"meet at half seven"_qs, 5, 13, "2025-06-11 07:30 +02:00", true, false);
        row("half two is after noon", u"at half two"_qs, 0, 11, "2025-06-11 14:30 +02:00", true, false);
        row("tomorrow at half 8", u"tomorrow at half 8"_qs, 0, 18, "2025-06-12 08:30 +02:00", true, true);
        row("half 10 tomorrow", u"half 10 tomorrow"_qs, 0, 16, "2025-06-12 10:30 +02:00", true, true);
    }
    void shouldReadBritishHalfHours() { check(u"en_GB"_qs, reference()); }

    void shouldReadWeekendWords_data()
    {
        addColumns();
        // at the weekend and similar phrases mean the weekend's Saturday, the 14th; "tidy the
        // garden " is 16 units.
        row("at the weekend", u"tidy the garden at the weekend"_qs, 16, 14, "2025-06-14 12:00 +02:00", false, true);
        row("during the weekend", u"during the weekend"_qs, 0, 18, "2025-06-14 12:00 +02:00", false, true);
        row("over the weekend", u"read over the weekend"_qs, 5, 16, "2025-06-14 12:00 +02:00", false, true);
        row("übers Wochenende", u"übers Wochenende"_qs, 0, 16, "2025-06-14 12:00 +02:00", false, true);
        row("über das Wochenende", u"Garten über das Wochenende"_qs, 7, 19, "2025-06-14 12:00 +02:00", false,
            true);
    }
    void shouldReadWeekendWords() { check(u"en_US"_qs, reference()); }

    // Weeks counted from a day: "the Friday after next" is a week after next Friday (the next calendar week's).
    void shouldCountWeeksFromADay_data()
    {
        addColumns();
        // the Friday after next is next Friday, the 20th, plus a week: the 27th.
        row("the Friday after next", u"the Friday after next"_qs, 0, 21, "2025-06-27 12:00 +02:00", false, true);
        // Thursday week is the coming Thursday, the 12th, plus a week: the 19th.
        row("Thursday week", u"Thursday week"_qs, 0, 13, "2025-06-19 12:00 +02:00", false, true);
        row("Thursday week at 10", u"Thursday week at 10"_qs, 0, 19, "2025-06-19 10:00 +02:00", true, true);
        row("Friday in two weeks", u"Friday in two weeks"_qs, 0, 19, "2025-06-27 12:00 +02:00", false, true);
        // the week after next is the Monday two weeks on, the 23rd; its weekend begins on the
        // 28th.
        row("the week after next", u"the week after next"_qs, 0, 19, "2025-06-23 12:00 +02:00", false, true);
        row("the weekend after next", u"the weekend after next"_qs, 0, 22, "2025-06-28 12:00 +02:00", false, true);
        row("Freitag in zwei Wochen", u"Freitag in zwei Wochen"_qs, 0, 22, "2025-06-27 12:00 +02:00", false, true);
        row("in zwei Wochen am Freitag", u"in zwei Wochen am Freitag"_qs, 0, 25, "2025-06-27 12:00 +02:00", false,
            true);
        // übernächsten Montag is the Monday after next, the 23rd.
        row("übernächsten Montag", u"übernächsten Montag"_qs, 0, 19, "2025-06-23 12:00 +02:00", false, true);
        row("übernächstes Wochenende", u"übernächstes Wochenende"_qs, 0, 23, "2025-06-28 12:00 +02:00", false,
            true);
        row("übernächste Woche", u"übernächste Woche"_qs, 0, 17, "2025-06-23 12:00 +02:00", false, true);
    }
    void shouldCountWeeksFromADay() { check(u"en_US"_qs, reference()); }

    // The n-th or last weekday of a month; "of the month" is the coming one.
    void shouldReadTheNthWeekdayOfAMonth_data()
    {
        addColumns();
        // 1 August 2025 is a Friday, so its Thursdays begin on the 7th and the second is the 14th.
        row("the second Thursday of August", u"the second Thursday of August"_qs, 0, 29, "2025-08-14 12:00 +02:00",
            false, true);
        // 31 May is a Saturday, so the last Monday of May is the 26th, although May has passed.
        row("last Monday in May", u"last Monday in May"_qs, 0, 18, "2025-05-26 12:00 +02:00", false, true);
        // 1 July is a Tuesday, so its first Sunday is the 6th.
        row("first Sunday of next month", u"first Sunday of next month"_qs, 0, 26, "2025-07-06 12:00 +02:00", false,
            true);
        // June's Wednesdays are the 4th, 11th and 18th, so the third is the 18th.
        row("the 3rd Wednesday of the month", u"the 3rd Wednesday of the month"_qs, 0, 30, "2025-06-18 12:00 +02:00",
            false, true);
        // June's first Monday, the 2nd, has passed, so the coming one is July's, the 7th.
        row("of the month when it has passed", u"first Monday of the month"_qs, 0, 25, "2025-07-07 12:00 +02:00",
            false, true);
        // 1 September 2026 is a Tuesday, so its first Monday is the 7th.
        row("with a year", u"first Monday of September 2026"_qs, 0, 30, "2026-09-07 12:00 +02:00", false, true);
        row("erster Montag im Juli", u"erster Montag im Juli"_qs, 0, 21, "2025-07-07 12:00 +02:00", false, true);
        // June's Fridays end on the 27th.
        row("letzter Freitag im Monat", u"letzter Freitag im Monat"_qs, 0, 24, "2025-06-27 12:00 +02:00", false,
            true);
        row("am 2. Donnerstag im August", u"am 2. Donnerstag im August"_qs, 0, 26, "2025-08-14 12:00 +02:00", false,
            true);
    }
    void shouldReadTheNthWeekdayOfAMonth() { check(u"en_US"_qs, reference()); }

    void shouldReadEndsOfPeriodsAsWords_data()
    {
        addColumns();
        // Quarters of the year: Q3 ends on 30 September and Q4 starts on 1 October; quarter-end is
        // the end of the current quarter, 30 June.
        row("end of Q3", u"end of Q3"_qs, 0, 9, "2025-09-30 12:00 +02:00", false, true);
        row("start of Q4", u"start of Q4"_qs, 0, 11, "2025-10-01 12:00 +02:00", false, true);
        row("quarter-end", u"quarter-end"_qs, 0, 11, "2025-06-30 12:00 +02:00", false, true);
        // end of next quarter is 30 September.
        row("end of next quarter", u"end of next quarter"_qs, 0, 19, "2025-09-30 12:00 +02:00", false, true);
        // by joins year-end as a deadline: "by year-end" is 11 units from 7, 31 December.
        row("year-end", u"report by year-end"_qs, 7, 11, "2025-12-31 12:00 +01:00", false, true);
        // month end before another word is June's last day.
        row("month end", u"month end close"_qs, 0, 9, "2025-06-30 12:00 +02:00", false, true);
        row("the final day of August", u"the final day of August"_qs, 0, 23, "2025-08-31 12:00 +02:00", false,
            true);
        row("the last day of the month", u"the last day of the month"_qs, 0, 25, "2025-06-30 12:00 +02:00", false,
            true);
        row("Quartalsende", u"zum Quartalsende"_qs, 4, 12, "2025-06-30 12:00 +02:00", false, true);
        row("Ende des Quartals", u"Ende des Quartals"_qs, 0, 17, "2025-06-30 12:00 +02:00", false, true);
        // Ende Q1 2026 is 31 March 2026, after that year's change to summer time, so +02:00.
        row("Ende Q1 2026", u"Ende Q1 2026"_qs, 0, 12, "2026-03-31 12:00 +02:00", false, true);
        row("letzter Tag im Monat", u"letzter Tag im Monat"_qs, 0, 20, "2025-06-30 12:00 +02:00", false, true);
    }
    void shouldReadEndsOfPeriodsAsWords() { check(u"en_US"_qs, reference()); }

    // A range of days is cut whole; its first day is the date.
    void shouldReadRangesOfDays_data()
    {
        addColumns();
        // A range of days is cut whole: 7/1-7/3 is 7 units, starting on 1 July.
        row("7/1-7/3", u"camp 7/1-7/3"_qs, 5, 7, "2025-07-01 12:00 +02:00", false, true);
        row("Aug 30 - Sep 2", u"Aug 30 - Sep 2"_qs, 0, 14, "2025-08-30 12:00 +02:00", false, true);
        row("June 30 to July 2", u"June 30 to July 2"_qs, 0, 17, "2025-06-30 12:00 +02:00", false, true);
        // The coming 10th is 10 July, so the range starts there.
        row("from the 10th to the 12th", u"from the 10th to the 12th"_qs, 0, 25, "2025-07-10 12:00 +02:00", false,
            true);
        // A range of weekdays starts on its first day: Tue-Thu on the 17th, Mon-Fri on the 16th,
        // Fri - Sun on the 13th.
        row("Tue-Thu", u"Tue-Thu"_qs, 0, 7, "2025-06-17 12:00 +02:00", false, true);
        row("Mon-Fri, then words", u"Mon-Fri standup"_qs, 0, 7, "2025-06-16 12:00 +02:00", false, true);
        row("Fri - Sun", u"Fri - Sun"_qs, 0, 9, "2025-06-13 12:00 +02:00", false, true);
        // A range of bare hours, from 9 till 1, starts at 09:00 and stops before open.
        row("from 9 till 1, then words", u"from 9 till 1 open house"_qs, 0, 13, "2025-06-11 09:00 +02:00", true,
            false);
        row("von Montag bis Mittwoch", u"von Montag bis Mittwoch"_qs, 0, 23, "2025-06-16 12:00 +02:00", false, true);
        // vom 10. bis 12. August starts on 10 August.
        row("vom 10. bis 12. August", u"vom 10. bis 12. August"_qs, 0, 22, "2025-08-10 12:00 +02:00", false, true);
        // Two German day-month dates joined by a hyphen start on 24 December.
        row("24.12.-26.12.", u"24.12.-26.12."_qs, 0, 13, "2025-12-24 12:00 +01:00", false, true);
    }
    void shouldReadRangesOfDays() { check(u"en_US"_qs, reference()); }

    // Scores, ratings, flat numbers and measured fractions are no dates.
    void shouldLeaveScoresAndFractionsInTheTitle_data()
    {
        addColumns();
        // Slashed numbers after gave, rated, unit or flat, or before a measure, are no dates in
        // English or German.
        none("a score out of ten", u"gave it 8/10"_qs);
        none("a rating", u"rated 7/8"_qs);
        none("a unit number", u"unit 2/7"_qs);
        none("a flat number", u"flat 3/12 keys"_qs);
        none("a measured fraction", u"add 1/16 tsp salt"_qs);
        none("a measured fraction in inches", u"3/16 inch drill bit"_qs);
        none("eine Wohnung", u"Wohnung 2/7"_qs);
        none("bewertet", u"bewertet 4/5"_qs);
        none("a fraction of a Tasse", u"1/12 Tasse Zucker"_qs);
    }
    void shouldLeaveScoresAndFractionsInTheTitle() { check(u"en_US"_qs, reference()); }

    // A word that says by when goes with the phrase it stands right before, so it is coloured and cut with it.
    void shouldTakeADeadlineWordWithThePhrase_data()
    {
        addColumns();
        // phrase finds the cut text in the title: by Friday is Friday the 13th with by included.
        phrase("by", u"Send invoice to ACME by Friday"_qs, u"by Friday"_qs, "2025-06-13 12:00 +02:00", false, true);
        phrase("before", u"Cancel gym trial before Jan 5"_qs, u"before Jan 5"_qs, "2025-01-05 12:00 +01:00", false,
               true);
        phrase("until", u"no screens until tomorrow"_qs, u"until tomorrow"_qs, "2025-06-12 12:00 +02:00", false,
               true);
        phrase("till", u"pay rent till the 15th"_qs, u"till the 15th"_qs, "2025-06-15 12:00 +02:00", false, true);
        // A deadline of several words joins whole: no later than June 30.
        phrase("no later than", u"file taxes no later than June 30"_qs, u"no later than June 30"_qs,
               "2025-06-30 12:00 +02:00", false, true);
        phrase("bis", u"Rechnung bis Freitag"_qs, u"bis Freitag"_qs, "2025-06-13 12:00 +02:00", false, true);
        // bis zum joins as one deadline before 31 July.
        phrase("bis zum", u"Steuer bis zum 31. Juli"_qs, u"bis zum 31. Juli"_qs, "2025-07-31 12:00 +02:00", false,
               true);
        phrase("vor dem", u"Kündigen vor dem 5. Januar"_qs, u"vor dem 5. Januar"_qs, "2025-01-05 12:00 +01:00",
               false, true);
        // vor before a time with Uhr: 07:00 today.
        phrase("vor a time", u"Müll raus vor 7 Uhr"_qs, u"vor 7 Uhr"_qs, "2025-06-11 07:00 +02:00", true, false);
        phrase("spätestens", u"Bericht spätestens morgen"_qs, u"spätestens morgen"_qs, "2025-06-12 12:00 +02:00",
               false, true);
        // bis spätestens joins as a pair.
        phrase("bis spätestens", u"Antrag bis spätestens Freitag"_qs, u"bis spätestens Freitag"_qs,
               "2025-06-13 12:00 +02:00", false, true);
        // the word stays where it is not right before the phrase, or is no word of its own
        phrase("a word between", u"stand by me on friday"_qs, u"on friday"_qs, "2025-06-13 12:00 +02:00", false,
               true);
        // A deadline word that is not right before the phrase, is part of a tag or a hyphenated
        // word, or is followed by a comma stays out; the weekday alone is found.
        phrase("a tag", u"#by friday"_qs, u"friday"_qs, "2025-06-13 12:00 +02:00", false, true);
        phrase("glued to a word", u"drive-by friday"_qs, u"friday"_qs, "2025-06-13 12:00 +02:00", false, true);
        phrase("a comma between", u"pay by, friday"_qs, u"friday"_qs, "2025-06-13 12:00 +02:00", false, true);
    }
    void shouldTakeADeadlineWordWithThePhrase() { check(u"en_US"_qs, reference()); }

    // "every Sunday" repeats; read as a one-off Sunday it would save "every" alone. Such a phrase is no date, and
    // nothing inside it is.
    void shouldLeaveARepeatInTheTitle_data()
    {
        addColumns();
        // every, each and jeden before a weekday make a repeat, and nothing is found.
        none("every Sunday", u"Water the plants every Sunday"_qs);
        none("every with a time", u"standup every Monday at 9"_qs);
        none("every other", u"payroll every other Friday"_qs);
        none("every second", u"bins every second Tuesday"_qs);
        none("jeden zweiten", u"Sport jeden zweiten Montag"_qs);
        none("jeden", u"Blumen gießen jeden Sonntag"_qs);
        // jeden Morgen means every morning, not tomorrow.
        none("jeden Morgen is no tomorrow", u"jeden Morgen joggen"_qs);
        none("each", u"Call grandma each Sunday"_qs);
        // a period, then when on it
        none("every day at 9am", u"Take vitamins every day at 9am"_qs);
        // A period after every, with a time or a day after it, is a repeat too, counted forms and
        // German ones included.
        none("each day at 9", u"stretch each day at 9"_qs);
        none("every morning", u"run every morning at 7"_qs);
        none("every week on friday", u"timesheet every week on friday"_qs);
        none("every 2 weeks", u"payroll every 2 weeks on friday"_qs);
        none("every year", u"every year on June 8 flowers"_qs);
        none("jeden Tag um 9", u"Tabletten jeden Tag um 9"_qs);
        none("jede Woche", u"Bericht jede Woche am Montag"_qs);
        none("jedes Jahr", u"jedes Jahr am 8. Juni Blumen"_qs);
        none("jeden Abend", u"jeden Abend um 8 Uhr lesen"_qs);
        none("alle zwei Wochen", u"Bettwäsche alle zwei Wochen am Montag"_qs);
        none("alle 3 Tage", u"alle 3 Tage um 8 Uhr gießen"_qs);
        // A date after the repeat and a comma is still found: tomorrow.
        phrase("a date after it", u"gym every Monday, dentist tomorrow"_qs, u"tomorrow"_qs,
               "2025-06-12 12:00 +02:00", false, true);
        phrase("a comma ends the period", u"stretch every day, dentist tomorrow"_qs, u"tomorrow"_qs,
               "2025-06-12 12:00 +02:00", false, true);
        // every that is not right before a period leaves on friday to be found.
        phrase("every not right before", u"every time on friday"_qs, u"on friday"_qs, "2025-06-13 12:00 +02:00",
               false, true);
        // each and jede before other words open no repeat.
        phrase("each before another word", u"each of us by friday"_qs, u"by friday"_qs, "2025-06-13 12:00 +02:00",
               false, true);
        phrase("jede before another word", u"jede Menge Arbeit morgen"_qs, u"morgen"_qs, "2025-06-12 12:00 +02:00",
               false, true);
        // alle without a count opens no repeat.
        phrase("alle without a count", u"Rechnungen alle morgen bezahlen"_qs, u"morgen"_qs,
               "2025-06-12 12:00 +02:00", false, true);
    }
    void shouldLeaveARepeatInTheTitle() { check(u"en_US"_qs, reference()); }

    // A moment counted from now is on a whole minute, whatever the seconds of now.
    void shouldKeepWholeMinutesOfARelativeTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("time");
        QTest::newRow("in 10 minutes") << u"in 10 minutes"_qs << QTime(14, 40);
        QTest::newRow("in 2 hours") << u"in 2 hours"_qs << QTime(16, 30);
        QTest::newRow("3 hours from now") << u"3 hours from now"_qs << QTime(17, 30);
        QTest::newRow("in einer halben Stunde") << u"in einer halben Stunde"_qs << QTime(15, 0);
        QTest::newRow("in 5 Minuten") << u"in 5 Minuten"_qs << QTime(14, 35);
    }
    void shouldKeepWholeMinutesOfARelativeTime()
    {
        QFETCH(QString, text);
        QFETCH(QTime, time);
        // Now has 27.5 seconds; counted moments drop them, so in 10 minutes is exactly 14:40:00.
        const QDateTime now(QDate(2025, 6, 11), QTime(14, 30, 27, 500));
        const auto found = DateDetector::shared().firstDate(text, now, Locale(u"en_US"_qs));
        QVERIFY(found);
        // The QDateTime values are compared directly, so any seconds or milliseconds left over
        // would fail the test.
        QCOMPARE(found->date, QDateTime(QDate(2025, 6, 11), time));
    }

    // "halb acht" is half an hour before eight, its hour written in words as in digits; the "am" after it is the
    // German "on" before a day or a part of it, not a.m.
    void shouldReadGermanHalfHours_data()
    {
        addColumns();
        // halb acht is half an hour before eight, 07:30; halb eins is 12:30.
        phrase("um halb acht", u"um halb acht"_qs, u"um halb acht"_qs, "2025-06-11 07:30 +02:00", true, false);
        phrase("halb eins", u"um halb eins"_qs, u"um halb eins"_qs, "2025-06-11 12:30 +02:00", true, false);
        // viertel nach eins is 13:15, with one read after noon.
        phrase("viertel nach eins", u"um viertel nach eins"_qs, u"um viertel nach eins"_qs,
               "2025-06-11 13:15 +02:00", true, false);
        // am after the time means on before a day: halb drei is 14:30 on Friday the 13th.
        phrase("am before a day", u"um halb drei am Freitag"_qs, u"um halb drei am Freitag"_qs,
               "2025-06-13 14:30 +02:00", true, true);
        phrase("am before a day, in digits", u"um halb 3 am Montag"_qs, u"um halb 3 am Montag"_qs,
               "2025-06-16 14:30 +02:00", true, true);
        // am Abend after halb acht places it in the evening: 19:30, with hasDate false.
        phrase("am before a part of the day", u"Essen um halb acht am Abend"_qs, u"um halb acht am Abend"_qs,
               "2025-06-11 19:30 +02:00", true, false);
        // A counted noun after the time makes it a measure.
        none("halb before a word", u"halb acht Kilo"_qs);
    }
    void shouldReadGermanHalfHours() { check(u"de_DE"_qs, reference()); }

    // A half hour that opens the title is its time, as it is at the end of one, unless the number counts something.
    void shouldReadAHalfHourThatOpensTheTitle_data()
    {
        addColumns();
        // A half hour at the start of a title is its time: halb acht is 07:30, halb 3 is 14:30.
        phrase("halb acht", u"halb acht Zahnarzt"_qs, u"halb acht"_qs, "2025-06-11 07:30 +02:00", true, false);
        phrase("capitalised", u"Halb 8 Zahnarzt"_qs, u"Halb 8"_qs, "2025-06-11 07:30 +02:00", true, false);
        phrase("in the afternoon", u"halb 3 Kaffee mit Ute"_qs, u"halb 3"_qs, "2025-06-11 14:30 +02:00", true,
               false);
        phrase("dreiviertel", u"dreiviertel acht Bus"_qs, u"dreiviertel acht"_qs, "2025-06-11 07:45 +02:00", true,
               false);
        // English half 9 in de_DE is 09:30.
        phrase("half 9", u"half 9 standup"_qs, u"half 9"_qs, "2025-06-11 09:30 +02:00", true, false);
        phrase("at the end as before", u"Zahnarzt halb acht"_qs, u"halb acht"_qs, "2025-06-11 07:30 +02:00", true,
               false);
        // A measure, a unit, a plural or a counted noun after the number makes it a count; halb
        // voll has no hour at all.
        none("a measure", u"halb 8 Kilo Mehl"_qs);
        none("a unit", u"half 5 kg flour"_qs);
        none("a plural", u"half 3 apples"_qs);
        none("a noun counted", u"halb zwei Äpfel"_qs);
        none("no hour", u"halb voll"_qs);
    }
    void shouldReadAHalfHourThatOpensTheTitle() { check(u"de_DE"_qs, reference()); }

    // "12 noon" and "12 midnight" are one phrase: the number is the named hour.
    void shouldReadANumberBeforeNoonOrMidnight_data()
    {
        addColumns();
        // at 12 noon is one phrase of at, 12 and noon.
        phrase("12 noon", u"lunch at 12 noon"_qs, u"at 12 noon"_qs, "2025-06-11 12:00 +02:00", true, false);
        // 12 midnight is the end of today: 00:00 on the 12th.
        phrase("12 midnight", u"deploy 12 midnight"_qs, u"12 midnight"_qs, "2025-06-12 00:00 +02:00", true, false);
        phrase("12:00 noon", u"12:00 noon call"_qs, u"12:00 noon"_qs, "2025-06-11 12:00 +02:00", true, false);
        // friday at 12 midnight ends Friday: 00:00 on the 14th.
        phrase("after a day", u"friday at 12 midnight"_qs, u"friday at 12 midnight"_qs, "2025-06-14 00:00 +02:00",
               true, true);
        phrase("12 Uhr mittags", u"um 12 Uhr mittags essen"_qs, u"um 12 Uhr mittags"_qs,
               "2025-06-11 12:00 +02:00", true, false);
        // morgen 12 Uhr Mitternacht ends tomorrow: 00:00 on the 13th.
        phrase("12 Uhr Mitternacht", u"morgen 12 Uhr Mitternacht"_qs, u"morgen 12 Uhr Mitternacht"_qs,
               "2025-06-13 00:00 +02:00", true, true);
        // Another number before noon stays out: 11 noon finds noon alone.
        phrase("another number stays", u"11 noon"_qs, u"noon"_qs, "2025-06-11 12:00 +02:00", true, false);
    }
    void shouldReadANumberBeforeNoonOrMidnight() { check(u"en_US"_qs, reference()); }

    // A part of the day after "in the" (in German "am", "in der") is that time of day, on whatever day is meant.
    void shouldReadAPartOfTheDayAfterInThe_data()
    {
        addColumns();
        // in the evening without a day is today at 18:00, with hasDate false.
        phrase("in the evening", u"call mom in the evening"_qs, u"in the evening"_qs, "2025-06-11 18:00 +02:00",
               true, false);
        phrase("in the morning", u"in the morning gym"_qs, u"in the morning"_qs, "2025-06-11 09:00 +02:00", true,
               false);
        phrase("in the afternoon", u"pick up the parcel in the afternoon"_qs, u"in the afternoon"_qs,
               "2025-06-11 15:00 +02:00", true, false);
        // A day after it joins: in the evening on friday is 18:00 on the 13th.
        phrase("then a day", u"in the evening on friday"_qs, u"in the evening on friday"_qs,
               "2025-06-13 18:00 +02:00", true, true);
        phrase("am Abend", u"Oma anrufen am Abend"_qs, u"am Abend"_qs, "2025-06-11 18:00 +02:00", true, false);
        // am Morgen means in the morning, not tomorrow: 09:00 today.
        phrase("am Morgen is no tomorrow", u"am Morgen joggen"_qs, u"am Morgen"_qs, "2025-06-11 09:00 +02:00", true,
               false);
        phrase("am Nachmittag", u"Paket am Nachmittag"_qs, u"am Nachmittag"_qs, "2025-06-11 15:00 +02:00", true,
               false);
        // in der Nacht is 20:00.
        phrase("in der Nacht", u"Backup in der Nacht"_qs, u"in der Nacht"_qs, "2025-06-11 20:00 +02:00", true,
               false);
        phrase("a day before it", u"Freitag am Abend"_qs, u"Freitag am Abend"_qs, "2025-06-13 18:00 +02:00", true,
               true);
        // um 7 am Abend moves 7 into the evening: 19:00.
        phrase("an hour before it", u"um 7 am Abend"_qs, u"um 7 am Abend"_qs, "2025-06-11 19:00 +02:00", true,
               false);
        // Without in, evening is a word, and in the end has no part of the day.
        none("without in", u"watch the evening news"_qs);
        none("in the end", u"in the end"_qs);
    }
    void shouldReadAPartOfTheDayAfterInThe() { check(u"en_US"_qs, reference()); }

    void shouldReadAReferenceInAnotherTimeZone()
    {
        // The reference is 08:00 in New York, so relative phrases are counted in that zone, not in
        // the process's.
        const QDateTime at(QDate(2025, 6, 11), QTime(8, 0), QTimeZone("America/New_York"));
        const auto found = DateDetector::shared().firstDate(u"tomorrow at 5pm"_qs, at, Locale(u"en_US"_qs));
        QVERIFY(found);
        // Both the instant and the zone of the result are checked: the zone id must stay
        // America/New_York.
        QCOMPARE(found->date, QDateTime(QDate(2025, 6, 12), QTime(17, 0), QTimeZone("America/New_York")));
        QCOMPARE(found->date.timeZone().id(), QByteArray("America/New_York"));
    }

    void shouldRecogniseOnlyTheLanguagesItWasMadeWith()
    {
        // A detector made with English alone finds English phrases in a German locale, but not
        // German words.
        const datelang::Language *const english[] = {&datelang::english()};
        const DateDetector detector(english);
        QVERIFY(detector.firstDate(u"tomorrow"_qs, reference(), Locale(u"de_DE"_qs)));
        QVERIFY(!detector.firstDate(u"morgen"_qs, reference(), Locale(u"de_DE"_qs)));
    }
};

NVL_TEST_MAIN(DateDetectorTest)
#include "tst_datedetector.moc"
