/*
 * Chooses which object the information sheet shows and opens it, by id or from whatever lies on a
 * map tile. The openers share one order: reset the record, mark it closed, check the target, close
 * the other panels, mark it open, bind the object and have rebuild_view_sheet fill the lists.
 * Because the checks come before any panel is closed, a failed open leaves the rest of the
 * interface as it was. The tile opener also builds the strip, parallel lists of kinds and ids,
 * from which bind_view_sheet can later switch objects without closing anything.
 */
#include "keepstead/view_sheet.h"

#include <algorithm>

#include "core/id_vector.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "keepstead/building_sheet.h"
#include "keepstead/game.h"
#include "keepstead/job_menu.h"
#include "keepstead/main_input.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "render/screen.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/world.h"

void reset_view_sheet_state(view_sheetst &sheet) {
  // Everything the last object left (lists, pages, scroll positions, the name
  // entry and send-away panel) goes; whether the sheet shows, its layout and
  // a lever link being made stay.
  view_sheetst fresh;
  // Whatever is not copied here returns to its default, so a new field of view_sheetst that must
  // outlive a change of object has to be added to this list.
  fresh.open = sheet.open;
  fresh.layout = sheet.layout;
  fresh.link_mode = sheet.link_mode;
  fresh.link_building_id = sheet.link_building_id;
  fresh.link_item_ids[0] = sheet.link_item_ids[0];
  fresh.link_item_ids[1] = sheet.link_item_ids[1];
  sheet = std::move(fresh);
}

namespace {

// Every other panel closes before a sheet opens; the sheet then shows. The
// tutorial's topic and progress stay as they were.
void close_other_panels() {
  // Topic and flags are saved by value because close_all_panels works on the same help record.
  // Whether the help popup is open is not restored.
  help_popupst &help = game.main_interface.help_popup;
  const int32_t topic = help.topic;
  const uint32_t progress = help.flags;
  close_all_panels(1);
  help.topic = topic;
  help.flags = progress;
}

// The tutorial topics at which the tile's units, items and creatures are
// not offered (the early pages keep the player on their own task).
bool help_hides_tile_things(const help_popupst &help) {
  if (!help.open) return false;
  const int32_t t = help.topic;
  // These topics hide the tile's things even while the tutorial is suspended, whereas topics 3 to
  // 7 hide them only while it is not. Topic 12 suspended still hides them; topic 5 suspended does
  // not.
  if ((t >= 0 && t <= 2) || (t >= 11 && t <= 21) || (t >= 48 && t <= 52) || (t >= 56 && t <= 69)) return true;
  return t >= 3 && t <= 7 && !help.suspended();
}

bool help_hides_tile_building(const help_popupst &help) {
  if (!help.open) return false;
  // Topic 7 differs from the test for units and items: the building is offered as soon as bit 0x2
  // is set, suspended or not, while the other things on the tile stay hidden until the tutorial is
  // suspended.
  if (help.topic >= 3 && help.topic <= 6 && !help.suspended()) return true;
  return help.topic == 7 && !(help.flags & 0x2);
}

// A fresh start for a unit: the first tab, no name entry, no send-away panel.
void bind_unit(view_sheetst &sheet, int32_t id) {
  sheet.kind = VIEW_SHEET_UNIT;
  sheet.id = id;
  sheet.tab = 0;
  sheet.name_edit = sheet.edit_nickname = sheet.edit_profession_name = false;
  sheet.send_away_open = false;
  sheet.visitor_lines.clear();
  sheet.thought_quote.clear();
  // A width of -1 matches no real sheet width, so the quote's lines wrapped for the previous unit
  // are not reused.
  sheet.thought_quote_width = -1;
  sheet.thoughts_subtab = 0;
}

// Keeps id and tile_building_id on the same building. For a farm plot the tab number is also the
// season whose crops are listed: in season 2 it opens on tab 2.
void bind_building(view_sheetst &sheet, const buildingst &b) {
  sheet.kind = VIEW_SHEET_BUILDING;
  sheet.id = b.id;
  sheet.tile_building_id = b.id;
  sheet_state_clear();
  const bool farm = b.get_type() == BUILDING_TYPE_FARMPLOT;
  sheet.tab = farm ? int32_t(season) : 0;
  // A farm plot opens on the current season with the crops it may grow then.
  if (farm) build_farm_crop_list(static_cast<const building_farmplotst &>(b), sheet.tab);
}

// The index of a race and caste among the loaded creature-and-caste pairs.
int32_t creature_pair_index(int32_t race, int32_t caste) {
  // The two lists are parallel, and the shorter length bounds the scan so that neither is read
  // past its end. The index found serves as the id of a creature-kind sheet; -1 means the pair is
  // not loaded.
  const creature_handlerst &creatures = world.raws.creatures;
  const size_t n = std::min(creatures.caste_creature.size(), creatures.caste_index.size());
  for (size_t i = 0; i < n; ++i)
    if (creatures.caste_creature[i] == race && creatures.caste_index[i] == caste) return int32_t(i);
  return -1;
}

}  // namespace

