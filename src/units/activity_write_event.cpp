// A creature writing a new work: it fetches the blank material tagged to the
// event, takes the free chair that best suits a writer (one beside a free
// table counts as much nearer), lays the material on the table, writes for
// 1500 to 3000 turns, and the material becomes an artifact holding the work
// its figure composed.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/id_vector.h"
#include "core/random.h"
#include "history/art_forms.h"
#include "history/histfig.h"
#include "history/history_event_artifacts.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_users.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "units/activity.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr int32_t MATERIAL_ROLE = 3;
constexpr int32_t ROLE_WRITER_CHAIR = 1, ROLE_WRITER_TABLE = 2;
constexpr int16_t USE_WRITER_CHAIR = 8, USE_WRITER_TABLE = 9;
constexpr int16_t PATH_GOAL_FETCH_WRITING_MATERIAL = 195, PATH_GOAL_WRITER_SEAT = 196;
constexpr int16_t STATUS_WROTE_ANOTHER_WORK = 63;
constexpr int32_t WROTE_ANOTHER_WORK_TICKS = 403200;
constexpr int32_t TAGGED_ITEM_PENDING = 1;  // `state` bit: the item is not in hand yet

bool seat_is_free(buildingst &b)
{
    if (!b.is_complete()) return false;
    if (const auto *actual = dynamic_cast<const building_actualst *>(&b))
        if (actual->first_item_has_flag19()) return false;
    const building_use_listsst *lists = b.get_use_lists();
    return !lists || lists->ids.empty();
}

// A free table whose centre is at most one step (in x plus y) from the tile.
buildingst *table_beside(int32_t x, int32_t y, int32_t z)
{
    for (buildingst *table : world.building_handler.lists[BUILDING_LIST_TABLE])
        if (table && table->z == z && std::abs(table->centerx - x) + std::abs(table->centery - y) <= 1 &&
            seat_is_free(*table))
            return table;
    return nullptr;
}

// Where an item is: nowhere when out of play, else through its holder.
void item_position(const itemst &item, int16_t &x, int16_t &y, int16_t &z)
{
    x = y = z = -30000;
    if (item.flags & ITEM_FLAG_REMOVED) return;
    item.get_map_position(x, y, z);
}

itemst *find_item(int32_t id) { return id == -1 ? nullptr : find_item_by_id(world.items.all_items, id); }

activity_tagged_itemst *material_entry(activity_eventst &event)
{
    for (activity_tagged_itemst *t : event.tagged_items)
        if (t && t->role == MATERIAL_ROLE) return t;
    return nullptr;
}

void claim(activity_eventst &event, buildingst &b, int32_t role, int16_t use, int32_t unit_id)
{
    add_building_user(world.buildings_in_use, &b, unit_id, use);
    auto *entry = new activity_building_usest();
    entry->role = role;
    entry->building_id = b.id;
    entry->unit_id = unit_id;
    event.building_uses.push_back(entry);
}

// The free chair in a room of the location that suits a writer best: by
// distance, a chair beside a free table by a tenth of it less ten (not below
// 0); the first of equal scores wins.
void choose_seat(activity_event_writest &event, unitst &unit, int16_t ux, int16_t uy, int16_t uz)
{
    buildingst *best = nullptr;
    int32_t best_score = 0;
    for (buildingst *chair : world.building_handler.lists[BUILDING_LIST_CHAIR]) {
        if (!chair || !seat_is_free(*chair)) continue;
        bool in_room = false;
        for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
            auto *room = dynamic_cast<building_civzonest *>(b);
            if (!room || room->type == CIVZONE_TYPE_BEDROOM || !room->room.extents) continue;
            if (room->site_id != event.site_id || room->location_id != event.location_id) continue;
            if (room->z == chair->z && room->covers_tile(chair->centerx, chair->centery)) {
                in_room = true;
                break;
            }
        }
        if (!in_room) continue;
        int32_t score = compute_distance_3d(int16_t(chair->centerx - ux), int16_t(chair->centery - uy),
                                            int16_t(chair->z - uz));
        if (table_beside(chair->centerx, chair->centery, chair->z)) score = std::max(score / 10 - 10, 0);
        if (!best || score < best_score) best = chair, best_score = score;
    }
    if (best) claim(event, *best, ROLE_WRITER_CHAIR, USE_WRITER_CHAIR, unit.id);
}

// The work is on the material: its writing, and the artifact it becomes.
void bind_work(unitst &unit, history_figurest &figure, itemst &material, const written_contentst &work)
{
    if (auto *made = dynamic_cast<item_constructedst *>(&material)) {
        auto *writing = new itemimprovement_writingst();
        writing->contents.push_back(work.id);
        made->improvements.push_back(writing);
    }
    material.remove_from_world_lists();
    auto *artifact = new artifact_recordst(false);
    artifact->name.firstname = work.title;
    artifact->name.has_name = !work.title.empty();
    bind_artifact_record(*artifact, material);
    material.add_to_world_lists(true);
    const world_sitest *site = unit.get_current_site();
    record_artifact_created(world.history, artifact->id, unit.id, figure.global_id, site ? site->id : -1);
}

