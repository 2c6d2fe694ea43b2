// The trade screen's record operations: opening it from the depot, beginning
// a trade with one caravan, and marking goods (a mark carries to the listed
// items an entry holds).
#include <algorithm>
#include <string>

#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "history/entity.h"
#include "history/world_site.h"
#include "keepstead/main_input.h"
#include "keepstead/plotinfo.h"
#include "keepstead/trade_screen.h"
#include "keepstead/visit_records.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/map_access.h"
#include "world/world.h"
#include "worldgen/world_data.h"


namespace {

constexpr uint32_t UNIT_MERCHANT = UNIT_FLAGS1_VISITING_GROUP_A;
// Longest merchant name shown, in characters. begin_trade tries the first name alone above this
// and cuts whatever is still longer.
constexpr size_t MERCHANT_NAME_WIDTH = 20;

world_sitest *keepstead_site() {
  return world.world_data ? world.world_data->find_site(plotinfo.site_id) : nullptr;
}

std::string native_name(const namest &name) {
  std::string out;
  name.get_native_name(out);
  return out;
}

}  // namespace

void open_trade_screen(trade_panelst &panel, building_tradedepotst &depot) {
  world_sitest *site = keepstead_site();
  if (!site) return;
  panel.site = site;
  panel.choosing_group = 0;
  panel.candidate_caravans.clear();
  panel.candidate_scroll = 0;
  panel.candidate_drag = false;
  for (caravan_recordst *caravan : plotinfo.caravans)
    if (caravan && !(caravan->flags & CARAVAN_FLAG_TRIBUTE) && caravan->state == 2)
      panel.candidate_caravans.push_back(caravan);
  // Returning before close_all_panels leaves the other panels as they are when no caravan
  // qualifies.
  if (panel.candidate_caravans.empty()) return;
  close_all_panels(0);
  panel.open = 1;
  // begin_trade looks for the broker at panel.depot, so the depot has to be set before the call
  // below.
  panel.depot = &depot;
  if (panel.candidate_caravans.size() == 1) begin_trade(panel, *panel.candidate_caravans.front());
  else panel.choosing_group = 1;
}

void begin_trade(trade_panelst &panel, caravan_recordst &caravan) {
  panel.keepstead_title = "Your keepstead of " + (panel.site ? native_name(panel.site->name) : std::string());
  panel.caravan = &caravan;
  panel.still_unloading = 0;
  panel.merchant_present = 0;
  panel.merchant_unit = nullptr;
  panel.broker = panel.depot ? panel.depot->find_present_trader() : nullptr;
  for (int32_t side = 0; side < 2; ++side) {
    panel.scroll[side] = 0;
    panel.drag[side] = false;
  }
  panel.counteroffer_scroll = 0;
  panel.counteroffer_drag = false;
  panel.speech_scroll = 0;
  panel.speech_drag = false;
  panel.speech_lines.clear();
  panel.reply = caravan.trade_willingness <= 0 ? 27 : 0;
  // These two only ask for the work. trade_screen_input calls prepare_trade_lists before it reads
  // the lists, so the goods are not yet current when begin_trade returns.
  panel.rebuild_lists = 1;
  panel.appraise_pending = 1;
  panel.counteroffer_pending = 0;
  panel.counteroffer_goods.clear();
  panel.merchant_entity = caravan.entity_id == -1 ? nullptr : get_entity_by_id(world.entities, caravan.entity_id);
  if (!panel.merchant_entity) return;
  panel.merchant_title = "Merchants from " + native_name(panel.merchant_entity->name);
  for (unitst *unit : world.units_active) {
    if (!unit) continue;
    if ((unit->flags1 & UNIT_FLAGS1_INACTIVE) && !(unit->flags1 & UNIT_FLAGS1_WAITING)) continue;
    if (!(unit->flags1 & UNIT_MERCHANT)) continue;
    if (find_caravan_for_unit(plotinfo, *unit) != &caravan) continue;
    // Tested before the race, mount and waiting checks below, so goods still hauled by a unit that
    // cannot speak for the merchants count as unloading too.
    for (const unit_inventory_itemst *held : unit->inventory)
      if (held && held->mode == INVENTORY_HAULED) panel.still_unloading = 1;
    if (unit->mount_link_id != -1 || unit->race != panel.merchant_entity->race ||
        (unit->flags1 & UNIT_FLAGS1_WAITING))
      continue;
    // The loop does not stop at the first match: later units must still be checked for hauled
    // goods, and the last fitting unit becomes the speaker.
    panel.merchant_unit = unit;
    panel.merchant_present = 1;
    std::string name;
    unit->get_name_with_training(name, false);
    // A 26-character name with the first name "urist" becomes "Urist". A 26-character name without
    // a first name is cut to its first 20 characters below.
    if (name.size() > MERCHANT_NAME_WIDTH && !unit->name.firstname.empty()) {
      name = unit->name.firstname;
      capitalize_string_words(name);
    }
    if (name.size() > MERCHANT_NAME_WIDTH) name.resize(MERCHANT_NAME_WIDTH);
    panel.merchant_name = name;
  }
}

void toggle_trade_mark(trade_panelst &panel, int32_t side, int32_t index) {
  if (side < 0 || side > 1 || index < 0 || size_t(index) >= panel.goods[side].size()) return;
  std::vector<uint8_t> &flags = panel.goods_flags[side];
  // The flags may lag behind the goods. Growing them here keeps existing marks and makes each
  // listed index valid for the writes below.
  if (flags.size() < panel.goods[side].size()) flags.resize(panel.goods[side].size(), 0);
  flags[size_t(index)] ^= TRADE_ENTRY_MARKED;
  const bool now_marked = (flags[size_t(index)] & TRADE_ENTRY_MARKED) != 0;
  const itemst *item = panel.goods[side][size_t(index)];
  if (item)
    for (general_refst *ref : item->general_refs) {
      if (!ref || ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
      const itemst *content = ref->get_item();
      const auto at = std::find(panel.goods[side].begin(), panel.goods[side].end(), content);
      // Contents missing from this side's list have no flags to change. The null test matters
      // because a null content could match a null entry in the list.
      if (!content || at == panel.goods[side].end()) continue;
      uint8_t &bits = flags[size_t(at - panel.goods[side].begin())];
      // Contents take the container's new state and are not flipped, so an item already marked
      // stays marked when its bin is marked. Unmarking turns bits 0x3 into 0x2, which keeps
      // TRADE_ENTRY_CONTENT.
      bits = now_marked ? uint8_t(bits | TRADE_ENTRY_MARKED) : uint8_t(bits & ~TRADE_ENTRY_MARKED);
    }
  panel.counteroffer_pending = 0;
}
