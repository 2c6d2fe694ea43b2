#pragma once
// The record pools that the world tests take slots from (map blocks, armies,
// army controllers, reports), put back as the program starts them: no blocks,
// no slots. Tests that take slots reset them when they end, so that every test
// of the program starts from empty pools whatever ran before it in the same
// process. Only for when the world lists nothing that lives in them.

#include <gtest/gtest.h>

#include "history/army.h"
#include "history/army_controller.h"
#include "keepstead/report.h"
#include "world/pooled_stores.h"

inline void reset_record_pools()
{
  map_block_pool_clear();
  army_pool_clear();
  army_controller_pool_clear();
  pool_clear<reportst>(report_pool(), [](reportst &) {});
}

// For tests that take slots outside the local map fixture.
class fresh_record_pools : public ::testing::Test {
protected:
  void SetUp() override { reset_record_pools(); }
  void TearDown() override { reset_record_pools(); }
};
