#include "NvlTest.h"
#include "platform/foundation/SystemTimeZone.h"

#include <QTimeZone>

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
};

NVL_TEST_MAIN(SystemTimeZoneTest)
#include "tst_systemtimezone.moc"
