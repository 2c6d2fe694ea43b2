// Creatures and the small creatures of the map: gobblers eat what shares
// their tile, hunters catch vermin (and bring the kill to their owners),
// divers drop onto vermin below, and now and then a look at some item.

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/d_init.h"
#include "keepstead/announcement.h"
#include "keepstead/report.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "units/actions/unit_links.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/standing.h"
#include "world/tile_names.h"
#include "world/vermin.h"
#include "world/world.h"

namespace {

// The item flags that look_at_some_item examines: among these bits, the one for lying on the
// ground must be the only one set.
constexpr uint32_t LOOSE_ITEM_MASK = 0x480c11u;

bool on_tile(const verminst &v, const unitst &u) { return v.x == u.pos.x && v.y == u.pos.y && v.z == u.pos.z; }

int32_t hunt_distance(const unitst &u, int16_t x, int16_t y, int16_t z)
{
    // Levels are added to the planar distance, so prey 4 tiles away and 2 levels up is at 6.
    return planar_distance(x - u.pos.x, y - u.pos.y) + std::abs(z - u.pos.z);
}

// Whether the gobbler's lists take the vermin's kind.
bool gobbles(const caste_rawst &eater, const verminst &v)
{
    // A vermin is accepted through a creature class it shares with the eater, or through an entry
    // naming its creature and caste. Soil colonies and unknown creatures are refused before either
    // list is read.
    const creature_rawst *creature = world.raws.creatures.get_creature(v.race);
    if (!creature || creature->flags.is_set(CREATURE_RAW_FLAG_VERMIN_SOIL_COLONY)) return false;
    if (const caste_rawst *caste = world.raws.creatures.get_caste(v.race, v.caste)) {
        for (const std::string &c : caste->creature_class)
            for (const std::string &g : eater.gobble_vermin_class)
                if (c == g) return true;
    }
    const auto &names = eater.gobble_vermin_creature;
    const auto &castes = eater.gobble_vermin_caste;
    const caste_rawst *caste = world.raws.creatures.get_caste(v.race, v.caste);
    for (size_t i = names.size(); i-- > 0;) {
        if (names[i] != creature->token) continue;
        // The two lists run in parallel by index. A name without a caste beside it matches
        // nothing, and "ALL" matches even when the vermin's caste can't be found.
        if (i < castes.size() && (castes[i] == "ALL" || (caste && castes[i] == caste->token))) return true;
    }
    return false;
}

bool is_catchable(const verminst &v) { return vermin_can_be_caught(v.race, v.caste); }

itemst *hauled_item(const unitst &u)
{
    for (const unit_inventory_itemst *e : u.inventory)
        if (e->mode == INVENTORY_HAULED) return e->item;
    return nullptr;
}

// A hunter carrying a kill takes it to its owner, else drops it; true while
// it still carries the kill to an owner not yet reached.
bool deal_with_kill(unitst &u, unitst *owner)
{
    // Whatever the unit hauls is taken for its kill. False means the hunt may go on, either
    // because nothing was carried or because it has just been dropped.
    itemst *kill = hauled_item(u);
    if (!kill) return false;
    // Without the caste flag or without an owner the kill is dropped where the unit stands.
    if (u.has_caste_flag(CASTE_RAW_FLAG_RETURNS_VERMIN_KILLS_TO_OWNER) && owner) {
        u.follow_unit = owner->id;
        u.follow_distance[0] = 2;
        u.follow_distance[1] = 0;
        // Reached means the same level and at most one tile away. The code then falls through to
        // the drop, which leaves the kill beside the owner.
        const bool reached =
            owner->pos.z == u.pos.z && planar_distance(owner->pos.x - u.pos.x, owner->pos.y - u.pos.y) <= 1;
        if (!reached) return true;
    }
    u.drop_inventory_item(kill);
    return false;
}

// Returns true as soon as catchable vermin shares the tile, even if the offer is refused, so that
// the hunter doesn't look for prey further off.
bool catch_on_tile(unitst &u, unit_behaviour_choicest &choice, unitst *owner)
{
    for (size_t i = world.vermin.size(); i-- > 0;) {
        const verminst *v = world.vermin[i];
        if (!v || !on_tile(*v, u) || !is_catchable(*v)) continue;
        if (choice.offer(BEHAVIOUR_EAT_VERMIN_REMAINS, PRIORITY_DAILY)) {
            // This is a position in world.vermin, not an id, so it fits only as long as the list
            // keeps its order.
            choice.target_param = (int32_t)i;
            choice.target_unit = owner;
        }
        return true;
    }
    return false;
}

bool may_hover_at(unitst &u, int16_t x, int16_t y, int16_t z)
{
    return world.tile_in_map(x, y, z) && !u.is_beyond_chain_reach(x, y, z) &&
           can_stand_at(world, x, y, z, true, u.get_movement_flags(true, false)) &&
           !(world.get_occupancy(x, y, z) & OCC_BUILDING);
}

// A flier that is not the player's waits up to 15 tiles above its prey.
int16_t hover_height(unitst &u, int16_t x, int16_t y, int16_t z)
{
    if (u.is_player_civ_member()) return z;
    // Each level is tested before the unit's goal rises to it, and the first one that fails ends
    // the climb. From z 10 with three free levels above, the result is 13; the limit is 25.
    for (int32_t up = 0; up < 15 && may_hover_at(u, x, y, int16_t(z + 1)); ++up) ++z;
    return z;
}

// Whether the open column above the tile leads up to the unit's level.
bool column_climbs_to(unitst &u, int16_t x, int16_t y, int16_t z)
{
    // For prey on level 5 and the unit on 8, the step test covers 5, 6 and 7 and the building test
    // 6, 7 and 8, so the unit's own level must be free of buildings too.
    for (int16_t level = z; level < u.pos.z; ++level) {
        if (!u.can_step_to(x, y, level, true)) return false;
        if (world.get_occupancy(x, y, int16_t(level + 1)) & OCC_BUILDING) return false;
    }
    return true;
}

bool look_at_some_item(unitst &u, unit_behaviour_choicest &choice, uint32_t far_odds, uint32_t near_odds, bool hover)
{
    // Near means the unit is within three tiles of its last target on the same level and follows
    // nobody; near_odds then replaces far_odds.
    const bool near = u.target_pos.x != -30000 && u.follow_unit == -1 && u.target_pos.z == u.pos.z &&
                      planar_distance(u.target_pos.x - u.pos.x, u.target_pos.y - u.pos.y) <= 3;
    // The roll comes before the walk over all items and their reachability tests, which are costly
    // and thus run only after a lucky roll.
    if (!chance_in(near ? near_odds : far_odds)) return false;
    std::vector<itemst *> loose;
    for (itemst *item : world.items.all_items) {
        if (!item || (item->flags & LOOSE_ITEM_MASK) != ITEM_FLAG_ON_GROUND) continue;
        int16_t x, y, z;
        item->get_map_position(x, y, z);
        // An x of -30000 means the item has no place on the map, so it is ruled out before
        // reachability is asked.
        if (x != -30000 && u.can_reach_tile(x, y, z, false)) loose.push_back(item);
    }
    if (loose.empty()) return false;
    // Following ends even if the offer below is refused. The near test above needs it, as it fails
    // for a unit that follows someone.
    u.follow_unit = -1;
    int16_t x, y, z;
    loose[random_below((uint32_t)loose.size())]->get_map_position(x, y, z);
    if (hover) z = hover_height(u, x, y, z);
    if (choice.offer(BEHAVIOUR_GO_TO_TARGET, PRIORITY_DAILY)) {
        choice.x = x, choice.y = y, choice.z = z;
        choice.target_param = 21;
        choice.target_kind = 3;
    }
    return true;
}

void dive_hunt(unitst &u, unit_behaviour_choicest &choice, unitst *owner)
{
    if (deal_with_kill(u, owner)) return;
    // deal_with_kill has just dropped the kill, so the hands are looked at afresh. If something is
    // still hauled, this line and the next end the hunt for now.
    if (!hauled_item(u) && catch_on_tile(u, choice, owner)) return;
    if (hauled_item(u)) return;
    const verminst *best = nullptr;
    bool below = false;
    // The comparison is strict, so reachable prey counts up to a distance of 34.
    int32_t best_distance = 35;
    for (const verminst *v : world.vermin) {
        if (!v || !is_catchable(*v)) continue;
        if (u.can_reach_tile(v->x, v->y, v->z, false)) {
            const int32_t d = hunt_distance(u, v->x, v->y, v->z);
            if (d < best_distance) best = v, best_distance = d, below = false;
        } else if (v->x == u.pos.x && v->y == u.pos.y && v->z < u.pos.z && column_climbs_to(u, v->x, v->y, v->z)) {
            // Prey straight below takes over at any distance and leaves best_distance alone. With
            // reachable prey at 10 and then one below, a later record at 12 changes nothing, while
            // one at 8 replaces the dive.
            best = v, below = true;
        }
    }
    if (best && below) {
        if (choice.offer(BEHAVIOUR_GO_TO_GOAL_86_MARKED, PRIORITY_DAILY))
            choice.x = best->x, choice.y = best->y, choice.z = u.pos.z;
        return;
    }
    if (best && u.can_step_to(best->x, best->y, best->z, true)) {
        const int16_t z = hover_height(u, best->x, best->y, best->z);
        const bool already = u.path_goal.x == best->x && u.path_goal.y == best->y && u.path_goal.z == z;
        // If the unit already has this goal nothing new is offered and the item look below gets
        // its chance, unlike in walk_hunt, which returns.
        if (!already) {
            if (choice.offer(BEHAVIOUR_GO_TO_GOAL_86, PRIORITY_DAILY)) choice.x = best->x, choice.y = best->y, choice.z = z;
            return;
        }
    }
    look_at_some_item(u, choice, 75, 20, true);
}

void walk_hunt(unitst &u, unit_behaviour_choicest &choice, unitst *owner)
{
    if (deal_with_kill(u, owner)) return;
    if (!hauled_item(u) && catch_on_tile(u, choice, owner)) return;
    if (hauled_item(u)) return;
    const verminst *best = nullptr;
    // The comparison is strict, so a walker notices prey up to a distance of 6, against 34 for a
    // diver.
    int32_t best_distance = 7;
    const uint32_t movement = u.get_movement_flags(true, false);
    for (const verminst *v : world.vermin) {
        if (!v || !is_catchable(*v)) continue;
        const int32_t d = hunt_distance(u, v->x, v->y, v->z);
        // The distance and chain tests come first, so the reachability question is asked only for
        // prey nearer than the best so far.
        if (d >= best_distance || u.is_beyond_chain_reach(v->x, v->y, v->z)) continue;
        if (!can_stand_at(world, v->x, v->y, v->z, true, movement) || !u.can_reach_tile(v->x, v->y, v->z, false)) continue;
        best = v;
        best_distance = d;
    }
    if (best) {
        // Already on the way: offering the same goal again is needless, and returning keeps the
        // item look from drawing the unit off its prey.
        if (u.path_goal.x == best->x && u.path_goal.y == best->y && u.path_goal.z == best->z) return;
        if (choice.offer(BEHAVIOUR_GO_TO_GOAL_86, PRIORITY_DAILY)) choice.x = best->x, choice.y = best->y, choice.z = best->z;
        return;
    }
    look_at_some_item(u, choice, 750, 200, false);
}

} // namespace

