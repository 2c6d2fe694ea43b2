// A hungry or thirsty unit looks for something to eat or drink: its own
// backpack and belongings first, then the keepstead's food; a carried flask,
// a stored drink, a well, then water on the map. The proposals fill the
// tick's behaviour candidate, cancel the job in the way, or wait a while
// when nothing is found.

#include "units/unit_food_seeking.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "defs/item_types.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_world_lists.h"
#include "objects/job.h"
#include "units/activity.h"
#include "units/actions/unit_situation.h"
#include "units/nearest_spot.h"
#include "units/unit.h"
#include "units/unit_drinking_water.h"
#include "units/unit_eating.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

constexpr int16_t PREFERENCE_FOOD = 2;
constexpr int16_t STATUS_DRINK_PAUSE = 4, STATUS_FOOD_PAUSE = 5, STATUS_PLAIN_LIQUID_SEARCH = 20;
// The value given to the food or drink pause counter when a search finds nothing or the current
// job can't be left.
constexpr int32_t SEARCH_PAUSE = 200;
constexpr int16_t REASON_GETTING_FOOD = 53, REASON_GETTING_WATER = 54, REASON_HUNTING_VERMIN = 55,
                  REASON_GETTING_DRINK = 73, REASON_USING_WELL = 74;
constexpr int32_t KIND_HUNT_VERMIN = 21, KIND_EAT = 22, KIND_DRINK_LIQUID = 23, KIND_DRINK_AT_WELL = 24,
                  KIND_FETCH_DRINK = 25, KIND_DRINK_FROM_FLASK = 26;
// Below the first limit a busy unit doesn't look for food. From the second, reach is no longer
// restricted, traders' goods may be taken and hunting vermin becomes possible.
constexpr int32_t HUNGER_URGENT = 65000, STARVING = 75000;
// Thirst widens the search in steps: from the first limit being busy no longer matters, and the
// other two raise the limit passed to the search for water on the map.
constexpr int32_t THIRST_URGENT = 35000, THIRST_ZONE_LIMIT = 37500, VERY_THIRSTY = 50000;
constexpr int16_t WATER_MAT = 6;
constexpr int16_t ACTIVITY_KIND_KEEPS_BUSY = 10;
// Starting scores for the searches. Lower is better, and a candidate must be strictly below the
// best so far, so the earlier one wins a tie.
constexpr int32_t NO_SCORE = 1000000000, NO_DRINK_SCORE = 10000000;

// Flags of an item that cannot be taken: claimed, out of play, in a
// building, built in, encased, owned, forbidden, burning.
constexpr uint32_t UNTAKEABLE = ITEM_FLAG_CLAIMED | ITEM_FLAG_REMOVED | ITEM_FLAG_IN_BUILDING |
                                ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_ENCASED | ITEM_FLAG_OWNED | ITEM_FLAG_FORBID |
                                ITEM_FLAG_BURNING;

// Straight-line distance on the level, cut to a whole number, plus one for each level apart: 3
// across, 4 down and 2 levels up give 7.
int32_t distance_to(const unitst &u, int16_t x, int16_t y, int16_t z)
{
  const double dx = x - u.pos.x, dy = y - u.pos.y;
  return int32_t(std::sqrt(dx * dx + dy * dy)) + std::abs(z - u.pos.z);
}

// An x of -30000 marks an item with no place on the map; callers skip such an item.
bool place_of(const itemst &item, int16_t &x, int16_t &y, int16_t &z)
{
  item.get_map_position(x, y, z);
  return x != -30000;
}

