// The mandate record reads back field for field; a missing noble reads back
// as none.

#include <gtest/gtest.h>

#include <string>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "keepstead/mandate.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Writes one mandate without a noble and two copies of one with a noble, then reads the file
// twice: first as raw values, to pin how a record opens, then through read_mandate. The noble is
// found again through world.units_all, so the last record, read after that list is emptied, has no
// unit but keeps its other fields.
TEST(Mandate, RecordsReadBackWithAndWithoutTheirNoble)
{
  scratch_folder dir;
  unitst noble;
  noble.id = 12;
  world.units_all = {&noble};
  mandatest with;
  with.unit = &noble;
  with.mode = MANDATE_MODE_MAKE;
  with.item_type = 3;
  // Too large for 16 bits: cut to an int16_t it would come back as 4464.
  with.mat_index = 70000;
  with.amount_total = with.amount_left = 2;
  with.timer = 5;
  with.time_limit = 15000;
  with.punishment_b = 4;
  with.severe = 1;
  with.extra_value = 9;
  mandatest without;
  const std::string path = dir.file("mandates.dat");
  {
    compressed_filest f;
    ASSERT_TRUE(f.open(path, false));
    write_mandate(f, without);
    write_mandate(f, with);
    write_mandate(f, with);
    ASSERT_TRUE(f.close());
  }
  compressed_filest f;
  ASSERT_TRUE(f.open(path, true));
  // A mandate without a noble starts with a single 0 byte.
  uint8_t first = 1;
  // first starts at 1, so a read that left it untouched could not pass as the expected 0.
  ASSERT_TRUE(f.read_byte(first));
  EXPECT_EQ(first, 0);
  int16_t mode = -5;
  ASSERT_TRUE(f.read_int16(mode));
  EXPECT_EQ(mode, MANDATE_MODE_EXPORT_BAN);
  f.close();
  // The raw reads stopped inside the first record, so the file is opened again to start from its
  // beginning.
  ASSERT_TRUE(f.open(path, true));
  mandatest a, b, c;
  ASSERT_TRUE(read_mandate(f, a, 3547));
  EXPECT_EQ(a.unit, nullptr);
  EXPECT_EQ(a.item_type, -1);
  ASSERT_TRUE(read_mandate(f, b, 3547));
  EXPECT_EQ(b.unit, &noble);
  EXPECT_EQ(b.mat_index, 70000);
  EXPECT_EQ(b.time_limit, 15000);
  EXPECT_EQ(b.punishment_b, 4);
  EXPECT_EQ(b.extra_value, 9);
  EXPECT_EQ(b.severe, 1);
  world.units_all.clear();  // the noble has left
  ASSERT_TRUE(read_mandate(f, c, 3547));
  EXPECT_EQ(c.unit, nullptr);
  EXPECT_EQ(c.amount_left, 2);
}

}  // namespace
