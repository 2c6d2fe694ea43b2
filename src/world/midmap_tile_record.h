#pragma once
// midmap_tile_recordst: what the world remembers about one 48 x 48 embark
// tile while that area is not loaded, keyed by the tile's index over the
// whole world; and the lookup and insertion of these records in the world
// data's list sorted by key.

#include <cstdint>
#include <vector>

class compressed_filest;
struct buildingst;
struct creation_zone_pwg_alterationst;
struct itemst;
struct world_datast;

// A campfire left burning on the tile: absolute tile position and the burn
// time left when the record was stored, in 1/144 tick.
struct midmap_tile_campfirest {
  int32_t x = 0, y = 0, z = 0;
  int32_t burn_time = 0;
};

// An item left on the tile when it was given up: absolute tile position, the
// container or building it was in (-1 none) and flag bit 0 (record it with
// the zone of its site building). The item joins the world's lists again
// when the next build places it.
struct midmap_tile_stored_itemst {
  itemst *item = nullptr;
  int32_t x = 0, y = 0, z = 0;
  int32_t container_id = -1, building_id = -1;
  uint8_t flags = 0;
};

// A building left standing on the tile when it was given up, with the
// absolute tile position of its centre; it joins the world's lists again when
// the next build puts it back.
struct midmap_tile_stored_buildingst {
  buildingst *building = nullptr;
  int32_t x = 0, y = 0, z = 0;
  int32_t value = 0;  // kept with the entry as read; nothing sets it yet
};

struct midmap_tile_recordst {
  int32_t key = -1;  // ex + ey * (world width in squares * 16)
  // Notes of what happened on the tile after world creation (camps, deaths,
  // ruins), in creation order; owned.
  std::vector<creation_zone_pwg_alterationst *> alterations;
  int32_t next_alteration_id = 0;  // ids are unique within one record only
  // Ascending: the numbers of the tile's own items and the site building
  // numbers of its own buildings that have left it, so that the tile is not
  // furnished with them again.
  std::vector<int32_t> gone_item_numbers;
  std::vector<int32_t> building_ids;
  // The engravings made on the tile, parallel: their global position and the
  // art image they show, so that a later visit shows the same image.
  std::vector<int32_t> engraving_x, engraving_y, engraving_z;
  std::vector<int32_t> engraving_art_chunk_id;
  std::vector<int16_t> engraving_art_index;
  // The growths gathered on the tile, parallel: local x and y (0-47), absolute
  // z, growth number within the plant definition, amount and year.
  std::vector<int16_t> gathered_growth_x, gathered_growth_y, gathered_growth_z;
  std::vector<int32_t> gathered_growth_index, gathered_growth_amount, gathered_growth_year;
  // Further lists of the saved record that nothing fills yet; kept as read so
  // that a record passes through a load and a save unchanged.
  std::vector<int16_t> spare_short_lists[3];
  std::vector<int32_t> spare_int_list;
  // The campfires burning when the tile was given up, replayed (burnt down
  // by the time since) by the next build, and the date of storing.
  std::vector<midmap_tile_campfirest> campfires;
  std::vector<midmap_tile_stored_itemst> stored_items;
  std::vector<midmap_tile_stored_buildingst> stored_buildings;
  int32_t year = -1, season_count = 0;  // year -1: never stored

  midmap_tile_recordst() = default;
  midmap_tile_recordst(const midmap_tile_recordst &) = delete;
  midmap_tile_recordst &operator=(const midmap_tile_recordst &) = delete;
  ~midmap_tile_recordst();

  // The alteration with this id, or null.
  creation_zone_pwg_alterationst *find_alteration(int32_t id) const;
  // Deletes the alteration with this id and takes it off the list; false when
  // there is none.
  bool delete_alteration(int32_t id);

  // Every field, items and buildings as their ids (-1 for an entry without
  // one), alterations as their kind and their own fields.
  void write_file(compressed_filest &file) const;
  // Replaces the record's contents with the stored ones. Items and buildings
  // are found by id in the world's lists, which must hold them all; an id
  // they lack leaves its entry without one. The next alteration id is set
  // past the highest alteration read, so new alterations never share an id
  // with a stored one. False, with the stream failed and one error-log line,
  // for a damaged count, an unknown alteration kind or a short file.
  bool read_file(compressed_filest &file, int32_t version);
  // Deletes the alterations and empties every list.
  void clear();
};

// The key of the embark tile at (ex, ey), counted in embark tiles over the
// whole world.
int32_t midmap_tile_key(const world_datast &data, int32_t ex, int32_t ey);

// The record with this key, or null.
midmap_tile_recordst *find_midmap_tile_record(const world_datast &data, int32_t key);
// Makes the record with this key and inserts it at its sorted place. When the
// key is already listed, the listed record is returned and nothing is made.
midmap_tile_recordst *add_midmap_tile_record(world_datast &data, int32_t key);

// The world data's records: a count, then each record. Reading replaces the
// list; records come back sorted by key whatever order the file holds.
void write_midmap_tile_records(const world_datast &data, compressed_filest &file);
bool read_midmap_tile_records(world_datast &data, compressed_filest &file, int32_t version);
