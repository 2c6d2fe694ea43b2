// The expedition the preparation screen opens with: the settlers, each with
// its set-up record, and what the civilisation sends along, charged to the
// embark points.
#include <algorithm>

#include "defs/item_types.h"
#include "history/entity.h"
#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "screens/new_game_helpers.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "units/unit.h"

int16_t get_equipment_category(const itemst &item)
{
  switch (item.get_type()) {
  case ITEM_TYPE_WOOD: return 4;
  case ITEM_TYPE_BAR: return 5;
  case ITEM_TYPE_SMALLGEM: return 6;
  case ITEM_TYPE_BLOCKS: return 8;
  case ITEM_TYPE_SEEDS: return 9;
  case ITEM_TYPE_ANVIL: return 10;
  case ITEM_TYPE_WEAPON: return 11;
  case ITEM_TYPE_AMMO: return 13;
  case ITEM_TYPE_TRAPCOMP: return 14;
  case ITEM_TYPE_ARMOR: return 16;
  case ITEM_TYPE_HELM: return 17;
  case ITEM_TYPE_GLOVES: return 18;
  case ITEM_TYPE_SHOES: return 19;
  case ITEM_TYPE_PANTS: return 20;
  case ITEM_TYPE_SHIELD: return 21;
  case ITEM_TYPE_TOY: return 22;
  case ITEM_TYPE_INSTRUMENT: return 23;
  case ITEM_TYPE_DRINK: return 25;
  case ITEM_TYPE_CHEESE: return 26;
  case ITEM_TYPE_POWDER_MISC: return 27;
  case ITEM_TYPE_LIQUID_MISC: return 28;
  case ITEM_TYPE_MEAT: return 29;
  case ITEM_TYPE_FISH: return 30;
  case ITEM_TYPE_PLANT: return 31;
  case ITEM_TYPE_BOULDER: return 36;
  case ITEM_TYPE_CAGE: return 37;
  case ITEM_TYPE_BAG: return 39;
  case ITEM_TYPE_THREAD: return 41;
  case ITEM_TYPE_CLOTH: return 1;
  case ITEM_TYPE_CHAIN: return 43;
  case ITEM_TYPE_BARREL: return 45;
  case ITEM_TYPE_FLASK: return 46;
  case ITEM_TYPE_QUIVER: return 47;
  case ITEM_TYPE_BACKPACK: return 48;
  case ITEM_TYPE_BUCKET: return 52;
  case ITEM_TYPE_SPLINT: return 53;
  case ITEM_TYPE_CRUTCH: return 54;
  case ITEM_TYPE_EGG: return 55;
  case ITEM_TYPE_TOOL: return 60;
  case ITEM_TYPE_SHEET: return 62;
  case ITEM_TYPE_GOBLET: return 63;
  default: return EQUIPMENT_CATEGORY_MISCELLANEOUS;
  }
}

void charge_kit_points(viewscreen_setupstoutlinggamest &screen)
{
  int64_t points = screen.points;
  for (const std::vector<itemst *> &list : screen.kit_items)
    for (const itemst *item : list)
      if (item)
        points -= int64_t(get_embark_item_cost(item->get_type(), item->get_subtype(), item->get_mat_type(),
                                               item->get_mat_index())) *
                  item->get_stack_size();
  screen.points = int32_t(std::max<int64_t>(points, 0));
}

void make_default_expedition(viewscreen_setupstoutlinggamest &screen, historical_entityst *civ)
{
  (void)civ;  // the civilisation's starter kit comes once entities hold their resources
  for (int32_t i = 0; i < start_stoutling_count; ++i) {
    unitst *unit = unitst::create();
    if (!unit) break;
    unit->set_race_and_caste(plotinfo.race_id, -1, false);
    unit->create_soul();
    unit->flags2 |= UNIT_FLAGS2_QUIET_SETUP;
    unit->civ_id = plotinfo.civ_id;
    unit->remove_status_entry(STATUS_COUNTER_NEWLY_MADE);
    screen.units.push_back(unit);
    auto *setup = new character_setupst();
    setup->race = unit->race >= 0 ? int16_t(unit->race) : int16_t(-1);
    setup->caste = unit->caste;
    setup->civ = plotinfo.civ_id;
    screen.unit_setups.push_back(setup);
  }
  charge_kit_points(screen);
}
