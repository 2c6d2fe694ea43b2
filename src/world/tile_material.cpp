/*
 * Works out which material a map tile is made of, and puts materials and cut gems into words. The
 * tile type picks the source: a construction record, the block's frozen liquid or mineral events,
 * the region's lava stone, a map feature, or the geology layer, which is exchanged when it does
 * not suit the type. The type and index found this way are what the naming functions decode. Names
 * of gem shapes build on gem names, and those fall back on the class word.
 */
#include "world/tile_material.h"

#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/material_vocab.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/identity.h"
#include "history/world_history.h"
#include "world/block_square_events.h"
#include "world/constructions.h"
#include "world/item_materials.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/tile_environment.h"
#include "world/tiletype.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

// The matter state a tile type shows its material in.
int16_t tile_matter_state(uint16_t t)
{
  if ((t >= 39 && t <= 41) || t == 237 || t == 257 || (t >= 261 && t <= 263) || (t >= 348 && t <= 355))
    return MATERIAL_STATE_POWDER;
  if (t == 259 || t == TILETYPE_LAVA_FLOW) return MATERIAL_STATE_LIQUID;
  return MATERIAL_STATE_SOLID;
}

const world_geo_biomest *geology_of_square(const worldst &world, int16_t x, int16_t y)
{
  int16_t sx, sy;
  plain_region_square(world, sx, sy, x, y);
  return world_get_geo_biome_at(world.world_data, sx, sy);
}

// The first layer (from the top, or from the bottom when `from_bottom`) whose
// inorganic is soil (or is not, with `want_soil` false); -1 when none.
int32_t geology_layer(const worldst &world, const world_geo_biomest *geo, bool want_soil, bool from_bottom)
{
  if (!geo) return -1;
  const size_t n = geo->layers.size();
  for (size_t k = 0; k < n; ++k) {
    const world_geo_layerst *layer = geo->layers[from_bottom ? n - 1 - k : k];
    const bool valid = layer->material >= 0 && (size_t)layer->material < world.raws.inorganics.inorganics.size();
    // A layer whose material is no valid index counts as not soil, so a search for stone stops at
    // it. When that material is -1, the caller reads the answer as nothing found.
    if (want_soil ? valid && inorganic_is_soil(world, layer->material) : !inorganic_is_soil(world, layer->material))
      return layer->material;
  }
  return -1;
}

bool material_has(worldst &world, int16_t type, int32_t index, int32_t flag)
{
  const materialst *m = decode_material(world, type, index);
  return m && m->flags.is_set(flag);
}

// Null for anything but the three glass types, so callers also use it as their test for glass. The
// words end in a space so that a noun can follow directly.
const char *glass_words(int16_t type)
{
  switch (type) {
    case 3: return "green glass ";
    case 4: return "clear glass ";
    case 5: return "crystal glass ";
    default: return nullptr;
  }
}

}  // namespace

bool inorganic_is_soil(const worldst &world, int32_t index)
{
  const auto &list = world.raws.inorganics.inorganics;
  return index >= 0 && (size_t)index < list.size() && list[(size_t)index] &&
         list[(size_t)index]->flags.is_set(INORGANIC_SOIL);
}

block_square_event_frozen_liquidst *find_frozen_liquid_at(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *b = world.get_map_block(x, y, z);
  return b ? b->find_frozen_liquid() : nullptr;
}

block_square_event_mineralst *find_mineral_vein_at(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *b = world.get_map_block(x, y, z);
  return b ? b->find_mineral_at(x & 15, y & 15) : nullptr;
}

block_square_event_grassst *find_grass_at(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *b = world.get_map_block(x, y, z);
  return b ? b->find_grass_at(x & 15, y & 15) : nullptr;
}

int32_t get_region_lava_stone(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (!world.world_data) return -1;
  int16_t sx, sy;
  get_region_square_of_tile(world, sx, sy, x, y, z);
  for (const region_detailsst *details : world.world_data->region_details)
    if (details->pos_x == sx && details->pos_y == sy) return details->lava_stone;
  return -1;
}

