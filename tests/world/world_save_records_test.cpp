// The world-section records: the parameter set, entity populations, the world
// lists, work orders with their conditions, and map columns; their round trips,
// the version-dependent fields and the byte layout that other readers rely on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "support/record_pools.h"
#include "defs/creature_genes.h"
#include "history/entity_population.h"
#include "keepstead/work_order.h"
#include "objects/job_item.h"
#include "world/map_access.h"
#include "world/support_columns.h"
#include "world/world.h"
#include "world/world_lists.h"
#include "worldgen/world_gen_params.h"

namespace {

// The stream is switched to plain bytes right after opening, so offsets in the finished file match
// the fields as they were written. The tests that cut or compare bytes depend on this.
void write_raw(const std::string &path, const std::function<void(compressed_filest &)> &writer)
{
    compressed_filest f;
    ASSERT_TRUE(f.open(path, false));
    f.compressed = false;
    writer(f);
    ASSERT_TRUE(f.close());
}

// Reads with the reader and checks that it took the whole file.
void read_raw(const std::string &path, const std::function<bool(compressed_filest &)> &reader)
{
    compressed_filest f;
    ASSERT_TRUE(f.open(path, true));
    f.compressed = false;
    ASSERT_TRUE(reader(f));
    uint8_t extra;
    EXPECT_FALSE(f.read_byte(extra)) << "the whole record and nothing more";
}

} // namespace

TEST(WorldSaveRecords, ParameterSetDefaultsFollowTheSize)
{
    // The constructor already fills in the defaults for a world of 257 by 257 squares.
    world_gen_param_setst large;
    EXPECT_EQ(large.seed, "Seed text");
    EXPECT_EQ(large.dim_x, 257);
    EXPECT_EQ(large.min_year, 300);
    EXPECT_EQ(large.total_civ_number, 40);
    EXPECT_EQ(large.site_cap, 1500);
    EXPECT_EQ(large.varfield_x[WORLD_FIELD_ELEVATION], 800);
    // 66049 is 257 * 257, the number of squares, so the forest minimum comes to 4128 by integer
    // division.
    EXPECT_EQ(large.initial_reg_square_min[REGION_TYPE_FOREST], 66049 / 16);
    EXPECT_EQ(large.pre_region_count_min[REGION_TYPE_FOREST], 13);
    EXPECT_EQ(large.pole_type, 2);
    world_gen_param_setst pocket;
    pocket.dim_x = pocket.dim_y = 17;
    // The defaults depend on the size, so the size has to be set first and the defaults worked out
    // again. Otherwise the values for the large world would remain.
    pocket.set_defaults();
    EXPECT_EQ(pocket.min_year, 30);
    EXPECT_EQ(pocket.total_civ_number, 5);
    EXPECT_EQ(pocket.good_region_sq_count_small, 1);
    EXPECT_EQ(pocket.rain_mid_min, 0);
    EXPECT_EQ(pocket.pole_type, 1);
}

