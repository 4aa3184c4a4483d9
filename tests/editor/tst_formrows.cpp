// The form's rows under the title: date and time, recurrence, flag, priority, list and links.
#include "EditorFormFixture.h"
#include "EditorFixtures.h"
#include "NvlTest.h"
#include "app/StyleKit.h"
#include "app/NamedColors.h"
#include "data/Localization.h"
#include "data/ReminderProperties.h"
#include "editor/DateTimeFormats.h"
#include "editor/views/DateTimeEditRow.h"
#include "editor/views/EditorStyle.h"
#include "editor/views/ListRecurrenceEditViews.h"
#include "platform/locale/Locale.h"
#include "popover/ReminderExternalLinksView.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>

class FormRowsTest : public QObject, private EditorFormFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(reset()); }

    void shouldFadeTheRecurrenceMenuOnlyWithoutADueDate()
    {
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        showActive(form);
        QComboBox *menu = form.findChild<RecurrenceEditView *>()->menu();
        // The test relies on this title giving the reminder a due date; with one, the recurrence
        // menu is enabled and carries no graphics effect.
        QTest::keyClicks(form.titleField(), u"Tea tomorrow"_qs);
        QVERIFY(menu->isEnabled());
        QVERIFY(!menu->graphicsEffect());

        // Clearing the date disables the menu and fades it with an opacity effect at 0.5; later
        // title keys must keep that same effect object rather than replace or remove it.
        QTest::mouseClick(form.findChild<QToolButton *>(u"clearDateButton"_qs), Qt::LeftButton);
        QVERIFY(!menu->isEnabled());
        auto *faded = qobject_cast<QGraphicsOpacityEffect *>(menu->graphicsEffect());
        QVERIFY(faded);
        QCOMPARE(faded->opacity(), 0.5);
        QTest::keyClick(form.titleField(), Qt::Key_X);
        QCOMPARE(menu->graphicsEffect(), faded); // the title's keys leave it as it is
    }

    void shouldEditTheDateByHandKeepingTheOtherHalf()
    {
        // The stored reminder is due on 20 June 2025 at 11:00, as the unreadable-time case checks,
        // and repeats every two days.
        ReminderEditView form(ReminderEditModel::Mode::edit(stored(), false), services());
        showActive(form);
        // The first DateTimeEditRow edits the date and the second the time; each change keeps the
        // other half, so 18:45 set on 20 June gives 20 June 18:45, and moving to 22 June keeps
        // 18:45.
        auto *dateRow = form.findChildren<DateTimeEditRow *>().at(0);
        auto *timeRow = form.findChildren<DateTimeEditRow *>().at(1);
        QVERIFY(dateRow->editor()->isVisible());
        timeRow->editor()->setTime(QTime(18, 45));
        QCOMPARE(form.model().reminder().date(), at(2025, 6, 20, 18, 45));
        dateRow->editor()->setDate(QDate(2025, 6, 22));
        QCOMPARE(form.model().reminder().date(), at(2025, 6, 22, 18, 45));

        // Clearing the time keeps the day, 22 June, and shows the time row's add button in place
        // of its editor.
        QTest::mouseClick(timeRow->clearButton(), Qt::LeftButton);
        QVERIFY(!form.model().reminder().hasTime());
        QVERIFY(timeRow->addButton()->isVisible());
        QCOMPARE(form.model().reminder().date().date(), QDate(2025, 6, 22));

        // The stored rule repeats every two days: the custom row shows, and clearing it chooses none.
        auto *recurrence = form.findChild<RecurrenceEditView *>();
        QVERIFY(recurrence->customRow()->isVisible());
        QTest::mouseClick(recurrence->clearCustomButton(), Qt::LeftButton);
        QCOMPARE(form.model().reminder().recurrence(), NvlRecurrenceOption::none);
        QVERIFY(recurrence->menu()->isVisible());
        // With the custom rule gone, the menu shows five preset entries.
        QCOMPARE(recurrence->menu()->count(), 5);

        // Return in the title saves once. A second store opened on the same root reads the saved
        // reminder back, due at midnight of 22 June, with no time and no recurrence rule.
        QTest::keyClick(form.titleField(), Qt::Key_Return);
        QCOMPARE(m_service->saves, 1);
        EKEventStore reread(m_root);
        const EKReminderPtr saved = fetchAll(reread).at(0);
        QCOMPARE(dueDate(*saved), std::optional(at(2025, 6, 22, 0)));
        QVERIFY(!hasTime(*saved));
        QVERIFY(saved->recurrenceRules().isEmpty());
    }

    // A whole time typed over the selected time, in either clock and either language: Return sets it and saves the
    // form; what cannot be read leaves the time as it was, says so and saves nothing.
    void shouldSetAWholeTimeTypedOverTheTimeField_data()
    {
        // Each typed text is tried under both languages and both clock settings, giving 2 × 2 × 6
        // = 24 rows.
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("hours24");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QTime>("time"); // invalid: cannot be read
        for (const QString &language : {u"en"_qs, u"de"_qs}) {
            for (const bool hours24 : {false, true}) {
                // Adds one named data row filled with language, clock and text, and returns it so
                // each call can stream the expected time onto it.
                const auto row = [&](const QString &typed) -> QTestData & {
                    return QTest::addRow("%s, %s, %s", qPrintable(language), hours24 ? "24-hour" : "12-hour",
                                         qPrintable(typed))
                           << language << hours24 << typed;
                };
                row(u"9:30 AM"_qs) << QTime(9, 30);
                row(u"9:30AM"_qs) << QTime(9, 30);
                // The bare digits, the 12-hour forms and the 24-hour form must all read the same
                // whichever clock is chosen, so 930 gives 9:30 and 9:30 PM gives 21:30.
                row(u"930"_qs) << QTime(9, 30);
                row(u"9:30 PM"_qs) << QTime(21, 30);
                row(u"21:30"_qs) << QTime(21, 30);
                // Minutes of 70 are past 59, so this text cannot be read.
                row(u"9:70"_qs) << QTime();
            }
        }
    }
    void shouldSetAWholeTimeTypedOverTheTimeField()
    {
        QFETCH(QString, language);
        QFETCH(bool, hours24);
        QFETCH(QString, typed);
        QFETCH(QTime, time);
        // Both settings go to the shared preferences before the form is built.
        UserPreferences::shared().setPreferredLanguage(language);
        UserPreferences::shared().setTimeFormatIs24Hour(hours24);
        ReminderEditView form(ReminderEditModel::Mode::edit(stored(), false), services());
        showActive(form);
        QSignalSpy closed(&form, &ReminderEditView::closed);
        // Index 1 is the time row. Its text is kept so the test can check that a rejected entry
        // puts the same text back.
        QDateTimeEdit *editor = form.findChildren<DateTimeEditRow *>().at(1)->editor();
        const QString shownBefore = editor->text();
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        // Focus, a click inside and Ctrl+A select the whole field, so the typed text replaces the
        // shown time as a whole rather than one section of it.
        QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(editor->width() / 2, editor->height() / 2));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);

        // A key that types nothing (Shift pressed alone, as before a capital) comes in between.
        QTest::keyClicks(editor, typed.first(1));
        QTest::keyClick(editor, Qt::Key_Shift);
        QTest::keyClicks(editor, typed.sliced(1));
        QTest::keyClick(editor, Qt::Key_Return);

        auto *message = form.findChild<QLabel *>(u"formMessage"_qs);
        // For text that cannot be read, nothing closes or saves, the due date stays 20 June at
        // 11:00, the field shows its old text, and formMessage shows the localized message that
        // quotes the typed text.
        if (!time.isValid()) {
            QCOMPARE(closed.count(), 0);
            QCOMPARE(m_service->saves, 0);
            QCOMPARE(form.model().reminder().date(), at(2025, 6, 20, 11));
            QCOMPARE(editor->text(), shownBefore);
            QVERIFY(message->isVisible());
            QCOMPARE(message->text(), nvlLocalized(LocalizedKey::editReminderUnreadableTimeMessage, {typed}));
            // Setting a time another way takes the message away.
            editor->setTime(QTime(8, 15));
            QVERIFY(message->isHidden());
            return;
        }
        // A time that can be read saves and closes the form once, and the reminder read back from
        // the store is due on 20 June at that time.
        QCOMPARE(closed.count(), 1);
        EKEventStore reread(m_root);
        QCOMPARE(dueDate(*fetchAll(reread).at(0)), std::optional(QDateTime(QDate(2025, 6, 20), time)));
    }

    void shouldChooseFlagPriorityAndListByHand()
    {
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        showActive(form);
        // The priority1 button sets priority 1, and the flag button both flags the reminder and
        // marks itself as chosen.
        QTest::mouseClick(form.findChild<OptionButton *>(u"priority1"_qs), Qt::LeftButton);
        QCOMPARE(form.model().reminder().priority(), 1);
        auto *flag = form.findChild<FlagUrgentEditView *>()->flagButton();
        QTest::mouseClick(flag, Qt::LeftButton);
        QVERIFY(form.model().reminder().isFlagged());
        QVERIFY(flag->isChosen());

        auto *list = form.findChild<ListEditView *>();
        // The service's two calendars fill the menu, but none is chosen (index -1), so the form
        // cannot save even after a title is typed, and formMessage shows.
        list->setCalendars(m_service->eventStore().calendars());
        QCOMPARE(list->menu()->count(), 2);
        QCOMPARE(list->menu()->currentIndex(), -1);
        QVERIFY(!form.saveButton()->isEnabled());
        QTest::keyClicks(form.titleField(), u"Plan trip"_qs);
        QVERIFY(!form.saveButton()->isEnabled());
        QVERIFY(form.findChild<QLabel *>(u"formMessage"_qs)->isVisible());

        const int home = list->menu()->findText(u"home"_qs);
        // setCurrentIndex does not emit activated, so the test emits it as a user's pick would;
        // only then does the reminder take the home calendar and the save button become enabled.
        list->menu()->setCurrentIndex(home);
        Q_EMIT list->menu()->activated(home);
        QCOMPARE(form.model().reminder().calendar()->calendarIdentifier(), u"home"_qs);
        QVERIFY(form.saveButton()->isEnabled());
    }

    // A list coloured like the popover's background, or see-through, still has a dot that can be seen.
    void shouldShowTheDotOfAListColouredLikeTheBackground()
    {
        // One calendar takes the exact background colour and the other is red at zero alpha. The
        // centre pixel (10, 10) of each 20 × 20 menu icon must be fully opaque and differ from the
        // background in lightness by more than 60.
        const QColor background = NamedColors::color(NamedColors::backgroundTheme);
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        auto *list = form.findChild<ListEditView *>();
        list->setCalendars({makeCalendar(u"Hidden"_qs, u"hidden"_qs, background),
                            makeCalendar(u"Glass"_qs, u"glass"_qs, QColor(255, 0, 0, 0))});
        for (int i = 0; i < 2; ++i) {
            const QColor dot = list->menu()->itemIcon(i).pixmap(20, 20).toImage().pixelColor(10, 10);
            QVERIFY2(dot.alpha() == 255 && qAbs(dot.lightness() - background.lightness()) > 60, qPrintable(dot.name()));
        }
    }

    void shouldHideTheListRowOfAReminderWithSubtasks()
    {
        // With true as the second argument, the form is built for a reminder with subtasks: it has
        // no list row but still has its remove button.
        ReminderEditView form(ReminderEditModel::Mode::edit(stored(), true), services());
        QVERIFY(!form.findChild<ListEditView *>());
        QVERIFY(form.findChild<QToolButton *>(u"removeButton"_qs));
    }

    // A time row already shown follows the clock and the language chosen in the settings at once.
    void shouldFollowTheClockAndLanguageInAShownTimeRow()
    {
        UserPreferences &preferences = UserPreferences::shared();
        preferences.setTimeFormatIs24Hour(false);
        // A time row on its own, with no form around it, set to 10 March 2026 at 20:00. Each
        // change of the shared clock setting redraws it at once, showing PM for 12-hour and 20:00
        // for 24-hour, while the time value stays the same. The editor must also stay wide enough
        // for the longer 12-hour text.
        DateTimeEditRow row(DateTimeEditRow::Component::time);
        row.setDate(QDateTime(QDate(2026, 3, 10), QTime(20, 0)));
        row.setHasComponent(true);
        QVERIFY2(row.editor()->text().contains(u"PM"_qs), qPrintable(row.editor()->text()));
        preferences.setTimeFormatIs24Hour(true);
        QCOMPARE(row.editor()->text(), u"20:00"_qs);
        QCOMPARE(row.editor()->time(), QTime(20, 0));
        preferences.setTimeFormatIs24Hour(false);
        QVERIFY2(row.editor()->text().contains(u"PM"_qs), qPrintable(row.editor()->text()));
        QVERIFY(row.editor()->width() >= row.editor()->fontMetrics().horizontalAdvance(row.editor()->text()));
    }

    void shouldListTheLinksAsTheRowsStackedChips()
    {
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        showActive(form);
        // No links view exists until the title contains a link.
        QVERIFY(!form.linksView());

        // The title carries one link with angle-bracket markup in its path; the links view is
        // built at full size, not compact, with one chip.
        QTest::keyClicks(form.titleField(), u"Read https://example.org/<b>bold</b>"_qs);
        QPointer<ReminderExternalLinksView> links = form.linksView();
        QVERIFY(links);
        QVERIFY(!links->isCompact());
        QCOMPARE(links->chips().size(), 1);
        // The link is plain text: nothing of it is read as markup.
        QVERIFY(links->chips().at(0)->displayText().contains(u"%3Cb%3Ebold"_qs));
        QVERIFY(links->findChildren<QLabel *>().isEmpty());

        // Typing on that leaves the links alone keeps the chips; a second link adds one.
        QTest::keyClicks(form.titleField(), u" later"_qs);
        // The QPointer follows the view: more plain text keeps the same object, while a second
        // link replaces it, so the pointer becomes null and the new view holds two chips.
        QCOMPARE(form.linksView(), links.data());
        QTest::keyClicks(form.titleField(), u" and mailto:ann@example.org"_qs);
        QVERIFY(!links);
        QCOMPARE(form.linksView()->chips().size(), 2);
    }

    void shouldBuildEditorFormatsFromTheLocalesPatterns_data()
    {
        // Each locale pattern maps to a Qt display format. A single y widens to yyyy while yy
        // stays two digits, a becomes AP, quoted text passes through unchanged, EEEE becomes dddd
        // and the era G is dropped along with its separator.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("format");
        QTest::newRow("english date") << u"M/d/y"_qs << u"M/d/yyyy"_qs;
        QTest::newRow("german date") << u"d.M.yy"_qs << u"d.M.yy"_qs;
        QTest::newRow("12-hour") << u"h:mm\u202fa"_qs << u"h:mm\u202fAP"_qs;
        QTest::newRow("24-hour") << u"HH:mm"_qs << u"HH:mm"_qs;
        QTest::newRow("quoted text") << u"HH 'Uhr' mm"_qs << u"HH 'Uhr' mm"_qs;
        QTest::newRow("weekday and era dropped") << u"EEEE, d MMMM y G"_qs << u"dddd, d MMMM yyyy"_qs;
    }
    void shouldBuildEditorFormatsFromTheLocalesPatterns()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, format);
        QCOMPARE(datetimeformats::qtDisplayFormat(pattern), format);
    }

    void shouldFollowTheLocalesHourCycle()
    {
        // A forced hour cycle overrides the locale's own clock: en_US forced to 24-hour gives
        // HH:mm, and de_DE forced to 12-hour gets AP. The German date format widens the year to
        // yyyy.
        QCOMPARE(datetimeformats::timeEditFormat(Locale(u"en_US"_qs).withHourCycle(true)), u"HH:mm"_qs);
        QVERIFY(datetimeformats::timeEditFormat(Locale(u"de_DE"_qs).withHourCycle(false)).contains(u"AP"));
        QCOMPARE(datetimeformats::dateEditFormat(Locale(u"de_DE"_qs)), u"d.M.yyyy"_qs);
    }
};

NVL_TEST_MAIN_WITH(QApplication, FormRowsTest)
#include "tst_formrows.moc"