void get_tile_material(worldst &world, int16_t x, int16_t y, int16_t z, int16_t &item_type, int16_t &item_subtype,
                       int16_t &mat_type, int32_t &mat_index, int16_t &mat_state)
{
  const uint16_t t = world.get_tiletype(x, y, z);
  mat_state = tile_matter_state(t);
  // A construction answers with the item it was built of and skips everything below. When the type
  // says construction but no record is found, the tile is worked out like a natural one.
  if (tiletype_is_construction(t)) {
    if (const constructionst *c = get_construction(world, x, y, z)) {
      item_type = c->item_type;
      item_subtype = c->item_subtype;
      mat_type = (int16_t)c->mat_type;
      mat_index = c->mat_index;
      return;
    }
  }
  // Defaults for the natural cases. The branches below overwrite only what differs, so those that
  // set mat_index alone rely on the inorganic type given here.
  item_type = ITEM_TYPE_BOULDER;
  item_subtype = -1;
  mat_type = MATERIAL_TYPE_INORGANIC;
  if (tiletype_is_ice(t)) {
    // Only the kind's lowest bit tells magma from water.
    const block_square_event_frozen_liquidst *frozen = find_frozen_liquid_at(world, x, y, z);
    if (frozen && (frozen->liquid_kind[x & 15][y & 15] & 1)) {
      mat_index = get_region_lava_stone(world, x, y, z);
    } else {
      mat_type = MATERIAL_TYPE_WATER;
      mat_index = -1;
    }
  } else if (is_tiletype_family_b(t)) {
    mat_index = get_region_lava_stone(world, x, y, z);
  } else if (is_tiletype_family_c(t)) {
    // The stone of a cavern, tube or pit is the map feature's own.
    mat_type = -1;
    // Both parts are reset, so a tile without a feature ends with no material at all instead of an
    // inorganic with an unset index.
    mat_index = -1;
    if (const feature_initst *feature = find_feature_at(world, x, y, z)) feature->get_material(mat_type, mat_index);
  } else if (is_tiletype_family_d(t)) {
    const block_square_event_mineralst *vein = find_mineral_vein_at(world, x, y, z);
    mat_index = vein ? vein->inorganic : map_get_layer_material(world, x, y, z);
  } else {
    const int32_t layer = map_get_layer_material(world, x, y, z);
    const bool soil = inorganic_is_soil(world, layer);
    // Family a needs stone and the other types left here need soil, so when the two tests are
    // equal the layer does not suit the type. With layers soil 5, soil 8, stone 12 from the top, a
    // family a tile in layer 5 gets 12, and another type in layer 12 gets 8. When the geology
    // offers neither, the fallback supplies the index.
    const bool family_a = is_tiletype_family_a(t);
    mat_index = layer;
    if (soil == family_a) {
      // Stone is wanted under soil, soil over stone: the first stone layer
      // from the top, or the last soil layer, of the square's geology.
      const int32_t found = geology_layer(world, geology_of_square(world, x, y), !family_a, !family_a);
      mat_index = found != -1 ? found : layer_material_fallback(world, x, y, z);
    }
  }
  if (item_type == ITEM_TYPE_BOULDER && material_has(world, mat_type, mat_index, MATERIAL_FLAG_IS_GEM))
    item_type = ITEM_TYPE_ROUGH;
}

void get_tile_material(worldst &world, int16_t x, int16_t y, int16_t z, int16_t &mat_type, int32_t &mat_index)
{
  int16_t item_type, item_subtype, mat_state;
  get_tile_material(world, x, y, z, item_type, item_subtype, mat_type, mat_index, mat_state);
}

