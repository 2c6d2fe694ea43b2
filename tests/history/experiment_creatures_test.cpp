// The experiments on captives: the body kind a captive's creature gives, the
// figures that may be taken, and the experimenter's record that makes one
// creature per kind serve every later captive.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/histfig_vocab.h"
#include "defs/loading/definition_driver.h"
#include "defs/support/definitions_fixture.h"
#include "defs/support/lua_chunk.h"
#include "defs/world_raws.h"
#include "history/experiment_creatures.h"
#include "history/histfig.h"
#include "world/world.h"
#include "test_paths.h"

namespace {

// Tests the experiments on captives in three steps: sorting a creature's body into an experiment
// kind, deciding which figures may be taken, and getting a generated creature for an experimenter.
// The fixture adds made-up creatures to the world's list and hands back their index as the race.
// The last test puts a small Lua generator in place of the loaded one and follows the path from
// request to script to new creature to the experimenter's record. The Lua state and generated
// batches belong to the world, so the fixture clears them afterwards.
struct body_case {
  const char *what;
  std::initializer_list<int32_t> adult_sizes;
  bool learns;
  int32_t stance, grasp;
  bool failed;
  int32_t kind;
};

class ExperimentCreatures : public definitions_test {
protected:
  ~ExperimentCreatures() override
  {
    world.object_load.lua_state.replace(nullptr);
    world.object_load.generated_batches.clear();
  }
  // A creature whose castes have these adult sizes; the first caste stands
  // and grasps with the parts given.
  static int32_t add(std::initializer_list<int32_t> adult_sizes, bool learns, int32_t stance, int32_t grasp)
  {
    auto *creature = new creature_rawst;
    creature->flags.resize(CREATURE_RAW_FLAG_COUNT);
    for (int32_t size : adult_sizes) {
      auto *caste = new caste_rawst;
      caste->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
      if (learns) caste->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
      // The last size is the adult one and the first is a tenth of it: 6000 gives {600, 6000}.
      caste->body_size = {size / 10, size};
      creature->caste.push_back(caste);
    }
    // Parts go on caste 0 only, so adult_sizes must hold at least one size whenever a stance or
    // grasp count is above zero.
    auto part = [&](int32_t flag) {
      auto *p = new caste_body_partst();
      p->flags.set_flag(flag);
      creature->caste[0]->body_info.body_parts.push_back(p);
    };
    for (int32_t i = 0; i < stance; ++i) part(BODY_PART_FLAG_STANCE);
    for (int32_t i = 0; i < grasp; ++i) part(BODY_PART_FLAG_GRASP);
    world.raws.creatures.creatures.push_back(creature);
    return int32_t(world.raws.creatures.creatures.size() - 1);
  }
};

TEST_F(ExperimentCreatures, TheCaptivesBodyGivesTheKind)
{
  // The sizes sit on both sides of the limit between small and large: 8999 is still small, while
  // castes of 8000 and 10000 average 9000 and are large. A body that fits neither humanoid nor
  // beast becomes a failure, and size then picks which one, as the legless creature of 20000
  // shows.
  const body_case cases[] = {
      {"a learning biped with hands", {6000, 7000}, true, 2, 2, false, EXPERIMENT_HUMANOID},
      {"failed, whatever the body", {6000}, true, 2, 2, true, EXPERIMENT_FAILED_SMALL},
      {"a biped that cannot learn", {6000}, false, 2, 2, false, EXPERIMENT_FAILED_SMALL},
      {"a learning biped without hands", {6000}, true, 2, 0, false, EXPERIMENT_FAILED_SMALL},
      {"four legs, small", {8999}, false, 4, 0, false, EXPERIMENT_BEAST_SMALL},
      {"four legs, large on average", {8000, 10000}, false, 4, 0, false, EXPERIMENT_BEAST_LARGE},
      {"a large failure", {20000}, false, 4, 0, true, EXPERIMENT_FAILED_LARGE},
      {"no legs at all", {20000}, false, 0, 0, false, EXPERIMENT_FAILED_LARGE},
  };
  for (const body_case &c : cases) {
    const int32_t race = add(c.adult_sizes, c.learns, c.stance, c.grasp);
    EXPECT_EQ(classify_experiment_body(world.raws.creatures, race, c.failed), c.kind) << c.what;
  }
  // A slow learner does not learn; a race that is no creature is a small
  // failure.
  const int32_t slow = add({6000}, true, 2, 2);
  // The creature still has the learning flag from add, so this shows that the slow learner flag
  // overrides it.
  world.raws.creatures.creatures[size_t(slow)]->caste[0]->caste_flags.set_flag(CASTE_RAW_FLAG_SLOW_LEARNER);
  EXPECT_EQ(classify_experiment_body(world.raws.creatures, slow, false), EXPERIMENT_FAILED_SMALL);
  // slow was the last creature added, so slow + 1 is the first index past the end of the list; the
  // other two are a negative number and one with bit 0x8000 set.
  for (int32_t race : {-1, 0x8000 | slow, slow + 1})
    EXPECT_EQ(classify_experiment_body(world.raws.creatures, race, false), EXPERIMENT_FAILED_SMALL) << race;
  EXPECT_STREQ(experiment_kind_word(EXPERIMENT_FAILED_SMALL), "failed_experiment_small");
  EXPECT_STREQ(experiment_kind_word(6), "");
}

TEST_F(ExperimentCreatures, OnlyLivingPlainFiguresOfFullSizeAreTaken)
{
  // The two races differ only in adult size, so size alone decides between them: 2000 is enough
  // and 500 is not.
  const int32_t large = add({2000}, true, 2, 2), small = add({500}, true, 2, 2);
  auto figure = [&](int32_t race) {
    auto f = std::make_unique<history_figurest>();
    f->race = int16_t(race);
    // The flag array needs its room before set_flag is used on it below.
    f->flags.resize(8);
    return f;
  };
  EXPECT_TRUE(can_be_experiment_subject(*figure(large)));
  EXPECT_FALSE(can_be_experiment_subject(*figure(small)));
  // Each refusal from here on starts from the large figure accepted above and changes one thing,
  // so that change is the reason for it.
  auto dead = figure(large);
  dead->died_year = 12;
  EXPECT_FALSE(can_be_experiment_subject(*dead));
  for (int32_t flag : {HISTFIG_FLAG_GHOST, HISTFIG_FLAG_DEITY}) {
    auto f = figure(large);
    f->flags.set_flag(flag);
    EXPECT_FALSE(can_be_experiment_subject(*f)) << flag;
  }
  auto cursed = figure(large);
  // One interaction id in the curse record is enough to rule the figure out.
  cursed->ensure_curse_info().interaction_ids = {4};
  EXPECT_FALSE(can_be_experiment_subject(*cursed));
}

TEST_F(ExperimentCreatures, AnExperimenterAsksOncePerKindAndReusesItsCreature)
{
  use_install_root(DV_SOURCE_DIR);
  ASSERT_TRUE(load_world_definitions(shipped_content_sets(), [](const std::string &) {}));
  log.take();
  // This generate replaces the one the shipped scripts define, so it has to run after the
  // definitions are loaded. It notes the parameters of each run in asked and registers a creature
  // for beast_small only, leaving other kinds without a result.
  ASSERT_EQ(run_lua_chunk(world.object_load.lua_state.get(), R"(
    asked = {}
    function generate()
      local p = random_object_parameters
      asked[#asked + 1] = p.seed .. '|' .. p.token_prefix .. '|' .. tostring(p.making_experiment) .. '|' ..
                          p.experimenter_experiment_count .. '|' .. p.experimenter_source_hfid
      if p.making_experiment == 'beast_small' then
        raws.register_creatures({'[CREATURE:HFEXP7 BEAST]', '[GENERATED]', '[NAME:thing:things:thing]'})
      end
    end)"),
            "nil");
  history_figurest experimenter;
  experimenter.global_id = 7;
  history_figurest captive;
  captive.global_id = 30;
  // Counted after loading and before the first request, so it is the index the next creature added
  // will get.
  const size_t creatures = world.raws.creatures.creatures.size();
  const int32_t made = experiment_creature_for(experimenter, EXPERIMENT_BEAST_SMALL, nullptr, nullptr, &captive, 3);
  ASSERT_EQ(made, int32_t(creatures)) << "the first creature the run added";
  EXPECT_EQ(world.raws.creatures.creatures[size_t(made)]->token, "HFEXP7 BEAST");
  // The same kind again: no run; another kind that the scripts make nothing
  // for leaves no trace in the record.
  EXPECT_EQ(experiment_creature_for(experimenter, EXPERIMENT_BEAST_SMALL, nullptr, nullptr, nullptr, 3), made);
  // The run adds no creature, so the answer is -1, and the record checked below still lists only
  // the beast.
  EXPECT_EQ(experiment_creature_for(experimenter, EXPERIMENT_HUMANOID, nullptr, nullptr, nullptr, 3), -1);
  // Three requests led to two runs, because the second was answered from the record. The first run
  // sees 0 earlier experiments and the captive's id 30; the second sees 1, the beast already
  // recorded, and -1 because no captive was passed. The 7 in the seed and token prefix is the
  // experimenter's global_id.
  EXPECT_EQ(run_lua_chunk(world.object_load.lua_state.get(), "return table.concat(asked, ';')"),
            "Seed text 7 beast_small|HFEXP7 |beast_small|0|30;Seed text 7 humanoid|HFEXP7 |humanoid|1|-1");
  const histfig_curse_infost *record = experimenter.get_curse_info();
  ASSERT_TRUE(record && record->has_experiment_record);
  // Kinds and creatures are parallel lists: the kind at an index was served by the creature at the
  // same index, which is how a repeated request finds its answer.
  EXPECT_EQ(record->experiment_kinds, std::vector<int32_t>{EXPERIMENT_BEAST_SMALL});
  EXPECT_EQ(record->experiment_creatures, std::vector<int32_t>{made});
  log.take();
}

}  // namespace
