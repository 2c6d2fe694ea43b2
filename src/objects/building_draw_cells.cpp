// The shared cell rules of the per-kind building draws (see
// building_draw_cells.h).

#include "objects/building_draw_cells.h"

#include <algorithm>
#include <vector>

#include "defs/item_types.h"
#include "objects/building.h"
#include "objects/building_draw.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/machine.h"
#include "render/screen.h"
#include "render/sprites/building_sprites.h"
#include "render/texture_indices.h"
#include "units/unit.h"
#include "world/material_properties.h"
#include "world/world.h"

namespace {

// The screen's print colours are borrowed for the colour rules and given
// back afterwards.
struct saved_print_colours {
  // The snapshot is taken by the member initialisers, so the object must be declared before the
  // call that changes the colours.
  int8_t fore = gps.foreground, back = gps.background;
  bool bright = gps.bright;
  ~saved_print_colours()
  {
    // This runs after the caller's return value has been built, so the returned look holds the
    // borrowed colours while the screen gets its own back.
    gps.foreground = fore;
    gps.background = back;
    gps.bright = bright;
  }
};

}  // namespace

building_cell_lookst building_display_look(const buildingst &building, uint8_t ch)
{
  // The colour comes back through the shared current_building_color, which has to be read before
  // another building sets it.
  building.set_display_color();
  return {ch, current_building_color.fore, current_building_color.back, current_building_color.bright};
}

building_cell_lookst item_display_look(const itemst &item, int8_t background)
{
  saved_print_colours saved;
  item.set_display_color(background);
  // The mask keeps the colours within 0 to 7; brightness travels in its own field.
  return {item.get_display_char(), uint8_t(gps.foreground & 7), uint8_t(gps.background & 7),
          uint8_t(gps.bright ? 1 : 0)};
}

building_cell_lookst unit_display_look(const unitst &unit)
{
  saved_print_colours saved;
  unit.select_display_colors(0);
  return {unit.get_display_char(), uint8_t(gps.foreground & 7), uint8_t(gps.background & 7),
          uint8_t(gps.bright ? 1 : 0)};
}

building_cell_lookst material_cell_look(int16_t mat_type, int32_t mat_index, uint8_t ch)
{
  int16_t fore = 7, bright = 0;
  get_material_display_color(world, mat_type, mat_index, fore, bright);
  // Masking comes before the black test: a colour of 8 becomes 0 and is then forced bright, so it
  // stays visible on the black background.
  fore = int16_t(fore & 7);
  return {ch, uint8_t(fore), 0, uint8_t(fore == 0 || bright != 0 ? 1 : 0)};
}

building_cell_lookst material_shade_look(int16_t mat_type, int32_t mat_index, uint8_t ch)
{
  building_cell_lookst m = material_cell_look(mat_type, mat_index, ch);
  if (m.fore == 7) return {ch, uint8_t(m.bright ? 7 : 0), 7, 1};
  return m;
}

void put_building_cell(building_draw_gridst &grid, int32_t i, int32_t j, const building_cell_lookst &look)
{
  // Cells outside the record are dropped silently, so callers need no check of their own for the
  // text part.
  if (i < 0 || j < 0 || i >= BUILDING_DRAW_SIDE || j >= BUILDING_DRAW_SIDE) return;
  grid.ch[i][j] = look.ch;
  grid.fore[i][j] = look.fore;
  grid.back[i][j] = look.back;
  grid.bright[i][j] = look.bright;
}

void clear_drawn_columns(const buildingst &building, building_draw_gridst &grid)
{
  // Walks the building's own width, not the drawn area, and stops at the record's edge.
  for (int32_t i = 0; i <= building.x2 - building.x1 && i < BUILDING_DRAW_SIDE; ++i) grid.texture_above[i] = 0;
}

itemst *building_item_at(const building_actualst &building, size_t index)
{
  // An index past the end and an empty entry both give null.
  return index < building.contained_items.size() && building.contained_items[index]
             ? building.contained_items[index]->item
             : nullptr;
}

int32_t item_palette_code(const itemst *item)
{
  return item ? material_palette_code(item->get_mat_type(), item->get_mat_index()) & 0xff : 0;
}

int32_t building_item_palette_code(const building_actualst &building)
{
  return item_palette_code(building_item_at(building, 0));
}

int32_t texture_slot_texture(int32_t slot)
{
  // A slot outside the table gives 0, which the record treats as no texture.
  return slot >= 0 && slot < TEXTURE_SLOT_COUNT ? gps.texture_indices.slot[slot] : 0;
}

int32_t building_machine_phase(int32_t machine_id)
{
  if (machine_id == -1) return 0;
  const std::vector<machinest *> &machines = world.machine_handler.all;
  // The binary search needs the machines sorted by id and without null entries.
  const auto at = std::lower_bound(machines.begin(), machines.end(), machine_id,
                                   [](const machinest *m, int32_t wanted) { return m->id < wanted; });
  // The search stops at the first id not below the wanted one, so equality is checked: with ids 3
  // and 7, looking for 5 lands on 7 and gives 0.
  return at != machines.end() && (*at)->id == machine_id ? int32_t((*at)->anim_frame) : 0;
}

const itemst *representative_building_item(const building_actualst &building)
{
  const itemst *best = nullptr;
  int32_t best_score = 0;
  for (const building_itemst *entry : building.contained_items) {
    if (!entry || !entry->item) continue;
    const int16_t type = entry->item->get_type();
    // The possible scores are 1002, 1001, 2 and 1, so the item type only breaks ties within the
    // same use mode.
    int32_t score = entry->use_mode == 2 ? 1001 : 1;
    if (type == ITEM_TYPE_BOULDER || type == ITEM_TYPE_BLOCKS || type == ITEM_TYPE_BAR) ++score;
    // The strict comparison keeps the earliest of equal items.
    if (score > best_score) {
      best = entry->item;
      best_score = score;
    }
  }
  return best;
}
