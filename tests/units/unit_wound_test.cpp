// Wound records: copies are whole and independent, clearing frees what the
// wound owns, and the saved form carries every field.

#include <gtest/gtest.h>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "core/support/stream_bytes.h"
#include "units/unit_records.h"
#include "units/unit_wound.h"

namespace {

// Builds wounds with known contents and puts them through copying, clearing, saving, loading and
// combining. A filled wound owns heap-allocated part entries and an effect block, which in turn
// owns an attribute block and an array of facet changes, so a copy must be deep. Entry values
// derive from the part number: part 2 gets kind 9, layer 20 and amount 3, so mixed-up entries
// show. One comparison function serves both the copied and the reloaded wound.
unit_wound_partst *entry_on(int32_t part, int16_t kind)
{
    auto *e = new unit_wound_partst();
    e->body_part = part;
    e->global_layer_id = part * 10;
    e->effect_kinds = {kind, 3};
    e->effect_percents = {99, 4};
    e->effect_max_percents = {7};
    e->amount_taken = part + 1;
    e->flags1 = 1u << 15;
    return e;
}

// A wound with three entries and an effect block whose attribute block
// changes only the last mental attribute.
void fill(unit_woundst &w)
{
    // The scalars all differ from one another, so two fields swapped in a copy or in the saved
    // form would be noticed.
    w.id = 4;
    w.age = 12;
    w.syndrome_id = 9;
    w.fever = 3;
    w.numbness_gate = -6;
    for (int32_t p : {1, 2, 3}) w.parts.push_back(entry_on(p, (int16_t)(p + 7)));
    w.effects = new unit_wound_effectsst();
    w.effects->name_singular = "ghoul";
    w.effects->removed_tags1 = 1u << 5;
    w.effects->attribute_changes = new attribute_modifier_blockst();
    w.effects->attribute_changes->mental_percent[12] = 150;
    // The trailing parentheses zero the array, so only the last of its 50 values, set below, is a
    // change.
    w.effects->facet_changes = new int16_t[WOUND_PERSONALITY_VALUES]();
    w.effects->facet_changes[49] = 60;
    // Ids and marks are parallel lists: the mark at an index belongs to the id at the same index.
    w.effects->interaction_effect_ids = {2, 5};
    w.effects->interaction_marks = {0, 1};
}

// Sizes and pointers are asserted before they are used. A failed ASSERT leaves only this function,
// so the calling test carries on. Part of the effect block is compared with the fixed numbers from
// fill, so a wound with other effects would fail here.
void expect_same(const unit_woundst &a, const unit_woundst &b)
{
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.age, b.age);
    EXPECT_EQ(a.syndrome_id, b.syndrome_id);
    EXPECT_EQ(a.fever, b.fever);
    EXPECT_EQ(a.numbness_gate, b.numbness_gate);
    ASSERT_EQ(a.parts.size(), b.parts.size());
    for (size_t i = 0; i < a.parts.size(); ++i) {
        EXPECT_EQ(a.parts[i]->body_part, b.parts[i]->body_part);
        EXPECT_EQ(a.parts[i]->global_layer_id, b.parts[i]->global_layer_id);
        EXPECT_EQ(a.parts[i]->effect_kinds, b.parts[i]->effect_kinds);
        EXPECT_EQ(a.parts[i]->effect_percents, b.parts[i]->effect_percents);
        EXPECT_EQ(a.parts[i]->effect_max_percents, b.parts[i]->effect_max_percents);
        EXPECT_EQ(a.parts[i]->amount_taken, b.parts[i]->amount_taken);
        EXPECT_EQ(a.parts[i]->flags1, b.parts[i]->flags1);
        EXPECT_EQ(a.parts[i]->contact_area, b.parts[i]->contact_area);
        EXPECT_EQ(a.parts[i]->fragment_layer_id, b.parts[i]->fragment_layer_id);
    }
    ASSERT_EQ(a.effects != nullptr, b.effects != nullptr);
    if (!a.effects) return;
    EXPECT_EQ(a.effects->name_singular, b.effects->name_singular);
    EXPECT_EQ(a.effects->removed_tags1, b.effects->removed_tags1);
    ASSERT_NE(b.effects->attribute_changes, nullptr);
    EXPECT_EQ(b.effects->attribute_changes->mental_percent[12], 150);
    // The neighbour of the changed value must still hold the neutral 100, which catches a copy
    // that is off by one.
    EXPECT_EQ(b.effects->attribute_changes->mental_percent[11], 100);
    ASSERT_NE(b.effects->facet_changes, nullptr);
    EXPECT_EQ(b.effects->facet_changes[49], 60);
    EXPECT_EQ(a.effects->interaction_effect_ids, b.effects->interaction_effect_ids);
    EXPECT_EQ(a.effects->interaction_marks, b.effects->interaction_marks);
}

