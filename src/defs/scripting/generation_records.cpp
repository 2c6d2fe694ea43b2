/*
 * Turns the size pairs of a run record into index ranges and hands each non-empty range to the
 * finishing code of its list in the global world. The first function cuts a pair down to what the
 * list holds now, and the second asks it once per kind, in a fixed order. The ranges are plain
 * list positions, so they name the right definitions only while the lists keep their order.
 */
#include "defs/scripting/generation_records.h"

#include <algorithm>

#include "defs/creature_raw.h"
#include "defs/entity/entity_reader.h"
#include "defs/inorganic_raw.h"
#include "defs/interaction/interaction_reader.h"
#include "defs/interaction_raw.h"
#include "defs/itemdef.h"
#include "defs/material/inorganic_reader.h"
#include "defs/plant_raw.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/world_raws.h"
#include "history/language.h"
#include "world/world.h"

std::pair<size_t, size_t> generation_record_range(const raw_generation_runst &record, raw_generated_kind kind,
                                                  size_t size)
{
  // Two slots per kind, the size before and then the size after: kind 3 reads counts[6] and
  // counts[7].
  const int32_t before = record.counts[2 * kind], after = record.counts[2 * kind + 1];
  const size_t first = size_t(std::clamp<int64_t>(before, 0, int64_t(size)));
  const size_t end = size_t(std::clamp<int64_t>(after, 0, int64_t(size)));
  // The end never falls below the start. With a list of 15, a pair of 12 and 20 gives {12, 15},
  // and a pair of 5 and 3 gives {5, 5}, which callers see as empty.
  return {first, std::max(first, end)};
}

void apply_generation_count_record(const raw_generation_runst &record, bool translations_finished)
{
  world_rawsst &raws = world.raws;
  auto range = [&record](raw_generated_kind kind, size_t size) { return generation_record_range(record, kind, size); };

  if (auto [first, end] = range(RAW_GENERATED_INORGANIC, raws.inorganics.inorganics.size()); first < end) {
    finalize_inorganics(raws.inorganics, int32_t(first), int32_t(end));
    raws.inorganics.register_material_uses(int32_t(first), int32_t(end));
  }
  if (auto [first, end] = range(RAW_GENERATED_PLANT, raws.plants.plants.size()); first < end) {
    finalize_plants(int32_t(first), int32_t(end));
    raws.plants.register_material_uses(int32_t(first), int32_t(end));
  }
  if (auto [first, end] = range(RAW_GENERATED_ITEM, raws.itemdefs.all.size()); first < end)
    raws.itemdefs.finalize_range(first, end);
  if (auto [first, end] = range(RAW_GENERATED_CREATURE, raws.creatures.creatures.size()); first < end) {
    raws.creatures.finalize_creatures(int32_t(first), int32_t(end));
    raws.creatures.register_material_uses(int32_t(first), int32_t(end));
  }
  if (auto [first, end] = range(RAW_GENERATED_ENTITY, raws.entity_definitions.size()); first < end)
    finalize_entities(int32_t(first), int32_t(end));
  if (auto [first, end] = range(RAW_GENERATED_REACTION, raws.reactions.reactions.size()); first < end)
    raws.reactions.finalize_range(int32_t(first), int32_t(end));
  if (auto [first, end] = range(RAW_GENERATED_INTERACTION, raws.interactions.definitions.size()); first < end)
    finalize_interactions(raws.interactions, first, end);
  // Translations come last, so this early return skips nothing else.
  if (translations_finished) return;
  language_tablesst &tables = world.language;
  if (auto [first, end] = range(RAW_GENERATED_LANGUAGE_WORD, tables.translations.size()); first < end)
    finalize_language_tables(tables, -1, -1, -1, -1, int32_t(first), int32_t(end));
}
