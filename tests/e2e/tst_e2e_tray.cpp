// The real program in a real tray on a private X server: xdotool plays the user, the test looks at the screen, the
// program's output and the files it writes.
#include "E2eDesktop.h"
#include "NvlTest.h"
#include "XvfbServer.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QStandardPaths>

#include <xcb/xcb_keysyms.h>

using namespace e2e;

namespace {

XvfbServer *g_server = nullptr;
const QRect kScreen(0, 0, 1280, 800); // XvfbServer's screen
const QPoint kElsewhere(200, 600);

// The counter's badge is the one red thing on the icon.
int badgePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) > 0xb0 && qGreen(pixel) < 0x60 && qBlue(pixel) < 0x60)
                ++count;
        }
    }
    return count;
}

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
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) > 0xb0 && qGreen(pixel) < 0x60 && qBlue(pixel) < 0x60)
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

// Something is drawn there, not just the tray's background.
bool showsSomething(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, 0))
                return true;
        }
    }
    return false;
}

} // namespace

class E2eTrayTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (!g_server->isRunning())
            QSKIP("Xvfb is not installed");
        for (const char *tool : {"trayer", "xdotool"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(u"%1 is not installed"_qs.arg(QString::fromLatin1(tool))));
        }
        m_x = std::make_unique<X11>(g_server->display());
        QVERIFY(m_x->isConnected());
        startTray({});
        QDir().mkpath(QStringLiteral(E2E_ARTIFACTS_DIR));
    }

    void cleanup()
    {
        if (m_program) {
            m_program->kill();
            m_program->waitForFinished();
            m_program.reset();
        }
        if (m_prefix) {
            for (const qint64 pid : processesOf(m_prefix->filePath(u"bin/nuvolet"_qs)))
                ::kill(pid_t(pid), SIGKILL);
            m_prefix.reset();
        }
        m_user = std::make_unique<UserFolders>();
    }

    void cleanupTestCase()
    {
        m_tray.kill();
        m_tray.waitForFinished();
    }

    void shouldDrawCounterOfDueRemindersOnTrayIcon()
    {
        const QDate today = QDate::currentDate();
        m_user->addList(u"work"_qs, "Work");
        m_user->addReminder(u"work"_qs, "today", {dueLine(today)});
        // None of these is due by the end of today.
        m_user->addReminder(u"work"_qs, "next-week", {dueLine(today.addDays(7))});
        m_user->addReminder(u"work"_qs, "done-yesterday",
                            {dueLine(today.addDays(-1)), "STATUS:COMPLETED", "COMPLETED:20260101T000000Z"});
        m_user->addReminder(u"work"_qs, "undated", {});
        startProgram();
        const xcb_window_t icon = waitForIcon();
        QVERIFY(icon);

        QTRY_VERIFY_WITH_TIMEOUT(badgePixels(m_x->grab(m_x->geometry(icon))) > 10, 10000);
        // The counter follows the store while the program runs.
        QVERIFY(QFile::remove(m_user->reminderPath(u"work"_qs, "today")));
        QTRY_COMPARE_WITH_TIMEOUT(badgePixels(m_x->grab(m_x->geometry(icon))), 0, 10000);
        QVERIFY2(showsSomething(m_x->grab(m_x->geometry(icon))), "the icon without its badge is blank");
        m_user->addReminder(u"work"_qs, "overdue", {dueLine(today.addDays(-3))});
        QTRY_VERIFY_WITH_TIMEOUT(badgePixels(m_x->grab(m_x->geometry(icon))) > 10, 10000);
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
        m_user->addList(u"work"_qs, "Work");
        for (int i = 0; i < due; ++i)
            m_user->addReminder(u"work"_qs, "due-" + QByteArray::number(i), {dueLine(QDate::currentDate())});
        startProgram();
        const xcb_window_t icon = waitForIcon();
        QVERIFY(icon);
        const QRect place = m_x->geometry(icon);
        const QRect panel = place.adjusted(-place.width(), -4, place.width(), 4) & kScreen;
        if (due > 0)
            QTRY_VERIFY_WITH_TIMEOUT(badgePixels(m_x->grab(place)) > 10, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(iconPixels(m_x->grab(place)) >= 20, 10000);
        const QImage shown = m_x->grab(place);
        // The panel really is what the row says, so the icon was tried against it.
        QCOMPARE(brightness(shown.pixel(0, shown.height() - 1)) < 128, dark);
        const QString shot = QStringLiteral(E2E_ARTIFACTS_DIR "/tray-%1%2.png")
                                 .arg(dark ? u"dark"_qs : u"light"_qs, due ? u"-%1"_qs.arg(due) : QString());
        QVERIFY(m_x->grab(panel).scaled(panel.size() * 4).save(shot));
        qInfo("Screenshot of the tray icon on a %s panel: %s", dark ? "dark" : "light", qPrintable(shot));
    }

    void shouldOpenPopoverUnderIconAndCloseOnClickElsewhere()
    {
        m_user->addList(u"work"_qs, "Work");
        startProgram();
        const xcb_window_t icon = waitForIcon();
        QVERIFY(icon);
        const QRect iconRect = m_x->geometry(icon);
        QVERIFY(m_x->shownTopLevels(pid()).isEmpty()); // a tray item, no window

        QVERIFY(clickAt(iconRect.center()));
        QTRY_VERIFY_WITH_TIMEOUT(popover() != 0, 10000);
        const QRect placed = m_x->geometry(popover());
        QVERIFY2(kScreen.contains(placed), qPrintable(debugRect(placed)));
        QVERIFY2(placed.top() > iconRect.bottom() && placed.top() - iconRect.bottom() < 40,
                 qPrintable(debugRect(placed)));
        QVERIFY2(placed.left() <= iconRect.center().x() && iconRect.center().x() <= placed.right(),
                 qPrintable(debugRect(placed)));
        QTest::qWait(300); // let it paint
        const QString shot = QStringLiteral(E2E_ARTIFACTS_DIR "/popover.png");
        QVERIFY(m_x->grab(kScreen).save(shot));
        qInfo("Screenshot of the tray with the open popover: %s", qPrintable(shot));

        QVERIFY(clickAt(kElsewhere));
        QTRY_COMPARE_WITH_TIMEOUT(popover(), xcb_window_t(0), 10000);
        QTest::qWait(1000); // a click on the icon right after a close counts as the closing click

        // The icon toggles, and the click that closes it does not open it again a moment later.
        QVERIFY(clickAt(iconRect.center()));
        QTRY_VERIFY_WITH_TIMEOUT(popover() != 0, 10000);
        QVERIFY(clickAt(iconRect.center()));
        QTRY_COMPARE_WITH_TIMEOUT(popover(), xcb_window_t(0), 10000);
        QTest::qWait(1000);
        QCOMPARE(popover(), xcb_window_t(0));
        QVERIFY(clickAt(iconRect.center()));
        QTRY_VERIFY_WITH_TIMEOUT(popover() != 0, 10000);
    }

    // No permission dialog answers the first click here: the click that creates the store opens the popover, and
    // the counter follows the new store from then on.
    void shouldCreateStoreAndOpenPopoverOnFirstClick()
    {
        startProgram(); // the store folder does not exist
        const xcb_window_t icon = waitForIcon();
        QVERIFY(icon);
        QVERIFY(clickAt(m_x->geometry(icon).center()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_user->store() + u"/reminders/displayname"_qs), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(popover() != 0, 10000);
        m_user->addReminder(u"reminders"_qs, "overdue", {dueLine(QDate::currentDate().addDays(-2))});
        QTRY_VERIFY_WITH_TIMEOUT(badgePixels(m_x->grab(m_x->geometry(icon))) > 10, 10000);
    }

    // A second start hands over to the running program, which keeps its store: the option given is not dropped
    // silently.
    void shouldSayThatTheRunningProgramKeepsItsStore()
    {
        m_user->addList(u"work"_qs, "Work");
        startProgram();
        QVERIFY(waitForIcon());
        QProcess second;
        dieWithParent(second);
        second.setProcessEnvironment(m_user->environment(g_server->display()));
        second.start(QStringLiteral(NUVOLET_PROGRAM), {u"--store"_qs, m_user->path(u"other"_qs)});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        const QByteArray said = second.readAllStandardError();
        QVERIFY2(said.contains("keeps its own reminders folder"), said.constData());
        QTRY_VERIFY_WITH_TIMEOUT(popover() != 0, 10000); // the running one opened instead
        QVERIFY(!QFile::exists(m_user->path(u"other"_qs)));
    }

    void shouldTogglePopoverWithGlobalShortcut()
    {
        m_user->addList(u"work"_qs, "Work");
        m_user->enableGlobalShortcut();
        startProgram();
        QVERIFY(waitForIcon());
        QVERIFY(xdotool({u"key"_qs, u"ctrl+alt+r"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(popover() != 0, 10000);
        // The popover has the focus now: the keys must still reach the shortcut, and leave it ready for the next time.
        QVERIFY(xdotool({u"key"_qs, u"ctrl+alt+r"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(popover(), xcb_window_t(0), 10000);
        QTest::qWait(1000); // past the guard against reopening right after a close
        QVERIFY(xdotool({u"key"_qs, u"ctrl+alt+r"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(popover() != 0, 10000);
        QVERIFY(!output().contains("already taken"));
    }

    void shouldReportShortcutHeldByAnotherProgram()
    {
        // The test's own connection is the other program, holding Ctrl+Alt+R first.
        xcb_connection_t *other = m_x->connection();
        xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(other);
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, 0x72 /* r */);
        QVERIFY(codes && codes[0] != XCB_NO_SYMBOL);
        const xcb_keycode_t code = codes[0];
        free(codes);
        xcb_key_symbols_free(symbols);
        const uint16_t modifiers = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
        xcb_generic_error_t *error = xcb_request_check(
            other, xcb_grab_key_checked(other, 1, m_x->root(), modifiers, code, XCB_GRAB_MODE_ASYNC,
                                        XCB_GRAB_MODE_ASYNC));
        QVERIFY(!error);
        const auto release = qScopeGuard([&] {
            xcb_ungrab_key(other, code, m_x->root(), modifiers);
            xcb_flush(other);
        });

        m_user->addList(u"work"_qs, "Work");
        m_user->enableGlobalShortcut();
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(output().contains("The shortcut Ctrl+Alt+R is already taken by another program."),
                                 10000);
        // The program still runs as a tray item.
        QVERIFY(waitForIcon());
    }

    void shouldQuitFromRightClickMenu()
    {
        m_user->addList(u"work"_qs, "Work");
        startProgram();
        const xcb_window_t icon = waitForIcon();
        QVERIFY(icon);
        const QRect iconRect = m_x->geometry(icon);
        QVERIFY(clickAt(iconRect.center(), 3));
        QTRY_VERIFY_WITH_TIMEOUT(!m_x->shownTopLevels(pid()).isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_x->geometry(m_x->shownTopLevels(pid()).first()).height() > 60, 10000);
        // Quit is the menu's last item: a click on it does not depend on when the menu takes the keyboard.
        const QRect menu = m_x->geometry(m_x->shownTopLevels(pid()).first());
        // The menu opens below the panel, beside the icon, like the popover.
        QVERIFY2(menu.top() > iconRect.bottom() && kScreen.contains(menu), qPrintable(debugRect(menu)));
        QVERIFY2(menu.left() <= iconRect.center().x() && iconRect.center().x() <= menu.right(),
                 qPrintable(debugRect(menu)));
        QVERIFY(clickAt(QPoint(menu.center().x(), menu.bottom() - 10)));
        QVERIFY(m_program->waitForFinished(10000));
        QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program->exitCode(), 0);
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
        const QString autostart = m_user->configHome() + u"/autostart"_qs;
        QVERIFY(QDir().mkpath(autostart));
        const QString legacyEntry = autostart + u"/org.nuvolet.Nuvolet-launcher.desktop"_qs;
        const QString entry = autostart + u"/org.nuvolet.Nuvolet.desktop"_qs;
        UserFolders::writeFile(legacyEntry, "[Desktop Entry]\nType=Application\nName=Nuvolet launcher\nExec=\""
                                                + launcher.toUtf8() + "\"\nX-GNOME-Autostart-enabled=true\n");
        m_user->addList(u"work"_qs, "Work");

        const QString log = m_user->path(u"launched.log"_qs);
        const auto runLauncher = [&] {
            QProcess process;
            dieWithParent(process);
            QProcessEnvironment env = m_user->environment(g_server->display());
            env.insert(u"NUVOLET_STORE"_qs, m_user->store());
            process.setProcessEnvironment(env);
            process.setProcessChannelMode(QProcess::MergedChannels);
            // The program it starts writes here too, and must not block on a pipe nobody reads.
            process.setStandardOutputFile(log, QIODevice::Append);
            process.start(launcher, {});
            return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit
                   && process.exitCode() == 0;
        };
        const auto logText = [&] {
            QFile file(log);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };

        QVERIFY(runLauncher());
        QTRY_COMPARE_WITH_TIMEOUT(processesOf(program).size(), 1, 10000);
        const qint64 started = processesOf(program).constFirst();
        QTRY_VERIFY2_WITH_TIMEOUT(m_x->embeddedWindow(m_tray.processId(), started) != 0, logText().constData(), 15000);

        QVERIFY(runLauncher());
        // A second start would have handed over to the first, which then opens its popover.
        QTest::qWait(1500);
        QCOMPARE(processesOf(program), QList<qint64>{started});
        QVERIFY2(!logText().contains("already running"), logText().constData());
        QVERIFY(m_x->shownTopLevels(started).isEmpty());

        QVERIFY(!QFile::exists(legacyEntry));
        QFile written(entry);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The program's own entry runs the launcher too: started at login while the program runs, it opens nothing.
        const QByteArray exec = "\nExec=\"" + launcher.toUtf8() + "\"\n";
        QVERIFY(written.readAll().contains(exec));
    }

private:
    // The tray at the top right; `look` adds trayer's options for its background.
    void startTray(const QStringList &look)
    {
        if (m_tray.state() != QProcess::NotRunning) {
            m_tray.kill();
            m_tray.waitForFinished();
        }
        dieWithParent(m_tray);
        QProcessEnvironment trayEnvironment = displayEnvironment(g_server->display());
        trayEnvironment.insert(u"LC_ALL"_qs, u"C.UTF-8"_qs); // whatever locales are built
        m_tray.setProcessEnvironment(trayEnvironment);
        m_tray.setProcessChannelMode(QProcess::ForwardedChannels);
        m_tray.start(u"trayer"_qs, QStringList{u"--edge"_qs, u"top"_qs, u"--align"_qs, u"right"_qs, u"--widthtype"_qs,
                                              u"pixel"_qs, u"--width"_qs, u"80"_qs, u"--height"_qs, u"24"_qs}
                                       + look);
        QVERIFY(m_tray.waitForStarted());
    }

    void startProgram()
    {
        m_program = std::make_unique<QProcess>();
        dieWithParent(*m_program);
        m_program->setProcessEnvironment(m_user->environment(g_server->display()));
        m_program->setProcessChannelMode(QProcess::MergedChannels);
        m_output.clear();
        m_program->start(QStringLiteral(NUVOLET_PROGRAM),
                         {u"--store"_qs, m_user->store(), u"--settings"_qs,
                          m_user->settingsFile()});
        QVERIFY(m_program->waitForStarted());
    }

    qint64 pid() const { return m_program->processId(); }

    QByteArray output()
    {
        m_output += m_program->readAll();
        return m_output;
    }

    xcb_window_t waitForIcon()
    {
        const auto found = [this] { return m_x->embeddedWindow(m_tray.processId(), pid()); };
        if (!QTest::qWaitFor([&] { return found() != 0 && m_x->geometry(found()).isValid(); }, 15000)) {
            qWarning("No tray icon; the program wrote: %s", output().constData());
            return 0;
        }
        QTest::qWait(300); // the tray maps the icon a moment after it took it
        return found();
    }

    // The popover: the one big window of the program on screen.
    xcb_window_t popover() const
    {
        for (const xcb_window_t window : m_x->shownTopLevels(pid())) {
            const QRect place = m_x->geometry(window);
            if (place.width() >= 150 && place.height() >= 150)
                return window;
        }
        return 0;
    }

    static QString debugRect(const QRect &rect)
    {
        return u"%1x%2+%3+%4"_qs.arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
    }

    std::unique_ptr<X11> m_x;
    QProcess m_tray;
    std::unique_ptr<UserFolders> m_user = std::make_unique<UserFolders>();
    std::unique_ptr<QProcess> m_program;
    QByteArray m_output;
    std::unique_ptr<QTemporaryDir> m_prefix;
};

int main(int argc, char **argv)
{
    nvltest::pinEnvironment();
    XvfbServer server;
    g_server = &server;
    if (server.isRunning())
        setenv("DISPLAY", server.display().constData(), 1); // for xdotool
    QGuiApplication app(argc, argv);
    E2eTrayTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_tray.moc"
