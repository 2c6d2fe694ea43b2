#pragma once
// The round trip every saved record must survive: what it writes, read into
// a fresh record, writes the same bytes again, and the reader takes exactly
// what was written.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/support/record_bytes.h"

// The bytes the record's own writer puts on a raw stream.
template <class Record>
std::vector<uint8_t> record_bytes_of(const Record &r)
{
  return record_bytes([&](compressed_filest &f) { r.write_file(f); });
}

template <class Record>
void expect_record_round_trip(const Record &r, const char *what)
{
  const std::vector<uint8_t> bytes = record_bytes_of(r);
  Record back;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f); }, &all)) << what;
  EXPECT_TRUE(all) << what;
  EXPECT_EQ(record_bytes_of(back), bytes) << what;
}

// The same for a record whose reader takes the file's save version.
template <class Record>
void expect_versioned_round_trip(const Record &r, int32_t version, const char *what)
{
  const std::vector<uint8_t> bytes = record_bytes_of(r);
  Record back;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, version); }, &all))
      << what;
  EXPECT_TRUE(all) << what;
  EXPECT_EQ(record_bytes_of(back), bytes) << what;
}
