/*
 * Tests the locale wrapper's identifiers, hour patterns and language names, and the current locale
 * that is read from the environment. An hour cycle is written as an "hours" keyword and is checked
 * against the pattern it yields. The current locale can be overridden for tests, and cleanup
 * resets that override.
 */
#include "NvlTest.h"
#include "platform/locale/Locale.h"

class LocaleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An empty identifier undoes the override after every test, so the environment test sees en_US
    // however the tests are ordered.
    void cleanup() { Locale::setCurrentForTesting({}); }

    void shouldSetTheHourCycleAsAKeyword_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("twentyFour");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en_US 24h") << u"en_US"_qs << true << u"en_US@hours=h23"_qs;
        QTest::newRow("de 12h") << u"de"_qs << false << u"de@hours=h12"_qs;
        // Keywords already present are kept, and the hour cycle is appended after them, separated
        // by a semicolon.
        QTest::newRow("keywords kept") << u"de_CH@calendar=gregorian"_qs << false
                                       << u"de_CH@calendar=gregorian;hours=h12"_qs;
        // An existing hours keyword is replaced, never added a second time.
        QTest::newRow("keyword replaced") << u"en_US@hours=h23"_qs << false << u"en_US@hours=h12"_qs;
    }
    void shouldSetTheHourCycleAsAKeyword()
    {
        QFETCH(QString, identifier);
        QFETCH(bool, twentyFour);
        QFETCH(QString, expected);
        const Locale locale = Locale(identifier).withHourCycle(twentyFour);
        QCOMPARE(locale.identifier(), expected);
        const QString pattern = locale.hourPattern();
        // A 12-hour pattern carries the day-period letter 'a', while a 24-hour pattern uses 'H'
        // for the hour.
        QCOMPARE(pattern.contains(u'a'), !twentyFour);
        QCOMPARE(pattern.contains(u'H'), twentyFour);
    }

    void shouldGiveTheLocalesOwnHourPattern_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("en_US") << u"en_US"_qs << u"h\u202Fa"_qs; // narrow no-break space, as CLDR 42 writes it
        QTest::newRow("de_DE") << u"de_DE"_qs << u"HH 'Uhr'"_qs;
        QTest::newRow("en_GB") << u"en_GB"_qs << u"HH"_qs;
    }
    void shouldGiveTheLocalesOwnHourPattern()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, pattern);
        QCOMPARE(Locale(identifier).hourPattern(), pattern);
    }

    void shouldNameLanguagesInTheDisplayLocale()
    {
        // The receiver is the display locale and the argument is the language to name, so "de"
        // shown in English is "German".
        QCOMPARE(Locale(u"en"_qs).displayName(u"de"_qs), u"German"_qs);
        QCOMPARE(Locale(u"de"_qs).displayName(u"de"_qs), u"Deutsch"_qs);
        QCOMPARE(Locale(u"de"_qs).displayName(u"en"_qs), u"Englisch"_qs);
        // A language code it cannot name, or an empty one, gives an empty string.
        QVERIFY(Locale(u"en"_qs).displayName(u"qq"_qs).isEmpty());
        QVERIFY(Locale(u"en"_qs).displayName({}).isEmpty());
    }

    void shouldReadTheCurrentLocaleFromTheEnvironment()
    {
        QCOMPARE(Locale::current().identifier(), u"en_US"_qs);
        Locale::setCurrentForTesting(u"de_DE"_qs);
        QCOMPARE(Locale::current().identifier(), u"de_DE"_qs);
    }
};

NVL_TEST_MAIN(LocaleTest)
#include "tst_locale.moc"
