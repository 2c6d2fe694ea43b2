/*
 * Writes and reads the id lists and record bodies of the world's record collections through four
 * shared operations. Each operation hands a generic lambda to visit, which picks the world's list,
 * the load order and the make, write and read functions for the requested collection. The id pass
 * must run before the body pass: it sets the load order, and the bodies carry no count of their
 * own, so both sides walk that order. Some load orders live in the world and the others in a
 * static kept here, which has to be emptied separately.
 */
#include "persist/records/world_collection_sections.h"

#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "history/agreement.h"
#include "history/army.h"
#include "history/army_controller.h"
#include "history/army_tracking.h"
#include "history/art_forms.h"
#include "history/crime.h"
#include "history/cultural_identity.h"
#include "history/culture_records.h"
#include "history/identity.h"
#include "history/scale_rhythm.h"
#include "keepstead/military_records.h"
#include "keepstead/squad.h"
#include "persist/records/world_collection_records.h"
#include "units/activity.h"
#include "units/interaction_instance.h"
#include "units/vehicle.h"
#include "world/world.h"

namespace {

// The load orders of the collections whose world list has no saved list of
// its own beside it.
struct load_ordersst {
    // These pointers do not own their records; the same records stand in the world's lists. The
    // order is that of the ids in the stream, which differs from id order when a file lists its
    // ids unsorted.
    std::vector<squadst *> squads;
    std::vector<activity_entryst *> activities;
    std::vector<written_contentst *> written_contents;
    std::vector<identityst *> identities;
    std::vector<vehiclest *> vehicles;
    std::vector<cultural_identityst *> cultural_identities;
    std::vector<poetic_formst *> poetic_forms;
    std::vector<musical_formst *> musical_forms;
    std::vector<dance_formst *> dance_forms;
    std::vector<scalest *> scales;
    std::vector<rhythmst *> rhythms;
};

// The static is built at the first call and then shared by saving and loading, so a load order
// stays here between the id pass and the body pass.
load_ordersst &load_orders()
{
    static load_ordersst orders;
    return orders;
}

// One collection as the four operations see it: its id-sorted list, its load
// order, a name for error lines, how an empty record is made, and how a
// record is written and read.
template <class T, class Make, class Write, class Read> struct collectionst {
    // Both lists are references, so a copy of this struct still changes the world's own list and
    // the real load order.
    std::vector<T *> &list;
    std::vector<T *> &saved;
    const char *what;
    Make make;
    Write write;
    Read read;
};

template <class T, class Make, class Write, class Read>
collectionst<T, Make, Write, Read> collection(std::vector<T *> &list, std::vector<T *> &saved, const char *what,
                                              Make make, Write write, Read read)
{
    return {list, saved, what, make, write, read};
}

// Records whose own area gives them a write_file/read_file pair.
auto member_write = [](compressed_filest &file, const auto &record) { record.write_file(file); };
// Takes the file version and drops it, so that a read_file without a version parameter fits the
// same three-argument call as the others.
auto member_read = [](compressed_filest &file, auto &record, int32_t) { return record.read_file(file); };
auto member_read_versioned = [](compressed_filest &file, auto &record, int32_t version) {
    return record.read_file(file, version);
};

// Calls f with the description of one collection and returns f's result. The cases yield different
// collectionst types, so f has to be generic. A new enumerator needs a case here, or its ids and
// bodies are neither written nor read.
template <class F> bool visit(world_collection which, F &&f)
{
    worldst &w = world;
    load_ordersst &lo = load_orders();
    switch (which) {
    case world_collection::squads:
        return f(collection(
            w.squads, lo.squads, "squad", [] { return new squadst(); },
            [](compressed_filest &file, const squadst &r) { write_squad(file, r); },
            [](compressed_filest &file, squadst &r, int32_t version) { return read_squad(file, r, version); }));
    case world_collection::formations:
        return f(collection(
            w.formations, w.formations_saved, "formation", [] { return new formationst(); }, member_write,
            member_read));
    case world_collection::activities:
        return f(collection(
            w.activities, lo.activities, "activity", [] { return new activity_entryst(); },
            [](compressed_filest &file, const activity_entryst &r) { r.write(file); },
            [](compressed_filest &file, activity_entryst &r, int32_t version) { return r.read(file, version); }));
    case world_collection::interaction_instances:
        return f(collection(
            w.interaction_instances, w.interaction_instances_saved, "interaction instance",
            [] { return new interaction_instancest(); }, member_write, member_read));
    case world_collection::written_contents:
        return f(collection(
            w.written_contents, lo.written_contents, "written content", [] { return new written_contentst(); },
            [](compressed_filest &file, const written_contentst &r) { write_written_content(file, r); },
            [](compressed_filest &file, written_contentst &r, int32_t version) {
                return read_written_content(file, r, version);
            }));
    case world_collection::identities:
        return f(collection(
            w.identities, lo.identities, "identity", [] { return new identityst(); },
            [](compressed_filest &file, const identityst &r) { write_identity(file, r); },
            [](compressed_filest &file, identityst &r, int32_t version) { return read_identity(file, r, version); }));
    case world_collection::crimes:
        return f(collection(
            w.crimes, w.crimes_saved, "crime", [] { return new crimest(); },
            [](compressed_filest &file, const crimest &r) { write_crime(file, r); },
            [](compressed_filest &file, crimest &r, int32_t version) { return read_crime(file, r, version); }));
    case world_collection::vehicles:
        return f(collection(
            w.vehicles, lo.vehicles, "vehicle", [] { return new vehiclest(); }, member_write,
            member_read_versioned));
    case world_collection::armies:
        // An army comes from a pool slot instead of new, so its maker is called only after the id
        // has been found free.
        return f(collection(
            w.armies, w.armies_saved, "army", [] { return army_pool_take_slot(); },
            [](compressed_filest &file, const armyst &r) { write_army(file, r); },
            [](compressed_filest &file, armyst &r, int32_t version) { return read_army(file, r, version); }));
    case world_collection::army_controllers:
        return f(collection(
            w.army_controllers, w.army_controllers_saved, "army controller",
            [] { return pool_new_army_controller(); },
            [](compressed_filest &file, const army_controllerst &r) { army_controller_write(r, file); },
            [](compressed_filest &file, army_controllerst &r, int32_t version) {
                return army_controller_read(r, file, version);
            }));
    case world_collection::army_tracking_info:
        return f(collection(
            w.army_tracking_info, w.army_tracking_info_saved, "army tracking info",
            [] { return new army_tracking_infost(); },
            [](compressed_filest &file, const army_tracking_infost &r) { army_tracking_write(r, file); },
            [](compressed_filest &file, army_tracking_infost &r, int32_t) { return army_tracking_read(r, file); }));
    case world_collection::cultural_identities:
        return f(collection(
            w.cultural_identities, lo.cultural_identities, "cultural identity",
            [] { return new cultural_identityst(); },
            [](compressed_filest &file, const cultural_identityst &r) { write_cultural_identity(file, r); },
            [](compressed_filest &file, cultural_identityst &r, int32_t version) {
                return read_cultural_identity(file, r, version);
            }));
    case world_collection::agreements:
        return f(collection(
            w.agreements, w.agreements_saved, "agreement", [] { return new agreementst(); },
            [](compressed_filest &file, const agreementst &r) { agreement_write(r, file); },
            [](compressed_filest &file, agreementst &r, int32_t version) { return agreement_read(r, file, version); }));
    case world_collection::poetic_forms:
        return f(collection(
            w.poetic_forms, lo.poetic_forms, "poetic form", [] { return new poetic_formst(); }, member_write,
            member_read));
    case world_collection::musical_forms:
        return f(collection(
            w.musical_forms, lo.musical_forms, "musical form", [] { return new musical_formst(); }, member_write,
            member_read));
    case world_collection::dance_forms:
        return f(collection(
            w.dance_forms, lo.dance_forms, "dance form", [] { return new dance_formst(); }, member_write,
            member_read));
    case world_collection::scales:
        return f(collection(
            w.scales, lo.scales, "scale", [] { return new scalest(); }, member_write, member_read));
    case world_collection::rhythms:
        return f(collection(
            w.rhythms, lo.rhythms, "rhythm", [] { return new rhythmst(); }, member_write, member_read));
    case world_collection::belief_systems:
        return f(collection(
            w.belief_systems, w.belief_systems_saved, "belief system", [] { return new belief_systemst(); },
            [](compressed_filest &file, const belief_systemst &r) { write_belief_system(file, r); },
            [](compressed_filest &file, belief_systemst &r, int32_t) { return read_belief_system(file, r); }));
    case world_collection::image_sets:
        return f(collection(
            w.image_sets, w.image_sets_saved, "image set", [] { return new image_setst(); }, member_write,
            member_read));
    case world_collection::divination_sets:
        return f(collection(
            w.divination_sets, w.divination_sets_saved, "divination set", [] { return new divination_setst(); },
            member_write, member_read));
    }
    // Reached for a value outside the listed cases. The read functions then report failure without
    // marking the stream damaged, while the write functions ignore the result.
    return false;
}

} // namespace

