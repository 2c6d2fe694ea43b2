#include "platform/huge_page_heap.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

constexpr const char *TUNABLE = "glibc.malloc.hugetlb";
constexpr const char *MARKER = "DV_HUGE_PAGE_HEAP";

std::string read_thp_mode()
{
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::string huge_page_heap_tunables(const char *tunables, const char *marker, const std::string &thp_mode,
                                    const char *preload)
{
    // A set marker means either that this process is the restarted one or
    // that the player asked for the plain heap: restart in neither case.
    if (marker) return {};
    // The kernel marks the active mode in brackets; "never" would make the
    // restart pure cost, and an unreadable file means no huge pages at all.
    if (thp_mode.find("[always]") == std::string::npos && thp_mode.find("[madvise]") == std::string::npos) return {};
    // Valgrind's tools do not follow an exec unless asked, so a restart would
    // leave them measuring nothing.
    if (preload && std::strstr(preload, "vgpreload")) return {};
    std::string value = tunables ? tunables : "";
    // Whoever set the tunable already chose the heap they want.
    if (value.find(TUNABLE) != std::string::npos) return {};
    if (!value.empty()) value += ':';
    value += TUNABLE;
    value += "=1";
    return value;
}

void use_huge_page_heap(char **argv)
{
    const std::string value =
        huge_page_heap_tunables(std::getenv("GLIBC_TUNABLES"), std::getenv(MARKER), read_thp_mode(), std::getenv("LD_PRELOAD"));
    if (value.empty()) return;
    if (setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0 || setenv(MARKER, "1", 1) != 0) return;
    execv("/proc/self/exe", argv);
    // Still here: the restart failed. Run on with the ordinary heap; the
    // marker stays so that nothing started from here tries again.
    std::fprintf(stderr, "Could not restart with the huge-page heap: %s\n", std::strerror(errno));
}
