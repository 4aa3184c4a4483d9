// The README's recipe for users who sync, run as written: its own configuration block and commands, for the private
// home folders of two computers, against a private CalDAV server (Radicale on 127.0.0.1, with a user and password).
// Another client's side is plain HTTP; what vdirsyncer writes into a store is read back through the program's own
// store.
//
// A Qt Test program rather than a script: it reads the store as the program does (EKEventStore), and makes and
// reads the server's lists and reminders over HTTP like any other client. The steps build on each other; a test
// function run alone first takes the steps it builds on.
#include "NvlTest.h"
#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "data/UserPreferences.h"
#include "platform/calendarstore/EKEventStore.h"
#include "platform/foundation/UserDefaults.h"

#include <csignal>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

const QString user = u"ana"_qs;
const QString workList = u"8c1e5a34-work"_qs;   // made on the server by another client: a UUID-like address

struct Run
{
    int exitCode = -1;
    QString output;   // standard output and error together
};

struct Http
{
    int status = 0;
    QByteArray body;
};

// The text of the first element of that local name, e.g. "displayname" in a PROPFIND answer.
QString elementText(const QByteArray &xml, const QString &name)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == name)
            return reader.readElementText();
    }
    return {};
}

QStringList itemHrefs(const QByteArray &xml)
{
    QStringList hrefs;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"href"_qs) {
            const QString href = reader.readElementText();
            if (href.endsWith(u".ics"_qs))
                hrefs << href;
        }
    }
    return hrefs;
}

QByteArray mkcalendar(const QByteArray &name, const QByteArray &color)
{
    return "<?xml version=\"1.0\"?><C:mkcalendar xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\""
           " xmlns:I=\"http://apple.com/ns/ical/\"><D:set><D:prop><D:displayname>" + name + "</D:displayname>"
           "<I:calendar-color>" + color + "</I:calendar-color><C:supported-calendar-component-set>"
           "<C:comp name=\"VTODO\"/></C:supported-calendar-component-set></D:prop></D:set></C:mkcalendar>";
}

QByteArray proppatch(const QByteArray &name, const QByteArray &color)
{
    return "<?xml version=\"1.0\"?><D:propertyupdate xmlns:D=\"DAV:\" xmlns:I=\"http://apple.com/ns/ical/\"><D:set>"
           "<D:prop><D:displayname>" + name + "</D:displayname><I:calendar-color>" + color + "</I:calendar-color>"
           "</D:prop></D:set></D:propertyupdate>";
}

// "UID: title" of each to-do in a calendar as the server hands it out, sorted.
QStringList todos(const QByteArray &calendar)
{
    QStringList found;
    QString uid;
    QString summary;
    const QString text = QString::fromUtf8(calendar).replace(u"\r\n "_qs, QString()).replace(u"\r\n"_qs, u"\n"_qs);
    for (const QString &line : text.split(u'\n')) {
        if (line == u"BEGIN:VTODO"_qs)
            uid = summary = QString();
        else if (line.startsWith(u"UID:"_qs))
            uid = line.mid(4);
        else if (line.startsWith(u"SUMMARY"_qs))
            summary = line.section(u':', 1);
        else if (line == u"END:VTODO"_qs)
            found << uid + u": "_qs + summary;
    }
    found.sort();
    return found;
}

const QByteArray yes = QByteArray("y\n").repeated(20);

QByteArray vtodo(const QByteArray &uid, const QByteArray &summary)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Another client//EN\r\nBEGIN:VTODO\r\nUID:" + uid
           + "\r\nSUMMARY:" + summary + "\r\nDTSTAMP:20260301T090000Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
}

} // namespace

