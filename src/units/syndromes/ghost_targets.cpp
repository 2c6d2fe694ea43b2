// What a ghost without a deed turns to next, by its kind: a victim, an item
// or a piece of furniture for the deeds carried out in ghost_haunt.cpp, or
// the restless roaming, howling and throwing that three kinds do at once.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "core/shared_helpers.h"
#include "history/histfig.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/syndromes/ghost_record.h"
#include "units/syndromes/ghost_steps.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_lookup.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

constexpr int16_t GHOST_MOOD_BABY = 8;
// Either bit in flags1 is enough to fail TEST_ALIVE.
constexpr uint32_t GHOST_SKIPPED_STATES = 0x10002;
// The item's flags under this mask must equal ITEM_FLAG_ON_GROUND exactly, so any other masked bit
// rules the item out.
constexpr uint32_t GHOST_LOOSE_ITEM_MASK = 0x8bb1;
// Unlike the loose mask this one lists only forbidden bits; throw_object checks the on-ground bit
// separately.
constexpr uint32_t GHOST_UNTHROWABLE_ITEM = 0xab0;
constexpr int16_t JOB_TYPE_SLEEP = 23;
constexpr uint32_t JOB_SLEEP_DISTURBED = 0x80 | 0x100;
// The throw's target redraws are bounded; a target still off the map after
// them is pulled onto its edge.
constexpr int32_t GHOST_THROW_REDRAWS = 64;

// The tests a candidate victim must pass, by kind.
enum : uint32_t {
    // A bit left out of the mask means the question is not asked, so a caller must name each
    // condition it relies on.
    TEST_ALIVE = 1u << 0,
    TEST_PLACED = 1u << 1,
    // Also fails a unit without a position, so it holds even where TEST_PLACED is not given.
    TEST_REACHABLE = 1u << 2,
    TEST_CITIZEN = 1u << 3,
    // Compares race only; blood relations are handled by family_search.
    TEST_KIN = 1u << 4,
    // The moods refused include the baby mood, so TEST_NOT_BABY adds nothing when this is set.
    TEST_CALM = 1u << 5,
    TEST_STEADY = 1u << 6,
    TEST_AWAKE = 1u << 7,
    TEST_FRIGHTENABLE = 1u << 8,
    TEST_NOT_BABY = 1u << 9,
};

// Carries the position along with the unit, so that the distance and reach tests use the place
// already looked up, which for a caged unit is the cage's.
struct candidatest {
    unitst *unit = nullptr;
    int16_t x = -30000, y = -30000, z = -30000;
};

// The tests of the unit's own state.
bool passes_state_tests(const unitst &g, const unitst &u, uint32_t tests)
{
    // Each line refuses only when its bit is asked for; a unit that no line refuses passes.
    if ((tests & TEST_ALIVE) && (u.flags1 & GHOST_SKIPPED_STATES)) return false;
    if ((tests & TEST_KIN) && u.race != g.race) return false;
    if ((tests & TEST_CALM) && (u.mood == 5 || u.mood == 6 || u.mood == GHOST_MOOD_BABY || u.mood == 9)) return false;
    if ((tests & TEST_STEADY) && (u.soldier_mood == 2 || u.soldier_mood == 3 || u.soldier_mood == 4)) return false;
    if ((tests & TEST_AWAKE) && u.unconscious > 0) return false;
    if ((tests & TEST_NOT_BABY) && u.mood == GHOST_MOOD_BABY) return false;
    return true;
}

// The unit's position, and whether it stands anywhere when that is asked.
bool passes_position_test(unitst &u, uint32_t tests, candidatest &out)
{
    // Filled in whether or not a place is demanded, so without TEST_PLACED a candidate may carry x
    // -30000.
    ghost_target_position(u, out.x, out.y, out.z);
    if ((tests & TEST_PLACED) && out.x == -30000) return false;
    out.unit = &u;
    return true;
}

bool passes_cheap_tests(const unitst &g, unitst &u, uint32_t tests, candidatest &out)
{
    return passes_state_tests(g, u, tests) && passes_position_test(u, tests, out);
}

