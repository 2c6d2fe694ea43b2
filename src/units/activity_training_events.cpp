// The training kinds a squad's combat training runs: their names, and the
// soldiers' turns in the lessons it hands them to (a skill demonstration
// gathers its audience and gives fifteen lessons; sparring pairs the free
// fighters into bouts the combat code fights out).
#include "units/activity_training_events.h"

#include <algorithm>
#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/converters/skill_words.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "defs/skills.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/activity.h"
#include "units/combat/sparring.h"
#include "units/combat/squad_training.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/combat/attack_options.h"
#include "units/unit_records.h"
#include "units/unit_gear.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "units/unit_soul.h"
#include "world/line_of_sight.h"
#include "world/passability.h"
#include "world/world.h"

// Names a squad's training events and runs the soldiers' turns in them. A turn is taken for one
// unit but often moves an event shared by several: it gets the unit into place, then spends timers
// kept in the event. In a demonstration the demonstrator's turns alone advance the lessons, while
// in sparring the fighters run down one common clock. Leaving a lesson puts the soldier back among
// the free participants of the parent training, which can then hand it on. For the names, a
// missing zone or unit counts as not being outside.
bool activity_unit_outside_zone(int32_t unit_id, int32_t zone_id)
{
    const buildingst *zone = zone_id == -1 ? nullptr : find_building(zone_id);
    int32_t hint = -1;
    const unitst *unit = find_unit_by_id_hint(unit_id, hint);
    if (!zone || !unit) return false;
    int16_t x = -30000, y = -30000, z = -30000;
    get_unit_position(*unit, x, y, z);
    return !get_map_tile_byte(*zone, x, y, z);
}

void activity_event_training_sessionst::get_name(std::string &out, int32_t) const { out = "Training Session"; }

// Being outside the zone is tested first, so even the leader is told to go there. The test against
// -1 keeps an absent unit from matching a training that has no leader yet.
void activity_event_combat_trainingst::get_name(std::string &out, int32_t unit_id) const
{
    if (activity_unit_outside_zone(unit_id, zone_id))
        out = "Go to ";
    else if (unit_id == -1 || unit_id != leader_unit_id)
        out = "Wait for ";
    else
        out = organize_timer > 0 ? "Organize " : "Lead ";
    out += "Combat Training";
}

void activity_event_skill_demonstrationst::get_name(std::string &out, int32_t unit_id) const
{
    std::string skill_name;
    get_skill_name(skill_name, skill);
    // A negative organize_timer means the organising is done, so only values above zero count as
    // gathering.
    const bool gathering = organize_timer > 0 || gather_timer > 0;
    if (activity_unit_outside_zone(unit_id, zone_id))
        out = "Go to ";
    else if (unit_id != -1 && unit_id == demonstrator_unit_id)
        out = gathering ? "Organize " : "Lead ";
    else
        out = gathering ? "Wait for " : "Watch ";
    out += skill_name;
    out += " Demonstration";
}

// The event owns its bouts, and they are freed with it. Code that ends a single bout must delete
// it and take it off the list, or it would be freed twice.
activity_event_sparringst::~activity_event_sparringst() { clear_owned_pointer_list(bouts); }

// Hands out a pointer the event still owns. It is good only until the bout ends or one of its
// fighters leaves.
sparring_matchst *activity_event_sparringst::find_bout(int32_t unit_id) const
{
    for (size_t i = bouts.size(); i-- > 0;)
        for (int32_t id : bouts[i]->unit_ids)
            if (id == unit_id) return bouts[i];
    return nullptr;
}

void activity_event_sparringst::get_name(std::string &out, int32_t unit_id) const
{
    const bool outside = activity_unit_outside_zone(unit_id, zone_id);
    if (unit_id != -1 && find_bout(unit_id))
        out = outside ? "Go to Sparring Match" : "Spar";
    else
        out = outside ? "Go to Sparring Practice" : "Watch Sparring Practice";
}

