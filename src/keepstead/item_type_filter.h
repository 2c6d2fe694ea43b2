#pragma once
// The item-type lists of the keepstead's choosers: a type's plural name in
// lower case, every type in name order, and the types whose name holds a
// typed filter.

#include <cstdint>
#include <string>
#include <vector>

std::string lower_item_type_name(int16_t type);
// The types of `types`, in order, whose lower-case name contains the filter
// (lowered too); all of them for an empty filter.
std::vector<int16_t> item_types_matching(const std::vector<int16_t> &types, const std::string &filter);
// Every item type (93), ordered by lower-case name.
std::vector<int16_t> item_types_by_name();
