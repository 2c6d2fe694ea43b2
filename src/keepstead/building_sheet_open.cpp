// Opening the sheet of a building: the other panels close (the tutorial's
// topic and progress stay as they were), the sheet binds the building at its
// centre tile, a farm plot opens on the current season with the crops it may
// grow then, any other building on its first tab.
#include "keepstead/building_sheet.h"
#include "keepstead/game.h"
#include "keepstead/job_menu.h"
#include "keepstead/main_input.h"
#include "keepstead/view_sheet.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "world/calendar.h"

void open_building_sheet(view_sheetst &sheet, int32_t building_id) {
  reset_view_sheet_state(sheet);
  buildingst *b = find_building(building_id);
  if (b == nullptr) return;
  help_popupst &help = game.main_interface.help_popup;
  const int32_t topic = help.topic;
  const uint32_t progress = help.flags;
  close_all_panels(0);
  help.topic = topic;
  help.flags = progress;
  sheet.open = true;
  sheet.layout = 0;
  sheet.kind = VIEW_SHEET_BUILDING;
  sheet.id = building_id;
  sheet.x = int16_t(b->centerx);
  sheet.y = int16_t(b->centery);
  sheet.z = int16_t(b->z);
  sheet_state_clear();
  const bool farm = b->get_type() == BUILDING_TYPE_FARMPLOT;
  sheet.tab = farm ? season : 0;
  if (farm) build_farm_crop_list(static_cast<building_farmplotst &>(*b), sheet.tab);
}
