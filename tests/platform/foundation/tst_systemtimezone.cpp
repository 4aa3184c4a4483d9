#include "NvlTest.h"
#include "platform/foundation/DateComponents.h"
#include "platform/foundation/LocalZone.h"
#include "platform/foundation/SystemTimeZone.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <atomic>
#include <chrono>
#include <thread>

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

        std::atomic<bool> holding = false;
        std::atomic<bool> released = false;
        std::thread fetch([&] {
            const SystemTimeZone::EnvironmentUse use;
            holding = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            released = true;
        });
        while (!holding)
            std::this_thread::yield();
        QVERIFY(SystemTimeZone::refreshIfChanged());
        const bool waited = released;
        fetch.join();
        SystemTimeZone::setZoneFileForTesting("/etc/localtime");
        QVERIFY(waited);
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
};

NVL_TEST_MAIN(SystemTimeZoneTest)
#include "tst_systemtimezone.moc"
