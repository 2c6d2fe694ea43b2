#pragma once
// squad_orderst: what a squad, one of its positions or a month of its routine
// tells soldiers to do. So far the shared fields and the kinds that hold a
// place on the local map (stations, and the missions abroad with the tile
// they leave the map by), which move with the map when its origin moves; the
// other kinds, the texts and the behaviours come with the military screens.

#include <cstdint>

struct unitst;

// The kind numbers, as saves store them.
enum squad_order_type : int32_t {
  SQUAD_ORDER_NONE = -1,
  SQUAD_ORDER_MOVE = 0,
  SQUAD_ORDER_PATROL_ROUTE = 3,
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
};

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
};

// Walk a route of the keepstead's patrol route list, from its last point
// back to its first.
struct squad_order_patrol_routest : squad_orderst {
  int32_t route_id = -1;

  int32_t get_type() const override { return SQUAD_ORDER_PATROL_ROUTE; }
};

// The three missions abroad share their layout: a target and the tile by
// which the soldiers leave the map.
struct squad_order_retrieve_artifactst : squad_orderst {
  int32_t artifact_id = -1;
  squad_order_tilest exit;

  int32_t get_type() const override { return SQUAD_ORDER_RETRIEVE_ARTIFACT; }
  void shift_position(int16_t dx, int16_t dy, int16_t dz) override { exit.shift(dx, dy, dz); }
};

struct squad_order_raid_sitest : squad_orderst {
  int32_t site_id = -1;
  squad_order_tilest exit;

  int32_t get_type() const override { return SQUAD_ORDER_RAID_SITE; }
  void shift_position(int16_t dx, int16_t dy, int16_t dz) override { exit.shift(dx, dy, dz); }
};

struct squad_order_rescue_hfst : squad_orderst {
  int32_t hfid = -1;
  squad_order_tilest exit;

  int32_t get_type() const override { return SQUAD_ORDER_RESCUE_HF; }
  void shift_position(int16_t dx, int16_t dy, int16_t dz) override { exit.shift(dx, dy, dz); }
};
