/*
 * Runs the wishes of the nobles: a pass over the active units counts down two separate timers per
 * noble and then looks at its demands and its mandates. Demands live on the unit, age on each call
 * and are weighed against the furniture in its rooms, which gives the noble a thought. New demands
 * and mandates are drawn from the likings in the noble's soul, narrowed by what its rooms, the
 * materials at hand and the civilisation allow. Mandates go into the world's shared list, while
 * price changes go into the factor and setter lists of plotinfo, where precedence decides who owns
 * a factor. Most steps draw random numbers, so the order of the tests also fixes how many draws
 * are used.
 */
#include "units/unit_demands.h"

#include <algorithm>
#include <string>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "history/entity.h"
#include "keepstead/announcement.h"
#include "keepstead/mandate.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/item.h"
#include "objects/item_keepstead_value.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_announcement.h"
#include "units/unit_positions.h"
#include "units/unit_soul.h"
#include "world/item_materials.h"
#include "world/map_event_lists.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// The unit's name comes first and `what` is appended as it stands, so it has to begin with a
// space.
void announce_wish(unitst &u, int16_t type, int16_t color, const char *what)
{
    std::string text;
    u.get_name_for_text(text);
    announce_about_unit(u, type, text + what, color, true, 2000);
}

}  // namespace

void age_demands(unitst &u)
{
    // Goes from the back so that erasing an entry shifts only those already aged; going forward,
    // the demand after an erased one would miss its tick.
    for (size_t i = u.demands.size(); i-- > 0;) {
        unit_demandst &d = u.demands[i];
        // The age may equal the timeout: with a timeout of 10080 the demand survives the tick that
        // makes it 10080 and goes on the next one.
        if (++d.age <= d.timeout) continue;
        announce_wish(u, ANNOUNCEMENT_DEMAND_FORGOTTEN, 1, " has forgotten a demand.");
        u.demands.erase(u.demands.begin() + (std::ptrdiff_t)i);
    }
}

// Each level needs both a share of the allowance and a least count, so a noble with a small
// allowance cannot feel strongly. With d 1 and n 1 the shares are all reached but only the last
// count is, which gives 1; with d 4 and n 2 the result is 2, and with d 10 and n 3 it is 1, as 3
// is below 10 / 2. The negative side mirrors this.
int32_t demand_thought_level(int32_t n, int32_t d)
{
    if (n >= d && n >= 3) return 3;
    if (n >= d / 2 && n >= 2) return 2;
    if (n >= d / 4 && n >= 1) return 1;
    if (n <= -d && n <= -3) return -3;
    if (n <= -(d / 2) && n <= -2) return -2;
    if (n <= -(d / 4) && n <= -1) return -1;
    return 0;
}

bool raise_price_factor(int32_t &factor, unitst *&setter, unitst &noble, int32_t noble_precedence,
                        int32_t setter_precedence)
{
    if (random_draw() >= 715827883u) return false;
    const int32_t b = factor;
    if (b >= PRICE_FACTOR_MAX) return false;
    // The random part is 0 to b / 16. From 128 the new factor is 128 + 8 + (0 to 8), so 136 to
    // 144; from 500 it is at least 531 and is cut to 511.
    const int32_t c = b >= 16 ? random_below_int(b / 16 + 1) : 0;
    const int32_t d = std::min(b + b / 16 + c, PRICE_FACTOR_MAX);
    // Below 16 the sixteenth rounds down to 0 and nothing is added, so such a factor never rises
    // here.
    if (d <= b) return false;
    // Equal precedence is enough to take a factor over; only a lower number ends up in this
    // branch, where the setter stays the same even when the factor rises.
    if (setter && setter != &noble && noble_precedence < setter_precedence) {
        if (b <= 128) return false;
        factor = d;
        return true;
    }
    factor = d;
    setter = &noble;
    return true;
}

// ---- making demands and mandates ------------------------------------------

