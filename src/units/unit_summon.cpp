/*
 * Carries out a summon effect at one tile: the effect picks a race and caste, a small race becomes
 * a vermin record, and anything else is built as a full unit. The unit is made in steps that lean
 * on each other, with race and caste, soul and position before the active list, and the detailed
 * set-up after it. Tile occupancy, lifetime and the optional bond to the summoner come last. In
 * adventure mode a bonded pet may also join the party, which needs the bond's summoner to be a
 * party member. Direct callers and the hook world_summon_unit run the same function.
 */
#include "units/unit_summon.h"

#include <algorithm>
#include <string>
#include <vector>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/interaction/interaction_context.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "units/personality.h"
#include "units/pet_owner_index.h"
#include "units/unit.h"
#include "units/unit_appearance_setup.h"
#include "units/unit_arena_name.h"
#include "units/unit_soul.h"
#include "units/unit_soul_setup.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/unit_pair_cache.h"
#include "world/world.h"

namespace {

constexpr int16_t VERMIN_ORIGIN_SUMMONED = 1;
constexpr uint32_t VERMIN_FLAG_SUMMONED = 1u << 3;
constexpr int32_t NIGHT_CREATURE_DREAD = 166;  // the emotion a summoned night creature starts with
// Bits 4, 17, 18 and 21 of flags1, which bond_as_pet copies from the summoner.
constexpr uint32_t SUMMONER_FLAGS1_SHARED = 0x260010;
constexpr int32_t SUMMONED_GROUP_ROLE = 2;
// The marks a summoned pet's record and figure carry in its owner's party.
constexpr int32_t PET_RECORD_FLAG_A = 7, PET_RECORD_FLAG_B = 8;
constexpr int32_t PET_FIGURE_FLAG_A = 14, PET_FIGURE_FLAG_B = 15;

// A small creature is no unit: it joins the vermin of the tile.
void summon_vermin(worldst &world, int32_t race, int16_t caste, int16_t x, int16_t y, int16_t z)
{
    auto *v = new verminst();
    v->race = int16_t(race);
    v->caste = caste;
    v->x = x, v->y = y, v->z = z;
    v->active = 1;
    v->count = 1;
    v->origin = VERMIN_ORIGIN_SUMMONED;
    v->flags |= VERMIN_FLAG_SUMMONED;
    // A longer move period gives a shorter countdown: a period of 100 gives 200. The period must
    // not be zero, and the largest result, 20000 for a period of 1, still fits the 16 bits.
    v->countdown = int16_t(20000 / v->get_move_period());
    world.vermin.push_back(v);
}

// A tame summon follows its summoner as a pet of the summoner's people.
void bond_as_pet(unitst &u, const unitst &summoner, const interaction_contextst *context)
{
    u.flags1 |= UNIT_FLAGS1_TAME;
    u.training_level = 7;
    u.relationship_ids[0] = summoner.id;
    // Has to follow the write to relationship slot 0, since it announces the owner link just made.
    note_pet_owners_changed();
    u.group_leader_id = summoner.id;
    u.civ_id = summoner.civ_id;
    // Only a context of kind 0 puts the pet into the summoner's keepstead group. With another kind
    // or no context it still gets its owner, leader and civilisation.
    if (context && context->kind == 0) {
        u.keepstead_group_id = summoner.keepstead_group_id;
        u.keepstead_group_values[1] = SUMMONED_GROUP_ROLE;
        u.keepstead_group_values[2] = summoner.keepstead_group_values[2];
        u.keepstead_group_key = -1;
        // The shared bits are added to the pet's own; a bit the summoner lacks is not cleared.
        u.flags1 |= summoner.flags1 & SUMMONER_FLAGS1_SHARED;
    }
    if (u.has_caste_flag(CASTE_RAW_FLAG_TRAINABLE_WAR)) u.profession = PROFESSION_TRAINED_WAR;
}

// The adventurer's party takes in the pet of one of its members: the pet
// gets a figure, bound to its owner's as pet to owner, and travels in the
// owner's company.
void join_summoners_party(unitst &u, const unitst &summoner)
{
    // Each early return in this function leaves the bond made by bond_as_pet standing; the pet
    // just stays outside the party lists.
    if (summoner.hist_figure_id == -1) return;
    const std::vector<int32_t> &party = adventure.party_figure_ids;
    if (std::find(party.begin(), party.end(), summoner.hist_figure_id) == party.end()) return;
    nemesis_recordst *owner = nemesis_recordst::find_by_figure_id(world.nemesis.all, summoner.hist_figure_id);
    if (!owner) return;
    nemesis_recordst *record = u.get_or_make_nemesis(false, true, false);
    if (!record) return;
    // Sets the unit's whole row and column to -1, so no value held for it with another unit
    // survives in either order. The range test keeps a unit without a slot from indexing outside
    // the table.
    if (u.pair_cache_slot >= 0 && u.pair_cache_slot < UNIT_PAIR_SLOTS) {
        for (int32_t i = 0; i < UNIT_PAIR_SLOTS; ++i) {
            world.unit_pair_cache.cells[u.pair_cache_slot][i] = -1;
            world.unit_pair_cache.cells[i][u.pair_cache_slot] = -1;
        }
    }
    // Looked up after get_or_make_nemesis, so a figure made by that call is found here.
    history_figurest *figure = u.hist_figure_id == -1 ? nullptr : world.history.find_figure(u.hist_figure_id);
    if (figure) figure->add_hf_link(HISTFIG_HF_LINK_PET_OWNER, summoner.hist_figure_id, 100);
    adventurest::add_party_figure(adventure.party_animal_figure_ids, u.hist_figure_id);
    record->flags.set_flag_growing(PET_RECORD_FLAG_A);
    record->flags.set_flag_growing(PET_RECORD_FLAG_B);
    if (figure) {
        figure->flags.set_flag_growing(PET_FIGURE_FLAG_A);
        figure->flags.set_flag_growing(PET_FIGURE_FLAG_B);
    }
    // The tie is kept from both sides: the pet's record names its leader and the leader's record
    // lists the pet. Both use record ids, not figure ids.
    record->group_leader_id = owner->id;
    owner->companions.push_back(record->id);
}

// A second unit on a tile lies down.
void stand_on_tile(worldst &world, unitst &u)
{
    map_blockst *block = world.get_map_block(u.pos.x, u.pos.y, u.pos.z);
    if (!block) return;
    // A block is 16 tiles wide each way, so the low four bits give the place in it: x = 37 is
    // column 5. The reference lets the changes below go straight into the map.
    uint32_t &occupancy = block->occupancy[u.pos.x & 15][u.pos.y & 15];
    if (occupancy & OCC_UNIT) {
        // The unit's flag and the tile's bit are set together so that both tell of a unit lying
        // there.
        u.flags1 |= UNIT_FLAGS1_PRONE;
        occupancy |= OCC_UNIT_PRONE;
    } else {
        occupancy |= OCC_UNIT;
    }
}

}  // namespace

