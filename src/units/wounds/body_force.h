#pragma once
// A force on a whole held body part (a wrestler's twist, bend, pull, pinch
// or shake): every tissue layer of the part takes the same stress in one
// mode and bruises, strains or breaks by its material's strength in that
// mode; the damage goes into the hold's wound, and a part whose connecting
// layers all break comes away.

#include <cstdint>
#include <vector>

struct itemst;
struct unitst;
struct unit_woundst;

// The stress a force puts on a layer of the given volume (0 for a layer
// without volume), computed wide and kept within 32 bits.
int32_t body_force_stress(int32_t force, int32_t volume);

// What one layer's material makes of a stress: the bruise strain below the
// yield, the strain beyond the yield, and 100 when the layer breaks through.
struct layer_force_resultst {
    int32_t bruise_strain = 0;
    int32_t strain_beyond_yield = 0;
    int32_t broken_percent = 0;
};
layer_force_resultst layer_force_result(int32_t stress, int32_t yield, int32_t fracture, int32_t strain_at_yield,
                                        int32_t mode);

// The force on `part` in `mode` (0 bending .. 5 compression). Extends the
// wound `wound_id` when the unit still has it, else makes one when a layer
// is hurt; the parts torn away are appended to `torn`. Returns the wound
// hurt, or null when nothing was.
unit_woundst *apply_body_force(unitst &unit, int16_t part, int32_t force, int32_t mode, int32_t wound_id,
                               unitst *attacker, std::vector<itemst *> &torn);

// Makes apply_body_force the unit's answer to a held part's force.
void register_body_force_service();
