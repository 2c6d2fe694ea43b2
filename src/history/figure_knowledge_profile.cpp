/*
 * Saves and loads a figure's two profiles as a plain run of fields, so each reader must take them
 * in exactly the order and widths its writer used. Pointers cannot be stored: an interaction
 * definition becomes its position in the world's list and an effect becomes its number, and both
 * are looked up again on reading, which needs the definitions loaded first. Optional records
 * follow a presence mark. Readers stop with false at the first failed read and leave what they had
 * filled so far.
 */
#include "history/figure_knowledge_profile.h"

#include <string>

#include "core/compressed_file.h"
#include "core/int32_array_io.h"
#include "core/errorlog.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction_raw.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// From this version on, two more values follow the position and effect number of each active
// interaction. Reading them from an older file would shift all the fields after them.
constexpr int32_t ACTIVE_INTERACTION_VALUES_VERSION = 3003;

// Finds the definition by pointer, walking the whole list for each call. Null and unlisted
// definitions give -1, which definition_at drops on reading.
int32_t definition_position(const interactionst *definition)
{
    if (!definition) return -1;
    const auto &list = world.raws.interactions.definitions;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == definition) return int32_t(i);
    return -1;
}

// The definition at a stored position; null, with a line, for one the loaded
// definitions do not hold.
interactionst *definition_at(int32_t position)
{
    const auto &list = world.raws.interactions.definitions;
    // The sign is tested first, because a negative position turned into size_t would become a huge
    // number.
    if (position >= 0 && size_t(position) < list.size()) return list[size_t(position)];
    errorlog_write_string("Interaction definition " + std::to_string(position) +
                          " of a figure's profile is not loaded: dropped");
    return nullptr;
}

// A definition with no position is still written, as -1, so the count agrees with the numbers that
// follow it.
void write_definitions(compressed_filest &file, const std::vector<interactionst *> &list)
{
    file.write_int32(int32_t(list.size()));
    for (const interactionst *definition : list) file.write_int32(definition_position(definition));
}

bool read_definitions(compressed_filest &file, std::vector<interactionst *> &list)
{
    list.clear();
    int32_t count = 0;
    if (!file.read_record_count(count, "Profile interaction")) return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t position = -1;
        if (!file.read_int32(position)) return false;
        // The position has been read by now, so dropping an unknown definition does not disturb
        // the fields after it. The list can end up shorter than the stored count.
        if (interactionst *definition = definition_at(position)) list.push_back(definition);
    }
    return true;
}

// The effect of that number in the definition's effects, which are in number
// order: the window is halved while more than 64 remain, then scanned.
interaction_effectst *effect_by_number(const interactionst &definition, int32_t number)
{
    const auto &effects = definition.effects;
    // The window starts at low and is n long; while the effects are in number order, a wanted
    // effect stays inside it.
    size_t low = 0, n = effects.size();
    while (n > 64) {
        const size_t half = n / 2;
        // Moves up when the middle effect is not past the number. With 100 effects and the middle
        // at place 50, the window becomes places 50 to 99 or 0 to 49, and is then scanned.
        // Unordered effects could be missed once there are more than 64.
        if (effects[low + half]->effect_number <= number) low += half;
        n -= half;
    }
    for (size_t i = low; i < low + n; ++i)
        if (effects[i]->effect_number == number) return effects[i];
    // Also the usual end for -1, which the writer stores when no effect is in use.
    return nullptr;
}

}  // namespace

// Fourteen 32-bit words, then three 16-bit coordinates; the reader has to match both the count and
// the widths.
void located_fact_entry_write(compressed_filest &file, const located_fact_entryst &entry)
{
    write_int32_array(file, entry.words, 14);
    file.write_int16(entry.x);
    file.write_int16(entry.y);
    file.write_int16(entry.z);
}

bool located_fact_entry_read(compressed_filest &file, located_fact_entryst &entry)
{
    // The chain stops at the first failed read, so on false the entry may be partly filled.
    return read_int32_array(file, entry.words, 14) && file.read_int16(entry.x) && file.read_int16(entry.y) &&
           file.read_int16(entry.z);
}

void int_list_pair_write(compressed_filest &file, const int_list_pairst &pair)
{
    file.write_int_vector(pair.first);
    file.write_int_vector(pair.second);
}

bool int_list_pair_read(compressed_filest &file, int_list_pairst &pair)
{
    return file.read_int_vector(pair.first) && file.read_int_vector(pair.second);
}

void twenty_one_int_record_write(compressed_filest &file, const twenty_one_int_recordst &record)
{
    // The count 21 is given here, in the reader and in the struct; the three have to change
    // together.
    write_int32_array(file, record.words, 21);
}

bool twenty_one_int_record_read(compressed_filest &file, twenty_one_int_recordst &record)
{
    return read_int32_array(file, record.words, 21);
}

