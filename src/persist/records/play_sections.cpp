/*
 * Writes and reads three parts of a save: the artifacts, the nemesis records and the adventure
 * record. The adventure reader must follow its writer's order field by field, because nothing in
 * the stream labels a value and one added on a single side would shift all that follow. The
 * writers produce just the newest layout, while version gates in the reader handle older saves.
 * The adventure pair calls the topic memory pair near its end, and the stream's failed state
 * decides the final result.
 */
#include "persist/records/play_sections.h"

#include <array>
#include <string>
#include <vector>

#include "adventure/adventure_record.h"
#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "history/nemesis.h"
#include "objects/artifact_record.h"
#include "objects/item.h"
#include "world/world.h"

void write_artifacts_section(compressed_filest &file)
{
    for (const artifact_recordst *a : world.artifacts) a->write_file(file);
}

bool read_artifacts_section(compressed_filest &file)
{
    for (artifact_recordst *a : world.artifacts_saved) {
        int32_t item_id = -1;
        // The record hands back only the id of its item. The pointer is looked up here, so the
        // items must already be in world.items.all_items when this section is read.
        if (!a->read_file(file, item_id)) return false;
        a->item = find_item_by_id(world.items.all_items, item_id);
    }
    return !file.failed();
}

void write_nemeses_section(compressed_filest &file)
{
    for (const nemesis_recordst *n : world.nemesis.all) n->write(file);
}

bool read_nemeses_section(compressed_filest &file, int32_t file_version)
{
    // Stops at the first record that fails, since the start of the next one would no longer be
    // known.
    for (nemesis_recordst *n : world.nemesis.saved)
        if (!n->read(file, file_version)) return false;
    return !file.failed();
}

namespace {

// None of these four array helpers stores a length. The count is part of the file layout, so
// writer and reader must pass the same n for the same field.
void write_bytes(compressed_filest &file, const uint8_t *bytes, int n)
{
    for (int i = 0; i < n; ++i) file.write_byte(bytes[i]);
}
void read_bytes(compressed_filest &file, uint8_t *bytes, int n)
{
    for (int i = 0; i < n; ++i) file.read_byte(bytes[i]);
}
void write_ints(compressed_filest &file, const int32_t *values, int n)
{
    for (int i = 0; i < n; ++i) file.write_int32(values[i]);
}
void read_ints(compressed_filest &file, int32_t *values, int n)
{
    for (int i = 0; i < n; ++i) file.read_int32(values[i]);
}

// Gives the four lists in file order, so that writer and reader cannot disagree on it. For a const
// record the elements become pointers to const vectors, which is why the record type is a template
// parameter.
template <typename R>
auto party_lists(R &r)
{
    return std::array{&r.party_figure_ids, &r.party_animal_figure_ids, &r.party_figure_list_3, &r.party_figure_list_4};
}

} // namespace

void write_adventure_section(compressed_filest &file, const adventure_recordst &r)
{
    // Both playing states become 1 and every other state 0, so the file does not tell 26 from 25.
    file.write_byte(r.state == ADVENTURE_STATE_PLAYING || r.state == ADVENTURE_STATE_PLAYING_SAVED ? 1 : 0);
    file.write_bool(r.flags[0]);
    write_bytes(file, r.bytes_a, 2);
    file.write_string(r.text);
    file.write_int16(r.short_a);
    file.write_byte(r.byte_b);
    write_ints(file, r.pair_a, 2);
    file.write_byte(r.byte_c);
    write_ints(file, r.values_a, 3);
    write_bytes(file, r.bytes_d, 2);
    write_ints(file, r.values_b, 5);
    for (const auto &list : r.lists_a) file.write_int_vector(list);
    write_ints(file, r.values_c, 2);
    file.write_byte(r.byte_e);
    write_ints(file, r.values_d, 5);
    for (const auto &list : r.lists_b) file.write_int_vector(list);
    for (const auto &list : r.lists_c) file.write_int_vector(list);
    write_ints(file, r.values_e, 2);
    // The ring goes out in array order, whatever ring_index holds; the index follows it, so each
    // entry returns to the same position.
    for (const adventure_ring_entryst &e : r.ring) {
        file.write_int32(e.first);
        for (int16_t s : e.shorts) file.write_int16(s);
        file.write_int32(e.second);
        file.write_int32(e.third);
    }
    file.write_int32(r.ring_index);
    // Stored row by row: entry 0 of each column, then entry 1 of each. The reader nests its loops
    // the same way; swapping them on one side would mix the columns.
    for (int32_t i = 0; i < ADVENTURE_TRIPLE_COUNT; ++i)
        for (const auto &column : r.triples) file.write_int32(column[i]);
    write_ints(file, r.values_f, 2);
    write_ints(file, r.values_g, 5);
    file.write_int32(r.value_h);
    file.write_int32(r.value_i);
    for (const adventure_slotst &s : r.slots) {
        for (int16_t v : {s.a, s.b, s.c, s.d}) file.write_int16(v);
        file.write_byte(s.e);
        for (int32_t v : {s.f, s.g, s.h}) file.write_int32(v);
        file.write_byte(s.i);
        file.write_byte(s.j);
        file.write_int32(s.k);
        file.write_byte(s.l);
    }
    write_ints(file, r.values_j, 2);
    file.write_bool(r.flags[1]);
    write_ints(file, r.values_k, 2);
    file.write_bool(r.flags[2]);
    file.write_int32(r.value_l);
    write_topic_memory(file, r);
    for (const std::vector<int32_t> *list : party_lists(r)) file.write_int_vector(*list);
}

