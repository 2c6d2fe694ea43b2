#include "keepstead/item_type_filter.h"

#include "core/text_helpers.h"
#include "objects/item_type_name.h"

std::string lower_item_type_name(int16_t type)
{
  std::string name;
  get_item_type_name(name, type, -1, -1, -1, 2);
  string_to_lower_keep_accents(name);
  return name;
}

std::vector<int16_t> item_types_matching(const std::vector<int16_t> &types, const std::string &filter)
{
  std::string wanted = filter;
  string_to_lower_keep_accents(wanted);
  std::vector<int16_t> shown;
  for (int16_t type : types)
    if (wanted.empty() || lower_item_type_name(type).find(wanted) != std::string::npos) shown.push_back(type);
  return shown;
}
