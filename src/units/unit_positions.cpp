/*
 * Answers questions about the offices a unit's historical figure holds by walking them with a
 * visitor. The unit walk finds the figure and hands it to the figure walk, which resolves each
 * position link to an entity and one of its positions before calling the visitor. The queries
 * built on this gather a minimum, a maximum or a yes inside the visitor, so a unit without offices
 * keeps the starting value. The globals world and plotinfo supply the figures, entities, squads
 * and the keepstead's own ids. Owned rooms are measured separately from the unit's buildings, in
 * the same structure as the room requirements.
 */
#include "units/unit_positions.h"

#include <algorithm>

#include "core/id_vector.h"
#include "defs/professions.h"
#include "history/entity.h"
#include "history/figure_highest_position.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squad.h"
#include "objects/building_civzone.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

bool in_entities(int32_t entity_id, int32_t a, int32_t b)
{
    // Only a pair of -1 opens the test to any entity. With a = 5 and b = -1, entity 5 passes and
    // entity 7 fails.
    return (a == -1 && b == -1) || entity_id == a || entity_id == b;
}

// Gives -1 without a site government, so callers can pass the id on without a null check.
int32_t government_id() { return plotinfo.site_government ? plotinfo.site_government->id : -1; }

// The largest value of one field over the offices held in the player's
// civilisation or the keepstead's government.
int32_t keepstead_max(const unitst &unit, int32_t entity_positionst::*field)
{
    const int32_t civ = plotinfo.civ_id, gov = government_id();
    int32_t best = 0;
    // Two ids of -1 do not mean any entity here, unlike in in_entities. Starting from 0 also keeps
    // a negative field value from winning.
    for_each_held_position(unit, [&](const historical_entityst &e, const entity_positionst &p) {
        if ((e.id == civ || e.id == gov) && p.*field > best) best = p.*field;
    });
    return best;
}

}  // namespace

// ctx is passed through to visit untouched and not kept here, which lets the template hand over
// the address of a callable that lives just for the call.
void for_each_held_position_fn(const unitst &unit,
                               void (*visit)(void *ctx, const historical_entityst &, const entity_positionst &),
                               void *ctx)
{
    if (unit.hist_figure_id == -1) return;
    const history_figurest *figure = world.history.find_figure(unit.hist_figure_id);
    if (figure) for_each_position_held_by_fn(*figure, visit, ctx);
}

// A link names an entity and an assignment; the assignment, looked up in that entity, names the
// position. A step that finds nothing skips that link alone. The visitor returns nothing, so it
// cannot end the walk early.
void for_each_position_held_by_fn(const history_figurest &figure,
                                  void (*visit)(void *ctx, const historical_entityst &, const entity_positionst &),
                                  void *ctx)
{
    for (const histfig_entity_linkst *link : figure.entity_links) {
        if (!link || link->get_type() != HISTFIG_ENTITY_LINK_POSITION) continue;
        const historical_entityst *entity = find_entity_by_id(world.entities, link->entity_id);
        if (!entity) continue;
        const entity_position_assignmentst *assignment =
            get_from_global_id_vector(link->get_position_profile_id(), entity->positions.assignments);
        if (!assignment) continue;
        const entity_positionst *position = get_from_global_id_vector(assignment->position_id, entity->positions.own);
        if (position) visit(ctx, *entity, *position);
    }
}

int32_t get_best_precedence(const unitst &unit, int32_t a, int32_t b)
{
    int32_t best = PRECEDENCE_NONE;
    for_each_held_position(unit, [&](const historical_entityst &e, const entity_positionst &p) {
        // A lower number ranks higher, hence the minimum. A precedence above PRECEDENCE_NONE
        // cannot displace the starting value.
        if (in_entities(e.id, a, b)) best = std::min<int32_t>(best, p.precedence);
    });
    return best;
}

int32_t get_precedence_level(const unitst &unit, int32_t a, int32_t b)
{
    const int32_t p = get_best_precedence(unit, a, b);
    // Integer division makes steps of 150: precedence 30000 gives 1 / 150 + 1 = 1, 29851 gives 150
    // / 150 + 1 = 2, and 1 gives 30000 / 150 + 1 = 201.
    return p == PRECEDENCE_NONE ? 0 : (PRECEDENCE_NONE - p) / 150 + 1;
}

bool holds_position_with_flag(const unitst &unit, int32_t flag, int32_t a, int32_t b)
{
    bool found = false;
    for_each_held_position(unit, [&](const historical_entityst &e, const entity_positionst &p) {
        if (in_entities(e.id, a, b) && p.flags.is_set(flag)) found = true;
    });
    return found;
}

int32_t get_demand_max(const unitst &unit) { return keepstead_max(unit, &entity_positionst::demand_max); }
int32_t get_mandate_max(const unitst &unit) { return keepstead_max(unit, &entity_positionst::mandate_max); }
int32_t get_required_boxes(const unitst &unit) { return keepstead_max(unit, &entity_positionst::required_box); }
int32_t get_required_cabinets(const unitst &unit)
{
    return keepstead_max(unit, &entity_positionst::required_cabinet);
}
int32_t get_required_racks(const unitst &unit) { return keepstead_max(unit, &entity_positionst::required_rack); }
int32_t get_required_stands(const unitst &unit) { return keepstead_max(unit, &entity_positionst::required_stand); }

