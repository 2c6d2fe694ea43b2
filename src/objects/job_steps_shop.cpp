// A unit's errands to a shop and to an artifact it claims. The on-sale mark
// of a shop's goods is their building-bound bit: an item under consideration
// has it cleared and set back within one call, so nothing else sees it gone.
// The unit keeps one list of owned item ids, which `set_owner` fills.

#include "objects/job_steps_shop.h"

#include <cmath>
#include <cstdlib>

#include "core/random.h"
#include "defs/entity_raw.h"
#include "defs/item_types.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/item_keepstead_value.h"
#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "objects/job_lookups.h"
#include "objects/job_skill.h"
#include "objects/job_step.h"
#include "units/job_cancel.h"
#include "units/personality.h"
#include "units/strange_mood.h"
#include "units/unit.h"
#include "units/unit_positions.h"
#include "units/unit_records.h"
#include "units/unit_storage_summary.h"
#include "units/worn_item_planning.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

// Reason numbers handed to cancel_job_with_reason when an errand cannot go on; an errand that
// simply comes to its end uses end_silently instead.
constexpr int32_t REASON_ITEM_INACCESSIBLE = 11, REASON_NO_ITEM = 24, REASON_ERRAND_ITEM_LOST = 52;
constexpr int16_t GOAL_SHOP_SPECIFIC = 90, GOAL_MILL_IN_SHOP = 91, GOAL_GO_TO_SHOP = 92, GOAL_SEEK_ARTIFACT = 97;
constexpr int32_t THOUGHT_FEW_CHESTS = 99, THOUGHT_FEW_CABINETS = 100, THOUGHT_FEW_RACKS = 101,
                  THOUGHT_FEW_STANDS = 102, THOUGHT_ACQUIRED_SOMETHING = 127;
constexpr int32_t MENTAL_INTUITION = 4;
constexpr int16_t STATUS_RECENT_PURCHASE = 11;
constexpr int32_t RECENT_PURCHASE_TICKS = 10080;
constexpr int32_t WELL_STOCKED_ITEMS = 5;
constexpr int32_t NEAREST_SHOPS_KEPT = 3;
constexpr uint32_t ON_SALE = ITEM_FLAG_IN_BUILDING;
// Claimed, removed, built in, encased, owned, forbidden, burning.
constexpr uint32_t UNSALEABLE_FLAGS = 0x490C12u;

// For endings that need no reason: after the single buying attempt, whether or not anything was
// bought, when no shop qualifies, and when the wanted item turns out not to lie in a shop.
void end_silently(unitst &unit) { unit.cancel_job(true, 0, false, nullptr); }

void feel_errand(unitst &unit, int32_t kind)
{
  thought_circumstancest c;
  c.kind = kind;
  c.strength = 100;
  unit.add_emotion(c);
}

// The answer is null both for a job without items and for a first entry whose item is gone, so
// callers need a single null test.
itemst *first_item(const jobst &job) { return job.items.empty() ? nullptr : job.items.front()->item; }

// Takes null, so the result of find_building_at can be passed straight in.
bool is_shop(const buildingst *b) { return b && b->get_type() == BUILDING_TYPE_SHOP; }

bool has_goods_on_sale(const buildingst &shop)
{
  for (const building_itemst *entry : shop.contained_items)
    if (entry && entry->item && entry->use_mode == 0 && (entry->item->flags & ON_SALE)) return true;
  return false;
}

// Both corners belong to the shop, hence the + 1: with x1 = 10 and x2 = 12 the draw is below 3 and
// x becomes 10, 11 or 12.
void send_to_random_tile(unitst &unit, const buildingst &shop, int16_t goal)
{
  const int32_t x = shop.x1 + int32_t(random_below(uint32_t(shop.x2 - shop.x1 + 1)));
  const int32_t y = shop.y1 + int32_t(random_below(uint32_t(shop.y2 - shop.y1 + 1)));
  unit.set_path_goal(int16_t(x), int16_t(y), int16_t(shop.z), goal);
}