// Joins a figure's name, the material's prefix and its word for the matter state, in that order.
// As the output is emptied first, callers that have already gathered text must pass a separate
// string.
bool get_material_class_word(worldst &world, std::string &out, int16_t mat_type, int32_t mat_index,
                             uint32_t class_flags, bool adjective, int16_t mat_state)
{
  out.clear();
  if (mat_index == -1 && class_flags) {
    struct class_wordst {
      uint32_t flags;
      const char *word;
    };
    static constexpr class_wordst WORDS[] = {
        {0x1, "plant"}, {0x1000, "yarn"}, {0x82, nullptr}, {0x4, "cloth"}, {0x8, "silk"}, {0x20, "bone"},
        {0x10, "leather"}, {0x40, "shell"}, {0x100, "soap"}, {0x200, "ivory/tooth"}, {0x400, "horn"},
        {0x800, "pearl"},
    };
    // The first row sharing a bit with class_flags wins, so the table's order decides between
    // several classes: 0x30 gives "bone", as 0x20 stands before 0x10. The null word marks wood,
    // whose adjective differs from its noun. Flags that match no row go on to the decoding below.
    for (const class_wordst &w : WORDS) {
      if (!(class_flags & w.flags)) continue;
      out += w.word ? w.word : (adjective ? "wooden" : "wood");
      return true;
    }
  }
  if (mat_type >= MATERIAL_TYPE_FIGURE_FIRST && mat_type < MATERIAL_TYPE_PLANT_FIRST) {
    if (const history_figurest *figure = world.history.find_figure(mat_index); figure && figure->name.has_name) {
      // The figure goes by the name of the identity it assumes when it has one.
      const namest *shown = &figure_shown_name(*figure);
      if (shown->has_name) {
        std::string name;
        shown->get_translated_name(name, true, false);
        if (!name.empty()) out += name + "'s ";
      }
    }
  }
  const materialst *material = decode_material(world, mat_type, mat_index);
  if (!material) {
    out += "unknown material";
    return false;
  }
  if (!material->prefix.empty()) out += material->prefix + " ";
  if (mat_state >= 0 && mat_state < MATERIAL_STATE_COUNT)
    out += adjective ? material->state_adj[mat_state] : material->state_name[mat_state];
  return true;
}

bool get_material_stone_name(worldst &world, std::string &out, int16_t mat_type, int32_t mat_index)
{
  const materialst *material = decode_material(world, mat_type, mat_index);
  if (!material) return false;
  if (!material->stone_name.empty()) out = material->stone_name;
  else get_material_class_word(world, out, mat_type, mat_index, 0, false, MATERIAL_STATE_SOLID);
  return true;
}

bool get_material_gem_name(worldst &world, std::string &out, int16_t mat_type, int32_t mat_index, bool plural)
{
  const materialst *material = decode_material(world, mat_type, mat_index);
  if (!material) return false;
  // Two markers replace a written plural: "NP" repeats the singular and "STP" adds an s, so "opal"
  // gives "opals". Without a plural text the singular is used even when the plural is asked for.
  if (plural && !material->gem_plural.empty()) {
    if (material->gem_plural == "NP") out = material->gem_name;
    else if (material->gem_plural == "STP") out = material->gem_name + "s";
    else out = material->gem_plural;
  } else if (!material->gem_name.empty()) {
    out = material->gem_name;
  } else {
    get_material_class_word(world, out, mat_type, mat_index, 0, false, MATERIAL_STATE_SOLID);
  }
  return true;
}

// Adds to the output instead of replacing it. The shape's flags choose the pattern, tested in the
// order noun, adjective with noun, adjective alone; a shape with none of them adds nothing and
// still answers true.
bool get_gem_shape_name(worldst &world, std::string &out, int16_t mat_type, int32_t mat_index, int32_t shape,
                        int32_t count, uint32_t class_flags)
{
  const auto &shapes = world.raws.descriptors.shapes;
  if (shape < 0 || (size_t)shape >= shapes.size()) return false;
  const descriptor_shape_rawst &s = *shapes[(size_t)shape];
  constexpr uint32_t USE_NOUN = 1, USE_ADJ = 2, USE_ADJ_NOUN = 4;
  std::string material_part;
  if (const char *glass = glass_words(mat_type)) {
    material_part = glass;
  } else if (mat_type != -1 && mat_index != -1) {
    std::string gem;
    get_material_gem_name(world, gem, mat_type, mat_index, false);
    if (!gem.empty()) material_part = gem + " ";
  }
  const std::string adjective = s.adj.empty() ? std::string() : s.adj[0] + " ";
  const std::string &noun = count == 1 ? s.name : s.name_plural;
  if (s.gem_name_flags & USE_NOUN) {
    out += material_part + noun;
  } else if (s.gem_name_flags & USE_ADJ_NOUN) {
    out += adjective + material_part + noun;
  } else if ((s.gem_name_flags & USE_ADJ) && count > 0) {
    out += adjective;
    // An inorganic takes its plural from the gem name and returns here, since the "s" added below
    // for counts above 1 would double it. Glass with count 3 does reach that line and turns "green
    // glass gem" into "green glass gems".
    if (mat_type == 0) {
      std::string gem;
      get_material_gem_name(world, gem, mat_type, mat_index, count != 1);
      out += gem;
      return true;
    }
    if (const char *glass = glass_words(mat_type)) {
      out += std::string(glass) + "gem";
    } else if (mat_type == -1 && !class_flags) {
      out += "gem";
    } else {
      std::string word;
      get_material_class_word(world, word, mat_type, mat_index, class_flags, true, MATERIAL_STATE_SOLID);
      out += word + " gem";
    }
    if (count > 1) out += "s";
  } else if (s.gem_name_flags & USE_ADJ) {
    // Reached only with a count of 0 or less, as counted gems are taken above. Class flags are not
    // looked at here, and a type other than glass with index -1 leaves the adjective alone.
    out += adjective;
    if (const char *glass = glass_words(mat_type)) {
      out += std::string(glass) + "gems";
    } else if (mat_type == -1) {
      out += "gems";
    } else if (mat_index != -1) {
      std::string gems;
      get_material_gem_name(world, gems, mat_type, mat_index, true);
      out += gems;
    }
  }
  return true;
}

