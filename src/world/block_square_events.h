#pragma once
// Square events: the sparse layers of a map block, each covering the block's
// 16 x 16 tiles with one per-tile array and holding the values common to its
// tiles (a mineral vein, the tile types under ice, a world construction,
// material and item spatter, grass, tracks, designation priorities). A block
// owns any number of them in insertion order, which is their save order.

#include <cstdint>

class compressed_filest;

enum block_square_event_type : int16_t {
  BLOCK_EVENT_MINERAL = 0,
  BLOCK_EVENT_FROZEN_LIQUID = 1,
  BLOCK_EVENT_WORLD_CONSTRUCTION = 2,
  BLOCK_EVENT_MATERIAL_SPATTER = 3,
  BLOCK_EVENT_GRASS = 4,
  BLOCK_EVENT_SPOOR = 5,
  BLOCK_EVENT_ITEM_SPATTER = 6,
  BLOCK_EVENT_DESIGNATION_PRIORITY = 7,
  BLOCK_EVENT_TYPE_COUNT = 8,
};

// The last save version whose frozen-liquid events store 0 for "nothing".
inline constexpr int32_t FROZEN_LIQUID_ZERO_MEANS_NONE_VERSION = 3013;

struct block_square_eventst {
  virtual ~block_square_eventst() = default;
  virtual int16_t get_type() const { return -1; }
  virtual bool write(compressed_filest &file) const { return true; }
  virtual bool read(compressed_filest &file, int32_t version) { return true; }
  // True when no tile of the block carries anything.
  virtual bool is_empty() const { return false; }
  virtual void apply_temperature(int16_t x, int16_t y, uint16_t temperature) {}
};

struct block_square_event_mineralst : block_square_eventst {
  int32_t inorganic = -1;
  uint16_t rows[16] = {};  // bit x of rows[y]: the tile belongs to the vein
  uint32_t vein_flags = 0;

  static constexpr int16_t TYPE = BLOCK_EVENT_MINERAL;
  int16_t get_type() const override { return TYPE; }
  bool write(compressed_filest &file) const override;
  bool read(compressed_filest &file, int32_t version) override;
  bool is_empty() const override;
  bool covers(int16_t x, int16_t y) const { return (rows[y] >> x) & 1; }
};

struct block_square_event_frozen_liquidst : block_square_eventst {
  uint16_t stored_tiletype[16][16];  // what each tile was before it froze; 32 none
  uint8_t liquid_kind[16][16] = {};  // the frozen designation >> 21: bit 0 magma

  block_square_event_frozen_liquidst();
  static constexpr int16_t TYPE = BLOCK_EVENT_FROZEN_LIQUID;
  int16_t get_type() const override { return TYPE; }
  bool write(compressed_filest &file) const override;
  bool read(compressed_filest &file, int32_t version) override;
  bool is_empty() const override;
};

struct block_square_event_world_constructionst : block_square_eventst {
  int32_t construction_id = -1;
  uint16_t rows[16] = {};

  static constexpr int16_t TYPE = BLOCK_EVENT_WORLD_CONSTRUCTION;
  int16_t get_type() const override { return TYPE; }
  bool write(compressed_filest &file) const override;
  bool read(compressed_filest &file, int32_t version) override;
  bool is_empty() const override;
};

struct block_square_event_material_spatterst : block_square_eventst {
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  int16_t mat_state = -1;
  uint8_t amount[16][16] = {};
  uint16_t low_temperature = 60001;   // 60001: no limit
  uint16_t high_temperature = 60001;

  static constexpr int16_t TYPE = BLOCK_EVENT_MATERIAL_SPATTER;
  int16_t get_type() const override { return TYPE; }
  bool write(compressed_filest &file) const override;
  bool read(compressed_filest &file, int32_t version) override;
  bool is_empty() const override;
  void apply_temperature(int16_t x, int16_t y, uint16_t temperature) override;
};

struct block_square_event_grassst : block_square_eventst {
  int32_t plant = -1;
  uint8_t amount[16][16] = {};

  static constexpr int16_t TYPE = BLOCK_EVENT_GRASS;
  int16_t get_type() const override { return TYPE; }
  bool write(compressed_filest &file) const override;
  bool read(compressed_filest &file, int32_t version) override;
  bool is_empty() const override;
};

// Spoor flag word bit 0: the tile carries tracks.
inline constexpr uint16_t SPOOR_PRESENT = 0x1;
// Spoor kind of tracks mixed from several makers.
inline constexpr uint8_t SPOOR_KIND_MIXED = 3;

struct block_square_event_spoorst : block_square_eventst {
  uint16_t flag_word[16][16] = {};
  uint8_t kind[16][16] = {};
  int32_t maker[3][16][16] = {};
  int32_t age[16][16] = {};  // sub-ticks between the event's creation and the track
  int32_t year = -1;
  int32_t year_tick = -1;

  static constexpr int16_t TYPE = BLOCK_EVENT_SPOOR;
  int16_t get_type() const override { return TYPE; }
  bool write(compressed_filest &file) const override;
  bool read(compressed_filest &file, int32_t version) override;
  bool is_empty() const override;
};

struct block_square_event_item_spatterst : block_square_eventst {
  int16_t item_type = -1;
  int16_t item_subtype = -1;
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  int32_t further_key = -1;
  int32_t amount[16][16] = {};
  uint8_t tile_flags[16][16] = {};
  uint16_t low_temperature = 60001;
  uint16_t high_temperature = 60001;

  static constexpr int16_t TYPE = BLOCK_EVENT_ITEM_SPATTER;
  int16_t get_type() const override { return TYPE; }
  bool write(compressed_filest &file) const override;
  bool read(compressed_filest &file, int32_t version) override;
  bool is_empty() const override;
  void apply_temperature(int16_t x, int16_t y, uint16_t temperature) override;
};

struct block_square_event_designation_priorityst : block_square_eventst {
  int32_t priority[16][16] = {};

  static constexpr int16_t TYPE = BLOCK_EVENT_DESIGNATION_PRIORITY;
  int16_t get_type() const override { return TYPE; }
  bool write(compressed_filest &file) const override;
  bool read(compressed_filest &file, int32_t version) override;
  bool is_empty() const override;
};

// The event as its kind's class, or null when it is of another kind.
template <class T>
T *block_event_as(block_square_eventst *event)
{
  return event->get_type() == T::TYPE ? static_cast<T *>(event) : nullptr;
}
template <class T>
const T *block_event_as(const block_square_eventst *event)
{
  return event->get_type() == T::TYPE ? static_cast<const T *>(event) : nullptr;
}

// Reads an event's kind and makes a new event of it; null (the stream's
// failure set) for a kind outside 0..7. The caller then reads its body.
block_square_eventst *block_square_event_new_from_stream(compressed_filest &file);
block_square_eventst *block_square_event_new(int16_t type);
block_square_event_mineralst *block_square_event_mineral_new();
block_square_event_material_spatterst *block_square_event_material_spatter_new();
