/*
 * Passes over the keepstead's dead citizens, raising some as ghosts and ending the haunting of
 * those now at rest. The `reserved` word of a death record counts the passes; once it reaches the
 * threshold the unit is tried for rising, and the counter is then zeroed or lowered by a random
 * amount. A rising may also push back the counters of the other dead, so one record's turn can
 * change records on either side of it in the list.
 */
#include "units/syndromes/ghost_rising.h"

#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/histfig_vocab.h"
#include "history/histfig.h"
#include "history/history_event_body_events.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "units/syndromes/ghost_record.h"
#include "units/syndromes/ghost_rest.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_revival.h"
#include "world/world.h"

namespace {

// A dead citizen's countdown (the `reserved` word of its death record, saved
// with it) reaches this, about a season of civilisation events, before it may
// rise.
constexpr int32_t RISING_COUNTDOWN = 10080;
constexpr int32_t DEATH_CAUSE_LAID_TO_REST = 44;
constexpr int32_t NO_DEATH_PLACE = -1000000;

// 429496730 of 2147483647 equally wide outcomes is about 0.2.
bool raw_chance_one_in_five() { return mt_genrand() % 2147483647u < 429496730u; }
bool raw_chance_one_in_two() { return mt_genrand() % 2147483647u >= 1073741824u; }

// How far a rising holds back the other dead, by the risen ghost's kind: the
// fiercer kinds leave less time before the next.
int32_t hold_back_steps(int16_t kind)
{
    switch (kind) {
    case GHOST_KIND_MURDEROUS: return 10;
    case GHOST_KIND_SADISTIC: return 11;
    case GHOST_KIND_VIOLENT: return 12;
    case GHOST_KIND_MOANING_SPIRIT: return 13;
    case GHOST_KIND_ENERGETIC_POLTERGEIST: return 14;
    case GHOST_KIND_ANGRY: return 15;
    case GHOST_KIND_HOWLING_SPIRIT: return 16;
    case GHOST_KIND_SECRETIVE_POLTERGEIST: return 17;
    default: return 18;
    }
}

void put_to_rest(unitst &ghost, death_recordst &record)
{
    ghost.die(false, DEATH_CAUSE_LAID_TO_REST, 0);
    ghost.flags3 &= ~UNIT_FLAGS3_GHOST;
    if (history_figurest *figure = world.history.find_figure(ghost.hist_figure_id))
        if (figure->flags.byte_count > 0) figure->flags.clear_flag(HISTFIG_FLAG_GHOST);
    // The quotient runs from 0 to 10079, so the counter restarts at a random point but below
    // RISING_COUNTDOWN.
    record.reserved = int32_t((mt_genrand() % 2147483647u) / 213045u);
}

void record_revival(const unitst &unit, int16_t kind, bool returned)
{
    auto *event = history_event_hist_figure_revivedst::create(world.history);
    event->hfid = unit.hist_figure_id;
    event->ghost = kind;
    if (returned) event->flags |= 1;
}

// Where the dead unit rises: where it rose last, else where it lies; false
// when that is not on the map.
bool rising_place(const unitst &unit, int16_t &x, int16_t &y, int16_t &z)
{
    int32_t px = unit.pos.x, py = unit.pos.y, pz = unit.pos.z;
    if (unit.ghost_info && unit.ghost_info->death_place[0] != NO_DEATH_PLACE) {
        // The death place is in whole-world tiles and the map starts 48 tiles per region step in:
        // x 500 with region_x 10 gives map x 20. The level is shifted by region_z unscaled.
        px = unit.ghost_info->death_place[0] - 48 * world.region_x;
        py = unit.ghost_info->death_place[1] - 48 * world.region_y;
        pz = unit.ghost_info->death_place[2] - world.region_z;
    }
    if (px < 0 || py < 0 || pz < 0 || px >= world.map_size_x || py >= world.map_size_y || pz >= world.map_size_z)
        return false;
    x = int16_t(px);
    y = int16_t(py);
    z = int16_t(pz);
    return true;
}

}  // namespace

void process_dead_citizens()
{
    if (gamemode != GAMEMODE_KEEPSTEAD) return;
    std::vector<death_recordst *> &dead = plotinfo.dead_citizens;
    for (death_recordst *record : dead) {
        if (!record) continue;
        unitst *unit = find_unit_by_id(world.units_all, record->unit_id);
        if (!unit) continue;
        const bool ghost = unit->flags3 & UNIT_FLAGS3_GHOST;
        // Tested before the counter moves, so a ghost is laid to rest on the first pass that finds
        // its slab or coffins, however its counter stands.
        if (ghost && is_laid_to_rest(*unit)) {
            put_to_rest(*unit, *record);
            continue;
        }
        if (++record->reserved < RISING_COUNTDOWN) continue;
        // The one in five draw comes last and is skipped for a unit that already has a ghost
        // record: such a unit rises again as soon as its countdown ends.
        const bool rises = !ghost && (unit->flags1 & UNIT_FLAGS1_INACTIVE) && !is_laid_to_rest(*unit) &&
                           (unit->ghost_info || raw_chance_one_in_five());
        // Must be read before return_as_ghost, after which the unit has a record in either case.
        const bool returned = unit->ghost_info != nullptr;
        int16_t x = 0, y = 0, z = 0;
        if (rises && rising_place(*unit, x, y, z)) {
            return_as_ghost(*unit, x, y, z);
            record_revival(*unit, unit->ghost_info->kind, returned);
            record->reserved = 0;
            // One ghost holds the others back for a while.
            if (raw_chance_one_in_two()) {
                // Between 10080 for a murderous ghost, one whole countdown, and 18144 for the
                // default kinds. Counters may go below zero and simply climb back.
                const int32_t hold = 1008 * hold_back_steps(unit->ghost_info->kind);
                for (death_recordst *other : dead) {
                    if (!other || other == record) continue;
                    const unitst *u = find_unit_by_id(world.units_all, other->unit_id);
                    if (u && !(u->flags3 & UNIT_FLAGS3_GHOST) && (u->flags1 & UNIT_FLAGS1_INACTIVE))
                        other->reserved -= hold;
                }
            }
            continue;
        }
        // Takes off 0 to 11100, so the next try comes at once or up to 11100 passes later. Ghosts
        // not yet at rest pass through here too, which keeps their counter from growing without
        // end.
        record->reserved -= 1000 * int32_t(random_below(11)) + 100 * int32_t(random_below(11)) +
                             int32_t(random_below(101));
    }
}
