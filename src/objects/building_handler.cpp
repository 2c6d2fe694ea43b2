#include "objects/building_handler.h"

#include <algorithm>
#include <iterator>

#include "core/id_vector.h"
#include "keepstead/game.h"
#include "keepstead/view_sheet.h"
#include "keepstead/work_switches.h"
#include "objects/building.h"
#include "objects/building_kinds.h"
#include "world/world.h"

building_handlerst::~building_handlerst() { clear(); }

void building_handlerst::clear()
{
  while (!all.empty()) {
    buildingst *building = all.back();
    building->flags |= BUILDING_FLAG_REMOVED;
    all.pop_back();
    for (std::vector<buildingst *> &list : lists) remove_pointer_from_vector(building, list);
    delete building;
  }
  // The kind lists own nothing; whatever is left in them names no building of
  // the world any more.
  for (std::vector<buildingst *> &list : lists) list.clear();
}

buildingst *closed_building_centred_on(const std::vector<buildingst *> &list, int32_t x, int32_t y, int32_t z)
{
  for (size_t i = list.size(); i-- > 0;) {
    buildingst *b = list[i];
    if (b->centerx == x && b->centery == y && b->z == z && building_is_closed(*b)) return b;
  }
  return nullptr;
}

bool building_handlerst::closed_hatch_at(int32_t x, int32_t y, int32_t z) const
{
  return closed_building_centred_on(lists[BUILDING_LIST_HATCH], x, y, z) != nullptr;
}

bool building_handlerst::closed_floor_bars_at(int32_t x, int32_t y, int32_t z) const
{
  return closed_building_centred_on(lists[BUILDING_LIST_BARS_FLOOR], x, y, z) != nullptr;
}

bool building_handlerst::closed_floor_grate_at(int32_t x, int32_t y, int32_t z) const
{
  return closed_building_centred_on(lists[BUILDING_LIST_GRATE_FLOOR], x, y, z) != nullptr;
}

bool building_handlerst::window_at(int32_t x, int32_t y, int32_t z) const
{
  for (const buildingst *b : lists[BUILDING_LIST_WINDOW]) {
    const auto *w = static_cast<const building_actualst *>(b);
    if (w->centerx == x && w->centery == y && w->z == z && w->is_built()) return true;
  }
  return false;
}

void building_handlerst::add(buildingst *building, building_list kind)
{
  id_vector_insert(building, all);
  id_vector_insert(building, lists[kind]);
}

void discard_building(buildingst *building)
{
  building_handlerst &handler = world.building_handler;
  int32_t building_id = -1;
  // Only a building the world still lists is deleted: one that is not there
  // belongs to nobody here.
  auto found = std::find(handler.all.rbegin(), handler.all.rend(), building);
  if (building && found != handler.all.rend()) {
    building->flags |= BUILDING_FLAG_REMOVED;
    building_id = building->id;
    handler.all.erase(std::next(found).base());
    for (std::vector<buildingst *> &list : handler.lists) remove_pointer_from_vector(building, list);
    delete building;
  }
  // Jobs are handed out anew and the map view redrawn, found or not.
  assigndesjobs = 1;
  assignbuildingjobs = 1;
  game.view_refresh_request = 1;
  // A sheet left showing the building would name an id nothing answers to;
  // it keeps its place, from which the building there is picked anew.
  view_sheetst &sheet = game.main_interface.view_sheet;
  if (building_id != -1 && sheet.kind == VIEW_SHEET_BUILDING && sheet.id == building_id) sheet.id = -1;
}

