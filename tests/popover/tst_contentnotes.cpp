// What the popover says in place of its lists or above them: a store it cannot use, files and folders it cannot
// read, no list chosen, no list at all.
#include "ContentViewFixture.h"
#include "NvlTest.h"
#include "data/Localization.h"
#include "data/UserPreferences.h"
#include "editor/NewReminderTypingCoordinator.h"
#include "popover/EmptyStateViews.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>

#include <sys/stat.h>
#include <unistd.h>

class ContentNotesTest : public QObject, private ContentViewFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(reset()); }
    void cleanup() { clear(); }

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

private:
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
};

NVL_TEST_MAIN_WITH(QApplication, ContentNotesTest)
#include "tst_contentnotes.moc"
