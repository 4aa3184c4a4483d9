/*
 * Tests UserPreferences over a UserDefaults store whose settings file lies in a fresh temporary
 * folder for each test. snapshot turns every setting into text by name, so a whole state compares
 * in one QCOMPARE. assignments gives one non-default value per stored setting, with the key and
 * the exact value type it must be written under. The tests cover defaults on an empty file and
 * stored forms that round-trip through a reopened file. They also cover fallbacks for malformed
 * values, the locale's clock, signal order, filter selection, popover size and the new-lists
 * choice.
 */
#include "NvlTest.h"
#include "data/UserPreferences.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/locale/Locale.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// QTest columns and QFETCH need these types registered with the meta-type system.
Q_DECLARE_METATYPE(std::optional<UserDefaults::Value>)
Q_DECLARE_METATYPE(UserPreferences::NewListsTaken)

namespace {

// Booleans become the words true and false, so they fit in the same string map as the enums' raw
// values.
QString text(bool v) { return v ? u"true"_qs : u"false"_qs; }

// Every setting as text, by setting name, so whole states compare in one go.
QMap<QString, QString> snapshot(const UserPreferences &p)
{
    // Each option is written as its id followed by + when enabled or - when not, joined with
    // spaces, e.g. "list+ title-"; the order is kept, so a reordering shows up.
    QStringList layout;
    for (const CopyPropertyOption &o : p.copyPropertyOptions())
        layout << o.id() + (o.isEnabled ? u"+"_qs : u"-"_qs);
    return {
        {u"reminderMenuBarIcon"_qs, rawValue(p.reminderMenuBarIcon())},
        {u"autoSuggestToday"_qs, text(p.autoSuggestToday())},
        {u"closePopoverAfterCreatingReminder"_qs, text(p.closePopoverAfterCreatingReminder())},
        {u"upcomingRemindersInterval"_qs, rawValue(p.upcomingRemindersInterval())},
        {u"filterUpcomingRemindersByCalendar"_qs, text(p.filterUpcomingRemindersByCalendar())},
        {u"showUpcomingReminders"_qs, text(p.showUpcomingReminders())},
        {u"showUpcomingReminderListName"_qs, text(p.showUpcomingReminderListName())},
        {u"showRemindersWithDueDateOnTop"_qs, text(p.showRemindersWithDueDateOnTop())},
        {u"sortRemindersByFlagAndPriority"_qs, text(p.sortRemindersByFlagAndPriority())},
        {u"showExternalLinksInReminderItem"_qs, text(p.showExternalLinksInReminderItem())},
        {u"showNotesInReminderItem"_qs, text(p.showNotesInReminderItem())},
        {u"completionAnimationEnabled"_qs, text(p.completionAnimationEnabled())},
        {u"reminderSortingOrder"_qs, rawValue(p.reminderSortingOrder())},
        {u"showTagsBeforeCalendars"_qs, text(p.showTagsBeforeCalendars())},
        {u"filterTagRemindersByCalendar"_qs, text(p.filterTagRemindersByCalendar())},
        {u"nvlColorScheme"_qs, rawValue(p.nvlColorScheme())},
        {u"reduceTransparency"_qs, text(p.reduceTransparency())},
        {u"preferTransparentBackground"_qs, text(p.preferTransparentBackground())},
        {u"menuBarCounterType"_qs, rawValue(p.menuBarCounterType())},
        {u"filterMenuBarContentByCalendar"_qs, text(p.filterMenuBarContentByCalendar())},
        {u"hideMenuBarIconWhenContentIsShown"_qs, text(p.hideMenuBarIconWhenContentIsShown())},
        {u"menuBarReminderPreviewEnabled"_qs, text(p.menuBarReminderPreviewEnabled())},
        {u"menuBarReminderPreviewTimeAhead"_qs, rawValue(p.menuBarReminderPreviewTimeAhead())},
        {u"menuBarReminderPreviewMaxLength"_qs, QString::number(p.menuBarReminderPreviewMaxLength())},
        {u"hideCounterWhenReminderPreviewIsShown"_qs, text(p.hideCounterWhenReminderPreviewIsShown())},
        {u"menuBarReminderPreviewShowTodayReminders"_qs, text(p.menuBarReminderPreviewShowTodayReminders())},
        {u"copyPropertyOptions"_qs, layout.join(u' ')},
        {u"copyIncludePropertyNames"_qs, text(p.copyIncludePropertyNames())},
        {u"preferredLanguage"_qs, p.preferredLanguage().value_or(u"<none>"_qs)},
        {u"timeFormatIs24Hour"_qs, text(p.timeFormatIs24Hour())},
    };
}

// The layout on an empty file: title, notes, date and url enabled, then tags, priority and list
// disabled.
const QString defaultLayout = u"title+ notes+ date+ url+ tags- priority- list-"_qs;

struct Assignment
{
    // Name of the setting in snapshot.
    QString setting;
    // Key in UserDefaults, which can differ from the setting name, e.g. autoSuggestToday is stored
    // under autoSuggestTodayForNewReminders.
    QString key;
    // Sets the non-default value through the public setter.
    std::function<void(UserPreferences &)> assign;
    // The exact stored value with its type: enums such as the interval, sorting order, counter
    // type and time ahead are JSON-encoded bytes holding a quoted name, while icon, colour scheme
    // and language are plain text.
    UserDefaults::Value stored;
    // What snapshot shows for the setting after reloading from the file.
    QString readBack;
};

// One non-default value for each stored setting, with the key and form it must be written in.
QList<Assignment> assignments()
{
    using V = UserDefaults::Value;
    // In the copyProperties row, a layout written with two options reads back with the other five
    // appended in default order and disabled, even those enabled by default.
    return {
        {u"reminderMenuBarIcon"_qs, u"reminderMenuBarIcon"_qs, [](auto &p) { p.setReminderMenuBarIcon(NvlIcon::sfsymbols2); }, V(u"circle.inset.filled"_qs), u"circle.inset.filled"_qs},
        {u"autoSuggestToday"_qs, u"autoSuggestTodayForNewReminders"_qs, [](auto &p) { p.setAutoSuggestToday(true); }, V(true), u"true"_qs},
        {u"closePopoverAfterCreatingReminder"_qs, u"closePopoverAfterCreatingReminder"_qs, [](auto &p) { p.setClosePopoverAfterCreatingReminder(true); }, V(true), u"true"_qs},
        {u"upcomingRemindersInterval"_qs, u"upcomingRemindersInterval"_qs, [](auto &p) { p.setUpcomingRemindersInterval(ReminderInterval::week); }, V(QByteArray("\"week\"")), u"week"_qs},
        {u"filterUpcomingRemindersByCalendar"_qs, u"filterUpcomingRemindersByCalendar"_qs, [](auto &p) { p.setFilterUpcomingRemindersByCalendar(true); }, V(true), u"true"_qs},
        {u"showUpcomingReminders"_qs, u"showUpcomingReminders"_qs, [](auto &p) { p.setShowUpcomingReminders(false); }, V(false), u"false"_qs},
        {u"showUpcomingReminderListName"_qs, u"showUpcomingReminderListName"_qs, [](auto &p) { p.setShowUpcomingReminderListName(true); }, V(true), u"true"_qs},
        {u"showRemindersWithDueDateOnTop"_qs, u"showRemindersWithDueDateOnTop"_qs, [](auto &p) { p.setShowRemindersWithDueDateOnTop(false); }, V(false), u"false"_qs},
        {u"sortRemindersByFlagAndPriority"_qs, u"sortRemindersByPriority"_qs, [](auto &p) { p.setSortRemindersByFlagAndPriority(false); }, V(false), u"false"_qs},
        {u"showExternalLinksInReminderItem"_qs, u"showExternalLinksInReminderItem"_qs, [](auto &p) { p.setShowExternalLinksInReminderItem(true); }, V(true), u"true"_qs},
        {u"showNotesInReminderItem"_qs, u"showNotesInReminderItem"_qs, [](auto &p) { p.setShowNotesInReminderItem(true); }, V(true), u"true"_qs},
        {u"completionAnimationEnabled"_qs, u"completionAnimationEnabled"_qs, [](auto &p) { p.setCompletionAnimationEnabled(false); }, V(false), u"false"_qs},
        {u"reminderSortingOrder"_qs, u"reminderSortingOrder"_qs, [](auto &p) { p.setReminderSortingOrder(NvlSortingOrder::defaultOrder); }, V(QByteArray("\"defaultOrder\"")), u"defaultOrder"_qs},
        {u"showTagsBeforeCalendars"_qs, u"showTagsBeforeCalendars"_qs, [](auto &p) { p.setShowTagsBeforeCalendars(false); }, V(false), u"false"_qs},
        {u"filterTagRemindersByCalendar"_qs, u"filterTagRemindersByCalendar"_qs, [](auto &p) { p.setFilterTagRemindersByCalendar(true); }, V(true), u"true"_qs},
        {u"nvlColorScheme"_qs, u"nvlColorScheme"_qs, [](auto &p) { p.setNvlColorScheme(NvlColorScheme::dark); }, V(u"dark"_qs), u"dark"_qs},
        {u"preferTransparentBackground"_qs, u"backgroundIsTransparent"_qs, [](auto &p) { p.setPreferTransparentBackground(false); }, V(false), u"false"_qs},
        {u"menuBarCounterType"_qs, u"menuBarCounterType"_qs, [](auto &p) { p.setMenuBarCounterType(NvlMenuBarCounterType::allReminders); }, V(QByteArray("\"allReminders\"")), u"allReminders"_qs},
        {u"filterMenuBarContentByCalendar"_qs, u"filterMenuBarCountByCalendar"_qs, [](auto &p) { p.setFilterMenuBarContentByCalendar(true); }, V(true), u"true"_qs},
        {u"hideMenuBarIconWhenContentIsShown"_qs, u"hideMenuBarIconWhenCounterIsShown"_qs, [](auto &p) { p.setHideMenuBarIconWhenContentIsShown(true); }, V(true), u"true"_qs},
        {u"menuBarReminderPreviewEnabled"_qs, u"menuBarReminderPreviewEnabled"_qs, [](auto &p) { p.setMenuBarReminderPreviewEnabled(true); }, V(true), u"true"_qs},
        {u"menuBarReminderPreviewTimeAhead"_qs, u"menuBarReminderPreviewTimeAhead"_qs, [](auto &p) { p.setMenuBarReminderPreviewTimeAhead(NvlMenuBarPreviewTimeAhead::oneHour); }, V(QByteArray("\"oneHour\"")), u"oneHour"_qs},
        {u"menuBarReminderPreviewMaxLength"_qs, u"menuBarReminderPreviewMaxLength"_qs, [](auto &p) { p.setMenuBarReminderPreviewMaxLength(25); }, V(qint64(25)), u"25"_qs},
        {u"hideCounterWhenReminderPreviewIsShown"_qs, u"hideCounterWhenReminderPreviewIsShown"_qs, [](auto &p) { p.setHideCounterWhenReminderPreviewIsShown(true); }, V(true), u"true"_qs},
        {u"menuBarReminderPreviewShowTodayReminders"_qs, u"menuBarReminderPreviewShowTodayReminders"_qs, [](auto &p) { p.setMenuBarReminderPreviewShowTodayReminders(true); }, V(true), u"true"_qs},
        {u"copyPropertyOptions"_qs, u"copyProperties"_qs, [](auto &p) { p.setCopyPropertyOptions({{CopyProperty::list, true}, {CopyProperty::title, false}}); },
         V(QByteArray(R"([{"isEnabled":true,"property":"list"},{"isEnabled":false,"property":"title"}])")),
         u"list+ title- notes- date- url- tags- priority-"_qs},
        {u"copyIncludePropertyNames"_qs, u"copyIncludePropertyNames"_qs, [](auto &p) { p.setCopyIncludePropertyNames(true); }, V(true), u"true"_qs},
        {u"preferredLanguage"_qs, u"preferredLanguage"_qs, [](auto &p) { p.setPreferredLanguage(u"de"_qs); }, V(u"de"_qs), u"de"_qs},
        {u"timeFormatIs24Hour"_qs, u"timeFormatIs24Hour"_qs, [](auto &p) { p.setTimeFormatIs24Hour(true); }, V(true), u"true"_qs},
    };
}

} // namespace