namespace {

constexpr int16_t PATH_GOAL_DEMONSTRATION = 154, PATH_GOAL_SPARRING = 96;
constexpr int16_t ROLL_ORGANIZING = 24, ROLL_TEACHING = 15, ROLL_STUDYING = 16;
constexpr int32_t GOOD_ORGANIZING_ROLL = 300;
constexpr int32_t LESSON_LENGTH = 200;
constexpr int32_t CIRCUMSTANCE_STUDIED = 192, CIRCUMSTANCE_TAUGHT = 199;
constexpr int32_t SPARRING_EXHAUSTION_LIMIT = 4000, BOUT_LENGTH = 3000;
// The index of the lesson's slot in a squad position's activity_ids and event_ids.
constexpr int32_t LESSON_LEVEL = 2;

building_civzonest *lesson_zone(int32_t zone_id)
{
    return dynamic_cast<building_civzonest *>(zone_id == -1 ? nullptr : find_building(zone_id));
}

// An x of -30000 means the unit has no position, and such a unit stands in no zone.
bool stands_in(const unitst &unit, const building_civzonest &zone)
{
    int16_t x = -30000, y = -30000, z = -30000;
    get_unit_position(unit, x, y, z);
    return x != -30000 && get_map_tile_byte(zone, x, y, z);
}

// The unit leaves the lesson and is free for its combat training again.
void leave_lesson(activity_eventst &lesson, const unitst &unit)
{
    activity_participantsst *own = lesson.get_participants();
    if (!own) return;
    // Membership is read before the removal below wipes it out. A unit that was not taking part is
    // therefore never added to the parent's free pool. The search needs figure_ids to be sorted.
    const bool present = std::binary_search(own->figure_ids.begin(), own->figure_ids.end(), unit.hist_figure_id);
    remove_activity_participant(*own, unit.hist_figure_id);
    // The slot is cleared only while it still names this very lesson, so a soldier already
    // assigned elsewhere keeps the newer assignment.
    if (squad_positionst *slot = find_squad_position(unit.squad_id, unit.squad_position);
        slot && slot->activity_ids[LESSON_LEVEL] == lesson.activity_id &&
        slot->event_ids[LESSON_LEVEL] == lesson.event_id)
        slot->activity_ids[LESSON_LEVEL] = slot->event_ids[LESSON_LEVEL] = -1;
    const activity_entryst *entry = present ? find_in_id_vector(world.activities, lesson.activity_id) : nullptr;
    if (!entry) return;
    // The lesson and the training above it share one activity. The unit returns to the free pool
    // only if that parent is unfinished and still lists the unit as a participant.
    for (activity_eventst *e : entry->events)
        if (e && e->event_id == lesson.parent_event_id && !(e->flags & ACTIVITY_EVENT_FINISHED))
            if (activity_participantsst *pool = e->get_participants();
                pool && std::binary_search(pool->figure_ids.begin(), pool->figure_ids.end(), unit.hist_figure_id))
                add_free_activity_participant(*pool, unit.hist_figure_id, unit.id);
}

// Rated skill as experience: every level costs 500 more than the last.
int32_t skill_standing(const unitst &unit, int16_t skill)
{
    if (!unit.current_soul) return 0;
    for (const unit_skill *s : unit.current_soul->skills)
        if (s && s->skill == skill)
            return s->rating > 0 ? s->experience + 500 * s->rating + 50 * s->rating * (s->rating - 1) : s->experience;
    return 0;
}

void feel_lesson(unitst &unit, int32_t kind, int16_t skill)
{
    thought_circumstancest t;
    t.kind = kind;
    t.subject = skill;
    t.strength = 100;
    unit.add_emotion(t);
}

// In squad training each lesson also adds a little discipline, whatever the amount learned in the
// skill itself.
void learn_lesson(unitst &unit, int16_t skill, int32_t amount, int32_t attributes, bool squad)
{
    unit.add_skill_experience(skill, amount);
    unit.exercise_skill_attributes(skill, attributes);
    if (!squad) return;
    unit.add_skill_experience(SKILL_DISCIPLINE, 1);
    unit.exercise_skill_attributes(SKILL_DISCIPLINE, 6);
}

std::vector<unitst *> present_in(const activity_participantsst &p, const building_civzonest &zone)
{
    std::vector<unitst *> present;
    // Sorting is done on a copy, because the order of unit_ids inside the participants must not
    // change here.
    std::vector<int32_t> ids = p.unit_ids;
    std::sort(ids.begin(), ids.end());
    for (int32_t id : ids)
        if (unitst *u = find_unit_by_id(world.units_all, id); u && stands_in(*u, zone)) present.push_back(u);
    return present;
}

}  // namespace

