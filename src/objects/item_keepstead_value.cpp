// The keepstead's price lists and the keepstead value of items.

#include "objects/item_keepstead_value.h"

#include <algorithm>
#include <iterator>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/material/material_registry.h"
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

// Keeps price factors for classes of goods and uses them to value items. An appraisal tallies
// stock and demand into lists shaped like the price lists, turns each pair of counts into a
// factor, and records which unit set it. Valuation later looks up the same entries through the
// same list and position helpers, so counting and pricing agree on where a material belongs. The
// factors live in plotinfo and count only while its economy is active. The precedence callback
// held here must be registered before standing can affect an appraisal.
int32_t (*precedence_source)(const unitst &) = nullptr;

// Until a source is registered every unit gets this number, so no unit compares below another and
// each appraisal overwrites the factors freely.
constexpr int32_t NO_PRECEDENCE = 30001;
// A factor of 128 leaves a value unchanged, because scaled() divides by 128 with a shift of 7.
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

// Multiplies by the factor in 128ths, rounding down: 100 at factor 256 gives 25600 >> 7 = 200, and
// 1 at factor 64 gives 0. An index outside the list leaves the value as it is, so callers can pass
// -1 for no subtype.
int64_t scaled(int64_t v, const std::vector<int32_t> &list, int32_t index)
{
    if (index < 0 || (size_t)index >= list.size()) return v;
    return (v * list[(size_t)index]) >> 7;
}

constexpr int32_t INORGANIC_LIST = 20;

// The price lists of craft materials, in the order they scale a value, with
// the world's material list each one follows (-1: the inorganics, by index).
struct material_price_listst {
    int32_t price_list, material_list;
};
// The order affects results, since each factor is applied in turn and rounds down before the next
// one.
constexpr material_price_listst CRAFT_MATERIAL_LISTS[] = {
    {10, USE_LIST_PAPER}, {11, USE_LIST_PARCHMENT}, {8, 22}, {9, 19}, {INORGANIC_LIST, -1}, {13, 25}, {14, 23},
    {15, 24},             {12, 20},                 {16, 21}, {17, 17}, {18, 18},            {19, 35},
};

bool is_creature_material(int16_t mat_type) { return mat_type >= 19 && mat_type <= 418; }

// The kinds whose craft materials count in the stock.
bool counts_craft_material_stock(int16_t type)
{
    // Ammunition and coins are absent here, so their materials never add to the stock counts,
    // although the factors still scale their value.
    switch (type) {
    case ITEM_TYPE_FLASK: case ITEM_TYPE_GOBLET: case ITEM_TYPE_INSTRUMENT: case ITEM_TYPE_TOY:
    case ITEM_TYPE_WEAPON: case ITEM_TYPE_ARMOR: case ITEM_TYPE_SHOES: case ITEM_TYPE_HELM: case ITEM_TYPE_GLOVES:
    case ITEM_TYPE_FIGURINE: case ITEM_TYPE_AMULET: case ITEM_TYPE_SCEPTER: case ITEM_TYPE_CROWN: case ITEM_TYPE_RING:
    case ITEM_TYPE_EARRING: case ITEM_TYPE_BRACELET: case ITEM_TYPE_GEM: case ITEM_TYPE_PANTS: case ITEM_TYPE_TOOL:
    case ITEM_TYPE_BOOK:
        return true;
    default: return false;
    }
}

// The kinds whose value the craft material factors scale: the counted ones,
// ammunition and coins.
bool scaled_by_craft_material(int16_t type)
{
    return counts_craft_material_stock(type) || type == ITEM_TYPE_AMMO || type == ITEM_TYPE_COIN;
}

}  // namespace

int32_t food_price_list(int16_t type, int16_t mat_type)
{
    const bool plant = is_plant_material_type(mat_type), creature = is_creature_material(mat_type);
    switch (type) {
    case ITEM_TYPE_MEAT: return 21;
    case ITEM_TYPE_FISH: return 22;
    case ITEM_TYPE_PLANT: return 23;
    case ITEM_TYPE_DRINK: return 24;
    case ITEM_TYPE_POWDER_MISC: return plant ? 28 : creature ? 27 : -1;
    case ITEM_TYPE_CHEESE: return plant ? 30 : creature ? 29 : -1;
    case ITEM_TYPE_LIQUID_MISC: return plant ? 26 : creature ? 25 : -1;
    default: return -1;
    }
}