void open_unit_sheet(view_sheetst &sheet, int32_t unit_id) {
  reset_view_sheet_state(sheet);
  // The reset keeps open and layout, so both are set here by hand. Without this, an unknown id
  // would leave an empty sheet showing.
  sheet.open = false;
  sheet.layout = 0;
  unitst *unit = find_unit_by_id(world.units_all, unit_id);
  if (!unit) return;
  int16_t x = 0, y = 0, z = 0;
  get_unit_position(*unit, x, y, z);
  // An x of -30000 means the unit has no place on the map, so there is nothing to open.
  if (x == -30000) return;
  close_other_panels();
  sheet.x = x;
  sheet.y = y;
  sheet.z = z;
  // Set after the other panels are closed, so that closing them cannot hide the sheet again.
  sheet.open = true;
  sheet.unit_ids.push_back(unit_id);
  bind_unit(sheet, unit_id);
  rebuild_view_sheet(sheet);
}

// Units here need no map position, so x, y and z keep the reset's -30000. Layout 1 selects the
// embark arrangement, and the stockpile links panel is the only panel closed.
void open_unit_sheet_embark(view_sheetst &sheet, int32_t unit_id) {
  reset_view_sheet_state(sheet);
  sheet.open = false;
  sheet.layout = 1;
  if (!find_unit_by_id(world.units_all, unit_id)) return;
  game.main_interface.stockpile_links_panel.open = 0;
  sheet.open = true;
  sheet.unit_ids.push_back(unit_id);
  bind_unit(sheet, unit_id);
  rebuild_view_sheet(sheet);
}

void open_item_sheet(view_sheetst &sheet, int32_t item_id) {
  reset_view_sheet_state(sheet);
  sheet.open = false;
  sheet.layout = 0;
  itemst *item = find_in_id_vector_or_null(world.items.all_items, item_id);
  if (!item) return;
  int16_t x = 0, y = 0, z = 0;
  item->get_map_position(x, y, z);
  // An item flagged as removed can still be found by id, so the flag is tested as well as the
  // position.
  if (x == -30000 || (item->flags & ITEM_FLAG_REMOVED)) return;
  close_other_panels();
  sheet.x = x;
  sheet.y = y;
  sheet.z = z;
  sheet.open = true;
  sheet.item_ids.push_back(item_id);
  sheet.kind = VIEW_SHEET_ITEM;
  sheet.id = item_id;
  rebuild_view_sheet(sheet);
}

void open_building_sheet(view_sheetst &sheet, int32_t building_id) {
  reset_view_sheet_state(sheet);
  sheet.open = false;
  sheet.layout = 0;
  const buildingst *b = find_building(building_id);
  if (!b) return;
  close_other_panels();
  sheet.open = true;
  sheet.x = b->centerx;
  sheet.y = b->centery;
  sheet.z = b->z;
  bind_building(sheet, *b);
  rebuild_view_sheet(sheet);
}

