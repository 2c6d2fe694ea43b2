// The civilian list of a unit without a uniform: the everyday possessions
// other code puts there stay; this keeps the one tool its labors call for (a
// mining weapon, a sharp axe, a hunter's ranged weapon), a hunter's quiver
// and rounds, the artifacts that are symbols of the positions its figure
// holds, and the claims that keep two units from planning to carry the same
// piece.

#include <algorithm>
#include <vector>

#include "core/id_vector.h"
#include "defs/item_types.h"
#include "defs/skills.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/occupation.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job_item.h"
#include "units/combat/item_skills.h"
#include "units/combat/item_skills_rounds.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// These three are indexes into the unit's labors array.
constexpr int32_t LABOR_MINE = 0, LABOR_CUTWOOD = 10, LABOR_HUNT = 44;
constexpr int16_t STATUS_NO_EQUIPMENT_FOUND = 39;
constexpr int32_t HUNTER_AMMO_QUOTA = 25;

// Two parallel lists: items is kept sorted by item id, and units holds at the same index the unit
// that claims the item. Both are references, so a change made here is a change to the plotinfo
// lists behind them. An insertion or erasure has to touch both at the same index, or claims slide
// over to the wrong unit.
struct claim_listst {
    std::vector<int32_t> &items;
    std::vector<int32_t> &units;

    // Gives -1 when nobody claims the item.
    int32_t holder(int32_t item_id) const
    {
        const int32_t at = get_index_in_binary_vector(item_id, items);
        return at >= 0 && size_t(at) < units.size() ? units[size_t(at)] : -1;
    }
    void claim(int32_t item_id, int32_t unit_id)
    {
        bool present = false;
        // The returned index is where the id now stands, whether it was found or just inserted. An
        // old entry gets its holder overwritten; a new one needs its unit inserted at that same
        // index.
        const int32_t at = add_unique_to_binary_vector_always_index(item_id, items, present);
        if (present) units[size_t(at)] = unit_id;
        else units.insert(units.begin() + at, unit_id);
    }
    // Erases the claim only if it is this unit's own, so a unit that drops a listed item leaves
    // another unit's claim on it alone.
    void release_own(int32_t item_id, int32_t unit_id)
    {
        const int32_t at = get_index_in_binary_vector(item_id, items);
        if (at < 0 || size_t(at) >= units.size() || units[size_t(at)] != unit_id) return;
        items.erase(items.begin() + at);
        units.erase(units.begin() + at);
    }
};

// Equipment and hunting claims are separate registers; a claim in one says nothing about the
// other.
claim_listst equipment_claims() { return {plotinfo.equipment_claim_items, plotinfo.equipment_claim_units}; }
claim_listst hunting_claims() { return {plotinfo.hunting_claim_items, plotinfo.hunting_claim_units}; }

// The claim passes to this unit; a unit that loses it is told to look over
// its own list again.
void take_over_claim(int32_t item_id, unitst &unit)
{
    // The old holder is only flagged here. Its list still names the item until its own update
    // finds the claim gone, which for a weapon or quiver happens in the first pass of
    // update_civilian_equipment.
    claim_listst claims = equipment_claims();
    const int32_t holder = claims.holder(item_id);
    if (holder != -1 && holder != unit.id)
        if (unitst *loser = find_unit_by_id(world.units_all, holder))
            loser->item_list_flags |= UNIT_EQUIPMENT_UPDATE_REQUEST;
    claims.claim(item_id, unit.id);
}

// Accepts an item outside containers, or one lying directly in a bin that is not itself inside a
// container. An item flagged as contained but without a container reference is refused.
bool loose_or_in_bin(const itemst &item)
{
    if (!(item.flags & ITEM_FLAG_IN_CONTAINER)) return true;
    for (general_refst *ref : item.general_refs)
        if (ref && ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) {
            const itemst *bin = ref->get_item();
            return bin && bin->get_type() == ITEM_TYPE_BIN && !(bin->flags & ITEM_FLAG_IN_CONTAINER);
        }
    return false;
}

