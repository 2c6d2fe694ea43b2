// The save records of interaction sources, targets and effects: each kind
// written and read back into a fresh object of its kind gives the same
// record again, and the few fields a record leaves out come back as built.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "core/version.h"
#include "defs/creature/can_do_interaction.h"
#include "defs/interaction/interaction_fixture.h"

namespace {

// Sends interaction parts through the save format and compares both ends. A test loads a
// definition from its text, round_trip_parts writes each source, target and effect to one scratch
// file, and factories build empty objects of the same kinds to read that file back. Both sets are
// then written again, one record at a time, and compared byte by byte through bytes_of. Fields
// absent from a record can't show up in that comparison, so they are checked by name.
class InteractionSave : public interaction_test {
protected:
  // Writes with `write`, reads back with `read`; fails the test on an error.
  void round_trip(const std::function<void(compressed_filest &)> &write,
                  const std::function<void(compressed_filest &)> &read)
  {
    {
      // The inner block ends the writer's life before the same path is opened for reading.
      // ASSERT_* needs a function returning void, so callers get their results out through the
      // lambdas' captures.
      compressed_filest out;
      ASSERT_TRUE(out.open(dir_.file("parts.dat"), false));
      write(out);
      ASSERT_TRUE(out.close());
    }
    compressed_filest in;
    ASSERT_TRUE(in.open(dir_.file("parts.dat"), true));
    read(in);
    in.close();
  }

