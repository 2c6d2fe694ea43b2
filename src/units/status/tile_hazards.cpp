// What the tile a unit occupies does to it: a chasm, the clouds and webs on
// it, the liquid at, below and above it, whether the unit can breathe there,
// and the start of a fall when nothing holds it up.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "defs/skills.h"
#include "objects/item.h"
#include "render/screen.h"
#include "units/actions/unit_links.h"
#include "units/personality.h"
#include "units/projectile.h"
#include "units/status/fire_block.h"
#include "units/status/status_steps.h"
#include "units/status/unit_kill.h"
#include "units/unit.h"
#include "world/flows.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/world_records.h"
#include "world/material_reference.h"
#include "world/standing.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace tile_hazard_parts {

constexpr int16_t ANN_CAUGHT_IN_FLAMES = 112;
constexpr int16_t ANN_CAUGHT_IN_WEB = 113;
constexpr uint32_t FLAGS1_SUBMERGED = 1u << 5;
constexpr uint32_t FLAGS1_LOOK_AGAIN = 1u << 23;
constexpr uint32_t FLAGS2_SWIMMING = 1u << 0;
// The wound steps clear this same bit of flags2 as part of FLAGS2_BODY_CURRENT, so a change in its
// handling touches both files.
constexpr uint32_t FLAGS2_BREATH_HELD = 1u << 5;
constexpr uint32_t FLAGS3_SINKING = 1u << 18;
constexpr uint32_t FLAGS3_ITEM_LINKS = (1u << 19) | (1u << 20);
constexpr uint32_t FLAGS3_GHOST = 1u << 12;
constexpr uint32_t DESIG_MAGMA_SEA = 1u << 15;
constexpr uint32_t FLOW_CHANCE = 42949673;  // one in fifty of 2147483647

// An x of -30000 stands for no tile held and an item id of -1 for no item held; either kind of
// hold is enough.
bool holds_on(const unitst &u) { return u.climb_hold.pos.x != -30000 || u.climb_hold.item_id != -1; }

// The text in rest has to begin with a space, because the verbs passed along end without one.
void hazard_message(unitst &u, int16_t type, const char *rest)
{
    status_message(u, type, 4, " are", " is", rest, 1);
}

void feel(unitst &u, int32_t kind) { give_thought(u, kind, -1, 100); }

constexpr int16_t MATERIAL_WATER = 6;
constexpr int16_t STATE_LIQUID = 1, STATE_GAS = 2, STATE_POWDER = 3;

constexpr uint16_t LAVA_HEAT = 12000, FLAME_HEAT = 11000, DRAGONFIRE_HEAT = 50000;

// One to seven parts (drawn among all, or among those touching the ground)
// take on the heat, catching fire first when asked to.
void heat_random_parts(unitst &u, uint16_t t, bool ignite, bool ground)
{
    if (!u.body || u.body->body_parts.empty()) return;
    // Each draw is independent, so the same part can be picked and heated more than once in one
    // call.
    for (int32_t n = fast_random_below(7) + 1; n > 0; --n) {
        const int16_t part = ground ? u.choose_ground_contact_part() : u.choose_random_body_part();
        if (ignite) u.try_ignite_body_part(t, part);
        u.exchange_part_temperature(t, part, 10, false);
    }
}

