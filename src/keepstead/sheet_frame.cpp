/*
 * Draws the information sheet for one frame: a bordered rectangle, a column of entry tabs along
 * its right edge and a body chosen by the sheet's kind. render_view_sheet gathers the sheet, time,
 * mouse cell and rectangle into one sheet_framest, which the tab strip and body renderers then
 * read. In link mode it draws a prompt instead, which names the building under the mouse and uses
 * link_target_allowed to say whether it can be linked. Drawing goes to one shared screen where
 * later pieces replace earlier ones, so the frame must come before the strip and the body.
 */
#include <algorithm>
#include <string>

#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/init.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "keepstead/building_icons.h"
#include "keepstead/game.h"
#include "keepstead/map_input.h"
#include "keepstead/sheet_render.h"
#include "keepstead/view_sheet.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "render/creature_textures.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

// The embark layout's own centred area: the interface percentage of the
// columns inside the edges, at least 114 wide.
void embark_area(int32_t &left, int32_t &right) {
  const int32_t inner = std::max(0, gps.columns - 2);
  // The product is taken in 64 bits so that a wide window times the percentage cannot overflow
  // before the division.
  int32_t content = int32_t(int64_t(inner) * init.max_interface_percentage / 100);
  if (content < 114) content = 114;
  left = 1;
  right = gps.columns - 2;
  if (inner > content) {
    // The surplus is split between both sides, an odd column going to the left. With 200 columns
    // at 50 percent, inner is 198 and content rises from 99 to 114; the surplus of 84 gives left
    // 43 and right 156, which is 114 columns inclusive.
    const int32_t surplus = inner - content, half = surplus / 2;
    left = 1 + surplus - half;
    right = gps.columns - 2 - half;
  }
}

void frame_rect(int32_t top, int32_t left, int32_t bottom, int32_t right) {
  // Every cell is blanked first, so nothing drawn earlier shows through the sheet; the border
  // pieces then go over the blanks.
  gps.set_color(7, 0, true);
  for (int32_t y = top; y <= bottom; ++y)
    for (int32_t x = left; x <= right; ++x) {
      gps.set_cursor(y, x);
      gps.put_char(0, 1);
    }
  draw_sheet_set(TS_HOVER_RECTANGLE, top, left, bottom, right);
}

bool item_hidden_or_forbidden(const itemst &item) {
  if (item.flags & ITEM_FLAG_FORBID) return true;
  // The -30000 start values serve as a marker: if x still holds it after the call, the item gave
  // no map position, there is no tile to test and the item counts as visible.
  int16_t x = -30000, y = -30000, z = -30000;
  item.get_map_position(x, y, z);
  if (x == -30000) return false;
  return (get_tile_designation(world, x, y, z) & DESIG_HIDDEN) != 0;
}

// True when one of the references is a trigger or trigger target naming this building. Both kinds
// are tested, so a link is found from whichever end it was recorded; null entries are skipped.
bool refers_to(const std::vector<general_refst *> &refs, int32_t building_id) {
  for (const general_refst *ref : refs) {
    if (!ref) continue;
    const int32_t kind = ref->get_type();
    if ((kind == GENERAL_REF_BUILDING_TRIGGER || kind == GENERAL_REF_BUILDING_TRIGGERTARGET) &&
        ref->get_id() == building_id)
      return true;
  }
  return false;
}

// The building under the mouse for the link prompt, null when none: the
// first in the list the player can see, not a stockpile or zone, covering
// that very tile. In keepstead mode a building whose parts are all hidden is
// not seen.
buildingst *building_under_mouse(const sheet_framest &f) {
  if (f.mouse_col < 0) return nullptr;
  int32_t tx = 0, ty = 0, tz = 0;
  if (!map_tile_under_mouse(tx, ty, tz)) return nullptr;
  const bool keepstead = gamemode == GAMEMODE_KEEPSTEAD;
  // The z level is compared first because it is the cheapest test and rules out buildings on other
  // levels before the virtual calls.
  for (buildingst *b : world.building_handler.all) {
    if (!b || b->z != tz) continue;
    if (keepstead && b->has_only_hidden_parts()) continue;
    const int16_t type = b->get_type();
    if (type == BUILDING_TYPE_STOCKPILE || type == BUILDING_TYPE_CIVZONE) continue;
    if (!b->covers_tile(tx, ty)) continue;
    return b;
  }
  return nullptr;
}

