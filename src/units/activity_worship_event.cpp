// Worship at a temple and the prayers it starts.
#include "units/activity_worship_event.h"

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/personality_vocab.h"
#include "history/abstract_building.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "units/activity_prayer_event.h"
#include "units/activity_visit_agenda.h"
#include "units/unit_meetings.h"
#include "units/unit_records.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "units/unit_soul.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// A prayer lasts 1500 to 3000 steps in a keepstead and a day and a bit for
// an adventurer.
constexpr int32_t PRAYER_KEEPSTEAD_BASE = 1500, PRAYER_KEEPSTEAD_STEP = 100, PRAYER_KEEPSTEAD_STEPS = 16;
constexpr int32_t PRAYER_ADVENTURE_BASE = 7200, PRAYER_ADVENTURE_SPREAD = 1440;

// The entity found must itself be of the religion type; a missing one or another type gives null,
// as does any other dedication.
const historical_entityst *religion_of(const abstract_buildingst *location)
{
    if (!location || location->dedication_kind() != DEDICATION_RELIGION) return nullptr;
    const historical_entityst *e = find_entity_by_id(world.entities, location->dedication_id());
    return e && e->type == ENTITY_TYPE_RELIGION ? e : nullptr;
}

bool is_member_of(const history_figurest *figure, int32_t entity_id)
{
    if (!figure) return false;
    for (const histfig_entity_linkst *link : figure->entity_links)
        if (link && link->get_type() == HISTFIG_ENTITY_LINK_MEMBER && link->entity_id == entity_id) return true;
    return false;
}


// The deity a unit at a temple of no deity prays to: its first unmet need's,
// else one of its strongest deity links; -1 none.
int32_t chosen_deity(const unitst &unit, const history_figurest *figure)
{
    // A need counts as unmet below 0. The first such need in list order wins, not the deepest, and
    // its figure is returned at once without a look at the links. Children and babies skip this
    // and go by their links alone.
    if (unit.current_soul && unit.not_child_or_baby())
        for (const need_entryst *need : unit.current_soul->personality.need)
            if (need && need->type == NEED_PRAY_TO_HF && need->level < 0) return need->spec_id;
    if (!figure) return -1;
    std::vector<int32_t> best;
    int32_t strongest = -1;
    for (const histfig_hf_linkst *link : figure->histfig_links) {
        if (!link || link->get_type() != HISTFIG_HF_LINK_DEITY) continue;
        // Strengths 20, 50, 50 leave the two targets at 50: a stronger link empties the list, an
        // equal one joins it.
        if (link->link_strength > strongest) {
            strongest = link->link_strength;
            best.clear();
        }
        if (link->link_strength == strongest) best.push_back(link->target_hf);
    }
    if (best.empty()) return -1;
    return best[best.size() == 1 ? 0 : random_below(uint32_t(best.size()))];
}

}  // namespace

int32_t temple_deity(const abstract_buildingst *location)
{
    if (!location || location->get_kind() != ABSTRACT_BUILDING_TEMPLE) return -1;
    if (location->dedication_kind() == DEDICATION_DEITY_FIGURE) return location->dedication_id();
    const historical_entityst *religion = religion_of(location);
    return religion && !religion->deity_ids.empty() ? religion->deity_ids.front() : -1;
}

bool has_unmet_prayer_need(const unitst &unit, int32_t deity_id)
{
    if (!unit.current_soul) return false;
    // With -1 any prayer need below 0 will do; with a deity the need must name that very figure.
    for (const need_entryst *need : unit.current_soul->personality.need)
        if (need && need->type == NEED_PRAY_TO_HF && need->level < 0 && (deity_id == -1 || need->spec_id == deity_id))
            return true;
    return false;
}

void activity_event_worshipst::get_name(std::string &out, int32_t) const { out = "Worship"; }

void activity_event_worshipst::leave(unitst &unit)
{
    remove_activity_participant(participants, unit.hist_figure_id);
    // The search relies on the unit's activity ids being in ascending order. With ids 4 and 9 and
    // a search for 7 it stops at 9, so the equality test keeps the wrong activity from being
    // erased.
    const auto at = std::lower_bound(unit.activities.begin(), unit.activities.end(), activity_id);
    if (at != unit.activities.end() && *at == activity_id) unit.activities.erase(at);
}