int32_t price_material_list(int32_t price_list)
{
    // List 20 also gives -1 here, so a caller that needs inorganic positions has to treat that
    // list separately, as price_list_position does.
    for (const material_price_listst &l : CRAFT_MATERIAL_LISTS)
        if (l.price_list == price_list) return l.material_list;
    // Indexed from price list 21, so the order must match the numbers food_price_list returns:
    // drinks, list 24, take entry 3, which is 27.
    static constexpr int32_t FOOD_MATERIAL_LISTS[] = {0, 1, 4, 27, 15, 14, 12, 11, 8, 7};
    if (price_list >= 21 && price_list <= 30) return FOOD_MATERIAL_LISTS[price_list - 21];
    return -1;
}

int32_t price_list_position(int32_t price_list, int16_t mat_type, int32_t mat_index)
{
    // An inorganic's position is its own material index. It is not checked against the length of
    // the price list here; scaled() and supply_countst::add do that.
    if (price_list == INORGANIC_LIST) return mat_type == 0 ? mat_index : -1;
    const int32_t list = price_material_list(price_list);
    if (list == -1) return -1;
    return world.raws.material_registry.get_use_list_position(list, mat_type, mat_index);
}

namespace {

// One entry of a price list: the list and the position in it.
struct price_entryst {
    int32_t list = -1, index = -1;
};
struct craft_entriesst {
    // Holds one slot per craft list, so even a material found in all of them fits.
    price_entryst at[std::size(CRAFT_MATERIAL_LISTS)];
    int32_t count = 0;
};

// The craft material lists that hold the material, in their scaling order.
craft_entriesst craft_material_entries(int16_t mat_type, int32_t mat_index)
{
    craft_entriesst out;
    for (const material_price_listst &l : CRAFT_MATERIAL_LISTS) {
        const int32_t index = price_list_position(l.price_list, mat_type, mat_index);
        if (index >= 0) out.at[out.count++] = {l.price_list, index};
    }
    return out;
}

// The food list entry of an item of the type and material; list -1 for none.
price_entryst food_entry(int16_t type, int16_t mat_type, int32_t mat_index)
{
    const int32_t list = food_price_list(type, mat_type);
    if (list == -1) return {};
    const int32_t index = price_list_position(list, mat_type, mat_index);
    return index < 0 ? price_entryst{} : price_entryst{list, index};
}

}  // namespace

void reset_keepstead_prices(plotinfost &p)
{
    for (int32_t k = 0; k < PRICE_LIST_COUNT; ++k) {
        std::fill(p.price_factors[k].begin(), p.price_factors[k].end(), NEUTRAL);
        // The setters take the length of the factors, which this function does not change; the
        // lists must already be sized.
        p.price_setters[k].assign(p.price_factors[k].size(), nullptr);
    }
}

// The factors themselves stay as they were. Since price_from_supply reads the setter's precedence
// through this pointer, a unit must be forgotten here before it is destroyed.
void forget_price_setter(plotinfost &p, const unitst &unit)
{
    for (auto &setters : p.price_setters)
        for (unitst *&setter : setters)
            if (setter == &unit) setter = nullptr;
}

int32_t price_factor_from_supply(int32_t stock, int32_t demand)
{
    const int32_t half = demand >> 1;
    // Supply is measured in multiples of half the demand. With a demand of 0 or 1 the half is 0,
    // so the stock count is used directly instead of dividing by zero.
    const int32_t c = half <= 0 ? stock : stock / half;
    // Something in stock but less than half the demand gives 256: a stock of 3 against a demand of
    // 10 is 3 / 5 = 0.
    if (c == 0) return stock > 0 ? 256 : 512;
    static const int32_t TABLE[] = {512, 256, 200, 180, 170, 162, 155, 149, 143, 138, 134, 131, 129, 128,
                                    127, 127, 126, 126, 126, 125, 125, 125};
    // A stock of 10 against a demand of 4 gives 10 / 2 = 5 and so a factor of 162. The neutral 128
    // comes at 13 times half the demand.
    if (c <= 21) return TABLE[c];
    // Past the table the factor drops by 1 for every 4 further steps: 25 gives 123, and 64 is
    // reached at 261. The table has 22 entries, so the bound of 21 must change with it.
    return std::max(64, 124 - (c - 21) / 4);
}

void price_from_supply(int32_t &price, int32_t stock, int32_t demand, unitst *&setter, unitst *appraiser)
{
    const int32_t f = price_factor_from_supply(stock, demand);
    if (setter && setter != appraiser && appraiser && precedence(*appraiser) < precedence(*setter)) {
        // In this branch a price of 200 can rise to 256 but not fall to 155, and one at exactly
        // 128 does not move. The old setter keeps the entry even when the price changes.
        if ((f > price && price > NEUTRAL) || (f < price && price < NEUTRAL)) price = f;
        return;
    }
    // Taken when the entry has no setter, when the setter appraises again, or when there is no
    // appraiser; in that last case the entry ends up without a setter.
    price = f;
    setter = appraiser;
}

