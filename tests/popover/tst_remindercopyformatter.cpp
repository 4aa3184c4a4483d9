/*
 * Tests how ReminderCopyFormatter turns a reminder into clipboard text. copyText joins the
 * enabled, non-empty values in the options' order, one per line, optionally prefixed with field
 * names. copyValues reads those values from a reminder, copyToPasteboard writes the text using the
 * options saved in UserPreferences, and sampleCopyText renders a fixed sample. init clears the
 * shared settings and installs a manual clock, and cleanup removes it, so date text does not
 * depend on the real time.
 */
#include "NvlTest.h"
#include "ReminderFixtures.h"
#include "SharedSettingsFixture.h"

#include "data/Localization.h"
#include "data/UserPreferences.h"
#include "platform/foundation/Clock.h"
#include "popover/ReminderCopyFormatter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimeZone>

using namespace ReminderCopyFormatter;
using Options = QList<CopyPropertyOption>;

namespace {

// Every listed property becomes an enabled option, keeping the given order and any duplicates, so
// rows can test both.
Options layout(std::initializer_list<CopyProperty> enabled)
{
    Options options;
    for (const CopyProperty property : enabled)
        options.append({property, true});
    return options;
}

// Every property has a value here, so in rows using it only the options decide which lines appear.
const CopyValues fullValues{
    {CopyProperty::title, u"Call Ann"_qs},
    {CopyProperty::notes, u"About the trip\nand the tickets"_qs},
    {CopyProperty::date, u"Mar 11, 2026"_qs},
    {CopyProperty::url, u"https://example.org/"_qs},
    {CopyProperty::tags, u"#phone #work"_qs},
    {CopyProperty::priority, u"High"_qs},
    {CopyProperty::list, u"Work"_qs},
};

} // namespace

class ReminderCopyFormatterTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Each test starts from reset shared settings; if the reset reports failure the test stops
        // here.
        QVERIFY(m_settings.reset());
        Clock::setShared(&m_clock);
    }
    // The shared clock is set back to null after each test, undoing the setShared in init.
    void cleanup() { Clock::setShared(nullptr); }

    void shouldLayOutTheEnabledFieldsInOrder_data()
    {
        QTest::addColumn<Options>("options");
        QTest::addColumn<CopyValues>("values");
        QTest::addColumn<bool>("includeNames");
        QTest::addColumn<QString>("expected");

        CopyValues titleOnly{{CopyProperty::title, u"Call Ann"_qs}};
        // Lines are joined rather than terminated: one value gives no trailing line feed.
        QTest::newRow("default layout, title alone: no line feed")
            << CopyPropertyOption::defaultOptions() << titleOnly << false << u"Call Ann"_qs;
        QTest::newRow("names on") << layout({CopyProperty::title, CopyProperty::notes}) << fullValues << true
                                  << u"Title: Call Ann\nNotes: About the trip\nand the tickets"_qs;
        QTest::newRow("layout order, not field order")
            << layout({CopyProperty::list, CopyProperty::priority, CopyProperty::title}) << fullValues << false
            << u"Work\nHigh\nCall Ann"_qs;
        QTest::newRow("disabled fields left out")
            << Options{{CopyProperty::title, false}, {CopyProperty::tags, true}} << fullValues << false
            << u"#phone #work"_qs;
        // titleOnly has no notes or link, so those options add neither a line nor a "Notes:"
        // label.
        QTest::newRow("empty values skipped")
            << layout({CopyProperty::title, CopyProperty::notes, CopyProperty::url}) << titleOnly << true
            << u"Title: Call Ann"_qs;
        QTest::newRow("a field named twice gives two lines")
            << layout({CopyProperty::title, CopyProperty::title}) << fullValues << false << u"Call Ann\nCall Ann"_qs;
        // When no line is produced the result is an empty string, whether nothing is enabled or
        // nothing enabled has a value.
        QTest::newRow("nothing enabled") << Options{{CopyProperty::title, false}} << fullValues << true << QString();
        QTest::newRow("nothing with a value") << layout({CopyProperty::notes}) << titleOnly << false << QString();
    }
    void shouldLayOutTheEnabledFieldsInOrder()
    {
        QFETCH(Options, options);
        QFETCH(CopyValues, values);
        QFETCH(bool, includeNames);
        QFETCH(QString, expected);
        QCOMPARE(copyText(options, values, includeNames), expected);
    }

    void shouldTakeEachFieldOfAReminder_data()
    {
        QTest::addColumn<int>("priority");
        QTest::addColumn<bool>("timed");
        QTest::addColumn<QString>("priorityText");
        QTest::addColumn<QString>("dateText");
        // Priority 1 reads High and 9 reads Low; 3 reads None; 0 gives no text, so a copy would
        // leave the field out.
        QTest::newRow("high, timed: medium date and time") << 1 << true << u"High"_qs << u"Mar 11, 2026, 5:30 PM"_qs;
        // An all-day due date gives the medium date alone, with no time and no relative word.
        QTest::newRow("low, all day: the date alone, never a word") << 9 << false << u"Low"_qs << u"Mar 11, 2026"_qs;
        QTest::newRow("a value other clients write") << 3 << false << u"None"_qs << u"Mar 11, 2026"_qs;
        QTest::newRow("no priority") << 0 << true << QString() << u"Mar 11, 2026, 5:30 PM"_qs;
    }
    void shouldTakeEachFieldOfAReminder()
    {
        QFETCH(int, priority);
        QFETCH(bool, timed);
        QFETCH(QString, priorityText);
        QFETCH(QString, dateText);
        nvl::calendarstore::ReminderRecord record;
        record.uid = u"R1"_qs;
        record.title = u"Call Ann"_qs;
        record.priority = priority;
        // Tomorrow, so a relative word would show if the date were written relative.
        record.due = DateComponents::fromDateTime(QDateTime(QDate(2026, 3, 11), QTime(17, 30)), timed);
        record.tags = {u"work"_qs, u"Phone"_qs};
        record.url = QUrl(u"https://example.org/a?b=c"_qs);
        record.notes = u"See https://other.example/ too"_qs;
        const CopyValues values = copyValues(*makeReminder(record));
        QCOMPARE(values.value(CopyProperty::title), u"Call Ann"_qs);
        QCOMPARE(values.value(CopyProperty::priority), priorityText);
        QCOMPARE(values.value(CopyProperty::date), dateText);
        // Only the attached link, not the ones written in the notes.
        QCOMPARE(values.value(CopyProperty::url), u"https://example.org/a?b=c"_qs);
        // Tags come out with "#" in a different order from the record's: work, Phone becomes
        // "#Phone #work".
        QCOMPARE(values.value(CopyProperty::tags), u"#Phone #work"_qs);
        QCOMPARE(values.value(CopyProperty::list), QString()); // no list
    }

    // The locale writes a narrow no-break space before "PM"; a clipboard read as Latin text shows it as "?".
    void shouldCopyDatesWithPlainSpaces_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("twentyFourHours");
        QTest::newRow("English, 12-hour") << u"en"_qs << false;
        QTest::newRow("English, 24-hour") << u"en"_qs << true;
        QTest::newRow("German, 12-hour") << u"de"_qs << false;
        QTest::newRow("German, 24-hour") << u"de"_qs << true;
    }
    void shouldCopyDatesWithPlainSpaces()
    {
        QFETCH(QString, language);
        QFETCH(bool, twentyFourHours);
        UserPreferences::shared().setPreferredLanguage(language);
        UserPreferences::shared().setTimeFormatIs24Hour(twentyFourHours);
        // Only title and date are enabled, so the copied text includes the formatted time whose
        // spaces are checked.
        UserPreferences::shared().setCopyPropertyOptions(layout({CopyProperty::title, CopyProperty::date}));
        nvl::calendarstore::ReminderRecord record;
        record.uid = u"R1"_qs;
        record.title = u"Call Ann"_qs;
        record.due = DateComponents::fromDateTime(QDateTime(QDate(2026, 3, 11), QTime(17, 30)), true);
        QVERIFY(copyToPasteboard(*makeReminder(record)));
        const QString copied = QGuiApplication::clipboard()->text();
        // The sample follows the same language and hour settings; its time is 3 PM, hence 15:00 or
        // 3:00.
        const QString sample = sampleCopyText(layout({CopyProperty::date}), false);
        QVERIFY2(copied.contains(twentyFourHours ? u"17:30"_qs : u"5:30"_qs), qPrintable(copied));
        QVERIFY2(sample.contains(twentyFourHours ? u"15:00"_qs : u"3:00"_qs), qPrintable(sample));
        // A Latin-1 round trip leaves the text unchanged only if every character fits Latin-1,
        // since toLatin1 turns the rest into "?"; on failure the UTF-8 bytes are printed in hex.
        for (const QString &text : {copied, sample})
            QVERIFY2(QString::fromLatin1(text.toLatin1()) == text, text.toUtf8().toHex(' ').constData());
    }

    void shouldMakeTheSampleFromTheSettings()
    {
        const QString all = sampleCopyText(layout({CopyProperty::title, CopyProperty::date, CopyProperty::url,
                                                   CopyProperty::priority}),
                                           true);
        // With names on, each line is labelled, and the link line reads "Link:" followed by
        // sampleUrl.
        QCOMPARE(all, u"Title: Call the dentist\nDate: Mar 11, 2026, 3:00 PM\nLink: "_qs
                          + QString::fromUtf16(sampleUrl) + u"\nPriority: High"_qs);
        QCOMPARE(sampleCopyText(Options{{CopyProperty::title, false}}, true), QString());
    }

    void shouldPutTheTextOnTheClipboardOnlyWhenThereIsOne()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(u"the user's own text"_qs);
        nvl::calendarstore::ReminderRecord record;
        record.uid = u"R1"_qs;
        record.title = u"Call Ann"_qs;
        UserPreferences::shared().setCopyPropertyOptions(layout({CopyProperty::notes, CopyProperty::list}));
        // The record has no notes and no list, so nothing would be copied: the call returns false
        // and the clipboard keeps the earlier text.
        QVERIFY(!copyToPasteboard(*makeReminder(record)));
        QCOMPARE(clipboard->text(), u"the user's own text"_qs);

        UserPreferences::shared().setCopyPropertyOptions(CopyPropertyOption::defaultOptions());
        QVERIFY(copyToPasteboard(*makeReminder(record)));
        // The default options include the title, so the same record now replaces the clipboard
        // text.
        QCOMPARE(clipboard->text(), u"Call Ann"_qs);
    }

private:
    SharedSettingsFixture m_settings;
    // Noon the day before the reminders fall due, in the system zone, so a date written relative
    // would read as tomorrow.
    ManualClock m_clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::systemTimeZone())};
};

// A GUI application is started because the tests read and write QGuiApplication's clipboard.
NVL_TEST_GUI_MAIN(ReminderCopyFormatterTest)
#include "tst_remindercopyformatter.moc"
