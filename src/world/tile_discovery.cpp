// Discoveries when tiles are revealed.

#include "world/tile_discovery.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "defs/inorganic_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/entity_population.h"
#include "keepstead/announcement.h"
#include "keepstead/plotinfo.h"
#include "world/block_square_events.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/tile_environment.h"
#include "world/tile_material.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"

namespace tile_discovery {
namespace {

// Null means no cue is played; discover_feature tests it before calling.
discovery_cue_service cue_service = nullptr;

constexpr int16_t ANNOUNCEMENT_FEATURE_DISCOVERY = 2;
constexpr int16_t ANNOUNCEMENT_STRUCK_DEEP_METAL = 3;
constexpr int16_t ANNOUNCEMENT_STRUCK_MINERAL = 4;
constexpr int16_t ANNOUNCEMENT_STRUCK_ECONOMIC_MINERAL = 5;
// Bits of a feature description's flags: seen (3 and 4), discovered (5).
constexpr int32_t FEATURE_SEEN_A = 3, FEATURE_SEEN_B = 4, FEATURE_DISCOVERED = 5;
constexpr uint32_t PLOTINFO_STRUCK_DEEP_METAL = 0x1;
constexpr uint32_t ENTITY_KNOWN = 0x1;

struct feature_textst {
  const char *text;
  int16_t color;
  int16_t duration;
};

// Kinds without a message return null text, which discover_feature checks before announcing.
// discover_tube needs no such check, as its kind has a text.
feature_textst feature_text(const feature_initst &feature)
{
  switch (feature.get_type()) {
  case FEATURE_OUTDOOR_RIVER: return {"You have discovered a river.", 1, 2000};
  case FEATURE_CAVE:
    // A cave whose top is the surface opens to the sky.
    return feature.top_layer_depth == -1 ? feature_textst{"You have discovered a cave entrance.", 7, 5000}
                                         : feature_textst{"You have discovered a downward passage.", 7, 5000};
  case FEATURE_PIT: return {"You have discovered a deep pit.", 7, 5000};
  case FEATURE_MAGMA_POOL: return {"You have discovered a magma pool.", 4, 5000};
  case FEATURE_VOLCANO: return {"You have discovered a volcano.", 4, 5000};
  case FEATURE_DEEP_SPECIAL_TUBE: return {"You have discovered an unusual volcanic wall studded with gems.", 4, 5000};
  case FEATURE_DEEP_SURFACE_PORTAL: return {"You have found a curious underground structure.", 5, 5000};
  case FEATURE_SUBTERRANEAN_FROM_LAYER: return {"You have discovered an expansive cavern deep underground.", 7, 5000};
  case FEATURE_MAGMA_CORE_FROM_LAYER: return {"You have discovered a great magma sea.", 4, 5000};
  case FEATURE_UNDERWORLD_FROM_LAYER:
    return {"You have discovered an eerie cavern.  The air above the dark stone floor is alive with vortices of "
            "purple light and dark, boiling clouds.  Seemingly bottomless glowing pits mark the surface.",
            7, 5000};
  default: return {nullptr, 7, 5000};
  }
}

void announce(worldst &world, const std::string &text, int16_t type, int16_t color, int16_t duration, int16_t x,
              int16_t y, int16_t z)
{
  announcement_requestst request;
  // Must come first: it fills the whole request, and the lines below then replace single fields.
  init_map_pos_spec(request);
  request.type = type;
  request.color = color;
  request.bright = 1;
  request.display_time = duration;
  request.pos.x = x, request.pos.y = y, request.pos.z = z;
  add_announcement(world.reports, text, request);
}

// Returns null for an index outside the list, including the -1 that stands for no material.
const inorganic_rawst *inorganic(const worldst &world, int32_t index)
{
  const auto &list = world.raws.inorganics.inorganics;
  return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : nullptr;
}

bool deep_special(const worldst &world, int32_t index)
{
  const inorganic_rawst *raw = inorganic(world, index);
  return raw && raw->flags.is_set(INORGANIC_DEEP_SPECIAL);
}

void capitalise(std::string &text)
{
  // Changes only a plain a to z, so "iron!" becomes "Iron!" and a text starting with anything else
  // is left alone.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
}

// With `discovered` false the last bit stays clear, so discover_feature will handle the same
// feature again on a later tile.
void set_seen(feature_initst &feature, bool discovered)
{
  feature.flags.set_flag(FEATURE_SEEN_A);
  feature.flags.set_flag(FEATURE_SEEN_B);
  if (discovered) feature.flags.set_flag(FEATURE_DISCOVERED);
}

// A special tube is struck only on its own rare stone; until then its wall
// is told of once.
void discover_tube(worldst &world, feature_initst &feature, bool messages, int16_t x, int16_t y, int16_t z)
{
  const uint16_t t = world.get_tiletype(x, y, z);
  // Preset to -1 so that a tile for which no material is filled in fails the test for a strike.
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  get_tile_material(world, x, y, z, mat_type, mat_index);
  const bool struck = (t == 331 || (t >= 340 && t <= 343)) && mat_type == 0 && deep_special(world, mat_index);
  if (struck) {
    if (messages) {
      std::string text;
      if (const inorganic_rawst *raw = inorganic(world, mat_index)) {
        if (!raw->material.prefix.empty()) text += raw->material.prefix + " ";
        text += raw->material.state_name[0];
      } else {
        text += "unknown material";
      }
      text += "!  Praise the miners!";
      capitalise(text);
      announce(world, text, ANNOUNCEMENT_FEATURE_DISCOVERY, 3, 5000, x, y, z);
    }
    set_seen(feature, true);
    return;
  }
  // The seen bits are set below even when messages are off, so a tube first met silently does not
  // get its wall message later.
  if (!feature.flags.is_set(FEATURE_SEEN_B) && messages) {
    const feature_textst wall = feature_text(feature);
    announce(world, wall.text, ANNOUNCEMENT_FEATURE_DISCOVERY, wall.color, wall.duration, x, y, z);
  }
  set_seen(feature, false);
}

// Returns true when the tile belongs to a feature not yet fully discovered. A tube that has been
// seen but not struck therefore gives true each time one of its tiles comes up.
bool discover_feature(worldst &world, bool messages, int16_t x, int16_t y, int16_t z)
{
  feature_initst *feature = find_feature_at(world, x, y, z);
  if (!feature || feature->flags.is_set(FEATURE_DISCOVERED)) return false;
  // discover_vein reads this mark and holds back the message for an ordinary vein while it is set.
  world.reveal_found_feature = 1;
  const int16_t kind = feature->get_type();
  if (kind == FEATURE_DEEP_SPECIAL_TUBE) {
    discover_tube(world, *feature, messages, x, y, z);
  } else {
    const feature_textst text = feature_text(*feature);
    if (messages && text.text) {
      announce(world, text.text, ANNOUNCEMENT_FEATURE_DISCOVERY, text.color, text.duration, x, y, z);
      // The range test relies on the layer feature kinds being consecutive values, from the cavern
      // to the underworld; a kind inserted between them would trigger the cue as well.
      if (kind >= FEATURE_SUBTERRANEAN_FROM_LAYER && kind <= FEATURE_UNDERWORLD_FROM_LAYER && cue_service)
        cue_service();
    }
    set_seen(*feature, true);
  }
  // The feature is already recorded at this point, so a position off the map skips only the step
  // that makes civilizations known.
  if (x < 0 || x >= world.map_size_x) return true;
  const map_blockst *block = world.get_map_block(x, y, z);
  // Goes by the block's own layer feature, not by the one just found: discovering a local feature
  // in such a block also makes the civilizations living in that layer known.
  if (block && block->global_feature != -1) {
    const feature_initst *layer = world.world_data ? world.world_data->find_layer_feature(block->global_feature) : nullptr;
    const int32_t layer_id = layer ? layer->get_layer_id() : -1;
    for (const entity_populationst *population : world.entity_populations)
      if (population && population->layer_id == layer_id && layer_id != -1 && population->civ_id != -1)
        if (historical_entityst *civ = get_entity_by_id(world.entities, population->civ_id)) civ->flags |= ENTITY_KNOWN;
  }
  return true;
}

// Marks the mineral's veins as discovered in the aligned group of 3 x 3 blocks around the given
// one, on its level only, and adds the mineral to the known list if it is not there yet.
void mark_nearby_veins(worldst &world, const map_blockst &block, int32_t mineral)
{
  // Integer division rounds down to the group's first block: x = 80 is block 5, and 5 / 3 * 3 = 3,
  // so blocks 3 to 5 are covered, which are tiles 48 to 95.
  const int32_t bx0 = (block.map_pos.x / 16) / 3 * 3, by0 = (block.map_pos.y / 16) / 3 * 3;
  for (int32_t bx = bx0; bx < bx0 + 3; ++bx)
    for (int32_t by = by0; by < by0 + 3; ++by) {
      map_blockst *b = world.get_map_block(int16_t(bx * 16), int16_t(by * 16), block.map_pos.z);
      if (!b) continue;
      for (block_square_eventst *event : b->block_events)
        if (auto *vein = block_event_as<block_square_event_mineralst>(event))
          if (vein->inorganic == mineral) vein->vein_flags |= MINERAL_VEIN_DISCOVERED;
    }
  std::vector<int32_t> &known = plotinfo.known_inorganics;
  if (std::find(known.begin(), known.end(), mineral) == known.end()) known.push_back(mineral);
}

// Announces a vein the first time one of its tiles is revealed, then marks its neighbours. Because
// the mark covers the whole 48 x 48 area, further veins of the same mineral there on this level
// stay silent.
void discover_vein(worldst &world, bool messages, int16_t x, int16_t y, int16_t z)
{
  if (x < 0 || x >= world.map_size_x) return;
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block || !is_tiletype_family_d(world.get_tiletype(x, y, z))) return;
  // The low four bits give the position inside the block: x = 37 becomes 5.
  block_square_event_mineralst *vein = block->find_mineral_at(int16_t(x & 15), int16_t(y & 15));
  if (!vein || (vein->vein_flags & MINERAL_VEIN_DISCOVERED)) return;
  const int32_t mineral = vein->inorganic;
  if (gamemode == GAMEMODE_KEEPSTEAD) {
    const bool special = deep_special(world, mineral);
    if (special) plotinfo.discovery_flags |= PLOTINFO_STRUCK_DEEP_METAL;
    // A deep special mineral is announced even when a feature was found; others give way to the
    // feature's message.
    if (messages && (special || !world.reveal_found_feature)) {
      std::string name;
      get_material_class_word(world, name, 0, mineral, 0, false, 0);
      if (special) {
        announce(world, "You have struck " + name + "!  Praise the miners!", ANNOUNCEMENT_STRUCK_DEEP_METAL, 3, 5000,
                 x, y, z);
      } else {
        // The table may be shorter than the mineral index; a mineral beyond its end counts as not
        // economic.
        const bool economic = mineral >= 0 && size_t(mineral) < plotinfo.economic_stone.size() &&
                              plotinfo.economic_stone[size_t(mineral)];
        announce(world, "You have struck " + name + "!",
                 economic ? ANNOUNCEMENT_STRUCK_ECONOMIC_MINERAL : ANNOUNCEMENT_STRUCK_MINERAL, 6, 5000, x, y, z);
      }
    }
  }
  // Outside the game mode test, so veins are marked and the mineral becomes known in other modes
  // too.
  mark_nearby_veins(world, *block, mineral);
}

}  // namespace
}  // namespace tile_discovery