// The tests that look further: membership, fear and the way there.
bool passes_costly_tests(const unitst &g, const candidatest &c, uint32_t tests)
{
    if ((tests & TEST_CITIZEN) && !c.unit->is_player_civ_member()) return false;
    if ((tests & TEST_FRIGHTENABLE) && !c.unit->can_be_scared()) return false;
    // The path question is put last, after the membership and fear tests have had their chance to
    // refuse.
    if ((tests & TEST_REACHABLE) && (c.x == -30000 || !g.can_reach_tile(c.x, c.y, c.z, true))) return false;
    return true;
}

// The full set of tests for one unit. It does not exclude the ghost itself; callers walking a list
// that may hold the ghost check that on their own.
bool passes(const unitst &g, unitst &u, uint32_t tests, candidatest &out)
{
    return passes_cheap_tests(g, u, tests, out) && passes_costly_tests(g, out, tests);
}

int32_t ghost_distance(const unitst &g, int16_t x, int16_t y, int16_t z)
{
    return distance_3d(int16_t(g.pos.x - x), int16_t(g.pos.y - y), int16_t(g.pos.z - z));
}

// The nearest passing unit of the list; on a tie the first stays. Unit
// records span kilobytes, one or two to a page, and the walk goes over every
// active unit: the first flag word and the position share one line, so the
// state that line holds and the distance are tested first, and a unit no
// nearer than the best so far costs only that line. None of the tests changes
// anything, so their order changes no answer.
candidatest nearest(const unitst &g, const std::vector<unitst *> &units, uint32_t tests)
{
    constexpr size_t AHEAD = 32;
    candidatest best;
    int32_t best_distance = 0;
    const size_t n = units.size();
    for (size_t i = 0; i < n; ++i) {
        // Only a hint to load the record 32 places ahead; removing it changes speed, not the
        // result. The null check is needed because the address is formed through the pointer.
        if (i + AHEAD < n && units[i + AHEAD]) __builtin_prefetch(&units[i + AHEAD]->pos);
        unitst *u = units[i];
        if (!u || u == &g) continue;
        if ((tests & TEST_ALIVE) && (u->flags1 & GHOST_SKIPPED_STATES)) continue;
        candidatest c;
        if (!passes_position_test(*u, tests, c)) continue;
        const int32_t d = ghost_distance(g, c.x, c.y, c.z);
        // With distances 9, 4, 4 and 6, all passing, the 9 is taken, the first 4 replaces it, and
        // the other two are dropped here before any path is asked for.
        if (best.unit && d >= best_distance) continue;
        if (!passes_state_tests(g, *u, tests) || !passes_costly_tests(g, c, tests)) continue;
        // Only a unit that has passed every requested test becomes the best, so a refused near
        // unit never hides a farther one that qualifies.
        best = c;
        best_distance = d;
    }
    return best;
}

// The adventurer and the units following it.
std::vector<unitst *> adventure_party()
{
    std::vector<unitst *> party;
    unitst *adventurer = world.adventurer;
    if (!adventurer) return party;
    // The adventurer goes in first and so wins a tie in nearest. With no adventurer the list is
    // empty and nearest returns a candidate without a unit.
    party.push_back(adventurer);
    for (unitst *u : world.units_active)
        if (u && u != adventurer && u->group_leader_id == adventurer->id) party.push_back(u);
    return party;
}

// One of the first ten passing units against whose figure the ghost's figure
// holds the deepest grudge, at -50 or lower.
unitst *grudge_victim(const unitst &g)
{
    // A ghost without a figure, or whose figure has no relationships, has no grudge to follow, and
    // the callers turn to a nearest search or give up.
    const history_figurest *figure = g.get_historical_figure();
    if (!figure || !figure->info || figure->info->relationships.empty()) return nullptr;
    int32_t best = -50;
    std::vector<unitst *> list;
    const uint32_t tests = TEST_PLACED | TEST_ALIVE | TEST_REACHABLE | TEST_CITIZEN | TEST_FRIGHTENABLE;
    for (const histfig_relationshipst *record : figure->info->relationships) {
        // `best` only sinks, so the bar rises as deeper grudges are found. For passing units at
        // -50, -70, -60 and -70, the first is listed, the second clears the list, the third is
        // skipped and the fourth joins the second.
        if (!record || record->rapport > best) continue;
        unitst *u = get_unit_by_figure_id(world.units_all, record->figure_id);
        candidatest c;
        // Tested before `best` is touched, so a hated figure who is dead or out of reach does not
        // shut out a milder grudge that can be acted on.
        if (!u || !passes(g, *u, tests, c)) continue;
        if (record->rapport < best) {
            best = record->rapport;
            list.clear();
        }
        if (list.size() < 10) list.push_back(u);
    }
    if (list.empty()) return nullptr;
    return list[random_below(uint32_t(list.size()))];
}

