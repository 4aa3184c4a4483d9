/*
 * Exercises AppDelegate and the desktop helpers around it: the tray's tooltip, badge and icon;
 * opening the popover as the reminder store is created, lost or refused; the access alert and its
 * buttons; message box defaults; window titles; and which links and folders Workspace will open.
 * Before each test, init resets the shared settings, makes a fresh temporary folder, installs the
 * scripted alert presenter as the shared one and sends every file URL to OpenedUrls instead of the
 * desktop. cleanup removes both hooks again, so no other object keeps pointing at the test's
 * members. Tests that need a store point RemindersService at a path inside the temporary folder
 * before they create the delegate.
 */
#include "NvlTest.h"
#include "SharedSettingsFixture.h"
#include "app/AppDelegate.h"
#include "app/SettingsWindow.h"
#include "platform/foundation/SystemVersion.h"
#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "data/UserPreferences.h"
#include "platform/desktop/AlertPresenter.h"
#include "platform/desktop/Popover.h"
#include "platform/desktop/StatusItem.h"
#include "platform/desktop/Workspace.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

// Stands in for the desktop's file manager: keeps what it was asked to open.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    // URLs are appended in the order they are opened; init clears the list before every test.
    QList<QUrl> urls;
public Q_SLOTS:
    // It has to be a slot, because QDesktopServices::setUrlHandler calls the handler by method
    // name ("open" in init).
    void open(const QUrl &url) { urls.append(url); }
};

class AppDelegateTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The settings are reset first, so preferences that an earlier test changed (language,
        // counter type) cannot leak into this one.
        QVERIFY(m_settings.reset());
        m_dir = std::make_unique<QTemporaryDir>();
        // Assigning a new presenter clears any answers and shown alerts that a previous test left
        // behind.
        m_alerts = ScriptedAlertPresenter();
        AlertPresenter::setShared(&m_alerts);
        // From here on, opening any file URL reaches m_opened.open, and the test reads what would
        // have been opened from m_opened.urls.
        QDesktopServices::setUrlHandler(u"file"_qs, &m_opened, "open");
        m_opened.urls.clear();
    }
    void cleanup()
    {
        // The shared presenter pointed at m_alerts; it is cleared so nothing uses it after the
        // test.
        AlertPresenter::setShared(nullptr);
        QDesktopServices::unsetUrlHandler(u"file"_qs);
    }

    // The tray draws the number on its icon; the tooltip says what it counts, in the interface language.
    void shouldShowCountAndPreviewInTheTray_data()
    {
        // The first five columns are inputs set on the preferences and the delegate; toolTip,
        // badge and iconShown are what the tray item must then show.
        QTest::addColumn<qint64>("count");
        QTest::addColumn<NvlMenuBarCounterType>("counter");
        QTest::addColumn<std::optional<QString>>("preview");
        QTest::addColumn<bool>("hideIcon");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<qint64>("badge");
        QTest::addColumn<bool>("iconShown");
        const auto today = NvlMenuBarCounterType::today;
        const std::optional<QString> none;
        // A count and a preview together: the tooltip is the count's sentence and the preview
        // joined by a middle dot, and the badge carries the count, here 3.
        QTest::newRow("count and preview") << qint64(3) << today << std::optional<QString>(u"5m: Call"_qs) << false
                                           << u"en"_qs << u"3 reminders due today \u00B7 5m: Call"_qs << qint64(3)
                                           << true;
        // A count of 0 with no preview leaves only the program's name as the tooltip, and a badge
        // of 0.
        QTest::newRow("nothing to say") << qint64(0) << today << none << false << u"en"_qs << u"Nuvolet"_qs
                                        << qint64(0) << true;
        // With the counter disabled the icon stays, even though hideIcon is set, since there is no
        // count for it to hide behind.
        QTest::newRow("counter off") << qint64(-1) << NvlMenuBarCounterType::disabled << none << true << u"en"_qs
                                     << u"Nuvolet"_qs << qint64(0) << true;
        // hideIcon with a count of 2 leaves no icon; the count is shown alone.
        QTest::newRow("icon hidden behind the count") << qint64(2) << today << none << true << u"en"_qs
                                                      << u"2 reminders due today"_qs << qint64(2) << false;
        QTest::newRow("one due") << qint64(1) << NvlMenuBarCounterType::due << none << false << u"en"_qs
                                 << u"1 due reminder"_qs << qint64(1) << true;
        QTest::newRow("all open, in German") << qint64(42) << NvlMenuBarCounterType::allReminders << none << false
                                             << u"de"_qs << u"42 offene Erinnerungen"_qs << qint64(42) << true;
        QTest::newRow("one today, in German") << qint64(1) << today << none << false << u"de"_qs
                                              << u"1 Erinnerung heute fällig"_qs << qint64(1) << true;
    }
    void shouldShowCountAndPreviewInTheTray()
    {
        QFETCH(qint64, count);
        QFETCH(NvlMenuBarCounterType, counter);
        QFETCH(std::optional<QString>, preview);
        QFETCH(bool, hideIcon);
        QFETCH(QString, language);
        QFETCH(QString, toolTip);
        QFETCH(qint64, badge);
        QFETCH(bool, iconShown);
        // The preferences are set before the delegate is created, so it starts out with them.
        UserPreferences::shared().setHideMenuBarIconWhenContentIsShown(hideIcon);
        UserPreferences::shared().setMenuBarCounterType(counter);
        UserPreferences::shared().setPreferredLanguage(language);
        AppDelegate delegate;
        // The test platform has no tray: the program says so, with the ways in that remain.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"no system tray.*Ctrl\\+Alt\\+R.*starting nuvolet again"_qs));
        // The count and preview are set first; updateMenuBarTitle then works out the tooltip,
        // badge and icon from them together with the preferences.
        delegate.setCurrentMenuBarCount(int(count));
        delegate.setCurrentReminderPreview(preview);
        delegate.updateMenuBarTitle();
        StatusItem &item = delegate.statusBarItem();
        QCOMPARE(item.toolTip(), toolTip);
        QCOMPARE(item.badgeCount(), badge);
        // iconShown means the item's icon is not null.
        QCOMPARE(!item.icon().isNull(), iconShown);
    }

    // No dialog answers the request here: granting it opens the popover and starts the reminder data.
    void shouldOpenThePopoverWhenTheFirstToggleCreatesTheStore()
    {
        // The store path does not exist yet; only the first toggle is expected to create it.
        const QString store = m_dir->filePath(u"store"_qs);
        RemindersService::resetSharedForTesting(store);
        AppDelegate delegate;
        delegate.applicationDidFinishLaunching();
        // After launching against a missing store the popover has no content and there is no
        // reminder data yet.
        QVERIFY(!delegate.popover().hasContent());
        QVERIFY(!delegate.remindersData());

        delegate.togglePopover();
        // QTRY_VERIFY polls until the popover is shown or the timeout runs out.
        QTRY_VERIFY(delegate.popover().isShown());
        // The store's reminders/displayname file shows that the store was created on disk.
        QVERIFY(QFile::exists(store + u"/reminders/displayname"_qs));
        QVERIFY(delegate.remindersData());
        QVERIFY(m_alerts.shown.isEmpty());

        // A second toggle hides the popover again.
        delegate.togglePopover();
        QVERIFY(!delegate.popover().isShown());
        // The reopen guard is reset before the third toggle, and that toggle is expected to show
        // the popover again.
        delegate.popover().resetReopenGuard();
        delegate.togglePopover();
        QVERIFY(delegate.popover().isShown());
        // The popover is closed before the delegate is destroyed at the end of the scope.
        delegate.popover().performClose();
    }

    // A store folder that goes away while the program runs (a drive unmounted) is not made again as an empty store:
    // the click opens the popover, whose content then tells which folder is missing.
    void shouldOpenThePopoverOnALostStoreInsteadOfMakingANewOne()
    {
        const QString store = m_dir->filePath(u"store"_qs);
        // A store that has a work folder at launch gives the popover content from the start.
        QVERIFY(QDir().mkpath(store + u"/work"_qs));
        RemindersService::resetSharedForTesting(store);
        AppDelegate delegate;
        delegate.applicationDidFinishLaunching();
        QVERIFY(delegate.popover().hasContent());
        // The whole store is removed after launch, while the delegate still holds it.
        QVERIFY(QDir(store).removeRecursively());

        delegate.togglePopover();
        QTRY_VERIFY(delegate.popover().isShown());
        QVERIFY(m_alerts.shown.isEmpty());
        // storeProblem is set once the data notices the loss; its path names the store folder that
        // went missing.
        QTRY_VERIFY(delegate.remindersData()->storeProblem());
        QCOMPARE(delegate.remindersData()->storeProblem()->path, store);
        // The folder must still be missing: the click did not create a new, empty store.
        QVERIFY(!QFileInfo::exists(store));
        delegate.popover().performClose();
    }

    void shouldAnswerTheAccessAlert_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opensFolder");
        QTest::addColumn<bool>("keepsError");
        // Answering with the first button, OK, opens nothing and does not keep the error for a
        // later alert.
        QTest::newRow("OK") << AlertPresenter::firstButton << false << false;
        // The second button is Open Reminders Folder: it opens a folder, and the error stays for
        // the next alert.
        QTest::newRow("open the folder") << AlertPresenter::firstButton + 1 << true << true;
    }
    void shouldAnswerTheAccessAlert()
    {
        QFETCH(int, answer);
        QFETCH(bool, opensFolder);
        QFETCH(bool, keepsError);
        // A file where the store folder should be: access is denied, and the folder cannot be opened itself.
        const QString store = m_dir->filePath(u"store"_qs);
        QFile file(store);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        RemindersService::resetSharedForTesting(store);
        AppDelegate delegate;
        delegate.applicationDidFinishLaunching();
        // The answer is queued before the toggle, so the alert that the toggle raises receives it.
        m_alerts.answers = {answer};

        delegate.togglePopover();
        // The alert may come after the toggle returns, so the test waits for exactly one alert.
        QTRY_COMPARE(m_alerts.shown.size(), 1);
        const Alert alert = m_alerts.shown.first();
        QVERIFY(!delegate.popover().isShown());
        QCOMPARE(alert.buttons, (QStringList{u"OK"_qs, u"Open Reminders Folder"_qs, u"Quit"_qs}));
        QVERIFY2(alert.informativeText.contains(store), qPrintable(alert.informativeText));
        QVERIFY2(alert.detailedText.startsWith(u"Authorization error: "_qs), qPrintable(alert.detailedText));
        // The store path is a file and cannot be opened as a folder, so the folder that is opened
        // is its parent, the temporary folder.
        QCOMPARE(m_opened.urls, opensFolder ? QList<QUrl>{QUrl::fromLocalFile(m_dir->path())} : QList<QUrl>());

        // The error stays for the next alert only while the user may still be mending it.
        m_alerts.answers = {AlertPresenter::firstButton};
        // A second alert, answered with OK, has detailed text only when the earlier answer kept
        // the error.
        delegate.presentNoAccessAlert();
        QCOMPARE(!m_alerts.shown.last().detailedText.isEmpty(), keepsError);
    }

    void shouldNameTheFolderButtonInGerman()
    {
        UserPreferences::shared().setPreferredLanguage(u"de"_qs);
        RemindersService::resetSharedForTesting(m_dir->filePath(u"store"_qs));
        AppDelegate delegate;
        delegate.presentNoAccessAlert();
        // value(1) returns an empty string if there were fewer than two buttons, so a missing
        // button shows up as a failed compare.
        QCOMPARE(m_alerts.shown.first().buttons.value(1), u"Erinnerungsordner öffnen"_qs);
    }

    // Escape and the window's close button must never choose a button that acts.
    void shouldTakeEscapeAndClosingForTheFirstButton_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("close button") << false;
    }
    void shouldTakeEscapeAndClosingForTheFirstButton()
    {
        // The same alert is used for both rows; only the way the dialog is dismissed differs.
        QFETCH(bool, escape);
        Alert alert;
        alert.buttons = {u"OK"_qs, u"Open Reminders Folder"_qs, u"Quit"_qs};
        alert.destructiveButton = 2;
        // A zero-delay timer fires only once runModal has started its event loop, so by then the
        // message box is the active modal widget.
        QTimer::singleShot(0, this, [escape] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), u"Nuvolet"_qs);
            if (escape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
        MessageBoxAlertPresenter presenter;
        // Even though the third button is marked destructive, both Escape and closing the window
        // return the first button.
        QCOMPARE(presenter.runModal(alert), AlertPresenter::firstButton);
    }

    // Window titles name the program, never its file name.
    void shouldTitleTheWindowsWithTheProgramsName()
    {
        SystemVersion::setForTesting(13); // the window opens straight away
        openSettingsWindow(SettingsTab::general);
        QWidget *settings = nullptr;
        // The settings window is found by its object name among all top-level widgets.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == u"settingsWindow"_qs)
                settings = window;
        QVERIFY(settings);
        QCOMPARE(settings->windowTitle(), u"Nuvolet Settings"_qs);
        settings->close();
        // The version is set back to 0, the value that the other tests use.
        SystemVersion::setForTesting(0);
        Popover popover;
        QCOMPARE(popover.window()->windowTitle(), u"Nuvolet"_qs);
    }

    void shouldRefuseToOpenProgramsFromLinks()
    {
        const QString program = m_dir->filePath(u"run.sh"_qs);
        const QString entry = m_dir->filePath(u"app.desktop"_qs);
        const QString note = m_dir->filePath(u"note.txt"_qs);
        for (const QString &path : {program, entry, note}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The program file is made executable and readable by its owner, and is no longer
        // writable.
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
        QString reason;
        // Opening an executable is refused, and the reason names its path.
        QVERIFY(!Workspace::isSafeToOpen(QUrl::fromLocalFile(program), &reason));
        QVERIFY(reason.contains(program));
        // A .desktop entry is refused as well, even though it is not executable.
        QVERIFY(!Workspace::openUrl(QUrl::fromLocalFile(entry)));
        QVERIFY(!Workspace::isSafeToOpen(QUrl(u"run.sh"_qs))); // not a complete address
        QVERIFY(Workspace::openUrl(QUrl::fromLocalFile(note)));
        // Only the plain text note reached the URL handler; neither refused file was passed on.
        QCOMPARE(m_opened.urls, QList<QUrl>{QUrl::fromLocalFile(note)});
    }

    void shouldFindTheNearestFolderThatOpens()
    {
        const QString inside = m_dir->filePath(u"a"_qs);
        QVERIFY(QDir().mkpath(inside));
        // An existing folder is its own nearest folder.
        QCOMPARE(Workspace::nearestOpenableFolder(inside), inside);
        // Missing folders under it lead back to it, the deepest ancestor that exists.
        QCOMPARE(Workspace::nearestOpenableFolder(inside + u"/missing/deeper"_qs), inside);
        // A missing folder right under the root leads back to "/".
        QCOMPARE(Workspace::nearestOpenableFolder(u"/no-such-folder-here"_qs), u"/"_qs);
        // openFolder on a missing folder fails instead of opening an ancestor.
        QVERIFY(!Workspace::openFolder(inside + u"/missing"_qs));
    }

private:
    SharedSettingsFixture m_settings;
    // Recreated in every init, so each test gets an empty folder, removed when the pointer is
    // replaced.
    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedAlertPresenter m_alerts;
    OpenedUrls m_opened;
};

NVL_TEST_MAIN_WITH(QApplication, AppDelegateTest)
#include "tst_appdelegate.moc"
