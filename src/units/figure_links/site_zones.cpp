// A figure's unit brought into a site: the activity zones its links to the
// site name (home, workplace, seat, lair, a captive room), the zone where it is
// put down, and, outside keepstead mode, its daily schedule.
//
// How a zone stands in its site: its building's `site_id`; the site's
// abstract building it belongs to, `location_id`; the realized building,
// `site_structure_id`; the second realization reference, `site_building_id`.
// A site link names its structure or building in `sub_id` and carries its
// second reference in the field after it.

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/entity_vocab.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/world_site.h"
#include "keepstead/military_records.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "units/figure_links/figure_links.h"
#include "units/unit.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

enum : int32_t {
    ZONE_HOME = 0,
    ZONE_DEPOT = 1,
    ZONE_NOBLE_QUARTERS = 3,
    ZONE_SHOP = 4,
    ZONE_MEAD_HALL = 7,
    ZONE_THRONEROOM = 8,
    ZONE_TEMPLE = 10,
    ZONE_KITCHEN = 11,
    ZONE_CAPTIVE_ROOM = 12,
    ZONE_BEDROOM = 92,
};

enum : int16_t {
    SCHEDULE_MEAL = 0,
    SCHEDULE_SLEEP = 1,
    SCHEDULE_FREE = 2,
    SCHEDULE_SHOP_WORK = 3,
    SCHEDULE_MEMBER_WORK = 4,
    SCHEDULE_POST_WORK = 6,
};

// Zone kinds where a figure's work lies.
bool zone_is_work(int32_t t)
{
    switch (t) {
    case 1: case 2: case 3: case 7: case 8: case 10: case 15: case 16: case 17: case 18: case 19: case 28:
        return true;
    default:
        return t >= 69 && t <= 80;
    }
}

// Zone kinds a figure may live in.
bool zone_is_residence(int32_t t)
{
    if (t < 0 || t > 80) return false;
    switch (t) {
    case 5: case 6: case 9: case 11: case 12: case 13: case 14: case 22:
        return false;
    default:
        return !(t >= 47 && t <= 52);
    }
}

struct zone_choicest {
    nemesis_recordst &record;
    std::vector<building_civzonest *> *candidates;  // null when no zone is to be chosen
    // `home`, `post` and `lair` follow from the kind of link, even if no zone matched it; `shop`
    // needs a shop zone that names the figure. A temple the figure serves also sets `post`.
    bool home = false, post = false, lair = false, shop = false;

    // Ties unit and zone both ways, the unit's id in the zone and a reference to the zone on the
    // unit, so both sides must change together. Without a unit only the candidate list grows.
    // Earlier assignments aren't looked up: a zone matched by two links is entered twice.
    void assign(building_civzonest &zone)
    {
        if (unitst *unit = record.unit) {
            zone.assigned_units.push_back(unit->id);
            general_refst *ref = make_general_ref(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED);
            ref->set_id(zone.id);
            unit->general_refs.push_back(ref);
        }
        if (candidates) candidates->push_back(&zone);
    }
};

// The activity zones of the world, in list order.
std::vector<building_civzonest *> world_zones()
{
    std::vector<building_civzonest *> zones;
    for (buildingst *building : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE])
        if (auto *zone = dynamic_cast<building_civzonest *>(building)) zones.push_back(zone);
    return zones;
}

bool zone_of_structure(const building_civzonest &zone, int32_t site_id, int32_t structure_id)
{
    return zone.site_id == site_id && zone.location_id == structure_id;
}

