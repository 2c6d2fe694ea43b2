// The unit's emotional steps of the tick: its emotions, memories and stress
// with the breakdowns they bring, the rage a fight brings, the calm once no
// threat is left, and the emotions that overwhelm it and take its behaviour
// out of its hands.

#include <algorithm>
#include <array>
#include <string>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_gait.h"
#include "defs/creature_flags.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "units/actions/conflict.h"
#include "units/actions/unit_links.h"
#include "units/actions/unit_situation.h"
#include "units/activity.h"
#include "units/personality.h"
#include "units/status/emotional_upkeep.h"
#include "units/status/status_steps.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace unit_mind_parts {

constexpr int16_t ANN_COMBAT_EVENT_ENRAGED = 40;
constexpr int16_t ANN_CITIZEN_TANTRUM = 183;
constexpr int32_t CASTE_RAGE_CHANCE = 24;
constexpr int32_t THOUGHT_CONFLICT = 0;
constexpr int32_t EMOTION_KEPT_IN_CALM_A = 165, EMOTION_KEPT_IN_CALM_B = 166;
constexpr uint32_t UNIT_FLAGS3_OVERWHELMED = 1u << 25;

// A fight in reach rages the unit now and then, when its kind is given to it.
void check_combat_rage(unitst &u, const unit_situationst &situation)
{
    // The one-in-a-hundred roll comes first and ends most calls before the costlier lookups. With
    // a caste chance of 50, the two rolls together pass about once in 200 calls.
    if (random_below(100) != 0 || u.soldier_mood == 0 || u.soldier_mood == 1) return;
    const int32_t chance = world.raws.creatures.get_caste_misc_value(u.race, u.caste, CASTE_RAGE_CHANCE);
    if (chance <= 0 || int32_t(random_below(100)) >= chance) return;
    int32_t opposed = 0;
    for (int32_t i = 0; i < situation.seen_count; ++i)
        if (situation.seen_units[i] && find_opposing_conflict_activity(u, *situation.seen_units[i]) != -1) ++opposed;
    // One opponent among the seen units is enough; the count is compared with nothing but zero.
    if (opposed == 0) return;
    u.soldier_mood = 1;
    // Gives 300 to 600, well within int16_t.
    u.soldier_mood_timer = int16_t(300 + random_below(301));
    report_enraged(u);
}

constexpr int32_t THOUGHT_JOINED_CONFLICT = 8, THOUGHT_WATCHED_FIGHT = 14, THOUGHT_ALARMED = 22;
constexpr int32_t THOUGHT_JOINED_BATTLE = 238;
constexpr int16_t ITEM_WEAPON = 24;

// Without a threat the feelings of the fight go; an alarm at full strength
// (a fight watched, an armed adventurer closing in) leaves its subject for
// the flight it calls for.
void calm_down(personalityst &p, unit_situationst &situation)
{
    for (emotion_entryst *e : p.emotions) {
        if (e->kind == THOUGHT_CONFLICT) {
            // These two values are the ones propose_brawl answers with start_deadly_conflicts, so
            // wiping them here would end the killing urge as soon as the threat went.
            if (e->emotion == EMOTION_KEPT_IN_CALM_A || e->emotion == EMOTION_KEPT_IN_CALM_B) continue;
            // The kind stays set, unlike in drop_lapsed_emotions. An entry with kind
            // THOUGHT_CONFLICT and emotion -1 is one that feel_combat_fear may fill with terror
            // again.
            e->emotion = -1;
            e->magnitude = 0;
            e->strength = 0;
        } else if (e->kind == THOUGHT_WATCHED_FIGHT && e->emotion == EMOTION_ALARM && e->strength >= 100) {
            situation.flags |= SITUATION_FIRST_REQUEST;
            // There is one slot for each request, so when several entries qualify the last in the
            // list wins.
            situation.first_request = e->subject;
        } else if (e->kind == THOUGHT_ALARMED && e->emotion == EMOTION_ALARM && e->strength >= 100) {
            situation.flags |= SITUATION_SECOND_REQUEST;
            situation.second_request = e->subject;
        }
    }
}

