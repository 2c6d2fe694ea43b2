// The siege engine's panel: its standing order with the five order buttons,
// and for a bolt thrower its resting direction and the bolts loaded and
// lying within reach.
#include <algorithm>
#include <string>
#include <vector>

#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/world_raws.h"
#include "keepstead/building_sheet.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/sheet_render.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/job_item.h"
#include "render/interface_icons.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

constexpr int16_t ENGINE_BOLT_THROWER = 2;
// Item flags that keep a bolt from counting: tagged, out of play, in a
// building, built in, encased, claimed by a mood, owned, forbidden, dumped,
// in a trap and melted.
constexpr uint32_t UNCOUNTED_FLAGS = (1u << 1) | (1u << 4) | (1u << 5) | (1u << 10) | (1u << 11) | (1u << 13) |
                                     (1u << 16) | (1u << 19) | (1u << 21) | (1u << 22) | (1u << 23);
constexpr uint32_t UNCOUNTED_FLAGS2 = 1u << 3;

// The order buttons left to right, each with its order and its pair of
// pieces (active first) in the building info block.
struct order_buttonst {
  int8_t order;
  int32_t active, plain;
};
constexpr order_buttonst ORDER_BUTTONS[5] = {
    {3, TS_BUILDING_INFO_BUTTON + 72, TS_BUILDING_INFO_BUTTON + 81},
    {4, TS_BUILDING_INFO_BUTTON + 54, TS_BUILDING_INFO_BUTTON + 63},
    {2, TS_BUILDING_INFO_BUTTON + 90, TS_BUILDING_INFO_BUTTON + 99},
    {1, TS_BUILDING_INFO_BUTTON + 108, TS_BUILDING_INFO_BUTTON + 117},
    {0, TS_BUILDING_INFO_BUTTON + 126, TS_BUILDING_INFO_BUTTON + 135},
};

// The arrows of the eight facings, north first, clockwise.
constexpr interface_icon FACING_ARROWS[8] = {
    interface_icon::BUILDING_PLACEMENT_N,  interface_icon::BUILDING_PLACEMENT_NE, interface_icon::BUILDING_PLACEMENT_E,
    interface_icon::BUILDING_PLACEMENT_SE, interface_icon::BUILDING_PLACEMENT_S,  interface_icon::BUILDING_PLACEMENT_SW,
    interface_icon::BUILDING_PLACEMENT_W,  interface_icon::BUILDING_PLACEMENT_NW};

const char *order_words(int8_t order, bool bolt_thrower) {
  switch (order) {
    case 3: return "Fire at enemies";
    case 4: return bolt_thrower ? "Practice fire (uses many bolts!)" : "Practice fire";
    case 2: return "Stand ready but do not fire";
    case 1: return "Keep loaded but do not stand ready";
    default: return "Not in use";
  }
}

// Which ammunition subtypes are bolts, read once a frame from the
// definitions so that the walk over every ammunition item compares no names.
std::vector<uint8_t> bolt_subtypes() {
  std::vector<uint8_t> bolts;
  const std::vector<itemdefst *> *defs = world.raws.itemdefs.kind_list(ITEMDEF_TYPE_AMMO);
  if (!defs) return bolts;
  for (const itemdefst *def : *defs) {
    const auto *ammo = dynamic_cast<const itemdef_ammost *>(def);
    if (!ammo || ammo->id < 0) continue;
    if (size_t(ammo->id) >= bolts.size()) bolts.resize(size_t(ammo->id) + 1, 0);
    if (ammo->iclass == "BOLT") bolts[size_t(ammo->id)] = 1;
  }
  return bolts;
}

