#pragma once
// The small positioned records of the loaded local map that the world keeps
// in its object lists (engravings, vermin, campfires, fires, webs, waves,
// generator markers ...), and the operations on all the lists together: they
// move when the loaded area is re-centred, lose what falls off the map and are
// freed when the world is cleared. Also the record deleters and the saved
// records of the lists whose writers live here.
//
// Removal from a list is by identity: the list is searched for the record's
// pointer from the back.

#include <cstdint>
#include <vector>

#include "history/site_population.h"
#include "world/map_pos.h"
#include "world/population_key.h"

class compressed_filest;
struct itemst;
struct unitst;
struct worldst;

// The saved records below write their fields in the order they are declared
// unless said otherwise; a vector is an int32 count and its elements.
struct glowing_barrierst {
  uint8_t flags = 0;   // 1 once the barrier has opened
  int32_t count = 0;   // its age in keepstead ticks
  std::vector<int32_t> ids;  // the buildings that hold it
  map_posst pos;

  void destroy(worldst &world);
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

struct underworld_breachst {
  uint8_t flags = 0;  // triggered
  int32_t value = 0;  // age
  std::vector<int16_t> x, y, z;
  map_posst trigger;  // the exposed tile, one level up

  void destroy(worldst &world);
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

struct treasure_pocketst {
  int32_t value_a = 0;        // the figure tied to the treasure
  int16_t value_b[3] = {};    // item type, subtype and material type
  int32_t value_c = 0;        // material index
  uint8_t flag = 0;           // triggered
  std::vector<int16_t> x, y, z;
  map_posst pos;              // the exposed tile

  void destroy(worldst &world);
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

struct horror_pocketst {
  // Kind, race, caste, entity key, flow kind and the two flow values.
  int32_t values[7] = {};
  uint8_t flag = 0;  // triggered
  std::vector<int16_t> x, y, z;
  map_posst pos;     // the exposed tile

  void destroy(worldst &world);
  void write_file(compressed_filest &file) const;
  // Files before 2063 have no entity key: it becomes -1.
  bool read_file(compressed_filest &file, int32_t version);
};

// Records the embark tile builder leaves for other parts of the game, saved
// with the world: positions are local map tiles and move with the map.

// Where a portal's guardian post stands: the buildings of the post, ascending
// by id.
struct portal_landingst {
  uint8_t active = 0;
  int32_t value = 0;
  std::vector<int32_t> building_ids;
  map_posst pos;

  void destroy(worldst &world);
  bool write(compressed_filest &file) const;
  bool read(compressed_filest &file);
};

// The open shaft of a deep special tube and the floor under it.
struct feature_hollowst {
  uint8_t active = 0;
  int32_t value = 0;
  std::vector<int16_t> x, y, z;

  void destroy(worldst &world);
  bool write(compressed_filest &file) const;
  bool read(compressed_filest &file);
};

// Where a piece of arms or armour is to appear: item type and subtype -1
// when only the material is named.
struct item_placementst {
  int32_t value = -1;
  int16_t item_type = -1;
  int16_t item_subtype = -1;
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  uint8_t flag = 0;
  std::vector<int16_t> x, y, z;

  void destroy(worldst &world);
  bool write(compressed_filest &file) const;
  bool read(compressed_filest &file);
};

// Where a creature is to appear: kind 0 names the creature, caste and figure,
// kind 1 only a code and two spare words. The fields a kind leaves unset stay
// -1, so a saved record never carries stale values.
struct creature_placementst {
  int32_t kind = -1;
  int32_t race = -1;
  int32_t caste = -1;
  int32_t figure = -1;
  int32_t code = -1;
  int32_t spare_a = -1;
  int32_t spare_b = -1;
  uint8_t flag = 0;
  std::vector<int16_t> x, y, z;

