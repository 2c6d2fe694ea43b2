// Making a divination set: how many dice the face counts give, the reading
// of every combination of faces and its special share, what the dice show,
// the early refusals, and the deity that keeps its set.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/support/definitions_fixture.h"
#include "history/art_image.h"
#include "history/culture_records.h"
#include "history/divination_set_generation.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "world/next_ids.h"
#include "world/world.h"
#include "worldgen/world_gen_params.h"

namespace {

class DivinationSets : public definitions_test {
protected:
  DivinationSets()
  {
    deity_ = new history_figurest();
    deity_->global_id = 9;
    world.history.figures.push_back(deity_);
  }
  ~DivinationSets() override
  {
    for (image_setst *set : world.image_sets) delete set;
    for (divination_setst *set : world.divination_sets) delete set;
    world.image_sets.clear();
    world.divination_sets.clear();
    world.art_images = art_image_storest();
    world.history.clear();
    world.entities.clear();
    world.world_gen_params.allow_divination = 0;
    log.take();
  }
  history_figurest *deity_ = nullptr;
};

struct dice_case {
  std::vector<int32_t> faces;
  size_t min_dice, max_dice;
};

TEST_F(DivinationSets, TheFaceCountsGiveTheDiceAndEveryCombinationAReading)
{
  const dice_case cases[] = {
      {{30}, 1, 1},  // the limit of 25 stops only further dice
      {{6}, 1, 1},   // a second die would make 36 readings
      {{2}, 1, 4},   // a fifth would make 32
      {{2, 3}, 1, 4},
  };
  for (const dice_case &c : cases)
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      push_random_seed(seed);
      const divination_setst *set = generate_divination_set(-1, -1, c.faces, nullptr, nullptr);
      pop_random_generator();
      ASSERT_NE(set, nullptr);
      const size_t dice = set->image_set_ids.size();
      EXPECT_GE(dice, c.min_dice) << c.faces[0] << " seed " << seed;
      EXPECT_LE(dice, c.max_dice) << c.faces[0] << " seed " << seed;
      std::vector<int32_t> counts;
      int32_t product = 1;
      for (int32_t id : set->image_set_ids) {
        const image_setst *die = find_in_id_vector_or_null(world.image_sets, id);
        ASSERT_NE(die, nullptr);
        EXPECT_EQ(die->tool_uses, std::vector<int16_t>{24});
        counts.push_back(int32_t(die->faces.size()));
        product *= int32_t(die->faces.size());
      }
      ASSERT_EQ(int32_t(set->outcomes.size()), product);
      // Mixed radix, the first die fastest; every neutral reading of a
      // stretch of 120 differs.
      std::set<int32_t> neutral;
      int32_t kinds[5] = {};
      for (int32_t n = 0; n < product; ++n) {
        const divination_outcomest &o = set->outcomes[size_t(n)];
        ASSERT_EQ(o.faces.size(), dice);
        int32_t rest = n;
        for (size_t d = 0; d < dice; ++d) {
          EXPECT_EQ(o.faces[d], rest % counts[d]);
          rest /= counts[d];
        }
        ASSERT_GE(o.kind, 0);
        ASSERT_LE(o.kind, 4);
        ++kinds[o.kind];
        if (o.kind == 4) {
          EXPECT_TRUE(neutral.insert(o.value).second) << "reading " << o.value << " twice";
        } else {
          EXPECT_EQ(o.value, -1) << "no interaction was made for it";
        }
      }
      EXPECT_EQ(kinds[0], product / 10);
      EXPECT_EQ(kinds[1], product / 4);
      EXPECT_EQ(kinds[2], product / 10);
      EXPECT_EQ(kinds[3], product / 4);
    }
}

TEST_F(DivinationSets, FacesWithoutACultureShowNoSymbolAndNoShape)
{
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    push_random_seed(seed);
    const divination_setst *set = generate_divination_set(9, -1, {3}, &deity_->spheres, nullptr);
    pop_random_generator();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->deity_hfid, 9);
    if (set->outcomes.size() < 4) {
      for (const divination_outcomest &o : set->outcomes) EXPECT_EQ(o.kind, 4) << "below four nothing is special";
    }
    const image_setst *die = find_in_id_vector_or_null(world.image_sets, set->image_set_ids[0]);
    ASSERT_NE(die, nullptr);
    for (size_t i = 0; i < die->faces.size(); ++i) {
      const image_set_facest &face = die->faces[i];
      EXPECT_TRUE(face.mode == 0 || face.mode == 3 || face.mode == 4) << face.mode;
      if (face.mode >= 3) {
        EXPECT_EQ(face.number, int32_t(i) + 1);
      }
      if (face.mode != 0) continue;
      const art_imagest *image = get_art_image(world.art_images, face.ref1, face.ref2);
      ASSERT_NE(image, nullptr);
      ASSERT_EQ(image->elements.size(), 1u);
      EXPECT_EQ(image->elements[0]->count, -1);
    }
  }
}

TEST_F(DivinationSets, NothingIsMadeForAMissingOwnerOrWithoutDice)
{
  const int32_t next = next_divination_set_global_id;
  EXPECT_EQ(generate_divination_set(-1, 4, {6}, nullptr, nullptr), nullptr) << "the world has no entities";
  EXPECT_EQ(generate_divination_set(10, -1, {6}, nullptr, nullptr), nullptr) << "no such figure";
  EXPECT_EQ(generate_divination_set(9, -1, {}, nullptr, nullptr), nullptr);
  EXPECT_EQ(next_divination_set_global_id, next);
  EXPECT_TRUE(world.image_sets.empty());

  // A deity of a culture that makes no divination tools, or in a world that
  // allows no divination, keeps no set.
  historical_entityst culture;
  culture.id = 2;
  EXPECT_EQ(give_deity_divination_set(*deity_, &culture), nullptr);
  world.world_gen_params.allow_divination = 1;
  EXPECT_EQ(give_deity_divination_set(*deity_, &culture), nullptr);
  EXPECT_TRUE(world.divination_sets.empty());
}

}  // namespace
