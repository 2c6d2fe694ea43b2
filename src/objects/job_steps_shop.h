#pragma once
// Personal errands worked as jobs: seeking an artifact the unit claims (45,
// "Seek artifact"), and going shopping (47: browse one of the three nearest
// shops with goods on sale and buy something liked; 48: walk to one item
// lying in a shop and buy it). Shop goods are the contained items of use 0
// that carry the building-bound mark; a purchase moves the price from the
// buyer to the shop's owner.

#include <cstdint>
#include <vector>

struct buildingst;
struct itemst;
struct unitst;
struct unit_situationst;

void job_step_seek_artifact(unitst &unit, unit_situationst *situation);
void job_step_go_shopping(unitst &unit, unit_situationst *situation);

// The three nearest shops the unit may go to, nearest first: built, not
// blocked, with goods on sale and their centre in the unit's walk group. Of
// equal distances the one found first (the list is walked from its end)
// comes first.
std::vector<buildingst *> choose_nearest_shops(const unitst &unit);

// Outside buying and selling: a unit that keeps no accounts, or one holding
// an office of the keepstead that is exempt from them.
bool is_exempt_from_money(const unitst &unit);
// What a shop asks for the whole stack: the keepstead's value, no markup.
int32_t shop_price(const itemst &item);

inline constexpr short JOB_SEEK_ARTIFACT = 45;
inline constexpr short JOB_GO_SHOPPING = 47;
inline constexpr short JOB_BUY_SHOP_ITEM = 48;
