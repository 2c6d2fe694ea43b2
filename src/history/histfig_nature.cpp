// What a figure is and where it stands: its caste flags as its curse and
// state leave them, the remains a death destroys, its stance toward an
// entity and the library a scholar works in.
#include <cstdint>

#include "core/id_vector.h"
#include "defs/curse_tags.h"
#include "defs/histfig_vocab.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/abstract_building.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_site.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Entity kinds that wander rather than hold land.
bool is_wandering_band(const historical_entityst &entity)
{
    return entity.type == 3 || entity.type == 4 || entity.type == 7;
}

// A wandering band that keeps a raiding camp (a site link with bit 7).
bool is_raiding_band(const historical_entityst &entity)
{
    if (!is_wandering_band(entity)) return false;
    for (const entity_site_linkst *link : entity.site_links)
        if (link && (link->flags & (1 << 7))) return true;
    return false;
}

// The diplomatic state of one entity toward another; no record is state 2.
int16_t diplomatic_state(const historical_entityst &from, int32_t to)
{
    for (const entity_diplomacy_statest *state : from.diplomacy_states)
        if (state && state->other_entity_id == to) return state->state;
    return 2;
}

constexpr int16_t LEARNED_PROFESSIONS[] = {
    PROFESSION_ENGINEER,    PROFESSION_DOCTOR,     PROFESSION_SAGE,      PROFESSION_SCHOLAR,
    PROFESSION_PHILOSOPHER, PROFESSION_MATHEMATICIAN, PROFESSION_HISTORIAN, PROFESSION_ASTRONOMER,
    PROFESSION_NATURALIST,  PROFESSION_CHEMIST,    PROFESSION_GEOGRAPHER,
};

constexpr uint32_t LIBRARY_UNUSABLE = (1u << 0) | (1u << 1) | (1u << 3);

} // namespace

bool history_figurest::has_caste_flag(int32_t flag) const
{
    const histfig_curse_infost *curse = get_curse_info();
    if (flag >= 0 && flag < CURSE_FLAG_TABLE_SIZE) {
        if (curse && !curse->name.empty() && CURSE_FLAG_TABLE.animated[flag] != CURSE_STATE_LEAVES)
            return CURSE_FLAG_TABLE.animated[flag] == CURSE_STATE_FORCES;
        if (flags.is_set(HISTFIG_FLAG_GHOST) && CURSE_FLAG_TABLE.ghost[flag] != CURSE_STATE_LEAVES)
            return CURSE_FLAG_TABLE.ghost[flag] == CURSE_STATE_FORCES;
    }
    const int bit = curse_tag_bit(flag);
    const uint32_t tag = bit < 0 ? 0u : 1u << bit;
    if (flag >= 0 && flag <= 182 && world.raws.creatures.caste_has_flag(race, caste, flag))
        return !(tag && curse && (curse->removed_tags & tag));
    if (tag && curse && !(curse->removed_tags & tag)) return (curse->added_tags & tag) != 0;
    return false;
}

void history_figurest::mark_remains_destroyed(int16_t death_cause)
{
    switch (death_cause) {
    case 12: case 35: case 36: case 37: case 39: case 40: case 41: case 42:
        flags.set_flag(HISTFIG_FLAG_SKIN_DESTROYED);
        flags.set_flag(HISTFIG_FLAG_MEAT_DESTROYED);
        flags.set_flag(HISTFIG_FLAG_BONES_DESTROYED);
        break;
    default:
        break;
    }
}

int32_t history_figurest::get_entity_stance(int32_t entity_id) const
{
    constexpr int32_t NONE = 5, OWN = 6, HATED = 9, HOSTILE = 10, OUTLAWS = 57;
    if (entity_id == -1) return NONE;
    bool settled = false, outlaw = false;
    for (const histfig_entity_linkst *link : entity_links) {
        if (!link) continue;
        const histfig_entity_link_type kind = link->get_type();
        if (link->entity_id == entity_id) {
            switch (kind) {
            case HISTFIG_ENTITY_LINK_SLAVE: case HISTFIG_ENTITY_LINK_PRISONER: return HOSTILE;
            case HISTFIG_ENTITY_LINK_ENEMY: case HISTFIG_ENTITY_LINK_CRIMINAL: return HATED;
            case HISTFIG_ENTITY_LINK_POSITION: case HISTFIG_ENTITY_LINK_SQUAD: return OWN;
            default: continue;
            }
        }
        const historical_entityst *other = find_entity_by_id(world.entities, link->entity_id);
        if (!other) continue;
        if (kind == HISTFIG_ENTITY_LINK_MEMBER) {
            if (other->type == 0 || other->type == 1) settled = true;
            if (is_raiding_band(*other)) outlaw = true;
        } else if (kind == HISTFIG_ENTITY_LINK_POSITION || kind == HISTFIG_ENTITY_LINK_SQUAD) {
            const int16_t state = diplomatic_state(*other, entity_id);
            if (state == 1 || state == 5) return HATED;
        }
    }
    const historical_entityst *entity = find_entity_by_id(world.entities, entity_id);
    if (settled && !outlaw && entity && is_raiding_band(*entity)) return OUTLAWS;
    // The stance a culture hands down and what the figure has since learned
    // are not kept yet: a figure with no tie to the entity holds none.
    return NONE;
}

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
