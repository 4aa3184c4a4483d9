// Completing from the popover's circles: the row leaves, a click meant for it is not taken by the next one, and
// what waits to be written outlives a reload and belongs to its own file.
#include "ContentViewFixture.h"
#include "NvlTest.h"
#include "data/UserPreferences.h"
#include "popover/CompletionController.h"
#include "popover/CopyShortcutCoordinator.h"

#include <QClipboard>
#include <QLabel>

class ContentCompletionTest : public QObject, private ContentViewFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(reset()); }
    void cleanup() { clear(); }

    void shouldCompleteWithAClickAndDropTheRow()
    {
        UserPreferences::shared().setCompletionAnimationEnabled(false);
        QTest::mouseClick(row(u"report"_qs)->completeButton(), Qt::LeftButton);
        QTRY_VERIFY(!row(u"report"_qs));
        QVERIFY(!row(u"step"_qs));
        QVERIFY(readReminderFile(m_store->root() + u"/work/report.ics"_qs).contains("STATUS:COMPLETED"));
        QVERIFY(readReminderFile(m_store->root() + u"/work/step.ics"_qs).contains("STATUS:COMPLETED"));
    }

    // The clicked row leaves and the next circle slides under the pointer, which stays put: a second click there in
    // the next half second was meant for the row that left. After it, the circle completes its own reminder.
    void shouldNotCompleteTheReminderThatSlidUnderTheStillPointer()
    {
        UserPreferences::shared().setCompletionAnimationEnabled(false);
        const QWidget *circle = row(u"late"_qs)->completeButton();
        const QPoint place = circle->mapTo(m_view.get(), circle->rect().center());
        QCursor::setPos(m_view->mapToGlobal(place));
        QTest::mouseClick(m_view->windowHandle(), Qt::LeftButton, {}, place);
        QTRY_VERIFY(!row(u"late"_qs));
        circle = row(u"soon"_qs)->completeButton();
        QCOMPARE(circle->mapTo(m_view.get(), circle->rect().center()), place);
        const QString soon = m_store->root() + u"/work/soon.ics"_qs;
        QTest::mouseClick(m_view->windowHandle(), Qt::LeftButton, {}, place);
        QVERIFY(!readReminderFile(soon).contains("STATUS:COMPLETED"));

        m_store->clock().advance(CompletionController::movedCircleGuardMilliseconds);
        QTest::mouseClick(m_view->windowHandle(), Qt::LeftButton, {}, place);
        QVERIFY(readReminderFile(soon).contains("STATUS:COMPLETED"));
    }

    void shouldShowAnEmptyCircleForAReminderAnotherProgramReopened_data()
    {
        QTest::addColumn<bool>("animation");
        QTest::newRow("after the delay") << true;
        QTest::newRow("at once") << false;
    }

    // Another program writes a reminder completed here back open (a sync, a copy of the old file): its row comes
    // back with an empty circle, and one click completes it.
    void shouldShowAnEmptyCircleForAReminderAnotherProgramReopened()
    {
        QFETCH(bool, animation);
        UserPreferences::shared().setCompletionAnimationEnabled(animation);
        const QString path = m_store->root() + u"/home/late.ics"_qs;
        const QByteArray open = readReminderFile(path);
        const auto reload = [this] {
            QSignalSpy loaded(&m_view->remindersData(), &RemindersData::updateFinished);
            m_view->remindersData().update();
            QVERIFY(loaded.wait(5000));
            m_view->rebuildNow();
        };
        const auto complete = [&] {
            QTest::mouseClick(row(u"late"_qs)->completeButton(), Qt::LeftButton);
            m_store->clock().advance(CompletionController::delayMilliseconds);
            QTRY_VERIFY(readReminderFile(path).contains("STATUS:COMPLETED"));
        };
        complete();
        reload();
        QVERIFY(!row(u"late"_qs));

        replaceReminderFile(m_store->root(), u"home"_qs, u"late.ics"_qs, open);
        reload();
        QVERIFY(row(u"late"_qs));
        QVERIFY(!row(u"late"_qs)->completeButton()->isDrawnFilled());
        complete();
    }

    void shouldKeepRowsAndPendingStateAcrossAReload()
    {
        ReminderItemView *report = row(u"report"_qs);
        const QString late = row(u"late"_qs)->item().rowKey();
        QTest::mouseClick(row(u"late"_qs)->completeButton(), Qt::LeftButton);
        QVERIFY(m_view->completion().isPending(late));
        // Another reminder changes on disk; the reload keeps the other rows and the waiting completion.
        add(u"home"_qs, "new", "New one");
        m_view->remindersData().update();
        QSignalSpy loaded(&m_view->remindersData(), &RemindersData::updateFinished);
        QVERIFY(loaded.wait(5000));
        m_view->rebuildNow();
        QVERIFY(row(u"new"_qs));
        QCOMPARE(row(u"report"_qs), report);
        QVERIFY(m_view->completion().isPending(late));
        QVERIFY(row(u"late"_qs)->completeButton()->isDrawnFilled());
        // Closing the popover writes it at once.
        m_view->resetOnPopoverClose();
        QVERIFY(!m_view->completion().isPending(late));
        QVERIFY(readReminderFile(m_store->root() + u"/home/late.ics"_qs).contains("STATUS:COMPLETED"));
    }

    // One UID in two files: what a sync leaves of a reminder moved to another list while another client changed it.
    // Each file is a row of its own: searching it and stepping back leaves no row drawn over the list, and the
    // hover, the copied notice and a waiting completion belong to the row they happened on.
    void shouldTellApartTwoFilesOfOneReminder()
    {
        add(u"work"_qs, "twin", "Twin at work", "DUE;VALUE=DATE:20260309");
        add(u"home"_qs, "twin", "Twin at home", "DUE;VALUE=DATE:20260309");
        m_view->remindersData().update();
        QSignalSpy loaded(&m_view->remindersData(), &RemindersData::updateFinished);
        QVERIFY(loaded.wait(5000));
        m_view->rebuildNow();
        const auto drawnRows = [this] {
            QList<ReminderItemView *> drawn;
            for (ReminderItemView *view : m_view->listView()->widget()->findChildren<ReminderItemView *>())
                if (view->isVisible())
                    drawn << view;
            return drawn;
        };
        // Upcoming and their two lists.
        QCOMPARE(twins().size(), 4);
        for (int round = 0; round < 2; ++round) {
            m_view->remindersData().setShowingSearch(true);
            m_view->remindersData().setSearchText(u"twin"_qs);
            QTRY_COMPARE(m_view->remindersData().searchResults().value_or(QList<ReminderItem>()).size(), 2);
            m_view->rebuildNow();
            QCOMPARE(twins().size(), 2);
            QCOMPARE(drawnRows().size(), m_view->listView()->builtRows().size());
            m_view->remindersData().setShowingSearch(false);
            m_view->rebuildNow();
            QTRY_COMPARE(drawnRows().size(), m_view->listView()->builtRows().size());
        }

        const QList<ReminderItemView *> rows = twins();
        ReminderItemView *first = rows.at(0);
        ReminderItemView *other = nullptr;
        for (ReminderItemView *view : rows)
            if (view->item().reminder->title() != first->item().reminder->title())
                other = view;
        QVERIFY(other);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(first, &enter);
        QVERIFY(first->ellipsisButton()->isVisible());
        QVERIFY(!other->ellipsisButton()->isVisible());
        const QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, u"\x03"_qs);
        QVERIFY(m_view->copyCoordinator().handleKeyDown(copy));
        QCOMPARE(QGuiApplication::clipboard()->text().contains(u"Twin at work"_qs),
                 first->item().reminder->title() == u"Twin at work"_qs);
        QVERIFY(first->findChild<QLabel *>(u"copiedNotice"_qs)->isVisible());
        QVERIFY(!other->findChild<QLabel *>(u"copiedNotice"_qs)->isVisible());

        UserPreferences::shared().setCompletionAnimationEnabled(true);
        QTest::mouseClick(first->completeButton(), Qt::LeftButton);
        QVERIFY(first->completeButton()->isDrawnFilled());
        QVERIFY(!other->completeButton()->isDrawnFilled());
        m_view->resetOnPopoverClose();
        const QString written = first->item().reminder->title() == u"Twin at work"_qs ? u"work"_qs : u"home"_qs;
        const QString left = written == u"work"_qs ? u"home"_qs : u"work"_qs;
        QVERIFY(readReminderFile(m_store->root() + u'/' + written + u"/twin.ics"_qs).contains("STATUS:COMPLETED"));
        QVERIFY(!readReminderFile(m_store->root() + u'/' + left + u"/twin.ics"_qs).contains("STATUS:COMPLETED"));
    }

private:
    QList<ReminderItemView *> twins() const
    {
        QList<ReminderItemView *> rows;
        for (ReminderItemView *view : m_view->listView()->builtRows())
            if (view->item().id == u"twin"_qs)
                rows << view;
        return rows;
    }
};

NVL_TEST_MAIN_WITH(QApplication, ContentCompletionTest)
#include "tst_contentcompletion.moc"
