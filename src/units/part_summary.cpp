/*
 * Keeps one heap-allocated entry per part in a list sorted by part, which both the search and the
 * insertion rely on; the list owns the entries and frees them with the summary.
 */
#include "units/part_summary.h"

#include "core/id_vector.h"

namespace {

struct part_key {
  int32_t operator()(const part_summary_entryst *entry) const { return entry->part; }
};

}  // namespace

part_summaryst::~part_summaryst() { clear_owned_pointer_list(entries); }

void part_summaryst::add_entry(int32_t part, int32_t value, int32_t weight, int32_t extra)
{
  if (weight <= 0 || part == -1) return;
  const int32_t at = id_vector_search(entries, part, part_key());
  part_summary_entryst *entry = at >= 0 ? entries[(size_t)at] : nullptr;
  if (!entry) {
    // The count starts at 0 because the increment at the end also counts the first observation.
    entry = new part_summary_entryst{part, value, weight, extra, 0};
    id_vector_insert(entry, entries, part_key());
  } else if (weight > entry->weight) {
    // On equal weights the earlier observation stays: weights 5, 5 and 8 leave the third one's
    // value and a count of 3.
    entry->value = value;
    entry->weight = weight;
    entry->extra = extra;
  }
  ++entry->count;
}

const part_summary_entryst *part_summaryst::find(int32_t part) const
{
  const int32_t at = id_vector_search(entries, part, part_key());
  return at >= 0 ? entries[(size_t)at] : nullptr;
}
