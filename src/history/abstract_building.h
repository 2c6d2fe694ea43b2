#pragma once
// abstract_buildingst: a structure of a world site as history knows it (a mead
// hall, a temple, a dungeon ...), with its id in the site, its kind and the
// name it may carry. The five kinds a keepstead uses as locations (tavern,
// temple, library, guildhall, hospital) also keep their contents: access,
// desired goods, tier and value, zones. And the lookups in a site's
// structure and property lists.

#include <cstdint>
#include <memory>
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

// Bits of a structure's flag word. Ruins and passed-over structures are no
// one's location any more; the access bits say who a location admits.
enum abstract_building_flag : uint32_t {
  ABSTRACT_BUILDING_FLAG_RUINS = 1u << 0,
  ABSTRACT_BUILDING_FLAG_PASSED_OVER = 1u << 1,
  ABSTRACT_BUILDING_FLAG_RUINS_B = 1u << 3,
  ABSTRACT_BUILDING_FLAG_ACCESS_ALL_VISITORS = 1u << 4,
  ABSTRACT_BUILDING_FLAG_ACCESS_RESIDENTS = 1u << 5,
  ABSTRACT_BUILDING_FLAG_ACCESS_MEMBERS_ONLY = 1u << 6,
};
inline constexpr uint32_t ABSTRACT_BUILDING_FLAGS_GONE =
    ABSTRACT_BUILDING_FLAG_RUINS | ABSTRACT_BUILDING_FLAG_PASSED_OVER | ABSTRACT_BUILDING_FLAG_RUINS_B;

// What a temple is dedicated to.
enum location_dedication_kind : int32_t {
  DEDICATION_NONE = -1,
  DEDICATION_DEITY_FIGURE = 0,
  DEDICATION_RELIGION = 1,
};

// The goods a location should keep, its level and worth, and the zones that
// make it up. The desired counts of thread, cloth, powder for casts and soap
// are stored as the shown count times their unit (desired_count_units).
struct location_contentsst {
  uint32_t need_flags = 0;
  int32_t profession = -1;  // a guildhall's; -1 none
  int32_t desired_goblets = 0;
  int32_t desired_instruments = 0;
  int32_t desired_paper = 0;  // writing material
  int32_t desired_splints = 0;
  int32_t desired_thread = 0;
  int32_t desired_cloth = 0;
  int32_t desired_crutches = 0;
  int32_t desired_powder = 0;  // for casts
  int32_t desired_buckets = 0;
  int32_t desired_soap = 0;
  int32_t copies_to_scribe = 2;
  // The tier: a temple's 0 shrine, 1 temple, 2 temple complex; a guildhall's
  // 0 meeting place, 1 guildhall, 2 grand guildhall.
  int32_t temple_level = 0;
  // The summed value of its zones, last counted by the keepstead.
  int32_t location_value = 0;
  std::vector<int32_t> zone_ids;  // ascending
  // Ticks until the next recount, and recounts since the last full one.
  int32_t recount_countdown = 100;
  int32_t recount_counter = 0;
};

// The largest count a player can set, in shown units.
inline constexpr int32_t LOCATION_DESIRED_COUNT_MAX = 999;
inline constexpr int32_t THREAD_COUNT_UNIT = 15000;
inline constexpr int32_t CLOTH_COUNT_UNIT = 10000;
inline constexpr int32_t POWDER_COUNT_UNIT = 150;
inline constexpr int32_t SOAP_COUNT_UNIT = 150;
// The unit of the desired-count field at `field` of the contents: 1 for every
// count but the four scaled ones.
int32_t desired_count_units(const location_contentsst &contents, const int32_t *field);

// A record of a site structure that a travelling figure carries until it
// settles in it: the structure (site, building id), the site position it was
// handed over at and the date.
struct building_recordst {
  int32_t site_id = -1;
  int32_t building_id = -1;
  int32_t pos_x = -1, pos_y = -1;
  int32_t year = -1, tick = -1;
};

struct abstract_buildingst {
  int32_t id = -1;  // unique within its site
  namest name;
  // abstract_building_flag bits.
  uint32_t flags = 0;
  // The religion a temple serves; -1 none (and for other kinds). A temple
  // kept by the keepstead also names its dedication (set_dedication).
  int32_t religion_id = -1;
  // Who keeps the structure and where: the owning entity, the site and the
  // site's world position (run time: set when a location is made).
  int32_t owner_entity_id = -1;
  int32_t site_id = -1;
  int16_t site_pos_x = -1, site_pos_y = -1;
  // What went on in the structure: recent dated records (owned), and the
  // running averages older ones were folded into (empty until the first fold,
  // then ABSTRACT_BUILDING_ACTIVITY_COUNTS values).
  std::vector<int14_recordst *> activity_records;
  std::vector<int32_t> activity_summary;
  // The items the structure keeps while its site is off the map, by id;
  // an exported world holds none (world_datast::drop_site_items_for_export).
  std::vector<int32_t> held_item_ids;
  // The records settling figures handed over to the structure (owned).
  std::vector<building_recordst *> building_records;

