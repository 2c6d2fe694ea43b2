/*
 * Writes the counts, ids and kinds from which records can be created before their contents arrive.
 * The groups carry no tag or number in the stream, so their order and the width of each value are
 * the format itself, and an empty group still has to write its zero. Along the way the world's
 * saved lists are refreshed in the order of the ids just written, so this has to run before the
 * stages that walk those lists. Two small helpers cover plain counts and id lists; other
 * collections go through write_collection_ids.
 */
#include "persist/save/space_allocation.h"

#include "core/compressed_file.h"
#include "history/agreement.h"
#include "history/army.h"
#include "history/army_controller.h"
#include "history/army_tracking.h"
#include "history/art_forms.h"
#include "history/cultural_identity.h"
#include "history/entity.h"
#include "history/identity.h"
#include "history/incident.h"
#include "history/nemesis.h"
#include "history/occupation.h"
#include "keepstead/military_records.h"
#include "objects/artifact_record.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "keepstead/squad.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/machine.h"
#include "persist/records/world_collection_sections.h"
#include "units/activity.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "units/vehicle.h"
#include "world/world.h"
#include "world/world_records.h"

namespace {

// The stored count is a signed 32-bit number, so a collection has to stay below 2^31 entries to
// come back with the same size.
void write_count(compressed_filest &file, size_t count) { file.write_int32(int32_t(count)); }

// A null entry keeps its place as -1, so the number of ids always equals the count in front of
// them. A list holding id 4, a null and id 9 is written as 3, 4, -1, 9.
template <class T> void write_ids(compressed_filest &file, const std::vector<T *> &list)
{
    write_count(file, list.size());
    for (const T *record : list) file.write_int32(record ? record->id : -1);
}

} // namespace

