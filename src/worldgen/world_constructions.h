#pragma once
// World constructions: the roads, tunnels, bridges and walls that
// civilisations build between their sites, each over a path of world squares
// with one construction square per world square listing the embark tiles it
// crosses; and the holder the world data keeps them in, with its per-chunk
// grid of squares, the lookups by id, the tile marks and the save layout.

#include <cstdint>
#include <memory>
#include <vector>

#include "history/name.h"

class compressed_filest;

enum world_construction_kind : int16_t {
  WORLD_CONSTRUCTION_NONE = -1,
  WORLD_CONSTRUCTION_ROAD = 0,
  WORLD_CONSTRUCTION_TUNNEL = 1,
  WORLD_CONSTRUCTION_BRIDGE = 2,
  WORLD_CONSTRUCTION_WALL = 3,
};

struct world_construction_squarest {
  int16_t x = -1, y = -1;
  int32_t construction_id = -1;
  // The embark tiles (0 to 15 each) it occupies, parallel lists; tile_z only
  // for tunnels.
  std::vector<int16_t> tile_x, tile_y, tile_value, tile_z;
  // The building material of road, wall and bridge squares.
  int16_t item_type = -1, item_subtype = -1, mat_type = -1;
  int32_t mat_index = -1;
  int32_t carried_construction_id = -1;  // bridges: the road or tunnel carried

  virtual ~world_construction_squarest() = default;
  virtual int16_t get_type() const { return WORLD_CONSTRUCTION_NONE; }
  virtual void write_file(compressed_filest &file) const;
  virtual bool read_file(compressed_filest &file);
};

struct world_construction_square_roadst : world_construction_squarest {
  int16_t get_type() const override { return WORLD_CONSTRUCTION_ROAD; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file) override;
};
struct world_construction_square_tunnelst : world_construction_squarest {
  int16_t get_type() const override { return WORLD_CONSTRUCTION_TUNNEL; }
};
struct world_construction_square_bridgest : world_construction_squarest {
  int16_t get_type() const override { return WORLD_CONSTRUCTION_BRIDGE; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file) override;
};
struct world_construction_square_wallst : world_construction_square_roadst {
  int16_t get_type() const override { return WORLD_CONSTRUCTION_WALL; }
};

struct world_constructionst {
  int32_t id = -1;
  // One per world square of the path, in path order. The squares of a
  // construction being built belong to the holder's grid; those read from a
  // save are the construction's own copy (owns_squares).
  std::vector<world_construction_squarest *> construction_squares;
  std::vector<int16_t> square_x, square_y;
  bool owns_squares = false;
  namest name;

  virtual ~world_constructionst();
  virtual int16_t get_type() const { return WORLD_CONSTRUCTION_NONE; }
  const namest *get_name() const { return get_type() == WORLD_CONSTRUCTION_NONE ? nullptr : &name; }
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

struct world_construction_roadst : world_constructionst {
  int16_t get_type() const override { return WORLD_CONSTRUCTION_ROAD; }
};
struct world_construction_tunnelst : world_constructionst {
  int16_t get_type() const override { return WORLD_CONSTRUCTION_TUNNEL; }
};
struct world_construction_bridgest : world_constructionst {
  int16_t get_type() const override { return WORLD_CONSTRUCTION_BRIDGE; }
};
struct world_construction_wallst : world_constructionst {
  int16_t get_type() const override { return WORLD_CONSTRUCTION_WALL; }
};

// A new record of the kind, or null for a kind outside 0 to 3.
std::unique_ptr<world_constructionst> make_world_construction(int16_t kind);
std::unique_ptr<world_construction_squarest> make_world_construction_square(int16_t kind);

struct world_constructionsst {
  int16_t chunk_columns = 0, chunk_rows = 0;
  // Per chunk [column * rows + row] the construction squares in it; owned.
  // Empty while there is no grid.
  std::vector<std::vector<world_construction_squarest *>> square_grid;
  std::vector<world_constructionst *> construction_list;  // owned, sorted by id
  int32_t next_construction_id = 1;

  world_constructionsst() = default;
  ~world_constructionsst();
  world_constructionsst(const world_constructionsst &) = delete;
  world_constructionsst &operator=(const world_constructionsst &) = delete;

  void clear();
  // Clears, then an empty grid of chunk cells for a width x height map.
  void make_construction_grid(int32_t width, int32_t height);
  bool has_grid() const { return !square_grid.empty(); }
  std::vector<world_construction_squarest *> *cell_of(int32_t x, int32_t y);

  world_constructionst *find_world_construction(int32_t id) const;
  // Keeps the list sorted; a second record with an id already there is
  // refused (false, the caller keeps it).
  bool insert_world_construction(world_constructionst *construction);
  // tiles[x][y] = 2 under a bridge, 1 under a road (or, with tunnels, a
  // tunnel) of world square (x, y); the caller clears the array.
  void mark_construction_tiles(int32_t x, int32_t y, bool tunnels, int16_t tiles[16][16]);

  void write_file(compressed_filest &file) const;
  // False, with the stream's failure set, for a damaged holder.
  bool read_file(compressed_filest &file);
};
