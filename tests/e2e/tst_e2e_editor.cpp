// Creating and editing reminders in the real program: xdotool types into the popover as a user would, the test
// reads the files written, asks todoman (another vdir program) for the reminder, and keeps screenshots of the
// forms.
#include "AccessibleDump.h"
#include "E2eDesktop.h"
#include "NvlTest.h"
#include "XvfbServer.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

using namespace e2e;

namespace {

XvfbServer *g_server = nullptr;

QString artifact(const QString &name)
{
    return QStringLiteral(E2E_ARTIFACTS_DIR) + u'/' + name;
}

} // namespace

class E2eEditorTest : public QObject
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

    void shouldCreateTypedReminderAndChangeItsDayByHand()
    {
        m_user->addList(u"work"_qs, "work");
        m_user->addList(u"home"_qs, "home");
        startProgram(u"en_US.UTF-8"_qs, {});
        openPopover();

        QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"40"_qs, u"Call Ann tomorrow at 5pm !! @wo"_qs}));
        QTest::qWait(500);
        QVERIFY(m_x->grab(shown()).save(artifact(u"editor-create-completion.png"_qs)));
        QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"40"_qs, u"rk #phone"_qs}));
        QTest::qWait(500);
        QVERIFY(m_x->grab(shown()).save(artifact(u"editor-create-typing.png"_qs)));
        QVERIFY(xdotool({u"key"_qs, u"Return"_qs}));

        QString path;
        QTRY_VERIFY_WITH_TIMEOUT(!(path = onlyReminderIn(u"work"_qs)).isEmpty(), 10000);
        const QByteArray ics = readFile(path);
        const QByteArray tomorrow = QDate::currentDate().addDays(1).toString(u"yyyyMMdd"_qs).toLatin1();
        QVERIFY2(ics.contains("SUMMARY:Call Ann\r\n"), ics.constData());
        QVERIFY2(ics.contains("DUE;TZID=") && ics.contains(QByteArray(tomorrow + "T170000")), ics.constData());
        QVERIFY2(ics.contains("PRIORITY:5\r\n"), ics.constData());
        QVERIFY2(ics.contains("CATEGORIES:phone\r\n"), ics.constData());
        QVERIFY2(ics.contains("BEGIN:VALARM"), ics.constData());
        checkTodoman(u"Call Ann"_qs, QDate::currentDate().addDays(1));

        // The form closed. A click on the row opens its editor, where the day is typed anew by hand; the time stays.
        QTRY_VERIFY2_WITH_TIMEOUT(!rowPlace(u"Call Ann"_qs).isEmpty(), readDump().constData(), 10000);
        const QRect row = rowPlace(u"Call Ann"_qs);
        QVERIFY(clickAt(QPoint(row.left() + row.width() / 3, row.top() + 8)));
        QTRY_VERIFY2_WITH_TIMEOUT(!place(u"Add Date"_qs).isEmpty(), readDump().constData(), 10000);
        QTest::qWait(400);
        QVERIFY(m_x->grab(shown()).save(artifact(u"editor-edit-form.png"_qs)));
        const QDate due = QDate::currentDate().addDays(1);
        const int day = due.day() == 14 ? 15 : 14;
        // In the month/day/year editor: a click on the month, Tab to the day, which is then selected, and the day.
        QVERIFY(clickAt(place(u"Add Date"_qs).topLeft() + QPoint(4, place(u"Add Date"_qs).height() / 2)));
        QTest::qWait(300);
        QVERIFY(xdotool({u"key"_qs, u"--delay"_qs, u"150"_qs, u"Tab"_qs}));
        QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"150"_qs, QString::number(day)}));
        QTest::qWait(500);
        QVERIFY(m_x->grab(shown()).save(artifact(u"editor-edit-date-typed.png"_qs)));
        QVERIFY(xdotool({u"key"_qs, u"Return"_qs})); // the form saves on Return

        const QByteArray changed = QDate(due.year(), due.month(), day).toString(u"yyyyMMdd"_qs).toLatin1() + "T170000";
        QTRY_VERIFY2_WITH_TIMEOUT(readFile(path).contains(changed), readFile(path).constData(), 10000);
        QVERIFY2(readFile(path).contains(QByteArray("DUE;TZID=Europe/Berlin:" + changed + "\r\n")), readFile(path).constData());
        QVERIFY(readFile(path).contains("SUMMARY:Call Ann\r\n"));
        QTRY_VERIFY_WITH_TIMEOUT(place(u"Add Date"_qs).isEmpty(), 5000); // the form closed
    }

    // A tag left in the tags input goes with Return in the title; a whole time typed over the selected time of a
    // 12-hour clock is the time saved.
    void shouldKeepTheTypedTagAndTheWholeTypedTime()
    {
        m_user->addList(u"work"_qs, "work");
        startProgram(u"en_US.UTF-8"_qs,
                     R"({"version":1,"values":{"timeFormatIs24Hour":{"type":"bool","value":false}}})");
        openPopover();
        QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"40"_qs, u"Pay rent tomorrow at 5pm"_qs}));
        QVERIFY(xdotool({u"key"_qs, u"--delay"_qs, u"100"_qs, u"Tab"_qs, u"Tab"_qs}));
        QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"40"_qs, u"bills"_qs}));
        QTRY_VERIFY2_WITH_TIMEOUT(!place(u"Title"_qs).isEmpty(), readDump().constData(), 5000);
        QVERIFY(clickAt(place(u"Title"_qs).center()));
        QTest::qWait(300);
        QVERIFY(xdotool({u"key"_qs, u"End"_qs, u"Return"_qs}));

        QString path;
        QTRY_VERIFY_WITH_TIMEOUT(!(path = onlyReminderIn(u"work"_qs)).isEmpty(), 10000);
        QVERIFY2(readFile(path).contains("CATEGORIES:bills\r\n"), readFile(path).constData());

        QTRY_VERIFY2_WITH_TIMEOUT(!rowPlace(u"Pay rent"_qs).isEmpty(), readDump().constData(), 10000);
        const QRect row = rowPlace(u"Pay rent"_qs);
        QVERIFY(clickAt(QPoint(row.left() + row.width() / 3, row.top() + 8)));
        QTRY_VERIFY2_WITH_TIMEOUT(!place(u"Add Time"_qs).isEmpty(), readDump().constData(), 10000);
        QTest::qWait(400);
        QVERIFY(clickAt(place(u"Add Time"_qs).center()));
        QVERIFY(xdotool({u"key"_qs, u"ctrl+a"_qs}));
        QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"80"_qs, u"9:30 PM"_qs}));
        QTest::qWait(300);
        QVERIFY2(m_x->grab(shown()).save(artifact(u"editor-edit-time-typed.png"_qs)), m_program->readAll().constData());
        QVERIFY(xdotool({u"key"_qs, u"Return"_qs}));

        const QByteArray tomorrow = QDate::currentDate().addDays(1).toString(u"yyyyMMdd"_qs).toLatin1();
        QTRY_VERIFY2_WITH_TIMEOUT(readFile(path).contains(QByteArray(tomorrow + "T213000")), readFile(path).constData(),
                                  10000);
        QVERIFY(readFile(path).contains("CATEGORIES:bills\r\n"));
    }

    void shouldCreateFromTypingWithGermanInterface()
    {
        m_user->addList(u"arbeit"_qs, "Arbeit");
        startProgram(u"de_DE.UTF-8"_qs, R"({"version":1,"values":{"preferredLanguage":{"type":"string","value":"de"}}})");
        openPopover();

        QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"40"_qs, u"Anruf morgen um 17 Uhr"_qs}));
        QTest::qWait(500);
        QVERIFY(m_x->grab(shown()).save(artifact(u"editor-create-german.png"_qs)));
        QVERIFY(xdotool({u"key"_qs, u"Return"_qs}));

        QString path;
        QTRY_VERIFY_WITH_TIMEOUT(!(path = onlyReminderIn(u"arbeit"_qs)).isEmpty(), 10000);
        const QByteArray ics = readFile(path);
        const QByteArray tomorrow = QDate::currentDate().addDays(1).toString(u"yyyyMMdd"_qs).toLatin1();
        QVERIFY2(ics.contains("SUMMARY:Anruf\r\n"), ics.constData());
        QVERIFY2(ics.contains(QByteArray(tomorrow + "T170000")), ics.constData());
    }