// Takes the snapshot that write_collection_bodies later walks. The listed records must not be
// destroyed between the two calls, because the snapshot holds plain pointers and the bodies are
// matched to the ids by place.
void write_collection_ids(compressed_filest &file, world_collection which)
{
    visit(which, [&file](auto c) {
        c.saved = c.list;
        file.write_int32(int32_t(c.list.size()));
        for (const auto *record : c.list) file.write_int32(record->id);
        return true;
    });
}

// Makes one empty record per id and enters it in two lists: the world's list by id and the load
// order by place in the file. With ids 3, 7, 5 the world's list becomes 3, 5, 7 and the load order
// stays 3, 7, 5. On failure the records already made remain in both lists.
bool read_collection_ids(compressed_filest &file, world_collection which)
{
    return visit(which, [&file](auto c) {
        // The world's list is not emptied here, so a record already in it makes the same id count
        // as repeated.
        c.saved.clear();
        int32_t n = 0;
        if (!file.read_record_count(n, c.what)) return false;
        for (int32_t i = 0; i < n; ++i) {
            int32_t id = -1;
            if (!file.read_int32(id)) return false;
            // Checked before the record is made: pooled records cannot be
            // handed back one by one.
            if (get_from_global_id_vector(id, c.list))
                return file.fail_damaged(std::string(c.what) + " id " + std::to_string(id) + " repeated");
            auto *record = c.make();
            record->id = id;
            // Ids in ascending order, as a sorted list writes them, are appended without a search.
            // An id below the last one, such as 5 after 7, goes through the sorted insert. Equal
            // ids were refused above.
            if (c.list.empty() || c.list.back()->id < id) {
                c.list.push_back(record);
            } else {
                id_vector_insert(record, c.list);
            }
            c.saved.push_back(record);
        }
        return true;
    });
}