// Family first (nearest), then the first acquaintance, then anybody nearest.
unitst *family_search(const unitst &g, uint32_t outer_tests, uint32_t middle_tests)
{
    if (const history_figurest *figure = g.get_historical_figure()) {
        std::vector<unitst *> family;
        for (const histfig_hf_linkst *link : figure->histfig_links) {
            if (!link) continue;
            const histfig_hf_link_type kind = link->get_type();
            if (kind != HISTFIG_HF_LINK_MOTHER && kind != HISTFIG_HF_LINK_FATHER && kind != HISTFIG_HF_LINK_SPOUSE &&
                kind != HISTFIG_HF_LINK_CHILD && kind != HISTFIG_HF_LINK_LOVER)
                continue;
            // Kin without a unit are left out, and those found may be anywhere; the tests in
            // nearest decide whether they will do.
            if (unitst *u = get_unit_by_figure_id(world.units_all, link->target_hf)) family.push_back(u);
        }
        // An empty family list gives no unit here, so the search moves on to acquaintances.
        if (unitst *u = nearest(g, family, outer_tests).unit) return u;
        if (figure->info) {
            for (const histfig_relationshipst *record : figure->info->relationships) {
                if (!record || record->kinds.empty()) continue;
                unitst *u = get_unit_by_figure_id(world.units_all, record->figure_id);
                candidatest c;
                // Takes the first in list order, not the nearest. The callers pass middle_tests
                // without TEST_KIN, so an acquaintance of another race qualifies where a stranger
                // in the last step would not.
                if (u && u != &g && passes(g, *u, middle_tests, c)) return u;
            }
        }
    }
    // Reached as well by a ghost with no figure, which therefore goes straight to the nearest
    // active unit.
    return nearest(g, world.units_active, outer_tests).unit;
}

// The three fields change together because target_id has meaning only through the action: the same
// number may be a unit, an item or a building. The countdown is shared between deeds, so a value
// left by the last one must not carry over.
void start_action(unit_ghost_infost &r, int16_t action, int32_t target)
{
    r.action = action;
    r.target_id = target;
    r.countdown = 0;
}

// The highest-valued loose, reachable item among about a hundred sampled.
itemst *item_to_misplace(const unitst &g)
{
    const std::vector<itemst *> &items = world.items.all_items;
    const size_t n = items.size();
    if (n == 0) return nullptr;
    // With 1000 items the step is 11 and 90 or 91 are looked at; with fewer than 100 the step is 1
    // and the whole list is walked. Adding 1 keeps the step from being zero, which would never end
    // the loop.
    const size_t step = n / 100 + 1;
    itemst *best = nullptr;
    int32_t best_value = 0;
    // The random start below the step gives every item a chance to be sampled over repeated calls.
    for (size_t i = random_below(uint32_t(step)); i < n; i += step) {
        itemst *item = items[i];
        if (!item || (item->flags & GHOST_LOOSE_ITEM_MASK) != ITEM_FLAG_ON_GROUND) continue;
        int16_t x, y, z;
        item->get_map_position(x, y, z);
        if (x == -30000 || !g.can_reach_tile(x, y, z, true)) continue;
        const int32_t value = item->get_value(nullptr);
        // The `!best` part lets the first usable item in even when its value is zero or less; on
        // equal values the earlier sample stays.
        if (!best || value > best_value) {
            best = item;
            best_value = value;
        }
    }
    return best;
}

