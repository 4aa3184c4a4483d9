/*
 * Tests the localization layer. It covers every key's text in each shipped language, the lookup
 * order across a bundle, a main table and a fallback table, and the choice of language from
 * preferences and from desktop environment variables. It also covers printf-like placeholder
 * formatting with type checks, plural forms, the hour keyword of the app locale, language names,
 * and translated key names in shortcuts. TableStub builds a translation table in memory with
 * chosen or broken texts, and table() wraps it in a LocalizedBundle. argumentTypes() lists the
 * placeholder types each key must carry. Tests that change environment variables put them back
 * themselves.
 */
#include "NvlTest.h"
#include "SharedSettingsFixture.h"
#include "data/KeyNameTranslator.h"
#include "data/Localization.h"
#include "data/UserPreferences.h"
#include "platform/locale/Locale.h"

#include <QDir>
#include <QHash>
#include <QKeySequence>
#include <QScopeGuard>
#include <QTranslator>

#include <memory>
#include <optional>

using Arguments = QList<LocalizedArgument>;
using Types = QList<PlaceholderType>;
using Texts = QHash<QString, QString>; // key name to text

namespace {

// A translation table made in memory, so a test can leave out keys or carry broken texts.
class TableStub : public QTranslator
{
public:
    // The Texts are moved in, so each stub owns its own copy of the table it was built from.
    explicit TableStub(Texts texts) : m_texts(std::move(texts)) {}
    // Answers only for the LocalizedKey context and looks the source text up as a key name in the
    // hash. Any other context, and any key that is missing, gives an empty string, which is
    // QTranslator's way of saying there is no translation.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        return qstrcmp(context, "LocalizedKey") == 0 ? m_texts.value(QString::fromLatin1(sourceText)) : QString();
    }
    // Reports empty only for a stub built from no texts at all.
    bool isEmpty() const override { return m_texts.isEmpty(); }

private:
    // Key name to text, the same shape as the rows of the lookup tests.
    Texts m_texts;
};

LocalizedBundle table(const Texts &texts)
{
    // The bundle is named "stub" and holds the table through a shared_ptr, so copies of the bundle
    // share one table.
    return LocalizedBundle(u"stub"_qs, std::make_shared<TableStub>(texts));
}

LocalizedBundle shipped(const QString &language)
{
    // Unwraps with value(), so call this only for languages listed by shippedLanguages().
    return LocalizedBundle::shipped(language).value();
}