void set_position_precedence_source(int32_t (*source)(const unitst &unit)) { precedence_source = source; }

namespace {

// Indexed by creature race.
constexpr int32_t CREATURE_LIST = 31;

// One appraisal's tallies. Each list copies the length of its price list when constructed, so a
// position means the same in both, and the price lists must not be resized until the appraisal is
// finished.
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
        // Positions outside the list are dropped, so a race, subtype or material the price lists
        // do not cover is simply not counted.
        if (index >= 0 && (size_t)index < list.size()) list[(size_t)index] += n;
    }
    // The item type's entry, and its subtype's when the type has a subtype list.
    void add_item(std::vector<int32_t> (&lists)[PRICE_LIST_COUNT], int16_t type, int32_t subtype, int32_t n)
    {
        // List 0 is indexed by item type; the subtype is counted in addition to it, not instead.
        add(lists[0], type, n);
        const int32_t list = price_subtype_list(type);
        if (list != -1 && subtype != -1) add(lists[list], subtype, n);
    }
    void add_craft_materials(std::vector<int32_t> (&lists)[PRICE_LIST_COUNT], int16_t mat_type, int32_t mat_index,
                             int32_t n)
    {
        // A material that stands in several craft lists is counted in each of them.
        const craft_entriesst entries = craft_material_entries(mat_type, mat_index);
        for (int32_t i = 0; i < entries.count; ++i) add(lists[entries.at[i].list], entries.at[i].index, n);
    }
    void add_food(std::vector<int32_t> (&lists)[PRICE_LIST_COUNT], int16_t type, int16_t mat_type, int32_t mat_index,
                  int32_t n)
    {
        const price_entryst entry = food_entry(type, mat_type, mat_index);
        if (entry.list != -1) add(lists[entry.list], entry.index, n);
    }
};

// An animal of the keepstead: a caste that does not learn as people do.
bool is_tame_animal_kind(int32_t race, int16_t caste)
{
    const caste_rawst *raw = world.raws.creatures.get_caste(race, caste);
    // An unknown race or caste is not counted as an animal.
    return raw && !raw->caste_flags.is_set(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
}

bool is_free_to_appraise(const unitst &unit)
{
    constexpr uint32_t away = UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE | UNIT_FLAGS1_IN_STRANGE_MOOD;
    return !unit.current_job && !(unit.flags1 & away);
}

}  // namespace

// Runs in two stages: all stock and likes are tallied first, and only then are the factors set,
// because each factor depends on complete totals. The appraiser is passed on to every entry and
// may become its setter.
void appraise_keepstead_prices(unitst *appraiser)
{
    supply_countst counts;
    for (const itemst *item : world.items.play_items) {
        if (item->flags & ITEM_FLAG_REMOVED) continue;
        const auto *actual = dynamic_cast<const item_actualst *>(item);
        if (!actual || !actual->is_usable_by_current_civ()) continue;
        const int16_t type = item->get_type();
        // Goods are counted by stack size, so a stack of 20 adds 20, while each like further down
        // adds only 1 to demand.
        const int32_t n = item->get_stack_size();
        counts.add_item(counts.stock, type, item->get_subtype(), n);
        if (counts_craft_material_stock(type))
            counts.add_craft_materials(counts.stock, item->get_mat_type(), item->get_mat_index(), n);
        counts.add_food(counts.stock, type, item->get_mat_type(), item->get_mat_index(), n);
    }
    // Pets held as items and pets that are active units feed the same race counter.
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
            // For materials and foods, ids[2] and ids[3] carry the material type and index; ids[0]
            // carries the item type or the race, and ids[1] the item subtype.
            const int16_t like_mat_type = (int16_t)like->ids[2];
            if (like->type == UNIT_PREFERENCE_MATERIAL && like->ids[3] != -1)
                counts.add_craft_materials(counts.demand, like_mat_type, like->ids[3], 1);
            else if (like->type == UNIT_PREFERENCE_CREATURE)
                supply_countst::add(counts.demand[CREATURE_LIST], (int16_t)like->ids[0], 1);
            else if (like->type == UNIT_PREFERENCE_FOOD)
                counts.add_food(counts.demand, (int16_t)like->ids[0], like_mat_type, like->ids[3], 1);
            else if (like->type == UNIT_PREFERENCE_ITEM)
                counts.add_item(counts.demand, (int16_t)like->ids[0], (int16_t)like->ids[1], 1);
        }
    }
    for (int32_t k = 0; k < PRICE_LIST_COUNT; ++k) {
        std::vector<int32_t> &factors = plotinfo.price_factors[k];
        std::vector<unitst *> &setters = plotinfo.price_setters[k];
        // Keeps setters[i] valid below if the factors have grown; new entries start without a
        // setter.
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
    // One figure is drawn per call from the whole civilisation. If it has no unit, or its unit is
    // busy, the call ends without another draw and the factors stay as they are.
    const int32_t figure_id = civ->histfig_ids[random_below((uint32_t)civ->histfig_ids.size())];
    const history_figurest *figure = world.history.find_figure(figure_id);
    if (!figure || figure->unit_id == -1) return false;
    unitst *unit = find_unit_by_id(world.units_all, figure->unit_id);
    if (!unit || !is_free_to_appraise(*unit)) return false;
    appraise_keepstead_prices(unit);
    return true;
}

