#pragma once
// What the offices a unit's figure holds ask and allow: its precedence among
// office holders, the position flags it carries, the furniture and room
// values its rooms must have, and how many demands and mandates it may make.

#include <cstdint>

struct unitst;
struct entity_positionst;
struct entity_position_assignmentst;
struct historical_entityst;
struct history_figurest;

inline constexpr int32_t PRECEDENCE_NONE = 30001;

// The office values the unit's rooms must reach (0: no room asked).
struct room_valuesst {
    int32_t office = 0, bedroom = 0, dining = 0, tomb = 0;
};

// Calls `visit(entity, position)` for every office the unit's figure holds;
// a unit without a figure holds none.
template <class F> void for_each_held_position(const unitst &unit, F &&visit);
void for_each_held_position_fn(const unitst &unit,
                               void (*visit)(void *ctx, const historical_entityst &, const entity_positionst &),
                               void *ctx);
// The same for the offices the figure holds.
void for_each_position_held_by_fn(const history_figurest &figure,
                                  void (*visit)(void *ctx, const historical_entityst &, const entity_positionst &),
                                  void *ctx);

// The lowest precedence among the offices held in entity a or b (any entity
// when both are -1); PRECEDENCE_NONE when none.
int32_t get_best_precedence(const unitst &unit, int32_t entity_a, int32_t entity_b);
// 0 without an office, else (30001 - precedence) / 150 + 1.
int32_t get_precedence_level(const unitst &unit, int32_t entity_a, int32_t entity_b);
// Whether an office held in entity a or b (any when both are -1) has the
// position flag; a flag past the position's flags counts as clear.
bool holds_position_with_flag(const unitst &unit, int32_t flag, int32_t entity_a, int32_t entity_b);

// The largest limit among the offices held in the player's civilisation or
// the keepstead's government; 0 when none.
int32_t get_demand_max(const unitst &unit);
int32_t get_mandate_max(const unitst &unit);
int32_t get_required_boxes(const unitst &unit);
int32_t get_required_cabinets(const unitst &unit);
int32_t get_required_racks(const unitst &unit);
int32_t get_required_stands(const unitst &unit);

// The largest room values over every office the unit holds, in any entity.
room_valuesst get_held_position_room_requirements(const unitst &unit);
// The best value of each kind of room the unit owns.
room_valuesst get_owned_room_values(unitst &unit);

// The precedence the keepstead's price lists compare setters by: the best in
// the player's civilisation and the keepstead's government.
int32_t keepstead_precedence(const unitst &unit);

template <class F> void for_each_held_position(const unitst &unit, F &&visit)
{
    for_each_held_position_fn(
        unit,
        [](void *ctx, const historical_entityst &e, const entity_positionst &p) { (*static_cast<F *>(ctx))(e, p); },
        &visit);
}

// Whether an office the unit holds in the entity (any entity for -1) carries
// the responsibility.
bool holds_responsibility(const unitst &unit, int32_t responsibility, int32_t entity_id);
bool figure_holds_responsibility(const history_figurest &figure, int32_t responsibility, int32_t entity_id);
// Whether the unit's figure, or else the figure holding the first position
// of the unit's squad, holds an office enforcing the law in the entity (any
// entity for -1).
bool has_entity_role_or_squad_leader_has(const unitst &unit, int32_t entity_id);

// The office of highest precedence held in the entity (any for -1) by the
// unit's figure or its spouse (get_highest_position_or_spouse of the
// figure); null with is_spouse false for a unit without a figure.
const entity_positionst *get_highest_position_or_spouse(const unitst &unit, int32_t entity, bool &is_spouse,
                                                        historical_entityst **entity_out,
                                                        entity_position_assignmentst **assignment_out);

// Whether the unit may vote and stand in the keepstead group's elections: in
// play, of the player's civilisation, grown, in no mood, able to learn, and
// its figure a member of the keepstead's group.
bool is_position_eligible(const unitst &unit);
