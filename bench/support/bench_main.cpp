// The benchmark programs' entry: the same heap as the game's (see
// platform/huge_page_heap.h), so that their figures are the game's.
#include <benchmark/benchmark.h>

#include "platform/huge_page_heap.h"

int main(int argc, char **argv)
{
    use_huge_page_heap(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
