#include "defs/loading/definition_lookups.h"

#include "world/world.h"

bool string_list_contains(const std::vector<std::string> &list, std::string_view text)
{
  for (size_t i = list.size(); i-- > 0;)
    if (list[i] == text) return true;
  return false;
}

int32_t find_shape_descriptor_index(std::string_view token)
{
  const std::vector<descriptor_shape_rawst *> &shapes = world.raws.descriptors.shapes;
  for (size_t i = 0; i < shapes.size(); ++i)
    if (shapes[i] && shapes[i]->token == token) return int32_t(i);
  return -1;
}