bool sees(const unit_situationst &situation, const unitst &x)
{
    const int32_t seen = std::min<int32_t>(situation.seen_count, SITUATION_MAX_SEEN);
    for (int32_t i = 0; i < seen; ++i)
        if (situation.seen_units[i] == &x) return true;
    return false;
}

bool wields_weapon(const unitst &x)
{
    // Both tests are needed: a weapon carried in another mode does not count, nor does another
    // type of item held in weapon mode.
    for (const unit_inventory_itemst *e : x.inventory)
        if (e && e->item && e->mode == INVENTORY_WEAPON && e->item->get_type() == ITEM_WEAPON) return true;
    return false;
}

// A fight that is over, or an armed unit gone from sight or no longer
// armed, takes the feeling it raised with it.
bool cause_lasts(const emotion_entryst &e, const unit_situationst &situation)
{
    // For these two kinds the subject is an activity id, while for THOUGHT_ALARMED below it is a
    // unit id. Mixing them up would look up an unrelated record.
    if (e.kind == THOUGHT_JOINED_CONFLICT || e.kind == THOUGHT_WATCHED_FIGHT) {
        const int32_t at = id_vector_search(world.activities, e.subject);
        if (at < 0) return false;
        const activity_entryst *a = world.activities[size_t(at)];
        // The first event alone decides: the activity must still have one, and it must be an
        // unfinished conflict.
        return !a->events.empty() && a->events.front() && a->events.front()->get_type() == ACTIVITY_EVENT_CONFLICT &&
               !(a->events.front()->flags & ACTIVITY_EVENT_FINISHED);
    }
    if (e.kind == THOUGHT_ALARMED) {
        const unitst *x = find_unit_by_id(world.units_all, e.subject);
        return x && sees(situation, *x) && wields_weapon(*x);
    }
    // Other kinds have no cause that can be looked up here, so they are left to fade by ageing.
    return true;
}

void drop_lapsed_emotions(personalityst &p, const unit_situationst &situation)
{
    for (emotion_entryst *e : p.emotions)
        if (e->kind != -1 && !cause_lasts(*e, situation)) {
            // The entry is blanked in place rather than erased, which keeps the loop valid. Kind
            // -1 makes later passes, such as the one in propose_brawl, skip it.
            e->emotion = -1;
            e->kind = -1;
        }
}

// Percentage lost of what the side had before its losses: 10 lost with 30 left gives 1000 / 40 =
// 25. The early zero also avoids dividing by zero when both numbers are 0, and the 64-bit
// arithmetic keeps the product from overflowing.
int32_t loss_share(int32_t losses, int32_t strength)
{
    return losses == 0 ? 0 : int32_t(int64_t(losses) * 100 / (int64_t(losses) + strength));
}

