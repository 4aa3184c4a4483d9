/*
 * Gives the version a test set, else the one read once from the environment.
 */
#include "SystemVersion.h"

#include <QtGlobal>

namespace {
int overridden = 0;

int fromEnvironment()
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("NUVOLET_SYSTEM_VERSION", &ok);
    // Unset, non-numeric or unlisted values give the newest: "14" gives 14, "16" gives 26.
    switch (ok ? value : 0) {
    case 12: case 13: case 14: case 15: case 26:
        return value;
    default:
        return SystemVersion::newest;
    }
}
} // namespace

int SystemVersion::current()
{
    if (overridden != 0)
        return overridden;
    // Read once per process; later changes to the variable are not seen.
    static const int environmentVersion = fromEnvironment();
    return environmentVersion;
}

void SystemVersion::setForTesting(int major)
{
    overridden = major;
}