namespace {

int64_t meal_ingredients_value(const item_foodst &meal)
{
    if (meal.ingredients.empty()) return 0;
    int64_t sum = 0;
    for (const item_food_ingredientst *i : meal.ingredients) {
        // An ingredient is scaled only by its food list, not by the item type factors in list 0.
        int64_t value = raise_by_quality(get_item_base_value(i->item_type, i->item_subtype, i->mat_type, i->mat_index),
                                         i->quality, true);
        if (plotinfo.economy_active) {
            const price_entryst food = food_entry(i->item_type, i->mat_type, i->mat_index);
            if (food.list != -1) value = scaled(value, plotinfo.price_factors[food.list], food.index);
        }
        // Each ingredient counts for at least 1, so a meal with ingredients averages at least 1.
        // The division rounds down: 10 and 5 give 15 / 2 = 7.
        sum += std::max<int64_t>(1, value);
    }
    return sum / (int64_t)meal.ingredients.size();
}

}  // namespace

int32_t get_keepstead_value(const itemst &item, int32_t count, bool markup)
{
    const int16_t type = item.get_type();
    int64_t v = get_item_base_value(type, item.get_subtype(), item.get_mat_type(), item.get_mat_index());
    // The factors only count while the keepstead keeps its price lists.
    if (v > 0 && plotinfo.economy_active) {
        // Raised back to 1 so that a low factor cannot wipe out a cheap item before the later
        // factors apply; 1 at factor 64 would otherwise be 0.
        v = std::max<int64_t>(1, scaled(v, plotinfo.price_factors[0], type));
        const int32_t list = price_subtype_list(type);
        if (list != -1) v = scaled(v, plotinfo.price_factors[list], item.get_subtype());
        if (scaled_by_craft_material(type)) {
            const craft_entriesst entries = craft_material_entries(item.get_mat_type(), item.get_mat_index());
            for (int32_t i = 0; i < entries.count; ++i)
                v = scaled(v, plotinfo.price_factors[entries.at[i].list], entries.at[i].index);
        }
        const price_entryst food = food_entry(type, item.get_mat_type(), item.get_mat_index());
        if (food.list != -1) v = scaled(v, plotinfo.price_factors[food.list], food.index);
        // The subtype, material and food factors can round down to 0 as well, and a 0 here would
        // skip the quality step.
        v = std::max<int64_t>(1, v);
    }
    const int16_t quality = item.get_quality();
    if (v > 0 && quality > 0) {
        // Quality 3 multiplies by 4; quality 5 multiplies by 6 and then by 2, so by 12.
        v *= quality + 1;
        if (quality == 5) v *= 2;
    }
    // What decorations add, each at least 1; a meal adds the average of
    // its ingredients, each priced by its food list.
    if (const auto *meal = dynamic_cast<const item_foodst *>(&item)) v += meal_ingredients_value(*meal);
    else v += item.get_decorations_value();
    // The markup is a tenth plus 1, taken per piece before the count: 100 becomes 111, and 9
    // becomes 10.
    if (markup && v > 0) v = v * 11 / 10 + 1;
    v *= count == -1 ? item.get_stack_size() : count;
    // Coins are worth a fiftieth, worked out on the whole stack so that small values are not lost
    // one coin at a time: 120 coins at 10 each make 1200, then 24.
    if (type == ITEM_TYPE_COIN && v >= 1) v = std::max<int64_t>(1, v * 10 / 500);
    // The sums run in 64 bits, so a large stack is capped at the 32-bit limit rather than
    // wrapping.
    return (int32_t)std::clamp<int64_t>(v, INT32_MIN, INT32_MAX);
}
