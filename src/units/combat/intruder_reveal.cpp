// Exposing a hidden intruder and its band, and the announcement of the find.

#include "units/combat/intruder_reveal.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/world_raws.h"
#include "defs/entity_raw.h"
#include "defs/professions.h"
#include "history/creature_words.h"
#include "history/entity.h"
#include "keepstead/announcement.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/world.h"

namespace intruder_reveal_parts {

constexpr int16_t ANN_AMBUSH_RESIDENT = 54;
constexpr int16_t ANN_AMBUSH_THIEF = 55;
constexpr int16_t ANN_AMBUSH_THIEF_SUPPORT_SKULKING = 56;
constexpr int16_t ANN_AMBUSH_THIEF_SUPPORT = 58;
constexpr int16_t ANN_AMBUSH_MISCHIEVOUS = 59;
constexpr int16_t ANN_AMBUSH_SNATCHER = 60;
constexpr int16_t ANN_AMBUSH_SNATCHER_SUPPORT = 61;
constexpr int16_t ANN_AMBUSH_AMBUSHER = 63;
constexpr int16_t ANN_AMBUSH_OTHER = 65;
constexpr int16_t ANN_AMBUSH_INCAPACITATED = 66;
constexpr int16_t REVEAL_MESSAGE_TIME = 5000;

// Null when the unit has no civilisation or its id finds no entity. has_flag reads null as flag
// not set, so such a unit fails every civilisation test instead of needing its own branch.
const entity_rawst *civilisation_definition(const unitst &u)
{
    if (u.civ_id == -1) return nullptr;
    const historical_entityst *civ = find_entity_by_id(world.entities, u.civ_id);
    return civ ? civ->entity_raw : nullptr;
}

bool has_flag(const entity_rawst *def, int32_t flag) { return def && def->flags.is_set(flag); }

// Each condition has its own threshold and they do not add up: webbed 9 with paralysis 99 still
// counts as able, while unconscious 1 alone does not.
bool incapacitated(const unitst &u) { return u.unconscious > 0 || u.webbed >= 10 || u.paralysis >= 100; }

bool is_thief(const unitst &u) { return u.profession == PROFESSION_MASTER_THIEF || u.profession == PROFESSION_THIEF; }

void announce(const unitst &u, int16_t type, const std::string &text)
{
    if (!is_announcement_shown(d_init.announcement_flags, type)) return;
    announcement_requestst request;
    request.type = type;
    request.color = 4;
    request.bright = 1;
    request.pos = {u.pos.x, u.pos.y, u.pos.z};
    request.display_time = REVEAL_MESSAGE_TIME;
    add_announcement(world.reports, text, request);
}

std::string creature_name(const unitst &u)
{
    std::string name;
    get_creature_name(u.race, name, false, u.caste);
    return name;
}

// The caste's own singular name, or the creature's when the caste has none.
std::string caste_singular(const unitst &u)
{
    const caste_rawst *caste = world.raws.creatures.get_caste(u.race, u.caste);
    if (caste && !caste->caste_name.empty()) return caste->caste_name;
    return creature_name(u);
}

// Walks depth first from a leader to its followers. The one visited list is shared by the whole
// recursion, so leader links that loop end at the first check instead of recursing forever.
void reveal_band_once(unitst &unit, bool ambusher, std::vector<int32_t> &visited)
{
    if (std::find(visited.begin(), visited.end(), unit.id) != visited.end()) return;
    visited.push_back(unit.id);
    unit.flags1 &= ~UNIT_FLAGS1_HIDDEN;
    const int32_t id = unit.id;
    // Dropping this unit's own link does not disturb the search below, which matches the
    // followers' links to this unit's id. Each follower loses its link only inside its own call,
    // after it has been found.
    if (ambusher) {
        // The band breaks up: each member goes its own way.
        unit.group_leader_id = -1;
        unit.item_route_x.clear();
        unit.item_route_y.clear();
        unit.item_route_z.clear();
    }
    // Each member scans the whole active list again. An inactive unit is passed over together with
    // those who follow only it: if 9 follows 8, 8 follows 7 and 8 is inactive, a walk from 7
    // leaves 9 hidden.
    for (unitst *follower : world.units_active)
        if (follower && follower != &unit && !(follower->flags1 & UNIT_FLAGS1_INACTIVE) &&
            follower->group_leader_id == id)
            reveal_band_once(*follower, ambusher, visited);
}

}  // namespace intruder_reveal_parts

