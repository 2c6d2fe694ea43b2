/*
 * Pays a sum in coin stacks, the civilisation's most valued metal first, each metal taking as many
 * whole coins as the money left allows and any remainder too small for a coin dropped.
 */
#include "adventure/adventure_coins.h"

#include <algorithm>
#include <vector>

#include "defs/entity_raw.h"
#include "defs/item_types.h"
#include "history/entity.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/map_access.h"
#include "world/world.h"

namespace {

constexpr int16_t ENTITY_TYPE_CIVILIZATION = 0;

}  // namespace

void give_adventurer_coins(unitst &unit, int32_t civ_id, int32_t coin_value, itemst *container)
{
  historical_entityst *civ = get_entity_by_id(world.entities, civ_id);
  if (!civ || civ->type != ENTITY_TYPE_CIVILIZATION || !civ->entity_raw) return;
  const std::vector<int32_t> &values = civ->entity_raw->currencymat;
  std::vector<int32_t> metals;
  // Dropping unvalued metals here also keeps the division below from meeting a zero.
  for (size_t metal = 0; metal < values.size(); ++metal)
    if (values[metal] > 0) metals.push_back(int32_t(metal));
  std::stable_sort(metals.begin(), metals.end(),
                   [&](int32_t a, int32_t b) { return values[size_t(a)] > values[size_t(b)]; });
  // With a coin_value of 27 the sum is 37: metals worth 15, 5 and 1 give two, one and two coins.
  int64_t money = int64_t(coin_value) + 10;
  for (int32_t metal : metals) {
    if (money < 1) break;
    const int32_t value = values[size_t(metal)];
    const int64_t stack = money / value;
    if (stack <= 0) continue;
    itemst *item = item_handlerst_create_item(ITEM_TYPE_COIN, -1, 0, metal, -1, false);
    auto *coin = dynamic_cast<item_coinst *>(item);
    // Nothing is deducted for a coin that could not be made, so less valued metals can still pay.
    if (!coin) continue;
    coin->maker_race = civ->race;
    coin->set_stack_size(int32_t(std::min<int64_t>(stack, INT32_MAX)));
    coin->assign_coin_batch(civ);
    if (container) move_item_into_container(*coin, *container);
    else unit.add_inventory_item(coin, INVENTORY_HAULED, -1, -1, false);
    coin->set_owner(unit);
    money -= stack * value;
  }
}