// The timer has three states. Above zero the organiser is still busy and the answer is false;
// below zero the work holds and the answer is true while it climbs back; at zero a new skill roll
// is made. Callers should go on with the training only on true.
bool organizer_turn(unitst &unit, int32_t &organize_timer)
{
    if (organize_timer > 0) {
        // Finishing sets the timer to between -300 and -399, which gives that many turns before
        // the next roll. The finishing turn itself still answers false.
        if (--organize_timer == 0) organize_timer = -300 - int32_t(random_below(100));
        return false;
    }
    if (organize_timer < 0) {
        ++organize_timer;
        return true;
    }
    const int32_t roll = unit.compute_skill_roll(ROLL_ORGANIZING, 11, 5, 10, 10, nullptr, nullptr, 2, -1, -1);
    // A roll of 250 sets the timer to (300 - 250) / 10 + 1 = 6 turns of organising. A roll of 300
    // or more leaves it at zero, so training goes on at once and the next turn rolls again.
    if (roll < GOOD_ORGANIZING_ROLL) organize_timer += (GOOD_ORGANIZING_ROLL - roll) / 10 + 1;
    return organize_timer <= 0;
}

bool unit_fit_to_spar(unitst &unit)
{
    if (unit.exhaustion >= SPARRING_EXHAUSTION_LIMIT) return false;
    const int32_t role = unit.get_health_care_state();
    if (role != -1 && role != 2) return false;
    // The capability flags are refreshed before the grasp counts are read, so the test uses the
    // body's present state.
    unit.update_body_capability_flags();
    // A creature with no grasping parts at all may spar; one that has them needs at least one
    // still usable.
    return unit.usable_grasp_count > 0 || unit.grasp_part_count == 0;
}

void activity_event_skill_demonstrationst::process_unit(unit_situationst &, unitst &unit)
{
    if (flags & ACTIVITY_EVENT_FINISHED) return;
    building_civzonest *zone = lesson_zone(zone_id);
    activity_entryst *entry = find_in_id_vector(world.activities, activity_id);
    if (!zone || !entry) {
        dismiss_activity_event(*this, true);
        return;
    }
    const bool shower = unit.hist_figure_id == demonstrator_hfid;
    // When no way into the zone is found, a missing demonstrator ends the event for everybody,
    // while a pupil merely drops out.
    if (!stands_in(unit, *zone)) {
        if (go_to_zone_tile(unit, *zone, PATH_GOAL_DEMONSTRATION)) return;
        if (shower)
            dismiss_activity_event(*this, true);
        else
            leave_lesson(*this, unit);
        return;
    }
    if (!shower) {
        // The audience waits while its demonstrator is on the way: a squad's
        // demonstrator still caught in a lesson under this one is called back.
        const unitst *demonstrator = find_unit_by_id(world.units_all, demonstrator_unit_id);
        // Pupils never advance the timers. Outside a squad it is enough that the demonstrator can
        // be found; squad lessons go on to check where it is assigned.
        if (demonstrator && !(flags & ACTIVITY_EVENT_SQUAD)) return;
        if (demonstrator)
            if (activity_eventst *at = find_squad_training_event(demonstrator->squad_id, demonstrator->squad_position)) {
                // The demonstrator is assigned to this lesson, so the pupil just waits.
                if (at == this) return;
                if (at->parent_event_id == event_id && at->activity_id == activity_id) {
                    leave_lesson(*at, *demonstrator);
                    return;
                }
            }
        // Reached when the demonstrator cannot be found, or is in neither this lesson nor one
        // directly under it. Waiting would be pointless, so the pupil is freed.
        leave_lesson(*this, unit);
        return;
    }

    if (!organizer_turn(unit, organize_timer)) return;

    std::vector<unitst *> present;
    if (gather_timer >= 1) {
        --gather_timer;
        // A head count is made on each tenth step only. When the timer runs out the turn ends
        // without a count, and the lessons start on the next one.
        if (gather_timer == 0 || gather_timer % 10 != 0) return;
        present = present_in(participants, *zone);
        // One missing is worth waiting for; all here, or more missing, and
        // the lessons begin.
        if (present.size() + 1 == participants.figure_ids.size()) return;
        gather_timer = 0;
    }
    --lesson_timer;
    // The count is renewed every tenth step and fails when the demonstrator is alone. A lesson of
    // 200 steps ends on such a step, so the list of pupils is fresh when the lesson is given.
    if (lesson_timer % 10 == 0) {
        if (present.empty()) present = present_in(participants, *zone);
        if (present.size() <= 1) {
            dismiss_activity_event(*this, true);
            return;
        }
    }
    if (lesson_timer > 0) return;

    const bool squad = flags & ACTIVITY_EVENT_SQUAD;
    // The teacher's standing is taken before the teacher earns its own 5 points, so those do not
    // widen the gap to the pupils.
    const int32_t teacher = skill_standing(unit, skill);
    const int32_t taught =
        unit.compute_skill_roll(ROLL_TEACHING, 11, 5, 10, 10, nullptr, nullptr, present.size() < 3 ? 2 : 66, -1, -1);
    learn_lesson(unit, skill, 5, 30, squad);
    feel_lesson(unit, CIRCUMSTANCE_TAUGHT, skill);
    for (auto it = present.rbegin(); it != present.rend(); ++it) {
        unitst &pupil = **it;
        if (&pupil == &unit || (pupil.flags1 & UNIT_FLAGS1_INACTIVE) || pupil.counters_over_limits()) continue;
        const int32_t standing = skill_standing(pupil, skill);
        const int32_t studied = pupil.compute_skill_roll(ROLL_STUDYING, 11, 5, 10, 10, nullptr, nullptr, 18, -1, -1);
        // Each 64 points of difference count for one, kept between 5 and 30: a lead of 1180 gives
        // 18, a lead of 3200 gives 30. A pupil better than the teacher still gets 5.
        const int32_t gap = teacher < standing ? 5 : std::clamp((teacher - standing) / 64, 5, 30);
        // The weaker of the two rolls limits the gain, with a floor of 1. With a gap of 18, a
        // study roll of 40 and a teaching roll of 12, the pupil gains 3 * 12 = 36 experience. The
        // range is 3 to 90.
        const int32_t gained = 3 * std::min(gap, std::max(1, std::min(studied, taught)));
        learn_lesson(pupil, skill, gained, 2 * gained, squad);
        feel_lesson(pupil, CIRCUMSTANCE_STUDIED, skill);
    }
    lesson_timer = LESSON_LENGTH;
    if (--lessons_left < 1) dismiss_activity_event(*this, true);
}