bool listed(const std::vector<int32_t> &ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

siege_bolt_countst count_siege_bolts(const building_siegeenginest &engine) {
  siege_bolt_countst count;
  for (const building_itemst *held : engine.contained_items)
    if (held && held->item && held->item->get_type() == ITEM_TYPE_AMMO) count.loaded += held->item->get_stack_size();
  std::vector<uint32_t> reach;
  for (int32_t dx = -1; dx <= 1; ++dx)
    for (int32_t dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      const uint32_t group =
          get_walk_group(world, int16_t(engine.centerx + dx), int16_t(engine.centery + dy), int16_t(engine.z));
      if (group == 0) continue;
      const auto at = std::lower_bound(reach.begin(), reach.end(), group);
      if (at == reach.end() || *at != group) reach.insert(at, group);
    }
  if (reach.empty()) return count;
  const std::vector<uint8_t> bolts = bolt_subtypes();
  const std::vector<itemst *> *ammunition = world.items.list(item_type_list_number(ITEM_TYPE_AMMO));
  if (!ammunition) return count;
  for (const itemst *item : *ammunition) {
    if (!item || (item->flags & UNCOUNTED_FLAGS) || (item->flags2 & UNCOUNTED_FLAGS2)) continue;
    const int16_t subtype = item->get_subtype();
    if (subtype < 0 || size_t(subtype) >= bolts.size() || !bolts[size_t(subtype)]) continue;
    int16_t x = -30000, y = -30000, z = -30000;
    item->get_map_position(x, y, z);
    if (x == -30000 || !std::binary_search(reach.begin(), reach.end(), get_walk_group(world, x, y, z))) continue;
    bool hunters = false;
    for (const ammunition_specst *ammo : plotinfo.hunter_ammunition)
      if (ammo && listed(ammo->assigned_items, item->id)) hunters = true;
    // Squads keep no ammunition records of their own yet: what hunters do
    // not hold is available.
    (hunters ? count.hunters : count.available) += item->get_stack_size();
  }
  return count;
}

void render_siege_engine_panel(const sheet_framest &f, const building_siegeenginest &engine) {
  const int32_t x0 = f.left + 2, x1 = f.right - 2, y0 = f.top + 7;
  const bool bolt_thrower = engine.engine_type == ENGINE_BOLT_THROWER;
  const int8_t order = engine.engine_bytes[2];
  sheet_print(y0, x0, order_words(order, bolt_thrower), 7, true);
  if (order == 4) {
    sheet_print(y0 + 2, x0, "* Will also target enemies", 7, true);
    sheet_print(y0 + 3, x0, "* Place archery targets for better training", 7, true);
  }
  for (int32_t k = 0; k < 5; ++k) {
    const order_buttonst &b = ORDER_BUTTONS[k];
    draw_sheet_icon(b.order == order ? b.active : b.plain, y0, x1 - 14 + 3 * k, 3, 3);
  }
  if (!bolt_thrower) return;
  sheet_print(y0 + 5, x0, "Resting orientation", 7, true);
  const int8_t facing = engine.engine_bytes[0];
  for (int32_t i = 0; i < 8; ++i) {
    const int32_t column = x0 + 4 * i;
    draw_sheet_main_icon(int32_t(i == facing ? interface_icon::BUILDING_PLACEMENT_ACTIVE_BUTTON
                                             : interface_icon::BUILDING_PLACEMENT_INACTIVE_BUTTON),
                         y0 + 6, column);
    for (int32_t c = 0; c < 4; ++c)
      for (int32_t r = 0; r < 3; ++r) {
        const int32_t texture = interface_icon_cell(int32_t(FACING_ARROWS[i]), c, r);
        if (texture == 0) continue;
        gps.set_cursor(y0 + 6 + r, column + c);
        gps.set_graphic_tile(texture, false);
      }
  }
  const siege_bolt_countst count = count_siege_bolts(engine);
  sheet_print(y0 + 9, x0, "Bolts loaded: " + std::to_string(count.loaded), 6, true);
  sheet_print(y0 + 10, x0, "Bolts nearby and available: " + std::to_string(count.available), 3, true);
  sheet_print(y0 + 11, x0, "Bolts nearby but assigned to squads: " + std::to_string(count.squads), 4, true);
  sheet_print(y0 + 12, x0, "Bolts nearby but assigned to hunters: " + std::to_string(count.hunters), 2, true);
}
