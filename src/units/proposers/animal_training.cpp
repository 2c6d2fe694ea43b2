// The labour chores of the daily activities begin alike: a citizen free for
// the chore first puts away what it hauls (and carries on with the storage
// job that gives it). The animal trainer then picks, among the training
// assignments open to it, the animal most in need of training and takes it
// to its pen, its chain or a training zone; the hunter armed and with
// ammunition goes after the nearest prey.

#include <array>
#include <cstdint>

#include "core/game_mode.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"
#include "units/nearest_spot.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_gear.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "units/unit_put_away.h"
#include "units/unit_records.h"
#include "world/standing.h"
#include "world/world.h"

namespace {

constexpr int16_t COUNTER_SINCE_TRAINING = 50;
constexpr int16_t COUNTER_TRAINING_WAIT = 51;
constexpr int32_t TRAINING_WAIT = 1000;
constexpr int32_t LABOR_ANIMALTRAIN = 16;
constexpr int32_t HUNTING_LABOR = 44;
constexpr int16_t COUNTER_HUNTING_WAIT = 17;
constexpr int32_t HUNTING_WAIT = 1000;
constexpr int32_t ZONE_TYPE_ANIMAL_TRAINING = 90;

// Training assignment flags: any trainer, any trainer not named elsewhere,
// for war, for hunting.
constexpr int32_t ASSIGN_ANY_TRAINER = 1 << 0;
constexpr int32_t ASSIGN_UNNAMED_TRAINER = 1 << 1;
constexpr int32_t ASSIGN_WAR = 1 << 2;
constexpr int32_t ASSIGN_HUNTING = 1 << 3;

constexpr int16_t JOB_TRAIN_HUNTING = 94, JOB_TRAIN_WAR = 95, JOB_TRAIN = 224;

// Ticks after a training within which a tame animal weighs less, and the
// weight an animal gets when it is due at once.
constexpr int32_t TRAINING_SPAN = 33600;
constexpr int64_t DUE_WEIGHT = 336000;

bool named_as_trainer(int32_t unit_id)
{
    for (const auto &a : plotinfo.section_values.training_assignments)
        if (a[1] == unit_id) return true;
    return false;
}

bool open_to(const std::array<int32_t, 3> &a, int32_t unit_id)
{
    if (a[1] == unit_id) return true;
    if (a[1] != -1) return false;
    if (!(a[2] & ASSIGN_UNNAMED_TRAINER)) return (a[2] & ASSIGN_ANY_TRAINER) != 0;
    return !named_as_trainer(unit_id);
}

// How much the animal needs its training: higher levels need less.
int64_t training_weight(const unitst &animal, int32_t flags, bool &skip)
{
    skip = false;
    const int32_t level = animal.training_level;
    const int64_t h = (level >= 0 && level <= 5) ? 7 - level : 1;
    const int32_t *since = const_cast<unitst &>(animal).get_status_counter(COUNTER_SINCE_TRAINING);
    if ((flags & (ASSIGN_WAR | ASSIGN_HUNTING)) || !(animal.flags1 & UNIT_FLAGS1_TAME) || !since) return h * DUE_WEIGHT;
    if (*since >= TRAINING_SPAN) {
        skip = true;
        return 0;
    }
    const int64_t w = int64_t(TRAINING_SPAN - *since) * h;
    return w < 0 ? 0 : w;
}

bool may_train(unitst &trainer, unitst &animal, int32_t flags)
{
    if (animal.flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_HIDDEN)) return false;
    if ((animal.flags1 & UNIT_FLAGS1_CAGED) && (animal.flags1 & UNIT_FLAGS1_TAME)) return false;
    if (animal.get_status_counter(COUNTER_HELD) || animal.get_status_counter(COUNTER_BUSY)) return false;
    if (animal.has_committed_activity()) return false;
    if (animal.training_level == 7 && !(flags & (ASSIGN_WAR | ASSIGN_HUNTING))) return false;
    int16_t x, y, z;
    get_unit_position(animal, x, y, z);
    if (!trainer.can_reach_tile(x, y, z, true)) return false;
    return !animal.is_job_subject();
}

