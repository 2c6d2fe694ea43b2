// A unit's one chance to act with what it has when its situation calls for
// it (fighting, fleeing, a bad answer, tormenting): a badly hurt unit first
// takes a carried mythical substance, then it tries, at most once, the
// interactions its syndromes and its caste grant.

#include <cstddef>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/d_init.h"
#include "defs/creature/can_do_interaction.h"
#include "defs/inorganic_raw.h"
#include "defs/interaction/interaction_source.h"
#include "defs/interaction_raw.h"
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

// The most grants gathered from one unit's items in one call; any beyond
// are left for a later call.
constexpr size_t MOST_GATHERED_GRANTS = 20;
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
    unit.struck_while_resting = 1;
}

// The usable interaction a grant lends when it may be tried now: not
// waiting, and its source is an item power of a known interaction.
const can_do_interactionst *granted_by_item(const itemst::interaction_grantst &grant)
{
    if (grant.wait != 0 || grant.interaction_index < 0) return nullptr;
    const std::vector<interactionst *> &all = world.raws.interactions.definitions;
    if (size_t(grant.interaction_index) >= all.size() || !all[size_t(grant.interaction_index)]) return nullptr;
    const std::vector<interaction_sourcest *> &sources = all[size_t(grant.interaction_index)]->sources;
    if (grant.source_index < 0 || size_t(grant.source_index) >= sources.size()) return nullptr;
    const interaction_sourcest *source = sources[size_t(grant.source_index)];
    if (!source || source->get_type() != INTERACTION_SOURCE_ITEM_POWER) return nullptr;
    return &static_cast<const interaction_source_item_powerst *>(source)->usable_interaction;
}

// The grants of everything the unit carries (not what is stuck in it), in
// inventory order, from a random start; the first use that acts sets that
// grant's wait. Clears the search bit when no item lends anything.
bool try_item_grants(unitst &unit, int32_t posture, const interaction_usage_contextst &context,
                     unit_situationst *situation)
{
    itemst::interaction_grantst *gathered[MOST_GATHERED_GRANTS];
    size_t n = 0;
    for (unit_inventory_itemst *entry : unit.inventory) {
        if (!entry || !entry->item || entry->mode == INVENTORY_STUCK_IN) continue;
        std::vector<itemst::interaction_grantst> *grants = entry->item->get_interaction_grants();
        if (!grants) continue;
        for (itemst::interaction_grantst &grant : *grants)
            if (n < MOST_GATHERED_GRANTS) gathered[n++] = &grant;
    }
    if (n == 0) {
        unit.flags4 &= ~UNIT_FLAGS4_ITEM_GRANTS_ADDED;
        return false;
    }
    const size_t start = random_below(uint32_t(n));
    for (size_t k = 0; k < n; ++k) {
        itemst::interaction_grantst &grant = *gathered[(start + k) % n];
        const can_do_interactionst *usable = granted_by_item(grant);
        if (!usable || !unit.use_interaction(*usable, posture, context, situation)) continue;
        grant.wait = usable->wait_period;
        return true;
    }
    return false;
}

}  // namespace

void unitst::try_context_interactions(const interaction_usage_contextst &context, unit_situationst *situation)
{
    const bool search_substance = (flags4 & UNIT_FLAGS4_INVENTORY_ADDED) != 0;
    const bool search_grants = (flags4 & UNIT_FLAGS4_ITEM_GRANTS_ADDED) != 0;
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
    if (search_grants && try_item_grants(*this, posture, context, situation)) return;
    try_granted_and_innate_interactions(*this, posture, context, situation);
}
