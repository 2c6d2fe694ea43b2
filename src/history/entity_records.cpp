/*
 * Saves and loads an entity's smaller records as a bare run of fields in fixed order. The records'
 * own code writes no field names or tags, so each read_file must take the same fields, in the same
 * order and widths, as its write_file puts out; a change to one side needs the same change to the
 * other. Larger records nest smaller ones: a block set holds blocks, a block holds entries, and an
 * entry holds rows. Most readers don't test each field but ask the file once at the end whether
 * anything failed, so after a false return a record may be half filled.
 */
#include "history/entity_records.h"

#include <algorithm>
#include <string>

#include "core/compressed_file.h"
#include "history/entity.h"
#include "history/record_lists.h"
#include "history/world_site.h"

// ---- links and seats kept by the entity's own headers ----

void entity_entity_linkst::write_file(compressed_filest &file) const
{
    // The type takes 16 bits in the file, so only values from -32768 to 32767 come back unchanged.
    file.write_int16(int16_t(type));
    file.write_int32(target);
    file.write_int16(strength);
}

bool entity_entity_linkst::read_file(compressed_filest &file)
{
    // The type is read through a 16-bit local to match the width written, then assigned to the
    // member.
    int16_t kind = -1;
    file.read_int16(kind);
    type = kind;
    file.read_int32(target);
    file.read_int16(strength);
    return !file.failed();
}

void entity_site_linkst::write_file(compressed_filest &file) const
{
    // The eight leading values, the pair count, the pairs and the seven closing values follow one
    // another. With two pairs that makes 8 + 1 + 4 + 7 = 20 integers.
    for (int32_t v : {site_id, entity_id, first_value, second_value, third_value, fourth_value, flags, value_e})
        file.write_int32(v);
    file.write_int32((int32_t)pairs.size());
    for (const auto &p : pairs) write_int_pair(file, p);
    for (int32_t v : {x, y, strength, value_f, value_g, value_h, value_i}) file.write_int32(v);
}

bool entity_site_linkst::read_file(compressed_filest &file)
{
    for (int32_t *v : {&site_id, &entity_id, &first_value, &second_value, &third_value, &fourth_value, &flags, &value_e})
        file.read_int32(*v);
    // This member is not in the file, so it is reset here; otherwise a reused object would keep
    // its value from before the load.
    unsaved_value = -1;
    int32_t count = 0;
    // The old pairs are cleared only once the count has been accepted, so a refused count leaves
    // them in place.
    if (!file.read_record_count(count, "site link pair")) return false;
    pairs.clear();
    // Testing failed() on each pass stops the loop as soon as the data gives out, rather than
    // appending pairs up to the full count.
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        pairs.emplace_back(-1, 0);
        read_int_pair(file, pairs.back());
    }
    for (int32_t *v : {&x, &y, &strength, &value_f, &value_g, &value_h, &value_i}) file.read_int32(*v);
    return !file.failed();
}

// Tests the second half of each pair as a bit mask and returns the first pair with the hideout
// bit, or null if none has it. The pointer leads into the pairs vector, so it must not be kept
// across a change to that vector or another read_file.
const std::pair<int32_t, int32_t> *entity_site_linkst::find_flagged_building() const
{
    for (const std::pair<int32_t, int32_t> &entry : pairs)
        if (entry.second & ENTITY_SITE_LINK_BUILDING_HIDEOUT) return &entry;
    return nullptr;
}

void entity_position_assignmentst::write_file(compressed_filest &file) const
{
    for (int32_t v : {id, histfig, value2, position_id}) file.write_int32(v);
    // The flag bytes go out without a length. The reader relies on its own byte_count being the
    // same, or all later fields would shift.
    file.write_byte_array(flags.bytes, flags.byte_count);
    for (int32_t v : values) file.write_int32(v);
    file.write_int32(value8);
}

bool entity_position_assignmentst::read_file(compressed_filest &file, int32_t file_version)
{
    for (int32_t *v : {&id, &histfig, &value2, &position_id}) file.read_int32(*v);
    file.read_byte_array(flags.bytes, flags.byte_count);
    for (int32_t &v : values) file.read_int32(v);
    // Saves older than ASSIGNMENT_VALUE8_VERSION lack this field. It gets -1 and nothing is read,
    // which keeps the following record aligned. The writer always includes it.
    value8 = -1;
    if (file_version >= ASSIGNMENT_VALUE8_VERSION) file.read_int32(value8);
    // The hint is not saved, so one left from before the load is dropped.
    position_index_hint = -1;
    return !file.failed();
}

// ---- uniforms ----

