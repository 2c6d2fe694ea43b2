/*
 * Moves a group's goal on for one unit of it, chosen by the kind of its controller. Guards and
 * harassers turn the goal into an activity with one event, which takes in the group's figures and
 * is registered both with the world and in the controller's id list. That list is the shared
 * state: while it holds an id, no second activity is started. Harassment first picks a target
 * among the seen units, then weighs the two sides. Settling starts no activity; it changes the
 * figure, its site links and its whereabouts, and then takes the unit out of the group.
 */
#include "units/actions/group_goals.h"

#include <algorithm>
#include <cmath>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/army_controller.h"
#include "history/abstract_building.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_site.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "units/actions/conversation_turn.h"
#include "units/unit_action.h"
#include "units/activity_group_events.h"
#include "units/actions/situation_scan.h"
#include "units/actions/unit_situation.h"
#include "units/unit.h"
#include "units/unit_relationship.h"
#include "world/calendar.h"
#include "world/next_ids.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr int32_t KIND_RAID = 1, KIND_CAMP = 4, KIND_GUARD = 5, KIND_HELD_HALL = 7, KIND_SETTLE = 12, KIND_HARASS_ONE = 15;
// Positions in the controller's payload values. FILTER_FIRST begins three neighbouring slots, read
// as figure, race and caste.
constexpr size_t CAMP_FLAGS = 1, HALL_FLAGS = 8, FILTER_FIRST = 9;
constexpr int32_t CAMP_QUIET = 1, HALL_RAIDING = 2;
constexpr int32_t RELATED_PARTY_LEADER = 5;
constexpr uint32_t FLAGS1_GONE = (1u << 1) | (1u << 16) | (1u << 25);
constexpr uint32_t FLAGS1_STRENGTH_OUT = (1u << 1) | (1u << 25);
constexpr uint32_t FLAGS3_NOT_HARASSED = (1u << 9) | (1u << 10) | (1u << 12);
constexpr uint32_t FLAGS3_NO_STRENGTH = 1u << 22;
constexpr int16_t STATUS_NO_STRENGTH = 23;
// The regard components that weigh a target's side.
constexpr int32_t WEIGHT_COMPONENTS[] = {0, 3, 6, 7, 9, 10, 11, 12, 15, 23, 24};

// A missing payload or one too short reads as 0, so a flag word that is not there counts as having
// no bits set.
int32_t payload_value(const army_controllerst &c, size_t i)
{
    return c.payload && i < c.payload->values.size() ? c.payload->values[i] : 0;
}

// A member's part of its side's strength: its figure's, else its caste's
// body size, else 1.
int32_t strength_of(const unitst &u)
{
    if (const history_figurest *f = u.get_historical_figure()) return f->get_strength_value();
    // The last body size entry is used, raised to at least 1 so that a unit without a figure still
    // adds something to its side.
    if (const caste_rawst *c = world.raws.creatures.get_caste(u.race, u.caste))
        if (!c->body_size.empty()) return std::max(c->body_size.back(), 1);
    return 1;
}

bool counts_for_strength(unitst &u)
{
    return !(u.flags1 & FLAGS1_STRENGTH_OUT) && !(u.flags3 & FLAGS3_NO_STRENGTH) && !u.counters_over_limits() &&
           !u.get_status_counter(STATUS_NO_STRENGTH);
}

// Sums over the active units, so the asking unit counts too and members not among the active units
// add nothing.
int32_t group_strength(int32_t controller_id)
{
    int32_t sum = 0;
    for (unitst *o : world.units_active)
        if (o && o->army_controller_id == controller_id && counts_for_strength(*o)) sum += strength_of(*o);
    return sum;
}

