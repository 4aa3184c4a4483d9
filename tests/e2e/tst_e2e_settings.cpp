// The settings window of the real program in a real tray on a private X server: opened from the tray menu, driven
// with the keyboard as a user without a mouse would, checked through the files it writes, the window's title and
// the tray icon.
#include "E2eTest.h"

using namespace e2e;

namespace {

// Whether the window's background, above its bottom edge, is dark or light as the scheme asks.
bool inScheme(const QImage &window, bool dark)
{
    const int lightness = QColor(window.pixel(window.width() / 2, window.height() - 12)).lightness();
    return dark ? lightness < 100 : lightness > 150;
}

const QStringList tabNames{u"general"_qs, u"menubar"_qs, u"sections"_qs, u"reminders"_qs,
                           u"copy"_qs, u"keyboard"_qs, u"about"_qs};

} // namespace

class E2eSettingsTest : public E2eTest
{
    Q_OBJECT
private Q_SLOTS:
    void shouldChangeSettingsFromTheWindowOpenedInTheTrayMenu()
    {
        user().addList(u"work"_qs, "Work");
        user().addReminder(u"work"_qs, "today", {dueLine(QDate::currentDate())});
        startProgram(Start().withLauncherOnPath());
        const xcb_window_t icon = waitForIcon();
        QVERIFY(icon);
        QTRY_VERIFY_WITH_TIMEOUT(badgePixels(x().grab(x().geometry(icon))) > 10, kPatience);

        const xcb_window_t window = openSettingsFromTrayMenu();
        QVERIFY(window);
        QCOMPARE(x().title(window), u"Nuvolet Settings"_qs);

        // General tab: the tab bar has the focus; the first control is launch at login.
        const QString entry = user().configHome() + u"/autostart/org.nuvolet.Nuvolet.desktop"_qs;
        QVERIFY(keys({u"Tab"_qs, u"space"_qs}));
        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(entry), output().constData(), kPatience);
        QVERIFY(readWholeFile(entry).contains("/nuvolet-launcher\"\n"));
        QVERIFY(keys({u"space"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(entry), kPatience);

        // The language menu is four controls further on: the system's language, then English and German.
        QVERIFY(keys({u"Tab"_qs, u"Tab"_qs, u"Tab"_qs, u"Tab"_qs, u"Down"_qs, u"Down"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(x().title(window), u"Nuvolet-Einstellungen"_qs, kPatience);
        QVERIFY(readWholeFile(user().settingsFile()).contains("\"preferredLanguage\""));
        screenshot(u"settings-general-de"_qs, x().geometry(window));

        // Menu bar tab: the counter menu is the fourth control; its last entry shows no counter.
        QVERIFY(keys({u"ctrl+Tab"_qs}));
        QVERIFY(keys({u"Tab"_qs, u"Tab"_qs, u"Tab"_qs, u"Tab"_qs, u"End"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(badgePixels(x().grab(x().geometry(icon))), 0, kPatience);
        QVERIFY(keys({u"Home"_qs, u"Down"_qs})); // due by the end of today
        QTRY_VERIFY_WITH_TIMEOUT(badgePixels(x().grab(x().geometry(icon))) > 10, kPatience);
    }

    void shouldRecordAShortcutThatTogglesThePopover()
    {
        user().addList(u"work"_qs, "Work");
        startProgram(Start().withLauncherOnPath());
        const xcb_window_t window = openSettingsFromTrayMenu();
        QVERIFY(window);

        // Keyboard tab: switch the shortcut on, then record Ctrl+Alt+K in place of Ctrl+Alt+R.
        QVERIFY(keys({u"ctrl+Tab"_qs, u"ctrl+Tab"_qs, u"ctrl+Tab"_qs, u"ctrl+Tab"_qs, u"ctrl+Tab"_qs}));
        QVERIFY(keys({u"Tab"_qs, u"space"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(readWholeFile(user().settingsFile()).contains("isOpenNuvoletEnabled"), kPatience);
        QVERIFY(keys({u"Tab"_qs, u"ctrl+alt+k"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(readWholeFile(user().settingsFile()).contains("carbonKeyCode\\\":40,"), kPatience);
        // The user turns to another window: the recorder, which holds the shortcuts while it records, lets go.
        QVERIFY(xdotool({u"windowfocus"_qs, u"--sync"_qs, QString::number(x().root())}));
        screenshot(u"settings-keyboard-recorded"_qs, x().geometry(window));

        QVERIFY(xdotool({u"key"_qs, u"ctrl+alt+k"_qs}));
        QTRY_VERIFY2_WITH_TIMEOUT(popover() != 0, output().constData(), kPatience);
        QVERIFY(xdotool({u"key"_qs, u"ctrl+alt+k"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(popover(), xcb_window_t(0), kPatience);
    }

    void shouldShowEveryTabReadably_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("language");
        QTest::newRow("light") << u"light"_qs << u"en"_qs;
        QTest::newRow("dark") << u"dark"_qs << u"en"_qs;
        // A German session: the keyboard tab names the shortcut's keys in German too.
        QTest::newRow("light, German") << u"light"_qs << u"de"_qs;
    }

    void shouldShowEveryTabReadably()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        writeSettings({{"nvlColorScheme", text(scheme)}});
        user().addList(u"work"_qs, "Work");
        startProgram(Start::inLanguage(language).withLauncherOnPath());
        const xcb_window_t window = openSettingsFromTrayMenu();
        QVERIFY(window);
        const QString look = language == u"en" ? scheme : scheme + u'-' + language;
        QImage before;
        for (const QString &tab : tabNames) {
            // Each tab looks different from the one before.
            QTRY_VERIFY_WITH_TIMEOUT(x().grab(x().geometry(window)) != before, kPatience);
            before = screenshot(u"settings-%1-%2"_qs.arg(tab, look), x().geometry(window));
            // The window's background is the palette's: dark or light as chosen.
            QVERIFY2(inScheme(before, scheme == u"dark"), qPrintable(tab));
            QVERIFY(keys({u"ctrl+Tab"_qs}));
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
        Start start;
        start.settingsFile = writable ? user().settingsFile() : user().path(u"blocked/settings.json"_qs);
        UserFolders::writeFile(writable ? start.settingsFile : user().path(u"blocked"_qs), "{ not json");
        user().addList(u"work"_qs, "Work");
        startProgram(start.withLauncherOnPath());
        const xcb_window_t window = openSettingsFromTrayMenu();
        QVERIFY(window);
        screenshot(u"settings-file-%1-light"_qs.arg(name), x().geometry(window));

        QVERIFY(keys({u"Tab"_qs, u"Tab"_qs, u"Down"_qs, u"Down"_qs})); // system, light, dark
        if (writable)
            QTRY_VERIFY_WITH_TIMEOUT(readWholeFile(start.settingsFile + u".broken"_qs) == "{ not json", kPatience);
        else
            QTRY_VERIFY_WITH_TIMEOUT(output().contains("Cannot write settings file"), kPatience);
        QTRY_VERIFY_WITH_TIMEOUT(inScheme(x().grab(x().geometry(window)), true), kPatience);
        screenshot(u"settings-file-%1-dark"_qs.arg(name), x().geometry(window));
        QVERIFY(keys({u"Tab"_qs, u"Tab"_qs, u"Tab"_qs, u"Down"_qs, u"Down"_qs})); // system, English, German
        QTRY_COMPARE_WITH_TIMEOUT(x().title(window), u"Nuvolet-Einstellungen"_qs, kPatience);
        screenshot(u"settings-file-%1-dark-de"_qs.arg(name), x().geometry(window));
    }

};

E2E_TEST_MAIN(E2eSettingsTest)
#include "tst_e2e_settings.moc"
