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
#include "core/text_helpers.h"
#include "history/art_forms.h"
#include "history/histfig.h"
#include "history/history_event_artifacts.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "history/knowledge_topics.h"
#include "units/activity.h"
#include "units/activity_work_seat.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "units/unit_put_away.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// Item roles and building roles are numbered apart: 3 is sought among the tagged items, while the
// table's 2 goes into the building uses beside the writer chair's 1.
constexpr int32_t MATERIAL_ROLE = 3;
constexpr int32_t ROLE_WRITER_TABLE = 2;
constexpr int16_t USE_WRITER_TABLE = 9;
constexpr int16_t PATH_GOAL_FETCH_WRITING_MATERIAL = 195, PATH_GOAL_WRITER_SEAT = 196;
constexpr int16_t STATUS_WROTE_ANOTHER_WORK = 63;
constexpr int32_t WROTE_ANOTHER_WORK_TICKS = 403200;

// The work is on the material: its writing, and the artifact it becomes.
void bind_work(unitst &unit, history_figurest &figure, itemst &material, const written_contentst &work)
{
    // Only a constructed item is given the writing; any other material still becomes an artifact,
    // without it.
    if (auto *made = dynamic_cast<item_constructedst *>(&material)) {
        auto *writing = new itemimprovement_writingst();
        writing->contents.push_back(work.id);
        made->improvements.push_back(writing);
    }
    // The material is out of the world lists while it is bound to its record, and is listed again
    // only once it is an artifact.
    material.remove_from_world_lists();
    auto *artifact = new artifact_recordst(false);
    artifact->name.firstname = work.title;
    artifact->name.has_name = !work.title.empty();
    bind_artifact_record(*artifact, material);
    material.add_to_world_lists(true);
    const world_sitest *site = unit.get_current_site();
    record_artifact_created(world.history, artifact->id, unit.id, figure.global_id, site ? site->id : -1);
}

}  // namespace

bool activity_event_writest::is_over() const
{
    return zone_id == -1 || tagged_items.empty() || participants.figure_ids.empty();
}

int32_t activity_event_writest::get_unit_status(unitst *unit)
{
    return work_event_status(*this, zone_id, site_id, location_id, unit);
}

void activity_event_writest::get_name(std::string &out, int32_t) const
{
    out = "Write";
    // Only topics of kind 0 add a subject. The capitals go to the description alone, so the word
    // "about" stays in lower case.
    if (topic.kind != 0) return;
    if (const char *about = knowledge_topic_description(topic.category, uint32_t(topic.flag))) {
        std::string words = about;
        capitalize_string_words(words);
        out += " about " + words;
    }
}

