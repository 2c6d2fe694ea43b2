// Item save records: damaged counts fail the stream, older versions leave
// out what they did not have, and the reader builds the item without an id
// or a list.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/compressed_file.h"
#include "core/support/errorlog_lines.h"
#include "core/support/scratch_folder.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/item/itemdef_toy_food.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/world_raws.h"
#include "objects/item_actual.h"
#include "objects/item_improvement.h"
#include "objects/item_history.h"
#include "objects/item_kinds.h"
#include "objects/item_load.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

// Writes with `write`, then reads one item record back at `version`.
std::unique_ptr<itemst> written_and_read(const std::function<void(compressed_filest &)> &write, int32_t version,
                                         bool &failed)
{
    // The folder is declared first and so is destroyed last, after both streams, which keeps the
    // file on disk for as long as either one has it open.
    scratch_folder dir;
    const std::string path = dir.file("item.dat");
    {
        // The writer gets a scope of its own, and its close is checked, so the record is complete
        // on disk before the reader opens the same path. The second argument of open is false for
        // writing and true for reading.
        compressed_filest f;
        EXPECT_TRUE(f.open(path, false));
        write(f);
        EXPECT_TRUE(f.close());
    }
    compressed_filest in;
    EXPECT_TRUE(in.open(path, true));
    // The raw pointer goes straight into a unique_ptr, so the item is freed on each way out of a
    // test. The reader returns null for a record it refuses, so callers test the pointer before
    // they cast it.
    std::unique_ptr<itemst> item(read_item_record(in, version));
    // The stream is local to this helper, so its failure state has to be copied out here. Callers
    // need both answers: a null item and a failed stream are checked separately.
    failed = in.failed();
    return item;
}

// A corpse record whose wound count is `count`.
void corpse_with_wound_count(compressed_filest &f, int32_t count)
{
    // The record is put together by hand rather than through write_item_record, because a real
    // corpse could not supply a wound count of -1.
    item_corpsest corpse(true);
    f.write_int16(ITEM_TYPE_CORPSE);
    // The qualified call writes just the part common to items and bypasses the corpse's own
    // writer, which would go on to write a valid wound count.
    corpse.item_actualst::write_file(f);
    // The fields from here to the count must keep the order and widths of the corpse reader. If
    // one is missing or has another size, the reader takes its count from the wrong bytes and the
    // test no longer exercises the bound.
    for (int16_t v : {corpse.race, corpse.caste, corpse.normal_race, corpse.normal_caste}) f.write_int16(v);
    f.write_byte(0);  // sex
    for (int32_t v : {corpse.hist_figure_id, corpse.unit_id, corpse.rot_timer}) f.write_int32(v);
    f.write_byte(0);  // custom body
    // Nothing follows the count, so the record ends where the first wound would start.
    f.write_int32(count);
}

// Two kinds of damage are tried, a count inside a corpse record and a type word with no item
// behind it. Both must give a null item together with a failed stream, so that a caller who looks
// at either one notices.
TEST(ItemRecords, ACountOutOfBoundsFailsTheStream)
{
    // One value lies below zero and the other is the largest a signed 32-bit word can hold, so a
    // check of one end alone would let the other through.
    for (int32_t count : {-1, 0x7fffffff}) {
        bool failed = false;
        auto item = written_and_read([count](compressed_filest &f) { corpse_with_wound_count(f, count); },
                                     ITEM_RECORD_VERSION, failed);
        EXPECT_EQ(item, nullptr) << count;
        EXPECT_TRUE(failed) << count;
    }
    // A second flag, starting from false, keeps the result of the loop's last case out of this
    // check.
    bool failed = false;
    auto stray = written_and_read([](compressed_filest &f) { f.write_int16(93); }, ITEM_RECORD_VERSION, failed);
    EXPECT_EQ(stray, nullptr);
    EXPECT_TRUE(failed);
}

