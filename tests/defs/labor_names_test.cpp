/*
 * Checks the names given for labour numbers, and the empty name for unused ones such as 76, -1 or
 * 200.
 */
#include <gtest/gtest.h>

#include <string>

#include "defs/labor_names.h"

TEST(LaborNames, NamesByLabourNumber)
{
  std::string out = "old";
  EXPECT_EQ(get_labor_name(0, out), "Mining");
  EXPECT_EQ(get_labor_name(15, out), "Masonry");
  EXPECT_EQ(get_labor_name(23, out), "Feed Patients/Prisoners");
  EXPECT_EQ(get_labor_name(82, out), "Bookbinding");
  for (int32_t none : {76, 83, 93, -1, 200}) EXPECT_EQ(get_labor_name(none, out), "") << none;
}