bool free_for_the_taking(const itemst &item)
{
    // One set bit out of this mask is enough to rule an item out.
    constexpr uint32_t busy = (1u << 1) | (1u << 4) | (1u << 5) | (1u << 10) | (1u << 11) | (1u << 16) |
                              (1u << 19) | (1u << 21) | (1u << 22) | (1u << 23);
    return !(item.flags & busy) && !(item.flags2 & ITEM_FLAG2_KEPT_IN_PLACE) && loose_or_in_bin(item);
}

// The hunter test comes first, so a hunter who also mines or cuts wood is satisfied by a ranged
// weapon and by nothing else. Without a hunter's or a tool labor no weapon suits.
bool weapon_suits(const itemst &weapon, bool hunter, int16_t wanted)
{
    if (hunter) return item_is_ranged_weapon(weapon);
    if (wanted == -1) return false;
    // A weapon with a ranged skill is judged by that skill alone; its melee skill counts only when
    // it has none. An axe must also have an edge.
    const int16_t ranged = item_ranged_skill(weapon);
    const int16_t skill = ranged != -1 ? ranged : item_melee_skill(weapon);
    return skill == wanted && (wanted != SKILL_AXE || weapon.get_edge() > 0);
}

// The nearest free, unclaimed piece of the kind that the unit can reach and
// the test accepts; null when none.
template <class Test>
itemst *find_nearest_free(unitst &unit, int16_t type, const std::vector<int32_t> &squad_items, Test &&accept)
{
    const std::vector<itemst *> *list = world.items.list(item_type_list_number(type));
    if (!list) return nullptr;
    itemst *best = nullptr;
    // Starting limit that a candidate's distance must stay below: a map of 192 by 192 by 100 gives
    // 2 * 484 = 968.
    int32_t best_distance = 2 * (world.map_size_x + world.map_size_y + world.map_size_z);
    for (size_t i = list->size(); i-- > 0;) {
        itemst *item = (*list)[i];
        if (!item || item->get_type() != type || !accept(*item) || !free_for_the_taking(*item)) continue;
        // An item claimed by anyone is passed over, and so is one in the squad list. Both lists
        // are searched by halving, so squad_items must be sorted by id.
        if (get_index_in_binary_vector(item->id, plotinfo.equipment_claim_items) >= 0 ||
            get_index_in_binary_vector(item->id, squad_items) >= 0)
            continue;
        // The coordinates start at -30000, so an x still at that value after the call means the
        // item has no place on the map.
        int16_t x = -30000, y = -30000, z = -30000;
        item->get_map_position(x, y, z);
        if (x == -30000 || !unit.can_reach_tile(x, y, z, true)) continue;
        const int32_t d = compute_distance_3d(int16_t(x - unit.pos.x), int16_t(y - unit.pos.y), int16_t(z - unit.pos.z));
        // The comparison is strict and the list is walked from its end, so of two equally near
        // items the one later in the list wins.
        if (d < best_distance) {
            best_distance = d;
            best = item;
        }
    }
    return best;
}

// Calls visit(entity, assignment id) for every position the figure holds in
// an entity that still has that seat.
template <class Visit>
void for_each_held_position(const history_figurest *figure, Visit &&visit)
{
    if (!figure) return;
    for (const histfig_entity_linkst *link : figure->entity_links) {
        if (!link || link->get_type() != HISTFIG_ENTITY_LINK_POSITION) continue;
        historical_entityst *entity = find_in_id_vector(world.entities, link->entity_id);
        if (!entity) continue;
        const int32_t assignment = link->get_position_profile_id();
        // A link can name an assignment that the entity no longer has; such a link is skipped.
        if (id_vector_search(entity->positions.assignments, assignment) < 0) continue;
        visit(*entity, assignment);
    }
}