// A list of what may be knocked over; a building type added elsewhere stays standing until it is
// named here.
bool topplable(int16_t type)
{
    switch (type) {
    case BUILDING_TYPE_CHAIR:
    case BUILDING_TYPE_BED:
    case BUILDING_TYPE_TABLE:
    case BUILDING_TYPE_COFFIN:
    case BUILDING_TYPE_BOX:
    case BUILDING_TYPE_WEAPONRACK:
    case BUILDING_TYPE_ARMORSTAND:
    case BUILDING_TYPE_CABINET:
    case BUILDING_TYPE_STATUE:
    case BUILDING_TYPE_TRACTION_BENCH: return true;
    default: return false;
    }
}

// Nearest finished piece of furniture whose centre tile can be reached, the first in the list on a
// tie. Returns null when there is none, and the ghost then starts no deed.
buildingst *building_to_topple(const unitst &g)
{
    buildingst *best = nullptr;
    int32_t best_distance = 0;
    for (buildingst *b : world.building_handler.all) {
        if (!b || !b->is_complete() || !topplable(b->get_type())) continue;
        const int16_t x = int16_t(b->centerx), y = int16_t(b->centery), z = int16_t(b->z);
        if (!g.can_reach_tile(x, y, z, true)) continue;
        const int32_t d = ghost_distance(g, x, y, z);
        if (!best || d < best_distance) {
            best = b;
            best_distance = d;
        }
    }
    return best;
}

// Heads for a place the ghost knows, or mills about where it stands.
void roam_known_places(unitst &g)
{
    const auto &places = g.known_places;
    if (!places.x.empty()) {
        // One index serves x, y and z, so the three lists must stay the same length and order.
        const size_t i = random_below(uint32_t(places.x.size()));
        g.set_target_position(places.x[i], places.y[i], places.z[i], 3, 3);
    } else {
        g.set_target_position(g.pos.x, g.pos.y, g.pos.z, 5, 3);
    }
    // Drops the route to the earlier goal so that the new target is not ignored in favour of it.
    g.clear_path();
}

// Moving and howling are two separate draws of one in a hundred, so a tick may bring either, both
// or neither. Nothing is stored in the record's action: the deed is complete within the call.
void howl(unitst &g, unit_ghost_infost &r)
{
    if (random_below(100) == 0) roam_known_places(g);
    if (random_below(100) != 0) return;
    // No distance is checked, so one howl reaches sleepers anywhere among the active units. The
    // unit must hold a running sleep job and actually be unconscious; one still on its way to bed
    // is not disturbed.
    for (unitst *u : world.units_active) {
        if (!u || (u->flags1 & UNIT_FLAGS1_INACTIVE) || !u->current_job) continue;
        jobst &job = *u->current_job;
        if (job.job_type == JOB_TYPE_SLEEP && job.completion_timer >= 0 && u->unconscious > 0)
            job.flags |= JOB_SLEEP_DISTURBED;
    }
    // Stands outside the loop: the howl is announced even if nobody was asleep, and only while the
    // ghost is not yet known.
    if (!(r.flags & GHOST_FLAG_MADE_KNOWN)) {
        ghost_announce(ANNOUNCEMENT_GHOST_ATTACK, 4, ghost_text_name(g) + " can be heard howling throughout the keepstead!",
                       g.pos.x, g.pos.y, g.pos.z, nullptr, nullptr);
        ghost_made_known(r);
    }
}

// The quotient runs from 0 to 30, since 31 times the divisor is just above the largest draw, so
// the offset is -15 to 15 inclusive.
int32_t throw_offset() { return int32_t((mt_genrand() % 2147483647u) / 69273667u) - 15; }