void set_discovery_cue_service(discovery_cue_service service) { tile_discovery::cue_service = service; }

// A quick test on block-local coordinates 0 to 15, meant to be no stricter than the real search.
// True is no promise: a vein that is already discovered still passes. If the opening tests of
// discover_vein change, this one must follow, or discoveries would be missed.
bool discovery_possible_at(const worldst &world, const map_blockst &block, int lx, int ly)
{
  // The same tests find_feature_at and discover_vein begin with.
  const uint32_t d = block.designation[lx][ly];
  // Both the tile's bit and the block's feature index are needed; a set bit in a block whose index
  // is -1 does not count.
  if (world.world_data && (((d & DESIG_LOCAL_FEATURE) && block.local_feature != -1) ||
                           ((d & DESIG_GLOBAL_FEATURE) && block.global_feature != -1)))
    return true;
  return !block.block_events.empty() && is_tiletype_family_d(block.tiletype[lx][ly]);
}

uint8_t discover_at(worldst &world, int16_t x, int16_t y, int16_t z, bool announce)
{
  using namespace tile_discovery;
  // Switches off the texts only; features and veins are still marked as discovered when this is
  // false.
  const bool messages = announce && gamemode != GAMEMODE_ADVENTURE && world.announcements_allowed;
  // The feature comes first because it sets the mark that discover_vein checks. The result reports
  // the feature alone; a vein found without one still returns 0.
  const bool found = discover_feature(world, messages, x, y, z);
  discover_vein(world, messages, x, y, z);
  return found ? 1 : 0;
}