// The fear of a fight: how badly it goes for the unit's side sets its base,
// and the unit's courage (the more for each fight it chose to join, and on
// the hunt) scales what it feels.
void feel_combat_fear(unitst &u, personalityst &p, const unit_situationst &situation)
{
    static const int32_t terror = emotion_type_tokens.get_value("TERROR").value_or(-1);
    emotion_entryst &f = p.add_emotion(THOUGHT_CONFLICT, -1, 0, false);
    // An entry that already holds another emotion, such as one of the killing urges, is not
    // overwritten by fear.
    if (f.emotion != -1 && f.emotion != terror) return;
    const int32_t own = situation.own_strength, enemy = situation.enemy_strength;
    const int32_t o = loss_share(situation.own_losses, own), e = loss_share(situation.enemy_losses, enemy);
    int32_t b = 50;
    // The bad case is tested first, so heavy losses outweigh superior strength. With own 100,
    // enemy 40, 50 own losses and no enemy ones, o is 33 and e is 0, which gives 100 although the
    // side is more than twice as strong. With own 100, enemy 60 and no losses, neither test holds
    // and the base stays 50.
    if (enemy >= own || ((o > 25 || e > 0) && e < 2 * o))
        b = 100;
    else if (int64_t(own) >= 2 * int64_t(enemy) || ((e > 25 || o > 0) && o < 2 * e))
        b = 10;
    f.magnitude = b;
    // A fearless unit keeps the magnitude as a measure of the fight but gets no emotion and no
    // strength, so propose_brawl passes the entry over.
    if (!u.can_be_scared()) {
        f.emotion = -1;
        f.strength = 0;
        return;
    }
    f.emotion = terror;
    f.strength = b;
    int32_t v = p.get_facet(FACET_BRAVERY);
    const int32_t fight = situation.conflict_event ? situation.conflict_event->activity_id : -1;
    // Each matching entry doubles bravery up to 100, so 30 becomes 60 after one and 100 after two.
    // Entries about other fights, or with no strength left, do not count.
    for (const emotion_entryst *other : p.emotions)
        if ((other->kind == THOUGHT_JOINED_CONFLICT || other->kind == THOUGHT_JOINED_BATTLE) &&
            other->subject == fight && other->strength > 0)
            v = std::min(100, v * 2);
    const int16_t job = u.current_job ? u.current_job->job_type : int16_t(-1);
    // No cap is needed here, since everything above 90 falls in the same band.
    if (job == JOB_HUNT || job == JOB_RETURN_KILL) v *= 2;
    // Strength 100 is what propose_brawl waits for, so these bands decide whether fear can take
    // over. With base 50, bravery 30 doubles it to 100, 50 leaves it alone and 80 cuts it to 5.
    // Having joined this fight lifts that bravery of 30 to 60, and the strength then stays 50.
    int32_t &s = f.strength;
    if (v > 90) s = 0;
    else if (v >= 76) s /= 10;
    else if (v >= 61) s /= 2;
    else if (v >= 40) {
    } else if (v >= 25) s = std::min(100, s * 2);
    else if (v >= 10) s = std::min(100, s * 10);
    else if (s > 0) s = 100;
}


// What an emotion at full strength makes the unit do when it gives in.
enum overwhelm_rule { OVERWHELM_NONE, OVERWHELM_COLLAPSE, OVERWHELM_FEAR, OVERWHELM_TERROR, OVERWHELM_RAGE };
// The defaults matter: an emotion without a row in the table keeps OVERWHELM_NONE and cannot
// overwhelm the unit.
struct overwhelm_rowst {
    overwhelm_rule rule = OVERWHELM_NONE;
    int32_t kind = -1;  // the behaviour proposed
};

constexpr int32_t EMOTION_KINDS = EMOTION_TYPE_LAST + 1;
constexpr int32_t BEHAVIOUR_ENGAGE = 2, BEHAVIOUR_STAND_DOWN = 5, BEHAVIOUR_WANDER = 47;
constexpr int32_t BEHAVIOUR_OVERCOME_TOO_DEPRESSED = 99, BEHAVIOUR_OVERCOME_CATATONIC = 100;
constexpr int32_t EMOTION_KILL_NON_PREDATORS = 165, EMOTION_KILL_PEOPLE = 166;

// Built once on first use and indexed by emotion number, so each emotion costs one array access
// instead of a token search. RAGE carries kind -1 because it sets a mood and proposes no
// behaviour.
const std::array<overwhelm_rowst, EMOTION_KINDS> &overwhelm_table()
{
    static const std::array<overwhelm_rowst, EMOTION_KINDS> table = [] {
        std::array<overwhelm_rowst, EMOTION_KINDS> t{};
        const struct {
            const char *token;
            overwhelm_rule rule;
            int32_t kind;
        } rows[] = {
            {"AGONY", OVERWHELM_COLLAPSE, 102},   {"ANGST", OVERWHELM_COLLAPSE, 111},
            {"ANGUISH", OVERWHELM_COLLAPSE, 103}, {"DESPAIR", OVERWHELM_COLLAPSE, 104},
            {"DISMAY", OVERWHELM_COLLAPSE, 105},  {"DISTRESS", OVERWHELM_COLLAPSE, 106},
            {"FRIGHT", OVERWHELM_COLLAPSE, 107},  {"GRIEF", OVERWHELM_COLLAPSE, 93},
            {"MISERY", OVERWHELM_COLLAPSE, 108},  {"MORTIFICATION", OVERWHELM_COLLAPSE, 109},
            {"SADNESS", OVERWHELM_COLLAPSE, 101}, {"SHAKEN", OVERWHELM_COLLAPSE, 110},
            {"FEAR", OVERWHELM_FEAR, 90},         {"HORROR", OVERWHELM_COLLAPSE, 92},
            {"SHOCK", OVERWHELM_COLLAPSE, 91},    {"TERROR", OVERWHELM_TERROR, 94},
            {"RAGE", OVERWHELM_RAGE, -1},
        };
        for (const auto &row : rows)
            if (auto e = emotion_type_tokens.get_value(row.token); e && *e >= 0 && *e < EMOTION_KINDS)
                t[size_t(*e)] = {row.rule, row.kind};
        return t;
    }();
    return table;
}