namespace {

constexpr int32_t CIRCUMSTANCE_DEMANDS = 63;
constexpr int16_t PREFERENCE_ITEM = 4;
// The built-in glass materials.
constexpr int16_t GLASS_GREEN = 3, GLASS_CLEAR = 4, GLASS_CRYSTAL = 5;
constexpr int16_t STATUS_COUNTER_NO_WISHES = 8;
constexpr int32_t RESPONSIBILITY_SETS_PRICES = 5;
constexpr uint32_t WISH_BLOCKING_FLAGS1 =
    UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED;

// A fixed draw below n (0 without a draw for n of 1 or less).
int32_t below(int32_t n) { return n <= 1 ? 0 : random_below_int(n); }

bool liked(const unit_preference *p, int16_t kind) { return p && p->type == kind && (p->flags & 1); }

const unit_soulst *soul_of(const unitst &u) { return u.current_soul; }

// The index is the `place` of a demand, numbered as update_demands fills its `places` array: 0
// office, 1 bedroom, 2 dining hall, 3 tomb. Both must keep the same order, or a demand would be
// checked in the wrong room.
int16_t demand_room_kind(int16_t place)
{
    static const int16_t KINDS[4] = {CIVZONE_TYPE_OFFICE, CIVZONE_TYPE_BEDROOM, CIVZONE_TYPE_DINING_HALL,
                                     CIVZONE_TYPE_TOMB};
    return place >= 0 && place < 4 ? KINDS[place] : -1;
}

// -1 stands for no particular value on either side, so an item that reports -1 also satisfies a
// demand for something specific.
bool matches(int32_t want, int32_t have) { return want == -1 || have == -1 || want == have; }

// The item kinds a noble asks to have in its rooms.
bool furniture_kind(int32_t type)
{
    switch (type) {
    case ITEM_TYPE_DOOR: case ITEM_TYPE_BED: case ITEM_TYPE_CHAIR: case ITEM_TYPE_WINDOW:
    case ITEM_TYPE_TABLE: case ITEM_TYPE_COFFIN: case ITEM_TYPE_STATUE: case ITEM_TYPE_BOX:
    case ITEM_TYPE_ARMORSTAND: case ITEM_TYPE_WEAPONRACK: case ITEM_TYPE_CABINET: case ITEM_TYPE_SLAB:
        return true;
    default: return false;
    }
}

// Whether the civilisation knows the subtype of an item kind whose subtypes
// it keeps lists of; other kinds pass.
bool civ_knows_subtype(const historical_entityst &civ, int16_t type, int16_t subtype)
{
    auto has = [subtype](const std::vector<int16_t> &list) {
        return std::find(list.begin(), list.end(), subtype) != list.end();
    };
    switch (type) {
    case ITEM_TYPE_INSTRUMENT: return has(civ.instrument_types);
    case ITEM_TYPE_TOY: return has(civ.toy_types);
    // Weapons are kept in two lists, and a subtype found in either one is known.
    case ITEM_TYPE_WEAPON: return has(civ.weapon_types) || has(civ.digger_types);
    case ITEM_TYPE_ARMOR: return has(civ.armor_types);
    case ITEM_TYPE_SHOES: return has(civ.shoes_types);
    case ITEM_TYPE_SHIELD: return has(civ.shield_types);
    case ITEM_TYPE_HELM: return has(civ.helm_types);
    case ITEM_TYPE_GLOVES: return has(civ.gloves_types);
    case ITEM_TYPE_AMMO: return has(civ.ammo_types);
    case ITEM_TYPE_PANTS: return has(civ.pants_types);
    case ITEM_TYPE_SIEGEAMMO: return has(civ.siege_ammo_types);
    case ITEM_TYPE_TRAPCOMP: return has(civ.trapcomp_types);
    case ITEM_TYPE_TOOL: return has(civ.tool_types);
    default: return true;
    }
}

}  // namespace

