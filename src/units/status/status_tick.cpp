// The unit's status tick: everything that changes its condition with time
// alone, in one fixed order, with the status counters (unconsciousness, stun,
// webbing, paralysis, nausea, breath, exhaustion, pain) and their messages.
// Later steps see what earlier ones changed; a death ends the tick.

#include <algorithm>
#include <string>
#include <vector>

#include "audio/sound_events.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/army_controller.h"
#include "keepstead/military_records.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/actions/unit_links.h"
#include "units/job_cancel.h"
#include "units/personality.h"
#include "units/status/status_steps.h"
#include "units/status/unit_kill.h"
#include "units/syndromes/creature_sounds.h"
#include "units/syndromes/ghost_record.h"
#include "world/calendar.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "units/unit_sub_records.h"
#include "units/vehicle.h"
#include "world/map_block.h"
#include "world/flows.h"
#include "world/path_moves.h"
#include "world/tile_material.h"
#include "world/tile_operations.h"
#include "world/world.h"
#include "world/world_records.h"
#include "worldgen/world_data.h"

namespace status_tick_parts {

// Moves one unit's condition on by a tick through unitst::status_tick, which returns true as soon
// as a step reports the unit dead or gone, so that no later step touches it. advance_wounds fills
// the shared tick state and the unit's wound counters first, and the steps after it compare, limit
// or act on what it left. The unconscious counter ties many steps together: above zero the unit is
// out, 2 is where a sleeper is held, and -1 marks one that has come round. Steps that take away a
// unit's control also cancel its actions and clear its climb counter.
constexpr int16_t ANN_FALL_OVER = 111;
constexpr int32_t SOUND_KIND_PEACEFUL_INTERMITTENT = 1;
constexpr int16_t ANN_VOMIT = 117;
constexpr int16_t ANN_REGAIN_CONSCIOUSNESS = 119;
constexpr int16_t ANN_FREE_FROM_WEB = 120;
constexpr int16_t ANN_PARALYZED = 121;
constexpr int16_t ANN_OVERCOME_PARALYSIS = 122;
constexpr int16_t ANN_NOT_STUNNED = 123;
constexpr int16_t ANN_EXHAUSTION = 124;
constexpr int16_t ANN_PAIN_KO = 125;
constexpr int16_t ANN_LOSE_EMOTION = 171;

constexpr uint32_t FLAGS1_SUBMERGED = 1u << 5;
constexpr uint32_t FLAGS1_CARRIED = 1u << 9;
constexpr uint32_t FLAGS1_FIGHT_BITS = (1u << 0) | (1u << 14);
constexpr uint32_t FLAGS2_BODY_CURRENT = (1u << 4) | (1u << 5);
constexpr uint32_t FLAGS3_ITEM_LINK_B = 1u << 19;
constexpr int16_t JOB_PUSH_TRACK_VEHICLE = 226;
constexpr uint32_t FLAGS3_ITEM_LINK_A = 1u << 20;
constexpr uint32_t FLAGS4_CARRIED_ITEM_REACTIONS = 1u << 8;
// Any one of these flags is enough for check_item_links to count the item as lost.
constexpr uint32_t ITEM_GONE_FLAGS =
    ITEM_FLAG_IN_CONTAINER | ITEM_FLAG_REMOVED | ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_ENCASED;

constexpr int16_t STATUS_PASSED_OUT = 82;
constexpr int16_t JOB_CANCEL_UNCONSCIOUS = 69;
constexpr int16_t JOB_CANCEL_WEBBED = 70;
constexpr int16_t JOB_CANCEL_PARALYZED = 71;
constexpr int16_t MAT_VOMIT = 13;
constexpr int16_t MAT_WATER = 6;
constexpr int32_t ATTRIBUTE_TOUGHNESS = 2, ATTRIBUTE_ENDURANCE = 3;

void clear_climb(unitst &u) { u.climb_counter = 0; }

// Stopped by the unit's own state: the job waits for the next worker.
void cancel_job_for(unitst &u, int16_t kind)
{
    if (u.current_job) cancel_job_with_reason(u, kind, false);
}

constexpr int32_t ARMY_CONTROLLER_KIND_CAMP = 4;
constexpr size_t CAMP_FLAGS_WORD = 1;
constexpr int32_t CAMP_QUIET = 1;
constexpr int16_t NIGHT_ENDS = 506, NIGHT_FALLS = 2005;
constexpr int32_t SOUND_ADVENTURER_DROWNS = 5902;

// An adventurer's party that has pitched camp for the night sleeps there,
// job or not, until the morning where it stands.
bool sleeps_in_camp(const unitst &u)
{
    if (gamemode != GAMEMODE_ADVENTURE) return false;
    const army_controllerst *camp = u.army_controller;
    if (!camp || camp->kind != ARMY_CONTROLLER_KIND_CAMP) return false;
    // The size is tested before the word is read, so a camp with a short or missing payload counts
    // as one that sleeps.
    if (camp->payload && camp->payload->values.size() > CAMP_FLAGS_WORD &&
        (camp->payload->values[CAMP_FLAGS_WORD] & CAMP_QUIET))
        return false;
    int16_t x, y, z;
    get_unit_position(u, x, y, z);
    // An x of -30000 marks a unit without a place, for which no local time can be worked out.
    if (x == -30000) return false;
    // Tiles become blocks of 48, are shifted by the loaded region's offset and then grouped by 16
    // into a world column: x = 100 with region_x = 20 gives 2 + 20 = 22, and 22 / 16 = 1.
    const int32_t column = (x / 48 + world.region_x) / 16;
    const int32_t width = world.world_data ? world.world_data->width : 0;
    const int16_t now = schedule_time_of_day(column, width, season_count, season_timer);
    // The night runs across the turn of the day, so the two tests are joined by "or": 300 and 2200
    // are night, while 506 and 2005 themselves still count as day.
    return now < NIGHT_ENDS || now > NIGHT_FALLS;
}

bool is_asleep(const unitst &u)
{
    // A unit on its way to bed has the job but not yet the place, so it does not count as asleep.
    // Whether it is unconscious is not asked here; advance_unconsciousness has settled that before
    // it calls.
    const jobst *job = u.current_job;
    if (job && (job->job_type == JOB_SLEEP || job->job_type == JOB_REST) && job->pos.x == u.pos.x &&
        job->pos.y == u.pos.y && job->pos.z == u.pos.z)
        return true;
    return sleeps_in_camp(u);
}

// The unit goes down where it stands; in adventure play it leaves the marks
// of its fall.
void knock_over(unitst &u)
{
    u.remove_occupancy();
    u.knock_down();
    if (gamemode == GAMEMODE_ADVENTURE) u.leave_tracks(u.pos.x, u.pos.y, u.pos.z, true, -1);
}

// Item links (a vehicle ridden or hung on to) end once the item is no longer
// there beside the unit.
void check_item_links(unitst &u)
{
    if (!(u.flags3 & (FLAGS3_ITEM_LINK_A | FLAGS3_ITEM_LINK_B)) || is_adventurer_form(u)) return;
    const itemst *item =
        u.vehicle_item_id == -1 ? nullptr : find_item_by_id(world.items.all_items, u.vehicle_item_id);
    const bool lost = !item || (item->flags & ITEM_GONE_FLAGS) || item->pos.x == -30000 ||
                      item->pos.x != u.pos.x || item->pos.y != u.pos.y || item->pos.z != u.pos.z;
    if (!lost) {
        // A rider lets go of a cart that stands still unless pushing it is
        // its work.
        if (!(u.flags3 & FLAGS3_ITEM_LINK_B) || (u.current_job && u.current_job->job_type == JOB_PUSH_TRACK_VEHICLE))
            return;
        const int32_t vehicle_id = item->get_vehicle_id();
        const vehiclest *v = vehicle_id == -1 ? nullptr : find_entity_by_id(world.vehicles, vehicle_id);
        // All three speeds must be zero, and only link B is let go; link A lasts for as long as
        // the item stays on the unit's tile.
        if (v && v->speed_x == 0 && v->speed_y == 0 && v->speed_z == 0) u.release_item_link_b();
        return;
    }
    // Both links hang on the one vehicle item id, so its loss ends whichever of them is set.
    if (u.flags3 & FLAGS3_ITEM_LINK_A) u.release_item_link_a();
    if (u.flags3 & FLAGS3_ITEM_LINK_B) u.release_item_link_b();
}

// A climber lets go when it is knocked out or can no longer reach what it
// holds; the fall that follows is the hazard pass's. True when that pass
// took the unit.
bool check_holds(unitst &u)
{
    const map_posst here{u.pos.x, u.pos.y, u.pos.z};
    if (u.climb_hold.pos.x != -30000) {
        const map_posst hold{u.climb_hold.pos.x, u.climb_hold.pos.y, u.climb_hold.pos.z};
        if (u.unconscious != 0 || !is_step_possible(world, here, hold)) {
            // The hold, the held item and the climb counter are cleared before the hazard pass
            // runs, so that it finds a unit that no longer holds on to anything.
            clear_unit_hold(u);
            release_unit_held_item(u);
            clear_climb(u);
            if (u.check_tile_hazards()) return true;
        }
    }
    if (u.climb_hold.item_id != -1) {
        // The item is looked up by its id each tick, since it can be moved or destroyed while the
        // unit hangs on to it.
        const itemst *item = find_item_by_id(world.items.all_items, u.climb_hold.item_id);
        const bool lost = u.unconscious != 0 || !item || item->pos.x == -30000 ||
                          !is_step_possible(world, here, map_posst{item->pos.x, item->pos.y, item->pos.z});
        if (lost) {
            release_unit_held_item(u);
            clear_climb(u);
            if (u.check_tile_hazards()) return true;
        }
    }
    return false;
}

void check_falling_over(unitst &u)
{
    if (!(u.unconscious > 0 || !u.can_stand_up())) return;
    // Units linked to an item, riding, in flight or caged are not toppled. Skipping those already
    // prone keeps the message from coming again while the unit lies there.
    if (u.flags3 & (FLAGS3_ITEM_LINK_A | FLAGS3_ITEM_LINK_B)) return;
    if (u.flags1 & (UNIT_FLAGS1_RIDING | UNIT_FLAGS1_PRONE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED)) return;
    knock_over(u);
    status_message(u, ANN_FALL_OVER, 6, " fall", " falls", " over.");
}

void advance_webbing(unitst &u)
{
    const int32_t s = u.size;
    // Webbing has two stages: from 10 up the unit is held fast, from 1 to 9 it is only hampered.
    // Size sets the pace: at size 60000 the first stage loses 60000 / 4000 + 1 = 16 a tick and the
    // second 61. An unconscious unit makes no headway in either, and full paralysis stops the
    // first.
    if (u.webbed >= 10) {
        bool held = u.unconscious > 0 || u.paralysis >= 100;
        if (!held) {
            const int32_t left = u.webbed - s / 4000 - 1;
            if (left < 10) {
                // The value is set to 9 whatever the struggle left, so the second stage is not
                // skipped: 20 - 16 = 4 still becomes 9, and the message of full freedom comes on a
                // later tick.
                u.webbed = 9;
                u.ensure_regain_footing(3);
                status_message(u, ANN_FREE_FROM_WEB, 7, " are", " is", " partially free of the web.");
            } else {
                u.webbed = int16_t(left);
                held = true;
            }
        }
        if (held) {
            // A resting patient keeps its job even in a web; other work is given up.
            if (u.current_job && u.current_job->job_type != JOB_REST) {
                cancel_job_for(u, JOB_CANCEL_WEBBED);
                u.ensure_regain_footing(3);
            }
            u.cancel_all_actions();
            clear_climb(u);
        }
    } else if (u.webbed > 0 && u.unconscious <= 0) {
        const int32_t left = u.webbed - s / 1000 - 1;
        if (left <= 0) {
            u.webbed = 0;
            status_message(u, ANN_FREE_FROM_WEB, 7, " are", " is", " completely free of the web.");
        } else {
            u.webbed = int16_t(left);
        }
    }
}

void paralysis_message(unitst &u, int16_t type, const char *second_person_verb, const char *verb, const char *rest)
{
    status_message(u, type, 3, second_person_verb, verb, rest, 1);
}

// A paralysis that eases from full gives the unit back its limbs.
void overcome_full_paralysis(unitst &u)
{
    paralysis_message(u, ANN_OVERCOME_PARALYSIS, " have", " has", " partially overcome the paralysis.");
    // The same two bits are cleared when paralysis becomes full, so they are reset on either
    // crossing of 100.
    u.flags2 &= ~FLAGS2_BODY_CURRENT;
    u.ensure_regain_footing(3);
}

// Compares the paralysis of the tick's start with the one the wounds have just produced, and
// speaks only when certain bounds are crossed. From 30 to 60 the unit is reported partially
// paralyzed, from 120 to 30 it has partially overcome it, and from 60 to 30 nothing is said.
void advance_paralysis(unitst &u, int32_t old)
{
    // An immune unit is set to zero without a message, even if it was paralyzed before.
    if (u.is_paralyze_immune()) {
        u.paralysis = 0;
        return;
    }
    const int32_t p = u.paralysis;
    if (p >= 100) {
        if (old < 100) {
            paralysis_message(u, ANN_PARALYZED, " are", " is", " completely paralyzed!");
            u.flags2 &= ~FLAGS2_BODY_CURRENT;
        }
    } else if (p >= 50) {
        if (old < 50)
            paralysis_message(u, ANN_OVERCOME_PARALYSIS, " are", " is", " partially paralyzed!");
        else if (old >= 100)
            overcome_full_paralysis(u);
    } else if (p >= 20) {
        if (old <= 19)
            paralysis_message(u, ANN_PARALYZED, " are", " is", " feeling sluggish!");
        else if (old >= 100)
            overcome_full_paralysis(u);
    } else if (p >= 1) {
        if (old == 0)
            paralysis_message(u, ANN_PARALYZED, " feel", " looks", " numb!");
        else if (old >= 100)
            overcome_full_paralysis(u);
    } else if (old > 0) {
        paralysis_message(u, ANN_OVERCOME_PARALYSIS, " have", " has", " fully overcome the paralysis.");
    }
    // Unlike the messages, this runs on each tick of full paralysis, so a job or action taken up
    // in the meantime is stopped again.
    if (p >= 100) {
        cancel_job_for(u, JOB_CANCEL_PARALYZED);
        u.ensure_regain_footing(3);
        u.cancel_all_actions();
        clear_climb(u);
    }
}

void report_vomit_landing(unitst &u, const char *text, bool rest_of_it)
{
    std::string line = text;
    // Cuts the first three letters, so the text must begin with "The": "The vomit falls away"
    // becomes "The rest of the vomit falls away".
    if (rest_of_it) line = "The rest of the" + line.substr(3);
    report_unit_message(u, ANN_VOMIT, line, 2, 0, u.pos.x, u.pos.y, u.pos.z);
}

bool is_water_tiletype(uint16_t t)
{
    return t == 2 || t == 3 || t == 89 || t == 90 || (t >= 361 && t <= 376) || (t >= 465 && t <= 472);
}

// Works out what the vomit meets in the air, reports it, then lets what is left land on the tile
// and empties the stomach. The flows in the air are judged first because some of them catch
// everything, and then nothing reaches the ground.
void vomit(unitst &u)
{
    const int16_t x = u.pos.x, y = u.pos.y, z = u.pos.z;
    int32_t place = -1;
    bool stopped = false, web_last = false;
    int16_t flow_mat_type = -1;
    int32_t flow_mat_index = -1;
    if (const map_blockst *b = world.get_map_block(x, y, z)) {
        // The walk goes from the back, and each match overwrites the place, so the flow with the
        // lowest index names the message. The stop is different: once any catching flow has set
        // it, it stays set. A web (8) with flames (7) behind it in the list is reported as the
        // web, yet nothing lands.
        for (size_t i = b->flows.size(); i-- > 0;) {
            const flowst *f = b->flows[i];
            // A flow already spent on its tile no longer catches anything.
            if (!f || f->x != x || f->y != y || f->z != z || (f->flags & FLOW_MARKED)) continue;
            const int16_t k = f->type;
            if (k == 4 || k == 6 || k == 7 || k == 8 || k == 9 || k == 11 || k == 12) {
                place = k;
                // A web holds back only part of the vomit, so the landing is worded as "the rest";
                // a later match of another kind takes that wording away again.
                web_last = k == 8;
                if (k == 9) flow_mat_type = f->mat_type, flow_mat_index = f->mat_index;
            }
            if (k == 4 || k == 6 || k == 7 || k == 9 || k == 11) stopped = true;
        }
    }
    std::string text = unit_sentence_start(u, " vomit", " vomits");
    switch (place) {
    case 4: text += " into the lava mist"; break;
    case 6: text += " into the dragonfire"; break;
    case 7: text += " into the flames"; break;
    case 8: text += " and bits of it get stuck in the web"; break;
    case 9: {
        std::string word;
        get_material_class_word(world, word, flow_mat_type, flow_mat_index, 0, false, -1);
        text += " into the " + word;
        break;
    }
    case 11: text += " into the ocean wave"; break;
    case 12: text += " into the sea foam"; break;
    default: break;
    }
    text += ".";
    report_unit_message(u, ANN_VOMIT, text, 2, -1, x, y, z);
    if (!stopped) {
        const uint16_t t = world.get_tiletype(x, y, z);
        const int32_t water = world.get_water_level(x, y, z);
        const bool magma_sea = (get_tile_designation(world, x, y, z) & (1u << 15)) != 0;
        // The order matters: magma is tested before water, and water before the two tile types
        // that swallow the vomit. Only what passes all of these leaves a spatter.
        if (t == 260 || world.get_magma_level(x, y, z) > 0) {
            report_vomit_landing(u, magma_sea ? "The vomit burns away in the magma." : "The vomit burns away in the lava.",
                                 web_last);
        } else if (is_water_tiletype(t) || water > 1) {
            report_vomit_landing(u, "The vomit disappears into the water.", web_last);
        } else if (t == 35) {
            report_vomit_landing(u, "The vomit falls away into the chasm.", web_last);
        } else if (t == 42) {
            report_vomit_landing(u, "The vomit falls away into the underworld.", web_last);
        } else {
            // A water level of exactly 1 is too shallow to carry the vomit off, so it gets its own
            // message and the spatter is still laid.
            if (water == 1) report_vomit_landing(u, "The vomit splatters into the shallow puddle of water.", web_last);
            add_spatter(world, x, y, z, MAT_VOMIT, -1, 1, 100, true);
        }
    }
    // An unconscious unit also soils its own body, by a random amount from 1 to 100.
    if (u.unconscious > 0)
        u.add_body_contaminant(MAT_VOMIT, -1, 1, world.get_tile_temperature(x, y, z), fast_random_below(100) + 1, -1,
                               1, -1);
    u.stomach_content = 0;
    u.stomach_food = 0;
    // advance_needs counts this wait down. Until it reaches zero, a unit with an empty stomach
    // only retches.
    u.vomit_timeout = gamemode == GAMEMODE_ADVENTURE ? 7200 : 50;
}

void advance_nausea(unitst &u)
{
    if (u.nausea > 0 && !can_be_nauseous(u)) u.nausea = 0;
    // A sick unit acts on about one tick in thirty, and never in a cage.
    if (u.nausea <= 0 || fast_random_below(30) != 0 || (u.flags1 & UNIT_FLAGS1_CAGED)) return;
    if (u.vomit_timeout == 0 || u.stomach_content > 0 || u.stomach_food > 0)
        vomit(u);
    else
        status_message(u, ANN_VOMIT, 2, " retch", " retches", ".");
}

// True when the unit died for want of air.
bool advance_breath(unitst &u)
{
    // Two counters work together: winded rises by 20 with each gasp and falls again in good air,
    // while breathless_ticks counts how long winded has stayed above zero and decides on death.
    if (!u.needs_to_breathe()) {
        u.winded = 0;
        return false;
    }
    const int32_t state = u.get_breathing_state();
    // State 0 always costs breath, state 1 on about one tick in thirty, and any other state lets
    // the unit recover.
    const bool gasping = state == 0 || (state == 1 && fast_random_below(30) == 0);
    if (gasping) u.winded = int16_t(u.winded + 20);
    if (u.winded <= 0) {
        // The count starts afresh only once winded is back at zero, so a short gulp of air does
        // not undo a long spell without it.
        u.breathless_ticks = 0;
        return false;
    }
    // The cap of 50 bounds recovery: at 1 to 10 a tick, a unit in good air needs between 5 and 50
    // ticks to get its breath back.
    u.winded = std::min<int16_t>(u.winded, 50);
    if (!gasping) u.winded = int16_t(std::max(0, u.winded - (fast_random_below(10) + 1)));
    ++u.breathless_ticks;
    u.gain_physical_attribute_exp(ATTRIBUTE_TOUGHNESS, 10);
    u.gain_physical_attribute_exp(ATTRIBUTE_ENDURANCE, 10);
    // With both attributes at 1000 the limit is 2000 / 4 + 200 = 700 ticks. It is read after the
    // training above, so the struggle itself can push it up a little.
    const int32_t limit =
        (u.get_physical_attribute(ATTRIBUTE_ENDURANCE) + u.get_physical_attribute(ATTRIBUTE_TOUGHNESS)) / 4 + 200;
    if (u.breathless_ticks < limit) return false;
    const bool submerged = (u.flags1 & FLAGS1_SUBMERGED) != 0;
    if (submerged && is_adventurer_form(u) && !(u.flags1 & UNIT_FLAGS1_PROJECTILE))
        dispatchSoundEvent(SOUND_ADVENTURER_DROWNS);
    return kill_unit_in_tick(u, submerged ? DEATH_CAUSE_DROWNING : DEATH_CAUSE_SUFFOCATION);
}

void advance_stun(unitst &u)
{
    if (!u.can_be_stunned()) {
        u.stunned = 0;
        // A unit that cannot be stunned cannot be knocked out either, so both counters are
        // cleared.
        u.unconscious = 0;
        return;
    }
    // The stun waits while the unit is unconscious. The fresh stun that advance_unconsciousness
    // sets on waking starts to run down on that same tick.
    if (u.unconscious > 0 || u.stunned <= 0) return;
    if (--u.stunned == 0) status_message(u, ANN_NOT_STUNNED, 3, " are", " is", " no longer stunned.", 1);
}

// Knocked out cold: what passing out from exhaustion and giving in to pain share.
void knock_out(unitst &u)
{
    // The stun is dropped because waking sets a new one.
    u.stunned = 0;
    // Callers come here only with a count of 0 or below. From 0 the unit is out for 50 to 399
    // ticks; one that has come round before (-1) ends up between 149 and 698.
    u.unconscious =
        int16_t(u.unconscious + (u.unconscious == -1 ? fast_random_below(550) + 150 : fast_random_below(350) + 50));
    // The job is not touched here. advance_unconsciousness has already run on this tick and
    // cancels it on the next.
    u.cancel_all_actions();
    clear_climb(u);
}

void advance_exhaustion(unitst &u, const status_tick_statest &state)
{
    if (!u.tires_from_exertion()) {
        u.exhaustion = 0;
        return;
    }
    if (u.exhaustion > 0) {
        // Exertion burns fat only in a unit that can go hungry, which is why the exemptions must
        // be settled before this step.
        if (!state.exempt_hunger && u.stored_fat > 0) --u.stored_fat;
        u.gain_physical_attribute_exp(ATTRIBUTE_ENDURANCE, 1);
        // With the attribute at 1000 the draw is 0 to 1399, so exhaustion falls by 0 to 6 a tick.
        const int32_t drop = fast_random_below(u.get_physical_attribute(ATTRIBUTE_ENDURANCE) + 400) / 200;
        u.exhaustion = std::max(0, u.exhaustion - drop);
    }
    if (u.unconscious > 0) return;
    if (u.exhaustion >= 6000 && u.can_be_stunned()) {
        // While the counter set below still runs, the unit neither passes out again nor goes on to
        // the milder collapse.
        if (u.get_status_counter(STATUS_PASSED_OUT) || u.keeps_composure(1000, false)) return;
        status_message(u, ANN_EXHAUSTION, 6, " pass", " passes", " out from exhaustion.");
        knock_out(u);
        u.set_status_counter(STATUS_PASSED_OUT, 800);
        return;
    }
    // This is also reached at 6000 and above by a unit that cannot be stunned: it falls to the
    // ground but stays conscious.
    if (u.exhaustion >= 4000 && !(u.flags1 & UNIT_FLAGS1_PRONE) && !u.keeps_composure(1000, false)) {
        status_message(u, ANN_EXHAUSTION, 6, " collapse and fall", " collapses and falls",
                       " to the ground from over-exertion.");
        knock_over(u);
    }
}

void advance_pain(unitst &u)
{
    u.pain = std::clamp(u.pain, 0, 200);
    // advance_wounds builds the pain anew from the wounds, so zeroing it here does not heal
    // anything. It also keeps a unit that has just passed out from exhaustion from being knocked
    // out a second time by pain.
    if (!u.feels_pain() || u.unconscious > 0) u.pain = 0;
    if (u.pain < 100 || u.unconscious > 0 || !u.can_be_stunned()) return;
    // The test grows harder with the pain: 100 asks for 1000, the cap of 200 for 2000.
    if (u.keeps_composure(u.pain * 10, false)) return;
    status_message(u, ANN_PAIN_KO, 6, " give", " gives", " in to pain.");
    knock_out(u);
    u.flags1 &= ~FLAGS1_FIGHT_BITS;
}

// A creature at peace now and then makes one of its sounds; each sound
// waits out its own interval.
void make_peaceful_sounds(unitst &u)
{
    // The waits run down even while the unit has an opponent, so a sound may be due as soon as the
    // fight is over.
    for (int32_t &c : u.sound_countdowns)
        if (c > 0) --c;
    if (u.opponent || !u.has_caste_flag(CASTE_RAW_FLAG_HAS_SOUND_PEACEFUL_INTERMITTENT)) return;
    if (u.sound_countdowns.empty()) init_sound_countdowns(u);
    const caste_rawst *caste = world.raws.creatures.get_caste(u.race, u.caste);
    if (!caste) return;
    const std::vector<int32_t> &sounds = caste->sound_index_by_type[SOUND_KIND_PEACEFUL_INTERMITTENT];
    if (sounds.empty()) return;
    const int32_t sound = sounds[size_t(fast_random_below(int32_t(sounds.size())))];
    // Just one sound is drawn each tick. If it is still waiting, or its index does not fit the
    // list of waits, the unit stays silent and no other is tried.
    if (sound < 0 || size_t(sound) >= u.sound_countdowns.size() || u.sound_countdowns[size_t(sound)] != 0) return;
    emit_creature_sound(u, *caste->sounds[size_t(sound)], u.pos.x, u.pos.y, u.pos.z);
    const int32_t interval = std::max(caste->sounds[size_t(sound)]->interval, 0);
    // The next wait lies between half and one and a half times the interval: 100 gives 50 to 150.
    // An interval of 0 gives no wait at all.
    u.sound_countdowns[size_t(sound)] = fast_random_below(interval + 1) + interval / 2;
}

// The unit's time has come: its year is past, or this is the year and the
// tick has come. In adventure play only the first sub-tick counts.
bool reaches_old_age(const unitst &u)
{
    // A negative year means that no end is set for the unit.
    if (u.old_year < 0 || (gamemode == GAMEMODE_ADVENTURE && adventure_sub_tick != 0)) return false;
    if (year < u.old_year || (year == u.old_year && season_count < u.old_time)) return false;
    return u.is_subject_to_aging();
}

// A breakdown that has run its course ends with a report and a cool-down.
void end_breakdown(unitst &u)
{
    // One timer serves two purposes: with a mood set it measures the breakdown, with -1 the
    // cool-down after it.
    if (u.soldier_mood_timer <= 0) return;
    // When the cool-down runs out the mood is already -1, so the function leaves without a report
    // and the timer rests at zero.
    if (--u.soldier_mood_timer > 0 || u.soldier_mood == -1) return;
    static const char *const endings[] = {" has left the martial trance.", " is no longer enraged.",
                                          " has calmed down.", " has climbed out of depression."};
    std::string text;
    u.get_name_with_training(text, false);
    // The mood is the index into the four endings, so the range here and the order of the table
    // must change together.
    if (u.soldier_mood >= 0 && u.soldier_mood <= 3) {
        text += endings[u.soldier_mood];
    } else {
        text += " is aware of ";
        text += u.sex == 1 ? "his" : u.sex == 0 ? "her" : "its";
        text += " surroundings again.";
    }
    report_unit_message(u, ANN_LOSE_EMOTION, text, 7, 1, u.pos.x, u.pos.y, u.pos.z);
    u.soldier_mood_timer = int16_t(fast_random_below(3000) + 3000);
    u.soldier_mood = -1;
}

}  // namespace status_tick_parts

