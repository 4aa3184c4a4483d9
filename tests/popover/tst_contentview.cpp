// The popover's content over a real store: what it shows, clicks on the circles, keys, dates passing, rebuilds.
#include "NvlTest.h"
#include "SharedSettingsFixture.h"
#include "StoreFixture.h"
#include "app/PopoverResizeHandle.h"
#include "app/StyleKit.h"
#include "data/Localization.h"
#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "data/UserPreferences.h"
#include "editor/NewReminderTypingCoordinator.h"
#include "editor/ReminderEditModel.h"
#include "popover/CompletionController.h"
#include "popover/CopyShortcutCoordinator.h"
#include "popover/EmptyStateViews.h"
#include "popover/FilterPanel.h"
#include "popover/ContentView.h"
#include "popover/PopoverDrawing.h"
#include "popover/ReminderExternalLinksView.h"
#include "popover/ReminderItemView.h"
#include "popover/ReminderListView.h"
#include "popover/ReminderRowContext.h"
#include "popover/SearchBarView.h"
#include "popover/ToolbarView.h"
#include "platform/desktop/AlertPresenter.h"
#include "platform/desktop/MenuPresenter.h"
#include "platform/desktop/Popover.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QScrollBar>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A real menu takes the pointer: the row under it is left before the chosen entry runs.
class LeavingMenuPresenter final : public MenuPresenter
{
public:
    void popup(QMenu *menu, const QPoint &) override
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(row, &leave);
        for (QAction *action : menu->actions())
            if (action->text() == choose)
                action->trigger();
    }
    QWidget *row = nullptr;
    QString choose;
};