// Visits direct contents only, and the visit can't be stopped early, so callers that want the
// first match guard it with their own null test.
template <class Each>
void for_each_content(itemst &container, Each each)
{
  for (general_refst *ref : container.general_refs)
    if (ref && ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
      if (itemst *inner = ref->get_item()) each(*inner);
}

itemst *container_of(itemst &item)
{
  for (general_refst *ref : item.general_refs)
    if (ref && ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) return ref->get_item();
  return nullptr;
}

// A unit on a job it may leave for food, in an engagement, or in an activity
// that keeps it busy does not look while the need is not urgent.
bool busy_for_needs(const unitst &u)
{
  if (u.current_job) {
    const int16_t t = u.current_job->job_type;
    // Only these job types leave the unit free to look; any other current job counts as busy
    // without a glance at the activities.
    if (t != 26 && t != 47 && t != 48 && t != 196 && t != 197) return true;
  }
  for (int32_t id : u.activities)
    for (const activity_entryst *a : world.activities)
      if (a && a->id == id && a->type == ACTIVITY_KIND_KEEPS_BUSY) return true;
  return false;
}

// Cancels the job for the reason; true when the unit is free of it.
bool leave_job(unitst &u, int16_t reason_kind)
{
  // Cancelling may leave a job in place, so callers must test the result before they offer a new
  // behaviour.
  if (!u.current_job) return true;
  job_cancel_reasonst reason;
  reason.kind = reason_kind;
  u.cancel_job(false, 0, false, &reason);
  return u.current_job == nullptr;
}

bool is_water(const itemst &item) { return item.get_type() == ITEM_TYPE_LIQUID_MISC && item.get_mat_type() == WATER_MAT; }

}  // namespace

bool likes_consumable(const unitst &u, const itemst &item)
{
  if (!u.current_soul) return false;
  // One matching preference is enough. The item type must match exactly, while -1 in subtype,
  // material type or material index accepts anything: a preference with all three at -1 covers
  // every item of its type.
  for (const unit_preference *p : u.current_soul->preferences) {
    if (!p || p->type != PREFERENCE_FOOD || p->ids[0] != item.get_type()) continue;
    if (p->ids[1] != -1 && p->ids[1] != item.get_subtype()) continue;
    if (p->ids[2] != -1 && p->ids[2] != item.get_mat_type()) continue;
    if (p->ids[3] != -1 && p->ids[3] != item.get_mat_index()) continue;
    return true;
  }
  return false;
}

int32_t unitst::food_refusal(const itemst &item) const
{
  // Temperature is judged before edibility, so food refused for its temperature returns 2 or 3
  // even if it is also inedible. A reading of 60001 skips this test.
  const uint16_t t = item.get_temperature();
  if (t != 60001) {
    const int32_t discomfort = get_climate_discomfort(t);
    if (discomfort == 1) return 2;
    if (discomfort == 2) return 3;
  }
  bool fit;
  // Bone carnivores are tested first, in the same order find_food_for_unit uses to choose its
  // list. The two must agree, or a list would be searched for food that this check refuses.
  if (is_bone_carnivore(*this)) fit = item.is_edible_by_bonecarn(hunger_timer);
  else if (is_carnivore(*this)) fit = item.is_edible_by_carnivore(hunger_timer);
  else fit = item.is_edible(hunger_timer);
  return fit ? 0 : 1;
}

int32_t count_edible_contents(unitst &unit, itemst &container)
{
  if (!(container.flags & ITEM_FLAG_HAS_CONTENTS) || container.general_refs.empty()) return 0;
  int32_t total = 0;
  // Nested backpacks and quivers are opened and are not counted themselves; other contents add
  // their stack size if the unit accepts them. Stacks of 3 and 2 beside a quiver holding a stack
  // of 4 give 9.
  for_each_content(container, [&](itemst &inner) {
    const int16_t type = inner.get_type();
    if (type == ITEM_TYPE_BACKPACK || type == ITEM_TYPE_QUIVER) total += count_edible_contents(unit, inner);
    else if (unit.food_refusal(inner) == 0) total += inner.get_stack_size();
  });
  return total;
}