class E2eSyncTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // CI installs both (scripts/install-deps.sh); a developer without them is told so. Radicale runs as the
        // system's Python module, without a service of its own.
        m_python = QFile::exists(u"/usr/bin/python3"_qs) ? u"/usr/bin/python3"_qs
                                                          : QStandardPaths::findExecutable(u"python3"_qs);
        QProcess probe;
        if (!m_python.isEmpty()) {
            probe.start(m_python, {u"-c"_qs, u"import radicale"_qs});
            probe.waitForFinished(20000);
        }
        QString missing;
        if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            missing = u"python3-radicale"_qs;
        else if (QStandardPaths::findExecutable(u"vdirsyncer"_qs).isEmpty())
            missing = u"vdirsyncer"_qs;
        if (!missing.isEmpty()) {
            const QString why = missing + u" is not installed: bash scripts/install-deps.sh installs it"_qs;
            if (qEnvironmentVariableIsSet("CI"))
                QFAIL(qPrintable(why));
            QSKIP(qPrintable(why));
        }
        readRecipe();
        if (QTest::currentTestFailed())
            return;
        m_net.setProxy(QNetworkProxy::NoProxy);
        startServer();
    }

    void cleanupTestCase()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
            m_server.waitForFinished(5000);
        }
    }

    void cleanup() { m_ran.insert(QTest::currentTestFunction(), !QTest::currentTestFailed()); }

    // The first computer: a list that exists only on the server and one on both sides (the program's first list,
    // which another device synced before) reach the other side with their names and colours, the store's name
    // winning the clash that stops the first metasync; and so do their reminders.
    void shouldSyncListsAndRemindersBothWays()
    {
        // The program's first start makes the store and its first list; a reminder is made there.
        QVERIFY(startProgram());
        m_storeUid = makeReminder(u"reminders"_qs, u"Made in the store"_qs);
        QVERIFY(!m_storeUid.isEmpty());
        // Other clients made named, coloured task lists on the server, with a reminder in each.
        QCOMPARE(dav("MKCALENDAR", u"reminders/"_qs, mkcalendar("Tasks", "#5856D6")).status, 201);
        QCOMPARE(dav("PUT", u"reminders/device-1.ics"_qs, vtodo("DEVICE-1", "Made on another device")).status, 201);
        QCOMPARE(dav("MKCALENDAR", workList + u'/', mkcalendar("Work", "#FF9500FF")).status, 201);
        QCOMPARE(dav("PUT", workList + u"/server-1.ics"_qs, vtodo("SERVER-1", "Made on the server")).status, 201);

        // The password file and the README's configuration, with this server's address and user, naming both lists.
        QVERIFY(makePasswordFile(m_password));
        QString config = m_config;
        config.replace(u"url = \"https://dav.example.org/\""_qs, u"url = \"%1/\""_qs.arg(m_url));
        config.replace(u"username = \"me\""_qs, u"username = \"%1\""_qs.arg(user));
        QVERIFY2(config.contains(m_url) && config.contains(u"password.fetch"_qs), qPrintable(config));
        writeConfig(config);
        QVERIFY(setCollections({u"reminders"_qs, workList}));

        // The first-time commands; the first metasync stops as the README quotes, and runs with the conflict line
        // taken in once.
        QVERIFY(runBlock(u"vdirsyncer sync"_qs));
        const QString clash = u"error: Unknown error occurred for nuvolet/reminders: displayname"_qs;
        QVERIFY(says(u"its first `vdirsyncer metasync` stops with `"_qs + clash + u'`'));
        Run stopped;
        QVERIFY(ran(u"vdirsyncer metasync"_qs, 1, &stopped));
        QVERIFY2(stopped.output.contains(clash), qPrintable(stopped.output));
        // The other lists of the run stop, if at all, only as the README says: with the clash, or cut short by it.
        QVERIFY(says(u"with `Server disconnected` or `Session is closed` in place of `displayname` (now and then in "
                     "other words, such as `Connector is closed.`)"_qs));
        // Cut short at another moment, vdirsyncer says so in other words now and then (one run in 30 to 50): the
        // response it was reading, or its closed connector.
        static const QRegularExpression told(
            u"^error: (Unknown error occurred for nuvolet/[^:]+: (displayname|Server disconnected|Session is closed"
            "|Connector is closed\\.|<RawResponseMessage\\(.*\\)>)|Use `-vdebug` to see the full traceback\\.)$"_qs);
        for (const QString &line : stopped.output.split(u'\n'))
            QVERIFY2(!line.contains(u"error"_qs) || told.match(line).hasMatch(), qPrintable(line));
        QVERIFY(says(u"run that first `metasync` with the `#` taken away before `conflict_resolution = \"a wins\"`"_qs));
        QVERIFY(ranWith(u"a wins"_qs, u"vdirsyncer metasync"_qs, 0));
        QVERIFY(says(u"From then on run `vdirsyncer sync` and `vdirsyncer metasync`"_qs));
        QVERIFY(ran(u"vdirsyncer metasync"_qs, 0));

        // The store's name won on the server, the server's colour and list came to the store.
        QCOMPARE(property(u"reminders/"_qs, "displayname"), u"Reminders"_qs);
        QCOMPARE(property(u"reminders/"_qs, "calendar-color"), u"#5856D6"_qs);
        QVERIFY(sameOnBothSides());
        EKEventStore store(storeRoot());
        QCOMPARE(store.calendarWithIdentifier(workList)->title(), u"Work"_qs);
        QCOMPARE(store.calendarWithIdentifier(workList)->color(), QColor(u"#FF9500"_qs));
        for (const auto &[uid, title, list] : {std::tuple(u"SERVER-1"_qs, u"Made on the server"_qs, workList),
                                               std::tuple(u"DEVICE-1"_qs, u"Made on another device"_qs, u"reminders"_qs)}) {
            const EKReminderPtr fromServer = reminder(store, uid);
            QVERIFY2(fromServer, qPrintable(uid));
            QCOMPARE(fromServer->title(), title);
            QCOMPARE(fromServer->calendar()->calendarIdentifier(), list);
        }
    }

    // After a password change every run fails until the password file holds the new one and one discover has taken
    // it in; only that discover tells a wrong one.
    void shouldSyncAgainAfterAPasswordChange()
    {
        QVERIFY(after({"shouldSyncListsAndRemindersBothWays"}));
        const QString discover = u"vdirsyncer discover nuvolet"_qs;
        const QString unauthorized = u"401, message='Unauthorized'"_qs;
        const QString changed = u"critical: Detected change in config file, please run `"_qs + discover + u"`."_qs;
        QVERIFY(says(u"run the second line again with the new one on each computer that syncs, then `"_qs + discover
                     + u"` once. Until then every `vdirsyncer sync` and `metasync` fails (exit 1): with `"_qs
                     + unauthorized + u"` from the server while the file holds the old password, and once it holds "
                     "another one with ``"_qs + changed + u"``, which hides a wrong password: only that `discover` "
                     "tells it, with the same `401`."_qs));
        setServerPassword(u"n3w-pass"_qs);
        QVERIFY(stops(u"vdirsyncer sync"_qs, unauthorized));
        QVERIFY(makePasswordFile(u"n3w-pas"_qs));   // mistyped
        QVERIFY(stops(u"vdirsyncer metasync"_qs, changed));
        QVERIFY(stops(discover, unauthorized));
        QVERIFY(makePasswordFile(m_password));
        QVERIFY(stops(u"vdirsyncer sync"_qs, changed));
        QVERIFY(ranUnattended(discover, 0));
        QVERIFY(!makeReminder(u"reminders"_qs, u"Made after the password change"_qs).isEmpty());
        QVERIFY(ranUnattended(u"vdirsyncer sync"_qs, 0));
        QVERIFY(sameOnBothSides());
    }

    // The README's cron line ends within its time limits while the server answers nothing, and its next run syncs
    // what that one could not.
    void shouldSyncFromCronWithinItsTimeLimits()
    {
        QVERIFY(after({"shouldSyncListsAndRemindersBothWays"}));
        QVERIFY(says(u"`timeout 6m` stops each command after six minutes at the most, so that a run is over before "
                     "the next one starts"_qs));
        const QString command = m_cron.section(u' ', 5);   // what follows the schedule's five fields
        QString limited = command;   // the same limits, shorter
        QCOMPARE(limited.replace(u"timeout 6m vdirsyncer "_qs, u"timeout 2 vdirsyncer "_qs).count(u"timeout 2 "_qs), 2);
        QVERIFY(!makeReminder(u"reminders"_qs, u"Made while the server stalls"_qs).isEmpty());
        Run stalled;
        {
            // Stopped, the server still takes connections, and answers none.
            const auto server = pid_t(m_server.processId());
            QCOMPARE(::kill(server, SIGSTOP), 0);
            const auto resume = qScopeGuard([server] { ::kill(server, SIGCONT); });
            stalled = runFromCron(limited);
        }
        QVERIFY2(stalled.exitCode == 124, qPrintable(stalled.output));   // timeout's own: it stopped the command
        QVERIFY(says(u"cron's mail then shows only vdirsyncer's `Syncing nuvolet/reminders` lines and no error, and "
                     "the command's exit status is 124, `timeout`'s own"_qs));
        QVERIFY2(stalled.output.contains(u"Syncing nuvolet/reminders"_qs) && !stalled.output.contains(u"error"_qs),
                 qPrintable(stalled.output));
        const Run next = runFromCron(command);
        QVERIFY2(next.exitCode == 0, qPrintable(next.output));
        QVERIFY(sameOnBothSides());
    }

    // A list added in the store after the first sync, as the README shows, reaches the server with its name, its
    // colour and its reminder.
    void shouldSyncAListAddedLater()
    {
        QVERIFY(after({"shouldSyncListsAndRemindersBothWays"}));
        QVERIFY(runBlock(u"echo Groceries"_qs));
        QVERIFY(!makeReminder(u"groceries"_qs, u"Milk"_qs).isEmpty());
        QVERIFY(says(u"add its collection name to `collections` and run the first-time commands above, the first "
                     "`metasync` included"_qs));
        QVERIFY(setCollections({u"reminders"_qs, workList, u"groceries"_qs}));
        QVERIFY(runBlock(u"vdirsyncer sync"_qs));
        QVERIFY(ranWith(u"a wins"_qs, u"vdirsyncer metasync"_qs, 0));
        QVERIFY(ran(u"vdirsyncer metasync"_qs, 0));

        QCOMPARE(property(u"groceries/"_qs, "displayname"), u"Groceries"_qs);
        QCOMPARE(property(u"groceries/"_qs, "calendar-color").left(7).toUpper(), u"#34C759"_qs);
        QVERIFY(sameOnBothSides());
    }

    // A second computer joins while a list was renamed elsewhere: the server's names and colours win over those of
    // its new store, on both computers, and its own first reminder reaches the first one.
    void shouldJoinASecondComputer()
    {
        QVERIFY(after({"shouldSyncAListAddedLater"}));
        QVERIFY2(dav("PROPPATCH", u"reminders/"_qs, proppatch("Home", "#FF2D55")).status == 207, "rename");
        const QString config = readConfig();
        {
            m_computer = 2;
            const auto back = qScopeGuard([this] { m_computer = 1; });
            // The program's first start, its popover's lists over the store it makes.
            UserDefaults::setStandardFilePath(home(u".config/nuvolet/settings.json"_qs));
            UserPreferences::resetSharedForTesting();
            RemindersService service(std::make_unique<EKEventStore>(storeRoot()));
            bool granted = false;
            service.requestAccess([&granted](bool ok, const std::optional<QString> &) { granted = ok; });
            QTRY_VERIFY(granted);
            RemindersData popover(nullptr, &service);
            QVERIFY(!makeReminder(u"reminders"_qs, u"Made on the second computer"_qs).isEmpty());
            QVERIFY(says(u"take the first computer's configuration with the same `collections`, and run the "
                         "first-time commands; its first `metasync` runs with the `#` taken away and `\"b wins\"` in "
                         "place of `\"a wins\"`"_qs));
            QVERIFY(makePasswordFile(m_password));
            writeConfig(config);
            QVERIFY(runBlock(u"vdirsyncer sync"_qs));
            QVERIFY(ranWith(u"b wins"_qs, u"vdirsyncer metasync"_qs, 0));
            QVERIFY(ran(u"vdirsyncer metasync"_qs, 0));
            QVERIFY(sameOnBothSides());
            EKEventStore store(storeRoot());
            QCOMPARE(store.calendarWithIdentifier(u"reminders"_qs)->title(), u"Home"_qs);
            // The other computer's lists show beside the store's own, each with its section.
            const auto shown = [&popover] {
                QStringList lists;
                for (const CalendarReminderList &list : popover.filteredCalendarReminderLists())
                    lists << list.calendar->title();
                return lists;
            };
            QTRY_COMPARE_WITH_TIMEOUT(shown(), (QStringList{u"Groceries"_qs, u"Home"_qs, u"Work"_qs}), 10000);
        }
        QVERIFY(ran(u"vdirsyncer sync"_qs, 0));
        QVERIFY(ran(u"vdirsyncer metasync"_qs, 0));
        QVERIFY(sameOnBothSides());
        EKEventStore store(storeRoot());
        QCOMPARE(store.calendarWithIdentifier(u"reminders"_qs)->title(), u"Home"_qs);
        QCOMPARE(store.calendarWithIdentifier(u"reminders"_qs)->color(), QColor(u"#FF2D55"_qs));
        QVERIFY(dav("GET", u"reminders/"_qs).body.contains("SUMMARY:Made on the second computer"));
    }

    // A reminder changed on both sides stops the sync until one run with the conflict line settles it, either way.
    void shouldSettleAConflictEitherWay_data()
    {
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<QString>("kept");
        QTest::newRow("the server's version") << u"b wins"_qs << u"Changed on the server"_qs;
        QTest::newRow("the store's version") << u"a wins"_qs << u"Changed in the store"_qs;
    }
    void shouldSettleAConflictEitherWay()
    {
        QFETCH(QString, resolution);
        QFETCH(QString, kept);
        QVERIFY(after({"shouldSyncListsAndRemindersBothWays"}));
        const QString round = QString::number(++m_round);
        {
            EKEventStore store(storeRoot());
            const EKReminderPtr mine = reminder(store, m_storeUid);
            QVERIFY(mine);
            mine->setTitle(u"Changed in the store "_qs + round);
            QVERIFY(store.saveReminder(mine, true, nullptr));
        }
        // Another client changes the server's copy, under the name vdirsyncer gave it there.
        QString href;
        for (const QString &candidate : itemHrefs(dav("PROPFIND", u"reminders/"_qs, {}, "1").body))
            if (dav("GET", u"reminders/"_qs + candidate.section(u'/', -1)).body.contains(m_storeUid.toUtf8()))
                href = candidate.section(u'/', -1);
        QVERIFY(!href.isEmpty());
        const int put = dav("PUT", u"reminders/"_qs + href,
                            vtodo(m_storeUid.toUtf8(), "Changed on the server " + round.toUtf8()))
                            .status;
        QVERIFY2(put / 100 == 2, qPrintable(QString::number(put)));

        QVERIFY(says(u"every `sync` reports it and exits with 1 until it is settled"_qs));
        Run stopped;
        QVERIFY(ran(u"vdirsyncer sync"_qs, 1, &stopped));
        QVERIFY2(stopped.output.contains(u"changed on both sides"_qs), qPrintable(stopped.output));
        QVERIFY(says(u"`\"a wins\"` for the store's version or `\"b wins\"` for the server's, then put the `#` back"_qs));
        QVERIFY(ranWith(resolution, u"vdirsyncer sync"_qs, 0));
        QVERIFY(ran(u"vdirsyncer sync"_qs, 0));

        const QString expected = kept + u' ' + round;
        const QByteArray summary = "SUMMARY:" + expected.toUtf8();
        QVERIFY(dav("GET", u"reminders/"_qs).body.contains(summary));
        EKEventStore store(storeRoot());
        QCOMPARE(reminder(store, m_storeUid)->title(), expected);
    }

    // A list whose last reminder was deleted in the store stops the sync until the README's --force-delete run, and
    // then on the other computer too, until its own run; the next sync brings what another list kept back meanwhile.
    void shouldPassOnADeletionThatEmptiedAList()
    {
        QVERIFY(after({"shouldJoinASecondComputer"}));
        {
            EKEventStore store(storeRoot());
            const EKReminderPtr last = reminder(store, u"SERVER-1"_qs);
            QVERIFY(last);
            QVERIFY(store.removeReminder(last, true, nullptr));
        }
        QVERIFY(!makeReminder(u"reminders"_qs, u"Made while a list stands emptied"_qs).isEmpty());
        QVERIFY(says(u"Deleting the last reminder of a list, or moving it to another list, in Nuvolet or on the server, "
                     "stops the sync of every list."_qs));
        QVERIFY(says(u"every `vdirsyncer sync` from then on exits with 1 and prints `error: nuvolet/reminders: Storage "
                     "\"nuvolet_local/reminders\" was completely emptied.` (with the list's collection name in place of "
                     "`reminders`"_qs));
        Run stopped;
        QVERIFY(ran(u"vdirsyncer sync"_qs, 1, &stopped));
        const QString emptied = u"error: nuvolet/%1: Storage \"nuvolet_local/%1\" was completely emptied."_qs;
        QVERIFY2(stopped.output.contains(emptied.arg(workList)), qPrintable(stopped.output));
        const QString command = u"vdirsyncer sync --force-delete nuvolet/reminders"_qs;
        QVERIFY(says(u'`' + command + u"` once, with the list's collection name in place of `reminders`: the deletion "
                     "then reaches the other side too, and the next `vdirsyncer sync` (by hand, or cron's next run) "
                     "syncs the other lists again."_qs));
        const QString forWork = QString(command).replace(u"nuvolet/reminders"_qs, u"nuvolet/"_qs + workList);
        QVERIFY(ran(forWork, 0));
        QVERIFY(itemHrefs(dav("PROPFIND", workList + u'/', {}, "1").body).isEmpty());
        QVERIFY(ran(u"vdirsyncer sync"_qs, 0));
        QVERIFY(dav("GET", u"reminders/"_qs).body.contains("SUMMARY:Made while a list stands emptied"));

        m_computer = 2;
        const auto back = qScopeGuard([this] { m_computer = 1; });
        QVERIFY(ran(u"vdirsyncer sync"_qs, 1, &stopped));
        QVERIFY2(stopped.output.contains(u"completely emptied"_qs), qPrintable(stopped.output));
        QVERIFY(says(u"Every other computer that syncs the list then stops on it the same way at its next `sync`, as "
                     "the list is now empty on the server: run the same command once on each of them."_qs));
        QVERIFY(ran(forWork, 0));
        QVERIFY(ran(u"vdirsyncer sync"_qs, 0));
        QVERIFY(sameOnBothSides());
    }

    // A list deleted on the server while one of its reminders changed in a store fails every sync and metasync
    // until each computer has followed the README's steps; then the other lists sync, with nothing asking, and
    // keep their names and colours.
    void shouldDeleteAListEverywhere()
    {
        QVERIFY(after({"shouldJoinASecondComputer"}));
        {
            EKEventStore store(storeRoot());
            const EKReminderPtr milk = reminderTitled(store, u"Milk"_qs);
            QVERIFY(milk);
            milk->setTitle(u"Oat milk"_qs);
            QVERIFY(store.saveReminder(milk, true, nullptr));
        }
        QVERIFY(dav("DELETE", u"groceries/"_qs).status / 100 == 2);
        const QString gone = u"error: Unknown error occurred for nuvolet/groceries: Not Found"_qs;
        QVERIFY(says(u"a list deleted on the server makes every `sync` and `metasync` fail with `"_qs + gone + u'`'));
        for (const QString &command : {u"vdirsyncer sync"_qs, u"vdirsyncer metasync"_qs}) {
            Run stopped;
            QVERIFY(ranUnattended(command, 1, &stopped));
            QVERIFY2(stopped.output.contains(gone), qPrintable(stopped.output));
        }

        QVERIFY(says(u"on each computer that syncs the list, first take its collection name out of `collections`, "
                     "then run"_qs));
        for (const int computer : {1, 2}) {
            m_computer = computer;
            const auto back = qScopeGuard([this] { m_computer = 1; });
            QVERIFY(setCollections({u"reminders"_qs, workList}));
            QVERIFY(runBlock(u"rm -rf"_qs, {}));
            QVERIFY(ranUnattended(u"vdirsyncer sync"_qs, 0));
            QVERIFY(ranUnattended(u"vdirsyncer metasync"_qs, 0));
            QVERIFY(!QFileInfo::exists(storeRoot() + u"/groceries"_qs));
            QVERIFY(sameOnBothSides());
            EKEventStore store(storeRoot());
            QCOMPARE(store.calendarWithIdentifier(u"reminders"_qs)->title(), u"Home"_qs);
        }
    }

    // A list folder removed from one store fails the unattended sync with vdirsyncer's question; the README's steps
    // for that list settle it, the list stays on the server and the other computer, name and colour included, and
    // the computer takes it back later, as a list added, with its reminder.
    void shouldDeleteAListFromOneComputer()
    {
        QVERIFY(after({"shouldJoinASecondComputer"}));
        QCOMPARE(dav("PUT", workList + u"/server-2.ics"_qs, vtodo("SERVER-2", "Back on the server")).status, 201);
        const QString question = u"Should vdirsyncer attempt to create it? [y/N]"_qs;
        {
            m_computer = 2;
            const auto back = qScopeGuard([this] { m_computer = 1; });
            QVERIFY(ranUnattended(u"vdirsyncer sync"_qs, 0));
            QVERIFY(QDir(storeRoot() + u'/' + workList).removeRecursively());
            QVERIFY(says(u"A list folder removed from the store makes every `vdirsyncer sync` ask `"_qs + question
                         + u"`, which fails the run (exit 1) under a timer or cron"_qs));
            Run stopped;
            QVERIFY(ranUnattended(u"vdirsyncer sync"_qs, 1, &stopped));
            QVERIFY2(stopped.output.contains(question), qPrintable(stopped.output));

            QVERIFY(setCollections({u"reminders"_qs}));
            QVERIFY(runBlock(u"rm -rf"_qs, {}, workList));
            QVERIFY(ranUnattended(u"vdirsyncer sync"_qs, 0));
            QVERIFY(ranUnattended(u"vdirsyncer metasync"_qs, 0));
            QVERIFY(sameOnBothSides());
        }
        QCOMPARE(property(workList + u'/', "displayname"), u"Work"_qs);
        QVERIFY(ranUnattended(u"vdirsyncer sync"_qs, 0));
        QVERIFY(ranUnattended(u"vdirsyncer metasync"_qs, 0));
        QVERIFY(sameOnBothSides());
        {
            EKEventStore store(storeRoot());
            QVERIFY(store.calendarWithIdentifier(workList));
            QVERIFY(reminder(store, u"SERVER-2"_qs));
        }

        m_computer = 2;
        const auto back = qScopeGuard([this] { m_computer = 1; });
        QVERIFY(says(u"the third forgets what vdirsyncer knew of it (without that, adding a list of that name again "
                     "later would delete the reminders the server has in it)"_qs));
        QVERIFY(setCollections({u"reminders"_qs, workList}));
        QVERIFY(runBlock(u"vdirsyncer sync"_qs));
        QVERIFY(ranWith(u"a wins"_qs, u"vdirsyncer metasync"_qs, 0));
        QVERIFY(ran(u"vdirsyncer metasync"_qs, 0));
        QVERIFY(sameOnBothSides());
        EKEventStore store(storeRoot());
        QCOMPARE(store.calendarWithIdentifier(workList)->title(), u"Work"_qs);
        QVERIFY(reminder(store, u"SERVER-2"_qs));
    }