void take_in_hand(activity_eventst &event, activity_tagged_itemst &entry, unitst &unit, itemst &item)
{
    item.remove_all_refs(2);
    entry.item_id = item.id;
    entry.state &= ~TAGGED_ITEM_PENDING;
    auto *ref = static_cast<general_ref_activity_eventst *>(make_general_ref(GENERAL_REF_ACTIVITY_EVENT));
    ref->activity_id = event.activity_id;
    ref->event_id = event.event_id;
    item.general_refs.push_back(ref);
    item.flags |= ITEM_FLAG_CLAIMED;
    unit.add_inventory_item(&item, INVENTORY_HAULED, -1, -1, false);
}

}  // namespace

bool activity_event_writest::is_over() const
{
    return zone_id == -1 || tagged_items.empty() || participants.figure_ids.empty();
}

void activity_event_writest::process_unit(unit_situationst &, unitst &unit)
{
    if (flags & ACTIVITY_EVENT_FINISHED) return;
    auto *zone = dynamic_cast<building_civzonest *>(zone_id == -1 ? nullptr : find_building(zone_id));
    activity_tagged_itemst *entry = material_entry(*this);
    if (!zone || !find_in_id_vector_or_null(world.activities, activity_id) || !entry || entry->item_id == -1) {
        dismiss_activity_event(*this, true);
        return;
    }
    const int32_t material_id = entry->item_id;
    bool has_material = false;
    for (size_t i = 0; i < unit.inventory.size(); ++i) {
        unit_inventory_itemst *held = unit.inventory[i];
        if (!held || held->mode != INVENTORY_HAULED) continue;
        if (held->item && held->item->id == material_id) {
            has_material = true;
        } else if (itemst *other = held->item) {
            // Something else fills the hands: it goes to a grasp.
            unit.remove_inventory_item(int32_t(i));
            unit.add_inventory_item(other, INVENTORY_WEAPON, -1, -1, false);
        }
        break;
    }

    if (has_material || (work_flags & WORK_ON_TABLE)) {
        int16_t ux, uy, uz;
        get_unit_position(unit, ux, uy, uz);
        if (!(work_flags & WORK_SEAT_CHOSEN)) {
            work_flags |= WORK_SEAT_CHOSEN;
            choose_seat(*this, unit, ux, uy, uz);
        }
        if (!building_uses.empty())
            if (buildingst *chair = find_building(building_uses.front()->building_id);
                chair && ux != -30000 && (ux != chair->centerx || uy != chair->centery || uz != chair->z)) {
                unit.set_path_goal(int16_t(chair->centerx), int16_t(chair->centery), int16_t(chair->z),
                                   PATH_GOAL_WRITER_SEAT);
                return;
            }
        itemst *material = find_item(material_id);
        if (!material) {
            dismiss_activity_event(*this, true);
            return;
        }
        if (work_flags & WORK_ON_TABLE) {
            int16_t mx, my, mz;
            item_position(*material, mx, my, mz);
            if (mx == -30000 || mz != uz || std::abs(mx - ux) > 1 || std::abs(my - uy) > 1) {
                dismiss_activity_event(*this, true);
                return;
            }
        }
        if (has_material && !(work_flags & WORK_TABLE_DONE)) {
            work_flags |= WORK_TABLE_DONE;
            if (buildingst *table = table_beside(ux, uy, uz)) {
                for (size_t i = unit.inventory.size(); i-- > 0;)
                    if (unit.inventory[i] && unit.inventory[i]->item == material) unit.drop_inventory_entry(int32_t(i), false);
                table->add_contained_item(material);
                claim(*this, *table, ROLE_WRITER_TABLE, USE_WRITER_TABLE, unit.id);
                work_flags |= WORK_ON_TABLE;
            }
        }
        if (work_timer <= 0) work_timer = 100 * (15 + int32_t((mt_genrand() % 2147483647u) >> 27));
        if (work_timer-- != 1) return;

        if (history_figurest *figure = world.history.find_figure(unit.hist_figure_id))
            if (written_contentst *work = compose_written_content(*figure, content_type, content_detail, &unit,
                                                                  topic.kind, topic.category, topic.flag)) {
                bind_work(unit, *figure, *material, *work);
                if (content_type != 0 || topic.kind != 0)
                    unit.set_status_counter(STATUS_WROTE_ANOTHER_WORK, WROTE_ANOTHER_WORK_TICKS);
            }
        dismiss_activity_event(*this, true);
        return;
    }

    itemst *material = find_item(material_id);
    if (!material) {
        dismiss_activity_event(*this, true);
        return;
    }
    int16_t mx, my, mz;
    item_position(*material, mx, my, mz);
    if (mx != -30000 && mx == unit.pos.x && my == unit.pos.y && mz == unit.pos.z)
        take_in_hand(*this, *entry, unit, *material);
    else if (mx != -30000)
        unit.set_path_goal(mx, my, mz, PATH_GOAL_FETCH_WRITING_MATERIAL);
    else
        dismiss_activity_event(*this, true);
}