// The target and its party: its leader, those it leads, and its own group.
int32_t side_strength(unitst &target)
{
    // The target is counted apart from the loop, which skips it, so it is never added twice.
    // Others who follow the same leader are not counted unless they also share the target's
    // controller.
    const int32_t leader = target.relationship_ids[RELATED_PARTY_LEADER];
    int32_t sum = counts_for_strength(target) ? strength_of(target) : 0;
    for (unitst *o : world.units_active) {
        if (!o || o == &target || !counts_for_strength(*o)) continue;
        // The test against -1 matters: without it, a target in no group would gain every other
        // groupless unit as an ally.
        const bool party = o->id == leader || o->relationship_ids[RELATED_PARTY_LEADER] == target.id ||
                           (target.army_controller_id != -1 && o->army_controller_id == target.army_controller_id);
        if (party) sum += strength_of(*o);
    }
    return sum;
}

// Takes the largest of the listed components, not their sum, and keeps it within 0 to 100.
// Components of 30, 45 and -10 give 45, and if none is above 0 the weight is 0.
int32_t regard_weight(unitst &u, unitst &target)
{
    relationship_resultst r;
    value_contextst context;
    u.evaluate_relationship_with(r, -1, -1, target.hist_figure_id, target.id, 0, context);
    int32_t m = 0;
    for (int32_t i : WEIGHT_COMPONENTS) m = std::max(m, r.counts[i]);
    return std::min(m, 100);
}

// Kinds other than KIND_HARASS_ONE accept everyone. For that kind a named figure decides alone;
// race and caste are looked at only when the figure slot is -1, and a -1 in either of them matches
// all.
bool passes_filter(const army_controllerst &c, const unitst &o)
{
    if (c.kind != KIND_HARASS_ONE) return true;
    const int32_t figure = payload_value(c, FILTER_FIRST), race = payload_value(c, FILTER_FIRST + 1),
                  caste = payload_value(c, FILTER_FIRST + 2);
    if (figure != -1) return o.hist_figure_id == figure;
    return (race == -1 || o.race == race) && (caste == -1 || o.caste == caste);
}

// Entering the id in the controller's list is what makes keep_guard and harass return early on
// later passes. Both must therefore check that the list is empty before they call this.
activity_entryst &new_group_activity(army_controllerst &c, int16_t type)
{
    auto *activity = new activity_entryst();
    activity->id = next_activity_global_id++;
    activity->type = type;
    activity->army_controller_id = c.id;
    id_vector_insert(activity, world.activities);
    add_unique_to_binary_vector(activity->id, controller_activity_ids(c));
    return *activity;
}

// Numbers the event from the activity's own counter and fills it with the group's active members.
// A member without a historical figure is left out, since the event knows its members by figure id
// alone.
template <class Event>
Event &add_group_event(activity_entryst &activity, int32_t controller_id)
{
    auto *event = new Event();
    event->event_id = activity.next_event_id++;
    event->activity_id = activity.id;
    for (unitst *o : world.units_active)
        if (o && o->army_controller_id == controller_id && !(o->flags1 & (1u << 1)) && o->hist_figure_id != -1)
            event->figure_ids.push_back(o->hist_figure_id);
    activity.events.push_back(event);
    return *event;
}

void keep_guard(army_controllerst &c)
{
    // A guard group whose parent controller is a camp with the CAMP_QUIET bit starts nothing. If
    // the parent is not found, the guard goes ahead.
    const int32_t parent_id = c.values[ARMY_CONTROLLER_MASTER_VALUE];
    if (const army_controllerst *parent = get_from_global_id_vector(parent_id, world.army_controllers))
        if (parent->kind == KIND_CAMP && (payload_value(*parent, CAMP_FLAGS) & CAMP_QUIET)) return;
    if (!controller_activity_ids(c).empty()) return;
    activity_entryst &activity = new_group_activity(c, ACTIVITY_KIND_GUARD);
    add_group_event<activity_event_guardst>(activity, c.id);
}

