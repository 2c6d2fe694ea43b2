#include "units/unit_offload.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "core/errorlog.h"
#include "history/nemesis.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "persist/current_save.h"
#include "units/unit.h"
#include "units/unit_chunk_file.h"
#include "units/unit_records.h"
#include "world/world.h"
#include "world/world_records.h"

namespace {

// Set on a figure's unit while it is in play on the map: it stays in memory.

// An entry whose parallel lists all reach it and that names a unit; a queue
// filled by other hands may hold less, and such an entry is passed over.
bool entry_complete(const unit_offload_queuest &queue, size_t i)
{
    return i < queue.units.size() && i < queue.chunk_ids.size() && i < queue.slots.size() &&
           i < queue.records.size() && queue.units[i] && queue.records[i] && queue.slots[i] >= 0 &&
           queue.slots[i] < UNIT_CHUNK_SLOTS;
}

void drop_chunk(worldst &world, unit_chunkst *chunk)
{
    for (int16_t slot = 0; slot < UNIT_CHUNK_SLOTS; ++slot) discard_unit_chunk_slot(world, *chunk, slot);
    for (size_t i = world.unit_chunks.size(); i-- > 0;)
        if (world.unit_chunks[i] == chunk) {
            world.delete_unit_chunk(world.unit_chunks, int32_t(i));
            break;
        }
}

// Writes the current chunk and frees it with everything in it. When the file
// cannot be written, the units this pass placed into it (the queue entries of
// its id before the position) are taken back out with their items and linked
// to their records again, so nothing is lost; only the copies the chunk read
// from its file are freed.
void finish_chunk(worldst &world, unit_offload_queuest &queue, int32_t chunk_id)
{
    unit_chunkst *chunk = queue.current_chunk;
    if (!chunk) return;
    queue.current_chunk = nullptr;
    if (!write_unit_chunk_file(world, *chunk)) {
        for (int32_t i = std::min(queue.position, int32_t(queue.units.size())); i-- > 0;) {
            if (!entry_complete(queue, size_t(i))) continue;
            if (queue.chunk_ids[size_t(i)] != chunk_id) break;
            unit_chunkst::slotst &slot = chunk->slots[queue.slots[size_t(i)]];
            if (slot.unit != queue.units[size_t(i)]) continue;
            slot.unit = nullptr;
            slot.items.clear();
            queue.records[size_t(i)]->unit = queue.units[size_t(i)];
        }
    }
    drop_chunk(world, chunk);
}

bool in_play(const unitst &unit, const std::unordered_set<const unitst *> &active)
{
    // A unit in the active list is on the map even if its mark was missed:
    // taking it out of memory would pull it from under the running game.
    return (unit.flags1 & UNIT_FLAGS1_IMPORTANT) != 0 || active.count(&unit) != 0;
}

void build_queue(worldst &world, unit_offload_queuest &queue)
{
    queue.chunk_ids.clear();
    queue.slots.clear();
    queue.units.clear();
    queue.records.clear();
    queue.current_chunk = nullptr;
    queue.current_chunk_id = -1;
    const std::unordered_set<const unitst *> active(world.units_active.begin(), world.units_active.end());
    for (nemesis_recordst *record : world.nemesis.all) {
        if (!record || !record->unit) continue;
        if (record->unit_chunk_id == -1) {
            errorlog_write_string("Null unit chunk on export");
            continue;
        }
        if (record->unit_chunk_slot < 0 || record->unit_chunk_slot >= UNIT_CHUNK_SLOTS) {
            // A damaged place would index past the chunk: the unit stays.
            errorlog_write_string("Unit chunk slot " + std::to_string(record->unit_chunk_slot) +
                                  " out of range on export");
            continue;
        }
        if (in_play(*record->unit, active)) continue;
        // After the last entry of a lower id, or of the same id and a slot
        // not above this one.
        size_t at = queue.units.size();
        for (size_t i = 0; i < queue.units.size(); ++i)
            if (queue.chunk_ids[i] > record->unit_chunk_id ||
                (queue.chunk_ids[i] == record->unit_chunk_id && queue.slots[i] > record->unit_chunk_slot)) {
                at = i;
                break;
            }
        queue.chunk_ids.insert(queue.chunk_ids.begin() + ptrdiff_t(at), record->unit_chunk_id);
        queue.slots.insert(queue.slots.begin() + ptrdiff_t(at), record->unit_chunk_slot);
        queue.units.insert(queue.units.begin() + ptrdiff_t(at), record->unit);
        queue.records.insert(queue.records.begin() + ptrdiff_t(at), record);
        record->unit = nullptr;
    }
    queue.position = 0;
}

void place_unit(worldst &world, unit_offload_queuest &queue, size_t index)
{
    const int32_t chunk_id = queue.chunk_ids[index];
    if (chunk_id != queue.current_chunk_id || !queue.current_chunk) {
        finish_chunk(world, queue, queue.current_chunk_id);
        queue.current_chunk_id = chunk_id;
        // The file keeps the other units of the chunk, stored earlier.
        queue.current_chunk =
            read_unit_chunk_file(world, chunk_id, false, world.current_save.save_folder_path.string());
        if (!queue.current_chunk) queue.current_chunk = new_unit_chunk(world);
        // Written back under the name it was read from, whatever id its
        // file held.
        queue.current_chunk->id = chunk_id;
    }
    const int16_t slot_number = queue.slots[index];
    unitst *unit = queue.units[index];
    // The slot may hold an older copy of the same unit, read from the file.
    discard_unit_chunk_slot(world, *queue.current_chunk, slot_number);
    unit_chunkst::slotst &slot = queue.current_chunk->slots[slot_number];
    gather_carried_items(*unit, slot.items);
    // Artifacts stay in the world: they are neither stored nor destroyed.
    for (size_t i = slot.items.size(); i-- > 0;)
        if (slot.items[i]->flags & ITEM_FLAG_ARTIFACT) slot.items.erase(slot.items.begin() + ptrdiff_t(i));
    slot.unit = unit;
}

}  // namespace

void unit_offload_queuest::clear()
{
    chunk_ids.clear();
    slots.clear();
    units.clear();
    records.clear();
    current_chunk = nullptr;
    current_chunk_id = -1;
    position = -1;
}

void gather_carried_items(const unitst &unit, std::vector<itemst *> &out)
{
    out.clear();
    std::unordered_set<const itemst *> seen;
    for (const unit_inventory_itemst *entry : unit.inventory)
        if (entry && entry->item && seen.insert(entry->item).second) out.push_back(entry->item);
    // Each gathered item is looked into once; what it holds joins the end of
    // the list and is looked into in turn, so nested containers are followed
    // and a damaged loop of containers ends.
    for (size_t i = 0; i < out.size(); ++i)
        for (general_refst *ref : out[i]->general_refs)
            if (ref && ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
                if (itemst *inner = ref->get_item())
                    if (seen.insert(inner).second) out.push_back(inner);
}

void offload_next_unit(worldst &world, unit_offload_queuest &queue)
{
    if (queue.position == -1) {
        build_queue(world, queue);
        return;
    }
    if (size_t(queue.position) < queue.units.size()) {
        if (entry_complete(queue, size_t(queue.position))) place_unit(world, queue, size_t(queue.position));
        ++queue.position;
    }
    if (size_t(queue.position) >= queue.units.size()) finish_chunk(world, queue, queue.current_chunk_id);
}

void offload_units(worldst &world)
{
    unit_offload_queuest queue;
    offload_next_unit(world, queue);
    while (size_t(queue.position) < queue.units.size()) offload_next_unit(world, queue);
}
