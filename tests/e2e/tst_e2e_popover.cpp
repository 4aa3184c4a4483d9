// The popover's content in the real program on a private X server with a tray: the rows a screen reader finds,
// completing with a click, searching, and how it looks in a light and a dark palette.
#include "E2eDesktop.h"
#include "NvlTest.h"
#include "XvfbServer.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStandardPaths>

#include <grp.h>

using namespace e2e;

namespace {

XvfbServer *g_server = nullptr;

// One node of the program's accessibility tree as it writes it: role, name, place on screen, and its parent.
struct Node
{
    int depth = 0;
    QString role;
    QString name;
    QRect place;
    int parent = -1;
};

QList<Node> parseTree(const QByteArray &text)
{
    QList<Node> nodes;
    QList<int> stack;
    for (const QByteArray &line : text.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        Node node;
        while (node.depth * 2 < line.size() && line.at(node.depth * 2) == ' ')
            ++node.depth;
        const QStringList parts = QString::fromUtf8(line.trimmed()).split(u" | "_qs);
        if (parts.size() != 3)
            continue;
        node.role = parts.at(0);
        node.name = parts.at(1);
        const QStringList r = parts.at(2).split(u',');
        node.place = QRect(r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt(), r.value(3).toInt());
        stack.resize(node.depth);
        node.parent = stack.isEmpty() ? -1 : stack.last();
        stack << int(nodes.size());
        nodes << node;
    }
    return nodes;
}

// The user the program runs as when the tests run as root.
constexpr uid_t unprivileged = 65534;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class E2ePopoverTest : public QObject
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
        if (QFileInfo::exists(m_user->store()))
            setStoreWritable(true);
        m_user = std::make_unique<UserFolders>();
    }

    void cleanupTestCase()
    {
        m_tray.kill();
        m_tray.waitForFinished();
    }

    void shouldShowCompleteAndSearchReminders_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("light") << u"light"_qs;
        QTest::newRow("dark") << u"dark"_qs;
    }

    void shouldShowCompleteAndSearchReminders()
    {
        QFETCH(QString, scheme);
        const QDate today = QDate::currentDate();
        m_user->addList(u"work"_qs, "Work");
        m_user->addList(u"home"_qs, "Home");
        m_user->addReminder(u"work"_qs, "report", {"PRIORITY:1", "CATEGORIES:Office"});
        m_user->addReminder(u"work"_qs, "figures", {"RELATED-TO:report"});
        m_user->addReminder(u"work"_qs, "call", {dueLine(today)});
        m_user->addReminder(u"home"_qs, "plants", {dueLine(today.addDays(-2)), "DESCRIPTION:The fern needs less"});
        // The same reminder in a second list, as a sync leaves one moved while another client changed it.
        m_user->addReminder(u"work"_qs, "plants", {dueLine(today.addDays(-2))});
        writeSettings(scheme, {});
        startProgram();
        openPopover();

        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"report"_qs), readDump().constData(), 10000);
        QVERIFY(hasRow(u"figures"_qs));
        QVERIFY(hasRow(u"plants"_qs));
        QVERIFY(has(u"Heading"_qs, u"Work"_qs));
        QVERIFY(has(u"Heading"_qs, u"Home"_qs));
        QCOMPARE(rowCount(u"call"_qs), 2); // in the upcoming section and in its list
        screenshot(u"popover-lists-"_qs + scheme);

        // The circle of the list's row of "call": the file is completed after the short delay, the row leaves.
        const std::optional<Node> circle = circleOf(u"call"_qs);
        QVERIFY2(circle, readDump().constData());
        QVERIFY(!circle->name.isEmpty());
        QVERIFY(clickAt(circle->place.center()));
        QTRY_VERIFY_WITH_TIMEOUT(readFile(m_user->reminderPath(u"work"_qs, "call")).contains("STATUS:COMPLETED"),
                                 5000);
        QTRY_COMPARE_WITH_TIMEOUT(rowCount(u"call"_qs), 0, 10000);

        // Ctrl+F, a word, the result rows (one per file); Escape goes back to the lists, with no row of the results
        // left behind.
        QCOMPARE(rowCount(u"plants"_qs), 4); // both in upcoming and each in its list
        QVERIFY(xdotool({u"key"_qs, u"ctrl+f"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(has(u"EditableText"_qs, {}), 5000);
        QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"50"_qs, u"plants"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(rowCount(u"plants"_qs) == 2 && !hasRow(u"report"_qs), 10000);
        screenshot(u"popover-search-"_qs + scheme);
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(hasRow(u"report"_qs) && !has(u"EditableText"_qs, {}), 5000);
        QCOMPARE(rowCount(u"plants"_qs), 4);
        screenshot(u"popover-after-search-"_qs + scheme);
        QVERIFY(popover() != 0);
    }

    void shouldShowAndKeepAChangeAnotherProgramMadeInPlace()
    {
        m_user->addList(u"work"_qs, "Work");
        const QString path = m_user->reminderPath(u"work"_qs, "standup");
        const QByteArray head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VTODO\r\n"
                                "UID:standup\r\nDTSTAMP:20260101T000000Z\r\nLAST-MODIFIED:20260101T000000Z\r\n";
        const QByteArray tail = "END:VTODO\r\nEND:VCALENDAR\r\n";
        UserFolders::writeFile(path, head + "SUMMARY:Standup\r\n" + tail);
        writeSettings(u"light"_qs, {});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"Standup"_qs), readDump().constData(), 10000);

        // Another program rewrites the file in place: a new title and notes, the same modification date.
        UserFolders::writeFile(path, head + "SUMMARY:Standup (moved to 10)\r\nDESCRIPTION:Room 4\r\n" + tail);
        QElapsedTimer shown;
        shown.start();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"Standup (moved to 10)"_qs), readDump().constData(), 10000);
        qInfo("The changed title showed after %lld ms (the dump is written every 250 ms)", shown.elapsed());
        QVERIFY(!hasRow(u"Standup"_qs));
        screenshot(u"popover-changed-elsewhere"_qs);

        // Its circle completes the reminder as the file holds it: the other program's title and notes stay.
        const std::optional<Node> circle = circleOf(u"Standup (moved to 10)"_qs);
        QVERIFY2(circle, readDump().constData());
        QVERIFY(clickAt(circle->place.center()));
        QTRY_VERIFY_WITH_TIMEOUT(readFile(path).contains("STATUS:COMPLETED"), 5000);
        const QByteArray file = readFile(path);
        QVERIFY2(file.contains("SUMMARY:Standup (moved to 10)\r\n"), file.constData());
        QVERIFY2(file.contains("DESCRIPTION:Room 4\r\n"), file.constData());
    }

    static void schemesAndGerman()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QByteArray>("language");
        QTest::newRow("light") << u"light"_qs << QByteArray("en");
        QTest::newRow("dark") << u"dark"_qs << QByteArray("en");
        QTest::newRow("German") << u"light"_qs << QByteArray("de");
    }

    void shouldNotCompleteTheReminderThatSlidUnderTheStillPointer_data() { schemesAndGerman(); }

    // A click on a circle, and a second one at the same place just after its row has left: the second lands on the
    // circle that slid into its place, and must not complete that reminder.
    void shouldNotCompleteTheReminderThatSlidUnderTheStillPointer()
    {
        QFETCH(QString, scheme);
        QFETCH(QByteArray, language);
        m_user->addList(u"work"_qs, "Work");
        UserFolders::writeFile(m_user->store() + u"/work/color"_qs, "#007AFF");
        m_user->addReminder(u"work"_qs, "alpha", {"X-APPLE-SORT-ORDER:1"});
        m_user->addReminder(u"work"_qs, "bravo", {"X-APPLE-SORT-ORDER:2"});
        m_user->addReminder(u"work"_qs, "charlie", {"X-APPLE-SORT-ORDER:3"});
        writeSettings(scheme, {"\"showUpcomingReminders\":{\"type\":\"bool\",\"value\":false}",
                               "\"preferredLanguage\":{\"type\":\"string\",\"value\":\"" + language + "\"}"});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"charlie"_qs), readDump().constData(), 10000);
        const std::optional<Node> alpha = circleOf(u"alpha"_qs);
        QVERIFY2(alpha, readDump().constData());
        const QRect place = alpha->place;
        const QRect nextRow = rowPlaceOf(u"bravo"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(circleAt(place), Circle::open, 5000);

        QVERIFY(clickAt(place.center()));
        QTRY_COMPARE_WITH_TIMEOUT(circleAt(place), Circle::filled, 5000);
        // The row leaves once its file is written and the lists reload; the open circle of the next one is there.
        QTRY_COMPARE_WITH_TIMEOUT(circleAt(place), Circle::open, 10000);
        QVERIFY(xdotool({u"click"_qs, u"1"_qs}));
        // The pointer moves on to the row now in bravo's old place (charlie): once it shows its "…", the click
        // before has been handled.
        QVERIFY(xdotool({u"mousemove"_qs, QString::number(nextRow.center().x()), QString::number(nextRow.center().y())}));
        QTRY_VERIFY2_WITH_TIMEOUT(buttonsIn(u"charlie"_qs) == 2, readDump().constData(), 5000);
        QCOMPARE(circleAt(place), Circle::open);
        QVERIFY(hasRow(u"bravo"_qs));
        QVERIFY(!readFile(m_user->reminderPath(u"work"_qs, "bravo")).contains("STATUS:COMPLETED"));
        QVERIFY(readFile(m_user->reminderPath(u"work"_qs, "alpha")).contains("STATUS:COMPLETED"));
        screenshot(u"popover-late-click-"_qs + QString::fromLatin1(QTest::currentDataTag()).toLower());
    }

    void shouldResizeFromTheHandleAfterAFormWasOpen_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<bool>("editForm");
        QTest::newRow("create form, light") << u"light"_qs << QByteArray("en") << false;
        QTest::newRow("edit form, dark") << u"dark"_qs << QByteArray("en") << true;
        QTest::newRow("edit form, German") << u"light"_qs << QByteArray("de") << true;
    }

    // The handle in the corner away from the tray (bottom left, under a tray at the top right) resizes the popover
    // also after a create or edit form was open and closed.
    void shouldResizeFromTheHandleAfterAFormWasOpen()
    {
        QFETCH(QString, scheme);
        QFETCH(QByteArray, language);
        QFETCH(bool, editForm);
        showOneReminder(scheme, language);
        if (editForm) {
            const QRect row = rowPlaceOf(u"report"_qs);
            QVERIFY(clickAt(QPoint(row.left() + row.width() / 3, row.top() + 8)));
        } else {
            QVERIFY(xdotool({u"key"_qs, u"ctrl+n"_qs}));
        }
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"EditableText"_qs, {}), readDump().constData(), 10000);
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"report"_qs) && !has(u"EditableText"_qs, {}), readDump().constData(), 5000);

        const QRect before = m_x->geometry(popover());
        const QPoint grip(before.left() + 15, before.bottom() - 15);
        QVERIFY(xdotool({u"mousemove"_qs, QString::number(grip.x()), QString::number(grip.y()), u"mousedown"_qs,
                         u"1"_qs}));
        for (int step = 1; step <= 4; ++step)
            QVERIFY(xdotool({u"mousemove"_qs, QString::number(grip.x() - 15 * step),
                             QString::number(grip.y() + 10 * step)}));
        QVERIFY(xdotool({u"mouseup"_qs, u"1"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(m_x->geometry(popover()).size(), before.size() + QSize(60, 40), 5000);
        QCOMPARE(m_x->geometry(popover()).topRight(), before.topRight());
        QTRY_VERIFY_WITH_TIMEOUT(readFile(m_user->settingsFile()).contains("mainPopoverSize"), 5000);
        screenshot(u"popover-resized-after-form-"_qs + QString::fromLatin1(QTest::currentDataTag())
                                                            .toLower().replace(u", "_qs, u"-"_qs).replace(u' ', u'-'));
    }

    void shouldOpenAndCloseOverAMegabyteOfNotes_data() { schemesAndGerman(); }

    // A row with a megabyte of notes shown under its title: an Escape pressed as soon as the popover is on screen
    // closes it, the next click shows the row with the start of its notes, and a click on it the form.
    void shouldOpenAndCloseOverAMegabyteOfNotes()
    {
        QFETCH(QString, scheme);
        QFETCH(QByteArray, language);
        m_user->addList(u"work"_qs, "Work");
        m_user->addReminder(u"work"_qs, "report", {"DESCRIPTION:Figures " + QByteArray(1000000, 'x')});
        writeSettings(scheme, {"\"showNotesInReminderItem\":{\"type\":\"bool\",\"value\":true}",
                               "\"preferredLanguage\":{\"type\":\"string\",\"value\":\"" + language + "\"}"});
        startProgram();
        openPopover();
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(popover(), xcb_window_t(0), 30000);

        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"report"_qs), readDump().constData(), 10000);
        screenshot(u"popover-long-notes-"_qs + QString::fromLatin1(QTest::currentDataTag()).toLower());

        // A click on the row opens its form with the notes; Escape goes back to the lists, and once more closes.
        const QRect row = rowPlaceOf(u"report"_qs);
        QVERIFY(clickAt(QPoint(row.left() + row.width() / 3, row.top() + 8)));
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"EditableText"_qs, {}), readDump().constData(), 10000);
        screenshot(u"form-long-notes-"_qs + QString::fromLatin1(QTest::currentDataTag()).toLower());
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"report"_qs) && !has(u"EditableText"_qs, {}), readDump().constData(), 10000);
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(popover(), xcb_window_t(0), 10000);
    }

    void shouldShowTheEmptyView_data() { shouldShowCompleteAndSearchReminders_data(); }

    void shouldShowTheEmptyView()
    {
        QFETCH(QString, scheme);
        m_user->addList(u"work"_qs, "Work");
        m_user->addReminder(u"work"_qs, "report", {});
        writeSettings(scheme, {"\"showUpcomingReminders\":{\"type\":\"bool\",\"value\":false}",
                               "\"calendarIdentifiersFilter\":{\"type\":\"stringList\",\"value\":[]}"});
        startProgram();
        openPopover();
        QTRY_VERIFY_WITH_TIMEOUT(has(u"StaticText"_qs, u"Nothing selected"_qs) && popoverShowsEmptyView(), 10000);
        QVERIFY(!hasRow(u"report"_qs));
        screenshot(u"popover-empty-"_qs + scheme);
        // Escape over the lists closes the popover.
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(popover(), xcb_window_t(0), 5000);
    }

    void shouldSayWhyTheStoreCannotBeUsed_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("light") << u"light"_qs << QByteArray("en") << u"Reminders folder unavailable"_qs;
        QTest::newRow("dark") << u"dark"_qs << QByteArray("en") << u"Reminders folder unavailable"_qs;
        QTest::newRow("German") << u"light"_qs << QByteArray("de") << u"Erinnerungsordner nicht verfügbar"_qs;
    }

    // The store's folder goes away while the program runs (a drive unmounted): the next click opens the popover,
    // which says which folder is missing, and no new store is made in its place.
    void shouldSayWhyTheStoreCannotBeUsed()
    {
        QFETCH(QString, scheme);
        QFETCH(QByteArray, language);
        QFETCH(QString, title);
        showOneReminder(scheme, language);
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(popover(), xcb_window_t(0), 5000);

        QVERIFY(QDir().rename(m_user->store(), m_user->store() + u".unmounted"_qs));
        QTest::qWait(500);
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"StaticText"_qs, title), readDump().constData(), 10000);
        const QList<Node> tree = parseTree(readDump());
        QVERIFY(std::any_of(tree.cbegin(), tree.cend(), [this](const Node &node) {
            return node.role == u"StaticText" && node.name.contains(m_user->store());
        }));
        QVERIFY(!hasRow(u"report"_qs));
        QVERIFY(!QFileInfo::exists(m_user->store()));
        screenshot(u"popover-store-missing-"_qs + QString::fromLatin1(QTest::currentDataTag()).toLower());
        QVERIFY(QDir().rename(m_user->store() + u".unmounted"_qs, m_user->store()));
    }

    void shouldTellHowAListIsMadeInAnEmptyStore_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("button");
        QTest::newRow("light") << u"light"_qs << QByteArray("en") << u"Open Reminders Folder"_qs;
        QTest::newRow("dark") << u"dark"_qs << QByteArray("en") << u"Open Reminders Folder"_qs;
        QTest::newRow("German") << u"light"_qs << QByteArray("de") << u"Erinnerungsordner öffnen"_qs;
    }

    // A store without lists says how a list is made; on a desktop without a file manager the folder button names
    // the folder rather than do nothing.
    void shouldTellHowAListIsMadeInAnEmptyStore()
    {
        QFETCH(QString, scheme);
        QFETCH(QByteArray, language);
        QFETCH(QString, button);
        QVERIFY(QDir().mkpath(m_user->store()));
        writeSettings(scheme, {"\"preferredLanguage\":{\"type\":\"string\",\"value\":\"" + language + "\"}"});
        const QString nothingOnPath = m_user->path(u"empty-bin"_qs);
        QVERIFY(QDir().mkpath(nothingOnPath));
        startProgram({{u"PATH"_qs, nothingOnPath}, {u"BROWSER"_qs, QString()}});
        openPopover();
        const auto named = [this](const QString &role, const QString &part) -> std::optional<Node> {
            const QList<Node> tree = parseTree(readDump());
            for (const Node &node : tree) {
                if (node.role == role && node.name.contains(part))
                    return node;
            }
            return std::nullopt;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(named(u"StaticText"_qs, u"displayname"_qs), readDump().constData(), 10000);
        const std::optional<Node> open = named(u"Button"_qs, button);
        QVERIFY2(open, readDump().constData());
        QVERIFY(clickAt(open->place.center()));
        QTRY_VERIFY2_WITH_TIMEOUT(named(u"StaticText"_qs, QDir::toNativeSeparators(m_user->store())),
                                  readDump().constData(), 10000);
        screenshot(u"popover-no-lists-"_qs + QString::fromLatin1(QTest::currentDataTag()).toLower());
    }

    void shouldShowAReadOnlyStore_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<bool>("atStart");   // else made read-only while the program runs
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("failure");
        QTest::newRow("light, read-only at start") << u"light"_qs << QByteArray("en") << true
                                                   << u"is read-only, so no reminder can be saved in it"_qs
                                                   << u"could not be saved"_qs;
        QTest::newRow("dark, made read-only") << u"dark"_qs << QByteArray("en") << false
                                              << u"is read-only, so no reminder can be saved in it"_qs
                                              << u"could not be saved"_qs;
        QTest::newRow("German, read-only at start")
            << u"light"_qs << QByteArray("de") << true
            << u"ist schreibgeschützt, daher kann darin keine Erinnerung gespeichert werden"_qs
            << u"konnte nicht gesichert werden"_qs;
    }

    // A store the user may read but not write (a read-only share, a backup, another user's folder) shows its
    // reminders and says once that it is read-only; completing one says it could not be saved and leaves the file.
    void shouldShowAReadOnlyStore()
    {
        QFETCH(QString, scheme);
        QFETCH(QByteArray, language);
        QFETCH(bool, atStart);
        QFETCH(QString, note);
        QFETCH(QString, failure);
        m_user->addList(u"work"_qs, "Work");
        UserFolders::writeFile(m_user->store() + u"/work/color"_qs, "#007AFF");
        m_user->addReminder(u"work"_qs, "report", {});
        const QByteArray before = readFile(m_user->reminderPath(u"work"_qs, "report"));
        writeSettings(scheme, {"\"showUpcomingReminders\":{\"type\":\"bool\",\"value\":false}",
                               "\"preferredLanguage\":{\"type\":\"string\",\"value\":\"" + language + "\"}"});
        if (atStart)
            setStoreWritable(false);
        startProgram({}, true);
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"report"_qs), readDump().constData(), 10000);
        if (!atStart) {
            QVERIFY(!has(u"StaticText"_qs, note, true));
            setStoreWritable(false);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"StaticText"_qs, note, true), readDump().constData(), 10000);
        const QList<Node> tree = parseTree(readDump());
        QCOMPARE(std::count_if(tree.cbegin(), tree.cend(), [&](const Node &node) {
                     return node.role == u"StaticText" && node.name.contains(note);
                 }),
                 1);
        QVERIFY(has(u"StaticText"_qs, m_user->store(), true));
        QVERIFY(hasRow(u"report"_qs));
        QCOMPARE(m_x->shownTopLevels(m_program->processId()).size(), 1);   // the popover, and no alert
        screenshot(u"popover-read-only-"_qs + QString::fromLatin1(QTest::currentDataTag()).toLower().replace(u' ', u'-')
                   .remove(u','));

        const std::optional<Node> circle = circleOf(u"report"_qs);
        QVERIFY2(circle, readDump().constData());
        QVERIFY(clickAt(circle->place.center()));
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"StaticText"_qs, failure, true), readDump().constData(), 10000);
        QVERIFY(hasRow(u"report"_qs));
        QCOMPARE(readFile(m_user->reminderPath(u"work"_qs, "report")), before);
        screenshot(u"popover-read-only-completed-"_qs + scheme + u'-' + QString::fromLatin1(language));
    }

    void shouldNameTheFilesAListCannotRead_data() { schemesAndGerman(); }

    // Files the store cannot show are named on their list with the reason, in place of "All reminders completed";
    // a file written in Latin-1 is shown.
    void shouldNameTheFilesAListCannotRead()
    {
        QFETCH(QString, scheme);
        QFETCH(QByteArray, language);
        m_user->addList(u"home"_qs, "Home");
        m_user->addList(u"work"_qs, "Work");
        const QByteArray two = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n"
                               "BEGIN:VTODO\r\nUID:cat\r\nSUMMARY:Feed the cat\r\nEND:VTODO\r\n"
                               "BEGIN:VTODO\r\nUID:dog\r\nSUMMARY:Walk the dog\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
        UserFolders::writeFile(m_user->store() + u"/home/pets.ics"_qs, two);
        m_user->addReminder(u"work"_qs, "report", {"DESCRIPTION:Caf\xE9 au lait"});
        writeSettings(scheme, {"\"showUpcomingReminders\":{\"type\":\"bool\",\"value\":false}",
                               "\"showNotesInReminderItem\":{\"type\":\"bool\",\"value\":true}",
                               "\"preferredLanguage\":{\"type\":\"string\",\"value\":\"" + language + "\"}"});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"report"_qs), readDump().constData(), 10000);
        QVERIFY2(has(u"StaticText"_qs, u"pets.ics"_qs, true), readDump().constData());
        const QString allCompleted = language == "de" ? u"Alle Erinnerungen erledigt"_qs : u"All reminders completed"_qs;
        QVERIFY2(!has(u"StaticText"_qs, allCompleted, true), readDump().constData());
        screenshot(u"popover-unreadable-"_qs + QString::fromLatin1(QTest::currentDataTag()).toLower());
        QCOMPARE(readFile(m_user->store() + u"/home/pets.ics"_qs), two);
    }

