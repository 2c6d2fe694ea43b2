/*
 * Hands a unit's path request to the search in force and mends a stored path whose next steps are
 * blocked. The mending runs a short search to a tile a few entries ahead and splices the result
 * onto the rest of the path. A path is three parallel vectors, which must keep equal lengths.
 */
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

int32_t path_repair_target(size_t path_size)
{
  if (path_size < 2) return -1;
  // Sizes 2, 5, 6 and 9 give entries 1, 4, 5 and 5.
  return path_size > 5 ? 5 : (int32_t)path_size - 1;
}

int32_t repair_path_ahead(worldst &world, int16_t from_x, int16_t from_y, int16_t from_z, uint32_t movement_flags,
                          bool lying, std::vector<int16_t> &path_x, std::vector<int16_t> &path_y,
                          std::vector<int16_t> &path_z)
{
  const int32_t k = path_repair_target(path_x.size());
  if (k < 0) return -1;
  constexpr int32_t REPAIR_NODE_LIMIT = 400;
  std::vector<int16_t> xs, ys, zs;
  // Searches into separate vectors, so the stored path stays whole if no route is found.
  const int32_t result = find_unit_path(world, {from_x, from_y, from_z},
                                        {path_x[(size_t)k], path_y[(size_t)k], path_z[(size_t)k]}, xs, ys, zs,
                                        movement_flags, !lying, REPAIR_NODE_LIMIT, false, false);
  if (result != 0 || xs.empty()) return result;
  // The new route ends on entry k, which therefore follows itself; the step
  // drops entries equal to the unit's own tile.
  path_x.erase(path_x.begin(), path_x.begin() + k);
  path_y.erase(path_y.begin(), path_y.begin() + k);
  path_z.erase(path_z.begin(), path_z.begin() + k);
  // With 8 entries, k = 5 and a new route of 7, 3 old entries remain and the path becomes 10 long.
  path_x.insert(path_x.begin(), xs.begin(), xs.end());
  path_y.insert(path_y.begin(), ys.begin(), ys.end());
  path_z.insert(path_z.begin(), zs.begin(), zs.end());
  return result;
}