// How far the most different pixel of a part of an image stands from the background, in lightness (0 to 255).
int inkStrength(const QImage &image, const QRect &part, const QColor &background)
{
    int strongest = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            strongest = std::max(strongest, std::abs(image.pixelColor(x, y).lightness() - background.lightness()));
    return strongest;
}

} // namespace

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
        // The pointer rests away from the rows, whatever a test before left under it.
        QCursor::setPos(0, 0);
        showView();
    }

    void cleanup()
    {
        m_view.reset();
        m_service.reset();
        m_store.reset();
    }

    // A store folder gone (a drive unmounted) fills the popover with which folder and what is wrong, not with "no
    // reminder lists"; when it is back, the open popover shows the lists again on its own.
    void shouldSayWhyTheStoreCannotBeUsed()
    {
        const QString root = m_store->root();
        QSignalSpy reloads(&m_view->remindersData(), &RemindersData::updateFinished);
        QVERIFY(QDir().rename(root, root + u".away"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(m_view->mainContent(), MainContent::storeProblem, 5000);
        QTRY_COMPARE(reloads.count(), 1);
        auto *problem = m_view->findChild<StoreProblemView *>();
        QVERIFY(problem && problem->isVisible());
        QVERIFY2(problem->message().contains(root), qPrintable(problem->message()));
        QVERIFY(!m_view->findChild<QWidget *>(u"noReminderListsView"_qs)->isVisible());

        QVERIFY(QDir().rename(root + u".away"_qs, root));
        QTRY_COMPARE_WITH_TIMEOUT(m_view->mainContent(), MainContent::lists, 5000);
        QVERIFY(!problem->isVisible());
        QTRY_VERIFY(row(u"late"_qs));
    }

    // A list whose only reminder cannot be read names the file and why, in place of "All reminders completed".
    void shouldNameTheFilesAListCannotRead_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        const QByteArray one = "BEGIN:VTODO\r\nUID:late\r\nSUMMARY:Water plants\r\nEND:VTODO\r\n";
        const QByteArray two = "BEGIN:VTODO\r\nUID:feed\r\nSUMMARY:Feed the cat\r\nEND:VTODO\r\n";
        QTest::newRow("two reminders") << "BEGIN:VCALENDAR\r\n" + one + two + "END:VCALENDAR\r\n"
                                       << u"late.ics holds more than one reminder."_qs;
        QTest::newRow("over 1 MiB") << "BEGIN:VCALENDAR\r\n" + one + "X-PAD:" + QByteArray(1100000, 'x')
                                           + "\r\nEND:VCALENDAR\r\n"
                                    << u"late.ics is larger than 1 MiB."_qs;
        QTest::newRow("not iCalendar") << QByteArray("BEGIN:VCALENDAR\r\nnot a content line\r\n")
                                       << u"late.ics is not a valid iCalendar file."_qs;
    }
    void shouldNameTheFilesAListCannotRead()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        UserPreferences::shared().setShowUpcomingReminders(false);
        QSignalSpy reloads(&m_view->remindersData(), &RemindersData::updateFinished);
        replaceReminderFile(m_store->root(), u"home"_qs, u"late.ics"_qs, content);
        QVERIFY(reloads.wait(5000));
        m_view->rebuildNow();
        QVERIFY(!row(u"late"_qs));
        QStringList notes;
        for (const QWidget *note : m_view->findChildren<QWidget *>(u"listProblemView"_qs))
            if (note->isVisible())
                notes << note->accessibleName().remove(QChar(0x2068)).remove(QChar(0x2069));   // the name's isolation
        const QString expected = u"1 reminder could not be read:\n"_qs + reason;
        QCOMPARE(notes, QStringList{expected});
        for (const NoReminderItemsView *empty : m_view->findChildren<NoReminderItemsView *>())
            QVERIFY(!empty->isVisible());
    }

    // More files than the note names: the line that counts them shows them all, and again only the first few; a
    // reload keeps the note as the user left it.
    void shouldShowEveryFileAListCannotRead()
    {
        UserPreferences::shared().setShowUpcomingReminders(false);
        QSignalSpy reloads(&m_view->remindersData(), &RemindersData::updateFinished);
        for (int i = 1; i <= 5; ++i)
            replaceReminderFile(m_store->root(), u"home"_qs, u"bad%1.ics"_qs.arg(i), "not iCalendar");
        QVERIFY(reloads.wait(5000));
        m_view->rebuildNow();
        const auto note = [this] {
            const QList<ListProblemView *> notes = m_view->findChildren<ListProblemView *>();
            for (ListProblemView *shown : notes)
                if (shown->isVisible() && shown->accessibleName().contains(u"bad"_qs))
                    return shown;
            return static_cast<ListProblemView *>(nullptr);
        };
        const auto named = [&note] {
            const QString text = note()->findChild<QLabel *>(u"listProblemMessage"_qs)->text();
            int count = 0;
            for (int i = 1; i <= 5; ++i)
                count += text.contains(u"bad%1.ics"_qs.arg(i)) ? 1 : 0;
            return count;
        };
        QVERIFY(note());
        QCOMPARE(named(), 3);
        auto *more = note()->findChild<QPushButton *>(u"unreadableFilesMoreButton"_qs);
        QVERIFY(more && more->isVisible());
        QCOMPARE(more->text(), u"and 2 more files."_qs);
        // The names and the button take the note's width, from its left.
        QTRY_VERIFY(note()->findChild<QLabel *>(u"listProblemMessage"_qs)->width() > note()->width() * 3 / 4);
        QCOMPARE(more->x(), note()->findChild<QLabel *>(u"listProblemMessage"_qs)->x());
        const int shortHeight = note()->height();

        QTest::mouseClick(more, Qt::LeftButton);
        QCOMPARE(named(), 5);
        QCOMPARE(more->text(), nvlLocalized(LocalizedKey::unreadableRemindersShowFewerButton));
        // The list makes room for the longer note: the row under it moves down.
        QTRY_VERIFY(note()->height() > shortHeight);
        QTRY_VERIFY(row(u"late"_qs)->y() >= note()->y() + note()->height());

        add(u"work"_qs, "new", "Something new");
        QVERIFY(reloads.wait(5000));
        m_view->rebuildNow();
        QCOMPARE(named(), 5);
        QTest::mouseClick(note()->findChild<QPushButton *>(u"unreadableFilesMoreButton"_qs), Qt::LeftButton);
        QCOMPARE(named(), 3);
    }

    // A search result with notes and links is laid out as the same reminder's row in its list: its chips follow its
    // notes at the same distance.
    void shouldLayOutASearchResultAsItsRow()
    {
        UserPreferences &preferences = UserPreferences::shared();
        preferences.setShowUpcomingReminders(false);
        preferences.setShowNotesInReminderItem(true);
        preferences.setShowExternalLinksInReminderItem(true);
        add(u"home"_qs, "beds", "Plan the vegetable beds",
            "URL:https://seeds.example.org/|DESCRIPTION:Carrots by the fence\\, beans along the path");
        QSignalSpy loaded(&m_view->remindersData(), &RemindersData::updateFinished);
        QVERIFY(loaded.wait(5000));
        m_view->rebuildNow();
        const auto gapAboveChips = [this]() -> int {
            ReminderItemView *beds = row(u"beds"_qs);
            if (!beds)
                return -1000;
            const QWidget *notes = beds->findChild<QWidget *>(u"reminderNotes"_qs);
            const QWidget *chip = beds->findChild<ExternalLinkChip *>();
            if (!notes || !chip || !chip->isVisible())
                return -1000;
            return chip->mapTo(beds, QPoint(0, 0)).y() - notes->mapTo(beds, QPoint(0, notes->height())).y();
        };
        QTRY_VERIFY(gapAboveChips() > -1000);
        const int inList = gapAboveChips();
        QVERIFY2(inList >= 0 && inList < 12, qPrintable(QString::number(inList)));

        m_view->activateWindow();
        press(Qt::Key_F, Qt::ControlModifier);
        m_view->rebuildNow();
        QTRY_VERIFY(m_view->searchBar()->field()->hasFocus());
        QTest::keyClicks(m_view->searchBar()->field(), u"vegetable"_qs);
        QTRY_VERIFY(m_view->remindersData().searchResults() && m_view->remindersData().searchResults()->size() == 1);
        m_view->rebuildNow();
        QTRY_VERIFY(gapAboveChips() > -1000);
        QApplication::processEvents();
        QCOMPARE(gapAboveChips(), inList);
        // However much room the list has below its one row, the row takes only what it needs.
        const ReminderItemView *result = row(u"beds"_qs);
        QCOMPARE(result->height(), result->heightForWidth(result->width()));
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
        QCoreApplication::processEvents();   // what is due at this time has happened
        QVERIFY(dateColor(u"soon"_qs) != expiredRed);
        m_store->clock().advance(1'000); // the very moment it falls due
        QTRY_COMPARE(dateColor(u"soon"_qs), expiredRed);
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
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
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

    void shouldShowAListColouredLikeTheBackground_data()
    {
        QTest::addColumn<QByteArray>("color");
        QTest::addColumn<NvlColorScheme>("scheme");
        QTest::newRow("the light background's own") << QByteArray("#F4F1FA") << NvlColorScheme::light;
        QTest::newRow("the dark background's own") << QByteArray("#26232E") << NvlColorScheme::dark;
        QTest::newRow("see-through") << QByteArray("#FFFFFF00") << NvlColorScheme::light;
    }
    // A list coloured like the popover's background, or see-through, still shows its heading and its rows' circles.
    void shouldShowAListColouredLikeTheBackground()
    {
        QFETCH(QByteArray, color);
        QFETCH(NvlColorScheme, scheme);
        UserPreferences::shared().setNvlColorScheme(scheme);
        const auto restore = qScopeGuard([] { applyAppearance(NvlColorScheme::light); });
        m_view.reset();
        QFile file(m_store->root() + u"/home/color"_qs);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(color) > 0);
        file.close();
        showView();
        QApplication::processEvents();

        const QImage shot = m_view->grab().toImage();
        const QColor background = shot.pixelColor(1, shot.height() - 1);
        const auto placeOf = [this](const QWidget *widget) {
            return QRect(widget->mapTo(m_view.get(), QPoint(0, 0)), widget->size());
        };
        const CalendarTitle *heading = nullptr;
        for (const CalendarTitle *title : m_view->findChildren<CalendarTitle *>())
            if (title->accessibleName() == u"Home")
                heading = title;
        QVERIFY(heading);
        const int headingInk = inkStrength(shot, placeOf(heading), background);
        const int circleInk = inkStrength(shot, placeOf(row(u"late"_qs)->completeButton()), background);
        QVERIFY2(headingInk > 50 && circleInk > 50, qPrintable(u"heading %1, circle %2"_qs.arg(headingInk).arg(circleInk)));
    }

    // Another program recolours a list (a sync of the lists' names and colours): the rows shown take the new colour in
    // their circles and priority marks, as the heading does, though their own files did not change.
    void shouldRecolourTheRowsWithTheirList()
    {
        const auto redPixels = [](QWidget *widget) {
            const QImage image = widget->grab().toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (const QColor c = image.pixelColor(x, y); c.red() > 200 && c.green() < 70 && c.blue() < 70)
                        ++count;
            return count;
        };
        ReminderItemView *report = row(u"report"_qs);   // priority high, so its mark is drawn in the list's colour
        QCOMPARE(redPixels(report), 0);
        QFile file(m_store->root() + u"/work/color"_qs);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("#FF0000") > 0);
        file.close();
        QTRY_VERIFY_WITH_TIMEOUT(redPixels(row(u"report"_qs)->completeButton()) > 10, 5000);
        QCOMPARE(row(u"report"_qs), report);   // the same row, drawn anew
        // The priority mark too, once its new label is shown (a label added to a shown row appears on the next turn).
        QTRY_VERIFY(redPixels(report) > redPixels(report->completeButton()) + 10);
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

    void shouldCopyTheHoveredRowWithCtrlC()
    {
        ReminderItemView *report = row(u"report"_qs);
        m_view->rowContext().rowHovered(report->item(), true, report);
        // Leaving another row keeps this one registered.
        m_view->rowContext().rowHovered(row(u"late"_qs)->item(), false, row(u"late"_qs));
        QCOMPARE(m_view->copyCoordinator().hoveredReminderId(), std::optional(report->item().rowKey()));
        const QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, u"\x03"_qs);
        QVERIFY(m_view->copyCoordinator().handleKeyDown(copy));
        QVERIFY(QGuiApplication::clipboard()->text().contains(u"Write <b>report</b> & send"_qs));
        QVERIFY(report->findChild<QLabel *>(u"copiedNotice"_qs)->isVisible());

        // Not while a row's editor is open.
        QGuiApplication::clipboard()->clear();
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
        if (with.startsWith(u"search")) {
            press(Qt::Key_F, Qt::ControlModifier);
            m_view->rebuildNow();
            QTRY_VERIFY(m_view->searchBar()->field()->hasFocus());
            QTest::keyClicks(m_view->searchBar()->field(), u"report"_qs);
            QTRY_VERIFY(m_view->remindersData().searchResults().has_value());
            m_view->rebuildNow();
            QTRY_VERIFY(row(u"report"_qs));
            if (with == u"search selection")
                m_view->searchBar()->field()->selectAll();
        }
        ReminderItemView *report = row(u"report"_qs);
        m_view->rowContext().rowHovered(report->item(), true, report);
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
        QGuiApplication::clipboard()->setText(u"left alone"_qs);
        QSignalSpy copied(&m_view->rowContext(), &ReminderRowContext::copiedNotice);
        QTest::keyClick(m_view->windowHandle(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        QCOMPARE(copied.count(), with.isEmpty() || with == u"search" ? 1 : 0);
    }

    // A row that has nothing to copy says so, and only so.
    void shouldSayNothingToCopyOnlyWhenNothingWasCopied()
    {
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
        const auto enter = [](QWidget *row) {
            QEnterEvent event(QPointF(5, 5), QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)));
            QApplication::sendEvent(row, &event);
        };
        QList<ReminderItemView *> soon;
        for (ReminderItemView *row : m_view->listView()->builtRows())
            if (row->item().id == u"soon")
                soon << row;
        QCOMPARE(soon.size(), 2);
        enter(soon.first());
        // An edit form opens and closes: every row works out again whether it shows its "…".
        m_view->rowContext().setEditorOpen(row(u"report"_qs)->item().rowKey(), true);
        m_view->rowContext().setEditorOpen(row(u"report"_qs)->item().rowKey(), false);
        QCOMPARE(withEllipsis(), QList<ReminderItemView *>{soon.first()});

        // On to the other row of the same reminder, the first one told it was left only then: Ctrl+C still copies.
        enter(soon.last());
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
        QVERIFY(loaded.wait(5000));   // the store's own change notification
        m_view->rebuildNow();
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
        menu.choose = nvlLocalized(LocalizedKey::copyReminderButton);
        MenuPresenter::setShared(&menu);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(report, &enter);
        QVERIFY(report->ellipsisButton()->isVisible());
        if (fromEllipsis) {
            QTest::mouseClick(report->ellipsisButton(), Qt::LeftButton);
        } else {
            QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), report->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(report, &click);
        }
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
        for (ReminderItemView *view : m_view->listView()->builtRows())
            if (view->item().id == u"report" && view->item().reminder->readCalendarIdentifier() == copyRow)
                report = view;
        QVERIFY(report);
        QCOMPARE(report->item().hasChildren, !search && copyRow != u"home");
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
        QVERIFY(menu.shown.contains(nvlLocalized(LocalizedKey::changeReminderDueDateMenuOption)));
        QCOMPARE(menu.shown.contains(nvlLocalized(LocalizedKey::changeReminderListMenuOption)), offered);
    }

    void shouldOpenTheEditorFromAClickOnTheTitleOrNotes()
    {
        UserPreferences::shared().setShowNotesInReminderItem(true);
        UserPreferences::shared().setShowExternalLinksInReminderItem(true);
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
        QCOMPARE(title->textFormat(), Qt::RichText);
        QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(3, title->height() / 2));
        QCOMPARE(edits.count(), 1);
        auto *notes = linked->findChild<ElidedLabel *>(u"reminderNotes"_qs);
        QVERIFY(notes);
        QTRY_COMPARE(notes->text(), u"Less water\nno sun…"_qs);
        QTest::mouseClick(notes, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(edits.count(), 2);
        QTest::mouseClick(row(u"report"_qs)->titleLabel(), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(edits.count(), 3);
        // The links follow the date line.
        auto *links = linked->findChild<ReminderExternalLinksView *>();
        QVERIFY(links);
        QVERIFY(links->y() > linked->findChild<QWidget *>(u"reminderDateLine"_qs)->y());
    }

    void shouldKeepThePageClearOfTheResizeHandle_data()
    {
        QTest::addColumn<Qt::Corner>("corner");
        QTest::newRow("bottom left, under a tray at the top right") << Qt::BottomLeftCorner;
        QTest::newRow("bottom right") << Qt::BottomRightCorner;
        QTest::newRow("top left, over a tray at the bottom right") << Qt::TopLeftCorner;
        QTest::newRow("top right") << Qt::TopRightCorner;
    }
    void shouldKeepThePageClearOfTheResizeHandle()
    {
        QFETCH(Qt::Corner, corner);
        Popover popover;
        ContentView view(nullptr, &popover, m_service.get());
        view.resize(300, 460);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        Q_EMIT popover.resizeCornerChanged(corner);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect handle = view.findChild<PopoverResizeHandle *>()->geometry();
        const auto placeOf = [&view](const QWidget *widget) {
            return QRect(widget->mapTo(&view, QPoint(0, 0)), widget->size());
        };
        QVERIFY(!placeOf(view.listView()->viewport()).intersects(handle));
        view.failureMessage()->setText(u"“Water plants” could not be saved and was left as it was."_qs);
        view.failureMessage()->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QVERIFY(!placeOf(view.failureMessage()).intersects(handle));
        for (const QAbstractButton *button : view.toolbar()->findChildren<QAbstractButton *>())
            if (button->isVisible())
                QVERIFY2(!placeOf(button).intersects(handle), qPrintable(button->accessibleName()));
    }

    // A form shown over the lists and closed again (create or edit) leaves the handle on top: it still takes drags.
    void shouldResizeFromTheHandleAfterAFormWasShown()
    {
        Popover popover;
        popover.setContentSize({300, 460});
        ContentView view(nullptr, &popover, m_service.get());
        view.resize(300, 460);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QWidget page;
        view.showOverlayPage(&page);
        view.hideOverlayPage(&page);
        const QPoint grip = view.findChild<PopoverResizeHandle *>()->geometry().center();
        QTest::mousePress(view.windowHandle(), Qt::LeftButton, {}, grip);
        QTest::mouseMove(view.windowHandle(), grip + QPoint(40, 30));
        QTest::mouseRelease(view.windowHandle(), Qt::LeftButton, {}, grip + QPoint(40, 30));
        QCOMPARE(popover.contentSize(), QSize(340, 490));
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

    // Results that follow another program's change keep the page the user is on; a new query starts at the first.
    void shouldKeepTheSearchPageWhenTheStoreChanges()
    {
        for (int i = 0; i < 60; ++i)
            add(u"home"_qs, "seed" + QByteArray::number(i), "Seed packet " + QByteArray::number(i));
        RemindersData &data = m_view->remindersData();
        QSignalSpy loaded(&data, &RemindersData::updateFinished);
        data.update();
        QVERIFY(loaded.wait(5000));
        data.setShowingSearch(true);
        data.setSearchText(u"seed"_qs);
        QTRY_VERIFY(data.searchResults() && data.searchResults()->size() == 60);
        m_view->rebuildNow();
        QCOMPARE(shownRows(), 50);
        QTest::mouseClick(showMoreButton(), Qt::LeftButton);
        m_view->rebuildNow();
        QCOMPARE(shownRows(), 60);

        add(u"home"_qs, "seed3", "Seed packet three, sown");
        m_store->remove(u"home"_qs, "seed5");
        QTRY_VERIFY(data.searchResults()->size() == 59);
        m_view->rebuildNow();
        QCOMPARE(shownRows(), 59);
        QVERIFY(!showMoreButton());
        QCOMPARE(data.searchText(), u"seed"_qs);
        const auto seed3 = std::find_if(m_view->listView()->entries().cbegin(), m_view->listView()->entries().cend(),
                                        [](const ListEntry &e) { return e.item && e.item->id == u"seed3"; });
        QCOMPARE(seed3->item->reminder->title(), u"Seed packet three, sown"_qs);

        data.setSearchText(u"e"_qs);
        QTRY_VERIFY(data.searchResults()->size() > 60);
        QTRY_COMPARE(shownRows(), 50);
    }

    // The recent reminders follow a change of the store on the page the user is on; opening them again starts on
    // the first page.
    void shouldKeepTheRecentPageWhenTheStoreChanges()
    {
        const QByteArray changed =
            "LAST-MODIFIED:" + QDateTime::currentDateTimeUtc().addDays(-1).toString(u"yyyyMMdd'T'HHmmss'Z'"_qs).toLatin1();
        for (int i = 0; i < 60; ++i)
            add(u"home"_qs, "seed" + QByteArray::number(i), "Seed packet " + QByteArray::number(i), changed);
        RemindersData &data = m_view->remindersData();
        QSignalSpy loaded(&data, &RemindersData::updateFinished);
        data.update();
        QVERIFY(loaded.wait(5000));
        data.setShowingRecentReminders(true);
        QTRY_VERIFY(data.recentReminders() && data.recentReminders()->size() == 64);   // with the four of every test
        m_view->rebuildNow();
        QCOMPARE(shownRows(), 50);
        QTest::mouseClick(showMoreButton(), Qt::LeftButton);
        m_view->rebuildNow();
        QCOMPARE(shownRows(), 64);

        add(u"home"_qs, "seed3", "Seed packet three, sown", changed);
        m_store->remove(u"home"_qs, "seed5");
        QTRY_VERIFY(data.recentReminders()->size() == 63);
        m_view->rebuildNow();
        QCOMPARE(shownRows(), 63);
        QVERIFY(!showMoreButton());

        data.setShowingRecentReminders(false);
        data.setShowingRecentReminders(true);
        QTRY_VERIFY(data.recentReminders() && data.recentReminders()->size() == 63);
        QTRY_COMPARE(shownRows(), 50);
    }

    // A subtask whose parent another program deleted is drawn as a top-level row, not under the row above it.
    void shouldDrawASubtaskWithoutItsParentAtTheTop()
    {
        QCOMPARE(row(u"step"_qs)->layout()->contentsMargins().left(), 22);
        QSignalSpy loaded(&m_view->remindersData(), &RemindersData::updateFinished);
        m_store->remove(u"work"_qs, "report");
        QVERIFY(loaded.wait(5000));
        m_view->rebuildNow();
        QVERIFY(!row(u"report"_qs));
        QVERIFY(!row(u"step"_qs)->model().isChild);
        QCOMPARE(row(u"step"_qs)->layout()->contentsMargins().left(), 0);
    }

    void shouldShowTheEmptyFilterAndNoListViews()
    {
        UserPreferences::shared().setShowUpcomingReminders(false);
        m_view->remindersData().setCalendarIdentifiersFilter({});
        m_view->rebuildNow();
        QCOMPARE(m_view->mainContent(), MainContent::noFilter);
        QVERIFY(m_view->findChild<QWidget *>(u"noFilterSelectedView"_qs)->isVisible());
    }

    // An empty store tells how a list is made; a folder that no program here can show is named instead.
    void shouldTellHowAListIsMadeAndWhereWhenTheFolderCannotBeOpened()
    {
        removeEveryList();
        if (QTest::currentTestFailed())
            return;
        auto *empty = m_view->findChild<QWidget *>(u"noReminderListsView"_qs);
        QVERIFY(empty->isVisible());
        QStringList texts;
        for (const QLabel *label : empty->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY2(texts.join(u' ').contains(u"displayname"_qs), qPrintable(texts.join(u" | "_qs)));

        // The test platform opens no folder, like a desktop without a file manager.
        auto *failed = empty->findChild<QLabel *>(u"openRemindersFolderFailedMessage"_qs);
        QVERIFY(failed && failed->isHidden());
        QTest::mouseClick(empty->findChild<QPushButton *>(u"openRemindersFolderButton"_qs), Qt::LeftButton);
        QVERIFY(failed->isVisible());
        QVERIFY2(failed->text().contains(QDir::toNativeSeparators(m_store->root())), qPrintable(failed->text()));
        QCOMPARE(QAccessible::queryAccessibleInterface(failed)->text(QAccessible::Name), failed->text());
    }

    // Typing over a store without lists, or Ctrl+N, is answered with the note that a reminder needs a list, and no
    // new reminder is begun; the note goes when the popover closes.
    void shouldSayThatANewReminderNeedsAList_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("a letter") << int(Qt::Key_M) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+N") << int(Qt::Key_N) << int(Qt::ControlModifier);
    }
    void shouldSayThatANewReminderNeedsAList()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        removeEveryList();
        if (QTest::currentTestFailed())
            return;
        auto *note = m_view->findChild<QLabel *>(u"newReminderNeedsListMessage"_qs);
        QVERIFY(note && note->isHidden());
        m_view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));

        press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), nvlLocalized(LocalizedKey::newReminderNeedsListMessage));
        QCOMPARE(QAccessible::queryAccessibleInterface(note)->text(QAccessible::Name), note->text());
        QVERIFY(!m_view->typingCoordinator().isHandoffActive());
        QCOMPARE(m_view->typingCoordinator().pendingKeyEventCount(), 0);

        m_view->resetOnPopoverClose();
        QVERIFY(note->isHidden());
        // A key that types nothing begins nothing and says nothing.
        press(Qt::Key_Return);
        QVERIFY(note->isHidden());
    }

    // A new interface language reaches every text of the popover, its screen-reader names included, also in the
    // rows and views that were made before the change.
    void shouldLeaveNoTextInTheOldLanguage()
    {
        UserPreferences::shared().setPreferredLanguage(u"en"_qs);
        m_view->rebuildNow();
        QVERIFY(row(u"report"_qs));
        const LocalizedBundle english = LocalizedBundle::shipped(u"en"_qs).value();
        const LocalizedBundle german = LocalizedBundle::shipped(u"de"_qs).value();
        QStringList englishOnly; // texts without arguments that German says otherwise
        for (int i = 0; i < localizedKeyCount; ++i) {
            const auto key = static_cast<LocalizedKey>(i);
            // The names of keys ("Home", "End") are words a list may be called too: the list "Home" stays.
            if (keyName(key).startsWith(u"shortcutKey"_qs))
                continue;
            const QString text = english.text(key).value_or(QString());
            if (text.size() > 3 && !text.contains(u'%') && text != german.text(key))
                englishOnly << text;
        }
        QVERIFY(englishOnly.contains(u"More actions"_qs));

        UserPreferences::shared().setPreferredLanguage(u"de"_qs);
        QApplication::processEvents();
        m_view->rebuildNow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // what the rebuild replaced
        QStringList leftovers;
        for (QWidget *widget : m_view->findChildren<QWidget *>()) {
            QStringList texts{widget->toolTip(), widget->accessibleName(), widget->accessibleDescription()};
            if (auto *label = qobject_cast<QLabel *>(widget))
                texts << label->text();
            if (auto *button = qobject_cast<QAbstractButton *>(widget))
                texts << button->text();
            if (auto *field = qobject_cast<QLineEdit *>(widget))
                texts << field->placeholderText();
            for (const QString &text : std::as_const(texts)) {
                for (const QString &old : std::as_const(englishOnly)) {
                    if (text == old || text.endsWith(u' ' + old))
                        leftovers << widget->objectName() + u": "_qs + text;
                }
            }
        }
        QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(u" | "_qs)));
    }

    void shouldSayWhenTheFileOfACompletionIsGone()
    {
        UserPreferences::shared().setCompletionAnimationEnabled(false);
        // The file is gone from under the program: its save must not look done.
        // Another program (a sync) removed the file since it was read.
        m_store->remove(u"home"_qs, "late");
        QTest::mouseClick(row(u"late"_qs)->completeButton(), Qt::LeftButton);
        QVERIFY(m_view->failureMessage()->isVisible());
        // What kept it from being saved is said too.
        QCOMPARE(m_view->failureMessage()->text(),
                 u"“\u2068Water plants\u2069” could not be saved and was left as it was.\nThe reminder's file "
                 "cannot be read (No such file or directory); another program may have removed it."_qs);
        QVERIFY(row(u"late"_qs));
        QVERIFY(!row(u"late"_qs)->completeButton()->isDrawnFilled());
    }

    // A new reminder saved in a list that the lists shown leave out says where it went, below the lists, until the
    // popover closes or the user chooses lists; one saved in a shown list says nothing.
    void shouldSayWhereANewReminderWentThatTheListsShownLeaveOut()
    {
        RemindersData &data = m_view->remindersData();
        data.setCalendarIdentifiersFilter({u"work"_qs});
        const EKCalendarPtr home = m_service->eventStore().calendarWithIdentifier(u"home"_qs);
        const auto save = [&](const QString &title, const EKCalendarPtr &list) {
            ReminderEditModel::Services services;
            services.service = m_service.get();
            services.remindersData = &data;
            ReminderEditModel form(ReminderEditModel::Mode::create(), services);
            form.prepareNewReminder();
            form.reminder().setTitle(title);
            if (list)
                form.reminder().setCalendar(list);
            return form.save();
        };
        QLabel *note = m_view->savedOutOfSightMessage();
        QVERIFY(note->isHidden());

        QCOMPARE(save(u"Fix the bike"_qs, home), ReminderEditModel::SaveOutcome::saved);
        QVERIFY(note->isVisible());
        const QString said = u"Saved in “\u2068Home\u2069”, which the lists shown leave out."_qs;
        QCOMPARE(note->text(), said);
        QCOMPARE(QAccessible::queryAccessibleInterface(note)->text(QAccessible::Name), said);
        m_view->resetOnPopoverClose();
        QVERIFY(note->isHidden());

        // The list used last is offered again, and the note comes again.
        QCOMPARE(save(u"Oil the chain"_qs, nullptr), ReminderEditModel::SaveOutcome::saved);
        QVERIFY(note->isVisible());
        data.setCalendarIdentifiersFilter({u"work"_qs, u"home"_qs});
        QVERIFY(note->isHidden());
        QCOMPARE(save(u"Pump the tyres"_qs, home), ReminderEditModel::SaveOutcome::saved);
        QVERIFY(note->isHidden());
    }

    // No list chosen while lists exist: the popover says so under the upcoming section, which alone would show only
    // what is due; with nothing at all chosen the empty-filter view says it.
    void shouldSayThatNoListIsChosen()
    {
        UserPreferences::shared().setShowUpcomingReminders(true);
        m_view->remindersData().setCalendarIdentifiersFilter({});
        QTRY_COMPARE(m_view->mainContent(), MainContent::lists);
        m_view->rebuildNow();
        auto *note = m_view->findChild<QWidget *>(u"noListChosenView"_qs);
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->accessibleName(), nvlLocalized(LocalizedKey::noListChosenMessage));

        m_view->remindersData().setCalendarIdentifiersFilter({u"home"_qs});
        QTRY_VERIFY(row(u"late"_qs));
        m_view->rebuildNow();
        for (const QWidget *gone : m_view->findChildren<QWidget *>(u"noListChosenView"_qs))
            QVERIFY(!gone->isVisible());
    }

    // A list folder whose name is not UTF-8 holds reminders that show nowhere: the popover names the folder, with
    // what to do, above the lists, or beside how a list is made when it is the only folder.
    void shouldNameAListFolderWhoseNameIsNotUtf8_data()
    {
        QTest::addColumn<bool>("alone");
        QTest::newRow("beside other lists") << false;
        QTest::newRow("the only folder") << true;
    }
    void shouldNameAListFolderWhoseNameIsNotUtf8()
    {
        QFETCH(bool, alone);
        if (alone) {
            removeEveryList();
            if (QTest::currentTestFailed())
                return;
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"skipping the folder .*: its name is not UTF-8"_qs));
        const QByteArray folder = QFile::encodeName(m_store->root()) + "/Gar\xe7on";
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);
        const auto removeFolder = qScopeGuard([&folder] { ::rmdir(folder.constData()); });
        QSignalSpy reloads(&m_view->remindersData(), &RemindersData::updateFinished);
        QVERIFY(reloads.wait(5000));
        m_view->rebuildNow();
        const QString said = u"The folder \u2068%1/Gar\ufffdon\u2069 is not shown as a list: its name is not UTF-8. Rename "
                             "the folder to show its reminders."_qs.arg(m_store->root());
        if (alone) {
            QCOMPARE(m_view->mainContent(), MainContent::noLists);
            auto *note = m_view->findChild<QLabel *>(u"listFoldersNotUtf8Message"_qs);
            QVERIFY(note && note->isVisible());
            QCOMPARE(note->text(), said);
        } else {
            QStringList notes;
            for (const QWidget *view : m_view->findChildren<QWidget *>(u"listProblemView"_qs))
                if (view->isVisible())
                    notes << view->accessibleName();
            QCOMPARE(notes, QStringList{said});
            QVERIFY(row(u"late"_qs));
        }
    }

    // A removal the store refuses is said under the lists, as a failed completion is, not in a window of its own
    // beside the popover; the question before it stays the popover's alert.
    void shouldSayUnderTheListsWhenARemovalFails()
    {
        RemindersService::resetSharedForTesting(m_store->root());
        ScriptedAlertPresenter alerts;   // Delete
        // Another program puts an item of its own under the reminder's file name while the question is open.
        alerts.whileAsked = [this] {
            replaceReminderFile(m_store->root(), u"home"_qs, u"late.ics"_qs, vtodo("theirs"));
        };
        AlertPresenter::setShared(&alerts);
        const auto restore = qScopeGuard([] { AlertPresenter::setShared(nullptr); });
        LeavingMenuPresenter menu;
        menu.row = row(u"late"_qs);
        menu.choose = nvlLocalized(LocalizedKey::removeReminderButton);
        MenuPresenter::setShared(&menu);
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), menu.row->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(menu.row, &click);
        MenuPresenter::setShared(nullptr);

        QTRY_VERIFY(m_view->failureMessage()->isVisible());
        QVERIFY2(m_view->failureMessage()->text().startsWith(u"The reminder could not be deleted.\nAnother program"_qs),
                 qPrintable(m_view->failureMessage()->text()));
        QCOMPARE(alerts.shown.size(), 1);
        QCOMPARE(alerts.shown.first().messageText, nvlLocalized(LocalizedKey::removeReminderAlertTitle));
        QVERIFY(QFile::exists(m_store->root() + u"/home/late.ics"_qs));
    }

