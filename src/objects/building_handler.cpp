#include "objects/building_handler.h"

#include "core/id_vector.h"
#include "objects/building.h"
#include "world/world.h"

building_handlerst::~building_handlerst() { clear(); }

void building_handlerst::clear()
{
  while (!all.empty()) {
    buildingst *building = all.back();
    building->flags |= 0x10;
    all.pop_back();
    for (std::vector<buildingst *> &list : lists) remove_pointer_from_vector(building, list);
    delete building;
  }
}

void building_handlerst::add(buildingst *building, building_list kind)
{
  id_vector_insert(building, all);
  id_vector_insert(building, lists[kind]);
}

void remove_building_from_world(buildingst *building)
{
  if (!building || (building->flags & 0x10)) return;
  building->flags |= 0x10;
  building_handlerst &handler = world.building_handler;
  remove_pointer_from_vector(building, handler.all);
  for (std::vector<buildingst *> &list : handler.lists) remove_pointer_from_vector(building, list);
  handler.check_bridges = true;
  handler.check_machines = true;
  delete building;
}
