#include "NvlTest.h"
#include "platform/foundation/DateComponents.h"
#include "platform/foundation/LocalZone.h"
#include "platform/foundation/SystemTimeZone.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimeZone>

#include <atomic>
#include <optional>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

class SystemTimeZoneTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shouldLeaveATimeZoneTheUserSet()
    {
        QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Berlin"));
        SystemTimeZone::pin();
        QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Berlin"));
        QVERIFY(!SystemTimeZone::refreshIfChanged());
    }

    void shouldPinTheZoneFileWhenNoneIsSet()
    {
        qunsetenv("TZ");
        const QTimeZone before = QTimeZone::systemTimeZone();
        SystemTimeZone::pin();
        QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
        // Qt reads the pinned value as the system's zone too, not as a zone of that name.
        QCOMPARE(QTimeZone::systemTimeZone(), before);
        QVERIFY(!SystemTimeZone::refreshIfChanged()); // the file did not change
    }

    // Fetch threads convert local times; the refresh that changes TZ waits until none of them is working.
    void shouldChangeTheEnvironmentOnlyWhileNoThreadUsesIt()
    {
        QTemporaryDir dir;
        const QByteArray file = QFile::encodeName(dir.filePath(u"localtime"_qs));
        const auto write = [&file](const QByteArray &bytes) {
            QFile zone(QString::fromLocal8Bit(file));
            return zone.open(QIODevice::WriteOnly) && zone.write(bytes) == bytes.size();
        };
        QVERIFY(write("one"));
        qunsetenv("TZ");
        SystemTimeZone::pin();
        SystemTimeZone::setZoneFileForTesting(file.constData());
        QVERIFY(write("another zone"));

        // This thread holds the environment as a fetch would, while another one refreshes.
        const QByteArray before = qgetenv("TZ");
        std::optional<SystemTimeZone::EnvironmentUse> use(std::in_place);
        std::atomic<pid_t> refresher = 0;
        std::atomic<bool> refreshed = false;
        std::thread refresh([&] {
            refresher = pid_t(::syscall(SYS_gettid));
            refreshed = SystemTimeZone::refreshIfChanged();
        });
        const auto finish = qScopeGuard([&] {
            use.reset();
            refresh.join();
            SystemTimeZone::setZoneFileForTesting("/etc/localtime");
        });
        QTRY_VERIFY(refresher != 0 && isWaitingOnALock(refresher));
        QVERIFY(!refreshed);
        QCOMPARE(qgetenv("TZ"), before);
        use.reset();
        QTRY_VERIFY(refreshed);
        QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    }

    // Conversions never read TZ: a change reaches them only through a refresh, made where nothing converts.
    void shouldConvertInTheSharedZoneUntilItIsRefreshed()
    {
        qputenv("TZ", "Europe/Berlin");
        LocalZone::refresh();
        DateComponents floating;
        floating.year = 2026;
        floating.month = 7;
        floating.day = 1;
        floating.hour = 9;
        qputenv("TZ", "America/New_York");
        QCOMPARE(floating.toDateTime().toUTC().time(), QTime(7, 0));
        LocalZone::refresh();
        QCOMPARE(floating.toDateTime().toUTC().time(), QTime(13, 0));
        qputenv("TZ", "Europe/Berlin");
        LocalZone::refresh();
    }

private:
    // Whether the thread `id` of this process sleeps in the kernel's lock wait (a futex).
    static bool isWaitingOnALock(pid_t id)
    {
        QFile call(u"/proc/self/task/%1/syscall"_qs.arg(id));
        if (!call.open(QIODevice::ReadOnly))
            return false;
        bool number = false;
        return call.readAll().split(' ').value(0).trimmed().toLong(&number) == SYS_futex && number;
    }
};

NVL_TEST_MAIN(SystemTimeZoneTest)
#include "tst_systemtimezone.moc"