// A cloud of a material: dust (kind 3), gas (kind 9) or vapour (kind 10). The
// unit is coated with what settles; gas only puts out its flames.
void caught_in_cloud(unitst &u, const flowst &f)
{
    if (f.type == 3) feel(u, 62);
    const materialst *m = decode_material(world, f.mat_type, f.mat_index);
    // What it breathes in of the cloud may sicken it, as far as its kind can
    // catch it so.
    const caste_rawst *caste = world.raws.creatures.get_caste(u.race, u.caste);
    if (m && caste && u.get_breathing_state() != 0)
        for (size_t i = m->syndrome.size(); i-- > 0;) {
            const syndromest *syn = m->syndrome[i];
            const std::vector<int32_t> &inhaled = caste->syndromes_inhaled;
            // The caste's own list decides: a syndrome of the material that is not in
            // syndromes_inhaled passes the unit by.
            if (syn && std::find(inhaled.begin(), inhaled.end(), syn->id) != inhaled.end())
                u.add_syndrome(syn, -1, -1, f.density, false, std::nullopt, std::nullopt);
        }
    const int16_t state = f.type == 3 ? STATE_POWDER : f.type == 9 ? STATE_GAS : STATE_LIQUID;
    if (m) {
        const std::string rest = " caught in a cloud of " + m->state_name[state] + "!";
        hazard_message(u, ANN_CAUGHT_IN_FLAMES, rest.c_str());
    }
    // The heat comes from the first source that has one: the material's fixed temperature, then
    // its boiling point for gas or melting point for vapour, then the tile. Dust skips the middle
    // step, and an unknown material goes straight to the tile.
    uint16_t t = m ? m->temp_fixed : TEMPERATURE_NONE;
    if (m && t == TEMPERATURE_NONE) t = f.type == 9 ? m->temp_boiling_point : f.type == 10 ? m->temp_melting_point : t;
    if (t == TEMPERATURE_NONE) t = world.get_tile_temperature(u.pos.x, u.pos.y, u.pos.z);
    if (t != TEMPERATURE_NONE) heat_random_parts(u, t, false, false);
    if (f.type == 9)
        u.soak_body_and_items(-1, -1, 0, 0);
    else
        u.soak_body_and_items(f.mat_type, f.mat_index, f.type == 10 ? STATE_LIQUID : STATE_POWDER, t);
}

// Turns a density into a liquid depth, one step for each 25 begun: 25 gives 1, 26 gives 2, and 151
// or more gives 7, the depth of a full tile. Zero stays zero.
int32_t wave_strength(int32_t density) { return std::min(7, (density + 24) / 25); }

int32_t wave_at(int16_t x, int16_t y, int16_t z)
{
    int32_t best = 0;
    // The flow list belongs to the whole block, so each flow's position has to be compared with
    // the tile.
    const map_blockst *b = world.get_map_block(x, y, z);
    if (!b) return 0;
    for (const flowst *f : b->flows)
        if (f && f->type == FLOW_OCEAN_WAVE && f->x == x && f->y == y && f->z == z && !(f->flags & FLOW_MARKED))
            best = std::max(best, wave_strength(f->density));
    return best;
}

// The flows at the unit's tile, last first; answers the wave strength there.
int32_t feel_flows(unitst &u)
{
    const int16_t x = u.pos.x, y = u.pos.y, z = u.pos.z;
    const map_blockst *b = world.get_map_block(x, y, z);
    if (!b) return 0;
    const int32_t immunity = u.get_fire_immunity_level();
    // This bit limits the thoughts from miasma and from kind 5; check_tile_hazards uses the same
    // one to choose between the words magma and lava.
    const bool outside = (get_tile_designation(world, x, y, z) & DESIG_MAGMA_SEA) != 0;
    int32_t wave = 0;
    for (size_t i = b->flows.size(); i-- > 0;) {
        flowst *f = b->flows[i];
        if (!f || f->x != x || f->y != y || f->z != z || (f->flags & FLOW_MARKED)) continue;
        switch (f->type) {
        case 3:
        case 9:
        case 10:
            caught_in_cloud(u, *f);
            break;
        case 4:
            hazard_message(u, ANN_CAUGHT_IN_FLAMES, " caught in a lava mist!");
            heat_random_parts(u, LAVA_HEAT, true, false);
            break;
        case 6:
            // Dragonfire is stopped by immunity level 2, while flames and steam already stop at
            // level 1. Blocking is tried just for a unit that would be hurt, and a success empties
            // the flow's density instead of harming the unit.
            if (immunity < 2 && try_block_fire(u, 10, FIRE_BLOCK_DRAGONFIRE)) {
                f->density = 0;  // turned aside: the flow passes away
            } else if (immunity < 2) {
                hazard_message(u, ANN_CAUGHT_IN_FLAMES, " caught in dragonfire!");
                u.expose_to_extreme_heat();
                u.update_body_temperature(DRAGONFIRE_HEAT, false, 10);
            }
            break;
        case 7:
            if (immunity == 0 && try_block_fire(u, 5, FIRE_BLOCK_FIRE)) {
                f->density = 0;
            } else if (immunity == 0) {
                hazard_message(u, ANN_CAUGHT_IN_FLAMES, " caught in a cloud of flames!");
                heat_random_parts(u, FLAME_HEAT, true, false);
            }
            break;
        case 8:
            if ((u.flags3 & UNIT_FLAGS3_EQUIPMENT) || u.has_caste_flag(CASTE_RAW_FLAG_WEBIMMUNE)) break;
            hazard_message(u, ANN_CAUGHT_IN_WEB, " caught up in the web!");
            // Each web adds 50 to 99 to what is already there, so 30 becomes 80 to 129. The sum is
            // capped so that it fits the 16-bit field.
            u.webbed = int16_t(std::min(32767, u.webbed + 50 + fast_random_below(50)));
            break;
        case FLOW_OCEAN_WAVE:
            // A wave does nothing here by itself; its strength is handed back, and the caller
            // treats it as water standing in the tile.
            wave = std::max(wave, wave_strength(f->density));
            break;
        case FLOW_STEAM:
            if (f->mat_type == 1 && immunity == 0) {
                hazard_message(u, ANN_CAUGHT_IN_FLAMES, " caught in a burst of steam!");
                // Steam heats at water's boiling point without setting anything alight. If water
                // has no such point the heating is skipped, but the soaking below still happens.
                if (const materialst *water = decode_material(world, MATERIAL_WATER, -1))
                    if (water->temp_boiling_point != TEMPERATURE_NONE)
                        heat_random_parts(u, water->temp_boiling_point, false, false);
                u.soak_body_and_items(-1, -1, 0, 0);
            }
            break;
        case 2:
            feel(u, 61);
            break;
        case FLOW_MIASMA:
            if (outside) feel(u, 59);
            break;
        case 5:
            if (outside) feel(u, 60);
            break;
        default:
            break;
        }
    }
    return wave;
}

