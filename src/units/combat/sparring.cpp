// One step of a sparring match, the choice of a spot in a play area or a
// building's area, and the disbanding of a unit's activities.

#include "units/combat/sparring.h"

#include <algorithm>
#include <cmath>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature_raw.h"
#include "defs/personality_vocab.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "units/combat/start_attack.h"
#include "units/activity.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "units/unit_soul.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// The unit's own attack entry: one blow committed against the partner.
void start_sparring_attack(unitst &attacker, unitst &target, uint32_t attack_flags)
{
    attacker.start_attack(target, nullptr, attack_flags, nullptr, nullptr);
}

// Holds the function that deals the blow. The setter puts the default back when given null, so
// spar_with_partner can call it unchecked.
sparring_attack_entry attack_entry = start_sparring_attack;

constexpr uint32_t SPARRING_ATTACK_FLAGS = START_ATTACK_SPARRING;
constexpr uint32_t SPARRING_MID_ATTACK = 1u << 1;  // second flag word, while the blow is dealt
constexpr int32_t SPARRING_THOUGHT = 41;           // "I had a sparring session."
constexpr int16_t SPARRING_GOAL_PARTNER = 95;

// Drops the fraction, so a diagonal neighbour, at about 1.41, counts as distance 1.
int32_t planar_distance(int32_t dx, int32_t dy) { return int32_t(std::sqrt(float(dx * dx + dy * dy))); }

// Too tired, busy with care, or with hands of which none works.
bool cannot_spar(unitst &u)
{
    if (u.exhaustion >= 4000) return true;
    const int32_t role = u.get_health_care_state();
    if (role == 0 || role == 1) return true;
    u.update_body_capability_flags();
    // The counts are fresh only after the update above. A unit that has no grasping parts at all
    // is not ruled out.
    return u.grasp_part_count > 0 && u.usable_grasp_count == 0;
}

// The tile's outdoor temperature as the caste takes it: 0 within its range
// (or with no temperature to judge by), 2 too cold, 1 too hot.
int32_t outdoor_discomfort(const unitst &u, int16_t x, int16_t y, int16_t z)
{
    if (!world.world_data) return 0;
    int16_t sx = 0, sy = 0;
    get_region_square_of_tile(world, sx, sy, x, y, z);
    const int32_t t = world.world_data->get_seasonal_temperature(sx, sy, 0);
    // A temperature of 40 becomes 40 * 3 / 4 + 10000, or 10030. The clamp to 60000 keeps the
    // result within 16 bits.
    return u.get_climate_discomfort(uint16_t(std::clamp(t * 3 / 4 + 10000, 0, 60000)));
}

bool spot_fits(unitst &u, int16_t x, int16_t y, int16_t z)
{
    if (!u.can_reach_tile(x, y, z, true)) return false;
    if (u.is_beyond_chain_reach(x, y, z)) return false;
    if (!can_stand_at(world, x, y, z, true, u.get_movement_flags(false, false))) return false;
    // Climate is judged only above ground; a subterranean tile passes without it.
    return (get_tile_designation(world, x, y, z) & DESIG_SUBTERRANEAN) || outdoor_discomfort(u, x, y, z) == 0;
}

bool has_queued_attack(const unitst &u)
{
    for (const unit_actionst *a : u.actions)
        if (a && a->kind == UNIT_ACTION_ATTACK) return true;
    return false;
}

struct spot_candidatest {
    int16_t x, y;
};

} // namespace

void set_sparring_attack_entry(sparring_attack_entry entry) { attack_entry = entry ? entry : start_sparring_attack; }

void disband_activities(unitst &unit)
{
    for (size_t i = unit.activity_ids_b.size(); i-- > 0;)
        if (activity_entryst *entry = find_in_id_vector(world.activities, unit.activity_ids_b[i])) entry->disband();
    // Also drops ids whose activity could not be found and was passed over above.
    unit.activity_ids_b.clear();
}