void propose(unit_behaviour_choicest &choice, int32_t kind)
{
    // The first proposal at 100 stands: later emotions in the list cannot replace it, nor a choice
    // that came in with that priority.
    if (choice.priority >= 100) return;
    choice.kind = kind;
    choice.priority = 100;
}

// The give-in test: a fresh roll once the last one's countdown has run
// out; resisting halves the emotion, failing marks it acted upon.
bool gives_in(unitst &u, emotion_entryst &e)
{
    // While the countdown is above zero the earlier answer holds and nothing is rolled. A new roll
    // sets it to 50 to 150.
    if (e.unnamed <= 0) {
        e.unnamed = 50 + int32_t(random_below(101));
        if (u.keeps_composure(500, true)) {
            // Halving takes a strength of 100 to 50, which fails the exact test for 100 in
            // propose_brawl, so a resisted emotion drops out until it builds up again.
            e.strength /= 2;
            e.magnitude /= 2;
        } else {
            e.flags |= 1u;
        }
    }
    return (e.flags & 1u) != 0;
}

// An opponent in reach that is seen, or an enemy still in mind.
bool faces_threat(const unitst &u, const unit_situationst &situation)
{
    // The opponent flag is required either way; a remembered enemy alone is no threat. The same
    // test picks between fear and calm in advance_emotional_state.
    return (situation.flags & SITUATION_HAS_OPPONENT) &&
           ((situation.target && (situation.flags & SITUATION_TARGET_SEEN)) || u.enemy_memory.x != -30000);
}

// Facing a threat the afraid unit stands down when it can plead, else fights.
int32_t fear_behaviour(const unitst &u, const unit_situationst &situation, int32_t otherwise)
{
    // Without a threat the emotion's own behaviour from the table is used, 90 for FEAR and 94 for
    // TERROR.
    if (!faces_threat(u, situation)) return otherwise;
    const bool pleads = (situation.flags & SITUATION_OPPONENT_CAN_STEP) && situation.target_level != 6 &&
                        !u.undead_info && u.can_speak() && u.can_learn();
    return pleads ? BEHAVIOUR_STAND_DOWN : BEHAVIOUR_ENGAGE;
}

void start_deadly_conflicts(unitst &u, const unit_situationst &situation, bool people_only)
{
    for (int32_t i = 0; i < situation.seen_count; ++i) {
        unitst *x = situation.seen_units[i];
        if (!x) continue;
        // The two urges filter differently: one spares the undead and those that cannot learn or
        // be scared, the other spares large predators alone and so takes in people too.
        if (people_only) {
            if (x->undead_info || !x->can_learn() || !x->can_be_scared()) continue;
        } else if (x->has_caste_flag(CASTE_RAW_FLAG_LARGE_PREDATOR)) {
            continue;
        }
        start_conflict_between(&u, x, 6);
    }
}

bool child_or_baby(const unitst &u) { return u.profession == PROFESSION_CHILD || u.profession == PROFESSION_BABY; }

