#pragma once
// abstract_buildingst: a structure of a world site as history knows it (a mead
// hall, a temple, a dungeon ...), with its id in the site, its kind and the
// name it may carry; and the lookups in a site's structure and property
// lists.

#include <cstdint>
#include <vector>

#include "history/name.h"

struct int14_recordst;
struct site_propertyst;
struct world_sitest;

enum abstract_building_type : int32_t {
  ABSTRACT_BUILDING_MEAD_HALL = 0,
  ABSTRACT_BUILDING_KEEP = 1,
  ABSTRACT_BUILDING_TEMPLE = 2,
  ABSTRACT_BUILDING_DARK_TOWER = 3,
  ABSTRACT_BUILDING_MARKET = 4,
  ABSTRACT_BUILDING_TOMB = 5,
  ABSTRACT_BUILDING_DUNGEON = 6,
  ABSTRACT_BUILDING_UNDERWORLD_SPIRE = 7,
  ABSTRACT_BUILDING_INN_TAVERN = 8,
  ABSTRACT_BUILDING_LIBRARY = 9,
  ABSTRACT_BUILDING_COUNTING_HOUSE = 10,
  ABSTRACT_BUILDING_GUILDHALL = 11,
  ABSTRACT_BUILDING_TOWER = 12,
  ABSTRACT_BUILDING_HOSPITAL = 13,
};

enum dungeon_type : int16_t {
  DUNGEON_TYPE_DUNGEON = 0,
  DUNGEON_TYPE_SEWERS = 1,
  DUNGEON_TYPE_CATACOMBS = 2,
};

// The eight activity counts of an abstract building's dated record (its
// last eight fields); the year and tick are its fifth and sixth.
inline constexpr int32_t ABSTRACT_BUILDING_ACTIVITY_COUNTS = 8;

struct abstract_buildingst {
  int32_t id = -1;  // unique within its site
  namest name;
  // Bits 0 and 3: the structure lies in ruins; bit 1: passed over.
  uint32_t flags = 0;
  // The religion a temple is dedicated to; -1 none (and for other kinds).
  int32_t religion_id = -1;
  // What went on in the structure: recent dated records (owned), and the
  // running averages older ones were folded into (empty until the first fold,
  // then ABSTRACT_BUILDING_ACTIVITY_COUNTS values).
  std::vector<int14_recordst *> activity_records;
  std::vector<int32_t> activity_summary;

  explicit abstract_buildingst(int32_t type) : type_(type) {}
  virtual ~abstract_buildingst();
  abstract_buildingst(const abstract_buildingst &) = delete;
  abstract_buildingst &operator=(const abstract_buildingst &) = delete;
  int32_t get_type() const { return type_; }
  // The name record, or null for a structure that never carries one.
  virtual const namest *get_name() const { return &name; }

private:
  int32_t type_;
};

struct abstract_building_dungeonst : abstract_buildingst {
  int16_t dungeon_type = DUNGEON_TYPE_DUNGEON;
  abstract_building_dungeonst() : abstract_buildingst(ABSTRACT_BUILDING_DUNGEON) {}
};

// A library's request for an artifact it wants copied; bit 0 of the flags
// marks a free slot.
struct library_artifact_requestst {
  int32_t flags = 0;
  int32_t state = 0;  // 0 open
  int32_t year = -1, tick = -1;
  int32_t ref_a = -1, ref_b = -1;
  int32_t figure_id = -1;  // who asked
  int32_t artifact_id = -1;
  int32_t site_id = -1, structure_id = -1;
  int32_t ref_c = -1;
};

struct abstract_building_libraryst : abstract_buildingst {
  // The artifacts the library holds copies of.
  std::vector<int32_t> copied_artifact_ids;
  // The last visit (a, b) and the last request (c, d), as year and tick; -1
  // none.
  int32_t lib_ref_a = -1, lib_ref_b = -1, lib_ref_c = -1, lib_ref_d = -1;
  std::vector<library_artifact_requestst> requests;  // saved from version 3553 on
  abstract_building_libraryst() : abstract_buildingst(ABSTRACT_BUILDING_LIBRARY) {}
};

// The site's structure with that id, or null.
const abstract_buildingst *find_site_building(const world_sitest &site, int32_t structure_id);
// The site's property with that id, or null.
const site_propertyst *find_site_property(const world_sitest &site, int32_t property_id);
