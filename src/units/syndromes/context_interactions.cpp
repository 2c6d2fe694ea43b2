// A unit's one chance to act with what it has when its situation calls for
// it (fighting, fleeing, a bad answer, tormenting): a badly hurt unit first
// takes a carried mythical substance, then it tries, at most once, the
// interactions its syndromes and its caste grant.

#include <string>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/d_init.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "keepstead/announcement.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "units/syndromes/interaction_usage.h"
#include "units/unit.h"
#include "units/unit_eating.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr uint32_t UNIT_FLAGS4_ITEM_GRANTS_TO_SEARCH = 1u << 15;
constexpr int16_t STATUS_COUNTER_CONSUMED = 68;
constexpr int32_t CONSUME_WAIT = 500;
constexpr int32_t FULL_ENOUGH_TO_CONSUME = 250000;
constexpr int32_t NAUSEATING_FULLNESS = 200000;
constexpr int16_t BUILTIN_SALT = 14;
constexpr int16_t ANN_EAT_ITEM = 228;
constexpr int16_t ANN_DRINK_ITEM = 229;
constexpr int16_t ANN_CONSUME_FAILURE = 230;

bool is_mythical_substance(const itemst &item)
{
    const int16_t type = item.get_type();
    if (type != ITEM_TYPE_LIQUID_MISC && type != ITEM_TYPE_GLOB) return false;
    if (item.get_mat_type() != 0) return false;
    const int32_t index = item.get_mat_index();
    const std::vector<inorganic_rawst *> &all = world.raws.inorganics.inorganics;
    return index >= 0 && size_t(index) < all.size() && all[size_t(index)] &&
           all[size_t(index)]->flags.is_set(INORGANIC_MYTHICAL_SUBSTANCE);
}

// A salted draught is passed over; a glob must be fit to eat now.
bool can_consume(const unitst &unit, itemst &item)
{
    if (!is_mythical_substance(item)) return false;
    if (item.is_liquid()) {
        if (const auto *actual = dynamic_cast<const item_actualst *>(&item))
            for (const contaminantst *c : actual->contaminants)
                if (c && c->mat_type == BUILTIN_SALT && c->amount >= 100) return false;
        return true;
    }
    return unit.food_refusal(item) == 0;
}

itemst *find_substance(const unitst &unit)
{
    for (const unit_inventory_itemst *entry : unit.inventory) {
        itemst *item = entry ? entry->item : nullptr;
        if (!item) continue;
        if (can_consume(unit, *item)) return item;
        if (!(item->flags & ITEM_FLAG_HAS_CONTENTS)) continue;
        for (size_t r = item->general_refs.size(); r-- > 0;) {
            general_refst *ref = item->general_refs[r];
            if (!ref || ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
            itemst *inner = ref->get_item();
            if (inner && can_consume(unit, *inner)) return inner;
        }
    }
    return nullptr;
}

bool shown_now(int16_t type)
{
    const uint32_t flags = type >= 0 && type < D_INIT_ANNOUNCEMENT_TYPES ? d_init.announcement_flags[type] : 0;
    return gamemode == GAMEMODE_KEEPSTEAD ? (flags & 0x70) != 0 : (flags & 0x8) != 0;
}

void tell(int16_t type, const std::string &text, int16_t colour)
{
    if (!shown_now(type)) return;
    announcement_requestst request;
    request.type = type;
    request.color = colour;
    add_announcement(world.reports, text, request);
}

void consume(unitst &unit, itemst &item)
{
    std::string name;
    unit.get_name_for_text(name, true, true, true);
    std::string item_name;
    item.get_full_name(item_name, 0, 0);
    if (item.is_liquid()) {
        tell(ANN_DRINK_ITEM, name + " drinks the " + item_name + ".", 1);
        drink_item(unit, item, false);
    } else {
        tell(ANN_EAT_ITEM, name + " eats the " + item_name + ".", 2);
        eat_item(unit, item);
    }
    if (unit.stomach_content >= NAUSEATING_FULLNESS && unit.can_be_nauseated()) {
        const bool already_sick = unit.nausea > 0;
        unit_woundst *wound = unit.add_wound();
        wound->nausea = 50 + int32_t((mt_genrand() % 2147483647u) / 42949673u);
        tell(ANN_CONSUME_FAILURE, already_sick ? "It makes them look even more sick." : "They look sick suddenly.", 2);
    }
    unit.set_status_counter(STATUS_COUNTER_CONSUMED, CONSUME_WAIT);
}

}  // namespace

void unitst::try_context_interactions(const interaction_usage_contextst &context, unit_situationst *situation)
{
    const bool search_substance = (flags4 & UNIT_FLAGS4_INVENTORY_ADDED) != 0;
    const bool search_grants = (flags4 & UNIT_FLAGS4_ITEM_GRANTS_TO_SEARCH) != 0;
    if (caste_interactions.ids.empty() && caste_interactions.innate_indices.empty() && !search_substance &&
        !search_grants)
        return;
    const int32_t posture = get_posture();
    if (search_substance &&
        (context.usage == INTERACTION_USAGE_COMBAT || context.usage == INTERACTION_USAGE_FLEEING) &&
        stomach_content < FULL_ENOUGH_TO_CONSUME && !get_status_counter(STATUS_COUNTER_CONSUMED)) {
        int32_t severe = 0, light = 0;
        get_body_impairment(severe, light);
        if (severe) {
            if (itemst *item = find_substance(*this)) consume(*this, *item);
            else flags4 &= ~UNIT_FLAGS4_INVENTORY_ADDED;
        }
    }
    // No item of this world carries a power of its own, so the search for
    // granted powers always comes back empty and stops asking.
    if (search_grants) flags4 &= ~UNIT_FLAGS4_ITEM_GRANTS_TO_SEARCH;
    try_granted_and_innate_interactions(*this, posture, context, situation);
}
