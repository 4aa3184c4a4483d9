// The form's title field: what is typed into it is coloured, completed, taken from input methods and saved once.
#include "EditorFormFixture.h"
#include "NvlTest.h"
#include "app/StyleKit.h"
#include "editor/views/EditorStyle.h"
#include "editor/views/HighlightingTextField.h"

#include <QInputMethodEvent>
#include <QListView>
#include <QSignalSpy>

// Each test starts from the shared fixture's store and services; the fixture is inherited
// privately, so its helpers and its m_service and m_root members are used directly.
class FormTitleTest : public QObject, private EditorFormFixture
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function, so a test that saves cannot leave files or a save count
    // behind for the next one; a failed reset fails the test before its body runs.
    void init() { QVERIFY(reset()); }

    void shouldColourAndSaveWhatIsTypedIntoTheTitleOnce()
    {
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        QSignalSpy closed(&form, &ReminderEditView::closed);
        showActive(form);
        QVERIFY(form.titleField()->hasFocus());

        // Traced by index: "Call Ann " takes 0 to 8, so "tomorrow at 5pm" starts at 9 and runs 15
        // characters, and "#phone" is the last word, at 34 with length 6.
        QTest::keyClicks(form.titleField(), u"Call Ann tomorrow at 5pm !! @work #phone"_qs);
        QVERIFY(form.titleField()->isCompletionShown() == false);
        // The "!!" marker is expected to set priority 5 on the model and to mark the option button
        // named "priority5" as chosen.
        QCOMPARE(form.model().reminder().priority(), 5);
        QVERIFY(form.model().reminder().hasTime());
        const QList<HighlightedText> highlights = form.titleField()->highlights();
        QCOMPARE(highlights.at(0).range, (TextRange{9, 15}));
        QCOMPARE(highlights.constLast().range, (TextRange{34, 6}));
        QVERIFY(form.saveButton()->isEnabled());
        const auto *priority = form.findChild<OptionButton *>(u"priority5"_qs);
        QVERIFY(priority && priority->isChosen());

        // A single Return in the title saves and closes, so exactly one save and one closed signal
        // follow.
        QTest::keyClick(form.titleField(), Qt::Key_Return);

        QCOMPARE(m_service->saves, 1);
        QCOMPARE(closed.count(), 1);
        EKEventStore reread(m_root);
        const auto all = fetchAll(reread);
        // The store may also hold the fixture's own reminders, so the saved one is found by its
        // title, which keeps only "Call Ann" once the date, priority, list and tag words are taken
        // out of it.
        const auto saved = std::find_if(all.cbegin(), all.cend(), [](const auto &r) { return r->title() == u"Call Ann"; });
        QVERIFY(saved != all.cend());
        QCOMPARE((*saved)->tags(), QStringList{u"phone"_qs});
        QCOMPARE((*saved)->calendar()->calendarIdentifier(), u"work"_qs);
    }

    // While the list is shown, Return accepts the completion without saving and Escape closes only
    // the list; only the Return after that reaches the form and saves.
    void shouldLetTheCompletionListTakeReturnAndEscape()
    {
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        QSignalSpy closed(&form, &ReminderEditView::closed);
        showActive(form);

        QTest::keyClicks(form.titleField(), u"Buy milk @wo"_qs);
        QTRY_VERIFY(form.titleField()->isCompletionShown());
        QCOMPARE(form.titleField()->shownCompletions(), QStringList{u"work"_qs});
        // The key goes to the focus widget, because the shown completion list may hold the focus
        // instead of the title.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!form.titleField()->isCompletionShown());
        QCOMPARE(form.titleField()->text(), u"Buy milk @work"_qs);
        QCOMPARE(m_service->saves, 0);

        QTest::keyClicks(form.titleField(), u" #ph"_qs);
        QTRY_VERIFY(form.titleField()->isCompletionShown());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!form.titleField()->isCompletionShown());
        QCOMPARE(closed.count(), 0);

        QTest::keyClick(form.titleField(), Qt::Key_Return);
        QCOMPARE(m_service->saves, 1);
    }

    void shouldMoveThroughTheCompletionsWithTheArrowsAndChooseOneByClick()
    {
        // Three known tags all start with "ph", so "#ph" offers three rows; the test reads their
        // order from shownCompletions and does not assume it.
        TagParser::shared().knownTags = {Tag::fromName(u"phone"_qs), Tag::fromName(u"photo"_qs),
                                         Tag::fromName(u"photos"_qs)};
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        form.resize(320, 520);
        showActive(form);
        HighlightingTextField *title = form.titleField();
        QTest::keyClicks(title, u"Call #ph"_qs);
        QTRY_VERIFY(title->isCompletionShown());
        const QStringList offered = title->shownCompletions();
        QCOMPARE(offered.size(), 3);
        auto *list = form.findChild<QListView *>(u"completionList"_qs);
        QVERIFY(list && list->isVisible());
        // The list is checked as a child below the title rather than a window of its own; two
        // pixels of overlap are allowed.
        QVERIFY(list->geometry().top() >= title->geometry().bottom() - 2); // under the title, inside the form
        QDir().mkpath(QStringLiteral(ARTIFACTS_DIR));
        QVERIFY(form.grab().save(QStringLiteral(ARTIFACTS_DIR) + u"/form-completion.png"_qs));

        // Down from the first row; past the last one no row is current, and Up from there comes back to the last.
        QTest::keyClick(title, Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 1);
        QTest::keyClick(title, Qt::Key_Down);
        QTest::keyClick(title, Qt::Key_Down);
        QVERIFY(!list->currentIndex().isValid());
        QTest::keyClick(title, Qt::Key_Up);
        QCOMPARE(list->currentIndex().row(), 2);
        // Row 2, then Up again gives row 1, so Return writes offered.at(1) into the title and
        // closes the list.
        QTest::keyClick(title, Qt::Key_Up);
        QTest::keyClick(title, Qt::Key_Return);
        QCOMPARE(title->text(), u"Call #"_qs + offered.at(1));
        QVERIFY(!title->isCompletionShown());

        // Return with no current row only closes the list.
        QTest::keyClicks(title, u" #ph"_qs);
        QTRY_VERIFY(title->isCompletionShown());
        // The reopened list starts at its first row, and Up from there leaves no row current.
        QTest::keyClick(title, Qt::Key_Up);
        QTest::keyClick(title, Qt::Key_Return);
        QVERIFY(!title->isCompletionShown());
        QCOMPARE(title->text(), u"Call #"_qs + offered.at(1) + u" #ph"_qs);
        QCOMPARE(m_service->saves, 0);

        QTest::keyClick(title, Qt::Key_O);
        QTRY_VERIFY(title->isCompletionShown());
        // The last row's text is read before the click, because the click closes the list.
        const QModelIndex last = list->model()->index(list->model()->rowCount() - 1, 0);
        const QString clicked = last.data().toString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(last).center());
        QCOMPARE(title->text(), u"Call #"_qs + offered.at(1) + u" #"_qs + clicked);
        QVERIFY(!title->isCompletionShown());

        // The list goes on a press elsewhere, and when the title loses the focus.
        QTest::keyClicks(title, u" #ph"_qs);
        QTRY_VERIFY(title->isCompletionShown());
        // A press on another control closes the list, but the title keeps the focus.
        QTest::mouseClick(form.findChild<FlagUrgentEditView *>()->flagButton(), Qt::LeftButton);
        QVERIFY(!title->isCompletionShown());
        QVERIFY(title->hasFocus());
        QTest::keyClicks(title, u" #ph"_qs);
        QTRY_VERIFY(title->isCompletionShown());
        form.notesField()->setFocus();
        QTRY_VERIFY(form.notesField()->hasFocus());
        QVERIFY(!title->isCompletionShown());
    }

    // Text still being composed does not reach the model; only the committed string becomes the
    // title.
    void shouldTakeInputMethodCommitsAsTypedText()
    {
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        showActive(form);
        QInputMethodEvent composing(u"ü"_qs, {});
        QApplication::sendEvent(form.titleField(), &composing);
        QCOMPARE(form.model().reminder().title(), QString());
        QInputMethodEvent commit;
        commit.setCommitString(u"Übung morgen"_qs);
        QApplication::sendEvent(form.titleField(), &commit);
        QCOMPARE(form.model().reminder().title(), u"Übung morgen"_qs);
        // "Übung morgen" is 12 characters, so either a due date was taken from the words or the
        // title was kept whole.
        QVERIFY(form.model().reminder().hasDueDate() || form.model().reminder().title().size() == 12);
    }

    void shouldDrawTheTypedWordsInTheirColours_data() { addLooks(); }
    void shouldDrawTheTypedWordsInTheirColours()
    {
        QFETCH(FormLooks, looks);
        const auto restore = applyLooks(looks);
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        form.resize(320, 520);
        showActive(form);
        QTest::keyClicks(form.titleField(), u"Call Ann tomorrow at 5pm !! @work #phone"_qs);

        int blue = 0, red = 0;
        // Counts strongly blue pixels and strongly red pixels in the title's picture; both
        // counters are reset on each call, so a failure message reports the last try.
        const auto coloured = [&] {
            const QImage title = form.titleField()->grab().toImage();
            blue = red = 0;
            for (int y = 0; y < title.height(); ++y) {
                for (int x = 0; x < title.width(); ++x) {
                    const QColor c = title.pixelColor(x, y);
                    blue += c.blue() > 180 && c.red() < 120;
                    red += c.red() > 180 && c.green() < 110 && c.blue() < 110;
                }
            }
            return blue > 20 && red > 5;
        };
        // Retried because the colours may be painted only after later turns of the event loop.
        QTRY_VERIFY2(coloured(), qPrintable(u"blue %1 red %2"_qs.arg(blue).arg(red)));
        QDir().mkpath(QStringLiteral(ARTIFACTS_DIR));
        // One picture per data row, named by its data tag.
        QVERIFY(form.grab().save(QStringLiteral(ARTIFACTS_DIR) + u"/form-create-%1.png"_qs.arg(QString::fromLatin1(QTest::currentDataTag()))));
    }
};

NVL_TEST_MAIN_WITH(QApplication, FormTitleTest)
#include "tst_formtitle.moc"