void draw_link_slot(const sheet_framest &f, int32_t left, int32_t row, int32_t &item_id, const std::string &where) {
  // The entry spans columns left+6 to left+58. The well takes the first five, left+6 to left+10,
  // so the text at left+12 starts one column clear of it.
  const int32_t x0 = left + 6, x1 = left + 58;
  draw_sheet_picture_entry(x0, x1, row);
  if (item_id == -1) return;
  const itemst *item = find_item_by_id(world.items.all_items, item_id);
  // item_id refers to the sheet's own slot, so an item that no longer exists empties the slot for
  // later frames too, and the entry stays blank.
  if (!item) {
    item_id = -1;
    return;
  }
  if (screenst::graphics_mode()) {
    draw_sheet_picture(item->get_texture(f.time), row, x0, 5, 3, 2, 2);
  } else {
    item->set_display_color(0);
    gps.set_cursor(row + 2, left + 8);
    gps.put_char(item->get_display_char(), 1);
  }
  std::string name;
  item->get_full_name(name, 0, 0);
  sheet_print(row + 1, left + 12, name, 7, true);
  sheet_print(row + 2, left + 12, "will be installed at " + where, 7, false);
}

void draw_link_prompt(sheet_framest &f, int32_t area_left) {
  view_sheetst &sheet = *f.sheet;
  // The box covers rows 4 to 16. The two three-row slots at 10 and 13 fill rows 10 to 15, just
  // above the bottom border, so moving one means adjusting the others.
  frame_rect(4, area_left + 4, 16, area_left + 60);
  buildingst *source = find_building(sheet.link_building_id);
  // If the source building is gone, the empty box is all that is drawn, since every text below
  // needs its name or id.
  if (!source) return;
  std::string source_name;
  source->get_name(source_name);
  sheet_print(6, area_left + 6, "Click a building to link to " + source_name + ".", 7, true);
  if (buildingst *target = building_under_mouse(f)) {
    std::string name;
    target->get_name(name);
    const bool ok = link_target_allowed(*target, source->id);
    sheet_print(7, area_left + 6, ok ? "Link to " : "Cannot link to ", 7, true);
    // Only the colour changes here, not the cursor, so the name follows straight after the words
    // just printed: colour 2 when the link is allowed, 4 when not.
    gps.set_color(ok ? 2 : 4, 0, true);
    gps.print_string(name);
  }
  draw_link_slot(f, area_left, 10, sheet.link_item_ids[0], source_name);
  draw_link_slot(f, area_left, 13, sheet.link_item_ids[1], "target");
}

// The icon of one strip entry inside its box at (row, column).
void draw_strip_icon(const sheet_framest &f, int32_t kind, int32_t id, int32_t row, int32_t column) {
  const bool graphics = screenst::graphics_mode();
  // Puts the character in the middle of the 5 x 3 box. It sets no colour, so the caller must
  // choose one first.
  auto glyph = [&](uint8_t ch) {
    gps.set_cursor(row + 1, column + 2);
    gps.put_char(ch, 1);
  };
  switch (kind) {
    case VIEW_SHEET_UNIT:
      if (const unitst *unit = find_unit_by_id(world.units_all, id)) {
        if (graphics) {
          draw_sheet_picture(get_creature_sprite(world.raws.creatures, "", unit->race, unit->caste, -1, -1, unit->profession, 0, unit), row, column,
                             5, 3, 2, 2);
        } else {
          unit->select_display_colors(0);
          glyph(unit->get_display_char());
        }
      }
      return;
    case VIEW_SHEET_ITEM:
      if (const itemst *item = find_item_by_id(world.items.all_items, id)) {
        if (graphics) {
          draw_sheet_picture(item->get_texture(f.time), row, column, 5, 3, 2, 2);
        } else {
          item->set_display_color(0);
          glyph(item->get_display_char());
        }
      }
      return;
    case VIEW_SHEET_BUILDING:
      // Buildings have a picture in graphics mode only; in text mode their tab stays without a
      // glyph.
      if (graphics)
        if (const buildingst *b = find_building(id)) draw_sheet_picture(building_icon(*b), row, column, 5, 3, 2, 2);
      return;
    case VIEW_SHEET_CREATURE_KIND: {
      const creature_handlerst &creatures = world.raws.creatures;
      // For this kind the id is an index into the two parallel creature and caste lists, not a
      // creature number, so it is checked against both before use.
      if (id < 0 || size_t(id) >= creatures.caste_creature.size() || size_t(id) >= creatures.caste_index.size())
        return;
      const int32_t race = creatures.caste_creature[size_t(id)], caste = creatures.caste_index[size_t(id)];
      if (graphics) {
        draw_sheet_picture(get_creature_sprite(world.raws.creatures, "", race, caste, -1, -1, -1, 0, nullptr), row, column, 5, 3, 2, 2);
      } else {
        creatures.apply_color(race, caste, 0);
        glyph(creatures.get_tile(race, caste, false, false));
      }
      return;
    }
    default: return;
  }
}

