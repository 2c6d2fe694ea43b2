#pragma once
// The game's heap in transparent huge pages. The simulation walks large,
// scattered records (units, figures, map blocks) every tick; on virtual
// machines a TLB miss costs a nested page walk, and with 4 KB pages nearly
// every record visit pays one. glibc only backs its heap with huge pages when
// told so by a tunable read at process start, so the entry points ask for
// that by restarting the process once with the tunable set.
//
// DV_HUGE_PAGE_HEAP=0 in the environment turns this off; so does a kernel
// with huge pages set to "never", and a run under valgrind (whose tools must
// keep following the same process).

#include <string>

// The GLIBC_TUNABLES value to restart with, or empty when the process should
// run as it is. `tunables` is the current value (null when unset), `marker`
// the value of DV_HUGE_PAGE_HEAP (null when unset), `thp_mode` the contents of
// /sys/kernel/mm/transparent_hugepage/enabled, `preload` the value of
// LD_PRELOAD (null when unset).
std::string huge_page_heap_tunables(const char *tunables, const char *marker, const std::string &thp_mode,
                                    const char *preload);

// Restarts the running program with the huge-page tunable when
// huge_page_heap_tunables asks for it. Returns when no restart is needed or
// the restart failed (the program then simply runs with the heap it has).
void use_huge_page_heap(char **argv);