bool read_adventure_section(compressed_filest &file, adventure_recordst &r, int32_t version)
{
    uint8_t playing = 0;
    // A stored 0 leaves r.state as the caller set it.
    if (file.read_byte(playing)) {
        // A game saved while playing (in either state) resumes playing.
        if (playing) r.state = ADVENTURE_STATE_PLAYING;
        file.read_bool(r.flags[0]);
    }
    read_bytes(file, r.bytes_a, 2);
    // Saves up to version 3001 hold one more byte here. It has no field to go to but must be
    // consumed, or the text would start a byte early.
    if (version <= ADVENTURE_EXTRA_BYTE_LAST_VERSION) {
        uint8_t dropped = 0;
        file.read_byte(dropped);
    }
    file.read_string(r.text);
    file.read_int16(r.short_a);
    file.read_byte(r.byte_b);
    // For saves before 3012 nothing is read and pair_a keeps what the record already held.
    if (version >= ADVENTURE_PAIR_A_VERSION) read_ints(file, r.pair_a, 2);
    file.read_byte(r.byte_c);
    read_ints(file, r.values_a, 3);
    read_bytes(file, r.bytes_d, 2);
    read_ints(file, r.values_b, 5);
    // The writer does not store this value, so it is reset here and does not carry over from
    // earlier use of the record.
    r.unsaved_value = 0;
    for (auto &list : r.lists_a) file.read_int_vector(list);
    read_ints(file, r.values_c, 2);
    file.read_byte(r.byte_e);
    read_ints(file, r.values_d, 5);
    for (auto &list : r.lists_b) file.read_int_vector(list);
    // The first three lists are read from every version, the fourth from 3005 on. The writer loops
    // over the whole array, so a list added to lists_c needs a gated read of its own here.
    for (int i = 0; i < 3; ++i) file.read_int_vector(r.lists_c[i]);
    if (version >= ADVENTURE_LIST_C4_VERSION) file.read_int_vector(r.lists_c[3]);
    read_ints(file, r.values_e, 2);
    for (adventure_ring_entryst &e : r.ring) {
        file.read_int32(e.first);
        for (int16_t &s : e.shorts) file.read_int16(s);
        file.read_int32(e.second);
        file.read_int32(e.third);
    }
    file.read_int32(r.ring_index);
    for (int32_t i = 0; i < ADVENTURE_TRIPLE_COUNT; ++i)
        for (auto &column : r.triples) file.read_int32(column[i]);
    read_ints(file, r.values_f, 2);
    // A save of version 3010 has values_g but no value_h, which then stays -1. One of version 3005
    // has neither: it reads nothing here and takes the fresh values.
    if (version >= ADVENTURE_VALUES_G_VERSION) {
        read_ints(file, r.values_g, 5);
        r.value_h = -1;
        if (version >= ADVENTURE_VALUE_H_VERSION) file.read_int32(r.value_h);
    } else {
        const int32_t fresh[5] = {0, -1, -1, -1, -1};
        for (int i = 0; i < 5; ++i) r.values_g[i] = fresh[i];
        r.value_h = -1;
    }
    file.read_int32(r.value_i);
    for (adventure_slotst &s : r.slots) {
        // The loop goes over pointers because a list of the values themselves would hold copies,
        // and the slot's fields would stay unfilled.
        for (int16_t *v : {&s.a, &s.b, &s.c, &s.d}) file.read_int16(*v);
        file.read_byte(s.e);
        for (int32_t *v : {&s.f, &s.g, &s.h}) file.read_int32(*v);
        file.read_byte(s.i);
        file.read_byte(s.j);
        file.read_int32(s.k);
        file.read_byte(s.l);
    }
    read_ints(file, r.values_j, 2);
    file.read_bool(r.flags[1]);
    read_ints(file, r.values_k, 2);
    file.read_bool(r.flags[2]);
    file.read_int32(r.value_l);
    if (!read_topic_memory(file, r)) return false;
    // A game saved before the party lists were kept loads with none.
    for (std::vector<int32_t> *list : party_lists(r)) {
        list->clear();
        if (version >= ADVENTURE_PARTY_LISTS_VERSION) file.read_int_vector(*list);
    }
    return !file.failed();
}

// Only the flat list is written. The lists per kind are left out because the reader rebuilds them
// from each topic's kind.
void write_topic_memory(compressed_filest &file, const adventure_recordst &r)
{
    file.write_int32((int32_t)r.topic_memory.size());
    for (const adventure_topic_memoryst *m : r.topic_memory) {
        dated_ref_write(m->topic, file);
        write_ints(file, m->values, 15);
    }
}

bool read_topic_memory(compressed_filest &file, adventure_recordst &r)
{
    r.clear_topic_memory();
    int32_t count = 0;
    if (!file.read_record_count(count, "topic memory")) return false;
    bool logged = false;
    // A stream failure ends the loop after the entry at hand, which may already be in the lists
    // with part of its values; the false result is the sign not to use them.
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        auto *m = new adventure_topic_memoryst();
        dated_ref_read(m->topic, file);
        read_ints(file, m->values, 15);
        // The kind is tested only after the topic and all fifteen values are read, so that
        // dropping an entry leaves the stream at the start of the next.
        const int32_t kind = m->topic.kind;
        if (kind < 0 || kind >= ADVENTURE_TOPIC_KIND_COUNT) {
            // No writer makes such an entry and no kind list could hold it.
            if (!logged) errorlog_write_string("Topic memory entry of unknown kind " + std::to_string(kind) + " dropped");
            logged = true;
            delete m;
            continue;
        }
        r.topic_memory.push_back(m);
        // Both lists point to the same object, so an entry must be removed from both and deleted
        // once.
        r.topic_memory_by_kind[kind].push_back(m);
    }
    return !file.failed();
}