// The skin is written in the layout of version 3018 and read back at that version. The reader has
// to stop after the third field and leave the dye at its default, and reading must change neither
// the id counter nor the world's item list.
TEST(ItemRecords, AnOldTannedSkinEndsBeforeItsDye)
{
    // Taken before the skin is built, so the comparison at the end covers both the construction of
    // the skin here and the one made by the reader.
    const int32_t saved = next_item_global_id;
    item_skin_tannedst skin(true);
    skin.id = 77;
    skin.mat_type = 40;
    skin.reserved = 5;
    bool failed = false;
    // Written as an old save had it: the common record and three fields.
    auto item = written_and_read(
        [&](compressed_filest &f) {
            f.write_int16(ITEM_TYPE_SKIN_TANNED);
            skin.item_actualst::write_file(f);
            f.write_int16(skin.mat_type);
            f.write_int32(skin.mat_index);
            f.write_int32(skin.reserved);
            // This extra word stands where the next record would begin. A reader that looked for a
            // dye here would take its bytes into the dye or run off the end of the file, and the
            // checks on the dye and the stream would show it.
            f.write_int32(0x5EED);
        },
        3018, failed);
    // The assertion ends the test on a null item, since the lines below follow the pointer.
    ASSERT_TRUE(item);
    EXPECT_FALSE(failed);
    auto *loaded = static_cast<item_skin_tannedst *>(item.get());
    // The id comes from the record itself and is not a fresh one, which is why the counter below
    // must not have moved.
    EXPECT_EQ(loaded->id, 77);
    EXPECT_EQ(loaded->mat_type, 40);
    EXPECT_EQ(loaded->reserved, 5);
    EXPECT_EQ(loaded->dye.dye_mat_type, -1);
    EXPECT_EQ(next_item_global_id, saved);
    // Reading only builds the item. It is owned by the unique_ptr here, and a list entry would be
    // left pointing at freed memory when the test ends.
    EXPECT_EQ(find_item_by_id(world.items.all_items, 77), nullptr);
}

// The powder has the same kind of version boundary as the tanned skin, but its old layout is tried
// at 3016, with the powder's own writer supplying the fields.
TEST(ItemRecords, AnOldPowderHasNoDyeRecord)
{
    item_powder_miscst powder(true);
    powder.id = 78;
    powder.mat_type = 9;
    bool failed = false;
    // After the powder's own fields a 3016 save goes on with the next record;
    // read as a dye colour this value would show.
    auto item = written_and_read(
        [&](compressed_filest &f) {
            f.write_int16(ITEM_TYPE_POWDER_MISC);
            // This writes what a 3016 powder has after its type word. It is called directly
            // because write_item_record writes the current layout.
            powder.write_liquipowder(f);
            f.write_int32(0x5EED);
        },
        3016, failed);
    ASSERT_TRUE(item);
    EXPECT_FALSE(failed);
    const auto &loaded = static_cast<const item_powder_miscst &>(*item);
    EXPECT_EQ(loaded.mat_type, 9);
    // The colour of -1 and the empty material list are what a powder has when no dye was read. The
    // marker word 0x5EED is 24301, so it could not pass for -1.
    EXPECT_EQ(loaded.dye_colors.color, -1);
    EXPECT_TRUE(loaded.dye_colors.dye_mat_types.empty());
}

