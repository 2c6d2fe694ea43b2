#pragma once
// The space allocation section of world.sav: for every collection of the
// world the number of records that later sections hold and, where records
// have ids, their ids (and the kinds of polymorphic ones), in 69 groups. The
// writer also fills the write lists that the later record stages walk; the
// reader creates every record empty with its id, in its id-sorted list and in
// its load-order list, so that later sections resolve links while reading.

#include <cstdint>

class compressed_filest;

inline constexpr int32_t SPACE_ALLOCATION_GROUPS = 69;
// Files before this version lack groups 31 and 32 (map event lists 3 and 4).
inline constexpr int32_t SPACE_ALLOCATION_EVENT_LISTS_VERSION = 2062;
// From this version the activities follow their ids with their records.
inline constexpr int32_t SAVED_ACTIVITIES_VERSION = 3556;

void write_space_allocation(compressed_filest &file);

// The world must have been reset (mode 0). An id of the active units, items
// in play or displayed announcements that names nothing is logged and
// skipped. A count the stream cannot hold, or a kind of record this program
// cannot create, damages the stream ("... out of range", "... cannot be
// loaded"): the load then fails as for a damaged file.
void read_space_allocation(compressed_filest &file, int32_t file_version);