private:
    // The store's folders read-only, or writable again.
    void setStoreWritable(bool writable)
    {
        const auto mode = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                          | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther
                          | (writable ? QFileDevice::WriteOwner : QFileDevice::Permissions());
        QDirIterator folders(m_user->store(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (folders.hasNext())
            QVERIFY(QFile::setPermissions(folders.next(), mode));
        QVERIFY(QFile::setPermissions(m_user->store(), mode));
    }

    void writeSettings(const QString &scheme, const QList<QByteArray> &more)
    {
        QByteArray values = "\"nvlColorScheme\":{\"type\":\"string\",\"value\":\"" + scheme.toUtf8() + "\"}";
        for (const QByteArray &value : more)
            values += ',' + value;
        UserFolders::writeFile(m_user->settingsFile(), "{\"version\":1,\"values\":{" + values + "}}");
    }

    // The popover open on one list, "Work", with one reminder, "report".
    void showOneReminder(const QString &scheme, const QByteArray &language)
    {
        m_user->addList(u"work"_qs, "Work");
        m_user->addReminder(u"work"_qs, "report", {});
        writeSettings(scheme, {"\"preferredLanguage\":{\"type\":\"string\",\"value\":\"" + language + "\"}"});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"report"_qs), readDump().constData(), 10000);
    }

    // `variables` replace the session's, an empty value removes one. `asUser`: as an ordinary user, who owns the
    // user's folders, when the tests run as root (who may write anything, so a read-only folder would not be one).
    void startProgram(const QList<std::pair<QString, QString>> &variables = {}, bool asUser = false)
    {
        m_program = std::make_unique<QProcess>();
        dieWithParent(*m_program);
        if (asUser && ::geteuid() == 0) {
            const QString top = m_user->path({});
            QDirIterator all(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
            for (QString path = top; !path.isEmpty(); path = all.hasNext() ? all.next() : QString())
                QCOMPARE(::lchown(QFile::encodeName(path).constData(), unprivileged, unprivileged), 0);
            m_program->setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(unprivileged) != 0 || ::setuid(unprivileged) != 0)
                    ::_exit(127);
                prctl(PR_SET_PDEATHSIG, SIGKILL);   // a change of user clears it
            });
        }
        QProcessEnvironment env = m_user->environment(g_server->display());
        env.insert(u"NUVOLET_ACCESSIBILITY_DUMP"_qs, dumpPath());
        for (const auto &[name, value] : variables) {
            if (value.isEmpty())
                env.remove(name);
            else
                env.insert(name, value);
        }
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

    xcb_window_t popover() const
    {
        for (const xcb_window_t window : m_x->shownTopLevels(m_program->processId())) {
            const QRect place = m_x->geometry(window);
            if (place.width() >= 150 && place.height() >= 150)
                return window;
        }
        return 0;
    }

    QString dumpPath() const { return m_user->path(u"accessibility.txt"_qs); }
    QByteArray readDump() const { return readFile(dumpPath()); }

    bool has(const QString &role, const QString &name, bool part = false) const
    {
        const QList<Node> tree = parseTree(readDump());
        return std::any_of(tree.cbegin(), tree.cend(), [&](const Node &node) {
            return node.role == role && (name.isEmpty() || (part ? node.name.contains(name) : node.name == name));
        });
    }

    // Rows are read as title, date and list.
    int rowCount(const QString &title) const
    {
        const QList<Node> tree = parseTree(readDump());
        return int(std::count_if(tree.cbegin(), tree.cend(), [&](const Node &node) {
            return node.role == u"ListItem" && (node.name == title || node.name.startsWith(title + u", "_qs));
        }));
    }
    bool hasRow(const QString &title) const { return rowCount(title) > 0; }

    // The completion circle of the last row whose title starts with `title`.
    std::optional<Node> circleOf(const QString &title) const
    {
        const QList<Node> tree = parseTree(readDump());
        std::optional<Node> circle;
        for (const Node &node : tree) {
            if (node.role == u"Button" && node.parent >= 0 && tree.at(node.parent).role == u"ListItem"
                && tree.at(node.parent).name.startsWith(title))
                circle = node;
        }
        return circle;
    }

    QRect rowPlaceOf(const QString &title) const
    {
        const QList<Node> tree = parseTree(readDump());
        for (const Node &node : tree)
            if (node.role == u"ListItem" && (node.name == title || node.name.startsWith(title + u", "_qs)))
                return node.place;
        return {};
    }

    // The buttons a row shows: its circle, and its "…" while the pointer is over it.
    int buttonsIn(const QString &title) const
    {
        const QList<Node> tree = parseTree(readDump());
        int count = 0;
        for (qsizetype i = 0; i < tree.size(); ++i) {
            if (tree.at(i).role != u"Button")
                continue;
            for (int up = tree.at(i).parent; up >= 0; up = tree.at(up).parent)
                if (tree.at(up).role == u"ListItem") {
                    count += tree.at(up).name == title;
                    break;
                }
        }
        return count;
    }

    // What the screen shows in a circle's place: nothing, an open circle or a filled one, in the list's colour
    // (#007AFF).
    enum class Circle { none, open, filled };
    Circle circleAt(const QRect &place) const
    {
        const QImage image = m_x->grab(place);
        const auto listColor = [&image](int x, int y) {
            const QColor c = image.pixelColor(x, y);
            return c.red() < 80 && std::abs(c.green() - 0x7a) < 60 && c.blue() > 190;
        };
        if (image.isNull())
            return Circle::none;
        // The circle is 14 pixels wide, 2 down from the top of its place; a filled one has a dot in its middle.
        if (listColor(image.width() / 2, image.height() / 2 + 2))
            return Circle::filled;
        int ring = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ring += listColor(x, y);
        return ring > 12 ? Circle::open : Circle::none;
    }

    bool popoverShowsEmptyView() const
    {
        const QList<Node> tree = parseTree(readDump());
        return !tree.isEmpty() && std::none_of(tree.cbegin(), tree.cend(), [](const Node &node) {
            return node.role == u"ListItem" || node.role == u"Heading";
        });
    }

    void screenshot(const QString &name)
    {
        QTest::qWait(400); // let it paint
        const QString path = QStringLiteral(E2E_ARTIFACTS_DIR) + u'/' + name + u".png"_qs;
        QVERIFY(m_x->grab(m_x->geometry(popover())).save(path));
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
    E2ePopoverTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_popover.moc"