// A poltergeist standing on items may hurl one of them up to 15 tiles away
// on its own level. True when it threw.
bool throw_object(unitst &g, unit_ghost_infost &r)
{
    // About one call in a hundred goes on. The draw and the tile's occupancy bit come before the
    // block's item list is walked, which keeps the common case cheap.
    if (mt_genrand() % 2147483647u >= 21474837u) return false;
    if (!(world.get_occupancy(g.pos.x, g.pos.y, g.pos.z) & OCC_ITEMS)) return false;
    map_blockst *block = world.get_map_block(g.pos.x, g.pos.y, g.pos.z);
    if (!block) return false;
    std::vector<itemst *> here;
    // Runs from the last item to the first; the test happens before the decrement, so the unsigned
    // index ends cleanly at zero and an empty block is skipped.
    for (size_t i = block->items.size(); i-- > 0;) {
        itemst *item = find_item_by_id(world.items.all_items, block->items[i]);
        if (!item || !(item->flags & ITEM_FLAG_ON_GROUND) || (item->flags & GHOST_UNTHROWABLE_ITEM)) continue;
        // The block's list covers more tiles than the ghost's own, so the position has to be
        // compared.
        if (item->pos.x != g.pos.x || item->pos.y != g.pos.y || item->pos.z != g.pos.z) continue;
        here.push_back(item);
    }
    if (here.empty()) return false;
    itemst *item = here[random_below(uint32_t(here.size()))];
    // The item goes into the ghost's inventory before the throw is set up, since the action below
    // names it only by id.
    g.add_inventory_item(item, 0, -1, -1, true);
    int32_t x = 0, y = 0;
    for (int32_t tries = 0; tries < GHOST_THROW_REDRAWS; ++tries) {
        x = g.pos.x + throw_offset();
        y = g.pos.y + throw_offset();
        // Both coordinates are redrawn together until the pair is on the map. In the open the
        // first draw serves; in a corner about one draw in four does.
        if (x >= 0 && x < world.map_size_x && y >= 0 && y < world.map_size_y) break;
    }
    // Matters only when the redraws ran out: an x of -4 becomes 0. The inner max keeps the upper
    // bound from falling below the lower, which std::clamp does not allow.
    x = std::clamp(x, 0, std::max(world.map_size_x - 1, 0));
    y = std::clamp(y, 0, std::max(world.map_size_y - 1, 0));
    unit_actionst &action = *g.new_action();
    action.kind = UNIT_ACTION_THROW_ITEM;
    // Cleared first so that members not set below hold no leftovers.
    action.data.throw_item = {};
    action.data.throw_item.timer = 5;
    action.data.throw_item.item_id = item->id;
    // No unit and no body part is named: the throw is aimed at a tile.
    action.data.throw_item.target_unit_id = -1;
    action.data.throw_item.target = {int16_t(x), int16_t(y), g.pos.z};
    action.data.throw_item.target_body_part = -1;
    if (!(r.flags & GHOST_FLAG_MADE_KNOWN)) {
        ghost_announce(ANNOUNCEMENT_GHOST_ATTACK, 4, ghost_text_name(g) + " is throwing objects around the keepstead!",
                       g.pos.x, g.pos.y, g.pos.z, nullptr, nullptr);
        ghost_made_known(r);
    }
    return true;
}

void trouble(ghost_tickst &t)
{
    unitst &g = t.ghost;
    if (random_below(100) == 0) {
        // When the one in a hundred move comes up and places are known, half the time the ghost
        // goes to one; the remaining half splits evenly between seeking a person and wandering.
        // With no known places it is half seeking, half wandering.
        if (!g.known_places.x.empty() && random_below(2) != 0) {
            roam_known_places(g);
        } else if (random_below(2) != 0) {
            constexpr uint32_t outer = TEST_ALIVE | TEST_CITIZEN | TEST_KIN | TEST_CALM | TEST_STEADY | TEST_AWAKE |
                                       TEST_PLACED | TEST_REACHABLE;
            constexpr uint32_t middle = outer & ~TEST_KIN;
            if (unitst *u = family_search(g, outer, middle)) {
                int16_t x, y, z;
                // family_search returns only the unit, so its position is looked up again here;
                // TEST_PLACED in both masks means there is one.
                ghost_target_position(*u, x, y, z);
                g.set_target_position(x, y, z, 3, 3);
                g.clear_path();
            } else {
                t.wander = true;
            }
        } else {
            t.wander = true;
        }
    }
    // Tried on every call whether or not the ghost moved. This comes after the movement choice, so
    // a new target position stays set even when the throw ends the tick.
    if (throw_object(g, t.record)) t.tick_over = true;
}

