#pragma once
// Routes of hostile groups crossing the local map toward the keepstead.
// Depending on who is in the group and on the difficulty settings, the route
// may run through constructed walls and buildings (broken), natural rock
// (dug) and open space (built over); each such passage is priced with the
// matching aversion, and the tiles where the group's members died with the
// death aversions. The group's abilities become bits of the movement word,
// so that the standing and passing tests let the route through what the
// group can remove.

#include <cstdint>
#include <functional>
#include <vector>

#include "world/map_pos.h"

struct worldst;

// What the group can do: break buildings and walls, dig, build.
struct invader_abilitiesst {
  bool destroyer = false, miner = false, builder = false;
};

// The keepstead's invader settings (difficulty), each aversion 1 to 1000.
struct invader_settingsst {
  bool may_dig = true;    // "Invaders can dig natural walls"
  bool may_break = true;  // "Invaders can break constructed walls"
  bool may_build = true;  // "Invaders can build floors and stairs"
  int32_t deconstruct_aversion = 1;
  int32_t horizontal_dig_aversion = 1;
  int32_t vertical_dig_aversion = 1;
  int32_t vertical_dig_delay_days = 0;
  int32_t death_aversion[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  int32_t construct_aversion = 1;
};

// The group searching: its abilities, the days since its arrival (for the
// delay before digging between levels; unset for a search without a group
// record, which may dig both ways at once) and its dead per tile.
struct invader_groupst {
  invader_abilitiesst abilities;
  bool has_record = false;
  int32_t days_since_arrival = 0;
  std::function<uint8_t(const map_posst &)> deaths_at;
};

// Movement-word bits the group's abilities add.
enum : uint32_t {
  INVADER_BREAK_WALLS = 0x2000000,
  INVADER_DIG_LEVEL = 0x4000000,
  INVADER_BUILD_LEVEL = 0x8000000,
  INVADER_DIG_VERTICAL = 0x10000000,
  INVADER_BUILD_VERTICAL = 0x20000000,
};
uint32_t invader_movement_word(const invader_groupst &group, const invader_settingsst &settings);

// The natural walls a miner digs: pillars, columns, walls other than the
// constructed ones, and type 261.
bool tiletype_is_natural_wall(uint16_t type);

// False when start equals goal or either has no map block; otherwise true,
// with the vectors (first step to goal) filled only when a route exists.
bool find_invader_route(worldst &world, const map_posst &start, const map_posst &goal, std::vector<int16_t> &xs,
                        std::vector<int16_t> &ys, std::vector<int16_t> &zs, const invader_groupst &group,
                        const invader_settingsst &settings);

// What a route asks of the group, as route flag bits: deep liquid, removal,
// building, digging.
enum : uint32_t {
  INVADER_ROUTE_DEEP_LIQUID = 0x1,
  INVADER_ROUTE_REMOVES = 0x2,
  INVADER_ROUTE_BUILDS = 0x4,
  INVADER_ROUTE_DIGS = 0x8,
};
uint32_t classify_invader_route(worldst &world, const std::vector<int16_t> &xs, const std::vector<int16_t> &ys,
                                const std::vector<int16_t> &zs);