std::function<void(unitst *, const interaction_effect_summon_unitst &, const interaction_contextst *, int16_t, int16_t,
                   int16_t)>
    world_summon_unit = [](unitst *summoner, const interaction_effect_summon_unitst &effect,
                           const interaction_contextst *context, int16_t x, int16_t y, int16_t z) {
        // The global world is read only when the hook is called, so setting the hook up at program
        // start touches no world data.
        summon_unit_for_interaction(world, summoner, effect, context, x, y, z);
    };

void summon_unit_for_interaction(worldst &world, unitst *summoner, const interaction_effect_summon_unitst &effect,
                                 const interaction_contextst *context, int16_t x, int16_t y, int16_t z)
{
    // Nothing is called up where no map is: the unit would be listed and
    // never placed.
    if (!world.get_map_block(x, y, z)) return;
    int32_t race = -1;
    int16_t caste = -1;
    if (!effect.choose(race, caste)) return;
    const creature_handlerst &creatures = world.raws.creatures;
    const creature_rawst *creature = creatures.get_creature(race);
    // A candidate the definitions no longer hold makes nothing rather than
    // a unit without a body.
    if (!creature || !creatures.get_caste(race, caste)) return;
    // Decided before a unit is made. A vermin therefore gets no lifetime, arena team or bond from
    // the effect.
    if (creatures.creature_has_flag(race, CREATURE_RAW_FLAG_SMALL_RACE)) {
        summon_vermin(world, race, caste, x, y, z);
        return;
    }

    unitst *u = unitst::create();
    if (!u) return;
    u->set_race_and_caste(race, caste, false);
    u->create_soul();
    u->pos.x = x, u->pos.y = y, u->pos.z = z;
    u->set_target_position(x, y, z, 3, -1);
    // Needs the soul made above, as the emotion is stored in its personality; a unit without one
    // skips this.
    if (u->current_soul && (u->has_caste_flag(CASTE_RAW_FLAG_NIGHT_CREATURE_BOGEYMAN) ||
                            u->has_caste_flag(CASTE_RAW_FLAG_NIGHT_CREATURE_NIGHTMARE))) {
        emotion_entryst &dread = u->current_soul->personality.add_emotion(0, -1, -1, false);
        dread.emotion = NIGHT_CREATURE_DREAD;
        dread.magnitude = 100;
        dread.strength = 100;
    }
    u->add_to_active_list();
    // The quiet flag is raised only around the two set-up calls and taken off straight after, so
    // it does not stay with the finished unit.
    u->flags2 |= UNIT_FLAGS2_QUIET_SETUP;
    unit_set_up_appearance(*u);
    unit_set_up_soul_contents(*u, true, false, false);
    u->flags2 &= ~UNIT_FLAGS2_QUIET_SETUP;
    u->set_body_temperatures(true, true, true);
    for (uint32_t &status : u->body_part_status) status &= ~1u;

    if (gametype == GAMETYPE_ARENA || gametype == GAMETYPE_ARENA + 1) {
        name_arena_creature(world, *u, *creature);
        // Without a summoner the unit keeps the arena team it was created with.
        if (summoner) u->arena_team = summoner->arena_team;
    }
    stand_on_tile(world, *u);
    // A minimum of -1 sets the countdown to 0. Otherwise the time is drawn from the minimum to the
    // maximum, both included: 100 and 300 give 100 plus a draw below 201, and equal limits give
    // that very time.
    u->vanish_countdown = effect.time_min == -1
                              ? 0
                              : effect.time_min + random_below_int(effect.time_max - effect.time_min + 1);
    // Bit 0 of the summon flags asks for the pet bond, and without a summoner there is nobody to
    // bond to.
    if (summoner && (effect.summon_flags & 1)) {
        bond_as_pet(*u, *summoner, context);
        if (gamemode == GAMEMODE_ADVENTURE) join_summoners_party(*u, *summoner);
    }
}
