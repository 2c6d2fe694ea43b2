// The world data's own records: weather records under their own ids.
#include <gtest/gtest.h>

#include "worldgen/world_data.h"

TEST(WorldData, WeatherRecordsTakeTheirOwnIdsUntilTheDataIsFreed)
{
  world_datast data;
  world_weather_recordst *first = data.add_weather_record();
  world_weather_recordst *second = data.add_weather_record();
  EXPECT_EQ(first->id, 0);
  EXPECT_EQ(second->id, 1);
  ASSERT_EQ(data.weather_records.size(), 2u);
  EXPECT_EQ(data.weather_records[1], second);
  for (int32_t ref : first->refs) EXPECT_EQ(ref, -1);
  EXPECT_EQ(first->amount, 0);
  EXPECT_EQ(first->stamp, 0);
  EXPECT_EQ(first->x, -30000);
  EXPECT_EQ(first->z, -30000);

  data.free_contents();
  EXPECT_TRUE(data.weather_records.empty());
  EXPECT_EQ(data.add_weather_record()->id, 0) << "a new world counts from 0 again";
}
