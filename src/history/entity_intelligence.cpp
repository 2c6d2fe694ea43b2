/*
 * Holds a growing record of known figures, agreements and events, and moves it to and from a
 * compressed file. The figure list owns its records and stays in id order, which both lookup and
 * insertion go by, so new records have to enter through the sorted insert. Writer and reader
 * handle the same fields in the same sequence; a change to one needs the matching change in the
 * other.
 */
#include "history/entity_intelligence.h"

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "history/known_figure.h"

entity_intelligencest::~entity_intelligencest() { clear_owned_pointer_list(known_figures); }

known_figurest *entity_intelligencest::find_figure(int32_t figure_id) const
{
    return find_in_id_vector_or_null(known_figures, figure_id);
}

known_figurest &entity_intelligencest::get_or_add_figure(int32_t figure_id, bool *created)
{
    known_figurest *known = find_figure(figure_id);
    if (created) *created = known == nullptr;
    if (known) return *known;
    known = new known_figurest();
    // The id has to be set before the insert, because it decides the record's place.
    known->id = figure_id;
    insert_record_by_id(known, known_figures);
    return *known;
}

void entity_intelligence_write(compressed_filest &file, const entity_intelligencest &intelligence)
{
    file.write_int32(int32_t(intelligence.known_figures.size()));
    for (const known_figurest *known : intelligence.known_figures) {
        file.write_int32(known->id);
        file.write_int32(known->knowledge);
        file.write_int_vector(known->identity_ids);
    }
    file.write_int_vector(intelligence.known_agreement_ids);
    file.write_int_vector(intelligence.known_event_ids);
    file.write_int32(intelligence.value);
}

bool entity_intelligence_read(compressed_filest &file, entity_intelligencest &intelligence)
{
    int32_t count = 0;
    if (!file.read_record_count(count, "known figure")) return false;
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        auto *known = new known_figurest();
        int32_t knowledge = 0;
        file.read_int32(known->id);
        file.read_int32(knowledge);
        // Stored as 32 bits but held in 8, so only the low byte survives: 260 would come back as
        // 4.
        known->knowledge = uint8_t(knowledge);
        file.read_int_vector(known->identity_ids);
        // A figure listed twice keeps its first record.
        if (insert_record_by_id(known, intelligence.known_figures) < 0) delete known;
    }
    file.read_int_vector(intelligence.known_agreement_ids);
    file.read_int_vector(intelligence.known_event_ids);
    file.read_int32(intelligence.value);
    // On false the object may already hold some of the records read before the failure.
    return !file.failed();
}