// A drunk unit with a violent streak picks on someone it sees; the tantrum
// it flies into makes the brawl.
void brawl_under_the_influence(unitst &u, const unit_situationst &situation)
{
    // Relies on the caller having checked current_soul, which is used below without a test.
    if (u.intoxication <= 0 || child_or_baby(u)) return;
    // Intoxication is a chance in a thousand: 50 passes about one call in twenty, and 1000 or more
    // passes every time.
    if (int32_t(random_below(1000)) >= u.intoxication) return;
    if (!u.current_soul->personality.roll_facet_above(FACET_VIOLENT, 60)) return;
    // A unit already in some mood keeps it. The count is tested here so that the random pick below
    // has at least one unit to choose from.
    if (situation.seen_count <= 0 || (u.flags1 & UNIT_FLAGS1_CAGED) || u.mood != -1 || u.soldier_mood != -1 ||
        (situation.flags & 1))
        return;
    const unitst *victim = situation.seen_units[random_below(uint32_t(situation.seen_count))];
    if (!victim || child_or_baby(*victim) || victim->undead_info || !victim->can_learn()) return;
    // The mood and its timer of 1500 to 3000 are set for any unit that gets this far; the message
    // below is for members of the player's civilization in keepstead mode.
    u.soldier_mood = 2;
    u.soldier_mood_timer = int16_t(1500 + random_below(1501));
    if (gamemode == GAMEMODE_KEEPSTEAD && u.is_player_civ_member()) {
        std::string name;
        u.get_name_with_training(name, false);
        report_unit_message(u, ANN_CITIZEN_TANTRUM, name + " is brawling under the influence!", 6, 1, u.pos.x, u.pos.y,
                            u.pos.z);
    }
}

// The way the unit moves is the player's choice while one stands, else what
// its body does by default.
void take_up_gaits(unitst &u)
{
    // One bit covers all gait types, so the player's choice replaces the whole set. Without it a
    // unit with no body gets -1 for each.
    for (int32_t kind = 0; kind < CASTE_GAIT_TYPE_COUNT; ++kind)
        u.gait_in_use[kind] = (u.gait_control & unitst::GAIT_CHOSEN_BY_PLAYER) ? u.gait_chosen[kind]
                              : u.body                                       ? u.body->gait_default[kind]
                                                                             : -1;
}

}  // namespace unit_mind_parts

// Shared by check_combat_rage and the RAGE case of propose_brawl, so both ways into a rage read
// the same.
void report_enraged(unitst &u)
{
    report_unit_message(u, unit_mind_parts::ANN_COMBAT_EVENT_ENRAGED, unit_sentence_start(u, " have", " has") + " become enraged!", 4,
                        1, u.pos.x, u.pos.y, u.pos.z);
}


// Brings the feelings up to date: lapsed ones are cleared, the rest aged, and then a threat feeds
// rage and fear or its absence calms them. propose_brawl reads the strengths left here to choose
// behaviour.
void unitst::advance_emotional_state(unit_situationst &situation)
{
    using namespace unit_mind_parts;
    if (!current_soul || unconscious > 0) return;
    take_up_gaits(*this);
    personalityst &p = current_soul->personality;
    const bool periodic = is_periodic_emotion_tick(*this);
    const bool learning = periodic && can_learn();
    int32_t distress = 0, relief = 0;
    // Done before ageing, so that feelings whose cause is gone are already blank when the rest are
    // aged.
    drop_lapsed_emotions(p, situation);
    age_emotions(p, periodic, learning, distress, relief);
    // Memories and stress move on periodic ticks alone, and just for units that can learn;
    // distress and relief are the totals handed on from the ageing.
    if (learning) {
        recall_and_promote_memories(p);
        update_stress(p, distress, relief);
        ask_for_stress_meeting(*this);
        check_stress_breakdown(*this);
    }
    // A reanimated body stays active while the living watch it.
    for (int32_t i = 0; i < std::min<int32_t>(situation.seen_count, SITUATION_MAX_SEEN); ++i)
        if (unitst *x = situation.seen_units[i]) refresh_seen_reanimated(*x, *this);
    take_sides_in_seen_fights(*this, situation);
    if (faces_threat(*this, situation)) {
        check_combat_rage(*this, situation);
        // The order matters: a rage begun on the line above sets soldier_mood to 1, which rules
        // out a trance in the same tick.
        if (soldier_mood_timer == 0 && soldier_mood == -1 && random_below(50) == 0)
            try_martial_trance(*this, situation.seen_units, situation.seen_count, false);
        feel_combat_fear(*this, p, situation);
        satisfy_needs(p, NEED_DO_SOMETHING_EXCITING);
        satisfy_needs(p, NEED_FIGHT);
    } else
        calm_down(p, situation);
    watch_seen_units(*this, situation);
    hold_reunions(*this, situation);
    notice_vermin(*this);
    drop_mouth_items(*this);
}