void uniform_templatest::write_file(compressed_filest &file) const
{
    file.write_int32(id);
    file.write_int16(value);
    // No group count is stored, so UNIFORM_ITEM_GROUPS is part of the save layout: changing it
    // would misalign existing saves.
    for (int32_t g = 0; g < UNIFORM_ITEM_GROUPS; ++g) {
        file.write_short_vector(first_lists[g]);
        file.write_short_vector(second_lists[g]);
        file.write_int32((int32_t)choices[g].size());
        // Each choice is dereferenced untested, so the list must hold no null pointers.
        for (const auto &c : choices[g]) {
            file.write_byte(uint8_t(c->use_style ? 1 : 0));
            // A level of -1 goes out as byte 255 and becomes -1 again in the signed 8-bit member.
            file.write_byte(uint8_t(c->armor_level));
            file.write_int16(c->color);
            file.write_int32(c->art_image_id);
            file.write_int16(c->art_image_subid);
            file.write_int16(c->image_thread_color);
            file.write_int16(c->image_material_kind);
            file.write_int16(c->maker_race);
            file.write_int16(c->mat_type);
            file.write_int32(c->mat_index);
            file.write_int16(c->material_kind);
            // The choice flags come last in the file although the struct declares them before the
            // material fields; the reader keeps to the file's order.
            file.write_int32(c->choice_flags);
        }
    }
    file.write_string(name);
    file.write_int32(final_value);
}

bool uniform_templatest::read_file(compressed_filest &file)
{
    file.read_int32(id);
    file.read_int16(value);
    for (int32_t g = 0; g < UNIFORM_ITEM_GROUPS; ++g) {
        file.read_short_vector(first_lists[g]);
        file.read_short_vector(second_lists[g]);
        // The lambda fills one choice at a time, in the order written above. If the list fails,
        // the uniform's remaining groups, name and final value are not read.
        if (!read_owned_list(file, choices[g], "uniform item choice", [&](outfit_item_specst &c) {
                uint8_t use_style = 1;
                file.read_byte(use_style);
                // Any non-zero byte counts as true.
                c.use_style = use_style != 0;
                file.read_byte(c.armor_level);
                file.read_int16(c.color);
                file.read_int32(c.art_image_id);
                file.read_int16(c.art_image_subid);
                file.read_int16(c.image_thread_color);
                file.read_int16(c.image_material_kind);
                file.read_int16(c.maker_race);
                file.read_int16(c.mat_type);
                file.read_int32(c.mat_index);
                file.read_int16(c.material_kind);
                file.read_int32(c.choice_flags);
            }))
            return false;
    }
    file.read_string(name);
    file.read_int32(final_value);
    return !file.failed();
}

// ---- plain culture records ----

void entity_food_recipest::write_file(compressed_filest &file) const
{
    file.write_int16(food_subtype);
    // The four lists follow in array order with no count of lists before them.
    for (const auto &list : lists) file.write_short_vector(list);
}

bool entity_food_recipest::read_file(compressed_filest &file)
{
    file.read_int16(food_subtype);
    for (auto &list : lists) file.read_short_vector(list);
    return !file.failed();
}

void entity_short_lists_recordst::write_file(compressed_filest &file) const
{
    file.write_short_vector(list1);
    file.write_short_vector(list2);
    file.write_int32(value1);
    file.write_int32(value2);
    // Unlike the first two lists, this one holds 32-bit numbers and needs the matching vector call
    // on both sides.
    file.write_int_vector(list3);
    file.write_int16(small1);
    file.write_int16(small2);
}

bool entity_short_lists_recordst::read_file(compressed_filest &file)
{
    file.read_short_vector(list1);
    file.read_short_vector(list2);
    file.read_int32(value1);
    file.read_int32(value2);
    file.read_int_vector(list3);
    file.read_int16(small1);
    file.read_int16(small2);
    return !file.failed();
}

void entity_diplomacy_statest::write_file(compressed_filest &file) const
{
    file.write_int32(other_entity_id);
    file.write_int16(state);
    file.write_int32(war);
    file.write_int_vector(events);
    file.write_int_vector(collections);
    file.write_int32(flags);
    file.write_int32(flags2);
}

bool entity_diplomacy_statest::read_file(compressed_filest &file)
{
    file.read_int32(other_entity_id);
    file.read_int16(state);
    file.read_int32(war);
    file.read_int_vector(events);
    file.read_int_vector(collections);
    file.read_int32(flags);
    file.read_int32(flags2);
    return !file.failed();
}

void entity_named_recordst::write_file(compressed_filest &file) const
{
    file.write_string(name);
    file.write_short_vector(list1);
    file.write_int_vector(list2);
    for (int32_t v : {x, y, value}) file.write_int32(v);
}

bool entity_named_recordst::read_file(compressed_filest &file)
{
    file.read_string(name);
    file.read_short_vector(list1);
    file.read_int_vector(list2);
    for (int32_t *v : {&x, &y, &value}) file.read_int32(*v);
    return !file.failed();
}

// ---- honours ----

void entity_honorst::write_file(compressed_filest &file) const
{
    file.write_int32(id);
    file.write_int32(flags);
    file.write_string(name);
    file.write_int32(gives_precedence);
    // The skill is 16 bits wide between 32-bit fields, so it stays outside the loop that follows.
    file.write_int16(required_skill);
    for (int32_t v : {required_skill_kinds, required_skill_ip_total, required_kills, required_battles, required_years})
        file.write_int32(v);
    for (const auto *list : {&id_list, &exempt_epid, &exempt_former_epid}) file.write_int_vector(*list);
}

