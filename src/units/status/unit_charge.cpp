// A charging unit running into another: the defender may be taken by
// surprise, jump aside, or the two collide and one or both are knocked over,
// driven back, tangled together or bounced apart. The same charge at a
// defender on a lower level is a leap.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/d_init.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "keepstead/announcement.h"
#include "units/actions/conflict.h"
#include "units/actions/situation_scan.h"
#include "units/actions/unit_links.h"
#include "units/status/unit_charge.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_records.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/world.h"

namespace unit_charge_parts {

constexpr int16_t ANN_START_CHARGE = 8, ANN_SURPRISE_CHARGE = 9, ANN_JUMP_DODGE = 11, ANN_COLLISION = 16;
constexpr int16_t ANN_DEFENDER_TUMBLES = 17, ANN_DEFENDER_KNOCKED_OVER = 18, ANN_ATTACKER_TUMBLES = 19;
constexpr int16_t ANN_ATTACKER_BOUNCE = 20, ANN_TANGLE_TOGETHER = 21, ANN_TANGLE_TUMBLE = 22;
constexpr int16_t SKILL_AWARENESS = 87, SKILL_MELEE = 97, SKILL_WRESTLE = 99;
// These two bits are cleared from a defender who jumps clear and from each unit that goes through
// stunning_fall.
constexpr uint32_t FLAGS1_FIGHT_BITS = (1u << 0) | (1u << 14);
constexpr int32_t CASTE_FLAG_IMMOBILE = 49;

// The contested rolls of a charge go through here with the same fixed arguments, differing in the
// unit and the kind alone, so two results can be compared directly.
int32_t roll(unitst &u, int16_t kind)
{
    return u.compute_skill_roll(kind, 11, 15, 50, 0, nullptr, nullptr, 3, -1, -1);
}

// Each term is divided as a whole number before the sum, so small remainders vanish: skills of 5
// and 5 give 2 + 2, not 5. Skills of 4 and 6, an attribute of 1500 and a size of 7000 make 2 + 3 +
// 15 + 70 = 90. A negative attribute counts as zero.
int32_t charge_strength(const unitst &u)
{
    return u.get_effective_skill(SKILL_WRESTLE) / 2 + u.get_effective_skill(SKILL_MELEE) / 2 +
           std::max(0, u.get_physical_attribute(0)) / 100 + u.size / 100;
}

// Whether the defender means to get out of the way (2) or stand (1).
int32_t defender_intent(const unitst &defender, int32_t a, int32_t d)
{
    // The player's own setting decides for the adventurer. A mode other than 0 or 1 falls through
    // to the weighing of strengths below, as for other units.
    if (gamemode == GAMEMODE_ADVENTURE && &defender == world.adventurer) {
        if (dung_chargedefendmode == 0) return 2;
        if (dung_chargedefendmode == 1) return 1;
    }
    // The weaker the defender, the likelier it gets out of the way. Against a strength of 90, a
    // defender of 40 (below 45) moves four times in five and one of 50 (below 60) two times in
    // three. One of 60 stands two times in three, and one of 200, more than twice as strong, nine
    // times in ten.
    if (d < a / 2) return random_below(5) == 0 ? 1 : 2;
    if (d < 2 * a / 3) return random_below(3) == 0 ? 1 : 2;
    return random_below(a < d / 2 ? 10 : 3) == 0 ? 2 : 1;
}

std::string name_of(const unitst &u, bool capital)
{
    std::string text;
    u.get_name_for_text(text, true, capital, true);
    return text;
}

const char *verb(const unitst &u, const char *second_person, const char *third_person)
{
    return is_adventurer_form(u) ? second_person : third_person;
}

// Every report of a charge concerns both units and carries the sparring mark
// of a sparring charge.
struct charge_partiesst {
    // These are references, so the pair must not outlive the two units; resolve_charge keeps it
    // for the length of one charge.
    unitst &attacker, &defender;
    bool sparring;
};

void report(const charge_partiesst &both, int16_t type, const std::string &text, int16_t x, int16_t y, int16_t z,
            int32_t focus = 7)
{
    // A type the player has switched off is dropped before a request is built. The charge itself
    // goes on regardless, so no state change may depend on a report.
    if (!is_announcement_shown(d_init.announcement_flags, type)) return;
    announcement_requestst request;
    request.type = type;
    request.color = 6;
    request.bright = 1;
    request.pos = {x, y, z};
    request.display_time = 2000;
    request.unit_a = &both.attacker;
    request.unit_d = &both.defender;
    if (both.sparring) request.flags |= 1u;
    request.combat_focus = focus;
    add_announcement(world.reports, text, request);
}


// Tile types nobody jumps aside onto or tumbles into.
constexpr uint16_t NO_LANDING_TILES[] = {65, 322, 323, 356, 432, 490};

bool tile_takes_a_unit(int16_t x, int16_t y, int16_t z)
{
    // The bounds and the map block are tested first, so the later lookups are made only for a tile
    // that exists.
    if (x < 0 || y < 0 || !world.get_map_block(x, y, z)) return false;
    if (!tile_is_open_for_move(world, x, y, z)) return false;
    const uint16_t type = world.get_tiletype(x, y, z);
    for (uint16_t t : NO_LANDING_TILES)
        if (type == t) return false;
    return !(world.get_occupancy(x, y, z) & (OCC_UNIT | OCC_BUILDING));
}

// Callers add the regain-footing action after this, since that action sits in the same list that
// is cancelled here.
void stop(unitst &u)
{
    u.cancel_all_actions();
    u.clear_path();
    reset_unit_run(u);
}

void fall(unitst &u)
{
    u.remove_occupancy();
    u.knock_down();
}

// A fall that may leave the unit stunned.
void stunning_fall(unitst &u)
{
    // Half the time 20 to 39 is added to whatever stun is left, so a unit at 10 ends between 30
    // and 49. An unconscious unit gets none. The knocking down is left to the caller through fall,
    // and a bounce uses this step without one.
    if (u.unconscious <= 0 && random_below(2) == 0) u.stunned = int16_t(u.stunned + 20 + random_below(20));
    u.flags1 &= ~FLAGS1_FIGHT_BITS;
}

// What a running start adds against a dodge: the closing speed along the
// charge, once it is past 1000 fine units a tick.
int32_t speed_bonus(unitst &attacker, unitst &defender)
{
    if (attacker.momentum <= 0) return 0;
    int32_t ax, ay, az, bx, by, bz;
    attacker.get_velocity(ax, ay, az);
    defender.get_velocity(bx, by, bz);
    const int64_t mx = int64_t(ax) - bx, my = int64_t(ay) - by, mz = int64_t(az) - bz;
    // The sign of this product tells whether the two are drawing nearer; the bonus itself is taken
    // from the full length of their relative velocity. The differences are widened to 64 bits so
    // that the products do not overflow.
    const int64_t along = mx * (defender.pos.x - attacker.pos.x) + my * (defender.pos.y - attacker.pos.y) +
                          mz * (defender.pos.z - attacker.pos.z);
    const int64_t squared = mx * mx + my * my + mz * mz;
    if (along < 0 || squared <= 999999) return 0;
    const int64_t length = int64_t(std::sqrt(double(squared)));
    // A relative speed of 3000 gives (3000 - 1000) / 40 = 50. From 1000 to 1039 the division gives
    // 0, which is raised to 1.
    return int32_t(std::max<int64_t>(1, (length - 1000) / 40));
}

// Lying prone is not itself a bar here, as resolve_charge lets a prone defender roll or scramble
// away. A unit still regaining its footing is barred, so one just knocked over by a charge cannot
// dodge the next until that action is gone.
bool can_dodge(unitst &d)
{
    const caste_rawst *caste = world.raws.creatures.get_caste(d.race, d.caste);
    if (caste && caste->caste_flags.is_set(CASTE_FLAG_IMMOBILE)) return false;
    if (d.counters_over_limits() || d.retract_index != -1) return false;
    for (const unit_actionst *a : d.actions)
        if (a->kind == UNIT_ACTION_REGAIN_FOOTING) return false;
    if (d.soldier_mood == 1 || d.soldier_mood == 2 || d.mood == 7 || d.undead_info || !d.holds.empty()) return false;
    // Someone holding on to what it carries holds the unit in place too.
    for (const unit_inventory_itemst *entry : d.inventory)
        if (entry && entry->item && d.is_item_held_by_other(*entry->item)) return false;
    return true;
}

}  // namespace unit_charge_parts

