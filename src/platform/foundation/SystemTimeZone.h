#pragma once

// With TZ unset the C library checks the zone file on every conversion of a local time, which made each keystroke
// and each reload pay for a file lookup. The program pins the zone file instead (TZ=":/etc/localtime", which both
// the C library and Qt read as "the system's zone") and looks for a change of that file once a minute.
namespace SystemTimeZone {

// Posted on the default centre when the system's zone changed while the program runs.
inline constexpr const char *changedNotificationName = "systemTimeZoneDidChange";

// Pins the zone when TZ is unset; a TZ the user set is left alone.
void pin();
// When pinned and the zone file changed since, makes the C library read it again. Returns whether it did.
bool refreshIfChanged();

} // namespace SystemTimeZone
