#include "NvlTest.h"
#include "SharedSettingsFixture.h"
#include "app/GlobalShortcutService.h"
#include "app/LaunchAtLoginService.h"
#include "app/RightClickMenuHelper.h"
#include "app/ToolbarButtons.h"
#include "app/UpdateController.h"
#include "data/Localization.h"
#include "data/UserPreferences.h"
#include "platform/desktop/ActivationPolicy.h"
#include "platform/desktop/AlertPresenter.h"
#include "platform/desktop/KeyGrabber.h"
#include "platform/desktop/MenuPresenter.h"
#include "platform/foundation/SystemVersion.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "settings/SettingsOpener.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace {

// The key that the open shortcut uses by default in these tests, and the one that the grab failure
// message names.
const QKeyCombination ctrlAltR(Qt::ControlModifier | Qt::AltModifier, Qt::Key_R);

// The bytes are written out when the QFile is destroyed at the end of the function.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What the code printed to standard error while `call` ran.
template <typename Call>
QByteArray printedToStandardError(Call call)
{
    // The output goes to a temporary file, which is then read back.
    QTemporaryFile capture;
    if (!capture.open())
        return {};
    // Output buffered before the redirect is flushed first, so it does not end up in the capture.
    std::fflush(stderr);
    // A duplicate of the original standard error is kept so that it can be restored afterwards.
    const int saved = dup(STDERR_FILENO);
    // From here until the restore, anything written to standard error goes to the capture file.
    dup2(capture.handle(), STDERR_FILENO);
    call();
    // Flushed again so that output the call buffered reaches the file before standard error points
    // back.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // Descriptor 2 shared the file's offset, so after the writes the offset is at the end; seeking
    // to 0 reads everything that was captured.
    capture.seek(0);
    return capture.readAll();
}

} // namespace

class AppServicesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_settings.reset());
        m_dir = std::make_unique<QTemporaryDir>();
        SystemVersion::setForTesting(0);
        AlertPresenter::setShared(&m_alerts);
    }
    void cleanup() { AlertPresenter::setShared(nullptr); }

    void shouldEnableTheShortcutOnlyWhileTheSwitchIsOn()
    {
        // The GlobalShortcuts takes ownership through the unique_ptr; the raw pointer is kept only
        // to simulate key presses.
        auto *grabber = new FakeKeyGrabber;
        GlobalShortcuts shortcuts(UserDefaults::standard(), std::unique_ptr<KeyGrabber>(grabber));
        GlobalShortcutService service(shortcuts);
        QVERIFY(!service.isOpenNuvoletEnabled());
        int toggles = 0;
        service.registerAction(GlobalShortcutService::openNuvoletShortcut(), [&] { ++toggles; });
        // While the switch is off, a press runs nothing.
        grabber->press(ctrlAltR);
        QCOMPARE(toggles, 0);

        service.setOpenNuvoletEnabled(true);
        // Switching on is stored in UserDefaults under isOpenNuvoletEnabled.
        QCOMPARE(UserDefaults::standard().boolValue(u"isOpenNuvoletEnabled"_qs), std::optional<bool>(true));
        grabber->press(ctrlAltR);
        QCOMPARE(toggles, 1);

        // Switching off again stops the action: the count stays at 1.
        service.setOpenNuvoletEnabled(false);
        grabber->press(ctrlAltR);
        QCOMPARE(toggles, 1);
    }

    void shouldKeepTheFailedGrabUntilTheShortcutWorks()
    {
        auto *grabber = new FakeKeyGrabber;
        // The fake grabber reports Ctrl+Alt+R as taken by another program.
        grabber->takenElsewhere = {ctrlAltR};
        GlobalShortcuts shortcuts(UserDefaults::standard(), std::unique_ptr<KeyGrabber>(grabber));
        GlobalShortcutService service(shortcuts);
        QSignalSpy changed(&service, &GlobalShortcutService::grabFailureChanged);
        service.registerAction(GlobalShortcutService::openNuvoletShortcut(), [] {});
        // While switched off no grab is tried, so there is no failure and no signal.
        QCOMPARE(service.grabFailure(), QString()); // switched off: nothing is tried
        QCOMPARE(changed.count(), 0);

        service.setOpenNuvoletEnabled(true);
        QCOMPARE(service.grabFailure(), u"Ctrl+Alt+R is taken by another program"_qs);
        QCOMPARE(changed.count(), 1);

        // Another key that is free mends it; switching off leaves nothing to report either.
        const QKeyCombination ctrlAltT(Qt::ControlModifier | Qt::AltModifier, Qt::Key_T);
        // Setting a free key clears the failure and emits the signal once more, for a count of 2.
        shortcuts.setShortcut(GlobalShortcutService::openNuvoletShortcut().rawName, ctrlAltT);
        QCOMPARE(service.grabFailure(), QString());
        QCOMPARE(changed.count(), 2);
        // Resetting brings back Ctrl+Alt+R and its failure, for a count of 3; switching off clears
        // the failure again, for a count of 4. Each change emits the signal exactly once.
        shortcuts.reset({GlobalShortcutService::openNuvoletShortcut()});
        QCOMPARE(service.grabFailure(), u"Ctrl+Alt+R is taken by another program"_qs);
        QCOMPARE(changed.count(), 3);
        service.setOpenNuvoletEnabled(false);
        QCOMPARE(service.grabFailure(), QString());
        QCOMPARE(changed.count(), 4);
    }

    void shouldReportTheLoginItemStatus_data()
    {
        QTest::addColumn<QByteArray>("modernEntry");
        QTest::addColumn<QByteArray>("legacyEntry");
        QTest::addColumn<int>("version");
        QTest::addColumn<LaunchAtLoginService::Status>("status");
        const QByteArray on = "[Desktop Entry]\nType=Application\nExec=nuvolet\n";
        // The same entry, switched off by the desktop's own key, counts as requiring approval
        // instead of being disabled.
        const QByteArray switchedOff = on + "X-GNOME-Autostart-enabled=false\n";
        QTest::newRow("nothing") << QByteArray() << QByteArray() << 26 << LaunchAtLoginService::Status::disabled;
        QTest::newRow("own entry") << on << QByteArray() << 26 << LaunchAtLoginService::Status::enabled;
        QTest::newRow("switched off by the desktop") << switchedOff << QByteArray() << 26
                                                     << LaunchAtLoginService::Status::requiresApproval;
        // A legacy entry alone is enough for enabled at version 26.
        QTest::newRow("launcher entry still on") << QByteArray() << on << 26 << LaunchAtLoginService::Status::enabled;
        // At version 12 a modern entry alone reads as disabled.
        QTest::newRow("oldest generation reads the launcher") << on << QByteArray() << 12
                                                              << LaunchAtLoginService::Status::disabled;
    }
    void shouldReportTheLoginItemStatus()
    {
        QFETCH(QByteArray, modernEntry);
        QFETCH(QByteArray, legacyEntry);
        QFETCH(int, version);
        QFETCH(LaunchAtLoginService::Status, status);
        // The version is set before the autostart object and the service are made.
        SystemVersion::setForTesting(version);
        const XdgAutostart autostart = makeAutostart();
        if (!modernEntry.isEmpty())
            writeFile(autostart.filePath(XdgAutostart::Entry::Modern), modernEntry);
        if (!legacyEntry.isEmpty())
            writeFile(autostart.filePath(XdgAutostart::Entry::Legacy), legacyEntry);
        QCOMPARE(LaunchAtLoginService(autostart).status(), status);
    }

    void shouldMoveALauncherEntryOverOnce()
    {
        const XdgAutostart autostart = makeAutostart();
        // The test expects a false result from registering the legacy entry.
        QVERIFY(!autostart.registerEntry(XdgAutostart::Entry::Legacy));
        LaunchAtLoginService service(autostart);
        service.migrateLaunchAtLogin();
        QCOMPARE(autostart.status(XdgAutostart::Entry::Modern), XdgAutostart::Status::Enabled);
        QCOMPARE(autostart.status(XdgAutostart::Entry::Legacy), XdgAutostart::Status::Disabled);
        // After the migration, 3 is stored under launchAtLoginMigrationVersion.
        QCOMPARE(UserDefaults::standard().integerValue(u"launchAtLoginMigrationVersion"_qs), std::optional<qint64>(3));
        QCOMPARE(service.status(), LaunchAtLoginService::Status::enabled);
        QFile moved(autostart.filePath(XdgAutostart::Entry::Modern));
        QVERIFY(moved.open(QIODevice::ReadOnly));
        // The moved entry's Exec line ends with the launcher's quoted path.
        QVERIFY(moved.readAll().contains("/nuvolet-launcher\"\n")); // it still starts the program only once

        // Done for good: a launcher entry made later stays as it is.
        QVERIFY(!autostart.registerEntry(XdgAutostart::Entry::Legacy));
        // A second migration does nothing, so the legacy entry registered after the first one
        // stays enabled.
        service.migrateLaunchAtLogin();
        QCOMPARE(autostart.status(XdgAutostart::Entry::Legacy), XdgAutostart::Status::Enabled);
    }

    // An entry written by an older version ran the program itself; it runs the launcher from the next start on, with
    // every other byte kept. Any other entry is the user's and stays byte for byte: one the desktop switched off, and
    // one that runs the launcher otherwise than the program would write it.
    void shouldRewriteOnlyAnEntryAnOlderVersionWrote_data()
    {
        QTest::addColumn<QByteArray>("entry");
        // Rows that expect a rewrite use LAUNCHER where the launcher's Exec value goes; an empty
        // value means that the entry must stay byte for byte.
        QTest::addColumn<QByteArray>("rewritten"); // "LAUNCHER" stands for the launcher's Exec value; empty: kept
        const QByteArray head = "[Desktop Entry]\nType=Application\nName=Nuvolet\n";
        QTest::newRow("older, its path quoted") << head + "Exec=\"/opt/build/nuvolet\"\n"
                                                << head + "Exec=LAUNCHER\n";
        // The spaces around '=', the CRLF line ends, the added key and the comment line all stay;
        // only the program path is replaced.
        QTest::newRow("older, with lines added and CRLF")
            << QByteArray("[Desktop Entry]\r\nExec = /usr/bin/nuvolet\r\nX-GNOME-Autostart-Delay=10\r\n# mine\r\n")
            << QByteArray("[Desktop Entry]\r\nExec = LAUNCHER\r\nX-GNOME-Autostart-Delay=10\r\n# mine\r\n");
        QTest::newRow("older, found on the PATH") << head + "Exec=nuvolet" << head + "Exec=LAUNCHER";
        QTest::newRow("launcher behind a wrapper")
            << head + "Exec=env QT_SCALE_FACTOR=2 /usr/local/bin/nuvolet-launcher\n" << QByteArray();
        QTest::newRow("launcher elsewhere, delayed, one desktop only")
            << head + "Exec=/usr/local/bin/nuvolet-launcher\nX-GNOME-Autostart-Delay=5\nOnlyShowIn=XFCE;\n"
            << QByteArray();
        QTest::newRow("program behind a wrapper") << head + "Exec=env QT_SCALE_FACTOR=2 nuvolet\n" << QByteArray();
        QTest::newRow("program with its options") << head + "Exec=nuvolet --store /data/reminders\n" << QByteArray();
        QTest::newRow("another program of a like name") << head + "Exec=/usr/bin/mynuvolet\n" << QByteArray();
        // An unclosed quote is not read as the program, so the entry is kept.
        QTest::newRow("a quote left open") << head + "Exec=\"/usr/bin/nuvolet\n" << QByteArray();
        QTest::newRow("older, switched off") << head + "Exec=\"/opt/build/nuvolet\"\nHidden=true\n" << QByteArray();
        // Only the Exec line of the [Desktop Entry] group counts; the action group's Exec=nuvolet
        // is left alone.
        QTest::newRow("older in another group only")
            << head + "Exec=nuvolet-launcher\n[Desktop Action x]\nExec=nuvolet\n" << QByteArray();
    }
    void shouldRewriteOnlyAnEntryAnOlderVersionWrote()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QByteArray, rewritten);
        const XdgAutostart autostart = makeAutostart();
        // The launcher path as it would appear in an Exec value, in UTF-8 so that it can be
        // substituted into the expected bytes.
        const QByteArray launcher = XdgAutostart::execValue(autostart.launcherPath()).value_or(QString()).toUtf8();
        const QByteArray expected = rewritten.isEmpty() ? entry : QByteArray(rewritten).replace("LAUNCHER", launcher);
        // The same entry goes into both the modern and the legacy file, and both must end up with
        // the same expected bytes.
        for (const XdgAutostart::Entry kind : {XdgAutostart::Entry::Modern, XdgAutostart::Entry::Legacy})
            writeFile(autostart.filePath(kind), entry);
        LaunchAtLoginService service(autostart);
        const LaunchAtLoginService::Status before = service.status();
        // A successful rewrite, or none, prints nothing to standard error.
        QCOMPARE(printedToStandardError([&] { service.updateOlderEntries(); }), QByteArray());
        for (const XdgAutostart::Entry kind : {XdgAutostart::Entry::Modern, XdgAutostart::Entry::Legacy}) {
            QFile written(autostart.filePath(kind));
            QVERIFY(written.open(QIODevice::ReadOnly));
            QCOMPARE(written.readAll(), expected);
        }
        service.refreshStatus();
        // Rewriting does not change the status that was read before it.
        QCOMPARE(service.status(), before);
        // Written once: the next start finds nothing to do.
        QVERIFY(!autostart.updateEntryToLauncher(XdgAutostart::Entry::Modern));
        QFile again(autostart.filePath(XdgAutostart::Entry::Modern));
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), expected);
    }

    // An older entry that cannot be written again stays as it was, and the reason is told like any failure to
    // change an entry.
    void shouldTellWhyAnOlderEntryCouldNotBeRewritten()
    {
        // As root the read-only permission would not stop the write, so the failure could not
        // happen.
        if (geteuid() == 0)
            QSKIP("root writes over any file");
        const XdgAutostart autostart = makeAutostart();
        const QString path = autostart.filePath(XdgAutostart::Entry::Modern);
        writeFile(path, "[Desktop Entry]\nType=Application\nExec=\"/opt/build/nuvolet\"\n");
        // The entry is made read-only, so the rewrite cannot write it.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        LaunchAtLoginService service(autostart);
        const QByteArray said = printedToStandardError([&] { service.updateOlderEntries(); });
        // The message names the modern entry and its path, encoded the way the file system sees
        // it.
        QVERIFY2(said.contains("launch at login [modern]") && said.contains(QFile::encodeName(path)), said.constData());
        // The entry was left as it was, so it still counts as enabled.
        QCOMPARE(service.status(), LaunchAtLoginService::Status::enabled);
    }

    void shouldLeaveAnEntryAwaitingApprovalWhenSwitchedOn()
    {
        const XdgAutostart autostart = makeAutostart();
        // Hidden=true marks the entry as switched off.
        writeFile(autostart.filePath(XdgAutostart::Entry::Modern), "[Desktop Entry]\nExec=nuvolet\nHidden=true\n");
        LaunchAtLoginService service(autostart);
        service.setModernLaunchAtLogin(true);
        // Switching on with Hidden=true left in place gives RequiresApproval, not Enabled.
        QCOMPARE(autostart.status(XdgAutostart::Entry::Modern), XdgAutostart::Status::RequiresApproval);
        service.setModernLaunchAtLogin(false);
        QCOMPARE(autostart.status(XdgAutostart::Entry::Modern), XdgAutostart::Status::Disabled);
    }

    void shouldHoldTheRegularPolicyThroughAUserCheck()
    {
        ActivationPolicy &policy = ActivationPolicy::shared();
        // The policy starts out as Accessory.
        QCOMPARE(policy.policy(), ActivationPolicy::Policy::Accessory);
        // The Updater has an empty feed URL, so checking for updates fails and shows an alert
        // through m_alerts.
        AppUpdaterController controller(std::make_unique<Updater>(QUrl(), u"1.0"_qs, &m_alerts));
        policy.acquireRegular(); // the settings window is open
        controller.checkForUpdates(); // no feed: the failure is shown, then the interaction ends
        QCOMPARE(m_alerts.shown.size(), 1);
        // Since the settings window already held the regular policy, the controller did not have
        // to become regular itself.
        QVERIFY(!controller.didTemporarilyBecomeRegular());
        QCOMPARE(policy.policy(), ActivationPolicy::Policy::Regular); // the settings window still holds it
        policy.releaseRegular();
        // Once the settings window releases it, the policy is Accessory again.
        QCOMPARE(policy.policy(), ActivationPolicy::Policy::Accessory);
    }

    // The update alerts speak the interface's language like every other text.
    void shouldShowTheUpdateAlertInTheInterfaceLanguage()
    {
        UserPreferences::shared().setPreferredLanguage(u"de"_qs);
        AppUpdaterController controller(std::make_unique<Updater>(QUrl(), u"1.0"_qs, &m_alerts));
        // The count is taken first, and the test checks that exactly one more alert was shown.
        const qsizetype before = m_alerts.shown.size();
        controller.checkForUpdates(); // no feed
        QCOMPARE(m_alerts.shown.size(), before + 1);
        QCOMPARE(m_alerts.shown.last().messageText, u"Nuvolet konnte nicht nach Updates suchen."_qs);
        QCOMPARE(m_alerts.shown.last().informativeText,
                 u"Diese Ausgabe von Nuvolet wurde ohne Update-Feed erstellt."_qs);
        // The update texts in German, both the one that takes a version and the one that does not.
        QCOMPARE(localizedUpdateText(Updater::Text::available, u"2.0"_qs), u"Eine neue Version ist verfügbar"_qs);
        QCOMPARE(localizedUpdateText(Updater::Text::later, {}), u"Später"_qs);
    }

    void shouldBuildTheRightClickMenu()
    {
        ScriptedMenuPresenter presenter;
        std::unique_ptr<QMenu> menu(RightClickMenuHelper::shared().buildMenu());
        // An empty text is expected in the second place, after the reload entry.
        QCOMPARE(MenuPresenter::itemTexts(menu.get()),
                 (QStringList{nvlLocalized(LocalizedKey::reloadRemindersDataButton), QString(),
                              nvlLocalized(LocalizedKey::checkForUpdatesButton),
                              nvlLocalized(LocalizedKey::appSettingsButton), nvlLocalized(LocalizedKey::appAboutButton),
                              nvlLocalized(LocalizedKey::appQuitButton)}));
        // None of the menu's actions has a keyboard shortcut.
        for (const QAction *action : menu->actions())
            QVERIFY(action->shortcut().isEmpty());
    }

    void shouldShowTheUpdateButtonOnlyWhileOutdated()
    {
        AppUpdaterController updater(std::make_unique<Updater>(QUrl(), u"1.0"_qs, &m_alerts));
        UpdateController controller(updater);
        UpdateAvailableButton button(controller);
        // Hidden until an update is found.
        QVERIFY(button.isHidden());
        Q_EMIT updater.updater().validUpdateFound(UpdateItem{});
        QVERIFY(!button.isHidden());
        QVERIFY(controller.isOutdated());
        // A later check that finds no update hides the button again.
        Q_EMIT updater.updater().noUpdateFound();
        QVERIFY(button.isHidden());
    }

    void shouldDeliverOnePendingSettingsRequestWhenTheListenerReturns()
    {
        SettingsOpenerBridge bridge;
        int reopens = 0;
        // The reopen callback counts its calls and reports success at once.
        bridge.setReopen([&](std::function<void(bool)> done) { ++reopens; done(true); });
        bridge.setState(SettingsOpenerBridge::State::reopening);
        bridge.reopenApp();
        // After the reopen, the bridge waits for the listener; QTRY_COMPARE allows the change to
        // happen after reopenApp returns.
        QTRY_COMPARE(bridge.state(), SettingsOpenerBridge::State::awaitingListener);

        int requests = 0;
        QObject context;
        // The observer is tied to the lifetime of context and counts the open-settings requests it
        // receives.
        NotificationCenter::defaultCenter().addObserver(openSettingsRequest(), &context,
                                                        [&](const Notification &) { ++requests; });
        // A listener that becomes ready receives the one request that was pending.
        bridge.markListenerReady();
        QCOMPARE(bridge.state(), SettingsOpenerBridge::State::listenerReady);
        QTRY_COMPARE(requests, 1);
        bridge.markListenerReady(); // an appearance without a pending request opens nothing
        // Events are processed so that a queued delivery would have run before the count is
        // checked.
        QCoreApplication::processEvents();
        QCOMPARE(requests, 1);
        // Only the one reopen took place.
        QCOMPARE(reopens, 1);
    }

private:
    XdgAutostart makeAutostart() const
    {
        const QString programs = m_dir->filePath(u"bin"_qs);
        QDir().mkpath(programs);
        // Empty files stand in for the main program and the launcher; each is marked executable
        // for its owner if it could be created.
        for (const QString &name : {XdgAutostart::mainProgram, XdgAutostart::launcherProgram}) {
            QFile program(programs + u'/' + name);
            if (program.open(QIODevice::WriteOnly))
                program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
        }
        const QString folder = m_dir->filePath(u"autostart"_qs);
        QDir().mkpath(folder);
        // The autostart object writes its entries into the temporary folder and finds the programs
        // in its bin folder.
        return XdgAutostart(folder, programs);
    }

    SharedSettingsFixture m_settings;
    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedAlertPresenter m_alerts;
};

NVL_TEST_MAIN_WITH(QApplication, AppServicesTest)
#include "tst_appservices.moc"