TEST(WorldSaveRecords, ParameterSetPresetGridsAndFrequencyOrder)
{
    scratch_folder dir;
    world_gen_param_setst plain;
    write_raw(dir.file("plain.dat"), [&](compressed_filest &f) { plain.write_file(f); });
    world_gen_param_setst painted;
    painted.presets = new world_gen_presetsst();
    painted.presets->dim_x = 3;
    painted.presets->dim_y = 2;
    // Asking for the grid creates it, so the size has to be set before this call. Here 3 by 2
    // gives six values, 10 to 15.
    int16_t *el = painted.presets->grid(WORLD_FIELD_ELEVATION);
    for (int i = 0; i < 6; ++i) el[i] = (int16_t)(10 + i);
    // The two tables get different hundreds, so that a swap of their places in the file shows in
    // the values.
    for (int i = 0; i < 6; ++i) {
        painted.temperature_frequency[i] = 100 + i;
        painted.savagery_frequency[i] = 200 + i;
    }
    painted.title = "PAINTED";
    write_raw(dir.file("painted.dat"), [&](compressed_filest &f) { painted.write_file(f); });

    const std::vector<uint8_t> a = read_whole_file(dir.file("plain.dat"));
    const std::vector<uint8_t> b = read_whole_file(dir.file("painted.dat"));
    // Nine words of four bytes follow the presets, so the presets' flag byte is found by counting
    // back from the end: 36 bytes and one more.
    const size_t closing = 9 * 4;
    const size_t at_a = a.size() - closing - 1;
    EXPECT_EQ(a[at_a], 0) << "no presets: one zero byte";
    const size_t title_growth = 7;
    // The seven letters of the title come before the presets and push the flag byte back by as
    // much.
    const size_t at_b = at_a + title_growth;
    // Besides the title, the growth is two sizes of four bytes, one flag for the elevation grid,
    // its six values of two bytes and one flag for each of the 23 other grids: 7 + 8 + 1 + 12 + 23
    // = 51. The presets' own flag byte is in both files.
    ASSERT_EQ(b.size(), a.size() + title_growth + 4 + 4 + 1 + 6 * 2 + 23);
    EXPECT_EQ(b[at_b], 1);
    EXPECT_EQ(int32_le_at(b, at_b + 1), 3);
    EXPECT_EQ(int32_le_at(b, at_b + 5), 2);
    EXPECT_EQ(b[at_b + 9], 1) << "the elevation grid follows";
    // Numbers are stored low byte first, so this byte alone holds the first elevation value, 10.
    EXPECT_EQ(b[at_b + 10], 10);
    // The elevation values take 12 bytes, and after them each absent grid gives a single zero
    // byte.
    for (size_t k = 0; k < 23; ++k) EXPECT_EQ(b[at_b + 10 + 12 + k], 0);
    // The file holds temperature before savagery: the 18 words before the presets.
    EXPECT_EQ(int32_le_at(b, at_b - 18 * 4 + 0), 100);
    EXPECT_EQ(int32_le_at(b, at_b - 12 * 4 + 0), 200);

    world_gen_param_setst back;
    read_raw(dir.file("painted.dat"), [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); });
    EXPECT_EQ(back.title, "PAINTED");
    EXPECT_EQ(back.savagery_frequency[3], 203);
    EXPECT_EQ(back.temperature_frequency[3], 103);
    EXPECT_EQ(back.max_year, painted.max_year);
    EXPECT_EQ(back.pole_type, painted.pole_type);
    ASSERT_NE(back.presets, nullptr);
    EXPECT_EQ(back.presets->grids[WORLD_FIELD_ELEVATION][5], 15);
    // A grid whose flag is zero comes back as a null pointer, not as a grid of zeros.
    EXPECT_EQ(back.presets->grids[WORLD_FIELD_RAINFALL], nullptr);
}

// Where a field of the parameter set lies in its record: the first byte at
// which two sets differing only in that field differ.
size_t param_field_offset(const std::function<void(world_gen_param_setst &)> &change)
{
    scratch_folder dir;
    world_gen_param_setst a, b;
    change(b);
    write_raw(dir.file("a.dat"), [&](compressed_filest &f) { a.write_file(f); });
    write_raw(dir.file("b.dat"), [&](compressed_filest &f) { b.write_file(f); });
    const std::vector<uint8_t> x = read_whole_file(dir.file("a.dat")), y = read_whole_file(dir.file("b.dat"));
    size_t i = 0;
    while (i < x.size() && x[i] == y[i]) ++i;
    return i;
}