bool tile_is_open_for_fall(int16_t x, int16_t y, int16_t z)
{
    return world.get_map_block(x, y, z) && tiletype_is_open_space(world.get_tiletype(x, y, z));
}

// The chasm takes a unit that cannot stand, fly or hold on. True when it did.
bool check_chasm(unitst &u)
{
    if ((u.flags1 & UNIT_FLAGS1_RIDING) || (u.flags3 & FLAGS3_ITEM_LINKS)) return false;
    const uint16_t t = world.get_tiletype(u.pos.x, u.pos.y, u.pos.z);
    // Other tile types leave at once, so the standing, flying and holding tests run on these two
    // alone.
    if (t != 35 && t != 42) return false;
    if (can_stand_at(world, u.pos.x, u.pos.y, u.pos.z, false, 0) || u.can_fly_now() || holds_on(u)) return false;
    // A unit out of play is not marked: the killing rule reports it and
    // leaves it be.
    if (std::find(world.units_active.begin(), world.units_active.end(), &u) != world.units_active.end()) {
        // The fall leaves a fading mark in the creature's own colours.
        u.select_display_colors(0);
        // The list of world effects holds this pointer from here on, so it is not freed in this
        // function.
        auto *mark = new effect_recordst();
        mark->kind = EFFECT_KIND_TIMED;
        mark->timer = 100;
        mark->foreground = int8_t(gps.foreground);
        mark->background = int8_t(gps.background);
        mark->bright = gps.bright != 0;
        mark->x = u.pos.x, mark->y = u.pos.y, mark->z = u.pos.z;
        world.effects.push_back(mark);
    }
    return kill_unit_in_tick(u, DEATH_CAUSE_CHASM);
}