int32_t food_item_score(unitst &unit, unitst &eater, itemst &item, int16_t x, int16_t y, int16_t z, bool world_list)
{
  // At least 1, since the value is divided by it.
  const int32_t stack = std::max(item.get_stack_size(), 1);
  // Distance is measured from the unit that fetches, while likes and monotony are those of the
  // eater.
  const int32_t base = distance_to(unit, x, y, z) * 1024;
  // Likes are only told apart from indifference until the soul rates them.
  const int32_t pref = likes_consumable(eater, item) ? 1 : 0;
  const int32_t value = item.get_value(nullptr) / stack;
  // Lower scores win. Ten tiles away with a value of 20 each on the world list, the base of 10240
  // is halved for value to 5120 and scores 5100; if liked, it is halved again and scores 2535.
  int32_t part = pref != 0 ? base / 2 : base;
  if (world_list && value >= 20) part /= 2;
  int32_t score = part - 5 * pref - value;
  // Tiresome food drops far back, from 5100 to 20500 in that example, but a liked food is never
  // held to be tiresome. Vermin and pets take the same penalty below, on top of this one.
  if (pref == 0 && eater.is_food_monotonous(&item)) score = score * 4 + 100;
  if (item.get_type() == ITEM_TYPE_VERMIN || item.get_type() == ITEM_TYPE_PET) score = score * 4 + 100;
  return score;
}

int32_t stored_drink_score(unitst &unit, itemst &drink, int16_t x, int16_t y, int16_t z)
{
  int32_t d = distance_to(unit, x, y, z);
  // At distance 20 a liked drink scores -20, a tiresome one 180 and any other 20, so the liked one
  // beats even an ordinary drink at the unit's feet.
  if (likes_consumable(unit, drink)) d = d / 2 - 30;
  else if (unit.is_food_monotonous(&drink)) d = d * 4 + 100;
  return d;
}

// Gives back two choices: best has the lowest score, fallback is the cheapest acceptable stack.
// Both are null when nothing is found, and also when the unit ate from its backpack on the spot.
void find_food_for_unit(unitst &unit, itemst *&best, itemst *&fallback, bool strict, unitst *eater_in)
{
  best = fallback = nullptr;
  unitst &eater = eater_in ? *eater_in : unit;
  const int32_t list_number = is_bone_carnivore(eater) ? WORLD_ITEM_LIST_BONECARN_FOOD
                              : is_carnivore(eater)    ? WORLD_ITEM_LIST_CARNIVORE_FOOD
                                                       : WORLD_ITEM_LIST_EDIBLE;
  const std::vector<itemst *> *list = world.items.list(list_number);
  if (!list || list->empty()) return;
  // Follows the fetching unit's hunger, not the eater's, and is handed to can_reach_tile for each
  // candidate.
  const bool restricted = unit.hunger_timer < STARVING;

  // Backpack and belongings are tried only when the unit looks for itself and the search isn't
  // strict.
  if (&eater == &unit && !strict) {
    for (const unit_inventory_itemst *entry : unit.inventory) {
      if (!entry || !entry->item || entry->item->get_type() != ITEM_TYPE_BACKPACK) continue;
      itemst *food = nullptr;
      for_each_content(*entry->item, [&](itemst &inner) {
        if (!food && unit.food_refusal(inner) == 0) food = &inner;
      });
      if (food) {
        // Food in the backpack needs no trip, so it is eaten at once and the caller gets no item
        // to fetch.
        eat_item(unit, *food);
        return;
      }
    }
    int32_t best_score = NO_SCORE;
    // Belongings need their own pass because the world list below skips owned items through
    // UNTAKEABLE.
    for (int32_t id : unit.owned_item_ids) {
      itemst *item = find_item_by_id(world.items.all_items, id);
      int16_t x, y, z;
      if (!item || (item->flags & ITEM_FLAG_REMOVED) || unit.food_refusal(*item) != 0 || !place_of(*item, x, y, z) ||
          !unit.can_reach_tile(x, y, z, restricted))
        continue;
      const int32_t score = food_item_score(unit, eater, *item, x, y, z, false);
      if (score < best_score) best_score = score, best = fallback = item;
    }
    if (best) return;
  }

  int32_t best_score = NO_SCORE, fallback_value = 0;
  for (itemst *item : *list) {
    if (!item || (item->flags & UNTAKEABLE)) continue;
    // Traders' goods are open only to a starving unit in a search that isn't strict.
    if ((item->flags & ITEM_FLAG_TRADER) && (unit.hunger_timer < STARVING || strict)) continue;
    int16_t x, y, z;
    if (eater.food_refusal(*item) != 0 || !place_of(*item, x, y, z) || !unit.can_reach_tile(x, y, z, restricted))
      continue;
    const int32_t score = food_item_score(unit, eater, *item, x, y, z, true);
    if (score < best_score) best_score = score, best = item;
    const int32_t value = item->get_value(nullptr);
    // Compares the value of the whole stack, unlike the score, which uses the value per piece. The
    // first acceptable item always sets it, so a null fallback means nothing was found.
    if (!fallback || value < fallback_value) fallback = item, fallback_value = value;
  }
}