// Takes the artifact id from the item's first artifact reference, or -1 when it has none.
int32_t artifact_of(const itemst &item)
{
    for (general_refst *ref : item.general_refs)
        if (ref && ref->get_type() == GENERAL_REF_IS_ARTIFACT) return ref->get_id();
    return -1;
}

// Whether the artifact stands as the symbol of a position the figure holds.
bool is_symbol_of_office(const history_figurest *figure, int32_t artifact_id)
{
    if (artifact_id == -1) return false;
    bool found = false;
    for_each_held_position(figure, [&](const historical_entityst &entity, int32_t assignment) {
        // The claim must be of kind 0, still without an end, and tied to the very assignment the
        // figure holds, not merely to the same entity.
        for (const entity_artifact_claimst *claim : entity.artifact_claims)
            if (claim && claim->kind == 0 && claim->end == -1 && claim->artifact_id == artifact_id &&
                claim->position_assignment_id == assignment)
                found = true;
    });
    return found;
}

// The quota arrives already lowered by the rounds update_civilian_equipment kept on the list.
// Carried rounds are counted next, then assigned ones are added until it runs out.
void gather_hunting_rounds(unitst &unit, std::vector<int32_t> &list, int32_t quota)
{
    claim_listst claims = hunting_claims();
    for_each_carried_round(unit, [&](const itemst &round) {
        // A carried stack lowers the quota even if another unit claims it, but then it does not go
        // on this unit's list.
        quota -= round.get_stack_size();
        const int32_t holder = claims.holder(round.id);
        if (holder == -1) {
            add_unique_to_binary_vector(round.id, list);
            claims.claim(round.id, unit.id);
        } else if (holder == unit.id) {
            add_unique_to_binary_vector(round.id, list);
        }
        return false;
    });
    // Whole stacks are taken, so the last may overshoot: with 15 still wanted, a stack of 20
    // leaves -5 and ends both loops.
    for (size_t s = plotinfo.hunter_ammunition.size(); s-- > 0 && quota > 0;) {
        const ammunition_specst *spec = plotinfo.hunter_ammunition[s];
        if (!spec) continue;
        for (size_t i = spec->assigned_items.size(); i-- > 0 && quota > 0;) {
            const int32_t id = spec->assigned_items[i];
            const int32_t holder = claims.holder(id);
            // Rounds claimed by another hunter are passed over; unclaimed ones and the unit's own
            // may be listed.
            if (holder != -1 && holder != unit.id) continue;
            const itemst *round = find_world_item(id);
            if (!round || !item_reachable_by(unit, *round)) continue;
            quota -= round->get_stack_size();
            add_unique_to_binary_vector(id, list);
            if (holder == -1) claims.claim(id, unit.id);
        }
    }
}

} // namespace

