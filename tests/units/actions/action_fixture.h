/*
 * Owns the test units and registers them in the global world lists, which hold plain pointers to
 * them. Tests create units with make_unit(), give them actions with queue() and then drive the
 * unit themselves. Because the lists do not own the units, a test that clears the units must clear
 * the lists as well.
 */
#pragma once
// A small floor map with units of one creature in the world's lists, for the
// action, conflict and scan tests. The lists, the riders, the activities and
// the adventurer are emptied again afterwards.

#include <memory>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "history/incident.h"
#include "units/activity.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "world/map_block.h"
#include "world/support/local_map.h"

class unit_action_map : public local_map_test {
protected:
    explicit unit_action_map(int32_t levels = 1)
    {
        make_map(2, 2, levels, TILETYPE_LAYER_FLOOR_1);
        // Every tile in view, so that adventure-mode messages are filed.
        for (map_blockst *b : world.map_blocks)
            for (auto &column : b->designation)
                for (uint32_t &d : column) d |= 0x10;
        saved_gametype_ = gametype;
        gametype = 0;
    }
    ~unit_action_map() override
    {
        // This body runs before the members are destroyed, so the world lets go of the units while
        // they still exist.
        world.units_active.clear();
        world.units_all.clear();
        world.riders.clear();
        world.unit_batches.clear();
        world.adventurer = nullptr;
        // Unlike the units, activities and incidents have no other owner here, so they are deleted
        // before their lists are cleared.
        for (activity_entryst *a : world.activities) delete a;
        world.activities.clear();
        for (incidentst *i : world.incidents) delete i;
        world.incidents.clear();
        gametype = saved_gametype_;
    }
    // The returned reference stays valid as more units are made, since the vector moves only the
    // owning pointers.
    unitst &make_unit(int32_t id, int16_t x, int16_t y, int16_t z = 0, const char *name = nullptr)
    {
        units.push_back(std::make_unique<unitst>());
        unitst &u = *units.back();
        u.id = id;
        u.race = creature.race;
        u.caste = 0;
        u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        u.pos = {x, y, z};
        if (name) {
            u.name.firstname = name;
            u.name.has_name = true;
        }
        // Comes after the position is set, as it marks the tile the unit stands on.
        u.add_occupancy();
        world.units_active.push_back(&u);
        // Keeps units_all sorted by id whatever the creation order: making 1, 3 and then 2 puts 2
        // in the middle. units_active simply keeps creation order.
        auto at = std::lower_bound(world.units_all.begin(), world.units_all.end(), id,
                                   [](const unitst *w, int32_t v) { return w->id < v; });
        world.units_all.insert(at, &u);
        return u;
    }
    // Sets only the kind; the caller must fill in the matching member of data before the unit
    // advances.
    static unit_actionst &queue(unitst &u, int32_t kind)
    {
        unit_actionst &a = *u.new_action();
        a.kind = kind;
        return a;
    }
    // A finished action may stay in the list with its kind set to none, so the size of the list
    // would count too many.
    static int busy_count(const unitst &u)
    {
        int n = 0;
        for (const unit_actionst *a : u.actions) n += a->kind != UNIT_ACTION_NONE;
        return n;
    }
    static uint32_t occupancy(int16_t x, int16_t y, int16_t z) { return world.get_occupancy(x, y, z); }

    one_caste_creature creature;
    std::vector<std::unique_ptr<unitst>> units;

private:
    int32_t saved_gametype_ = 0;
};
