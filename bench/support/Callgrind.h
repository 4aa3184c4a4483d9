#pragma once

// Under valgrind --tool=callgrind a benchmark dumps the instruction counts of each measured step on its own: they
// repeat where wall times on a busy machine do not. valgrind's header is used where the machine has one (the install
// script does not bring it); without it the same calls do nothing, and the code compiles alike either way, warnings
// included. NVL_BENCH_WITHOUT_VALGRIND builds the second form where the header is present.
#if __has_include(<valgrind/callgrind.h>) && !defined(NVL_BENCH_WITHOUT_VALGRIND)
#include <valgrind/callgrind.h>

namespace bench {
inline bool runningOnValgrind() { return RUNNING_ON_VALGRIND != 0; }
inline void callgrindZeroStats() { CALLGRIND_ZERO_STATS; }
inline void callgrindDumpStatsAt(const char *label) { CALLGRIND_DUMP_STATS_AT(label); }
} // namespace bench
#else
namespace bench {
inline bool runningOnValgrind() { return false; }
inline void callgrindZeroStats() {}
inline void callgrindDumpStatsAt(const char *) {}
} // namespace bench
#endif
