// The production tally fed by every made item: one record among 2,000
// entries, the match found at the oldest entry (the whole list searched) and
// nothing to settle, with the heap allocations of the loop counted.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "count_allocations.h"
#include "keepstead/work_switches.h"
#include "objects/production_tally.h"

namespace {

constexpr int32_t TALLY_ENTRIES = 2000;

void fill_tally()
{
  itemmade.clear();
  itemmade_subtype.clear();
  itemmade_subcat1.clear();
  itemmade_subcat2.clear();
  itemmade_number.clear();
  for (int32_t i = 0; i < TALLY_ENTRIES; ++i) record_created_item(int16_t(i % 90), -1, 0, i, false);
}

void BM_RecordCreatedItem(benchmark::State &state)
{
  fill_tally();
  const int64_t before = allocations.load();
  for (auto _ : state) record_created_item(0, -1, 0, 0, false);
  state.counters["allocations_per_call"] =
      benchmark::Counter((double)(allocations.load() - before) / (double)state.iterations());
  state.counters["entries"] = (double)itemmade.size();
}
BENCHMARK(BM_RecordCreatedItem);

}  // namespace