  // Every part of the definition, written and read into new objects of the
  // same kinds; the objects read back.
  struct partsst {
    // The read-back objects belong to this struct, and each vector keeps the order of the
    // interaction's own, so index i means the same part on both sides.
    std::vector<std::unique_ptr<interaction_sourcest>> sources;
    std::vector<std::unique_ptr<interaction_targetst>> targets;
    std::vector<std::unique_ptr<interaction_effectst>> effects;
  };
  // Nothing written here tells the reader which kinds follow: the kinds and their number come from
  // `interaction` itself. Only the sources take `version` when read.
  partsst round_trip_parts(const interactionst &interaction, int32_t version)
  {
    partsst back;
    round_trip(
        [&](compressed_filest &out) {
          for (const interaction_sourcest *s : interaction.sources) s->write_file(out);
          for (const interaction_targetst *t : interaction.targets) t->write_file(out);
          for (const interaction_effectst *e : interaction.effects) e->write_file(out);
        },
        [&](compressed_filest &in) {
          // These loops must visit the parts in the order of the writing loops, since the records
          // lie end to end. A record that reads back more or fewer bytes than it wrote shifts each
          // one after it.
          for (const interaction_sourcest *s : interaction.sources) {
            back.sources.emplace_back(make_interaction_source(s->get_type()));
            back.sources.back()->read_file(in, version);
          }
          for (const interaction_targetst *t : interaction.targets) {
            back.targets.emplace_back(make_interaction_target(t->get_type()));
            back.targets.back()->read_file(in);
          }
          for (const interaction_effectst *e : interaction.effects) {
            back.effects.emplace_back(make_interaction_effect(e->get_type()));
            back.effects.back()->read_file(in);
          }
        });
    return back;
  }

private:
  scratch_folder dir_;
};

// Two records write the same bytes.
template <class T>
std::string bytes_of(const T &record, scratch_folder &dir)
{
  {
    compressed_filest out;
    // Written uncompressed, so the file read back as text holds the record's own bytes, and its
    // length can be tested too.
    out.compressed = false;
    // EXPECT and not ASSERT, because ASSERT_* can't be used in a function that returns a value.
    EXPECT_TRUE(out.open(dir.file("one.dat"), false));
    record.write_file(out);
    EXPECT_TRUE(out.close());
  }
  // The text is returned by value, so two calls in one comparison can reuse the same file name.
  return read_text_file(dir.file("one.dat"));
}

TEST_F(InteractionSave, EveryKindComesBackWhole)
{
  load("[INTERACTION:A]"
       "[I_SOURCE:REGION][IS_NAME:swamp curse][IS_FREQUENCY:7][IS_HIST_STRING_1: cursed ][IS_REGION:EVIL_ONLY]"
       "[IS_REGION:SWAMP][IS_TRIGGER_STRING:trigger]"
       "[I_SOURCE:SECRET][IS_SPHERE:WAR][IS_SPHERE:DEATH][IS_SECRET_GOAL:IMMORTALITY]"
       "[IS_SECRET:MUNDANE_RECORDING_POSSIBLE:BOOK_TITLE:BOOK_NAME]"
       "[I_SOURCE:DISTURBANCE][I_SOURCE:DEITY][IS_USAGE_HINT:MINOR_CURSE][IS_USAGE_HINT:GREETING]"
       "[I_SOURCE:ATTACK][I_SOURCE:INGESTION][I_SOURCE:CREATURE_ACTION][I_SOURCE:UNDERGROUND_SPECIAL]"
       "[I_SOURCE:EXPERIMENT][I_SOURCE:MYTHICAL][IS_POWER_LEVEL:2]"
       "[I_SOURCE:ITEM_POWER][IS_DESCRIPTION:warm][IS_CDI:ADV_NAME:Warm][IS_CDI:TARGET:C:SELF_ONLY]"
       "[IS_CDI:VERBAL_SPEECH:SPEECH]"
       "[I_TARGET:C:CREATURE][IT_LOCATION:CONTEXT_CREATURE][IT_AFFECTED_CLASS:MAMMAL][IT_REQUIRES:NOPAIN]"
       "[IT_FORBIDDEN:MORTAL][IT_CANNOT_TARGET_IF_ALREADY_AFFECTED][IT_CANNOT_HAVE_SYNDROME_CLASS:CURSE]"
       "[I_TARGET:K:CORPSE][IT_IMMUNE_CLASS:GHOSTLY][IT_MANUAL_INPUT:body]"
       "[I_TARGET:M:MATERIAL][IT_MATERIAL:FLOW:FIREBALL][IT_MATERIAL:CONTEXT_MATERIAL]"
       "[I_TARGET:L:LOCATION][IT_LOCATION:RANDOM_NEARBY_LOCATION:near:5]"
       "[I_EFFECT:ANIMATE][IE_TARGET:K][I_EFFECT:ADD_SYNDROME][IE_TARGET:C][IE_IMMEDIATE]"
       "[I_EFFECT:RESURRECT][IE_LOCATION:NO_WATER][I_EFFECT:RAISE_GHOST][IE_ARENA_NAME:ghosts]"
       "[I_EFFECT:CLEAN][IE_GRIME_LEVEL:2][IE_SYNDROME_TAG:SYN_INGESTED][I_EFFECT:CONTACT][IE_TARGET:M]"
       "[I_EFFECT:MATERIAL_EMISSION][IE_TARGET:M][I_EFFECT:HIDE][IE_INTERMITTENT:WEEKLY]"
       "[I_EFFECT:PROPEL_UNIT][IE_PROPEL_FORCE:5000]"
       "[I_EFFECT:SUMMON_UNIT][IE_CREATURE_FLAG:GOOD][IE_FORBIDDEN_CREATURE_CASTE_FLAG:FLIER]"
       "[IE_TIME_RANGE:5:9][IE_MAKE_PET_IF_POSSIBLE][IE_HAVE_FAST_EFFORTLESS_GAIT_SPEED:300]"
       "[I_EFFECT:CHANGE_WEATHER][IE_ADD_WEATHER:CIRRUS][IE_REMOVE_WEATHER:FOG_THICK]"
       "[I_EFFECT:CREATE_ITEM][IE_ITEM_QUALITY:1:3]"
       "[I_EFFECT:CHANGE_ITEM_QUALITY][IE_CHANGE_QUALITY:-2][IE_SET_QUALITY:3]");
  const interactionst &a = interaction("A");
  // The counts guard the indexing below and show that no tag of the text was dropped. Positions
  // follow the text: the secret is source 1, the item power source 10, and ADD_SYNDROME effect 1.
  ASSERT_EQ(a.sources.size(), 11u);
  ASSERT_EQ(a.targets.size(), 4u);
  ASSERT_EQ(a.effects.size(), 13u);
  const partsst back = round_trip_parts(a, CURRENT_SAVE_VERSION);
  scratch_folder dir;
  // Without a floor on the length, records that wrote nothing would compare equal and the loops
  // below would prove nothing.
  ASSERT_GT(bytes_of(*a.sources[0], dir).size(), 20u);
  for (size_t i = 0; i < a.sources.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "source " << i);
    EXPECT_EQ(bytes_of(*back.sources[i], dir), bytes_of(*a.sources[i], dir));
  }
  for (size_t i = 0; i < a.targets.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "target " << i);
    EXPECT_EQ(bytes_of(*back.targets[i], dir), bytes_of(*a.targets[i], dir));
  }
  for (size_t i = 0; i < a.effects.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "effect " << i);
    EXPECT_EQ(bytes_of(*back.effects[i], dir), bytes_of(*a.effects[i], dir));
  }
  // What the records leave out.
  EXPECT_TRUE(static_cast<interaction_source_secretst &>(*back.sources[1]).goals.empty());
  // WAR and DEATH come back although the goal from the same source, IMMORTALITY, does not, so the
  // empty goal list isn't the sign of an unread record.
  EXPECT_EQ(static_cast<interaction_source_secretst &>(*back.sources[1]).spheres.size(), 2u);
  EXPECT_TRUE(static_cast<interaction_effect_syndromest &>(*back.effects[1]).syndromes.empty());
  EXPECT_EQ(static_cast<interaction_source_item_powerst &>(*back.sources[10]).usable_interaction.adv_name, "Warm");
}

