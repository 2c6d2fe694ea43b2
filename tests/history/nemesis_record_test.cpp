// The figure-unit link record on the save stream.
#include <gtest/gtest.h>

#include "core/support/record_bytes.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "world/world.h"

TEST(NemesisRecord, ReadsBackWithItsFigureFoundById)
{
  auto *figure = new history_figurest();
  figure->global_id = 77;
  const std::vector<history_figurest *> saved = world.history.figures;
  world.history.figures = {figure};

  nemesis_recordst record;
  record.unit_id = 12;
  record.figure = figure;
  record.companions = {3, 4};
  record.aux_value = 5;
  record.flags.resize(32);
  record.flags.set_flag(9);
  record.unit_chunk_id = 6;
  record.unit_chunk_index = 42;
  record.aux_ref_2 = 8;
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { record.write_file(f); });
  // No unit in memory: unit id, a 0 byte, the leader, a 1 byte and the figure's id ...
  ASSERT_GE(bytes.size(), 14u);
  EXPECT_EQ(bytes[4], 0);
  EXPECT_EQ(bytes[9], 1);

  nemesis_recordst back;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, 3547); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(back.figure, figure);
  EXPECT_EQ(back.unit, nullptr);
  EXPECT_TRUE(back.flags.is_set(9));
  EXPECT_EQ(record_bytes([&](compressed_filest &f) { back.write_file(f); }), bytes);

  // A figure that is gone leaves the link empty.
  world.history.figures = saved;
  nemesis_recordst orphan;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return orphan.read_file(f, 3547); }));
  EXPECT_EQ(orphan.figure, nullptr);
  delete figure;
}
