// The popover's content over a real store: what it shows, clicks on the circles, keys, dates passing, rebuilds.
#include "NvlTest.h"
#include "SharedSettingsFixture.h"
#include "StoreFixture.h"
#include "app/StyleKit.h"
#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "data/UserPreferences.h"
#include "editor/NewReminderTypingCoordinator.h"
#include "popover/CompletionController.h"
#include "popover/CopyShortcutCoordinator.h"
#include "popover/ContentView.h"
#include "popover/PopoverDrawing.h"
#include "popover/ReminderItemView.h"
#include "popover/ReminderListView.h"
#include "popover/ReminderRowContext.h"
#include "popover/SearchBarView.h"
#include "popover/ToolbarView.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

class ContentViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_settings.reset());
        RemindersData::setSmartTypingFeed({});
        m_store = std::make_unique<StoreFixture>();
        m_store->addList(u"work"_qs, "Work");
        m_store->addList(u"home"_qs, "Home");
        // 10 March 2026, 12:00 in Berlin.
        add(u"work"_qs, "report", "Write <b>report</b> & send", "PRIORITY:1|CATEGORIES:Office");
        add(u"work"_qs, "step", "First step", "RELATED-TO:report");
        add(u"work"_qs, "soon", "Call soon", "DUE:20260310T110130Z");
        add(u"home"_qs, "late", "Water plants", "DUE;VALUE=DATE:20260309");
        m_service = std::make_unique<RemindersService>(std::make_unique<EKEventStore>(m_store->root()));
        m_view = std::make_unique<ContentView>(nullptr, nullptr, m_service.get());
        m_view->resize(360, 600);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QSignalSpy loaded(&m_view->remindersData(), &RemindersData::updateFinished);
        QVERIFY(loaded.wait(5000));
        m_view->rebuildNow();
    }

    void cleanup()
    {
        m_view.reset();
        m_service.reset();
        m_store.reset();
    }

    void shouldShowSectionsAndRowsWithAccessibleNames()
    {
        QCOMPARE(m_view->mainContent(), MainContent::lists);
        QStringList rows;
        for (ReminderItemView *row : m_view->listView()->builtRows())
            rows << row->accessibleName().section(u", "_qs, 0, 0);
        // The upcoming section first, then the lists with subtasks under their parent.
        QCOMPARE(rows, (QStringList{u"Water plants"_qs, u"Call soon"_qs, u"Water plants"_qs, u"Call soon"_qs,
                                    u"Write <b>report</b> & send"_qs, u"First step"_qs}));
        ReminderItemView *report = row(u"report"_qs);
        // User text is shown as it is written, never interpreted.
        QCOMPARE(report->titleLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(report->titleLabel()->text(), u"Write <b>report</b> & send"_qs);
        QVERIFY(report->tagsAndLinksSlot());
        QCOMPARE(report->tagsAndLinksSlot()->findChild<TagPill *>()->text(), u"Office"_qs);
        QCOMPARE(row(u"step"_qs)->layout()->contentsMargins().left(), 22);

        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(report);
        QCOMPARE(accessible->role(), QAccessible::ListItem);
        QCOMPARE(accessible->text(QAccessible::Name), u"Write <b>report</b> & send"_qs);
        QAccessibleInterface *circle = QAccessible::queryAccessibleInterface(report->completeButton());
        QCOMPARE(circle->role(), QAccessible::Button);
        QVERIFY(!circle->text(QAccessible::Name).isEmpty());
        QCOMPARE(QAccessible::queryAccessibleInterface(m_view->toolbar()->searchButton())->text(QAccessible::Name),
                 m_view->toolbar()->searchButton()->toolTip());
        // An overdue day is red, a time still ahead is not.
        QCOMPARE(dateColor(u"late"_qs), expiredRed);
        QVERIFY(dateColor(u"soon"_qs) != expiredRed);
    }

    void shouldTurnTheDateRedWhenItsTimePasses()
    {
        ReminderItemView *soon = row(u"soon"_qs);
        m_store->clock().advance(89'000);
        QTest::qWait(20);
        QVERIFY(dateColor(u"soon"_qs) != expiredRed);
        m_store->clock().advance(2'000);
        QTRY_COMPARE(dateColor(u"soon"_qs), expiredRed);
        QCOMPARE(row(u"soon"_qs), soon);
    }

    // The German date line's "Ü" keeps its dots: the line is as tall as its text's ink, accents included.
    void shouldShowTheDateLineWhole()
    {
        add(u"home"_qs, "trip", "Trip", "DUE;VALUE=DATE:20260312");
        UserPreferences::shared().setPreferredLanguage(u"de"_qs);
        QTRY_VERIFY(row(u"trip"_qs) && row(u"trip"_qs)->dateLabel()
                    && row(u"trip"_qs)->dateLabel()->text().startsWith(u"Übermorgen"_qs));
        QTest::qWait(20);
        const QLabel *date = row(u"trip"_qs)->dateLabel();
        const QFontMetrics metrics(date->font());
        const QRect ink = metrics.boundingRect(date->text());
        const int baseline = date->contentsRect().top()
                             + (date->contentsRect().height() - metrics.height()) / 2 + metrics.ascent();
        QVERIFY2(baseline + ink.top() >= 0, qPrintable(QString::number(baseline + ink.top())));
        QVERIFY(date->height() >= date->sizeHint().height());
    }

    void shouldCompleteWithAClickAndDropTheRow()
    {
        UserPreferences::shared().setCompletionAnimationEnabled(false);
        QTest::mouseClick(row(u"report"_qs)->completeButton(), Qt::LeftButton);
        QTRY_VERIFY(!row(u"report"_qs));
        QVERIFY(!row(u"step"_qs));
        QVERIFY(readReminderFile(m_store->root() + u"/work/report.ics"_qs).contains("STATUS:COMPLETED"));
        QVERIFY(readReminderFile(m_store->root() + u"/work/step.ics"_qs).contains("STATUS:COMPLETED"));
    }

    void shouldKeepRowsAndPendingStateAcrossAReload()
    {
        ReminderItemView *report = row(u"report"_qs);
        QTest::mouseClick(row(u"late"_qs)->completeButton(), Qt::LeftButton);
        QVERIFY(m_view->completion().isPending(u"late"_qs));
        // Another reminder changes on disk; the reload keeps the other rows and the waiting completion.
        add(u"home"_qs, "new", "New one");
        m_view->remindersData().update();
        QSignalSpy loaded(&m_view->remindersData(), &RemindersData::updateFinished);
        QVERIFY(loaded.wait(5000));
        m_view->rebuildNow();
        QVERIFY(row(u"new"_qs));
        QCOMPARE(row(u"report"_qs), report);
        QVERIFY(m_view->completion().isPending(u"late"_qs));
        QVERIFY(row(u"late"_qs)->completeButton()->isDrawnFilled());
        // Closing the popover writes it at once.
        m_view->resetOnPopoverClose();
        QVERIFY(!m_view->completion().isPending(u"late"_qs));
        QVERIFY(readReminderFile(m_store->root() + u"/home/late.ics"_qs).contains("STATUS:COMPLETED"));
    }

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
        m_view->rowContext().setEditorOpen(u"report"_qs, true);
        QVERIFY(m_view->popoverOpenState().value());
        press(Qt::Key_B);
        QCOMPARE(typing.pendingKeyEventCount(), 0);
        m_view->rowContext().setEditorOpen(u"report"_qs, false);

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

    void shouldCopyTheHoveredRowWithCtrlC()
    {
        ReminderItemView *report = row(u"report"_qs);
        m_view->rowContext().rowHovered(report->item(), true);
        // Leaving another row keeps this one registered.
        m_view->rowContext().rowHovered(row(u"late"_qs)->item(), false);
        QCOMPARE(m_view->copyCoordinator().hoveredReminderId(), std::optional(u"report"_qs));
        const QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, u"\x03"_qs);
        QVERIFY(m_view->copyCoordinator().handleKeyDown(copy));
        QVERIFY(QGuiApplication::clipboard()->text().contains(u"Write <b>report</b> & send"_qs));
        QVERIFY(report->findChild<QLabel *>(u"copiedNotice"_qs)->isVisible());

        // Not while a row's editor is open.
        QGuiApplication::clipboard()->clear();
        m_view->rowContext().setEditorOpen(u"late"_qs, true);
        QVERIFY(!m_view->copyCoordinator().handleKeyDown(copy));
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    }

    void shouldShowTheEmptyFilterAndNoListViews()
    {
        UserPreferences::shared().setShowUpcomingReminders(false);
        m_view->remindersData().setCalendarIdentifiersFilter({});
        m_view->rebuildNow();
        QCOMPARE(m_view->mainContent(), MainContent::noFilter);
        QVERIFY(m_view->findChild<QWidget *>(u"noFilterSelectedView"_qs)->isVisible());
    }

    void shouldSayWhenACompletionCouldNotBeSaved()
    {
        UserPreferences::shared().setCompletionAnimationEnabled(false);
        // The file is gone from under the program: its save must not look done.
        // Another program (a sync) removed the file since it was read.
        m_store->remove(u"home"_qs, "late");
        QTest::mouseClick(row(u"late"_qs)->completeButton(), Qt::LeftButton);
        QVERIFY(m_view->failureMessage()->isVisible());
        QVERIFY(m_view->failureMessage()->text().contains(u"Water plants"_qs));
        QVERIFY(row(u"late"_qs));
        QVERIFY(!row(u"late"_qs)->completeButton()->isDrawnFilled());
    }

private:
    void add(const QString &list, const QByteArray &uid, const QByteArray &title, const QByteArray &lines = {})
    {
        QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Nuvolet tests//EN\r\nBEGIN:VTODO\r\nUID:" + uid
                          + "\r\nSUMMARY:" + title + "\r\nDTSTAMP:20260101T000000Z\r\n";
        for (const QByteArray &line : lines.split('|'))
            if (!line.isEmpty())
                text += line + "\r\n";
        writeReminderFile(m_store->root(), list, QString::fromLatin1(uid) + u".ics"_qs,
                          text + "END:VTODO\r\nEND:VCALENDAR\r\n");
    }

    // Keys reach the focused control, as the window system delivers them.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : m_view.get(), key, modifiers);
    }

    ReminderItemView *row(const QString &id) const { return m_view->listView()->rowOf(id); }

    QColor dateColor(const QString &id) const
    {
        ReminderItemView *view = row(id);
        return view && view->dateLabel() ? view->dateLabel()->palette().color(QPalette::WindowText) : QColor();
    }

    SharedSettingsFixture m_settings;
    std::unique_ptr<StoreFixture> m_store;
    std::unique_ptr<RemindersService> m_service;
    std::unique_ptr<ContentView> m_view;
};

NVL_TEST_MAIN_WITH(QApplication, ContentViewTest)
#include "tst_contentview.moc"