void activity_event_writest::process_unit(unit_situationst &, unitst &unit)
{
    if (flags & ACTIVITY_EVENT_FINISHED) return;
    auto *zone = dynamic_cast<building_civzonest *>(zone_id == -1 ? nullptr : find_building(zone_id));
    activity_tagged_itemst *entry = first_tagged_item(*this, MATERIAL_ROLE);
    if (!zone || !find_in_id_vector_or_null(world.activities, activity_id) || !entry || entry->item_id == -1) {
        dismiss_activity_event(*this, true);
        return;
    }
    const int32_t material_id = entry->item_id;
    // Once laid on the table the material is no longer in hand, so the WORK_ON_TABLE flag keeps
    // the unit out of the fetching steps further down. The check may also move another hauled item
    // aside.
    const bool has_material = holds_work_item(unit, material_id);

    if (has_material || (work_flags & WORK_ON_TABLE)) {
        int16_t ux, uy, uz;
        get_unit_position(unit, ux, uy, uz);
        if (!(work_flags & WORK_SEAT_CHOSEN)) {
            // Set before the search, the flag makes it a single try: if no chair is free now, none
            // is sought again.
            work_flags |= WORK_SEAT_CHOSEN;
            choose_work_seat(*this, site_id, location_id, unit, ux, uy, uz, true);
        }
        // The chair is claimed before the table, so it is the front entry when both are held.
        // Until the unit stands on its centre, the turn goes to walking.
        if (!building_uses.empty())
            if (buildingst *chair = find_building(building_uses.front()->building_id);
                chair && ux != -30000 && (ux != chair->centerx || uy != chair->centery || uz != chair->z)) {
                unit.set_path_goal(int16_t(chair->centerx), int16_t(chair->centery), int16_t(chair->z),
                                   PATH_GOAL_WRITER_SEAT);
                return;
            }
        itemst *material = find_work_item(material_id);
        if (!material) {
            dismiss_activity_event(*this, true);
            return;
        }
        if (work_flags & WORK_ON_TABLE) {
            int16_t mx, my, mz;
            work_item_position(*material, mx, my, mz);
            // With the writer at 10,10 material at 11,10 or 11,11 is within reach; at 12,10 the
            // event ends.
            if (mx == -30000 || mz != uz || std::abs(mx - ux) > 1 || std::abs(my - uy) > 1) {
                dismiss_activity_event(*this, true);
                return;
            }
        }
        if (has_material && !(work_flags & WORK_TABLE_DONE)) {
            // This too is a single try: with no free table the material stays in hand and the
            // writing goes on.
            work_flags |= WORK_TABLE_DONE;
            if (buildingst *table = free_table_beside(ux, uy, uz)) {
                // Running from the end keeps the indexes still to come valid when an entry is
                // dropped.
                for (size_t i = unit.inventory.size(); i-- > 0;)
                    if (unit.inventory[i] && unit.inventory[i]->item == material) unit.drop_inventory_entry(int32_t(i), false);
                table->add_contained_item(material);
                claim_work_building(*this, *table, ROLE_WRITER_TABLE, USE_WRITER_TABLE, unit.id);
                work_flags |= WORK_ON_TABLE;
            }
        }
        // The remainder is below 2 to the 31st, so the shift leaves 0 to 15 and the timer gets
        // 1500 to 3000 in hundreds. A remainder of 1000000000 gives 7, and so 2200 turns.
        if (work_timer <= 0) work_timer = 100 * (15 + int32_t((mt_genrand() % 2147483647u) >> 27));
        // The old value is compared, so a timer of 1500 finishes on the 1500th turn, counting the
        // one that set it, and is left at 0.
        if (work_timer-- != 1) return;

        if (history_figurest *figure = world.history.find_figure(unit.hist_figure_id))
            if (written_contentst *work = compose_written_content(*figure, content_type, content_detail, &unit,
                                                                  topic.kind, topic.category, topic.flag)) {
                bind_work(unit, *figure, *material, *work);
                if (content_type != 0 || topic.kind != 0)
                    unit.set_status_counter(STATUS_WROTE_ANOTHER_WORK, WROTE_ANOTHER_WORK_TICKS);
                credit_work_sitting(unit, *zone);
            }
        // The event ends even when no figure was found or no work was composed. Putting away
        // matters when there was no table and the unit still hauls the material.
        dismiss_activity_event(*this, true);
        put_away_hauled_item(unit, nullptr);
        return;
    }

    itemst *material = find_work_item(material_id);
    if (!material) {
        dismiss_activity_event(*this, true);
        return;
    }
    int16_t mx, my, mz;
    work_item_position(*material, mx, my, mz);
    // Picking up needs the exact tile and uses up this turn; writing begins on a later one. An
    // item with no position cannot be fetched, so the event ends.
    if (mx != -30000 && mx == unit.pos.x && my == unit.pos.y && mz == unit.pos.z)
        take_work_item_in_hand(*this, *entry, unit, *material);
    else if (mx != -30000)
        unit.set_path_goal(mx, my, mz, PATH_GOAL_FETCH_WRITING_MATERIAL);
    else
        dismiss_activity_event(*this, true);
}
