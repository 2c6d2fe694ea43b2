#include "worldgen/world_names.h"

#include "defs/name_vocab.h"
#include "history/language.h"
#include "history/name.h"
#include "world/world.h"

namespace {

// The naming contexts of the language tables the generator draws from.
constexpr int32_t CONTEXT_WORLD = 13;
constexpr int32_t CONTEXT_PEAK = 36;
constexpr int32_t CONTEXT_RIVER = 37;
constexpr int32_t CONTEXT_VOLCANO = 38;
constexpr int32_t CONTEXT_ISLE = 39;
constexpr int32_t CONTEXT_ISLAND = 40;
constexpr int32_t CONTEXT_CONTINENT = 41;
// The region contexts by region type (swamp, desert, forest, mountains,
// ocean, lake, glacier, tundra, grassland, hills); the contexts list the lake
// words before the ocean words.
constexpr int32_t CONTEXT_OF_REGION_TYPE[10] = {3, 4, 5, 6, 8, 7, 9, 10, 11, 12};

void name_from_context(namest &name, int16_t type, int32_t context)
{
  const language_tablesst &tables = world.language;
  if (tables.words.empty()) {
    namest_clear(name);
    return;
  }
  make_name_from_word_set(tables, name, -1, type, context);
}

}  // namespace

void name_generated_world(namest &name) { name_from_context(name, NAME_TYPE_REGION, CONTEXT_WORLD); }

void name_generated_region(namest &name, int32_t region_type)
{
  if (region_type < 0 || region_type >= 10) {
    namest_clear(name);
    return;
  }
  name_from_context(name, NAME_TYPE_SUBREGION, CONTEXT_OF_REGION_TYPE[region_type]);
}

void name_generated_landmass(namest &name, int32_t area)
{
  name_from_context(name, NAME_TYPE_SUBREGION,
                    area < 6 ? CONTEXT_ISLE : area < 100 ? CONTEXT_ISLAND : CONTEXT_CONTINENT);
}

void name_generated_river(namest &name) { name_from_context(name, NAME_TYPE_RIVER, CONTEXT_RIVER); }

void name_generated_peak(namest &name, bool volcano)
{
  name_from_context(name, NAME_TYPE_PEAK, volcano ? CONTEXT_VOLCANO : CONTEXT_PEAK);
}
