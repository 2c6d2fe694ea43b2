// What a unit remembers of its meals and drinks (for the unhappiness of a
// monotonous diet), the units it lately failed to reach, the world's batches
// of live units, and giving up a job with the item it hauls.

#include <algorithm>

#include "core/game_mode.h"
#include "defs/item_types.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_sub_records.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

constexpr int16_t WATER_MAT = 6;
// An entry goes once its age exceeds this, that is, on reaching two full years.
constexpr int64_t MEMORY_TICKS = 806399;  // two years less a tick
// Counted in calls of tick_unreachable_units(), one off per call.
constexpr int16_t UNREACHABLE_TICKS = 200;
constexpr int16_t REASON_INTERRUPTED = 1;

// Two foods or drinks are the same kind only when all four fields agree. A type of -1 means that
// no kind was found.
struct eaten_kindst {
  int16_t type = -1, subtype = -1, mat_type = -1;
  int32_t mat_index = -1;
  bool operator==(const eaten_kindst &) const = default;
};

bool is_drink_type(int16_t type) { return type == ITEM_TYPE_DRINK || type == ITEM_TYPE_LIQUID_MISC; }

// What the item counts as: a meal of one ingredient throughout is that
// ingredient; false for a meal of mixed (or no) ingredients.
bool eaten_kind_of(const itemst &item, eaten_kindst &out)
{
  // The item's own kind is written first and stays in `out` even when the answer is false, so the
  // caller has to ignore or replace it then.
  out = {item.get_type(), item.get_subtype(), item.get_mat_type(), item.get_mat_index()};
  if (out.type != ITEM_TYPE_FOOD) return true;
  const auto *meal = dynamic_cast<const item_foodst *>(&item);
  bool first = true;
  eaten_kindst kind;
  if (meal)
    for (size_t i = meal->ingredients.size(); i-- > 0;) {
      const item_food_ingredientst *g = meal->ingredients[i];
      if (!g) continue;
      const eaten_kindst here{g->item_type, g->item_subtype, g->mat_type, g->mat_index};
      // The first ingredient met sets the kind and the others must match it in full, so two
      // ingredients of one item type but different materials already make a mixed meal.
      if (first) kind = here, first = false;
      else if (!(here == kind)) return false;
    }
  if (first || kind.type == -1) return false;
  out = kind;
  return true;
}

// The six vectors are columns of one table, so an entry has to leave all of them together. The
// index must be below the length of the shortest.
void erase_entry(unit_consumption_groupst &g, size_t i)
{
  const auto at = [i](auto &v) { v.erase(v.begin() + int64_t(i)); };
  at(g.item_types), at(g.item_subtypes), at(g.mat_types), at(g.mat_indices), at(g.years), at(g.ticks);
}

}  // namespace

void consumption_memoryst::add_entry(int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index)
{
  note(item_type, item_subtype, mat_type, mat_index, year, season_count);
}

void consumption_memoryst::prune()
{
  // Widened before multiplying, because the product outgrows 32 bits: at 403200 ticks a year it
  // does so in year 5327.
  const int64_t now = int64_t(year) * TICKS_PER_YEAR + season_count;
  for (unit_consumption_groupst *g : {&drunk, &eaten}) {
    const size_t n = std::min({g->item_types.size(), g->item_subtypes.size(), g->mat_types.size(),
                               g->mat_indices.size(), g->years.size(), g->ticks.size()});
    // Going from the back keeps the indices still to be visited right after an entry is erased.
    for (size_t i = n; i-- > 0;)
      if (now - (int64_t(g->years[i]) * TICKS_PER_YEAR + g->ticks[i]) > MEMORY_TICKS) erase_entry(*g, i);
  }
}

void unitst::note_consumed_item(const itemst *item)
{
  if (!item) return;
  if (!consumption_memory) consumption_memory = std::make_unique<consumption_memoryst>();
  eaten_kindst kind;
  // A mixed meal is stored as bare food with the other fields at -1, the mark at which
  // is_food_monotonous() gives up.
  if (!eaten_kind_of(*item, kind)) kind = {ITEM_TYPE_FOOD, -1, -1, -1};
  consumption_memory->add_entry(kind.type, kind.subtype, kind.mat_type, kind.mat_index);
}

