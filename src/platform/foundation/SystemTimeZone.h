#pragma once

// With TZ unset the C library checks the zone file on every conversion of a local time, which made each keystroke
// and each reload pay for a file lookup. The program pins the zone file instead (TZ=":/etc/localtime", which both
// the C library and Qt read as "the system's zone") and looks for a change of that file once a minute.
namespace SystemTimeZone {

// Posted on the default centre when the system's zone changed while the program runs.
inline constexpr const char *changedNotificationName = "systemTimeZoneDidChange";

// Pins the zone when TZ is unset; a TZ the user set is left alone. Call before any thread starts.
void pin();
// When pinned and the zone file changed since, makes the C library and LocalZone read it again. Returns whether it
// did. The C library reads a file only when TZ changes, so this changes TZ, and waits until no EnvironmentUse is
// held first: no thread sees the environment change under it.
bool refreshIfChanged();
// Watches another file in place of the system's zone file (the C library still reads the system's).
void setZoneFileForTesting(const char *path);

// Held by a thread other than the main one while it may read the environment, directly or through a conversion of
// local time (a fetch of the store); a refresh waits until every one is released. Not reentrant.
class EnvironmentUse
{
public:
    EnvironmentUse();
    ~EnvironmentUse();
    EnvironmentUse(const EnvironmentUse &) = delete;
    EnvironmentUse &operator=(const EnvironmentUse &) = delete;
};

} // namespace SystemTimeZone
