// Two small item-side tests: which item-specific improvements an item may
// still receive, and whether a creature caste can move about.

#include <vector>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "objects/item_improvement_options.h"

#include "objects/item.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "world/world.h"

namespace {

// Decides which item-specific improvements an item can still take, and whether a caste can move.
// The options start from what the item type allows, here one handle for a bucket, and each
// matching improvement already on the item uses up allowance.
constexpr int16_t SPECIFIC_HANDLE = 0;

}  // namespace

void itemst::get_specific_improvement_options(std::vector<int16_t> &kinds, std::vector<int16_t> &weights,
                                              int16_t &choice_weight) const
{
  choice_weight = 256;
  // Runs parallel to kinds and weights by index, so both lists must come in empty.
  std::vector<int16_t> allowance;
  if (get_type() == ITEM_TYPE_BUCKET) {
    kinds.push_back(SPECIFIC_HANDLE);
    weights.push_back(100);
    allowance.push_back(1);
  }
  const auto *made = dynamic_cast<const item_constructedst *>(this);
  if (!made) return;
  for (size_t i = made->improvements.size(); i-- > 0;) {
    const auto *specific = dynamic_cast<const itemimprovement_itemspecificst *>(made->improvements[i]);
    if (!specific) continue;
    for (size_t k = kinds.size(); k-- > 0;) {
      if (kinds[k] != specific->specific_kind) continue;
      // The bucket's allowance of 1 drops to 0 at its first handle, so all three entries go
      // together to keep the indices aligned.
      if (--allowance[k] <= 0) {
        kinds.erase(kinds.begin() + (ptrdiff_t)k);
        weights.erase(weights.begin() + (ptrdiff_t)k);
        allowance.erase(allowance.begin() + (ptrdiff_t)k);
      }
      break;
    }
  }
}

bool caste_is_mobile(int16_t race, int16_t caste)
{
  const auto &creatures = world.raws.creatures.creatures;
  if (race < 0 || race >= (int16_t)creatures.size()) return true;
  const creature_rawst *creature = creatures[(size_t)race];
  if (caste < 0 || caste >= (int16_t)creature->caste.size()) return true;
  const flagarrayst &f = creature->caste[(size_t)caste]->caste_flags;
  // Either flag alone makes the caste immobile.
  return !f.is_set(CASTE_RAW_FLAG_IMMOBILE) && !f.is_set(CASTE_RAW_FLAG_IMMOBILE_LAND);
}