void draw_strip(const sheet_framest &f) {
  const view_sheetst &sheet = *f.sheet;
  const int32_t *rect = interface_graphic(TS_HOVER_RECTANGLE);
  const int32_t *inactive = interface_graphic(TS_HOVER_TAB_INACTIVE);
  // Kinds and ids are parallel lists; taking the shorter length keeps an entry without its partner
  // from being read.
  const size_t n = std::min(sheet.strip_kinds.size(), sheet.strip_ids.size());
  for (size_t i = 0; i < n; ++i) {
    // Each entry is three rows high and starts in the column just outside the sheet. With the top
    // at 4, the third entry (i = 2) covers rows 10 to 12.
    const int32_t row = f.top + 3 * int32_t(i), col = f.right + 1;
    const bool current = sheet.strip_kinds[i] == sheet.kind && sheet.strip_ids[i] == sheet.id;
    gps.set_color(7, 0, true);
    if (current) {
      draw_sheet_set(TS_HOVER_TAB, row, col, row + 2, col + 3);
      // The sheet's own border beside the tab opens into it.
      for (int32_t r = 0; r < 3; ++r) {
        // Pieces are stored column by column, so index column * 3 + row: 1 * 3 + 1 is the centre
        // piece, which removes the border beside the tab's middle row.
        int32_t piece = rect[1 * 3 + 1];
        if (r == 0) piece = interface_graphic(TS_HOVER_TAB_INSIDE_CORNER_TOP)[0];
        if (r == 2) piece = interface_graphic(TS_HOVER_TAB_INSIDE_CORNER_BOTTOM)[0];
        // These two tests come last so that the sheet's own corners win over the inside corners.
        // For the first tab with the top at 4, row 4 gets the top right corner, row 5 the centre
        // and row 6 the lower inside corner.
        if (row + r == f.top) piece = rect[2 * 3 + 0];
        if (row + r == f.bottom) piece = rect[2 * 3 + 2];
        gps.set_cursor(row + r, f.right);
        gps.set_tile_texture(piece);
      }
    } else {
      for (int32_t r = 0; r < 3; ++r) {
        gps.set_cursor(row + r, col);
        gps.set_tile_texture(inactive ? inactive[r] : 0);
        for (int32_t c = 1; c < 4; ++c) {
          gps.set_cursor(row + r, col + c);
          // An inactive tab takes its left column from its own set and the other three from the
          // hover rectangle: middle pieces for columns 1 and 2, right edge pieces for column 3.
          gps.set_tile_texture(rect[(c == 3 ? 2 : 1) * 3 + (r == 0 ? 0 : (r == 2 ? 2 : 1))]);
        }
      }
    }
    draw_strip_icon(f, sheet.strip_kinds[i], sheet.strip_ids[i], row, col);
  }
}

}  // namespace

void draw_info_sheet(view_sheetst &sheet, uint32_t time, int32_t left, int32_t right) {
  // The open flag is tested here and not in render_view_sheet, so a direct caller of that function
  // has to test it.
  if (sheet.open) render_view_sheet(sheet, time, left, right);
}

void draw_sheet_frame(int32_t top, int32_t left, int32_t bottom, int32_t right) { frame_rect(top, left, bottom, right); }

