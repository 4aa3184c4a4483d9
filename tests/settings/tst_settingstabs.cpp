/*
 * Checks the settings tabs as a user meets them. Each control writes its setting at once in its
 * stored form and gives way when the store refuses a write. The tabs follow changes to
 * preferences, language, appearance, launch-at-login state and global shortcut state made
 * elsewhere, and some tests check the layout of the legend and rows. init builds fresh services
 * for every test: a temporary directory with program files and an autostart folder for
 * LaunchAtLoginService, and a FakeKeyGrabber owned by GlobalShortcuts under GlobalShortcutService.
 * makePage builds one tab at a time into m_page against the shared UserPreferences, and cleanup
 * destroys the page before the services it refers to.
 */
#include "NvlTest.h"
#include "SharedSettingsFixture.h"
#include "app/GlobalShortcutService.h"
#include "app/LaunchAtLoginService.h"
#include "app/StyleKit.h"
#include "data/KeyNameTranslator.h"
#include "data/Localization.h"
#include "platform/desktop/KeyGrabber.h"
#include "popover/ReminderCopyFormatter.h"
#include "platform/desktop/ShortcutRecorder.h"
#include "editor/DateParser.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/SystemVersion.h"
#include "platform/foundation/UserDefaults.h"
#include "settings/SettingsView.h"
#include "settings/tabs/AboutSettingsTab.h"
#include "settings/tabs/CopySettingsTab.h"
#include "settings/tabs/GeneralSettingsTab.h"
#include "settings/tabs/KeyboardSettingsTab.h"
#include "settings/tabs/MenuBarSettingsTab.h"
#include "settings/tabs/SectionsSettingsTab.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QScopeGuard>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QToolButton>

namespace {

// What the settings file holds under a key, as text: what survives a restart.
QString storedText(const QString &key)
{
    // A separate UserDefaults is opened on the standard file's path, so the answer goes through
    // what was written to the file rather than through the standard instance alone.
    const std::optional<UserDefaults::Value> value = UserDefaults(UserDefaults::standard().filePath()).value(key);
    // A missing key reads as "<absent>", which is what choosing the system language or a refused
    // first write leaves.
    if (!value)
        return u"<absent>"_qs;
    return std::visit(
        [](const auto &v) -> QString {
            using T = std::decay_t<decltype(v)>;
            // Each stored type becomes text: booleans as true or false, integers in decimal, byte
            // arrays as UTF-8, so some enum settings come back with the quotes their stored text
            // holds. Any other type gives "<other>".
            if constexpr (std::is_same_v<T, bool>)
                return v ? u"true"_qs : u"false"_qs;
            else if constexpr (std::is_same_v<T, qint64>)
                return QString::number(v);
            else if constexpr (std::is_same_v<T, QString>)
                return v;
            else if constexpr (std::is_same_v<T, QByteArray>)
                return QString::fromUtf8(v);
            else
                return u"<other>"_qs;
        },
        *value);
}

// Leaves the settings file a few bytes short of the largest the program reads: any new setting would pass it.
void fillTheSettingsFileToTheBrim()
{
    // Worked through: if the file holding a 1000-character filler is 1,200 bytes, room is
    // 16,777,216 − 1,200 − 8 = 16,776,008, and the second write makes the file 16,777,208 bytes.
    constexpr qint64 largest = 16 * 1024 * 1024;
    UserDefaults &defaults = UserDefaults::standard();
    // The first write gives the file its usual framing around the filler, so the measured size
    // covers everything except the characters added next.
    QVERIFY(defaults.set(u"filler"_qs, QString(1000, u'x')));
    const qint64 room = largest - QFileInfo(defaults.filePath()).size() - 8;
    // Adds exactly room more 'x' characters, one byte each, which the check below confirms lands 8
    // bytes short of the limit.
    QVERIFY(defaults.set(u"filler"_qs, QString(1000 + room, u'x')));
    QCOMPARE(QFileInfo(defaults.filePath()).size(), largest - 8);
}

// Chooses a menu entry as the user does.
void choose(QComboBox *picker, const QVariant &value)
{
    // The index of the entry whose data equals value; -1 fails the test and prints the value.
    const int index = picker->findData(value);
    QVERIFY2(index >= 0, qPrintable(value.toString()));
    picker->setCurrentIndex(index);
    // setCurrentIndex alone emits currentIndexChanged but not activated, which QComboBox emits
    // only on user interaction. A tab that listens to activated would otherwise never see the
    // choice.
    Q_EMIT picker->activated(index);
}

} // namespace

class SettingsTabsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The settings start from a reset store, and the temporary directory must exist before any
        // files go into it.
        QVERIFY(m_settings.reset());
        QVERIFY(m_autostart.isValid());
        // The entry runs the launcher installed beside the program.
        QDir().mkpath(m_autostart.filePath(u"bin"_qs));
        // Both files are written afresh for every test, so a test that deletes the launcher leaves
        // the next one with it back. They are empty but marked executable for the owner.
        for (const QString &name : {u"bin/nuvolet"_qs, u"bin/nuvolet-launcher"_qs}) {
            QFile program(m_autostart.filePath(name));
            QVERIFY(program.open(QIODevice::WriteOnly));
            program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
        }
        // Autostart entries go to the autostart folder, and the programs are looked for in bin.
        m_login = std::make_unique<LaunchAtLoginService>(
            XdgAutostart(m_autostart.filePath(u"autostart"_qs), m_autostart.filePath(u"bin"_qs)));
        // The raw pointer is kept before ownership moves into GlobalShortcuts. It stays valid
        // until cleanup resets m_shortcuts.
        auto grabber = std::make_unique<FakeKeyGrabber>();
        m_grabber = grabber.get();
        m_shortcuts = std::make_unique<GlobalShortcuts>(UserDefaults::standard(), std::move(grabber));
        // The service takes the GlobalShortcuts by reference, so it must be destroyed first.
        m_shortcutService = std::make_unique<GlobalShortcutService>(*m_shortcuts);
    }

    void cleanup()
    {
        // The page goes first because tabs are built on m_login and m_shortcutService; the
        // services then go in reverse order of construction.
        m_page.reset();
        m_shortcutService.reset();
        m_shortcuts.reset();
        m_login.reset();
    }

    // Each control writes its setting through at once, in the stored form a restart reads back.
    void shouldStoreEachControlsChange_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QVariant>("input"); // a toggle's new state, a menu entry's value
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");

        // Enum choices are passed as their int value, which is what choose looks up among the
        // picker's item data.
        QTest::newRow("colour scheme") << "general" << "colorScheme" << QVariant(int(NvlColorScheme::dark))
                                       << "nvlColorScheme" << "dark";
        // The toggle is the inverse of its setting: turning it on stores false under the
        // transparency key.
        QTest::newRow("reduce transparency") << "general" << "reduceTransparency" << QVariant(true)
                                             << "backgroundIsTransparent" << "false";
        QTest::newRow("language") << "general" << "language" << QVariant(u"de"_qs) << "preferredLanguage" << "de";
        // Choosing the system language removes the stored language, so the key is expected to be
        // absent.
        QTest::newRow("system language") << "general" << "language" << QVariant(QString()) << "preferredLanguage"
                                         << "<absent>";
        QTest::newRow("24-hour clock") << "general" << "timeFormat" << QVariant(true) << "timeFormatIs24Hour"
                                       << "true";
        QTest::newRow("12-hour clock") << "general" << "timeFormat" << QVariant(false) << "timeFormatIs24Hour"
                                       << "false";

        QTest::newRow("icon") << "menuBar" << "menuBarIcon" << QVariant(int(NvlIcon::bell2)) << "reminderMenuBarIcon"
                              << "icon-bell-2";
        QTest::newRow("hide icon") << "menuBar" << "hideMenuBarIcon" << QVariant(true)
                                   << "hideMenuBarIconWhenCounterIsShown" << "true";
        QTest::newRow("filter tray content") << "menuBar" << "filterMenuBarContent" << QVariant(true)
                                             << "filterMenuBarCountByCalendar" << "true";
        // Enum settings of this kind are expected as quoted text.
        QTest::newRow("counter") << "menuBar" << "menuBarCounter" << QVariant(int(NvlMenuBarCounterType::allReminders))
                                 << "menuBarCounterType" << "\"allReminders\"";
        QTest::newRow("preview") << "menuBar" << "menuBarPreview" << QVariant(true) << "menuBarReminderPreviewEnabled"
                                 << "true";

        QTest::newRow("upcoming window") << "sections" << "upcomingInterval" << QVariant(int(ReminderInterval::week))
                                         << "upcomingRemindersInterval" << "\"week\"";
        QTest::newRow("upcoming section") << "sections" << "showUpcoming" << QVariant(false)
                                          << "showUpcomingReminders" << "false";
        QTest::newRow("upcoming list names") << "sections" << "showUpcomingListName" << QVariant(true)
                                             << "showUpcomingReminderListName" << "true";
        QTest::newRow("upcoming filter") << "sections" << "filterUpcoming" << QVariant(true)
                                         << "filterUpcomingRemindersByCalendar" << "true";
        QTest::newRow("tags first") << "sections" << "showTagsBeforeLists" << QVariant(false)
                                    << "showTagsBeforeCalendars" << "false";
        QTest::newRow("tag filter") << "sections" << "filterTagReminders" << QVariant(true)
                                    << "filterTagRemindersByCalendar" << "true";
        QTest::newRow("sorting") << "sections" << "sortingOrder" << QVariant(int(NvlSortingOrder::oldestFirst))
                                 << "reminderSortingOrder" << "\"oldestFirst\"";
        QTest::newRow("due date on top") << "sections" << "dueDateOnTop" << QVariant(false)
                                         << "showRemindersWithDueDateOnTop" << "false";
        QTest::newRow("flag and priority") << "sections" << "sortByFlagAndPriority" << QVariant(false)
                                           << "sortRemindersByPriority" << "false";

        QTest::newRow("today for new") << "reminders" << "autoSuggestToday" << QVariant(true)
                                       << "autoSuggestTodayForNewReminders" << "true";
        QTest::newRow("close after creating") << "reminders" << "closePopoverAfterCreating" << QVariant(true)
                                              << "closePopoverAfterCreatingReminder" << "true";
        QTest::newRow("notes") << "reminders" << "showNotes" << QVariant(true) << "showNotesInReminderItem" << "true";
        QTest::newRow("links") << "reminders" << "showLinks" << QVariant(true) << "showExternalLinksInReminderItem"
                               << "true";
        QTest::newRow("completion animation") << "reminders" << "completionAnimation" << QVariant(false)
                                              << "completionAnimationEnabled" << "false";

        QTest::newRow("copy names") << "copy" << "copyIncludeNames" << QVariant(true) << "copyIncludePropertyNames"
                                    << "true";
        QTest::newRow("shortcut switch") << "keyboard" << "openShortcutEnabled" << QVariant(true)
                                         << "isOpenNuvoletEnabled" << "true";
    }

    void shouldStoreEachControlsChange()
    {
        QFETCH(QString, tab);
        QFETCH(QString, control);
        QFETCH(QVariant, input);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        // Without a stored language, the system entry would already be selected and choosing it
        // would change nothing.
        if (control == u"language"_qs && input.toString().isEmpty())
            UserPreferences::shared().setPreferredLanguage(u"de"_qs);
        if (control == u"hideMenuBarIcon"_qs)
            UserPreferences::shared().setMenuBarCounterType(NvlMenuBarCounterType::due); // else it is disabled
        // The page is built after the preferences above, so it starts from them.
        QWidget *page = makePage(tab);

        QWidget *widget = page->findChild<QWidget *>(control);
        QVERIFY2(widget, qPrintable(control));
        // A disabled control would mean the row tests a state the user cannot reach.
        QVERIFY(widget->isEnabled());
        // A check box is clicked as a user would, so its own signals drive the write; a combo box
        // goes through choose.
        if (auto *toggle = qobject_cast<QCheckBox *>(widget)) {
            QCOMPARE_NE(toggle->isChecked(), input.toBool()); // the default is the other state
            toggle->click();
        } else if (auto *picker = qobject_cast<QComboBox *>(widget)) {
            choose(picker, input);
        } else {
            QFAIL("not a control");
        }
        // The file, read afresh, must hold the new value at once, with no separate save step.
        QCOMPARE(storedText(key), stored);
    }

    // A change the settings file cannot take (it would grow past what the program reads at the start) is refused by
    // the store: the control goes back to the stored value, which the program goes on using.
    void shouldShowTheStoredValueWhenTheStoreRefusesAChange_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QString>("key");
        QTest::newRow("toggle") << "reminders" << "autoSuggestToday" << QVariant(true)
                                << "autoSuggestTodayForNewReminders";
        QTest::newRow("colour scheme") << "general" << "colorScheme" << QVariant(int(NvlColorScheme::dark))
                                       << "nvlColorScheme";
        QTest::newRow("language") << "general" << "language" << QVariant(u"de"_qs) << "preferredLanguage";
        QTest::newRow("counter") << "menuBar" << "menuBarCounter" << QVariant(int(NvlMenuBarCounterType::allReminders))
                                 << "menuBarCounterType";
        QTest::newRow("shortcut switch") << "keyboard" << "openShortcutEnabled" << QVariant(true)
                                         << "isOpenNuvoletEnabled";
    }

    void shouldShowTheStoredValueWhenTheStoreRefusesAChange()
    {
        QFETCH(QString, tab);
        QFETCH(QString, control);
        QFETCH(QVariant, input);
        QFETCH(QString, key);
        // The file is filled first, so the next write any control makes would take it past the
        // limit.
        fillTheSettingsFileToTheBrim();
        QWidget *page = makePage(tab);
        QWidget *widget = page->findChild<QWidget *>(control);
        QVERIFY2(widget, qPrintable(control));

        // The refused write must log this warning. QTest fails the test if the expected message
        // does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Settings file .* not written"_qs));
        if (auto *toggle = qobject_cast<QCheckBox *>(widget)) {
            const bool before = toggle->isChecked();
            toggle->click();
            // QTRY_COMPARE waits, because the control may go back only after the refusal has been
            // delivered.
            QTRY_COMPARE(toggle->isChecked(), before);
        } else if (auto *picker = qobject_cast<QComboBox *>(widget)) {
            const QVariant before = picker->currentData();
            choose(picker, input);
            QTRY_COMPARE(picker->currentData(), before);
        } else {
            QFAIL("not a control");
        }
        // The key was never set before, so a refused write leaves it absent both in the file and
        // in the standard instance.
        QCOMPARE(storedText(key), u"<absent>"_qs);
        QVERIFY(!UserDefaults::standard().contains(key));
    }

    // A change made elsewhere (the popover's menus, another tab) shows at once.
    void shouldShowChangesMadeElsewhere()
    {
        UserPreferences &preferences = UserPreferences::shared();
        QWidget *page = makePage(u"sections"_qs);
        auto *sorting = page->findChild<QComboBox *>(u"sortingOrder"_qs);
        auto *note = page->findChild<QLabel *>(u"sortingOrderNote"_qs);
        // Newest first is the default order, with its own note beside it.
        QCOMPARE(sorting->currentData(), QVariant(int(NvlSortingOrder::newestFirst)));
        QCOMPARE(note->text(), nvlLocalized(LocalizedKey::reminderSortingNewestFirstNote));

        // Both changes go through the shared preferences, not through the page, which must pick
        // them up.
        preferences.setReminderSortingOrder(NvlSortingOrder::oldestFirst);
        preferences.setShowUpcomingReminders(false);
        QTRY_COMPARE(sorting->currentData(), QVariant(int(NvlSortingOrder::oldestFirst)));
        // The note follows the order: each order has its own explanation.
        QCOMPARE(note->text(), nvlLocalized(LocalizedKey::reminderSortingOldestFirstNote));
        QVERIFY(!page->findChild<QCheckBox *>(u"showUpcoming"_qs)->isChecked());
    }

    void shouldRelabelEveryTabWhenTheLanguageChanges()
    {
        QWidget *page = makePage(u"general"_qs);
        auto *toggle = page->findChild<QCheckBox *>(u"launchAtLogin"_qs);
        auto *language = page->findChild<QComboBox *>(u"language"_qs);
        const QString english = toggle->text();
        choose(language, u"de"_qs);
        // Waits, because the relabelling happens after the language change has been passed round.
        QTRY_VERIFY(toggle->text() != english);
        QCOMPARE(toggle->text(), nvlLocalized(LocalizedKey::launchAtLoginOption));
        QCOMPARE(language->currentData().toString(), u"de"_qs);
        // The first entry, the system language, is relabelled as well.
        QCOMPARE(language->itemText(0), nvlLocalized(LocalizedKey::preferredLanguageSystemSettingsOption));
    }

    void shouldOfferTheSystemLanguageThenEachShippedOne()
    {
        const QList<PickerEntry> entries = languagePickerEntries();
        // One system entry followed by one entry per shipped language.
        QCOMPARE(entries.size(), 1 + shippedLanguages().size());
        QCOMPARE(entries[0].value, QVariant(QString()));
        QCOMPARE(entries[0].title, nvlLocalized(LocalizedKey::preferredLanguageSystemSettingsOption));
        QVERIFY(!entries[0].separatorBefore);
        // A separator is drawn between the system entry and the languages.
        QVERIFY(entries[1].separatorBefore);
        QStringList values;
        for (qsizetype i = 1; i < entries.size(); ++i) {
            values << entries[i].value.toString();
            // Titles follow availableLanguages in order.
            QCOMPARE(entries[i].title, availableLanguages()[i - 1].name);
        }
        QCOMPARE(values, (QStringList{u"en"_qs, u"de"_qs})); // English, German: sorted by name
    }

    void shouldFollowTheLaunchAtLoginStatus()
    {
        QWidget *page = makePage(u"general"_qs);
        auto *toggle = page->findChild<QCheckBox *>(u"launchAtLogin"_qs);
        // The entry file the service writes in the temporary autostart folder.
        const QString entry = m_autostart.filePath(u"autostart/org.nuvolet.Nuvolet.desktop"_qs);
        QVERIFY(!toggle->isChecked());
        // The approval note is hidden while the entry is simply off.
        QVERIFY(page->findChild<QLabel *>(u"launchAtLoginApprovalNote"_qs)->isHidden());

        toggle->click();
        QVERIFY(QFile::exists(entry));
        // Turning the toggle on writes the entry, and the service reports it enabled.
        QCOMPARE(m_login->status(), LaunchAtLoginService::Status::enabled);

        // The desktop switched the entry off: it waits for the user's approval, shown on, with its note.
        QFile file(entry);
        QVERIFY(file.open(QIODevice::Append));
        // Hidden=true in an autostart entry marks it as off under the XDG autostart rules.
        file.write("Hidden=true\n");
        file.close();
        // The service reads the file again only when asked; the page then updates from its status.
        m_login->refreshStatus();
        QTRY_VERIFY(!page->findChild<QLabel *>(u"launchAtLoginApprovalNote"_qs)->isHidden());
        QVERIFY(toggle->isChecked());
        // The openLoginItems button shows together with the note.
        QVERIFY(!page->findChild<QPushButton *>(u"openLoginItems"_qs)->isHidden());

        // A click while approval is awaited removes the entry altogether, and the state becomes
        // plain off.
        toggle->click();
        QVERIFY(!QFile::exists(entry));
        QTRY_VERIFY(page->findChild<QLabel *>(u"launchAtLoginApprovalNote"_qs)->isHidden());
        QVERIFY(!toggle->isChecked());
        QCOMPARE(m_login->status(), LaunchAtLoginService::Status::disabled);
    }

    // The icons' names are texts of the interface like any other, and follow a change of language at once; the list
    // the picker opens is wide enough for the longest of them in either language.
    void shouldNameTheTrayIconsInTheInterfaceLanguage()
    {
        // English is set explicitly, so the first names do not depend on the machine's language.
        UserPreferences::shared().setPreferredLanguage(u"en"_qs);
        QWidget *page = makePage(u"menuBar"_qs);
        page->show();
        auto *picker = page->findChild<QComboBox *>(u"menuBarIcon"_qs);
        QCOMPARE(picker->itemText(0), u"Note 1"_qs);
        // Opens the list and checks that its visible width holds the widest name, then closes it
        // so the next check opens it afresh.
        const auto shouldShowWholeNames = [picker] {
            picker->showPopup();
            QAbstractItemView *list = picker->view();
            QTRY_VERIFY(list->isVisible());
            QVERIFY2(list->viewport()->width() >= list->sizeHintForColumn(0),
                     qPrintable(QString::number(list->viewport()->width()) + u" < "_qs
                                + QString::number(list->sizeHintForColumn(0))));
            picker->hidePopup();
        };
        shouldShowWholeNames();
        UserPreferences::shared().setPreferredLanguage(u"de"_qs);
        // Waits, because the names change after the language change has been passed round.
        QTRY_COMPARE(picker->itemText(0), u"Notiz 1"_qs);
        shouldShowWholeNames();
        QStringList names;
        for (int i = 0; i < picker->count(); ++i)
            names << picker->itemText(i);
        // The thirteen names in German, in the picker's order.
        QCOMPARE(names, (QStringList{u"Notiz 1"_qs, u"Notiz 2"_qs, u"Notiz 3"_qs, u"Notiz 4"_qs, u"Notiz 5"_qs,
                                     u"Glocke 1"_qs, u"Glocke 2"_qs, u"Erinnerung 1"_qs, u"Erinnerung 2"_qs,
                                     u"Erinnerung 3"_qs, u"Checkliste"_qs, u"Kreis"_qs, u"Punkt"_qs}));
    }

    // Each icon choice is drawn in the text colour of the appearance it is shown in, light or dark, and takes the
    // new one when the appearance changes while the tab is open: light grey on white cannot be told apart.
    void shouldDrawTheTrayIconsReadablyInEachAppearance()
    {
        // The guard puts the system appearance back even when a check fails and the test returns
        // early.
        const auto restore = qScopeGuard([] { applyAppearance(NvlColorScheme::system); });
        applyAppearance(NvlColorScheme::light);
        QWidget *page = makePage(u"menuBar"_qs);
        page->show();
        auto *picker = page->findChild<QComboBox *>(u"menuBarIcon"_qs);
        // Thirteen icon choices, the same ones the naming test lists.
        QCOMPARE(picker->count(), 13);
        const auto shouldBeReadable = [picker](const QString &appearance) {
            // The choices show on the picker's button and on the list it opens.
            for (const QPalette::ColorRole role : {QPalette::Button, QPalette::Base}) {
                // Background colour for this role, read again after each appearance change.
                const QColor background = picker->palette().color(role);
                for (int i = 0; i < picker->count(); ++i) {
                    // Each icon is drawn at 16×16 and compared with the role's colour.
                    const QImage icon = picker->itemIcon(i).pixmap(QSize(16, 16)).toImage();
                    // An icon's score is the largest lightness gap between one of its solid pixels
                    // and the background, on Qt's 0 to 255 lightness scale: black on white scores
                    // 255.
                    int strongest = 0;
                    // Only pixels with alpha above 200 out of 255 count, so anti-aliased edges and
                    // the transparent background do not decide the score.
                    for (int y = 0; y < icon.height(); ++y)
                        for (int x = 0; x < icon.width(); ++x)
                            if (const QColor pixel = icon.pixelColor(x, y); pixel.alpha() > 200)
                                strongest = std::max(strongest, std::abs(pixel.lightness() - background.lightness()));
                    // A score of 120 or less fails, and the message names the appearance, icon,
                    // background and score.
                    QVERIFY2(strongest > 120, qPrintable(appearance + u": "_qs + picker->itemText(i) + u" on "_qs
                                                         + background.name() + u": "_qs + QString::number(strongest)));
                }
            }
        };
        shouldBeReadable(u"light"_qs);
        // Dark and then light again checks that the icons are redrawn on every change, not only on
        // the first.
        for (const NvlColorScheme scheme : {NvlColorScheme::dark, NvlColorScheme::light}) {
            applyAppearance(scheme);
            // The tab refreshes once the change has gone round.
            QApplication::processEvents();
            shouldBeReadable(scheme == NvlColorScheme::dark ? u"dark"_qs : u"light again"_qs);
        }
    }

    void shouldSayWhenTheLauncherIsMissing()
    {
        // The program file stays; only the launcher is removed.
        QVERIFY(QFile::remove(m_autostart.filePath(u"bin/nuvolet-launcher"_qs)));
        const QByteArray path = qgetenv("PATH");
        const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
        // PATH is narrowed to the temporary bin folder, so no launcher installed elsewhere can be
        // found; the guard restores it.
        qputenv("PATH", QFile::encodeName(m_autostart.filePath(u"bin"_qs))); // whatever this machine has installed
        // The status is read again before the page is built, so the page starts out knowing the
        // launcher is missing.
        m_login->refreshStatus();
        QWidget *page = makePage(u"general"_qs);
        QVERIFY(!page->findChild<QCheckBox *>(u"launchAtLogin"_qs)->isEnabled());
        auto *note = page->findChild<QLabel *>(u"launchAtLoginLauncherMissingNote"_qs);
        QVERIFY(note && !note->isHidden());
        QVERIFY(note->text().contains(u"nuvolet-launcher"_qs));
        // The general unavailable note stays hidden: the missing launcher has its own note, which
        // names the file.
        QVERIFY(page->findChild<QLabel *>(u"launchAtLoginUnavailableNote"_qs)->isHidden());
    }

    void shouldDisableTheHideIconToggleWhileTheTrayShowsNothing()
    {
        UserPreferences &preferences = UserPreferences::shared();
        // The stored choice is to hide the icon, but with the counter off the tray would show
        // nothing, so the toggle shows off and cannot be changed.
        preferences.setHideMenuBarIconWhenContentIsShown(true);
        preferences.setMenuBarCounterType(NvlMenuBarCounterType::disabled);
        QWidget *page = makePage(u"menuBar"_qs);
        auto *hide = page->findChild<QCheckBox *>(u"hideMenuBarIcon"_qs);
        QVERIFY(!hide->isChecked());
        QVERIFY(!hide->isEnabled());
        // The preview's length and time-ahead controls are off while the preview itself is off.
        QVERIFY(!page->findChild<QSlider *>(u"menuBarPreviewMaxLength"_qs)->isEnabled());
        QVERIFY(!page->findChild<QComboBox *>(u"menuBarPreviewTimeAhead"_qs)->isEnabled());

        // Turning the preview on gives the tray something to show.
        page->findChild<QCheckBox *>(u"menuBarPreview"_qs)->click();
        QTRY_VERIFY(hide->isEnabled());
        QVERIFY(hide->isChecked()); // the stored choice again
        QVERIFY(page->findChild<QSlider *>(u"menuBarPreviewMaxLength"_qs)->isEnabled());
    }

    // A stored length outside 5...30 puts the slider at its end, the number beside it says the length the tray uses,
    // and only the user's move writes a new one.
    void shouldShowAStoredPreviewLengthClampedToTheSlider_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("shown");
        QTest::newRow("default") << qint64(0) << 2 << "10";
        QTest::newRow("between steps") << qint64(12) << 2 << "12";
        QTest::newRow("below the range") << qint64(3) << 1 << "3";
        QTest::newRow("above the range") << qint64(500) << 6 << "500";
    }

    void shouldShowAStoredPreviewLengthClampedToTheSlider()
    {
        QFETCH(qint64, stored);
        QFETCH(int, position);
        QFETCH(QString, shown);
        // 0 means nothing stored: the default case writes no key.
        if (stored)
            UserDefaults::standard().set(u"menuBarReminderPreviewMaxLength"_qs, stored);
        // The preferences are reloaded, so the tab reads the value written straight into the file.
        UserPreferences::resetSharedForTesting();
        QWidget *page = makePage(u"menuBar"_qs);
        auto *slider = page->findChild<QSlider *>(u"menuBarPreviewMaxLength"_qs);
        // The slider moves in steps of five: position 1 is 5, 2 is 10 and 6 is 30. So 12 sits at
        // 2, 3 (below the range) at 1, and 500 (above it) at 6.
        QCOMPARE(slider->value(), position);
        // The label shows the stored length itself, not the slider's position.
        QCOMPARE(page->findChild<QLabel *>(u"menuBarPreviewMaxLengthValue"_qs)->text(), shown);
        // Showing the page writes nothing back, even when the slider had to be clamped.
        QCOMPARE(storedText(u"menuBarReminderPreviewMaxLength"_qs),
                 stored ? QString::number(stored) : u"<absent>"_qs);

        slider->setValue(5);
        // Position 5 stores 25, the length for that step.
        QCOMPARE(storedText(u"menuBarReminderPreviewMaxLength"_qs), u"25"_qs);
    }

    // A stored layout may name a field twice: each row acts on its own position.
    void shouldToggleAndMoveTheRowAtItsPosition()
    {
        UserPreferences &preferences = UserPreferences::shared();
        using P = CopyProperty;
        // title appears at position 0 (checked) and at position 2 (unchecked).
        preferences.setCopyPropertyOptions({{P::title, true}, {P::notes, false}, {P::title, false}, {P::date, true},
                                            {P::url, false}, {P::tags, false}, {P::priority, false}, {P::list, false}});
        QWidget *page = makePage(u"copy"_qs);
        // Looks the row up by name every time, because rows are rebuilt after a change and a
        // pointer taken earlier may point to a widget that is gone.
        const auto rowButton = [page](int row, const QString &name) {
            QWidget *widget = page->findChild<QWidget *>(u"copyRow%1"_qs.arg(row));
            return widget ? widget->findChild<QToolButton *>(name) : nullptr;
        };

        // Checking row 2 changes only position 2; position 0, the same field, stays as it was.
        rowButton(2, u"check"_qs)->click();
        QCOMPARE(preferences.copyPropertyOptions()[0], (CopyPropertyOption{P::title, true}));
        QCOMPARE(preferences.copyPropertyOptions()[2], (CopyPropertyOption{P::title, true}));
        QTRY_VERIFY(!rowButton(2, u"check"_qs)->isHidden()); // rebuilt
        rowButton(2, u"check"_qs)->click();
        QCOMPARE(preferences.copyPropertyOptions()[2], (CopyPropertyOption{P::title, false}));

        // Waits for the rebuilt row, then qWait(0) lets pending events run before the click.
        QTRY_VERIFY(rowButton(2, u"up"_qs));
        QTest::qWait(0);
        // Moving row 2 up swaps it with row 1, so the two title rows end up together with notes
        // after them.
        rowButton(2, u"up"_qs)->click();
        QCOMPARE(preferences.copyPropertyOptions().mid(0, 3),
                 (QList<CopyPropertyOption>{{P::title, true}, {P::title, false}, {P::notes, false}}));
        QTest::qWait(0);
        rowButton(3, u"down"_qs)->click(); // date moves below url
        // Before the move, date was at 3 and url at 4; down swaps them.
        QCOMPARE(preferences.copyPropertyOptions()[4], (CopyPropertyOption{P::date, true}));
        // The layout is read back from the file as bytes and must decode to the list the
        // preferences hold, the duplicate title included.
        const QByteArray stored = UserDefaults(UserDefaults::standard().filePath())
                                      .dataValue(u"copyProperties"_qs)
                                      .value_or(QByteArray());
        QCOMPARE(CopyPropertyOption::decodeLayout(stored), std::optional(preferences.copyPropertyOptions()));
    }

    void shouldDisableTheOuterArrowsAndMoveNothingPastTheEnds()
    {
        UserPreferences &preferences = UserPreferences::shared();
        QWidget *page = makePage(u"copy"_qs);
        const QList<CopyPropertyOption> before = preferences.copyPropertyOptions();
        // Index of the last row in the default layout.
        const int last = int(before.size()) - 1;
        QWidget *first = page->findChild<QWidget *>(u"copyRow0"_qs);
        QWidget *end = page->findChild<QWidget *>(u"copyRow%1"_qs.arg(last));
        // The top row cannot move up, and the bottom row cannot move down.
        QVERIFY(!first->findChild<QToolButton *>(u"up"_qs)->isEnabled());
        QVERIFY(first->findChild<QToolButton *>(u"down"_qs)->isEnabled());
        QVERIFY(!end->findChild<QToolButton *>(u"down"_qs)->isEnabled());

        // The checklist is called directly to try the moves the disabled buttons would make, plus
        // a swap of a row with itself.
        CopyChecklist checklist(preferences);
        checklist.moveOptionUp(0);
        checklist.moveOptionDown(last);
        checklist.swapOptions(2, 2);
        // None of these changes the stored layout.
        QCOMPARE(preferences.copyPropertyOptions(), before);
    }

    void shouldShowThePreviewOrTheNoteWhenNothingIsCopied()
    {
        UserPreferences &preferences = UserPreferences::shared();
        QWidget *page = makePage(u"copy"_qs);
        auto *preview = page->findChild<QLabel *>(u"copyPreview"_qs);
        auto *none = page->findChild<QLabel *>(u"copyNoPropertiesNote"_qs);
        // The preview is the formatter's sample text for the current layout, without property
        // names.
        QCOMPARE(preview->text(), ReminderCopyFormatter::sampleCopyText(preferences.copyPropertyOptions(), false));
        QCOMPARE(preview->text().count(u'\n'), 3); // title, notes, date and link
        QVERIFY(none->isHidden());

        page->findChild<QCheckBox *>(u"copyIncludeNames"_qs)->click();
        // With names on, each line starts with the localized property name and ": ".
        QTRY_VERIFY(preview->text().startsWith(localizedName(CopyProperty::title) + u": "_qs));

        // Every field is switched off through the preferences, not through the page.
        QList<CopyPropertyOption> off = preferences.copyPropertyOptions();
        for (CopyPropertyOption &option : off)
            option.isEnabled = false;
        preferences.setCopyPropertyOptions(off);
        // With nothing to copy, the preview hides and a note shows in its place.
        QTRY_VERIFY(preview->isHidden());
        QVERIFY(!none->isHidden());
    }

    void shouldEnableTheRecorderWithTheSwitchAndRestoreTheDefault()
    {
        QWidget *page = makePage(u"keyboard"_qs);
        auto *recorder = page->findChild<ShortcutRecorder *>(u"shortcutRecorder"_qs);
        auto *restore = page->findChild<QPushButton *>(u"restoreDefaultShortcut"_qs);
        // isEnabledTo(page) asks whether each widget is enabled within the page, which is never
        // shown here.
        QVERIFY(!recorder->isEnabledTo(page));
        QVERIFY(!restore->isEnabledTo(page));

        page->findChild<QCheckBox *>(u"openShortcutEnabled"_qs)->click();
        QTRY_VERIFY(recorder->isEnabledTo(page));
        // Switching on grabs the default shortcut through the fake grabber.
        QVERIFY(m_grabber->grabbed.contains(GlobalShortcutService::openNuvoletShortcut().defaultShortcut));

        const QKeyCombination other(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_K);
        // A shortcut set through GlobalShortcuts rather than through the recorder still shows in
        // the recorder.
        m_shortcuts->setShortcut(GlobalShortcutService::openNuvoletShortcut().rawName, other);
        QCOMPARE(recorder->keySequence(), QKeySequence(other));
        restore->click();
        // Restore puts the default shortcut back.
        QCOMPARE(recorder->keySequence(), QKeySequence(GlobalShortcutService::openNuvoletShortcut().defaultShortcut));
    }

    // The empty recorder's prompt, which is also what a screen reader calls it, is in the interface language.
    void shouldPromptForTheShortcutInTheInterfaceLanguage()
    {
        UserPreferences::shared().setPreferredLanguage(u"de"_qs);
        QWidget *page = makePage(u"keyboard"_qs);
        auto *recorder = page->findChild<ShortcutRecorder *>(u"shortcutRecorder"_qs);
        auto *field = recorder->findChild<QLineEdit *>();
        QVERIFY(field);
        // The recorder and its inner field both carry the prompt as their accessible name.
        for (QWidget *named : {static_cast<QWidget *>(recorder), static_cast<QWidget *>(field)})
            QCOMPARE(QAccessible::queryAccessibleInterface(named)->text(QAccessible::Name), u"Tastenkürzel drücken"_qs);
        QCOMPARE(field->placeholderText(), u"Tastenkürzel drücken"_qs);
        UserPreferences::shared().setPreferredLanguage(u"en"_qs);
        // Switching to English replaces the prompt while the page is open.
        QTRY_COMPARE(field->placeholderText(), u"Press shortcut"_qs);
    }

    // A keyboard user must be able to leave the recorder: Tab moves on and records nothing.
    void shouldLeaveTheRecorderWithTab()
    {
        // The switch is on, so the recorder is enabled and can take focus.
        m_shortcutService->setOpenNuvoletEnabled(true);
        QWidget *page = makePage(u"keyboard"_qs);
        page->show();
        // Key events need an active window; an exposed window alone would not give the recorder
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(page));
        auto *recorder = page->findChild<ShortcutRecorder *>(u"shortcutRecorder"_qs);
        recorder->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(recorder->hasFocus());

        // Tab is sent to the recorder itself, and focus must move on to the next control, the
        // restore button.
        QTest::keyClick(recorder, Qt::Key_Tab);
        QTRY_VERIFY(page->findChild<QPushButton *>(u"restoreDefaultShortcut"_qs)->hasFocus());
        // The stored shortcut is still the default: Tab was not recorded.
        QCOMPARE(m_shortcuts->shortcut(GlobalShortcutService::openNuvoletShortcut().rawName),
                 std::optional(GlobalShortcutService::openNuvoletShortcut().defaultShortcut));
    }

    // The user must see why the shortcut does nothing when another program holds its key.
    void shouldShowThatAnotherProgramHoldsTheShortcut()
    {
        QWidget *page = makePage(u"keyboard"_qs);
        auto *failure = page->findChild<QLabel *>(u"shortcutGrabFailure"_qs);
        QVERIFY(failure->isHidden());
        // The fake grabber refuses this combination, as if another program held it.
        m_grabber->takenElsewhere << GlobalShortcutService::openNuvoletShortcut().defaultShortcut;
        m_shortcutService->setOpenNuvoletEnabled(true);
        QTRY_VERIFY(!failure->isHidden());
        // The label shows the service's own failure text, which names the keys.
        QCOMPARE(failure->text(), m_shortcutService->grabFailure());
        QVERIFY2(failure->text().contains(u"Ctrl+Alt+R"_qs), qPrintable(failure->text()));
    }

    // The shortcut is named in the interface language, in the recorder and in the note that another program holds
    // it, and follows a change of language while the tab is open.
    void shouldNameTheShortcutsKeysInTheInterfaceLanguage()
    {
        // Installs the translator of key names, so the control key is named in the interface
        // language.
        KeyNameTranslator::install();
        UserPreferences::shared().setPreferredLanguage(u"de"_qs);
        QWidget *page = makePage(u"keyboard"_qs);
        auto *field = page->findChild<ShortcutRecorder *>(u"shortcutRecorder"_qs)->findChild<QLineEdit *>();
        auto *failure = page->findChild<QLabel *>(u"shortcutGrabFailure"_qs);
        m_grabber->takenElsewhere << GlobalShortcutService::openNuvoletShortcut().defaultShortcut;
        m_shortcutService->setOpenNuvoletEnabled(true);
        // In German the control key is named Strg.
        QCOMPARE(field->text(), u"Strg+Alt+R"_qs);
        QTRY_VERIFY2(failure->text().contains(u"Strg+Alt+R"_qs), qPrintable(failure->text()));

        UserPreferences::shared().setPreferredLanguage(u"en"_qs);
        // Both the recorder and the note go back to English.
        QTRY_COMPARE(field->text(), u"Ctrl+Alt+R"_qs);
        QTRY_VERIFY2(failure->text().contains(u"Ctrl+Alt+R"_qs), qPrintable(failure->text()));
    }

    // The legend's descriptions start at one place on every line, the widest pills ("@work /personal") included.
    void shouldStartEveryLegendDescriptionAtOnePlace()
    {
        QWidget *page = makePage(u"keyboard"_qs);
        // A fixed size, so the legend is laid out at a known width.
        page->resize(620, 700);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        QList<int> starts;
        for (const QWidget *line : page->findChildren<QWidget *>(u"legendLine"_qs)) {
            // The description is taken to be the first label that is a direct child of the line.
            const QLabel *description = line->findChildren<QLabel *>(Qt::FindDirectChildrenOnly).value(0);
            QVERIFY(description);
            starts << description->mapTo(page, QPoint(0, 0)).x();
        }
        // At least five lines, so the check compares more than a couple.
        QVERIFY(starts.size() >= 5);
        // Every start equals the first one.
        QCOMPARE(std::count(starts.cbegin(), starts.cend(), starts.first()), starts.size());
    }

    void shouldListTheLegendWithUrgencyOnlyWhereItExists()
    {
        const QDateTime now(QDate(2026, 3, 10), QTime(9, 0));
        // With the system version set to 15 the legend has five lines. With 26 it has six, with
        // the urgency shortcut "!u" fifth and "#tag" last.
        SystemVersion::setForTesting(15);
        QCOMPARE(typingShortcutLines(now).size(), 5);
        SystemVersion::setForTesting(26);
        const QList<TypingShortcutLine> lines = typingShortcutLines(now);
        // The version is set back to 0 before the checks, because a failing QCOMPARE returns at
        // once and would leave the forced version in place for later tests.
        SystemVersion::setForTesting(0);
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[4].shortcuts, QStringList{u"!u"_qs});
        QCOMPARE(lines.last().shortcuts, QStringList{u"#tag"_qs});
    }

    // The legend's date is an example to type: the title's recogniser must read all of it as today at 15:00, in the
    // interface's language and clock.
    void shouldGiveADateExampleTheRecogniserReads_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("twentyFourHour");
        QTest::newRow("English, 12-hour") << "en" << false;
        QTest::newRow("English, 24-hour") << "en" << true;
        QTest::newRow("German, 24-hour") << "de" << true;
        QTest::newRow("German, 12-hour") << "de" << false;
    }

    void shouldGiveADateExampleTheRecogniserReads()
    {
        QFETCH(QString, language);
        QFETCH(bool, twentyFourHour);
        UserPreferences::shared().setPreferredLanguage(language);
        // Both settings are set explicitly, so each data row gets its own language and clock.
        UserPreferences::shared().setTimeFormatIs24Hour(twentyFourHour);
        const QDateTime now(QDate(2026, 3, 10), QTime(9, 30));
        ManualClock clock(now);
        // The shared clock is set to now, so anything reading it agrees with the now passed in;
        // the guard clears it even on failure.
        Clock::setShared(&clock);
        const auto restoreClock = qScopeGuard([] { Clock::setShared(nullptr); });

        const QString example = smartTypingDateExample(now);
        // The example must be lowercase and contain no ", ".
        QVERIFY2(!example.contains(u", "_qs) && example == example.toLower(), qPrintable(example));
        // 15:00 is written with 15 on a 24-hour clock and with 3 on a 12-hour one.
        QVERIFY2(example.contains(twentyFourHour ? u"15"_qs : u"3"_qs), qPrintable(example));
        const std::optional<DateParser::DateParserResult> read = DateParser::shared().getDate(example);
        QVERIFY2(read, qPrintable(example));
        // The recogniser must match the whole example, not just part of it.
        QCOMPARE(read->textDateResult.string, example);
        QVERIFY(read->hasTime);
        // It must be read as today at 15:00, later on the same day than 9:30.
        QCOMPARE(read->date, QDateTime(now.date(), QTime(15, 0)));
    }

    void shouldShowTheVersionLabel()
    {
        // The version gets a "v" prefix, an empty version gives "v" alone, and no version gives
        // "-".
        QCOMPARE(appVersionLabel(u"1.2.0"_qs), u"v1.2.0"_qs);
        QCOMPARE(appVersionLabel(QString()), u"v"_qs);
        QCOMPARE(appVersionLabel(std::nullopt), u"-"_qs);
    }

