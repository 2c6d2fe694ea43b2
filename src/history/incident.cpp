/*
 * Saves and loads incidents and the reports made of them, and creates and destroys incidents in
 * the world's list. An incident is written as fixed fields, then a block chosen by its type, then
 * two item slot values; the reader takes the same steps and skips what older file versions lack.
 * Each reader must match its writer field for field, since nothing in the stream marks where a
 * field begins. The incident owns its type block, which is freed before a reload and on
 * destruction.
 */
#include "history/incident.h"

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "world/calendar.h"
#include "world/next_ids.h"
#include "world/world.h"

void figure_identity_refst::write_file(compressed_filest &file) const
{
    file.write_int32(figure);
    file.write_int32(known_figure);
    file.write_int32(true_figure);
    file.write_int_vector(identities);
}

bool figure_identity_refst::read_file(compressed_filest &file)
{
    file.read_int32(figure);
    file.read_int32(known_figure);
    file.read_int32(true_figure);
    file.read_int_vector(identities);
    return !file.failed();
}

incident_performancest::~incident_performancest() { clear_owned_pointer_list(performers); }

incidentst::~incidentst() { free_type_block(); }

// The pointers are nulled after deletion, so a second call, such as the destructor's after a
// failed read, does no harm. The detail key and item slot values stay as they are.
void incidentst::free_type_block()
{
    delete performance;
    performance = nullptr;
    delete artifact_block;
    artifact_block = nullptr;
    clear_owned_pointer_list(parties);
}

namespace {

void write_party(compressed_filest &file, const incident_participantst &party)
{
    file.write_int32(party.unit_id);
    // Writes just the inherited figure reference, as the party type adds no write_file of its own;
    // the party's other numbers are written around it.
    party.write_file(file);
    file.write_int32(party.race);
    file.write_int32(party.caste);
    file.write_int32(party.value);
}

void read_party(compressed_filest &file, incident_participantst &party)
{
    file.read_int32(party.unit_id);
    party.read_file(file);
    file.read_int32(party.race);
    file.read_int32(party.caste);
    file.read_int32(party.value);
}

// Writer and reader both pick the block through these type tests, so a type added to one of them
// changes the save layout on both sides at once.
bool is_artifact_type(int32_t type) { return type == INCIDENT_TYPE_ARTIFACT_MOVED || type == INCIDENT_TYPE_ARTIFACT_SEEN; }
// First version whose performances keep what was performed, where and by
// whom in which part.
constexpr int32_t INCIDENT_PERFORMANCE_DETAILS_VERSION = 3558;
// First version that keeps a theft's values from the tracked item's slot.
constexpr int32_t INCIDENT_ITEM_SLOT_VERSION = 3559;

bool is_party_list_type(int32_t type) { return type == INCIDENT_TYPE_GATHERING || type == INCIDENT_TYPE_ENCOUNTER; }

} // namespace

