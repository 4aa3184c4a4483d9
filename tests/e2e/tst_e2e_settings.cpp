// The settings window of the real program in a real tray on a private X server: opened from the tray menu, driven
// with the keyboard as a user without a mouse would, checked through the files it writes, the window's title and
// the tray icon.
#include "E2eDesktop.h"
#include "NvlTest.h"
#include "XvfbServer.h"

#include <QGuiApplication>
#include <QStandardPaths>

using namespace e2e;

namespace {

XvfbServer *g_server = nullptr;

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

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool keys(const QStringList &names)
{
    for (const QString &name : names) {
        if (!xdotool({u"key"_qs, u"--clearmodifiers"_qs, name}))
            return false;
        QTest::qWait(150); // one key at a time, as a person types, so each is handled before the next
    }
    return true;
}

const QStringList tabNames{u"general"_qs, u"menubar"_qs, u"sections"_qs, u"reminders"_qs,
                           u"copy"_qs, u"keyboard"_qs, u"about"_qs};

} // namespace

class E2eSettingsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (!g_server->isRunning())
            QSKIP("Xvfb is not installed");
        if (const QString tool = missingTool({"trayer", "xdotool"}); !tool.isEmpty())
            QSKIP(qPrintable(u"%1 is not installed"_qs.arg(tool)));
        m_x = std::make_unique<X11>(g_server->display());
        QVERIFY(m_x->isConnected());
        QVERIFY(startTopRightTray(m_tray, g_server->display()));
        QDir().mkpath(QStringLiteral(E2E_ARTIFACTS_DIR));
    }

    void cleanup()
    {
        stopProgram(m_program);
        m_user = std::make_unique<UserFolders>();
    }

    void cleanupTestCase()
    {
        m_tray.kill();
        m_tray.waitForFinished();
    }

    void shouldChangeSettingsFromTheWindowOpenedInTheTrayMenu()
    {
        m_user->addList(u"work"_qs, "Work");
        m_user->addReminder(u"work"_qs, "today", {dueLine(QDate::currentDate())});
        startProgram();
        const xcb_window_t icon = waitForIcon();
        QVERIFY(icon);
        QTRY_VERIFY_WITH_TIMEOUT(badgePixels(m_x->grab(m_x->geometry(icon))) > 10, 10000);

        const xcb_window_t window = openSettingsFromTrayMenu(icon);
        QVERIFY(window);
        QCOMPARE(title(window), u"Nuvolet Settings"_qs);

        // General tab: the tab bar has the focus; the first control is launch at login.
        const QString entry = m_user->configHome() + u"/autostart/org.nuvolet.Nuvolet.desktop"_qs;
        QVERIFY(keys({u"Tab"_qs, u"space"_qs}));
        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(entry), output().constData(), 5000);
        QVERIFY(readFile(entry).contains("Exec="));
        QVERIFY(keys({u"space"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(entry), 5000);

        // The language menu is four controls further on: the system's language, then English and German.
        QVERIFY(keys({u"Tab"_qs, u"Tab"_qs, u"Tab"_qs, u"Tab"_qs, u"Down"_qs, u"Down"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(title(window), u"Nuvolet-Einstellungen"_qs, 5000);
        QVERIFY(readFile(m_user->settingsFile()).contains("\"preferredLanguage\""));
        QTest::qWait(300);
        saveShot(window, u"settings-general-de"_qs);

        // Menu bar tab: the counter menu is the fourth control; its last entry shows no counter.
        QVERIFY(keys({u"ctrl+Tab"_qs}));
        QVERIFY(keys({u"Tab"_qs, u"Tab"_qs, u"Tab"_qs, u"Tab"_qs, u"End"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(badgePixels(m_x->grab(m_x->geometry(icon))), 0, 10000);
        QVERIFY(keys({u"Home"_qs, u"Down"_qs})); // due by the end of today
        QTRY_VERIFY_WITH_TIMEOUT(badgePixels(m_x->grab(m_x->geometry(icon))) > 10, 10000);
    }

    void shouldRecordAShortcutThatTogglesThePopover()
    {
        m_user->addList(u"work"_qs, "Work");
        startProgram();
        const xcb_window_t icon = waitForIcon();
        QVERIFY(icon);
        const xcb_window_t window = openSettingsFromTrayMenu(icon);
        QVERIFY(window);

        // Keyboard tab: switch the shortcut on, then record Ctrl+Alt+K in place of Ctrl+Alt+R.
        QVERIFY(keys({u"ctrl+Tab"_qs, u"ctrl+Tab"_qs, u"ctrl+Tab"_qs, u"ctrl+Tab"_qs, u"ctrl+Tab"_qs}));
        QVERIFY(keys({u"Tab"_qs, u"space"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(readFile(m_user->settingsFile()).contains("isOpenNuvoletEnabled"), 5000);
        QVERIFY(keys({u"Tab"_qs, u"ctrl+alt+k"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(readFile(m_user->settingsFile()).contains("carbonKeyCode\\\":40,"), 5000);
        // The user turns to another window: the recorder, which holds the shortcuts while it records, lets go.
        QVERIFY(xdotool({u"windowfocus"_qs, u"--sync"_qs, QString::number(m_x->root())}));
        QTest::qWait(300);
        saveShot(window, u"settings-keyboard-recorded"_qs);

        QVERIFY(xdotool({u"key"_qs, u"ctrl+alt+k"_qs}));
        QTRY_VERIFY2_WITH_TIMEOUT(popover() != 0, output().constData(), 10000);
        QVERIFY(xdotool({u"key"_qs, u"ctrl+alt+k"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(popover(), xcb_window_t(0), 10000);
    }

    void shouldShowEveryTabReadably_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }

    void shouldShowEveryTabReadably()
    {
        QFETCH(QString, scheme);
        UserFolders::writeFile(m_user->settingsFile(),
                               R"({"version":1,"values":{"nvlColorScheme":{"type":"string","value":")"
                                   + scheme.toLatin1() + R"("}}})");
        m_user->addList(u"work"_qs, "Work");
        startProgram();
        const xcb_window_t icon = waitForIcon();
        QVERIFY(icon);
        const xcb_window_t window = openSettingsFromTrayMenu(icon);
        QVERIFY(window);
        for (const QString &tab : tabNames) {
            QTest::qWait(300);
            const QImage shot = saveShot(window, u"settings-%1-%2"_qs.arg(tab, scheme));
            // The window's background is the palette's: dark or light as chosen.
            const int lightness = QColor(shot.pixel(shot.width() / 2, shot.height() - 12)).lightness();
            QVERIFY2(scheme == u"dark"_qs ? lightness < 100 : lightness > 150, qPrintable(tab));
            QVERIFY(keys({u"ctrl+Tab"_qs}));
        }
    }

private:
    void startProgram()
    {
        m_program = std::make_unique<QProcess>();
        dieWithParent(*m_program);
        QProcessEnvironment env = m_user->environment(g_server->display());
        // The autostart entry runs the program from where it was built.
        m_program->setProcessEnvironment(env);
        m_program->setProcessChannelMode(QProcess::MergedChannels);
        m_output.clear();
        m_program->start(QStringLiteral(NUVOLET_PROGRAM),
                         {u"--store"_qs, m_user->store(), u"--settings"_qs, m_user->settingsFile()});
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
        QTest::qWait(300);
        return found();
    }

    // The settings item is the third of reload, check for updates, settings, about and quit.
    xcb_window_t openSettingsFromTrayMenu(xcb_window_t icon)
    {
        if (!clickAt(m_x->geometry(icon).center(), 3))
            return 0;
        if (!QTest::qWaitFor([&] { return menu() != 0; }, 10000))
            return 0;
        QTest::qWait(500);
        const QRect place = m_x->geometry(menu());
        const QImage shot = m_x->grab(place);
        shot.save(QStringLiteral(E2E_ARTIFACTS_DIR "/tray-menu.png"));
        // Quit's middle lies 10 pixels above the bottom, and the items are equally tall.
        const int itemHeight = menuItemHeight(shot);
        if (itemHeight <= 0)
            return 0;
        if (!clickAt(QPoint(place.center().x(), place.bottom() - 10 - 2 * itemHeight)))
            return 0;
        xcb_window_t window = 0;
        if (!QTest::qWaitFor([&] { return (window = settingsWindow()) != 0; }, 10000))
            return 0;
        m_settingsWindow = window;
        QTest::qWait(500);
        xdotool({u"windowfocus"_qs, u"--sync"_qs, QString::number(window)});
        QTest::qWait(300);
        return window;
    }

    // The height of one menu item: the distance between the tops of the icons of quit and about, found as the
    // first rows from the bottom that stand out from the menu's background.
    static int menuItemHeight(const QImage &menuShot)
    {
        QList<int> rowStarts;
        bool inRow = false;
        const int background = qGray(menuShot.pixel(menuShot.width() / 2, menuShot.height() - 3));
        for (int y = menuShot.height() - 4; y >= 0; --y) {
            bool dark = false;
            for (int x = 4; x < menuShot.width() - 4; ++x) {
                if (std::abs(qGray(menuShot.pixel(x, y)) - background) > 100) {
                    dark = true;
                    break;
                }
            }
            if (dark && !inRow)
                rowStarts << y;
            inRow = dark;
        }
        return rowStarts.size() >= 2 ? rowStarts[0] - rowStarts[1] : 0;
    }

    xcb_window_t menu() const
    {
        const QList<xcb_window_t> shown = m_x->shownTopLevels(pid());
        for (const xcb_window_t window : shown) {
            if (m_x->geometry(window).height() > 60)
                return window;
        }
        return 0;
    }

    xcb_window_t settingsWindow() const
    {
        for (const xcb_window_t window : m_x->shownTopLevels(pid())) {
            if (m_x->geometry(window).width() >= 500 && !title(window).isEmpty())
                return window;
        }
        return 0;
    }

    xcb_window_t popover() const
    {
        for (const xcb_window_t window : m_x->shownTopLevels(pid())) {
            const QRect place = m_x->geometry(window);
            if (place.width() >= 150 && place.height() >= 150 && window != m_settingsWindow)
                return window;
        }
        return 0;
    }

    QString title(xcb_window_t window) const
    {
        xcb_connection_t *c = m_x->connection();
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, m_x->atom("_NET_WM_NAME"), m_x->atom("UTF8_STRING"), 0, 256), nullptr);
        QString text;
        if (reply)
            text = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply)),
                                     xcb_get_property_value_length(reply));
        free(reply);
        return text;
    }

    QImage saveShot(xcb_window_t window, const QString &name)
    {
        const QImage shot = m_x->grab(m_x->geometry(window));
        const QString path = QStringLiteral(E2E_ARTIFACTS_DIR) + u'/' + name + u".png"_qs;
        shot.save(path);
        qInfo("Screenshot: %s", qPrintable(path));
        return shot;
    }

    std::unique_ptr<X11> m_x;
    QProcess m_tray;
    std::unique_ptr<UserFolders> m_user = std::make_unique<UserFolders>();
    std::unique_ptr<QProcess> m_program;
    QByteArray m_output;
    xcb_window_t m_settingsWindow = 0;
};

int main(int argc, char **argv)
{
    nvltest::pinEnvironment();
    XvfbServer server;
    g_server = &server;
    if (server.isRunning())
        setenv("DISPLAY", server.display().constData(), 1); // for xdotool
    QGuiApplication app(argc, argv);
    E2eSettingsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_settings.moc"
