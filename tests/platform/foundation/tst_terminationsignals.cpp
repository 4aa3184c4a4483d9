#include "NvlTest.h"
#include "platform/foundation/TerminationSignals.h"

#include <QSignalSpy>

#include <csignal>
#include <unistd.h>

namespace {

sighandler_t currentHandler(int number)
{
    struct sigaction action = {};
    ::sigaction(number, nullptr, &action);
    return action.sa_handler;
}

} // namespace

class TerminationSignalsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shouldTellTheEventLoopOfASignalToEnd_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    // The signal reaches the event loop as a Qt signal; the same signal once more would end the program as usual, and
    // what was there before comes back when the watcher goes.
    void shouldTellTheEventLoopOfASignalToEnd()
    {
        QFETCH(int, number);
        const sighandler_t before = currentHandler(number);
        {
            TerminationSignals watcher;
            QSignalSpy received(&watcher, &TerminationSignals::received);
            QVERIFY(::kill(::getpid(), number) == 0);
            QVERIFY(received.wait(5000));
            QCOMPARE(received.count(), 1);
            QCOMPARE(received.first().first().toInt(), number);
            QVERIFY(currentHandler(number) == SIG_DFL);
        }
        QVERIFY(currentHandler(number) == before);
    }

    // A program started under nohup keeps running when its terminal closes.
    void shouldLeaveAnIgnoredSignalIgnored()
    {
        const sighandler_t before = ::signal(SIGHUP, SIG_IGN);
        {
            TerminationSignals watcher;
            QSignalSpy received(&watcher, &TerminationSignals::received);
            QVERIFY(currentHandler(SIGHUP) == SIG_IGN);
            QVERIFY(::kill(::getpid(), SIGHUP) == 0);
            // A SIGTERM after it is told: had the SIGHUP been taken, it would be told first.
            QVERIFY(::kill(::getpid(), SIGTERM) == 0);
            QVERIFY(received.wait(5000));
            QCOMPARE(received.first().first().toInt(), SIGTERM);
        }
        QVERIFY(currentHandler(SIGHUP) == SIG_IGN);
        ::signal(SIGHUP, before);
    }
};

NVL_TEST_MAIN(TerminationSignalsTest)
#include "tst_terminationsignals.moc"
