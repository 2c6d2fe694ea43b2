#include "units/unit_bookkeeping.h"

#include <algorithm>
#include <string>

#include "core/id_vector.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/occupation.h"
#include "history/world_history.h"
#include "keepstead/mandate.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squad.h"
#include "keepstead/tax_collection.h"
#include "keepstead/visit_records.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "units/unit.h"
#include "units/unit_announcement.h"
#include "units/unit_meetings.h"
#include "world/world.h"

namespace {

constexpr uint32_t UNIT_FLAGS1_MERCHANT = 1u << 6;  // came with a caravan
constexpr uint32_t UNIT_FLAGS1_DIPLOMAT = 1u << 11;
constexpr uint16_t INVASION_MEMBER_LEFT = 0x100;
constexpr int32_t TAX_TOUR_PAUSE = 5000;
constexpr int32_t CARAVAN_MEMBER_GONE = 1 << 0, CARAVAN_MEMBER_LOST = 1 << 1, CARAVAN_MEMBER_LEFT = 1 << 3;

void stop_followers(const unitst &u)
{
    for (unitst *other : world.units_active)
        if (other && other->follow_unit == u.id) other->follow_unit = -1;
}

// A unit walking off alive tells its people of the traps it learned.
void share_known_traps(const unitst &u)
{
    if (u.civ_id == -1) return;
    for (int32_t building_id : u.known_building_ids) {
        auto *trap = dynamic_cast<building_trapst *>(find_building(building_id));
        if (!trap) continue;
        std::vector<int32_t> &civs = trap->trap_ids;
        if (std::find(civs.begin(), civs.end(), u.civ_id) == civs.end()) civs.push_back(u.civ_id);
    }
}

// The diplomat's figure leaves both slots of every diplomat meeting; a
// meeting that names nobody any more goes.
void remove_figure_from_diplomat_meetings(const unitst &u)
{
    if (u.hist_figure_id == -1) return;
    auto &meetings = plotinfo.diplomat_meetings;
    for (size_t i = meetings.size(); i-- > 0;) {
        diplomat_meetingst *m = meetings[i];
        if (!m) continue;
        if (m->diplomat_id == u.hist_figure_id) m->diplomat_id = -1;
        if (m->associate_id == u.hist_figure_id) m->associate_id = -1;
        if (m->diplomat_id == -1 && m->associate_id == -1) {
            delete m;
            meetings.erase(meetings.begin() + ptrdiff_t(i));
        }
    }
}

// The latest meeting that names the unit's figure learns how the visit
// ended: concluded when the unit leaves alive, voided when it was lost.
void end_diplomat_visit(unitst &u, bool lost)
{
    if (u.hist_figure_id == -1) return;
    auto &meetings = plotinfo.diplomat_meetings;
    for (size_t i = meetings.size(); i-- > 0;) {
        diplomat_meetingst *m = meetings[i];
        if (!m || (m->diplomat_id != u.hist_figure_id && m->associate_id != u.hist_figure_id)) continue;
        if (lost) m->void_agreements();
        else m->conclude(u);
        return;
    }
}

// The workshops, furnaces and traps that list the unit as a permitted
// worker forget it.
void leave_worker_lists(const unitst &u)
{
    const std::vector<buildingst *> &all = world.building_handler.all;
    for (size_t i = all.size(); i-- > 0;) {
        workshop_profilest *profile = all[i] ? all[i]->get_profile() : nullptr;
        if (!profile) continue;
        std::vector<int32_t> &workers = profile->permitted_workers;
        for (size_t k = workers.size(); k-- > 0;)
            if (workers[k] == u.id) {
                workers.erase(workers.begin() + ptrdiff_t(k));
                break;
            }
    }
}

// A lost unit's figure gives up its offices and claims, and the unit its
// place in a squad.
void end_offices_of_lost(unitst &u)
{
    if (u.hist_figure_id != -1) {
        if (history_figurest *figure = world.history.find_figure(u.hist_figure_id)) {
            figure->remove_entity_links(HISTFIG_ENTITY_LINK_POSITION, -1);
            figure->remove_entity_links(HISTFIG_ENTITY_LINK_POSITION_CLAIM, -1);
            figure->remove_entity_links(HISTFIG_ENTITY_LINK_OCCUPATION, -1);
        }
    }
    remove_from_squad(u);
}

}  // namespace

void remove_from_squad(unitst &u)
{
    if (u.squad_id == -1) return;
    u.leave_squad_activities();
    const int32_t at = id_vector_search(world.squads, u.squad_id);
    if (at >= 0 && u.squad_position >= 0) {
        squadst &squad = *world.squads[size_t(at)];
        if (size_t(u.squad_position) < squad.positions.size() && squad.positions[size_t(u.squad_position)])
            squad.positions[size_t(u.squad_position)]->occupant = -1;
    }
    if (u.hist_figure_id != -1)
        if (history_figurest *figure = world.history.find_figure(u.hist_figure_id))
            figure->remove_entity_links(HISTFIG_ENTITY_LINK_SQUAD, -1);
    u.squad_id = -1;
    u.squad_position = -1;
}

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
    if (!lost) share_known_traps(u);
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
    if (u.flags1 & UNIT_FLAGS1_DIPLOMAT) {
        end_diplomat_visit(u, lost);
        remove_figure_from_diplomat_meetings(u);
        stop_followers(u);
    }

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

    // An ambusher no longer waits with its invasion.
    u.leave_group();

    // The keepstead no longer waits to receive it, and its meetings end with
    // it: a pair that names it would leave the other side waiting forever.
    std::erase(plotinfo.meeting.waiting_ids, u.id);
    std::vector<meeting_pairst *> &pairs = plotinfo.meeting.pairs;
    for (size_t i = pairs.size(); i-- > 0;)
        if (i < pairs.size() && pairs[i] && (pairs[i]->requester_id == u.id || pairs[i]->partner_id == u.id))
            remove_meeting_pair(pairs[i]);
    u.meeting_state = 0;
    // A tax tour without its collector is over; the next waits its pause.
    tax_collectionst &tax = plotinfo.tax_collection;
    if (tax.collector == &u) {
        tax.collector = nullptr;
        tax.active = 0;
        tax.pause = TAX_TOUR_PAUSE;
    }
    leave_worker_lists(u);
    if (lost) end_offices_of_lost(u);
    u.leave_all_activities();
}