void start_fall(unitst &u)
{
    // Read now because the prone bit is cleared below, and the projectile's flags depend on how
    // the unit lay before the fall.
    const bool prone = (u.flags1 & UNIT_FLAGS1_PRONE) != 0;
    auto *p = new proj_unitst(false);
    p->unit = &u;
    p->origin_pos = p->cur_pos = p->prev_pos = {u.pos.x, u.pos.y, u.pos.z};
    p->flags = PROJ_FLAG_LAUNCHED | PROJ_FLAG_HEAVY | PROJ_FLAG_FREE_FLIGHT | PROJ_FLAG_NOT_PAUSING |
               (prone ? 0u : PROJ_FLAG_OWN_JUMP);
    u.remove_occupancy();
    u.flags1 &= ~UNIT_FLAGS1_PRONE;
    // This bit is among those that check_tile_hazards treats as holding the unit, so a unit
    // already falling does not start a second fall on the next call.
    u.flags1 |= UNIT_FLAGS1_PROJECTILE;
    clear_unit_hold(u);
    release_unit_held_item(u);
    u.climb_counter = 0;
    u.clear_pair_links();
    u.clear_target_link();
    if (u.flags3 & (1u << 20)) u.release_item_link_a();
    if (u.flags3 & (1u << 19)) u.release_item_link_b();
}

}  // namespace tile_hazard_parts

