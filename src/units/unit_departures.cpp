/*
 * Takes units that have left the map off the active list and decides where each goes on existing.
 * Artifacts change hands first, while the departing units are still whole. A figure is then filed
 * in the table of its home site or sent to an army, and an ordinary creature is counted back into
 * its site's groups or into the army of its controller. Both ways turn local tiles into the same
 * travel coordinates. Flags set along the way mark the units for remove_departing_units, which has
 * to run last.
 */
#include "units/unit_departures.h"

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/professions.h"
#include "history/army.h"
#include "history/army_controller.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/personality.h"
#include "units/site_walker_state.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "units/unit_store.h"
#include "units/unit_sub_records.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr int32_t NEED_KIND_WANDER = 26;
constexpr int16_t NOWHERE = -30000;
// Local tiles per travel unit, and travel units per embark tile.
constexpr int32_t TILES_PER_TRAVEL_UNIT = 16, TRAVEL_UNITS_PER_EMBARK_TILE = 3;

// Local tile 100 with region_x 10 gives 100 / 16 + 3 * 10 = 36. The division drops the rest, so
// tiles 96 to 111 share that unit.
int32_t travel_x(const worldst &w, int32_t x) { return x / TILES_PER_TRAVEL_UNIT + TRAVEL_UNITS_PER_EMBARK_TILE * w.region_x; }
int32_t travel_y(const worldst &w, int32_t y) { return y / TILES_PER_TRAVEL_UNIT + TRAVEL_UNITS_PER_EMBARK_TILE * w.region_y; }


bool keeps_company(const unitst &u) { return (u.flags1 & UNIT_FLAGS1_VISITING_GROUP_A) || (u.flags4 & (1u << 4)); }

bool can_hold_artifacts(const unitst &u) { return u.has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS); }

// The artifacts the unit carries, and those one level inside its containers.
std::vector<itemst *> carried_artifacts(const unitst &u)
{
    std::vector<itemst *> out;
    for (const unit_inventory_itemst *entry : u.inventory) {
        itemst *item = entry->item;
        if (!item) continue;
        if (item->flags & ITEM_FLAG_ARTIFACT) out.push_back(item);
        if (!(item->flags & ITEM_FLAG_HAS_CONTENTS)) continue;
        // Goes one level deep only: an artifact in a bag that itself lies in a box is not found.
        for (general_refst *ref : item->general_refs)
            if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
                if (itemst *inside = ref->get_item(); inside && (inside->flags & ITEM_FLAG_ARTIFACT))
                    out.push_back(inside);
    }
    return out;
}

// A unit that cannot keep its artifacts gives them to a companion of the same
// civilisation that can; true when something moved.
bool hand_on_artifacts(std::vector<unitst *> &collected)
{
    for (unitst *u : collected) {
        const std::vector<itemst *> artifacts = carried_artifacts(*u);
        if (artifacts.empty()) continue;
        // A unit able to hold artifacts, or one that travels without company, keeps what it
        // carries.
        if (can_hold_artifacts(*u) || !keeps_company(*u)) {
            // An artifact leaves the map in a figure's keeping, never lost.
            u->get_or_make_nemesis(false, true, false);
            continue;
        }
        auto companion = std::find_if(collected.begin(), collected.end(), [u](const unitst *other) {
            return other != u && can_hold_artifacts(*other) && keeps_company(*other) && other->civ_id == u->civ_id;
        });
        if (companion == collected.end()) {
            // Nobody to take them: the unit keeps them as a figure of its own.
            u->get_or_make_nemesis(false, true, false);
            continue;
        }
        (*companion)->get_or_make_nemesis(false, true, false);
        for (itemst *artifact : artifacts) {
            // The old references go before the artifact is added to the companion, so it is not
            // tied to two carriers at once.
            artifact->remove_all_refs(2);
            (*companion)->add_inventory_item(artifact, INVENTORY_HAULED, -1, -1, false);
        }
        return true;
    }
    return false;
}

// A member of the keepstead's government, or a figure whose site links lead to
// the keepstead, stays the player's while away.
bool tied_to_keepstead(const unitst &u)
{
    // An id of -1 means none. The same guards on the group and the site below keep an unset id
    // from matching a link that is unset too.
    if (u.hist_figure_id == -1) return false;
    const history_figurest *figure = world.history.find_figure(u.hist_figure_id);
    if (!figure) return false;
    if (plotinfo.group_id != -1 && figure->find_entity_link(HISTFIG_ENTITY_LINK_MEMBER, plotinfo.group_id))
        return true;
    return plotinfo.site_id != -1 &&
           std::any_of(figure->site_links.begin(), figure->site_links.end(),
                       [](const histfig_site_linkst *link) { return link && link->site_id == plotinfo.site_id; });
}

