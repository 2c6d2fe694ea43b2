// When the entry points restart the process for the huge-page heap, and with
// which tunables.
#include <gtest/gtest.h>

#include <string>

#include "platform/huge_page_heap.h"

namespace {

// Runs a table of start-up situations through huge_page_heap_tunables and compares the returned
// string. A non-empty result is the complete tunables value to restart with, and an empty one
// means the process carries on as it is. The bracketed word in the mode text is the setting the
// kernel has active.
const std::string MADVISE = "always [madvise] never\n";

// The null pointers stand for values that are absent, which differs from an empty string. The row
// with empty tunables must not gain a leading colon.
struct heap_case {
    const char *name;
    const char *tunables;
    const char *marker;
    std::string thp_mode;
    const char *preload;
    std::string expected;
};

TEST(HugePageHeap, RestartsOnlyWhenTheHeapCanGainAndNobodyChoseOtherwise)
{
    const heap_case cases[] = {
        {"plain start", nullptr, nullptr, MADVISE, nullptr, "glibc.malloc.hugetlb=1"},
        {"kernel always", nullptr, nullptr, "[always] madvise never\n", nullptr, "glibc.malloc.hugetlb=1"},
        {"other tunables kept", "glibc.malloc.arena_max=2", nullptr, MADVISE, nullptr,
         "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        {"empty tunables", "", nullptr, MADVISE, nullptr, "glibc.malloc.hugetlb=1"},
        {"restarted already", "glibc.malloc.hugetlb=1", "1", MADVISE, nullptr, ""},
        {"player turned it off", nullptr, "0", MADVISE, nullptr, ""},
        {"player chose a heap", "glibc.malloc.hugetlb=0", nullptr, MADVISE, nullptr, ""},
        {"kernel never", nullptr, nullptr, "always madvise [never]\n", nullptr, ""},
        {"no huge pages at all", nullptr, nullptr, "", nullptr, ""},
        {"under valgrind", nullptr, nullptr, MADVISE, "/usr/libexec/valgrind/vgpreload_core-amd64-linux.so", ""},
        {"other preload", nullptr, nullptr, MADVISE, "/usr/lib/libfoo.so", "glibc.malloc.hugetlb=1"},
    };
    // The row's name is printed on failure, since the loop reports the same line for each case.
    for (const heap_case &c : cases)
        EXPECT_EQ(huge_page_heap_tunables(c.tunables, c.marker, c.thp_mode, c.preload), c.expected) << c.name;
}

}  // namespace