// Each slot builds its own UserPreferences over m_defaults.
class UserPreferencesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init before each test function, so no test sees values another one wrote.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // The file does not exist yet; the default test checks that reading preferences leaves it
        // absent.
        m_defaults = std::make_unique<UserDefaults>(m_dir->filePath(u"settings.json"_qs));
        // Resets any locale a previous test set; with this empty value the default test expects a
        // 12-hour clock.
        Locale::setCurrentForTesting({});
    }

    void shouldGiveEveryDefaultOnAnEmptyFile()
    {
        // Built over a store with no file, so every getter must give its built-in default.
        const UserPreferences prefs(*m_defaults);
        const QMap<QString, QString> expected{
            {u"reminderMenuBarIcon"_qs, u"icon-note-1"_qs}, {u"autoSuggestToday"_qs, u"false"_qs},
            {u"closePopoverAfterCreatingReminder"_qs, u"false"_qs}, {u"upcomingRemindersInterval"_qs, u"today"_qs},
            {u"filterUpcomingRemindersByCalendar"_qs, u"false"_qs}, {u"showUpcomingReminders"_qs, u"true"_qs},
            {u"showUpcomingReminderListName"_qs, u"false"_qs}, {u"showRemindersWithDueDateOnTop"_qs, u"true"_qs},
            {u"sortRemindersByFlagAndPriority"_qs, u"true"_qs}, {u"showExternalLinksInReminderItem"_qs, u"false"_qs},
            {u"showNotesInReminderItem"_qs, u"false"_qs}, {u"completionAnimationEnabled"_qs, u"true"_qs},
            {u"reminderSortingOrder"_qs, u"newestFirst"_qs}, {u"showTagsBeforeCalendars"_qs, u"true"_qs},
            {u"filterTagRemindersByCalendar"_qs, u"false"_qs}, {u"nvlColorScheme"_qs, u"system"_qs},
            {u"reduceTransparency"_qs, u"false"_qs}, {u"preferTransparentBackground"_qs, u"true"_qs},
            {u"menuBarCounterType"_qs, u"today"_qs}, {u"filterMenuBarContentByCalendar"_qs, u"false"_qs},
            {u"hideMenuBarIconWhenContentIsShown"_qs, u"false"_qs}, {u"menuBarReminderPreviewEnabled"_qs, u"false"_qs},
            {u"menuBarReminderPreviewTimeAhead"_qs, u"fifteenMinutes"_qs}, {u"menuBarReminderPreviewMaxLength"_qs, u"10"_qs},
            {u"hideCounterWhenReminderPreviewIsShown"_qs, u"false"_qs},
            {u"menuBarReminderPreviewShowTodayReminders"_qs, u"false"_qs}, {u"copyPropertyOptions"_qs, defaultLayout},
            {u"copyIncludePropertyNames"_qs, u"false"_qs}, {u"preferredLanguage"_qs, u"<none>"_qs},
            {u"timeFormatIs24Hour"_qs, u"false"_qs}, // en_US writes "h a"
        };
        QCOMPARE(snapshot(prefs), expected);
        // The popover size is a QSizeF, so it is checked apart from the text snapshot.
        QCOMPARE(prefs.mainPopoverSize(), QSizeF(280, 460));
        // True on defaults because showUpcomingReminders starts out true.
        QVERIFY(prefs.atLeastOneFilterIsSelected());
        QVERIFY(!QFile::exists(m_defaults->filePath())); // loading writes nothing
    }

    void shouldWriteEachSettingInItsStoredFormAndReadItBack()
    {
        // Each row gets a new UserPreferences over the same store, which the previous row emptied
        // again, so each setting is checked alone against the defaults.
        for (const Assignment &a : assignments()) {
            UserPreferences prefs(*m_defaults);
            const QMap<QString, QString> before = snapshot(prefs);
            a.assign(prefs);
            // The comparison is on the whole Value, so the right value in the wrong type, such as
            // text instead of JSON bytes, fails; the setting name labels the failure.
            QVERIFY2(m_defaults->value(a.key) == std::optional<UserDefaults::Value>(a.stored), qPrintable(a.setting));

            // A second UserDefaults on the same path shows what the file itself holds.
            UserDefaults reopened(m_defaults->filePath());
            const UserPreferences reloaded(reopened);
            // Only the assigned setting may differ from the state before the assignment.
            QMap<QString, QString> expected = before;
            expected[a.setting] = a.readBack;
            QCOMPARE(snapshot(reloaded), expected);
            // Removing the key returns the store to its defaults for the next row.
            m_defaults->remove(a.key);
        }
    }

    // Each row writes one raw value under a key and names the snapshot setting and the text
    // expected when it is read back.
    void shouldFallBackOnUnknownOrMalformedValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<UserDefaults::Value>("stored");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("expected");
        using V = UserDefaults::Value;
        // An icon name must be text and match a known name exactly, case included; otherwise the
        // default icon is shown.
        QTest::newRow("unknown icon") << u"reminderMenuBarIcon"_qs << V(u"icon-note-9"_qs) << u"reminderMenuBarIcon"_qs << u"icon-note-1"_qs;
        QTest::newRow("icon other case") << u"reminderMenuBarIcon"_qs << V(u"ICON-NOTE-2"_qs) << u"reminderMenuBarIcon"_qs << u"icon-note-1"_qs;
        QTest::newRow("icon as bool") << u"reminderMenuBarIcon"_qs << V(true) << u"reminderMenuBarIcon"_qs << u"icon-note-1"_qs;
        QTest::newRow("scheme Dark") << u"nvlColorScheme"_qs << V(u"Dark"_qs) << u"nvlColorScheme"_qs << u"system"_qs;
        // A JSON-stored enum must hold one of its own cases; week is a case of the interval but
        // not of the counter type.
        QTest::newRow("counter not a case") << u"menuBarCounterType"_qs << V(QByteArray("\"week\"")) << u"menuBarCounterType"_qs << u"today"_qs;
        // The interval is read only from JSON-encoded bytes. Plain text, bytes that are not JSON
        // and a JSON array all fall back to today, while whitespace around a quoted string is
        // accepted.
        QTest::newRow("interval as plain string") << u"upcomingRemindersInterval"_qs << V(u"week"_qs) << u"upcomingRemindersInterval"_qs << u"today"_qs;
        QTest::newRow("interval not json") << u"upcomingRemindersInterval"_qs << V(QByteArray("week")) << u"upcomingRemindersInterval"_qs << u"today"_qs;
        QTest::newRow("interval json with spaces") << u"upcomingRemindersInterval"_qs << V(QByteArray(" \"month\"\n")) << u"upcomingRemindersInterval"_qs << u"month"_qs;
        QTest::newRow("interval json array") << u"upcomingRemindersInterval"_qs << V(QByteArray("[\"week\"]")) << u"upcomingRemindersInterval"_qs << u"today"_qs;
        QTest::newRow("time ahead due") << u"menuBarReminderPreviewTimeAhead"_qs << V(QByteArray("\"due\"")) << u"menuBarReminderPreviewTimeAhead"_qs << u"fifteenMinutes"_qs;
        // Lengths of 0 or below fall back to 10, values such as 3 and 500 are kept as stored, and
        // the largest qint64 is clamped to 1000.
        QTest::newRow("length 0") << u"menuBarReminderPreviewMaxLength"_qs << V(qint64(0)) << u"menuBarReminderPreviewMaxLength"_qs << u"10"_qs;
        QTest::newRow("length -5") << u"menuBarReminderPreviewMaxLength"_qs << V(qint64(-5)) << u"menuBarReminderPreviewMaxLength"_qs << u"10"_qs;
        QTest::newRow("length 3") << u"menuBarReminderPreviewMaxLength"_qs << V(qint64(3)) << u"menuBarReminderPreviewMaxLength"_qs << u"3"_qs;
        QTest::newRow("length 500") << u"menuBarReminderPreviewMaxLength"_qs << V(qint64(500)) << u"menuBarReminderPreviewMaxLength"_qs << u"500"_qs;
        QTest::newRow("length huge is clamped") << u"menuBarReminderPreviewMaxLength"_qs << V(qint64(9223372036854775807)) << u"menuBarReminderPreviewMaxLength"_qs << u"1000"_qs;
        // A stored false is honoured even where the default is true.
        QTest::newRow("stored false stays false") << u"showUpcomingReminders"_qs << V(false) << u"showUpcomingReminders"_qs << u"false"_qs;
        // A present value that is not a bool reads as false, not as the default true.
        QTest::newRow("presence of a non-bool") << u"completionAnimationEnabled"_qs << V(u"maybe"_qs) << u"completionAnimationEnabled"_qs << u"false"_qs;
        // A layout with an unknown property, or with an entry lacking isEnabled, is rejected as a
        // whole in favour of the default layout.
        QTest::newRow("layout with unknown field") << u"copyProperties"_qs
            << V(QByteArray(R"([{"property":"title","isEnabled":true},{"property":"location","isEnabled":true}])"))
            << u"copyPropertyOptions"_qs << defaultLayout;
        QTest::newRow("layout without isEnabled") << u"copyProperties"_qs << V(QByteArray(R"([{"property":"title"}])"))
            << u"copyPropertyOptions"_qs << defaultLayout;
        // An empty array is accepted: all seven options are appended, disabled, in default order.
        QTest::newRow("layout empty") << u"copyProperties"_qs << V(QByteArray("[]"))
            << u"copyPropertyOptions"_qs << u"title- notes- date- url- tags- priority- list-"_qs;
        // Extra keys in an entry are ignored and a repeated property is kept twice; the missing
        // options are appended after it.
        QTest::newRow("layout title twice, extra key") << u"copyProperties"_qs
            << V(QByteArray(R"([{"property":"title","isEnabled":true,"x":1},{"isEnabled":false,"property":"title"}])"))
            << u"copyPropertyOptions"_qs << u"title+ title- notes- date- url- tags- priority- list-"_qs;
        // Only a JSON array stored as bytes is read; an object, or text that merely looks like an
        // array, gives the default layout.
        QTest::newRow("layout as object") << u"copyProperties"_qs << V(QByteArray(R"({"property":"title"})"))
            << u"copyPropertyOptions"_qs << defaultLayout;
        QTest::newRow("layout as string") << u"copyProperties"_qs << V(u"[]"_qs) << u"copyPropertyOptions"_qs << defaultLayout;
        // A language that is not text reads as none.
        QTest::newRow("language as number") << u"preferredLanguage"_qs << V(qint64(3)) << u"preferredLanguage"_qs << u"<none>"_qs;
        QTest::newRow("24h stored") << u"timeFormatIs24Hour"_qs << V(true) << u"timeFormatIs24Hour"_qs << u"true"_qs;
    }
    void shouldFallBackOnUnknownOrMalformedValues()
    {
        QFETCH(QString, key);
        QFETCH(UserDefaults::Value, stored);
        QFETCH(QString, setting);
        QFETCH(QString, expected);
        m_defaults->set(key, stored);
        const UserPreferences prefs(*m_defaults);
        QCOMPARE(snapshot(prefs).value(setting), expected);
        // Reading never rewrites or removes a value it could not use.
        QCOMPARE(m_defaults->value(key), std::optional<UserDefaults::Value>(stored)); // left as it was
    }

    // With nothing stored, the clock follows the locale's time pattern: an hour with AM/PM gives a
    // 12-hour clock, and HH gives a 24-hour one.
    void shouldFollowTheLocaleClockWhenNothingIsStored_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("is24Hour");
        QTest::newRow("en_US h a") << u"en_US"_qs << false;
        QTest::newRow("de_DE HH") << u"de_DE"_qs << true;
        QTest::newRow("en_GB HH") << u"en_GB"_qs << true;
    }
    void shouldFollowTheLocaleClockWhenNothingIsStored()
    {
        QFETCH(QString, locale);
        QFETCH(bool, is24Hour);
        Locale::setCurrentForTesting(locale);
        QCOMPARE(UserPreferences(*m_defaults).timeFormatIs24Hour(), is24Hour);
    }

    void shouldSignalAfterStoringEveryAssignment()
    {
        UserPreferences prefs(*m_defaults);
        QList<bool> seen;
        // The handler checks that, when the signal arrives, both the getter and the store already
        // hold the new value, so the signal comes after the write.
        connect(&prefs, &UserPreferences::showUpcomingRemindersChanged, this, [&](bool value) {
            QCOMPARE(prefs.showUpcomingReminders(), value);
            QCOMPARE(m_defaults->boolValue(u"showUpcomingReminders"_qs), std::optional<bool>(value));
            seen << value;
        });
        prefs.setShowUpcomingReminders(true); // the current value: still stored and signalled
        prefs.setShowUpcomingReminders(false);
        // Both calls must signal, in the order they were made.
        QCOMPARE(seen, (QList<bool>{true, false}));
    }

    void shouldRemoveTheLanguageKeyForNoValue()
    {
        UserPreferences prefs(*m_defaults);
        prefs.setPreferredLanguage(u"de"_qs);
        QVERIFY(m_defaults->contains(u"preferredLanguage"_qs));
        // Clearing removes the key instead of storing an empty value, so the default of no
        // language comes back.
        prefs.setPreferredLanguage(std::nullopt);
        QVERIFY(!m_defaults->contains(u"preferredLanguage"_qs));
    }

    void shouldTellWhetherAnyFilterIsSelected_data()
    {
        QTest::addColumn<bool>("showUpcoming");
        // For both lists, nullopt leaves the key absent, empty stores a list with no entries, and
        // one stores a single identifier.
        QTest::addColumn<std::optional<QStringList>>("calendars");
        QTest::addColumn<std::optional<QStringList>>("tags");
        QTest::addColumn<bool>("expected");
        const std::optional<QStringList> none;
        const std::optional<QStringList> empty = QStringList();
        const std::optional<QStringList> one = QStringList{u"x"_qs};
        // Showing upcoming reminders is enough. Otherwise an absent or non-empty calendar filter
        // counts, and an empty calendar filter counts only together with at least one tag.
        QTest::newRow("upcoming shown") << true << empty << empty << true;
        QTest::newRow("no list filter") << false << none << none << true;
        QTest::newRow("one list") << false << one << none << true;
        QTest::newRow("empty lists, no tags") << false << empty << none << false;
        QTest::newRow("empty lists, empty tags") << false << empty << empty << false;
        QTest::newRow("empty lists, one tag") << false << empty << one << true;
    }
    void shouldTellWhetherAnyFilterIsSelected()
    {
        QFETCH(bool, showUpcoming);
        QFETCH(std::optional<QStringList>, calendars);
        QFETCH(std::optional<QStringList>, tags);
        QFETCH(bool, expected);
        UserPreferences prefs(*m_defaults);
        prefs.setShowUpcomingReminders(showUpcoming);
        // The keys go straight into the store after the preferences were built, and the expected
        // answer still reflects them.
        if (calendars)
            m_defaults->set(u"calendarIdentifiersFilter"_qs, *calendars);
        if (tags)
            m_defaults->set(u"tagsFilter"_qs, *tags);
        QCOMPARE(prefs.atLeastOneFilterIsSelected(), expected);
    }

    // Only a JSON array of exactly two numbers is read as width and height; fractions are kept,
    // and any other shape gives 280 by 460.
    void shouldStoreThePopoverSizeAsAJsonPair_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QSizeF>("expected");
        QTest::newRow("pair") << QByteArray("[300.5,500]") << QSizeF(300.5, 500);
        QTest::newRow("object") << QByteArray(R"({"width":300,"height":500})") << QSizeF(280, 460);
        QTest::newRow("three numbers") << QByteArray("[1,2,3]") << QSizeF(280, 460);
        QTest::newRow("strings") << QByteArray(R"(["1","2"])") << QSizeF(280, 460);
        QTest::newRow("garbage") << QByteArray("[1,") << QSizeF(280, 460);
    }
    void shouldStoreThePopoverSizeAsAJsonPair()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QSizeF, expected);
        UserPreferences prefs(*m_defaults);
        m_defaults->set(u"mainPopoverSize"_qs, stored);
        QCOMPARE(prefs.mainPopoverSize(), expected);
        // Whole numbers must be written without a fractional part, as the next comparison shows.
        prefs.setMainPopoverSize(QSizeF(320, 480));
        QCOMPARE(m_defaults->dataValue(u"mainPopoverSize"_qs), std::optional<QByteArray>("[320,480]"));
        QCOMPARE(prefs.mainPopoverSize(), QSizeF(320, 480));
    }

    // Which lists that come the choice of lists takes: true as a settings file of the last version holds it, "next"
    // as this one adds; anything else takes none. Storing writes the same forms, and none removes the key.
    void shouldReadAndStoreWhichNewListsTheListChoiceTakes_data()
    {
        using Taken = UserPreferences::NewListsTaken;
        QTest::addColumn<std::optional<UserDefaults::Value>>("stored");
        QTest::addColumn<Taken>("expected");
        QTest::newRow("absent") << std::optional<UserDefaults::Value>() << Taken::none;
        QTest::newRow("true") << std::optional<UserDefaults::Value>(true) << Taken::every;
        QTest::newRow("next") << std::optional<UserDefaults::Value>(u"next"_qs) << Taken::next;
        QTest::newRow("false") << std::optional<UserDefaults::Value>(false) << Taken::none;
        QTest::newRow("another text") << std::optional<UserDefaults::Value>(u"Next"_qs) << Taken::none;
        QTest::newRow("a list") << std::optional<UserDefaults::Value>(QStringList{u"next"_qs}) << Taken::none;
    }
    void shouldReadAndStoreWhichNewListsTheListChoiceTakes()
    {
        QFETCH(std::optional<UserDefaults::Value>, stored);
        QFETCH(UserPreferences::NewListsTaken, expected);
        const QString key = u"calendarIdentifiersFilterTakesNewLists"_qs;
        UserPreferences prefs(*m_defaults);
        if (stored)
            m_defaults->set(key, *stored);
        QCOMPARE(prefs.storedNewListsTaken(), expected);

        // Storing the value just read lets each row check the form written for its result; rows
        // that began with false, Next or a list end with the key gone.
        prefs.storeNewListsTaken(expected);
        QCOMPARE(prefs.storedNewListsTaken(), expected);
        // A second UserDefaults on the same path checks what the file now holds.
        UserDefaults reread(m_defaults->filePath());
        const std::optional<UserDefaults::Value> written = reread.value(key);
        switch (expected) {
        case UserPreferences::NewListsTaken::none:
            QCOMPARE(written, std::nullopt);
            break;
        case UserPreferences::NewListsTaken::next:
            QCOMPARE(written, UserDefaults::Value(u"next"_qs));
            break;
        case UserPreferences::NewListsTaken::every:
            QCOMPARE(written, UserDefaults::Value(true));
            break;
        }
    }

private:
    // Held by pointer so that init can replace both with fresh ones for each test; the settings
    // file lies in this folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
};

NVL_TEST_MAIN(UserPreferencesTest)
#include "tst_userpreferences.moc"