TEST(WorldSaveRecords, ParameterSetsOfOlderFilesKeepTheMythicalFields)
{
    scratch_folder dir;
    world_gen_param_setst written;
    written.mythical_site_num = 11;
    written.use_mythical_materials = 1;
    written.allow_mythical_healing = 1;
    written.pole_type = 4;
    write_raw(dir.file("w.dat"), [&](compressed_filest &f) { written.write_file(f); });
    std::vector<uint8_t> bytes = read_whole_file(dir.file("w.dat"));
    // All four bytes of this number are the same, so it does not matter which of them comes first
    // in the file.
    const size_t site = param_field_offset([](world_gen_param_setst &p) { p.mythical_site_num = 0x01010101; });
    const size_t switches = param_field_offset([](world_gen_param_setst &p) { p.use_mythical_materials = 9; });
    // A file of 3006 has neither; one of 3007 the site number only.
    std::vector<uint8_t> at3006 = bytes;
    // The two switches take one byte each. They are cut first, as the site number lies before them
    // and its offset stays valid. The copy taken in between is the file of 3007, and cutting the
    // four bytes of the site number then gives the one of 3006.
    at3006.erase(at3006.begin() + std::ptrdiff_t(switches), at3006.begin() + std::ptrdiff_t(switches + 2));
    std::vector<uint8_t> at3007 = at3006;
    at3006.erase(at3006.begin() + std::ptrdiff_t(site), at3006.begin() + std::ptrdiff_t(site + 4));
    for (auto [version, file] : {std::pair{3006, at3006}, std::pair{3007, at3007}}) {
        std::FILE *out = std::fopen(dir.file("old.dat").c_str(), "wb");
        std::fwrite(file.data(), 1, file.size(), out);
        std::fclose(out);
        world_gen_param_setst back;
        // These values differ from the written 11, 1 and 1, so a field that the reader skips can
        // be told from one that it read.
        back.mythical_site_num = 5;
        back.use_mythical_materials = 0;
        back.allow_mythical_healing = 0;
        read_raw(dir.file("old.dat"), [&](compressed_filest &f) { return back.read_file(f, version); });
        // The 3006 file has no site number, so the 5 set beforehand stays; the 3007 file supplies
        // 11. The switches are in neither file and keep their 0.
        EXPECT_EQ(back.mythical_site_num, version == 3006 ? 5 : 11) << version;
        EXPECT_EQ(back.use_mythical_materials, 0) << version;
        EXPECT_EQ(back.allow_mythical_healing, 0) << version;
        // A field after a cut one would be read from the wrong place if the reader ignored the
        // version, so an untouched field is checked too.
        EXPECT_EQ(back.pole_type, 4) << version;
    }
}

TEST(WorldSaveRecords, PresetGridsOfNoSizeHoldNoValues)
{
    world_gen_presetsst presets;
    presets.dim_x = 2;
    presets.dim_y = 2;
    // The grid is sized from dim_x and dim_y, which is why both are set before this call.
    presets.allocate_grid(3, true);
    presets.grids[3][1] = 7;
    presets.allocate_grid(3, true);  // a second allocation keeps the first grid
    EXPECT_EQ(presets.grids[3][1], 7);
    presets.clear_grids();
    EXPECT_EQ(presets.grids[3], nullptr);

    scratch_folder dir;
    // A width of zero or less leaves no values to store, yet the grid must still count as present.
    // The file then holds its flag and no values, and the reader has to come to the same result
    // from the size it read.
    for (int32_t w : {0, -3}) {
        world_gen_param_setst written;
        written.presets = new world_gen_presetsst();
        written.presets->dim_x = w;
        written.presets->dim_y = 5;
        written.presets->allocate_grid(0, true);
        write_raw(dir.file("p.dat"), [&](compressed_filest &f) { written.write_file(f); });
        world_gen_param_setst back;
        read_raw(dir.file("p.dat"), [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); });
        ASSERT_NE(back.presets, nullptr);
        EXPECT_EQ(back.presets->dim_x, w);
        EXPECT_NE(back.presets->grids[0], nullptr) << "the slot is set";
        EXPECT_EQ(back.presets->grids[1], nullptr);
    }
}