// Each wait loses one per tick and stops at zero, which means ready. Empty inventory slots and
// items without grants are passed over.
void count_down_interaction_cooldowns(unitst &u)
{
    // The powers' waits (one per learned power) and the caste interactions'
    // waits (one per interaction index).
    for (std::vector<int32_t> *waits : {&u.caste_interactions.values, &u.caste_interactions.innate_waits})
        for (int32_t &wait : *waits)
            if (wait > 0) --wait;
    // And those of the interactions its items lend it, or a grant used once
    // would stay locked for good.
    for (unit_inventory_itemst *entry : u.inventory)
        if (auto *grants = entry && entry->item ? entry->item->get_interaction_grants() : nullptr)
            for (itemst::interaction_grantst &grant : *grants)
                if (grant.wait > 0) --grant.wait;
}

void refresh_seen_reanimated(unitst &seen, const unitst &observer)
{
    // status_tick takes one off this count each tick, so the body stays watched for up to 100
    // ticks after it was last seen. An undead observer does not renew it.
    if (!observer.undead_info && seen.undead_info) seen.undead_info->watch_counter = 100;
}

// Counts a knock-out down to waking. The zero is replaced by -1 at once, which later steps treat
// as awake but knock_out uses to tell a unit that has been out before.
void advance_unconsciousness(unitst &u)
{
    using namespace status_tick_parts;
    if (u.unconscious == 0) return;
    if (!u.can_be_stunned()) u.unconscious = 0;
    if (u.unconscious <= 0) return;
    const bool asleep = is_asleep(u);
    // A sleeper knocked out for longer still counts down, but stops at 2. Only its job, or the end
    // of the camp's night, lets it go further, so the waking message below is not for a unit still
    // asleep.
    if (asleep && u.unconscious <= 2) return;
    --u.unconscious;
    if (u.unconscious == 0) {
        u.unconscious = -1;
        u.stunned = int16_t(fast_random_below(50) + 50);
        u.ensure_regain_footing(3);
        status_message(u, ANN_REGAIN_CONSCIOUSNESS, 7, " regain", " regains", " consciousness.");
    } else if (!asleep) {
        // A unit that is out cold gives up its work; a sleeper keeps its job, because that job is
        // its sleep.
        cancel_job_for(u, JOB_CANCEL_UNCONSCIOUS);
        u.ensure_regain_footing(3);
    }
}