void choose_random_item_kind_for_material(worldst &world, int16_t &item_type, int16_t &item_subtype,
                                          int16_t mat_type, int32_t mat_index, bool no_large_items)
{
  item_subtype = -1;
  // A gem material settles on a cut gem after one passing draw, glass only after two; other
  // materials take no draw here. The second glass draw is made only when the first has passed, so
  // reordering these tests would shift the random numbers that follow.
  const bool gem = material_has(world, mat_type, mat_index, MATERIAL_FLAG_IS_GEM);
  if (gem) {
    if (random_draw() >= 238609295) {
      item_type = ITEM_TYPE_GEM;
      return;
    }
  } else if (material_has(world, mat_type, mat_index, MATERIAL_FLAG_IS_GLASS)) {
    if (random_draw() >= 715827883 && random_draw() >= 238609295) {
      item_type = ITEM_TYPE_GEM;
      return;
    }
  }
  const bool shell_or_pearl = material_has(world, mat_type, mat_index, MATERIAL_FLAG_SHELL) ||
                              material_has(world, mat_type, mat_index, MATERIAL_FLAG_PEARL);
  std::vector<int16_t> candidates;
  for (int16_t kind : {ITEM_TYPE_FIGURINE, ITEM_TYPE_AMULET, ITEM_TYPE_SCEPTER, ITEM_TYPE_CROWN, ITEM_TYPE_RING,
                       ITEM_TYPE_EARRING, ITEM_TYPE_BRACELET}) {
    if (no_large_items && (kind == ITEM_TYPE_FIGURINE || kind == ITEM_TYPE_SCEPTER)) continue;
    if (kind == ITEM_TYPE_SCEPTER && shell_or_pearl) continue;
    if (material_can_make_item_type(kind, -1, mat_type, mat_index)) candidates.push_back(kind);
  }
  // A material that can make none of the kinds ends as a gem, which also keeps random_below from
  // being called with 0.
  if (candidates.empty()) item_type = ITEM_TYPE_GEM;
  else item_type = candidates[random_below((uint32_t)candidates.size())];
}

int32_t get_material_vermin_rating(worldst &world, int16_t mat_type, int32_t mat_index)
{
  const materialst *m = decode_material(world, mat_type, mat_index);
  if (m) {
    // Order matters for a material with flags of both groups: wood or leather answers 5 before
    // silk, yarn or thread can answer 10. Types 1 and 2 still get 5 at the end when nothing
    // decodes.
    if (m->flags.is_set(MATERIAL_FLAG_WOOD) || m->flags.is_set(MATERIAL_FLAG_LEATHER)) return 5;
    if (m->flags.is_set(MATERIAL_FLAG_SILK) || m->flags.is_set(MATERIAL_FLAG_YARN) ||
        m->flags.is_set(MATERIAL_FLAG_THREAD_PLANT))
      return 10;
  }
  return mat_type == 1 || mat_type == 2 ? 5 : 0;
}
