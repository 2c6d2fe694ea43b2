#pragma once
// mandatest: an order a noble of the keepstead gives, a ban on exporting some
// goods or a demand that they be made within a time limit, and its save
// record.

#include <cstdint>

class compressed_filest;
struct unitst;

inline constexpr int16_t MANDATE_MODE_EXPORT_BAN = 0;
inline constexpr int16_t MANDATE_MODE_MAKE = 1;

struct mandatest {
  unitst *unit = nullptr;  // the noble; saved by id
  int16_t mode = MANDATE_MODE_EXPORT_BAN;
  int16_t item_type = -1;
  int16_t item_subtype = -1;
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  int16_t amount_total = 1;
  int16_t amount_left = 1;
  int32_t timer = 0;       // counted up by the civilisation events
  int32_t time_limit = 0;  // the mandate ends when the timer passes it
  // Read by the step that runs when a make order expires; all 0: nothing.
  int32_t punishment_a = 0, punishment_b = 0, punishment_c = 0;
  int8_t severe = 0;  // the expiry step runs ten times
  int32_t extra_value = 0;  // carried unchanged
};

void write_mandate(compressed_filest &file, const mandatest &mandate);
// A noble who is no longer in the world reads back as none.
bool read_mandate(compressed_filest &file, mandatest &mandate, int32_t version);