void write_space_allocation(compressed_filest &file)
{
    worldst &w = world;

    // 1-5: the keepstead's fixed record lists.
    const plotinfo_section_valuesst &kept = plotinfo.section_values;
    write_count(file, plotinfo.caravans.size());
    write_count(file, kept.pair_slots.size());
    write_count(file, plotinfo.diplomat_meetings.size());
    write_count(file, plotinfo.punishments.size());
    write_count(file, kept.slot_entries.size());

    // 6-7: units, and the active ones.
    w.units_saved = w.units_all;
    write_ids(file, w.units_all);
    write_ids(file, w.units_active);

    // 8-9: items with their kinds, and the items in play.
    w.items_saved.clear();
    w.items_saved_values.clear();
    write_count(file, w.items.all_items.size());
    // Id and kind alternate, both 32 bits wide. Entries are dereferenced directly, unlike in
    // write_ids, so this list must hold no null.
    for (itemst *item : w.items.all_items) {
        file.write_int32(item->id);
        file.write_int32(item->get_type());
        w.items_saved.push_back(item);
    }
    write_ids(file, w.items.play_items);

    // 10: jobs, oldest first.
    std::vector<jobst *> jobs;
    // The walk starts behind the head link, and links without a job are passed over. The jobs are
    // gathered in a vector first because their count has to precede the ids.
    for (job_list_linkst *link = w.job_handler.list.next; link; link = link->next)
        if (link->item) jobs.push_back(link->item);
    write_ids(file, jobs);

    // 11: projectiles, by kind.
    int32_t projectiles = 0;
    // Counting takes a pass of its own, since the count comes first. Both passes must apply the
    // same test for a null projectile, or the count would disagree with the kinds that follow it.
    for (proj_list_linkst *node = w.proj_list.next; node; node = node->next) projectiles += node->projectile ? 1 : 0;
    write_count(file, size_t(projectiles));
    for (proj_list_linkst *node = w.proj_list.next; node; node = node->next)
        if (node->projectile) file.write_int16(int16_t(node->projectile->get_kind()));
    // The zero holds the group's place; without it everything after would be read one group too
    // early.
    write_count(file, 0);  // 12: effects

    // 13-14: buildings with their kinds, and the buildings in play.
    w.buildings_saved.clear();
    write_count(file, w.building_handler.all.size());
    // The saved list is refilled in the very order of the ids written here.
    for (buildingst *building : w.building_handler.all) {
        file.write_int32(building->id);
        file.write_int32(building->get_type());
        w.buildings_saved.push_back(building);
    }
    write_ids(file, w.building_handler.lists[BUILDING_LIST_IN_PLAY]);

    // 15: machines, every one of the standard kind.
    w.machines_saved = w.machine_handler.all;
    write_count(file, w.machine_handler.all.size());
    for (const machinest *machine : w.machine_handler.all) {
        file.write_int32(machine->id);
        // This is the kind, the same for each machine, in the place where items and buildings
        // store theirs.
        file.write_int32(0);
    }

    // 16: flow guides with their kinds; their bodies follow in their own
    // stage, in this order.
    w.flow_guides_saved = w.flow_guides;
    write_count(file, w.flow_guides.size());
    for (const flow_guidest *guide : w.flow_guides) {
        file.write_int32(guide->id);
        // Kinds of flow guides take 16 bits, as those of projectiles do, while items, buildings
        // and machines use 32; a reader has to match each width.
        file.write_int16(int16_t(guide->get_type()));
    }
    w.entities_saved = w.entities;
    write_ids(file, w.entities);
    write_count(file, w.vermin.size());
    write_ids(file, w.nemesis.all);
    w.artifacts_saved = w.artifacts;
    write_ids(file, w.artifacts);
    // Only the number is stored for this group, as for the vermin above; no ids follow.
    write_count(file, w.local_populations.size());
    write_count(file, 0);  // 22: mandates
    write_count(file, w.work_orders.size());
    write_count(file, 0);  // 24: plot events
    write_count(file, w.coin_batches.size());  // 25
    write_ids(file, w.reports.reports);
    write_ids(file, w.reports.announcements);
    write_count(file, w.reports.mega_announcements.size());

    // 29-45: the map event lists 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 16,
    // 14, 15, 17, 18.
    for (size_t count : {w.glowing_barriers.size(), w.reveal_triggers.size(), w.tile_sets.size(),
                         w.extended_tile_sets.size(), w.zone_box_records.size(), w.engravings.size(),
                         w.constructions.size(), w.watched_water_tiles.size(), w.flows.size(), w.wave_sources.size(),
                         w.waves.size(), w.campfires.size(), w.fires.size(), w.webs.size(), w.plants.size(),
                         w.marked_areas.size(), w.column_span_records.size()})
        write_count(file, count);

    // Schedules are group 46, directly after the 17 map event lists. The snapshot is taken
    // together with the ids so that both have the same order.
    w.schedules_saved = w.schedules;
    write_ids(file, w.schedules);
    write_collection_ids(file, world_collection::squads);
    write_collection_ids(file, world_collection::formations);
    write_collection_ids(file, world_collection::activities);
    write_collection_ids(file, world_collection::interaction_instances);
    write_collection_ids(file, world_collection::written_contents);
    write_collection_ids(file, world_collection::identities);
    write_ids(file, w.incidents);
    // These twelve are groups 54 to 65. The order of the names in the braces is the order in the
    // file, so it cannot be rearranged freely.
    for (world_collection c :
         {world_collection::crimes, world_collection::vehicles, world_collection::armies,
          world_collection::army_controllers, world_collection::army_tracking_info,
          world_collection::cultural_identities, world_collection::agreements, world_collection::poetic_forms,
          world_collection::musical_forms, world_collection::dance_forms, world_collection::scales,
          world_collection::rhythms})
        write_collection_ids(file, c);
    write_ids(file, w.occupations);
    // Groups 67 to 69 bring the total to SPACE_ALLOCATION_GROUPS; a group added or removed here
    // changes that number too.
    for (world_collection c :
         {world_collection::belief_systems, world_collection::image_sets, world_collection::divination_sets})
        write_collection_ids(file, c);
}