private:
    QWidget *makePage(const QString &tab)
    {
        UserPreferences &preferences = UserPreferences::shared();
        // Assigning to m_page destroys the page from any earlier call. Any name not listed,
        // "about" included, builds the About tab.
        if (tab == u"general"_qs)
            m_page = std::make_unique<GeneralSettingsTab>(preferences, *m_login);
        else if (tab == u"menuBar"_qs)
            m_page = std::make_unique<MenuBarSettingsTab>(preferences);
        else if (tab == u"sections"_qs)
            m_page = std::make_unique<SectionsSettingsTab>(preferences);
        else if (tab == u"reminders"_qs)
            m_page = std::make_unique<ReminderSettingsTab>(preferences);
        else if (tab == u"copy"_qs)
            m_page = std::make_unique<CopySettingsTab>(preferences);
        else if (tab == u"keyboard"_qs)
            m_page = std::make_unique<KeyboardSettingsTab>(*m_shortcutService, preferences);
        else
            m_page = std::make_unique<AboutSettingsTab>(preferences);
        return m_page.get();
    }

    // Resets the shared settings store in init.
    SharedSettingsFixture m_settings;
    // Created once with the test object; init refills it before every test.
    QTemporaryDir m_autostart;
    std::unique_ptr<LaunchAtLoginService> m_login;
    // Not owned: GlobalShortcuts owns the grabber.
    FakeKeyGrabber *m_grabber = nullptr;
    std::unique_ptr<GlobalShortcuts> m_shortcuts;
    std::unique_ptr<GlobalShortcutService> m_shortcutService;
    // The page built by makePage, owned here so that cleanup decides when it is destroyed.
    std::unique_ptr<QWidget> m_page;
};

NVL_TEST_MAIN_WITH(QApplication, SettingsTabsTest)
#include "tst_settingstabs.moc"
