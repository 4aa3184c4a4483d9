// The README's recipe for users who sync, run as written: its own configuration block and commands, for a private
// home folder, against a private CalDAV server (Radicale on 127.0.0.1, with a user and password). Another client's
// side is plain HTTP; what vdirsyncer writes into the store is read back through the program's own store.
//
// A Qt Test program rather than a script: it reads the store as the program does (EKEventStore), and makes and
// reads the server's lists and reminders over HTTP like any other client. The steps build on each other and run
// in order.
#include "NvlTest.h"
#include "platform/calendarstore/EKEventStore.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

const QString user = u"ana"_qs;
const QString password = u"s3cret-pass"_qs;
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
        if (QTest::currentTestFailed())
            return;
        QDir().mkpath(home(u".config/vdirsyncer"_qs));
        writeFile(home(u".config/vdirsyncer/dav-password"_qs), password.toUtf8());
        // The README's block as it stands, with this server's address and user.
        QString config = m_config;
        config.replace(u"url = \"https://dav.example.org/\""_qs, u"url = \"%1/\""_qs.arg(m_url));
        config.replace(u"username = \"me\""_qs, u"username = \"%1\""_qs.arg(user));
        QVERIFY2(config.contains(m_url) && config.contains(u"password.fetch"_qs), qPrintable(config));
        writeConfig(config);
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

    // A list that exists only in the store (added as the README shows), one that exists only on the server and
    // one on both sides (the program's first list, which another device synced before) reach the other side with
    // their names and colours, the store's name winning a clash; and so do their reminders.
    void shouldSyncListsAndRemindersBothWays()
    {
        // The program's first start makes the store and its first list; a reminder is made there.
        {
            EKEventStore store(storeRoot());
            bool granted = false;
            store.requestFullAccessToReminders([&granted](bool ok, const QString &) { granted = ok; });
            QTRY_VERIFY(granted);
            const EKReminderPtr reminder = EKReminder::reminderWithEventStore(&store);
            reminder->setCalendar(store.calendarWithIdentifier(u"reminders"_qs));
            reminder->setTitle(u"Made in the store"_qs);
            QVERIFY(store.saveReminder(reminder, true, nullptr));
            m_storeUid = reminder->calendarItemIdentifier();
        }
        // Other clients made named, coloured task lists on the server, with a reminder in each.
        QCOMPARE(dav("MKCALENDAR", u"reminders/"_qs, mkcalendar("Tasks", "#5856D6")).status, 201);
        QCOMPARE(dav("PUT", u"reminders/device-1.ics"_qs, vtodo("DEVICE-1", "Made on another device")).status, 201);
        QCOMPARE(dav("MKCALENDAR", workList + u'/', mkcalendar("Work", "#FF9500FF")).status, 201);
        QCOMPARE(dav("PUT", workList + u"/server-1.ics"_qs, vtodo("SERVER-1", "Made on the server")).status, 201);

        // The README's new list, then both new lists named in `collections`.
        QVERIFY(runBlock(u"mkdir "_qs));
        QString config = readConfig();
        QVERIFY(config.contains(u"collections = [\"reminders\"]"_qs));
        config.replace(u"collections = [\"reminders\"]"_qs,
                       u"collections = [\"reminders\", \"groceries\", \"%1\"]"_qs.arg(workList));
        writeConfig(config);

        // The first-time commands, then the first metasync with the conflict line taken in once.
        QVERIFY(runBlock(u"vdirsyncer discover"_qs));
        QVERIFY(says(u"run that first `metasync` with the `#` taken away before `conflict_resolution = \"a wins\"`"_qs));
        QVERIFY(ranWith(u"a wins"_qs, u"vdirsyncer metasync"_qs, 0));
        QVERIFY(says(u"From then on run `vdirsyncer sync` and `vdirsyncer metasync`"_qs));
        QVERIFY(ran(u"vdirsyncer metasync"_qs, 0));

        // The server has the store's lists with their names and colours, and the store's reminder.
        QCOMPARE(property(u"reminders/"_qs, "displayname"), u"Reminders"_qs);
        QCOMPARE(property(u"reminders/"_qs, "calendar-color"), u"#5856D6"_qs);
        QCOMPARE(property(u"groceries/"_qs, "displayname"), u"Groceries"_qs);
        QCOMPARE(property(u"groceries/"_qs, "calendar-color").left(7).toUpper(), u"#34C759"_qs);
        QVERIFY(dav("GET", u"reminders/"_qs).body.contains("SUMMARY:Made in the store"));

        // The program reads the server's list and reminder as vdirsyncer wrote them.
        EKEventStore store(storeRoot());
        QHash<QString, EKCalendarPtr> lists;
        for (const EKCalendarPtr &list : store.calendars())
            lists.insert(list->calendarIdentifier(), list);
        QCOMPARE(lists.size(), 3);
        QCOMPARE(lists.value(u"reminders"_qs)->title(), u"Reminders"_qs);
        QCOMPARE(lists.value(u"reminders"_qs)->color(), QColor(u"#5856D6"_qs));
        QCOMPARE(lists.value(u"groceries"_qs)->color(), QColor(u"#34C759"_qs));
        QVERIFY(lists.contains(workList));
        QCOMPARE(lists.value(workList)->title(), u"Work"_qs);
        QCOMPARE(lists.value(workList)->color(), QColor(u"#FF9500"_qs));
        for (const auto &[uid, title, list] : {std::tuple(u"SERVER-1"_qs, u"Made on the server"_qs, workList),
                                               std::tuple(u"DEVICE-1"_qs, u"Made on another device"_qs, u"reminders"_qs)}) {
            const EKReminderPtr fromServer = reminder(store, uid);
            QVERIFY2(fromServer, qPrintable(uid));
            QCOMPARE(fromServer->title(), title);
            QCOMPARE(fromServer->calendar()->calendarIdentifier(), list);
        }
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
        QVERIFY(!m_storeUid.isEmpty());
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

    // A list whose last reminder was deleted in the store stops syncing until the README's --force-delete run.
    void shouldPassOnADeletionThatEmptiedAList()
    {
        {
            EKEventStore store(storeRoot());
            const EKReminderPtr last = reminder(store, u"SERVER-1"_qs);
            QVERIFY(last);
            QVERIFY(store.removeReminder(last, true, nullptr));
        }
        Run stopped;
        QVERIFY(ran(u"vdirsyncer sync"_qs, 1, &stopped));
        QVERIFY2(stopped.output.contains(u"completely emptied"_qs), qPrintable(stopped.output));
        const QString command = u"vdirsyncer sync --force-delete nuvolet/reminders"_qs;
        QVERIFY(says(u'`' + command + u"` once, with the list's collection name in place of `reminders`"_qs));
        QVERIFY(ran(QString(command).replace(u"nuvolet/reminders"_qs, u"nuvolet/"_qs + workList), 0));
        QVERIFY(itemHrefs(dav("PROPFIND", workList + u'/', {}, "1").body).isEmpty());
        QVERIFY(ran(u"vdirsyncer sync"_qs, 0));
    }

private:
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
        }
        QVERIFY2(m_config.contains(u"[pair nuvolet]"_qs), qPrintable(m_readme));
        QVERIFY(m_config.contains(u"\n#conflict_resolution = \"a wins\"\n"_qs));
    }

    void startServer()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        m_url = u"http://127.0.0.1:%1"_qs.arg(port);
        writeFile(m_dir.filePath(u"users"_qs), (user + u':' + password + u'\n').toUtf8());
        writeFile(m_dir.filePath(u"radicale.conf"_qs),
                  u"[server]\nhosts = 127.0.0.1:%1\n[auth]\ntype = htpasswd\nhtpasswd_filename = %2\n"
                  "htpasswd_encryption = plain\n[rights]\ntype = owner_only\n[storage]\nfilesystem_folder = %3\n"
                  "[web]\ntype = none\n[logging]\nlevel = warning\n"_qs
                      .arg(port)
                      .arg(m_dir.filePath(u"users"_qs), m_dir.filePath(u"collections"_qs))
                      .toUtf8());
        m_server.setProcessEnvironment(environment());
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(m_python, {u"-m"_qs, u"radicale"_qs, u"--config"_qs, m_dir.filePath(u"radicale.conf"_qs)});
        QVERIFY(m_server.waitForStarted(10000));
        // Up once it answers.
        const bool answered = QTest::qWaitFor(
            [this] { return m_server.state() != QProcess::Running || dav("OPTIONS", {}).status > 0; }, 15000);
        QVERIFY2(answered && m_server.state() == QProcess::Running, m_server.readAll().constData());
    }

    // The user's environment for the README's commands: this test's home, config and data folders.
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

    // A command line as a user types it, answering yes to every question.
    Run run(const QString &commandLine)
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(home({}));
        process.start(u"/bin/sh"_qs, {u"-ec"_qs, commandLine});
        if (!process.waitForStarted(10000))
            return {};
        process.write(QByteArray("y\n").repeated(20));
        process.closeWriteChannel();
        if (!process.waitForFinished(60000))
            process.kill();
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAll())};
    }

    // Whether the command line exited with `exitCode`; what it printed is shown when not.
    bool ran(const QString &commandLine, int exitCode, Run *result = nullptr)
    {
        const Run done = run(commandLine);
        if (result)
            *result = done;
        if (done.exitCode == exitCode)
            return true;
        qWarning().noquote() << commandLine << u"exited with"_qs << done.exitCode << u"instead of"_qs << exitCode
                             << '\n' << done.output;
        return false;
    }

    // Every line of the README's shell block that starts with `firstWords`, in order.
    bool runBlock(const QString &firstWords)
    {
        for (const QString &block : std::as_const(m_blocks)) {
            if (!block.startsWith(firstWords))
                continue;
            for (const QString &line : block.split(u'\n', Qt::SkipEmptyParts))
                if (!ran(line, 0))
                    return false;
            return true;
        }
        qWarning().noquote() << u"no shell block starting with"_qs << firstWords;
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

    // The README's section says this, whatever its line breaks.
    bool says(const QString &text) const
    {
        if (m_prose.contains(text))
            return true;
        qWarning().noquote() << u"the README no longer says:"_qs << text;
        return false;
    }

    Http dav(const QByteArray &verb, const QString &path, const QByteArray &body = {}, const QByteArray &depth = {})
    {
        QNetworkRequest request(QUrl(m_url + u'/' + user + u'/' + path));
        request.setRawHeader("Authorization", "Basic " + (user + u':' + password).toUtf8().toBase64());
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

    static EKReminderPtr reminder(EKEventStore &store, const QString &uid)
    {
        std::optional<QList<EKReminderPtr>> all;
        bool answered = false;
        store.fetchReminders(store.predicateForReminders(std::nullopt), [&](auto reminders) {
            all = reminders;
            answered = true;
        });
        if (!QTest::qWaitFor([&answered] { return answered; }, 10000) || !all)
            return {};
        for (const EKReminderPtr &candidate : *all)
            if (candidate->calendarItemIdentifier() == uid)
                return candidate;
        return {};
    }

    QString home(const QString &path) const
    {
        return path.isEmpty() ? m_dir.filePath(u"home"_qs) : m_dir.filePath(u"home/"_qs + path);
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
    QString m_readme;
    QString m_prose;
    QString m_config;
    QStringList m_blocks;
    QString m_storeUid;
    int m_round = 0;
};

NVL_TEST_MAIN(E2eSyncTest)
#include "tst_e2e_sync.moc"