// Rebuilds the list in stages: entries whose claim was lost go first, then the rest is judged
// against the labors, then gaps are filled by a search, and last come hunting rounds and symbols
// of office. The judging pass sets needs_quiver, tool_found and quota, which the later stages
// read, so it has to run before them.
void unitst::update_civilian_equipment()
{
    for (const occupationst *o : occupations)
        if (o && (o->type == OCCUPATION_MERCENARY || o->type == OCCUPATION_MONSTER_SLAYER)) return;
    std::vector<int32_t> &list = item_sets[0];
    claim_listst claims = equipment_claims();
    const history_figurest *figure = get_historical_figure();

    // Walking backwards keeps the indexes still to be visited valid after an erasure. A weapon or
    // quiver with no claim at all is dropped too, since its holder is -1 and not this unit.
    for (size_t i = list.size(); i-- > 0;) {
        const itemst *item = find_world_item(list[i]);
        if (!item || (item->get_type() != ITEM_TYPE_WEAPON && item->get_type() != ITEM_TYPE_QUIVER)) continue;
        if (claims.holder(item->id) != id) list.erase(list.begin() + ptrdiff_t(i));
    }

    // With both labors on, the axe wins over the mining weapon.
    const int16_t wanted = labors[LABOR_CUTWOOD] ? int16_t(SKILL_AXE) : labors[LABOR_MINE] ? int16_t(SKILL_MINING) : int16_t(-1);
    const bool hunter = labors[LABOR_HUNT] != 0;
    // A quota of 0 makes the loop below drop all ammunition entries of a unit that does not hunt.
    int32_t quota = hunter ? HUNTER_AMMO_QUOTA : 0;
    bool needs_quiver = hunter;
    bool tool_found = false;

    const auto drop_entry = [&](size_t i) {
        // The claim is released first, because the erasure removes the id it is looked up by.
        claims.release_own(list[i], id);
        list.erase(list.begin() + ptrdiff_t(i));
    };
    for (size_t i = list.size(); i-- > 0;) {
        itemst *item = find_world_item(list[i]);
        if (!item) continue;
        // Artifacts are settled before the switch on type, so an artifact weapon is never counted
        // as the labor's tool and an artifact quiver does not fill the quiver need.
        if (item->flags & ITEM_FLAG_ARTIFACT) {
            if (!is_symbol_of_office(figure, artifact_of(*item))) drop_entry(i);
            continue;
        }
        switch (item->get_type()) {
        case ITEM_TYPE_QUIVER:
            // One quiver is enough: the first one met from the end of the list stays and further
            // ones are dropped.
            if (needs_quiver) {
                needs_quiver = false;
                take_over_claim(item->id, *this);
            } else {
                drop_entry(i);
            }
            break;
        // Stacks are kept while quota is left, so with 25 wanted and stacks of 20, 10 and 5 the
        // quota goes 25, 5, -5 and the third stack is dropped.
        case ITEM_TYPE_AMMO:
            // Only a civilian claim is released here; a hunting claim stays.
            if (quota < 1) drop_entry(i);
            else quota -= item->get_stack_size();
            break;
        case ITEM_TYPE_WEAPON:
            if (weapon_suits(*item, hunter, wanted)) {
                // There is no limit of one here: each listed weapon that suits is kept.
                tool_found = true;
                take_over_claim(item->id, *this);
            } else {
                drop_entry(i);
            }
            break;
        default: break;
        }
    }

    if (needs_quiver) {
        itemst *quiver = find_nearest_free(*this, ITEM_TYPE_QUIVER, plotinfo.squad_quiver_items,
                                           [](const itemst &) { return true; });
        if (quiver) {
            add_unique_to_binary_vector(quiver->id, list);
            // A plain claim is enough, since the search skipped claimed items and there is no
            // earlier holder to notify.
            claims.claim(quiver->id, id);
        } else {
            set_status_counter(STATUS_NO_EQUIPMENT_FOUND, 300);
        }
    }
    if (!tool_found && (hunter || wanted != -1)) {
        itemst *tool = find_nearest_free(*this, ITEM_TYPE_WEAPON, plotinfo.squad_weapon_items,
                                         [&](const itemst &w) { return weapon_suits(w, hunter, wanted); });
        if (tool) {
            add_unique_to_binary_vector(tool->id, list);
            claims.claim(tool->id, id);
        } else {
            set_status_counter(STATUS_NO_EQUIPMENT_FOUND, 300);
        }
    }
    if (hunter) gather_hunting_rounds(*this, list, quota);

    // The symbols of the positions the figure holds, standing claims or not.
    for_each_held_position(figure, [&](const historical_entityst &entity, int32_t assignment) {
        for (const entity_artifact_claimst *claim : entity.artifact_claims) {
            if (!claim || claim->kind != 0 || claim->position_assignment_id != assignment) continue;
            const artifact_recordst *artifact = find_in_id_vector(world.artifacts, claim->artifact_id);
            if (!artifact || !artifact->item) continue;
            // The symbol is listed without a test of reach or of being free, and its claim is
            // taken from whoever held it.
            add_unique_to_binary_vector(artifact->item->id, list);
            take_over_claim(artifact->item->id, *this);
        }
    });
}
