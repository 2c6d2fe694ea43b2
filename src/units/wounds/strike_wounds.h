#pragma once
// A blow on one body part: armour in the way, the tissue layers it drives
// through, the wound parts it leaves (bruises, strains, cuts and breaks,
// tendons, arteries, nerves, pain and bleeding), and what follows in the same
// strike: a part severed or burst, the blow carried on into an internal part,
// the attack's venom or blood sucking, lost function and spilled blood.

#include <cstdint>
#include <vector>

struct caste_tissue_layerst;
struct material_contactst;
struct tissuest;
struct strike_infost;
struct unitst;
struct unit_woundst;

// Result bits of a strike on a part.
enum : int32_t {
    STRIKE_RESULT_NOTHING_STRUCK = 0x1,
    STRIKE_RESULT_WOUND_PART_MADE = 0x2,
    STRIKE_RESULT_NO_FORCE = 0x4,
};

// The depth mark of a blow that cut through every layer it met.
inline constexpr int32_t STRIKE_DEPTH_MARK_THROUGH = 50;

// The measures of one layer of a part for a contact of the given area (-1:
// no contact limit).
struct layer_dimensionst {
    int32_t part_area = 0;       // the part's surface area
    int32_t layer_volume = 0;
    int32_t thickness = 0;
    int32_t contact_volume = 0;  // the layer's volume within the contact
};
layer_dimensionst get_layer_dimensions(unitst &unit, int16_t part, int32_t layer, int32_t contact_area);

// Everything one call of the layer resolution shares with the calls it makes
// for internal parts: the caller's severity counter, the wound (made on first
// need), the result bits, the depth mark, the broken layer carried inwards,
// and the parts this strike has already gone through, so no part is struck
// twice and the walk into neighbouring parts ends.
struct strike_layer_sharedst {
    int32_t severity = 0;
    unit_woundst *wound = nullptr;
    int32_t result = STRIKE_RESULT_NOTHING_STRUCK;
    int32_t depth_mark = 0;
    const caste_tissue_layerst *broken_layer = nullptr;
    std::vector<int16_t> struck_parts;
};

// Drives the prepared contact through the part's layers and records what
// each suffered; `first_level` false for a blow carried into an internal
// part. `depth_share` (0 .. 20) is how deep it may reach, in twentieths.
void resolve_strike_layers(unitst &unit, int16_t part, strike_infost &strike, unitst *attacker,
                           material_contactst &contact, bool first_level, strike_layer_sharedst &shared,
                           int32_t depth_share);

// The whole strike (see `unitst::take_strike`): redirection to covering
// parts, armour, the depth share, the layers and the exchanges afterwards.
// `result` gets STRIKE_RESULT_* bits, `depth_mark` 0 or 50, `momentum` the
// blow's momentum, `depth_share` the share that got past armour skill.
unit_woundst *strike_body_part(unitst &unit, int16_t part, strike_infost &strike, unitst *attacker, int32_t &result,
                               int32_t &depth_mark, int64_t &momentum, int32_t min_armour_tenth,
                               int32_t &depth_share, int32_t depth_modifier);

// Makes strike_body_part the unit's answer to a landed blow.
void register_strike_wound_service();

// Drains the amount from a fluid layer (one with a fluid slot), never below
// 0: below 50 the body's status and capabilities are worked out again, and
// with `may_empty` an emptied layer is gone. The fluid lost spills at the
// unit's tile as the tissue's material (a flow for a gas, spatter else), and
// event 4 gives the layer with the amounts before and after. Answers what is
// left (100 for a layer without a fluid slot).
int32_t drain_fluid_layer(unitst &unit, const caste_tissue_layerst &layer, const tissuest &tissue, int64_t amount,
                          bool may_empty);

// The spill point of the first part under pressure to burst: from the
// unit's tile to a tile one step off at random, taken when a creature could
// stand there or it is solid enough to spill against, else the unit's own.
// Nothing once set or for a unit off the map.
void note_burst_spill_point(unitst &unit);