// Only a metal passes among materials of type 0, and types 1 and 2 never do. Types 19 to 218 and
// 419 to 618 need a fitting local population whose race equals the material index. Other types
// pass without a look at the index, among them the glasses 3 to 5.
bool material_available_locally(int16_t mat_type, int32_t mat_index)
{
    if (mat_type == 0) {
        const materialst *m = decode_material(world, mat_type, mat_index);
        return m && m->flags.is_set(MATERIAL_FLAG_IS_METAL);
    }
    if (mat_type == 1 || mat_type == 2) return false;
    const bool creature = mat_type >= 19 && mat_type <= 218;
    const bool plant = mat_type >= 419 && mat_type <= 618;
    if (!creature && !plant) return true;
    for (const local_populationst *p : world.local_populations) {
        // An entry counts only with bit 0 set and bits 1 and 3 both clear: flags 1 or 5 pass, 3
        // and 9 do not.
        if (!p || !(p->flags & 1) || (p->flags & 0xA) || p->race != mat_index) continue;
        const uint8_t k = p->kind;
        if (creature ? (k == 0 || k == 1 || k == 3 || k == 4) : (k == 5 || k == 7)) return true;
    }
    return false;
}

bool fit_to_wish(const unitst &u)
{
    return u.mood == -1 && u.soldier_mood != 3 && u.soldier_mood != 4 && u.unconscious <= 0 && u.webbed < 10 &&
           u.paralysis < 100 && u.nausea <= 0 && u.winded <= 0 && u.stunned <= 0 && u.dizziness <= 0 &&
           u.fever <= 0 && u.sum_wound_values() <= 0 && u.is_player_civ_member();
}

bool demand_is_met(unitst &u, size_t index)
{
    if (index >= u.demands.size()) return false;
    const unit_demandst &d = u.demands[index];
    // Only kind 0 can be met; a demand of another kind counts against the noble in update_demands
    // once it is old.
    if (d.kind != 0) return false;
    const int16_t room_kind = demand_room_kind(d.place);
    for (buildingst *b : u.owned_buildings) {
        auto *zone = dynamic_cast<building_civzonest *>(b);
        if (!zone || zone->type != room_kind) continue;
        for (buildingst *inside : zone->contained_buildings) {
            if (!inside) continue;
            for (const building_itemst *bi : inside->contained_items) {
                if (!bi || !bi->item || bi->use_mode != 2) continue;
                const itemst &item = *bi->item;
                const int16_t type = item.get_type();
                if (!matches(d.item_type, type) || !matches(d.item_subtype, item.get_subtype()) ||
                    !matches(d.mat_type, item.get_mat_type()) || !matches(d.mat_index, item.get_mat_index()))
                    continue;
                // A demand without an item kind is about the material alone, so an item whose type
                // has no plain material cannot answer it.
                if (d.item_type == -1 && !item_type_has_plain_material(type)) continue;
                return true;
            }
        }
    }
    return false;
}

