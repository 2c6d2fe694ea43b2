/*
 * Writes several of a unit's small records to a compressed stream and reads them back. Nothing in
 * the stream names a field, so a write_file and its read_file must go through the same fields in
 * the same order and with the same widths; changing one means changing the other. Readers return
 * false on failure, and by then most records are partly overwritten, so a caller should drop them.
 * Two methods, unit_interaction_setst::add and consumption_memoryst::note, change records in play
 * and keep their parallel lists the same length.
 */
#include "units/unit_sub_records.h"

#include <algorithm>
#include <string>

#include "core/compressed_file.h"
#include "core/int32_array_io.h"
#include "defs/item_types.h"
#include "units/unit_records.h"

// ---- active syndromes ----

void unit_syndrome_effectst::write_file(compressed_filest &f) const
{
    for (int32_t v : {strength, delay_count, timer}) f.write_int32(v);
    f.write_short_vector(part_indices);
    f.write_short_vector(layer_indices);
    f.write_int_vector(part_strengths);
    f.write_int_vector(part_delay_counts);
    f.write_int_vector(part_timers);
    f.write_uint32(flags);
    f.write_int32(transform_race);
    f.write_int32(transform_caste);
}

bool unit_syndrome_effectst::read_file(compressed_filest &f)
{
    // The chain runs left to right and stops at the first read that fails; fields after that point
    // keep their earlier values.
    return f.read_int32(strength) && f.read_int32(delay_count) && f.read_int32(timer) &&
           f.read_short_vector(part_indices) && f.read_short_vector(layer_indices) &&
           f.read_int_vector(part_strengths) && f.read_int_vector(part_delay_counts) && f.read_int_vector(part_timers) &&
           f.read_int32(flags) && f.read_int32(transform_race) && f.read_int32(transform_caste);
}

void unit_syndromest::write_file(compressed_filest &f) const
{
    for (int32_t v : {syndrome_id, start_year, start_tick, elapsed}) f.write_int32(v);
    f.write_int_vector(delivering_wound_ids);
    f.write_int32(wound_id);
    f.write_int16(earlier_exposures);
    f.write_int32(int32_t(effect_states.size()));
    // The states go out last first, after their count: three states are stored as 3, then states
    // 2, 1 and 0. read_file turns them round again.
    for (size_t i = effect_states.size(); i-- > 0;) effect_states[i].write_file(f);
    f.write_uint32(care_flags);
    f.write_int_vector(extra_values);
}

bool unit_syndromest::read_file(compressed_filest &f)
{
    int32_t count = 0;
    if (!f.read_int32(syndrome_id) || !f.read_int32(start_year) || !f.read_int32(start_tick) ||
        !f.read_int32(elapsed) || !f.read_int_vector(delivering_wound_ids) || !f.read_int32(wound_id) ||
        !f.read_int16(earlier_exposures) || !f.read_record_count(count, "Syndrome effect state"))
        return false;
    // Emptied before the states are read, so a file that ends among them leaves no states here
    // rather than some of them.
    effect_states.clear();
    // Grown one entry at a time, so a damaged count allocates only as far as
    // the file goes; the states arrive last first.
    std::vector<unit_syndrome_effectst> arrived;
    for (int32_t i = 0; i < count; ++i) {
        arrived.emplace_back();
        if (!arrived.back().read_file(f)) return false;
    }
    // Walking the arrivals backwards restores the order in memory: 2, 1, 0 as read becomes 0, 1,
    // 2.
    effect_states.assign(arrived.rbegin(), arrived.rend());
    return f.read_int32(care_flags) && f.read_int_vector(extra_values);
}

// ---- equipment lists ----

void unit_equipment_listsst::write_file(compressed_filest &f) const
{
    f.write_int16(selector);
    f.write_int_vector(first_list);
    // All four lists are stored, whichever one the selector picks, so the reader needs no count
    // and no look at the selector.
    for (const std::vector<int32_t> &list : selectable) f.write_int_vector(list);
    f.write_int32(value);
    f.write_int_vector(pending_items);
    f.write_int_vector(extra_items);
}

