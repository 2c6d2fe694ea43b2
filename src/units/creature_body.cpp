#include "units/creature_body.h"

namespace {

template <typename T>
void free_body_list(std::vector<T> &list)
{
  std::vector<T>().swap(list);
}

}  // namespace

void creature_bodyst::destroy()
{
  free_body_list(colors);
  free_body_list(genes.appearance);
  free_body_list(genes.colors);
  free_body_list(tissue_styles.kinds);
  free_body_list(tissue_styles.civs);
  free_body_list(tissue_styles.preference_ids);
  free_body_list(tissue_styles.slot_ids);
  free_body_list(tissue_styles.lengths);
  free_body_list(part_modifiers);
  free_body_list(body_modifiers);
}
