#pragma once

// The platform generation the program behaves as. Every branch of behaviour that depends on it asks here,
// so each stays reachable: NUVOLET_SYSTEM_VERSION (12, 13, 14, 15 or 26) or a test chooses another.
class SystemVersion
{
public:
    static constexpr int newest = 26;

    static int current();
    static bool isAtLeast(int major) { return current() >= major; }

    // Overrides the version (tests); 0 returns to the environment's choice.
    static void setForTesting(int major);
};
