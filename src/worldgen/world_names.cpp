/*
 * Draws names for generated places from the language tables and keeps them from repeating one
 * another. The caller collects the texts in use with names_in_use and passes that set to the
 * naming functions, which add each name they keep, so one set has to serve a whole run of namings.
 * Region, landmass, river and peak names all go through name_from_context to name_untaken, which
 * draws again while the text is taken. The world's own name takes the same path without a set, so
 * it is drawn once and not compared.
 */
#include "worldgen/world_names.h"

#include "defs/name_vocab.h"
#include "history/entity.h"
#include "history/language.h"
#include "history/name.h"
#include "history/world_site.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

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
// The entity type whose names are place names: civilisations.
constexpr int16_t PLACE_NAMED_ENTITY_TYPE = 0;
// Draws of one place name before a repeated text is accepted.
constexpr int32_t NAME_DRAWS = 50;

// Names are compared by this translated text, so two names built differently but reading the same
// count as a repeat. A name without has_name gives an empty text.
std::string text_of(const namest &name)
{
  std::string text;
  if (name.has_name) name.get_translated_name(text, true, false);
  return text;
}

// A null taken means a single draw with no comparison and nothing filed.
void name_from_context(namest &name, int16_t type, int32_t context, place_name_texts *taken)
{
  const language_tablesst &tables = world.language;
  // Tested before the first draw, so that missing words leave the generator where it was.
  if (tables.words.empty()) {
    namest_clear(name);
    return;
  }
  auto draw = [&](namest &drawn) { make_name_from_word_set(tables, drawn, -1, type, context); };
  if (taken) name_untaken(name, *taken, draw);
  else draw(name);
}

}  // namespace

place_name_texts names_in_use(const world_datast &data)
{
  place_name_texts texts;
  auto note = [&](const namest &name) {
    if (name.has_name) texts.insert(text_of(name));
  };
  note(data.name);
  for (const world_regionst *region : data.regions) note(region->name);
  for (const landmassst *land : data.landmasses) note(land->name);
  for (const world_riverst *river : data.rivers) note(river->name);
  for (const mountain_peakst *peak : data.mountain_peaks) note(peak->name);
  for (const world_sitest *site : data.sites) note(site->name);
  // The places come from the data passed in, but the entities come from the global world, whose
  // list may hold null entries.
  for (const historical_entityst *entity : world.entities)
    if (entity && entity->type == PLACE_NAMED_ENTITY_TYPE) note(entity->name);
  return texts;
}

// Only the last draw survives: each draw writes over the name before it. If all 50 draws are
// taken, the fiftieth stays although it repeats a text.
void name_untaken(namest &name, place_name_texts &taken, const std::function<void(namest &)> &draw)
{
  for (int32_t tries = 0; tries < NAME_DRAWS; ++tries) {
    draw(name);
    // A draw that leaves no name also ends the loop, since there is no text to compare.
    if (!name.has_name || !taken.count(text_of(name))) break;
  }
  if (name.has_name) taken.insert(text_of(name));
}

void name_generated_world(namest &name) { name_from_context(name, NAME_TYPE_REGION, CONTEXT_WORLD, nullptr); }

void name_generated_region(namest &name, int32_t region_type, place_name_texts &taken)
{
  // The type indexes a table of ten contexts, so any other value empties the name instead.
  if (region_type < 0 || region_type >= 10) {
    namest_clear(name);
    return;
  }
  name_from_context(name, NAME_TYPE_SUBREGION, CONTEXT_OF_REGION_TYPE[region_type], &taken);
}

void name_generated_landmass(namest &name, int32_t area, place_name_texts &taken)
{
  // An area of 5 is an isle, 6 to 99 an island, and 100 or more a continent.
  name_from_context(name, NAME_TYPE_SUBREGION,
                    area < 6 ? CONTEXT_ISLE : area < 100 ? CONTEXT_ISLAND : CONTEXT_CONTINENT, &taken);
}

void name_generated_river(namest &name, place_name_texts &taken)
{
  name_from_context(name, NAME_TYPE_RIVER, CONTEXT_RIVER, &taken);
}

void name_generated_peak(namest &name, bool volcano, place_name_texts &taken)
{
  name_from_context(name, NAME_TYPE_PEAK, volcano ? CONTEXT_VOLCANO : CONTEXT_PEAK, &taken);
}
