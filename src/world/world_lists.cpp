/*
 * Saves and loads the world-level lists and frees the records they own. Each reader mirrors its
 * writer field by field, so the order of the calls is the file format, and a change on one side
 * needs the same change on the other. The record readers take a count first, drop what the list
 * held, and hand each new record to its list before filling it, so a load that breaks off leaves
 * no record without an owner.
 */
#include "world/world_lists.h"

#include "core/compressed_file.h"
#include "core/id_vector.h"

world_id_list_recordst::~world_id_list_recordst() { clear_owned_pointer_list(entries); }

world_listsst::~world_listsst()
{
    clear_owned_pointer_list(texts);
    clear_owned_pointer_list(named_records);
    clear_id_list_records();
}

void world_listsst::clear_id_list_records() { clear_owned_pointer_list(id_list_records); }

void write_world_int_lists(const world_listsst &lists, compressed_filest &file)
{
    // No count of lists is written, so the two constants are part of the format: changing either
    // one shifts everything that follows in the file.
    for (int32_t n = 0; n < WORLD_INT_LIST_LENGTH; ++n)
        for (int32_t a = 0; a < WORLD_INT_LIST_ARRAYS; ++a) file.write_int_vector(lists.int_lists[a][n]);
}

bool read_world_int_lists(world_listsst &lists, compressed_filest &file)
{
    // Failure is tested once per index, so up to five more reads may still be called on a file
    // that failed at the first array.
    for (int32_t n = 0; n < WORLD_INT_LIST_LENGTH && !file.failed(); ++n)
        for (int32_t a = 0; a < WORLD_INT_LIST_ARRAYS; ++a) file.read_int_vector(lists.int_lists[a][n]);
    return !file.failed();
}

void write_named_list_records(const std::vector<world_named_recordst *> &records, compressed_filest &file)
{
    file.write_int32((int32_t)records.size());
    for (const world_named_recordst *r : records) {
        file.write_string(r->name);
        file.write_int32(r->values[0]);
        file.write_int32(r->values[1]);
    }
}

bool read_named_list_records(std::vector<world_named_recordst *> &records, compressed_filest &file)
{
    int32_t count = 0;
    // A refused count returns before the clear, so the list then keeps its old records.
    if (!file.read_record_count(count, "named record")) return false;
    clear_owned_pointer_list(records);
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        auto *r = new world_named_recordst();
        records.push_back(r);
        file.read_string(r->name);
        file.read_int32(r->values[0]);
        file.read_int32(r->values[1]);
    }
    return !file.failed();
}

void write_id_list_records(const std::vector<world_id_list_recordst *> &records, compressed_filest &file)
{
    file.write_int32((int32_t)records.size());
    for (const world_id_list_recordst *r : records) {
        file.write_int32(r->id);
        file.write_int32((int32_t)r->entries.size());
        for (const world_five_valuesst *e : r->entries)
            for (int32_t v : e->values) file.write_int32(v);
        file.write_int32(r->closing);
    }
}

bool read_id_list_records(std::vector<world_id_list_recordst *> &records, compressed_filest &file)
{
    int32_t count = 0;
    if (!file.read_record_count(count, "id list record")) return false;
    clear_owned_pointer_list(records);
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        auto *r = new world_id_list_recordst();
        records.push_back(r);
        file.read_int32(r->id);
        int32_t entries = 0;
        // The record is already in the list, so this early return leaks nothing; the caller gets
        // false and a list whose last record is partly read.
        if (!file.read_record_count(entries, "id list entry")) return false;
        for (int32_t j = 0; j < entries && !file.failed(); ++j) {
            auto *e = new world_five_valuesst();
            r->entries.push_back(e);
            for (int32_t &v : e->values) file.read_int32(v);
        }
        file.read_int32(r->closing);
    }
    return !file.failed();
}
