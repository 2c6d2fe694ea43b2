// Title words of the references to places: a site by its type and form, a
// site's structure by its kind, a region by its nature and type, an
// underground layer by its depth; each one drawn in place of the place's
// name two times in three.

#include <string>

#include "core/id_vector.h"
#include "core/random.h"
#include "history/abstract_building.h"
#include "history/name.h"
#include "history/world_site.h"
#include "objects/general_ref.h"
#include "objects/title_composer.h"
#include "objects/title_draws.h"
#include "world/map_access.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Site flag 3: the larger form of the mountain and town kinds.
constexpr uint32_t SITE_FLAG_LARGER_FORM = 0x8;

// The word for a site when its name was not drawn. An empty result is passed on by the caller as
// it is, so a new type needs a case here or takes the general word at the end.
std::string site_word(const world_sitest &site)
{
  // Only types 1 and 5 look at this flag; the other types give the same words with or without it.
  const bool larger = site.flags & SITE_FLAG_LARGER_FORM;
  switch (site.type) {
    case 0: case 3: { static const char *const W[] = {"the Mountain Halls", "the Vudizurododu"}; return title_pick(W); }
    case 1:
      if (larger) { static const char *const W[] = {"the Keepstead", "the Dark Keepstead"}; return title_pick(W); }
      else { static const char *const W[] = {"the Pits", "the Trenches", "the Gutter"}; return title_pick(W); }
    case 2: {
      static const char *const W[] = {"the Cave", "the Pit", "the Dark", "the Darkness", "the Hole", "the Cavern"};
      return title_pick(W);
    }
    case 4: { static const char *const W[] = {"the Tree", "the Trees", "the Forest", "the Forest Retreat"}; return title_pick(W); }
    case 5:
      if (larger) { static const char *const W[] = {"the City", "the Town", "the Market"}; return title_pick(W); }
      else { static const char *const W[] = {"the Farm", "the Village", "the Hamlet"}; return title_pick(W); }
    // Lairs, fortresses and monuments are told apart by the kinds their
    // realized layout records; a site without one has no word.
    case 7: case 8: case 10: return {};
    case 9: return "the Camp";
    // Type 6 and any number above 10 or below 0 end here, whereas 7, 8 and 10 give no word at all.
    default: return "the Place";
  }
}

// Dungeons take their word from a subtype and the other kinds from a table indexed by kind number,
// so the order of the table is fixed by those numbers.
std::string structure_word(const abstract_buildingst &structure)
{
  // The null at index 6 marks a kind without a word. The last line tests for it, because a
  // std::string must not be built from a null pointer.
  static const char *const BY_KIND[14] = {"the Mead Hall", "the Keep",    "the Temple",  "the Tower", "the Market",
                                          "the Tomb",      nullptr,       "the Spire",   "the Tavern", "the Library",
                                          "the Counting House", "the Guildhall", "the Tower", "the Hospital"};
  const int32_t kind = structure.get_type();
  // Handled before the table, since the kind number alone cannot tell the three dungeon words
  // apart.
  if (kind == ABSTRACT_BUILDING_DUNGEON) {
    static const char *const DUNGEONS[3] = {"the Dungeon", "the Sewers", "the Catacombs"};
    const auto *dungeon = dynamic_cast<const abstract_building_dungeonst *>(&structure);
    // A structure that does not cast to a dungeon gets -1, which fails the range test and gives an
    // empty word. Subtype 1 gives "the Sewers"; subtype 3 gives nothing.
    const int16_t subtype = dungeon ? dungeon->dungeon_type : -1;
    return subtype >= 0 && subtype < 3 ? DUNGEONS[subtype] : std::string();
  }
  return kind >= 0 && kind < 14 && BY_KIND[kind] ? BY_KIND[kind] : std::string();
}

