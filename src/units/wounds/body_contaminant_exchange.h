#pragma once
// How materials move with a blow: a splash soaks through what is worn over a
// part before it reaches the skin, a bleeding wound spills blood over the
// ground, both fighters and the weapon, and the striking and the struck body
// parts trade what coats them.

#include <cstdint>

struct strike_infost;
struct unitst;
struct unit_woundst;

// The worn layers over the part, outermost first, take their share of the
// material; what gets through lands on the part's surface. A small part with
// a parent is dressed by its parent's clothing.
void add_material_through_clothing(unitst &unit, int16_t mat_type, int32_t mat_index, int16_t mat_state,
                                   uint16_t temperature, int32_t amount, int16_t body_part);
// One present part, drawn evenly (an internal part only when opened), gets
// the material through its clothing; nothing when no part qualifies.
void spatter_random_part(unitst &unit, int16_t mat_type, int32_t mat_index, int16_t mat_state, uint16_t temperature,
                         int32_t amount);
// A quarter of the bleeding total and one leaves the unit's blood onto a tile
// beside it, the attacker, the wounded part and its clothing, the rest of the
// body and the weapon (strike and attacker may be null).
void spill_blood(unitst &unit, int16_t body_part, int32_t bleeding_total, const strike_infost *strike,
                 unitst *attacker);
// Called on the attacker after a wounding blow: what coats the striking part
// goes into the wound (part into the blood for a material that enters it, when
// the wound bleeds), then the struck part's coating comes back onto the
// striking part. `shift` 1 halves each share, 2 quarters it.
void exchange_contaminants_on_wound(unitst &attacker, int16_t striking_part, unitst &victim, const unit_woundst &wound,
                                    int32_t shift, int16_t struck_part);
// Called on the attacker after a blow that wounded nothing: a quarter and one
// of each coating passes each way between the two parts.
void exchange_contaminants_on_contact(unitst &attacker, int16_t striking_part, unitst &victim, int16_t struck_part);
