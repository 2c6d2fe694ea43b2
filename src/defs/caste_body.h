#pragma once
// A caste's body: its body parts in body order, each with its token, its
// category, the part it hangs from and its body part flags, and the totals
// and lists its finaliser derives from the parts and layers. Only what the
// body is read for so far is declared.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"
#include "defs/converters/body_part_converters.h"

struct caste_attackst;
struct caste_gaitst;

struct caste_body_partst {
    std::string token;
    std::string category;
    int16_t parent = -1;  // index of the part this one hangs from; -1 for a root
    flagarrayst flags;    // body_part_flag bits, 48 of them

    caste_body_partst() { flags.resize(48); }
};

// The plain totals and lists of a caste's body that its finaliser derives from
// the parts and layers.
struct caste_body_valuesst {
    int32_t total_relsize = 0;
    std::vector<int16_t> layer_part, layer_in_part;
    std::vector<int32_t> numbered_group_masks, layer_nonsolid_slot, nonsolid_layers;
    uint32_t interaction_flags = 0;
    std::vector<int16_t> tissue_mat_type; // parallel to tissue_mat_index
    std::vector<int32_t> tissue_mat_index;
    int32_t thickness_totals[4] = {};
    int32_t gait_min_speed[5] = {}, gait_max_speed[5] = {}, gait_default[5] = {};
};

struct caste_body_infost : caste_body_valuesst {
    std::vector<caste_body_partst *> body_parts;  // owned, body order
    std::vector<caste_attackst *> attacks;        // owned, the natural attacks
    // Per gait type (caste_gait_type), owned; gait_default picks one of each
    // list, and an index outside the list means none.
    std::vector<caste_gaitst *> gaits[5];

    caste_body_infost() = default;
    ~caste_body_infost();
    // A copy has parts, attacks and gaits of its own, copied from the source's.
    caste_body_infost(const caste_body_infost &other);
    caste_body_infost &operator=(const caste_body_infost &other);
    // A move hands the parts over; the source is left empty.
    caste_body_infost(caste_body_infost &&other) noexcept;
    caste_body_infost &operator=(caste_body_infost &&other) noexcept;

    // Frees the parts, attacks and gaits and empties every list and total.
    void clear();
    // Replaces everything with a copy of the source's records and values.
    void copy_from(const caste_body_infost &source);
};