// Works in three steps: gather the nearest fitting units, draw one of them, then start the
// activity if the odds allow it. Nothing is created before the last return, so a pass that gives
// up leaves no trace and can be tried again.
void harass(unitst &u, army_controllerst &c, unit_situationst &s)
{
    if (!controller_activity_ids(c).empty() || s.seen_count <= 0) return;
    const int32_t range = unit_vision_range(u);
    // Starting at the vision range and refusing d >= range below means a target must be strictly
    // nearer than the range.
    int32_t best = range;
    std::vector<unitst *> nearest;
    for (int32_t i = 0; i < s.seen_count; ++i) {
        unitst *o = s.seen_units[i];
        if (!o || o == &u || (o->flags3 & FLAGS3_NOT_HARASSED) || (o->flags1 & FLAGS1_GONE) || !o->can_learn()) continue;
        // Only a unit towards which the cached relationship value is exactly 0 can be picked; a
        // value on either side of 0 rules it out.
        if (!passes_filter(c, *o) || u.get_cached_relationship_value(*o) != 0) continue;
        const double dx = o->pos.x - u.pos.x, dy = o->pos.y - u.pos.y, dz = o->pos.z - u.pos.z;
        // The distance is cut to whole tiles, which makes ties common: offsets (3, 4, 0) give 5
        // and (3, 4, 2) give 5.38, also 5.
        const int32_t d = int16_t(std::sqrt(dx * dx + dy * dy + dz * dz));
        if (d > best || d >= range) continue;
        // A strictly nearer unit empties the list and an equal one joins it. With range 20 and
        // distances 7, 5, 5, 9, the 7 is dropped at the first 5, both fives stay, and the 9 is
        // passed over.
        if (d < best) nearest.clear();
        best = d;
        nearest.push_back(o);
    }
    if (nearest.empty()) return;
    unitst &target = *nearest[size_t(random_below_int(int32_t(nearest.size())))];
    // A KIND_HARASS_ONE group goes for its target whatever the odds; the other kinds compare
    // strengths first.
    if (c.kind != KIND_HARASS_ONE &&
        raid_holds_back(group_strength(c.id), side_strength(target), regard_weight(u, target)))
        return;
    if (target.hist_figure_id == -1) return;  // a figure is made for it elsewhere; nobody to name yet
    activity_entryst &activity = new_group_activity(c, ACTIVITY_KIND_HARASSMENT);
    auto &event = add_group_event<activity_event_harassmentst>(activity, c.id);
    harassment_targetst t;
    t.figure_id = target.hist_figure_id;
    // Inserted at its lower bound so that the targets stay in ascending order of figure id.
    const auto at = std::lower_bound(event.targets.begin(), event.targets.end(), t.figure_id,
                                     [](const harassment_targetst &a, int32_t v) { return a.figure_id < v; });
    event.targets.insert(at, t);
    event.value = 0;
    event.start_year = year;
    event.start_tick = season_count;
}

}  // namespace

std::vector<int32_t> &controller_activity_ids(army_controllerst &group) { return group.id_list2; }

// Without a weight, own 100 against 140 compares 150 < 140 and goes ahead, while against 151 it
// holds back. A weight of 1 turns a side of 140 into 10900 * 140 / 100 = 15260. The 64-bit sums
// are needed: at weight 100 the factor is 100000, which would overflow 32 bits from a side of
// 21475 on.
bool raid_holds_back(int32_t own_strength, int32_t target_strength, int32_t weight)
{
    int64_t side = target_strength;
    if (weight > 0) side = (900 * int64_t(weight) + 10000) * side / 100;
    return int64_t(own_strength) * 3 / 2 < side;
}

void advance_group_goal_activities(unitst &u, army_controllerst &c, unit_situationst &situation)
{
    switch (c.kind) {
    case KIND_GUARD: keep_guard(c); return;
    case KIND_RAID:
    case KIND_HARASS_ONE: harass(u, c, situation); return;
    case KIND_HELD_HALL:
        // A held hall harasses only while its flag word has the HALL_RAIDING bit; otherwise it
        // does nothing here.
        if (payload_value(c, HALL_FLAGS) & HALL_RAIDING) harass(u, c, situation);
        return;
    case KIND_SETTLE: settle_into_building(u, c); return;
    default: return;
    }
}

