// The save record of a historical entity and of its offices. The record has
// no length and no tag: the writer and the reader walk the same sequence, the
// culture lists through one visitor so that the two cannot drift apart.
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/dated_reference.h"
#include "core/id_vector.h"
#include "defs/entity_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/entity_intelligence.h"
#include "history/entity_site_memory.h"
#include "history/record_lists.h"
#include "history/world_site.h"
#include "keepstead/activity_statistics.h"
#include "objects/item.h"
#include "world/world.h"

namespace {

// Entities of files before this version kept no intelligence record.
constexpr int32_t ENTITY_INTELLIGENCE_VERSION = 3564;

// A site memory's danger grid covers one local map: at most 16 x 16 embark
// tiles of three blocks each, over at most 1024 levels.
constexpr int64_t SITE_MEMORY_MAX_CELLS = int64_t(48) * 48 * 1024;
// The theft count closes the record from this version on.
constexpr int32_t ENTITY_THEFT_COUNT_VERSION = 3564;

// The writing half of the list visitors. Its method names must match those of list_readerst,
// because the templates below call either one by name. It takes the lists as const, which lets the
// same walk run over the const entity of write_file.
struct list_writerst {
    compressed_filest &file;
    void shorts(const std::vector<int16_t> &list) { file.write_short_vector(list); }
    void ints(const std::vector<int32_t> &list) { file.write_int_vector(list); }
};

// The reading half. A failed read is not reported from here: the stream remembers it, and
// historical_entityst::read_file asks once after both walks.
struct list_readerst {
    compressed_filest &file;
    void shorts(std::vector<int16_t> &list) { file.read_short_vector(list); }
    void ints(std::vector<int32_t> &list) { file.read_int_vector(list); }
};

// L is deduced as const when writing and as mutable when reading, so one body serves both. The
// 16-bit types stand before the 32-bit indices on disk.
template <class L, class V> void visit_material(L &list, V &v)
{
    v.shorts(list.mat_type);
    v.ints(list.mat_index);
}

// The organic list at `i`; the drinks are the entity's own drink members.
template <class E, class V> void visit_organic(E &e, int i, V &v)
{
    // This index does not touch resources.organic_materials, so anything placed in that array at
    // this index is not saved.
    if (i == ENTITY_DRINK_MATERIAL_LIST) {
        v.shorts(e.drink_mat_types);
        v.ints(e.drink_mat_indices);
    } else {
        visit_material(e.resources.organic_materials[i], v);
    }
}

template <class E, class V> void visit_equipment(E &e, int i, V &v) { visit_material(e.resources.equipment_materials[i], v); }

// The culture lists of the record, in the order they stand on disk (the
// groups are not stored in the order they are declared).
template <class E, class V> void visit_culture_lists(E &e, V &v)
{
    auto &r = e.resources;
    // Groups 8 to 12 stand here and 0 to 7 at the end of visit_subtype_lists, so the thirteen
    // groups are visited once each between the two walks. Moving a group from one walk to the
    // other changes the layout on disk.
    for (int i = 8; i <= 12; ++i) visit_equipment(e, i, v);
    // The organic lists from 9 up come first; 0 to 8 close this walk. A list added at the end of
    // the range therefore lands in the middle of the record, and files saved earlier would be read
    // out of step from there.
    for (int i = 9; i < ENTITY_ORGANIC_MATERIAL_LISTS; ++i) visit_organic(e, i, v);
    v.ints(r.fish_castes.race);
    v.shorts(r.fish_castes.caste);
    v.ints(r.egg_layer_castes.race);
    v.shorts(r.egg_layer_castes.caste);
    visit_material(r.edible_plant_materials, v);
    v.ints(r.tree_fruits.race);
    v.shorts(r.tree_fruits.caste);
    v.ints(r.shrub_fruits.race);
    v.shorts(r.shrub_fruits.caste);
    visit_material(r.seed_materials, v);
    v.shorts(r.misc_item_types);
    v.shorts(r.misc_item_subtypes);
    v.shorts(r.misc_mat_types);
    v.ints(r.misc_mat_indices);
    // No count goes before the animal groups, so writer and reader must agree on how many there
    // are.
    for (auto &animals : r.animals) {
        v.ints(animals.race);
        v.shorts(animals.caste);
    }
    // The tool kinds with the list held beside them.
    v.shorts(e.tool_types);
    v.ints(r.shared_ids);
    v.ints(r.metals);
    v.ints(r.stones);
    v.ints(r.gems);
    // List 7 stands before list 6 on disk. Putting the numbers in order would swap the contents of
    // the two on loading older files, and no read would fail, as both have the same form.
    for (int i : {0, 1, 2, 3, 4, 5, 7, 6, 8}) visit_organic(e, i, v);
}

// The second walk, run after the material references that follow visit_culture_lists. The tool
// kinds are absent from it because the first walk has already taken them. The order of the
// pointers is the order on disk, and as the lists are all of one type, a swapped pair would load
// into the wrong members without an error.
template <class E, class V> void visit_subtype_lists(E &e, V &v)
{
    for (auto *list : {&e.digger_types, &e.weapon_types, &e.training_weapon_types, &e.armor_types, &e.ammo_types,
                       &e.helm_types, &e.gloves_types, &e.shoes_types, &e.pants_types, &e.shield_types,
                       &e.trapcomp_types, &e.toy_types, &e.instrument_types, &e.siege_ammo_types})
        v.shorts(*list);
    for (int i = 0; i < 8; ++i) visit_equipment(e, i, v);
}

// Writes the count and then the records with no presence mark between them. A null entry has no
// form on disk here and is dereferenced by the loop, so the list must hold none.
template <class T> void write_owned(compressed_filest &file, const std::vector<T *> &list)
{
    file.write_int32(int32_t(list.size()));
    for (const T *record : list) record->write_file(file);
}

// Reads a counted list of records that read themselves, each made fresh.
template <class T, class Read>
bool read_owned(compressed_filest &file, std::vector<T *> &list, const char *what, Read read_one)
{
    // Reading replaces the list: the old records are freed before the count is known, so a bad
    // count leaves the list empty.
    clear_owned_pointer_list(list);
    int32_t count = 0;
    if (!file.read_record_count(count, what)) return false;
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        // The record enters the list before it is read, so that a half-read one already has an
        // owner when the stream fails. What read_one returns is ignored; the loop and the result
        // go by the state of the stream.
        list.push_back(new T());
        read_one(*list.back());
    }
    return !file.failed();
}