// Takes the unit out of the event and breaks up its bout, if it is in one. The other fighters
// become free again before the bout is deleted, since its list is what names them.
void activity_event_sparringst::leave(const unitst &unit)
{
    leave_lesson(*this, unit);
    for (size_t i = bouts.size(); i-- > 0;) {
        sparring_matchst *bout = bouts[i];
        if (std::find(bout->unit_ids.begin(), bout->unit_ids.end(), unit.id) == bout->unit_ids.end()) continue;
        for (int32_t id : bout->unit_ids)
            if (id != unit.id)
                if (const unitst *other = find_unit_by_id(world.units_all, id))
                    add_free_activity_participant(participants, other->hist_figure_id, other->id);
        delete bout;
        bouts.erase(bouts.begin() + std::ptrdiff_t(i));
        return;
    }
}

void activity_event_sparringst::process_unit(unit_situationst &, unitst &unit)
{
    if (flags & ACTIVITY_EVENT_FINISHED) return;
    building_civzonest *zone = lesson_zone(zone_id);
    // Sparring needs two participants, so the event closes as soon as one alone is left.
    if (!zone || !find_in_id_vector(world.activities, activity_id) || participants.unit_ids.size() < 2) {
        dismiss_activity_event(*this, true);
        return;
    }
    if (!unit_fit_to_spar(unit)) {
        leave(unit);
        return;
    }
    if (!stands_in(unit, *zone)) {
        if (!go_to_zone_tile(unit, *zone, PATH_GOAL_SPARRING)) leave(unit);
        return;
    }
    // The clock falls on each turn of a fit fighter inside the zone, so four fighters use it up
    // about four times as fast as one would.
    if (--time_left <= 0) {
        dismiss_activity_event(*this, true);
        return;
    }
    if (sparring_matchst *bout = find_bout(unit.id)) {
        if (!unit.spar_with_partner(bout)) return;
        // The bout is over: its fighters are free again, and those it wore
        // out leave.
        std::vector<unitst *> spent;
        for (auto it = bout->unit_ids.rbegin(); it != bout->unit_ids.rend(); ++it)
            if (unitst *fighter = find_unit_by_id(world.units_all, *it)) {
                add_free_activity_participant(participants, fighter->hist_figure_id, fighter->id);
                // Worn-out fighters are only noted here. Calling leave now would find this bout,
                // delete it and pull the list away from under the loop.
                if (!unit_fit_to_spar(*fighter)) spent.push_back(fighter);
            }
        // The bout goes off the list before anybody leaves, so leave finds no bout and cannot free
        // the fighters a second time.
        bouts.erase(std::find(bouts.begin(), bouts.end(), bout));
        delete bout;
        for (unitst *fighter : spent) leave(*fighter);
        return;
    }
    if (participants.free_figure_ids.size() < 2) return;
    auto *bout = new sparring_matchst();
    bout->countdown = BOUT_LENGTH;
    bout->building_id = zone_id;
    bout->unit_ids.push_back(unit.id);
    // The unit leaves the free lists before the draw, otherwise it could be picked as its own
    // partner.
    remove_free_activity_participant(participants, unit.hist_figure_id);
    // The free unit and figure lists run in parallel, so one index serves both. The unit id must
    // be read before the removal shifts them.
    const auto take = [&](size_t index) {
        bout->unit_ids.push_back(participants.free_unit_ids[index]);
        remove_free_activity_participant(participants, participants.free_figure_ids[index]);
    };
    if (!participants.free_unit_ids.empty()) take(random_below(uint32_t(participants.free_unit_ids.size())));
    // Nobody is left to stand alone: a last free fighter makes it three.
    if (participants.free_unit_ids.size() == 1) take(0);
    std::sort(bout->unit_ids.begin(), bout->unit_ids.end());
    bouts.push_back(bout);
}

