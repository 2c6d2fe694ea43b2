#pragma once
// The keepstead's price lists: factors in 128ths per class of goods, set by
// an appraiser from stock and demand, and the keepstead value of an item.

#include <cstdint>

struct itemst;
struct plotinfost;
struct unitst;

// Every factor back to 128 with no setter.
void reset_keepstead_prices(plotinfost &p);
// The unit no longer stands behind any factor.
void forget_price_setter(plotinfost &p, const unitst &unit);
// The price list that holds the subtypes of the item type, or -1.
int32_t price_subtype_list(int16_t type);
// The price list of the food kind in the material (meat, fish, plants,
// drinks; powders, cheeses and liquids by plant or creature material), or -1.
int32_t food_price_list(int16_t type, int16_t mat_type);
// The world's material list a material price list follows (lists 8 to 19
// and 21 to 30), or -1; the inorganic list 20 goes by inorganic index.
int32_t price_material_list(int32_t price_list);
// Where the material stands in the price list, or -1.
int32_t price_list_position(int32_t price_list, int16_t mat_type, int32_t mat_index);
// The factor stock and demand call for: 512 for a class nobody has, falling
// towards 64 as stock outgrows half the demand.
int32_t price_factor_from_supply(int32_t stock, int32_t demand);
// Sets one entry: a figure of lower standing than the entry's setter may only
// push the factor further from 128 on the side it already lies.
void price_from_supply(int32_t &price, int32_t stock, int32_t demand, unitst *&setter, unitst *appraiser);
// The smallest position precedence the unit holds in the keepstead's
// civilisation or government (30001 for none), asked of the keepstead's
// offices, which register the answer at start-up.
void set_position_precedence_source(int32_t (*source)(const unitst &unit));
// One appraisal: counts the keepstead's goods and pets against what its
// residents like, then sets every factor from stock and demand (the last
// entry of each list first).
void appraise_keepstead_prices(unitst *appraiser);
// The periodic call: when the price lists are in use, a figure drawn from the
// keepstead's civilisation appraises, provided its unit is here and free
// (no job, not dead, gone or in a strange mood). Answers whether it did.
bool run_keepstead_appraisal();
// What the item is worth to the keepstead: the base value scaled by the
// factors of its type, subtype, craft materials or food list, then quality,
// improvements (a meal's ingredients by their food lists) and the markup;
// `count` -1 takes the stack size.
int32_t get_keepstead_value(const itemst &item, int32_t count, bool markup);