bool entity_honorst::read_file(compressed_filest &file)
{
    file.read_int32(id);
    file.read_int32(flags);
    file.read_string(name);
    file.read_int32(gives_precedence);
    file.read_int16(required_skill);
    for (int32_t *v :
         {&required_skill_kinds, &required_skill_ip_total, &required_kills, &required_battles, &required_years})
        file.read_int32(*v);
    for (auto *list : {&id_list, &exempt_epid, &exempt_former_epid}) file.read_int_vector(*list);
    return !file.failed();
}

// ---- named blocks and id tables ----

void entity_named_block_entryst::write_file(compressed_filest &file) const
{
    // Six values, a row count, five values per row and two tail values: an entry with two rows
    // takes 6 + 1 + 10 + 2 = 19 integers.
    for (int32_t v : values) file.write_int32(v);
    file.write_int32((int32_t)rows.size());
    for (const rowst &r : rows)
        for (int32_t v : r.values) file.write_int32(v);
    for (int32_t v : tail) file.write_int32(v);
}

bool entity_named_block_entryst::read_file(compressed_filest &file)
{
    for (int32_t &v : values) file.read_int32(v);
    int32_t count = 0;
    if (!file.read_record_count(count, "named block row")) return false;
    rows.clear();
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        // The row is appended with its defaults and then filled in place.
        rows.emplace_back();
        for (int32_t &v : rows.back().values) file.read_int32(v);
    }
    for (int32_t &v : tail) file.read_int32(v);
    return !file.failed();
}

void entity_named_blockst::write_file(compressed_filest &file) const
{
    for (int32_t v : values1) file.write_int32(v);
    name.write_file(file);
    for (int32_t v : values2) file.write_int32(v);
    write_owned_records(file, entries);
}

bool entity_named_blockst::read_file(compressed_filest &file)
{
    for (int32_t &v : values1) file.read_int32(v);
    name.read_file(file);
    for (int32_t &v : values2) file.read_int32(v);
    return read_owned_records(file, entries, "named block entry");
}

void entity_named_block_setst::write_file(compressed_filest &file) const
{
    write_owned_records(file, blocks);
    file.write_int32(value);
    // The count is clamped to the ids array before use: -3 writes 0 and 14 writes 10. This keeps
    // the loop inside the array and the stored count within the range the reader accepts.
    const int32_t n = id_count < 0 ? 0 : id_count > NAMED_BLOCK_SET_IDS ? NAMED_BLOCK_SET_IDS : id_count;
    file.write_int32(n);
    for (int32_t i = 0; i < n; ++i) file.write_int32(ids[i]);
}

bool entity_named_block_setst::read_file(compressed_filest &file)
{
    if (!read_owned_records(file, blocks, "named block")) return false;
    file.read_int32(value);
    int32_t n = 0;
    file.read_int32(n);
    // The range is checked before the count is stored or used as a loop bound, since a larger one
    // would write past the end of ids.
    if (n < 0 || n > NAMED_BLOCK_SET_IDS)
        return file.fail_damaged("named block set id count " + std::to_string(n) + " out of range");
    // Only the first n ids are filled; later slots keep what they held, so users must go by
    // id_count.
    id_count = n;
    for (int32_t i = 0; i < n; ++i) file.read_int32(ids[i]);
    return !file.failed();
}

void entity_id_tablest::write_file(compressed_filest &file) const
{
    for (int32_t v : values) file.write_int32(v);
    // Two values and six lists have fixed places, so neither number is stored.
    for (const auto &list : lists) file.write_int_vector(list);
}

bool entity_id_tablest::read_file(compressed_filest &file)
{
    for (int32_t &v : values) file.read_int32(v);
    for (auto &list : lists) file.read_int_vector(list);
    return !file.failed();
}

void entity_id_table_setst::write_file(compressed_filest &file) const
{
    file.write_int32(value);
    write_owned_records(file, tables);
    file.write_int_vector(list1);
    file.write_int_vector(list2);
}

bool entity_id_table_setst::read_file(compressed_filest &file)
{
    file.read_int32(value);
    // The two id lists come after the tables, so a failed table read returns before touching them.
    if (!read_owned_records(file, tables, "id table")) return false;
    file.read_int_vector(list1);
    file.read_int_vector(list2);
    return !file.failed();
}

void write_int_pair(compressed_filest &file, const std::pair<int32_t, int32_t> &pair)
{
    file.write_int32(pair.first);
    file.write_int32(pair.second);
}

// Returns nothing, so the caller must ask file.failed() itself, as the site link reader does in
// its loop.
void read_int_pair(compressed_filest &file, std::pair<int32_t, int32_t> &pair)
{
    file.read_int32(pair.first);
    file.read_int32(pair.second);
}