// A figure's unit starts its life off the map afresh and its figure travels
// on in an army from where it left.
void return_figure_to_world(unitst &u)
{
    if (!(u.flags1 & UNIT_FLAGS1_IMPORTANT)) return;
    // Looked up by the figure id before the unit is reset further down.
    nemesis_recordst *record = nemesis_recordst::find_by_figure_id(world.nemesis.all, u.hist_figure_id);
    // Going abroad answers the need to wander (need kind 26).
    if (u.current_soul) {
        personalityst &p = u.current_soul->personality;
        for (need_entryst *need : p.need)
            if (need && need->type == NEED_KIND_WANDER) need->level = 400;
        p.flags &= ~PERSONALITY_FLAG_FOCUS_CURRENT;
    }
    u.reset_for_new_state();
    if (!record) return;
    // A figure with a home at a laid-out site waits there in an entry of its
    // own; any other travels on with an army.
    world_sitest *home = (u.home_site && world.world_data) ? world.world_data->find_site(u.home_site->site_id) : nullptr;
    // Filing fails when the site has no realization or its table is full, and the figure then
    // joins an army after all.
    if (home && file_as_inhabitant(world, u, *record, *home)) return;
    record->send_to_army();
}

}  // namespace

// Units that were following the departed one stop doing so. remove_departed_units skips this for
// units tied to the keepstead, whose followers keep their link.
void record_departure(unitst &unit, bool flag)
{
    (void)flag;
    for (unitst *other : world.units_active)
        if (other && other != &unit && other->follow_unit == unit.id) other->follow_unit = -1;
}

// Describes the unit by race, caste, sex, place, destination and link, and hands that to the
// site's groups. The release flag is set only when the groups take it, so on false the unit is
// unchanged and the caller can try another way.
bool merge_into_site_groups(unitst &unit, site_realizationst &site, int32_t destination, int32_t x, int32_t y)
{
    site_unit_groupst entry;
    entry.race = (int16_t)unit.race;
    entry.caste = unit.caste;
    entry.sex = unit.sex;
    entry.x = x;
    entry.y = y;
    entry.destination = destination;
    if (unit.site_membership) entry.link = unit.site_membership->link;
    if (!add_to_site_unit_groups(site, entry)) return false;
    unit.flags2 |= UNIT_FLAGS2_RELEASE_TO_POOL;
    return true;
}

// Needs both a site membership, which names the site, and a home site, which names the structure
// to return to. The site must also be laid out, since its groups are part of the realization.
bool count_back_into_site(worldst &w, unitst &unit)
{
    if (!w.world_data || !unit.site_membership || !unit.home_site) return false;
    world_sitest *site = w.world_data->find_site(unit.site_membership->site_id);
    if (!site || !site->realization) return false;
    return merge_into_site_groups(unit, *site->realization, unit.home_site->structure_id, travel_x(w, unit.pos.x),
                                  travel_y(w, unit.pos.y));
}

// Gives the figure an entry for itself alone, with a count of 1 and the id of its nemesis record,
// rather than adding it to a group of its kind.
bool file_as_inhabitant(worldst &w, const unitst &unit, const nemesis_recordst &record, world_sitest &site)
{
    if (!unit.home_site || unit.home_site->site_id != site.id || !site.realization) return false;
    std::vector<site_unit_groupst> &table = site.realization->unit_groups;
    // Takes the first entry with no heads left, or else appends one. Counts of 2, 0 and 5 give
    // slot 1; counts of 2 and 5 give slot 2 at the end. A full table with no empty entry refuses
    // the figure.
    size_t slot = 0;
    while (slot < table.size() && table[slot].count > 0) ++slot;
    if (slot >= SITE_UNIT_GROUP_LIMIT) return false;
    if (slot == table.size()) table.emplace_back();
    site_unit_groupst &entry = table[slot];
    // Wipes what the emptied group left behind, so fields not set below do not carry over.
    entry = site_unit_groupst{};
    entry.id = record.id;
    entry.count = 1;
    entry.race = int16_t(unit.race);
    entry.caste = unit.caste;
    entry.sex = unit.sex;
    entry.destination = unit.home_site->structure_id;
    entry.x = travel_x(w, unit.pos.x);
    entry.y = travel_y(w, unit.pos.y);
    return true;
}

