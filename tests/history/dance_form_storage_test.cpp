// Dance forms in the world's list and in the save stream.
#include <gtest/gtest.h>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "history/art_forms.h"
#include "history/scale_rhythm.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

// The bytes of a form's stored form, which compare two forms field by field.
std::vector<uint8_t> stored(const dance_formst &form, const scratch_folder &dir)
{
  {
    compressed_filest f;
    // Written uncompressed, so the returned bytes are the record itself and its tail can be
    // checked directly. A reader has to turn compression off as well.
    f.compressed = false;
    EXPECT_TRUE(f.open(dir.file("d.dat"), false));
    form.write_file(f);
    EXPECT_TRUE(f.close());
  }
  // Read only after the stream is closed, when everything written has reached the file.
  return read_whole_file(dir.file("d.dat"));
}

// Equal bytes alone would miss a field that is never written, since both copies would lack it. The
// checks on names, lists and defaults after the comparison cover some of those.
TEST(DanceFormStorage, AFormReadsBackFieldForField)
{
  scratch_folder dir;
  dance_formst form;
  form.id = 9;
  form.name.has_name = true;
  form.name.firstname = "reel";
  form.musical_form_id = 3;
  form.context = 2;
  form.flags = 5;
  form.max_dancers = 12;
  form.partner_changes = {1, 4};
  form.story_hfid = 77;
  // The four feature lists run in parallel: this is one feature of kind 2, quality 1, amount 3 and
  // flags 0.
  form.feature_kinds = {2};
  form.feature_qualities = {1};
  form.feature_amounts = {3};
  form.feature_flags = {0};
  auto *section = new dance_form_sectionst();
  section->formation = 4;
  section->musical_passage = 1;
  // Only the kinds are filled, so the list has to come back with two entries while the section's
  // other feature lists are empty.
  section->feature_kinds = {5, 6};
  form.sections.push_back(section);
  form.sections.push_back(new dance_form_sectionst());
  auto *move = new dance_form_movest();
  move->name = "tosid";
  move->flags = 1;
  form.moves.push_back(move);
  form.moves.push_back(new dance_form_movest());  // an empty name: a zero length

  const std::vector<uint8_t> bytes = stored(form, dir);
  compressed_filest f;
  f.compressed = false;
  ASSERT_TRUE(f.open(dir.file("d.dat"), true));
  dance_formst back;
  // The form is read completely before stored() below writes the same d.dat again. The first bytes
  // are already held in memory.
  ASSERT_TRUE(back.read_file(f));
  EXPECT_EQ(stored(back, dir), bytes);
  EXPECT_EQ(back.name.firstname, "reel");
  ASSERT_EQ(back.sections.size(), 2u);
  EXPECT_EQ(back.sections[0]->feature_kinds, (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(back.sections[1]->formation, -1);
  ASSERT_EQ(back.moves.size(), 2u);
  EXPECT_EQ(back.moves[0]->name, "tosid");
  EXPECT_EQ(back.moves[1]->name, "");

  // No sections and no moves: two zero counts close the record.
  dance_formst bare;
  const std::vector<uint8_t> empty = stored(bare, dir);
  // Guards the next line: stepping back 8 from the end of a shorter vector would be undefined.
  ASSERT_GE(empty.size(), 8u);
  EXPECT_EQ(std::vector<uint8_t>(empty.end() - 8, empty.end()), std::vector<uint8_t>(8, 0));
}

TEST(DanceFormStorage, FormsAreFiledByIdAndLeaveTheListWhenDestroyed)
{
  // The id counter is global, so it is put back at the end for whatever runs later.
  const int32_t saved_counter = next_dance_form_global_id;
  next_dance_form_global_id = 5;
  dance_formst *a = new_dance_form();
  dance_formst *b = new_dance_form();
  EXPECT_EQ(a->id, 5);
  EXPECT_EQ(b->id, 6);
  EXPECT_EQ(a->min_dancers, 1);
  EXPECT_EQ(a->musical_form_id, -1);
  // An exact size, so the world's list must be empty when the test starts.
  ASSERT_EQ(world.dance_forms.size(), 2u);
  destroy_dance_form(a);
  ASSERT_EQ(world.dance_forms.size(), 1u);
  EXPECT_EQ(world.dance_forms[0], b);
  auto *stray = new dance_formst();
  // Made with plain new, so it was never put in the list. Destroying it must not take out b, the
  // one form left there.
  stray->id = 40;
  destroy_dance_form(stray);  // not filed: the list stays as it is
  EXPECT_EQ(world.dance_forms.size(), 1u);
  destroy_dance_form(b);
  EXPECT_TRUE(world.dance_forms.empty());
  next_dance_form_global_id = saved_counter;
}

TEST(ArtFormLists, NewRecordsTakeTheNextIdAndKeepTheListsSorted)
{
  const int32_t counters[4] = {next_poetic_form_global_id, next_musical_form_global_id, next_scale_global_id,
                               next_rhythm_global_id};
  // Four different starting values, so a record numbered from the wrong counter shows up: a scale
  // given 3 would have used the poetic one.
  next_poetic_form_global_id = 3;
  next_musical_form_global_id = 7;
  next_scale_global_id = 1;
  next_rhythm_global_id = 2;
  poetic_formst *poem = new_poetic_form();
  musical_formst *music = new_musical_form();
  scalest *scale = new_scale();
  rhythmst *rhythm = new_rhythm();
  EXPECT_EQ(poem->id, 3);
  EXPECT_EQ(music->id, 7);
  EXPECT_EQ(scale->id, 1);
  EXPECT_EQ(rhythm->id, 2);
  EXPECT_EQ(next_poetic_form_global_id, 4);
  EXPECT_EQ(music->purpose, 0);
  EXPECT_EQ(world.poetic_forms, std::vector<poetic_formst *>{poem});
  EXPECT_EQ(world.scales, std::vector<scalest *>{scale});
  // Deleting a record directly leaves its pointer in the world's list, so the lists are cleared
  // right after, before anything reads them.
  delete poem;
  delete music;
  delete scale;
  delete rhythm;
  world.poetic_forms.clear();
  world.musical_forms.clear();
  world.scales.clear();
  world.rhythms.clear();
  next_poetic_form_global_id = counters[0];
  next_musical_form_global_id = counters[1];
  next_scale_global_id = counters[2];
  next_rhythm_global_id = counters[3];
}

}  // namespace
