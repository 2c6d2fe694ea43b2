// The small sheets: a titled place, an engraving, the lists of units and of
// items found at a place, and a creature kind.
#include <string>

#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/creature_words.h"
#include "keepstead/sheet_render.h"
#include "objects/item.h"
#include "render/creature_textures.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/scrollbar.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/tile_names.h"
#include "world/world.h"

namespace {

// Empty when the sheet has no place, marked by an x of -30000; the two titles below then print
// without a tile name.
std::string place_tile_name(const view_sheetst &sheet) {
  std::string name;
  if (sheet.x != -30000) get_tile_name(world, name, int16_t(sheet.x), int16_t(sheet.y), int16_t(sheet.z), false);
  return name;
}

// A list of the units or items at the place: picture, name, a bar when long.
template <class Draw>
void render_pick_list(sheet_framest &f, const std::vector<int32_t> &ids, Draw draw) {
  view_sheetst &sheet = *f.sheet;
  const int32_t L = f.left, R = f.right, T = f.top, Y = f.bottom;
  const int32_t F = T + 4;
  const int32_t count = int32_t(ids.size());
  // An entry takes three rows below the four-row header: with T 10 and Y 50 the page is 36 / 3 =
  // 12 entries. The first entry settled on is written back, so the stored scroll matches what is
  // drawn.
  const sheet_paged_listst list = sheet_paged_list(count, (Y - T - 4) / 3, R - 1, sheet.list_scroll);
  sheet.list_scroll = list.first;
  // The second test stops at the end of the ids when the last page is not full; without it the
  // index would run past the vector.
  for (int32_t k = 0; k < list.visible && list.first + k < count; ++k)
    draw(ids[size_t(list.first + k)], F + 3 * k, L + 1, list.x1);
  // The bar lies one row inside the entries at each end: 12 entries from row 14 fill rows 14 to
  // 49, and the bar spans 15 to 48.
  if (list.bar)
    draw_sheet_scroll_bar(f, list.first, count, list.visible, F + 1, F + 3 * list.visible - 2, list.x1 + 1,
                          sheet.list_scroll_flag);
}

}  // namespace

// A title stored in the sheet wins over the tile's own name. The description below is wrapped
// first, because the clamp and the bar both need the resulting line count.
void render_location_sheet(sheet_framest &f) {
  view_sheetst &sheet = *f.sheet;
  const int32_t L = f.left, T = f.top, Y = f.bottom;
  sheet_print(T + 2, L + 2, sheet.place_title.empty() ? place_tile_name(sheet) : sheet.place_title, 1, true);
  if (sheet.description.empty()) return;
  wrap_sheet_string(f, sheet.description, sheet.description_lines, sheet.description_width);
  const int32_t lines = int32_t(sheet.description_lines.size());
  // Counts the rows T + 5 to Y - 2 inclusive, the same limits the loop tests: T 10 and Y 50 give
  // 34 rows, 15 to 48. Changing one means changing the other.
  const int32_t page = Y - T - 6;
  sheet.description_scroll = clamp_list_scroll(sheet.description_scroll, lines, page);
  for (int32_t k = 0; k < lines; ++k) {
    const int32_t row = T + 5 + k - sheet.description_scroll;
    if (row < T + 5 || row > Y - 2) continue;
    sheet_print(row, L + 2, sheet.description_lines[size_t(k)], 7, true);
  }
  if (lines > page)
    draw_sheet_scroll_bar(f, sheet.description_scroll, lines, page, T + 6, Y - 3, L + sheet.description_width + 2,
                          sheet.description_scroll_flag);
}

// The button's label sits on the middle of its three rows. The sheet input tests clicks on the
// same rectangle, so the two have to move together.
void render_engraving_sheet(sheet_framest &f) {
  const int32_t L = f.left, T = f.top;
  sheet_print(T + 2, L + 2, "Engraving " + place_tile_name(*f.sheet), 1, true);
  gps.set_color(7, 0, true);
  draw_sheet_set(TS_HORIZONTAL_OPTION_ACTIVE, T + 4, L + 2, T + 6, L + 18);
  sheet_print(T + 5, L + 4, "Specify image", 7, true);
}

