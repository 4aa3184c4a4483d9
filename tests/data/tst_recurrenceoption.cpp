/*
 * Checks how stored recurrence rules map to the recurrence options offered to the user, and back.
 * It also checks the localized titles and interval descriptions. The data-driven test passes rule
 * lists through recurrenceOption. The round-trip test saves each plain option with recurrenceRule
 * and reads it back. init resets the shared settings before every test, so the language one test
 * sets does not carry into the next.
 */
#include "NvlTest.h"
#include "SharedSettingsFixture.h"
#include "data/RecurrenceOption.h"
#include "data/UserPreferences.h"
#include "platform/locale/Locale.h"


using Rules = QList<EKRecurrenceRule>;

namespace {

// Builds a rule from its frequency, interval, by-day list, set positions and end. The four {}
// arguments in between are passed empty. An omitted optional stays disengaged, which is not the
// same as an engaged empty list.
EKRecurrenceRule rule(EKRecurrenceFrequency frequency, int interval = 1,
                      std::optional<QList<EKRecurrenceDayOfWeek>> daysOfTheWeek = {},
                      std::optional<QList<int>> setPositions = {}, std::optional<EKRecurrenceEnd> end = {})
{
    return EKRecurrenceRule(frequency, interval, std::move(daysOfTheWeek), {}, {}, {}, {}, std::move(setPositions),
                            std::move(end));
}

} // namespace

class RecurrenceOptionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // QVERIFY fails the test function at once if the settings cannot be reset, so no test runs
        // over leftover preferences.
        QVERIFY(m_settings.reset());
    }

    void shouldShowStoredRulesAsAnOption_data()
    {
        using F = EKRecurrenceFrequency;
        QTest::addColumn<Rules>("rules");
        QTest::addColumn<NvlRecurrenceOption>("expected");
        // A single Monday entry, used to give a weekly rule a by-day list.
        const QList<EKRecurrenceDayOfWeek> mondays{{EKWeekday::Monday, 0}};
        QTest::newRow("no rules") << Rules{} << NvlRecurrenceOption::none;
        QTest::newRow("daily") << Rules{rule(F::Daily)} << NvlRecurrenceOption::daily;
        QTest::newRow("weekly") << Rules{rule(F::Weekly)} << NvlRecurrenceOption::weekly;
        // An end date or an occurrence count still reads as the plain option: only frequency,
        // interval, by-day list, set positions and rule count decide.
        QTest::newRow("monthly with an end date")
            << Rules{rule(F::Monthly, 1, {}, {}, EKRecurrenceEnd::withEndDate(QDateTime(QDate(2026, 1, 1), QTime())))}
            << NvlRecurrenceOption::monthly;
        QTest::newRow("yearly with a count") << Rules{rule(F::Yearly, 1, {}, {}, EKRecurrenceEnd::withOccurrenceCount(3))}
                                             << NvlRecurrenceOption::yearly;
        // From here on, every row falls to custom: an interval other than 1, any by-day list, a
        // set position, more than one rule, or a frequency outside the four.
        QTest::newRow("every second week") << Rules{rule(F::Weekly, 2)} << NvlRecurrenceOption::custom;
        QTest::newRow("weekly on Mondays") << Rules{rule(F::Weekly, 1, mondays)} << NvlRecurrenceOption::custom;
        // The explicit empty QList engages the optional, so even an empty by-day list makes the
        // rule custom.
        QTest::newRow("an empty by-day list") << Rules{rule(F::Weekly, 1, QList<EKRecurrenceDayOfWeek>{})}
                                              << NvlRecurrenceOption::custom;
        QTest::newRow("a set position") << Rules{rule(F::Monthly, 1, {}, QList<int>{-1})}
                                        << NvlRecurrenceOption::custom;
        QTest::newRow("two daily rules") << Rules{rule(F::Daily), rule(F::Daily)} << NvlRecurrenceOption::custom;
        QTest::newRow("hourly") << Rules{rule(F::Other)} << NvlRecurrenceOption::custom;
    }
    void shouldShowStoredRulesAsAnOption()
    {
        QFETCH(Rules, rules);
        QFETCH(NvlRecurrenceOption, expected);
        QCOMPARE(recurrenceOption(rules), expected);
    }

    void shouldSaveASimpleRuleThatReadsBackAsTheSameOption()
    {
        // For each of the four plain options, the saved rule must have interval 1 and no end,
        // count as isSimple, and read back as the same option.
        for (const NvlRecurrenceOption option : {NvlRecurrenceOption::daily, NvlRecurrenceOption::weekly,
                                                 NvlRecurrenceOption::monthly, NvlRecurrenceOption::yearly}) {
            const std::optional<EKRecurrenceRule> saved = recurrenceRule(option);
            QVERIFY(saved);
            QCOMPARE(saved->interval(), 1);
            QVERIFY(!saved->recurrenceEnd());
            QVERIFY(isSimple(*saved));
            QCOMPARE(recurrenceOption({*saved}), option);
        }
        // none and custom have no rule to save.
        QVERIFY(!recurrenceRule(NvlRecurrenceOption::none));
        QVERIFY(!recurrenceRule(NvlRecurrenceOption::custom));
    }

    void shouldNameOptionsAndIntervals_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("titles"); // none, daily, weekly, monthly, yearly, custom
        QTest::addColumn<QString>("everyThirdWeek");
        QTest::newRow("English") << u"en"_qs
                                 << QStringList{u"Never"_qs, u"Daily"_qs, u"Weekly"_qs, u"Monthly"_qs, u"Yearly"_qs,
                                                u"Custom"_qs}
                                 << u"Every 3 weeks"_qs;
        QTest::newRow("German") << u"de"_qs
                                << QStringList{u"Nie"_qs, u"Täglich"_qs, u"Wöchentlich"_qs, u"Monatlich"_qs,
                                               u"Jährlich"_qs, u"Benutzerdefiniert"_qs}
                                << u"Alle 3 Wochen"_qs;
    }
    void shouldNameOptionsAndIntervals()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, titles);
        QFETCH(QString, everyThirdWeek);
        // Switches the shared preference. The next init resets it.
        UserPreferences::shared().setPreferredLanguage(language);

        QStringList found;
        for (const NvlRecurrenceOption option :
             {NvlRecurrenceOption::none, NvlRecurrenceOption::daily, NvlRecurrenceOption::weekly,
              NvlRecurrenceOption::monthly, NvlRecurrenceOption::yearly, NvlRecurrenceOption::custom})
            found << title(option);
        QCOMPARE(found, titles);
        // A weekly rule with interval 3 reads "Every 3 weeks" in English. A rule with frequency
        // Other gets an empty description instead.
        QCOMPARE(intervalDescription(rule(EKRecurrenceFrequency::Weekly, 3)), everyThirdWeek);
        QCOMPARE(intervalDescription(rule(EKRecurrenceFrequency::Other, 3)), QString());
    }

private:
    SharedSettingsFixture m_settings;
};

NVL_TEST_MAIN(RecurrenceOptionTest)
#include "tst_recurrenceoption.moc"