// Gives 3 when the attacker is on the player's side, 4 when the defender is, and 7 when neither
// is. The attacker is asked first, so a charge between two of the player's own units gives 3.
int32_t charge_report_focus(const unitst &attacker, const unitst &defender)
{
    const unitst *adventurer = gamemode == GAMEMODE_ADVENTURE ? world.adventurer : nullptr;
    auto players = [&](const unitst &u) {
        return &u == adventurer || (gamemode == GAMEMODE_KEEPSTEAD && u.is_player_civ_member());
    };
    if (players(attacker)) return 3;
    if (players(defender)) return 4;
    // Else the side facing one of the adventurer's opponents is its side.
    if (adventurer) {
        if (get_conflict_level(*adventurer, defender) != -1) return 3;
        if (get_conflict_level(*adventurer, attacker) != -1) return 4;
    }
    return 7;
}

// Surprise is settled first, then the dodge, then the collision. A successful dodge returns early;
// a defender who is surprised, stands, cannot dodge or fails to goes on to the collision, where
// two fresh rolls choose the outcome. Positions change only once an outcome is known.
void unitst::resolve_charge(unitst &defender, int32_t move_flags)
{
    using namespace unit_charge_parts;
    unitst &attacker = *this;
    const int32_t a = charge_strength(attacker), d = charge_strength(defender);
    int32_t intent = defender_intent(defender, a, d);

    // How well the defender sees the charge coming.
    const int32_t seen = unit_sight_of(defender, attacker);
    const int32_t rd = roll(defender, 11), ra = roll(attacker, 12);
    // With a roll of 40 and a sight result of 2, the defender has 90 and is surprised by a 95 but
    // not by a 90. Surprise sets the intent to 0, which skips the dodge and changes the kind of
    // roll used in the collision.
    const bool surprised = rd + (seen == 1 ? 10 : seen == 2 ? 50 : 0) < ra;
    if (surprised) intent = 0;
    // A sparring charge teaches less than a real one.
    const bool sparring = (move_flags & 2) != 0;
    const charge_partiesst both{attacker, defender, sparring};
    // Each side learns from the other's roll, up to 30. A roll of 60 teaches 30 in a real charge
    // but 60 / 20 + 1 = 4 in sparring.
    attacker.add_skill_experience(SKILL_MELEE, std::min(sparring ? rd / 20 + 1 : rd, 30));
    defender.add_skill_experience(SKILL_AWARENESS, std::min(sparring ? ra / 20 + 1 : ra, 30));

    const bool leap = defender.pos.z < attacker.pos.z;
    std::string text = name_of(attacker, true) + (leap ? verb(attacker, " leap at ", " leaps at ")
                                                       : verb(attacker, " charge at ", " charges at "));
    text += name_of(defender, false);
    // A defender with no facing has neither side nor back, so the report then names no direction.
    const bool faces = defender.facing_x != 0 || defender.facing_y != 0;
    if (seen == 0 && faces) defender.update_body_capability_flags();
    if (seen == 1 && faces)
        text += " from the side";
    else if (seen == 0 && faces && defender.usable_stance_count != 0)
        text += " from behind";
    text += "!";
    report(both, ANN_START_CHARGE, text, attacker.pos.x, attacker.pos.y, attacker.pos.z);
    if (attacker.tires_from_exertion()) attacker.exhaustion += 40;
    if (surprised) {
        std::string possessive = is_adventurer_form(attacker) ? "your" : name_of(attacker, false) + "'s";
        report(both, ANN_SURPRISE_CHARGE,
               name_of(defender, true) + verb(defender, " are ", " looks ") + "surprised by the ferocity of " +
                   possessive + " onslaught!",
               defender.pos.x, defender.pos.y, defender.pos.z);
    }
    const int32_t hit = roll(attacker, 6);
    const int32_t bonus = speed_bonus(attacker, defender);
    // The offset and the defender's tile are saved before anyone moves: the attacker may end on
    // that tile, and the offset also gives the tile behind it. A charge from (10, 10) at (11, 10)
    // has (12, 10) behind.
    const int16_t dx = int16_t(defender.pos.x - attacker.pos.x), dy = int16_t(defender.pos.y - attacker.pos.y);
    const int16_t ox = defender.pos.x, oy = defender.pos.y, oz = defender.pos.z;

    if (intent == 2) {
        std::vector<std::pair<int16_t, int16_t>> free;
        for (int16_t i = -1; i <= 1; ++i)
            for (int16_t j = -1; j <= 1; ++j)
                if ((i || j) && tile_takes_a_unit(int16_t(ox + i), int16_t(oy + j), oz))
                    free.push_back({int16_t(ox + i), int16_t(oy + j)});
        // With nowhere to go or no means of dodging, the defender stands and takes the collision.
        if (free.empty() || !can_dodge(defender)) intent = 1;
        if (intent == 2) {
            // A defender who does not see the attacker gets a dodge of 0 without a roll. One
            // seeing it from the side keeps nine tenths: a roll of 100 becomes 90, and a speed
            // bonus of 50 leaves 40, which beats a hit of 39 but not one of 40.
            int32_t dodge = seen ? roll(defender, 0) : 0;
            if (seen == 1) dodge = dodge * 9 / 10;
            const int32_t z = std::max(0, dodge - bonus);
            defender.add_skill_experience(SKILL_WRESTLE, hit >= 84 ? 30 : hit / 4 + 10);
            attacker.add_skill_experience(SKILL_WRESTLE, std::min(z / 4 + 10, 30));
            if (hit < z) {
                const bool prone = (defender.flags1 & UNIT_FLAGS1_PRONE) != 0;
                const char *how = !prone ? verb(defender, " jump", " jumps")
                                  : random_below(2) == 0 ? verb(defender, " roll", " rolls")
                                                          : verb(defender, " scramble", " scrambles");
                report(both, ANN_JUMP_DODGE, name_of(defender, true) + how + " away!", ox, oy, oz,
                       charge_report_focus(attacker, defender));
                const auto [tx, ty] = free[random_below(uint32_t(free.size()))];
                // The defender leaves first, so that its old tile is free when the attacker runs
                // on into it.
                defender.move_to_tile(tx, ty, oz, true);
                stop(defender);
                defender.flags1 &= ~FLAGS1_FIGHT_BITS;
                defender.ensure_regain_footing(3);
                attacker.move_to_tile(ox, oy, oz, true);
                attacker.cancel_all_actions();
                attacker.clear_path();
                return;
            }
        }
    }

    report(both, ANN_COLLISION,
           name_of(attacker, true) + verb(attacker, " collide", " collides") + " with " + name_of(defender, false) +
               "!",
           ox, oy, oz);
    const int32_t t = roll(attacker, 3), u = roll(defender, surprised ? 4 : 3);
    for (unitst *w : {&attacker, &defender})
        if (w->tires_from_exertion()) w->exhaustion += 20;
    const int16_t bx = int16_t(ox + dx), by = int16_t(oy + dy);

    // The rolls split into four bands. With t at 90, a u below 60 sends the defender tumbling if
    // the tile behind can take it. Any other u below 90 knocks it over where it stands, 90 to 136
    // tangles or bounces the two, and 137 or more fells the attacker.
    if (u < 2 * t / 3 && tile_takes_a_unit(bx, by, oz)) {
        report(both, ANN_DEFENDER_TUMBLES,
               name_of(defender, true) + verb(defender, " are", " is") + " knocked over" +
                   verb(defender, " and tumble", " and tumbles") + " backward!",
               bx, by, oz);
        fall(defender);
        defender.move_to_tile(bx, by, oz, true);
        stop(defender);
        stunning_fall(defender);
        defender.ensure_regain_footing(5);
        attacker.move_to_tile(ox, oy, oz, true);
        attacker.cancel_all_actions();
        attacker.clear_path();
    } else if (u < t) {
        // The attacker keeps its tile and its current actions here; only the defender is
        // interrupted.
        report(both, ANN_DEFENDER_KNOCKED_OVER,
               name_of(defender, true) + verb(defender, " are", " is") + " knocked over!", ox, oy, oz);
        fall(defender);
        defender.cancel_all_actions();
        reset_unit_run(defender);
        stunning_fall(defender);
        defender.ensure_regain_footing(5);
    } else if (t >= 2 * u / 3) {
        // Two times in three they tangle, and half of those tumble forward if the tile behind is
        // passable; otherwise they fall over on the defender's tile. The remaining third is a
        // bounce, in which neither unit is moved.
        if (random_below(3) != 0) {
            const bool you = is_adventurer_form(attacker) || is_adventurer_form(defender);
            if (random_below(2) == 0 && tile_is_passable(world, bx, by, oz, 1, false)) {
                report(both, ANN_TANGLE_TUMBLE,
                       you ? "You tangle together and tumble forward!" : "They tangle together and tumble forward!",
                       bx, by, oz);
                for (unitst *w : {&attacker, &defender}) {
                    fall(*w);
                    w->move_to_tile(bx, by, oz, true);
                    stop(*w);
                }
            } else {
                report(both, ANN_TANGLE_TOGETHER,
                       you ? "You tangle together and fall over!" : "They tangle together and fall over!", ox, oy, oz);
                fall(attacker);
                fall(defender);
                attacker.move_to_tile(ox, oy, oz, true);
                stop(attacker);
                stop(defender);
            }
            for (unitst *w : {&attacker, &defender}) {
                stunning_fall(*w);
                w->ensure_regain_footing(5);
            }
        } else {
            report(both, ANN_ATTACKER_BOUNCE,
                   name_of(attacker, true) + verb(attacker, " bounce", " bounces") + " backward!", ox, oy, oz);
            for (unitst *w : {&attacker, &defender}) {
                w->cancel_all_actions();
                reset_unit_run(*w);
                stunning_fall(*w);
                w->ensure_regain_footing(1 + int32_t(random_below(5)));
            }
        }
    } else {
        // The defender is left untouched in this band. The text is built up piece by piece so that
        // a single report covers both ways the attacker can fall.
        text = name_of(attacker, true) + verb(attacker, " are", " is") + " knocked over";
        fall(attacker);
        if (random_below(2) == 0) {
            text += verb(attacker, " and tumble", " and tumbles");
            text += " backward";
        } else {
            attacker.move_to_tile(ox, oy, oz, true);
            attacker.clear_path();
        }
        report(both, ANN_ATTACKER_TUMBLES, text + "!", ox, oy, oz);
        attacker.cancel_all_actions();
        reset_unit_run(attacker);
        stunning_fall(attacker);
        attacker.ensure_regain_footing(5);
    }
}
