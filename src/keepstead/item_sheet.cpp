// The item sheet: picture, name, owner, weight and value, the toggles and
// camera, the description, the stockpile, holder and assignment bands, and
// the use lines or the contents.
#include <algorithm>
#include <string>

#include "core/game_mode.h"
#include "defs/converters/appraised_value.h"
#include "defs/item_types.h"
#include "keepstead/building_icons.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/sheet_render.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_deep_queries.h"
#include "objects/item_weight_text.h"
#include "render/creature_textures.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/scrollbar.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/world.h"

namespace {

// Gives the id of the first reference of this kind, or -1 when there is none. The callers pass
// that -1 straight to the lookup functions.
int32_t ref_id(const itemst &item, int32_t kind) {
  for (const general_refst *ref : item.general_refs)
    if (ref && ref->get_type() == kind) return ref->get_id();
  return -1;
}

void option_button(int32_t top, int32_t left, int32_t right) {
  gps.set_color(7, 0, true);
  draw_sheet_set(TS_HORIZONTAL_OPTION_ACTIVE, top, left, top + 2, right);
}

}  // namespace

// Finds the first stockpile in list order whose tile byte at the item's map position is not zero.
// An x still at -30000 after the call counts as having no position, and gives null.
buildingst *item_stockpile(const itemst &item) {
  int16_t x = -30000, y = -30000, z = -30000;
  item.get_map_position(x, y, z);
  if (x == -30000) return nullptr;
  for (buildingst *b : world.building_handler.lists[BUILDING_LIST_STOCKPILE])
    if (b && get_map_tile_byte(*b, x, y, z) != 0) return b;
  return nullptr;
}

// Works out what surrounds the item and where the bands go. Each band present takes three rows
// from top + 15, and an absent one takes none. With top 10, a stockpile, no holder and an
// assignment, the rows are 25, 28 and 28, and the contents start at 32. render_item_sheet steps
// through the same bands with its own row counter, so a change to a band's height or condition has
// to be made in both.
item_sheet_layoutst item_sheet_layout(const view_sheetst &sheet, const itemst &item, int32_t top) {
  item_sheet_layoutst out;
  out.holder_building = find_building(ref_id(item, GENERAL_REF_BUILDING_HOLDER));
  out.container = find_item_by_id(world.items.all_items, ref_id(item, GENERAL_REF_CONTAINED_IN_ITEM));
  out.holder_unit = find_unit_by_id(world.units_all, ref_id(item, GENERAL_REF_UNIT_HOLDER));
  out.stockpile = item_stockpile(item);
  const bool keepstead = gamemode == GAMEMODE_KEEPSTEAD;
  if (keepstead && item.get_type() == ITEM_TYPE_AMMO)
    for (const ammunition_specst *ammo : plotinfo.hunter_ammunition)
      if (ammo && std::find(ammo->assigned_items.begin(), ammo->assigned_items.end(), item.id) !=
                      ammo->assigned_items.end())
        out.for_hunters = true;
  // Only ammunition in keepstead mode can have this band, for hunters or for a named squad.
  out.assigned = keepstead && item.get_type() == ITEM_TYPE_AMMO && (out.for_hunters || !sheet.ammo_squad_name.empty());
  // A live creature has a taller picture box, reaching top + 6, so its description starts four
  // rows lower.
  out.description_top = item_is_live_creature(item) ? top + 10 : top + 6;
  int32_t row = top + 15;
  out.stockpile_row = row;
  if (out.stockpile) row += 3;
  out.holder_row = row;
  if (out.holder_building || out.container || out.holder_unit) row += 3;
  out.assigned_row = row;
  if (out.assigned) row += 3;
  // One blank row separates the contents from the bands; with no bands they start at top + 15
  // itself.
  out.contents_row = row == top + 15 ? row : row + 1;
  return out;
}

bool item_is_live_creature(const itemst &item) {
  const int16_t type = item.get_type();
  return type == ITEM_TYPE_VERMIN || type == ITEM_TYPE_PET;
}

