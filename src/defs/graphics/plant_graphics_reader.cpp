// The plant and growth tiles of the graphics files and a plant's own tree
// pieces. Tiles are texture indexes of tile pages; 0 draws nothing, so a
// later tag for the same field simply replaces an earlier one.
#include "defs/graphics/plant_graphics_reader.h"

#include <vector>

#include "core/errorlog.h"
#include "defs/graphics/graphics_store.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "world/world.h"

namespace {
namespace plant_graphics {

// The cells of a custom edge set, in the set's order (the centre, 4, has no
// name).
struct edge_cellst {
  const char *name;
  int32_t cell;
};
constexpr edge_cellst EDGE_CELLS[] = {
    {"CUSTOM_EDGE_SE", 0}, {"CUSTOM_EDGE_S", 1}, {"CUSTOM_EDGE_SW", 2}, {"CUSTOM_EDGE_E", 3},
    {"CUSTOM_EDGE_W", 5},  {"CUSTOM_EDGE_NE", 6}, {"CUSTOM_EDGE_N", 7}, {"CUSTOM_EDGE_NW", 8},
};
constexpr int32_t EDGE_SETS = 32, EDGE_SET_CELLS = 9;

// Where the runs of the default tree set (the token table's slots from the
// trunk pillar on) lie, and where a plant's own set keeps the same runs.
constexpr int32_t DEFAULT_COMMON_END = 274, DEFAULT_AUTUMN_END = 448, DEFAULT_FLOWER_END = 796,
                  DEFAULT_CAP_END = 841, DEFAULT_LAST = 858;
constexpr int32_t PLANT_CAP_FIRST = 274, PLANT_AUTUMN_FIRST = 319, PLANT_BASE_FIRST = 493;

int32_t *growth_target(plant_growthst &growth, const std::string &name)
{
  static const char *const NAMES[] = {"GROWTH_1", "GROWTH_2", "GROWTH_3", "GROWTH_4", "GROWTH_PICKED"};
  for (int32_t i = 0; i < 5; ++i)
    if (name == NAMES[i]) return &growth.textures[i];
  return nullptr;
}

// The drawing style a STANDARD tag sets in bits 3-6 of the growth's behaviour.
int32_t standard_graphic(const std::string &name)
{
  if (name == "STANDARD_LEAVES") return 1;
  if (name == "STANDARD_FRUIT_1") return 2;
  if (name == "STANDARD_FRUIT_2") return 4;
  if (name == "STANDARD_FRUIT_3") return 8;
  if (name == "STANDARD_FLOWERS_1") return 3;
  if (name == "STANDARD_FLOWERS_2") return 5;
  return -1;
}

int32_t *plant_target(plant_rawst &plant, const std::string &name)
{
  if (name.size() == 7 && name.compare(0, 6, "GRASS_") == 0 && name[6] >= '1' && name[6] <= '4')
    return &plant.grass_textures[name[6] - '1'];
  const struct {
    const char *name;
    int32_t plant_rawst::*field;
  } FIELDS[] = {
      {"SHRUB", &plant_rawst::shrub_texture},
      {"SHRUB_PICKED", &plant_rawst::shrub_picked_texture},
      {"PICKED", &plant_rawst::picked_texture},
      {"SEED", &plant_rawst::seed_texture},
      {"CROP", &plant_rawst::crop_texture},
      {"CROP_L", &plant_rawst::crop_l_texture},
      {"CROP_M", &plant_rawst::crop_m_texture},
      {"CROP_R", &plant_rawst::crop_r_texture},
      {"CROP_SPROUT", &plant_rawst::crop_sprout_texture},
      {"SAPLING", &plant_rawst::sapling_texture},
      {"SHRUB_DEAD", &plant_rawst::dead_shrub_texture},
  };
  for (const auto &f : FIELDS)
    if (name == f.name) return &(plant.*f.field);
  for (const edge_cellst &e : EDGE_CELLS) {
    if (name != e.name) continue;
    // The set the plant's latest CUSTOM_EDGING chose; none yet leaves the
    // name to the later handlers.
    if (plant.custom_edging < 0 || plant.custom_edging >= EDGE_SETS) return nullptr;
    return &gps.texture_indices.slot[TS_CUSTOM_EDGE + plant.custom_edging * EDGE_SET_CELLS + e.cell];
  }
  return nullptr;
}

// Reads page, column and row and stores the tile's texture; a missing field
// or a tile outside its page stores nothing.
void store_tile(graphics_storest &store, const layer_arg_readert &arg, int32_t &target)
{
  std::string page;
  int32_t column, row;
  if (!arg(page) || !read_decimal_arg(arg, column) || !read_decimal_arg(arg, row)) return;
  const resolved_tilest tile = resolve_tile(store, page, column, row);
  if (tile.page) target = tile.texture();
}

bool growth_tag(plant_graphics_read_statest &state, graphics_storest &store, const std::string &name,
                const layer_arg_readert &arg)
{
  plant_growthst &growth = *state.growth;
  const int32_t style = standard_graphic(name);
  if (style >= 0) {
    growth.behavior = (growth.behavior & ~0x78u) | (uint32_t(style) << 3);
    return true;
  }
  if (int32_t *target = growth_target(growth, name)) {
    store_tile(store, arg, *target);
    return true;
  }
  return false;
}

void open_growth(plant_graphics_read_statest &state, const layer_arg_readert &arg)
{
  std::string token;
  if (!arg(token)) return;
  for (plant_growthst *growth : state.plant->growths)
    if (growth && growth->id == token) {
      state.growth = growth;
      return;
    }
}

bool plant_tag(plant_graphics_read_statest &state, graphics_storest &store, const std::string &name,
               const layer_arg_readert &arg)
{
  plant_rawst &plant = *state.plant;
  if (name == "GROWTH") {
    open_growth(state, arg);
    return true;
  }
  if (name == "CUSTOM_EDGING" || name == "CUSTOM_RAMP") {
    int32_t n;
    if (read_decimal_arg(arg, n) && n >= 1 && n <= EDGE_SETS)
      (name == "CUSTOM_EDGING" ? plant.custom_edging : plant.custom_ramp) = n - 1;
    return true;
  }
  if (name == "SOIL_BACKGROUND") {
    plant.flags.set_flag(PLANT_SOIL_BACKGROUND);
    return true;
  }
  if (name == "TREE_TILE") {
    std::string piece;
    if (!arg(piece)) return true;
    // The set exists from the first present name on, recognised or not.
    tree_tile_setst &set = plant.ensure_tree_tile_textures();
    const int32_t slot = plant_tree_piece_slot(piece, arg);
    if (slot == -2) return true;
    if (slot < 0) {
      errorlog_write_string("Tree tile token not recognized: " + piece);
      return false;
    }
    store_tile(store, arg, set.textures[slot]);
    return true;
  }
  if (int32_t *target = plant_target(plant, name)) {
    store_tile(store, arg, *target);
    return true;
  }
  return false;
}

}  // namespace plant_graphics
}  // namespace

