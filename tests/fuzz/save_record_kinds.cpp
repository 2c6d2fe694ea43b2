/*
 * Holds the table of record readers that the save record target and the seed maker work from. Each
 * row pairs a name with two functions: one reads a record from a stream and, if asked, writes it
 * out again; the other writes a record as its constructor leaves it. The kind and member_kind
 * helpers bring the different shapes of the game's read and write functions to that one form, and
 * small owner types free what plain records leave allocated. Some rows also check a rule on the
 * record just read. The order of the rows matters, because saved inputs name a kind by its
 * position.
 */
#include "save_record_kinds.h"

#include <string>

#include "core/compressed_file.h"
#include "core/dated_reference.h"
#include "core/location_report.h"
#include "defs/creature_genes.h"
#include "defs/loading/saved_definitions.h"
#include "fuzz_support.h"
#include "adventure/adventure_record.h"
#include "history/agreement.h"
#include "history/culture_records.h"
#include "history/entity.h"
#include "history/entity_records.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/incident.h"
#include "history/nemesis.h"
#include "history/occupation.h"
#include "history/war_causes.h"
#include "history/world_site.h"
#include "history/world_history.h"
#include "history/world_history_records.h"
#include "keepstead/military_records.h"
#include "persist/records/general_variables.h"
#include "persist/records/meeting_state_section.h"
#include "persist/records/play_sections.h"
#include "keepstead/play_state_parts.h"
#include "units/interaction_instance.h"
#include "units/vehicle.h"
#include "history/army_controller.h"
#include "history/army_tracking.h"
#include "history/entity_presence_grid.h"
#include "history/site_population.h"
#include "keepstead/report.h"
#include "objects/item_history.h"
#include "persist/save_headers.h"
#include "units/unit_soul.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/pooled_stores.h"
#include "world/support_columns.h"
#include "worldgen/region_entry_list.h"

namespace {

// Stands in where the helper needs a type to construct. Because nothing is kept in it, values read
// by one run stay in the globals for the next, unlike the kinds that start from a new record.
struct general_variables_sectionst {};

// The general form the other helpers end in. T cannot be deduced from a lambda, so callers name
// it. T must have a default constructor, and its destructor must free whatever a read, even one
// broken off halfway, has left in it.
template <class T>
record_kind kind(const char *name, std::function<bool(T &, compressed_filest &, int32_t)> read,
                 std::function<bool(const T &, compressed_filest &)> write)
{
    return {name,
            [read, write](compressed_filest &in, int32_t version, compressed_filest *out) {
                // A new record for each run, so nothing carries over from one block layout of the
                // same content to the next. It is destroyed on return, whether the read succeeded
                // or not.
                T record;
                const bool ok = read(record, in, version);
                // A failed read writes nothing. The caller passes null when it only wants the
                // verdict, as the test on a stream already failed does. The result of write is not
                // looked at here; the target notices trouble when it closes the stream and
                // compares the bytes.
                if (ok && out)
                    write(record, *out);
                return ok;
            },
            [write](compressed_filest &out) {
                // Used by the seed maker. The record is as its constructor left it, so the seed
                // shows the reader the least a valid record holds.
                T record;
                write(record, out);
            }};
}

// Takes plain functions that put the record first and need no file version. A read function or
// lambda with a third parameter does not fit this pointer type and goes to the general form
// instead.
template <class T>
record_kind kind(const char *name, bool (*read)(T &, compressed_filest &), bool (*write)(const T &, compressed_filest &))
{
    // The version is dropped here, so such a kind reads the same whatever version byte the input
    // carries.
    return kind<T>(name, [read](T &r, compressed_filest &f, int32_t) { return read(r, f); }, write);
}

// The same for functions that take the stream first. Which of the two pointer forms applies is
// settled by the parameter order alone, so a table row looks alike for both.
template <class T>
record_kind kind(const char *name, bool (*read)(compressed_filest &, T &),
                 bool (*write)(compressed_filest &, const T &))
{
    // Only the order of the arguments changes; the results of read and write are passed on.
    return kind<T>(
        name, [read](T &r, compressed_filest &f, int32_t) { return read(f, r); },
        [write](const T &r, compressed_filest &f) { return write(f, r); });
}

// A record that writes and reads itself, with or without the file version.
template <class T> record_kind member_kind(const char *name)
{
    return kind<T>(
        name,
        [](T &r, compressed_filest &f, int32_t version) {
            // Decided at compile time for each type: if read_file accepts a version it gets one,
            // otherwise the call without it is compiled. A type offering both uses the one with
            // the version. The test works because the type of r depends on T; the branch not taken
            // is never compiled for that type.
            if constexpr (requires { r.read_file(f, version); })
                return r.read_file(f, version);
            else
                return r.read_file(f);
        },
        [](const T &r, compressed_filest &f) {
            // The result of write_file is not used, so types whose write_file returns nothing fit
            // too. Success is read from the stream, which keeps its failed mark once set.
            r.write_file(f);
            return !f.failed();
        });
}

// The play state keeps its meetings in a plain record; this one frees them.
struct owned_meeting_statest {
    meeting_statest state;
    // Runs after a failed read as well, so meetings taken in before the failure are freed too.
    ~owned_meeting_statest() { meeting_state_reset(state); }
};

// A list of records its owner deletes.
template <class T> struct owned_listst {
    std::vector<T *> list;
    // Records already in the list when a read fails are deleted here too. The type must not be
    // copied, as two copies would delete the same records; the helpers build one in place and pass
    // it by reference.
    ~owned_listst()
    {
        for (T *r : list)
            delete r;
    }
};
using int14_listst = owned_listst<int14_recordst>;
using string_listst = owned_listst<std::string>;
struct byte_arrayst {
    uint8_t *bytes = nullptr;
    int32_t size = 0;
    // The array has to come from new[]. A read that hands out none leaves the null pointer, which
    // delete[] accepts. As with the lists, a copy would free the same bytes twice.
    ~byte_arrayst() { delete[] bytes; }
};

// A soul built to be read, which leaves the soul id counter alone.
struct read_soulst : unit_soulst {
    // The helper builds its record with no arguments, so the constructor argument is fixed here.
    read_soulst() : unit_soulst(true) {}
};

// A map block of the block pool, given back when done.
struct pooled_blockst {
    // Each record takes a block on construction, so every run, even one whose read fails, must
    // give one back or the pool would grow with each input.
    map_blockst *block = map_block_new();
    ~pooled_blockst()
    {
        // The contents go first, while the block is still this record's; once its slot is released
        // the block belongs to the pool again. The slot number is read from the block itself, so
        // it has to be intact at that point.
        block->release_contents();
        map_block_pool_release_slot(uint64_t(block->pool_slot));
    }
};

// Takes the id through a function, so it serves lists of values and of pointers.
template <class T, class Id> bool ascending_ids(const std::vector<T> &list, Id id)
{
    // Starts at the second element, so an empty list or a single record passes. Equal neighbours
    // fail as well: ids 1, 2, 2 stop at the third, which makes this a check for duplicates too.
    for (size_t i = 1; i < list.size(); ++i)
        if (id(list[i - 1]) >= id(list[i]))
            return false;
    return true;
}

} // namespace

