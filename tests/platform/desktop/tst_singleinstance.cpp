/*
 * Tests the single-instance lock, a socket named after the instance in XDG_RUNTIME_DIR. The first
 * claim becomes Primary and listens; a later claim hands over and returns AlreadyRunning, while
 * isRunning only asks. The primary answers through the main thread's event loop, so later starts
 * run on a worker thread while this thread keeps processing events. The tests also cover the
 * one-line answer, a stale socket left by a dead process, and a runtime folder that others can
 * write.
 */
#include "NvlTest.h"
#include "platform/desktop/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {
const QString kName = u"org.nuvolet.Test"_qs;

// A later start runs in another process; here another thread stands in for it, so the first can answer.
template <typename Work>
auto fromAnotherStart(Work work)
{
    // done is atomic because the worker sets it while the main thread polls it; result is read
    // only after join, so it needs no guard.
    std::atomic<bool> done = false;
    // The return type of work must be default-constructible, since result exists before the worker
    // assigns it.
    decltype(work()) result{};
    std::thread thread([&] {
        result = work();
        done = true;
    });
    // Events are pumped here so the instance owned by this thread can accept and answer the
    // worker; blocking in join alone would stop it from answering.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    thread.join();
    return result;
}
} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Each test gets a fresh folder so no socket survives from the last one; it is made
        // owner-only because claim refuses a folder open to others.
        m_runtime = std::make_unique<QTemporaryDir>();
        QFile::setPermissions(m_runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // SingleInstance places its socket under this variable, so setting it puts every test's
        // socket in the temporary folder.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    }

    void shouldHandOverToFirstInstance()
    {
        SingleInstance first(kName);
        QSignalSpy told(&first, &SingleInstance::anotherInstanceStarted);
        QCOMPARE(first.claim(), SingleInstance::Claim::Primary);
        // The socket file must carry no read or write bits for group or others.
        QCOMPARE(QFile::permissions(m_runtime->filePath(kName + u".socket"_qs))
                     & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
                 QFile::Permissions());

        QVERIFY(fromAnotherStart([] { return SingleInstance::isRunning(kName); }));
        QCOMPARE(told.count(), 0); // the launcher's question tells the first instance nothing

        const auto second = fromAnotherStart([] { return SingleInstance(kName).claim(); });
        QCOMPARE(second, SingleInstance::Claim::AlreadyRunning);
        // QTRY because the signal comes only once the primary handles the connection in its event
        // loop.
        QTRY_COMPARE(told.count(), 1);
    }

    // What the running instance tells comes to the later start as one line, besides the hand-over; one that tells
    // nothing (as an older copy) gives nothing. The launcher's question is answered all the same.
    void shouldPassOnWhatTheRunningInstanceTells_data()
    {
        // Only the text up to the first newline is passed on, and a 20000-byte answer must arrive
        // whole.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("told");
        QTest::newRow("one line") << QByteArray("{\"store\":\"/home/ann/reminders\"}")
                                  << QByteArray("{\"store\":\"/home/ann/reminders\"}");
        QTest::newRow("cut at a newline") << QByteArray("first\nsecond\n") << QByteArray("first");
        QTest::newRow("nothing told") << QByteArray() << QByteArray();
        QTest::newRow("long") << QByteArray(20000, 'x') << QByteArray(20000, 'x');
    }
    void shouldPassOnWhatTheRunningInstanceTells()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, told);
        SingleInstance first(kName);
        QSignalSpy started(&first, &SingleInstance::anotherInstanceStarted);
        QCOMPARE(first.claim(), SingleInstance::Claim::Primary);
        first.setAnswer(answer);

        // Asking first shows isRunning still works after setAnswer, whatever the answer is.
        QVERIFY(fromAnotherStart([] { return SingleInstance::isRunning(kName); }));
        const QByteArray heard = fromAnotherStart([] {
            SingleInstance later(kName);
            return later.claim() == SingleInstance::Claim::AlreadyRunning ? later.runningAnswer()
                                                                          : QByteArray("not handed over");
        });
        QCOMPARE(heard, told);
        QTRY_COMPARE(started.count(), 1);
    }

    void shouldTakeOverSocketLeftByCrashedInstance()
    {
        // A socket file nobody listens on any more.
        const QByteArray path = QFile::encodeName(m_runtime->filePath(kName + u".socket"_qs));
        // The socket is bound but never listened on, then closed, which leaves a file that refuses
        // connections.
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copying at most size-1 bytes into the zero-initialised address keeps sun_path
        // terminated.
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        QCOMPARE(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        close(fd);

        // No listener means not running, and claim must take over the stale file and become
        // Primary.
        QVERIFY(!SingleInstance::isRunning(kName));
        SingleInstance instance(kName);
        QCOMPARE(instance.claim(), SingleInstance::Claim::Primary);
    }

    void shouldRefuseFolderOpenToOthers()
    {
        // Giving others rights on the folder makes claim fail with an error naming the folder, and
        // no socket is left to find.
        QFile::setPermissions(m_runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                     | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
        SingleInstance instance(kName);
        QCOMPARE(instance.claim(), SingleInstance::Claim::Failed);
        QVERIFY(instance.errorString().contains(m_runtime->path()));
        QVERIFY(!SingleInstance::isRunning(kName));
    }

private:
    std::unique_ptr<QTemporaryDir> m_runtime;
};

// Plain test main, as no widget is created.
NVL_TEST_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