void unitst::propose_eat(unit_behaviour_choicest &choice, bool &handled, bool relaxed, int32_t priority)
{
  if (hunger_timer < HUNGER_URGENT && busy_for_needs(*this)) return;
  itemst *best = nullptr, *fallback = nullptr;
  // The relaxed flag is passed as strict, so a relaxed search leaves out the backpack, belongings
  // and traders' goods.
  find_food_for_unit(*this, best, fallback, relaxed, nullptr);
  if (fallback) {
    // The job is given up only once food is known to exist, so a vain search doesn't cost the unit
    // its work.
    if (!leave_job(*this, REASON_GETTING_FOOD)) {
      set_status_counter(STATUS_FOOD_PAUSE, SEARCH_PAUSE);
      return;
    }
    // The item fields are filled only if the offer is accepted, yet the need counts as handled
    // either way, as the job has already been left.
    if (choice.offer(KIND_EAT, priority)) {
      choice.job_type = relaxed ? 18 : 17;
      choice.item = fallback;
      choice.second_item = best;
    }
    handled = true;
    return;
  }
  // With no food found, a starving unit that can learn and isn't undead turns to vermin, except in
  // a relaxed search.
  if (hunger_timer >= STARVING && !undead_info && can_learn() && !relaxed) {
    // A job of type 27 is kept; the unit then still has a job and only the pause is set.
    if (current_job && current_job->job_type != 27) leave_job(*this, REASON_HUNTING_VERMIN);
    if (!current_job) {
      choice.offer(KIND_HUNT_VERMIN, priority);
      handled = true;
    } else {
      set_status_counter(STATUS_FOOD_PAUSE, SEARCH_PAUSE);
    }
    return;
  }
  if (!handled) set_status_counter(STATUS_FOOD_PAUSE, SEARCH_PAUSE);
}

