#pragma once
// squadst: a military squad of the keepstead, owned by the world's squad list
// (sorted by id). Declared so far: its identity, its positions with their own
// orders, the orders of the whole squad and its routines' monthly schedules
// with their order lines; uniforms, rooms, ammunition and supplies join it
// with the military screens.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "history/name.h"

struct ammunition_specst;
struct squad_orderst;

// One piece of a position's uniform. A weapon piece names a chosen item, or
// an item kind and subtype to be filled from the stores, or the items
// assigned to it.
struct squad_uniform_specst {
  int32_t item_id = -1;  // the chosen item, -1 none
  int16_t item_type = -1;
  int16_t item_subtype = -1;
  std::vector<int32_t> assigned_items;  // the specifically chosen items
  uint32_t flags = 0;  // bits 0 to 2: the assigned items are to be used
};

// The seven uniform categories of a position; the last holds the weapons.
inline constexpr int32_t SQUAD_UNIFORM_CATEGORIES = 7;
inline constexpr int32_t SQUAD_UNIFORM_WEAPON = 6;
// Bit of `squad_positionst::flags`: the uniform replaces everyday clothing
// (clear: it is worn over it).
inline constexpr uint32_t SQUAD_POSITION_REPLACES_CLOTHING = 1u << 0;
// Bits of an ammunition spec's flags in a squad.
inline constexpr int32_t SQUAD_AMMO_COMBAT = 1 << 0;
inline constexpr int32_t SQUAD_AMMO_TRAINING = 1 << 1;

// One slot of the squad that a soldier fills.
struct squad_positionst {
  int32_t occupant = -1;  // historical figure, -1 vacant
  std::vector<squad_orderst *> orders;  // owned; the first overrides every other order
  int32_t patrol_route_id = -1;
  int32_t patrol_point_id = -1;
  // The activities (training, drills) the soldier takes part in: activity
  // and event ids, -1 none.
  int32_t activity_ids[3] = {-1, -1, -1};
  int32_t event_ids[3] = {-1, -1, -1};
  // The uniform (owned specs per category), the items assigned to the
  // soldier (ascending) and the quiver assigned to it (-1 none). Plain data
  // until the military screens fill and save them.
  std::vector<squad_uniform_specst *> uniform[SQUAD_UNIFORM_CATEGORIES];
  std::vector<int32_t> assigned_items;
  uint32_t flags = 0;
  int32_t quiver = -1;

  squad_positionst() = default;
  ~squad_positionst();
  squad_positionst(const squad_positionst &) = delete;
  squad_positionst &operator=(const squad_positionst &) = delete;
};

// One order line of a month's routine; a line without an order counts as none.
struct squad_schedule_orderst {
  squad_orderst *order = nullptr;  // owned
  int32_t min_count = 0;
  std::vector<bool> positions;  // one bit per squad position

  squad_schedule_orderst() = default;
  ~squad_schedule_orderst();
  squad_schedule_orderst(const squad_schedule_orderst &) = delete;
  squad_schedule_orderst &operator=(const squad_schedule_orderst &) = delete;
};

// One month of one routine.
struct squad_schedule_entryst {
  std::string name;
  int16_t sleep_mode = 0;
  int16_t uniform_mode = 0;
  std::vector<squad_schedule_orderst *> orders;  // owned
  // One cell per squad position: the order line it follows, -1 none.
  std::vector<int32_t *> assignments;  // owned

  squad_schedule_entryst() = default;
  ~squad_schedule_entryst();
  squad_schedule_entryst(const squad_schedule_entryst &) = delete;
  squad_schedule_entryst &operator=(const squad_schedule_entryst &) = delete;
};

// The twelve months of one routine, allocated together.
using squad_schedule_blockst = std::array<squad_schedule_entryst, 12>;

// A zone the squad may use, with the squad's use bits (bit 0 sleep, bit 1
// train, bit 2 individual equipment, bit 3 squad equipment).
inline constexpr int32_t SQUAD_ROOM_TRAINING = 1 << 1;
struct squad_roomst {
  int32_t building_id = -1;
  int32_t flags = 0;
};

struct squadst {
  int32_t id = -1;
  namest name;
  std::string alias;  // the name the player typed; shown instead of name when not empty
  std::vector<squad_positionst *> positions;  // owned; units keep the index
  std::vector<squad_orderst *> orders;  // owned; the first is the one followed
  // One block per routine of the keepstead's routine list.
  std::vector<squad_schedule_blockst *> schedules;  // owned
  int32_t cur_routine = 0;
  // Training weapons of the squad not in use and in use (ascending ids); the
  // ammunition set aside for it (owned specs) and the claims on those
  // rounds: ascending item ids with the claiming unit at the same index.
  // Plain data until the military screens fill and save them.
  std::vector<int32_t> training_weapons_free;
  std::vector<int32_t> training_weapons_in_use;
  std::vector<ammunition_specst *> ammunition;
  std::vector<int32_t> ammunition_claim_items;
  std::vector<int32_t> ammunition_claim_units;
  // The mission the squad is sent on, -1 none; plain data like the above.
  int32_t army_controller_id = -1;
  // What each member carries: food 0 none, 1 to 3 rations; water 0 none, 1
  // water, 2 drink; a squad from an older save carries the defaults.
  int16_t carry_food = 2;
  int16_t carry_water = 2;
  // The entity the squad serves, the position that leads it and the seat of
  // that position (-1 none), and its eleven order switches (bits 0-10).
  int32_t entity_id = -1;
  int32_t leader_position = -1, leader_assignment = -1;
  uint32_t order_flags = 0;

  squadst() = default;
  ~squadst();
  squadst(const squadst &) = delete;
  squadst &operator=(const squadst &) = delete;

  // Every order the squad holds, through its schedules, its positions and
  // its own list, in that order.
  template <class F>
  void for_each_order(F &&visit)
  {
    for (squad_schedule_blockst *block : schedules)
      for (squad_schedule_entryst &month : *block)
        for (squad_schedule_orderst *line : month.orders)
          if (line && line->order) visit(*line->order);
    for (squad_positionst *position : positions)
      for (squad_orderst *order : position->orders)
        if (order) visit(*order);
    for (squad_orderst *order : orders)
      if (order) visit(*order);
  }
};

// The squad's rooms: the zones of the world's zone list that grant it a
// use, in that list's order. The zones keep the grants (and their save).
void list_squad_rooms(int32_t squad_id, std::vector<squad_roomst> &out);
// Whether the month (0-11) of the squad's current routine holds an order.
bool squad_has_orders_this_month(const squadst &squad, int32_t month);
