#pragma once
// The activity zone: a painted area of one level that gives its tiles a
// purpose (bedroom, tomb, pen, pond ...). Its kind and per-kind settings, the
// units and items assigned to it, its owner, the figures that live in it, the
// squads that use it, the two-way link with every building in its area, and
// its save record.

#include <cstdint>
#include <string>
#include <vector>

#include "objects/building.h"
#include "objects/building_kinds.h"

struct itemst;
struct unitst;

// Zone kinds that carry rules of their own.
enum : int32_t {
  CIVZONE_TYPE_DINING_HALL = 80,
  CIVZONE_TYPE_POND = 86,
  CIVZONE_TYPE_MEETING_HALL = 87,
  CIVZONE_TYPE_PEN = 88,
  CIVZONE_TYPE_PLANT_GATHERING = 91,
  CIVZONE_TYPE_BEDROOM = 92,
  CIVZONE_TYPE_OFFICE = 93,
  CIVZONE_TYPE_ARCHERY_RANGE = 94,
  CIVZONE_TYPE_TOMB = 97,
};

// Fills the tomb with its dead owner, one job at a time; an owner missing,
// unknown or alive is written to the error log.
void preparetomb(building_civzonest &tomb);

// The growth time (0 to 403199) of a tile: the tick of the year shifted by
// a fixed amount per tile, so that neighbouring plants ripen apart.
int32_t growth_time_of_tile(int32_t x, int32_t y, int32_t z);
// Whether a growth window (start -1: the whole year; start after end: it
// wraps over the year's end) is open at the time.
bool growth_window_open(int32_t start, int32_t end, int32_t time);

// Bit of `zone_flags`: the zone is active.
inline constexpr int32_t CIVZONE_FLAG_ACTIVE = 0x8;
// The setting key of a pond's fill delay.
inline constexpr int32_t CIVZONE_SETTING_FILL_DELAY = 175;

// A squad allowed to use the zone: bit 0 sleep, 1 train, 2 individual
// equipment, 3 squad equipment.
struct civzone_squad_usest {
  int32_t squad_id = -1;
  int32_t flags = 0;
};

struct building_civzonest : buildingst {
  using buildingst::buildingst;
  ~building_civzonest() override;

  std::vector<int32_t> assigned_units;
  std::vector<int32_t> assigned_items;
  int32_t type = -1;  // the zone kind, 0 to 97
  int32_t zone_flags = 0;
  int32_t site_structure_id = -1;
  int32_t aux_value = -1;
  int32_t zone_num = 0;  // the number of the default name
  int32_t kind_data = 0;
  int32_t kind_data2 = 0;
  std::vector<int32_t> home_figures;
  std::vector<buildingst *> contained_buildings;  // not owned
  int32_t owner_id = -1;
  int32_t owner_index = -1;  // where the owner was last found; transient
  std::vector<civzone_squad_usest *> squad_uses;  // owned, by squad id
  int32_t saved_owner_id = -1;
  // The location the zone served when its site was stored, which its save
  // record names while the zone itself no longer does; not saved.
  int32_t stored_location_id = -1;

  int16_t get_type() const override { return BUILDING_TYPE_CIVZONE; }
  int16_t get_subtype() const override { return (int16_t)type; }
  void set_subtype(int16_t subtype) override { type = subtype; }
  // Stores the kind and the start values of its settings.
  void set_zone_type(int32_t kind);
  // Pit and pond zones (kind 86) post their fill and drop jobs; `kind_data`
  // holds the settings (bit 0 a pond, bit 1 re-check), `kind_data2` the fill
  // delay.
  void update_tick() override;
  void update_pit_pond();
  // A tomb (kind 97) with a dead or ghostly owner asks for its preparation
  // once the death is no open incident.
  void update_tomb();
  void set_setting(int32_t key, int32_t value) override;
  bool can_have_owner() const override;
  bool owner_exclusive() const override { return type == CIVZONE_TYPE_TOMB; }
  bool shared_with_spouse() const override { return type != CIVZONE_TYPE_TOMB; }
  bool is_owned() const override;
  void remove_owner(unitst *unit) override;
  bool occupies_tiles() const override { return false; }
  bool is_shown() const override { return false; }
  void get_name(std::string &out) const override;
  void unassign_unit(unitst *unit) override;
  void release_links(bool destroy_contents, bool announce_loss) override;
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;

  // Lists the unit (again, if already listed) and gives it a reference to
  // the zone.
  void assign_unit(unitst *unit);
  // Lists the item and gives it a reference; `recursive` also its contents.
  void assign_item(itemst *item, bool recursive);
  // Takes the newest listing of the item away with its reference;
  // `recursive` also walks its contents, listed or not.
  void unassign_item(itemst *item, bool recursive);
  // The room value for the unit (null: for anyone), at least 1: floor,
  // walls and engravings by their material, less for open gaps in the edge,
  // twice what the unit likes, plus the buildings inside.
  int32_t get_room_value(unitst *unit);
  // Whether a creature can stand on the tile and the area holds it.
  bool is_standable_inside(int16_t x, int16_t y, int16_t z) const;
  // A standable tile beside an open tile of the area with a level below: the
  // edge of a pit, or of a pond whose water below is not full.
  bool is_pit_edge_tile(int16_t x, int16_t y, int16_t z) const;
  bool is_pond_edge_tile(int16_t x, int16_t y, int16_t z) const;
  // Sends the unit to the nearest area tile it may stand on; false when none.
  bool go_to_area_tile(unitst &unit);
  // Offers the search every area tile its unit may stand on and that its
  // chain lets it reach, at priority 0.
  void offer_standable_tiles(nearest_spot_searchst &search) const;
  // The nearest reachable tile beside the open pit or pond tiles of the zone
  // becomes the unit's path goal (goal kinds 1 and 2); false when none.
  bool go_to_pit_edge(unitst &unit);
  bool go_to_pond_edge(unitst &unit);
  // From the worker's tile: a creature or an item goes down through an open
  // tile of the pit beside it (false when there is none), or is let loose in
  // the pen beside or at it; water poured from there raises the pond by one.
  bool drop_unit_into_pit(int16_t x, int16_t y, int16_t z, unitst &creature);
  bool drop_item_into_pit(int16_t x, int16_t y, int16_t z, itemst &item);
  bool release_unit_in_pen(int16_t x, int16_t y, int16_t z, unitst &creature);
  bool release_item_in_pen(int16_t x, int16_t y, int16_t z, itemst &item);
  bool pour_water_into_pond(int16_t x, int16_t y, int16_t z, bool grime, bool salt);
  // Forgets every building of the area, on both sides.
  void detach_contained_buildings();
};

// The mask byte of the building's area at the tile; 0 off its level, without
// a mask, or outside its rectangle.
uint8_t get_map_tile_byte(const buildingst &building, int16_t x, int16_t y, int16_t z);
// Links the zone with every building in play whose north-west corner its
// mask covers (kinds that join zones only).
void link_zone_to_buildings(building_civzonest &zone);
// Links the building with every zone whose mask covers its north-west corner.
void attach_building_to_zones(buildingst &building);
