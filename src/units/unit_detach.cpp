// A unit taken out of play: the jobs, zones and items that name it let go of
// it, its possessions pass to an heir, and a unit leaving the map settles what
// it carries away (creatures it carries off, goods it steals).

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/entity_raw.h"
#include "defs/item_types.h"
#include "defs/entity_vocab.h"
#include "defs/professions.h"
#include "history/army.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/history_event_figure_abducted.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/announcement.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "persist/specific_ref.h"
#include "ui/viewscreen.h"
#include "units/item_theft.h"
#include "units/personality.h"
#include "units/profession_label.h"
#include "units/unit_departures.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr int16_t REL_PET_OWNER = 0, REL_SPOUSE = 1, REL_FIRST_PARENT = 2, REL_SECOND_PARENT = 3;
constexpr int32_t ZONE_TOMB = 97;
constexpr int16_t ANNOUNCEMENT_THEFT = 145, ANNOUNCEMENT_CITIZEN_KIDNAPPED = 252;
constexpr int32_t EMOTION_PET_STOLEN = 31;
constexpr int64_t TICKS_PER_BIRTH_YEAR = 403200;

// The role reference each job type keeps of the unit it is about.
struct job_rolest {
    int16_t job_type;
    int32_t ref_type;
};
constexpr job_rolest JOB_ROLES[] = {
    {28, 23},  {29, 21},  {30, 21},  {223, 21}, {46, 25},  {94, 15},  {95, 15},  {153, 15},
    {224, 15}, {108, 14}, {154, 20}, {155, 20}, {156, 20}, {157, 20}, {158, 20}, {161, 20},
    {162, 20}, {181, 20}, {214, 20}, {164, 24}, {165, 24}, {166, 24}, {167, 24}, {168, 24},
    {169, 24}, {170, 24}, {171, 24}, {172, 24}, {207, 24}, {208, 24}, {176, 22}, {177, 22},
    {178, 22}, {179, 22}, {183, 26}, {212, 27}, {221, 28}, {222, 29}, {229, 59}, {240, 69},
};

int32_t role_ref_of(int16_t job_type)
{
    for (const job_rolest &r : JOB_ROLES)
        if (r.job_type == job_type) return r.ref_type;
    return -1;
}

bool still_alive(const unitst &u) { return !(u.flags1 & UNIT_FLAGS1_INACTIVE); }

unitst *listed_unit(int32_t id) { return id == -1 ? nullptr : get_from_global_id_vector(id, world.units_all); }

// Deletes the jobs whose role names the unit; a job keeps its place in the
// walk until the walk has moved past it, so deleting it never cuts the walk.
void drop_role_jobs(const unitst &unit)
{
    job_list_linkst *link = world.job_handler.list.next;
    while (link) {
        job_list_linkst *next = link->next;
        jobst *job = link->item;
        const int32_t ref = job ? role_ref_of(job->job_type) : -1;
        if (ref != -1 && job->remove_general_ref(ref, unit.id) && job->job_type != 108 && job->job_type != 212)
            delete_job(job);
        link = next;
    }
}

int64_t birth_key(const unitst &u) { return (int64_t)u.birth_year * TICKS_PER_BIRTH_YEAR + u.birth_time; }

// The spouse when alive; else the youngest living child, else the youngest
// living sibling.
unitst *choose_heir(const unitst &unit)
{
    if (unitst *spouse = listed_unit(unit.relationship_ids[REL_SPOUSE]); spouse && still_alive(*spouse)) return spouse;
    unitst *child = nullptr, *sibling = nullptr;
    for (unitst *other : world.units_active) {
        if (other == &unit || !still_alive(*other)) continue;
        if (other->relationship_ids[REL_FIRST_PARENT] == unit.id || other->relationship_ids[REL_SECOND_PARENT] == unit.id) {
            if (!child || birth_key(*other) > birth_key(*child)) child = other;
        } else if (!child && other->is_sibling_of(unit)) {
            if (!sibling || birth_key(*other) > birth_key(*sibling)) sibling = other;
        }
    }
    return child ? child : sibling;
}

