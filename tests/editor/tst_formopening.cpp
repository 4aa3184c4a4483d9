// How the forms open: from keys typed over the popover's lists, and as pages of the popover.
#include "EditorFormFixture.h"
#include "NvlTest.h"
#include "editor/NewReminderTypingCoordinator.h"
#include "editor/views/CreateReminderButton.h"
#include "editor/views/PopoverEditor.h"

class FormOpeningTest : public QObject, private EditorFormFixture
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function, so each one starts from the fixture state that reset()
    // restores; a failed reset fails that test.
    void init() { QVERIFY(reset()); }

    void shouldOpenOneFormForAHandOffAndReplayTheKeys()
    {
        NewReminderTypingCoordinator typing;
        QWidget host;
        host.resize(320, 520);
        // The first callback places each form the button opens inside host, filling its whole
        // rect, so the form can be shown and typed into; the second element is left empty.
        CreateReminderButton button(&typing, services(),
                                    {[&](QWidget *form) {
                                         form->setParent(&host);
                                         form->setGeometry(host.rect());
                                         form->show();
                                     },
                                     {}},
                                    &host);
        showActive(host);

        // Three keys queued on the coordinator must open exactly one form at once, but they reach
        // its title only later, so the title text is polled with QTRY_COMPARE and the hand-off is
        // expected to have ended by then.
        for (const QChar c : u"Buy"_qs)
            typing.enqueue(keyFor(c));
        QVERIFY(button.form());
        ReminderEditView *form = button.form();
        QTRY_COMPARE(form->titleField()->text(), u"Buy"_qs);
        QVERIFY(!typing.isHandoffActive());
        // Once the replay is done, keys typed straight into the title follow the replayed text,
        // and the model's title follows both.
        QTest::keyClicks(form->titleField(), u" eggs"_qs);
        QCOMPARE(form->model().reminder().title(), u"Buy eggs"_qs);

        // A key queued while a form is already open must not open a second one: the button keeps
        // the same form.
        typing.enqueue(keyFor(u'x'));
        QCOMPARE(button.form(), form);

        // Escape closes the form without saving: the button lets go of it, the hand-off stays off,
        // no key is left queued and the service counts no save.
        QTest::keyClick(form->titleField(), Qt::Key_Escape);
        QTRY_VERIFY(!button.form());
        QVERIFY(!typing.isHandoffActive());
        QCOMPARE(typing.pendingKeyEventCount(), 0);
        QCOMPARE(m_service->saves, 0);
    }

    void shouldOpenTheFormsAsPagesOfThePopover()
    {
        ContentView content(nullptr, nullptr, m_service.get());
        content.resize(320, 560);
        installPopoverEditor(content, nullptr);
        QVERIFY(qobject_cast<CreateReminderButton *>(content.toolbar()->newReminderButton()));
        showActive(content);
        // Typing to create needs a calendar to put the reminder in, so the test waits until the
        // lists have loaded at least one.
        QTRY_VERIFY(!content.remindersData().availableCalendars().isEmpty());

        // Typing over the lists opens the create form, and the keys reach its title.
        for (const QChar c : u"Tea"_qs) {
            QKeyEvent key = keyFor(c);
            QVERIFY(content.handleTypeToCreate(&key));
        }
        QVERIFY(content.hasOverlayPage());
        auto *form = content.findChild<ReminderEditView *>();
        QVERIFY(form);
        QTRY_COMPARE(form->titleField()->text(), u"Tea"_qs);
        QTest::keyClick(form->titleField(), Qt::Key_Escape);
        QTRY_VERIFY(!content.hasOverlayPage());

        // A row asks for its editor: the edit form shows over the lists while the row knows it is open.
        const EKReminderPtr reminder = stored();
        // The row is found again by its rowKey, so a fresh ReminderItem built from the same stored
        // reminder is enough to ask about its editor.
        content.rowContext().requestEdit(ReminderItem(reminder));
        QVERIFY(content.hasOverlayPage());
        QVERIFY(content.rowContext().isEditorOpen(ReminderItem(reminder).rowKey()));
        ReminderEditView *edit = nullptr;
        for (ReminderEditView *found : content.findChildren<ReminderEditView *>())
            if (found->model().isEditMode())
                edit = found;
        QVERIFY(edit);
        QTest::keyClick(edit->titleField(), Qt::Key_Escape);
        QTRY_VERIFY(!content.hasOverlayPage());
        QVERIFY(!content.rowContext().isEditorOpen(ReminderItem(reminder).rowKey()));
    }
};

NVL_TEST_MAIN_WITH(QApplication, FormOpeningTest)
#include "tst_formopening.moc"