// A worn piece whose layer lies under everything else; the wear data of a
// kind that is not worn takes no room, lets nothing under and is shaped.
bool is_under_layer_garment(const itemst &item)
{
  const item_wear_datast wear = get_item_wear_data(item.get_type(), item.get_subtype());
  const bool worn = wear.size > 0 || wear.permit > 0 || !wear.shaped;
  // Both halves matter: without the first, a kind with no wear data could pass on its layer alone.
  // In furniture_for a garment of layer 0 asks for a cabinet, while a breastplate of layer 1 or
  // more goes on to the stands.
  return worn && wear.layer < 1;
}

// One bit per kind of furniture, so a whole scan of a shop can be gathered in one byte: goods
// lacking a chest and a stand give 1 | 8 = 9.
enum shortage : uint8_t { SHORT_CHESTS = 1, SHORT_CABINETS = 2, SHORT_RACKS = 4, SHORT_STANDS = 8 };

// The order of the tests decides. Weapons go to racks first, then under-layer garments to cabinets
// whatever their type, so an ARMOR item of layer 0 does not reach the stand cases. What is left
// over goes into chests.
uint8_t furniture_for(const itemst &item)
{
  switch (item.get_type()) {
  case ITEM_TYPE_WEAPON:
  case ITEM_TYPE_TRAPCOMP:
  case ITEM_TYPE_SIEGEAMMO: return SHORT_RACKS;
  default: break;
  }
  if (is_under_layer_garment(item)) return SHORT_CABINETS;
  switch (item.get_type()) {
  case ITEM_TYPE_ARMOR:
  case ITEM_TYPE_SHOES:
  case ITEM_TYPE_SHIELD:
  case ITEM_TYPE_HELM:
  case ITEM_TYPE_GLOVES:
  case ITEM_TYPE_PANTS: return SHORT_STANDS;
  default: return SHORT_CHESTS;
  }
}

// A missing spot alone is not enough for a complaint: the unit must also own fewer of that
// furniture than its position requires. The four tests are independent, so one visit can give
// several thoughts.
void complain_of_shortages(unitst &unit, uint8_t shortages, const room_storage_summaryst &rooms)
{
  if ((shortages & SHORT_CHESTS) && rooms.chest_count < get_required_boxes(unit)) feel_errand(unit, THOUGHT_FEW_CHESTS);
  if ((shortages & SHORT_CABINETS) && rooms.cabinet_count < get_required_cabinets(unit))
    feel_errand(unit, THOUGHT_FEW_CABINETS);
  if ((shortages & SHORT_RACKS) && rooms.rack_count < get_required_racks(unit)) feel_errand(unit, THOUGHT_FEW_RACKS);
  if ((shortages & SHORT_STANDS) && rooms.stand_count < get_required_stands(unit)) feel_errand(unit, THOUGHT_FEW_STANDS);
}

bool has_projectile_ref(const itemst &item)
{
  for (const general_refst *ref : item.general_refs)
    if (ref && ref->get_type() == GENERAL_REF_PROJECTILE) return true;
  return false;
}

int32_t price_of(const itemst &item) { return shop_price(item); }