void write_byte_list(compressed_filest &file, const std::vector<uint8_t> &bytes)
{
    file.write_byte_array(bytes.data(), int32_t(bytes.size()));
}

// Takes back what write_byte_list wrote, one byte at a time, so a damaged count ends at the first
// missing byte instead of allocating for the whole number. On such an end the bytes read so far
// stay in the list.
bool read_byte_list(compressed_filest &file, std::vector<uint8_t> &bytes)
{
    int32_t count = 0;
    if (!file.read_record_count(count, "entity byte list")) return false;
    bytes.clear();
    for (int32_t i = 0; i < count; ++i) {
        uint8_t byte = 0;
        if (!file.read_byte(byte)) return false;
        bytes.push_back(byte);
    }
    return true;
}

// No count is stored, so the n given here and the n given to read_ints for the same field must be
// equal; otherwise the rest of the record is read from the wrong place.
void write_ints(compressed_filest &file, const int32_t *values, int n)
{
    for (int i = 0; i < n; ++i) file.write_int32(values[i]);
}

// Reports no failure itself; the caller finds it later through file.failed().
void read_ints(compressed_filest &file, int32_t *values, int n)
{
    for (int i = 0; i < n; ++i) file.read_int32(values[i]);
}

void write_string_list(compressed_filest &file, const std::vector<std::string> &list)
{
    file.write_int32(int32_t(list.size()));
    for (const std::string &text : list) file.write_string(text);
}

// A bad count returns before the old list is touched. A string that fails to read ends the loop,
// and the entry made for it stays in the list.
bool read_string_list(compressed_filest &file, std::vector<std::string> &list, const char *what)
{
    int32_t count = 0;
    if (!file.read_record_count(count, what)) return false;
    list.clear();
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        list.emplace_back();
        file.read_string(list.back());
    }
    return !file.failed();
}

// The entity's own seat of that id, as the seat lists hold them.
entity_position_assignmentst *find_seat(const entity_positionsst &positions, int32_t id)
{
    // The result points to a seat that positions.assignments owns, so it lasts only as long as the
    // seat stays in that list. The seats must be loaded before the first search.
    const int32_t at = id_vector_search(positions.assignments, id);
    return at < 0 ? nullptr : positions.assignments[size_t(at)];
}

} // namespace