bool unit_equipment_listsst::read_file(compressed_filest &f)
{
    if (!f.read_int16(selector) || !f.read_int_vector(first_list)) return false;
    for (std::vector<int32_t> &list : selectable)
        if (!f.read_int_vector(list)) return false;
    return f.read_int32(value) && f.read_int_vector(pending_items) && f.read_int_vector(extra_items);
}

// ---- site occupation ----

void unit_site_occupationst::write_file(compressed_filest &f) const
{
    f.write_int32(site_id);
    f.write_int32(site_building_id);
    f.write_int16(kind);
    for (int32_t v : values) f.write_int32(v);
    // The lists hold 20 entries each and read_file refuses any other count, so the stored count is
    // forced into 0..20: a count of 25 is written as 20 and -1 as 0. The record's own count is
    // left as it is.
    const int16_t pairs = std::clamp<int16_t>(count, 0, 20);
    f.write_int16(pairs);
    f.write_int16(extra);
    // The two extra values are split: the first stands before the pairs, the second after them.
    f.write_int32(extra_values[0]);
    for (int16_t i = 0; i < pairs; ++i) {
        // The lists are interleaved. Two pairs are stored as lists[0][0], lists[1][0],
        // lists[0][1], lists[1][1].
        f.write_int32(lists[0][i]);
        f.write_int32(lists[1][i]);
    }
    f.write_int32(extra_values[1]);
}

bool unit_site_occupationst::read_file(compressed_filest &f)
{
    if (!f.read_int32(site_id) || !f.read_int32(site_building_id) || !f.read_int16(kind)) return false;
    for (int32_t &v : values)
        if (!f.read_int32(v)) return false;
    if (!f.read_int16(count) || !f.read_int16(extra) || !f.read_int32(extra_values[0])) return false;
    // This test has to come before the loop, since count then indexes arrays of 20. Entries from
    // count onwards are not touched by the read.
    if (count < 0 || count > 20) return f.fail_damaged("site occupation pair count " + std::to_string(count) + " out of range");
    for (int16_t i = 0; i < count; ++i)
        if (!f.read_int32(lists[0][i]) || !f.read_int32(lists[1][i])) return false;
    return f.read_int32(extra_values[1]);
}

// ---- learned powers ----

void unit_interaction_setst::add(int32_t id)
{
    // Finds the first id not below the new one. With ids 3 and 8, adding 5 gives index 1 and the
    // list becomes 3, 5, 8; the other two lists get their new entry at index 1 as well.
    const auto at = std::lower_bound(ids.begin(), ids.end(), id);
    // Kept as a number because the insertion into ids may invalidate the iterator, while the other
    // two lists still need the place.
    const size_t index = size_t(at - ids.begin());
    if (at != ids.end() && *at == id) {
        // Granting a power again only renews its generation; its wait in values goes on unchanged.
        added_at[index] = counter;
        return;
    }
    ids.insert(at, id);
    added_at.insert(added_at.begin() + std::ptrdiff_t(index), counter);
    values.insert(values.begin() + std::ptrdiff_t(index), 0);
}

void unit_interaction_setst::write_file(compressed_filest &f) const
{
    f.write_int_vector(ids);
    f.write_int_vector(added_at);
    f.write_int_vector(values);
    f.write_int32(counter);
    f.write_int_vector(innate_indices);
    f.write_int_vector(innate_waits);
}

bool unit_interaction_setst::read_file(compressed_filest &f)
{
    // All six members are read before the lengths are compared, so a record refused for unequal
    // lists has already been overwritten.
    if (!f.read_int_vector(ids) || !f.read_int_vector(added_at) || !f.read_int_vector(values) ||
        !f.read_int32(counter) || !f.read_int_vector(innate_indices) || !f.read_int_vector(innate_waits))
        return false;
    // The three lists go together: lists of unequal length cannot be used.
    if (added_at.size() != ids.size() || values.size() != ids.size())
        return f.fail_damaged("Learned power lists of unequal length");
    return true;
}

// ---- consumption history ----

void consumption_memoryst::note(int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index,
                                      int32_t year, int32_t tick)
{
    unit_consumption_groupst &group =
        item_type == ITEM_TYPE_DRINK || item_type == ITEM_TYPE_LIQUID_MISC ? drunk : eaten;
    // The six lists grow together, one entry each per call, so an index means the same meal in all
    // of them. Appending keeps them oldest first.
    group.item_types.push_back(item_type);
    group.item_subtypes.push_back(item_subtype);
    group.mat_types.push_back(mat_type);
    group.mat_indices.push_back(mat_index);
    group.years.push_back(year);
    group.ticks.push_back(tick);
}

