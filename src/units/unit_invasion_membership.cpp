// Intruders giving up their mission: a sneaking band stops sneaking or ends
// its ambush, and an invader that gives up its invasion takes every unit it
// leads with it.

#include "units/unit_invasion_membership.h"

#include <vector>

#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "units/proposers/invader_shared.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

constexpr uint32_t FLAGS1_SNEAKING = 1u << 21;

template <typename Step>
void for_band(unitst &leader, Step step)
{
    // Leader links that loop are walked once.
    std::vector<unitst *> band{&leader};
    for (size_t i = 0; i < band.size(); ++i) {
        step(*band[i]);
        for (unitst *u : world.units_active) {
            if (!u || (u->flags1 & UNIT_FLAGS1_INACTIVE) || u->group_leader_id != band[i]->id) continue;
            bool seen = false;
            for (const unitst *b : band) seen |= b == u;
            if (!seen) band.push_back(u);
        }
    }
}

invasionst *invasion_of(const unitst &u)
{
    for (invasionst *g : plotinfo.invasions.list)
        if (g && g->id == u.invasion_id) return g;
    return nullptr;
}

} // namespace

void stop_sneaking(unitst &unit)
{
    for_band(unit, [](unitst &u) {
        u.flags1 &= ~FLAGS1_SNEAKING;
        u.wild_timer = 0;
    });
}

namespace {

// One member leaves its invasion; the invasion is over once nobody is left.
void leave_invasion(unitst &u)
{
    if (!(u.flags1 & UNIT_FLAGS1_INVADER_A)) return;
    if (u.current_job) u.cancel_job(false, 0, true, nullptr);
    u.flags1 &= ~UNIT_FLAGS1_INVADER_A;
    u.opponent = nullptr;
    u.hold_id = -1;
    u.clear_path();
    u.set_target_position(u.pos.x, u.pos.y, u.pos.z, 3, -1);
    invasionst *g = invasion_of(u);
    if (!g) return;
    // The active count and, for a member of the second wave, its own.
    int32_t &active = invasion_active_count(*g);
    int32_t &second = invasion_second_wave_count(*g);
    if (active > 0) --active;
    if ((u.flags1 & UNIT_FLAGS1_INVADER_B) && second > 0) --second;
    if (active == 0) g->flags &= uint16_t(~INVASION_UNDER_WAY);
}

} // namespace

namespace {

// Bit 10 of the first flag word: a dead unit that still counts as a follower.
constexpr uint32_t FLAGS1_DEAD_FOLLOWER = 1u << 10;

void leave_with_band(unitst &u, std::vector<int32_t> &visited)
{
    if (!(u.flags1 & UNIT_FLAGS1_INVADER_A)) return;
    for (int32_t seen : visited)
        if (seen == u.id) return;
    visited.push_back(u.id);
    u.leave_group();
    for (unitst *f : world.units_active) {
        if (!f || f == &u || f->group_leader_id != u.id) continue;
        if ((f->flags1 & UNIT_FLAGS1_INACTIVE) && !(f->flags1 & FLAGS1_DEAD_FOLLOWER)) continue;
        leave_with_band(*f, visited);
    }
}

void end_waiting(unitst &u, std::vector<int32_t> &visited)
{
    if ((u.flags1 & (UNIT_FLAGS1_INVADER_A | UNIT_FLAGS1_INVADER_B)) || !(u.flags1 & FLAGS1_SNEAKING)) return;
    for (int32_t seen : visited)
        if (seen == u.id) return;
    visited.push_back(u.id);
    u.flags1 &= ~FLAGS1_SNEAKING;
    u.wild_timer = 0;
    for (unitst *f : world.units_active)
        if (f && f != &u && f->group_leader_id == u.id && !(f->flags1 & UNIT_FLAGS1_INACTIVE)) end_waiting(*f, visited);
}

} // namespace

void unitst::leave_group() { leave_invasion(*this); }

void leave_invasion_group_with_band(unitst &unit)
{
    std::vector<int32_t> visited;
    leave_with_band(unit, visited);
}

void end_band_waiting(unitst &unit)
{
    std::vector<int32_t> visited;
    end_waiting(unit, visited);
}