namespace {

constexpr int16_t PATH_GOAL_DRILL = 155;
constexpr int16_t PRACTICE_WAIT_COUNTER = 41, DRILL_WAIT_COUNTER = 42;
constexpr int32_t DRILL_LEFT_EARLY_WAIT = 1200, DRILL_DONE_WAIT = 8400;
// flags3: the drilling unit rests until its exhaustion is down to 1000.
constexpr uint32_t DRILL_RESTING = 1u << 5;
constexpr int32_t DRILL_REST_AT = 3000, DRILL_RESUME_BELOW = 1000, DRILL_EXERTION = 50;
constexpr int16_t ROLL_DODGING = 0, ROLL_WRESTLING = 6, ROLL_SHIELD = 7, ROLL_WEAPON = 8;
constexpr int16_t ROLL_BITING = 18, ROLL_STRIKING = 19, ROLL_KICKING = 20;
constexpr int32_t CIRCUMSTANCE_DRILLED = 213;
// The unit tick's marks that the move and action countdowns ran out.
constexpr uint32_t COUNTDOWNS_RAN_OUT = 0x1 | 0x4000;

// The callers here drop the answer: a drill has no opponent and nothing is decided by the roll.
int32_t drill_roll(unitst &unit, int16_t kind, int32_t span, itemst *item, uint32_t flags)
{
    return unit.compute_skill_roll(kind, span, 15, 10, 1, item, nullptr, flags, -1, -1);
}

void dodge(unitst &unit) { drill_roll(unit, ROLL_DODGING, 11, nullptr, 3); }

// One exercise with what the unit holds, or with its own body.
void exercise(unitst &unit)
{
    itemst *weapon = get_weapon_item(unit, false);
    if (!weapon) {
        if (random_one_in(10)) return dodge(unit);
        std::vector<int16_t> skills;
        world.raws.creatures.get_main_attack_skills(unit.race, unit.caste, skills);
        // Wrestling is added to the creature's own attacks, so the list is never empty and the
        // draw below always has something to choose from. With two attack skills, each entry has
        // one chance in three.
        skills.push_back(SKILL_WRESTLING);
        const int16_t skill = skills[random_below(uint32_t(skills.size()))];
        const int16_t kind = skill == SKILL_BITE           ? ROLL_BITING
                             : skill == SKILL_GRASP_STRIKE  ? ROLL_STRIKING
                             : skill == SKILL_STANCE_STRIKE ? ROLL_KICKING
                                                            : ROLL_WRESTLING;
        drill_roll(unit, kind, 11, nullptr, 1);
        return;
    }
    if (weapon->get_type() == ITEM_TYPE_SHIELD) {
        if (random_one_in(10)) return dodge(unit);
        const auto *shield = dynamic_cast<const item_shieldst *>(weapon);
        const auto *def = shield ? dynamic_cast<const itemdef_shieldst *>(shield->subtype_def) : nullptr;
        // The shield's block chance sets the span of the roll. Without a definition it falls back
        // to 10, giving the same span of 11 as the other exercises.
        drill_roll(unit, ROLL_SHIELD, (def ? def->blockchance : 10) + 1, weapon, 3);
        return;
    }
    const auto *arm = dynamic_cast<const item_weaponst *>(weapon);
    const auto *def = arm ? dynamic_cast<const itemdef_weaponst *>(arm->subtype_def) : nullptr;
    // A weapon that takes ammunition is not swung about in this drill; its bearer practises
    // dodging instead.
    if (random_one_in(10) || (def && !def->ammo_token.empty())) return dodge(unit);
    drill_roll(unit, ROLL_WEAPON, 11, weapon, 1);
}

}  // namespace

