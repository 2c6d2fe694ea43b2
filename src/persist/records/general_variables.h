#pragma once
// The general variables section, the last of world.sav: the loose global
// state of a game in play that belongs to no record (the pause flag, the
// adventure combat modes, the job values and who set them, the view, the
// calendar and weather, the work switches and standing orders, the items made
// to order and two item lists of the item handler).

#include <cstdint>

class compressed_filest;

namespace general_variables {

bool write_file(compressed_filest &file);
// Reads into the same globals. Files older than 3544 lack the ignore-stone
// orders (both off) and the petition orders (all on), files older than 2043
// the five forbid-cleaning orders (left as they were); with WEATHER off the
// weather grid reads as all zero. Unit and item ids that name nothing are
// dropped.
bool read_file(compressed_filest &file, int32_t file_version);

} // namespace general_variables
