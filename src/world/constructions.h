#pragma once
// Constructions: one record per built tile of the local map (walls, floors,
// fortifications, stairs, ramps and tracks that were built rather than dug),
// holding what it was built from, whether it is reinforced and the tile type
// that stood there before. The world keeps them in one list sorted by
// (x, y, z), so any code holding a position finds the record by a binary
// search.

#include <cstdint>
#include <string>

class compressed_filest;
struct worldst;

// Construction flags.
enum : uint8_t {
  CONSTRUCTION_MAKES_ITEM = 0x1,  // taking it down gives back its building item
  CONSTRUCTION_TOP_OF_BELOW = 0x2,  // made for the tile above another construction
  CONSTRUCTION_REINFORCED = 0x4,
};

// From this save version on, the record carries its reinforcement material.
inline constexpr int32_t CONSTRUCTION_REINFORCEMENT_VERSION = 3529;

struct constructionst {
  int16_t x = -30000, y = -30000, z = -30000;
  int16_t item_type = -1;
  int16_t item_subtype = -1;
  uint16_t mat_type = 0xFFFF;
  int32_t mat_index = -1;
  uint8_t flags = 0;
  int16_t previous_tiletype = 32;
  uint16_t reinforcement_mat_type = 0xFFFF;
  int32_t reinforcement_mat_index = -1;

  bool write(compressed_filest &file) const;
  bool read(compressed_filest &file, int32_t version);
};

constructionst *construction_new();

constructionst *find_construction_at(const worldst &world, int16_t x, int16_t y, int16_t z, int32_t first, int32_t last);
constructionst *get_construction(const worldst &world, int16_t x, int16_t y, int16_t z);
// Inserts an owned record: appended when it sorts after the last entry,
// otherwise placed by a binary insertion.
void add_construction(worldst &world, constructionst *record);
void insert_construction_sorted(worldst &world, constructionst *record, int32_t first, int32_t last);
void remove_construction_at(worldst &world, int16_t x, int16_t y, int16_t z, int32_t first, int32_t last);
void remove_construction(worldst &world, int16_t x, int16_t y, int16_t z);
// When the tile below is a constructed wall or pillar with a record, makes
// the tile that wall's top floor (489) with a record copying the wall's item
// and material and remembering the tile type it replaces; a record the tile
// had is replaced. False, and nothing changed, when there is no such wall.
bool make_floor_on_constructed_wall(worldst &world, int16_t x, int16_t y, int16_t z);

// Appends the display name of the construction at the tile ("Iron-Reinforced
// Granite Block"); nothing when there is none.
void get_construction_name(worldst &world, int16_t x, int16_t y, int16_t z, std::string &out);
