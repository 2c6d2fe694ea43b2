#include "world/path_search.h"

find_path_fn find_path_hook = nullptr;

int32_t find_path(worldst &world, const path_requestst &request, std::vector<int16_t> &path_x,
                  std::vector<int16_t> &path_y, std::vector<int16_t> &path_z)
{
  path_x.clear();
  path_y.clear();
  path_z.clear();
  if (!find_path_hook) return PATH_INVALID_GOAL;
  return find_path_hook(world, request, path_x, path_y, path_z);
}
