#include "world/path_search.h"

#include "world/map_pos.h"
#include "world/path_astar.h"

find_path_fn find_path_hook = nullptr;

int32_t find_path(worldst &world, const path_requestst &request, std::vector<int16_t> &path_x,
                  std::vector<int16_t> &path_y, std::vector<int16_t> &path_z)
{
  path_x.clear();
  path_y.clear();
  path_z.clear();
  if (find_path_hook) return find_path_hook(world, request, path_x, path_y, path_z);
  return find_unit_path(world, {request.from_x, request.from_y, request.from_z},
                        {request.to_x, request.to_y, request.to_z}, path_x, path_y, path_z, request.movement_flags,
                        request.avoid_marked, request.node_limit, request.allow_leaps, request.allow_climbing);
}
