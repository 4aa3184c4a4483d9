/*
 * Checks typedtime::timeFromText, which turns what a user typed into a QTime using a locale's
 * words for the two halves of the day. The first test runs one table of inputs under both English
 * and German day periods, then adds rows that use German's own period words. The second test
 * formats sample times with the time field's format for each language and clock, and reads them
 * back. A nullopt result is compared as an invalid QTime.
 */
#include "NvlTest.h"
#include "editor/DateTimeFormats.h"
#include "editor/TypedTime.h"
#include "platform/locale/Locale.h"

#include <QLocale>

namespace {

// Takes the AM and PM texts of the QLocale named by the language code, in that order.
typedtime::DayPeriods periodsOf(const QString &language)
{
    const QLocale locale(language);
    return {locale.amText(), locale.pmText()};
}

} // namespace

class TypedTimeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shouldReadAWholeTypedTime_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QTime>("time"); // invalid: cannot be read
        const QTime none;
        for (const QString &language : {u"en"_qs, u"de"_qs}) {
            // Starts every tag with the language code, which is how the test function later learns
            // which periods to use.
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::addRow("%s, %s", qPrintable(language), name);
            };
            row("colon, space, AM") << u"9:30 AM"_qs << QTime(9, 30);
            row("no space") << u"9:30AM"_qs << QTime(9, 30);
            row("PM") << u"9:30 PM"_qs << QTime(21, 30);
            row("lower case, dots") << u"9:30 p.m."_qs << QTime(21, 30);
            row("one letter") << u"930p"_qs << QTime(21, 30);
            // Three digits split into one hour digit and two minute digits, four into two and two;
            // five digits are rejected.
            row("digits only") << u"930"_qs << QTime(9, 30);
            row("four digits") << u"2130"_qs << QTime(21, 30);
            row("hour only") << u"9"_qs << QTime(9, 0);
            row("hour and PM") << u"9 pm"_qs << QTime(21, 0);
            row("24-hour") << u"21:30"_qs << QTime(21, 30);
            row("dot") << u"21.30"_qs << QTime(21, 30);
            row("h between") << u"9h30"_qs << QTime(9, 30);
            row("Uhr") << u"9:30 Uhr"_qs << QTime(9, 30);
            row("spaces around") << u"  07:05  "_qs << QTime(7, 5);
            // 12:00 AM reads as hour 0 and 12 PM as hour 12. Further on, 15:00 PM is taken as
            // 15:00, while 13 AM and 0 PM are rejected.
            row("midnight") << u"12:00 AM"_qs << QTime(0, 0);
            row("noon") << u"12 PM"_qs << QTime(12, 0);
            row("24-hour with PM") << u"15:00 PM"_qs << QTime(15, 0);
            row("midnight, 24-hour") << u"0:00"_qs << QTime(0, 0);
            row("minute too big") << u"9:70"_qs << none;
            row("hour too big") << u"25:00"_qs << none;
            row("24:00") << u"24:00"_qs << none;
            row("13 AM") << u"13:00 AM"_qs << none;
            row("0 PM") << u"0 PM"_qs << none;
            row("one minute digit") << u"9:3"_qs << none;
            row("five digits") << u"09300"_qs << none;
            row("words") << u"half past nine"_qs << none;
            row("other word after") << u"9:30 xm"_qs << none;
            row("two separators") << u"9:30:15"_qs << none;
            row("empty") << QString() << none;
            row("only AM") << u"AM"_qs << none;
        }
        // The locales' own words for the halves of the day.
        const typedtime::DayPeriods german = periodsOf(u"de"_qs);
        // These tags also start with "de", so the test function reads German periods for them.
        QTest::newRow("de, own AM word") << u"9:30 "_qs + german.am << QTime(9, 30);
        QTest::newRow("de, own PM word") << u"9:30 "_qs + german.pm << QTime(21, 30);
    }
    void shouldReadAWholeTypedTime()
    {
        QFETCH(QString, typed);
        QFETCH(QTime, time);
        // Takes the language from the first two characters of the data tag, so every row name must
        // begin with a two-letter code.
        const QString language = QString::fromLatin1(QTest::currentDataTag()).left(2);
        const std::optional<QTime> read = typedtime::timeFromText(typed, periodsOf(language));
        QCOMPARE(read.value_or(QTime()), time);
    }

    // What the field shows, in either clock and either language, reads back as the time shown.
    void shouldReadBackWhatTheFieldShows_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("hours24");
        for (const QString &language : {u"en_US"_qs, u"de_DE"_qs})
            for (const bool hours24 : {false, true})
                QTest::addRow("%s, %s", qPrintable(language), hours24 ? "24-hour" : "12-hour") << language << hours24;
    }
    void shouldReadBackWhatTheFieldShows()
    {
        QFETCH(QString, language);
        QFETCH(bool, hours24);
        // The locale's hour cycle decides the format that timeEditFormat returns. The text is then
        // produced by a QLocale built from the language code alone.
        const Locale locale = Locale(language).withHourCycle(hours24);
        const QString format = datetimeformats::timeEditFormat(locale);
        const QLocale qtLocale(locale.languageCode());
        // The samples cover the hour after midnight, a morning, noon and an evening, where 12-hour
        // and 24-hour forms differ.
        for (const QTime time : {QTime(0, 5), QTime(9, 30), QTime(12, 0), QTime(21, 45)}) {
            const QString shown = qtLocale.toString(time, format);
            QCOMPARE(typedtime::timeFromText(shown, periodsOf(locale.languageCode())).value_or(QTime()), time);
        }
    }
};

NVL_TEST_MAIN(TypedTimeTest)
#include "tst_typedtime.moc"
