/*
 * Counts the items made, one entry per type, subtype and material, in parallel itemmade arrays
 * where one index means the same entry in all five. A recorded item may also lower the mandates it
 * fits, which are deleted once met. The kitchen exclusions are likewise rows spread over five
 * parallel plotinfo vectors. A new cooking exclusion is stored first and then checked against the
 * job list, so that meal jobs already holding such an item stop.
 */
#include "objects/production_tally.h"

#include "defs/item_types.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/mandate.h"
#include "keepstead/plotinfo.h"
#include "keepstead/work_switches.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/personality.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

constexpr int32_t THOUGHT_DEADLINE_MET = 82;
constexpr int16_t JOB_PREPARE_MEAL = 114;

// A -1 in the mandate is a wildcard for subtype and material. A -1 item type is narrower: it fits
// only types for which item_type_has_plain_material holds, so a mandate with no item type still
// passes over the other kinds.
bool mandate_matches(const mandatest &m, int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index)
{
    if (m.mode != MANDATE_MODE_MAKE) return false;
    const bool type_ok = m.item_type == type || (m.item_type == -1 && item_type_has_plain_material(type));
    return type_ok && (m.item_subtype == -1 || m.item_subtype == subtype) &&
           (m.mat_type == -1 || m.mat_type == mat_type) && (m.mat_index == -1 || m.mat_index == mat_index);
}

// One item counts towards every mandate it fits, not just the first. The walk runs from the back
// so that erasing entry i leaves the indices still to come unchanged.
void settle_mandates(int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index)
{
    std::vector<mandatest *> &list = world.mandates;
    for (size_t i = list.size(); i-- > 0;) {
        mandatest *m = list[i];
        if (!m || !mandate_matches(*m, type, subtype, mat_type, mat_index)) continue;
        // The amount drops by one per call: 3 becomes 2 and the mandate stays, 1 becomes 0 and it
        // is met.
        if (--m->amount_left > 0) continue;
        if (m->unit) {
            thought_circumstancest met;
            met.kind = THOUGHT_DEADLINE_MET;
            met.strength = 100;
            m->unit->add_emotion(met);
        }
        delete m;
        list.erase(list.begin() + std::ptrdiff_t(i));
    }
}

// The worker of a job stops; a job nobody works waits as missing items.
void stop_job(jobst &job)
{
    if (unitst *worker = job.get_ref_unit(GENERAL_REF_UNIT_WORKER)) {
        if (worker->current_job == &job) {
            worker->cancel_job(false, 0, false, nullptr);
            return;
        }
    }
    job.flags |= JOB_FLAG_ITEM_LOST;
}

}  // namespace

namespace {

constexpr size_t NO_TALLY_ENTRY = ~size_t(0);

bool tally_entry_is(size_t i, int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index)
{
    return itemmade[i] == item_type && itemmade_subtype[i] == item_subtype && itemmade_subcat1[i] == mat_type &&
           itemmade_subcat2[i] == mat_index;
}

// The newest entry of the item, or NO_TALLY_ENTRY. The tally runs to
// thousands of entries and is searched for every item made, so whole blocks
// of material indices are tested at once, newest block first, and only a
// block holding the index is searched entry by entry.
size_t find_tally_entry(int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index)
{
    constexpr size_t BLOCK = 16;
    const int32_t *indices = itemmade_subcat2.data();
    size_t end = itemmade.size();
    // With 40 entries the blocks are 24 to 39, then 8 to 23, and the loop below takes 0 to 7. A
    // hit only shows that the material index occurs; when the rest of the key differs, the search
    // goes on to older blocks.
    for (; end >= BLOCK; end -= BLOCK) {
        const int32_t *block = indices + (end - BLOCK);
        int32_t hits = 0;
        for (size_t j = 0; j < BLOCK; ++j) hits |= int32_t(block[j] == mat_index);
        if (!hits) continue;
        for (size_t i = end; i-- > end - BLOCK;)
            if (tally_entry_is(i, item_type, item_subtype, mat_type, mat_index)) return i;
    }
    for (size_t i = end; i-- > 0;)
        if (tally_entry_is(i, item_type, item_subtype, mat_type, mat_index)) return i;
    return NO_TALLY_ENTRY;
}

}  // namespace