void haunt_bystander(unitst &g, unit_ghost_infost &r)
{
    if (random_below(100) == 0) roam_known_places(g);
    if (random_below(100) != 0) return;
    constexpr uint32_t tests =
        TEST_ALIVE | TEST_KIN | TEST_CITIZEN | TEST_CALM | TEST_AWAKE | TEST_PLACED | TEST_REACHABLE;
    // Gathers the qualifying units within distance 1 on the ghost's own level, then picks one at
    // random, so a crowd shares the haunting. If nobody is beside it, the ghost neither announces
    // itself nor gives a thought.
    std::vector<unitst *> beside;
    for (unitst *u : world.units_active) {
        candidatest c;
        if (!u || u == &g || !passes(g, *u, tests, c)) continue;
        if (distance_2d(int16_t(g.pos.x - c.x), int16_t(g.pos.y - c.y)) <= 1 && g.pos.z == c.z) beside.push_back(u);
    }
    if (beside.empty()) return;
    unitst &victim = *beside[random_below(uint32_t(beside.size()))];
    if (!(r.flags & GHOST_FLAG_MADE_KNOWN)) {
        ghost_announce(ANNOUNCEMENT_GHOST_ATTACK, 4, ghost_text_name(g) + " has risen and is haunting the keepstead!",
                       g.pos.x, g.pos.y, g.pos.z, nullptr, nullptr);
        ghost_made_known(r);
    }
    ghost_thought(g, victim, 40, 0);
}

// Kinds 7, 8 and 10 are left out: they act without a stored target and carry their own one in a
// hundred draws, so they need neither the rest nor the draw in choose_ghost_target.
bool gated(int16_t kind)
{
    return (kind >= GHOST_KIND_MURDEROUS && kind <= GHOST_KIND_MOANING_SPIRIT) || kind == GHOST_KIND_RESTLESS_HAUNT;
}

}  // namespace