// Tries the sources in a fixed order: carried flask, stored drink, well, water on the map. Units
// that are undead or can't learn go straight to the last. Each source is found before the job is
// cancelled, and a cancel that fails sets the pause and ends the search.
void unitst::propose_drink(unit_behaviour_choicest &choice, bool &handled, bool relaxed, int32_t search_mode,
                           int32_t priority)
{
  if (thirst_timer < THIRST_URGENT && busy_for_needs(*this)) return;
  const bool urgent = !relaxed;
  // Only an urgent search at 50000 thirst or more ignores burrows; a relaxed one keeps to them
  // however thirsty the unit is.
  const bool use_burrows = !(urgent && thirst_timer >= VERY_THIRSTY);
  const int32_t sub_kind = urgent ? 19 : 21;

  if (!undead_info && can_learn()) {
    if (urgent && !handled) {
      for (const unit_inventory_itemst *entry : inventory) {
        if (!entry || !entry->item || entry->item->get_type() != ITEM_TYPE_FLASK) continue;
        itemst *drink = nullptr;
        for_each_content(*entry->item, [&](itemst &inner) {
          if (!drink && (inner.get_type() == ITEM_TYPE_DRINK || is_water(inner))) drink = &inner;
        });
        if (!drink) continue;
        // Drinking from the flask leaves the current job alone and doesn't set handled; the search
        // ends here even if the offer is refused.
        if (choice.offer(KIND_DRINK_FROM_FLASK, priority)) choice.item = drink;
        return;
      }
    }
    if (search_mode == 2 && !handled) {
      itemst *winner = nullptr, *winner_container = nullptr;
      int32_t best_score = NO_DRINK_SCORE;
      if (const std::vector<itemst *> *drinks = world.items.list(WORLD_ITEM_LIST_DRINK_STOCK))
        for (itemst *drink : *drinks) {
          if (!drink || drink->get_type() != ITEM_TYPE_DRINK || (drink->flags & UNTAKEABLE)) continue;
          itemst *container = container_of(*drink);
          int16_t x, y, z;
          // The drink's place is that of its container, which must be on the map, within reach,
          // free to take and not itself inside another container.
          if (!container || !(container->flags & ITEM_FLAG_HAS_CONTENTS) ||
              (container->flags & (UNTAKEABLE | ITEM_FLAG_IN_CONTAINER)) || !place_of(*container, x, y, z) ||
              !can_reach_tile(x, y, z, use_burrows))
            continue;
          const int32_t score = stored_drink_score(*this, *drink, x, y, z);
          if (score < best_score) best_score = score, winner = drink, winner_container = container;
        }
      if (winner) {
        if (!leave_job(*this, REASON_GETTING_DRINK)) {
          set_status_counter(STATUS_DRINK_PAUSE, SEARCH_PAUSE);
          return;
        }
        handled = true;
        if (!choice.offer(KIND_FETCH_DRINK, priority)) return;
        // The target is the container's tile, while the item to fetch is the drink inside it.
        winner_container->get_map_position(choice.x, choice.y, choice.z);
        choice.item = winner;
        choice.job_type = relaxed ? 22 : 20;
        return;
      }
    }
    if (!handled) {
      int32_t well_index = -1;
      uint8_t side = 0;
      if (find_nearest_well(well_index, side, use_burrows)) {
        if (!leave_job(*this, REASON_USING_WELL)) {
          set_status_counter(STATUS_DRINK_PAUSE, SEARCH_PAUSE);
          return;
        }
        handled = true;
        // The index from find_nearest_well counts within this list, so it must be used on the same
        // list before wells change.
        buildingst *well = world.building_handler.lists[BUILDING_LIST_WELL][size_t(well_index)];
        if (!choice.offer(KIND_DRINK_AT_WELL, priority)) return;
        choice.target_building = well;
        choice.well_tag = side;
        choice.job_type = int16_t(sub_kind);
        well_side_tile(*well, side, choice.x, choice.y, choice.z);
        return;
      }
    }
  }
  // Reached by units that skipped the block above as well as by those that found nothing in it.
  if (handled) return;
  const bool citizen = is_player_civ_member() && !undead_info && can_learn() &&
                       !get_status_counter(STATUS_PLAIN_LIQUID_SEARCH);
  // For such a citizen 36000 thirst gives 0, 40000 gives 2 and 50000 gives 3. Everyone else,
  // including a citizen whose plain liquid counter is running, gets 3 at once.
  const int16_t limit = citizen && thirst_timer < THIRST_ZONE_LIMIT ? 0 : citizen && thirst_timer < VERY_THIRSTY ? 2 : 3;
  nearest_spot_searchst search;
  search.unit = this;
  search.use_burrows = use_burrows;
  if (!find_drinking_water(search, limit, nullptr)) {
    set_status_counter(STATUS_DRINK_PAUSE, SEARCH_PAUSE);
    return;
  }
  if (!leave_job(*this, REASON_GETTING_WATER)) {
    set_status_counter(STATUS_DRINK_PAUSE, SEARCH_PAUSE);
    return;
  }
  if (choice.offer(KIND_DRINK_LIQUID, priority)) {
    choice.x = search.best.x;
    choice.y = search.best.y;
    choice.z = search.best.z;
    choice.job_type = int16_t(sub_kind);
  }
  handled = true;
}
