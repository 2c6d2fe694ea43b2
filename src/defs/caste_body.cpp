#include "defs/caste_body.h"

#include <algorithm>
#include <utility>

#include "core/id_vector.h"
#include "defs/creature/caste_attack.h"
#include "defs/creature/caste_gait.h"

caste_body_infost::~caste_body_infost() { clear(); }

caste_body_infost::caste_body_infost(caste_body_infost &&other) noexcept { *this = std::move(other); }

caste_body_infost &caste_body_infost::operator=(caste_body_infost &&other) noexcept
{
    if (this == &other)
        return *this;
    clear();
    std::swap(body_parts, other.body_parts);
    std::swap(attacks, other.attacks);
    std::swap(gaits, other.gaits);
    std::swap(total_relsize, other.total_relsize);
    std::swap(layer_part, other.layer_part);
    std::swap(layer_in_part, other.layer_in_part);
    std::swap(numbered_group_masks, other.numbered_group_masks);
    std::swap(layer_nonsolid_slot, other.layer_nonsolid_slot);
    std::swap(nonsolid_layers, other.nonsolid_layers);
    std::swap(interaction_flags, other.interaction_flags);
    std::swap(tissue_mat_type, other.tissue_mat_type);
    std::swap(tissue_mat_index, other.tissue_mat_index);
    std::swap(thickness_totals, other.thickness_totals);
    std::swap(gait_min_speed, other.gait_min_speed);
    std::swap(gait_max_speed, other.gait_max_speed);
    std::swap(gait_default, other.gait_default);
    return *this;
}

void caste_body_infost::clear()
{
    clear_owned_pointer_list(body_parts);
    clear_owned_pointer_list(attacks);
    for (std::vector<caste_gaitst *> &list : gaits) clear_owned_pointer_list(list);
    total_relsize = 0;
    layer_part.clear();
    layer_in_part.clear();
    numbered_group_masks.clear();
    layer_nonsolid_slot.clear();
    nonsolid_layers.clear();
    interaction_flags = 0;
    tissue_mat_type.clear();
    tissue_mat_index.clear();
    std::fill(std::begin(thickness_totals), std::end(thickness_totals), 0);
    std::fill(std::begin(gait_min_speed), std::end(gait_min_speed), 0);
    std::fill(std::begin(gait_max_speed), std::end(gait_max_speed), 0);
    std::fill(std::begin(gait_default), std::end(gait_default), 0);
}
