// The starting civilisations of a generated world: placed in the regions of
// their start biomes, founded with the culture of their definition, a first
// site and its government, within the counts the parameters and definitions
// allow.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/paths.h"
#include "core/random.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/labors.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "history/civilization_placement.h"
#include "history/entity.h"
#include "history/entity_culture.h"
#include "history/entity_pool.h"
#include "history/history_event_sites.h"
#include "history/skill_labor.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "world/world.h"
#include "worldgen/support/small_world.h"

namespace {

class CivilizationPlacement : public ::testing::Test {
 protected:
  void SetUp() override
  {
    set_path_roots(std::filesystem::current_path(), std::filesystem::current_path());
    stack_depth_ = mt_cur_buffer;
    world.raws.creatures.creatures.push_back(new creature_rawst());
    world.raws.creatures.creatures.back()->token = "STOUTLING";
  }
  void TearDown() override
  {
    while (mt_cur_buffer > stack_depth_) pop_random_generator();
    delete world.world_data;
    world.world_data = nullptr;
    world.worldgen.step = 0;
    world.worldgen.clear_placement_lists();
    world.entities.clear();
    entity_pool_clear();
    world.raws.clear_entity_definitions();
    for (creature_rawst *c : world.raws.creatures.creatures) delete c;
    world.raws.creatures.creatures.clear();
    set_path_roots({}, {});
  }
  // A playable people of creature 0 that mines, starting on any land.
  entity_rawst &add_definition(int32_t max_civs)
  {
    auto *d = new entity_rawst();
    d->creature_ids = {0};
    d->max_starting_civ_number = max_civs;
    d->flags.set_flag(ENTITY_RAW_FLAG_SITE_CONTROLLABLE);
    for (int32_t b = 0; b <= 26; ++b) d->start_biome[b] = 1;
    d->permitted_profession[get_skill_labor(SKILL_MINING)] = 1;
    world.raws.entity_definitions.push_back(d);
    return *d;
  }
  void generate(int32_t civs)
  {
    small_world_params(world.world_gen_params, 33);
    world.world_gen_params.total_civ_number = civs;
    world.worldgen.start_generation(world.world_gen_params);
    for (int32_t call = 0; call < 100000 && world.worldgen.step >= 1 && world.worldgen.step <= 9; ++call)
      handle_world_generation_result(run_world_generation_step(*world.world_data));
  }
  std::vector<historical_entityst *> civilizations() const
  {
    std::vector<historical_entityst *> out;
    for (historical_entityst *e : world.entities)
      if (e && e->type == 0) out.push_back(e);
    return out;
  }

 private:
  int16_t stack_depth_ = 0;
};

}  // namespace

TEST_F(CivilizationPlacement, AGeneratedWorldsCivilisationsPractiseTheirSkillsAtTheirOwnSites)
{
  // Events earlier tests left in the history are not this world's.
  const size_t events_before = world.history.events.size();
  entity_rawst &d = add_definition(3);
  generate(2);
  ASSERT_EQ(world.worldgen.step, WORLD_GEN_STEP_DONE);
  const std::vector<historical_entityst *> civs = civilizations();
  ASSERT_EQ(civs.size(), 2u);
  std::set<std::pair<int16_t, int16_t>> homes;
  for (const historical_entityst *civ : civs) {
    EXPECT_EQ(civ->entity_raw, &d);
    EXPECT_EQ(civ->race, 0);
    // The culture comes from the definition: the mining it permits and the
    // skills every people has, not the crafts it does not.
    EXPECT_TRUE(entity_practises_skill(*civ, SKILL_MINING));
    EXPECT_TRUE(entity_practises_skill(*civ, SKILL_AXE));
    EXPECT_FALSE(entity_practises_skill(*civ, SKILL_CARPENTRY));
    // Its first site, held by the government it founded there.
    ASSERT_EQ(civ->site_links.size(), 1u);
    const world_sitest *site = world.world_data->find_site(civ->site_links[0]->site_id);
    ASSERT_NE(site, nullptr);
    const historical_entityst *owner = get_site_owner(*site);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->type, 1);
    EXPECT_EQ(get_site_civilization(*site), civ);
    EXPECT_EQ(site->type, 5);
    EXPECT_TRUE(world.world_data->square(site->pos_x, site->pos_y).flags.is_set(WORLD_SQUARE_HAS_SITE));
    EXPECT_TRUE(d.start_biome[world.world_data->get_biome_type(site->pos_x, site->pos_y)]);
    homes.insert({site->pos_x, site->pos_y});
  }
  EXPECT_EQ(homes.size(), 2u) << "two peoples never share a square";
  int32_t created = 0;
  const std::vector<history_eventst *> &events = world.history.events;
  for (size_t i = events_before <= events.size() ? events_before : 0; i < events.size(); ++i)
    if (events[i]->get_type() == HISTORY_EVENT_CREATED_SITE) ++created;
  EXPECT_EQ(created, 2);
}

TEST_F(CivilizationPlacement, ADefinitionsCapAndADarkKeepsteadWithoutDemonsPlaceNone)
{
  add_definition(1);
  entity_rawst &dark = add_definition(3);
  dark.default_site_type = CIV_SITE_TYPE_DARK_KEEPSTEAD;
  entity_rawst &none = add_definition(0);
  // Only the first is playable, so the playable people placed first is it.
  for (entity_rawst *d : {&dark, &none}) d->flags.clear_flag(ENTITY_RAW_FLAG_SITE_CONTROLLABLE);
  generate(5);
  ASSERT_EQ(world.worldgen.step, WORLD_GEN_STEP_DONE);
  const std::vector<historical_entityst *> civs = civilizations();
  ASSERT_EQ(civs.size(), 1u) << "one of the capped people, none of the others";
  EXPECT_NE(civs[0]->entity_raw, &dark);
  EXPECT_NE(civs[0]->entity_raw, &none);
}
