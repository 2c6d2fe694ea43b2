#pragma once
// A caste's body: its body parts in body order, each with its token, its
// category, the part it hangs from and its body part flags, and the totals
// and lists its finaliser derives from the parts and layers. Only what the
// body is read for so far is declared.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"

struct caste_attackst;
struct caste_gaitst;

// Bits of `caste_body_partst::flags`.
enum body_part_flag : int32_t {
    BODY_PART_HEAD = 0,
    BODY_PART_UPPERBODY = 1,
    BODY_PART_LOWERBODY = 2,
    BODY_PART_SIGHT = 3,
    BODY_PART_EMBEDDED = 4,
    BODY_PART_INTERNAL = 5,
    BODY_PART_CIRCULATION = 6,
    BODY_PART_SKELETON = 7,
    BODY_PART_LIMB = 8,
    BODY_PART_GRASP = 9,
    BODY_PART_STANCE = 10,
    BODY_PART_GUTS = 11,
    BODY_PART_BREATHE = 12,
    BODY_PART_SMALL = 13,
    BODY_PART_THROAT = 14,
    BODY_PART_JOINT = 15,
    BODY_PART_THOUGHT = 16,
    BODY_PART_NERVOUS = 17,
    BODY_PART_RIGHT = 18,
    BODY_PART_LEFT = 19,
    BODY_PART_HEAR = 20,
    BODY_PART_SMELL = 21,
    BODY_PART_FLIER = 22,
    BODY_PART_DIGIT = 23,
};

struct caste_body_partst {
    std::string token;
    std::string category;
    int16_t parent = -1;  // index of the part this one hangs from; -1 for a root
    flagarrayst flags;    // body_part_flag bits, 48 of them

    caste_body_partst() { flags.resize(48); }
};

struct caste_body_infost {
    std::vector<caste_body_partst *> body_parts;  // owned, body order
    std::vector<caste_attackst *> attacks;        // owned, the natural attacks
    int32_t total_relsize = 0;
    std::vector<int16_t> layer_part, layer_in_part;
    std::vector<int32_t> numbered_group_masks, layer_nonsolid_slot, nonsolid_layers;
    uint32_t interaction_flags = 0;
    std::vector<int16_t> tissue_mat_type; // parallel to tissue_mat_index
    std::vector<int32_t> tissue_mat_index;
    int32_t thickness_totals[4] = {};
    // Per gait type (caste_gait_type): the gaits, owned, and the chosen one of
    // each list, an index into it; an index outside the list means none.
    std::vector<caste_gaitst *> gaits[5];
    int32_t gait_min_speed[5] = {}, gait_max_speed[5] = {}, gait_default[5] = {};

    caste_body_infost() = default;
    ~caste_body_infost();
    caste_body_infost(const caste_body_infost &) = delete;
    caste_body_infost &operator=(const caste_body_infost &) = delete;
    // A move hands the parts over; the source is left empty.
    caste_body_infost(caste_body_infost &&other) noexcept;
    caste_body_infost &operator=(caste_body_infost &&other) noexcept;

    // Frees the parts and empties every list and total.
    void clear();
};