void activity_event_individual_skill_drillst::process_unit(unit_situationst &, unitst &unit)
{
    building_civzonest *zone = lesson_zone(zone_id);
    if (!zone || !stands_in(unit, *zone)) {
        // With the zone gone or out of reach the unit gets the shorter wait of 1200 and leaves,
        // but the event itself is not dismissed.
        if (!zone || !go_to_zone_tile(unit, *zone, PATH_GOAL_DRILL)) {
            unit.set_status_counter(DRILL_WAIT_COUNTER, DRILL_LEFT_EARLY_WAIT);
            leave_lesson(*this, unit);
        }
        return;
    }
    if (unit.action_countdown > 0) return;
    // Two limits keep the unit from switching between drill and rest on every turn: rest starts at
    // 3000 and lasts until exhaustion is down to 1000. At 2000 the unit drills or rests depending
    // on the flag alone.
    if (unit.exhaustion >= DRILL_REST_AT) {
        unit.flags3 |= DRILL_RESTING;
        return;
    }
    if (unit.exhaustion > DRILL_RESUME_BELOW && (unit.flags3 & DRILL_RESTING)) return;
    unit.flags3 &= ~DRILL_RESTING;

    // An exercise happens on about one turn in five, but the exertion, the delay and the time
    // below are spent on every drilling turn. At 50 a turn, going from 1000 to 3000 takes 40
    // turns.
    if (random_one_in(5)) {
        exercise(unit);
        unit.add_skill_experience(SKILL_DISCIPLINE, 1);
        unit.exercise_skill_attributes(SKILL_DISCIPLINE, 6);
    }
    if (unit.tires_from_exertion()) unit.exhaustion += DRILL_EXERTION;
    // The old marks are cleared before a new move delay is rolled, which paces the drill.
    unit.flags1 &= ~COUNTDOWNS_RAN_OUT;
    unit.roll_move_delay();

    // Only a drill carried through to the end brings the thought and the long wait, which covers
    // ranged practice as well.
    if (--time_left > 0) return;
    feel_lesson(unit, CIRCUMSTANCE_DRILLED, -1);
    unit.set_status_counter(DRILL_WAIT_COUNTER, DRILL_DONE_WAIT);
    unit.set_status_counter(PRACTICE_WAIT_COUNTER, DRILL_DONE_WAIT);
    dismiss_activity_event(*this, true);
}