// The keys that take arguments, and the types they take; every other key takes none.
QHash<LocalizedKey, Types> argumentTypes()
{
    // Lists run in argument order. For example, removeReminderWithSubtasksAlertMessage takes the
    // integer count first and the title second. A key missing from this hash gets an empty list
    // from QHash::value, which the shipping test reads as "no placeholders allowed".
    const Types oneString{PlaceholderType::string};
    const Types oneInteger{PlaceholderType::integer};
    return {
        {LocalizedKey::removeReminderAlertMessage, oneString},
        {LocalizedKey::removeReminderWithSubtasksAlertMessage, {PlaceholderType::integer, PlaceholderType::string}},
        {LocalizedKey::appVersionDescription, oneString},
        {LocalizedKey::nuvoletAppAboutDescription, {PlaceholderType::string, PlaceholderType::string}},
        {LocalizedKey::keyboardShortcutEnableOpenShortcutOption, oneString},
        {LocalizedKey::appNoRemindersAccessAlertMessage, oneString},
        {LocalizedKey::appNoRemindersAccessAlertReasonDescription, oneString},
        {LocalizedKey::appNoRemindersAccessAlertActionDescription, oneString},
        {LocalizedKey::reminderRecurrenceDailyLabel, oneInteger},
        {LocalizedKey::reminderRecurrenceWeeklyLabel, oneInteger},
        {LocalizedKey::reminderRecurrenceMonthlyLabel, oneInteger},
        {LocalizedKey::reminderRecurrenceYearlyLabel, oneInteger},
        {LocalizedKey::movePropertyUpAccessibilityLabel, oneString},
        {LocalizedKey::movePropertyDownAccessibilityLabel, oneString},
        {LocalizedKey::menuBarPreviewTimeAheadMinOption, oneInteger},
        {LocalizedKey::menuBarPreviewTimeAheadHourOption, oneInteger},
        {LocalizedKey::globalShortcutTakenNote, oneString},
        {LocalizedKey::appRemindersFolderDescription, oneString},
        {LocalizedKey::appAuthorizationErrorDescription, oneString},
        {LocalizedKey::storeFolderMissingMessage, oneString},
        {LocalizedKey::storeFolderNotAFolderMessage, oneString},
        {LocalizedKey::storeFolderNotReadableMessage, oneString},
        {LocalizedKey::storeFolderReadOnlyMessage, oneString},
        {LocalizedKey::storeFolderErrorMessage, {PlaceholderType::string, PlaceholderType::string}},
        {LocalizedKey::removeReminderReadOnlyFolderMessage, oneString},
        {LocalizedKey::removeReminderSubtaskReadOnlyMessage, {PlaceholderType::string, PlaceholderType::string}},
        {LocalizedKey::unreadableRemindersMessage, oneInteger},
        {LocalizedKey::unreadableReminderTooLargeLine, oneString},
        {LocalizedKey::unreadableReminderSeveralLine, oneString},
        {LocalizedKey::unreadableReminderInvalidLine, oneString},
        {LocalizedKey::unreadableReminderNotReadableLine, {PlaceholderType::string, PlaceholderType::string}},
        {LocalizedKey::unreadableReminderNotAFileLine, oneString},
        {LocalizedKey::unreadableRemindersMoreLine, oneInteger},
        {LocalizedKey::editReminderMoreTagsButton, oneInteger},
        {LocalizedKey::completeReminderFailedMessage, oneString},
        {LocalizedKey::editReminderConflictAlertMessage, oneString},
        {LocalizedKey::editReminderRemoveTagButton, oneString},
        {LocalizedKey::editReminderListGoneMessage, oneString},
        {LocalizedKey::editReminderUnreadableTimeMessage, oneString},
        {LocalizedKey::openRemindersFolderFailedMessage, oneString},
        {LocalizedKey::linkNotOpenedMessage, oneString},
        {LocalizedKey::linkOpenFailedMessage, oneString},
        {LocalizedKey::menuBarIconNoteName, oneInteger},
        {LocalizedKey::menuBarIconBellName, oneInteger},
        {LocalizedKey::menuBarIconReminderName, oneInteger},
        {LocalizedKey::menuBarDueCountDescription, oneInteger},
        {LocalizedKey::menuBarTodayCountDescription, oneInteger},
        {LocalizedKey::menuBarAllRemindersCountDescription, oneInteger},
        {LocalizedKey::menuBarPreviewMinutesLeft, oneInteger},
        {LocalizedKey::menuBarPreviewHoursLeft, oneInteger},
        {LocalizedKey::settingsFileResetNote, oneString},
        {LocalizedKey::settingsFileKeptAsideNote, oneString},
        {LocalizedKey::settingsFileNotSavedNote, oneString},
        {LocalizedKey::unreadableReminderNameNotUtf8Line, oneString},
        {LocalizedKey::listFolderNameNotUtf8Message, oneString},
        {LocalizedKey::newReminderSavedOutOfSightMessage, oneString},
    };
}

} // namespace

class LocalizationTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // QVERIFY returns from init on failure, so no test runs on settings that were not reset.
        QVERIFY(m_settings.reset());
    }
    // Drops any system locale a row forced, so the next test sees the machine's locale again.
    void cleanup() { Locale::setCurrentForTesting({}); }

    void shouldShipEveryKeyInEveryLanguageWithTheRightPlaceholders()
    {
        QVERIFY(localizedKeyCount >= 195); // the program's own texts follow the 195 shared ones
        // Tables are looked up by key name, so keyName must give the enum name itself. A key near
        // the end of the list is checked as well as one from the middle.
        QCOMPARE(keyName(LocalizedKey::newReminderSettingsLabel), u"newReminderSettingsLabel"_qs);
        QCOMPARE(keyName(LocalizedKey::tagRemindersFilterByCalendarEnabledHelp),
                 u"tagRemindersFilterByCalendarEnabledHelp"_qs);
        const QHash<LocalizedKey, Types> expected = argumentTypes();
        for (const QString &language : shippedLanguages()) {
            const LocalizedBundle bundle = shipped(language);
            for (int i = 0; i < localizedKeyCount; ++i) {
                // The cast assumes keys are numbered from 0 to localizedKeyCount - 1 with no gaps.
                const auto key = static_cast<LocalizedKey>(i);
                const std::optional<QString> text = bundle.text(key);
                // Names the language and the key in failure messages, so one failing key among
                // many can be found.
                const QString where = language + u' ' + keyName(key);
                QVERIFY2(text.has_value(), qPrintable(where + u" has no text"_qs));
                if (!bundle.hasPluralForms(key)) {
                    // placeholderTypes gives no value for a malformed text. Wrapping the expected
                    // list in an optional makes such a text fail here instead of passing as empty.
                    QCOMPARE(placeholderTypes(*text), std::optional<Types>(expected.value(key)));
                    continue;
                }
                // The count comes first; a plural form may leave it out when it is the only argument.
                const Types types = expected.value(key);
                // A plural key's first argument must be the integer count that chooses the form.
                QCOMPARE(types.value(0), PlaceholderType::integer);
                for (const int count : {0, 1, 2, 5, 21}) {
                    // Each sample count fetches the form its plural rule selects. Every form the
                    // counts reach must then parse with the key's expected types.
                    const std::optional<Types> found = placeholderTypes(bundle.text(key, count).value());
                    // A form may carry every argument. When the count is the only argument, it may
                    // also have no placeholder at all, as English does with Daily for a count of
                    // one.
                    QVERIFY2(found == types || (types.size() == 1 && found == Types{}), qPrintable(where));
                }
            }
        }
    }

    // Keeps shippedLanguages() in step with the translation files compiled into the program.
    void shouldShipOneCompiledTablePerLanguage()
    {
        // Each shipped language expects one compiled file named with the fixed prefix, the
        // language and .qm. Both lists are sorted, so neither the language order nor the directory
        // order matters. A file that is extra or missing fails the comparison.
        QStringList expected;
        for (const QString &language : shippedLanguages())
            expected << u"nuvolet_"_qs + language + u".qm"_qs;
        QStringList found = QDir(u":/translations"_qs).entryList({u"*.qm"_qs});
        expected.sort();
        found.sort();
        QCOMPARE(found, expected);
    }

    void shouldLookUpInTheBundleThenTheMainTableThenTheKey_data()
    {
        // Lookup order is the bundle, then the main table, then the key name itself. A bundle
        // entry for a different key must not hide the main table's text.
        QTest::addColumn<Texts>("bundle");
        QTest::addColumn<Texts>("main");
        QTest::addColumn<QString>("expected");
        const QString key = u"okButton"_qs;
        QTest::newRow("bundle has it") << Texts{{key, u"Gut"_qs}} << Texts{{key, u"Fine"_qs}} << u"Gut"_qs;
        QTest::newRow("bundle lacks it") << Texts{{u"appQuitButton"_qs, u"Ende"_qs}} << Texts{{key, u"Fine"_qs}}
                                         << u"Fine"_qs;
        QTest::newRow("no table has it") << Texts{} << Texts{} << key;
    }
    void shouldLookUpInTheBundleThenTheMainTableThenTheKey()
    {
        QFETCH(Texts, bundle);
        QFETCH(Texts, main);
        QFETCH(QString, expected);
        // The third table is empty, so the "no table has it" row can only end at the key name.
        // With no arguments, the text found is returned as written.
        QCOMPARE(nvlLocalized(LocalizedKey::okButton, {}, table(bundle), table(main), table({})), expected);
    }

    void shouldFollowThePreferredLanguageOnlyWhenWeShipIt_data()
    {
        // A preferred language is used only when it names a shipped language exactly. Otherwise
        // the system locale decides, falling back to English when the system language is not
        // shipped either. So fr gives the German system language, de_DE with a region is not taken
        // as de, and empty or path-like values, including one that points into the translation
        // resources, are ignored.
        QTest::addColumn<std::optional<QString>>("preferred");
        QTest::addColumn<QString>("systemLocale");
        QTest::addColumn<QString>("bundle");
        QTest::addColumn<QString>("text");
        const std::optional<QString> none;
        QTest::newRow("system English") << none << u"en_US"_qs << u"en"_qs << u"Delete"_qs;
        QTest::newRow("system German") << none << u"de_DE"_qs << u"de"_qs << u"Löschen"_qs;
        QTest::newRow("system language not shipped") << none << u"fr_FR"_qs << u"en"_qs << u"Delete"_qs;
        QTest::newRow("preferred German") << std::optional(u"de"_qs) << u"en_US"_qs << u"de"_qs << u"Löschen"_qs;
        QTest::newRow("preferred English") << std::optional(u"en"_qs) << u"de_DE"_qs << u"en"_qs << u"Delete"_qs;
        QTest::newRow("preferred without a table") << std::optional(u"fr"_qs) << u"de_DE"_qs << u"de"_qs
                                                   << u"Löschen"_qs;
        QTest::newRow("preferred with a region") << std::optional(u"de_DE"_qs) << u"en_US"_qs << u"en"_qs
                                                 << u"Delete"_qs;
        QTest::newRow("preferred empty") << std::optional(QString()) << u"en_US"_qs << u"en"_qs << u"Delete"_qs;
        QTest::newRow("preferred is a path") << std::optional(u"../../etc"_qs) << u"en_US"_qs << u"en"_qs
                                             << u"Delete"_qs;
        QTest::newRow("preferred is a resource path") << std::optional(u"../translations/nuvolet_de"_qs)
                                                      << u"en_US"_qs << u"en"_qs << u"Delete"_qs;
    }
    void shouldFollowThePreferredLanguageOnlyWhenWeShipIt()
    {
        QFETCH(std::optional<QString>, preferred);
        QFETCH(QString, systemLocale);
        QFETCH(QString, bundle);
        QFETCH(QString, text);
        // Both the system locale and the preference are set before the lookup, so each row decides
        // from its own values only.
        Locale::setCurrentForTesting(systemLocale);
        UserPreferences::shared().setPreferredLanguage(preferred);
        QCOMPARE(localizedBundle().identifier(), bundle);
        QCOMPARE(nvlLocalized(LocalizedKey::removeReminderAlertConfirmButton), text);
    }

    // The desktop's language for texts and its format of dates are separate settings: LC_TIME shapes dates only.
    void shouldTakeTextsFromTheMessageSettingsAndDatesFromTheTimeSetting_data()
    {
        // LANGUAGE is a colon-separated list whose first shipped entry wins over LC_MESSAGES, so
        // fr_FR:de gives German texts. LC_TIME alone shapes the locale used for dates.
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QByteArray>("messages");
        QTest::addColumn<QByteArray>("time");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dates");
        QTest::newRow("German texts, English dates") << QByteArray() << QByteArray("de_DE.UTF-8")
                                                     << QByteArray("en_US.UTF-8") << u"Beenden"_qs << u"en_US"_qs;
        QTest::newRow("English texts, German dates") << QByteArray() << QByteArray("en_US.UTF-8")
                                                     << QByteArray("de_DE.UTF-8") << u"Quit"_qs << u"de_DE"_qs;
        QTest::newRow("LANGUAGE first, skipping what we do not ship")
            << QByteArray("fr_FR:de") << QByteArray("en_US.UTF-8") << QByteArray("en_GB.UTF-8") << u"Beenden"_qs
            << u"en_GB"_qs;
    }
    void shouldTakeTextsFromTheMessageSettingsAndDatesFromTheTimeSetting()
    {
        QFETCH(QByteArray, language);
        QFETCH(QByteArray, messages);
        QFETCH(QByteArray, time);
        QFETCH(QString, text);
        QFETCH(QString, dates);
        // LC_ALL is saved and unset because it would override both LC_MESSAGES and LC_TIME.
        const QByteArray all = qgetenv("LC_ALL");
        qunsetenv("LC_ALL");
        qputenv("LANGUAGE", language);
        qputenv("LC_MESSAGES", messages);
        qputenv("LC_TIME", time);
        // The 24-hour flag makes the expected identifier end in the h23 keyword.
        UserPreferences::shared().setTimeFormatIs24Hour(true);
        const QString shown = nvlLocalized(LocalizedKey::appQuitButton);
        const QString locale = appLocale().identifier();
        // The environment is put back before the comparisons, because a failing QCOMPARE returns
        // at once and would leave it changed.
        qputenv("LC_ALL", all);
        qunsetenv("LANGUAGE");
        qunsetenv("LC_MESSAGES");
        qunsetenv("LC_TIME");
        QCOMPARE(shown, text);
        QCOMPARE(locale, dates + u"@hours=h23"_qs);
    }

    void shouldTakeAChangeOfLanguageAtTheNextLookup()
    {
        // No language is preferred at first, and the expected text is English in the test's
        // default setup. Each later lookup must follow the preference just set, with nothing
        // cached from the previous call.
        QCOMPARE(nvlLocalized(LocalizedKey::appQuitButton), u"Quit"_qs);
        UserPreferences::shared().setPreferredLanguage(u"de"_qs);
        QCOMPARE(nvlLocalized(LocalizedKey::appQuitButton), u"Beenden"_qs);
        UserPreferences::shared().setPreferredLanguage(std::nullopt);
        QCOMPARE(nvlLocalized(LocalizedKey::appQuitButton), u"Quit"_qs);
    }

    void shouldFormatPlaceholders_data()
    {
        // %d takes an integer and %@ a string. %n$ picks argument n, counting from 1, and %% gives
        // one percent sign. Arguments are inserted once, so placeholders inside them stay literal.
        // The result is empty whenever the format and the arguments disagree: a wrong type, a
        // different count, a % followed by a space or s, a trailing %, positional and sequential
        // styles mixed, a position skipped, zero or beyond the arguments, or one argument used
        // with two types.
        QTest::addColumn<QString>("format");
        QTest::addColumn<Arguments>("arguments");
        QTest::addColumn<std::optional<QString>>("expected");
        const std::optional<QString> rejected;
        QTest::newRow("integer") << u"%d min"_qs << Arguments{qint64(15)} << std::optional(u"15 min"_qs);
        QTest::newRow("negative integer") << u"%d"_qs << Arguments{qint64(-3)} << std::optional(u"-3"_qs);
        QTest::newRow("strings in order") << u"%@ and %@"_qs << Arguments{u"a"_qs, u"b"_qs}
                                          << std::optional(u"a and b"_qs);
        QTest::newRow("reordered") << u"%2$@ vor %1$@"_qs << Arguments{u"a"_qs, u"b"_qs}
                                   << std::optional(u"b vor a"_qs);
        QTest::newRow("one argument twice") << u"%1$@/%1$@"_qs << Arguments{u"a"_qs} << std::optional(u"a/a"_qs);
        QTest::newRow("percent sign") << u"100%% %@"_qs << Arguments{u"sure"_qs} << std::optional(u"100% sure"_qs);
        QTest::newRow("argument holding a placeholder") << u"%@ %@"_qs << Arguments{u"%@"_qs, u"%d"_qs}
                                                        << std::optional(u"%@ %d"_qs);
        QTest::newRow("string for an integer") << u"%d"_qs << Arguments{u"1"_qs} << rejected;
        QTest::newRow("integer for a string") << u"%@"_qs << Arguments{qint64(1)} << rejected;
        QTest::newRow("too few arguments") << u"%@ %@"_qs << Arguments{u"a"_qs} << rejected;
        QTest::newRow("too many arguments") << u"%@"_qs << Arguments{u"a"_qs, u"b"_qs} << rejected;
        QTest::newRow("no placeholder") << u"plain"_qs << Arguments{u"a"_qs} << rejected;
        QTest::newRow("unknown conversion") << u"50% off %@"_qs << Arguments{u"a"_qs} << rejected;
        QTest::newRow("printf string conversion") << u"%s"_qs << Arguments{u"a"_qs} << rejected;
        QTest::newRow("trailing percent") << u"%@ %"_qs << Arguments{u"a"_qs} << rejected;
        QTest::newRow("styles mixed") << u"%1$@ %@"_qs << Arguments{u"a"_qs, u"b"_qs} << rejected;
        QTest::newRow("argument skipped") << u"%2$@"_qs << Arguments{u"a"_qs, u"b"_qs} << rejected;
        QTest::newRow("argument zero") << u"%0$@"_qs << Arguments{u"a"_qs} << rejected;
        QTest::newRow("huge position") << u"%99999999$@"_qs << Arguments{u"a"_qs} << rejected;
        QTest::newRow("one argument two types") << u"%1$@ %1$d"_qs << Arguments{u"a"_qs} << rejected;
    }
    void shouldFormatPlaceholders()
    {
        QFETCH(QString, format);
        QFETCH(Arguments, arguments);
        QFETCH(std::optional<QString>, expected);
        // Comparing optionals also checks that rejected rows yield no value rather than a partly
        // formatted string.
        QCOMPARE(formatText(format, arguments), expected);
    }

    void shouldFormatOnlyWhenGivenArguments_data()
    {
        // With no arguments the text is shown as written, placeholders and all. When the arguments
        // do not fit the shipped text, that text is also shown unformatted in the same language. A
        // percent sign inside an argument is kept as it is. For plural keys, the count picks the
        // form: 1 gives English's Daily, while 0 and -2 take the other form with the number. In a
        // two-argument key, the count still comes first.
        QTest::addColumn<QString>("language");
        QTest::addColumn<LocalizedKey>("key");
        QTest::addColumn<Arguments>("arguments");
        QTest::addColumn<QString>("expected");
        const auto minutes = LocalizedKey::menuBarPreviewTimeAheadMinOption;
        const auto remove = LocalizedKey::removeReminderAlertMessage;
        QTest::newRow("minutes") << u"en"_qs << minutes << Arguments{qint64(15)} << u"15 min before"_qs;
        QTest::newRow("minutes in German") << u"de"_qs << minutes << Arguments{qint64(15)} << u"15 Min. vorher"_qs;
        QTest::newRow("no arguments: shown as written") << u"en"_qs << minutes << Arguments{} << u"%d min before"_qs;
        QTest::newRow("two strings") << u"de"_qs << LocalizedKey::nuvoletAppAboutDescription
                                     << Arguments{u"Nuvolet"_qs, u"GPL"_qs}
                                     << u"Nuvolet hält Ihre Erinnerungen im Infobereich nur einen Klick entfernt "
                                        "bereit. Freie Software unter GPL."_qs;
        QTest::newRow("a title with a percent sign") << u"en"_qs << remove << Arguments{u"Pay 50%d"_qs}
                                                     << u"“Pay 50%d” will be deleted. This cannot be undone."_qs;
        QTest::newRow("wrong type: text unformatted") << u"de"_qs << remove << Arguments{qint64(3)}
                                                      << u"„%@“ wird gelöscht. Das kann nicht rückgängig gemacht "
                                                         "werden."_qs;
        QTest::newRow("wrong count: text unformatted") << u"en"_qs << minutes << Arguments{qint64(1), qint64(2)}
                                                       << u"%d min before"_qs;
        const auto daily = LocalizedKey::reminderRecurrenceDailyLabel;
        QTest::newRow("plural: one, form without the count") << u"en"_qs << daily << Arguments{qint64(1)} << u"Daily"_qs;
        QTest::newRow("plural: other") << u"en"_qs << daily << Arguments{qint64(2)} << u"Every 2 days"_qs;
        QTest::newRow("plural: one in German") << u"de"_qs << daily << Arguments{qint64(1)} << u"Täglich"_qs;
        QTest::newRow("plural: other in German") << u"de"_qs << LocalizedKey::reminderRecurrenceYearlyLabel
                                                 << Arguments{qint64(3)} << u"Alle 3 Jahre"_qs;
        QTest::newRow("plural: a count of 0") << u"en"_qs << LocalizedKey::reminderRecurrenceWeeklyLabel
                                              << Arguments{qint64(0)} << u"Every 0 weeks"_qs;
        QTest::newRow("plural: negative count") << u"en"_qs << daily << Arguments{qint64(-2)} << u"Every -2 days"_qs;
        const auto subtasks = LocalizedKey::removeReminderWithSubtasksAlertMessage;
        QTest::newRow("plural before a title: one") << u"en"_qs << subtasks << Arguments{qint64(1), u"Paint"_qs}
                                                    << u"“Paint” and its 1 subtask will be deleted. This cannot be "
                                                       "undone."_qs;
        QTest::newRow("plural before a title: other") << u"en"_qs << subtasks << Arguments{qint64(3), u"Paint"_qs}
                                                      << u"“Paint” and its 3 subtasks will be deleted. This cannot be "
                                                         "undone."_qs;
        QTest::newRow("plural before a title: one in German")
            << u"de"_qs << subtasks << Arguments{qint64(1), u"Streichen"_qs}
            << u"„Streichen“ wird mit 1 Unteraufgabe gelöscht. Das kann nicht rückgängig gemacht werden."_qs;
        QTest::newRow("plural before a title: other in German")
            << u"de"_qs << subtasks << Arguments{qint64(2), u"Streichen"_qs}
            << u"„Streichen“ wird mit 2 Unteraufgaben gelöscht. Das kann nicht rückgängig gemacht werden."_qs;
    }
    void shouldFormatOnlyWhenGivenArguments()
    {
        QFETCH(QString, language);
        QFETCH(LocalizedKey, key);
        QFETCH(Arguments, arguments);
        QFETCH(QString, expected);
        // The preference picks the shipped bundle whose text is formatted.
        UserPreferences::shared().setPreferredLanguage(language);
        QCOMPARE(nvlLocalized(key, arguments), expected);
    }

    void shouldUseTheEnglishTextWhenATranslationDoesNotFitTheArguments_data()
    {
        QTest::addColumn<QString>("translation");
        // The broken translation is tried first. When its placeholders do not fit one string
        // argument, the English text is formatted instead. A % followed by a space makes the
        // translation malformed.
        QTest::addColumn<QString>("expected");
        const QString english = u"“Milk” will be deleted. This cannot be undone."_qs;
        QTest::newRow("fits") << u"„%@“ weg"_qs << u"„Milk“ weg"_qs;
        QTest::newRow("integer placeholder") << u"%d weg"_qs << english;
        QTest::newRow("no placeholder") << u"weg"_qs << english;
        QTest::newRow("two placeholders") << u"%@ %@ weg"_qs << english;
        QTest::newRow("malformed") << u"100% %@ weg"_qs << english;
    }
    void shouldUseTheEnglishTextWhenATranslationDoesNotFitTheArguments()
    {
        QFETCH(QString, translation);
        QFETCH(QString, expected);
        const LocalizedBundle broken = table({{u"removeReminderAlertMessage"_qs, translation}});
        // The broken table is passed both as the bundle and as the main table, so the English
        // bundle is the only other text that can fit.
        QCOMPARE(nvlLocalized(LocalizedKey::removeReminderAlertMessage, {u"Milk"_qs}, broken, broken, shipped(u"en"_qs)),
                 expected);
    }

    void shouldCarryLanguageAndClockIntoTheAppLocale_data()
    {
        // The identifier is the preferred language, used even without a translation table (fr),
        // with an hours keyword of h23 or h12 added. Existing keywords are kept and joined with a
        // semicolon, and an hours keyword already present is replaced. A value that is empty or
        // not an identifier falls back to the current locale, en_US in these rows.
        QTest::addColumn<std::optional<QString>>("preferred");
        QTest::addColumn<bool>("twentyFourHour");
        QTest::addColumn<QString>("identifier");
        const std::optional<QString> none;
        QTest::newRow("German, 12-hour") << std::optional(u"de"_qs) << false << u"de@hours=h12"_qs;
        QTest::newRow("German, 24-hour") << std::optional(u"de"_qs) << true << u"de@hours=h23"_qs;
        QTest::newRow("current, 24-hour") << none << true << u"en_US@hours=h23"_qs;
        QTest::newRow("current, 12-hour") << none << false << u"en_US@hours=h12"_qs;
        QTest::newRow("keywords kept") << std::optional(u"de_CH@calendar=buddhist"_qs) << false
                                       << u"de_CH@calendar=buddhist;hours=h12"_qs;
        QTest::newRow("own hour keyword replaced") << std::optional(u"en_GB@hours=h23"_qs) << false
                                                   << u"en_GB@hours=h12"_qs;
        QTest::newRow("language without a table") << std::optional(u"fr"_qs) << true << u"fr@hours=h23"_qs;
        QTest::newRow("not an identifier") << std::optional(u"../../etc"_qs) << true << u"en_US@hours=h23"_qs;
        QTest::newRow("empty") << std::optional(QString()) << false << u"en_US@hours=h12"_qs;
    }
    void shouldCarryLanguageAndClockIntoTheAppLocale()
    {
        QFETCH(std::optional<QString>, preferred);
        QFETCH(bool, twentyFourHour);
        QFETCH(QString, identifier);
        UserPreferences::shared().setPreferredLanguage(preferred);
        UserPreferences::shared().setTimeFormatIs24Hour(twentyFourHour);
        // Read once after both preferences are set, so the identifier and the hour pattern come
        // from the same locale.
        const Locale locale = appLocale();
        QCOMPARE(locale.identifier(), identifier);
        // In the locale data's patterns, H is the 0-23 hour and h the 1-12 hour, so an H appears
        // exactly when 24-hour time is chosen.
        QCOMPARE(locale.hourPattern().contains(u'H'), twentyFourHour);
    }

    void shouldNameTheLanguagesInTheDisplayLanguage_data()
    {
        // Each shipped language is named in the display language and the list is sorted by that
        // name. In German, Deutsch sorts before Englisch, and in English, English sorts before
        // German. A preferred language without a table (fr) still names the languages, while a
        // value that is not an identifier falls back to the system locale.
        QTest::addColumn<std::optional<QString>>("preferred");
        QTest::addColumn<QString>("systemLocale");
        QTest::addColumn<QList<AppLanguage>>("expected");
        const std::optional<QString> none;
        const QList<AppLanguage> inEnglish{{u"en"_qs, u"English"_qs}, {u"de"_qs, u"German"_qs}};
        const QList<AppLanguage> inGerman{{u"de"_qs, u"Deutsch"_qs}, {u"en"_qs, u"Englisch"_qs}};
        QTest::newRow("current English") << none << u"en_US"_qs << inEnglish;
        QTest::newRow("current German") << none << u"de_DE"_qs << inGerman;
        QTest::newRow("preferred German") << std::optional(u"de"_qs) << u"en_US"_qs << inGerman;
        QTest::newRow("preferred English") << std::optional(u"en"_qs) << u"de_DE"_qs << inEnglish;
        // French names languages in lower case: capitalised, then sorted by the new name.
        QTest::newRow("preferred French") << std::optional(u"fr"_qs) << u"en_US"_qs
                                          << QList<AppLanguage>{{u"de"_qs, u"Allemand"_qs}, {u"en"_qs, u"Anglais"_qs}};
        QTest::newRow("not an identifier") << std::optional(u"../../etc"_qs) << u"de_DE"_qs << inGerman;
    }
    void shouldNameTheLanguagesInTheDisplayLanguage()
    {
        QFETCH(std::optional<QString>, preferred);
        QFETCH(QString, systemLocale);
        QFETCH(QList<AppLanguage>, expected);
        // The system locale is set first, so rows without a preference take their display language
        // from it.
        Locale::setCurrentForTesting(systemLocale);
        UserPreferences::shared().setPreferredLanguage(preferred);
        QCOMPARE(availableLanguages(), expected);
    }

    // A shortcut is shown with the key names of the interface language: the desktop's, or the one chosen.
    void shouldNameTheKeysOfAShortcutInTheInterfaceLanguage_data()
    {
        // The desktop's LC_MESSAGES sets the key names unless a language is chosen, in which case
        // the chosen one wins. F4 and Alt are the same in both lists, and Meta is left
        // untranslated.
        QTest::addColumn<QByteArray>("messages");
        QTest::addColumn<std::optional<QString>>("preferred");
        QTest::addColumn<QStringList>("shown");
        const QStringList english{u"Ctrl+Alt+R"_qs, u"Ctrl+Shift+Del"_qs, u"Meta+PgDown"_qs, u"Alt+F4"_qs};
        const QStringList german{u"Strg+Alt+R"_qs, u"Strg+Umschalt+Entf"_qs, u"Meta+Bild ab"_qs, u"Alt+F4"_qs};
        QTest::newRow("German desktop") << QByteArray("de_DE.UTF-8") << std::optional<QString>() << german;
        QTest::newRow("German desktop, English chosen") << QByteArray("de_DE.UTF-8") << std::optional(u"en"_qs)
                                                        << english;
        QTest::newRow("English desktop, German chosen") << QByteArray("en_US.UTF-8") << std::optional(u"de"_qs)
                                                        << german;
        QTest::newRow("English desktop") << QByteArray("en_US.UTF-8") << std::optional<QString>() << english;
    }
    void shouldNameTheKeysOfAShortcutInTheInterfaceLanguage()
    {
        QFETCH(QByteArray, messages);
        QFETCH(std::optional<QString>, preferred);
        QFETCH(QStringList, shown);
        // Installed before texts are built, so the native names below pass through this
        // translator.
        KeyNameTranslator::install();
        const QByteArray all = qgetenv("LC_ALL");
        // LC_ALL is unset so it cannot override LC_MESSAGES. It is saved first so the guard can
        // restore it.
        qunsetenv("LC_ALL");
        qputenv("LC_MESSAGES", messages);
        // The guard restores the environment even when a comparison below returns early.
        const auto restore = qScopeGuard([&all] {
            qputenv("LC_ALL", all);
            qunsetenv("LC_MESSAGES");
        });
        UserPreferences::shared().setPreferredLanguage(preferred);
        QStringList texts;
        // NativeText is the form shown to the user, so it is the one expected to follow the
        // interface language.
        for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R),
                                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete),
                                         QKeySequence(Qt::META | Qt::Key_PageDown), QKeySequence(Qt::ALT | Qt::Key_F4)})
            texts << keys.toString(QKeySequence::NativeText);
        QCOMPARE(texts, shown);
        // What is stored and read back is never translated.
        QCOMPARE(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R).toString(QKeySequence::PortableText), u"Ctrl+Alt+R"_qs);
    }

private:
    // Reset in init before each test function.
    SharedSettingsFixture m_settings;
};

NVL_TEST_MAIN(LocalizationTest)
#include "tst_localization.moc"