void interaction_lists_record_write(compressed_filest &file, const interaction_lists_recordst &record)
{
    // The number of lists is not stored, so changing the size of that array changes the layout of
    // the file.
    for (const std::vector<int32_t> &list : record.lists) file.write_int_vector(list);
    file.write_int32(record.value);
}

bool interaction_lists_record_read(compressed_filest &file, interaction_lists_recordst &record)
{
    for (std::vector<int32_t> &list : record.lists)
        if (!file.read_int_vector(list)) return false;
    return file.read_int32(record.value);
}

// Assigning a fresh object puts each member back to its initial value, so value returns to -1 and
// a member added later is covered without a change here.
void history_figure_knowledge_profilest::clear()
{
    *this = history_figure_knowledge_profilest();
}

// Has no version to choose by and writes the stances in every case, so what it writes has to be
// read with a version of at least FIGURE_STANCES_VERSION. A new field needs its own version test
// in read_file.
void history_figure_knowledge_profilest::write_file(compressed_filest &file) const
{
    write_definitions(file, interaction);
    file.write_int32(value);
    file.write_int_vector(lists_a);
    file.write_int_vector(lists_b);
    file.write_int32(int32_t(located_facts.size()));
    for (const located_fact_entryst &entry : located_facts) located_fact_entry_write(file, entry);
    file.write_int32(int32_t(dated_references.size()));
    for (const dated_referencest &ref : dated_references) dated_ref_write(ref, file);
    file.write_int_vector(lists_c);
    file.write_int_vector(lists_d);
    int_list_pair_write(file, list_pair);
    file.write_int32(int32_t(creature_knowledge.size()));
    for (const creature_knowledge_entryst &entry : creature_knowledge) {
        file.write_int32(entry.creature);
        file.write_uint32(entry.flags);
        for (const std::vector<int32_t> &list : entry.lists) file.write_int_vector(list);
        file.write_int32(entry.value);
    }
    file.write_int_vector(lists_e);
    file.write_int_vector(lists_f);
    file.write_int_vector(lists_g);
    // The mark is written for a null record too, as the reader looks for it before deciding
    // whether a record follows.
    file.write_presence(twenty_one.get());
    if (twenty_one) twenty_one_int_record_write(file, *twenty_one);
    file.write_presence(belief_system_ids.get());
    if (belief_system_ids) file.write_int_vector(*belief_system_ids);
    file.write_presence(entries.get());
    if (entries) {
        file.write_int32(int32_t(entries->size()));
        for (const fourteen_int_entryst &entry : *entries) write_int32_array(file, entry.words, 14);
    }
    file.write_int_vector(lists_h);
    // Two parallel lists, one stance for each entity id. Neither order nor length is checked here,
    // but read_file refuses lists that break either rule.
    file.write_int_vector(entity_stance_ids);
    file.write_short_vector(entity_stances);
}

// Clears first, so nothing from an earlier load remains. A false return can leave the profile half
// filled.
bool history_figure_knowledge_profilest::read_file(compressed_filest &file, int32_t version)
{
    clear();
    int32_t count = 0;
    if (!read_definitions(file, interaction) || !file.read_int32(value) || !file.read_int_vector(lists_a) ||
        !file.read_int_vector(lists_b) || !file.read_record_count(count, "Located fact"))
        return false;
    // Each entry is added and then read in place, so the list grows only as entries are read
    // instead of being sized from the count.
    for (int32_t i = 0; i < count; ++i) {
        located_facts.emplace_back();
        if (!located_fact_entry_read(file, located_facts.back())) return false;
    }
    if (!file.read_record_count(count, "Profile dated reference")) return false;
    for (int32_t i = 0; i < count; ++i) {
        dated_references.emplace_back();
        if (!dated_ref_read(dated_references.back(), file)) return false;
    }
    if (!file.read_int_vector(lists_c) || !file.read_int_vector(lists_d) || !int_list_pair_read(file, list_pair) ||
        !file.read_record_count(count, "Creature knowledge"))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        creature_knowledge.emplace_back();
        // This reference lasts only for the current pass, as the next emplace_back may move the
        // entries.
        creature_knowledge_entryst &entry = creature_knowledge.back();
        if (!file.read_int32(entry.creature) || !file.read_int32(entry.flags)) return false;
        for (std::vector<int32_t> &list : entry.lists)
            if (!file.read_int_vector(list)) return false;
        if (!file.read_int32(entry.value)) return false;
    }
    if (!file.read_int_vector(lists_e) || !file.read_int_vector(lists_f) || !file.read_int_vector(lists_g))
        return false;
    // An absent record needs no reset, since clear has already left the pointer null.
    if (file.read_presence()) {
        twenty_one = std::make_unique<twenty_one_int_recordst>();
        if (!twenty_one_int_record_read(file, *twenty_one)) return false;
    }
    if (file.read_presence()) {
        belief_system_ids = std::make_unique<std::vector<int32_t>>();
        if (!file.read_int_vector(*belief_system_ids)) return false;
    }
    if (file.read_presence()) {
        entries = std::make_unique<std::vector<fourteen_int_entryst>>();
        if (!file.read_record_count(count, "Profile entry")) return false;
        for (int32_t i = 0; i < count; ++i) {
            entries->emplace_back();
            if (!read_int32_array(file, entries->back().words, 14)) return false;
        }
    }
    // read_presence returns only whether a record follows, so the state of the file is asked here,
    // after the last of the three marks.
    if (file.failed() || !file.read_int_vector(lists_h)) return false;
    // Older files end at this point, and the stance lists stay empty from clear.
    if (version < FIGURE_STANCES_VERSION) return true;
    if (!file.read_int_vector(entity_stance_ids) || !file.read_short_vector(entity_stances)) return false;
    if (entity_stance_ids.size() != entity_stances.size())
        return file.fail_damaged("figure stance lists of " + std::to_string(entity_stance_ids.size()) + " and " +
                                 std::to_string(entity_stances.size()) + " entries");
    // Each id must be greater than the one before, so repeats are refused as well: 4, 9, 9 fails
    // at the third. Empty and single lists pass without a comparison.
    for (size_t i = 1; i < entity_stance_ids.size(); ++i)
        if (entity_stance_ids[i - 1] >= entity_stance_ids[i])
            return file.fail_damaged("figure stance ids out of order");
    return true;
}