// One buying attempt in the shop: for type 48 only the wanted item, for type
// 47 whatever the unit likes and has room for.
void try_to_buy(unitst &unit, buildingst &shop, itemst *wanted, bool specific)
{
  room_storage_summaryst rooms;
  unit.summarize_owned_rooms_and_items(rooms, -1);
  // Only passed on to choose_storage_spot; it does not stop the purchase here.
  const bool well_stocked = rooms.unstored_item_count >= WELL_STOCKED_ITEMS;
  // Leaves before any item's flags are touched, so an exempt unit buys nothing and changes nothing
  // in the shop.
  if (is_exempt_from_money(unit)) return;
  std::vector<itemst *> choices;
  uint8_t shortages = 0;
  for (building_itemst *entry : shop.contained_items) {
    itemst *item = entry ? entry->item : nullptr;
    if (!item || entry->use_mode != 0 || !(item->flags & ON_SALE)) continue;
    if (specific && item != wanted) continue;
    // The wanted item carries the claim of this very errand. The claim is lifted for the test,
    // because UNSALEABLE_FLAGS would otherwise turn the item down; an item with a projectile
    // reference keeps its claim and is refused by it.
    const bool was_in_job = specific && !has_projectile_ref(*item);
    item->flags &= ~ON_SALE;
    if (was_in_job) item->flags &= ~ITEM_FLAG_CLAIMED;
    // Undoes the temporary clearing. Any new early exit from the loop body must go through here or
    // restore the bits itself, or the item drops off sale.
    auto reject = [&] {
      item->flags |= ON_SALE;
      if (specific) item->flags |= ITEM_FLAG_CLAIMED;
    };
    const auto *actual = dynamic_cast<const item_actualst *>(item);
    // The price may equal the unit's money: with 50 in hand an item of 50 passes and one of 51 is
    // refused. The usability test applies only to items that are an item_actualst.
    if ((actual && !actual->is_usable_by_current_civ()) || !item_is_loose_or_in_bin(*item) ||
        (item->flags2 & ITEM_FLAG2_KEPT_IN_PLACE) || (item->flags & UNSALEABLE_FLAGS) || price_of(*item) > unit.money) {
      reject();
      continue;
    }
    // The wanted item needs neither liking nor a place to store it; passing the tests above is
    // enough, and the scan stops here.
    if (specific) {
      choices.assign(1, item);
      item->flags |= ON_SALE | ITEM_FLAG_CLAIMED;
      break;
    }
    const int32_t liking = unit.appraise_item_by_preferences(*item, 0, true);
    if (liking < 1) {
      reject();
      continue;
    }
    // -30000 marks a position not set, so x still holding it after the call means no storage spot
    // was found.
    int16_t x = -30000, y = -30000, z = -30000;
    unit.choose_storage_spot(*item, x, y, z, rooms, nullptr, well_stocked);
    if (x != -30000 || (actual && actual->get_room_claim(unit) == 2)) {
      // A liking above 1 throws out the choices so far, while a liking of exactly 1 joins them.
      // Likings of 1, 1, 2, 1 in shop order leave the third and fourth items for the draw.
      if (liking > 1)
        choices.assign(1, item);
      else
        choices.push_back(item);
    } else {
      // Noted only for goods the unit likes and can afford but has nowhere to put.
      shortages |= furniture_for(*item);
    }
    item->flags |= ON_SALE;
  }
  // Shortages are voiced only when nothing at all can be bought. A specific errand gathers none,
  // so it fails here without a thought.
  if (choices.empty()) {
    complain_of_shortages(unit, shortages, rooms);
    return;
  }
  itemst *bought = choices[random_below(uint32_t(choices.size()))];
  const int32_t price = price_of(*bought);
  unit.add_money(-price);
  auto *owned_shop = dynamic_cast<building_shopst *>(&shop);
  // With no owner, or an exempt one, the price leaves the buyer and goes to nobody.
  if (owned_shop && owned_shop->owner && !is_exempt_from_money(*owned_shop->owner)) owned_shop->owner->add_money(price);
  // The mark stays off from here on, so later scans and has_goods_on_sale no longer count the item
  // among the goods.
  bought->flags &= ~ON_SALE;
  bought->set_owner(unit);
  feel_errand(unit, THOUGHT_ACQUIRED_SOMETHING);
  unit.set_status_counter(STATUS_RECENT_PURCHASE, RECENT_PURCHASE_TICKS);
}

// Straight-line distance on the level, rounded down, plus one for each level between: 3 across, 4
// down and 2 levels apart gives 5 + 2 = 7.
int32_t distance_to_shop(const unitst &unit, const buildingst &shop)
{
  const int32_t dx = shop.centerx - unit.pos.x, dy = shop.centery - unit.pos.y;
  return int16_t(std::abs(shop.z - unit.pos.z) + int32_t(std::sqrt(double(dx * dx + dy * dy))));
}

}  // namespace