// Returns true when the match is over for this unit, because time ran out or it cannot go on, and
// false while it should be called again. A false answer does not mean that a blow was struck.
bool unitst::spar_with_partner(sparring_matchst *match)
{
    if (!match || match->countdown <= 0) return true;
    buildingst *building = find_building(match->building_id);
    if (!building || match->unit_ids.size() < 2) return true;
    if (std::find(match->unit_ids.begin(), match->unit_ids.end(), id) == match->unit_ids.end()) return true;
    // The partner is the first listed unit other than this one, so anyone listed third or later
    // would face the first.
    const int32_t partner_id = match->unit_ids[0] != id ? match->unit_ids[0] : match->unit_ids[1];
    unitst *partner = find_unit_by_id(world.units_all, partner_id);
    if (!partner) return true;
    if (cannot_spar(*this) || cannot_spar(*partner)) return true;

    int16_t px, py, pz;
    get_unit_position(*partner, px, py, pz);
    // The match waits without losing time while the partner is outside the building. Once the
    // partner is inside, each call costs one count, even if it is spent walking.
    if (!get_map_tile_byte(*building, px, py, pz)) return false;
    --match->countdown;

    // If the partner is already heading for a tile next to this unit, the unit drops its own path
    // and waits, so that the two do not keep chasing each other's old positions. Otherwise it
    // walks to the partner.
    if (planar_distance(px - pos.x, py - pos.y) > 1 || pz != pos.z) {
        if (partner->path_goal.x != -30000 && partner->path_goal.z == pos.z &&
            planar_distance(partner->path_goal.x - pos.x, partner->path_goal.y - pos.y) <= 1)
            clear_path();
        else set_path_goal(px, py, pz, SPARRING_GOAL_PARTNER);
        return false;
    }
    if (current_soul && !current_soul->personality.roll_facet_above(FACET_THOUGHTLESSNESS, 0)) return false;
    if (has_queued_attack(*this)) return false;

    // Both units carry the flag only while the attack entry runs, so it has to be cleared on both
    // straight afterwards.
    partner->flags2 |= SPARRING_MID_ATTACK;
    flags2 |= SPARRING_MID_ATTACK;
    attack_entry(*this, *partner, SPARRING_ATTACK_FLAGS);
    strike_draw = random_below_int(10001);
    flags2 &= ~SPARRING_MID_ATTACK;
    partner->flags2 &= ~SPARRING_MID_ATTACK;

    for (unitst *u : {this, partner}) {
        u->add_skill_experience(SKILL_DISCIPLINE, 1);
        u->exercise_skill_attributes(SKILL_DISCIPLINE, 6);
    }
    // The thought comes on a rare draw, or with each blow once 50 or fewer counts remain. Both
    // partners get the same one.
    if (random_draw() < 42949673 || match->countdown <= 50) {
        thought_circumstancest thought;
        thought.kind = SPARRING_THOUGHT;
        thought.strength = 100;
        add_emotion(thought);
        partner->add_emotion(thought);
    }
    return false;
}

bool unitst::go_to_spot_in_play_area(const play_areast &area, int16_t goal)
{
    if (path_goal_kind == goal) {
        // The mask is a 7 by 7 square centred on the area's x and y. A goal 1 east and 2 up the
        // rows is entry (-2 + 3) * 7 + (1 + 3), or 11. The bounds are tested first so that the
        // index stays within the mask.
        if (area.x != -30000 && path_goal.z == area.z && std::abs(path_goal.x - area.x) <= 3 &&
            std::abs(path_goal.y - area.y) <= 3 &&
            area.mask[(path_goal.y - area.y + 3) * 7 + (path_goal.x - area.x + 3)])
            return true;
        clear_path();
    }
    // An x of -30000 marks an area that is not set. A goal left from an earlier area has been
    // cleared by now.
    if (area.x == -30000) return false;
    std::vector<spot_candidatest> spots;
    for (int32_t row = 0; row < 7; ++row)
        for (int32_t col = 0; col < 7; ++col) {
            if (!area.mask[row * 7 + col]) continue;
            const int16_t x = int16_t(area.x - 3 + col), y = int16_t(area.y - 3 + row);
            if (spot_fits(*this, x, y, area.z)) spots.push_back({x, y});
        }
    if (spots.empty()) return false;
    const spot_candidatest &pick = spots[size_t(random_below_int(int32_t(spots.size())))];
    set_path_goal(pick.x, pick.y, area.z, goal);
    return true;
}

bool unitst::go_to_spot_in_building(buildingst *building, int16_t goal)
{
    if (!building) return false;
    if (path_goal_kind == goal) {
        if (get_map_tile_byte(*building, path_goal.x, path_goal.y, path_goal.z)) return true;
        clear_path();
    }
    const building_extentsst &area = building->room;
    if (!area.extents) return false;
    const int16_t z = int16_t(building->z);
    std::vector<spot_candidatest> spots;
    int32_t best = -1;
    const auto standing = [](int16_t x, int16_t y, int16_t z) { return (world.get_occupancy(x, y, z) & 0x8) != 0; };
    for (int32_t row = 0; row < area.height; ++row)
        for (int32_t col = 0; col < area.width; ++col) {
            if (!area.extents[row * area.width + col]) continue;
            const int16_t x = int16_t(area.x + col), y = int16_t(area.y + row);
            if (!spot_fits(*this, x, y, z)) continue;
            // A tile without the occupancy bit starts at 100, and each of its four neighbours that
            // has the bit adds 10. A free tile with two such neighbours scores 120, while a taken
            // one reaches at most 40, so free spots beside others win.
            int32_t score = standing(x, y, z) ? 0 : 100;
            for (const auto &d : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                if (standing(int16_t(x + d.first), int16_t(y + d.second), z)) score += 10;
            if (score < best) continue;
            // A better score discards the spots gathered so far and an equal one joins them, so
            // the random pick below is among the best only.
            if (score > best) {
                best = score;
                spots.clear();
            }
            spots.push_back({x, y});
        }
    if (spots.empty()) return false;
    const spot_candidatest &pick = spots[size_t(random_below_int(int32_t(spots.size())))];
    set_path_goal(pick.x, pick.y, z, goal);
    return true;
}