// Walks the load order instead of the world's list, so the bodies come in the order of the ids
// written before. An empty load order writes nothing at all.
void write_collection_bodies(compressed_filest &file, world_collection which)
{
    visit(which, [&file](auto c) {
        for (const auto *record : c.saved) c.write(file, *record);
        return true;
    });
}

// Fills the records that read_collection_ids made, in the same order. A reader that takes too few
// or too many bytes shifts the records after it, which the id check behind each body can catch.
bool read_collection_bodies(compressed_filest &file, world_collection which, int32_t file_version)
{
    return visit(which, [&file, file_version](auto c) {
        for (auto *record : c.saved) {
            // Kept aside because reading the body may overwrite the record's id.
            const int32_t listed = record->id;
            if (!c.read(file, *record, file_version)) {
                // A reader that already failed the stream keeps its own message; the general one
                // is for a reader that returned false without marking the stream.
                if (!file.failed()) file.fail_damaged(std::string(c.what) + " " + std::to_string(listed) +
                                                      " could not be read");
                return false;
            }
            // The list is sorted by the ids the directory gave.
            if (record->id != listed)
                return file.fail_damaged(std::string(c.what) + " " + std::to_string(listed) + " holds the record of " +
                                         std::to_string(record->id));
        }
        // Covers a reader that returned true although the stream failed during its reads.
        return !file.failed();
    });
}

// Drops the pointers without deleting the records. Without this call the load orders would keep
// pointing at records after the world has freed them.
void clear_collection_load_orders() { load_orders() = load_ordersst(); }