bool can_be_nauseous(const unitst &u)
{
    if (u.undead_info || (u.flags3 & UNIT_FLAGS3_GHOST) || u.has_special_state_bit10()) return false;
    return !u.has_caste_flag(CASTE_RAW_FLAG_NONAUSEA);
}

void give_thought(unitst &u, int32_t kind, int32_t subject, int32_t strength)
{
    thought_circumstancest thought;
    thought.kind = kind;
    thought.subject = subject;
    thought.strength = strength;
    u.add_emotion(thought);
}

void status_message(unitst &u, int16_t type, int16_t color, const char *second_person_verb, const char *verb,
                    const std::string &rest, int32_t bright)
{
    report_unit_message(u, type, unit_sentence_start(u, second_person_verb, verb) + rest, color, bright, u.pos.x,
                        u.pos.y, u.pos.z);
}

// Runs all the steps for this unit. A true result means that the unit died or was taken away, and
// the caller must not carry on as if it were still there. An inactive unit is passed over with
// false.
bool unitst::status_tick()
{
    using namespace status_tick_parts;
    if (flags1 & UNIT_FLAGS1_INACTIVE) return false;
    // Taken before the effects are rebuilt, so that turn_undead_like can compare and act only on a
    // change made during this tick.
    const bool was_undead_like = is_undead_like(*this);

    if (undead_info && undead_info->watch_counter > 0) --undead_info->watch_counter;
    // A ghost grows restless again in the keepstead, a year at most; in
    // adventure mode only the disturbance of the dead wakes it.
    if (ghost_info && gamemode == GAMEMODE_KEEPSTEAD && ghost_info->rest_timer < GHOST_REST_FULL) ++ghost_info->rest_timer;
    if (path_retry_delay > 0) --path_retry_delay;
    tick_unreachable_units();
    announce_arrival(*this);
    update_body_capability_flags();
    if (flags4 & FLAGS4_CARRIED_ITEM_REACTIONS) feel_perched_creatures();
    // Must come before advance_unconsciousness, which would otherwise count a sleeper down before
    // its job has raised it to 2 again.
    advance_sleep_job(*this);
    give_injury_thought(*this);
    secrete(*this);
    feel_weather();
    update_body_contaminants();
    // The body drifts toward the heat of the tile it is on (or of the item
    // that holds it).
    {
        int16_t x, y, z;
        get_unit_position(*this, x, y, z);
        if (x != -30000) update_body_temperature(world.get_tile_temperature(x, y, z), true, 1);
    }

    // Lives for this one tick: advance_wounds and settle_need_exemptions write to it, and later
    // steps read it.
    status_tick_statest state;
    advance_wounds(*this, state);
    // The effect state is only a cache of the wounds' effect blocks; a body
    // they make another creature's turns into it here.
    rebuild_effect_state(*this, true, false);
    turn_undead_like(*this, was_undead_like);
    advance_leaking_layers(*this);
    if (apply_bleeding(*this, state)) return true;

    // A unit without a body plan has no grip to lose (and no hands to count).
    if (body) drop_unholdable_items();
    // Links and holds are checked before falling, because check_falling_over passes over linked
    // units. One that has just lost its cart can thus fall on the same tick.
    check_item_links(*this);
    if (check_holds(*this)) return true;
    check_falling_over(*this);

    // These limits follow advance_wounds, which has just summed up the wounds without asking
    // whether the unit can feel them.
    if (!can_get_dizzy()) dizziness = 0;
    if (!can_get_fevers()) fever = 0;
    advance_unconsciousness(*this);
    advance_webbing(*this);
    advance_paralysis(*this, state.old_paralysis);
    advance_nausea(*this);
    if (advance_breath(*this)) return true;
    advance_stun(*this);
    count_down_interaction_cooldowns(*this);

    // Both exhaustion and the needs read the exemptions, so they are settled after the wounds and
    // before either of them.
    settle_need_exemptions(*this, state);
    advance_exhaustion(*this, state);
    advance_pain(*this);
    if (advance_needs(*this, state)) return true;
    if (advance_periodic_upkeep(*this)) return true;
    // From here the tick ends with whatever the killing returns, so the steps below do not run for
    // a unit that has reached its time.
    if (reaches_old_age(*this)) return kill_unit_in_tick(*this, DEATH_CAUSE_OLD_AGE);
    if (advance_daily_body(*this, state)) return true;
    celebrate_birthday(*this);
    // The body grows with its age, a few times a day.
    if (season_count % 10 == 0 && precise_phase % 144 == 0 && unit_day_phase(*this) % 1200 < 10)
        update_body_size(get_age_in_days(), false);
    end_breakdown(*this);
    advance_pregnancy(*this);
    make_peaceful_sounds(*this);
    return false;
}