const std::vector<record_kind> &save_record_kinds()
{
    // Built on the first call and kept, so references to its rows stay valid while the program
    // runs. The target picks a row as first byte % number of rows: with the 63 rows here, 3 and 66
    // both give "army controller". A row added at the end leaves 3 alone but moves 66 to another
    // kind, so kept inputs should use bytes below the count. One byte cannot reach past 256 rows.
    static const std::vector<record_kind> all = {
        kind<reportst>("report", report_read, report_write),
        kind<dated_referencest>("dated reference", dated_ref_read, dated_ref_write),
        kind<army_tracking_infost>("army tracking", army_tracking_read, army_tracking_write),
        kind<army_controllerst>("army controller", army_controller_read, army_controller_write),
        kind<agreementst>("agreement", agreement_read, agreement_write),
        kind<agreement_partyst>("agreement party", agreement_party_read, agreement_party_write),
        kind<agreement_detailst>("agreement detail", agreement_detail_read, agreement_detail_write),
        kind<named_building_recordst>("named building", read_named_building_record, write_named_building_record),
        kind<int8_record_listst>("int8 list", read_int8_record_list, write_int8_record_list),
        kind<int7_record_groupst>("int7 group", read_int7_record_group, write_int7_record_group),
        kind<int_lists_recordst>("int lists", read_int_lists_record, write_int_lists_record),
        kind<topic_recordst>("topic", read_topic_record, write_topic_record),
        kind<population_entryst>("site wild population", read_site_wild_population,
                                     write_site_wild_population),
        kind<item_kill_tallyst>(
            "item kill tally", [](item_kill_tallyst &t, compressed_filest &f, int32_t) { return t.read_file(f); },
            [](const item_kill_tallyst &t, compressed_filest &f) { return t.write_file(f); }),
        kind<int14_listst>(
            "int14 list", [](int14_listst &l, compressed_filest &f, int32_t) { return read_int14_record_list(f, l.list); },
            [](const int14_listst &l, compressed_filest &f) { return write_int14_record_list(f, l.list); }),
        kind<std::string>(
            "string",
            [](std::string &s, compressed_filest &f, int32_t) {
                const bool ok = f.read_string(s);
                // Checked only after a successful read, since a failed one promises nothing about
                // the string. A longer string would be cut on writing, and the write, read, write
                // comparison alone might not show it, because both writes would cut it alike.
                fuzz_require(!ok || int32_t(s.size()) <= COMPRESSED_STRING_MAX,
                             "a string the reader accepts is one the writer writes whole");
                return ok;
            },
            [](const std::string &s, compressed_filest &f) { return f.write_string(s); }),
        kind<string_listst>(
            "string list", [](string_listst &l, compressed_filest &f, int32_t) { return f.read_string_list(l.list); },
            [](const string_listst &l, compressed_filest &f) { return f.write_string_list(l.list); }),
        kind<std::vector<int16_t>>(
            "short vector", [](std::vector<int16_t> &v, compressed_filest &f, int32_t) { return f.read_short_vector(v); },
            [](const std::vector<int16_t> &v, compressed_filest &f) { return f.write_short_vector(v); }),
        kind<std::vector<int32_t>>(
            "int vector", [](std::vector<int32_t> &v, compressed_filest &f, int32_t) { return f.read_int_vector(v); },
            [](const std::vector<int32_t> &v, compressed_filest &f) { return f.write_int_vector(v); }),
        kind<std::vector<uint8_t>>(
            "byte vector", [](std::vector<uint8_t> &v, compressed_filest &f, int32_t) { return f.read_byte_vector(v); },
            [](const std::vector<uint8_t> &v, compressed_filest &f) { return f.write_byte_vector(v); }),
        kind<byte_arrayst>(
            "byte array",
            [](byte_arrayst &a, compressed_filest &f, int32_t) { return f.read_byte_array(a.bytes, a.size); },
            [](const byte_arrayst &a, compressed_filest &f) { return f.write_byte_array(a.bytes, a.size); }),
        kind<raw_characterisationst>(
            "raw characterisation",
            [](raw_characterisationst &r, compressed_filest &f, int32_t version) { return r.read_file(f, version); },
            [](const raw_characterisationst &r, compressed_filest &f) { return r.write_file(f); }),
        kind<region_entry_listst>(
            "region entry lists", [](region_entry_listst &l, compressed_filest &f, int32_t) { return l.read(f); },
            [](const region_entry_listst &l, compressed_filest &f) { return l.write(f); }),
        // Kinds added later go at the end, so that the inputs kept so far
        // still pick the kind they were made for.
        kind<cave_column_rectanglest>(
            "support rectangle",
            [](cave_column_rectanglest &r, compressed_filest &f, int32_t) {
                const bool ok = r.read(f);
                // The three lists are parallel: entry i of each describes the same link, so a
                // shorter one would be indexed past its end by code that walks them together.
                fuzz_require(!ok || (r.link_column_y.size() == r.link_column_x.size() &&
                                     r.link_index.size() == r.link_column_x.size()),
                             "the link lists of a support rectangle read have one length");
                return ok;
            },
            [](const cave_column_rectanglest &r, compressed_filest &f) { return r.write(f); }),
        kind<forced_appearancest>(
            "appearance",
            [](forced_appearancest &a, compressed_filest &f, int32_t) {
                const bool ok = read_appearance(a, f);
                // Both range lists hold the same type and share this function; the colour picks
                // are another type and need their own.
                auto range_id = [](const appearance_rangest &r) { return r.id; };
                // Each of the three lists is checked by itself, so the same id may stand in two of
                // them but not twice in one.
                fuzz_require(!ok || (ascending_ids(a.body_ranges, range_id) && ascending_ids(a.part_ranges, range_id) &&
                                     ascending_ids(a.color_picks, [](const appearance_color_pickst &p) { return p.id; })),
                             "the appearance lists read ascend by id");
                return ok;
            },
            [](const forced_appearancest &a, compressed_filest &f) {
                // write_appearance's own result is not used; the stream's failed mark tells
                // whether the write went through.
                write_appearance(a, f);
                return !f.failed();
            }),
        kind<entity_presence_grid>(
            "presence grid",
            [](entity_presence_grid &g, compressed_filest &f, int32_t) {
                const bool ok = g.read(f);
                // Without columns both sizes must be 0; otherwise there must be one column for
                // each cell of width, so a width of 3 needs exactly 3 columns. The length of each
                // column is not looked at here.
                fuzz_require(!ok || (g.columns.empty() ? g.width_cells == 0 && g.height_cells == 0
                                                       : g.columns.size() == size_t(g.width_cells)),
                             "a presence grid read holds the cells of its size");
                return ok;
            },
            [](const entity_presence_grid &g, compressed_filest &f) { return g.write(f); }),
        kind<read_soulst>(
            "soul",
            [](read_soulst &soul, compressed_filest &f, int32_t version) {
                const bool ok = soul.read_file(f, version);
                // The list holds pointers, so the order is taken from the skill inside each
                // record. The comparison is strict, which is what rules out two records for one
                // skill.
                fuzz_require(!ok || ascending_ids(soul.skills, [](const unit_skill *s) { return s->skill; }),
                             "the skills of a soul read ascend with one record per skill");
                return ok;
            },
            [](const read_soulst &soul, compressed_filest &f) {
                soul.write_file(f);
                return !f.failed();
            }),
        kind<pooled_blockst>(
            "map block", [](pooled_blockst &b, compressed_filest &f, int32_t version) { return b.block->read(f, version, false); },
            [](const pooled_blockst &b, compressed_filest &f) { return b.block->write(f, false); }),
        kind<location_reportst>(
            "location report", [](location_reportst &r, compressed_filest &f, int32_t) { return r.read_file(f); },
            [](const location_reportst &r, compressed_filest &f) { return r.write_file(f); }),
        kind<population_keyst>(
            "population key", [](population_keyst &k, compressed_filest &f, int32_t) { return k.read_file(f); },
            [](const population_keyst &k, compressed_filest &f) { return k.write_file(f); }),
        kind<std::vector<bool>>(
            "bit vector", [](std::vector<bool> &b, compressed_filest &f, int32_t) { return f.read_bit_vector(b); },
            [](const std::vector<bool> &b, compressed_filest &f) { return f.write_bit_vector(b); }),
        kind<save_game_headerst>(
            "save header",
            [](save_game_headerst &h, compressed_filest &f, int32_t version) { return h.read_file(f, version); },
            [](const save_game_headerst &h, compressed_filest &f) { return h.write_file(f); }),
        member_kind<incidentst>("incident"),
        member_kind<occupationst>("occupation"),
        member_kind<schedulest>("schedule"),
        member_kind<formationst>("formation"),
        member_kind<history_figurest>("historical figure"),
        member_kind<world_historyst>("world history"),
        member_kind<history_event_contextst>("history event context"),
        member_kind<relationship_event_blockst>("relationship event block"),
        member_kind<history_erast>("history era"),
        kind<nemesis_recordst>(
            "nemesis", [](nemesis_recordst &r, compressed_filest &f, int32_t version) { return r.read(f, version); },
            [](const nemesis_recordst &r, compressed_filest &f) {
                // Like the other rows that end in !f.failed(), this one asks the stream for the
                // outcome, not the writer.
                r.write(f);
                return !f.failed();
            }),
        member_kind<history_figure_skill_profilest>("figure skill profile"),
        member_kind<history_figure_artistic_profilest>("figure artistic profile"),
        member_kind<history_figure_kill_profilest>("figure kill profile"),
        member_kind<history_figure_reputation_profilest>("figure reputation profile"),
        member_kind<history_figure_relationship_profilest>("figure relationship profile"),
        member_kind<entity_entity_linkst>("entity link"),
        member_kind<entity_site_linkst>("entity site link"),
        member_kind<entity_position_assignmentst>("entity position assignment"),
        member_kind<uniform_templatest>("uniform"),
        member_kind<entity_honorst>("entity honour"),
        member_kind<entity_named_block_setst>("entity named block set"),
        member_kind<entity_id_table_setst>("entity id table set"),
        member_kind<entity_diplomacy_statest>("entity contact"),
        member_kind<war_causesst>("war causes"),
        member_kind<image_setst>("image set"),
        member_kind<divination_setst>("divination set"),
        member_kind<vehiclest>("vehicle"),
        member_kind<interaction_instancest>("interaction instance"),
        kind<owned_meeting_statest>(
            "meetings under way",
            [](owned_meeting_statest &r, compressed_filest &f, int32_t) { return read_meeting_state(f, r.state); },
            [](const owned_meeting_statest &r, compressed_filest &f) {
                write_meeting_state(f, r.state);
                return !f.failed();
            }),
        kind<adventure_recordst>(
            "adventure",
            [](adventure_recordst &r, compressed_filest &f, int32_t version) { return read_adventure_section(f, r, version); },
            [](const adventure_recordst &r, compressed_filest &f) {
                write_adventure_section(f, r);
                return !f.failed();
            }),
        // The section reads into the game's globals; the record only names it.
        kind<general_variables_sectionst>(
            "general variables",
            [](general_variables_sectionst &, compressed_filest &f, int32_t version) {
                // Static functions working without a record, so the parameter stays unnamed. What
                // is written back is whatever the globals hold after the read.
                return general_variables::read_file(f, version);
            },
            [](const general_variables_sectionst &, compressed_filest &f) { return general_variables::write_file(f); }),
    };
    return all;
}