void history_figure_interaction_profilest::write_file(compressed_filest &file) const
{
    file.write_int32(int32_t(active_interactions.size()));
    for (const active_interactionst &active : active_interactions) {
        file.write_int32(definition_position(active.definition));
        // The effect is stored by its number within the definition, with -1 for none, because its
        // address means nothing in a later run.
        file.write_int32(active.in_use ? active.in_use->effect_number : -1);
        file.write_int32(active.value_a);
        file.write_int32(active.value_b);
    }
    write_definitions(file, usable_interactions);
    write_int32_array(file, words_a, 4);
    file.write_bool(uwss_use_display_name);
    file.write_string(uwss_display_name_sing);
    file.write_string(uwss_display_name_plur);
    file.write_string(uwss_display_name_adj);
    file.write_int32(birth_race);
    file.write_int16(birth_caste);
    for (const std::vector<int32_t> &list : lists) file.write_int_vector(list);
    write_int32_array(file, words_b, 4);
    file.write_string(text);
    file.write_int32(value);
    file.write_presence(lists_record.get());
    if (lists_record) interaction_lists_record_write(file, *lists_record);
    file.write_presence(list_pair.get());
    if (list_pair) int_list_pair_write(file, *list_pair);
}

// Unlike the knowledge profile there is no clear at the start; each list, field and optional
// record is emptied or overwritten as its turn comes. A field added here must do the same, or a
// second load into the same object would keep old data.
bool history_figure_interaction_profilest::read_file(compressed_filest &file, int32_t version)
{
    int32_t count = 0;
    if (!file.read_record_count(count, "Active interaction")) return false;
    active_interactions.clear();
    for (int32_t i = 0; i < count; ++i) {
        int32_t position = -1, effect = -1;
        active_interactionst active;
        if (!file.read_int32(position) || !file.read_int32(effect)) return false;
        // For older files both values keep the -1 they were created with.
        if (version >= ACTIVE_INTERACTION_VALUES_VERSION &&
            (!file.read_int32(active.value_a) || !file.read_int32(active.value_b)))
            return false;
        active.definition = definition_at(position);
        // Skipped only after all the fields of this entry have been read, so the next one starts
        // at the right place. An entry whose definition is known but whose effect is not stays,
        // with in_use null.
        if (!active.definition) continue;
        active.in_use = effect_by_number(*active.definition, effect);
        active_interactions.push_back(active);
    }
    if (!read_definitions(file, usable_interactions) || !read_int32_array(file, words_a, 4) ||
        !file.read_bool(uwss_use_display_name) || !file.read_string(uwss_display_name_sing) ||
        !file.read_string(uwss_display_name_plur) || !file.read_string(uwss_display_name_adj) ||
        !file.read_int32(birth_race) || !file.read_int16(birth_caste))
        return false;
    for (std::vector<int32_t> &list : lists)
        if (!file.read_int_vector(list)) return false;
    if (!read_int32_array(file, words_b, 4) || !file.read_string(text) || !file.read_int32(value)) return false;
    // Drops a record left from an earlier load, which would otherwise remain when the file marks
    // none.
    lists_record.reset();
    if (file.read_presence()) {
        lists_record = std::make_unique<interaction_lists_recordst>();
        if (!interaction_lists_record_read(file, *lists_record)) return false;
    }
    list_pair.reset();
    if (file.read_presence()) {
        list_pair = std::make_unique<int_list_pairst>();
        if (!int_list_pair_read(file, *list_pair)) return false;
    }
    // The last thing read may be a presence mark, which has no error result of its own, so the
    // file's state decides the answer.
    return !file.failed();
}