// Saved entities name their definition by token, and this finds it again after a load. The first
// match wins, null entries are passed over, and a token that no definition bears gives null, which
// the caller must expect.
entity_rawst *find_entity_definition_by_token(const std::vector<entity_rawst *> &definitions,
                                              const std::string &token)
{
    for (entity_rawst *definition : definitions)
        if (definition && definition->token == token) return definition;
    return nullptr;
}

// ---- offices ----

void entity_positionst::write_file(compressed_filest &file) const
{
    file.write_string(code);
    file.write_int32(id);
    file.write_byte_array(flags.bytes, flags.byte_count);
    file.write_int_vector(allowed_creature);
    write_string_list(file, allowed_class);
    file.write_int_vector(rejected_creature);
    write_string_list(file, rejected_class);
    // Six names of two strings each, twelve strings with no count before them. The reader lists
    // the same six in the same order.
    for (const std::string *pair : {name, name_female, name_male, spouse_name, spouse_female, spouse_male})
        for (int i = 0; i < 2; ++i) file.write_string(pair[i]);
    file.write_string(squad_name[0]);
    file.write_string(squad_name[1]);
    file.write_string(land_name);
    file.write_int16(squad_size);
    file.write_int_vector(commander_id);
    file.write_int_vector(commander_civ);
    file.write_short_vector(commander_number);
    file.write_int16(land_holder);
    file.write_int16(population_requirement);
    file.write_int16(execution_skill);
    file.write_int32(precedence);
    file.write_int32(replaced_by);
    file.write_int16(number);
    file.write_int_vector(appointed_by);
    file.write_int_vector(appointed_by_civ);
    file.write_int_vector(succession_by_position);
    // The responsibilities go out as raw bytes with no length before them. A change of
    // ENTITY_RESPONSIBILITY_COUNT therefore changes the layout, and the reader needs a version
    // test for it, as it has for the last one added.
    file.write_data(responsibilities, ENTITY_RESPONSIBILITY_COUNT);
    for (int16_t c : color) file.write_int16(c);
    for (int32_t v : {required_box, required_cabinet, required_rack, required_stand, req_throne, req_bedroom,
                      req_dining, req_tomb, mandate_max, demand_max})
        file.write_int32(v);
    file.write_string(description);
}

// Reads in the order of write_file. Only the two string lists can end it early; a failure in the
// other reads is held by the stream and shows in the result at the end, so after false the
// position may be partly filled.
bool entity_positionst::read_file(compressed_filest &file, int32_t file_version)
{
    file.read_string(code);
    file.read_int32(id);
    file.read_byte_array(flags.bytes, flags.byte_count);
    file.read_int_vector(allowed_creature);
    if (!read_string_list(file, allowed_class, "position creature class")) return false;
    file.read_int_vector(rejected_creature);
    if (!read_string_list(file, rejected_class, "position creature class")) return false;
    for (std::string *pair : {name, name_female, name_male, spouse_name, spouse_female, spouse_male})
        for (int i = 0; i < 2; ++i) file.read_string(pair[i]);
    file.read_string(squad_name[0]);
    file.read_string(squad_name[1]);
    file.read_string(land_name);
    file.read_int16(squad_size);
    // Not stored in the file but derived from the size just read: a squad size of 10 gives 1,
    // while 0 or a negative size gives 0.
    has_squad = squad_size > 0 ? 1 : 0;
    file.read_int_vector(commander_id);
    file.read_int_vector(commander_civ);
    file.read_short_vector(commander_number);
    file.read_int16(land_holder);
    file.read_int16(population_requirement);
    file.read_int16(execution_skill);
    file.read_int32(precedence);
    file.read_int32(replaced_by);
    file.read_int16(number);
    file.read_int_vector(appointed_by);
    file.read_int_vector(appointed_by_civ);
    file.read_int_vector(succession_by_position);
    // Files before POSITION_RESPONSIBILITIES_VERSION hold one byte fewer. Reading the full count
    // from them would swallow the first byte of the colours and shift everything after it.
    const int32_t held = file_version >= POSITION_RESPONSIBILITIES_VERSION ? ENTITY_RESPONSIBILITY_COUNT
                                                                           : ENTITY_RESPONSIBILITY_COUNT - 1;
    // Zeroed first, so that the responsibility an older file lacks reads as not held instead of
    // keeping what was in memory.
    std::fill(responsibilities, responsibilities + ENTITY_RESPONSIBILITY_COUNT, uint8_t(0));
    file.read_data(responsibilities, held);
    for (int16_t &c : color) file.read_int16(c);
    for (int32_t *v : {&required_box, &required_cabinet, &required_rack, &required_stand, &req_throne, &req_bedroom,
                       &req_dining, &req_tomb, &mandate_max, &demand_max})
        file.read_int32(*v);
    file.read_string(description);
    return !file.failed();
}

