/*
 * Tests the update checker against a local HTTP server that serves an RSS feed. FeedServer answers
 * each complete request with a fixed status and body and counts requests; feed and item build the
 * document, putting the version in a namespaced element and in the title. The tests cover picking
 * the newest valid version above the running one, failing on bad answers, showing alerts only for
 * a user-started check, and a build with no feed address.
 */
#include "NvlTest.h"
#include "platform/desktop/AlertPresenter.h"
#include "platform/desktop/Updater.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Answers every request with one fixed HTTP response and counts the requests.
class FeedServer : public QObject
{
public:
    FeedServer()
    {
        // Listening on any free local port; url reads the port back, so tests never hard-code one.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // A request counts only once the blank line ending its headers has arrived in one
                // read.
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                ++requests;
                // Content-Length and Connection: close tell the client where the body ends.
                socket->write("HTTP/1.1 " + status + "\r\nContent-Type: application/rss+xml\r\nContent-Length: "
                              + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
            // Each connection's socket is deleted once the client has gone.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
    }
    QUrl url() const { return QUrl(u"http://127.0.0.1:%1/feed.xml"_qs.arg(m_server.serverPort())); }

    QByteArray status = "200 OK";
    QByteArray body;
    int requests = 0;

private:
    QTcpServer m_server;
};

QByteArray feed(const QByteArray &items)
{
    return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\" xmlns:nvl=\"https://nuvolet.org/xmlns/update\"><channel>"
           "<title>Nuvolet</title>" + items + "</channel></rss>";
}

QByteArray item(const QByteArray &version, const QByteArray &link)
{
    return "<item><title>Nuvolet " + version + "</title><link>" + link + "</link><nvl:version>" + version
           + "</nvl:version></item>";
}

} // namespace

class UpdaterTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Against a running 1.2.0: versions compare by number per part, so 1.10 beats 1.9. The title
    // alone can give the version. An item whose link uses file or javascript is dropped even if
    // newer.
    void shouldFindNewestVersionAboveOurs_data()
    {
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<QString>("found"); // empty: no update
        const QByteArray page = "https://nuvolet.org/releases/";
        QTest::newRow("newer") << item("1.3.0", page + "1.3.0") << u"1.3.0"_qs;
        QTest::newRow("same") << item("1.2.0", page) << QString();
        QTest::newRow("older") << item("1.1.9", page) << QString();
        QTest::newRow("numeric, not text order") << item("1.10", page) + item("1.9", page) << u"1.10"_qs;
        QTest::newRow("newest of several") << item("1.2.1", page) + item("2.0", page) + item("1.4", page)
                                           << u"2.0"_qs;
        QTest::newRow("version from the title alone")
            << QByteArray("<item><title>Nuvolet 1.5</title><link>https://nuvolet.org/</link></item>") << u"1.5"_qs;
        QTest::newRow("link that would run a program") << item("9.0", "file:///tmp/install.sh") << QString();
        QTest::newRow("link to another scheme") << item("9.0", "javascript:alert(1)") << QString();
        QTest::newRow("item without version") << QByteArray("<item><title>News</title><link>https://x.org/</link></item>")
                                              << QString();
        QTest::newRow("empty channel") << QByteArray() << QString();
    }
    void shouldFindNewestVersionAboveOurs()
    {
        QFETCH(QByteArray, items);
        QFETCH(QString, found);
        FeedServer server;
        server.body = feed(items);
        Updater updater(server.url(), u"1.2.0"_qs);
        QSignalSpy valid(&updater, &Updater::validUpdateFound);
        QSignalSpy none(&updater, &Updater::noUpdateFound);
        updater.checkInBackground();
        // Exactly one of the two outcome signals must fire per check.
        QTRY_COMPARE(valid.count() + none.count(), 1);
        if (found.isEmpty()) {
            QCOMPARE(none.count(), 1);
        } else {
            QCOMPARE(valid.count(), 1);
            QCOMPARE(valid.first().first().value<UpdateItem>().versionText, found);
        }
    }

    void shouldFailOnBadAnswers_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not found") << QByteArray("404 Not Found") << QByteArray("gone");
        QTest::newRow("not rss") << QByteArray("200 OK") << QByteArray("<html><body>hi</body></html>");
        // Cut to its first 120 bytes, the feed leaves the XML unterminated.
        QTest::newRow("broken xml") << QByteArray("200 OK") << feed(item("2.0", "https://x.org/")).left(120);
        // A body ten bytes over the limit must fail, not be parsed.
        QTest::newRow("too large") << QByteArray("200 OK") << QByteArray(Updater::maximumFeedBytes + 10, ' ');
    }
    void shouldFailOnBadAnswers()
    {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, body);
        FeedServer server;
        server.status = status;
        server.body = body;
        Updater updater(server.url(), u"1.2.0"_qs);
        QSignalSpy failed(&updater, &Updater::checkFailed);
        QSignalSpy valid(&updater, &Updater::validUpdateFound);
        QSignalSpy none(&updater, &Updater::noUpdateFound);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Update check failed: "_qs));
        updater.checkInBackground();
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(valid.count() + none.count(), 0);
    }

    void shouldShowOutcomeOnlyForUserCheckAndEndInteractionOnce()
    {
        FeedServer server;
        server.body = feed(item("1.3.0", "https://nuvolet.org/releases/1.3.0"));
        ScriptedAlertPresenter alerts;
        // The scripted presenter answers with the second button, the one after firstButton.
        alerts.answers = {AlertPresenter::firstButton + 1}; // "Later"
        Updater updater(server.url(), u"1.2.0"_qs, &alerts);
        QSignalSpy valid(&updater, &Updater::validUpdateFound);
        QSignalSpy ended(&updater, &Updater::willEndUserInteraction);

        // A background check finds the update but shows no alert and emits no
        // willEndUserInteraction.
        updater.checkInBackground();
        QTRY_COMPARE(valid.count(), 1);
        QCOMPARE(alerts.shown.count(), 0);
        QCOMPARE(ended.count(), 0);

        updater.checkForUpdates();
        updater.checkForUpdates(); // a second click while the first check runs opens no second alert
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(alerts.shown.count(), 1);
        QCOMPARE(alerts.shown.first().messageText, u"Nuvolet 1.3.0 is available."_qs);
        // Two requests, one background and one from the first click; the second click during that
        // check adds neither a request nor an alert.
        QCOMPARE(server.requests, 2);

        // With the feed at the running version, a user check shows the up-to-date alert and ends
        // the interaction a second time.
        server.body = feed(item("1.2.0", "https://nuvolet.org/"));
        updater.checkForUpdates();
        QTRY_COMPARE(ended.count(), 2);
        QCOMPARE(alerts.shown.last().messageText, u"Nuvolet is up to date."_qs);
    }

    void shouldTellUserWhenBuildHasNoFeed()
    {
        ScriptedAlertPresenter alerts;
        // An empty feed address stands for a build with no update feed.
        Updater updater(QUrl(), u"1.2.0"_qs, &alerts);
        QSignalSpy ended(&updater, &Updater::willEndUserInteraction);
        updater.start();
        updater.checkInBackground();
        // Without a feed, neither start nor a background check begins a check.
        QVERIFY(!updater.isChecking());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Update check failed: "_qs));
        updater.checkForUpdates();
        // A user check still reports the failure in an alert and ends the interaction at once,
        // with no wait.
        QCOMPARE(ended.count(), 1);
        QCOMPARE(alerts.shown.count(), 1);
    }
};

NVL_TEST_MAIN_WITH(QApplication, UpdaterTest)
#include "tst_updater.moc"