void bind_view_sheet(view_sheetst &sheet, int32_t kind, int32_t id) {
  // Every text entry named here is ended before the object changes, so that typing begun for the
  // old object does not carry on into the new one.
  game.main_interface.building_name_entry = false;
  sheet.building_name_edit = false;
  sheet.general_orders_edit = sheet.order_amount_edit = 0;
  sheet.task_menu_filter_edit = 0;
  sheet.edit_nickname = sheet.edit_profession_name = false;
  switch (kind) {
    case VIEW_SHEET_UNIT: bind_unit(sheet, id); break;
    case VIEW_SHEET_ITEM:
    case VIEW_SHEET_CREATURE_KIND:
      sheet.kind = kind;
      sheet.id = id;
      break;
    case VIEW_SHEET_BUILDING:
      if (const buildingst *b = find_building(id)) {
        bind_building(sheet, *b);
      } else {
        // A building that can no longer be found is still bound by kind and id, but without the
        // season tab or crop list that need the building itself.
        sheet.kind = kind;
        sheet.id = id;
        sheet.tab = 0;
      }
      break;
    case VIEW_SHEET_LOCATION:
    case VIEW_SHEET_ENGRAVING:
      sheet.kind = kind;
      // These kinds carry no object id; they belong to the selected place. The description is
      // dropped and its width set to -1 so that the previous text is not shown for them.
      sheet.id = -1;
      sheet.description.clear();
      sheet.description_width = -1;
      break;
    case VIEW_SHEET_UNIT_LIST:
    case VIEW_SHEET_ITEM_LIST:
      sheet.kind = kind;
      sheet.id = -1;
      // The list kinds show ids already gathered in the sheet, so they skip the rebuild. An
      // unknown kind also returns early, leaving the bound object as it was with its text entries
      // ended.
      return;
    default: return;
  }
  rebuild_view_sheet(sheet);
}

int32_t tile_item_list_threshold(int32_t units, bool building) {
  // Each unit uses up one strip place until six or more fold into a single entry, when the full 6
  // applies again. Two units and a building give 6 - 2 - 1 = 3; five units and a building give 0,
  // raised to 2, so a lone item is never folded into a list.
  int32_t threshold = units > 5 ? 6 : 6 - units;
  if (building) --threshold;
  return std::max(threshold, 2);
}