TEST_F(InteractionSave, ListIconsStartEmptyAndAreNotSaved)
{
  load("[INTERACTION:A]");
  EXPECT_TRUE(interaction("A").icon_graphics.empty());
  can_do_interactionst usable;
  EXPECT_TRUE(usable.icon_graphics.empty());
  usable.adv_name = "Glow";
  // Column 3, row 2 is the last cell of the block, whose columns run from 0 to 3 and rows from 0
  // to 2.
  usable.icon_graphics.set(3, 2, 77);
  usable.icon_graphics.set(4, 0, 88);   // outside the 4 x 3 block: skipped
  usable.icon_graphics.set(0, -1, 99);  // likewise
  EXPECT_EQ(usable.icon_graphics.texpos[3][2], 77);
  // Counting the filled cells shows that the two skipped calls did not land in some other cell:
  // one texture set, one found.
  int32_t given = 0;
  for (const auto &column : usable.icon_graphics.texpos)
    for (int32_t texture : column) given += texture != 0;
  EXPECT_EQ(given, 1);
  can_do_interactionst back;
  round_trip([&](compressed_filest &out) { usable.write_file(out); },
             [&](compressed_filest &in) { back.read_file(in); });
  // The name proves that the record was really read, so the empty icons after it mean they were
  // not in the file.
  EXPECT_EQ(back.adv_name, "Glow");
  EXPECT_TRUE(back.icon_graphics.empty());
}

TEST_F(InteractionSave, OldFilesHaveNoPowerLevel)
{
  load("[INTERACTION:A][I_SOURCE:MYTHICAL][IS_POWER_LEVEL:3]");
  // The writer is given no version; only the reader is told that the file is one version too old
  // for the field. The 3 from the text therefore comes back as 1. With a single source, no later
  // record depends on where the reader stops.
  const partsst back = round_trip_parts(interaction("A"), MYTHICAL_POWER_LEVEL_VERSION - 1);
  EXPECT_EQ(static_cast<interaction_source_mythicalst &>(*back.sources[0]).power_level, 1);
}

}  // namespace
