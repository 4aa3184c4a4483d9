/*
 * Tests the preference enumerations and their free helpers. They cover exact raw-value parsing,
 * case order and JSON round trips, and the end date of each reminder interval in local time. They
 * also cover symbol names chosen by system version, images for every icon and symbol, and titles
 * for the time-ahead choices. Shared settings are reset before each test, and cleanup resets the
 * forced system version after each one.
 */
#include "NvlTest.h"
#include "SharedSettingsFixture.h"
#include "data/CopyProperty.h"
#include "data/Localization.h"
#include "data/PreferenceEnums.h"
#include "platform/foundation/SystemVersion.h"
#include "platform/foundation/UserDefaults.h"
#include "data/UserPreferences.h"

#include <QTemporaryDir>

class PreferenceEnumsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_settings.reset()); }
    // Without this, a version forced by one test would carry into the next.
    void cleanup() { SystemVersion::setForTesting(0); }

    // Raw values match whole and case-sensitively: Week, weeks and the empty string parse to
    // nothing.
    void shouldMatchRawValuesExactly_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("isInterval");
        QTest::newRow("week") << u"week"_qs << true;
        QTest::newRow("Week") << u"Week"_qs << false;
        QTest::newRow("weeks") << u"weeks"_qs << false;
        QTest::newRow("empty") << QString() << false;
    }
    void shouldMatchRawValuesExactly()
    {
        QFETCH(QString, raw);
        QFETCH(bool, isInterval);
        QCOMPARE(fromRawValue<ReminderInterval>(raw).has_value(), isInterval);
        // Icons follow the same exact rule: a change of case fails.
        QCOMPARE(fromRawValue<NvlIcon>(u"icon-note-1"_qs), std::optional<NvlIcon>(NvlIcon::note1));
        QVERIFY(!fromRawValue<NvlIcon>(u"Icon-Note-1"_qs));
    }

    void shouldListCasesInDeclarationOrderAndRoundTripJson()
    {
        // allCases returns cases in declaration order: due, today, week, month, all.
        QCOMPARE(allCases<ReminderInterval>(), (QList<ReminderInterval>{ReminderInterval::due, ReminderInterval::today,
                                                                       ReminderInterval::week, ReminderInterval::month,
                                                                       ReminderInterval::all}));
        // A case encodes as a JSON string holding its raw value.
        QCOMPARE(encodeJson(ReminderInterval::today), QByteArray("\"today\""));
        for (auto c : allCases<NvlMenuBarPreviewTimeAhead>())
            QCOMPARE(decodeJson<NvlMenuBarPreviewTimeAhead>(encodeJson(c)), std::optional(c));
        // A string that is not one of this type's raw values decodes to nothing.
        QVERIFY(!decodeJson<NvlMenuBarPreviewTimeAhead>("\"due\""));
        // Text that holds more than one JSON value is rejected rather than read up to the first.
        QVERIFY(!decodeJson<NvlSortingOrder>("\"newestFirst\"] , [\"x\""));
    }

    // Local-time end dates. due ends now, and today ends at 23:59:59 of the same day, even on the
    // 23- and 25-hour days. week ends at the same wall time seven days later across the clock
    // change. month from 31 January clamps to 28 February, and all ends at distantFuture.
    void shouldEndTheWindowAsAPersonCounts_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<ReminderInterval>("interval");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime noon(QDate(2026, 12, 16), QTime(12, 0));
        QTest::newRow("due is now") << noon << ReminderInterval::due << noon;
        QTest::newRow("today") << noon << ReminderInterval::today << QDateTime(QDate(2026, 12, 16), QTime(23, 59, 59));
        QTest::newRow("today, 23h day") << QDateTime(QDate(2026, 3, 29), QTime(1, 0)) << ReminderInterval::today
                                         << QDateTime(QDate(2026, 3, 29), QTime(23, 59, 59));
        QTest::newRow("today, 25h day") << QDateTime(QDate(2026, 10, 25), QTime(23, 30)) << ReminderInterval::today
                                         << QDateTime(QDate(2026, 10, 25), QTime(23, 59, 59));
        QTest::newRow("week over the clock change") << QDateTime(QDate(2026, 3, 25), QTime(9, 0)) << ReminderInterval::week
                                                     << QDateTime(QDate(2026, 4, 1), QTime(9, 0));
        QTest::newRow("month from the 31st") << QDateTime(QDate(2026, 1, 31), QTime(9, 0)) << ReminderInterval::month
                                              << QDateTime(QDate(2026, 2, 28), QTime(9, 0));
        QTest::newRow("all") << noon << ReminderInterval::all << distantFuture();
    }
    void shouldEndTheWindowAsAPersonCounts()
    {
        QFETCH(QDateTime, now);
        QFETCH(ReminderInterval, interval);
        QFETCH(QDateTime, expected);
        QCOMPARE(endDate(interval, now), std::optional<QDateTime>(expected));
    }

    // The symbol name depends on the forced system version. recentReminders changes name at 14 and
    // again at 15. At 12, high and medium priority share the plain name, while at 26 high uses the
    // .3 form.
    void shouldNameSymbolsForEachSystemGeneration_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<NvlSymbol>("symbol");
        QTest::addColumn<QString>("name");
        QTest::newRow("recent 12") << 12 << NvlSymbol::recentReminders << u"clock"_qs;
        QTest::newRow("recent 14") << 14 << NvlSymbol::recentReminders << u"clock.arrow.circlepath"_qs;
        QTest::newRow("recent 15") << 15 << NvlSymbol::recentReminders << u"clock.arrow.trianglehead.counterclockwise.rotate.90"_qs;
        QTest::newRow("high 12") << 12 << NvlSymbol::priorityHigh << u"exclamationmark"_qs;
        QTest::newRow("medium 12") << 12 << NvlSymbol::priorityMedium << u"exclamationmark"_qs;
        QTest::newRow("high 26") << 26 << NvlSymbol::priorityHigh << u"exclamationmark.3"_qs;
        QTest::newRow("low 26") << 26 << NvlSymbol::priorityLow << u"exclamationmark"_qs;
        QTest::newRow("filled 12") << 12 << NvlSymbol::circleFilled << u"largecircle.fill.circle"_qs;
        QTest::newRow("hashtag") << 26 << NvlSymbol::hashtag << u"number"_qs;
        QTest::newRow("folder text 12") << 12 << NvlSymbol::textBelowFolder << u"folder"_qs;
    }
    void shouldNameSymbolsForEachSystemGeneration()
    {
        QFETCH(int, version);
        QFETCH(NvlSymbol, symbol);
        QFETCH(QString, name);
        SystemVersion::setForTesting(version);
        QCOMPARE(systemName(symbol), name);
    }

    // Every icon must have an image, and every symbol value from 0 to xmarkCircleFill must have an
    // icon under each listed system version. The message names the failing case.
    void shouldDrawEveryIconAndSymbol()
    {
        for (const NvlIcon icon : allCases<NvlIcon>())
            QVERIFY2(!image(icon).isNull(), qPrintable(rawValue(icon)));
        for (const int version : {12, 13, 14, 15, 26}) {
            SystemVersion::setForTesting(version);
            for (int i = 0; i <= static_cast<int>(NvlSymbol::xmarkCircleFill); ++i)
                QVERIFY2(!symbolIcon(static_cast<NvlSymbol>(i)).isNull(), qPrintable(systemName(static_cast<NvlSymbol>(i))));
        }
        // The display name and raw value of one case differ, so they must not be used for each
        // other.
        QCOMPARE(displayName(NvlIcon::sfsymbols2), u"Circle"_qs);
        QCOMPARE(rawValue(NvlIcon::sfsymbols2), u"circle.inset.filled"_qs);
    }

    // timeInterval is in seconds; each title is the localized string for its key with the count
    // passed as an argument.
    void shouldTitleTheTimeAheadChoices()
    {
        QCOMPARE(timeInterval(NvlMenuBarPreviewTimeAhead::oneHour), 3600);
        QCOMPARE(title(NvlMenuBarPreviewTimeAhead::oneHour),
                 nvlLocalized(LocalizedKey::menuBarPreviewTimeAheadHourOption, {qint64(1)}));
        QCOMPARE(title(NvlMenuBarPreviewTimeAhead::fifteenMinutes),
                 nvlLocalized(LocalizedKey::menuBarPreviewTimeAheadMinOption, {qint64(15)}));
        QVERIFY(title(NvlMenuBarPreviewTimeAhead::fifteenMinutes).contains(u"15"_qs));
        QVERIFY(!localizedName(CopyProperty::url).isEmpty());
    }

private:
    SharedSettingsFixture m_settings;
};

// Runs under a QGuiApplication rather than a core application, for the image and icon checks
// above.
NVL_TEST_MAIN_WITH(QGuiApplication, PreferenceEnumsTest)
#include "tst_preferenceenums.moc"