// The egg goes through the complete writer and reader at the current version. Its size is not
// carried over, so 40 goes out and 1 comes back, while its genes are.
TEST(ItemRecords, ALoadedEggHasTheDefaultSizeAndItsOwnGenes)
{
    item_eggst egg(true);
    egg.egg_size = 40;
    // Only the first gene list is set. The second stays null, to show that an absent list comes
    // back as null and not as an empty vector.
    egg.genes_a = new std::vector<uint8_t>{1, 2};
    bool failed = false;
    auto item = written_and_read([&](compressed_filest &f) { write_item_record(f, egg); }, ITEM_RECORD_VERSION, failed);
    ASSERT_TRUE(item);
    auto *loaded = static_cast<item_eggst *>(item.get());
    EXPECT_EQ(loaded->egg_size, 1);
    ASSERT_TRUE(loaded->genes_a);
    // Different pointers with equal contents show that the loaded egg has a vector of its own.
    EXPECT_NE(loaded->genes_a, egg.genes_a);
    EXPECT_EQ(*loaded->genes_a, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(loaded->genes_b, nullptr);
}

// A tanned skin whose common part is then written by `write` in place of
// its own, and read back through the record reader at `version`.
struct common_part_case {
    // Passed to SCOPED_TRACE, so a failure inside a case's lambdas names the case.
    const char *name;
    // The version the case asks for. The loop lowers it to 3018 when it is 3019 or more, so the
    // current version here means the newest layout without a dye.
    int32_t version;
    // Sets up the skin before it is written. The loop has already given it id 5, which is checked
    // again after the reading.
    std::function<void(item_skin_tannedst &)> fill;
    std::function<void(compressed_filest &, const item_skin_tannedst &)> write;  // null: the item's own writer
    // Looks at the loaded item only. The loop has by then made sure that there is an item and that
    // the stream did not fail.
    std::function<void(const item_skin_tannedst &)> check;
    // How many lines the case should add to the error log. The default of 0 makes an unexpected
    // repair message fail the case.
    size_t logged = 0;
};

// Each row fills a skin, writes it, reads it back and checks the result. The rows cover parts that
// may be absent, bits that are not kept, values that must survive unchanged, a repair that is
// logged, and an old layout whose entries are skipped.
TEST(ItemRecords, TheCommonPartKeepsItsOptionalPartsAndRepairsOldOrDamagedOnes)
{
    const common_part_case cases[] = {
        {"nothing optional: three absent parts", ITEM_RECORD_VERSION, [](item_skin_tannedst &) {}, nullptr,
         [](const item_skin_tannedst &i) {
             // A flag tells "no list" from "a list with nothing in it". This row expects the first
             // and the next row the second, so the vector being empty cannot decide it.
             EXPECT_FALSE(i.contaminant_list_made);
             EXPECT_EQ(i.history_record, nullptr);
             EXPECT_EQ(i.special_records, nullptr);
         }},
        {"an emptied contaminant list stays a list", ITEM_RECORD_VERSION,
         [](item_skin_tannedst &i) { i.contaminant_list_made = true; }, nullptr,
         [](const item_skin_tannedst &i) {
             EXPECT_TRUE(i.contaminant_list_made);
             EXPECT_TRUE(i.contaminants.empty());
         }},
        {"cached bits 28 and 29 come back clear", ITEM_RECORD_VERSION,
         [](item_skin_tannedst &i) {
             // Four bits go out and two come back. The cached temperatures and the valid weight
             // are dropped, while the forbidden and on-ground bits stay.
             i.flags = ITEM_FLAG_TEMPERATURES_CACHED | ITEM_FLAG_WEIGHT_VALID | ITEM_FLAG_FORBID | ITEM_FLAG_ON_GROUND;
             // The highest and the lowest bit together show that the second flag word is kept at
             // its full 32 bits and nothing in it is masked off.
             i.flags2 = 0x80000001u;
         },
         nullptr,
         [](const item_skin_tannedst &i) {
             EXPECT_EQ(i.flags, ITEM_FLAG_FORBID | ITEM_FLAG_ON_GROUND);
             EXPECT_EQ(i.flags2, 0x80000001u);
         }},
        {"the words keep -1 and their values", ITEM_RECORD_VERSION,
         [](item_skin_tannedst &i) {
             i.age = 123456;
             i.stack_size = 7;
             i.wear = 2;
             i.wear_timer = 806000;
             // A -1 here and in inherited_value must come back as -1. The neighbouring fields all
             // get different values, so two that were swapped in the file would show.
             i.tile_record_id = -1;
             i.tile_record_number = 9;
             i.inherited_value = -1;
             // The block is made with only attack_uses changed. Its kill_tally stays null, so the
             // check also covers an optional part inside an optional part.
             i.history_record = new item_history_block();
             i.history_record->attack_uses = 4;
             // One record built from 3, 9 and 1. The 9 is what the check reads back as value.
             i.special_records = new std::vector<item_special_recordst *>{new item_special_recordst{3, 9, 1}};
         },
         nullptr,
         [](const item_skin_tannedst &i) {
             EXPECT_EQ(i.age, 123456);
             EXPECT_EQ(i.stack_size, 7);
             EXPECT_EQ(i.wear, 2);
             EXPECT_EQ(i.wear_timer, 806000);
             EXPECT_EQ(i.tile_record_id, -1);
             EXPECT_EQ(i.tile_record_number, 9);
             EXPECT_EQ(i.inherited_value, -1);
             ASSERT_TRUE(i.history_record);
             EXPECT_EQ(i.history_record->kill_tally, nullptr);
             EXPECT_EQ(i.history_record->attack_uses, 4);
             ASSERT_TRUE(i.special_records);
             // The size is asserted before the element is read, since indexing an empty vector
             // would be undefined.
             ASSERT_EQ(i.special_records->size(), 1u);
             EXPECT_EQ((*i.special_records)[0]->value, 9);
         }},
        {"a contaminant of no material is mended", ITEM_RECORD_VERSION,
         [](item_skin_tannedst &i) {
             // The contaminant keeps the material type it was constructed with, but gets an index
             // of 12 and an amount of 50.
             i.contaminant_list_made = true;
             i.contaminants.push_back(new contaminantst());
             i.contaminants.back()->mat_index = 12;
             i.contaminants.back()->amount = 50;
         },
         nullptr,
         [](const item_skin_tannedst &i) {
             ASSERT_EQ(i.contaminants.size(), 1u);
             // The repair gives material type 6 and index -1, so the 12 is thrown away with the
             // missing type, while the amount of 50 survives. It also writes one line to the log,
             // which is the 1 at the end of this row.
             EXPECT_EQ(i.contaminants[0]->mat_type, 6);
             EXPECT_EQ(i.contaminants[0]->mat_index, -1);
             EXPECT_EQ(i.contaminants[0]->amount, 50);
         },
         1},
        {"linked entries of 3010 are passed over", 3010, [](item_skin_tannedst &i) { i.wear_timer = 31; },
         [](compressed_filest &f, const item_skin_tannedst &i) {
             // The 3010 layout is written by hand because the item's own writer produces only the
             // current one. The order must match what the reader expects at that version.
             i.itemst::write_file(f);
             f.write_int32(i.stack_size);
             // Three presence bytes, 0, 0 and 1: the first two optional parts are absent and the
             // third follows with its entries.
             f.write_byte(0);
             f.write_byte(0);
             f.write_byte(1);
             // Two entries of three 16-bit words and one 32-bit word each, which makes 2 * 10 = 20
             // bytes for the reader to step over.
             f.write_int32(2);
             for (int e = 0; e < 2; ++e) {
                 for (int16_t v : {1, 2, 3}) f.write_int16(v);
                 f.write_int32(4);
             }
             // Three 16-bit words, the temperature first, come before the two 32-bit ones. They
             // are what separates the skipped entries from the wear timer.
             for (int16_t v : {10050, 0, 0}) f.write_int16(v);
             f.write_int32(i.wear_timer);
             f.write_int32(i.inherited_value);
         },
         [](const item_skin_tannedst &i) {
             // The part was marked present, so the list exists, but none of the two old entries is
             // turned into a record.
             ASSERT_TRUE(i.special_records);
             EXPECT_TRUE(i.special_records->empty());
             // The timer lies behind the entries in the file. It comes back as 31 only if exactly
             // their 20 bytes were skipped.
             EXPECT_EQ(i.wear_timer, 31);
         }},
    };
    for (const common_part_case &c : cases) {
        SCOPED_TRACE(c.name);
        item_skin_tannedst skin(true);
        skin.id = 5;
        c.fill(skin);
        // The log is shared and may already hold lines from earlier cases, so only its growth is
        // compared with the expected number.
        const size_t before = errorlog_lines().size();
        bool failed = false;
        // The version passed at the end is capped at 3018, because the fields written after the
        // common part include no dye. A case at 3010 keeps its number and one at 3019 or above is
        // read as 3018.
        auto item = written_and_read(
            [&](compressed_filest &f) {
                f.write_int16(ITEM_TYPE_SKIN_TANNED);
                if (c.write)
                    c.write(f, skin);
                else
                    skin.item_actualst::write_file(f);
                // The tanned skin's own fields as a version before its dye.
                f.write_int16(skin.mat_type);
                f.write_int32(skin.mat_index);
                f.write_int32(skin.reserved);
            },
            c.version < 3019 ? c.version : 3018, failed);
        ASSERT_TRUE(item);
        EXPECT_FALSE(failed);
        // The id belongs to the common part, so each row checks it without having to set it.
        EXPECT_EQ(item->id, 5);
        c.check(static_cast<const item_skin_tannedst &>(*item));
        EXPECT_EQ(errorlog_lines().size() - before, c.logged);
    }
}

// This pins the size and layout of the smallest common part. A field added to or removed from the
// writer fails here, a reminder that saves already written have the old layout.
TEST(ItemRecords, AnItemWithNothingOptionalWritesThreeZeroBytesForIt)
{
    scratch_folder dir;
    const std::string path = dir.file("item.dat");
    item_skin_tannedst skin(true);
    {
        compressed_filest f;
        ASSERT_TRUE(f.open(path, false));
        // Neither the type word nor the skin's own fields are written, so byte 0 of the file is
        // the first byte of the common part.
        skin.item_actualst::write_file(f);
        ASSERT_TRUE(f.close());
    }
    std::vector<uint8_t> bytes;
    compressed_filest f;
    ASSERT_TRUE(f.open(path, true));
    // The loop ends when read_byte reports that there is nothing left, so the vector's size is the
    // length of what was written.
    for (uint8_t byte; f.read_byte(byte);) bytes.push_back(byte);
    // Place, four words, two empty link lists, the embark-tile words and the
    // stack (42 bytes); three absent parts; temperature, wear and two words.
    ASSERT_EQ(bytes.size(), 42u + 3 + 6 + 8);
    // Bytes 42 to 44 come directly after the fixed 42 bytes and say whether each optional part is
    // present. Their OR is zero only if all three are. The size of 59 asserted above makes these
    // indexes valid.
    EXPECT_EQ(bytes[42] | bytes[43] | bytes[44], 0);
}

// The allocation pass: a kind in range gives an empty item of its class,
// without an id and in no list; any other stops the stream, its failure
// naming the type.
TEST(ItemRecords, TheAllocationPassMakesTheClassOfEachTypeOrStops)
{
    struct casest {
        int32_t type;
        bool made;
    };
    // The values on both sides of each limit: 0 and the last type are made, -1 and the count
    // itself are refused.
    const casest cases[] = {{0, true}, {ITEM_TYPE_CORPSE, true}, {ITEM_TYPE_COUNT - 1, true},
                            {-1, false}, {ITEM_TYPE_COUNT, false}};
    // Compared after the loop, so a single case that took an id would show.
    const int32_t next_before = next_item_global_id;
    for (const casest &c : cases) {
        scratch_folder dir;
        const std::string path = dir.file("types.dat");
        {
            compressed_filest f;
            ASSERT_TRUE(f.open(path, false));
            // The type is a 32-bit word here, unlike the 16-bit one that opens an item record.
            f.write_int32(c.type);
            f.write_int32(12345);  // what follows must be left unread on a failure
            ASSERT_TRUE(f.close());
        }
        compressed_filest in;
        ASSERT_TRUE(in.open(path, true));
        const size_t lines_before = errorlog_lines().size();
        std::unique_ptr<itemst> item(load_item_by_type(in));
        const std::vector<std::string> lines = errorlog_lines();
        if (c.made) {
            ASSERT_NE(item, nullptr) << c.type;
            EXPECT_EQ(item->get_type(), c.type);
            // The item stays at -1 because its id is part of the record, which this pass does not
            // read.
            EXPECT_EQ(item->id, -1) << c.type;
            EXPECT_FALSE(in.failed());
            EXPECT_EQ(lines.size(), lines_before);
        } else {
            EXPECT_EQ(item, nullptr) << c.type;
            EXPECT_TRUE(in.failed()) << c.type;
            // The failed read's report is the one line, so none is written here.
            EXPECT_EQ(lines.size(), lines_before) << c.type;
            // The type number is searched for inside the error text, so wording around it may
            // change without breaking the test.
            EXPECT_NE(in.error_text().find("null item load -- type: " + std::to_string(c.type)), std::string::npos);
        }
    }
    EXPECT_EQ(next_item_global_id, next_before);
}

// Definitions of three kinds for the repairs of items whose own is gone.
struct definition_repairs : ::testing::Test {
    // The definitions called lost are never put into the world's lists. An item that points at one
    // is saved with an id the reader cannot find, which is how each test makes a definition
    // vanish.
    itemdef_weaponst axe, pick, pick_again, lost_weapon;
    itemdef_foodst biscuits, stew, roast, lost_food;
    itemdef_instrumentst drum, lute, lost_instrument;

    definition_repairs()
    {
        axe.id = 0;
        // Two definitions share id 5 on purpose, to show which one a lookup by id gives.
        pick.id = pick_again.id = 5;
        lost_weapon.id = 17;
        world.raws.itemdefs.weapons = {&axe, &pick, &pick_again};
        biscuits.level = 2;
        // Stew and roast have the same level, so a meal of three ingredients fits both and the
        // order of the list decides.
        stew.level = roast.level = 3;
        biscuits.id = 0, stew.id = 1, roast.id = 2, lost_food.id = 9;
        world.raws.itemdefs.food = {&biscuits, &stew, &roast};
        drum.id = 0, lute.id = 1, lost_instrument.id = 4;
        lute.token = "LUTE";
        // The lute has two pieces and the drum has none, which lets the instrument test tell a
        // match by pieces from the fallback.
        for (const char *piece : {"NECK", "BODY"}) {
            lute.piece_def.push_back(std::make_unique<instrument_piece_defst>());
            lute.piece_def.back()->token = piece;
        }
        world.raws.itemdefs.instruments = {&drum, &lute};
    }
    ~definition_repairs() override
    {
        // The lists hold addresses of this fixture's members. They are emptied in the destructor's
        // body, which runs before the members are destroyed, so no later test finds a dead
        // definition.
        world.raws.itemdefs.weapons.clear();
        world.raws.itemdefs.food.clear();
        world.raws.itemdefs.instruments.clear();
        world.raws.itemdefs.helms.clear();
    }
    // The item written and read back, with the lines logged meanwhile.
    std::unique_ptr<itemst> round_trip(const itemst &item, std::vector<std::string> &lines, bool &failed)
    {
        const size_t before = errorlog_lines().size();
        auto back = written_and_read([&](compressed_filest &f) { write_item_record(f, item); }, ITEM_RECORD_VERSION,
                                     failed);
        lines = errorlog_lines();
        // The log is copied whole and its older lines are cut off the front. The copy replaces
        // what lines held before, so a test can pass the same vector for several trips.
        lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(before));
        return back;
    }
};