void update_demands(unitst &u)
{
    if (!u.current_soul) return;
    // Ageing comes before the countdown test, so demands grow older and are forgotten even while
    // the noble is waiting, unwell or caged.
    age_demands(u);
    if (u.demand_countdown != 0 || (u.flags1 & WISH_BLOCKING_FLAGS1) || !fit_to_wish(u)) return;
    // Started before anything else is decided, so a look that ends below without a new demand
    // still costs the full wait.
    u.demand_countdown = 1000;

    const int32_t max = get_demand_max(u);
    int32_t n = 0;
    for (size_t i = 0; i < u.demands.size(); ++i)
        if (u.demands[i].age >= 5000) n += demand_is_met(u, i) ? 1 : -1;
    if (const int32_t level = demand_thought_level(n, max)) {
        thought_circumstancest thought;
        thought.kind = CIRCUMSTANCE_DEMANDS;
        thought.strength = level;
        thought.subject2 = level * 10;
        u.add_emotion(thought);
    }

    if ((int32_t)u.demands.size() >= max) return;
    const int32_t period = plotinfo.difficulty.demand_period;
    // A period of 1 or less lets each look through without a draw; a period of 5 lets through one
    // in five.
    if (period > 1 && random_below_int(period) != 0) return;
    if (u.get_status_counter(STATUS_COUNTER_NO_WISHES)) return;

    // Only rooms the noble's position asks for can be named in a demand, each with the same
    // chance. A position that asks for none ends the look here.
    const room_valuesst req = get_held_position_room_requirements(u);
    int16_t places[4];
    int32_t place_count = 0;
    if (req.office > 0) places[place_count++] = 0;
    if (req.bedroom > 0) places[place_count++] = 1;
    if (req.dining > 0) places[place_count++] = 2;
    if (req.tomb > 0) places[place_count++] = 3;
    if (place_count == 0) return;
    const int16_t place = places[below(place_count)];

    int16_t item_type = -1, item_subtype = -1;
    std::vector<const unit_preference *> items;
    for (const unit_preference *p : soul_of(u)->preferences)
        if (liked(p, PREFERENCE_ITEM) && furniture_kind(p->ids[0])) items.push_back(p);
    // Half the time a liked piece of furniture is chosen. With no such liking the draw is not made
    // at all.
    if (!items.empty() && random_draw() < 1073741824u) {
        const unit_preference *p = items[(size_t)below((int32_t)items.size())];
        item_type = (int16_t)p->ids[0];
        item_subtype = (int16_t)p->ids[1];
    } else {
        static const int16_t DRAWN[11] = {ITEM_TYPE_TABLE,      ITEM_TYPE_CHAIR,      ITEM_TYPE_COFFIN,
                                          ITEM_TYPE_BED,        ITEM_TYPE_BOX,        ITEM_TYPE_CABINET,
                                          ITEM_TYPE_WEAPONRACK, ITEM_TYPE_ARMORSTAND, ITEM_TYPE_STATUE,
                                          ITEM_TYPE_DOOR,       ITEM_TYPE_WINDOW};
        const uint32_t r = random_draw();
        // Eleven of fourteen equal slices name an item; a draw of 300000000 falls in slice 1 and
        // gives a chair. In the other three the type stays -1 and the demand can name only a
        // material.
        if (r < 11u * 153391690u) {
            item_type = DRAWN[r / 153391690u];
            if (item_type == ITEM_TYPE_COFFIN) {
                const bool has_coffin = std::any_of(u.demands.begin(), u.demands.end(), [](const unit_demandst &d) {
                    return d.item_type == ITEM_TYPE_COFFIN;
                });
                // A coffin is asked for only in the tomb and only when no other demand names one;
                // otherwise the item kind is dropped, not drawn again.
                if (place != 3 || has_coffin) item_type = -1;
            }
        }
    }

    int16_t mat_type = -1;
    int32_t mat_index = -1;
    std::vector<const unit_preference *> mats;
    for (const unit_preference *p : soul_of(u)->preferences) {
        if (!liked(p, UNIT_PREFERENCE_MATERIAL)) continue;
        const int16_t t = (int16_t)(p->ids[2] & 0xFFFF);
        // The liked material must suit the item chosen above, which is why the item is settled
        // first.
        if (material_can_make_item_type(item_type, item_subtype, t, p->ids[3]) &&
            material_available_locally(t, p->ids[3]))
            mats.push_back(p);
    }
    if (!mats.empty()) {
        const unit_preference *p = mats[(size_t)below((int32_t)mats.size())];
        mat_type = (int16_t)(p->ids[2] & 0xFFFF);
        mat_index = p->ids[3];
    } else {
        // With no usable liking a window is still given a glass: green one time in three, and of
        // the rest one in twenty crystal and the others clear.
        if (item_type == ITEM_TYPE_WINDOW) {
            if (random_draw() < 715827883u) mat_type = GLASS_GREEN;
            else mat_type = random_draw() < 107374183u ? GLASS_CRYSTAL : GLASS_CLEAR;
        }
        // A noble does not ask for what every such room has anyway.
        if (mat_type == -1) {
            // Neither an item nor a material is left to name, so there is nothing to demand.
            if (item_type == -1) return;
            if ((item_type == ITEM_TYPE_CHAIR && place == 0) || (item_type == ITEM_TYPE_BED && place == 1) ||
                (item_type == ITEM_TYPE_TABLE && place == 2) || (item_type == ITEM_TYPE_COFFIN && place == 3))
                return;
        }
    }

    // Announced only after the last test that can give up, so the player is not told of a demand
    // that is never stored.
    announce_wish(u, ANNOUNCEMENT_NEW_DEMAND, 6, " has a new demand.");
    unit_demandst d;
    d.place = place;
    d.item_type = item_type;
    d.item_subtype = item_subtype;
    d.mat_type = mat_type;
    d.mat_index = mat_index;
    // A draw of 1073741824 adds 55438 and gives 65518. The least is 10080, well past the 5000
    // ticks at which a demand begins to count for the noble's mood.
    d.timeout = 10080 + (int32_t)(random_draw() / 19368u);
    u.demands.push_back(d);
}

