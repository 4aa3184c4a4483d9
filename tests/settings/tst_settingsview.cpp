#include "NvlTest.h"
#include "SharedSettingsFixture.h"
#include "data/Localization.h"
#include "settings/SettingsView.h"

#include <QApplication>
#include <QCheckBox>

class SettingsViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_settings.reset());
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
        QSignalSpy changes(&coordinator, &SettingsCoordinator::selectedTabChanged);

        auto *page = new QWidget;
        view.setPage(SettingsTab(placed), page);

        QCOMPARE(int(coordinator.selectedTab()), selected);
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
        QCOMPARE(view.tabs()->tabText(int(SettingsTab::general)), nvlLocalized(LocalizedKey::generalSettingsTab));
        QVERIFY(view.tabs()->tabText(int(SettingsTab::general)) != u"General"_qs);
        QCOMPARE(view.tabs()->tabText(int(SettingsTab::about)), nvlLocalized(LocalizedKey::aboutSettingsTab));
        QCOMPARE(view.windowTitle(), u"Nuvolet-Einstellungen"_qs);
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
        auto *field = new QCheckBox(page);
        view.setPage(SettingsTab::general, page);
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        field->setFocus();
        QTest::keySequence(&view, keys);
        QTRY_VERIFY(!view.isVisible());
    }

private:
    SharedSettingsFixture m_settings;
};

NVL_TEST_MAIN_WITH(QApplication, SettingsViewTest)
#include "tst_settingsview.moc"
