#pragma once
// The flood machinery every search of the local map shares: one generation
// counter on the world, a stamp per tile in the blocks and one queue of two
// fixed halves (the current frontier and the next). A flood marks a tile by
// writing its generation into the stamp, so no clearing pass runs between
// floods; only when the counter reaches 2,000,000,000 are all stamps cleared.
// A half holds at most 120,000 tiles: a tile that would not fit is dropped,
// and the first drop of a flood is written to the error log.

#include <cstdint>
#include <vector>

struct worldst;

inline constexpr int32_t FLOOD_QUEUE_SIZE = 120000;
inline constexpr int32_t FLOOD_STEP = 1250000;
inline constexpr int32_t FLOOD_STEP_WAGON = 125000;
inline constexpr int32_t FLOOD_GENERATION_LIMIT = 2000000000;

struct flood_queue_entryst {
  int16_t x = 0, y = 0, z = 0;
};

struct flood_queuest {
  flood_queue_entryst entries[2][FLOOD_QUEUE_SIZE];
  int32_t count[2] = {0, 0};
  int32_t current = 0;        // the half being walked
  bool overflowed = false;    // a tile was dropped in the running flood
  const char *overflow_text = "";
  // Set while a push walks the queue: a liquid body that a push's own fills
  // would wake is woken after the push instead, so that no second flood
  // runs inside it.
  bool busy = false;
  std::vector<flood_queue_entryst> deferred_wakes;

  void reset(const char *text)
  {
    count[0] = count[1] = 0;
    current = 0;
    overflowed = false;
    overflow_text = text;
  }
  // Appends to the next half; false (and the drop logged once) when it is full.
  bool push_next(int16_t x, int16_t y, int16_t z);
  // Appends to the current half (seeds).
  bool push_current(int16_t x, int16_t y, int16_t z);
  // Makes the next half current and empties the other; false when it is empty.
  bool advance();

  // Walks the queue layer by layer: `tile` for each queued tile (false ends
  // the walk at once), then `layer_end` after each layer (false ends it too).
  // True when the walk ran until a layer added nothing.
  template <class Tile, class LayerEnd>
  bool walk(Tile tile, LayerEnd layer_end)
  {
    do {
      int half = current;
      for (int32_t i = 0; i < count[half]; ++i)
        if (!tile(entries[half][i])) return false;
      if (!layer_end()) return false;
    } while (advance());
    return true;
  }
  template <class Tile>
  bool walk(Tile tile)
  {
    return walk(tile, [] { return true; });
  }
};

extern flood_queuest flood_queue;

// Starts a flood with the given step and returns its generation.
int32_t start_flood(worldst &world, int32_t step);
// Sets the stamp of every tile of every block to 0.
void clear_flood_marks(worldst &world);
