// The colour a building is drawn in, put into the shared colour record the
// building drawing reads.

#include "defs/material.h"
#include "defs/misc/building_def.h"
#include "defs/world_raws.h"
#include "objects/building.h"
#include "objects/building_helpers.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "platform/tick.h"
#include "render/screen.h"
#include "world/material_reference.h"
#include "world/world.h"

current_building_colorst current_building_color;

namespace {

void put(uint8_t fore, uint8_t back, uint8_t bright)
{
  current_building_color = {fore, back, bright, 1};
}

// The material's own colour on black, bright when it would be black.
void base_rule(const buildingst &b)
{
  const materialst *m = b.mat_type >= 0 ? decode_material(world, b.mat_type, b.mat_index) : nullptr;
  if (b.mat_type == -1 || !m) {
    put(6, 0, 0);
    return;
  }
  const uint8_t fore = (uint8_t)(m->color_f & 7);
  put(fore, 0, fore == 0 ? 1 : (uint8_t)(m->color_br ? 1 : 0));
}

// The item draws itself; its colour is taken from the print colour it sets,
// which is left as it was.
void item_color_rule(const itemst &item)
{
  const int8_t fore = gps.foreground, back = gps.background;
  const bool bright = gps.bright, palette = gps.use_palette;
  item.set_display_color(0);
  put((uint8_t)(gps.foreground & 7), (uint8_t)(gps.background & 7), gps.bright ? 1 : 0);
  gps.foreground = fore;
  gps.background = back;
  gps.bright = bright;
  gps.use_palette = palette;
}

const itemst *contained_item(const buildingst &b, size_t index)
{
  const auto *a = dynamic_cast<const building_actualst *>(&b);
  return a && index < a->contained_items.size() ? a->contained_items[index]->item : nullptr;
}

// Kinds that take their name, and so their colour, from their item.
bool named_by_item(int16_t type)
{
  switch (type) {
    case BUILDING_TYPE_CHAIR: case BUILDING_TYPE_CABINET: case BUILDING_TYPE_DOOR:
    case BUILDING_TYPE_DISPLAY_FURNITURE: case BUILDING_TYPE_BOX: case BUILDING_TYPE_BED: case BUILDING_TYPE_HATCH:
    case BUILDING_TYPE_TABLE: case BUILDING_TYPE_CAGE: case BUILDING_TYPE_CHAIN: case BUILDING_TYPE_GRATE_WALL:
    case BUILDING_TYPE_WEAPONRACK: case BUILDING_TYPE_SLAB: case BUILDING_TYPE_ARMORSTAND:
    case BUILDING_TYPE_TRACTION_BENCH: case BUILDING_TYPE_FLOODGATE: case BUILDING_TYPE_COFFIN:
    case BUILDING_TYPE_BARS_VERTICAL: case BUILDING_TYPE_GRATE_FLOOR: case BUILDING_TYPE_BARS_FLOOR:
    case BUILDING_TYPE_ANIMALTRAP: case BUILDING_TYPE_STATUE:
      return true;
    default:
      return false;
  }
}

// The colour a door, floodgate or hatch of the material is built in; a glass
// cage shows whether it holds water.
void build_color_rule(const buildingst &b)
{
  if (b.get_type() == BUILDING_TYPE_CAGE && (b.mat_type == 3 || b.mat_type == 4)) {
    const itemst *cage = contained_item(b, 0);
    const bool water = cage && item_holds_water(*cage);
    if (b.mat_type == 3) put(water ? 3 : 2, 2, 1);  // green glass
    else put(water ? 3 : 7, 3, 1);                    // clear glass
    return;
  }
  switch (b.mat_type) {
    case 1: put(6, 6, 1); return;  // amber
    case 2: put(7, 7, 1); return;  // coral
    case 3: put(2, 2, 1); return;  // green glass
    case 4: put(3, 3, 1); return;  // clear glass
    case 5: put(7, 7, 1); return;  // crystal glass
    default: break;
  }
  const bool builds = b.mat_type == 0 || (b.mat_type >= 19 && b.mat_type <= 618);
  const materialst *m = builds ? decode_material(world, b.mat_type, b.mat_index) : nullptr;
  if (!m) {
    base_rule(b);
    return;
  }
  put((uint8_t)(m->build_color_f & 7), (uint8_t)(m->build_color_b & 7), (uint8_t)(m->build_color_br ? 1 : 0));
}

void workshop_rule(const buildingst &b)
{
  struct colorst {
    uint8_t fore, back, bright;
  };
  static const colorst by_subtype[25] = {
      {6, 0, 0}, {6, 0, 0}, {7, 0, 1}, {1, 0, 1}, {2, 0, 1}, {0, 0, 1}, {4, 0, 1}, {2, 0, 0}, {4, 0, 1},
      {7, 0, 0}, {4, 0, 0}, {6, 0, 0}, {2, 0, 0}, {7, 0, 1}, {3, 0, 1}, {2, 0, 1}, {5, 0, 1}, {1, 0, 1},
      {2, 0, 1}, {3, 0, 1}, {7, 0, 0}, {1, 0, 1}, {1, 0, 1}, {7, 0, 0}, {7, 0, 1}};
  const int16_t kind = b.get_subtype();
  if (kind == 23) {
    for (const building_defst *def : world.raws.building_defs.workshop_defs)
      if (def->id == b.get_custom_type()) {
        put((uint8_t)def->name_color[0], (uint8_t)def->name_color[1], (uint8_t)def->name_color[2]);
        return;
      }
    put(7, 0, 0);
    return;
  }
  if (kind < 0 || kind >= 25) {
    base_rule(b);
    return;
  }
  put(by_subtype[kind].fore, by_subtype[kind].back, by_subtype[kind].bright);
}

}  // namespace