bool owns_tomb(const unitst &unit)
{
    return std::any_of(unit.owned_buildings.begin(), unit.owned_buildings.end(), [](const buildingst *b) {
        return b->get_type() == BUILDING_TYPE_CIVZONE && b->get_subtype() == ZONE_TOMB;
    });
}

void pass_on_possessions(unitst &unit)
{
    if (owns_tomb(unit) || unit.owned_item_ids.empty()) return;
    unitst *heir = choose_heir(unit);
    const std::vector<int32_t> ids = unit.owned_item_ids;
    unit.owned_item_ids.clear();
    for (int32_t id : ids) {
        itemst *item = find_item_by_id(world.items.all_items, id);
        if (!item) continue;
        item->remove_general_ref(GENERAL_REF_UNIT_ITEMOWNER, unit.id);
        item->flags &= ~ITEM_FLAG_OWNED;
        if (heir) item->set_owner(*heir);
    }
}

void release_zones(unitst &unit, bool to_spouse)
{
    unitst *spouse = to_spouse ? listed_unit(unit.relationship_ids[REL_SPOUSE]) : nullptr;
    if (spouse && !still_alive(*spouse)) spouse = nullptr;
    const std::vector<buildingst *> zones = unit.owned_buildings;
    for (buildingst *zone : zones) {
        if (zone->get_type() != BUILDING_TYPE_CIVZONE || zone->get_subtype() == ZONE_TOMB) continue;
        zone->remove_owner(spouse);
    }
}

bool civ_has_flag(const unitst &unit, int32_t flag)
{
    const historical_entityst *civ = find_entity_by_id(world.entities, unit.civ_id);
    return civ && civ->entity_raw && civ->entity_raw->flags.is_set(flag);
}

// A skulking people (entity flag 45) keeps count of what its members took
// from the keepstead: an item counts 1, a child 3.
void count_theft(const unitst &unit, int32_t amount)
{
    historical_entityst *civ = find_entity_by_id(world.entities, unit.civ_id);
    if (civ && civ->entity_raw && civ->entity_raw->flags.is_set(ENTITY_RAW_FLAG_SKULKING)) civ->theft_count += amount;
}

void announce_departure(int16_t type, const std::string &text, int16_t color, int16_t time, const unitst *at)
{
    announcement_requestst request;
    init_map_pos_spec(request);
    request.type = type;
    request.color = color;
    request.bright = 1;
    request.display_time = time;
    if (at) {
        request.pos.x = at->pos.x;
        request.pos.y = at->pos.y;
        request.pos.z = at->pos.z;
    }
    add_announcement(world.reports, text, request);
}

// The units inside what the unit carries: each inventory item in order, then
// what was found inside, breadth first; an item's contents last first.
std::vector<unitst *> carried_units(const unitst &unit)
{
    std::vector<itemst *> queue;
    for (const unit_inventory_itemst *entry : unit.inventory)
        if (entry->item) queue.push_back(entry->item);
    std::vector<unitst *> out;
    for (size_t q = 0; q < queue.size(); ++q) {
        const itemst *item = queue[q];
        for (size_t r = item->general_refs.size(); r-- > 0;) {
            general_refst *ref = item->general_refs[r];
            if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT) {
                if (unitst *inside = ref->get_unit()) out.push_back(inside);
            } else if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) {
                if (itemst *inside = ref->get_item()) queue.push_back(inside);
            }
        }
    }
    return out;
}