TEST_F(definition_repairs, AWeaponWhoseDefinitionIsGoneTakesTheFirstOfItsKind)
{
    item_weaponst weapon(true);
    // The edge and the improvement are there to show that replacing the definition does not
    // disturb the reading of the weapon's other fields.
    weapon.edge = 7000;
    weapon.improvements.push_back(new itemimprovement_bandsst());
    std::vector<std::string> lines;
    bool failed = false;
    weapon.subtype_def = &lost_weapon;
    auto back = round_trip(weapon, lines, failed);
    ASSERT_TRUE(back);
    EXPECT_EQ(lines, std::vector<std::string>{"Error loading weapon with def id 17, setting to 0"});
    auto &loaded = static_cast<item_weaponst &>(*back);
    // The axe is first in the list and also has id 0, which is the 0 named in the logged line.
    EXPECT_EQ(loaded.subtype_def, &axe);
    EXPECT_EQ(loaded.edge, 7000);
    EXPECT_EQ(loaded.improvements.size(), 1u);

    // Of two definitions with one number the later is taken, silently.
    weapon.subtype_def = &pick;
    // Assigning to back frees the first loaded weapon, so the reference loaded must not be used
    // from here on.
    back = round_trip(weapon, lines, failed);
    ASSERT_TRUE(back);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(static_cast<item_weaponst &>(*back).subtype_def, &pick_again);
}

