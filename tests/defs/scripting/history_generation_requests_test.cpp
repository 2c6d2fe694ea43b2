// The runs history asks for on behalf of a figure or an entity: a figure
// whose servants exist and a divination set too small for a blessing make
// no run at all.

#include <gtest/gtest.h>

#include <vector>

#include "defs/entity_raw.h"
#include "defs/scripting/history_generation_requests.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "world/world.h"

namespace {

using HistoryGenerationRequests = definitions_test;

TEST_F(HistoryGenerationRequests, ExistingServantsAndSmallDivinationSetsAskForNothing)
{
  history_figurest deity;
  deity.global_id = 40;
  auto *guardians = new entity_rawst;
  guardians->token = "HF40 GUARDIANS";
  guardians->source_hfid = 40;
  world.raws.entity_definitions.push_back(guardians);
  EXPECT_EQ(generate_figure_servants(deity), std::vector<entity_rawst *>{guardians});
  historical_entityst religion;
  religion.id = 3;
  EXPECT_TRUE(generate_divination_interactions(&religion, &deity, 3).empty());
  EXPECT_TRUE(generate_divination_interactions(nullptr, nullptr, 40).empty());
  EXPECT_TRUE(world.object_load.generated_batches.empty());
  EXPECT_EQ(log.take(), std::vector<std::string>{}) << "no run, so no prerequisite check";
  EXPECT_EQ(generate_experiment_creature({}), -1);
}

}  // namespace