// Draws the sheet from top to bottom, looking the item up by id on each call and drawing nothing
// when it is not found. It also writes to the sheet: the description is wrapped again and both
// scroll positions are clamped to what fits now, so they stay in range when the text, the contents
// or the window change.
void render_item_sheet(sheet_framest &f) {
  view_sheetst &sheet = *f.sheet;
  itemst *item = find_item_by_id(world.items.all_items, sheet.id);
  if (!item) return;
  const int32_t L = f.left, R = f.right, T = f.top, Y = f.bottom;
  const bool keepstead = gamemode == GAMEMODE_KEEPSTEAD;
  const bool live = item_is_live_creature(*item);
  const bool tagged = (item->flags & ITEM_FLAG_CLAIMED) != 0;

  const item_sheet_layoutst layout = item_sheet_layout(sheet, *item, T);
  buildingst *holder_building = layout.holder_building;
  const itemst *container = layout.container;
  const unitst *holder_unit = layout.holder_unit;
  buildingst *stockpile = layout.stockpile;
  const bool for_hunters = layout.for_hunters, assigned = layout.assigned;

  // Picture.
  gps.set_color(7, 0, true);
  draw_sheet_set(TS_BUTTON_PICTURE_BOX, T + 1, L + 1, live ? T + 6 : T + 3, live ? L + 12 : L + 5);
  if (screenst::graphics_mode()) {
    // A live creature without a portrait falls back to the ordinary item picture, inside the
    // larger box.
    if (live && sheet.portrait_texture != 0) draw_sheet_picture(sheet.portrait_texture, T + 1, L + 1, 12, 8, 0, 0);
    else draw_sheet_picture(item->get_texture(f.time), T + 1, L + 1, 5, 3, 2, 2);
  } else {
    item->set_display_color(0);
    gps.set_cursor(T + 2, L + 3);
    gps.put_char(item->get_display_char(), 1);
  }

  // Name block.
  const int32_t X = live ? L + 14 : L + 7;
  // K is what the name loses in width: 3 columns for the task tag and 7 for the wider picture, the
  // same 7 by which X moves right. With R - L at 80, a tagged live creature has 80 - 10 - 22 = 48
  // left.
  const int32_t K = (tagged ? 3 : 0) + (live ? 7 : 0);
  const int32_t W = R - L - K - 22;
  const unitst *owner = find_unit_by_id(world.units_all, ref_id(*item, GENERAL_REF_UNIT_ITEMOWNER));
  std::string name;
  item->get_full_name(name, 0, 0);
  // Without an owner the name sits on the middle row of the block; with one it moves up to make
  // room for the owner line.
  sheet_print(owner ? T + 1 : T + 2, X, sheet_cut_text(name, W), 7, true);
  if (owner) {
    std::string owner_name;
    owner->get_name_with_training(owner_name, false);
    sheet_print(T + 2, X, sheet_cut_text("Owner: " + owner_name, W), 6, true);
  }
  std::string weight = "Weight: ";
  append_item_weight_text(*item, weight);
  sheet_print(T + 3, X, weight, 6, true);
  // Level 0 hides the value altogether, so the formatter's scale starts one lower: level 1 is
  // passed as 0.
  if (sheet.appraisal_level > 0) {
    std::string value;
    format_appraised_value(value, item->get_value_with_contents(nullptr), sheet.appraisal_level - 1);
    sheet_print(T + 3, X + 15, "Value: " + value, 6, true);
  }

  if (keepstead) {
    struct slotst {
      bool drawn;
      int32_t icon;
      int32_t help;
    };
    // The position in this table fixes the column: three columns each from R - 19, the last ending
    // at R - 2. An entry that is not drawn leaves a gap, so the other buttons stay put whatever
    // the item allows; the second entry is such a gap for every item.
    const slotst slots[6] = {
        {tagged, TS_BUILDING_SHORT_ITEM_TASK, 286},
        {false, 0, -1},
        {true, (item->flags & ITEM_FLAG_FORBID) ? TS_SHORT_FORBID_ACTIVE : TS_SHORT_FORBID, 207},
        {item_can_be_dumped(*item), (item->flags & ITEM_FLAG_DUMP) ? TS_SHORT_DUMP_ACTIVE : TS_SHORT_DUMP, 208},
        {item_is_meltable(*item), (item->flags & ITEM_FLAG_MELT) ? TS_SHORT_MELT_ACTIVE : TS_SHORT_MELT, 209},
        {true, (item->flags & ITEM_FLAG_HIDDEN) ? TS_SHORT_HIDE_ACTIVE : TS_SHORT_HIDE, 210},
    };
    for (int32_t i = 0; i < 6; ++i) {
      if (!slots[i].drawn) continue;
      const int32_t column = R - 19 + 3 * i;
      // The task tag is a 3 x 2 set; the toggles are 3 x 3 sets of which
      // the upper two rows show.
      draw_sheet_icon(slots[i].icon, T + 1, column, 3, 2, i == 0 ? 2 : 3);
      sheet_button_help(f, column, T + 1, 3, 2, slots[i].help);
    }
    const bool followed = plotinfo.followed_item == item->id;
    draw_sheet_icon(TS_UNIT_SHEET_BUTTON + (followed ? 36 : 24), T + 3, R - 7, 4, 3);
    sheet_button_help(f, R - 7, T + 3, 4, 3, 285);
  }

  // Description.
  if (!sheet.description.empty()) {
    wrap_sheet_string(f, sheet.description, sheet.description_lines, sheet.description_width);
    const int32_t D0 = live ? T + 10 : T + 6;
    // Rows D0 to T + 13 inclusive: 4 for a live creature, 8 otherwise. Row T + 14 stays free above
    // the bands.
    const int32_t page = T + 13 - D0 + 1;
    const int32_t lines = int32_t(sheet.description_lines.size());
    // This has to follow the wrapping, which settles how many lines there are.
    sheet.description_scroll = clamp_list_scroll(sheet.description_scroll, lines, page);
    gps.set_color(7, 0, true);
    for (int32_t k = 0; k < lines; ++k) {
      const int32_t row = D0 + k - sheet.description_scroll;
      if (row < D0 || row > T + 13) continue;
      sheet_print(row, L + 2, sheet.description_lines[size_t(k)], 7, true);
    }
    if (lines > page)
      draw_sheet_scroll_bar(f, sheet.description_scroll, lines, page, D0 + 1, T + 12, L + sheet.description_width + 2,
                            sheet.description_scroll_flag);
  }

  // The bands below the description.
  int32_t row = T + 15;
  if (stockpile) {
    // Outside keepstead mode nothing is drawn here, yet the three rows are still passed over,
    // because item_sheet_layout counts this band in either mode.
    if (keepstead) {
      if (screenst::graphics_mode()) draw_sheet_picture(building_icon(*stockpile), row, L + 1, 5, 3, 2, 2);
      std::string pile;
      stockpile->get_name(pile);
      // The text has the columns from L + 7 up to the button: with L 0 and R 80, 61 - 7 = 54.
      sheet_print(row + 1, L + 7, sheet_cut_text(pile, (R - 19) - (L + 7)), 7, true);
      option_button(row, R - 19, R - 2);
      sheet_print(row + 1, R - 17, "View stockpile", 2, true);
    }
    row += 3;
  }
  if (holder_building || container || holder_unit) {
    std::string text;
    // Only one holder is named, a building before a container before a unit. The last branch can
    // use holder_unit unchecked because the outer condition held and the other two are null.
    if (holder_building) {
      if (screenst::graphics_mode()) draw_sheet_picture(building_icon(*holder_building), row, L + 1, 5, 3, 2, 2);
      std::string b;
      holder_building->get_name(b);
      text = (holder_building->get_type() == BUILDING_TYPE_TABLE ? "On " : "In ") + b;
    } else if (container) {
      item_entry_icon(f, *container, row, L + 1, L + 3);
      std::string c;
      container->get_full_name(c, 0, 0);
      text = "In " + c;
    } else {
      unit_entry_icon(f, *holder_unit, row, L + 1, L + 3);
      std::string u;
      holder_unit->get_name_with_training(u, false);
      text = "With " + u;
    }
    sheet_print(row + 1, L + 7, sheet_cut_text(text, (R - 19) - (L + 7)), 7, true);
    if (keepstead) {
      option_button(row, R - 19, R - 2);
      sheet_print(row + 1, R - 12, "View", 2, true);
    }
    row += 3;
  }
  if (assigned) {
    // Ammunition that is assigned to hunters and also has a squad name shows the hunters.
    if (for_hunters) sheet_print(row + 1, L + 7, "Assigned to hunters", 2, false);
    else sheet_print(row + 1, L + 7, "Assigned to " + sheet.ammo_squad_name, 3, true);
    row += 3;
  }
  // Taken from the layout, not from row, because it includes the blank row after the bands.
  const int32_t F = layout.contents_row;

  // Uses, else contents.
  const int32_t V = (Y - F) / 3;
  // Use lines take the place of the contents entirely. They do not scroll: lines beyond the last
  // row are dropped.
  if (!sheet.item_uses.empty()) {
    sheet_print(F, L + 1, "Uses", 7, true);
    int32_t r = F + 2;
    for (const std::string &line : sheet.item_uses) {
      if (r > F + 3 * V - 1) break;
      sheet_print(r++, L + 1, line, 7, false);
    }
    return;
  }
  if (!(item->flags & ITEM_FLAG_HAS_CONTENTS)) return;
  std::vector<const general_refst *> contents;
  for (const general_refst *ref : item->general_refs) {
    if (!ref) continue;
    // References whose unit or item cannot be found are left out, so N counts only entries that
    // can be drawn, and the loop below may use its lookups without a null check.
    if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT && find_unit_by_id(world.units_all, ref->get_id()))
      contents.push_back(ref);
    else if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM && find_item_by_id(world.items.all_items, ref->get_id()))
      contents.push_back(ref);
  }
  const int32_t N = int32_t(contents.size());
  // When the entries do not all fit, they end two columns sooner and the scroll bar stands at x1 +
  // 1.
  const int32_t x1 = V < N ? R - 3 : R - 1;
  // The scroll counts rows, not entries: 12 entries with V 10 are 36 rows seen through a page of
  // 30.
  sheet.contents_scroll = clamp_list_scroll(sheet.contents_scroll, 3 * N, 3 * V);
  const int32_t last_row = F + 3 * V - 1;
  // Entries scroll by rows: only the list's own rows are written.
  const int32_t clip[4] = {gps.clip_left, gps.clip_right, gps.clip_top, gps.clip_bottom};
  gps.set_clip(clip[0], clip[1], std::max(clip[2], F), std::min(clip[3], last_row));
  for (int32_t k = 0; k < N; ++k) {
    const int32_t r = F + 3 * k - sheet.contents_scroll;
    // An entry is skipped only when none of its three rows is in the list. With F 32 and a scroll
    // of 4, entry 0 starts at 28 and is skipped, while entry 1 starts at 31 and shows its lower
    // two rows.
    if (r < F - 2 || r > last_row) continue;
    draw_sheet_picture_entry(L + 1, x1, r);
    // The icon is drawn only for an entry wholly inside the list; one cut by an edge keeps its
    // frame and name.
    const bool whole = r >= F && r + 2 <= last_row;
    const general_refst *ref = contents[size_t(k)];
    if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) {
      const itemst *inner = find_item_by_id(world.items.all_items, ref->get_id());
      if (whole) item_entry_icon(f, *inner, r, L + 1, L + 3);
      // A claimed item, or one in a building, has its name cut three columns shorter, the width of
      // one icon.
      const int32_t k3 = ((inner->flags & (ITEM_FLAG_CLAIMED | ITEM_FLAG_IN_BUILDING)) != 0) ? 3 : 0;
      std::string inner_name;
      inner->get_full_name(inner_name, 0, 0);
      sheet_print(r + 1, L + 7, sheet_cut_text(inner_name, x1 - (L + 1) - k3 - 22), 7, true);
      if (keepstead) {
        // As in the buttons at the top, the index fixes the column, and -1 leaves that place empty
        // so that the icons line up from entry to entry.
        const int32_t icons[6] = {
            (inner->flags & ITEM_FLAG_CLAIMED) ? TS_BUILDING_ITEM_TASK : -1,
            TS_STOCKS_VIEW_ITEM,
            (inner->flags & ITEM_FLAG_FORBID) ? TS_STOCKS_FORBID_ACTIVE : TS_STOCKS_FORBID,
            item_can_be_dumped(*inner) ? ((inner->flags & ITEM_FLAG_DUMP) ? TS_STOCKS_DUMP_ACTIVE : TS_STOCKS_DUMP) : -1,
            item_is_meltable(*inner) ? ((inner->flags & ITEM_FLAG_MELT) ? TS_STOCKS_MELT_ACTIVE : TS_STOCKS_MELT) : -1,
            (inner->flags & ITEM_FLAG_HIDDEN) ? TS_STOCKS_HIDE_ACTIVE : TS_STOCKS_HIDE,
        };
        for (int32_t i = 0; i < 6; ++i)
          if (icons[i] >= 0) draw_sheet_icon(icons[i], r, x1 - 19 + 3 * i, 3, 3);
      }
    } else {
      const unitst *u = find_unit_by_id(world.units_all, ref->get_id());
      if (whole) unit_entry_icon(f, *u, r, L + 1, L + 3);
      std::string unit_name;
      u->get_name_with_training(unit_name, false);
      sheet_print(r + 1, L + 7, sheet_cut_text(unit_name, x1 - (L + 1) - 22), 7, true);
    }
  }
  // Nothing leaves the function between the narrowing and here. A return added inside the loop
  // would keep the narrow clip for whatever is drawn next, and the scroll bar below also relies on
  // the full one being back.
  gps.set_clip(clip[0], clip[1], clip[2], clip[3]);
  if (V < N)
    draw_sheet_scroll_bar(f, sheet.contents_scroll, 3 * N, 3 * V, F + 1, F + 3 * V - 2, x1 + 1,
                          sheet.contents_scroll_flag);
}
