// Releasing a kind-4 army controller takes its camp note off the embark tile
// under it; other notes, other kinds and a missing world map are left alone.

#include <gtest/gtest.h>

#include <vector>

#include "history/army_controller.h"
#include "world/midmap_tile_record.h"
#include "worldgen/creation_zone_alteration.h"
#include "worldgen/world_data.h"

namespace {

class ArmyControllerCamp : public ::testing::Test {
 protected:
  void SetUp() override
  {
    data_.width = 17;
    data_.height = 17;
    // The controller stands in travel units (3 per embark tile) on embark tile (10, 4).
    record_ = add_midmap_tile_record(data_, midmap_tile_key(data_, 10, 4));
    // Two notes share the tile, so a release that removes one has to pick it by its id and leave
    // the other.
    for (int32_t id : {0, 1}) {
      auto *camp = new_camp_alteration();
      camp->id = id;
      record_->alterations.push_back(camp);
    }
    controller_.id = 9;
    // The offsets 2 and 1 put the controller off the tile's corner: 32 / 3 gives 10 and 13 / 3
    // gives 4, the tile that holds the notes.
    controller_.pos_x = 10 * 3 + 2;
    controller_.pos_y = 4 * 3 + 1;
    controllers_ = {&controller_};
  }

  std::vector<int32_t> alteration_ids() const
  {
    std::vector<int32_t> ids;
    for (const creation_zone_pwg_alterationst *a : record_->alterations) ids.push_back(a->id);
    return ids;
  }

  // Null stands for a world without a map.
  void release(world_datast *data)
  {
    army_controller_world_lists lists{controllers_, entities_, armies_, units_, data};
    army_controller_release(controller_, lists);
  }

  world_datast data_;
  midmap_tile_recordst *record_ = nullptr;
  army_controllerst controller_;
  std::vector<army_controllerst *> controllers_;
  std::vector<historical_entityst *> entities_;
  std::vector<armyst *> armies_;
  std::vector<unitst *> units_;
};

TEST_F(ArmyControllerCamp, KindFourDeletesItsCampOnly)
{
  army_controller_set_kind(controller_, 4);
  // For kind 4 the first payload value is the id of the camp note; the payload exists only once
  // the kind is set.
  controller_.payload->values[0] = 1;
  release(&data_);
  EXPECT_EQ(alteration_ids(), std::vector<int32_t>{0});
  EXPECT_TRUE(controllers_.empty());
}

TEST_F(ArmyControllerCamp, NothingIsDeletedWithoutACampOrAWorldMap)
{
  struct variant {
    int32_t kind;
    int32_t camp_id;
    bool with_world;
  };
  // Each variant fails one condition: no camp id, a kind other than 4, or no map.
  for (const variant v : {variant{4, -1, true}, variant{18, 1, true}, variant{4, 1, false}}) {
    // The release before emptied this list and marked the controller released, so both are set
    // back or the next round would do nothing.
    controllers_ = {&controller_};
    controller_.flags = 0;
    army_controller_set_kind(controller_, v.kind);
    controller_.payload->values[0] = v.camp_id;
    release(v.with_world ? &data_ : nullptr);
    EXPECT_EQ(alteration_ids(), (std::vector<int32_t>{0, 1})) << v.kind << " " << v.camp_id;
  }
}

}  // namespace