void buildingst::set_display_color() const
{
  switch (get_type()) {
    case BUILDING_TYPE_DOOR: case BUILDING_TYPE_FLOODGATE: case BUILDING_TYPE_HATCH: case BUILDING_TYPE_CAGE:
      build_color_rule(*this);
      return;
    case BUILDING_TYPE_FARMPLOT: case BUILDING_TYPE_NEST: case BUILDING_TYPE_NEST_BOX: case BUILDING_TYPE_SHOP:
      put(6, 0, 0);
      return;
    case BUILDING_TYPE_TRADEDEPOT: case BUILDING_TYPE_HIVE: put(6, 0, 1); return;
    case BUILDING_TYPE_CIVZONE: put(7, 0, 0); return;
    case BUILDING_TYPE_FURNACE: put(4, 0, 1); return;
    case BUILDING_TYPE_TRAP:
      switch (get_subtype()) {
        case 1: put(5, 0, 1); return;
        case 2: put(2, 0, 1); return;
        case 3: put(7, 0, 1); return;
        case 4: case 5: put(4, 0, 1); return;
        default: base_rule(*this); return;
      }
    case BUILDING_TYPE_SIEGEENGINE:
      if (get_subtype() >= 0 && get_subtype() <= 2) put(4, 0, 1);
      else base_rule(*this);
      return;
    case BUILDING_TYPE_WORKSHOP: workshop_rule(*this); return;
    case BUILDING_TYPE_WINDOW_GLASS: case BUILDING_TYPE_WINDOW_GEM: {
      // A window of three panes or more shows each in turn, a third of a
      // second apiece.
      const itemst *third = contained_item(*this, 2);
      if (!third) {
        base_rule(*this);
        return;
      }
      const uint32_t phase = get_tick_count() % 999;
      const itemst *pane = contained_item(*this, phase < 333 ? 0 : phase <= 665 ? 1 : 2);
      if (pane) item_color_rule(*pane);
      else base_rule(*this);
      return;
    }
    default:
      if (const itemst *first = contained_item(*this, 0); first && named_by_item(get_type())) item_color_rule(*first);
      else base_rule(*this);
      return;
  }
}
