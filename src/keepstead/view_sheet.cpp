#include "keepstead/view_sheet.h"

#include "core/id_vector.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "world/world.h"

void reset_view_sheet_state(view_sheetst &sheet) {
  sheet.kind = VIEW_SHEET_NONE;
  sheet.id = -1;
  sheet.x = sheet.y = sheet.z = -30000;
  sheet.unit_ids.clear();
  sheet.item_ids.clear();
  sheet.strip_kinds.clear();
  sheet.strip_ids.clear();
  sheet.list_scroll = 0;
  sheet.tab = -1;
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
