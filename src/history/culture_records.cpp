/*
 * Saves and loads image sets and divination sets. Each list of structures goes out as its count
 * followed by the fields of each entry, and the readers mirror the writers call for call, so a
 * field added on one side must be added at the same place on the other.
 */
#include "history/culture_records.h"

#include "core/compressed_file.h"

void image_setst::write_file(compressed_filest &file) const
{
    file.write_int32(id);
    file.write_int32(state);
    file.write_int32((int32_t)faces.size());
    for (const image_set_facest &f : faces)
        for (int32_t v : {f.mode, f.ref1, f.ref2, f.number}) file.write_int32(v);
    file.write_short_vector(tool_uses);
}

bool image_setst::read_file(compressed_filest &file)
{
    file.read_int32(id);
    file.read_int32(state);
    int32_t count = 0;
    // A refused count returns before the old faces are cleared, although the id and state have
    // been read by then.
    if (!file.read_record_count(count, "image set element")) return false;
    faces.clear();
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        image_set_facest &f = faces.emplace_back();
        for (int32_t *v : {&f.mode, &f.ref1, &f.ref2, &f.number}) file.read_int32(*v);
    }
    file.read_short_vector(tool_uses);
    return !file.failed();
}

void divination_setst::write_file(compressed_filest &file) const
{
    file.write_int32(id);
    file.write_int32(deity_hfid);
    file.write_int32(entity_id);
    file.write_int_vector(image_set_ids);
    file.write_int32((int32_t)outcomes.size());
    for (const divination_outcomest &o : outcomes) {
        file.write_int_vector(o.faces);
        file.write_int32(o.kind);
        file.write_int32(o.value);
    }
}

bool divination_setst::read_file(compressed_filest &file)
{
    file.read_int32(id);
    file.read_int32(deity_hfid);
    file.read_int32(entity_id);
    file.read_int_vector(image_set_ids);
    int32_t count = 0;
    if (!file.read_record_count(count, "divination set element")) return false;
    outcomes.clear();
    // Stops at the first failure, so a short file cannot keep appending entries up to the stated
    // count.
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        divination_outcomest &o = outcomes.emplace_back();
        file.read_int_vector(o.faces);
        file.read_int32(o.kind);
        file.read_int32(o.value);
    }
    return !file.failed();
}