void incidentst::write_file(compressed_filest &file) const
{
    file.write_int32(id);
    file.write_int32(type);
    file.write_int_vector(witnesses);
    file.write_int32(discovered_year);
    file.write_int32(discovered_tick);
    write_party(file, participants[0]);
    file.write_int32(value4);
    write_party(file, participants[1]);
    file.write_int32(crime_id);
    file.write_int32(year);
    file.write_int32(tick);
    // The cast keeps the bit pattern, and the reader loads it straight back into the unsigned
    // field.
    file.write_int32((int32_t)flags);
    file.write_int16(death_cause);
    for (int32_t v : {site, region, layer, entity, conflict_level, activity_id, x, y, z, value11, related_incident})
        file.write_int32(v);
    // The third party goes through the plain reference writer rather than write_party, so its
    // unit, race, caste and value are not kept.
    participants[2].write_file(file);

    if (type == INCIDENT_TYPE_PERFORMANCE) {
        // A block lost in memory is written empty so that the reader, which
        // goes by the type alone, stays in step.
        const incident_performancest empty;
        const incident_performancest &block = performance ? *performance : empty;
        file.write_int32(block.value);
        file.write_int32((int32_t)block.performers.size());
        for (const incident_performer_entryst *e : block.performers) {
            file.write_int32(e->value1);
            file.write_int32(e->value2);
            e->performer.write_file(file);
            file.write_int32(e->value3);
        }
        for (int32_t v : block.tail) file.write_int32(v);
        // The newer details come after the older block instead of inside each performer's entry,
        // so that an older file simply ends its block at the tail. With two performers the order
        // is both entries, six tail values, four details, then role and part twice.
        for (int32_t v : {block.performance_kind, block.topic, block.written_content, block.venue}) file.write_int32(v);
        for (const incident_performer_entryst *e : block.performers) {
            file.write_int32(e->role);
            file.write_int32(e->part);
        }
    } else if (is_artifact_type(type)) {
        // As with performances, a missing block is replaced by one of default values to keep the
        // layout that the type promises.
        const incident_artifact_blockst empty;
        const incident_artifact_blockst &block = artifact_block ? *artifact_block : empty;
        file.write_int32(block.kind);
        // The artifact id belongs to the incident, yet it is stored between the block's kind and
        // its first figure; the reader expects it there.
        file.write_int32(detail_key);
        block.first.write_file(file);
        block.second.write_file(file);
        for (int32_t v : block.place) file.write_int32(v);
        file.write_int_vector(block.entity_ids);
        file.write_int32(block.owner_entity);
    } else if (is_party_list_type(type)) {
        file.write_int32((int32_t)parties.size());
        for (const figure_identity_refst *p : parties) p->write_file(file);
    }
    // Written for every type, also for those without a block.
    for (int32_t v : item_slot_values) file.write_int32(v);
}

bool incidentst::read_file(compressed_filest &file, int32_t file_version)
{
    // Lets an incident that already holds a block be read into again without leaking it.
    free_type_block();
    file.read_int32(id);
    file.read_int32(type);
    file.read_int_vector(witnesses);
    file.read_int32(discovered_year);
    file.read_int32(discovered_tick);
    read_party(file, participants[0]);
    file.read_int32(value4);
    read_party(file, participants[1]);
    file.read_int32(crime_id);
    file.read_int32(year);
    file.read_int32(tick);
    file.read_int32(flags);
    file.read_int16(death_cause);
    for (int32_t *v : {&site, &region, &layer, &entity, &conflict_level, &activity_id, &x, &y, &z, &value11, &related_incident})
        file.read_int32(*v);
    participants[2].read_file(file);
    // Stops before the type is used, since a type from a failed read could select the wrong block.
    if (file.failed()) return false;

    int32_t count = 0;
    if (type == INCIDENT_TYPE_PERFORMANCE) {
        performance = new incident_performancest();
        file.read_int32(performance->value);
        // On this early return the incident is only partly filled, but it already owns the new
        // block, so destroying the incident frees it.
        if (!file.read_record_count(count, "incident performer")) return false;
        // Entries arrive one by one, so a damaged count ends at the end of
        // the data rather than in one huge allocation.
        for (int32_t i = 0; i < count && !file.failed(); ++i) {
            auto *e = new incident_performer_entryst();
            // Listed before its fields are read, so an entry cut short by a failed read still has
            // an owner.
            performance->performers.push_back(e);
            file.read_int32(e->value1);
            file.read_int32(e->value2);
            e->performer.read_file(file);
            file.read_int32(e->value3);
        }
        for (int32_t &v : performance->tail) file.read_int32(v);
        if (file_version >= INCIDENT_PERFORMANCE_DETAILS_VERSION) {
            for (int32_t *v : {&performance->performance_kind, &performance->topic, &performance->written_content,
                               &performance->venue})
                file.read_int32(*v);
            // Roles and parts carry no count of their own; they match the entries read above by
            // position.
            for (incident_performer_entryst *e : performance->performers) {
                file.read_int32(e->role);
                file.read_int32(e->part);
            }
        } else if (!performance->performers.empty()) {
            // Older files keep the kind with each performer only.
            performance->performance_kind = performance->performers[0]->value2;
        }
    } else if (is_artifact_type(type)) {
        artifact_block = new incident_artifact_blockst();
        file.read_int32(artifact_block->kind);
        file.read_int32(detail_key);
        artifact_block->first.read_file(file);
        artifact_block->second.read_file(file);
        for (int32_t &v : artifact_block->place) file.read_int32(v);
        file.read_int_vector(artifact_block->entity_ids);
        file.read_int32(artifact_block->owner_entity);
    } else if (is_party_list_type(type)) {
        if (!file.read_record_count(count, "incident party")) return false;
        for (int32_t i = 0; i < count && !file.failed(); ++i) {
            auto *p = new figure_identity_refst();
            parties.push_back(p);
            p->read_file(file);
        }
    }
    // A version 3558 file has the performance details but not these values. They are set to -1
    // explicitly because the object may hold values from earlier use.
    if (file_version >= INCIDENT_ITEM_SLOT_VERSION)
        for (int32_t &v : item_slot_values) file.read_int32(v);
    else
        item_slot_values[0] = item_slot_values[1] = -1;
    return !file.failed();
}