// Which field of a zone `sub_id` is held against depends on the link: `location_id` for an
// abstract building, `site_structure_id` for a realization building. The saved zone kind reads
// neither and looks for the figure in the zones instead.
void assign_for_link(zone_choicest &choice, const histfig_site_linkst &link, int32_t site_id, int32_t figure_id)
{
    const std::vector<building_civzonest *> zones = world_zones();
    const int32_t structure = link.sub_id, second = link.entity_id;
    auto each_of_structure = [&](auto &&wanted) {
        for (building_civzonest *zone : zones)
            if (zone_of_structure(*zone, site_id, structure) && wanted(zone->type)) choice.assign(*zone);
    };
    switch (link.get_type()) {
    case HISTFIG_SITE_LINK_OCCUPATION:
        each_of_structure([](int32_t t) { return t == ZONE_HOME || t == ZONE_SHOP || t == ZONE_BEDROOM; });
        choice.home = true;
        break;
    case HISTFIG_SITE_LINK_SEAT_OF_POWER: {
        each_of_structure([](int32_t t) { return t == ZONE_NOBLE_QUARTERS || t == ZONE_MEAD_HALL || t == ZONE_THRONEROOM; });
        // The list is shared by the links handled so far, so one candidate from an earlier link is
        // enough to skip this wider search. It is also skipped when no candidates are kept.
        if (choice.candidates && choice.candidates->empty()) each_of_structure(zone_is_work);
        choice.post = true;
        break;
    }
    case HISTFIG_SITE_LINK_HANGOUT:
        each_of_structure(zone_is_work);
        choice.post = true;
        break;
    case HISTFIG_SITE_LINK_HOME_SITE_ABSTRACT_BUILDING:
        each_of_structure([](int32_t t) { return t == ZONE_HOME || t == ZONE_SHOP; });
        choice.home = true;
        break;
    case HISTFIG_SITE_LINK_HOME_SITE_REALIZATION_BUILDING:
        // A land holder rules from the building's throne room.
        if (choice.record.figure && choice.record.figure->holds_flagged_position(-1))
            for (building_civzonest *zone : zones)
                if (zone->site_id == site_id && zone->site_structure_id == structure && zone->type == ZONE_THRONEROOM)
                    choice.assign(*zone);
        // Residences are a fallback for when nothing stands in the list yet; a throne room just
        // added above keeps them out.
        if (choice.candidates && choice.candidates->empty())
            for (building_civzonest *zone : zones)
                if (zone->site_id == site_id && zone->site_structure_id == structure && zone_is_residence(zone->type))
                    choice.assign(*zone);
        choice.home = true;
        break;
    case HISTFIG_SITE_LINK_LAIR:
        for (building_civzonest *zone : zones)
            if (zone->type == ZONE_KITCHEN || zone->type == ZONE_CAPTIVE_ROOM) choice.assign(*zone);
        choice.lair = true;
        break;
    // The zone must match the link's second reference; `sub_id` narrows it further to one abstract
    // building unless it is -1.
    case HISTFIG_SITE_LINK_HOME_SITE_REALIZATION_SUL:
        for (building_civzonest *zone : zones)
            if (zone->site_id == site_id && zone->site_building_id == second &&
                (structure == -1 || zone->location_id == structure) && zone_is_residence(zone->type))
                choice.assign(*zone);
        choice.home = true;
        break;
    case HISTFIG_SITE_LINK_HOME_SITE_SAVED_CIVZONE: {
        bool shop_seen = false;
        std::vector<building_civzonest *> *candidates = choice.candidates;
        for (building_civzonest *zone : zones) {
            // The binary search needs `home_figures` in ascending order; an id added out of order
            // could be missed.
            if (!std::binary_search(zone->home_figures.begin(), zone->home_figures.end(), figure_id)) continue;
            const bool shop = zone->type == ZONE_SHOP;
            // Once a shop is seen only shops stay candidates; the first one
            // then stands twice among them.
            choice.candidates = shop_seen && !shop ? nullptr : candidates;
            // Zones seen before the shop keep their place. With home A, shop B, home C and shop D
            // in list order, the candidates become A, B, B, D: B is drawn two times in four, and C
            // is assigned but can't be drawn.
            choice.assign(*zone);
            if (shop && !shop_seen && candidates) candidates->push_back(zone);
            choice.candidates = candidates;
            if (shop) {
                choice.shop = true;
                shop_seen = true;
            }
        }
        choice.home = true;
        break;
    }
    default:
        break;
    }
}