// Gated kinds first pass the rest and chance checks, then look for a target and store it with
// start_action; the others carry out their deed here. When no target is found the record's action
// is left as it was and rest_timer is untouched, so a later call can try again.
void choose_ghost_target(ghost_tickst &t)
{
    unitst &g = t.ghost;
    unit_ghost_infost &r = t.record;
    const bool adventure = gamemode == GAMEMODE_ADVENTURE;
    if (gated(r.kind)) {
        if (r.rest_timer < GHOST_REST_TO_CHOOSE) return;
        const bool chosen = random_below(100) == 0;
        // These three kinds skip the chance draw in adventure mode, but the rest check above still
        // holds them, so a ghost with too little rest does not hunt.
        const bool hunts_adventurer =
            adventure && (r.kind == GHOST_KIND_MURDEROUS || r.kind == GHOST_KIND_SADISTIC || r.kind == GHOST_KIND_VIOLENT);
        if (!chosen && !hunts_adventurer) return;
    }
    const bool grudges = !adventure;
    switch (r.kind) {
    case GHOST_KIND_MURDEROUS: {
        unitst *victim = grudges ? grudge_victim(g) : nullptr;
        if (!victim && !adventure)
            victim = nearest(g, world.units_active,
                             TEST_ALIVE | TEST_CITIZEN | TEST_KIN | TEST_FRIGHTENABLE | TEST_PLACED | TEST_REACHABLE).unit;
        // The party is tested without TEST_REACHABLE or TEST_CITIZEN, so a target may be chosen
        // with no path to it.
        if (!victim && adventure) victim = nearest(g, adventure_party(), TEST_ALIVE | TEST_FRIGHTENABLE | TEST_PLACED).unit;
        if (victim) start_action(r, GHOST_ACTION_SCARE_TO_DEATH, victim->id);
        return;
    }
    case GHOST_KIND_SADISTIC: {
        if (adventure) {
            if (unitst *v = nearest(g, adventure_party(), TEST_ALIVE | TEST_AWAKE | TEST_PLACED).unit)
                start_action(r, GHOST_ACTION_TORMENT, v->id);
            return;
        }
        if (unitst *v = grudge_victim(g)) return start_action(r, GHOST_ACTION_TORMENT, v->id);
        // TEST_KIN is left out on purpose of the choice below, which needs to see units of other
        // races as well.
        unitst *v = nearest(g, world.units_active, TEST_ALIVE | TEST_CITIZEN | TEST_PLACED | TEST_REACHABLE | TEST_AWAKE).unit;
        if (!v) return;
        // A frightenable stranger of another race is scared to death instead.
        const bool torment = v->race == g.race || !v->can_be_scared();
        start_action(r, torment ? GHOST_ACTION_TORMENT : GHOST_ACTION_SCARE_TO_DEATH, v->id);
        return;
    }
    case GHOST_KIND_SECRETIVE_POLTERGEIST:
        if (itemst *item = item_to_misplace(g)) {
            start_action(r, GHOST_ACTION_MISPLACE_ITEM, item->id);
            // Clearing the flag makes each new misplacing start as unannounced, whatever the ghost
            // did before.
            r.flags &= ~GHOST_FLAG_MADE_KNOWN;
        }
        return;
    case GHOST_KIND_ENERGETIC_POLTERGEIST:
        // The target id is a building's here, which is why the action has to be set along with it.
        if (buildingst *b = building_to_topple(g)) start_action(r, GHOST_ACTION_TOPPLE_BUILDING, b->id);
        return;
    case GHOST_KIND_ANGRY: {
        // There is no adventure branch for this kind: both modes search for a grudge and then for
        // the nearest citizen of the ghost's race.
        unitst *v = grudge_victim(g);
        if (!v)
            v = nearest(g, world.units_active,
                        TEST_ALIVE | TEST_CITIZEN | TEST_KIN | TEST_CALM | TEST_STEADY | TEST_AWAKE | TEST_PLACED |
                            TEST_REACHABLE)
                    .unit;
        if (v) start_action(r, GHOST_ACTION_POSSESS, v->id);
        return;
    }
    case GHOST_KIND_VIOLENT: {
        unitst *v = nullptr;
        if (adventure) {
            // The baby test is on the victim's mood, so a member in that mood is passed over for
            // the next nearest.
            v = nearest(g, adventure_party(), TEST_ALIVE | TEST_NOT_BABY | TEST_PLACED).unit;
        } else {
            v = grudge_victim(g);
            if (!v)
                v = nearest(g, world.units_active,
                            TEST_ALIVE | TEST_CITIZEN | TEST_KIN | TEST_PLACED | TEST_REACHABLE | TEST_NOT_BABY)
                        .unit;
        }
        if (v) start_action(r, GHOST_ACTION_BATTER, v->id);
        return;
    }
    case GHOST_KIND_MOANING_SPIRIT: {
        // Neither TEST_AWAKE nor TEST_STEADY is asked, so a sleeper can be followed, unlike the
        // victims of the restless haunt below.
        constexpr uint32_t outer = TEST_ALIVE | TEST_CITIZEN | TEST_KIN | TEST_CALM | TEST_PLACED | TEST_REACHABLE;
        if (unitst *v = family_search(g, outer, outer & ~TEST_KIN)) {
            start_action(r, GHOST_ACTION_FOLLOW, v->id);
            r.flags &= ~GHOST_FLAG_MADE_KNOWN;
        }
        return;
    }
    case GHOST_KIND_HOWLING_SPIRIT: return howl(g, r);
    // Takes the whole tick state rather than the ghost alone, because it reports back through
    // `wander` and `tick_over`.
    case GHOST_KIND_TROUBLESOME_POLTERGEIST: return trouble(t);
    case GHOST_KIND_RESTLESS_HAUNT: {
        constexpr uint32_t outer = TEST_ALIVE | TEST_CITIZEN | TEST_KIN | TEST_CALM | TEST_STEADY | TEST_AWAKE |
                                   TEST_PLACED | TEST_REACHABLE;
        if (unitst *v = family_search(g, outer, outer & ~TEST_KIN)) start_action(r, GHOST_ACTION_HAUNT, v->id);
        return;
    }
    case GHOST_KIND_FORLORN_HAUNT: return haunt_bystander(g, r);
    // A kind outside the table, such as the default -1, is not gated and ends here with nothing
    // changed.
    default: return;
    }
}
