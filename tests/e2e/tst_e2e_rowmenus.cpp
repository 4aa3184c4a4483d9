// A row's menu, the filter panel and Ctrl+C in the real program on a private X server with a tray: the files the
// menu writes, the sections the panel leaves, the clipboard as another program reads it.
#include "AccessibleDump.h"
#include "E2eDesktop.h"
#include "NvlTest.h"
#include "XvfbServer.h"

#include <QGuiApplication>
#include <QStandardPaths>

using namespace e2e;

namespace {

XvfbServer *g_server = nullptr;
const QRect kScreen(0, 0, 1280, 800); // XvfbServer's screen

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
        // The confirmation: its default button deletes.
        QTRY_VERIFY_WITH_TIMEOUT(alert() != 0, 5000);
        QTest::qWait(400);
        QVERIFY(keys({u"Return"_qs}));
        for (const QString &uid : {u"report"_qs, u"figures"_qs, u"sources"_qs})
            QTRY_VERIFY2_WITH_TIMEOUT(!QFile::exists(m_user->reminderPath(u"work"_qs, uid.toLatin1())),
                                      qPrintable(uid), 5000);
        QVERIFY(QFile::exists(m_user->reminderPath(u"work"_qs, "other")));
        QTRY_VERIFY_WITH_TIMEOUT(rowPlace(u"report"_qs).isEmpty() && !rowPlace(u"other"_qs).isEmpty(), 10000);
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

private:
    static void schemes()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("light") << u"light"_qs;
        QTest::newRow("dark") << u"dark"_qs;
    }

    void writeScheme(const QString &scheme) const
    {
        UserFolders::writeFile(m_user->settingsFile(), "{\"version\":1,\"values\":{\"nvlColorScheme\":{\"type\":\"string\","
                                                       "\"value\":\"" + scheme.toUtf8() + "\"}}}");
    }

    void startProgram()
    {
        m_program = std::make_unique<QProcess>();
        dieWithParent(*m_program);
        QProcessEnvironment env = m_user->environment(g_server->display());
        env.insert(u"NUVOLET_ACCESSIBILITY_DUMP"_qs, dumpPath());
        m_program->setProcessEnvironment(env);
        m_program->setProcessChannelMode(QProcess::ForwardedChannels);
        m_program->start(QStringLiteral(NUVOLET_PROGRAM),
                         {u"--store"_qs, m_user->store(), u"--settings"_qs, m_user->settingsFile()});
        QVERIFY(m_program->waitForStarted());
    }

    void openPopover()
    {
        const auto icon = [this] { return m_x->embeddedWindow(m_tray.processId(), m_program->processId()); };
        QTRY_VERIFY_WITH_TIMEOUT(icon() != 0 && m_x->geometry(icon()).isValid(), 15000);
        QTest::qWait(300);
        QVERIFY(clickAt(m_x->geometry(icon()).center()));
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
