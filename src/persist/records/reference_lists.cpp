/*
 * Saves and restores lists of specific references, entries with a kind and, for some kinds, a
 * pointer to a world object. The writer turns the pointer into an id or a list position, and the
 * reader looks it up again, so the world's lists must be filled before a reference list is read.
 * Entries left without a target are then dropped with a log line if their kind has one. Building
 * holders take another way: they leave this list and become general references.
 */
#include "persist/records/reference_lists.h"

#include <algorithm>
#include <string>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "history/entity.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "persist/specific_ref.h"
#include "units/unit.h"
#include "world/map_event_lists.h"
#include "world/world.h"
#include "world/world_records.h"

namespace {

// The line logged when an entry of the kind is dropped for want of a target;
// null for the kinds that are kept without one.
const char *nuked_reference_message(int32_t kind)
{
    // The numbers 11, 12, 24 and 25 have no message, so such entries stay in the list even without
    // a target.
    switch (kind) {
    case 1: return "Nuked Unit Reference (Worker/Inventory)";
    case 2: return "Nuked Job Reference";
    case 3: return "Nuked Activity Reference";
    case 4: return "Nuked Item Reference (General)";
    case 5: return "Nuked Effect Reference";
    case 6: return "Nuked Vermin Event Reference";
    case 7: return "Nuked Vermin Reference (Escaped Pet)";
    case 8: return "Nuked Entity Reference";
    case 9: return "Nuked Plot Info Reference";
    case 10: return "Nuked Viewscreen Reference";
    case 13: return "Nuked Hist Fig Reference";
    case 14: return "Nuked Site Reference";
    case 15: return "Nuked Artifact Reference";
    case 16: return "Nuked Item Improvement Reference";
    case 17: return "Nuked Coin Front Reference";
    case 18: return "Nuked Coin Back Reference";
    case 19: return "Nuked Detail Event Reference";
    case 20: return "Nuked Subregion Reference";
    case 21: return "Nuked Feature Layer Reference";
    case 22: return "Nuked Art Image Reference";
    case 23: return "Nuked Creature Def Reference";
    case 26: return "Nuked Entity Population Reference";
    case 27: return "Nuked Breed Reference";
    default: return nullptr;
    }
}

// The position of a record in its list, -1 when it is not there.
template <class T> int32_t position_in(const std::vector<T *> &list, const void *object)
{
    // The cast is not checked: the caller must pick the list that fits the object's real type.
    const auto at = std::find(list.begin(), list.end(), static_cast<const T *>(object));
    return at == list.end() ? -1 : int32_t(at - list.begin());
}

template <class T> void *at_position(const std::vector<T *> &list, int32_t position)
{
    // The sign is tested before the cast to size_t, which would turn -1 into a huge number. A
    // position past the end gives null as well.
    return position >= 0 && size_t(position) < list.size() ? list[size_t(position)] : nullptr;
}

template <class T> void *by_id(const std::vector<T *> &list, int32_t id)
{
    // An id of -1 stands for no target, so it is not searched for.
    if (id == -1) return nullptr;
    const int32_t at = id_vector_search(list, id);
    return at < 0 ? nullptr : list[size_t(at)];
}

// What a kind 1 to 8 entry stores of its target: an id or a list position;
// -1 when the target is in none of the world's lists.
int32_t stored_target(const specific_refst &ref)
{
    // The kind alone decides the cast, so it must agree with what the object really is. The object
    // must not be null; write_specific_refs tests that first.
    switch (ref.kind) {
    case SPECIFIC_REF_UNIT: return static_cast<const unitst *>(ref.object)->id;
    case SPECIFIC_REF_JOB: return static_cast<const jobst *>(ref.object)->id;
    case SPECIFIC_REF_ITEM: return static_cast<const itemst *>(ref.object)->id;
    case SPECIFIC_REF_ENTITY: return static_cast<const historical_entityst *>(ref.object)->id;
    case SPECIFIC_REF_EFFECT: return position_in(world.effects, ref.object);
    case SPECIFIC_REF_VERMIN_EVENT:
    case SPECIFIC_REF_VERMIN_ESCAPED_PET: return position_in(world.vermin, ref.object);
    default: return -1;  // activity slots: the keepstead keeps no slot list
    }
}

void *resolve_target(int32_t kind, int32_t value)
{
    // The reverse of stored_target: each kind must use the same list and the same sort of value in
    // both. Positions find the right effect or vermin only if those lists were restored in the
    // order they had when written.
    switch (kind) {
    case SPECIFIC_REF_UNIT: return by_id(world.units_all, value);
    case SPECIFIC_REF_JOB: return world.job_handler.find_job(value);
    case SPECIFIC_REF_ITEM: return by_id(world.items.all_items, value);
    case SPECIFIC_REF_ENTITY: return by_id(world.entities, value);
    case SPECIFIC_REF_EFFECT: return at_position(world.effects, value);
    case SPECIFIC_REF_VERMIN_EVENT:
    case SPECIFIC_REF_VERMIN_ESCAPED_PET: return at_position(world.vermin, value);
    default: return nullptr;
    }
}

bool stores_target(int32_t kind) { return kind >= SPECIFIC_REF_UNIT && kind <= SPECIFIC_REF_ENTITY; }

}  // namespace