// Each turn goes as far as it can: it checks that the place exists, lets the unit go if prayer no
// longer holds it, signs it up, walks it in, and only then rolls for a prayer. Dismissing ends the
// worship as a whole, while leave takes out just this unit.
void activity_event_worshipst::process_unit(unit_situationst &, unitst &unit)
{
    if (flags & ACTIVITY_EVENT_FINISHED) return;
    auto *zone = dynamic_cast<building_civzonest *>(zone_id == -1 ? nullptr : find_building(zone_id));
    world_sitest *site = zone && world.world_data ? world.world_data->find_site(zone->site_id) : nullptr;
    abstract_buildingst *location = site ? find_site_building(*site, zone->location_id) : nullptr;
    activity_entryst *entry = find_in_id_vector(world.activities, activity_id);
    if (!zone || !site || !location || !entry) {
        dismiss_activity_event(*this, true);
        return;
    }
    // A visitor stays while its stay still asks for prayer; nothing keeps a
    // citizen here once its need to pray is met: the gathering it came for
    // is over for it.
    if (unit_visit_recordst *agenda = visit_record_of(unit)) {
        // Expiry comes first, so that on the departure date the prayer step already counts as done
        // and the visitor leaves this same turn.
        expire_visit_agenda(*agenda);
        if (!visit_agenda_wants(*agenda, {VISIT_STEP_PRAY})) {
            leave(unit);
            return;
        }
    } else if (unit.current_soul && !has_unmet_prayer_need(unit, -1)) {
        leave(unit);
        return;
    }
    // Signing up before the walk makes the unit a participant while it is still on its way.
    add_free_activity_participant(participants, unit.hist_figure_id, unit.id);
    int16_t x = -30000, y = -30000, z = -30000;
    get_unit_position(unit, x, y, z);
    if (x == -30000 || !get_map_tile_byte(*zone, x, y, z)) {
        if (!go_to_zone_tile(unit, *zone, PATH_GOAL_WORSHIP)) leave(unit);
        return;
    }

    const int32_t deity = temple_deity(location);
    const history_figurest *figure = world.history.find_figure(unit.hist_figure_id);
    // A deity's temple asks for an unmet need for that deity, a religion's temple for membership,
    // and any other dedication asks nothing. A unit that fails stays at the worship and merely
    // starts no prayer.
    bool eligible = true;
    if (location->dedication_kind() == DEDICATION_DEITY_FIGURE)
        eligible = has_unmet_prayer_need(unit, deity);
    else if (location->dedication_kind() == DEDICATION_RELIGION)
        eligible = is_member_of(figure, location->dedication_id());
    if (!eligible) return;

    if (!random_one_in(10)) return;
    int32_t prayed_to = deity;
    // This covers a temple without a dedication as well as a religion that has no deities.
    if (prayed_to == -1) prayed_to = chosen_deity(unit, figure);
    if (prayed_to == -1) return;
    auto *prayer = static_cast<activity_event_prayerst *>(entry->add_event(int16_t(ACTIVITY_EVENT_PRAYER), event_id));
    if (!prayer) return;
    prayer->deity_id = prayed_to;
    const history_figurest *god = world.history.find_figure(prayed_to);
    // The coin is tossed before the god is looked at, so a draw is used up even when there is no
    // sphere to choose.
    if (random_one_in(2) && god && !god->spheres.empty())
        prayer->sphere = god->spheres[god->spheres.size() == 1 ? 0 : random_below(uint32_t(god->spheres.size()))];
    prayer->site_id = site_id;
    prayer->location_id = location_id;
    prayer->zone_id = zone->id;
    // Adventure mode gives 7200 to 8639 steps; otherwise it is 1500 plus 100 times 0 to 15, so a
    // draw of 7 gives 2200.
    prayer->ticks_left = gamemode == GAMEMODE_ADVENTURE
                             ? PRAYER_ADVENTURE_BASE + int32_t(random_below(PRAYER_ADVENTURE_SPREAD))
                             : PRAYER_KEEPSTEAD_BASE + PRAYER_KEEPSTEAD_STEP * int32_t(random_below(PRAYER_KEEPSTEAD_STEPS));
    // The unit changes lists here, from the worship's free participants to the participants of the
    // prayer.
    remove_free_activity_participant(participants, unit.hist_figure_id);
    add_activity_participant(prayer->participants, unit.hist_figure_id, unit.id);
}

void advance_worship_events()
{
    for (activity_entryst *activity : world.activities) {
        if (!activity) continue;
        for (activity_eventst *event : activity->events)
            if (event && event->get_type() == ACTIVITY_EVENT_WORSHIP && !(event->flags & ACTIVITY_EVENT_FINISHED)) {
                auto *worship = static_cast<activity_event_worshipst *>(event);
                // The count stops at the value a new worship starts with, so it moves only after
                // something has set it lower, and it cannot overflow.
                if (worship->ticks_since_performance < WORSHIP_NO_PERFORMANCE_YET) ++worship->ticks_since_performance;
            }
    }
}
