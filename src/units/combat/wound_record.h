#pragma once
// The parts of a wound: their damage bits, their place in the wound's sorted
// list, the whole-part entries and the share of the part a contact covers.

#include <cstdint>

struct unit_woundst;
struct unit_wound_partst;

// Bits of unit_wound_partst::flags1.
enum : uint32_t {
    WOUND_PART_CUT_THROUGH = 0x1,
    WOUND_PART_SMASHED_THROUGH = 0x2,
    WOUND_PART_TENDON_BRUISED = 0x10,
    WOUND_PART_TENDON_STRAINED = 0x20,
    WOUND_PART_TENDON_TORN = 0x40,
    WOUND_PART_LIGAMENT_BRUISED = 0x80,
    WOUND_PART_LIGAMENT_SPRAINED = 0x100,
    WOUND_PART_LIGAMENT_TORN = 0x200,
    WOUND_PART_MOTOR_NERVE_SEVERED = 0x400,
    WOUND_PART_SENSORY_NERVE_SEVERED = 0x800,
    WOUND_PART_SHEAR_STRAINED = 0x1000,
    WOUND_PART_IMPACT_STRAINED = 0x2000,
    WOUND_PART_MAJOR_ARTERY = 0x4000,
    WOUND_PART_BURST = 0x8000,
    WOUND_PART_TORN_THROUGH = 0x10000,
    WOUND_PART_TENSION_STRAINED = 0x40000,
    WOUND_PART_CRUSHED_THROUGH = 0x80000,
    WOUND_PART_COMPRESSION_STRAINED = 0x200000,
    WOUND_PART_TWISTED_THROUGH = 0x400000,
    WOUND_PART_TORSION_STRAINED = 0x1000000,
    WOUND_PART_BROKEN_THROUGH = 0x2000000,
    WOUND_PART_BENDING_STRAINED = 0x8000000,
    WOUND_PART_FRAGMENTS_DRIVEN_IN = 0x10000000,
    WOUND_PART_DIAGNOSED = 0x20000000,  // a doctor has seen it
    WOUND_PART_ARTERY = 0x40000000,
    WOUND_PART_SPLINTERS_OUT = 0x80000000,
    // Any of the six through-breaks.
    WOUND_PART_THROUGH_MASK = 0x2490003,
};

// Bits of unit_wound_partst::flags2.
enum : uint32_t {
    WOUND_PART2_SETTABLE_BROKEN = 0x1,
    WOUND_PART2_WHOLE_SURFACE = 0x2,
    WOUND_PART2_WHOLE_PART = 0x4,
};

// Bits of unit_woundst::flags.
enum : uint32_t {
    WOUND_STUMP = 0x1,
    WOUND_BURST_OPEN = 0x2,
};

inline constexpr int32_t WOUND_BURST_PART_LAYER_BASE = 1000000;
inline constexpr int32_t WOUND_GELDED_PART_LAYER_BASE = 2000000;

// Stress modes: 0 bending, 1 shear, 2 torsion, 3 impact, 4 tension,
// 5 compression. The through-break and strain bits of a mode; 0 outside.
uint32_t wound_through_bit(int32_t mode);
uint32_t wound_strain_bit(int32_t mode);

// The entry of the layer in the wound, or null.
unit_wound_partst *find_wound_part(const unit_woundst &wound, int32_t global_layer_id);
// Inserts the entry at its sorted place and takes it over; false (and the
// list unchanged, the caller still owning it) when its id is already there.
bool insert_wound_part(unit_woundst &wound, unit_wound_partst *entry);

// New whole-part entries (owned by the caller until inserted): a part under
// pressure that burst, and a gelded part.
unit_wound_partst *make_burst_wound_part(int32_t body_part);
unit_wound_partst *make_gelding_wound_part(int32_t body_part);

// Sets the contact area (within the part's surface) and its percentage of
// the surface: 1 to 100, 100 for a part without area.
void set_wound_contact_area(unit_wound_partst &entry, int32_t area, int32_t part_area);