incidentst *incidentst_create()
{
    auto *incident = new incidentst();
    // The id must be set before the insertion, because the list is keyed by it. With the counter
    // at 41 the incident gets 41 and the next one 42. The world's list holds the incident until
    // incidentst_destroy.
    incident->id = next_incident_global_id++;
    id_vector_insert(incident, world.incidents);
    return incident;
}

void incidentst_destroy(incidentst *incident)
{
    if (!incident) return;
    // Unlisted first, while the id can still be read, so the world's list never holds a deleted
    // incident. Other pointers to it are invalid afterwards.
    remove_from_id_vector(incident->id, world.incidents);
    delete incident;
}

void incident_report_write(compressed_filest &file, const incident_reportst &report)
{
    // A record has a fixed make-up of nine 32-bit values and three 16-bit coordinates; the
    // incident's own position uses 32 bits, so the two are not interchangeable.
    for (int32_t v : {report.incident_id, report.second_id, report.kind, report.year, report.tick}) file.write_int32(v);
    file.write_uint32(report.flags);
    for (int32_t v : report.other_ids) file.write_int32(v);
    for (int16_t v : {report.x, report.y, report.z}) file.write_int16(v);
}

bool incident_report_read(compressed_filest &file, incident_reportst &report)
{
    for (int32_t *v : {&report.incident_id, &report.second_id, &report.kind, &report.year, &report.tick})
        file.read_int32(*v);
    file.read_int32(report.flags);
    for (int32_t &v : report.other_ids) file.read_int32(v);
    for (int16_t *v : {&report.x, &report.y, &report.z}) file.read_int16(*v);
    return !file.failed();
}

void incident_reports_write(compressed_filest &file, const std::vector<incident_reportst *> &reports)
{
    file.write_int32(int32_t(reports.size()));
    // Each entry is dereferenced, so the list must hold no null pointers.
    for (const incident_reportst *report : reports) incident_report_write(file, *report);
}

bool incident_reports_read(compressed_filest &file, std::vector<incident_reportst *> &reports)
{
    int32_t count = 0;
    if (!file.read_record_count(count, "incident report")) return false;
    for (int32_t i = 0; i < count; ++i) {
        auto *report = new incident_reportst();
        // Appended before reading, so on failure the caller's list also holds the incomplete
        // report and remains responsible for freeing it.
        reports.push_back(report);
        if (!incident_report_read(file, *report)) return false;
    }
    return true;
}