bool is_exempt_from_money(const unitst &unit)
{
  return unit.is_account_exempt() ||
         holds_position_with_flag(unit, POSITION_RAW_ACCOUNT_EXEMPT, plotinfo.civ_id, plotinfo.group_id);
}

int32_t shop_price(const itemst &item) { return get_keepstead_value(item, -1, false); }

std::vector<buildingst *> choose_nearest_shops(const unitst &unit)
{
  struct keptst {
    buildingst *shop;
    int32_t distance;
  };
  std::vector<keptst> kept;
  // One place more than is kept, since an insertion briefly holds four before the farthest is
  // dropped.
  kept.reserve(NEAREST_SHOPS_KEPT + 1);
  const uint32_t group = get_walk_group(world, unit.pos.x, unit.pos.y, unit.pos.z);
  const std::vector<buildingst *> &shops = world.building_handler.lists[BUILDING_LIST_SHOP];
  for (auto it = shops.rbegin(); it != shops.rend(); ++it) {
    buildingst *shop = *it;
    if (!is_shop(shop) || !shop->is_complete() || shop->is_forbidden() || !has_goods_on_sale(*shop)) continue;
    // Group 0 matches nothing, not even another tile of group 0, so a unit standing on such a tile
    // gets an empty list.
    if (group == 0 ||
        get_walk_group(world, int16_t(shop->centerx), int16_t(shop->centery), int16_t(shop->z)) != group)
      continue;
    const int32_t d = distance_to_shop(unit, *shop);
    // Stepping past equal distances keeps the earlier find in front. Distances met as 5, 9, 7, 5
    // give 5; 5 9; 5 7 9; and then 5 5 7, with the 9 pushed out.
    auto at = kept.begin();
    while (at != kept.end() && at->distance <= d) ++at;
    if (at != kept.end()) {
      kept.insert(at, {shop, d});
      if ((int32_t)kept.size() > NEAREST_SHOPS_KEPT) kept.pop_back();
    } else if ((int32_t)kept.size() < NEAREST_SHOPS_KEPT) {
      kept.push_back({shop, d});
    }
  }
  std::vector<buildingst *> out;
  for (const keptst &k : kept) out.push_back(k.shop);
  return out;
}

// Run again and again until the unit stands on the artifact's tile. Each run looks up the position
// afresh, so an artifact that has been moved is followed. A false answer from job_awaits_arrival
// is what makes the job pointer usable.
void job_step_seek_artifact(unitst &unit, unit_situationst *)
{
  jobst *job = nullptr;
  buildingst *holder = nullptr;
  if (job_awaits_arrival(unit, job, holder)) return;
  itemst *artifact = first_item(*job);
  if ((job->flags & JOB_FLAG_ITEM_LOST) || !artifact) {
    cancel_job_with_reason(unit, REASON_ERRAND_ITEM_LOST, false);
    return;
  }
  // Whatever is being hauled is put down before the walk; the loop stops after one item because
  // the drop changes the list it runs over.
  for (size_t i = 0; i < unit.inventory.size(); ++i)
    if (unit.inventory[i]->mode == INVENTORY_HAULED) {
      if (unit.inventory[i]->item) unit.drop_inventory_item(unit.inventory[i]->item);
      break;
    }
  int16_t x, y, z;
  artifact->get_map_position(x, y, z);
  if (x == -30000 || !unit.can_reach_tile(x, y, z, true)) {
    suffer_breakdown(unit, true, BREAKDOWN_NO_ARTIFACT_FOUND);
    return;
  }
  if (unit.pos.x != x || unit.pos.y != y || unit.pos.z != z) {
    unit.set_path_goal(x, y, z, GOAL_SEEK_ARTIFACT);
    return;
  }
  artifact->remove_all_refs(2);
  // The job lets go of the artifact here, as an item stripped from its job
  // would be let go, so the next tick gives the errand up instead of taking
  // the artifact again and again.
  job->detach_item(artifact);
  // Read at the top of the next run, which then cancels the errand.
  job->flags |= JOB_FLAG_ITEM_LOST;
  int16_t mode = 0, body_part = -1;
  int32_t insert_at = -1;
  // Only an artifact of wear layer 0 that finds a free slot is worn; the rest are held in the
  // hand.
  if (get_item_wear_layer(artifact->get_type(), artifact->get_subtype()) == 0 &&
      unit.get_equip_slot_for_item(artifact, mode, body_part, insert_at, false)) {
    unit.equip_item(artifact, true, true);
  } else {
    // Wielded items are dropped before the artifact takes their place. The walk goes backwards and
    // checks the index again because each drop can shorten the inventory.
    for (size_t i = unit.inventory.size(); i-- > 0;)
      if (i < unit.inventory.size() && unit.inventory[i]->mode == INVENTORY_WEAPON && unit.inventory[i]->item)
        unit.drop_inventory_item(unit.inventory[i]->item);
    unit.add_inventory_item(artifact, INVENTORY_WEAPON, -1, -1, true);
  }
  feel_errand(unit, THOUGHT_ACQUIRED_SOMETHING);
  unit.clear_path();
}

