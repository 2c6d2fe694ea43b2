// A deity's servants are asked for only for a deity, and only once: the
// definitions that already name it are what it has.

#include <gtest/gtest.h>

#include <vector>

#include "defs/entity_raw.h"
#include "defs/histfig_vocab.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "history/deity_servants.h"
#include "history/histfig.h"
#include "world/world.h"

namespace {

using DeityServants = definitions_test;

TEST_F(DeityServants, OnlyADeityHasServantsAndItKeepsTheOnesItHas)
{
  auto *guardians = new entity_rawst;
  guardians->token = "HF12 GUARDIANS";
  guardians->source_hfid = 12;
  world.raws.entity_definitions.push_back(guardians);
  history_figurest god;
  god.global_id = 12;
  god.flags.resize(8);
  EXPECT_TRUE(ensure_deity_definitions(god).empty()) << "not marked a deity";
  god.flags.set_flag(HISTFIG_FLAG_DEITY);
  EXPECT_EQ(ensure_deity_definitions(god), std::vector<entity_rawst *>{guardians});
  EXPECT_TRUE(world.object_load.generated_batches.empty()) << "no run was made";
}

}  // namespace