room_valuesst get_held_position_room_requirements(const unitst &unit)
{
    room_valuesst r;
    // Each room keeps its own maximum, so the result can mix offices: one asking office 100 and
    // bedroom 500, another office 250 and bedroom 0, give 250 and 500.
    for_each_held_position(unit, [&](const historical_entityst &, const entity_positionst &p) {
        r.office = std::max(r.office, p.req_throne);
        r.bedroom = std::max(r.bedroom, p.req_bedroom);
        r.dining = std::max(r.dining, p.req_dining);
        r.tomb = std::max(r.tomb, p.req_tomb);
    });
    return r;
}

room_valuesst get_owned_room_values(unitst &unit)
{
    room_valuesst r;
    for (buildingst *b : unit.owned_buildings) {
        // Buildings that are not zones come out null and are skipped, as is a null entry.
        auto *zone = dynamic_cast<building_civzonest *>(b);
        if (!zone) continue;
        int32_t *slot = nullptr;
        switch (zone->type) {
        case CIVZONE_TYPE_OFFICE: slot = &r.office; break;
        case CIVZONE_TYPE_BEDROOM: slot = &r.bedroom; break;
        case CIVZONE_TYPE_DINING_HALL: slot = &r.dining; break;
        case CIVZONE_TYPE_TOMB: slot = &r.tomb; break;
        default: continue;
        }
        *slot = std::max(*slot, zone->get_room_value(&unit));
    }
    return r;
}

int32_t keepstead_precedence(const unitst &unit)
{
    // With neither a civilisation nor a government both ids are -1, and offices in any entity
    // count.
    return get_best_precedence(unit, plotinfo.civ_id, government_id());
}

namespace {

// The question and its answer travel together through the visitor's ctx pointer; found starts
// false and is never reset.
struct responsibility_searchst {
    int32_t responsibility, entity_id;
    bool found = false;
};

void note_responsibility(void *ctx, const historical_entityst &e, const entity_positionst &p)
{
    auto &search = *static_cast<responsibility_searchst *>(ctx);
    if ((search.entity_id == -1 || e.id == search.entity_id) && p.responsibilities[search.responsibility])
        search.found = true;
}

}  // namespace

bool holds_responsibility(const unitst &unit, int32_t responsibility, int32_t entity_id)
{
    // note_responsibility uses the number as an index without checking it, so the range has to be
    // settled before the walk.
    if (responsibility < 0 || responsibility >= ENTITY_RESPONSIBILITY_COUNT) return false;
    responsibility_searchst search{responsibility, entity_id};
    for_each_held_position_fn(unit, note_responsibility, &search);
    return search.found;
}

bool figure_holds_responsibility(const history_figurest &figure, int32_t responsibility, int32_t entity_id)
{
    if (responsibility < 0 || responsibility >= ENTITY_RESPONSIBILITY_COUNT) return false;
    responsibility_searchst search{responsibility, entity_id};
    for_each_position_held_by_fn(figure, note_responsibility, &search);
    return search.found;
}

bool has_entity_role_or_squad_leader_has(const unitst &unit, int32_t entity_id)
{
    // The responsibility of the offices that keep the law.
    constexpr int32_t LAW_ENFORCEMENT = 1;
    if (holds_responsibility(unit, LAW_ENFORCEMENT, entity_id)) return true;
    if (unit.squad_id == -1) return false;
    const squadst *squad = get_from_global_id_vector(unit.squad_id, world.squads);
    if (!squad || squad->positions.empty() || !squad->positions[0]) return false;
    const int32_t leader = squad->positions[0]->occupant;
    // The first squad position stores a figure id, so the leader is judged through history and
    // needs no unit at hand.
    const history_figurest *figure = leader == -1 ? nullptr : world.history.find_figure(leader);
    return figure && figure_holds_responsibility(*figure, LAW_ENFORCEMENT, entity_id);
}

const entity_positionst *get_highest_position_or_spouse(const unitst &unit, int32_t entity, bool &is_spouse,
                                                        historical_entityst **entity_out,
                                                        entity_position_assignmentst **assignment_out)
{
    // Set before the early return so the caller can read it either way; entity_out and
    // assignment_out are not touched when there is no figure.
    is_spouse = false;
    const history_figurest *figure =
        unit.hist_figure_id == -1 ? nullptr : world.history.find_figure(unit.hist_figure_id);
    if (!figure) return nullptr;
    return get_highest_position_or_spouse(*figure, entity, is_spouse, entity_out, assignment_out);
}

bool is_position_eligible(const unitst &unit)
{
    if ((unit.flags1 & UNIT_FLAGS1_INACTIVE) || !unit.is_player_civ_member()) return false;
    if (unit.profession == PROFESSION_CHILD || unit.profession == PROFESSION_BABY) return false;
    // A mood of -1 means none, so any other value rules the unit out.
    if (unit.mood != -1 || !unit.can_learn()) return false;
    const history_figurest *figure = unit.get_historical_figure();
    return figure && plotinfo.group_id != -1 &&
           figure->get_entity_link_strength(HISTFIG_ENTITY_LINK_MEMBER, plotinfo.group_id) != 0;
}