// True when the remembered drinks or foods hold this kind at least four times with at most one
// other kind among them. Entries A A B A A make A monotonous but not B, and a further C makes the
// answer false for all three. Dates are not looked at, so an old entry counts for as long as it is
// listed.
bool unitst::is_food_monotonous(const itemst *item) const
{
  if (!item || !consumption_memory) return false;
  if (item->get_type() == ITEM_TYPE_LIQUID_MISC && item->get_mat_type() == WATER_MAT) return false;
  eaten_kindst food;
  if (!eaten_kind_of(*item, food)) return false;
  const unit_consumption_groupst &g = is_drink_type(food.type) ? consumption_memory->drunk : consumption_memory->eaten;
  const size_t n = std::min({g.item_types.size(), g.item_subtypes.size(), g.mat_types.size(), g.mat_indices.size()});
  int32_t count = 0;
  bool seen_other = false;
  eaten_kindst other;
  for (size_t i = n; i-- > 0;) {
    const eaten_kindst entry{g.item_types[i], g.item_subtypes[i], g.mat_types[i], g.mat_indices[i]};
    if (entry.type == ITEM_TYPE_FOOD) return false;  // a mixed meal breaks the streak
    if (entry == food) {
      ++count;
    } else if (!seen_other) {
      other = entry, seen_other = true;
    } else if (!(entry == other)) {
      return false;
    }
  }
  return count >= 4;
}

void unitst::note_unreachable_unit(int32_t unit_id)
{
  if (!unreachable_units) unreachable_units = std::make_unique<unit_unreachable_listst>();
  std::vector<int32_t> &ids = unreachable_units->unit_ids;
  std::vector<int16_t> &countdowns = unreachable_units->countdowns;
  const size_t n = std::min(ids.size(), countdowns.size());
  for (size_t i = 0; i < n; ++i)
    if (ids[i] == unit_id) {
      // A repeated failure renews the countdown but does not shorten one that is already longer.
      countdowns[i] = std::max(countdowns[i], UNREACHABLE_TICKS);
      return;
    }
  // Both lists are cut to the same length first, so that the id and the countdown pushed next
  // share an index.
  ids.resize(n);
  countdowns.resize(n);
  ids.push_back(unit_id);
  countdowns.push_back(UNREACHABLE_TICKS);
}

void unitst::tick_unreachable_units()
{
  if (!unreachable_units) return;
  std::vector<int32_t> &ids = unreachable_units->unit_ids;
  std::vector<int16_t> &countdowns = unreachable_units->countdowns;
  const size_t n = std::min(ids.size(), countdowns.size());
  ids.resize(n);
  countdowns.resize(n);
  for (size_t i = n; i-- > 0;) {
    // An entry noted at 200 lasts through 199 calls and is erased by the 200th, when it reaches 0.
    if (--countdowns[i] >= 1) continue;
    ids.erase(ids.begin() + int64_t(i));
    countdowns.erase(countdowns.begin() + int64_t(i));
  }
}

void unitst::batch_active_units(worldst &w)
{
  // Only the counts are reset and the batches are reused, so pointers at or beyond a batch's count
  // are leftovers and must not be read. Batches left over at the end keep a count of 0.
  for (unit_batchst &batch : w.unit_batches) batch.count = 0;
  size_t current = 0;
  for (unitst *u : w.units_active) {
    if (!u || (u->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_CAGED)) || (u->flags3 & UNIT_FLAGS3_GHOST)) continue;
    if (current < w.unit_batches.size() && w.unit_batches[current].count == UNIT_BATCH_SIZE) ++current;
    if (current == w.unit_batches.size()) w.unit_batches.emplace_back();
    // Taken only after the possible emplace_back(), since growing the vector can move the batches.
    unit_batchst &batch = w.unit_batches[current];
    batch.units[batch.count++] = u;
  }
}

void unitst::give_up_job_and_drop_hauled_item()
{
  // The job is given up first and in every game mode; the conditions after it hold back only the
  // hauled item.
  if (current_job) {
    job_cancel_reasonst reason;
    reason.kind = REASON_INTERRUPTED;
    if (opponent) reason.interrupter_id = opponent->id;
    cancel_job(false, 0, false, &reason);
  }
  if (gamemode == GAMEMODE_ADVENTURE || (flags3 & UNIT_FLAGS3_EQUIPMENT) || !may_handle_inventory(false)) return;
  for (const unit_inventory_itemst *entry : inventory) {
    if (!entry || entry->mode != INVENTORY_HAULED || !entry->item) continue;
    move_inventory_item(entry->item);
    // One hauled item is moved per call, and leaving at once avoids walking on through an
    // inventory that the move may have changed.
    return;
  }
}
