// The awareness step of the adventurer and the units the player controls:
// they make no decisions of their own, but they notice the units around
// them, are pleased by the animals and great beasts they see, and may be
// thrown into a rage by a fight.

#include <cmath>
#include <string>

#include "core/random.h"
#include "defs/creature_raw.h"
#include "defs/personality_vocab.h"
#include "defs/world_raws.h"
#include "units/actions/conflict.h"
#include "units/actions/situation_scan.h"
#include "units/actions/unit_links.h"
#include "units/personality.h"
#include "units/status/status_steps.h"
#include "units/unit.h"
#include "units/unit_batches.h"
#include "units/unit_soul.h"
#include "world/line_of_sight.h"
#include "world/map_block.h"
#include "world/world.h"

namespace unit_awareness_parts {

constexpr int32_t AWARENESS_RANGE = 30;
constexpr uint32_t DESIG_VISIBLE = 1u << 3;
constexpr uint32_t FLAGS4_GREAT_BEAST = 1u << 2, FLAGS4_ANIMAL = 1u << 3;
constexpr uint32_t CHANCE_ONE_PERCENT = 21474837, CHANCE_TWO_PERCENT = 42949673;
constexpr int32_t CASTE_RAGE_CHANCE = 24;

uint32_t draw() { return mt_genrand() % 2147483647u; }

template <class F> void for_each_nearby_candidate(F &&visit) { for_each_batched_unit(world, visit); }

// One step in a hundred a unit of a raging kind with a foe in sight flies
// into a rage.
void fly_into_combat_rage(unitst &u, const scan_workst &work)
{
    if (draw() >= CHANCE_ONE_PERCENT || uint16_t(u.soldier_mood) <= 1) return;
    const int32_t chance = world.raws.creatures.get_caste_misc_value(u.race, u.caste, CASTE_RAGE_CHANCE);
    if (chance <= 0 || int32_t(draw() / CHANCE_ONE_PERCENT) >= chance) return;
    bool opposed = false;
    for (int32_t i = 0; i < work.seen_count && !opposed; ++i)
        opposed = find_opposing_conflict_activity(u, *work.seen[i]) != -1;
    if (!opposed) return;
    u.soldier_mood = 1;
    u.soldier_mood_timer = int16_t(300 + draw() / 7134498);
    report_enraged(u);
}

}  // namespace unit_awareness_parts

void satisfy_needs(personalityst &p, int32_t need_type)
{
    for (need_entryst *n : p.need) {
        if (!n || n->type != need_type) continue;
        n->level = 400;
        p.flags &= ~PERSONALITY_FLAG_FOCUS_CURRENT;
    }
}

void unitst::advance_awareness()
{
    using namespace unit_awareness_parts;
    if (!current_soul || unconscious > 0) return;
    scan_workst work;
    bool great_beast = false, animal = false;
    for_each_nearby_candidate([&](unitst *y) {
        if (!y || y == this) return;
        const double dx = y->pos.x - pos.x, dy = y->pos.y - pos.y, dz = y->pos.z - pos.z;
        const int32_t d = int32_t(std::sqrt(dx * dx + dy * dy + dz * dz));
        if (d > AWARENESS_RANGE || !world.get_map_block(y->pos.x, y->pos.y, y->pos.z)) return;
        if (!(get_tile_designation(world, y->pos.x, y->pos.y, y->pos.z) & DESIG_VISIBLE)) return;
        if (y->flags1 & UNIT_FLAGS1_HIDDEN) return;
        if (!has_line_of_sight(world, pos.x, pos.y, pos.z, y->pos.x, y->pos.y, y->pos.z, 1)) return;
        if (y->flags4 & FLAGS4_GREAT_BEAST) great_beast = true;
        if (y->flags4 & FLAGS4_ANIMAL) animal = true;
        scan_add_seen(work, y, d);
    });
    seen_unit_count = work.seen_count;
    for (int32_t i = 0; i < work.seen_count; ++i) seen_unit_ids[i] = work.seen[i]->id;

    personalityst &p = current_soul->personality;
    if (great_beast) satisfy_needs(p, NEED_SEE_GREAT_BEAST);
    if (animal) satisfy_needs(p, NEED_SEE_ANIMAL);

    fly_into_combat_rage(*this, work);
    if (soldier_mood_timer == 0 && soldier_mood == -1 && draw() < CHANCE_TWO_PERCENT)
        try_martial_trance(*this, work.seen, work.seen_count, true);
}
