#pragma once
// squad_orderst: what a squad, one of its positions or a month of its routine
// tells soldiers to do. So far the shared fields, the kinds that hold a place
// on the local map (stations, patrols, and the missions abroad with the tile
// they leave the map by), which move with the map when its origin moves, and
// training; each says whether a soldier can follow it and offers the soldier
// what to do (squad_order_behaviour.cpp). The other kinds and the texts come
// with the military screens.

#include <cstdint>
#include <vector>

struct unitst;
struct unit_behaviour_choicest;

// The kind numbers, as saves store them.
enum squad_order_type : int32_t {
  SQUAD_ORDER_NONE = -1,
  SQUAD_ORDER_MOVE = 0,
  SQUAD_ORDER_KILL_LIST = 1,
  SQUAD_ORDER_DEFEND_BURROWS = 2,
  SQUAD_ORDER_PATROL_ROUTE = 3,
  SQUAD_ORDER_TRAIN = 4,
  SQUAD_ORDER_RETRIEVE_ARTIFACT = 9,
  SQUAD_ORDER_RAID_SITE = 10,
  SQUAD_ORDER_RESCUE_HF = 11,
};

struct squad_orderst {
  int32_t giver_hfid = -1;
  int32_t speech_ref_id = -1;
  int32_t year = -1;
  int32_t year_tick = -1;
  int32_t army_controller_id = -1;
  int32_t extra = 0;

  virtual ~squad_orderst() = default;
  virtual int32_t get_type() const { return SQUAD_ORDER_NONE; }
  // Moves the local-map place the order holds by the offsets; a place of
  // -30000 (none) stays none.
  virtual void shift_position(int16_t dx, int16_t dy, int16_t dz)
  {
    (void)dx;
    (void)dy;
    (void)dz;
  }
  // Whether a soldier passes over the order when choosing the one it
  // follows; no kind asks that of anyone.
  virtual bool skips_unit(const unitst &unit) const
  {
    (void)unit;
    return false;
  }
  // Time under the order counts as duty: every kind but training.
  virtual bool is_active_service() const { return true; }
  virtual bool is_not_training() const { return true; }
  // Offers the soldier the order's behaviour at priority 75, only while the
  // choice is below it; the base kind offers nothing.
  virtual void propose_behaviour(unit_behaviour_choicest &choice, unitst *unit) const
  {
    (void)choice;
    (void)unit;
  }
  // 0 when the soldier can follow the order, else the reason it cannot
  // (SQUAD_REASON_...); 6 for no soldier, 4 always for the base kind.
  virtual int32_t get_reason_code(const unitst *unit) const;
  // Whether the soldier goes without fetching its equipment first: only a
  // training event may say so.
  virtual bool skips_equipment_pickup(const unitst &unit) const
  {
    (void)unit;
    return false;
  }
  virtual bool is_complete() const { return false; }
};

// Why a soldier is not doing its order; the words the unit's activity label
// appends.
enum squad_order_reason : int32_t {
  SQUAD_REASON_NONE = 0,
  SQUAD_REASON_NO_ACTIVITY = 4,
  SQUAD_REASON_NO_UNIT = 6,
  SQUAD_REASON_UNREACHABLE = 9,
  SQUAD_REASON_INVALID_LOCATION = 10,
  SQUAD_REASON_NO_REACHABLE_TARGET = 11,
  SQUAD_REASON_NO_BURROW = 12,
  SQUAD_REASON_NOT_IN_SQUAD = 13,
  SQUAD_REASON_NO_PATROL_ROUTE = 14,
  SQUAD_REASON_NO_REACHABLE_POINT = 15,
  SQUAD_REASON_CANNOT_LEAVE_SITE = 20,
};
// " (not following order)" ... " (cannot follow order)" for a reason code.
const char *squad_order_reason_text(int32_t reason);

// A local-map tile an order keeps, -30000 for none.
struct squad_order_tilest {
  int16_t x = -30000, y = -30000, z = -30000;

