/*
 * Qt Test cases for the settings window, each building a SettingsView on the shared
 * SettingsCoordinator after init has reset the shared settings and selected the general tab. The
 * cases check four things: placing pages leaves the chosen tab and its signal alone, tab and
 * window titles follow the preferred language, Escape and Ctrl+W hide the window, and the
 * settings-file note built from UserDefaults::Status is shown above the tabs only while saving
 * fails. The coordinator, preferences and standard defaults are process-wide, so state set in one
 * case carries into the next unless init clears it.
 */
#include "NvlTest.h"
#include "SharedSettingsFixture.h"
#include "data/Localization.h"
#include "data/TextUtilities.h"
#include "settings/SettingsModels.h"
#include "settings/SettingsView.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>

// Registering the type lets UserDefaults::Status be a data column and be read back with QFETCH.
Q_DECLARE_METATYPE(UserDefaults::Status)

class SettingsViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function and every data row, so each starts from the same shared
    // state.
    void init()
    {
        QVERIFY(m_settings.reset());
        // The coordinator outlives each view, so a tab chosen by an earlier case would otherwise
        // still be selected here.
        SettingsCoordinator::shared().setSelectedTab(SettingsTab::general);
    }

    // The window's pages are placed while it may already show a tab the user or a caller chose.
    void shouldKeepTheSelectedTabWhilePagesArePlaced_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("placed");
        QTest::newRow("a page before the selected one") << int(SettingsTab::keyboard) << int(SettingsTab::general);
        QTest::newRow("the selected page itself") << int(SettingsTab::keyboard) << int(SettingsTab::keyboard);
        QTest::newRow("the last page while the first shows") << int(SettingsTab::general) << int(SettingsTab::about);
        QTest::newRow("the last page while it shows") << int(SettingsTab::about) << int(SettingsTab::about);
    }

    void shouldKeepTheSelectedTabWhilePagesArePlaced()
    {
        QFETCH(int, selected);
        QFETCH(int, placed);
        SettingsCoordinator &coordinator = SettingsCoordinator::shared();
        SettingsView view(coordinator);
        coordinator.setSelectedTab(SettingsTab(selected));
        // The spy is attached after the selection so it counts only changes caused by setPage.
        QSignalSpy changes(&coordinator, &SettingsCoordinator::selectedTabChanged);

        auto *page = new QWidget;
        view.setPage(SettingsTab(placed), page);

        QCOMPARE(int(coordinator.selectedTab()), selected);
        // The tab index is compared with the enum value, which holds only while tabs sit in enum
        // order.
        QCOMPARE(view.tabs()->currentIndex(), selected);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(view.tabs()->widget(placed), page);
        // The user's own click still selects.
        view.tabs()->setCurrentIndex(int(SettingsTab::copy));
        QCOMPARE(coordinator.selectedTab(), SettingsTab::copy);
    }

    void shouldRetitleTheTabsWhenTheLanguageChanges()
    {
        SettingsView view(SettingsCoordinator::shared());
        view.setPage(SettingsTab::general, new QWidget);
        QCOMPARE(view.tabs()->tabText(0), u"General"_qs);
        UserPreferences::shared().setPreferredLanguage(u"de"_qs);
        // Compared against the lookup rather than a literal, so the case holds whatever the German
        // wording is; the next line proves the lookup really changed.
        QCOMPARE(view.tabs()->tabText(int(SettingsTab::general)), nvlLocalized(LocalizedKey::generalSettingsTab));
        QVERIFY(view.tabs()->tabText(int(SettingsTab::general)) != u"General"_qs);
        QCOMPARE(view.tabs()->tabText(int(SettingsTab::about)), nvlLocalized(LocalizedKey::aboutSettingsTab));
        QCOMPARE(view.windowTitle(), u"Nuvolet-Einstellungen"_qs);
        // Clearing the preference returns to the default language, so the English title comes
        // back.
        UserPreferences::shared().setPreferredLanguage(std::nullopt);
        QCOMPARE(view.tabs()->tabText(0), u"General"_qs);
    }

    // Escape and Ctrl+W close the window from wherever the focus is in it, as a settings window closes.
    void shouldCloseOnEscapeAndCtrlW_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape);
        QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
    }

    void shouldCloseOnEscapeAndCtrlW()
    {
        QFETCH(QKeySequence, keys);
        SettingsView view(SettingsCoordinator::shared());
        auto *page = new QWidget;
        // The focus is put on a control inside a page, so the shortcut must work from there and
        // not only from the window itself.
        auto *field = new QCheckBox(page);
        view.setPage(SettingsTab::general, page);
        view.show();
        // Key events reach the focused widget only once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        field->setFocus();
        QTest::keySequence(&view, keys);
        // Polls until the timeout, in case the hide is processed after the key events return.
        QTRY_VERIFY(!view.isVisible());
    }

    // Whatever keeps the settings from their file is said in one note, in the interface language.
    void shouldSayWhatKeepsTheSettingsFromTheirFile_data()
    {
        QTest::addColumn<UserDefaults::Status>("status");
        QTest::addColumn<QList<LocalizedKey>>("keys");
        using Keys = QList<LocalizedKey>;
        // A default Status reports nothing wrong and must give an empty note.
        QTest::newRow("all is well") << UserDefaults::Status{} << Keys{};
        QTest::newRow("unreadable, still in place")
            << UserDefaults::Status{true, QString(), false} << Keys{LocalizedKey::settingsFileResetNote};
        // With a set-aside copy path, the kept-aside note replaces the reset note.
        QTest::newRow("unreadable, set aside")
            << UserDefaults::Status{true, u"/c/s.json.broken"_qs, false} << Keys{LocalizedKey::settingsFileKeptAsideNote};
        QTest::newRow("not saved") << UserDefaults::Status{false, QString(), true}
                                   << Keys{LocalizedKey::settingsFileNotSavedNote};
        QTest::newRow("unreadable and not saved")
            << UserDefaults::Status{true, QString(), true}
            << Keys{LocalizedKey::settingsFileResetNote, LocalizedKey::settingsFileNotSavedNote};
    }
    void shouldSayWhatKeepsTheSettingsFromTheirFile()
    {
        QFETCH(UserDefaults::Status, status);
        QFETCH(QList<LocalizedKey>, keys);
        // Each row runs in two languages, so the note must follow the interface language.
        for (const QString &language : {u"en"_qs, u"de"_qs}) {
            UserPreferences::shared().setPreferredLanguage(language);
            QStringList expected;
            for (const LocalizedKey key : keys) {
                // The kept-aside note names the set-aside copy, while every other note names the
                // settings file.
                const QString path = key == LocalizedKey::settingsFileKeptAsideNote ? status.brokenCopyPath
                                                                                    : u"/c/s.json"_qs;
                expected << nvlLocalized(key, {isolatedUserText(path)});
            }
            const QString note = settingsFileNote(status, u"/c/s.json"_qs);
            QCOMPARE(note, expected.join(u'\n'));
            // For the kept-aside row the note contains "/c/s.json" too, because the copy path
            // "/c/s.json.broken" begins with it.
            QVERIFY(note.isEmpty() || note.contains(u"/c/s.json"_qs));
        }
    }

    // The window shows the note above its tabs while the settings cannot be written, and drops it once they can.
    void shouldFollowTheSettingsFileWhileOpen()
    {
        // A folder named blocked beside the current standard file becomes the new settings folder.
        const QString folder = QFileInfo(UserDefaults::standard().filePath()).absolutePath() + u"/blocked"_qs;
        const QString path = folder + u"/settings.json"_qs;
        UserDefaults::setStandardFilePath(path);
        // The shared preferences are recreated so they write to the redirected path.
        UserPreferences::resetSharedForTesting();
        SettingsView view(SettingsCoordinator::shared());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(!view.fileNote()->isVisible());

        // A file where the settings' folder should be.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The expected warning is swallowed, and the test fails if it never arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Cannot write settings file"_qs));
        // Changing a preference triggers a save, which fails here and brings up the note.
        UserPreferences::shared().setShowNotesInReminderItem(true);
        QVERIFY(view.fileNote()->isVisible());
        QCOMPARE(view.fileNote()->text(), settingsFileNote(UserDefaults::standard().status(), path));
        // The note's bottom edge, mapped into window coordinates, must lie at or above the top of
        // the tabs.
        QVERIFY(view.fileNote()->mapTo(&view, QPoint(0, view.fileNote()->height())).y() <= view.tabs()->y());
        // Changing the language also saves, so a second failure warning is expected.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Cannot write settings file"_qs));
        UserPreferences::shared().setPreferredLanguage(u"de"_qs);
        QVERIFY(view.fileNote()->text().startsWith(u"Einstellungen können nicht"_qs));
        // Said once in the whole window.
        const QList<QLabel *> labels = view.findChildren<QLabel *>();
        // Exactly one label in the window may mention the path.
        QCOMPARE(std::count_if(labels.cbegin(), labels.cend(),
                               [&path](const QLabel *l) { return l->text().contains(path); }), 1);

        // Removing the blocker lets the next save create the folder and succeed, which hides the
        // note.
        QVERIFY(QFile::remove(folder));
        UserPreferences::shared().setShowNotesInReminderItem(false);
        QVERIFY(!view.fileNote()->isVisible());
    }

private:
    // The fixture whose reset init calls before every case.
    SharedSettingsFixture m_settings;
};

// Widgets need a QApplication, so the tests run under one.
NVL_TEST_MAIN_WITH(QApplication, SettingsViewTest)
#include "tst_settingsview.moc"
