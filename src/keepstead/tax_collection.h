#pragma once
// The keepstead's tax tour: the rooms still to visit (the current one first),
// the collector and its two escorts with their spots in the current room, the
// clocks that pace the visit and the tallies the outcome is judged by. The
// civilisation events plan a tour; the collector's and escorts' job steps
// (units/unit_tax_collection.cpp) run it. Not saved: a loaded game starts
// without a tour under way.

#include <cstdint>
#include <vector>

struct unitst;

struct tax_spotst {
  int16_t x = -30000, y = -30000, z = -30000;
  bool is_set() const { return x != -30000; }
  void clear() { x = y = z = -30000; }
};

struct tax_collectionst {
  int16_t active = 0;
  int32_t pause = 0;             // set when a tour ends, read by the planner
  std::vector<int32_t> rooms;    // building ids
  int32_t time_limit = 0;        // ticks left to reach the spot
  int32_t wait = 0;              // ticks to wait on the spot before collecting
  int32_t escort_patience[2] = {0, 0};
  int16_t rooms_collected = 0;
  int16_t rooms_required = 0;
  tax_spotst spot;               // the collector's, in the current room
  tax_spotst guard_spot[2];
  unitst *collector = nullptr;
  unitst *escort[2] = {nullptr, nullptr};
  uint8_t collection_switch = 0;  // escorts work only while it is set
  int32_t government_id = -1;     // whose position holders judge the tour
};