private:
    void startProgram(const QString &locale, const QByteArray &settings)
    {
        if (!settings.isEmpty())
            UserFolders::writeFile(m_user->settingsFile(), settings);
        m_program = std::make_unique<QProcess>();
        dieWithParent(*m_program);
        QProcessEnvironment env = m_user->environment(g_server->display());
        env.insert(u"LC_ALL"_qs, locale);
        env.insert(u"LANG"_qs, locale);
        env.insert(u"TZ"_qs, u"Europe/Berlin"_qs);
        env.insert(u"NUVOLET_ACCESSIBILITY_DUMP"_qs, dumpPath());
        m_program->setProcessEnvironment(env);
        m_program->setProcessChannelMode(QProcess::MergedChannels);
        m_program->start(QStringLiteral(NUVOLET_PROGRAM),
                         {u"--store"_qs, m_user->store(), u"--settings"_qs, m_user->settingsFile()});
        QVERIFY(m_program->waitForStarted());
    }

    void openPopover()
    {
        const auto icon = [this] { return m_x->embeddedWindow(m_tray.processId(), m_program->processId()); };
        QVERIFY2(QTest::qWaitFor([&] { return icon() != 0 && m_x->geometry(icon()).isValid(); }, 15000),
                 m_program->readAll().constData());
        QTest::qWait(300);
        QVERIFY(clickAt(m_x->geometry(icon()).center()));
        QTRY_VERIFY_WITH_TIMEOUT(popover() != 0, 10000);
        QTest::qWait(800); // the lists load
    }

    xcb_window_t popover() const
    {
        for (const xcb_window_t window : m_x->shownTopLevels(m_program->processId())) {
            const QRect place = m_x->geometry(window);
            if (place.width() >= 150 && place.height() >= 150)
                return window;
        }
        return 0;
    }

    // The popover as far as it lies on the screen.
    QRect shown() const { return m_x->geometry(popover()).intersected(QRect(0, 0, 1280, 800)); }

    QString dumpPath() const { return m_user->path(u"accessibility.txt"_qs); }
    QByteArray readDump() const { return readWholeFile(dumpPath()); }

    // Where the popover shows the control of that accessible name; empty while it shows none.
    QRect place(const QString &name) const
    {
        for (const AccessibleNode &node : parseAccessibleTree(readDump()))
            if (node.name == name && !node.place.isEmpty())
                return node.place;
        return {};
    }

    // Rows are read as title, date and list.
    QRect rowPlace(const QString &title) const
    {
        for (const AccessibleNode &node : parseAccessibleTree(readDump()))
            if (node.role == u"ListItem" && (node.name == title || node.name.startsWith(title + u", "_qs)))
                return node.place;
        return {};
    }

    QString onlyReminderIn(const QString &list) const
    {
        const QStringList files = QDir(m_user->store() + u'/' + list).entryList({u"*.ics"_qs}, QDir::Files);
        return files.size() == 1 ? m_user->store() + u'/' + list + u'/' + files.first() : QString();
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void checkTodoman(const QString &summary, QDate due)
    {
        // Debian installs the program as "todoman", other systems as "todo".
        QString program = QStandardPaths::findExecutable(u"todoman"_qs);
        if (program.isEmpty())
            program = QStandardPaths::findExecutable(u"todo"_qs);
        if (program.isEmpty())
            QSKIP("todoman is not installed");
        const QString config = m_user->path(u"todoman.py"_qs);
        UserFolders::writeFile(config, "path = \"" + m_user->store().toUtf8() + "/*\"\n"
                                       "date_format = \"%Y-%m-%d\"\ntime_format = \"%H:%M\"\n");
        QProcess todo;
        QProcessEnvironment env = m_user->environment(g_server->display());
        env.insert(u"TODOMAN_CONFIG"_qs, config);
        env.insert(u"TZ"_qs, u"Europe/Berlin"_qs);
        env.insert(u"LC_ALL"_qs, u"C.UTF-8"_qs);
        todo.setProcessEnvironment(env);
        todo.start(program, {u"--config"_qs, config, u"list"_qs});
        QVERIFY(todo.waitForFinished(30000));
        const QByteArray out = todo.readAllStandardOutput();
        QVERIFY2(todo.exitCode() == 0, todo.readAllStandardError().constData());
        QVERIFY2(out.contains(summary.toUtf8()), out.constData());
        QVERIFY2(out.contains(due.toString(u"yyyy-MM-dd"_qs).toUtf8()), out.constData());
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
    E2eEditorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_editor.moc"
