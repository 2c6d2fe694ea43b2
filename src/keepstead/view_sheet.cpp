#include "keepstead/view_sheet.h"

#include "core/id_vector.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "world/world.h"

void reset_view_sheet_state(view_sheetst &sheet) {
  // Everything the last object left (lists, pages, scroll positions, the name
  // entry and send-away panel) goes; whether the sheet shows, its layout and
  // a lever link being made stay.
  view_sheetst fresh;
  fresh.open = sheet.open;
  fresh.layout = sheet.layout;
  fresh.link_mode = sheet.link_mode;
  fresh.link_building_id = sheet.link_building_id;
  fresh.link_item_ids[0] = sheet.link_item_ids[0];
  fresh.link_item_ids[1] = sheet.link_item_ids[1];
  sheet = std::move(fresh);
}

namespace {

void show(view_sheetst &sheet, int32_t kind, int32_t id, int16_t x, int16_t y, int16_t z) {
  reset_view_sheet_state(sheet);
  sheet.open = true;
  sheet.layout = 0;
  sheet.kind = kind;
  sheet.id = id;
  sheet.x = x;
  sheet.y = y;
  sheet.z = z;
  if (kind == VIEW_SHEET_UNIT) sheet.tab = 0;
}

}  // namespace

void open_unit_sheet(view_sheetst &sheet, int32_t unit_id) {
  unitst *unit = find_in_id_vector_or_null(world.units_all, unit_id);
  if (!unit) return;
  int16_t x = 0, y = 0, z = 0;
  get_unit_position(*unit, x, y, z);
  show(sheet, VIEW_SHEET_UNIT, unit_id, x, y, z);
}

void open_item_sheet(view_sheetst &sheet, int32_t item_id) {
  itemst *item = find_in_id_vector_or_null(world.items.all_items, item_id);
  if (!item) return;
  int16_t x = 0, y = 0, z = 0;
  item->get_map_position(x, y, z);
  show(sheet, VIEW_SHEET_ITEM, item_id, x, y, z);
}
