// The household steps of the daily activities: animals breed with a male
// beside them while the herd is small, a citizen conceives with her spouse
// under the keepstead's child cap, and an owner enjoys a pet close by.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_genes.h"
#include "defs/d_init.h"
#include "defs/world_raws.h"
#include "units/personality.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "units/unit_soul.h"
#include "world/map_pos.h"
#include "world/path_moves.h"
#include "world/world.h"

namespace {

// Starts pregnancies and lets owners enjoy their pets. breed_animals and conceive_with_spouse
// share the may_conceive test, count the young and the adults among the active units, and end in
// conceive, which stores the father's data on the mother. They differ in where the father comes
// from, a random male beside her or the spouse, and in the limit on the young. visit_pet stands
// apart and only adds an emotion to the owner.
constexpr int16_t PROFESSION_CHILD = 103, PROFESSION_BABY = 104;
constexpr int32_t ANIMAL_PREGNANCY = 200000, CITIZEN_PREGNANCY = 300000;
constexpr int32_t CHILDREN_PER_ADULT = 3, HERD_LIMIT = 50;
constexpr int32_t ORIENTATION_FEMALE_PARTNERS = 6, ORIENTATION_MALE_PARTNERS = 24;
constexpr int32_t SLOT_SPOUSE = 1;
constexpr int32_t CIRCUMSTANCE_PLAYED_WITH_PET = 173;
constexpr int16_t PREFERENCE_CREATURE = 1;

bool alive(const unitst &u) { return !(u.flags1 & UNIT_FLAGS1_INACTIVE); }

// One bit of the mask is enough: 6 accepts bit 1 or bit 2, 24 accepts bit 3 or bit 4. A unit
// without a soul fails.
bool oriented(const unitst &u, int32_t mask) { return u.current_soul && (u.current_soul->orientation & mask); }

bool creature_mates(const unitst &u)
{
    return world.raws.creatures.creature_has_flag(u.race, CREATURE_RAW_FLAG_MATES_TO_BREED);
}

// A mother-to-be of either kind: female, grown, with a liking for a
// partner, in her own body, not yet with child, on one tick in 1000.
bool may_conceive(unitst &u)
{
    // The 1 in 1000 draw follows the plain tests, so a random number is spent only on a unit that
    // passes them, and the body check runs only after a lucky draw.
    return u.sex == 0 && !young(u) && oriented(u, ORIENTATION_FEMALE_PARTNERS) && !u.undead_info &&
           !(u.flags3 & UNIT_FLAGS3_GHOST) && u.pregnancy_timer == 0 && creature_mates(u) && chance_in(1000) &&
           !u.has_body_restriction();
}

bool next_to(const unitst &a, const unitst &b)
{
    map_posst from, to;
    get_unit_position(a, from.x, from.y, from.z);
    get_unit_position(b, to.x, to.y, to.z);
    // An x of -30000 marks a unit without a position, which is beside nobody.
    if (from.x == -30000 || to.x == -30000) return false;
    if (from.z == to.z) return planar_distance(to.x - from.x, to.y - from.y) <= 1 && !(from == to);
    return is_step_possible(world, from, to);
}

// The pregnancy, with what the father hands on: his genes, carried until
// the birth.
void conceive(unitst &mother, const unitst &father, int32_t ticks)
{
    mother.set_pregnancy_timer(ticks);
    // Allocated only when missing; a record already there is overwritten by the assignment below.
    if (!mother.pregnancy_genes) mother.pregnancy_genes = new unit_genesst();
    *mother.pregnancy_genes = father.genes;
    mother.father_caste = father.caste;
    mother.father_figure_id = father.hist_figure_id;
}

} // namespace

bool young(const unitst &u) { return u.profession == 103 || u.profession == 104; }

void breed_animals(unitst &u)
{
    // Learners that are not slow learners are left to conceive_with_spouse, which demands exactly
    // this, so no unit can pass both.
    if (u.has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS) && !u.has_caste_flag(CASTE_RAW_FLAG_SLOW_LEARNER))
        return;
    if (!may_conceive(u)) return;
    int32_t children = 0, adults = 0;
    std::vector<unitst *> fathers;
    for (unitst *other : world.units_active) {
        if (!other || !alive(*other) || other->race != u.race || other->has_body_restriction()) continue;
        if (young(*other)) {
            ++children;
            continue;
        }
        ++adults;
        if (other != &u && other->sex == 1 && oriented(*other, ORIENTATION_MALE_PARTNERS) && next_to(u, *other))
            fathers.push_back(other);
    }
    // With 10 adults, 30 children stop the breeding and 29 do not; with 13 adults, 37 children
    // stop it too, as the herd then reaches 50.
    if (children >= CHILDREN_PER_ADULT * adults || adults + children >= HERD_LIMIT || fathers.empty()) return;
    conceive(u, *fathers[(size_t)random_below((uint32_t)fathers.size())], ANIMAL_PREGNANCY);
}

void conceive_with_spouse(unitst &u)
{
    if (!u.has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS) || u.has_caste_flag(CASTE_RAW_FLAG_SLOW_LEARNER) ||
        !u.is_player_civ_member() || !may_conceive(u))
        return;
    int32_t adults = 0, young_ones = 0;
    for (const unitst *other : world.units_active) {
        if (!other || !alive(*other) || !other->has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS) ||
            !other->is_player_civ_member())
            continue;
        if (young(*other)) ++young_ones;
        else {
            ++adults;
            // An expectant adult counts twice, as an adult and as the child to come, so
            // pregnancies under way already use up the cap.
            if (other->pregnancy_timer > 0) ++young_ones;
        }
    }
    // Integer division rounds down: 25 adults with a child_cap of 50 allow 12, unless baby_cap is
    // lower.
    const int32_t cap = std::min(d_init.baby_cap, adults * d_init.child_cap / 100);
    unitst *spouse = u.get_related_unit(SLOT_SPOUSE);
    if (!spouse || young_ones >= cap || spouse->sex != 1 || !oriented(*spouse, ORIENTATION_MALE_PARTNERS) ||
        !alive(*spouse) || spouse->has_body_restriction() || !next_to(u, *spouse))
        return;
    conceive(u, *spouse, CITIZEN_PREGNANCY);
}

// Runs on the pet, not the owner: the emotion goes to the owner, with the pet's race as its
// subject, and only if the owner likes that race and is within 2 on the same level.
void visit_pet(unitst &u)
{
    if (u.relationship_ids[SLOT_PET_OWNER] == -1) return;
    unitst *owner = find_unit_by_id(world.units_all, u.relationship_ids[SLOT_PET_OWNER]);
    if (!owner || !chance_in(200)) return;
    if (!owner->has_preference_for(PREFERENCE_CREATURE, u.race, -1, -1, -1, true)) return;
    if (owner->pos.z != u.pos.z || planar_distance(owner->pos.x - u.pos.x, owner->pos.y - u.pos.y) > 2) return;
    thought_circumstancest thought;
    thought.kind = CIRCUMSTANCE_PLAYED_WITH_PET;
    thought.subject = u.race;
    thought.strength = 100;
    owner->add_emotion(thought);
}