TEST(UnitWound, ACopyIsWholeAndIndependent)
{
    unit_woundst source;
    fill(source);
    unit_woundst copy;
    copy.copy_from(source);
    expect_same(source, copy);
    // Equal contents would not reveal a shared pointer, so the addresses are compared as well; a
    // shared entry would have two owners.
    for (size_t i = 0; i < 3; ++i) EXPECT_NE(copy.parts[i], source.parts[i]);
    EXPECT_NE(copy.effects, source.effects);
    EXPECT_NE(copy.effects->attribute_changes, source.effects->attribute_changes);
    copy.parts[0]->effect_kinds.push_back(1);
    copy.effects->facet_changes[49] = 0;
    EXPECT_EQ(source.parts[0]->effect_kinds.size(), 2u);
    EXPECT_EQ(source.effects->facet_changes[49], 60);

    // A source without an effect block takes the destination's away.
    unit_woundst plain;
    // The copy still holds three entries and an effect block here, so this shows that copying
    // replaces old contents and does not merge with them.
    copy.copy_from(plain);
    EXPECT_EQ(copy.effects, nullptr);
    EXPECT_TRUE(copy.parts.empty());
}

TEST(UnitWound, FreshRecordsAndClearing)
{
    unit_wound_effectsst block;
    EXPECT_EQ(block.display_tile[0], 0);
    EXPECT_EQ(block.display_tile[1], 4);
    EXPECT_EQ(block.flash_tile[1], 4);
    EXPECT_EQ(block.speed_percent, 100);
    EXPECT_EQ(block.skill_roll_percent, 100);
    EXPECT_EQ(block.transform_race, -1);
    EXPECT_EQ(block.transform_caste, -1);
    EXPECT_TRUE(block.is_empty());
    // Having an attribute block is not enough to count: its percentages of 100 and additions of 0
    // change nothing. A single addition of 1 does.
    block.attribute_changes = new attribute_modifier_blockst();
    EXPECT_TRUE(block.is_empty());
    block.attribute_changes->physical_add[5] = 1;
    EXPECT_FALSE(block.is_empty());
    // Returns the block to its fresh state. Without this the addition above would keep it from
    // being empty and spoil the checks that follow.
    block.construct();
    EXPECT_EQ(block.attribute_changes, nullptr);
    // A granted interaction counts only while its stamp is current.
    block.interaction_effect_ids = {3};
    block.interaction_marks = {1};
    EXPECT_TRUE(block.is_empty());
    // The mark of 1 now equals the block's step count, so the same interaction counts without its
    // lists having changed.
    block.step_count = 1;
    EXPECT_FALSE(block.is_empty());

    unit_wound_partst entry;
    EXPECT_EQ(entry.contact_area, 1);
    EXPECT_EQ(entry.fragment_layer_id, -1);
    EXPECT_EQ(entry.global_layer_id, -1);

    unit_woundst empty;
    empty.pain = 5;
    empty.clear();
    // Clearing drops the parts and the effect block only; plain values such as pain and age stay
    // as they were.
    EXPECT_EQ(empty.pain, 5);
    unit_woundst full;
    fill(full);
    full.clear();
    EXPECT_TRUE(full.parts.empty());
    EXPECT_EQ(full.effects, nullptr);
    EXPECT_EQ(full.age, 12);
}

TEST(UnitWound, TheSavedFormCarriesEveryField)
{
    scratch_folder dir;
    const std::string path = dir.file("wound.dat");
    unit_woundst source;
    fill(source);
    unit_woundst plain;
    plain.id = 8;
    {
        compressed_filest f;
        ASSERT_TRUE(f.open(path, false));
        write_unit_wound(f, source);
        // A second wound follows in the same stream. It reads back correctly only if reading the
        // first consumes exactly the bytes that were written for it.
        write_unit_wound(f, plain);
        ASSERT_TRUE(f.close());
    }
    compressed_filest in;
    ASSERT_TRUE(in.open(path, true));
    unit_woundst read, read_plain;
    ASSERT_TRUE(read_unit_wound(in, read));
    ASSERT_TRUE(read_unit_wound(in, read_plain));
    expect_same(source, read);
    EXPECT_EQ(read_plain.id, 8);
    EXPECT_EQ(read_plain.effects, nullptr);
}