namespace {

constexpr int32_t TOPIC_SETTLED_IN = 111;
constexpr int16_t ENTITY_TYPE_SITE_GOVERNMENT = 1;
constexpr int16_t WHEREABOUTS_SETTLED = 1, WHEREABOUTS_VISITING = 5;
constexpr int16_t PROFESSION_STANDARD = 102;

// Callings a settling figure keeps: the travelling trades.
bool keeps_calling(int32_t p)
{
    return p == 61 || p == 69 || p == 74 || p == 101 || (p >= 106 && p <= 110) || (p >= 112 && p <= 125) ||
           (p >= 128 && p <= 134);
}

// The zone of the site structure that holds the unit's tile.
building_civzonest *settling_zone(const unitst &u, int32_t site_id, int32_t structure_id)
{
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_LOCATION_ZONE]) {
        // The type test is what makes the static_cast below valid, so it has to stay ahead of it.
        if (!b || b->get_type() != BUILDING_TYPE_CIVZONE) continue;
        auto *zone = static_cast<building_civzonest *>(b);
        // The level is compared separately because covers_tile is given only x and y. The first
        // matching zone is returned.
        if (zone->site_id == site_id && zone->location_id == structure_id && zone->z == u.pos.z &&
            zone->covers_tile(u.pos.x, u.pos.y))
            return zone;
    }
    return nullptr;
}

// A figure taking up a post leaves its place in site governments: the ties
// it had as a member, slave, prisoner or holder go, and it joins the site's
// owner as slave or prisoner if it was one, else as a member.
void take_up_post(history_figurest &figure, int32_t owner_id)
{
    while (!figure.site_links.empty()) figure.remove_site_link(figure.site_links.size() - 1);
    // A figure outside the kept callings falls back to the standard profession; its site links are
    // gone by now in either case.
    if (!keeps_calling(figure.u_type)) figure.u_type = PROFESSION_STANDARD;
    bool was_slave = false, was_prisoner = false;
    // The ties are noted first and removed after the loop, because removing them while walking
    // entity_links would upset the iteration.
    std::vector<std::pair<int32_t, int32_t>> ended;
    for (const histfig_entity_linkst *link : figure.entity_links) {
        if (!link) continue;
        const int32_t kind = link->get_type();
        if (kind != HISTFIG_ENTITY_LINK_MEMBER && kind != HISTFIG_ENTITY_LINK_SLAVE &&
            kind != HISTFIG_ENTITY_LINK_PRISONER && kind != HISTFIG_ENTITY_LINK_POSITION)
            continue;
        // Ties to entities of other types, such as a civilisation, are left as they are.
        const historical_entityst *e = get_from_global_id_vector(link->entity_id, world.entities);
        if (!e || e->type != ENTITY_TYPE_SITE_GOVERNMENT) continue;
        was_slave |= kind == HISTFIG_ENTITY_LINK_SLAVE;
        was_prisoner |= kind == HISTFIG_ENTITY_LINK_PRISONER;
        ended.emplace_back(kind, link->entity_id);
    }
    for (const auto &[kind, entity] : ended) figure.remove_entity_links(kind, entity);
    // With no owner the old ties are still gone; the figure simply joins nobody.
    if (owner_id == -1) return;
    // Slave goes before prisoner when the figure was both.
    const histfig_entity_link_type joined = was_slave      ? HISTFIG_ENTITY_LINK_SLAVE
                                            : was_prisoner ? HISTFIG_ENTITY_LINK_PRISONER
                                                           : HISTFIG_ENTITY_LINK_MEMBER;
    figure.add_entity_link(joined, owner_id, 100);
}

}  // namespace

