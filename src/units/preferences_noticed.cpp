/*
 * Sets the noticed flag on preferences in the souls of active units. The three public functions
 * share one walk over those units and differ in the test a preference must pass.
 * note_creature_seen runs the material marking once per body material flag, then checks creature
 * preferences itself. Flags are only set here, so marking twice does no harm.
 */
#include "units/preferences_noticed.h"

#include <vector>

#include "defs/material.h"
#include "defs/material_vocab.h"
#include "keepstead/plotinfo.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// The units whose likes can be noticed: active, not dead, with a soul.
template <class Fn>
void for_each_noticing_unit(Fn fn)
{
    for (unitst *unit : world.units_active)
        if (!(unit->flags1 & UNIT_FLAGS1_INACTIVE) && unit->current_soul) fn(*unit->current_soul);
}

} // namespace

void mark_material_preferences_seen(int32_t race, int32_t material_flag)
{
    for_each_noticing_unit([&](unit_soulst &soul) {
        for (unit_preference *p : soul.preferences) {
            if (p->type != UNIT_PREFERENCE_MATERIAL) continue;
            const materialst *material = decode_material(world, (int16_t)p->ids[2], p->ids[3]);
            // A negative flag marks nothing; it is tested before it can reach is_set.
            if (!material || material_flag < 0 || !material->flags.is_set(material_flag)) continue;
            // For these preferences ids[3] is compared with the race, and -1 on either side
            // matches.
            if (p->ids[3] == race || p->ids[3] == -1 || race == -1) p->flags |= UNIT_PREFERENCE_NOTICED;
        }
    });
}

void mark_material_liked_met(int16_t mat_type, int32_t mat_index)
{
    for_each_noticing_unit([&](unit_soulst &soul) {
        for (unit_preference *p : soul.preferences) {
            if (p->type != UNIT_PREFERENCE_MATERIAL) continue;
            const bool type_ok = p->ids[2] == -1 || mat_type == -1 || p->ids[2] == mat_type;
            const bool index_ok = p->ids[3] == -1 || mat_index == -1 || p->ids[3] == mat_index;
            if (type_ok && index_ok) p->flags |= UNIT_PREFERENCE_NOTICED;
        }
    });
}

void note_creature_seen(int32_t race)
{
    std::vector<uint8_t> &seen = plotinfo.known_materials.creatures_seen;
    if (race < 0 || (size_t)race >= seen.size() || seen[(size_t)race]) return;
    for (int32_t flag : {MATERIAL_FLAG_LEATHER, MATERIAL_FLAG_BONE, MATERIAL_FLAG_SHELL, MATERIAL_FLAG_SILK,
                         MATERIAL_FLAG_YARN})
        mark_material_preferences_seen(race, flag);
    for_each_noticing_unit([&](unit_soulst &soul) {
        for (unit_preference *p : soul.preferences) {
            if (p->type != UNIT_PREFERENCE_CREATURE) continue;
            // The low 16 bits are read as signed, so a stored 0xFFFF becomes -1 and matches every
            // race.
            const int16_t liked = (int16_t)(p->ids[0] & 0xFFFF);
            if (liked == race || liked == -1) p->flags |= UNIT_PREFERENCE_NOTICED;
        }
    });
    // Recorded after the marking; from then on the test at the top returns early for this race.
    seen[(size_t)race] = 1;
}