// A kidnapped figure leaves its old ties behind: it is nobody's prisoner or
// slave but its taker's, lives nowhere it lived, and has no trade. It goes
// along in the army its taker marches with, or stays where its taker's
// record is kept.
void carry_off_figure(const unitst &kidnapper, unitst &carried, history_figurest &taken)
{
    taken.remove_entity_links(HISTFIG_ENTITY_LINK_PRISONER, -1);
    taken.remove_entity_links(HISTFIG_ENTITY_LINK_SLAVE, -1);
    for (size_t i = taken.site_links.size(); i-- > 0;) taken.remove_site_link(i);
    if (taken.u_type != PROFESSION_STANDARD) taken.u_type = PROFESSION_STANDARD;
    nemesis_recordst *captive = nemesis_recordst::find_by_figure_id(world.nemesis.all, taken.global_id);
    if (captive) carried.reset_for_new_state();
    const history_figurest *snatcher =
        kidnapper.hist_figure_id == -1 ? nullptr : world.history.find_figure(kidnapper.hist_figure_id);
    if (!captive || !snatcher ||
        !nemesis_recordst::find_by_figure_id(world.nemesis.all, kidnapper.hist_figure_id))
        return;
    if (kidnapper.civ_id != -1) taken.add_entity_link(HISTFIG_ENTITY_LINK_PRISONER, kidnapper.civ_id, 100);
    const histfig_state_profilest *where = snatcher->get_whereabouts();
    if (!where) return;
    if (armyst *army = where->army_id == -1 ? nullptr : get_from_global_id_vector(where->army_id, world.armies)) {
        army->add_member(captive, &carried);
        return;
    }
    if (where->site_id != -1 && world.world_data)
        if (world_sitest *site = world.world_data->find_site(where->site_id)) captive->settle_at_site(site);
}

void settle_carried_units(unitst &unit)
{
    const bool keepstead = gamemode == GAMEMODE_KEEPSTEAD;
    for (unitst *carried : carried_units(unit)) {
        if (unitst *owner = listed_unit(carried->relationship_ids[REL_PET_OWNER]); owner && still_alive(*owner)) {
            thought_circumstancest loss;
            loss.kind = EMOTION_PET_STOLEN;
            loss.strength = 100;
            owner->add_emotion(loss);
        }
        record_departure(*carried, false);
        carried->flags2 |= UNIT_FLAGS2_LEAVING;
        if (!keepstead) continue;
        if (unit.has_caste_flag(CASTE_RAW_FLAG_CURIOUS_BEAST_EATER) || civ_has_flag(unit, ENTITY_RAW_FLAG_ITEM_THIEF)) {
            carried->flags2 |= UNIT_FLAGS2_RELEASE_TO_POOL;
            continue;
        }
        if (civ_has_flag(unit, ENTITY_RAW_FLAG_BABYSNATCHER)) {
            history_figurest *taken = carried->get_historical_figure();
            if (taken) record_figure_abducted(world.history, taken->global_id, unit.hist_figure_id, plotinfo.site_id);
            std::string label;
            get_profession_label(*carried, label);
            announce_departure(ANNOUNCEMENT_CITIZEN_KIDNAPPED, "A kidnapper has made off with " + label + "!", 5, 5000, nullptr);
            if (taken) carry_off_figure(unit, *carried, *taken);
            count_theft(unit, 3);
            carried->flags2 |= UNIT_FLAGS2_RELEASE_TO_POOL;
        }
    }
}

bool taken_as_haul(const unit_inventory_itemst &entry) { return entry.mode == INVENTORY_HAULED || entry.mode == -1; }