TEST(WorldSaveRecords, RecordsRoundTrip)
{
    scratch_folder dir;
    // Each case pairs a writer with a reader that also checks the result. The reader returns false
    // when the read fails, and the helper reports that.
    struct casest {
        const char *name;
        std::function<void(compressed_filest &)> write;
        std::function<bool(compressed_filest &)> read_and_check;
    };

    entity_populationst pop;
    pop.id = 4;
    pop.races = {3, 9};
    // The second count does not fit into 16 bits, so a narrowed field would show in the
    // comparison.
    pop.counts = {100, 10000001};
    pop.counts2 = {1, 2};
    pop.civ_id = 12;
    pop.flags = 1;
    auto *genes = new forced_appearancest();
    genes->body_ranges.push_back({5, 10, 90});
    genes->color_picks.push_back({2, -1});
    // The null entry has to survive the round trip as null, so that the appearances keep their
    // positions.
    pop.appearances = {genes, nullptr};

    world_listsst lists;
    // Two lists far apart are filled and the others stay empty, so a mistake in the order of the
    // tables would put the values somewhere else.
    lists.int_lists[5][335] = {7, 8};
    lists.int_lists[0][0] = {1};
    lists.named_records.push_back(new world_named_recordst{"north", {3, 4}});
    auto *ids = new world_id_list_recordst();
    ids->id = 40;
    ids->entries.push_back(new world_five_valuesst{{1, 2, 3, 4, 5}});
    ids->closing = 6;
    lists.id_list_records.push_back(ids);

    work_orderst order;
    order.id = 2;
    order.job_type = 68;
    order.reaction_name = "MAKE_SOAP";
    order.amount_left = order.amount_total = 10;
    auto *condition = new work_order_item_conditionst();
    condition->value = 5;
    condition->reaction_class = "SOAP";
    condition->contains = {1, 2};
    condition->dye_color = 9;
    order.item_conditions.push_back(condition);
    order.order_conditions.push_back(new work_order_order_conditionst{7, 0, 1});
    // The cache is a separate object that the order points to, so the writer has to follow the
    // pointer and the reader has to create a new one.
    order.requirements_cache = new work_order_requirementsst();
    order.requirements_cache->list.push_back(new job_item_requirementst());
    order.requirements_cache->list.back()->quantity = 3;

    map_block_columnst column;
    column.map_pos_x = 32;
    // The flag array gets its size before a flag is set in it.
    column.flags.resize(8);
    column.flags.set_flag(0);
    column.ground_level[3][4] = 140;
    column.cave_columns[1][2].push_back(new cave_columnst{4, 9, 0, 1});
    column.rectangles.push_back(new cave_column_rectanglest());
    column.cave_value = 11;
    column.scatter_marks.push_back(new scatter_markst());
    column.scatter_marks[0]->glyph[2] = 39;
    column.scatter_first_level = 3;
    column.further_level = 17;

    // The objects read into are declared outside the cases because the callables hold references
    // to them and run only in the loop at the end.
    entity_populationst pop_back;
    world_listsst lists_back;
    work_orderst order_back;
    map_block_columnst column_back;
    const casest cases[] = {
        {"entity population", [&](compressed_filest &f) { pop.write_file(f); },
         [&](compressed_filest &f) {
             // A failed read returns before the checks, which would otherwise index into lists
             // that may be empty.
             if (!pop_back.read_file(f, CURRENT_SAVE_VERSION)) return false;
             EXPECT_EQ(pop_back.races, pop.races);
             EXPECT_EQ(pop_back.counts, pop.counts);
             EXPECT_EQ(pop_back.civ_id, 12);
             EXPECT_EQ(pop_back.flags, 1u);
             EXPECT_EQ(pop_back.appearances.size(), 2u);
             EXPECT_EQ(pop_back.appearances[1], nullptr);
             EXPECT_EQ(pop_back.appearances[0]->body_ranges[0].max, 90);
             return true;
         }},
        {"world lists",
         [&](compressed_filest &f) {
             // The three sections go into one file, one directly after the other, so the reader
             // below has to take them in the same order.
             write_world_int_lists(lists, f);
             write_named_list_records(lists.named_records, f);
             write_id_list_records(lists.id_list_records, f);
         },
         [&](compressed_filest &f) {
             // The first failing section ends the chain, so the later ones are not read from a
             // wrong place.
             if (!read_world_int_lists(lists_back, f) || !read_named_list_records(lists_back.named_records, f) ||
                 !read_id_list_records(lists_back.id_list_records, f))
                 return false;
             EXPECT_EQ(lists_back.int_lists[5][335], (std::vector<int32_t>{7, 8}));
             EXPECT_EQ(lists_back.int_lists[0][0], (std::vector<int32_t>{1}));
             EXPECT_EQ(lists_back.named_records[0]->name, "north");
             EXPECT_EQ(lists_back.named_records[0]->values[1], 4);
             EXPECT_EQ(lists_back.id_list_records[0]->entries[0]->values[4], 5);
             EXPECT_EQ(lists_back.id_list_records[0]->closing, 6);
             return true;
         }},
        {"work order", [&](compressed_filest &f) { work_order_write(order, f); },
         [&](compressed_filest &f) {
             if (!work_order_read(order_back, f, CURRENT_SAVE_VERSION)) return false;
             EXPECT_EQ(order_back.reaction_name, "MAKE_SOAP");
             EXPECT_EQ(order_back.amount_total, 10);
             EXPECT_EQ(order_back.item_conditions[0]->contains, (std::vector<int32_t>{1, 2}));
             EXPECT_EQ(order_back.item_conditions[0]->dye_color, 9);
             EXPECT_EQ(order_back.order_conditions[0]->order_id, 7);
             EXPECT_EQ(order_back.order_conditions[0]->kind, 0);
             EXPECT_EQ(order_back.requirements_cache->list[0]->quantity, 3);
             return true;
         }},
        {"map column", [&](compressed_filest &f) { column.write_file(f, true); },
         [&](compressed_filest &f) {
             // The last argument is the same as in the write call, so both sides agree on the form
             // of the record.
             if (!column_back.read_file(f, CURRENT_SAVE_VERSION, true)) return false;
             EXPECT_EQ(column_back.map_pos_x, 32);
             EXPECT_TRUE(column_back.flags.is_set(0));
             EXPECT_EQ(column_back.ground_level[3][4], 140);
             EXPECT_EQ(column_back.cave_columns[1][2].size(), 1u);
             EXPECT_EQ(column_back.cave_columns[1][2][0]->top, 9);
             EXPECT_EQ(column_back.rectangles.size(), 1u);
             EXPECT_EQ(column_back.cave_value, 11);
             EXPECT_EQ(column_back.scatter_marks[0]->glyph[2], 39);
             EXPECT_EQ(column_back.further_level, 17);
             return true;
         }},
    };
    for (const casest &c : cases) {
        // The name of the case is added to any failure inside the shared helpers, which could not
        // otherwise tell which record went wrong.
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".dat");
        write_raw(path, c.write);
        read_raw(path, c.read_and_check);
    }
}