void unitst::propose_vermin_hunting(unit_behaviour_choicest &choice, unit_situationst &, int32_t)
{
    // Nothing here is offered above the daily priority, so a choice already at that level ends the
    // call before any list is scanned.
    if (choice.priority >= PRIORITY_DAILY || undead_info) return;
    const caste_rawst *caste = world.raws.creatures.get_caste(race, this->caste);
    if (caste && has_caste_flag(CASTE_RAW_FLAG_VERMIN_GOBBLER)) {
        // Eating on the spot goes before hunting. A gobbler that finds nothing it likes on its
        // tile goes on to the hunting flags below.
        for (size_t i = world.vermin.size(); i-- > 0;) {
            const verminst *v = world.vermin[i];
            if (!v || !on_tile(*v, *this) || !gobbles(*caste, *v)) continue;
            if (choice.offer(BEHAVIOUR_EAT_VERMIN, PRIORITY_DAILY)) choice.target_param = (int32_t)i;
            return;
        }
    }
    // The owner may be null; deal_with_kill then drops the kill instead of carrying it.
    unitst *owner = find_unit_by_id(world.units_all, relationship_ids[SLOT_PET_OWNER]);
    // A diver that can't fly now is not stuck: it hunts on foot if its caste has that flag as
    // well.
    if (has_caste_flag(CASTE_RAW_FLAG_DIVE_HUNTS_VERMIN) && can_fly_now()) {
        dive_hunt(*this, choice, owner);
        return;
    }
    if (has_caste_flag(CASTE_RAW_FLAG_HUNTS_VERMIN)) walk_hunt(*this, choice, owner);
}