  void shift(int16_t dx, int16_t dy, int16_t dz);
};

// Station at a place (or at a point of the keepstead's point list).
struct squad_order_movest : squad_orderst {
  squad_order_tilest pos;
  int32_t point_id = -1;

  int32_t get_type() const override { return SQUAD_ORDER_MOVE; }
  void shift_position(int16_t dx, int16_t dy, int16_t dz) override { pos.shift(dx, dy, dz); }
  void propose_behaviour(unit_behaviour_choicest &choice, unitst *unit) const override;
  int32_t get_reason_code(const unitst *unit) const override;
};

// Kill the units listed: the soldiers under it fight each of them on sight
// (units/unit_hostility.cpp).
struct squad_order_kill_listst : squad_orderst {
  std::vector<int32_t> units;  // unit ids, in the order they were picked

  int32_t get_type() const override { return SQUAD_ORDER_KILL_LIST; }
  // Sends the soldier after the nearest listed target it can reach: a live
  // unit not of the player's civilisation.
  void propose_behaviour(unit_behaviour_choicest &choice, unitst *unit) const override;
  int32_t get_reason_code(const unitst *unit) const override;
  // Every listed unit is dead, gone or no longer exists.
  bool is_complete() const override;
};

// Defend the burrows listed: what the squads screen makes of the burrows
// marked in its defend-burrows panel.
struct squad_order_defend_burrowsst : squad_orderst {
  std::vector<int32_t> burrows;  // burrow ids, in the keepstead's burrow order

  int32_t get_type() const override { return SQUAD_ORDER_DEFEND_BURROWS; }
  // Sends the soldier to the nearest intruder it can reach inside the
  // burrows, else keeps it walking among their tiles.
  void propose_behaviour(unit_behaviour_choicest &choice, unitst *unit) const override;
  int32_t get_reason_code(const unitst *unit) const override;
};

// Walk a route of the keepstead's patrol route list, from its last point
// back to its first.
struct squad_order_patrol_routest : squad_orderst {
  int32_t route_id = -1;

  int32_t get_type() const override { return SQUAD_ORDER_PATROL_ROUTE; }
  void propose_behaviour(unit_behaviour_choicest &choice, unitst *unit) const override;
  int32_t get_reason_code(const unitst *unit) const override;
};

// Train: the soldier takes part in its position's training; without a
// training event it cannot follow the order and drills alone instead.
struct squad_order_trainst : squad_orderst {
  int32_t get_type() const override { return SQUAD_ORDER_TRAIN; }
  bool is_active_service() const override { return false; }
  bool is_not_training() const override { return false; }
  int32_t get_reason_code(const unitst *unit) const override;
  // The soldier's turn in the training its position takes part in.
  void propose_behaviour(unit_behaviour_choicest &choice, unitst *unit) const override;
};

// The missions abroad: a soldier with a squad position walks to the exit
// tile and leaves the map by it.
struct squad_order_exit_missionst : squad_orderst {
  // Found again by the reason check when the kept one is not on the map's
  // edge.
  mutable squad_order_tilest exit;

  void shift_position(int16_t dx, int16_t dy, int16_t dz) override { exit.shift(dx, dy, dz); }
  void propose_behaviour(unit_behaviour_choicest &choice, unitst *unit) const override;
  int32_t get_reason_code(const unitst *unit) const override;
};

// The three missions abroad share their layout: a target and the tile by
// which the soldiers leave the map.
struct squad_order_retrieve_artifactst : squad_order_exit_missionst {
  int32_t artifact_id = -1;

  int32_t get_type() const override { return SQUAD_ORDER_RETRIEVE_ARTIFACT; }
};

struct squad_order_raid_sitest : squad_order_exit_missionst {
  int32_t site_id = -1;

  int32_t get_type() const override { return SQUAD_ORDER_RAID_SITE; }
};

struct squad_order_rescue_hfst : squad_order_exit_missionst {
  int32_t hfid = -1;

  int32_t get_type() const override { return SQUAD_ORDER_RESCUE_HF; }
};