void write_specific_refs(compressed_filest &file, const std::vector<specific_refst *> &list)
{
    file.write_int32(int32_t(list.size()));
    for (const specific_refst *ref : list) {
        file.write_int32(ref->kind);
        // For a kind outside the target range the kind number is the whole entry.
        if (!stores_target(ref->kind)) continue;
        // An effect at position 4 is written as its kind, the byte 1 and the number 4. One that is
        // no longer in world.effects gives -1 and is written as its kind and the byte 0.
        const int32_t value = ref->object ? stored_target(*ref) : -1;
        file.write_byte(value == -1 ? 0 : 1);
        if (value != -1) file.write_int32(value);
    }
}

void clear_specific_refs(std::vector<specific_refst *> &list)
{
    // The list owns its entries, so they are deleted here and not just unlinked.
    for (specific_refst *ref : list) delete ref;
    list.clear();
}

bool read_specific_refs(compressed_filest &file, std::vector<specific_refst *> &list, int32_t version,
                        std::vector<general_refst *> *general)
{
    (void)version;
    clear_specific_refs(list);
    int32_t count = 0;
    if (!file.read_record_count(count, "Specific reference")) return false;
    for (int32_t i = 0; i < count; ++i) {
        auto *ref = new specific_refst();
        // Added before anything is read into it, so that after a failed read the entry still
        // belongs to the list and the next clear frees it.
        list.push_back(ref);
        if (!file.read_int32(ref->kind)) return false;
        if (ref->kind == SPECIFIC_REF_BUILDING_HOLDER) {
            int32_t building_id = -1;
            // The test of general comes last: the id is consumed even when the caller passed no
            // general list, which keeps the stream in step.
            if (file.read_presence() && file.read_int32(building_id) && general) {
                general_refst *holder = make_general_ref(GENERAL_REF_BUILDING_HOLDER);
                holder->set_id(building_id);
                general->push_back(holder);
            }
        } else if (ref->kind == SPECIFIC_REF_UNIT_ITEM_WRESTLE) {
            // Nothing more is read for this kind. The entry was just added at the end, so pop_back
            // removes the right one.
            delete ref;
            list.pop_back();
        } else if (stores_target(ref->kind)) {
            int32_t value = -1;
            if (file.read_presence() && file.read_int32(value)) ref->object = resolve_target(ref->kind, value);
        }
        if (file.failed()) return false;
    }
    // Holder entries leave without a log line, before the sweep below looks for missing targets.
    // Their building id has already gone to the general list if there was one.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i]->kind == SPECIFIC_REF_BUILDING_HOLDER) {
            delete list[i];
            list.erase(list.begin() + std::ptrdiff_t(i));
        }
    // Runs from the back so that an erase does not move entries still to be tested; the messages
    // thus appear in reverse list order. An entry stays if it has a target or its kind has no
    // message.
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i]->object) continue;
        const char *message = nuked_reference_message(list[i]->kind);
        if (!message) continue;
        errorlog_write_string(message);
        delete list[i];
        list.erase(list.begin() + std::ptrdiff_t(i));
    }
    return true;
}