private:
    void add(const QString &list, const QByteArray &uid, const QByteArray &title, const QByteArray &lines = {})
    {
        QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Nuvolet tests//EN\r\nBEGIN:VTODO\r\nUID:" + uid
                          + "\r\nSUMMARY:" + title + "\r\nDTSTAMP:20260101T000000Z\r\n";
        for (const QByteArray &line : lines.split('|'))
            if (!line.isEmpty())
                text += line + "\r\n";
        replaceReminderFile(m_store->root(), list, QString::fromLatin1(uid) + u".ics"_qs,
                            text + "END:VTODO\r\nEND:VCALENDAR\r\n");
    }

    // The store without lists, and the popover showing how one is made.
    void removeEveryList()
    {
        for (const QString &list : {u"work"_qs, u"home"_qs})
            QVERIFY(QDir(m_store->root() + u'/' + list).removeRecursively());
        QSignalSpy reloads(&m_view->remindersData(), &RemindersData::updateFinished);
        m_view->remindersData().update();
        QVERIFY(reloads.wait(5000));
        m_view->rebuildNow();
        QCOMPARE(m_view->mainContent(), MainContent::noLists);
    }

    // Keys reach the focused control, as the window system delivers them.
    // The popover's content over the store, its data loaded and its lists built.
    void showView()
    {
        m_view = std::make_unique<ContentView>(nullptr, nullptr, m_service.get());
        m_view->resize(360, 600);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QSignalSpy loaded(&m_view->remindersData(), &RemindersData::updateFinished);
        QVERIFY(loaded.wait(5000));
        m_view->rebuildNow();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : m_view.get(), key, modifiers);
    }

    ReminderItemView *row(const QString &id) const { return m_view->listView()->rowOf(id); }

    QList<ReminderItemView *> twins() const
    {
        QList<ReminderItemView *> rows;
        for (ReminderItemView *view : m_view->listView()->builtRows())
            if (view->item().id == u"twin"_qs)
                rows << view;
        return rows;
    }

    int shownRows() const
    {
        const QList<ListEntry> &entries = m_view->listView()->entries();
        return int(std::count_if(entries.cbegin(), entries.cend(),
                                 [](const ListEntry &e) { return e.kind == ListEntry::Kind::row; }));
    }

    // The show-more button, built wherever it stands in the list.
    QPushButton *showMoreButton() const
    {
        QScrollBar *bar = m_view->listView()->verticalScrollBar();
        bar->setValue(bar->maximum());
        m_view->listView()->ensureBuilt();
        QWidget *more = m_view->findChild<QWidget *>(u"showMoreRemindersButton"_qs);
        return more ? more->findChild<QPushButton *>() : nullptr;
    }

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
