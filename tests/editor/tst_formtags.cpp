// The form's tags: the tags input, the pills and the tags typed into the title.
#include "EditorFormFixture.h"
#include "NvlTest.h"
#include "app/StyleKit.h"
#include <QScrollArea>
#include <QSignalSpy>
#include <QToolButton>

class FormTagsTest : public QObject, private EditorFormFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(reset()); }

    void shouldCommitTagsFromTheTagsInput()
    {
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        showActive(form);
        TagInput *input = form.tagsView()->input();
        input->setFocus();
        QTRY_VERIFY(input->hasFocus());

        QTest::keyClicks(input, u"home, work,"_qs);
        QCOMPARE(form.tagsView()->tagNames(), (QStringList{u"home"_qs, u"work"_qs}));
        QVERIFY(input->text().isEmpty());

        QTest::keyClick(input, Qt::Key_Backspace);
        QCOMPARE(form.tagsView()->tagNames(), QStringList{u"home"_qs});

        QTest::keyClicks(input, u"ph"_qs);
        QTRY_VERIFY(input->isCompletionShown());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(input->text(), u"phone"_qs);
        QTest::keyClick(input, Qt::Key_Tab);
        QCOMPARE(form.tagsView()->tagNames(), (QStringList{u"home"_qs, u"phone"_qs}));
        QVERIFY(input->hasFocus());

        QTest::keyClick(input, Qt::Key_Tab);
        QTRY_VERIFY(form.titleField()->hasFocus());
    }

    // Text typed into the tags input and left there goes with a save by the button or by Return in the title.
    void shouldSaveTheTagLeftInTheTagsInput_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("save button") << true;
        QTest::newRow("Return in the title") << false;
    }
    void shouldSaveTheTagLeftInTheTagsInput()
    {
        QFETCH(bool, byButton);
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        showActive(form);
        QTest::keyClicks(form.titleField(), u"Call Ann @work"_qs);
        TagInput *input = form.tagsView()->input();
        input->setFocus();
        QTest::keyClicks(input, u"phone, err"_qs);
        QCOMPARE(input->text(), u"err"_qs);
        QSignalSpy closed(&form, &ReminderEditView::closed);

        if (byButton)
            QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        else
            QTest::keyClick(form.titleField(), Qt::Key_Return);

        QCOMPARE(closed.count(), 1);
        QVERIFY(input->text().isEmpty());
        EKEventStore reread(m_root);
        const QList<EKReminderPtr> all = fetchAll(reread);
        const auto saved = std::find_if(all.cbegin(), all.cend(),
                                        [](const EKReminderPtr &r) { return r->title() == u"Call Ann"; });
        QVERIFY(saved != all.cend());
        QCOMPARE((*saved)->tags(), (QStringList{u"phone"_qs, u"err"_qs}));
    }

    void shouldKeepThePillOfATypedTagInStepWithTheWord()
    {
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        showActive(form);
        QTest::keyClicks(form.tagsView()->input(), u"home,"_qs);
        form.titleField()->setFocus();
        QTRY_VERIFY(form.titleField()->hasFocus());

        // The pill after "home" follows the word while it grows; its remove button names the tag it shows now.
        QTest::keyClicks(form.titleField(), u"Call #ph"_qs);
        QCOMPARE(form.tagsView()->tagNames(), (QStringList{u"home"_qs, u"ph"_qs}));
        QTest::keyClicks(form.titleField(), u"one"_qs);
        QCOMPARE(form.tagsView()->tagNames(), (QStringList{u"home"_qs, u"phone"_qs}));
        QVERIFY(!form.findChild<QToolButton *>(u"removeTag:ph"_qs));
        auto *remove = form.findChild<QToolButton *>(u"removeTag:phone"_qs);
        QVERIFY(remove);
        QVERIFY2(remove->accessibleName().contains(u"phone"_qs), qPrintable(remove->accessibleName()));

        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(form.tagsView()->tagNames(), QStringList{u"home"_qs});
        QVERIFY(!form.findChild<QToolButton *>(u"removeTag:phone"_qs));
        QTest::mouseClick(form.findChild<QToolButton *>(u"removeTag:home"_qs), Qt::LeftButton);
        QVERIFY(form.model().reminder().tags().isEmpty());
    }

    // A tag longer than the strip can show is cut at its end, as the rows cut it: its start shows, beside the input.
    void shouldCutALongTagAtItsEnd()
    {
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        form.resize(320, 520);
        showActive(form);
        form.model().reminder().addTag(u"renovation"_qs + QString(10000, u'x'));
        TagsEditView *tags = form.tagsView();
        TagPill *pill = nullptr;
        QTRY_VERIFY((pill = tags->findChild<TagPill *>()) && pill->isVisible());
        // The strip lays the pill out and scrolls to its end, on the next turns of the event loop.
        for (int turn = 0; turn < 3; ++turn)
            QApplication::processEvents();
        QVERIFY2(pill->text().startsWith(u"renovation"_qs) && pill->text().endsWith(u'…'), qPrintable(pill->text()));
        const QWidget *strip = tags->findChild<QScrollArea *>()->viewport();
        const auto shown = [strip](const QWidget *widget) {
            const int left = widget->mapTo(strip, QPoint(0, 0)).x();
            return left >= 0 && left + widget->width() <= strip->width();
        };
        QVERIFY(shown(tags->input()));
        QVERIFY(shown(pill));
    }

    // A reminder with thousands of tags opens at once: only the last pills are made, after a count of the others
    // that makes more of them; each pill still removes its own tag.
    void shouldMakePillsOnlyForTheLastOfManyTags()
    {
        TagsEditView view;
        QSignalSpy removals(&view, &TagsEditView::tagRemovalRequested);
        const auto pills = [&view] {
            QStringList names;
            for (const QToolButton *button : view.findChildren<QToolButton *>())
                if (button->objectName().startsWith(u"removeTag:"_qs))
                    names << button->objectName().mid(10);
            return names;
        };
        QStringList names;
        for (int i = 0; i < 5000; ++i)
            names << u"t%1"_qs.arg(i);
        view.setTagNames(names);
        QCOMPARE(pills().size(), TagsEditView::pillBatch);
        QVERIFY(pills().contains(u"t4999"_qs) && pills().contains(u"t4950"_qs) && !pills().contains(u"t4949"_qs));
        QVERIFY(view.moreTagsButton());
        QCOMPARE(view.moreTagsButton()->text(), u"+4950 more"_qs);
        view.findChild<QToolButton *>(u"removeTag:t4950"_qs)->click();
        QCOMPARE(removals.takeFirst().at(0).toString(), u"t4950"_qs);

        view.moreTagsButton()->click();
        QCOMPARE(pills().size(), 2 * TagsEditView::pillBatch);
        QCOMPARE(view.moreTagsButton()->text(), u"+4900 more"_qs);
        view.findChild<QToolButton *>(u"removeTag:t4900"_qs)->click();
        QCOMPARE(removals.takeFirst().at(0).toString(), u"t4900"_qs);

        view.setTagNames(names.mid(0, 30));
        QCOMPARE(pills().size(), 30);
        QVERIFY(!view.moreTagsButton());
    }
};

NVL_TEST_MAIN_WITH(QApplication, FormTagsTest)
#include "tst_formtags.moc"
