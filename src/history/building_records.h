#pragma once
// The saved form of the structure records (`building_recordst`) that
// travelling figures carry and site structures keep once handed over.

#include <cstdint>
#include <vector>

class compressed_filest;
struct building_recordst;

// The version from which figures and structures end their records with
// these lists.
inline constexpr int32_t BUILDING_RECORDS_VERSION = 3564;

// A count, then each record's six values.
void write_building_records(compressed_filest &file, const std::vector<building_recordst *> &records);
// Reads a list written so into an empty one; a negative count fails the read
// as damaged.
bool read_building_records(compressed_filest &file, std::vector<building_recordst *> &records);
