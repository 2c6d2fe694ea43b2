#pragma once
// How what a person knows moderates the stance its culture hands down toward
// a group: the stance codes, the draw from a culture's weighted opinions,
// the grievance adjusted by the known incidents and the courage test that
// turns a hatred into open hostility. Used by figures (history_figurest's
// world view operations) and by units without a figure alike.
#include <cstdint>

#include "units/unit_relationship.h"

struct cultural_identity_entity_linkst;
struct historical_entityst;
struct personalityst;

// Stances toward an entity.
enum entity_stance_code : int32_t {
    ENTITY_STANCE_NONE = 5,
    ENTITY_STANCE_OWN = 6,
    ENTITY_STANCE_RESPECTED = 7,
    ENTITY_STANCE_NEUTRAL = 8,
    ENTITY_STANCE_HATED = 9,
    ENTITY_STANCE_HOSTILE = 10,
    ENTITY_STANCE_OUTLAWS = 57,
};

// A facet as the personality acts on it now: the base plus its temporary
// change when it carries one, not clamped.
int32_t facet_with_change(const personalityst &personality, int32_t facet);

// The stance a member takes from the culture's weighted opinions: one draw
// of 0..9999 walks the weights; the first opinion the draw falls in (or the
// first of all when the draw falls past them or on a blank) maps 0 and 4 to
// 7, 1 and 5 to 8, 2 and 6 to 9, 3 to 6, anything else to 5.
int32_t draw_culture_stance(const cultural_identity_entity_linkst &link);

// The grievance toward the subject entity as the view's knowledge changes
// it: each known killing with the entity as its subject takes 5, each known
// fight 1, a direct report of the group adds much more; clamped to 0..100.
// An unfilled view logs an error and leaves the value.
int32_t adjust_by_world_view(int32_t value, int32_t subject_entity, const world_view_filterst &view);

// A hatred (stance 9) of a culture with a grievance entry for the entity
// turns to hostility (10) when the adjusted grievance meets the need of the
// view's BRAVERY band (50 without a personality). An unfilled view logs an
// error and leaves the stance.
int32_t moderate_private_opinion(int32_t stance, int32_t cultural_identity_id, int32_t entity_id,
                                 const world_view_filterst &view);

// The entity's response to an ethic: its definition's, for an entity made
// from one, else its own.
int32_t entity_ethic_response(const historical_entityst &entity, int32_t ethic);