// Types 0 to 9 have words; any other number gives an empty string.
std::string region_type_word(int16_t type)
{
  switch (type) {
    case 0: { static const char *const W[] = {"the Wetland", "the Marsh", "the Swamp", "the Bog", "the Mire", "the Murk"}; return title_pick(W); }
    case 1: { static const char *const W[] = {"the Desert", "the Sand", "the Rocks"}; return title_pick(W); }
    case 2: { static const char *const W[] = {"the Forest", "the Trees", "the Canopy", "the Undergrowth"}; return title_pick(W); }
    case 3: { static const char *const W[] = {"the Mountains", "the Peaks", "the Mountain"}; return title_pick(W); }
    case 4: { static const char *const W[] = {"the Ocean", "the Waves", "the Deep", "the Sea"}; return title_pick(W); }
    case 5: { static const char *const W[] = {"the Lake", "the Waters"}; return title_pick(W); }
    case 6: { static const char *const W[] = {"the Glacier", "the Ice"}; return title_pick(W); }
    case 7: { static const char *const W[] = {"the Tundra", "the Frozen Wastes"}; return title_pick(W); }
    case 8: { static const char *const W[] = {"the Grassland", "the Plains", "the Savanna", "the Shrubland"}; return title_pick(W); }
    case 9: return "the Hills";
    default: return {};
  }
}

// Types 0 to 2 have words, from the caverns down to the underworld; any other number gives an
// empty string.
std::string layer_word(int16_t type)
{
  switch (type) {
    case 0: { static const char *const W[] = {"the Depths", "the Underground", "the Darkness", "the Caverns"}; return title_pick(W); }
    case 1: { static const char *const W[] = {"the Fire", "the Flames", "the Magma", "the Fiery Depths"}; return title_pick(W); }
    case 2: { static const char *const W[] = {"the Underworld", "Hell"}; return title_pick(W); }
    default: return {};
  }
}

}  // namespace

// Without world data or a matching site the title stays empty.
void general_ref_sitest::get_title_words(int32_t form, std::string &out)
{
  out.clear();
  const world_sitest *site = world.world_data ? world.world_data->find_site(site_id) : nullptr;
  if (!site) return;
  std::string word;
  // The draw fills the word when it succeeds, so the type word is worked out, and its random pick
  // made, only when the draw fails.
  if (!title_name_draw(&site->name, word)) word = site_word(*site);
  compose_title_from_word(out, form, word);
}

// Needs both ids to resolve: the structure is looked up in the list of its own site, so the site
// has to be found first.
void general_ref_abstract_buildingst::get_title_words(int32_t form, std::string &out)
{
  out.clear();
  const world_sitest *site = world.world_data ? world.world_data->find_site(site_id) : nullptr;
  const abstract_buildingst *structure = site ? get_from_global_id_vector(abstract_building_id, site->buildings) : nullptr;
  if (!structure) return;
  std::string word;
  if (!title_name_draw(structure->get_name(), word)) word = structure_word(*structure);
  compose_title_from_word(out, form, word);
}

// Tries the name, then evil, then good, then the region's type or a general word. The static
// tables hold only literals and are shared by all calls.
void general_ref_subregionst::get_title_words(int32_t form, std::string &out)
{
  out.clear();
  const world_regionst *region = find_world_region_by_id(world.world_data, region_id);
  if (!region) return;
  static const char *const EVIL[] = {"Evil", "the Darkness", "the Horror"};
  static const char *const GOOD[] = {"Goodness", "Peace", "the Joy"};
  static const char *const WORLD[] = {"the World", "the Region", "the Universe"};
  std::string word;
  // Nothing to do in this branch, since the draw has already put the name into the word. Evil is
  // tried before good, so a region with both marks can take a good word only after its evil draw
  // has failed. The draws are skipped for a region without the mark.
  if (title_name_draw(&region->name, word)) {
  } else if (region->is_evil && title_one_in_three()) {
    word = title_pick(EVIL);
  } else if (region->is_good && title_one_in_three()) {
    word = title_pick(GOOD);
  } else if (random_draw() >= 214748365u) {
    // Reached nine times in ten once the draws above have failed, as 214748365 is a tenth of the
    // range of a draw.
    word = region_type_word(region->type);
  } else {
    // The remaining one time in ten takes a word that does not depend on the region's type.
    word = title_pick(WORLD);
  }
  compose_title_from_word(out, form, word);
}

// Layers are looked up by id in the world data's underground list. A world without data or an id
// that is not found leaves the title empty.
void general_ref_feature_layerst::get_title_words(int32_t form, std::string &out)
{
  out.clear();
  const world_underground_regionst *layer =
      world.world_data ? get_from_global_id_vector(layer_id, world.world_data->underground_regions) : nullptr;
  if (!layer) return;
  std::string word;
  // The layer's type is consulted only when its name was not drawn.
  if (!title_name_draw(&layer->name, word)) word = layer_word(layer->type);
  compose_title_from_word(out, form, word);
}
