#pragma once
// The sections of world.sav that hold the local map's objects record after
// record, with no count and no kind: the space allocation section already
// carried both, and a load made the empty records in the same order (the
// world's saved lists), so the n-th record read is the n-th written.

#include <cstdint>

class compressed_filest;

void write_items_section(compressed_filest &file);
bool read_items_section(compressed_filest &file, int32_t version);
// Units in the full form; read after the items and before the jobs, so a
// unit's current job is looked up among the jobs the space allocation made.
void write_units_section(compressed_filest &file);
bool read_units_section(compressed_filest &file, int32_t version);
void write_buildings_section(compressed_filest &file);
bool read_buildings_section(compressed_filest &file, int32_t version);