// Finds the controller's army by pointer or by id, and makes one at the unit's place when there is
// none. The id is compared only when it is not -1, or an army with no controller would match a
// controller with no id.
armyst *army_of_controller(worldst &w, army_controllerst &controller, const unitst &unit)
{
    for (armyst *army : w.armies)
        if (army && (army->controller == &controller || (army->controller_id != -1 && army->controller_id == controller.id)))
            return army;
    int16_t x, y, z;
    get_unit_position(unit, x, y, z);
    // A unit with no place on the map starts its army at the corner of the embark area.
    if (x == NOWHERE) x = y = 0;
    armyst *army = new_army();
    army->pos_x = int16_t(travel_x(w, x));
    army->pos_y = int16_t(travel_y(w, y));
    army->pos_layer = 0;
    army->controller = &controller;
    army->controller_id = controller.id;
    // If the controller's entity cannot be found, the army is still made but no entity lists it.
    if (historical_entityst *entity = get_from_global_id_vector(controller.entity_id, w.entities))
        add_unique_to_global_id_vector(army, entity->armies);
    return army;
}

// Like members share one group: three creatures alike in race, population and civilisation end as
// a single group with a count of 3. The entity comes from the controller, not from the unit.
void count_in_army(worldst &w, unitst &unit, army_controllerst &controller)
{
    armyst *army = army_of_controller(w, controller, unit);
    for (population_groupst *group : army->population_groups)
        if (group && group->race_caste == unit.race && group->link.entity_id == controller.entity_id &&
            group->link.population_id == unit.population_id && group->link.civ_id == unit.civ_id) {
            ++group->count;
            return;
        }
    auto *group = new population_groupst();
    group->race_caste = unit.race;
    group->count = 1;
    group->link.race = unit.race;
    group->link.entity_id = controller.entity_id;
    group->link.population_id = unit.population_id;
    group->link.civ_id = unit.civ_id;
    army->population_groups.push_back(group);
}

// The direct pointer wins over the stored id; null means that the unit belongs to no controller
// and is not counted in an army.
army_controllerst *controller_of_unit(worldst &w, const unitst &unit)
{
    if (unit.army_controller) return unit.army_controller;
    if (unit.army_controller_id == -1) return nullptr;
    return get_from_global_id_vector(unit.army_controller_id, w.army_controllers);
}

void remove_departed_units()
{
    std::vector<unitst *> collected;
    // Two passes put babies behind the others in `collected`, and the steps below keep that order.
    // The list is walked from the back because removing a unit shortens it.
    for (bool babies : {false, true})
        for (size_t i = world.units_active.size(); i-- > 0;) {
            unitst *u = world.units_active[i];
            if (!(u->flags1 & UNIT_FLAGS1_GONE) || (u->profession == PROFESSION_BABY) != babies) continue;
            collected.push_back(u);
            u->remove_from_active_list();
        }
    // Has to finish before the loop below, which resets figures and marks the units for release.
    while (hand_on_artifacts(collected)) {
    }
    const bool keepstead = gamemode == GAMEMODE_KEEPSTEAD;
    for (unitst *u : collected) {
        // A unit tied to the keepstead leaves its activities and gets the departing flag as well;
        // others get only the leaving flag.
        if (keepstead && tied_to_keepstead(*u)) {
            leave_occupation_activities(*u);
            u->flags2 |= UNIT_FLAGS2_LEAVING | UNIT_FLAGS2_DEPARTING;
        } else {
            record_departure(*u, false);
            u->flags2 |= UNIT_FLAGS2_LEAVING;
        }
        if (u->flags1 & UNIT_FLAGS1_IMPORTANT) {
            // A figure goes on as itself, so it is not counted as a nameless head in a site or an
            // army.
            return_figure_to_world(*u);
        } else if (!count_back_into_site(world, *u)) {
            // A creature of a travelling group goes on as a head of its army.
            if (army_controllerst *controller = controller_of_unit(world, *u)) count_in_army(world, *u, *controller);
        }
        u->flags2 |= UNIT_FLAGS2_RELEASE_TO_POOL;
    }
    // Runs after the loop because it depends on the flags set there.
    remove_departing_units();
}