namespace {

// Looks through the mandates of all nobles, so two of them cannot order the same goods in the same
// mode; a ban and a making order for the same goods can stand together.
bool mandate_exists(int16_t mode, const unit_preference &p)
{
    for (const mandatest *m : world.mandates)
        if (m && m->mode == mode && m->item_type == (int16_t)p.ids[0] && m->item_subtype == (int16_t)p.ids[1] &&
            m->mat_type == (int16_t)p.ids[2] && m->mat_index == p.ids[3])
            return true;
    return false;
}

void change_prices(unitst &u)
{
    if (holds_responsibility(u, RESPONSIBILITY_SETS_PRICES, plotinfo.site_government ? plotinfo.site_government->id : -1))
        return;
    forget_price_setter(plotinfo, u);
    if (alter_prices(u)) announce_wish(u, ANNOUNCEMENT_PRICES_ALTERED, 6, " has altered the prices of goods.");
}

}  // namespace

// The period roll and the check of health come before the countdown is set. A noble that fails
// either tries again on the next call, unlike in update_demands, where the wait has already begun.
void update_mandates(unitst &u)
{
    if ((u.flags1 & WISH_BLOCKING_FLAGS1) || u.mandate_countdown != 0) return;
    const int32_t period = plotinfo.difficulty.mandate_period;
    if (period > 1 && random_below_int(period) != 0) return;
    if (!fit_to_wish(u) || !u.current_soul) return;
    u.mandate_countdown = 1000;

    // What is left of the allowance once the noble's own running mandates in the shared list are
    // taken off.
    int32_t free = get_mandate_max(u);
    for (const mandatest *m : world.mandates)
        if (m && m->unit == &u) --free;
    const bool economy = plotinfo.economy_active != 0;
    if (free <= 0) {
        if (economy) change_prices(u);
        return;
    }
    // The draw stands first in the test, so it is used up even when the economy is off and its
    // result cannot matter.
    if (random_draw() < 1073741824u && economy) {
        change_prices(u);
        return;
    }
    const int16_t mode = random_draw() < 1073741824u ? MANDATE_MODE_MAKE : MANDATE_MODE_EXPORT_BAN;

    const historical_entityst *civ = find_entity_by_id(world.entities, plotinfo.civ_id);
    std::vector<const unit_preference *> candidates;
    for (const unit_preference *p : u.current_soul->preferences) {
        if (!liked(p, PREFERENCE_ITEM) || mandate_exists(mode, *p)) continue;
        const int16_t type = (int16_t)p->ids[0], subtype = (int16_t)p->ids[1];
        // Without a civilisation record, or with a subtype of -1, there is nothing to check and
        // the liking stays a candidate.
        if (subtype != -1 && civ && !civ_knows_subtype(*civ, type, subtype)) continue;
        // A mandate has to name an item kind or a material.
        if (type == -1 && (int16_t)p->ids[2] == -1) continue;
        candidates.push_back(p);
    }
    if (candidates.empty()) return;
    const unit_preference *p = candidates[(size_t)below((int32_t)candidates.size())];
    announce_wish(u, ANNOUNCEMENT_NEW_MANDATE, 6,
                  mode == MANDATE_MODE_EXPORT_BAN ? " has imposed a ban on certain exports."
                                                  : " has mandated the construction of certain goods.");
    auto *m = new mandatest();
    m->unit = &u;
    m->mode = mode;
    m->item_type = (int16_t)p->ids[0];
    m->item_subtype = (int16_t)p->ids[1];
    m->mat_type = (int16_t)p->ids[2];
    // The whole index: a material past the first 32767 of its kind stays itself.
    m->mat_index = p->ids[3];
    // A draw of 1073741824 adds 5040, giving 15120; the least is 10080.
    m->time_limit = 10080 + (int32_t)(random_draw() / 213023u);
    // One to three items are ordered, with the amount left starting at the total. A ban sets no
    // amounts.
    if (mode == MANDATE_MODE_MAKE) m->amount_total = m->amount_left = (int16_t)(below(3) + 1);
    world.mandates.push_back(m);
}

