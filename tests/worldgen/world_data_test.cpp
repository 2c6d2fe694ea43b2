// The world data's own records: weather records under their own ids, and the
// resource allotments found by id.
#include <gtest/gtest.h>

#include "history/resource_allotment.h"
#include "worldgen/world_data.h"

// Ids come from a counter kept with the data, not from the list's length alone: free_contents()
// has to reset it along with emptying the list. A new record refers to nothing (-1) and has no
// position yet (-30000).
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

// The 75 records have the odd ids 1 to 149, in ascending order. That leaves a gap to miss inside
// the range (78) as well as ids below the first (0, -1) and above the last (151).
TEST(WorldData, ResourceAllotmentsAreFoundByIdAmongMany)
{
  world_datast data;
  EXPECT_EQ(data.find_record(1), nullptr) << "an empty list";
  // More than the 64 candidates below which the search scans.
  for (int32_t id = 1; id <= 150; id += 2) {
    auto *record = new resource_allotment_datast();
    record->id = id;
    data.resource_allotments.push_back(record);
  }
  struct lookup {
    int32_t id;
    bool found;
  };
  for (lookup c : {lookup{1, true}, lookup{149, true}, lookup{77, true}, lookup{78, false}, lookup{0, false},
                   lookup{151, false}, lookup{-1, false}}) {
    resource_allotment_datast *record = data.find_record(c.id);
    EXPECT_EQ(record != nullptr, c.found) << c.id;
    if (record) {
      EXPECT_EQ(record->id, c.id);
    }
  }
  data.free_contents();
  EXPECT_TRUE(data.resource_allotments.empty());
}