// ---- play records ----

void entity_agreement_requestst::write_file(compressed_filest &file) const
{
    file.write_int16(state);
    file.write_int16(kind);
    file.write_int16(value);
    file.write_int_vector(list1);
    file.write_int_vector(list2);
    for (int32_t v : {target_value, achieved_value, value3, value4}) file.write_int32(v);
    // Neither optional record is made by this version.
    file.write_byte(0);
    file.write_byte(0);
}

bool entity_agreement_requestst::read_file(compressed_filest &file)
{
    file.read_int16(state);
    file.read_int16(kind);
    file.read_int16(value);
    file.read_int_vector(list1);
    file.read_int_vector(list2);
    for (int32_t *v : {&target_value, &achieved_value, &value3, &value4}) file.read_int32(*v);
    // Answers the two zero bytes that write_file puts last. A set byte has to be refused, because
    // the record behind it carries no length by which it could be skipped.
    for (int i = 0; i < 2; ++i) {
        uint8_t present = 0;
        if (!file.read_byte(present)) return false;
        if (present) return file.fail_damaged("an agreement request record this version cannot load");
    }
    return !file.failed();
}

// ---- the entity ----

void historical_entityst::write_file(compressed_filest &file, bool world_export) const
{
    // There is no version parameter: the newest layout is what gets written, and the version tests
    // all stand in read_file. A new field therefore needs a new version there, with a default for
    // files that lack it.
    file.write_int16(type);
    file.write_int32(id);
    // The definition is saved by its token, not by pointer or place, so it is found again even
    // when the definitions load in another order.
    file.write_string(entity_raw ? entity_raw->token : std::string());
    file.write_int32(extra_id);
    file.write_int16(home_temperature_min);
    file.write_int16(home_temperature);
    file.write_int32(unit_chunk_id);
    file.write_int16(unit_chunk_counter);
    name.write_file(file);
    file.write_int16(race);
    file.write_uint32(flags);
    list_writerst lists{file};
    visit_culture_lists(*this, lists);
    // No count is written, so the number of references is part of the layout.
    for (const entity_material_refst &ref : resources.material_refs) {
        file.write_int16(ref.mat_type);
        file.write_int32(ref.mat_index);
    }
    visit_subtype_lists(*this, lists);

    // An export leaves out the statistics, the trade and siege figures and, further down, the
    // agreement requests. Nothing in the record tells which form it has, so read_file must be
    // given the same world_export as the writer.
    if (!world_export) {
        // The season and the year belong to the statistics and are written only with them; the
        // reader takes them under the same presence mark.
        if (file.write_presence(statistics)) {
            statistics->write_file(file);
            file.write_int16(statistics_season);
            file.write_int32(statistics_year);
        }
        file.write_int32(wealth_tally);
        file.write_int32(second_trade_total);
        file.write_int32(pending_trade_credit);
        write_ints(file, trade_credit_by_year, 10);
        file.write_int32(raids_since_siege);
        file.write_int32(siege_count);
    }

    file.write_short_vector(avoided_square_x);
    file.write_short_vector(avoided_square_y);
    file.write_int_vector(avoided_square_countdown);
    for (const auto &recipes : resources.food_recipes) write_owned_records(file, recipes);
    // An item that has gone leaves an empty entry, written as -1.
    file.write_int32(int32_t(held_items.size()));
    for (const itemst *item : held_items) file.write_int32(item ? item->id : -1);
    if (!world_export) write_owned_records(file, agreement_requests);

    file.write_int32(int32_t(guild_professions.size()));
    for (const auto &entry : guild_professions) write_int_pair(file, entry);
    write_owned(file, entity_links);
    write_owned(file, site_links);
    file.write_int_vector(histfig_ids);
    file.write_int_vector(population_ids);
    file.write_int_vector(nemesis_ids);
    file.write_short_vector(art_image_types);
    file.write_int_vector(art_image_ids);
    file.write_short_vector(art_image_subids);
    write_byte_list(file, map_symbol_glyphs);
    for (const auto &colours : map_symbol_colours) write_byte_list(file, colours);
    file.write_short_vector(map_symbol_excluded);
    file.write_short_vector(symbol_color_descriptors);
    write_owned_records(file, uniforms);
    file.write_int32(next_uniform_id);
    for (const auto *list : {&settled_site_ids, &deity_ids, &deity_strengths, &patron_ids}) file.write_int_vector(*list);
    write_owned_records(file, site_routes);
    write_owned(file, diplomacy_states);
    file.write_int16(small_value);
    file.write_int_vector(positions.pending_succession_assignment_ids);
    file.write_int_vector(positions.pending_succession_figure_ids);
    for (int16_t v : ethics) file.write_int16(v);
    write_ints(file, values, ENTITY_VALUE_COUNT);
    file.write_uint32(scholar_flags);
    for (bool permitted : skill_permitted) file.write_byte(permitted ? 1 : 0);
    write_owned(file, positions.own);
    write_owned(file, positions.site);
    write_owned(file, positions.conquered_site);
    file.write_int32(positions.next_position_id);
    // The seats must be written before the links to them, since the reader turns the saved ids
    // into pointers by searching the seats it has already loaded.
    write_owned(file, positions.assignments);
    file.write_int32(positions.next_assignment_id);
    for (const auto &links : positions.assignment_links) {
        file.write_int32(int32_t(links.size()));
        // The links do not own the seats, so only the id is saved, with -1 for an empty entry.
        for (const entity_position_assignmentst *seat : links) file.write_int32(seat ? seat->id : -1);
    }

    write_owned_records(file, tissue_styles);
    file.write_int32(next_tissue_style_id);
    file.write_int_vector(squads);
    file.write_int32(last_update_year);
    file.write_int_vector(known_event_ids);
    file.write_int32(resource_allotment_id);
    file.write_uint32(flags2);
    write_ints(file, counters, 15);
    // The optional parts of an entity each have a presence mark, so that an entity without one
    // loads with a null pointer and not with an empty object.
    if (file.write_presence(animal_training.get())) {
        file.write_int_vector(animal_training->levels);
        file.write_int_vector(animal_training->progress);
    }
    file.write_int32(int32_t(knowledge.size()));
    for (const dated_referencest *topic : knowledge) dated_ref_write(*topic, file);
    file.write_int32(population_total);
    write_ints(file, countdowns, 4);
    file.write_int32(invasion_cooldown);
    write_ints(file, invasion_values, 2);
    for (const auto *list : {&poetic_form_ids, &musical_form_ids, &dance_form_ids, &scale_ids, &rhythm_ids,
                             &sixth_form_ids})
        file.write_int_vector(*list);
    if (file.write_presence(occasion_info.get())) occasion_info->write_file(file);
    file.write_int32(int32_t(artifact_claims.size()));
    for (const entity_artifact_claimst *claim : artifact_claims)
        for (int32_t v : {claim->artifact_id, int32_t(claim->kind), claim->position_assignment_id, claim->year,
                          claim->tick, claim->end})
            file.write_int32(v);
    write_owned_records(file, honors);
    for (int32_t v : {next_honor_id, military_level, honor_values[0], honor_values[1]}) file.write_int32(v);
    if (file.write_presence(id_table_set.get())) id_table_set->write_file(file);
    file.write_int_vector(extra_ids);
    file.write_int32(founding_entity_id);
    file.write_int32(int32_t(site_memories.size()));
    for (const entity_site_memoryst *memory : site_memories) {
        file.write_int32(memory->site_id);
        memory->danger.write_file(file);
    }
    write_byte_list(file, symbol_chars);
    file.write_int_vector(reaction_indices);
    write_ints(file, activity_counts, ENTITY_ACTIVITY_COUNTS);
    if (file.write_presence(notable_appointments.get())) {
        // Only the entries in use are written, not the full capacity, so the count must come
        // first.
        file.write_int32(notable_appointments->count);
        for (int32_t i = 0; i < notable_appointments->count; ++i) file.write_int32(notable_appointments->event_ids[i]);
    }
    file.write_int32(int32_t(group_records.size()));
    // The records are written as they stand, without sorting. The reader refuses a list that is
    // out of order by entity_id, so whatever adds a record must keep that order, or the saved file
    // will not load.
    for (const entity_group_recordst &r : group_records)
        for (int32_t v : {r.entity_id, r.civ_id, r.government_id}) file.write_int32(v);
    file.write_int32(int32_t(pending_burials.size()));
    for (const auto &burial : pending_burials) {
        file.write_int32(burial->figure_id);
        file.write_int_vector(burial->assignment_ids);
        file.write_int32(burial->status);
    }
    file.write_int32(theft_count);
    if (file.write_presence(intelligence)) entity_intelligence_write(file, *intelligence);
}