bool alter_prices(unitst &u)
{
    if (!u.current_soul) return false;
    const int32_t own = keepstead_precedence(u);
    bool changed = false;
    auto touch = [&](int32_t list, int32_t index) {
        if (list < 0 || list >= PRICE_LIST_COUNT || index < 0) return;
        std::vector<int32_t> &factors = plotinfo.price_factors[list];
        std::vector<unitst *> &setters = plotinfo.price_setters[list];
        if ((size_t)index >= factors.size()) return;
        // The setter list is grown to the length of the factors before a reference into it is
        // taken; resizing afterwards would leave that reference dangling.
        if (setters.size() < factors.size()) setters.resize(factors.size(), nullptr);
        unitst *&setter = setters[(size_t)index];
        const int32_t theirs = setter ? keepstead_precedence(*setter) : PRECEDENCE_NONE;
        if (raise_price_factor(factors[(size_t)index], setter, u, own, theirs)) changed = true;
    };
    for (const unit_preference *p : u.current_soul->preferences) {
        if (!p || !(p->flags & 1) || p->type != PREFERENCE_ITEM) continue;
        const int16_t type = (int16_t)p->ids[0];
        const int32_t list = price_subtype_list(type);
        // A liked subtype with a price list of its own moves the factor in that list; other
        // likings move the item type's factor in list 0. Two likings that lead to the same factor
        // each get their own roll, so it can rise twice in one call.
        if (p->ids[1] != -1 && list != -1) touch(list, p->ids[1]);
        else touch(0, type);
    }
    return changed;
}

void update_noble_demands()
{
    for (size_t i = 0; i < world.units_active.size(); ++i) {
        unitst &u = *world.units_active[i];
        if ((u.flags1 & UNIT_FLAGS1_INACTIVE) || !u.is_player_civ_member()) continue;
        if (get_mandate_max(u) <= 0 && get_demand_max(u) <= 0) continue;
        // Counted down before the looks below, so a countdown of 1 reaches 0 and is acted on in
        // the same pass. A countdown just set to 1000 is next acted on 1000 passes later.
        if (u.mandate_countdown > 0) --u.mandate_countdown;
        if (u.demand_countdown > 0) --u.demand_countdown;
        update_demands(u);
        update_mandates(u);
    }
}
