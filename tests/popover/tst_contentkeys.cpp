// Where the keys typed over the popover go: into a new reminder, into the search field, and to the popover before
// the desktop has given it the keyboard.
#include "ContentViewFixture.h"
#include "NvlTest.h"
#include "app/StyleKit.h"
#include "editor/NewReminderTypingCoordinator.h"
#include "platform/desktop/Popover.h"
#include "popover/ReminderRowContext.h"
#include "popover/SearchBarView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

class ContentKeysTest : public QObject, private ContentViewFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(reset()); }
    void cleanup() { clear(); }

    void shouldHandPrintableKeysToTheNewReminderAndStepBackOnEscape()
    {
        NewReminderTypingCoordinator &typing = m_view->typingCoordinator();
        m_view->activateWindow();
        press(Qt::Key_A);
        press(Qt::Key_Return);
        press(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(typing.pendingKeyEventCount(), 1);
        QVERIFY(typing.isHandoffActive());
        typing.cancel();

        // A row's editor being open passes every key on.
        m_view->rowContext().setEditorOpen(row(u"report"_qs)->item().rowKey(), true);
        QVERIFY(m_view->popoverOpenState().value());
        press(Qt::Key_B);
        QCOMPARE(typing.pendingKeyEventCount(), 0);
        m_view->rowContext().setEditorOpen(row(u"report"_qs)->item().rowKey(), false);

        // Ctrl+F opens the search; letters go to its field; Escape ends it, then recent, step by step.
        press(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(m_view->remindersData().showingSearch());
        m_view->rebuildNow();
        QTRY_VERIFY(m_view->searchBar()->field()->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), u"plants"_qs);
        QCOMPARE(m_view->remindersData().searchText(), u"plants"_qs);
        QCOMPARE(typing.pendingKeyEventCount(), 0);
        QTRY_VERIFY(m_view->remindersData().searchResults().has_value());
        m_view->rebuildNow();
        QTRY_VERIFY(row(u"late"_qs));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!m_view->remindersData().showingSearch());
        QVERIFY(m_view->remindersData().searchText().isEmpty());
    }

    // Until the desktop gives the popover the keyboard (its window just mapped, not yet painted), keys go to the
    // window of ours under the pointer: the tray icon's. An Escape pressed then closes the popover all the same.
    void shouldTakeKeysForThePopoverBeforeItHasTheKeyboard()
    {
        m_view.reset();
        QWidget trayIcon;   // stands in for the tray icon's window
        trayIcon.setAttribute(Qt::WA_ShowWithoutActivating);
        trayIcon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&trayIcon));
        Popover popover;
        auto *view = new ContentView(nullptr, &popover, m_service.get());
        popover.setContentWidget(view);
        popover.show(QRect(100, 0, 20, 20));
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        QVERIFY(!trayIcon.isActiveWindow());
        QTest::keyClick(&trayIcon, Qt::Key_Escape);
        QVERIFY(!popover.isShown());
    }

    void shouldKeepTypingInTheSearchFieldAfterShowMore()
    {
        for (int i = 0; i < 51; ++i)
            add(u"home"_qs, "seed" + QByteArray::number(i), "Seed packet " + QByteArray::number(i));
        m_view->remindersData().update();
        QSignalSpy loaded(&m_view->remindersData(), &RemindersData::updateFinished);
        QVERIFY(loaded.wait(5000));
        m_view->activateWindow();
        press(Qt::Key_F, Qt::ControlModifier);
        m_view->rebuildNow();
        QLineEdit *field = m_view->searchBar()->field();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, u"seed"_qs);
        QTRY_VERIFY(m_view->remindersData().searchResults() && m_view->remindersData().searchResults()->size() == 51);
        m_view->rebuildNow();
        QWidget *more = nullptr;
        QTRY_VERIFY((m_view->listView()->verticalScrollBar()->setValue(m_view->listView()->verticalScrollBar()->maximum()),
                     more = m_view->findChild<QWidget *>(u"showMoreRemindersButton"_qs)));
        QTest::mouseClick(more->findChild<QPushButton *>(), Qt::LeftButton);
        m_view->rebuildNow();
        QTRY_VERIFY(row(u"seed50"_qs));
        // The next keys, Space included, go on into the field.
        press(Qt::Key_Space);
        QTest::keyClicks(QApplication::focusWidget(), u"pa"_qs);
        QCOMPARE(m_view->remindersData().searchText(), u"seed pa"_qs);
        QVERIFY(field->hasFocus());
        QVERIFY(m_view->remindersData().showingSearch());
    }
};

NVL_TEST_MAIN_WITH(QApplication, ContentKeysTest)
#include "tst_contentkeys.moc"