TEST(UnitWound, ANegativeEntryCountFailsTheStream)
{
    scratch_folder dir;
    const std::string path = dir.file("wound.dat");
    {
        compressed_filest f;
        ASSERT_TRUE(f.open(path, false));
        // A wound record written by hand: this word and the thirteen zeros make up the fourteen
        // words, followed by the presence byte and the count. It must follow the field order of
        // the writer, so a new field changes this test and the stored sizes below.
        f.write_int32(1);
        for (int i = 0; i < 13; ++i) f.write_int32(0);
        f.write_byte(0);    // no effect block
        f.write_int32(-3);  // the part count, last
        ASSERT_TRUE(f.close());
    }
    compressed_filest in;
    ASSERT_TRUE(in.open(path, true));
    unit_woundst w;
    // The bad count has to be refused before any entry is made, and the stream itself is marked as
    // failed.
    EXPECT_FALSE(read_unit_wound(in, w));
    EXPECT_TRUE(in.failed());
    EXPECT_TRUE(w.parts.empty());
}

TEST(UnitWound, StoredSizesOfABareWoundAndOfAnEffectBlock)
{
    scratch_folder dir;
    const std::string path = dir.file("wound.dat");
    unit_woundst bare;
    // Fourteen words, an absent effect block and a part count of 0.
    EXPECT_EQ(written_bytes(path, [&](compressed_filest &f) { write_unit_wound(f, bare); }).size(), 61u);

    unit_woundst plain_effects, full_effects;
    plain_effects.effects = new unit_wound_effectsst();
    full_effects.effects = new unit_wound_effectsst();
    full_effects.effects->attribute_changes = new attribute_modifier_blockst();
    full_effects.effects->attribute_changes->physical_add[0] = 3;
    full_effects.effects->facet_changes = new int16_t[WOUND_PERSONALITY_VALUES]();
    const std::vector<uint8_t> plain = written_bytes(path, [&](compressed_filest &f) { write_unit_wound(f, plain_effects); });
    const std::vector<uint8_t> full = written_bytes(path, [&](compressed_filest &f) { write_unit_wound(f, full_effects); });
    // The attribute block adds 152 bytes: 19 attributes, each with a four-byte percentage and a
    // four-byte addition. The facet changes add 50 values of two bytes, written although all are
    // zero, because the array exists.
    EXPECT_EQ(full.size(), plain.size() + 152 + 100);
    // After the 57 bytes of the wound, the flags, name byte, three empty
    // names, eight glyph bytes and four words: the first presence byte.
    const size_t at = 57 + 20 + 1 + 6 + 8 + 16;
    // With neither part present the two presence bytes stand side by side. In the full form the
    // first is followed by the 152 bytes of attributes, which moves the second to at + 1 + 152.
    EXPECT_EQ(plain[at], 0);
    EXPECT_EQ(plain[at + 1], 0);
    EXPECT_EQ(full[at], 1);
    EXPECT_EQ(full[at + 1], 100);  // the first percentage, then its addition
    EXPECT_EQ(full[at + 5], 3);
    EXPECT_EQ(full[at + 1 + 152], 1);
}

TEST(UnitWound, ModifiersMultiplyPercentagesAndAddAdditions)
{
    attribute_modifier_blockst a, b;
    a.physical_percent[2] = 150;
    b.physical_percent[2] = 50;
    a.mental_percent[12] = 33;
    b.mental_percent[12] = 33;
    a.mental_add[0] = 5;
    b.mental_add[0] = -7;
    // Percentages multiply and drop the remainder: 150 * 50 / 100 = 75, and 33 * 33 / 100 = 10.89
    // becomes 10. Additions are summed, 5 - 7 = -2, and an untouched pair stays at 100.
    a.combine(b);
    EXPECT_EQ(a.physical_percent[2], 75);
    EXPECT_EQ(a.mental_percent[12], 10);
    EXPECT_EQ(a.mental_add[0], -2);
    EXPECT_EQ(a.physical_percent[0], 100);
}

TEST(UnitWound, AFreshEffectBlockIsNeutral)
{
    unit_wound_effectsst block;
    EXPECT_TRUE(block.is_empty());
    // Race 0 is a real transformation; only -1 means none.
    block.transform_race = 0;
    EXPECT_FALSE(block.is_empty());
    block.transform_race = -1;
    block.interaction_effect_ids = {4};
    // The mark is taken from the block itself, so it matches whatever step count a fresh block
    // starts with.
    block.interaction_marks = {block.step_count};
    EXPECT_FALSE(block.is_empty()) << "a power whose key is the block's key is in force";
}

}  // namespace