private:
    // The steps a test function builds on, in order, each taken now unless it ran already (as it has not when the
    // function runs alone).
    bool after(std::initializer_list<const char *> steps)
    {
        for (const char *step : steps) {
            if (!m_ran.contains(step)) {
                QMetaObject::invokeMethod(this, step);   // its own checks fail this function when they fail
                m_ran.insert(step, !QTest::currentTestFailed());
            } else if (!m_ran.value(step)) {
                qWarning() << step << "failed before; this test builds on it";
            }
            if (!m_ran.value(step))
                return false;
        }
        return true;
    }

    void readRecipe()
    {
        QFile file(QStringLiteral(NVL_README));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString readme = QString::fromUtf8(file.readAll());
        const qsizetype start = readme.indexOf(u"## Users who sync"_qs);
        QVERIFY(start >= 0);
        m_readme = readme.mid(start, readme.indexOf(u"\n## "_qs, start + 1) - start);
        m_prose = m_readme.simplified();
        static const QRegularExpression fence(u"```(\\w+)\\n(.*?)```"_qs, QRegularExpression::DotMatchesEverythingOption);
        for (auto it = fence.globalMatch(m_readme); it.hasNext();) {
            const QRegularExpressionMatch block = it.next();
            if (block.captured(1) == u"ini"_qs)
                m_config = block.captured(2);
            else if (block.captured(1) == u"sh"_qs)
                m_blocks << block.captured(2);
            else if (block.captured(1) == u"crontab"_qs)
                m_cron = block.captured(2).trimmed();
        }
        QVERIFY2(m_cron.startsWith(u"*/15 * * * * "_qs), qPrintable(m_cron));
        QVERIFY2(m_config.contains(u"[pair nuvolet]"_qs), qPrintable(m_readme));
        QVERIFY(m_config.contains(u"\n#conflict_resolution = \"a wins\"\n"_qs));
    }

    // A server of this test program's own, on a port the system gives it: the test programs run side by side.
    void startServer()
    {
        setServerPassword(u"s3cret-pass"_qs);
        writeFile(m_dir.filePath(u"radicale.conf"_qs),
                  u"[server]\nhosts = 127.0.0.1:0\n[auth]\ntype = htpasswd\nhtpasswd_filename = %1\n"
                  "htpasswd_encryption = plain\n[rights]\ntype = owner_only\n[storage]\nfilesystem_folder = %2\n"
                  "[web]\ntype = none\n[logging]\nlevel = info\n"_qs
                      .arg(m_dir.filePath(u"users"_qs), m_dir.filePath(u"collections"_qs))
                      .toUtf8());
        m_server.setProcessEnvironment(environment());
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(m_python, {u"-m"_qs, u"radicale"_qs, u"--config"_qs, m_dir.filePath(u"radicale.conf"_qs)});
        QVERIFY(m_server.waitForStarted(10000));
        // It names the port once it listens, then answers.
        static const QRegularExpression listening(u"Listening on '\\[?127\\.0\\.0\\.1\\]?:(\\d+)'"_qs);
        QByteArray said;
        const bool named = QTest::qWaitFor(
            [&] {
                said += m_server.readAll();
                if (const QRegularExpressionMatch port = listening.match(QString::fromUtf8(said)); port.hasMatch())
                    m_url = u"http://127.0.0.1:"_qs + port.captured(1);
                return m_server.state() != QProcess::Running || !m_url.isEmpty();
            },
            15000);
        QVERIFY2(named && !m_url.isEmpty(), said.constData());
        const bool answered = QTest::qWaitFor(
            [this] { return m_server.state() != QProcess::Running || dav("OPTIONS", {}).status > 0; }, 15000);
        QVERIFY2(answered && m_server.state() == QProcess::Running, QByteArray(said + m_server.readAll()).constData());
    }

    // The program's first start on this computer: it makes the store with its first list.
    bool startProgram()
    {
        EKEventStore store(storeRoot());
        bool granted = false;
        store.requestFullAccessToReminders([&granted](bool ok, const QString &) { granted = ok; });
        return QTest::qWaitFor([&granted] { return granted; }, 10000);
    }

    // A reminder saved by the program in that list; its UID, or nothing when it could not be saved.
    QString makeReminder(const QString &list, const QString &title)
    {
        EKEventStore store(storeRoot());
        const EKReminderPtr reminder = EKReminder::reminderWithEventStore(&store);
        reminder->setCalendar(store.calendarWithIdentifier(list));
        reminder->setTitle(title);
        return store.saveReminder(reminder, true, nullptr) ? reminder->calendarItemIdentifier() : QString();
    }

    // The user's password on the server, from now on.
    void setServerPassword(const QString &password)
    {
        m_password = password;
        writeFile(m_dir.filePath(u"users"_qs), (user + u':' + password + u'\n').toUtf8());
    }

    // The README's block for the password file, `password` typed after it; the file is the user's alone.
    bool makePasswordFile(const QString &password)
    {
        if (!runBlock(u"dav-password"_qs, (password + u'\n').toUtf8()))
            return false;
        const QString path = home(u".config/vdirsyncer/dav-password"_qs);
        QFile file(path);
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                            | QFileDevice::WriteOther;
        if (file.open(QIODevice::ReadOnly) && file.readAll() == (password + u'\n').toUtf8()
            && !(file.permissions() & others))
            return true;
        qWarning().noquote() << path << u"does not hold the password for its user alone:"_qs << file.permissions();
        return false;
    }

    // The user's environment for the README's commands: this computer's home, config and data folders.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_qs, home({}));
        env.insert(u"XDG_CONFIG_HOME"_qs, home(u".config"_qs));
        env.insert(u"XDG_DATA_HOME"_qs, home(u".local/share"_qs));
        env.remove(u"VDIRSYNCER_CONFIG"_qs);
        env.remove(u"RADICALE_CONFIG"_qs);
        env.insert(u"no_proxy"_qs, u"127.0.0.1,localhost"_qs);
        return env;
    }

    // A command line as a user types it in `shell`, with `input` as what they type.
    Run run(const QString &commandLine, const QByteArray &input,
            const QStringList &shell = {u"/bin/bash"_qs, u"-ec"_qs})
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(home({}));
        process.start(shell.first(), shell.mid(1) << commandLine);
        if (!process.waitForStarted(10000))
            return {};
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(60000))
            process.kill();
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAll())};
    }

    // Whether the command line exited with `exitCode`; what it printed is shown when not.
    bool ran(const QString &commandLine, int exitCode, Run *result = nullptr, const QByteArray &input = yes)
    {
        const Run done = run(commandLine, input);
        if (result)
            *result = done;
        if (done.exitCode == exitCode)
            return true;
        qWarning().noquote() << commandLine << u"exited with"_qs << done.exitCode << u"instead of"_qs << exitCode
                             << '\n' << done.output;
        return false;
    }

    // As from a timer or cron: nothing answers a question.
    bool ranUnattended(const QString &commandLine, int exitCode, Run *result = nullptr)
    {
        return ran(commandLine, exitCode, result, {});
    }

    // Whether the command line, run unattended, exits with 1 and says `text`; what it printed is shown when not.
    bool stops(const QString &commandLine, const QString &text)
    {
        Run stopped;
        if (!ranUnattended(commandLine, 1, &stopped))
            return false;
        if (stopped.output.contains(text))
            return true;
        qWarning().noquote() << commandLine << u"did not say"_qs << text << '\n' << stopped.output;
        return false;
    }

    // A crontab line's command as cron runs it: in /bin/sh, with nothing to answer a question.
    Run runFromCron(const QString &command) { return run(command, {}, {u"/bin/sh"_qs, u"-c"_qs}); }

    // Every line of the README's first shell block that holds `words`, in order, with `input` typed into each; the
    // README's example list "groceries" is replaced by `list` when one is given.
    bool runBlock(const QString &words, const QByteArray &input = yes, const QString &list = {})
    {
        for (const QString &block : std::as_const(m_blocks)) {
            if (!block.contains(words))
                continue;
            for (QString line : block.split(u'\n', Qt::SkipEmptyParts)) {
                if (!list.isEmpty())
                    line.replace(u"groceries"_qs, list);
                if (!ran(line, 0, nullptr, input))
                    return false;
            }
            return true;
        }
        qWarning().noquote() << u"no shell block holding"_qs << words;
        return false;
    }

    // One run with the `#` taken away before `conflict_resolution` and the side to keep as its value; the line is
    // put back afterwards.
    bool ranWith(const QString &side, const QString &commandLine, int exitCode)
    {
        const QString config = readConfig();
        QString settled = config;
        settled.replace(u"\n#conflict_resolution = \"a wins\"\n"_qs, u"\nconflict_resolution = \"%1\"\n"_qs.arg(side));
        if (settled == config)
            return false;
        writeConfig(settled);
        const bool done = ran(commandLine, exitCode);
        writeConfig(config);
        return done;
    }

    // The configuration's `collections` as the user edits it.
    bool setCollections(const QStringList &lists)
    {
        static const QRegularExpression line(u"\ncollections = \\[[^\\]\n]*\\]\n"_qs);
        QString config = readConfig();
        const QString named = u"\ncollections = [\"%1\"]\n"_qs.arg(lists.join(u"\", \""_qs));
        if (!config.contains(line))
            return false;
        writeConfig(config.replace(line, named));
        return true;
    }

    QStringList collections() const
    {
        static const QRegularExpression line(u"\ncollections = \\[([^\\]\n]*)\\]\n"_qs);
        QStringList lists = line.match(readConfig()).captured(1).split(u',', Qt::SkipEmptyParts);
        for (QString &list : lists)
            list = list.trimmed().remove(u'"');
        return lists;
    }

    // The README's section says this, whatever its line breaks.
    bool says(const QString &text) const
    {
        if (m_prose.contains(text))
            return true;
        qWarning().noquote() << u"the README no longer says:"_qs << text;
        return false;
    }

    // Each list this computer syncs has the same name, colour and reminders in its store as on the server.
    bool sameOnBothSides()
    {
        EKEventStore store(storeRoot());
        const QList<EKReminderPtr> all = allReminders(store);
        QStringList inStore;
        QStringList onServer;
        for (const QString &list : collections()) {
            const EKCalendarPtr calendar = store.calendarWithIdentifier(list);
            QStringList reminders;
            for (const EKReminderPtr &reminder : all)
                if (reminder->calendar()->calendarIdentifier() == list)
                    reminders << reminder->calendarItemIdentifier() + u": "_qs + reminder->title();
            reminders.sort();
            inStore << list << (calendar ? calendar->title() : QString())
                    << (calendar ? calendar->color().name() : QString()) << reminders;
            onServer << list << property(list + u'/', "displayname")
                     << property(list + u'/', "calendar-color").left(7).toLower()
                     << todos(dav("GET", list + u'/').body);
        }
        if (inStore == onServer)
            return true;
        qWarning().noquote() << u"computer"_qs << m_computer << u"store:"_qs << inStore << u"\nserver:"_qs << onServer;
        return false;
    }

    Http dav(const QByteArray &verb, const QString &path, const QByteArray &body = {}, const QByteArray &depth = {})
    {
        QNetworkRequest request(QUrl(m_url + u'/' + user + u'/' + path));
        request.setRawHeader("Authorization", "Basic " + (user + u':' + m_password).toUtf8().toBase64());
        if (!depth.isEmpty())
            request.setRawHeader("Depth", depth);
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArray(verb == "PUT" ? "text/calendar; charset=utf-8" : "application/xml; charset=utf-8"));
        request.setTransferTimeout(10000);
        QNetworkReply *reply = m_net.sendCustomRequest(request, verb, body);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(15000);
        Http result{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
        reply->deleteLater();
        return result;
    }

    QString property(const QString &list, const char *name)
    {
        const QByteArray ask = "<?xml version=\"1.0\"?><D:propfind xmlns:D=\"DAV:\" xmlns:I=\"http://apple.com/ns/ical/\">"
                               "<D:prop><D:displayname/><I:calendar-color/></D:prop></D:propfind>";
        return elementText(dav("PROPFIND", list, ask, "0").body, QString::fromLatin1(name));
    }

    static QList<EKReminderPtr> allReminders(EKEventStore &store)
    {
        std::optional<QList<EKReminderPtr>> all;
        store.fetchReminders(store.predicateForReminders(std::nullopt), [&all](auto reminders) { all = reminders; });
        if (!QTest::qWaitFor([&all] { return all.has_value(); }, 10000))
            return {};
        return *all;
    }

    static EKReminderPtr reminder(EKEventStore &store, const QString &uid)
    {
        for (const EKReminderPtr &candidate : allReminders(store))
            if (candidate->calendarItemIdentifier() == uid)
                return candidate;
        return {};
    }

    static EKReminderPtr reminderTitled(EKEventStore &store, const QString &title)
    {
        for (const EKReminderPtr &candidate : allReminders(store))
            if (candidate->title() == title)
                return candidate;
        return {};
    }

    // The home folder of the computer the README's commands run on now.
    QString home(const QString &path) const
    {
        const QString root = m_dir.filePath(m_computer == 1 ? u"home"_qs : u"home%1"_qs.arg(m_computer));
        return path.isEmpty() ? root : root + u'/' + path;
    }
    QString storeRoot() const { return home(u".local/share/nuvolet/reminders"_qs); }
    QString configPath() const { return home(u".config/vdirsyncer/config"_qs); }
    QString readConfig() const
    {
        QFile file(configPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void writeConfig(const QString &text) { writeFile(configPath(), text.toUtf8()); }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
    QProcess m_server;
    QNetworkAccessManager m_net;
    QString m_python;
    QString m_url;
    QString m_password;
    QString m_readme;
    QString m_prose;
    QString m_config;
    QString m_cron;   // the README's crontab line
    QStringList m_blocks;
    QString m_storeUid;
    int m_round = 0;
    int m_computer = 1;   // 1 or 2
    QHash<QByteArray, bool> m_ran;   // each step that ran, and whether it passed
};

NVL_TEST_MAIN(E2eSyncTest)
#include "tst_e2e_sync.moc"
