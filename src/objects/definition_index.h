#pragma once
// find_definition_index: the position of a definition in a list of loaded
// definitions (anything with a `token` string), searched from the last entry
// to the first, so that of two equal tokens the later definition wins.

#include <cstdint>
#include <string_view>
#include <vector>

template <class T>
int32_t find_definition_index(const std::vector<T *> &list, std::string_view token)
{
  for (size_t i = list.size(); i-- > 0;)
    if (list[i] && list[i]->token == token) return int32_t(i);
  return -1;
}
