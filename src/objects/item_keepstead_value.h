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
// entry of each list first). The material lists stay as they are until the
// world numbers its material lists.
void appraise_keepstead_prices(unitst *appraiser);
// The periodic call: when the price lists are in use, a figure drawn from the
// keepstead's civilisation appraises, provided its unit is here and free
// (no job, not dead, gone or in a strange mood). Answers whether it did.
bool run_keepstead_appraisal();
// What the item is worth to the keepstead: the base value scaled by the
// factors of its type and subtype, then quality, improvements and the markup;
// `count` -1 takes the stack size.
int32_t get_keepstead_value(const itemst &item, int32_t count, bool markup);
