// What the form writes to the store, and what it does when another program changes or deletes the reminder.
#include "EditorFormFixture.h"
#include "NvlTest.h"
#include "app/StyleKit.h"
#include "data/Localization.h"
#include "editor/views/DateTimeEditRow.h"
#include "editor/views/PopoverEditor.h"
#include "platform/desktop/AlertPresenter.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QToolButton>
#include <QTimer>

class FormStoreTest : public QObject, private EditorFormFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(reset()); }

    // What the form shows of the fields the user does not touch is not written back: a text field reads some
    // characters back otherwise (no-break spaces, separators, a lone carriage return), and a due time in a clock
    // change's gap shows as the moment it names (02:30 before the change is 03:30 after it).
    void shouldWriteBackOnlyTheFlagClickedInTheForm()
    {
        QByteArray lines = "SUMMARY:Pay\xC2\xA0rent\xE2\x80\xA8now \x07";
        lines += '\0';
        lines += "  \r\nDESCRIPTION:one\rtwo\xE2\x80\xA9three\\n\xC2\xA0 \r\n";
        lines += "DUE;TZID=Europe/Berlin:20270328T023000\r\n";
        const QByteArray stored = vtodo("stored", lines).replace("SUMMARY:stored\r\n", "");
        const QString path = m_root + u"/work/stored.ics"_qs;
        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs, stored);
        ReminderEditView form(ReminderEditModel::Mode::edit(this->stored(), false), services());
        showActive(form);
        QCOMPARE(form.findChildren<DateTimeEditRow *>().at(1)->editor()->time(), QTime(3, 30));
        form.notesField()->setFocus();
        QTRY_VERIFY(form.notesField()->hasFocus());
        QTest::mouseClick(form.findChild<FlagUrgentEditView *>()->flagButton(), Qt::LeftButton);
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);

        QCOMPARE(m_service->saves, 1);
        QByteArray after = readReminderFile(path);
        QVERIFY(after.contains("X-NUVOLET-FLAGGED:TRUE\r\n"));
        const QList<QByteArray> written{"DTSTAMP", "LAST-MODIFIED", "X-NUVOLET-FLAGGED"};
        QCOMPARE(linesWithout(after, written), linesWithout(stored, written));
    }

    // A removal the store refuses, asked from the popover's edit form, is said in the form, which stays open: no
    // window of its own beside the popover.
    void shouldSayInTheFormWhenTheRemovalIsRefused()
    {
        ScriptedAlertPresenter alerts;   // Delete
        // Another program puts an item of its own under the reminder's file name while the question is open.
        alerts.whileAsked = [this] { writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs, vtodo("theirs")); };
        AlertPresenter::setShared(&alerts);
        const auto restore = qScopeGuard([] { AlertPresenter::setShared(nullptr); });
        ContentView content(nullptr, nullptr, m_service.get());
        content.resize(320, 560);
        installPopoverEditor(content, nullptr);
        showActive(content);
        ReminderEditView *form = openForm(content, true);
        QVERIFY(form);
        QTest::mouseClick(form->findChild<QToolButton *>(u"removeButton"_qs), Qt::LeftButton);

        auto *message = form->findChild<QLabel *>(u"formMessage"_qs);
        QTRY_VERIFY(message->isVisible());
        QVERIFY2(message->text().startsWith(u"The reminder could not be deleted.\nAnother program"_qs),
                 qPrintable(message->text()));
        QCOMPARE(alerts.shown.size(), 1);
        QCOMPARE(alerts.shown.first().messageText, nvlLocalized(LocalizedKey::removeReminderAlertTitle));
        QCOMPARE(content.findChild<ReminderEditView *>(), form);
    }

    void shouldShowAnotherProgramsChangeAndAskBeforeWritingOverIt()
    {
        ScriptedAlertPresenter alerts;   // no answer given: the first button, which Escape and closing also give
        AlertPresenter::setShared(&alerts);
        const auto restore = qScopeGuard([] { AlertPresenter::setShared(nullptr); });
        ReminderEditView form(ReminderEditModel::Mode::edit(stored(), false), services());
        showActive(form);
        QTest::keyClicks(form.notesField(), u"Bring ID"_qs);
        const QByteArray rule = "RRULE:FREQ=DAILY;INTERVAL=2\r\nDUE:20250620T090000Z\r\n";
        QByteArray theirs = vtodo("stored", rule + "DESCRIPTION:Gate code 4711\r\n");
        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs, theirs.replace("SUMMARY:stored", "SUMMARY:Gate"));

        // The title the user left alone follows the file; the notes the user typed stay as typed.
        QTRY_COMPARE(form.model().reminder().title(), u"Gate"_qs);
        QCOMPARE(form.titleField()->text(), u"Gate"_qs);
        QCOMPARE(form.notesField()->text(), u"Bring ID"_qs);
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);

        QCOMPARE(alerts.shown.size(), 1);
        QVERIFY(alerts.shown.first().informativeText.contains(u"Notes"));
        QCOMPARE(alerts.shown.first().buttons.size(), 3);
        QCOMPARE(alerts.shown.first().destructiveButton, 1);
        QCOMPARE(m_service->saves, 0);
        QCOMPARE(readReminderFile(m_root + u"/work/stored.ics"_qs), theirs);

        alerts.answers = {AlertPresenter::firstButton + 1};   // keep mine
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        QCOMPARE(m_service->saves, 1);
        const QByteArray file = readReminderFile(m_root + u"/work/stored.ics"_qs);
        QVERIFY2(file.contains("DESCRIPTION:Bring ID\r\n") && file.contains("SUMMARY:Gate\r\n"), file.constData());
    }

    // Another program deletes the reminder while its form is open: the form says so at once, in the interface
    // language, and Save asks; kept, the reminder is written again under its own UID.
    void shouldSayAtOnceThatAnotherProgramDeletedTheReminder_data() { addLooks(); }
    void shouldSayAtOnceThatAnotherProgramDeletedTheReminder()
    {
        QFETCH(FormLooks, looks);
        const auto restore = applyLooks(looks);
        ScriptedAlertPresenter alerts;
        alerts.answers = {AlertPresenter::firstButton + 1};   // keep mine
        AlertPresenter::setShared(&alerts);
        const auto restoreAlerts = qScopeGuard([] { AlertPresenter::setShared(nullptr); });
        ContentView content(nullptr, nullptr, m_service.get());
        content.resize(int(UserPreferences::defaultPopoverWidth), int(UserPreferences::defaultPopoverHeight));
        installPopoverEditor(content, nullptr);
        showActive(content);
        QCOMPARE(content.palette().color(QPalette::Window).lightness() < 128, looks.dark);
        ReminderEditView *form = openForm(content, true);
        QVERIFY(form);
        QTest::keyClicks(form->notesField(), u"Bring ID"_qs);
        auto *message = form->findChild<QLabel *>(u"formMessage"_qs);
        QVERIFY2(message->isHidden(), qPrintable(message->text()));

        QVERIFY(QFile::remove(m_root + u"/work/stored.ics"_qs));
        QTRY_VERIFY(message->isVisible());
        QCOMPARE(message->text(), nvlLocalized(LocalizedKey::editReminderDeletedElsewhereMessage));
        QDir().mkpath(QStringLiteral(ARTIFACTS_DIR));
        QVERIFY(content.grab().save(QStringLiteral(ARTIFACTS_DIR) + u"/form-deleted-elsewhere-%1.png"_qs.arg(
                                        QString::fromLatin1(QTest::currentDataTag()))));

        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!content.hasOverlayPage());
        QCOMPARE(alerts.shown.size(), 1);
        QCOMPARE(alerts.shown.first().messageText, nvlLocalized(LocalizedKey::editReminderDeletedAlertTitle));
        QCOMPARE(alerts.shown.first().informativeText, nvlLocalized(LocalizedKey::editReminderDeletedAlertMessage));
        QCOMPARE(alerts.shown.first().buttons.size(), 3);
        EKEventStore reread(m_root);
        const QList<EKReminderPtr> all = fetchAll(reread);
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.at(0)->calendarItemIdentifier(), u"stored"_qs);
        QCOMPARE(all.at(0)->notes(), u"Bring ID"_qs);
    }

    void shouldGoBackToTheFormWhenTheQuestionIsEscaped_data() { addLooks(); }
    void shouldGoBackToTheFormWhenTheQuestionIsEscaped()
    {
        QFETCH(FormLooks, looks);
        const auto restore = applyLooks(looks);
        ReminderEditView form(ReminderEditModel::Mode::edit(stored(), false), services());
        showActive(form);
        form.model().reminder().setNotes(u"Bring ID"_qs);
        const QByteArray theirs = vtodo("stored", "DESCRIPTION:Gate code 4711\r\n");
        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs, theirs);

        // The real message box: its picture is kept, then Escape answers it.
        QString shown;
        QTimer::singleShot(0, &form, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            QWidget *box = QApplication::activeModalWidget();
            shown = box->findChild<QLabel *>(u"qt_msgbox_informativelabel"_qs)->text();
            QDir().mkpath(QStringLiteral(ARTIFACTS_DIR));
            box->grab().save(QStringLiteral(ARTIFACTS_DIR) + u"/conflict-%1.png"_qs.arg(QString::fromLatin1(QTest::currentDataTag())));
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QCOMPARE(form.model().save(), ReminderEditModel::SaveOutcome::keptOpen);

        QVERIFY2(shown.contains(looks.language == u"de" ? u"Notizen" : u"Notes"), qPrintable(shown));
        QCOMPARE(m_service->saves, 0);
        QCOMPARE(readReminderFile(m_root + u"/work/stored.ics"_qs), theirs);
        QCOMPARE(form.notesField()->text(), u"Bring ID"_qs);
    }
};

NVL_TEST_MAIN_WITH(QApplication, FormStoreTest)
#include "tst_formstore.moc"