// A specific errand first walks to the item's own tile, then buys if that tile is in a shop. A
// browsing errand picks a shop, walks there, waits out its timer and makes one attempt. Both share
// the part inside the shop.
void job_step_go_shopping(unitst &unit, unit_situationst *)
{
  jobst *job = nullptr;
  buildingst *holder = nullptr;
  if (job_awaits_arrival(unit, job, holder)) return;
  if (job->flags & JOB_FLAG_ITEM_LOST) {
    cancel_job_with_reason(unit, REASON_ERRAND_ITEM_LOST, false);
    return;
  }
  const bool specific = job->job_type == JOB_BUY_SHOP_ITEM;
  itemst *wanted = nullptr;
  if (specific) {
    wanted = first_item(*job);
    if (!wanted) {
      cancel_job_with_reason(unit, REASON_NO_ITEM, false);
      return;
    }
    int16_t x, y, z;
    wanted->get_map_position(x, y, z);
    if (x == -30000 || !unit.can_reach_tile(x, y, z, true)) {
      cancel_job_with_reason_at(unit, REASON_ITEM_INACCESSIBLE, x, y, z);
      return;
    }
    if (unit.pos.x != x || unit.pos.y != y || unit.pos.z != z) {
      unit.set_path_goal(x, y, z, GOAL_SHOP_SPECIFIC);
      return;
    }
  }
  buildingst *here = find_building_at(unit.pos.x, unit.pos.y, unit.pos.z);
  if (is_shop(here)) {
    if (random_draw() < 21474837u) send_to_random_tile(unit, *here, GOAL_MILL_IN_SHOP);
    // The timer is -1 on arrival from outside, which makes the first run set the browsing time.
    // With a time of 3, the next three runs count it down, each giving a little intuition, and the
    // run after that buys.
    if (!specific && job->completion_timer != 0) {
      if (job->completion_timer > 0) {
        unit.gain_mental_attribute_exp(MENTAL_INTUITION, 1);
        --job->completion_timer;
      } else {
        job->completion_timer = get_job_work_time(*job, unit, true, 0);
      }
      return;
    }
    try_to_buy(unit, *here, wanted, specific);
    end_silently(unit);
    return;
  }
  if (specific) {
    end_silently(unit);
    return;
  }
  // Being outside a shop resets the browsing, so a unit that wanders out starts the full time
  // again.
  job->completion_timer = -1;
  // A goal that no longer lies in a shop is dropped so that a new one is chosen below; a goal that
  // does is kept, or the unit would draw a different shop on each run.
  if (unit.path_goal.x != -30000 && !is_shop(find_building_at(unit.path_goal.x, unit.path_goal.y, unit.path_goal.z)))
    unit.clear_path();
  if (unit.path_goal.x != -30000) return;
  const std::vector<buildingst *> shops = choose_nearest_shops(unit);
  if (shops.empty()) {
    end_silently(unit);
    return;
  }
  // An even draw among up to three shops, so the nearest is not favoured.
  send_to_random_tile(unit, *shops[random_below(uint32_t(shops.size()))], GOAL_GO_TO_SHOP);
}
