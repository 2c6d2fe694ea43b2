#pragma once
// Readings that several item definition kinds share.

#include <algorithm>
#include <cstdint>
#include <string>

#include "defs/loading/tag_text.h"

// NAME: the singular is read straight into its field (a missing one empties
// it); only a non-empty singular goes on to the plural, likewise.
inline void parse_itemdef_name(tag_cursorst &tag, std::string &name, std::string &name_plural)
{
  if (tag.arg(name)) tag.arg(name_plural);
}

// SIZE and WEIGHT keep a tenth of the written number, at least 1 and at most
// 100000000.
inline int32_t itemdef_size_from_number(int32_t n)
{
  return std::clamp(n / 10, 1, 100000000);
}
