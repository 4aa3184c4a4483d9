// A row's menu, the filter panel and Ctrl+C in the real program on a private X server with a tray: the files the
// menu writes, the sections the panel leaves, the clipboard as another program reads it. Rows with notes and links, a
// click on a title that opens the editor, a date turning red at its time while shown, closing on outside clicks.
#include "AccessibleDump.h"
#include "E2eDesktop.h"
#include "NvlTest.h"
#include "XvfbServer.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QStandardPaths>

#include <algorithm>

using namespace e2e;

namespace {

XvfbServer *g_server = nullptr;
const QRect kScreen(0, 0, 1280, 800); // XvfbServer's screen

// Pixels of the red the rows draw an overdue date in.
int redPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 200 && c.green() < 110 && c.blue() < 110;
        }
    return count;
}

} // namespace

class E2eRowMenusTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (!g_server->isRunning())
            QSKIP("Xvfb is not installed");
        if (const QString tool = missingTool({"trayer", "xdotool", "xclip"}); !tool.isEmpty())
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

    void shouldChangePriorityAndDueDateFromTheRowMenu_data() { schemes(); }
    void shouldChangePriorityAndDueDateFromTheRowMenu()
    {
        QFETCH(QString, scheme);
        writeScheme(scheme);
        m_user->addList(u"work"_qs, "Work");
        m_user->addList(u"home"_qs, "Home & Garden");
        UserFolders::writeFile(m_user->store() + u"/home/color"_qs, "#34C759");
        m_user->addReminder(u"work"_qs, "call", {});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(!rowPlace(u"call"_qs).isEmpty(), readDump().constData(), 10000);

        openRowMenu(u"call"_qs);
        screenshot(u"row-menu-"_qs + scheme, kScreen);
        // Edit, Copy, Priority > Low, Medium, High.
        QVERIFY(keys({u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Right"_qs, u"Down"_qs, u"Down"_qs, u"Return"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(file(u"call"_qs).contains("PRIORITY:1\r\n"), 5000);

        QTRY_VERIFY_WITH_TIMEOUT(menu() == 0, 5000);
        QTest::qWait(500); // the store's reload rebuilds the row
        openRowMenu(u"call"_qs);
        QVERIFY(keys({u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Right"_qs}));
        screenshot(u"row-menu-lists-"_qs + scheme, kScreen);
        QVERIFY(keys({u"Left"_qs, u"Escape"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(menu() == 0, 5000);
        openRowMenu(u"call"_qs);
        // Edit, Copy, Priority, List, Due Date > Today, Tomorrow.
        QVERIFY(keys({u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Right"_qs, u"Down"_qs,
                      u"Return"_qs}));
        const QByteArray tomorrow = dueLine(QDate::currentDate().addDays(1)) + "\r\n";
        QTRY_VERIFY2_WITH_TIMEOUT(file(u"call"_qs).contains(tomorrow), file(u"call"_qs).constData(), 5000);
        QVERIFY(file(u"call"_qs).contains("PRIORITY:1\r\n"));
        QVERIFY(!file(u"call"_qs).contains("VALARM")); // all day: no alarm
    }

    void shouldRemoveAReminderWithItsSubtasks()
    {
        m_user->addList(u"work"_qs, "Work");
        m_user->addReminder(u"work"_qs, "report", {});
        m_user->addReminder(u"work"_qs, "figures", {"RELATED-TO:report"});
        m_user->addReminder(u"work"_qs, "sources", {"RELATED-TO;RELTYPE=PARENT:report", "STATUS:COMPLETED"});
        m_user->addReminder(u"work"_qs, "other", {});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(!rowPlace(u"figures"_qs).isEmpty(), readDump().constData(), 10000);

        openRowMenu(u"report"_qs);
        QVERIFY(keys({u"Up"_qs, u"Return"_qs})); // Delete…, the last entry
        // The confirmation: Cancel has the focus, the other button deletes.
        QTRY_VERIFY_WITH_TIMEOUT(alert() != 0, 5000);
        QTest::qWait(400);
        QVERIFY(keys({u"Tab"_qs, u"Return"_qs}));
        for (const QString &uid : {u"report"_qs, u"figures"_qs, u"sources"_qs})
            QTRY_VERIFY2_WITH_TIMEOUT(!QFile::exists(m_user->reminderPath(u"work"_qs, uid.toLatin1())),
                                      qPrintable(uid), 5000);
        QVERIFY(QFile::exists(m_user->reminderPath(u"work"_qs, "other")));
        QTRY_VERIFY_WITH_TIMEOUT(rowPlace(u"report"_qs).isEmpty() && !rowPlace(u"other"_qs).isEmpty(), 10000);
    }

    // Deleting from the upcoming section, whose rows show no subtasks, or from the edit form opened there: the question
    // names them as the store will delete them, and the whole family goes, a subtask's own subtask (written by
    // another program) included.
    void shouldNameTheSubtasksWhenDeletingFromTheUpcomingSection_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("question");
        QTest::newRow("light") << u"light"_qs << u"en"_qs
                               << u"“\u2068report\u2069” and its subtasks will be deleted. This cannot be undone."_qs;
        QTest::newRow("dark") << u"dark"_qs << u"en"_qs
                              << u"“\u2068report\u2069” and its subtasks will be deleted. This cannot be undone."_qs;
        QTest::newRow("German") << u"light"_qs << u"de"_qs
                                << u"„\u2068report\u2069“ und die Unteraufgaben werden gelöscht. Das kann nicht "
                                   u"rückgängig gemacht werden."_qs;
    }
    void shouldNameTheSubtasksWhenDeletingFromTheUpcomingSection()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        QFETCH(QString, question);
        writeSchemeAndLanguage(scheme, language);
        m_user->addList(u"work"_qs, "Work");
        m_user->addReminder(u"work"_qs, "report", {dueLine(QDate::currentDate().addDays(-1))});
        m_user->addReminder(u"work"_qs, "figures", {"RELATED-TO:report"});
        m_user->addReminder(u"work"_qs, "table", {"RELATED-TO:figures"});
        m_user->addReminder(u"work"_qs, "sources", {"RELATED-TO:report", "STATUS:COMPLETED"});
        m_user->addReminder(u"work"_qs, "other", {});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(!rowPlace(u"table"_qs).isEmpty(), readDump().constData(), 10000);
        // The upper of the two rows of "report" is the upcoming section's, above the list's heading; it shows no
        // subtask under it.
        const auto upcomingRow = [this] {
            QList<QRect> reports = rowPlaces(u"report"_qs);
            std::sort(reports.begin(), reports.end(), [](const QRect &a, const QRect &b) { return a.top() < b.top(); });
            return reports.size() == 2 && reports.first().bottom() < place(u"Heading"_qs, u"Work"_qs).top()
                       ? reports.first()
                       : QRect();
        };
        QRect upcoming = upcomingRow();
        QVERIFY2(!upcoming.isEmpty(), readDump().constData());

        // The edit form opened from that row asks the same; Escape keeps everything.
        QVERIFY(clickAt(QPoint(upcoming.left() + upcoming.width() / 3, upcoming.top() + 8)));
        const QString removeButton = language == u"de" ? u"Löschen…"_qs : u"Delete…"_qs;
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"Button"_qs, removeButton), readDump().constData(), 10000);
        QVERIFY(clickAt(place(u"Button"_qs, removeButton).center()));
        QTRY_VERIFY_WITH_TIMEOUT(alert() != 0, 5000);
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"StaticText"_qs, question), readDump().constData(), 5000);
        QTest::qWait(400);
        QVERIFY(keys({u"Escape"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(alert() == 0, 5000);
        QVERIFY(keys({u"Escape"_qs})); // the form closes
        QTRY_VERIFY2_WITH_TIMEOUT(!(upcoming = upcomingRow()).isEmpty(), readDump().constData(), 5000);
        QVERIFY(QFile::exists(m_user->reminderPath(u"work"_qs, "table")));

        QVERIFY(clickAt(QPoint(upcoming.left() + upcoming.width() / 3, upcoming.top() + 8), 3));
        QTRY_VERIFY_WITH_TIMEOUT(menu() != 0 && m_x->geometry(menu()).height() > 60, 5000);
        QTest::qWait(400); // the menu takes the keyboard once it is shown
        QVERIFY(keys({u"Up"_qs, u"Return"_qs})); // Delete…, the last entry
        QTRY_VERIFY_WITH_TIMEOUT(alert() != 0, 5000);
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"StaticText"_qs, question), readDump().constData(), 5000);
        screenshot(u"delete-subtasks-question-"_qs + QString::fromLatin1(QTest::currentDataTag()),
                   m_x->geometry(alert()).united(m_x->geometry(popover())).adjusted(-10, -10, 10, 10));
        QTest::qWait(400);
        QVERIFY(keys({u"Tab"_qs, u"Return"_qs}));
        for (const char *uid : {"report", "figures", "table", "sources"})
            QTRY_VERIFY2_WITH_TIMEOUT(!QFile::exists(m_user->reminderPath(u"work"_qs, uid)), uid, 5000);
        QVERIFY(QFile::exists(m_user->reminderPath(u"work"_qs, "other")));
        QTRY_VERIFY_WITH_TIMEOUT(rowPlace(u"table"_qs).isEmpty() && !rowPlace(u"other"_qs).isEmpty(), 10000);
        QVERIFY(rowPlace(u"report"_qs).isEmpty() && rowPlace(u"figures"_qs).isEmpty());
    }

    // Escape, Return and the window's close on the confirmation keep the reminder; the confirmation opens over the
    // popover as its dialog and shows the title as written, set apart from the sentence around it.
    void shouldKeepTheReminderWhenTheConfirmationIsDismissed_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("language");
        QTest::newRow("light") << u"light"_qs << u"en"_qs;
        QTest::newRow("dark") << u"dark"_qs << u"en"_qs;
        QTest::newRow("German") << u"light"_qs << u"de"_qs;
    }
    void shouldKeepTheReminderWhenTheConfirmationIsDismissed()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        writeSchemeAndLanguage(scheme, language);
        m_user->addList(u"work"_qs, "Work");
        const QString title = u"Pay <b>rent</b> <img src=/dev/zero> \u202Eok"_qs;
        UserFolders::writeFile(m_user->reminderPath(u"work"_qs, "rent"),
                               "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Nuvolet tests//EN\r\nBEGIN:VTODO\r\n"
                               "UID:rent\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:" + title.toUtf8()
                                   + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(!rowPlace(title).isEmpty(), readDump().constData(), 10000);

        for (const QString &gesture : {u"Escape"_qs, u"Return"_qs, u"close"_qs}) {
            openRowMenu(title);
            QVERIFY(keys({u"Up"_qs, u"Return"_qs})); // Delete…, the last entry
            QTRY_VERIFY_WITH_TIMEOUT(alert() != 0, 5000);
            const xcb_window_t shown = alert();
            QCOMPARE(transientFor(shown), popover());
            const QRect place = m_x->geometry(shown);
            QVERIFY2(m_x->geometry(popover()).contains(place.center()), qPrintable(debugRect(place)));
            if (gesture == u"Escape")
                screenshot(u"delete-confirmation-"_qs + QString::fromLatin1(QTest::currentDataTag()),
                           place.united(m_x->geometry(popover())).adjusted(-10, -10, 10, 10));
            QTest::qWait(400);
            if (gesture == u"close")
                QVERIFY(closeWindow(shown));
            else
                QVERIFY(keys({gesture}));
            QTRY_VERIFY2_WITH_TIMEOUT(alert() == 0, qPrintable(gesture), 5000);
            QTest::qWait(1000); // a removal would be written by now
            QVERIFY2(QFile::exists(m_user->reminderPath(u"work"_qs, "rent")), qPrintable(gesture));
            QVERIFY(!rowPlace(title).isEmpty());
        }
    }

    void shouldKeepLongNamesInsideAndScrollTheFilterPanel_data()
    {
        schemes();
        QTest::newRow("German") << u"de"_qs;
    }
    void shouldKeepLongNamesInsideAndScrollTheFilterPanel()
    {
        QFETCH(QString, scheme);
        const bool german = scheme == u"de";
        if (german)
            UserFolders::writeFile(m_user->settingsFile(),
                                   R"({"version":1,"values":{"preferredLanguage":{"type":"string","value":"de"}}})");
        else
            writeScheme(scheme);
        const QByteArray longName = "Renovation of the summer house " + QByteArray(170, 'x');
        m_user->addList(u"home"_qs, longName);
        const auto titled = [this](const QByteArray &uid, const QByteArray &title, const QByteArray &lines) {
            UserFolders::writeFile(m_user->reminderPath(u"home"_qs, uid),
                                   "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Nuvolet tests//EN\r\nBEGIN:VTODO\r\nUID:"
                                       + uid + "\r\nSUMMARY:" + title + "\r\nDTSTAMP:20260101T000000Z\r\n" + lines
                                       + "END:VTODO\r\nEND:VCALENDAR\r\n");
        };
        titled("word", "Look up " + QByteArray(300, 'w') + " later", "DUE;VALUE=DATE:20260310\r\n");
        titled("tags", "Paint the fence", "CATEGORIES:" + longName + ",weekend " + longName + "\r\n");
        for (int i = 0; i < 80; ++i)
            m_user->addReminder(u"home"_qs, "t" + QByteArray::number(i),
                                {"STATUS:COMPLETED", "CATEGORIES:tag " + QByteArray::number(100 + i)});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"Heading"_qs, QString::fromLatin1(longName)), readDump().constData(), 10000);
        const QRect shown = m_x->geometry(popover());
        const QRect paint = rowPlace(u"Paint the fence"_qs);
        QVERIFY2(!paint.isEmpty() && paint.left() >= shown.left() && paint.right() <= shown.right(),
                 qPrintable(debugRect(paint) + u" in "_qs + debugRect(shown)));
        screenshot(u"long-names-"_qs + scheme, shown.adjusted(-10, -10, 10, 10));

        const QRect button = place(u"Button"_qs, german ? u"Listen und Tags auswählen"_qs : u"Choose lists and tags"_qs);
        QVERIFY2(!button.isEmpty(), readDump().constData());
        QVERIFY(clickAt(button.center()));
        QTRY_VERIFY_WITH_TIMEOUT(menu() != 0, 5000);
        const QRect panel = m_x->geometry(menu());
        QVERIFY2(kScreen.contains(panel), qPrintable(debugRect(panel)));
        for (int i = 0; i < 40; ++i)
            QVERIFY(clickAt(panel.center(), 5));   // the wheel, down
        screenshot(u"filter-panel-scrolled-"_qs + scheme, panel.united(shown).adjusted(-20, -20, 20, 20));
        QVERIFY(keys({u"Escape"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(menu() == 0, 5000);
    }

    void shouldTurnAListOffInTheFilterPanel_data() { schemes(); }
    void shouldTurnAListOffInTheFilterPanel()
    {
        QFETCH(QString, scheme);
        writeScheme(scheme);
        m_user->addList(u"home"_qs, "Home");
        m_user->addList(u"work"_qs, "Work");
        m_user->addReminder(u"home"_qs, "plants", {});
        m_user->addReminder(u"work"_qs, "report", {"CATEGORIES:office"});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"Heading"_qs, u"Work"_qs) && has(u"Heading"_qs, u"Home"_qs),
                                  readDump().constData(), 10000);

        const QRect button = place(u"Button"_qs, u"Choose lists and tags"_qs);
        QVERIFY2(!button.isEmpty(), readDump().constData());
        QVERIFY(clickAt(button.center()));
        QTRY_VERIFY_WITH_TIMEOUT(menu() != 0, 5000);
        const QRect panel = m_x->geometry(menu());
        // Under the button, its left edge on the button's unless that would take it off the screen.
        QVERIFY2(panel.top() > button.bottom() && panel.top() - button.bottom() <= 3, qPrintable(debugRect(panel)));
        QCOMPARE(panel.left(), std::min(button.left(), kScreen.right() + 1 - panel.width()));
        screenshot(u"filter-panel-"_qs + scheme, panel.united(m_x->geometry(popover())).adjusted(-20, -20, 20, 20));

        // Upcoming, a line, Home, Work, a line, office: 5 + 5 of padding and 9 for each line.
        const int row = (panel.height() - 10 - 18) / 4;
        QVERIFY(clickAt(QPoint(panel.center().x(), panel.top() + 5 + row + 9 + row + row / 2)));
        QTRY_VERIFY_WITH_TIMEOUT(!has(u"Heading"_qs, u"Work"_qs), 10000);
        QVERIFY(has(u"Heading"_qs, u"Home"_qs));
        QVERIFY(menu() != 0); // the panel stays for more choices
        // Kept for the next start.
        QTRY_VERIFY_WITH_TIMEOUT(readWholeFile(m_user->settingsFile()).contains("calendarIdentifiersFilter"), 5000);
        QVERIFY(!readWholeFile(m_user->settingsFile()).contains("\"work\""));

        // Escape closes the panel and leaves the popover open.
        QVERIFY(keys({u"Escape"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(menu() == 0, 5000);
        QVERIFY(popover() != 0);
    }

    void shouldCopyTheHoveredRowForAnotherProgram()
    {
        m_user->addList(u"work"_qs, "Work");
        m_user->addReminder(u"work"_qs, "call", {"DESCRIPTION:Ask about Friday"});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(!rowPlace(u"call"_qs).isEmpty(), readDump().constData(), 10000);
        const QRect row = rowPlace(u"call"_qs);
        QVERIFY(xdotool({u"mousemove"_qs, QString::number(row.center().x()), QString::number(row.center().y())}));
        QTest::qWait(300);
        QVERIFY(keys({u"ctrl+c"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(clipboard(), QByteArray("call\nAsk about Friday"), 5000);
    }

    void shouldShowNotesAndLinksAndOpenTheEditorFromTheTitle_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("language");
        QTest::newRow("light") << u"light"_qs << u"en"_qs;
        QTest::newRow("dark") << u"dark"_qs << u"en"_qs;
        QTest::newRow("German, dark") << u"dark"_qs << u"de"_qs;
    }
    void shouldShowNotesAndLinksAndOpenTheEditorFromTheTitle()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        const QString title = u"Read https://example.org/garden/plans before the weekend"_qs;
        m_user->addList(u"garden"_qs, "Garden");
        addTitled(u"garden"_qs, "plans", title.toUtf8(),
                  {dueLine(QDate::currentDate().addDays(1)), "CATEGORIES:outside,weekend",
                   "URL:https://www.example.com/seeds/catalogue",
                   "DESCRIPTION:The fern by the door needs less water and no direct sun\\, and the roses by the "
                   "fence want cutting back before the frost comes\\nAsk Ann\\nBring gloves"});
        addTitled(u"garden"_qs, "water", "Water the plants", {"DESCRIPTION:Only the ones on the balcony"});
        writeRowSettings(scheme, language);
        startProgram(language);
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(!rowPlace(title).isEmpty(), readDump().constData(), 10000);
        screenshot(u"rows-notes-links-%1-%2"_qs.arg(scheme, language), m_x->geometry(popover()));

        // A click on the title's first word, beside its link, opens the editor.
        const QRect row = rowPlace(title);
        QVERIFY(clickAt(QPoint(row.left() + 32, row.top() + 8)));
        const QString addDate = language == u"de" ? u"Datum hinzufügen"_qs : u"Add Date"_qs;
        const auto editorShown = [&] {
            const QList<AccessibleNode> tree = parseAccessibleTree(readDump());
            return std::any_of(tree.cbegin(), tree.cend(),
                               [&](const AccessibleNode &node) { return node.name == addDate; });
        };
        QTRY_VERIFY2_WITH_TIMEOUT(editorShown(), readDump().constData(), 10000);
    }

    void shouldShowHiddenColoursAndCutLongNames_data() { shouldShowNotesAndLinksAndOpenTheEditorFromTheTitle_data(); }

    // A list coloured like the popover's background still shows its heading, circle and dot; a list's name of 10,000
    // characters is cut in the row's list submenu, and a long tag's pill in the form shows its start.
    void shouldShowHiddenColoursAndCutLongNames()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        m_user->addList(u"home"_qs, "Home");
        UserFolders::writeFile(m_user->store() + u"/home/color"_qs, scheme == u"dark" ? "#26232E" : "#F4F1FA");
        m_user->addList(u"long"_qs, "Renovation of the summer house " + QByteArray(10000, 'x'));
        addTitled(u"home"_qs, "plants", "Water the plants", {"CATEGORIES:balcony " + QByteArray(300, 'b')});
        writeRowSettings(scheme, language);
        startProgram(language);
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(!rowPlace(u"Water the plants"_qs).isEmpty(), readDump().constData(), 10000);
        screenshot(u"hidden-colour-%1-%2"_qs.arg(scheme, language), m_x->geometry(popover()));

        // The row's menu: Edit, Copy, Priority, List.
        openRowMenu(u"Water the plants"_qs);
        QVERIFY(keys({u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Right"_qs}));
        // The menu and its submenu beside the popover, neither wider than a popover can be.
        const auto menus = [this] {
            QList<QRect> places;
            for (const xcb_window_t window : m_x->shownTopLevels(m_program->processId()))
                if (window != popover() && m_x->geometry(window).height() > 20)
                    places << m_x->geometry(window);
            return places;
        };
        QTRY_COMPARE_WITH_TIMEOUT(menus().size(), 2, 5000);
        for (const QRect &place : menus())
            QVERIFY2(place.width() <= 600, qPrintable(debugRect(place)));
        screenshot(u"row-menu-long-list-%1-%2"_qs.arg(scheme, language), kScreen);
        QVERIFY(keys({u"Left"_qs, u"Escape"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(menu() == 0, 5000);

        const QString choose = language == u"de" ? u"Listen und Tags auswählen"_qs : u"Choose lists and tags"_qs;
        QVERIFY(clickAt(place(u"Button"_qs, choose).center()));
        QTRY_VERIFY_WITH_TIMEOUT(menu() != 0, 5000);
        screenshot(u"filter-panel-hidden-colour-%1-%2"_qs.arg(scheme, language),
                   m_x->geometry(menu()).united(m_x->geometry(popover())).adjusted(-20, -20, 20, 20));
        QVERIFY(keys({u"Escape"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(menu() == 0, 5000);

        const QRect row = rowPlace(u"Water the plants"_qs);
        QVERIFY(clickAt(QPoint(row.left() + 40, row.top() + 8)));
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"EditableText"_qs, {}) || readDump().contains("EditableText"),
                                  readDump().constData(), 10000);
        screenshot(u"form-long-tag-%1-%2"_qs.arg(scheme, language), m_x->geometry(popover()));
    }

    void shouldTurnADateRedAtItsTimeWhileThePopoverIsOpen()
    {
        m_user->addList(u"work"_qs, "Work");
        UserFolders::writeFile(m_user->store() + u"/work/color"_qs, "#007AFF");
        const QDateTime due = QDateTime::currentDateTimeUtc().addSecs(8);
        addTitled(u"work"_qs, "call", "Call Ann",
                  {"DUE:" + due.toString(u"yyyyMMdd'T'HHmmss'Z'"_qs).toLatin1()});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(!rowPlace(u"Call Ann"_qs).isEmpty(), readDump().constData(), 10000);
        QTest::qWait(400);
        QVERIFY2(QDateTime::currentDateTimeUtc() < due.addMSecs(-500), "the popover opened too late for the test");
        QCOMPARE(redPixels(m_x->grab(rowPlace(u"Call Ann"_qs))), 0);
        QTRY_VERIFY_WITH_TIMEOUT(redPixels(m_x->grab(rowPlace(u"Call Ann"_qs))) > 10, 15000);
        QVERIFY(popover() != 0);
        screenshot(u"rows-due-turned-red"_qs, m_x->geometry(popover()));
    }

    void shouldCloseTheFilterPanelAndThePopoverOnAClickOutside()
    {
        m_user->addList(u"work"_qs, "Work");
        m_user->addReminder(u"work"_qs, "report", {});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(!rowPlace(u"report"_qs).isEmpty(), readDump().constData(), 10000);
        const QRect button = place(u"Button"_qs, u"Choose lists and tags"_qs);
        QVERIFY2(!button.isEmpty(), readDump().constData());
        QVERIFY(clickAt(button.center()));
        QTRY_VERIFY_WITH_TIMEOUT(menu() != 0, 5000);
        QTest::qWait(300);

        QVERIFY(clickAt(QPoint(200, 700))); // the desktop
        QTRY_VERIFY_WITH_TIMEOUT(popover() == 0 && menu() == 0, 5000);
    }

    void shouldOpenOnTheFirstClickAfterEscape()
    {
        m_user->addList(u"work"_qs, "Work");
        startProgram();
        openPopover();
        QTest::qWait(500);
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(popover() == 0, 5000);
        QVERIFY(clickAt(m_x->geometry(trayIcon()).center()));
        QTRY_VERIFY_WITH_TIMEOUT(popover() != 0, 5000);
    }

private:
    void addTitled(const QString &list, const QByteArray &uid, const QByteArray &title,
                   const QList<QByteArray> &lines) const
    {
        QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Nuvolet tests//EN\r\nBEGIN:VTODO\r\nUID:" + uid
                          + "\r\nSUMMARY:" + title + "\r\nDTSTAMP:20260101T000000Z\r\n";
        for (const QByteArray &line : lines)
            text += line + "\r\n";
        UserFolders::writeFile(m_user->reminderPath(list, uid), text + "END:VTODO\r\nEND:VCALENDAR\r\n");
    }

    // The scheme and language, with the rows' notes and links shown.
    void writeRowSettings(const QString &scheme, const QString &language) const
    {
        UserFolders::writeFile(
            m_user->settingsFile(),
            "{\"version\":1,\"values\":{\"nvlColorScheme\":{\"type\":\"string\",\"value\":\"" + scheme.toUtf8()
                + "\"},\"preferredLanguage\":{\"type\":\"string\",\"value\":\"" + language.toUtf8()
                + "\"},\"showNotesInReminderItem\":{\"type\":\"bool\",\"value\":true},"
                  "\"showExternalLinksInReminderItem\":{\"type\":\"bool\",\"value\":true}}}");
    }

    static void schemes()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("light") << u"light"_qs;
        QTest::newRow("dark") << u"dark"_qs;
    }

    void writeSchemeAndLanguage(const QString &scheme, const QString &language) const
    {
        UserFolders::writeFile(m_user->settingsFile(),
                               "{\"version\":1,\"values\":{\"nvlColorScheme\":{\"type\":\"string\",\"value\":\""
                                   + scheme.toUtf8() + "\"},\"preferredLanguage\":{\"type\":\"string\",\"value\":\""
                                   + language.toUtf8() + "\"}}}");
    }

    void writeScheme(const QString &scheme) const
    {
        UserFolders::writeFile(m_user->settingsFile(), "{\"version\":1,\"values\":{\"nvlColorScheme\":{\"type\":\"string\","
                                                       "\"value\":\"" + scheme.toUtf8() + "\"}}}");
    }

    void startProgram(const QString &language = u"en"_qs)
    {
        m_program = std::make_unique<QProcess>();
        dieWithParent(*m_program);
        QProcessEnvironment env = m_user->environment(g_server->display());
        if (language == u"de") {
            env.insert(u"LC_ALL"_qs, u"de_DE.UTF-8"_qs);
            env.insert(u"LANG"_qs, u"de_DE.UTF-8"_qs);
        }
        env.insert(u"NUVOLET_ACCESSIBILITY_DUMP"_qs, dumpPath());
        m_program->setProcessEnvironment(env);
        m_program->setProcessChannelMode(QProcess::ForwardedChannels);
        m_program->start(QStringLiteral(NUVOLET_PROGRAM),
                         {u"--store"_qs, m_user->store(), u"--settings"_qs, m_user->settingsFile()});
        QVERIFY(m_program->waitForStarted());
    }

    xcb_window_t trayIcon() const { return m_x->embeddedWindow(m_tray.processId(), m_program->processId()); }

    void openPopover()
    {
        QTRY_VERIFY_WITH_TIMEOUT(trayIcon() != 0 && m_x->geometry(trayIcon()).isValid(), 15000);
        QTest::qWait(300);
        QVERIFY(clickAt(m_x->geometry(trayIcon()).center()));
        QTRY_VERIFY_WITH_TIMEOUT(popover() != 0, 10000);
    }

    void openRowMenu(const QString &title)
    {
        const QRect row = rowPlace(title);
        QVERIFY2(!row.isEmpty(), readDump().constData());
        QVERIFY(clickAt(QPoint(row.left() + row.width() / 3, row.top() + 8), 3));
        QTRY_VERIFY_WITH_TIMEOUT(menu() != 0 && m_x->geometry(menu()).height() > 60, 5000);
        QTest::qWait(400); // the menu takes the keyboard once it is shown
    }

    static bool keys(const QStringList &names)
    {
        return xdotool(QStringList{u"key"_qs, u"--delay"_qs, u"150"_qs} + names);
    }

    QByteArray file(const QString &uid) const { return readWholeFile(m_user->reminderPath(u"work"_qs, uid.toLatin1())); }

    QByteArray clipboard() const
    {
        QProcess xclip;
        xclip.setProcessEnvironment(displayEnvironment(g_server->display()));
        xclip.start(u"xclip"_qs, {u"-o"_qs, u"-selection"_qs, u"clipboard"_qs});
        return xclip.waitForFinished(5000) ? xclip.readAllStandardOutput() : QByteArray();
    }

    xcb_window_t popover() const
    {
        for (const xcb_window_t window : m_x->shownTopLevels(m_program->processId())) {
            const QRect place = m_x->geometry(window);
            if (place.width() >= 250 && place.height() >= 250)
                return window;
        }
        return 0;
    }

    // A smaller window of the program beside the popover: a menu or the filter panel.
    xcb_window_t menu() const
    {
        const xcb_window_t main = popover();
        for (const xcb_window_t window : m_x->shownTopLevels(m_program->processId())) {
            if (window != main && m_x->geometry(window).height() > 20)
                return window;
        }
        return 0;
    }
    xcb_window_t alert() const { return menu(); }

    xcb_window_t transientFor(xcb_window_t window) const
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_x->connection(),
            xcb_get_property(m_x->connection(), 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr);
        xcb_window_t result = 0;
        if (reply && xcb_get_property_value_length(reply) == 4)
            result = *static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
        free(reply);
        return result;
    }

    // What a window manager sends when the user closes a window from its title bar.
    bool closeWindow(xcb_window_t window) const
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = m_x->atom("WM_PROTOCOLS");
        event.data.data32[0] = m_x->atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_x->connection(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
        return xcb_flush(m_x->connection()) > 0;
    }

    QString dumpPath() const { return m_user->path(u"accessibility.txt"_qs); }
    QByteArray readDump() const { return readWholeFile(dumpPath()); }

    QRect place(const QString &role, const QString &name) const
    {
        for (const AccessibleNode &node : parseAccessibleTree(readDump()))
            if (node.role == role && node.name == name)
                return node.place;
        return {};
    }
    bool has(const QString &role, const QString &name) const { return !place(role, name).isNull(); }

    // Rows are read as title, date and list.
    QRect rowPlace(const QString &title) const
    {
        for (const AccessibleNode &node : parseAccessibleTree(readDump()))
            if (node.role == u"ListItem" && (node.name == title || node.name.startsWith(title + u", "_qs)))
                return node.place;
        return {};
    }

    QList<QRect> rowPlaces(const QString &title) const
    {
        QList<QRect> places;
        for (const AccessibleNode &node : parseAccessibleTree(readDump()))
            if (node.role == u"ListItem" && (node.name == title || node.name.startsWith(title + u", "_qs)))
                places << node.place;
        return places;
    }

    void screenshot(const QString &name, const QRect &area)
    {
        QTest::qWait(400); // let it paint
        const QString path = QStringLiteral(E2E_ARTIFACTS_DIR) + u'/' + name + u".png"_qs;
        QVERIFY(m_x->grab(area.intersected(kScreen)).save(path));
        qInfo("Screenshot: %s", qPrintable(path));
    }

    static QString debugRect(const QRect &rect)
    {
        return u"%1x%2+%3+%4"_qs.arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
    }

    std::unique_ptr<X11> m_x;
    QProcess m_tray;
    std::unique_ptr<UserFolders> m_user = std::make_unique<UserFolders>();
    std::unique_ptr<QProcess> m_program;
};

int main(int argc, char **argv)
{
    nvltest::pinEnvironment();
    XvfbServer server;
    g_server = &server;
    if (server.isRunning())
        setenv("DISPLAY", server.display().constData(), 1); // for xdotool
    QGuiApplication app(argc, argv);
    E2eRowMenusTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_rowmenus.moc"