// Rebuilds the entity in the order write_file laid down. A counted list or nested record that
// fails ends the read at once, while plain reads only mark the stream and are caught by a later
// test. After false the entity may be partly filled. Both world_export and file_version must
// describe the file being read, as a wrong one shifts every field after the first that depends on
// it.
bool historical_entityst::read_file(compressed_filest &file, bool world_export, int32_t file_version)
{
    file.read_int16(type);
    file.read_int32(id);
    std::string token;
    file.read_string(token);
    // The definitions must be loaded before the entities. A token that finds none leaves
    // entity_raw null and the read goes on.
    entity_raw = find_entity_definition_by_token(world.raws.entity_definitions, token);
    // The default stands when the file is older than the field. The later fields with a version
    // test follow the same pattern: reset first, then read if the file has them.
    extra_id = -1;
    if (file_version >= ENTITY_EXTRA_ID_VERSION) file.read_int32(extra_id);
    file.read_int16(home_temperature_min);
    file.read_int16(home_temperature);
    file.read_int32(unit_chunk_id);
    file.read_int16(unit_chunk_counter);
    if (!name.read_file(file)) return false;
    file.read_int16(race);
    file.read_int32(flags);
    // The saved word may carry this bit from the session that wrote it, but this read builds no
    // lookups, so the bit is dropped. The other flags are kept.
    flags &= ~ENTITY_FLAG_LOOKUPS_BUILT;
    list_readerst lists{file};
    visit_culture_lists(*this, lists);
    for (entity_material_refst &ref : resources.material_refs) {
        file.read_int16(ref.mat_type);
        file.read_int32(ref.mat_index);
    }
    visit_subtype_lists(*this, lists);
    // Neither walk reports a failure, so it is tested here, before anything is allocated on the
    // strength of a presence mark read from a broken stream.
    if (file.failed()) return false;

    // In an export these members are not read at all and keep the values they had.
    if (!world_export) {
        delete statistics;
        // Nulled at once after the delete, so that an absent record or an early return does not
        // leave a pointer to freed memory.
        statistics = nullptr;
        if (file.read_presence()) {
            // The entity holds the object before it is read, so a failed read does not leak it.
            statistics = new entity_activity_statisticsst();
            if (!statistics->read_file(file, file_version)) return false;
            file.read_int16(statistics_season);
            file.read_int32(statistics_year);
        }
        file.read_int32(wealth_tally);
        file.read_int32(second_trade_total);
        file.read_int32(pending_trade_credit);
        read_ints(file, trade_credit_by_year, 10);
        file.read_int32(raids_since_siege);
        file.read_int32(siege_count);
    }

    file.read_short_vector(avoided_square_x);
    file.read_short_vector(avoided_square_y);
    file.read_int_vector(avoided_square_countdown);
    for (auto &recipes : resources.food_recipes)
        if (!read_owned_records(file, recipes, "food recipe")) return false;
    int32_t count = 0;
    if (!file.read_record_count(count, "entity item")) return false;
    held_items.clear();
    for (int32_t i = 0; i < count; ++i) {
        int32_t item_id = -1;
        if (!file.read_int32(item_id)) return false;
        // Items load before entities, so the link is made at once.
        held_items.push_back(find_item_by_id(world.items.all_items, item_id));
    }
    // The result must be given up at once on failure, but the test comes second: an export has no
    // such list, and trying to read one would consume the bytes of the guild professions.
    if (!world_export && !read_owned_records(file, agreement_requests, "agreement request")) return false;

    if (!file.read_record_count(count, "entity int pair")) return false;
    guild_professions.clear();
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        guild_professions.emplace_back(-1, -1);
        read_int_pair(file, guild_professions.back());
    }
    if (!read_owned(file, entity_links, "entity link", [&](entity_entity_linkst &l) { l.read_file(file); }) ||
        !read_owned(file, site_links, "entity site link", [&](entity_site_linkst &l) { l.read_file(file); }))
        return false;
    file.read_int_vector(histfig_ids);
    file.read_int_vector(population_ids);
    file.read_int_vector(nemesis_ids);
    file.read_short_vector(art_image_types);
    file.read_int_vector(art_image_ids);
    file.read_short_vector(art_image_subids);
    if (!read_byte_list(file, map_symbol_glyphs)) return false;
    for (auto &colours : map_symbol_colours)
        if (!read_byte_list(file, colours)) return false;
    file.read_short_vector(map_symbol_excluded);
    file.read_short_vector(symbol_color_descriptors);
    if (!read_owned_records(file, uniforms, "uniform")) return false;
    file.read_int32(next_uniform_id);
    for (auto *list : {&settled_site_ids, &deity_ids, &deity_strengths, &patron_ids}) file.read_int_vector(*list);
    if (!read_owned_records(file, site_routes, "site route")) return false;
    clear_diplomacy_states();
    if (!read_owned(file, diplomacy_states, "entity contact", [&](entity_diplomacy_statest &s) { s.read_file(file); }))
        return false;
    file.read_int16(small_value);
    file.read_int_vector(positions.pending_succession_assignment_ids);
    file.read_int_vector(positions.pending_succession_figure_ids);
    for (int16_t &v : ethics) file.read_int16(v);
    read_ints(file, values, ENTITY_VALUE_COUNT);
    file.read_int32(scholar_flags);
    for (bool &permitted : skill_permitted) {
        uint8_t byte = 0;
        file.read_byte(byte);
        // Written as 0 or 1, but any nonzero byte counts as permitted.
        permitted = byte != 0;
    }
    // The position's own result is not used here; read_owned judges by the state of the stream
    // after each record.
    const auto read_position = [&](entity_positionst &p) { p.read_file(file, file_version); };
    // The three lists share one record form, so only their order tells them apart: own, site,
    // conquered site.
    if (!read_owned(file, positions.own, "entity position", read_position) ||
        !read_owned(file, positions.site, "entity position", read_position) ||
        !read_owned(file, positions.conquered_site, "entity position", read_position))
        return false;
    file.read_int32(positions.next_position_id);
    if (!read_owned(file, positions.assignments, "entity position assignment",
                    [&](entity_position_assignmentst &seat) {
                        seat.flags.resize(32);
                        seat.read_file(file, file_version);
                    }))
        return false;
    file.read_int32(positions.next_assignment_id);
    for (auto &links : positions.assignment_links) {
        if (!file.read_record_count(count, "entity assignment link")) return false;
        // The old links pointed to seats that the read above has freed, so they are dropped before
        // new ones are made.
        links.clear();
        for (int32_t i = 0; i < count; ++i) {
            int32_t seat_id = -1;
            if (!file.read_int32(seat_id)) return false;
            // An id that names no seat of the entity is dropped.
            if (entity_position_assignmentst *seat = find_seat(positions, seat_id)) links.push_back(seat);
        }
    }

    if (!read_owned_records(file, tissue_styles, "tissue style")) return false;
    file.read_int32(next_tissue_style_id);
    file.read_int_vector(squads);
    file.read_int32(last_update_year);
    file.read_int_vector(known_event_ids);
    file.read_int32(resource_allotment_id);
    file.read_int32(flags2);
    read_ints(file, counters, 15);
    // Emptied before the presence mark is read, so an entity whose record has no training ends
    // with null even if it held some before.
    animal_training.reset();
    if (file.read_presence()) {
        animal_training = std::make_unique<entity_animal_trainingst>();
        file.read_int_vector(animal_training->levels);
        file.read_int_vector(animal_training->progress);
    }
    if (!read_owned(file, knowledge, "entity dated reference",
                    [&](dated_referencest &topic) { dated_ref_read(topic, file); }))
        return false;
    file.read_int32(population_total);
    read_ints(file, countdowns, 4);
    file.read_int32(invasion_cooldown);
    read_ints(file, invasion_values, 2);
    for (auto *list : {&poetic_form_ids, &musical_form_ids, &dance_form_ids, &scale_ids, &rhythm_ids, &sixth_form_ids})
        file.read_int_vector(*list);
    occasion_info.reset();
    if (file.read_presence()) {
        occasion_info = std::make_unique<entity_named_block_setst>();
        if (!occasion_info->read_file(file)) return false;
    }
    if (!read_owned(file, artifact_claims, "artifact claim", [&](entity_artifact_claimst &claim) {
            // Read through a local of 32 bits, the width on disk, and then narrowed, because the
            // member itself has only 16.
            int32_t kind = -1;
            file.read_int32(claim.artifact_id);
            file.read_int32(kind);
            claim.kind = int16_t(kind);
            for (int32_t *v : {&claim.position_assignment_id, &claim.year, &claim.tick, &claim.end}) file.read_int32(*v);
        }))
        return false;
    if (!read_owned_records(file, honors, "honour")) return false;
    for (int32_t *v : {&next_honor_id, &military_level, &honor_values[0], &honor_values[1]}) file.read_int32(*v);
    id_table_set.reset();
    if (file.read_presence()) {
        id_table_set = std::make_unique<entity_id_table_setst>();
        if (!id_table_set->read_file(file)) return false;
    }
    file.read_int_vector(extra_ids);
    file.read_int32(founding_entity_id);
    // Cleared outside the version test, since read_owned, which would clear the list too, does not
    // run for an older file.
    clear_owned_pointer_list(site_memories);
    if (file_version >= ENTITY_SITE_MEMORY_VERSION &&
        !read_owned(file, site_memories, "site memory", [&](entity_site_memoryst &memory) {
            file.read_int32(memory.site_id);
            // Hands the grid reader its ceiling of 48 * 48 * 1024 = 2359296 cells.
            memory.danger.read_file(file, SITE_MEMORY_MAX_CELLS);
        }))
        return false;
    symbol_chars.clear();
    if (file_version >= ENTITY_SYMBOL_CHARS_VERSION && !read_byte_list(file, symbol_chars)) return false;
    reaction_indices.clear();
    if (file_version >= ENTITY_REACTIONS_VERSION) file.read_int_vector(reaction_indices);
    // Files from before the appointments have no counts either, as both came with the same
    // version, so the counts start from zero.
    std::fill(std::begin(activity_counts), std::end(activity_counts), 0);
    notable_appointments.reset();
    if (file_version >= ENTITY_APPOINTMENTS_VERSION) {
        read_ints(file, activity_counts, ENTITY_ACTIVITY_COUNTS);
        if (file.read_presence()) {
            // Filled in a local and handed to the entity only when complete, so a refused count
            // leaves the entity with none.
            auto appointments = std::make_unique<entity_notable_appointmentsst>();
            file.read_int32(appointments->count);
            // The loop below writes event_ids by index, so the count must be held to 0 up to
            // CAPACITY before it runs. A count equal to CAPACITY is accepted.
            if (appointments->count < 0 || appointments->count > entity_notable_appointmentsst::CAPACITY)
                return file.fail_damaged("an entity's notable appointments beyond their ten");
            for (int32_t i = 0; i < appointments->count; ++i) file.read_int32(appointments->event_ids[i]);
            notable_appointments = std::move(appointments);
        }
    }
    group_records.clear();
    if (file_version >= ENTITY_GROUP_RECORDS_VERSION) {
        int32_t count = 0;
        if (!file.read_record_count(count, "entity group record")) return false;
        for (int32_t i = 0; i < count && !file.failed(); ++i) {
            entity_group_recordst &r = group_records.emplace_back();
            for (int32_t *v : {&r.entity_id, &r.civ_id, &r.government_id}) file.read_int32(*v);
        }
        // Equal neighbours pass, as only a smaller id after a larger one breaks the order: 3, 7,
        // 7, 12 is accepted and 3, 12, 7 refused.
        if (!std::is_sorted(group_records.begin(), group_records.end(),
                            [](const entity_group_recordst &a, const entity_group_recordst &b) {
                                return a.entity_id < b.entity_id;
                            }))
            return file.fail_damaged("entity " + std::to_string(id) + "'s group records out of order");
    }
    pending_burials.clear();
    if (file_version >= ENTITY_PENDING_BURIALS_VERSION) {
        int32_t count = 0;
        if (!file.read_record_count(count, "pending burial")) return false;
        // Each record is read before the next is made, so a damaged count
        // ends at the first short read instead of allocating for it.
        for (int32_t i = 0; i < count && !file.failed(); ++i) {
            auto burial = std::make_unique<pending_burialst>();
            file.read_int32(burial->figure_id);
            file.read_int_vector(burial->assignment_ids);
            file.read_int32(burial->status);
            // A record cut short is destroyed with its pointer here and does not reach the list.
            if (file.failed()) return false;
            pending_burials.push_back(std::move(burial));
        }
    }
    theft_count = 0;
    if (file_version >= ENTITY_THEFT_COUNT_VERSION) file.read_int32(theft_count);
    delete intelligence;
    intelligence = nullptr;
    // The version test must stand first: in an older file the record has already ended, and asking
    // for a presence mark would take a byte that belongs to whatever follows.
    if (file_version >= ENTITY_INTELLIGENCE_VERSION && file.read_presence()) {
        // Attached to the entity before it is filled, as the statistics are, so a failed read
        // leaves it owned.
        intelligence = new entity_intelligencest();
        if (!entity_intelligence_read(file, *intelligence)) return false;
    }
    // Catches the plain reads made since the last test, which have reported nothing so far.
    return !file.failed();
}