// What a leaver's carried item tells of a theft: a curious beast's loot, or
// what a unit on a mission hauls off from the keepstead.
void note_theft(unitst &unit, const unit_inventory_itemst &entry, bool beast)
{
    itemst *item = entry.item;
    const bool innocent = (item->flags & ITEM_FLAG_FORBID) != 0;
    if (beast) {
        if (!innocent && unit.hist_figure_id != -1) record_item_theft(unit.hist_figure_id, plotinfo.site_id, *item);
        if (taken_as_haul(entry) && !innocent) {
            std::string text, name;
            unit.get_name_for_text(text);
            item->get_full_name(name, 0, 0);
            announce_departure(ANNOUNCEMENT_THEFT, text + " has stolen " + name + "!", 6, 2000, &unit);
        }
        if (item->get_type() == ITEM_TYPE_PET) item->notify_pet_owner_of_loss();
    } else if (unit.army_controller && gamemode == GAMEMODE_KEEPSTEAD && taken_as_haul(entry)) {
        // An artifact is news even when it was not to be missed.
        if ((!innocent || (item->flags & ITEM_FLAG_ARTIFACT)) && unit.hist_figure_id != -1)
            record_item_theft(unit.hist_figure_id, plotinfo.site_id, *item);
        count_theft(unit, 1);
        if (innocent) return;
        std::string name;
        item->get_full_name(name, 0, 0);
        announce_departure(ANNOUNCEMENT_THEFT, "A thief has stolen " + name + "!", 6, 2000, &unit);
    }
}

// Whatever it carries goes with the leaver: into its figure's keeping, or,
// with no figure to keep it, out of play with it.
void settle_carried_items(unitst &unit)
{
    const bool beast = gamemode == GAMEMODE_KEEPSTEAD && unit.has_caste_flag(CASTE_RAW_FLAG_CURIOUS_BEAST);
    nemesis_recordst *keeper = nemesis_recordst::find_by_figure_id(world.nemesis.all, unit.hist_figure_id);
    for (size_t i = unit.inventory.size(); i-- > 0;) {
        if (i >= unit.inventory.size()) continue;
        itemst *item = unit.inventory[i]->item;
        if (!item) continue;
        note_theft(unit, *unit.inventory[i], beast);
        if (keeper) {
            keeper->take_item_into_keeping(item);
        } else {
            // The entry goes first so that nothing is left pointing at an
            // item on its way out.
            unit.remove_inventory_item(int32_t(i));
            item->remove_from_play(true, -30000, -30000, -30000, false);
        }
    }
}

// A unit that leaves for good lets go of the screens it is tied to (its
// specific references of kind 10); a screen still running is asked to close.
void release_kind10_links(unitst &unit)
{
    for (size_t i = unit.specific_refs.size(); i-- > 0;) {
        specific_refst *ref = unit.specific_refs[i];
        if (!ref || ref->kind != SPECIFIC_REF_VIEWSCREEN) continue;
        if (auto *screen = static_cast<viewscreenst *>(ref->object); screen && screen->state == VIEWSCREEN_RUNNING)
            screen->state = VIEWSCREEN_REMOVE;
        delete ref;
        unit.specific_refs.erase(unit.specific_refs.begin() + std::ptrdiff_t(i));
    }
}

}  // namespace

bool unitst::is_sibling_of(const unitst &other) const
{
    if (this == &other) return false;
    const int32_t first = relationship_ids[REL_FIRST_PARENT], second = relationship_ids[REL_SECOND_PARENT];
    return (first != -1 && first == other.relationship_ids[REL_FIRST_PARENT]) ||
           (second != -1 && second == other.relationship_ids[REL_SECOND_PARENT]);
}

void unitst::detach_from_play(bool leaving)
{
    if (flags1 & ((1u << 8) | (1u << 10))) flags1 &= ~UNIT_FLAGS1_INACTIVE;
    cancel_job(true, 0, false, nullptr);
    drop_role_jobs(*this);
    if (!(flags2 & UNIT_FLAGS2_DEPARTING)) release_zones(*this, true);
    pass_on_possessions(*this);
    for (int32_t id : std::vector<int32_t>(traded_item_ids))
        if (itemst *item = find_item_by_id(world.items.all_items, id)) item->remove_trade_bringers();
    traded_item_ids.clear();
    if (!leaving) return;
    release_kind10_links(*this);
    // What the unit was offered travels with the goods it carries them in.
    propagate_offer_refs();
    settle_carried_units(*this);
    settle_carried_items(*this);
}
