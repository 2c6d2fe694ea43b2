#pragma once
// world_gen_statest: the world generator's working state, a member of the
// world object. So far the part of it that the history step works in and the
// chronicle of events that the world creation screen shows; the step
// machine's own fields join it with the generator.

#include <cstdint>
#include <memory>
#include <vector>

struct markup_text_boxst;

inline constexpr int32_t WORLD_GEN_HISTORY_LIST_COUNT = 9;

struct world_gen_statest {
  // The history step's progress: a counter, its nine working lists (the
  // records they list come with the history simulation) and two values.
  int32_t history_counter = 0;
  std::vector<int32_t> history_lists[WORLD_GEN_HISTORY_LIST_COUNT];
  int64_t history_value = 0;
  int32_t history_step_count = 0;
  // The running chronicle of the history shown while the world is made.
  std::unique_ptr<markup_text_boxst> chronicle;
  int32_t chronicle_scroll = 0;
  uint32_t chronicle_time = 0;     // tick count of the last chronicle line
  int32_t chronicle_event_id = -1;  // the last history event shown

  // Empties the chronicle: its words, its links and its layout.
  void clear_chronicle();

  world_gen_statest();
  ~world_gen_statest();
  world_gen_statest(const world_gen_statest &) = delete;
  world_gen_statest &operator=(const world_gen_statest &) = delete;
};