  void destroy(worldst &world);
  bool write(compressed_filest &file) const;
  bool read(compressed_filest &file);
};

// Each makes an empty record and appends it to its world list.
creature_placementst *new_creature_placement(worldst &world);
item_placementst *new_item_placement(worldst &world);
portal_landingst *new_portal_landing(worldst &world);
feature_hollowst *new_feature_hollow(worldst &world);

// The four builder lists with the world: creature placements, item
// placements, portal landings and hollows, each a count and its records in
// order. Reading replaces the lists, making each record through its factory;
// false, with the stream's failure set, for a damaged list.
void write_builder_records(const worldst &world, compressed_filest &file);
bool read_builder_records(worldst &world, compressed_filest &file);

struct zone_boxst {
  int32_t x1 = 0, y1 = 0, z1 = 0;
  int32_t x2 = 0, y2 = 0, z2 = 0;
};

struct tomb_triggerst {
  int32_t value = 0;  // the interaction definition the disturbance runs, -1 none
  std::vector<int32_t> list_a, list_b;  // the bodies laid in it; the guarded items
  std::vector<zone_boxst *> boxes;  // owned
  map_posst pos;
  uint8_t triggered = 0;
  int32_t site_id = -1;
  int32_t structure_id = -1;

  void destroy(worldst &world);
  // Triggered, bodies, curse, guarded items, site, structure, the boxes
  // (a count, then six int32 each) and the position.
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

struct engravingst {
  int32_t artist = -1;             // the engraver's historical figure id
  int32_t masterpiece_event = -1;  // the history event of its making, -1 none
  int16_t x = -30000, y = -30000, z = -30000;
  uint8_t glyph = 0;
  int32_t art_chunk_id = -1;
  int16_t art_index = -1;
  int16_t quality = 0;  // 5 is a masterwork
  int32_t entity_id = -1;
  int32_t site_id = -1;
  int32_t skill = 0;  // the engraver's when it was made
  int32_t flags = 0;  // bit 0 a floor; the side it was carved from; bit 5 obscured

  // Engraver, skill, position, flags, glyph, image, quality, then the
  // masterpiece event and the two further values (entity and site).
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);

  // Finds the image an earlier visit made for this tile, or makes one, and
  // picks the character that shows it in text display (world/engravings.cpp).
  void make_art_image();
};

// POPULATION_UNLIMITED (history/site_population.h) means no limit; every
// other count stays at or below this.
inline constexpr int32_t POPULATION_MAX = 10000000;

struct local_populationst {
  uint8_t kind = 0;
  int16_t race = -1;
  int32_t count = 0;  // POPULATION_UNLIMITED for no limit
  // Bit 2: already out of the world's list; bit 3: drawn from a world
  // population that gets back what is left when the place leaves the map.
  uint32_t flags = 0;
  population_keyst key;
  // Whose creatures these are; both -1 for wild ones.
  int32_t owner_entity_id = -1;
  int32_t owner_population_id = -1;
};

// Vermin flags: bit 0 its item was let go, bit 1 a member of a colony.
inline constexpr uint32_t VERMIN_FLAG_ITEM_RELEASED = 0x1;
inline constexpr uint32_t VERMIN_FLAG_COLONY = 0x2;

struct verminst {
  int16_t race = -1;
  int16_t caste = -1;
  int16_t x = -30000, y = -30000, z = -30000;
  int16_t countdown = 0;  // ticks to the next action
  uint32_t flags = 0;
  int32_t count = 1;
  population_keyst population;
  // The item that stands for the vermin while it is handled as an object
  // (caught, carried); not owned.
  itemst *item = nullptr;
  uint8_t active = 1;
  int16_t origin = -1;  // how the population came to the map

  // Race, caste, position, active, countdown, flags, count, the item (a
  // presence byte and its id), the population key and the origin. An item id
  // that names no item reads as none.
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);

