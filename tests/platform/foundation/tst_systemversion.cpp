/*
 * Tests SystemVersion: current gives 26 unless setForTesting overrides it, isAtLeast compares
 * against the value that was set, and setting 0 restores the default.
 */
#include "NvlTest.h"
#include "platform/foundation/SystemVersion.h"

class SystemVersionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shouldDefaultToTheNewestAndObeyTheTestSetter()
    {
        QCOMPARE(SystemVersion::current(), 26);
        SystemVersion::setForTesting(13);
        QVERIFY(SystemVersion::isAtLeast(13));
        QVERIFY(!SystemVersion::isAtLeast(14));
        SystemVersion::setForTesting(0);
        QCOMPARE(SystemVersion::current(), 26);
    }
};

NVL_TEST_MAIN(SystemVersionTest)
#include "tst_systemversion.moc"
