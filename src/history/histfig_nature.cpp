// What a figure is and where it works: its caste flags as its curse and
// state leave them, the remains a death destroys and the library a scholar
// works in.
#include <cstdint>

#include "core/id_vector.h"
#include "defs/curse_tags.h"
#include "defs/histfig_vocab.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/abstract_building.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_site.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// find_scholar_library accepts a figure only when its u_type is in this list.
constexpr int16_t LEARNED_PROFESSIONS[] = {
    PROFESSION_ENGINEER,    PROFESSION_DOCTOR,     PROFESSION_SAGE,      PROFESSION_SCHOLAR,
    PROFESSION_PHILOSOPHER, PROFESSION_MATHEMATICIAN, PROFESSION_HISTORIAN, PROFESSION_ASTRONOMER,
    PROFESSION_NATURALIST,  PROFESSION_CHEMIST,    PROFESSION_GEOGRAPHER,
};

// Bits 0, 1 and 3 make 1 + 2 + 8 = 11; a library with one or more of them set is passed over.
constexpr uint32_t LIBRARY_UNUSABLE = (1u << 0) | (1u << 1) | (1u << 3);

} // namespace

// Goes from the strongest source to the weakest and stops at the first that decides: the animated
// table for a figure whose curse has a name, the ghost table, the caste's raws less the curse's
// removed tags, then the curse's added tags. A table entry of CURSE_STATE_LEAVES passes the
// question on. A curse without a name skips the animated table but its tags still count.
bool history_figurest::has_caste_flag(int32_t flag) const
{
    const histfig_curse_infost *curse = get_curse_info();
    if (flag >= 0 && flag < CURSE_FLAG_TABLE_SIZE) {
        if (curse && !curse->name.empty() && CURSE_FLAG_TABLE.animated[flag] != CURSE_STATE_LEAVES)
            return CURSE_FLAG_TABLE.animated[flag] == CURSE_STATE_FORCES;
        if (flags.is_set(HISTFIG_FLAG_GHOST) && CURSE_FLAG_TABLE.ghost[flag] != CURSE_STATE_LEAVES)
            return CURSE_FLAG_TABLE.ghost[flag] == CURSE_STATE_FORCES;
    }
    // A flag with no curse tag gives a negative bit and so tag 0, which keeps the curse tests
    // below from matching; bit 5 would give tag 32.
    const int bit = curse_tag_bit(flag);
    const uint32_t tag = bit < 0 ? 0u : 1u << bit;
    if (flag >= 0 && flag <= 182 && world.raws.creatures.caste_has_flag(race, caste, flag))
        return !(tag && curse && (curse->removed_tags & tag));
    // Removal beats addition: a tag in both removed_tags and added_tags answers false.
    if (tag && curse && !(curse->removed_tags & tag)) return (curse->added_tags & tag) != 0;
    return false;
}

void history_figurest::mark_remains_destroyed(int16_t death_cause)
{
    switch (death_cause) {
    // These causes destroy skin, meat and bones together. Other causes change nothing, and flags
    // set by an earlier call stay set.
    case 12: case 35: case 36: case 37: case 39: case 40: case 41: case 42:
        flags.set_flag(HISTFIG_FLAG_SKIN_DESTROYED);
        flags.set_flag(HISTFIG_FLAG_MEAT_DESTROYED);
        flags.set_flag(HISTFIG_FLAG_BONES_DESTROYED);
        break;
    default:
        break;
    }
}

// Answers null unless the figure has skills, whereabouts, a learned profession and a site that can
// be found. The first usable library in the site's building order wins, so reordering that list
// can change the answer.
const abstract_buildingst *history_figurest::find_scholar_library() const
{
    if (!info || !info->skills || !info->whereabouts || !world.world_data) return nullptr;
    bool learned = false;
    for (int16_t profession : LEARNED_PROFESSIONS) learned = learned || u_type == profession;
    if (!learned) return nullptr;
    const world_sitest *site = world.world_data->find_site(info->whereabouts->site_id);
    if (!site) return nullptr;
    for (const abstract_buildingst *building : site->buildings)
        if (building && building->get_type() == ABSTRACT_BUILDING_LIBRARY && !(building->flags & LIBRARY_UNUSABLE))
            return building;
    return nullptr;
}
