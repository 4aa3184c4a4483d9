/*
 * Pins the process environment and supplies main() macros for test executables. Each generated
 * main calls pinEnvironment first, then builds the application object, then runs the test object
 * through QTest::qExec, so Qt reads the pinned locale, hash seed and platform when it starts.
 */
#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <ctime>

namespace nvltest {

// Every test runs in the same locale, time zone and hash order, whatever the machine has.
inline void pinEnvironment()
{
    setenv("LC_ALL", "en_US.UTF-8", 1);
    setenv("LANG", "en_US.UTF-8", 1);
    unsetenv("LANGUAGE");
    setenv("TZ", "Europe/Berlin", 1);
    // tzset makes the C library reread TZ now, rather than keeping a zone it may already have
    // loaded.
    tzset();
    setenv("QT_HASH_SEED", "0", 1);
    unsetenv("NUVOLET_SYSTEM_VERSION");
    // A platform chosen by the caller is kept; otherwise offscreen lets GUI tests run without a
    // display.
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

} // namespace nvltest

#define NVL_TEST_MAIN_WITH(AppType, TestClass)                                                                    \
    int main(int argc, char **argv)                                                                               \
    {                                                                                                             \
        nvltest::pinEnvironment();                                                                                \
        AppType app(argc, argv);                                                                                  \
        TestClass testObject;                                                                                     \
        return QTest::qExec(&testObject, argc, argv);                                                             \
    }

#define NVL_TEST_MAIN(TestClass) NVL_TEST_MAIN_WITH(QCoreApplication, TestClass)
// Use this variant for tests that need QGuiApplication instead of QCoreApplication.
#define NVL_TEST_GUI_MAIN(TestClass) NVL_TEST_MAIN_WITH(QGuiApplication, TestClass)
