// The real program in a real tray on a private X server: xdotool plays the user, the test looks at the screen, the
// program's output and the files it writes.
#include "E2eTest.h"
#include "platform/desktop/Popover.h"

#include <QWidget>

#include <QScopeGuard>

#include <xcb/xcb_keysyms.h>

#include <pwd.h>

using namespace e2e;

namespace {

const QPoint kElsewhere(200, 600);

int brightness(QRgb pixel)
{
    return (qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114) / 1000;
}

// Pixels of the icon itself: those that stand out from the panel around it (its bottom-left corner) by a clear
// step, outside the counter's badge.
int iconPixels(const QImage &image)
{
    if (image.isNull())
        return 0;
    QRect badge;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isBadgeRed(image.pixel(x, y)))
                badge |= QRect(x, y, 1, 1);
        }
    }
    const int panel = brightness(image.pixel(0, image.height() - 1));
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!badge.contains(x, y) && std::abs(brightness(image.pixel(x, y)) - panel) > 110)
                ++count;
        }
    }
    return count;
}

} // namespace

class E2eTrayTest : public E2eTest
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        if (m_prefix) {
            for (const qint64 pid : processesOf(m_prefix->filePath(u"bin/nuvolet"_qs)))
                ::kill(pid_t(pid), SIGKILL);
            m_prefix.reset();
        }
        E2eTest::cleanup();
    }

    void shouldDrawCounterOfDueRemindersOnTrayIcon()
    {
        const QDate today = QDate::currentDate();
        user().addList(u"work"_qs, "Work");
        user().addReminder(u"work"_qs, "today", {dueLine(today)});
        // None of these is due by the end of today.
        user().addReminder(u"work"_qs, "next-week", {dueLine(today.addDays(7))});
        user().addReminder(u"work"_qs, "done-yesterday",
                            {dueLine(today.addDays(-1)), "STATUS:COMPLETED", "COMPLETED:20260101T000000Z"});
        user().addReminder(u"work"_qs, "undated", {});
        startProgram();
        const xcb_window_t icon = waitForIcon();
        QVERIFY(icon);

        QTRY_VERIFY_WITH_TIMEOUT(badgePixels(x().grab(x().geometry(icon))) > 10, kPatience);
        // The counter follows the store while the program runs.
        QVERIFY(QFile::remove(user().reminderPath(u"work"_qs, "today")));
        QTRY_COMPARE_WITH_TIMEOUT(badgePixels(x().grab(x().geometry(icon))), 0, kPatience);
        QVERIFY2(showsSomething(x().grab(x().geometry(icon))), "the icon without its badge is blank");
        user().addReminder(u"work"_qs, "overdue", {dueLine(today.addDays(-3))});
        QTRY_VERIFY_WITH_TIMEOUT(badgePixels(x().grab(x().geometry(icon))) > 10, kPatience);
    }

    // A symbolic icon in black vanishes on a dark panel: the icon takes the panel's colour into account. A counter
    // of any width leaves the icon in sight beside it.
    void shouldDrawIconThatStandsOutOnLightAndDarkPanels_data()
    {
        QTest::addColumn<QString>("tint");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("due");
        for (const int due : {0, 1, 42, 100}) {
            QTest::addRow("light panel, %d due", due) << u"0xececec"_qs << false << due;
            QTest::addRow("dark panel, %d due", due) << u"0x202124"_qs << true << due;
        }
    }
    void shouldDrawIconThatStandsOutOnLightAndDarkPanels()
    {
        QFETCH(QString, tint);
        QFETCH(bool, dark);
        QFETCH(int, due);
        startTray({u"--transparent"_qs, u"true"_qs, u"--alpha"_qs, u"0"_qs, u"--tint"_qs, tint});
        const auto restoreTray = qScopeGuard([this] { startTray({}); });
        user().addList(u"work"_qs, "Work");
        for (int i = 0; i < due; ++i)
            user().addReminder(u"work"_qs, "due-" + QByteArray::number(i), {dueLine(QDate::currentDate())});
        startProgram();
        const xcb_window_t icon = waitForIcon();
        QVERIFY(icon);
        const QRect place = x().geometry(icon);
        const QRect panel = place.adjusted(-place.width(), -4, place.width(), 4) & kScreen;
        if (due > 0)
            QTRY_VERIFY_WITH_TIMEOUT(badgePixels(x().grab(place)) > 10, kPatience);
        QTRY_VERIFY_WITH_TIMEOUT(iconPixels(x().grab(place)) >= 20, kPatience);
        const QImage shown = x().grab(place);
        // The panel really is what the row says, so the icon was tried against it.
        QCOMPARE(brightness(shown.pixel(0, shown.height() - 1)) < 128, dark);
        const QString shot = QStringLiteral(E2E_ARTIFACTS_DIR "/tray-%1%2.png")
                                 .arg(dark ? u"dark"_qs : u"light"_qs, due ? u"-%1"_qs.arg(due) : QString());
        QVERIFY(x().grab(panel).scaled(panel.size() * 4).save(shot));
        qInfo("Screenshot of the tray icon on a %s panel: %s", dark ? "dark" : "light", qPrintable(shot));
    }

    void shouldOpenPopoverUnderIconAndCloseOnClickElsewhere()
    {
        user().addList(u"work"_qs, "Work");
        startProgram();
        const xcb_window_t icon = waitForIcon();
        QVERIFY(icon);
        const QRect iconRect = x().geometry(icon);
        QVERIFY(x().shownTopLevels(pid()).isEmpty()); // a tray item, no window

        QVERIFY(clickAt(iconRect.center()));
        QTRY_VERIFY_WITH_TIMEOUT(popover() != 0, kPatience);
        const QRect placed = x().geometry(popover());
        QVERIFY2(kScreen.contains(placed), qPrintable(debugRect(placed)));
        QVERIFY2(placed.top() > iconRect.bottom() && placed.top() - iconRect.bottom() < 40,
                 qPrintable(debugRect(placed)));
        QVERIFY2(placed.left() <= iconRect.center().x() && iconRect.center().x() <= placed.right(),
                 qPrintable(debugRect(placed)));
        screenshot(u"popover"_qs, kScreen);

        QVERIFY(clickAt(kElsewhere));
        QTRY_COMPARE_WITH_TIMEOUT(popover(), xcb_window_t(0), kPatience);
        // A click on the icon right after a close from outside counts as the closing click, for as long as the
        // program's guard lasts; it started before the close was seen here.
        QElapsedTimer sinceClose;
        sinceClose.start();
        QTRY_VERIFY(sinceClose.elapsed() > Popover::reopenGuardMs);

        // The icon toggles, and the click that closes it does not open it again a moment later: once the program
        // has answered a later right click with its menu, it has handled that click whichever way it came in.
        QVERIFY(clickAt(iconRect.center()));
        QTRY_VERIFY_WITH_TIMEOUT(popover() != 0, kPatience);
        // The closing click and a right click at once, as quick as a user can: the program learns only a moment
        // later that the popover took the keyboard with it, and the menu stays open all the same.
        QVERIFY(xdotool({u"mousemove"_qs, QString::number(iconRect.center().x()), QString::number(iconRect.center().y()),
                         u"click"_qs, u"1"_qs, u"click"_qs, u"3"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(trayMenu() != 0, kPatience);
        settledGrab(x(), x().geometry(trayMenu()));
        QVERIFY(trayMenu() != 0);
        QCOMPARE(popover(), xcb_window_t(0));
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(trayMenu(), xcb_window_t(0), kPatience);
        QVERIFY(clickAt(iconRect.center()));
        QTRY_VERIFY_WITH_TIMEOUT(popover() != 0, kPatience);
    }

    // No permission dialog answers the first click here: the click that creates the store opens the popover, and
    // the counter follows the new store from then on.
    void shouldCreateStoreAndOpenPopoverOnFirstClick()
    {
        startProgram(); // the store folder does not exist
        const xcb_window_t icon = waitForIcon();
        QVERIFY(icon);
        QVERIFY(clickAt(x().geometry(icon).center()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(user().store() + u"/reminders/displayname"_qs), kPatience);
        QTRY_VERIFY_WITH_TIMEOUT(popover() != 0, kPatience);
        user().addReminder(u"reminders"_qs, "overdue", {dueLine(QDate::currentDate().addDays(-2))});
        QTRY_VERIFY_WITH_TIMEOUT(badgePixels(x().grab(x().geometry(icon))) > 10, kPatience);
    }

    // A second start hands over to the running program, which keeps its store and settings: a folder or file given
    // that is not the one in use is not dropped silently, and the ones in use (however written) bring no warning.
    void shouldSayWhenTheRunningProgramKeepsAnotherStore_data()
    {
        QTest::addColumn<QStringList>("arguments");   // "~" stands for the user's folder
        QTest::addColumn<bool>("warns");
        QTest::newRow("another store") << QStringList{u"--store"_qs, u"~/other"_qs} << true;
        QTest::newRow("another settings file") << QStringList{u"--settings"_qs, u"~/other.json"_qs} << true;
        QTest::newRow("the same store and settings")
            << QStringList{u"--store"_qs, u"~/store"_qs, u"--settings"_qs, u"~/settings.json"_qs} << false;
        QTest::newRow("the same, with a trailing slash and ..")
            << QStringList{u"--store"_qs, u"~/store/"_qs, u"--settings"_qs, u"~/home/../settings.json"_qs} << false;
        QTest::newRow("a link to the same store") << QStringList{u"--store"_qs, u"~/link"_qs} << false;
    }
    void shouldSayWhenTheRunningProgramKeepsAnotherStore()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, warns);
        user().addList(u"work"_qs, "Work");
        QVERIFY(QFile::link(user().store(), user().path(u"link"_qs)));
        startProgram();
        QVERIFY(waitForIcon());
        for (QString &argument : arguments)
            if (argument.startsWith(u'~'))
                argument = user().path({}) + argument.mid(1);
        QProcess second;
        dieWithParent(second);
        second.setProcessEnvironment(user().environment(g_server->display()));
        second.start(QStringLiteral(NUVOLET_PROGRAM), arguments);
        QVERIFY(second.waitForFinished(kPatience));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(second.readAllStandardOutput().contains("already running"));
        const QByteArray said = second.readAllStandardError();
        QVERIFY2(said.contains("keeps its own reminders folder") == warns, said.constData());
        QTRY_VERIFY_WITH_TIMEOUT(popover() != 0, kPatience); // the running one opened instead
        QVERIFY(!QFile::exists(user().path(u"other"_qs)));
        QVERIFY(!QFile::exists(user().path(u"other.json"_qs)));
    }

    // Without HOME the home folder comes from the user database; for a user it has none for, the program says why it
    // does not start instead of keeping settings and reminders at the root of the file system.
    void shouldRefuseToStartWithoutAHomeFolder()
    {
        constexpr uid_t unknown = 54321;
        if (::geteuid() != 0 || ::getpwuid(unknown))
            QSKIP("runs the program as a user the user database does not know, which takes root");
        QProcess program;
        QProcessEnvironment env = user().environment(g_server->display());
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            env.remove(QString::fromLatin1(name));
        program.setProcessEnvironment(env);
        program.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(unknown) != 0 || ::setuid(unknown) != 0)
                ::_exit(127);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
        program.start(programForOtherUsers(), {});
        QVERIFY(program.waitForFinished(kPatience));
        QCOMPARE(program.exitCode(), 1);
        const QByteArray said = program.readAllStandardError();
        QVERIFY2(said.contains("HOME is not set") && said.contains(QByteArray::number(unknown)), said.constData());
    }

    void shouldTogglePopoverWithGlobalShortcut()
    {
        user().addList(u"work"_qs, "Work");
        user().enableGlobalShortcut();
        startProgram();
        QVERIFY(waitForIcon());
        QVERIFY(xdotool({u"key"_qs, u"ctrl+alt+r"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(popover() != 0, kPatience);
        // The popover has the focus now: the keys must still reach the shortcut, and leave it ready for the next time.
        QVERIFY(xdotool({u"key"_qs, u"ctrl+alt+r"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(popover(), xcb_window_t(0), kPatience);
        // A close that did not come from outside sets no guard against reopening: the next press opens it.
        QVERIFY(xdotool({u"key"_qs, u"ctrl+alt+r"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(popover() != 0, kPatience);
        QVERIFY(!output().contains("already taken"));
    }

    void shouldReportShortcutHeldByAnotherProgram()
    {
        // The test's own connection is the other program, holding Ctrl+Alt+R first.
        xcb_connection_t *other = x().connection();
        xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(other);
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, 0x72 /* r */);
        QVERIFY(codes && codes[0] != XCB_NO_SYMBOL);
        const xcb_keycode_t code = codes[0];
        free(codes);
        xcb_key_symbols_free(symbols);
        const uint16_t modifiers = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
        xcb_generic_error_t *error = xcb_request_check(
            other, xcb_grab_key_checked(other, 1, x().root(), modifiers, code, XCB_GRAB_MODE_ASYNC,
                                        XCB_GRAB_MODE_ASYNC));
        QVERIFY(!error);
        const auto release = qScopeGuard([&] {
            xcb_ungrab_key(other, code, x().root(), modifiers);
            xcb_flush(other);
        });

        user().addList(u"work"_qs, "Work");
        user().enableGlobalShortcut();
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(output().contains("The shortcut Ctrl+Alt+R is already taken by another program."),
                                 kPatience);
        // The program still runs as a tray item.
        QVERIFY(waitForIcon());
    }

    void shouldQuitFromRightClickMenu()
    {
        user().addList(u"work"_qs, "Work");
        startProgram();
        const xcb_window_t icon = waitForIcon();
        QVERIFY(icon);
        const QRect iconRect = x().geometry(icon);
        QVERIFY(clickAt(iconRect.center(), 3));
        QTRY_VERIFY_WITH_TIMEOUT(!x().shownTopLevels(pid()).isEmpty(), kPatience);
        QTRY_VERIFY_WITH_TIMEOUT(x().geometry(x().shownTopLevels(pid()).first()).height() > 60, kPatience);
        // Quit is the menu's last item: a click on it does not depend on when the menu takes the keyboard.
        const QRect menu = x().geometry(x().shownTopLevels(pid()).first());
        // The menu opens below the panel, beside the icon, like the popover.
        QVERIFY2(menu.top() > iconRect.bottom() && kScreen.contains(menu), qPrintable(debugRect(menu)));
        QVERIFY2(menu.left() <= iconRect.center().x() && iconRect.center().x() <= menu.right(),
                 qPrintable(debugRect(menu)));
        QVERIFY(clickAt(QPoint(menu.center().x(), menu.bottom() - 10)));
        QVERIFY(program().waitForFinished(kPatience));
        QCOMPARE(program().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program().exitCode(), 0);
    }

    void shouldStartProgramOnceFromLauncherAndMoveItsLoginEntry()
    {
        // An installed layout: the launcher finds the program beside itself.
        m_prefix = std::make_unique<QTemporaryDir>();
        const QString bin = m_prefix->filePath(u"bin"_qs);
        QVERIFY(QDir().mkpath(bin));
        const QString program = bin + u"/nuvolet"_qs;
        const QString launcher = bin + u"/nuvolet-launcher"_qs;
        QVERIFY(QFile::copy(QStringLiteral(NUVOLET_PROGRAM), program));
        QVERIFY(QFile::copy(QStringLiteral(NUVOLET_LAUNCHER), launcher));

        // An older setup started the launcher at login; the program moves that over to its own entry.
        const QString autostart = user().configHome() + u"/autostart"_qs;
        QVERIFY(QDir().mkpath(autostart));
        const QString legacyEntry = autostart + u"/org.nuvolet.Nuvolet-launcher.desktop"_qs;
        const QString entry = autostart + u"/org.nuvolet.Nuvolet.desktop"_qs;
        UserFolders::writeFile(legacyEntry, "[Desktop Entry]\nType=Application\nName=Nuvolet launcher\nExec=\""
                                                + launcher.toUtf8() + "\"\nX-GNOME-Autostart-enabled=true\n");
        user().addList(u"work"_qs, "Work");

        const QString log = user().path(u"launched.log"_qs);
        const auto runLauncher = [&] {
            QProcess process;
            dieWithParent(process);
            QProcessEnvironment env = user().environment(g_server->display());
            env.insert(u"NUVOLET_STORE"_qs, user().store());
            process.setProcessEnvironment(env);
            process.setProcessChannelMode(QProcess::MergedChannels);
            // The program it starts writes here too, and must not block on a pipe nobody reads.
            process.setStandardOutputFile(log, QIODevice::Append);
            process.start(launcher, {});
            return process.waitForFinished(kPatience) && process.exitStatus() == QProcess::NormalExit
                   && process.exitCode() == 0;
        };
        const auto logText = [&] {
            QFile file(log);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };

        QVERIFY(runLauncher());
        QTRY_COMPARE_WITH_TIMEOUT(instancesOf(program).size(), 1, kPatience);
        const qint64 started = instancesOf(program).constFirst();
        QTRY_VERIFY2_WITH_TIMEOUT(x().embeddedWindow(tray().processId(), started) != 0, logText().constData(), kPatience);

        QVERIFY(runLauncher());
        // A second start handed over to the first would still run once the launcher is done, or have said so in
        // the log, and the first would open its popover.
        QCOMPARE(instancesOf(program), QList<qint64>{started});
        QVERIFY2(!logText().contains("already running"), logText().constData());
        QVERIFY(x().shownTopLevels(started).isEmpty());

        QVERIFY(!QFile::exists(legacyEntry));
        QFile written(entry);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The program's own entry runs the launcher too: started at login while the program runs, it opens nothing.
        const QByteArray exec = "\nExec=\"" + launcher.toUtf8() + "\"\n";
        QVERIFY(written.readAll().contains(exec));
    }

private:
    // The menu the icon's right click opens.
    xcb_window_t trayMenu() const
    {
        for (const xcb_window_t window : x().shownTopLevels(pid())) {
            if (x().geometry(window).height() > 60 && window != popover())
                return window;
        }
        return 0;
    }

    std::unique_ptr<QTemporaryDir> m_prefix;
};

E2E_TEST_MAIN(E2eTrayTest)
#include "tst_e2e_tray.moc"