namespace {

constexpr int16_t PATH_GOAL_RANGED_PRACTICE = 94;
constexpr int32_t PRACTICE_SHOTS = 100;
constexpr int32_t CIRCUMSTANCE_PRACTICED_RANGED = 214;

// The range's shooting direction, one step along x or y.
void range_direction(const building_civzonest &range, int32_t &dx, int32_t &dy)
{
    // Only the sign of the stored values matters, so -7 becomes -1. If both axes are set, x wins
    // and the lane never runs diagonally.
    dx = std::clamp(range.kind_data, -1, 1);
    dy = std::clamp(range.kind_data2, -1, 1);
    if (dx != 0) dy = 0;
}

// A unit without a squad may use any round; in a squad the round must be assigned to ammunition
// marked for training.
bool in_training_ammunition(const squadst *squad, int32_t item_id)
{
    if (!squad) return true;
    for (const ammunition_specst *assignment : squad->ammunition)
        if (assignment && (assignment->flags & SQUAD_AMMO_TRAINING) &&
            std::find(assignment->assigned_items.begin(), assignment->assigned_items.end(), item_id) !=
                assignment->assigned_items.end())
            return true;
    return false;
}

// The first training round in the unit's quivers that fits the weapon, the
// quivers and their rounds looked at from the last; `only_one` is false
// when a second such round turns up.
itemst *find_training_ammo(const unitst &unit, const itemst *weapon, const squadst *squad, bool &only_one)
{
    only_one = true;
    const auto *arm = dynamic_cast<const item_weaponst *>(weapon);
    const auto *gun = arm ? dynamic_cast<const itemdef_weaponst *>(arm->subtype_def) : nullptr;
    if (!gun) return nullptr;
    itemst *found = nullptr;
    for (auto it = unit.inventory.rbegin(); it != unit.inventory.rend(); ++it) {
        const itemst *quiver = (*it) ? (*it)->item : nullptr;
        if (!quiver || quiver->get_type() != ITEM_TYPE_QUIVER || !(quiver->flags & ITEM_FLAG_HAS_CONTENTS)) continue;
        for (auto ref = quiver->general_refs.rbegin(); ref != quiver->general_refs.rend(); ++ref) {
            if (!*ref || (*ref)->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
            itemst *round = (*ref)->get_item();
            const auto *ammo = dynamic_cast<const item_ammost *>(round);
            const auto *def = ammo ? dynamic_cast<const itemdef_ammost *>(ammo->subtype_def) : nullptr;
            if (!def || def->iclass != gun->ammo_token || !in_training_ammunition(squad, round->id)) continue;
            // The search stops at the second match, as the caller needs to know only whether
            // another round remains after the one it is about to shoot.
            if (found) {
                only_one = false;
                return found;
            }
            found = round;
        }
    }
    return found;
}

bool has_action(const unitst &unit, int32_t kind)
{
    return std::any_of(unit.actions.begin(), unit.actions.end(),
                       [&](const unit_actionst *a) { return a && a->kind == kind; });
}

}  // namespace

// Asking for the status can also end the event, when its zone or its activity is gone. An answer
// of 0 means nothing stands in the way.
int32_t activity_event_individual_skill_drillst::get_unit_status(unitst *)
{
    if (flags & ACTIVITY_EVENT_FINISHED) return 1;
    if (!find_building(zone_id)) {
        end();
        return 2;
    }
    if (!find_in_id_vector(world.activities, activity_id)) {
        end();
        return 4;
    }
    return 0;
}

int32_t activity_event_ranged_practicest::get_unit_status(unitst *unit)
{
    constexpr int32_t ZONE_KIND_ARCHERY_RANGE = 94;
    if (!unit) return 6;
    if (flags & ACTIVITY_EVENT_FINISHED) return 1;
    const auto *zone = dynamic_cast<const building_civzonest *>(find_building(zone_id));
    if (!zone) {
        end();
        return 7;
    }
    if (zone->type != ZONE_KIND_ARCHERY_RANGE) {
        end();
        return 8;
    }
    if (!find_in_id_vector(world.activities, activity_id)) {
        end();
        return 4;
    }
    // A missing ranged weapon uses up the shots but does not end the event, unlike the zone and
    // activity checks above.
    if (!get_weapon_item(*unit, true)) {
        shots_left = 0;
        return 19;
    }
    return 0;
}

bool activity_event_ranged_practicest::take_turn(unitst *)
{
    if (shots_left < 1) return false;
    --shots_left;
    return true;
}

void activity_event_ranged_practicest::process_unit(unit_situationst &, unitst &unit)
{
    itemst *weapon = get_weapon_item(unit, true);
    if (!weapon) {
        shots_left = 0;
        return;
    }
    const squadst *squad = unit.squad_id == -1 ? nullptr : find_in_id_vector(world.squads, unit.squad_id);
    bool only_one = true;
    itemst *round = find_training_ammo(unit, weapon, squad, only_one);
    if (!round) {
        // The first turn without a fitting round only clears the shots. If a later turn finds none
        // either, the event is dismissed.
        if (shots_left <= 0)
            dismiss_activity_event(*this, true);
        else
            shots_left = 0;
        return;
    }
    building_civzonest *range = lesson_zone(zone_id);
    if (!range) return;
    const int16_t z = int16_t(range->z);
    // Shooting starts from the exact lane tile, so being next to it is not enough.
    if (unit.pos.x != lane_x || unit.pos.y != lane_y || unit.pos.z != z) {
        unit.set_path_goal(lane_x, lane_y, z, PATH_GOAL_RANGED_PRACTICE);
        return;
    }
    int32_t dx = 0, dy = 0;
    range_direction(*range, dx, dy);
    const int16_t tx = int16_t(unit.pos.x + dx), ty = int16_t(unit.pos.y + dy);
    // Checks the one tile in front of the shooter. If it is blocked the practice ends, and the
    // wait of 1200 puts off the next attempt.
    if (!projectile_path_clear(world, unit.pos.x, unit.pos.y, z, tx, ty, z, true, false, -1, 1)) {
        unit.set_status_counter(PRACTICE_WAIT_COUNTER, DRILL_LEFT_EARLY_WAIT);
        dismiss_activity_event(*this, true);
        return;
    }
    // One shot at a time: while a round is still being readied, no second action is added.
    if (has_action(unit, UNIT_ACTION_READY_AMMO)) return;

    // Readying a shot raises the remaining shots to at least 100, so the count does not run out
    // while there is ammunition.
    shots_left = std::max(shots_left, PRACTICE_SHOTS);
    const int32_t stack = round->get_stack_size();
    unit_actionst &a = *unit.new_action();
    a.kind = UNIT_ACTION_READY_AMMO;
    unit_action_rangedst &shot = a.data.ready_ammo;
    shot = {};
    shot.timer = get_weapon_ready_time(unit, weapon);
    shot.weapon_id = weapon->id;
    shot.ammo_id = round->id;
    shot.flags = 3;
    // No unit is aimed at; the shot goes towards the tile in front, along the lane.
    shot.target_unit_id = -1;
    shot.target = {tx, ty, z};
    shot.target_body_part = -1;
    shot.shot_value = 0;

    // The longer the clear lane, and a target on it, the more the practice
    // teaches.
    int32_t steps = 0;
    bool target = false;
    for (int16_t x = unit.pos.x, y = unit.pos.y;;) {
        x = int16_t(x + dx), y = int16_t(y + dy);
        // The shooter's own tile is not counted, since the step comes before the test. A range
        // without a direction stops here at once; otherwise the loop would stay on one tile for
        // ever.
        if ((dx == 0 && dy == 0) || !get_map_tile_byte(*range, x, y, z) || !tile_is_open_for_move(world, x, y, z))
            break;
        ++steps;
        for (const buildingst *b : range->contained_buildings)
            if (b && b->get_type() == BUILDING_TYPE_ARCHERYTARGET && b->centerx == x && b->centery == y && b->z == z)
                target = true;
    }
    // Seven clear tiles give 7 / 2 = 3, which becomes 4 without a target and 8 with one. Length
    // counts up to ten tiles, so the most a shot earns is 6 or 12, and five times that for the
    // attributes.
    int32_t discipline = std::min(steps, 10) / 2;
    discipline = target ? 2 * discipline + 2 : discipline + 1;
    unit.add_skill_experience(SKILL_DISCIPLINE, discipline);
    unit.exercise_skill_attributes(SKILL_DISCIPLINE, 5 * discipline);

    // Practice goes on while the stack holds more than this round or the search met another
    // fitting one. The stack size was read before the shot was readied.
    if (stack > 1 || !only_one) return;
    // The last round is on its way.
    feel_lesson(unit, CIRCUMSTANCE_PRACTICED_RANGED, -1);
    unit.set_status_counter(DRILL_WAIT_COUNTER, DRILL_DONE_WAIT);
    unit.set_status_counter(PRACTICE_WAIT_COUNTER, DRILL_DONE_WAIT);
    dismiss_activity_event(*this, true);
}