namespace {

constexpr int16_t ANNOUNCEMENT_VERMIN_SEARCH = 156;
constexpr int32_t POPULATION_KIND_VERMIN = 3;
// Bit 1 or bit 3 alone is enough to rule a population out.
constexpr uint32_t POPULATION_GONE_OR_BORROWED = (1u << 1) | (1u << 3);

// Ground where small creatures may be searched out.
bool searchable_ground(uint16_t t)
{
    return t == 19 || t == 34 || (t >= 254 && t <= 256) || t == 258 || (t >= 332 && t <= 355) ||
           (t >= 383 && t <= 386) || (t >= 389 && t <= 397) || (t >= 401 && t <= 412) || (t >= 437 && t <= 440) ||
           (t >= 442 && t <= 445);
}

} // namespace

// Gathers the vermin populations of the unit's region square, may turn some into new records on
// the tile, then reports the search. The message and the move delay don't depend on anything being
// found.
void unitst::search_for_vermin(const std::string &adventurer_verb, const std::string &other_verb)
{
    int16_t x, y, z;
    get_unit_position(*this, x, y, z);
    // A unit without a position leaves at once, with no message and no delay.
    if (x == -30000) return;
    int16_t sx = -1, sy = -1;
    get_region_square_of_tile(world, sx, sy, x, y, z);
    std::vector<local_populationst *> gathered;
    for (local_populationst *p : world.local_populations) {
        if (!p || p->kind != POPULATION_KIND_VERMIN || (p->flags & POPULATION_GONE_OR_BORROWED)) continue;
        if (p->key.square_x != sx || p->key.square_y != sy) continue;
        // Keeps only populations tied to no feature, underground region or layer.
        if (p->key.feature_index != -1 || p->key.underground_region != -1 || p->key.layer_id != -1) continue;
        gathered.push_back(p);
    }
    // The limit is a tenth of 2 to the power of 32, so a draw spread over all 32 bits passes about
    // one time in ten. Testing for an empty list here also keeps the draw of a population below
    // from a zero range.
    if (searchable_ground(world.get_tiletype(x, y, z)) && random_draw() < 429496730u && !gathered.empty()) {
        // The divisor is a sixth of the 32-bit range, giving 1 to 6 records: a draw of 1500000000
        // yields 2, so 3 are wanted.
        const int32_t wanted = 1 + (int32_t)(random_draw() / 715827883u);
        // One draw of a population per record wanted: when no population has
        // a caste about now, fewer records (or none) are made.
        std::vector<int16_t> castes;
        for (int32_t attempt = 0; attempt < wanted; ++attempt) {
            const local_populationst &p = *gathered[random_below((uint32_t)gathered.size())];
            // The buffer is shared between attempts, so it must be emptied or castes of another
            // creature could be drawn.
            castes.clear();
            world.raws.creatures.list_castes(p.race, castes, sx, true, -1, -1);
            if (castes.empty()) continue;
            auto *v = new verminst();
            v->race = p.race;
            v->caste = castes[random_below((uint32_t)castes.size())];
            v->x = x, v->y = y, v->z = z;
            v->count = 300;
            // The key ties the new record to the population it came from.
            v->population = p.key;
            world.vermin.push_back(v);
        }
    }
    if (is_announcement_shown(d_init.announcement_flags, ANNOUNCEMENT_VERMIN_SEARCH) && !is_hidden_from_player()) {
        std::string text, tile;
        get_name_for_text(text, true, true, true);
        get_tile_name(world, tile, x, y, z, false);
        // The adventurer's verb is used only for the player's own unit in adventure mode. The
        // finished text reads "<name> <verb> the <tile>.".
        const bool you = gamemode == GAMEMODE_ADVENTURE && this == world.adventurer;
        text += " " + (you ? adventurer_verb : other_verb) + " the " + tile + ".";
        report_unit_message(*this, ANNOUNCEMENT_VERMIN_SEARCH, text, 6, 0, pos.x, pos.y, pos.z);
    }
    // Rolled after a fruitless or unannounced search too, so each search from a valid position
    // costs time.
    roll_move_delay();
}