  explicit abstract_buildingst(int32_t type) : type_(type) {}
  virtual ~abstract_buildingst();
  abstract_buildingst(const abstract_buildingst &) = delete;
  abstract_buildingst &operator=(const abstract_buildingst &) = delete;
  int32_t get_type() const { return type_; }
  int32_t get_kind() const { return type_; }
  // The name record, or null for a structure that never carries one.
  virtual const namest *get_name() const { return &name; }
  // The contents of a location (tavern, temple, library, guildhall,
  // hospital); null for the other kinds.
  virtual location_contentsst *get_contents() { return nullptr; }
  const location_contentsst *get_contents() const { return const_cast<abstract_buildingst *>(this)->get_contents(); }
  // The contents as the tier record of a temple or guildhall; null for the
  // other kinds.
  const location_contentsst *get_tier_record() const;
  // A temple's dedication: DEDICATION_* and the figure or entity id; every
  // other kind answers none.
  virtual int32_t dedication_kind() const { return DEDICATION_NONE; }
  virtual int32_t dedication_id() const { return -1; }

private:
  int32_t type_;
};

struct abstract_building_dungeonst : abstract_buildingst {
  int16_t dungeon_type = DUNGEON_TYPE_DUNGEON;
  abstract_building_dungeonst() : abstract_buildingst(ABSTRACT_BUILDING_DUNGEON) {}
};

// The five kinds a keepstead can make a location of.
struct abstract_building_inn_tavernst : abstract_buildingst {
  location_contentsst contents;
  abstract_building_inn_tavernst() : abstract_buildingst(ABSTRACT_BUILDING_INN_TAVERN) {}
  location_contentsst *get_contents() override { return &contents; }
};

struct abstract_building_templest : abstract_buildingst {
  location_contentsst contents;
  abstract_building_templest() : abstract_buildingst(ABSTRACT_BUILDING_TEMPLE) {}
  location_contentsst *get_contents() override { return &contents; }
  int32_t dedication_kind() const override;
  int32_t dedication_id() const override;
  // Dedicates the temple: a religion also becomes the religion it serves.
  void set_dedication(int32_t kind, int32_t id);

private:
  // A deity figure's dedication; a religion's is the religion served.
  int32_t deity_figure_id_ = -1;
};

struct abstract_building_guildhallst : abstract_buildingst {
  location_contentsst contents;
  abstract_building_guildhallst() : abstract_buildingst(ABSTRACT_BUILDING_GUILDHALL) {}
  location_contentsst *get_contents() override { return &contents; }
};

struct abstract_building_hospitalst : abstract_buildingst {
  location_contentsst contents;
  abstract_building_hospitalst() : abstract_buildingst(ABSTRACT_BUILDING_HOSPITAL) {}
  location_contentsst *get_contents() override { return &contents; }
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
  location_contentsst contents;
  abstract_building_libraryst() : abstract_buildingst(ABSTRACT_BUILDING_LIBRARY) {}
  location_contentsst *get_contents() override { return &contents; }
};

// A new structure of the kind (the record of its own kind where it has one);
// null for a kind no structure has.
std::unique_ptr<abstract_buildingst> new_abstract_building(int32_t type);
std::unique_ptr<abstract_building_inn_tavernst> new_inn_tavern();
std::unique_ptr<abstract_building_templest> new_temple();
std::unique_ptr<abstract_building_libraryst> new_library();
std::unique_ptr<abstract_building_guildhallst> new_guildhall();
std::unique_ptr<abstract_building_hospitalst> new_hospital();

// Whether the kind is one a keepstead makes locations of.
bool is_location_kind(int32_t type);

// The site's structure with that id, or null.
const abstract_buildingst *find_site_building(const world_sitest &site, int32_t structure_id);
abstract_buildingst *find_site_building(world_sitest &site, int32_t structure_id);
// The id the site's next location takes: one past its highest structure id.
int32_t next_site_location_id(const world_sitest &site);
// Puts the location (taking ownership) into the site's id-ordered structure
// list; false, with nothing inserted and the location deleted, when the site
// already has a structure of that id.
bool insert_site_location(world_sitest &site, std::unique_ptr<abstract_buildingst> location);
// The site's property with that id, or null.
const site_propertyst *find_site_property(const world_sitest &site, int32_t property_id);