void open_plant_graphics(plant_graphics_read_statest &state, const std::string &token)
{
  state.close();
  const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
  for (auto it = plants.rbegin(); it != plants.rend(); ++it)
    if (*it && (*it)->id == token) {
      state.plant = *it;
      return;
    }
  errorlog_write_string("Failed to find PLANT_GRAPHICS plant " + token);
}

bool read_plant_graphics_tag(plant_graphics_read_statest &state, graphics_storest &store, const std::string &name,
                             const layer_arg_readert &arg)
{
  if (state.growth && plant_graphics::growth_tag(state, store, name, arg)) return true;
  return state.plant && plant_graphics::plant_tag(state, store, name, arg);
}

int32_t plant_tree_piece_slot(const std::string &name, const layer_arg_readert &arg)
{
  static const texture_tokenst *const pillar = find_texture_token("TREE_TRUNK_PILLAR");
  const texture_tokenst *token = find_texture_token(name);
  if (!pillar || !token || token->kind != texture_token_kind::slot) return -1;
  const int32_t at = token->first - pillar->first;
  if (at < 0 || at > plant_graphics::DEFAULT_LAST) return -1;
  if (at < plant_graphics::DEFAULT_COMMON_END) return token->field_count == 0 ? at : -1;
  if (at < plant_graphics::DEFAULT_AUTUMN_END) {
    if (token->field_count != 1) return -1;
    int32_t variant;
    if (!read_decimal_arg(arg, variant)) return -2;
    const texture_fieldst &field = token->field[0];
    if (variant < field.lo || variant > field.hi) return -1;
    return plant_graphics::PLANT_AUTUMN_FIRST + (at - plant_graphics::DEFAULT_COMMON_END) + (variant - field.lo) * field.stride;
  }
  // The fruit and flower pieces belong to the default set alone.
  if (at < plant_graphics::DEFAULT_FLOWER_END) return -1;
  if (at < plant_graphics::DEFAULT_CAP_END) return plant_graphics::PLANT_CAP_FIRST + (at - plant_graphics::DEFAULT_FLOWER_END);
  return plant_graphics::PLANT_BASE_FIRST + (at - plant_graphics::DEFAULT_CAP_END);
}
