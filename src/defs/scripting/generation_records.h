#pragma once
// The records of object generation runs (raw_generation_runst, one per run:
// the sizes of the eight counted lists before the scripts' `generate` and
// after the instrument generator) and the finishing of what a run added. The
// generation driver applies a record right after its run; the loading of a
// saved world applies the save's records, in order, to the generated
// definitions it read back from their text.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "persist/records/raw_characterisation.h"

// Finishes, kind by kind (inorganics, plants, item definitions, creatures,
// entity definitions, reactions, interactions, language translations), the
// definitions of each range [before, after) of the record: the kind's
// finaliser, and for the kinds with materials their material references and
// use-list entries. An empty range does nothing; a range is clipped to its
// list. `translations_finished`: the reader of the generated language text
// has finished the new translations already (the load path), so they are not
// finished twice.
void apply_generation_count_record(const raw_generation_runst &record, bool translations_finished = false);

// The record's range of one kind, clipped to [0, size].
std::pair<size_t, size_t> generation_record_range(const raw_generation_runst &record, raw_generated_kind kind,
                                                  size_t size);
