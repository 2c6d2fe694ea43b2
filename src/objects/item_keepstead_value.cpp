// The keepstead's price lists and the keepstead value of items.

#include "objects/item_keepstead_value.h"

#include <algorithm>

#include "defs/item_types.h"
#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "objects/item_kinds.h"

namespace {

int32_t (*precedence_source)(const unitst &) = nullptr;

constexpr int32_t NO_PRECEDENCE = 30001;
constexpr int32_t NEUTRAL = 128;

int32_t precedence(const unitst &unit) { return precedence_source ? precedence_source(unit) : NO_PRECEDENCE; }

}  // namespace

int32_t price_subtype_list(int16_t type)
{
    switch (type) {
    case ITEM_TYPE_WEAPON: return 1;
    case ITEM_TYPE_ARMOR: return 2;
    case ITEM_TYPE_GLOVES: return 3;
    case ITEM_TYPE_SHOES: return 4;
    case ITEM_TYPE_HELM: return 5;
    case ITEM_TYPE_PANTS: return 6;
    case ITEM_TYPE_FOOD: return 7;
    default: return -1;
    }
}

namespace {

int64_t scaled(int64_t v, const std::vector<int32_t> &list, int32_t index)
{
    if (index < 0 || (size_t)index >= list.size()) return v;
    return (v * list[(size_t)index]) >> 7;
}

}  // namespace

void reset_keepstead_prices(plotinfost &p)
{
    for (int32_t k = 0; k < PRICE_LIST_COUNT; ++k) {
        std::fill(p.price_factors[k].begin(), p.price_factors[k].end(), NEUTRAL);
        p.price_setters[k].assign(p.price_factors[k].size(), nullptr);
    }
}

void forget_price_setter(plotinfost &p, const unitst &unit)
{
    for (auto &setters : p.price_setters)
        for (unitst *&setter : setters)
            if (setter == &unit) setter = nullptr;
}

int32_t price_factor_from_supply(int32_t stock, int32_t demand)
{
    const int32_t half = demand >> 1;
    const int32_t c = half <= 0 ? stock : stock / half;
    if (c == 0) return stock > 0 ? 256 : 512;
    static const int32_t TABLE[] = {512, 256, 200, 180, 170, 162, 155, 149, 143, 138, 134, 131, 129, 128,
                                    127, 127, 126, 126, 126, 125, 125, 125};
    if (c <= 21) return TABLE[c];
    return std::max(64, 124 - (c - 21) / 4);
}

void price_from_supply(int32_t &price, int32_t stock, int32_t demand, unitst *&setter, unitst *appraiser)
{
    const int32_t f = price_factor_from_supply(stock, demand);
    if (setter && setter != appraiser && appraiser && precedence(*appraiser) < precedence(*setter)) {
        if ((f > price && price > NEUTRAL) || (f < price && price < NEUTRAL)) price = f;
        return;
    }
    price = f;
    setter = appraiser;
}

void set_position_precedence_source(int32_t (*source)(const unitst &unit)) { precedence_source = source; }

int32_t get_keepstead_value(const itemst &item, int32_t count, bool markup)
{
    const int16_t type = item.get_type();
    int64_t v = get_item_base_value(type, item.get_subtype(), item.get_mat_type(), item.get_mat_index());
    if (v > 0) {
        v = std::max<int64_t>(1, scaled(v, plotinfo.price_factors[0], type));
        const int32_t list = price_subtype_list(type);
        if (list != -1) v = scaled(v, plotinfo.price_factors[list], item.get_subtype());
        v = std::max<int64_t>(1, v);
    }
    const int16_t quality = item.get_quality();
    if (v > 0 && quality > 0) {
        v *= quality + 1;
        if (quality == 5) v *= 2;
    }
    // What decorations add, each at least 1; a meal adds its ingredients.
    v += item.get_decorations_value();
    if (markup && v > 0) v = v * 11 / 10 + 1;
    v *= count == -1 ? item.get_stack_size() : count;
    if (type == ITEM_TYPE_COIN && v >= 1) v = std::max<int64_t>(1, v * 10 / 500);
    return (int32_t)std::clamp<int64_t>(v, INT32_MIN, INT32_MAX);
}