void add_rest(schedulest &schedule, const unitst &unit, int16_t start, int16_t end)
{
    if (!unit.sleeps_at_night()) schedule_add_entry(schedule, SCHEDULE_FREE, start, end, 0);
    else schedule_add_entry(schedule, SCHEDULE_SLEEP, start, end, 2);
}

// The day runs from 0 to 2400 and the non-meal entries cover it without a gap; meals lie over
// them. `p` is both the priority of day work and the flag of the non-meal entries from 600 on. The
// night branch doesn't read it.
void make_work_schedule(unitst &unit, const world_sitest &site, int16_t work, bool night, int16_t p)
{
    schedulest &schedule = *new_unit_schedule();
    unit.schedule_id = schedule.id;
    schedule.world_x = site.pos_x;
    if (night) {
        schedule_add_entry(schedule, SCHEDULE_MEAL, 1800, 1900, 1);
        schedule_add_entry(schedule, SCHEDULE_MEAL, 0, 100, 1);
        schedule_add_entry(schedule, SCHEDULE_MEAL, 900, 1000, 1);
        // Night work crosses midnight and is therefore split in two, 1900 to 2400 and 0 to 800, as
        // each entry runs from a lower to a higher time.
        schedule_add_entry(schedule, work, 0, 800, 0);
        schedule_add_entry(schedule, SCHEDULE_FREE, 800, 1000, 0);
        add_rest(schedule, unit, 1000, 1800);
        schedule_add_entry(schedule, SCHEDULE_FREE, 1800, 1900, 0, 1);
        schedule_add_entry(schedule, work, 1900, 2400, 1, 1);
        return;
    }
    schedule_add_entry(schedule, SCHEDULE_MEAL, 600, 700, 1);
    schedule_add_entry(schedule, SCHEDULE_MEAL, 1200, 1300, 1);
    schedule_add_entry(schedule, SCHEDULE_MEAL, 2000, 2100, 1);
    add_rest(schedule, unit, 0, 600);
    schedule_add_entry(schedule, SCHEDULE_FREE, 600, 700, 0, (uint8_t)p);
    schedule_add_entry(schedule, work, 700, 2000, p, (uint8_t)p);
    schedule_add_entry(schedule, SCHEDULE_FREE, 2000, 2200, 0, (uint8_t)p);
    // add_rest takes no flag, so whatever it appends is found by the old size and flagged
    // afterwards. Here `before` is 7: three meals, the morning rest, free time, work and free
    // time.
    const size_t before = schedule.entries.size();
    add_rest(schedule, unit, 2200, 2400);
    for (size_t i = before; i < schedule.entries.size(); ++i) schedule.entries[i]->off = (uint8_t)p;
}

void make_free_schedule(unitst &unit, const world_sitest &site)
{
    schedulest &schedule = *new_unit_schedule();
    unit.schedule_id = schedule.id;
    schedule.world_x = site.pos_x;
    schedule_add_entry(schedule, SCHEDULE_FREE, 0, 2400, 0);
}

}  // namespace

schedulest *new_unit_schedule()
{
    auto *schedule = new schedulest();
    schedule->id = next_schedule_global_id++;
    // The list is kept in ascending id order: a new highest id goes to the end, another one
    // through the insert. The list holds the schedule, and units refer to it by id.
    std::vector<schedulest *> &list = world.schedules;
    if (list.empty() || list.back()->id < schedule->id) list.push_back(schedule);
    else id_vector_insert(schedule, list);
    return schedule;
}

void schedule_add_entry(schedulest &schedule, int16_t kind, int16_t start, int16_t end, int16_t parameter,
                        uint8_t flag)
{
    auto *entry = new schedule_entryst();
    entry->activity = kind;
    entry->start = start;
    entry->end = end;
    entry->priority = parameter;
    entry->off = flag;
    schedule.entries.push_back(entry);
}