void open_sheet_at_tile(view_sheetst &sheet, int16_t x, int16_t y, int16_t z) {
  reset_view_sheet_state(sheet);
  sheet.open = false;
  sheet.layout = 0;
  sheet.x = x;
  sheet.y = y;
  sheet.z = z;
  for (const unitst *u : world.units_active) {
    if (!u || (u->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_CAGED)) || u->is_hidden_from_player()) continue;
    if (u->item_position_check(x, y, z)) sheet.unit_ids.push_back(u->id);
  }
  // The bounds are tested before the block is looked up. Off the map the block stays null, and
  // both the item scan and the engraving mark are skipped.
  const bool inside = x >= 0 && y >= 0 && z >= 0 && x < world.map_size_x && y < world.map_size_y &&
                      z < world.map_size_z;
  const map_blockst *block = inside ? world.get_map_block(x, y, z) : nullptr;
  if (block) {
    for (int32_t id : block->items) {
      const itemst *item = find_in_id_vector_or_null(world.items.all_items, id);
      if (!item || (item->flags & ITEM_FLAG_HIDDEN)) continue;
      // The block lists items for all its tiles, so each item's own position decides whether it
      // belongs to this one.
      if (item->pos.x == x && item->pos.y == y && item->pos.z == z) sheet.item_ids.push_back(id);
    }
  }
  for (const buildingst *b : world.building_handler.lists[BUILDING_LIST_IN_PLAY]) {
    if (!b || b->get_type() == BUILDING_TYPE_STOCKPILE || b->get_type() == BUILDING_TYPE_CIVZONE) continue;
    // The loop does not stop at a match, so where several buildings cover the tile the last in the
    // list is kept.
    if (b->z == z && b->covers_tile_or_neighbour(x, y, z, false)) sheet.tile_building_id = b->id;
  }
  help_popupst &help = game.main_interface.help_popup;
  if (const buildingst *found = find_building(sheet.tile_building_id)) {
    // The tutorial's workshop step is done once a carpenter's shop is found.
    if (help.open && help.topic == 7 && (help.flags & 0x2) && !(help.flags & 0x8) &&
        found->get_type() == BUILDING_TYPE_WORKSHOP && found->get_subtype() == 0) {
      help.flags |= 0x8;
      gps.request_redraw(2);
    }
  }
  std::vector<int32_t> creature_ids;
  for (const verminst *v : world.vermin) {
    // Each matching creature adds its own entry, so two of the same race and caste give two.
    if (!v || v->x != x || v->y != y || v->z != z || !v->active || (v->flags & 1u)) continue;
    const int32_t pair = creature_pair_index(v->race, v->caste);
    if (pair != -1) creature_ids.push_back(pair);
  }

  // Hidden things are removed before anything is counted, so the threshold and the strip reflect
  // only what is offered. The result is kept because it also governs engravings below.
  const bool hide_things = help_hides_tile_things(help);
  if (hide_things) {
    sheet.unit_ids.clear();
    sheet.item_ids.clear();
    creature_ids.clear();
  }
  if (help_hides_tile_building(help)) sheet.tile_building_id = -1;
  const int32_t units = int32_t(sheet.unit_ids.size()), items = int32_t(sheet.item_ids.size());
  const bool building = sheet.tile_building_id != -1;
  const int32_t threshold = tile_item_list_threshold(units, building);
  auto add = [&](int32_t kind, int32_t id) {
    sheet.strip_kinds.push_back(kind);
    sheet.strip_ids.push_back(id);
  };
  // Six here must match the "more than five" in tile_item_list_threshold, which assumes the units
  // have folded into one entry.
  if (units >= 6) add(VIEW_SHEET_UNIT_LIST, -1);
  else
    for (int32_t id : sheet.unit_ids) add(VIEW_SHEET_UNIT, id);
  for (int32_t pair : creature_ids) add(VIEW_SHEET_CREATURE_KIND, pair);
  if (building) add(VIEW_SHEET_BUILDING, sheet.tile_building_id);
  if (items >= threshold) add(VIEW_SHEET_ITEM_LIST, -1);
  else
    for (int32_t id : sheet.item_ids) add(VIEW_SHEET_ITEM, id);
  const bool engraved = std::any_of(world.engravings.begin(), world.engravings.end(), [&](const engravingst *e) {
    return e && e->x == x && e->y == y && e->z == z;
  });
  // An engraving on the tile opens its own sheet; a tile only marked to be
  // engraved the sheet that chooses the image.
  // The tutorial's early pages offer no engraving either.
  if (!hide_things) {
    // Designations are stored per block of 16 by 16 tiles, and the mask gives the place within it:
    // x 37 becomes 5. A finished engraving takes precedence over the mark.
    if (engraved) add(VIEW_SHEET_LOCATION, -1);
    else if (block && (block->designation[x & 15][y & 15] & (1u << 8))) add(VIEW_SHEET_ENGRAVING, -1);
  }
  // With nothing to offer, the sheet stays closed and the other panels are left open.
  if (sheet.strip_kinds.empty()) return;

  close_other_panels();
  sheet.open = true;
  // The object shown first is chosen as units, building, items, creatures, then engraving, which
  // is not the strip's order: a tile with a small creature and a building opens on the building
  // although the creature's entry comes first.
  if (units >= 6) sheet.kind = VIEW_SHEET_UNIT_LIST;
  else if (units > 0) bind_unit(sheet, sheet.unit_ids[0]);
  else if (building) {
    // A building's sheet stands at its centre, as when it opens by id.
    const buildingst &b = *find_building(sheet.tile_building_id);
    sheet.x = int16_t(b.centerx);
    sheet.y = int16_t(b.centery);
    sheet.z = int16_t(b.z);
    bind_building(sheet, b);
  }
  else if (items >= threshold) sheet.kind = VIEW_SHEET_ITEM_LIST;
  else if (items > 0) {
    sheet.kind = VIEW_SHEET_ITEM;
    sheet.id = sheet.item_ids[0];
  } else if (!creature_ids.empty()) {
    sheet.kind = VIEW_SHEET_CREATURE_KIND;
    sheet.id = creature_ids[0];
  } else {
    // Reached only when the strip's sole entry is an engraving or a mark for one, neither of which
    // has an id.
    sheet.kind = sheet.strip_kinds[0];
    sheet.id = -1;
  }
  if (sheet.kind != VIEW_SHEET_UNIT_LIST && sheet.kind != VIEW_SHEET_ITEM_LIST) rebuild_view_sheet(sheet);
  // A tile with a single thing shows no strip.
  if (units <= 1 && items <= 1 && sheet.strip_kinds.size() == 1) {
    // The counts are tested as well as the strip's length because a list entry stands for several
    // things: six units alone make one entry, yet the strip is kept.
    sheet.strip_kinds.clear();
    sheet.strip_ids.clear();
  }
}
