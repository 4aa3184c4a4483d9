// The settings window of the real program in a real tray on a private X server: opened from the tray menu, driven
// with the keyboard as a user without a mouse would, checked through the files it writes, the window's title and
// the tray icon.
#include "E2eDesktop.h"
#include "NvlTest.h"
#include "XvfbServer.h"

#include <QFileInfo>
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
        m_dumpPath.clear();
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
        QVERIFY(readFile(entry).contains("/nuvolet-launcher\"\n"));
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

    // Appearance, language and clock changed in the settings window while the popover is open beside it: both
    // windows follow each change at once, in every text, date and colour.
    void shouldApplyEveryChangeAtOnceWithThePopoverOpen_data()
    {
        QTest::addColumn<bool>("form");
        QTest::newRow("lists") << false;
        QTest::newRow("create form") << true;
    }

    void shouldApplyEveryChangeAtOnceWithThePopoverOpen()
    {
        QFETCH(bool, form);
        const QString view = form ? u"form-"_qs : QString();
        UserFolders::writeFile(m_user->settingsFile(),
                               R"({"version":1,"values":{"nvlColorScheme":{"type":"string","value":"light"},)"
                               R"("preferredLanguage":{"type":"string","value":"en"},)"
                               R"("timeFormatIs24Hour":{"type":"bool","value":false}}})");
        const QDate today = QDate::currentDate();
        m_user->addList(u"work"_qs, "Work");
        m_user->addReminder(u"work"_qs, "today", {dueLine(today)});
        m_user->addReminder(u"work"_qs, "dinner",
                            {"DUE:" + today.addDays(1).toString(u"yyyyMMdd"_qs).toLatin1() + "T200000"});
        m_user->addReminder(u"work"_qs, "trip", {dueLine(today.addDays(2))});
        m_dumpPath = m_user->path(u"accessibility.txt"_qs);
        startProgram();
        const xcb_window_t icon = waitForIcon();
        QVERIFY(icon);
        const xcb_window_t window = openSettingsFromTrayMenu(icon);
        QVERIFY(window);
        QVERIFY(clickAt(m_x->geometry(icon).center()));
        QTRY_VERIFY_WITH_TIMEOUT(popover() != 0, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(rowName(u"dinner"_qs).contains(u"8:00"_qs), 10000);
        if (form) {
            QVERIFY(xdotool({u"windowfocus"_qs, u"--sync"_qs, QString::number(popover())}));
            QVERIFY(keys({u"ctrl+n"_qs}));
            QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"50"_qs, u"Call Ann tomorrow at 8pm"_qs}));
            QTRY_VERIFY_WITH_TIMEOUT(hasButton(u"Save"_qs), 5000);
        }
        QVERIFY(xdotool({u"windowfocus"_qs, u"--sync"_qs, QString::number(window)}));
        QTest::qWait(300);

        struct Step { QStringList keys; bool dark; bool german; bool hours24; QString name; };
        const QList<Step> steps{
            {{}, false, false, false, u"light-en"_qs},
            {{u"Tab"_qs, u"Tab"_qs, u"Down"_qs}, true, false, false, u"dark-en"_qs},
            {{u"Tab"_qs, u"Tab"_qs, u"Tab"_qs, u"Down"_qs}, true, true, false, u"dark-de"_qs},
            {{u"Tab"_qs, u"Down"_qs}, true, true, true, u"dark-de-24h"_qs},
            {{u"shift+Tab"_qs, u"Up"_qs}, true, false, true, u"dark-en-24h"_qs},
            {{u"shift+Tab"_qs, u"shift+Tab"_qs, u"shift+Tab"_qs, u"Up"_qs}, false, false, true, u"light-en-24h"_qs},
            {{u"Down"_qs}, true, false, true, u"dark-again-en-24h"_qs},
            {{u"Up"_qs, u"Up"_qs}, false, false, true, u"system-en-24h"_qs}, // the test desktop's palette is light
        };
        for (const Step &step : steps) {
            QVERIFY(keys(step.keys));
            QTRY_COMPARE_WITH_TIMEOUT(title(window), step.german ? u"Nuvolet-Einstellungen"_qs : u"Nuvolet Settings"_qs,
                                      5000);
            QVERIFY2(popover() != 0, qPrintable(step.name));
            QTest::qWait(700);
            const QImage pop = saveShot(popover(), u"live-popover-"_qs + view + step.name);
            const QImage settings = saveShot(window, u"live-settings-"_qs + view + step.name);
            // Every date and heading in the chosen language and clock.
            const auto textsFollow = [&] {
                if (form) // the open form's own buttons
                    return hasButton(step.german ? u"Speichern"_qs : u"Save"_qs)
                           && hasButton(step.german ? u"Markiert"_qs : u"Flagged"_qs);
                const QString dinner = rowName(u"dinner"_qs), trip = rowName(u"trip"_qs);
                const bool time = step.hours24 ? dinner.contains(u"20:00"_qs)
                                               : dinner.contains(u"8:00"_qs) && dinner.contains(u"PM"_qs);
                return time && dinner.contains(step.german ? u"Morgen"_qs : u"Tomorrow"_qs)
                       && trip.contains(u"Übermorgen"_qs) == step.german
                       && hasHeading(step.german ? u"Heute"_qs : u"Today"_qs);
            };
            if (!QTest::qWaitFor(textsFollow, 5000)) {
                UserFolders::writeFile(QStringLiteral(E2E_ARTIFACTS_DIR "/live-dump-") + step.name + u".txt"_qs,
                                       readFile(m_dumpPath));
                QFAIL(qPrintable(step.name + u": "_qs + rowName(u"dinner"_qs) + u" / "_qs + rowName(u"trip"_qs)));
            }
            // One palette in both windows: the toolbar, the list and the settings window's page all light or dark,
            // and the symbols of the settings tabs stand out from their bar.
            const auto inScheme = [&](const QImage &image, int y) {
                const int lightness = QColor(image.pixel(image.width() / 2, y)).lightness();
                return step.dark ? lightness < 100 : lightness > 150;
            };
            QVERIFY2(inScheme(pop, 4), qPrintable(step.name));
            QVERIFY2(inScheme(pop, pop.height() / 2), qPrintable(step.name));
            QVERIFY2(inScheme(pop, pop.height() - 8), qPrintable(step.name));
            QVERIFY2(inScheme(settings, settings.height() - 12), qPrintable(step.name));
            QVERIFY2(inkContrast(settings, QRect(0, 0, settings.width(), 40)) > 100, qPrintable(step.name));
            QVERIFY2(inkContrast(pop, QRect(0, 0, pop.width(), 36)) > 100, qPrintable(step.name));
        }
    }

    // A settings file that could not be read, or one that cannot be written: the window says so once, above its
    // tabs, in the language and appearance chosen.
    void shouldSayWhenTheSettingsCannotBeKept_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("unreadable file") << true;
        QTest::newRow("no folder to write in") << false;
    }

    void shouldSayWhenTheSettingsCannotBeKept()
    {
        QFETCH(bool, writable);
        const QString name = writable ? u"unreadable"_qs : u"unwritable"_qs;
        // A file where the settings' folder should be: nothing can be written there.
        const QString path = writable ? m_user->settingsFile() : m_user->path(u"blocked/settings.json"_qs);
        UserFolders::writeFile(writable ? path : m_user->path(u"blocked"_qs), "{ not json");
        m_user->addList(u"work"_qs, "Work");
        startProgram(path);
        const xcb_window_t icon = waitForIcon();
        QVERIFY(icon);
        const xcb_window_t window = openSettingsFromTrayMenu(icon);
        QVERIFY(window);
        saveShot(window, u"settings-file-%1-light"_qs.arg(name));

        QVERIFY(keys({u"Tab"_qs, u"Tab"_qs, u"Down"_qs, u"Down"_qs})); // system, light, dark
        if (writable)
            QTRY_VERIFY_WITH_TIMEOUT(readFile(path + u".broken"_qs) == "{ not json", 5000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(output().contains("Cannot write settings file"), 5000);
        QTest::qWait(500);
        saveShot(window, u"settings-file-%1-dark"_qs.arg(name));
        QVERIFY(keys({u"Tab"_qs, u"Tab"_qs, u"Tab"_qs, u"Down"_qs, u"Down"_qs})); // system, English, German
        QTRY_COMPARE_WITH_TIMEOUT(title(window), u"Nuvolet-Einstellungen"_qs, 5000);
        QTest::qWait(500);
        saveShot(window, u"settings-file-%1-dark-de"_qs.arg(name));
    }

private:
    void startProgram(const QString &settingsFile = {})
    {
        m_program = std::make_unique<QProcess>();
        dieWithParent(*m_program);
        QProcessEnvironment env = m_user->environment(g_server->display());
        if (!m_dumpPath.isEmpty())
            env.insert(u"NUVOLET_ACCESSIBILITY_DUMP"_qs, m_dumpPath);
        // Run from its build folder, the program finds the launcher the autostart entry runs on the PATH.
        env.insert(u"PATH"_qs, QFileInfo(QStringLiteral(NUVOLET_LAUNCHER)).absolutePath() + u':' + env.value(u"PATH"_qs));
        m_program->setProcessEnvironment(env);
        m_program->setProcessChannelMode(QProcess::MergedChannels);
        m_output.clear();
        m_program->start(QStringLiteral(NUVOLET_PROGRAM),
                         {u"--store"_qs, m_user->store(), u"--settings"_qs,
                          settingsFile.isEmpty() ? m_user->settingsFile() : settingsFile});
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

    xcb_window_t openSettingsFromTrayMenu(xcb_window_t icon)
    {
        m_settingsWindow = e2e::openSettingsFromTrayMenu(*m_x, pid(), icon,
                                                         QStringLiteral(E2E_ARTIFACTS_DIR "/tray-menu.png"));
        return m_settingsWindow;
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

    QString title(xcb_window_t window) const { return m_x->title(window); }

    // The popover's rows are read as title, date and list; headings by their text.
    QString rowName(const QString &title) const
    {
        for (const QByteArray &line : readFile(m_dumpPath).split('\n')) {
            const QString text = QString::fromUtf8(line.trimmed());
            if (text.startsWith(u"ListItem | "_qs + title + u", "_qs))
                return text;
        }
        return {};
    }
    bool hasButton(const QString &textStart) const
    {
        return readFile(m_dumpPath).contains(QByteArray("Button | " + textStart.toUtf8()));
    }
    bool hasHeading(const QString &text) const
    {
        return readFile(m_dumpPath).contains(QByteArray("Heading | " + text.toUtf8() + " | "));
    }

    // How far the darkest and the lightest pixels of `area` lie apart: text and symbols against their background.
    static int inkContrast(const QImage &image, const QRect &area)
    {
        int darkest = 255, lightest = 0;
        const QRect inside = area.intersected(image.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const int gray = qGray(image.pixel(x, y));
                darkest = std::min(darkest, gray);
                lightest = std::max(lightest, gray);
            }
        }
        return lightest - darkest;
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
    QString m_dumpPath;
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
