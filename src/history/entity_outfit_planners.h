#pragma once
// The outfit planners of an entity: each adds to a plan only the pieces that
// fit (history/entity_outfit_plan.h), walking the body parts from the last
// to the first. The uniform planner copies one of the entity's uniforms, the
// armour planner draws armour of a level, the cover planner one outer
// garment per kind of part, and the clothing planner dresses for the warmth
// of home or of a given temperature.

#include <cstdint>

struct caste_body_infost;
struct historical_entityst;
struct outfit_planst;
struct unitst;

// Plans by mode and issues the plan: 0 the squad uniform (kind 3, levels up
// to armour_level), armour when `with_armour`, clothing; 1 the same with
// armour at most level 2; 2 cover and clothing; 3 cover; 4 clothing; 5, 6
// and 7 the uniforms of kinds 0, 2 and 1. Any other mode plans nothing.
void outfit_unit(historical_entityst &entity, unitst &unit, int32_t mode, bool register_items, int32_t unused,
                 int32_t temperature, bool with_armour, int32_t armour_level);

// The pieces of the entity's last uniform of the kind whose level does not
// exceed the maximum, on every body part of each piece's kind.
void plan_uniform(historical_entityst &entity, unitst &unit, outfit_planst &plan, int16_t uniform_kind,
                  int32_t max_level);
// Armour of the level from the entity's tier lists (a lower tier when a
// higher one is empty); some peoples and animated bodies wear only part of
// it. A null unit only measures the plan.
void plan_armour(historical_entityst &entity, unitst *unit, const caste_body_infost *body, outfit_planst &plan,
                 int8_t armour_level);
// One cover-layer garment per body part of each kind, a pair for hands and
// feet where one fits.
void plan_cover_clothing(historical_entityst &entity, unitst &unit, outfit_planst &plan);
// Trousers, a shirt, a cap (a hood below freezing), gloves below 50 and
// mittens below freezing, socks below 75 and shoes, by the warmth target of
// the temperature (60001, TEMPERATURE_NONE: the entity's home). A null unit
// only measures the plan.
void plan_clothing(historical_entityst &entity, unitst *unit, const caste_body_infost *body, outfit_planst &plan,
                   int32_t temperature);
// The warmth the clothing planner dresses for.
int16_t outfit_warmth_target(const historical_entityst &entity, int32_t temperature);