// Where the training takes place: where a caged animal is held, a penned
// or chained animal's own tile, else the nearest standable tile of an active
// training zone.
bool training_place(unitst &trainer, const unitst &animal, int16_t &x, int16_t &y, int16_t &z)
{
    if ((animal.flags1 & UNIT_FLAGS1_CAGED) || assigned_pen(animal) || (animal.flags1 & UNIT_FLAGS1_CHAINED)) {
        get_unit_position(animal, x, y, z);
        return x != -30000;
    }
    nearest_spot_searchst search;
    search.unit = &trainer;
    for (const buildingst *b : world.building_handler.lists[BUILDING_LIST_ZONE_TYPE_0 + ZONE_TYPE_ANIMAL_TRAINING]) {
        const auto *zone = dynamic_cast<const building_civzonest *>(b);
        if (!zone || !(zone->zone_flags & CIVZONE_FLAG_ACTIVE)) continue;
        const int16_t tz = (int16_t)zone->z;
        for (int32_t ty = zone->y1; ty <= zone->y2; ++ty)
            for (int32_t tx = zone->x1; tx <= zone->x2; ++tx) {
                if (!get_map_tile_byte(*zone, (int16_t)tx, (int16_t)ty, tz)) continue;
                if (!can_stand_at(world, (int16_t)tx, (int16_t)ty, tz, false, 0)) continue;
                search.offer((int16_t)tx, (int16_t)ty, tz, 0);
            }
    }
    if (search.best_distance < 0) return false;
    x = search.best.x, y = search.best.y, z = search.best.z;
    return true;
}

}  // namespace

chore_start begin_labour_chore(unitst &u, unit_behaviour_choicest &choice, int32_t labor, int16_t wait_kind)
{
    if (labor < 0 || labor >= (int32_t)sizeof u.labors || !u.labors[labor]) return chore_start::skip;
    if (is_special_profession(u.profession) || u.get_status_counter(COUNTER_BUSY) || u.get_status_counter(COUNTER_HELD))
        return chore_start::skip;
    if (u.has_committed_activity() || u.mood != -1 || u.soldier_mood != -1 || u.get_status_counter(wait_kind))
        return chore_start::skip;
    put_away_hauled_item(u, nullptr);
    if (u.current_job) {
        u.leave_all_activities();
        choice.offer(BEHAVIOUR_WORK_JOB, PRIORITY_DAILY);
        return chore_start::working;
    }
    return u.urgent_needs_met() ? chore_start::go_on : chore_start::skip;
}

bool propose_animal_training(unitst &u, unit_behaviour_choicest &choice)
{
    const chore_start start = begin_labour_chore(u, choice, LABOR_ANIMALTRAIN, COUNTER_TRAINING_WAIT);
    if (start == chore_start::working) return true;
    if (start == chore_start::skip) return false;

    unitst *chosen = nullptr;
    int16_t job_type = -1;
    int64_t best = -1;
    for (const auto &a : plotinfo.section_values.training_assignments) {
        if (!open_to(a, u.id)) continue;
        unitst *animal = find_unit_by_id(world.units_all, a[0]);
        if (!animal || animal == &u || !may_train(u, *animal, a[2])) continue;
        bool skip = false;
        const int64_t w = training_weight(*animal, a[2], skip);
        if (skip || w < best) continue;
        if (!(animal->flags1 & UNIT_FLAGS1_TAME)) continue;  // taming is not prepared here
        best = w;
        chosen = animal;
        job_type = (a[2] & ASSIGN_WAR) ? JOB_TRAIN_WAR : (a[2] & ASSIGN_HUNTING) ? JOB_TRAIN_HUNTING : JOB_TRAIN;
    }
    int16_t x = -30000, y = -30000, z = -30000;
    if (!chosen || !training_place(u, *chosen, x, y, z)) {
        u.set_status_counter(COUNTER_TRAINING_WAIT, TRAINING_WAIT);
        return false;
    }
    u.leave_all_activities();
    chosen->leave_all_activities();
    if (!choice.offer(BEHAVIOUR_TRAIN_ANIMAL_JOB, PRIORITY_DAILY)) return true;
    choice.x = x, choice.y = y, choice.z = z;
    choice.target_param = job_type;
    choice.target_unit = chosen;
    return true;
}

bool propose_hunting_trip(unitst &u, unit_behaviour_choicest &choice)
{
    if (!u.is_player_civ_member() || !u.activity_ids_b.empty() || !u.activities.empty()) return false;
    const chore_start start = begin_labour_chore(u, choice, HUNTING_LABOR, COUNTER_HUNTING_WAIT);
    if (start == chore_start::working) return true;
    if (start == chore_start::skip) return false;
    int16_t x, y, z;
    u.find_nearest_prey(x, y, z);
    const itemst *weapon = x == -30000 ? nullptr : get_weapon_item(u, true);
    bool loaded = false;
    if (!weapon || !find_ammo_for_weapon(u, weapon, nullptr, loaded)) {
        u.set_status_counter(COUNTER_HUNTING_WAIT, HUNTING_WAIT);
        return false;
    }
    u.leave_all_activities();
    if (choice.offer(BEHAVIOUR_HUNT_JOB, PRIORITY_DAILY)) choice.x = x, choice.y = y, choice.z = z;
    return true;
}