// A missing recipe is replaced by the first one whose level equals the number of ingredients. With
// 3 that is stew, ahead of roast. With 4 nothing fits, and the first recipe in the list, biscuits,
// is taken although its level is 2.
TEST_F(definition_repairs, AMealWhoseRecipeIsGoneTakesOneOfAsManyIngredients)
{
    struct meal_case {
        int ingredients;
        itemdefst *expected;
    };
    for (const meal_case c : {meal_case{3, &stew}, meal_case{4, &biscuits}}) {
        item_foodst meal(true);
        meal.food_def = &lost_food;
        for (int i = 0; i < c.ingredients; ++i) meal.ingredients.push_back(new item_food_ingredientst());
        std::vector<std::string> lines;
        bool failed = false;
        auto back = round_trip(meal, lines, failed);
        ASSERT_TRUE(back) << c.ingredients;
        // The same line is logged in both cases, so the log does not tell a recipe that fits from
        // the fallback.
        EXPECT_EQ(lines, std::vector<std::string>{"Error loading food with def id 9, setting to whatever has the "
                                                  "right size"});
        EXPECT_EQ(static_cast<item_foodst &>(*back).food_def, c.expected) << c.ingredients;
        // The ingredients are kept as they were, even when the replacement recipe is of another
        // size.
        EXPECT_EQ(static_cast<item_foodst &>(*back).ingredients.size(), size_t(c.ingredients));
    }
}

