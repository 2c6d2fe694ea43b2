// The expedition the preparation screen opens with: the settlers, each with
// its set-up record, and what the civilisation sends along, charged to the
// embark points.
#include <algorithm>

#include "defs/creature_flags.h"
#include "defs/item_types.h"
#include "defs/personality_vocab.h"
#include "history/histfig.h"
#include "history/entity.h"
#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "screens/new_game_helpers.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "units/unit.h"
#include "units/unit_naming.h"
#include "units/unit_soul.h"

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
    unit_generate_name(*unit);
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

int32_t settle_rapport(int32_t rapport, int32_t compatibility, const personalityst &personality)
{
  static constexpr int32_t thresholds[5] = {25, 40, 60, 75, 90};
  for (int32_t pass = 0; pass < 30; ++pass) {
    if (compatibility <= -75) {
      const int32_t target = std::max(-100, (compatibility + 75) / 10 - 50);
      for (int32_t threshold : thresholds) {
        if (!personality.roll_facet_above(FACET_HATE_PROPENSITY, threshold)) break;
        if (target < rapport) rapport = std::max(target, rapport - 5);
      }
    } else {
      const int32_t ceiling = compatibility < 75 ? 30 : std::min(100, (compatibility - 75) / 10 + 50);
      if (rapport < 55 && ceiling >= 55) rapport = std::min(55, rapport + 5);
      for (int32_t threshold : thresholds) {
        if (!personality.roll_facet_above(FACET_LOVE_PROPENSITY, threshold)) break;
        if (rapport < ceiling) rapport = std::min(ceiling, rapport + 5);
      }
    }
  }
  return rapport;
}

void introduce_default_expedition(viewscreen_setupstoutlinggamest &screen)
{
  const auto learns = [](const unitst &unit) { return unit.has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS); };
  for (size_t i = screen.units.size(); i-- > 0;) {
    unitst &unit = *screen.units[i];
    if (!learns(unit) || (unit.flags1 & (1u << 31)) || (unit.flags1 & UNIT_FLAGS1_INACTIVE)) continue;
    unit.get_or_make_nemesis(false, false, false);
    if (plotinfo.civ_id != -1) unit.add_figure_entity_link(0, plotinfo.civ_id, 100);
  }
  for (size_t k = screen.units.size(); k-- > 1;) {
    for (size_t l = k; l-- > 0;) {
      unitst &a = *screen.units[k], &b = *screen.units[l];
      if (!learns(a) || !learns(b)) continue;
      history_figurest *fa = a.get_historical_figure(), *fb = b.get_historical_figure();
      if (!fa || !fb) continue;
      histfig_relationshipst *ra = fa->get_relationship(fb->global_id, true);
      histfig_relationshipst *rb = fb->get_relationship(fa->global_id, true);
      if (!ra || !rb || !a.current_soul || !b.current_soul) continue;
      const int32_t compatibility = personality_compatibility(a, b);
      ra->rapport = settle_rapport(ra->rapport, compatibility, a.current_soul->personality);
      rb->rapport = settle_rapport(rb->rapport, compatibility, b.current_soul->personality);
    }
  }
}