// Units are looked up by id on each draw. One that is not found leaves its three-row slot blank,
// since the rows follow the list index, not the entries drawn.
void render_unit_list_sheet(sheet_framest &f) {
  render_pick_list(f, f.sheet->unit_ids, [&f](int32_t id, int32_t r, int32_t x0, int32_t x1) {
    const unitst *unit = find_unit_by_id(world.units_all, id);
    if (!unit) return;
    draw_sheet_picture_entry(x0, x1, r);
    unit_entry_icon(f, *unit, r, x0, x0 + 2);
    std::string name;
    unit->get_name_with_training(name, false);
    sheet_print(r + 1, x0 + 7, sheet_cut_text(name, x1 - x0 - 14), 7, true);
  });
}

// Works like the unit list, blank slots included. The name starts seven columns in, after the
// picture, and is cut to the width less 14: x0 2 and x1 60 leave 44.
void render_item_list_sheet(sheet_framest &f) {
  render_pick_list(f, f.sheet->item_ids, [&f](int32_t id, int32_t r, int32_t x0, int32_t x1) {
    const itemst *item = find_item_by_id(world.items.all_items, id);
    if (!item) return;
    draw_sheet_picture_entry(x0, x1, r);
    item_entry_icon(f, *item, r, x0, x0 + 2);
    std::string name;
    item->get_full_name(name, 0, 0);
    sheet_print(r + 1, x0 + 7, sheet_cut_text(name, x1 - x0 - 14), 7, true);
  });
}

// Here the sheet's id is one index over the castes of all creatures; two parallel tables turn it
// into a race and a caste. Both sizes are checked, as both tables are read at that index.
void render_creature_kind_sheet(sheet_framest &f) {
  const view_sheetst &sheet = *f.sheet;
  const creature_handlerst &creatures = world.raws.creatures;
  if (sheet.id < 0 || size_t(sheet.id) >= creatures.caste_creature.size() ||
      size_t(sheet.id) >= creatures.caste_index.size())
    return;
  const int32_t race = creatures.caste_creature[size_t(sheet.id)];
  const int32_t caste = creatures.caste_index[size_t(sheet.id)];
  const int32_t L = f.left, R = f.right, T = f.top;
  gps.set_color(7, 0, true);
  draw_sheet_set(TS_BUTTON_PICTURE_BOX, T + 1, L + 1, T + 6, L + 12);
  std::string name;
  get_creature_name(race, name, false, caste);
  sheet_print(T + 2, L + 14, sheet_cut_text(sheet_capitalized(name), R - L - 22), 7, true);
  // A portrait texture of 0 means none is set, and the smaller creature sprite is drawn instead.
  // Without graphics the creature's map character stands in the box.
  if (screenst::graphics_mode()) {
    if (sheet.portrait_texture != 0) draw_sheet_picture(sheet.portrait_texture, T + 1, L + 1, 12, 8, 0, 0);
    else draw_sheet_picture(get_creature_sprite(world.raws.creatures, "", race, caste, -1, -1, -1, 0, nullptr), T + 4, L + 5, 5, 3, 0, 0);
  } else {
    // The colour has to be set before the character is put, since drawing uses the current colour.
    creatures.apply_color(race, caste, 0);
    gps.set_cursor(T + 2, L + 3);
    gps.put_char(creatures.get_tile(race, caste, false, false), 1);
  }
  // Rows T + 10 to T + 20 hold eleven lines; further ones are dropped, as this sheet has no scroll
  // bar.
  for (size_t k = 0; k < sheet.creature_lines.size() && T + 10 + int32_t(k) <= T + 20; ++k)
    sheet_print(T + 10 + int32_t(k), L + 2, sheet.creature_lines[k], 7, true);
}