// An instrument with a missing definition is matched by the pieces that decorate it. The pieces
// are given in the reverse of the lute's order and still match, but one of its two pieces is not
// enough, and then the first definition, the drum, is used.
TEST_F(definition_repairs, AnInstrumentWhoseDefinitionIsGoneTakesOneWithItsPieces)
{
    struct instrument_case {
        std::vector<const char *> pieces;
        itemdefst *expected;
        const char *last_line;
    };
    const instrument_case cases[] = {
        {{"BODY", "NECK"}, &lute, "Set to instrument with token LUTE"},
        {{"BODY"}, &drum, "Set to 0"},
    };
    for (const instrument_case &c : cases) {
        item_instrumentst instrument(true);
        instrument.subtype_def = &lost_instrument;
        for (const char *piece : c.pieces) {
            // The pieces are improvements on the item, so they are in the save even though the
            // definition that required them is not.
            auto *decoration = new itemimprovement_instrument_piecest();
            decoration->piece = piece;
            instrument.improvements.push_back(decoration);
        }
        std::vector<std::string> lines;
        bool failed = false;
        auto back = round_trip(instrument, lines, failed);
        ASSERT_TRUE(back) << c.last_line;
        // Two lines are logged, first the loss and then the choice. The choice gives the token
        // after a match by pieces and 0 after the fallback.
        EXPECT_EQ(lines, (std::vector<std::string>{"Error loading instrument with def id 4", c.last_line}));
        EXPECT_EQ(static_cast<item_instrumentst &>(*back).subtype_def, c.expected);
    }
}

// The fixture fills the lists of weapons, food and instruments but not that of helms. With nothing
// to fall back on, the reader gives up the item and fails the stream instead of returning a helm
// without a definition.
TEST_F(definition_repairs, NoDefinitionOfTheKindFailsTheRead)
{
    itemdef_helmst lost_helm;
    lost_helm.id = 3;
    item_helmst helm(true);
    helm.subtype_def = &lost_helm;
    std::vector<std::string> lines;
    bool failed = false;
    EXPECT_EQ(round_trip(helm, lines, failed), nullptr);
    EXPECT_TRUE(failed);
}

}  // namespace
