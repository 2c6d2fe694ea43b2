/*
 * Searches the world's definition lists from the front for an exact token and answers with a
 * position, or -1.
 */
#include "defs/loading/definition_lookups.h"

#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// The position of the first definition of the list with that token, or -1.
template <class T>
int32_t first_position_of_token(const std::vector<T *> &list, std::string_view token)
{
  // Null entries are skipped but still count as positions. With tokens A, B, A, looking for A
  // gives 0, where find_definition_index gives 2.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] && list[i]->token == token) return int32_t(i);
  return -1;
}

}  // namespace

bool string_list_contains(const std::vector<std::string> &list, std::string_view text)
{
  // The body sees size - 1 down to 0, and an empty list is not indexed at all.
  for (size_t i = list.size(); i-- > 0;)
    if (list[i] == text) return true;
  return false;
}

int32_t find_shape_descriptor_index(std::string_view token)
{
  return first_position_of_token(world.raws.descriptors.shapes, token);
}

int32_t find_interaction_index(std::string_view token)
{
  return first_position_of_token(world.raws.interactions.definitions, token);
}

int32_t find_text_set_index(std::string_view name)
{
  return first_position_of_token(world.raws.text_sets.text_sets, name);
}