// Answers with true just when the chasm's kill reports true; a unit that is burnt, submerged or
// starting to fall still gives false. Order matters: flows give the wave, the wave corrects the
// depth, the depth settles swimming, and swimming decides breathing and falling.
bool unitst::check_tile_hazards()
{
    using namespace tile_hazard_parts;
    if (flags3 & FLAGS3_GHOST) return false;
    if (check_chasm(*this)) return true;
    const int16_t x = pos.x, y = pos.y, z = pos.z;

    int32_t wave = 0, wave_below = 0, wave_above = 0;
    // Without the look-again bit the flows are felt about once in fifty calls, and on the other
    // calls the waves count as zero. The bit is cleared first and set again below for swimmers and
    // submerged units, which therefore look on each call.
    if ((flags1 & FLAGS1_LOOK_AGAIN) || random_draw() < FLOW_CHANCE) {
        flags1 &= ~FLAGS1_LOOK_AGAIN;
        wave = feel_flows(*this);
        wave_below = wave_at(x, y, int16_t(z - 1));
        wave_above = wave_at(x, y, int16_t(z + 1));
    }

    const uint32_t here = get_tile_designation(world, x, y, z);
    const uint32_t below = z > 0 ? get_tile_designation(world, x, y, int16_t(z - 1)) : 0;
    const uint32_t above = get_tile_designation(world, x, y, int16_t(z + 1));
    int32_t depth = int32_t(here & DESIG_LIQUID_DEPTH);
    bool magma = (here & DESIG_MAGMA) != 0;
    // A wave replaces a dry tile or water no deeper than itself, but not magma: water at 3 with a
    // wave of 5 gives 5, while magma at 3 stays magma at 3.
    if (depth == 0 || (!magma && wave >= depth)) {
        depth = wave;
        magma = false;
    }
    int32_t depth_above = wave_above;
    // Above the unit, magma overrides the wave at any depth and water just when deeper: with a
    // wave of 4, water at 3 leaves 4, but magma at 3 gives 3.
    if ((above & DESIG_LIQUID_DEPTH) && ((above & DESIG_MAGMA) || int32_t(above & DESIG_LIQUID_DEPTH) > depth_above))
        depth_above = int32_t(above & DESIG_LIQUID_DEPTH);
    const bool magma_above = (above & DESIG_MAGMA) && int32_t(above & DESIG_LIQUID_DEPTH) == depth_above;
    int32_t depth_below = int32_t(below & DESIG_LIQUID_DEPTH);
    if (depth_below == 0 || !(below & DESIG_MAGMA)) depth_below = std::max(depth_below, wave_below);

    // A unit with fire immunity standing in magma is neither burnt here nor soaked by the branch
    // for water.
    if (magma && depth > 0 && get_fire_immunity_level() == 0) {
        hazard_message(*this, ANN_CAUGHT_IN_FLAMES,
                       (here & DESIG_MAGMA_SEA) ? " caught in a pool of magma!" : " caught in a pool of lava!");
        heat_random_parts(*this, LAVA_HEAT, true, true);
    } else if (!magma && depth > 0)
        soak_body_and_items(MATERIAL_WATER, -1, STATE_LIQUID, world.get_tile_temperature(x, y, z));

    int32_t d = depth;
    // Liquid in an open tile over a full one counts as part of a deeper column: depth 2 becomes 9
    // and is deep enough to swim in. The stored depth is still cut back to 7.
    if (tile_is_open_for_fall(x, y, z) && depth_below == 7 && d > 0) d += 7;
    tile_liquid_kind = magma ? 0x200000 : 0;
    tile_liquid_depth = int16_t(std::min(d, 7));
    // The adventurer held above the liquid by its adventure state keeps out
    // of what would be deep enough to swim in, but not of a full tile.
    const bool held_above = gamemode == GAMEMODE_ADVENTURE && world.adventurer == this && adventure.held_above_liquid;
    const bool deep = d >= 7 || (d >= 4 && !held_above);
    if (!deep) {
        flags2 &= ~FLAGS2_SWIMMING;
        flags3 &= ~FLAGS3_SINKING;
    } else {
        // A unit without swimming skill sinks unless it can breathe water; one with skill swims
        // and asks to look at the flows again next time.
        if (get_swim_level() < 1) {
            flags2 &= ~FLAGS2_SWIMMING;
            if (!has_caste_flag(CASTE_RAW_FLAG_CAN_BREATHE_WATER)) flags3 |= FLAGS3_SINKING;
        } else {
            flags2 |= FLAGS2_SWIMMING;
            flags1 |= FLAGS1_LOOK_AGAIN;
        }
        // Practice goes to those able to learn swimming, not to those born to it, in about one of
        // ten calls spent in deep liquid.
        if (has_caste_flag(CASTE_RAW_FLAG_CAN_SWIM) && !has_caste_flag(CASTE_RAW_FLAG_CAN_SWIM_INNATE) &&
            fast_random_below(10) == 0) {
            add_skill_experience(SKILL_SWIMMING, 1);
            exercise_skill_attributes(SKILL_SWIMMING, 1);
        }
    }

    if (needs_to_breathe() && !has_special_state_bit10() && !undead_info) {
        bool water = !magma && depth >= 4;
        bool out_of_water = depth < 7;
        // A full tile still lets a swimmer reach air if the tile above is open and holds no water
        // of depth 4 or more. A missing block above counts as open.
        if (depth == 7) {
            const int16_t up = int16_t(z + 1);
            const bool open_above = !world.get_map_block(x, y, up) ||
                                    (tile_is_open_for_fall(x, y, up) && tile_is_open_for_move(world, x, y, up));
            if (open_above) {
                if (!magma_above && depth_above >= 4)
                    water = true;
                else if (flags2 & FLAGS2_SWIMMING)
                    out_of_water = true;
            }
        }
        // Out of the water, a unit is in trouble just when it cannot breathe air. A water breather
        // of that kind is fine at depth 5, but at depth 3 there is too little water and it counts
        // as submerged.
        bool submerged = out_of_water ? has_caste_flag(CASTE_RAW_FLAG_CANNOT_BREATHE_AIR) : true;
        if (submerged && water && has_caste_flag(CASTE_RAW_FLAG_CAN_BREATHE_WATER)) submerged = false;
        if (submerged) {
            flags1 |= FLAGS1_SUBMERGED | FLAGS1_LOOK_AGAIN;
            // Cleared on each call under the surface, and once more on the call that finds the
            // unit out again.
            flags2 &= ~FLAGS2_BREATH_HELD;
        } else if (flags1 & FLAGS1_SUBMERGED) {
            flags1 &= ~FLAGS1_SUBMERGED;
            flags2 &= ~FLAGS2_BREATH_HELD;
        }
    }

    const uint32_t held = UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_RIDING | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED;
    // Units that are carried along, caged, already falling, swimming or holding on do not drop, so
    // they leave before the tile below is looked at.
    if ((flags1 & held) || (flags3 & FLAGS3_ITEM_LINKS) || (flags2 & FLAGS2_SWIMMING) || holds_on(*this)) return false;
    if (z <= 0 || !tile_is_open_for_fall(x, y, z) || !world.get_map_block(x, y, int16_t(z - 1))) return false;
    // Only a tile below that takes a body (a shape to enter, no blocking
    // building) lets the unit drop into it.
    if (!tile_is_open_for_move(world, x, y, int16_t(z - 1))) return false;
    if (can_fly_now()) return false;
    // Flight is the last thing that can stop the fall. The unit has merely become a projectile, so
    // the answer stays false.
    start_fall(*this);
    return false;
}
