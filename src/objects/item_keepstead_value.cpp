// The keepstead's price lists and the keepstead value of items.

#include "objects/item_keepstead_value.h"

#include <algorithm>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "units/unit_gear.h"
#include "units/unit_lookup.h"
#include "units/unit_soul.h"
#include "world/map_access.h"
#include "world/world.h"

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

namespace {

constexpr int32_t CREATURE_LIST = 31;

struct supply_countst {
    std::vector<int32_t> stock[PRICE_LIST_COUNT], demand[PRICE_LIST_COUNT];

    supply_countst()
    {
        for (int32_t k = 0; k < PRICE_LIST_COUNT; ++k) {
            stock[k].assign(plotinfo.price_factors[k].size(), 0);
            demand[k].assign(plotinfo.price_factors[k].size(), 0);
        }
    }
    static void add(std::vector<int32_t> &list, int32_t index, int32_t n)
    {
        if (index >= 0 && (size_t)index < list.size()) list[(size_t)index] += n;
    }
    // The item type's entry, and its subtype's when the type has a subtype list.
    void add_item(std::vector<int32_t> (&lists)[PRICE_LIST_COUNT], int16_t type, int32_t subtype, int32_t n)
    {
        add(lists[0], type, n);
        const int32_t list = price_subtype_list(type);
        if (list != -1 && subtype != -1) add(lists[list], subtype, n);
    }
};

// An animal of the keepstead: a caste that does not learn as people do.
bool is_tame_animal_kind(int32_t race, int16_t caste)
{
    const caste_rawst *raw = world.raws.creatures.get_caste(race, caste);
    return raw && !raw->caste_flags.is_set(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
}

bool is_free_to_appraise(const unitst &unit)
{
    constexpr uint32_t away = UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE | UNIT_FLAGS1_IN_STRANGE_MOOD;
    return !unit.current_job && !(unit.flags1 & away);
}

}  // namespace

void appraise_keepstead_prices(unitst *appraiser)
{
    supply_countst counts;
    for (const itemst *item : world.items.play_items) {
        if (item->flags & ITEM_FLAG_REMOVED) continue;
        const auto *actual = dynamic_cast<const item_actualst *>(item);
        if (!actual || !actual->is_usable_by_current_civ()) continue;
        counts.add_item(counts.stock, item->get_type(), item->get_subtype(), item->get_stack_size());
    }
    for (const itemst *critter : world.items.critters)
        if (critter->get_type() == ITEM_TYPE_PET) supply_countst::add(counts.stock[CREATURE_LIST], critter->get_race(), 1);
    for (const unitst *unit : world.units_active) {
        if ((unit->flags1 & UNIT_FLAGS1_INACTIVE) || !unit->is_player_civ_member()) continue;
        if (unit->profession >= PROFESSION_STANDARD && unit->profession <= PROFESSION_BABY &&
            is_tame_animal_kind(unit->race, unit->caste))
            supply_countst::add(counts.stock[CREATURE_LIST], unit->race, 1);
        if (!unit->current_soul) continue;
        for (const unit_preference *like : unit->current_soul->preferences) {
            if (!like || !(like->flags & 1)) continue;
            if (like->type == UNIT_PREFERENCE_CREATURE)
                supply_countst::add(counts.demand[CREATURE_LIST], (int16_t)like->ids[0], 1);
            else if (like->type == UNIT_PREFERENCE_ITEM)
                counts.add_item(counts.demand, (int16_t)like->ids[0], (int16_t)like->ids[1], 1);
        }
    }
    for (int32_t k = 0; k < PRICE_LIST_COUNT; ++k) {
        std::vector<int32_t> &factors = plotinfo.price_factors[k];
        std::vector<unitst *> &setters = plotinfo.price_setters[k];
        if (setters.size() < factors.size()) setters.resize(factors.size(), nullptr);
        for (size_t i = factors.size(); i-- > 0;)
            price_from_supply(factors[i], counts.stock[k][i], counts.demand[k][i], setters[i], appraiser);
    }
}

bool run_keepstead_appraisal()
{
    if (!plotinfo.economy_active) return false;
    const historical_entityst *civ = get_entity_by_id(world.entities, plotinfo.civ_id);
    if (!civ || civ->histfig_ids.empty()) return false;
    const int32_t figure_id = civ->histfig_ids[random_below((uint32_t)civ->histfig_ids.size())];
    const history_figurest *figure = world.history.find_figure(figure_id);
    if (!figure || figure->unit_id == -1) return false;
    unitst *unit = find_unit_by_id(world.units_all, figure->unit_id);
    if (!unit || !is_free_to_appraise(*unit)) return false;
    appraise_keepstead_prices(unit);
    return true;
}

int32_t get_keepstead_value(const itemst &item, int32_t count, bool markup)
{
    const int16_t type = item.get_type();
    int64_t v = get_item_base_value(type, item.get_subtype(), item.get_mat_type(), item.get_mat_index());
    // The factors only count while the keepstead keeps its price lists.
    if (v > 0 && plotinfo.economy_active) {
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