void record_created_item(int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index,
                         bool settle)
{
    const size_t at = find_tally_entry(item_type, item_subtype, mat_type, mat_index);
    if (at != NO_TALLY_ENTRY) {
        ++itemmade_number[at];
    } else {
        // All five arrays must grow together, or keys and counts of later entries would no longer
        // line up.
        itemmade.push_back(item_type);
        itemmade_subtype.push_back(item_subtype);
        itemmade_subcat1.push_back(mat_type);
        itemmade_subcat2.push_back(mat_index);
        itemmade_number.push_back(1);
    }
    // Mandates are matched on the key as passed; a figure's material is not converted to its
    // race's here.
    if (settle && !world.mandates.empty()) settle_mandates(item_type, item_subtype, mat_type, mat_index);
}

// Figure materials 219 to 418 lie 200 above the creature materials 19 to 218, with a figure id as
// the index. Type 230 for a figure of race 12 becomes type 30, index 12. An unknown figure gives
// -1 for both.
void normalise_tally_material(int16_t item_type, int16_t &mat_type, int32_t &mat_index)
{
    if (!item_type_has_plain_material(item_type) || mat_type < 219 || mat_type > 418) return;
    int32_t hint = -1;
    const history_figurest *figure = world.history.find_figure(mat_index, hint);
    if (!figure) {
        mat_type = -1, mat_index = -1;
        return;
    }
    mat_type = int16_t(mat_type - 200);
    mat_index = figure->race;
}

uint8_t kitchen_exclusion_flags_of(int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index)
{
    // One item can have separate rows for cooking and brewing, so the kinds are gathered over the
    // whole table.
    uint8_t flags = 0;
    for (size_t i = 0; i < plotinfo.kitchen_exc_types.size(); ++i)
        if (plotinfo.kitchen_item_types[i] == item_type && plotinfo.kitchen_item_subtypes[i] == item_subtype &&
            plotinfo.kitchen_mat_types[i] == mat_type && plotinfo.kitchen_mat_indices[i] == mat_index)
            flags |= plotinfo.kitchen_exc_types[i];
    return flags;
}

void kitchen_exclusion_add(int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index, uint8_t kind)
{
    plotinfo.kitchen_item_types.push_back(item_type);
    plotinfo.kitchen_item_subtypes.push_back(item_subtype);
    plotinfo.kitchen_mat_types.push_back(mat_type);
    plotinfo.kitchen_mat_indices.push_back(mat_index);
    plotinfo.kitchen_exc_types.push_back(kind);
    if (kind != KITCHEN_EXCLUDE_COOKING) return;
    for (job_list_linkst *link = world.job_handler.list.next; link;) {
        // The next link is read first, as stopping the job may take its link out of the list.
        job_list_linkst *next = link->next;
        jobst *job = link->item;
        if (job && job->job_type == JOB_PREPARE_MEAL)
            for (size_t i = job->items.size(); i-- > 0;) {
                const itemst *item = job->items[i]->item;
                if (!item || !(kitchen_exclusion_flags_of(item->get_type(), item->get_subtype(), item->get_mat_type(),
                                                          item->get_mat_index()) &
                               KITCHEN_EXCLUDE_COOKING))
                    continue;
                stop_job(*job);
                // The job may be gone after the stop, so its items are not read again.
                break;
            }
        link = next;
    }
}

bool kitchen_exclusion_remove(int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index,
                              uint8_t kind)
{
    // The kind must be equal, not merely share a bit. The row leaves all five vectors at the same
    // index to keep them aligned.
    for (size_t i = 0; i < plotinfo.kitchen_exc_types.size(); ++i) {
        if (plotinfo.kitchen_item_types[i] != item_type || plotinfo.kitchen_item_subtypes[i] != item_subtype ||
            plotinfo.kitchen_mat_types[i] != mat_type || plotinfo.kitchen_mat_indices[i] != mat_index ||
            plotinfo.kitchen_exc_types[i] != kind)
            continue;
        const auto at = std::ptrdiff_t(i);
        plotinfo.kitchen_item_types.erase(plotinfo.kitchen_item_types.begin() + at);
        plotinfo.kitchen_item_subtypes.erase(plotinfo.kitchen_item_subtypes.begin() + at);
        plotinfo.kitchen_mat_types.erase(plotinfo.kitchen_mat_types.begin() + at);
        plotinfo.kitchen_mat_indices.erase(plotinfo.kitchen_mat_indices.begin() + at);
        plotinfo.kitchen_exc_types.erase(plotinfo.kitchen_exc_types.begin() + at);
        return true;
    }
    return false;
}

void kitchen_exclusion_toggle(int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index,
                              uint8_t kind)
{
    if (!kitchen_exclusion_remove(item_type, item_subtype, mat_type, mat_index, kind))
        kitchen_exclusion_add(item_type, item_subtype, mat_type, mat_index, kind);
}