// Works in a fixed order: captivity, links, temples, the draw, the schedule, the later steps
// relying on flags and candidates from the earlier ones. `chosen` and `alternation` may be null.
// `*chosen` is written only by the draw, so a captive or a figure without candidates leaves the
// caller's value in it.
void nemesis_recordst::assign_site_zones(world_sitest *site, building_civzonest **chosen, bool *alternation)
{
    if (!site || !figure) return;
    std::vector<building_civzonest *> candidates;
    zone_choicest choice{*this, chosen ? &candidates : nullptr};

    // A captive goes to the first captive room and keeps no hours.
    if (histfig_hf_linkst *held = figure->find_hf_link(HISTFIG_HF_LINK_IMPRISONER, -1); held && held->link_strength)
        for (building_civzonest *zone : world_zones())
            if (zone->type == ZONE_CAPTIVE_ROOM) {
                // If the list has no captive room, the loop ends without returning and the captive
                // is handled like any other figure.
                choice.assign(*zone);
                return;
            }

    const historical_entityst *owner = get_site_owner(*site);
    const bool member = owner && figure->find_entity_link(HISTFIG_ENTITY_LINK_MEMBER, owner->id);

    // Settled in a pass of its own so that the order of the links doesn't matter: one such link to
    // this site shuts out links of the other kinds here, with their zones and flags.
    bool home_underground = false;
    for (const histfig_site_linkst *link : figure->site_links)
        home_underground = home_underground ||
                           (link->site_id == site->id && link->get_type() == HISTFIG_SITE_LINK_HOME_SITE_REALIZATION_SUL);
    for (const histfig_site_linkst *link : figure->site_links) {
        if (link->site_id != site->id) continue;
        if (home_underground && link->get_type() != HISTFIG_SITE_LINK_HOME_SITE_REALIZATION_SUL) continue;
        assign_for_link(choice, *link, site->id, figure->global_id);
    }
    // Without other duties a figure serves at the temples it holds a
    // religious seat of.
    if (!choice.post) {
        const std::vector<building_civzonest *> zones = world_zones();
        // Setting `post` doesn't end the walk, so every temple that fits is assigned, the last in
        // the list first. The role is asked for at the temple's own site and building.
        for (size_t i = zones.size(); i-- > 0;) {
            building_civzonest &zone = *zones[i];
            if (zone.type != ZONE_TEMPLE ||
                !figure->has_entity_role(POSITION_RESPONSIBILITY_RELIGION, -1, zone.site_id, zone.location_id))
                continue;
            choice.assign(zone);
            choice.post = true;
        }
    }

    // Each entry has an equal chance, so a zone listed twice has double weight.
    if (chosen && !candidates.empty()) *chosen = candidates[random_below((uint32_t)candidates.size())];

    if (gamemode == GAMEMODE_KEEPSTEAD || !unit) return;
    if (choice.home || choice.shop || member || choice.post) {
        // The first that holds wins: with both a shop and a post the work is the shop's. A figure
        // with only a home gets free time in the working hours but still has meals and rest.
        const int16_t work = choice.shop   ? SCHEDULE_SHOP_WORK
                             : choice.post ? SCHEDULE_POST_WORK
                             : member      ? SCHEDULE_MEMBER_WORK
                                           : SCHEDULE_FREE;
        bool night = false;
        // Only members flip the caller's switch, and it is flipped before it is read: starting
        // from false, the first member works nights, the second days, the third nights.
        if (member && alternation) {
            *alternation = !*alternation;
            night = *alternation;
        }
        make_work_schedule(*unit, *site, work, night, night ? 1 : (member ? 1 : 0));
    } else if (choice.lair) {
        make_free_schedule(*unit, *site);
    } else {
        const histfig_curse_infost *curse = figure->get_curse_info();
        // A figure with no tie here gets hours only if no curse makes it undead and its caste has
        // the flag; otherwise its `schedule_id` is left as it was.
        if ((!curse || !curse->undead_state) && unit->has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_SPEAKS)) {
            make_free_schedule(*unit, *site);
            unit->flags2 |= UNIT_FLAGS2_VISITOR;
        }
    }
}