  // The questions about its creature and caste (world/vermin.cpp); an invalid
  // race or caste has no flags.
  // Ticks between moves, at least 1: from the first chosen gait of fly, swim,
  // walk, crawl, climb (speed / 100 + 1), 30 without one.
  int32_t get_move_period() const;
  // Whether a vermin killed in place leaves remains.
  bool leaves_remains() const;
  bool is_webber() const;
  bool is_not_web_immune() const;
  // Appends the food the vermin can reach from the item: the item itself
  // when vermin eat it (unless building-bound), else, for a food store or a
  // bag with contents that it gnaws its way into this time, the food inside.
  void collect_food_items(std::vector<itemst *> &out, itemst &item) const;
  // Tells of the bite when the player would hear of it (the adventure, or a
  // bitten member of the player's civilisation) and leaves the caste's bite
  // material on the unit either way.
  void announce_bite(unitst &unit) const;
  // Lets go of the vermin's item: it leaves the map (flag bit 0 records it).
  void release_item();
  // Eats one from a food item reachable from the item, chosen at random; a
  // stack eaten to nothing leaves the container for the vermin's tile.
  void pick_food_item(itemst &item);
};

struct watched_water_tilest {
  int16_t x = -30000, y = -30000, z = -30000;
};

struct campfirest {
  int16_t x = -30000, y = -30000, z = -30000;
  int32_t timer = 0;
};

struct hidden_webst {
  std::vector<int16_t> x, y;
  int16_t z = -30000;
  int16_t race = 0, caste = 0;
  // The bounds of the tiles, widened as tiles are added.
  int16_t min_x = 768, min_y = 768, max_x = -1, max_y = -1;
  std::vector<int32_t> spinner_ids;

  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

struct firest {
  int16_t x = -30000, y = -30000, z = -30000;
  int16_t timer = 0;
  uint16_t temperatures[4] = {};
};

struct wave_sourcest {
  uint8_t countdown = 0;
  int16_t x = -30000, y = -30000, z = -30000;
  std::vector<int16_t> from_x, from_y, to_x, to_y;

  bool write(compressed_filest &file) const;
  bool read(compressed_filest &file);
};

struct wavest {
  int16_t target_x = -30000, target_y = -30000;
  int16_t x = -30000, y = -30000;  // where it is now
  int16_t z = -30000;
  uint8_t active = 0;
  uint8_t step_countdown = 0;
  uint8_t life = 0;
};

struct marked_areast {
  int16_t x1 = -30000, y1 = -30000, x2 = -30000, y2 = -30000, z = -30000;

  bool write(compressed_filest &file) const;
};

struct column_span_recordst {
  int16_t values[5] = {};
  int32_t value_a = 0, value_b = 0;
  int16_t value_c = 0;
  int16_t x = -30000, y = -30000, z_low = -30000, z_high = -30000;

  bool write(compressed_filest &file) const;
  bool read(compressed_filest &file);
};

// ---- Deleters (each takes the record out of its list and frees it) ----
void delete_engraving(worldst &world, engravingst *engraving);
void delete_engraving_at_index(worldst &world, int32_t index);
void delete_campfire(worldst &world, campfirest *campfire);
void delete_campfire_at_index(worldst &world, int32_t index);
void delete_fire(worldst &world, firest *fire);
void delete_fire_at_index(worldst &world, int32_t index);
// Takes the vermin out of the vermin list (and the colony list for a colony).
void delete_map_object(worldst &world, verminst *vermin);
void delete_watched_water_tile_at_index(worldst &world, int32_t index);

// ---- The lists as a whole ----
void shift_map_event_lists(worldst &world, int16_t dx, int16_t dy, int16_t dz);
void cull_map_event_lists(worldst &world);
void destroy_map_event_lists(worldst &world);

// Adds a water tile once to the tiles whose spatter the water washes; only
// while the tile holds water.
void register_water_tile(worldst &world, int16_t x, int16_t y, int16_t z);
// Deletes the vermin colonies at the tile.
void remove_vermin_colony_at(worldst &world, int16_t x, int16_t y, int16_t z);