void consumption_memoryst::write_file(compressed_filest &f) const
{
    // The eaten group comes first and the drunk group second; the reader walks the two in the same
    // order.
    for (const unit_consumption_groupst *g : {&eaten, &drunk}) {
        f.write_short_vector(g->item_types);
        f.write_short_vector(g->item_subtypes);
        f.write_short_vector(g->mat_types);
        f.write_int_vector(g->mat_indices);
        f.write_int_vector(g->years);
        f.write_int_vector(g->ticks);
    }
}

bool consumption_memoryst::read_file(compressed_filest &f)
{
    for (unit_consumption_groupst *g : {&eaten, &drunk})
        if (!f.read_short_vector(g->item_types) || !f.read_short_vector(g->item_subtypes) ||
            !f.read_short_vector(g->mat_types) || !f.read_int_vector(g->mat_indices) || !f.read_int_vector(g->years) ||
            !f.read_int_vector(g->ticks))
            return false;
    return true;
}

// ---- step list and four lists ----

void unit_step_listst::write_file(compressed_filest &f) const
{
    f.write_int32(int32_t(entries.size()));
    for (const unit_step_entryst &entry : entries) write_int32_array(f, entry.words, 9);
    write_int32_array(f, words, 7);
}

bool unit_step_listst::read_file(compressed_filest &f)
{
    int32_t count = 0;
    if (!f.read_record_count(count, "Unit step")) return false;
    // Emptied only once the count has been accepted, so a refused count leaves the old steps
    // standing. A file that ends later leaves the steps read so far, the last of them possibly
    // incomplete.
    entries.clear();
    for (int32_t i = 0; i < count; ++i) {
        entries.emplace_back();
        if (!read_int32_array(f, entries.back().words, 9)) return false;
    }
    return read_int32_array(f, words, 7);
}

void unit_quad_listsst::write_file(compressed_filest &f) const
{
    for (const std::vector<int32_t> &list : lists) f.write_int_vector(list);
}

bool unit_quad_listsst::read_file(compressed_filest &f)
{
    for (std::vector<int32_t> &list : lists)
        if (!f.read_int_vector(list)) return false;
    return true;
}

// ---- departure and exit records ----

void unit_departurest::write_file(compressed_filest &f) const
{
    f.write_int32(id);
    f.write_int32(kind);
    write_int32_array(f, kind_words, 14);
    // The position in this array is the stored order; read_file takes the values apart by the same
    // indices.
    const int32_t values[] = {destination_site_id, second_id, year, season_count, other_ids[0], other_ids[1], own_id};
    write_int32_array(f, values, 7);
}

bool unit_departurest::read_file(compressed_filest &f)
{
    // The results of these two reads are not looked at here; the test of f.failed() at the end
    // answers for them.
    f.read_int32(id);
    f.read_int32(kind);
    if (!read_int32_array(f, kind_words, 14)) return false;
    // Read into a local array first, so the seven fields below change only when all seven values
    // arrived. The id, kind and kind words are already replaced by then.
    int32_t values[7] = {};
    if (!read_int32_array(f, values, 7)) return false;
    destination_site_id = values[0];
    second_id = values[1];
    year = values[2];
    season_count = values[3];
    other_ids[0] = values[4];
    other_ids[1] = values[5];
    own_id = values[6];
    return !f.failed();
}

void unit_exit_recordst::write_file(compressed_filest &f) const
{
    // The flag word travels as a signed number to fit the array, and the reader casts it back to
    // the same bits.
    const int32_t values[] = {int32_t(flags), target_ids[0], target_ids[1], year, tick};
    write_int32_array(f, values, 5);
}

bool unit_exit_recordst::read_file(compressed_filest &f)
{
    // No field is set until all five values are in, so a failed read leaves this record as it was.
    int32_t values[5] = {};
    if (!read_int32_array(f, values, 5)) return false;
    flags = uint32_t(values[0]);
    target_ids[0] = values[1];
    target_ids[1] = values[2];
    year = values[3];
    tick = values[4];
    return true;
}