// All the checks come before the first change, so a unit that is not yet in the zone can call this
// again and again without effect. Once they pass, the steps run to the end and the unit leaves the
// group.
void settle_into_building(unitst &u, army_controllerst &c)
{
    history_figurest *figure = u.get_historical_figure();
    // Requiring a value at SETTLE_BUILDING (5) also covers SETTLE_FLAGS (2), which lies before it.
    if (!figure || !c.payload || c.payload->values.size() <= SETTLE_BUILDING) return;
    const int32_t structure_id = c.payload->values[SETTLE_BUILDING];
    const int32_t flags = c.payload->values[SETTLE_FLAGS];
    const int32_t site_id = c.values[ARMY_CONTROLLER_SITE_VALUE];
    if (structure_id == -1) return;
    building_civzonest *zone = settling_zone(u, site_id, structure_id);
    if (!zone) return;
    world_sitest *site = world.world_data ? world.world_data->find_site(site_id) : nullptr;
    if (!site || !find_site_building(*site, structure_id)) return;

    // What the figure carried goes to the structures it belongs to, dated
    // and placed where the figure settled; a record of a structure that is
    // gone is dropped.
    std::vector<building_recordst *> &carried = figure->carried_building_records;
    // Each record ends in one of two ways: deleted here, or handed to the structure's list, which
    // then holds the pointer.
    for (size_t i = carried.size(); i-- > 0;) {
        building_recordst *record = carried[i];
        world_sitest *owner_site = world.world_data->find_site(record->site_id);
        abstract_buildingst *keeper = owner_site ? find_site_building(*owner_site, record->building_id) : nullptr;
        if (!keeper) {
            delete record;
            continue;
        }
        record->pos_x = site->pos_x;
        record->pos_y = site->pos_y;
        record->year = ::year;
        record->tick = ::season_count;
        keeper->building_records.push_back(record);
    }
    // Needed because the pointers left in the list are either deleted or now held by a structure.
    carried.clear();

    // Coming home overrides taking a post. Flags 1 give a post, settled whereabouts and a home
    // link; 2 or 3 give settled whereabouts and no new link; 0 gives visiting whereabouts with a
    // home link.
    const bool takes_post = (flags & SETTLE_TAKES_POST) && !(flags & SETTLE_COMES_HOME);
    // Must run before the home link is added below, since take_up_post removes every site link the
    // figure has.
    if (takes_post) take_up_post(*figure, get_site_owner_id(*site));
    figure->change_state((flags & (SETTLE_TAKES_POST | SETTLE_COMES_HOME)) ? WHEREABOUTS_SETTLED : WHEREABOUTS_VISITING,
                         site->id, -1, -1, site->pos_x, site->pos_y, site);
    if (!(flags & SETTLE_COMES_HOME)) {
        auto *home = new histfig_site_link_home_site_realization_buildingst();
        home->site_id = site->id;
        home->sub_id = structure_id;
        figure->site_links.push_back(home);
    }
    // Its whereabouts: the building's centre, in world map blocks.
    if (figure->info && figure->info->whereabouts) {
        // Sixteen tiles make a block and three blocks a region step: x1 = 40 and x2 = 56 have
        // their centre at 48, block 3, and with region_x = 5 the result is 3 + 15 = 18.
        histfig_state_profilest &where = *figure->info->whereabouts;
        where.site_position_flags &= ~3;
        where.abs_smm_x = (zone->x1 + zone->x2) / 2 / 16 + 3 * world.region_x;
        where.abs_smm_y = (zone->y1 + zone->y2) / 2 / 16 + 3 * world.region_y;
    }
    // The remark is dropped, not put off, when a talk is already queued: the unit leaves the group
    // just below, so this step does not come round again for it.
    if (takes_post && u.can_speak() && u.can_learn() &&
        std::none_of(u.actions.begin(), u.actions.end(),
                     [](const unit_actionst *a) { return a && a->kind == UNIT_ACTION_TALK; }))
        raise_topic(u, TOPIC_SETTLED_IN);
    unit_clear_controller(u);
    u.clear_army_lists();
}