TEST(WorldSaveRecords, OlderFilesLackTheLastFields)
{
    scratch_folder dir;
    work_order_item_conditionst condition;
    condition.dye_color = 9;
    write_raw(dir.file("c.dat"), [&](compressed_filest &f) {
        work_order_item_condition_write(condition, f);
    });
    // A file of version 3017 ends before the colour: cut its last word.
    std::vector<uint8_t> bytes = read_whole_file(dir.file("c.dat"));
    // The colour is the last word of the record, so cutting four bytes removes just that field and
    // leaves the others whole.
    bytes.resize(bytes.size() - 4);
    write_whole_file(dir.file("c.dat"), bytes);
    work_order_item_conditionst old;
    read_raw(dir.file("c.dat"), [&](compressed_filest &f) { return work_order_item_condition_read(old, f, 3017); });
    // The 9 was cut away, and the new condition keeps its default of -1, which must not turn into
    // 0.
    EXPECT_EQ(old.dye_color, -1);

    map_block_columnst column;
    column.further_level = 17;
    write_raw(dir.file("col.dat"), [&](compressed_filest &f) { column.write_file(f, false); });
    // Five levels of two bytes each, the further level and the four after it, make up the ten
    // bytes cut below.
    bytes = read_whole_file(dir.file("col.dat"));
    // A 3005 column ends before the further level and the four levels after it.
    bytes.resize(bytes.size() - 10);
    write_whole_file(dir.file("col.dat"), bytes);
    map_block_columnst back;
    // A 5 after the read shows that the field was left alone: 17 would mean that it was read, and
    // 0 that it was cleared.
    back.further_level = 5;
    back.flags.resize(8);
    back.flags.set_flag(0);
    read_raw(dir.file("col.dat"), [&](compressed_filest &f) { return back.read_file(f, 3005, false); });
    EXPECT_EQ(back.further_level, 5);
}

