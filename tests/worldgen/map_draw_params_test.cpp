// The map view record's start values ask for nothing beyond the terrain.
#include <gtest/gtest.h>

#include "worldgen/map_draw_params.h"

namespace {

TEST(MapDrawParams, StartValuesAskForNothing)
{
  map_draw_paramst record;
  record.flags = MAP_DRAW_TRAVEL_SCALE;
  record.embark_x_min = 3;
  record.blink_site_id = 12;
  init_view_record(record);
  EXPECT_EQ(record.flags, 0u);
  EXPECT_EQ(record.population_override, nullptr);
  EXPECT_EQ(record.path_index, -1);
  EXPECT_EQ(record.view_level, 0);
  EXPECT_FALSE(record.has_embark_rectangle());
  EXPECT_EQ(record.blink_site_id, -1);
  EXPECT_EQ(record.traveller_x, -1);
  EXPECT_FALSE(record.show_route);
  // embark_x_min -1 means no rectangle whatever the other bounds hold.
  record.embark_x_max = record.embark_y_min = record.embark_y_max = 5;
  EXPECT_FALSE(record.has_embark_rectangle());
}

}  // namespace
