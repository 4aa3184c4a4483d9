// What the user does with a row of the popover: hovering it, copying it, its menus, and opening its editor.
#include "ContentViewFixture.h"
#include "NvlTest.h"
#include "data/Localization.h"
#include "data/UserPreferences.h"
#include "editor/ReminderEditModel.h"
#include "popover/CopyShortcutCoordinator.h"
#include "popover/FilterPanel.h"
#include "popover/PopoverDrawing.h"
#include "popover/ReminderExternalLinksView.h"
#include "popover/ReminderRowContext.h"
#include "popover/SearchBarView.h"
#include "popover/ToolbarView.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

class ContentRowActionsTest : public QObject, private ContentViewFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(reset()); }
    void cleanup() { clear(); }

    // handleKeyDown is called directly here, without the window's key path.
    void shouldCopyTheHoveredRowWithCtrlC()
    {
        ReminderItemView *report = row(u"report"_qs);
        // Hovering registers the row with the copy coordinator, which copies the hovered row's
        // reminder.
        m_view->rowContext().rowHovered(report->item(), true, report);
        // Leaving another row keeps this one registered.
        m_view->rowContext().rowHovered(row(u"late"_qs)->item(), false, row(u"late"_qs));
        QCOMPARE(m_view->copyCoordinator().hoveredReminderId(), std::optional(report->item().rowKey()));
        const QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, u"\x03"_qs);
        QVERIFY(m_view->copyCoordinator().handleKeyDown(copy));
        // The title's angle brackets and ampersand come out as written, not as markup or escapes.
        QVERIFY(QGuiApplication::clipboard()->text().contains(u"Write <b>report</b> & send"_qs));
        QVERIFY(report->findChild<QLabel *>(u"copiedNotice"_qs)->isVisible());

        // Not while a row's editor is open.
        QGuiApplication::clipboard()->clear();
        // The open editor is on another row than the hovered one: any open editor keeps Ctrl+C
        // from copying.
        m_view->rowContext().setEditorOpen(row(u"late"_qs)->item().rowKey(), true);
        QVERIFY(!m_view->copyCoordinator().handleKeyDown(copy));
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    }

    // Ctrl+C as the window system delivers it, through the popover's window: the hovered row is copied once, and
    // not while the filter panel or an edit form has the keys.
    void shouldCopyTheHoveredRowOnlyWhenTheListsHaveTheKeys_data()
    {
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("clipboard");
        // The expected clipboard after Ctrl+C; "left alone" means no copy was made, and "Field
        // text" or "report" mean the focused field copied its own selection.
        QTest::newRow("the lists") << QString() << u"Write <b>report</b> & send"_qs;
        QTest::newRow("the filter panel open") << u"filter"_qs << u"left alone"_qs;
        QTest::newRow("text selected in an edit form") << u"edit"_qs << u"Field text"_qs;
        QTest::newRow("a search result") << u"search"_qs << u"Write <b>report</b> & send"_qs;
        QTest::newRow("text selected in the search field") << u"search selection"_qs << u"report"_qs;
    }
    void shouldCopyTheHoveredRowOnlyWhenTheListsHaveTheKeys()
    {
        QFETCH(QString, with);
        QFETCH(QString, clipboard);
        m_view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        // Ctrl+F focuses the search field; the rows are rebuilt once results exist, so the report
        // row can be hovered.
        if (with.startsWith(u"search")) {
            press(Qt::Key_F, Qt::ControlModifier);
            m_view->rebuildNow();
            QTRY_VERIFY(m_view->searchBar()->field()->hasFocus());
            QTest::keyClicks(m_view->searchBar()->field(), u"report"_qs);
            QTRY_VERIFY(m_view->remindersData().searchResults().has_value());
            m_view->rebuildNow();
            QTRY_VERIFY(row(u"report"_qs));
            // With the field's text selected, the field copies its selection and the row is not
            // copied.
            if (with == u"search selection")
                m_view->searchBar()->field()->selectAll();
        }
        ReminderItemView *report = row(u"report"_qs);
        m_view->rowContext().rowHovered(report->item(), true, report);
        // The guard closes the shared filter panel even when a check returns early, so the next
        // test does not start with it open.
        const auto closePanel = qScopeGuard([] { FilterPanelController::shared().close(); });
        if (with == u"filter") {
            QTest::mouseClick(m_view->toolbar()->filterButton(), Qt::LeftButton);
            QVERIFY(FilterPanelController::shared().isVisible());
        } else if (with == u"edit") {
            // As the edit form opens: over the lists, its row's editor open, the title focused.
            auto *field = new QLineEdit(u"Field text"_qs);
            m_view->rowContext().setEditorOpen(row(u"late"_qs)->item().rowKey(), true);
            m_view->showOverlayPage(field);
            field->setFocus();
            field->selectAll();
            QTRY_COMPARE(QApplication::focusWidget(), field);
        }
        // A copy that does not happen leaves this text, which the "filter" row expects.
        QGuiApplication::clipboard()->setText(u"left alone"_qs);
        QSignalSpy copied(&m_view->rowContext(), &ReminderRowContext::copiedNotice);
        // The key goes through the window, as the window system delivers it, not straight to the
        // coordinator.
        QTest::keyClick(m_view->windowHandle(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        // The copied notice comes only when the row itself was copied: from the lists or from a
        // search result.
        QCOMPARE(copied.count(), with.isEmpty() || with == u"search" ? 1 : 0);
    }

    // A row that has nothing to copy says so, and only so.
    void shouldSayNothingToCopyOnlyWhenNothingWasCopied()
    {
        // With every property turned off, copying the row yields nothing.
        QList<CopyPropertyOption> none = CopyPropertyOption::defaultOptions();
        for (CopyPropertyOption &option : none)
            option.isEnabled = false;
        UserPreferences::shared().setCopyPropertyOptions(none);
        m_view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        ReminderItemView *report = row(u"report"_qs);
        m_view->rowContext().rowHovered(report->item(), true, report);
        QSignalSpy copied(&m_view->rowContext(), &ReminderRowContext::copiedNotice);
        QSignalSpy nothing(&m_view->rowContext(), &ReminderRowContext::nothingToCopyNotice);
        QTest::keyClick(m_view->windowHandle(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(nothing.count(), 1);
        QCOMPARE(copied.count(), 0);
        // The same notice label carries the nothing-to-copy text.
        QCOMPARE(report->findChild<QLabel *>(u"copiedNotice"_qs)->text(),
                 nvlLocalized(LocalizedKey::nothingToCopyToastMessage));
    }

    // The "…" shows on the row under the pointer only: not on the other row of the same reminder (in the upcoming
    // section and in its list), nor on a row the pointer left without the row being told.
    void shouldShowTheEllipsisOnTheHoveredRowOnly()
    {
        const auto withEllipsis = [this] {
            QList<ReminderItemView *> rows;
            for (ReminderItemView *row : m_view->listView()->builtRows())
                if (row->ellipsisButton()->isVisible())
                    rows << row;
            return rows;
        };
        // The enter event is sent to the row directly, so no pointer has to move.
        const auto enter = [](QWidget *row) {
            QEnterEvent event(QPointF(5, 5), QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)));
            QApplication::sendEvent(row, &event);
        };
        QList<ReminderItemView *> soon;
        for (ReminderItemView *row : m_view->listView()->builtRows())
            if (row->item().id == u"soon")
                soon << row;
        // "soon" is built twice, once in the upcoming section and once in its list.
        QCOMPARE(soon.size(), 2);
        enter(soon.first());
        // An edit form opens and closes: every row works out again whether it shows its "…".
        m_view->rowContext().setEditorOpen(row(u"report"_qs)->item().rowKey(), true);
        m_view->rowContext().setEditorOpen(row(u"report"_qs)->item().rowKey(), false);
        QCOMPARE(withEllipsis(), QList<ReminderItemView *>{soon.first()});

        // On to the other row of the same reminder, the first one told it was left only then: Ctrl+C still copies.
        enter(soon.last());
        // The first row is told it was left only after the second was entered; that leave must not
        // take the hover from the second row.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(soon.first(), &leave);
        QCOMPARE(withEllipsis(), QList<ReminderItemView *>{soon.last()});
        QCOMPARE(m_view->copyCoordinator().hoveredReminderId(), std::optional(soon.last()->item().rowKey()));

        enter(row(u"report"_qs));
        QCOMPARE(withEllipsis(), QList<ReminderItemView *>{row(u"report"_qs)});
    }

    void shouldShowAndActOnAReminderAsItsFileHoldsIt()
    {
        ReminderItemView *late = row(u"late"_qs);
        // Another program renames it and adds notes, with the same time stamps.
        add(u"home"_qs, "late", "Water the plants", "DUE;VALUE=DATE:20260309|DESCRIPTION:Gate code 4711");
        QSignalSpy loaded(&m_view->remindersData(), &RemindersData::updateFinished);
        // No update() call: the reload comes from the store's change notification.
        QVERIFY(loaded.wait(5000));   // the store's own change notification
        m_view->rebuildNow();
        // The row widget is kept across the reload, only its text changes.
        QCOMPARE(row(u"late"_qs), late);
        QCOMPARE(late->titleLabel()->text(), u"Water the plants"_qs);

        // Renamed again and not reloaded yet: the edit form and copying take the file as it is now.
        add(u"home"_qs, "late", "Water the roses", "DUE;VALUE=DATE:20260309");
        QString edited;
        connect(&m_view->rowContext(), &ReminderRowContext::editRequested, this, [&](const ReminderItem &item) {
            ReminderEditModel::Services services;
            services.service = &m_view->remindersData().service();
            edited = ReminderEditModel(ReminderEditModel::Mode::edit(item.reminder, item.hasChildren), services)
                         .reminder()
                         .title();
        });
        // editRequested runs the connected lambda, which fills edited before requestEdit returns.
        m_view->rowContext().requestEdit(late->item());
        QCOMPARE(edited, u"Water the roses"_qs);
        m_view->rowContext().rowHovered(late->item(), true, late);
        const QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, u"\x03"_qs);
        QVERIFY(m_view->copyCoordinator().handleKeyDown(copy));
        QVERIFY(QGuiApplication::clipboard()->text().contains(u"Water the roses"_qs));
    }

    void shouldSayCopiedWhenTheRowsMenuCopies_data()
    {
        QTest::addColumn<bool>("fromEllipsis");
        QTest::newRow("the … button's menu") << true;
        QTest::newRow("the right-click menu") << false;
    }
    void shouldSayCopiedWhenTheRowsMenuCopies()
    {
        QFETCH(bool, fromEllipsis);
        QGuiApplication::clipboard()->clear();
        ReminderItemView *report = row(u"report"_qs);
        LeavingMenuPresenter menu;
        menu.row = report;
        // The menu entry is chosen by its localized text.
        menu.choose = nvlLocalized(LocalizedKey::copyReminderButton);
        MenuPresenter::setShared(&menu);
        // Entering the row shows its "…" button, which must be visible to be clicked.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(report, &enter);
        QVERIFY(report->ellipsisButton()->isVisible());
        if (fromEllipsis) {
            QTest::mouseClick(report->ellipsisButton(), Qt::LeftButton);
        } else {
            QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), report->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(report, &click);
        }
        // The shared presenter is reset so later tests get the usual one.
        MenuPresenter::setShared(nullptr);
        QVERIFY(QGuiApplication::clipboard()->text().contains(u"Write <b>report</b> & send"_qs));
        QVERIFY(report->findChild<QLabel *>(u"copiedNotice"_qs)->isVisible());
    }

    void shouldOfferNoListForAReminderWithOpenSubtasks_data()
    {
        QTest::addColumn<bool>("search");
        QTest::addColumn<bool>("subtaskDone");
        QTest::addColumn<QString>("copyRow");   // with a copy of it in Home: the list of the row asked
        QTest::addColumn<bool>("offered");
        QTest::newRow("its list, the subtask under it") << false << false << QString() << false;
        QTest::newRow("a search result, no subtask shown") << true << false << QString() << false;
        QTest::newRow("a search result, its subtask completed") << true << true << QString() << true;
        QTest::newRow("a copy in another list, the subtask staying with the other") << false << false << u"home"_qs
                                                                                    << true;
        QTest::newRow("the copy whose row shows the subtask") << false << false << u"work"_qs << false;
    }

    // Its subtasks would stay behind in the old list: a reminder with an open one has no List entry, wherever its row
    // stands; one whose subtasks are all done, or stay with another copy of it, keeps it.
    void shouldOfferNoListForAReminderWithOpenSubtasks()
    {
        QFETCH(bool, search);
        QFETCH(bool, subtaskDone);
        QFETCH(QString, copyRow);
        QFETCH(bool, offered);
        RemindersData &data = m_view->remindersData();
        // Only these rows add a reminder, and each waits for the reload before building rows.
        if (subtaskDone || !copyRow.isEmpty()) {
            if (subtaskDone)
                add(u"work"_qs, "step", "First step", "RELATED-TO:report|STATUS:COMPLETED");
            else
                add(u"home"_qs, "report", "Write report (copy)");
            QSignalSpy loaded(&data, &RemindersData::updateFinished);
            QVERIFY(loaded.wait(5000));
        }
        if (search) {
            data.setShowingSearch(true);
            data.setSearchText(u"report"_qs);
            QTRY_VERIFY(data.searchResults() && data.searchResults()->size() == 1);
        }
        m_view->rebuildNow();
        ReminderItemView *report = row(u"report"_qs);
        // When copyRow names a list, the row of report in that list is the one asked.
        for (ReminderItemView *view : m_view->listView()->builtRows())
            if (view->item().id == u"report" && view->item().reminder->readCalendarIdentifier() == copyRow)
                report = view;
        QVERIFY(report);
        // The row shows the subtask only in its own list: false for a search result and for the
        // copy in Home, true otherwise.
        QCOMPARE(report->item().hasChildren, !search && copyRow != u"home");
        // The presenter records the entries' texts instead of showing the menu.
        struct EntriesPresenter final : MenuPresenter
        {
            void popup(QMenu *menu, const QPoint &) override
            {
                for (QAction *action : menu->actions())
                    shown << action->text();
            }
            QStringList shown;
        } menu;
        MenuPresenter::setShared(&menu);
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), report->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(report, &click);
        MenuPresenter::setShared(nullptr);
        // The due date entry is always offered, which proves the menu was built at all.
        QVERIFY(menu.shown.contains(nvlLocalized(LocalizedKey::changeReminderDueDateMenuOption)));
        QCOMPARE(menu.shown.contains(nvlLocalized(LocalizedKey::changeReminderListMenuOption)), offered);
    }

    void shouldOpenTheEditorFromAClickOnTheTitleOrNotes()
    {
        UserPreferences::shared().setShowNotesInReminderItem(true);
        UserPreferences::shared().setShowExternalLinksInReminderItem(true);
        // The escaped line breaks give the notes three lines, and the link in the title makes the
        // title rich text.
        add(u"home"_qs, "linked", "Read https://example.org/a",
            "DUE;VALUE=DATE:20260312|DESCRIPTION:Less water\\nno sun\\nnot at all");
        m_view->remindersData().update();
        QSignalSpy loaded(&m_view->remindersData(), &RemindersData::updateFinished);
        QVERIFY(loaded.wait(5000));
        m_view->rebuildNow();
        QSignalSpy edits(&m_view->rowContext(), &ReminderRowContext::editRequested);
        QTRY_VERIFY(row(u"linked"_qs));
        ReminderItemView *linked = row(u"linked"_qs);
        QLabel *title = linked->titleLabel();
        // The click lands at x = 3 on the title text, away from the link, so it opens the editor.
        QCOMPARE(title->textFormat(), Qt::RichText);
        QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(3, title->height() / 2));
        QCOMPARE(edits.count(), 1);
        auto *notes = linked->findChild<ElidedLabel *>(u"reminderNotes"_qs);
        QVERIFY(notes);
        // The notes show two of their three lines and end in "…".
        QTRY_COMPARE(notes->text(), u"Less water\nno sun…"_qs);
        QTest::mouseClick(notes, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(edits.count(), 2);
        // A plain text title opens the editor too.
        QTest::mouseClick(row(u"report"_qs)->titleLabel(), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(edits.count(), 3);
        // The links follow the date line.
        auto *links = linked->findChild<ReminderExternalLinksView *>();
        QVERIFY(links);
        // The links sit below the date line, so their y is larger.
        QVERIFY(links->y() > linked->findChild<QWidget *>(u"reminderDateLine"_qs)->y());
    }
};

NVL_TEST_MAIN_WITH(QApplication, ContentRowActionsTest)
#include "tst_contentrowactions.moc"