void view_sheet_rect(const view_sheetst &sheet, int32_t area_left, int32_t area_right, int32_t &left,
                     int32_t &right, int32_t &top, int32_t &bottom) {
  (void)area_left;
  // Layout 1 fits the sheet into the right half of the embark area. With 200 columns and an embark
  // right edge of 156, it runs from column 106 to 150.
  if (sheet.layout == 1) {
    int32_t embark_left = 0, embark_right = 0;
    embark_area(embark_left, embark_right);
    left = gps.columns / 2 + 6;
    right = embark_right - 6;
    top = 5;
    bottom = gps.rows - 11;
    return;
  }
  // The sheet is 61 columns wide and measured from the area's right edge: area_right 150 gives
  // columns 53 to 113. The columns to its right leave room for the four-column strip.
  left = area_right - 97;
  right = area_right - 37;
  top = 4;
  bottom = gps.rows - 4;
}

bool link_target_allowed(const buildingst &target, int32_t source_building_id) {
  switch (target.get_type()) {
    case BUILDING_TYPE_DOOR:
    case BUILDING_TYPE_FLOODGATE:
    case BUILDING_TYPE_BRIDGE:
    case BUILDING_TYPE_SUPPORT:
    case BUILDING_TYPE_CHAIN:
    case BUILDING_TYPE_CAGE:
    case BUILDING_TYPE_WEAPON:
    case BUILDING_TYPE_HATCH:
    case BUILDING_TYPE_GRATE_WALL:
    case BUILDING_TYPE_GRATE_FLOOR:
    case BUILDING_TYPE_BARS_VERTICAL:
    case BUILDING_TYPE_BARS_FLOOR:
    case BUILDING_TYPE_GEAR_ASSEMBLY: break;
    case BUILDING_TYPE_TRAP:
      if (target.get_subtype() == 5) break;  // only the track stop among traps
      return false;
    default: return false;
  }
  // From here on the building is of a linkable type; what remains is its state and whether it is
  // already linked.
  if (!target.is_complete()) return false;
  // Only the first contained item decides whether the building counts as hidden or forbidden.
  if (!target.contained_items.empty() && target.contained_items[0] && target.contained_items[0]->item &&
      item_hidden_or_forbidden(*target.contained_items[0]->item))
    return false;
  // A link may be recorded on the building or on an item it holds, so both are searched; a match
  // means the two are already linked and a second link is refused.
  if (refers_to(target.general_refs, source_building_id)) return false;
  for (const building_itemst *held : target.contained_items)
    if (held && held->item && refers_to(held->item->general_refs, source_building_id)) return false;
  return true;
}

void render_view_sheet(view_sheetst &sheet, uint32_t time, int32_t area_left, int32_t area_right) {
  game_interfacest &gi = game.main_interface;
  // While the player picks stockpile links on the map, the sheet is not drawn at all, even if it
  // is open.
  if (gi.stockpile_links_panel.open && gi.stockpile_links_picking) return;
  sheet_framest f;
  f.sheet = &sheet;
  f.time = time;
  f.area_left = area_left;
  // Outside the grid the mouse cell keeps its -1 defaults, which building_under_mouse takes as no
  // target.
  if (enabler.mouse_in_grid) gps.get_mouse_pos(f.mouse_col, f.mouse_row);
  // The prompt returns before the rectangle is computed, so link mode code must work from
  // area_left and not from the frame's left, right, top or bottom.
  if (sheet.link_mode) {
    draw_link_prompt(f, area_left);
    return;
  }
  view_sheet_rect(sheet, area_left, area_right, f.left, f.right, f.top, f.bottom);
  frame_rect(f.top, f.left, f.bottom, f.right);
  // The strip replaces border cells beside the current tab, so it has to follow the frame.
  draw_strip(f);
  switch (sheet.kind) {
    case VIEW_SHEET_UNIT: render_unit_sheet(f); return;
    case VIEW_SHEET_ITEM: render_item_sheet(f); return;
    case VIEW_SHEET_BUILDING: render_building_sheet(f); return;
    case VIEW_SHEET_LOCATION: render_location_sheet(f); return;
    case VIEW_SHEET_ENGRAVING: render_engraving_sheet(f); return;
    case VIEW_SHEET_UNIT_LIST: render_unit_list_sheet(f); return;
    case VIEW_SHEET_ITEM_LIST: render_item_list_sheet(f); return;
    case VIEW_SHEET_CREATURE_KIND: render_creature_kind_sheet(f); return;
    default: return;
  }
}