// Walks the emotions in list order and lets those at full strength claim the behaviour. Moods 3
// and 4 and the drunken brawl come after, so an overwhelming emotion goes ahead of them.
void unitst::propose_brawl(unit_behaviour_choicest &choice, unit_situationst &situation)
{
    using namespace unit_mind_parts;
    if (!current_soul) return;
    // Catatonia leaves before the flag below is cleared and before any emotion is tested, so no
    // roll is made and no conflict started.
    if (mood == MOOD_CATATONIC) {
        propose(choice, BEHAVIOUR_OVERCOME_CATATONIC);
        return;
    }
    // Worked out anew on each call, so the bit drops once no emotion overwhelms the unit any
    // longer.
    flags3 &= ~UNIT_FLAGS3_OVERWHELMED;
    const bool arena_allows = gametype != GAMETYPE_ARENA || (world.arena_morale & 1);
    for (emotion_entryst *e : current_soul->personality.emotions) {
        if (e->kind == -1 || e->emotion < 0 || e->emotion >= EMOTION_KINDS) continue;
        if (e->emotion == EMOTION_KILL_NON_PREDATORS || e->emotion == EMOTION_KILL_PEOPLE) {
            // Any strength above zero is enough here, with no give-in roll and no regard to the
            // arena's morale setting.
            if (e->strength > 0) start_deadly_conflicts(*this, situation, e->emotion == EMOTION_KILL_PEOPLE);
            continue;
        }
        const overwhelm_rowst &row = overwhelm_table()[size_t(e->emotion)];
        if (row.rule == OVERWHELM_NONE || e->strength != 100) continue;
        if (row.rule == OVERWHELM_FEAR && e->kind != 1) continue;
        if (row.rule != OVERWHELM_RAGE && !arena_allows) continue;
        // Kept last among the tests because it may roll and change the emotion; an emotion that
        // could not act must not use up a roll or be halved.
        if (!gives_in(*this, *e)) continue;
        flags3 |= UNIT_FLAGS3_OVERWHELMED;
        switch (row.rule) {
        case OVERWHELM_FEAR:
            propose(choice, fear_behaviour(*this, situation, row.kind));
            break;
        case OVERWHELM_TERROR:
            // Terror raised by a fight, kind 0, may turn into pleading or fighting; from any other
            // source it goes straight to its own behaviour.
            propose(choice, e->kind == 0 ? fear_behaviour(*this, situation, row.kind) : row.kind);
            break;
        case OVERWHELM_RAGE:
            // Rage proposes nothing to the choice and does not replace a mood the unit already
            // has, though the overwhelmed bit is set either way.
            if (mood == -1 && soldier_mood == -1) {
                clear_pair_cache_entries();
                soldier_mood = 1;
                soldier_mood_timer = int16_t(300 + random_below(301));
                report_enraged(*this);
            }
            break;
        default:
            propose(choice, row.kind);
            break;
        }
    }
    // Moods 3 and 4 fill the choice when nothing stronger has, and return because the brawl below
    // needs soldier_mood -1 in any case.
    if (soldier_mood == 3 && choice.priority < 100) {
        propose(choice, BEHAVIOUR_OVERCOME_TOO_DEPRESSED);
        return;
    }
    if (soldier_mood == 4 && choice.priority < 100) {
        propose(choice, BEHAVIOUR_WANDER);
        return;
    }
    brawl_under_the_influence(*this, situation);
}
