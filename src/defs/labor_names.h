#pragma once
// The display names of the labours ("Mining", "Stone Hauling" ... "Bookbinding")
// that the labour screens, work details and custom building menus show.

#include <cstdint>
#include <string>

// Replaces `out` with the labour's name; labours without one (76 and 83 to
// 93) and numbers outside 0 to 93 give the empty text.
std::string &get_labor_name(int32_t labor, std::string &out);
