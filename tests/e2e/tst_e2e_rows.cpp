// The popover's rows in the real program on a private X server with a tray: a click on a title with a link opens
// the editor, a row turns red at its due time while the popover stays open, the filter panel and the popover close on
// a click outside the program, and the next click on the icon after Escape opens the popover again.
#include "AccessibleDump.h"
#include "E2eDesktop.h"
#include "NvlTest.h"
#include "XvfbServer.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QTimeZone>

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

class E2eRowsTest : public QObject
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
        m_user->addList(u"garden"_qs, "Garden");
        addTitled(u"garden"_qs, "plans", "Read https://example.org/garden/plans before the weekend",
                  {dueLine(QDate::currentDate().addDays(1)), "CATEGORIES:outside,weekend",
                   "URL:https://www.example.com/seeds/catalogue",
                   "DESCRIPTION:The fern by the door needs less water and no direct sun\\, and the roses by the "
                   "fence want cutting back before the frost comes\\nAsk Ann\\nBring gloves"});
        addTitled(u"garden"_qs, "water", "Water the plants", {"DESCRIPTION:Only the ones on the balcony"});
        writeSettings(scheme, language);
        startProgram(language);
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(!rowPlace(u"Read https"_qs).isEmpty(), readDump().constData(), 10000);
        screenshot(u"rows-notes-links-%1-%2"_qs.arg(scheme, language), m_x->geometry(popover()));

        // A click on the title's first word, beside its link, opens the editor.
        const QRect row = rowPlace(u"Read https"_qs);
        QVERIFY(clickAt(QPoint(row.left() + 32, row.top() + 8)));
        QTRY_VERIFY2_WITH_TIMEOUT(!place(language == u"de" ? u"Datum hinzufügen"_qs : u"Add Date"_qs).isEmpty(),
                                  readDump().constData(), 10000);
    }

    void shouldTurnADateRedAtItsTimeWhileThePopoverIsOpen()
    {
        m_user->addList(u"work"_qs, "Work");
        UserFolders::writeFile(m_user->store() + u"/work/color"_qs, "#007AFF");
        const QDateTime due = QDateTime::currentDateTimeUtc().addSecs(8);
        addTitled(u"work"_qs, "call", "Call Ann",
                  {"DUE:" + due.toString(u"yyyyMMdd'T'HHmmss'Z'"_qs).toLatin1()});
        writeSettings(u"light"_qs, u"en"_qs);
        startProgram(u"en"_qs);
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
        writeSettings(u"light"_qs, u"en"_qs);
        startProgram(u"en"_qs);
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(!rowPlace(u"report"_qs).isEmpty(), readDump().constData(), 10000);
        const QRect button = place(u"Choose lists and tags"_qs);
        QVERIFY2(!button.isEmpty(), readDump().constData());
        QVERIFY(clickAt(button.center()));
        QTRY_VERIFY_WITH_TIMEOUT(panel() != 0, 5000);
        QTest::qWait(300);

        QVERIFY(clickAt(QPoint(200, 700))); // the desktop
        QTRY_VERIFY_WITH_TIMEOUT(popover() == 0 && panel() == 0, 5000);
    }

    void shouldOpenOnTheFirstClickAfterEscape()
    {
        m_user->addList(u"work"_qs, "Work");
        writeSettings(u"light"_qs, u"en"_qs);
        startProgram(u"en"_qs);
        openPopover();
        QTest::qWait(500);
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(popover() == 0, 5000);
        QVERIFY(clickAt(m_x->geometry(icon()).center()));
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

    void writeSettings(const QString &scheme, const QString &language) const
    {
        UserFolders::writeFile(
            m_user->settingsFile(),
            "{\"version\":1,\"values\":{\"nvlColorScheme\":{\"type\":\"string\",\"value\":\"" + scheme.toUtf8()
                + "\"},\"preferredLanguage\":{\"type\":\"string\",\"value\":\"" + language.toUtf8()
                + "\"},\"showNotesInReminderItem\":{\"type\":\"bool\",\"value\":true},"
                  "\"showExternalLinksInReminderItem\":{\"type\":\"bool\",\"value\":true}}}");
    }

    void startProgram(const QString &language)
    {
        m_program = std::make_unique<QProcess>();
        dieWithParent(*m_program);
        QProcessEnvironment env = m_user->environment(g_server->display());
        const QString locale = language == u"de" ? u"de_DE.UTF-8"_qs : u"en_US.UTF-8"_qs;
        env.insert(u"LC_ALL"_qs, locale);
        env.insert(u"LANG"_qs, locale);
        env.insert(u"NUVOLET_ACCESSIBILITY_DUMP"_qs, dumpPath());
        m_program->setProcessEnvironment(env);
        m_program->setProcessChannelMode(QProcess::ForwardedChannels);
        m_program->start(QStringLiteral(NUVOLET_PROGRAM),
                         {u"--store"_qs, m_user->store(), u"--settings"_qs, m_user->settingsFile()});
        QVERIFY(m_program->waitForStarted());
    }

    xcb_window_t icon() const { return m_x->embeddedWindow(m_tray.processId(), m_program->processId()); }

    void openPopover()
    {
        QTRY_VERIFY_WITH_TIMEOUT(icon() != 0 && m_x->geometry(icon()).isValid(), 15000);
        QTest::qWait(300);
        QVERIFY(clickAt(m_x->geometry(icon()).center()));
        QTRY_VERIFY_WITH_TIMEOUT(popover() != 0, 10000);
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

    // The filter panel: a smaller window of the program beside the popover.
    xcb_window_t panel() const
    {
        const xcb_window_t main = popover();
        for (const xcb_window_t window : m_x->shownTopLevels(m_program->processId()))
            if (window != main && m_x->geometry(window).height() > 20)
                return window;
        return 0;
    }

    QString dumpPath() const { return m_user->path(u"accessibility.txt"_qs); }
    QByteArray readDump() const { return readWholeFile(dumpPath()); }

    QRect place(const QString &name) const
    {
        for (const AccessibleNode &node : parseAccessibleTree(readDump()))
            if (node.name == name && !node.place.isEmpty())
                return node.place;
        return {};
    }

    // Rows are read as title, date and list; the last one of that title (the list's, after the upcoming section).
    QRect rowPlace(const QString &title) const
    {
        QRect found;
        for (const AccessibleNode &node : parseAccessibleTree(readDump()))
            if (node.role == u"ListItem" && node.name.startsWith(title))
                found = node.place;
        return found;
    }

    void screenshot(const QString &name, const QRect &area)
    {
        QTest::qWait(400); // let it paint
        const QString path = QStringLiteral(E2E_ARTIFACTS_DIR) + u'/' + name + u".png"_qs;
        QVERIFY(m_x->grab(area.intersected(kScreen)).save(path));
        qInfo("Screenshot: %s", qPrintable(path));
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
    E2eRowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_rows.moc"
