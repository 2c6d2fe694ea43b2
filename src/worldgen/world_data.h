#pragma once
// world_datast: the world's map data, owned by the world object through a
// pointer while a world is loaded. So far it holds the map size and the
// persistent embark-tile records; the square grid, regions, sites and the
// other lists join it with the generator's own code.

#include <cstdint>
#include <vector>

struct midmap_tile_recordst;

struct world_datast {
  int32_t width = -1;  // in world squares; -1 before the first allocation
  int32_t height = 0;

  // One record per embark tile that has something to remember, sorted by key.
  std::vector<midmap_tile_recordst *> midmap_tile_records;  // owned

  world_datast() = default;
  world_datast(const world_datast &) = delete;
  world_datast &operator=(const world_datast &) = delete;
  ~world_datast();
};
