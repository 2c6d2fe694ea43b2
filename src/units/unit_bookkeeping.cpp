#include "units/unit_bookkeeping.h"

#include <algorithm>
#include <string>

#include "history/occupation.h"
#include "keepstead/mandate.h"
#include "keepstead/plotinfo.h"
#include "keepstead/visit_records.h"
#include "units/unit.h"
#include "units/unit_announcement.h"
#include "world/world.h"

namespace {

constexpr uint32_t UNIT_FLAGS1_MERCHANT = 1u << 6;  // came with a caravan
constexpr uint32_t UNIT_FLAGS1_DIPLOMAT = 1u << 11;
constexpr uint16_t INVASION_MEMBER_LEFT = 0x100;
constexpr int32_t CARAVAN_MEMBER_GONE = 1 << 0, CARAVAN_MEMBER_LOST = 1 << 1, CARAVAN_MEMBER_LEFT = 1 << 3;

void stop_followers(const unitst &u)
{
    for (unitst *other : world.units_active)
        if (other && other->follow_unit == u.id) other->follow_unit = -1;
}

}  // namespace

void end_mandates(unitst &u)
{
    int32_t ended = 0;
    for (size_t i = world.mandates.size(); i-- > 0;) {
        if (!world.mandates[i] || world.mandates[i]->unit != &u) continue;
        world.delete_mandate_at((int32_t)i);
        ++ended;
    }
    if (ended == 0) return;
    std::string text;
    u.get_name_with_training(text, false);
    text += ended == 1 ? "'s mandate has ended." : "'s mandates have ended.";
    announce_about_unit(u, ANNOUNCEMENT_MANDATE_ENDS, text, 1, true, 2000);
}

void remove_from_bookkeeping(unitst &u, bool lost)
{
    if (!lost && u.keepstead_group_id != -1) {
        for (invasionst *invasion : plotinfo.invasions.list)
            if (invasion && invasion->id == u.keepstead_group_id) invasion->flags |= INVASION_MEMBER_LEFT;
    }
    if (u.flags1 & UNIT_FLAGS1_MERCHANT) {
        for (caravan_recordst *caravan : plotinfo.caravans) {
            if (!caravan || caravan->entity_id != u.civ_id) continue;
            caravan->flags |= CARAVAN_MEMBER_GONE | (lost ? CARAVAN_MEMBER_LOST : CARAVAN_MEMBER_LEFT);
            break;
        }
        stop_followers(u);
    }
    if (u.flags1 & UNIT_FLAGS1_DIPLOMAT) stop_followers(u);

    u.hand_over_group_leadership();
    end_mandates(u);
    u.clear_demands();

    for (occupationst *occupation : u.occupations) {
        if (!occupation) continue;
        occupation->histfig_id = -1;
        occupation->unit_id = -1;
    }
    u.occupations.clear();

    auto &training = plotinfo.section_values.training_assignments;
    training.erase(std::remove_if(training.begin(), training.end(),
                                  [&](const std::array<int32_t, 3> &a) { return a[0] == u.id; }),
                   training.end());
    for (auto &a : training)
        if (a[1] == u.id) a[1] = -1;

    u.leave_all_activities();
}