// The appearance lists are searched by id: each must ascend with one entry per
// id, or the record is refused.
TEST(WorldSaveRecords, AppearanceListsOutOfOrderAreRefused)
{
    struct casest {
        const char *name;
        forced_appearancest forced;
    };
    // Each entry starts with its id, and each case spoils one of the three lists while the others
    // stay empty: 5 before 2, 3 twice, and 7 before 6. The repeated id shows that the order has to
    // be strictly ascending.
    const casest cases[] = {
        {"body ranges descending", {{{5, 0, 1}, {2, 0, 1}}, {}, {}}},
        {"part ranges repeated", {{}, {{3, 0, 1}, {3, 4, 9}}, {}}},
        {"colour picks descending", {{}, {}, {{7, -1}, {6, -1}}}},
    };
    scratch_folder dir;
    for (const casest &c : cases) {
        SCOPED_TRACE(c.name);
        // The writer does not check the order, so such a file can be made; the refusal is up to
        // the reader.
        write_raw(dir.file("a.dat"), [&](compressed_filest &f) { write_appearance(c.forced, f); });
        compressed_filest f;
        ASSERT_TRUE(f.open(dir.file("a.dat"), true));
        f.compressed = false;
        forced_appearancest back;
        // The shared read helper demands success, so the file is opened by hand here. The refusal
        // must also mark the stream as failed, so that callers who look only at the stream notice
        // it.
        EXPECT_FALSE(read_appearance(back, f));
        EXPECT_TRUE(f.failed());
    }
}

TEST(WorldSaveRecords, DestroyingAnOrderDropsTheConditionsNamingIt)
{
    auto *a = new work_orderst();
    a->id = 1;
    auto *b = new work_orderst();
    b->id = 2;
    // The first number of a condition is the id of the order it refers to: this one names order 1,
    // the next one order 3.
    b->order_conditions.push_back(new work_order_order_conditionst{1, 1, 0});
    b->order_conditions.push_back(new work_order_order_conditionst{3, 1, 0});
    world.work_orders = {a, b};
    // Destroying the order unlists it, frees it and goes through the conditions of the remaining
    // orders. One that still named id 1 would refer to an order that is gone.
    work_order_destroy(a);
    ASSERT_EQ(world.work_orders.size(), 1u);
    ASSERT_EQ(b->order_conditions.size(), 1u);
    // Only conditions that name the destroyed order go. This one stays, although no order with id
    // 3 is in the list.
    EXPECT_EQ(b->order_conditions[0]->order_id, 3);
    work_order_destroy(b);
    EXPECT_TRUE(world.work_orders.empty());
}

using WorldMapIndex = fresh_record_pools;

TEST_F(WorldMapIndex, FreeingTheMapIndexKeepsTheBlocks)
{
    allocate_map_index(world, 1, 1, 2);
    // The index covers two levels, but only this one block is made, so the list of blocks holds a
    // single entry.
    ensure_map_block(world, 0, 0, 0);
    // The index tables only help to find the blocks, which belong to world.map_blocks. Freeing the
    // index therefore leaves the block alive, and free_local_map has to follow to release it.
    free_map_index(world);
    EXPECT_TRUE(world.map.empty());
    EXPECT_TRUE(world.column_index.empty());
    EXPECT_TRUE(world.level_flags.empty());
    EXPECT_EQ(world.map_blocks.size(), 1u);
    free_local_map(world);
}