void reveal_band(unitst &unit, bool ambusher_civilisation)
{
    std::vector<int32_t> visited;
    intruder_reveal_parts::reveal_band_once(unit, ambusher_civilisation, visited);
}

void reveal_from_hiding(unitst &unit)
{
    using namespace intruder_reveal_parts;
    if (gamemode != GAMEMODE_KEEPSTEAD) return;
    const entity_rawst *def = civilisation_definition(unit);
    const bool ambusher = has_flag(def, ENTITY_RAW_FLAG_AMBUSHER);
    // Needed besides the walk below, which starts at the leader and meets this unit only if it is
    // in the active list and not marked inactive.
    unit.flags1 &= ~UNIT_FLAGS1_HIDDEN;
    // Climbs a single link, so the walk starts at the direct leader, or at the unit itself when
    // the leader id finds nobody. It must be looked up before the walk, which may reset the leader
    // id.
    unitst *top = unit.group_leader_id != -1 ? find_unit_by_id(world.units_all, unit.group_leader_id) : nullptr;
    reveal_band(top ? *top : unit, ambusher);
    const bool down = incapacitated(unit);
    // The player's own people come out of hiding as well, but without an announcement.
    if (unit.is_player_civ_member()) return;
    const std::string hidden = "There is a " + creature_name(unit) + " hidden away here.";
    // With hidden_when_down set, an intruder that cannot act is reported as found hidden, under
    // its own announcement type, in place of the alarm.
    auto say = [&](int16_t type, const std::string &text, bool hidden_when_down) {
        if (hidden_when_down && down) announce(unit, ANN_AMBUSH_INCAPACITATED, hidden);
        else announce(unit, type, text);
    };
    // The first match wins, so the order ranks the kinds: the unit's own flags come before those
    // of its civilisation. A thief whose civilisation has both the item thief and the babysnatcher
    // flag is announced as a thief, not as a snatcher.
    if (unit.flags4 & UNIT_FLAGS4_AGITATED) {
        say(ANN_AMBUSH_RESIDENT, "The wilds are turning on us!  Curse these lands!", true);
    } else if (unit.flags2 & (UNIT_FLAGS2_RESIDENT | UNIT_FLAGS2_UNINVITED)) {
        say(ANN_AMBUSH_RESIDENT, "An ambush!  Drive them out!", true);
    } else if (has_flag(def, ENTITY_RAW_FLAG_LAYER_LINKED)) {
        // The one kind that passes false, so its alarm is given even when the intruder is
        // incapacitated.
        say(ANN_AMBUSH_AMBUSHER, "Cavern dwellers!  Send them back to the darkness!", false);
    } else if (has_flag(def, ENTITY_RAW_FLAG_ITEM_THIEF)) {
        if (is_thief(unit)) say(ANN_AMBUSH_THIEF, "Thief!  Protect the hoard from skulking filth!", true);
        else if (has_flag(def, ENTITY_RAW_FLAG_SKULKING))
            say(ANN_AMBUSH_THIEF_SUPPORT_SKULKING, "An ambush!  Skulking vermin!", true);
        else say(ANN_AMBUSH_THIEF_SUPPORT, "An ambush!  Curse them!", true);
    } else if (unit.has_caste_flag(CASTE_RAW_FLAG_MISCHIEVOUS)) {
        say(ANN_AMBUSH_MISCHIEVOUS, caste_singular(unit) + "!  Drive it away!", true);
    } else if (has_flag(def, ENTITY_RAW_FLAG_BABYSNATCHER)) {
        if (is_thief(unit)) say(ANN_AMBUSH_SNATCHER, "Snatcher!  Protect the children!", true);
        else say(ANN_AMBUSH_SNATCHER_SUPPORT, "An ambush!  Curse them!", true);
    } else if (ambusher) {
        say(ANN_AMBUSH_AMBUSHER, "An ambush!  Curse them!", true);
    } else {
        say(ANN_AMBUSH_OTHER, "A " + creature_name(unit) + " has sprung from ambush!", true);
    }
}
