#pragma once
// Site files: when a world site leaves the loaded area, everything standing
// on its rectangle (items, buildings, machines, the local-map records,
// constructions, plants, the map blocks and the keepstead's settings) goes
// into save/current/site-<id>.dat with site-relative coordinates, and comes
// back from it when the site enters the loaded area again, at whatever map
// origin the local map then has. A site without a readable file is built
// fresh by the caller.
//
// File layout: the version and the compressed flag (never compressed), then
// through the stream a format mark, the site id, the site's name, the object
// index (heads of items, buildings and machines, then the eleven counts of
// the local-map lists), the site's map columns and blocks, the bodies, the
// local-map records and the keepstead settings block.

#include <cstdint>
#include <string>
#include <vector>

class compressed_filest;
struct buildingst;
struct column_span_recordst;
struct constructionst;
struct engravingst;
struct glowing_barrierst;
struct horror_pocketst;
struct itemst;
struct machinest;
struct marked_areast;
struct plantst;
struct tomb_triggerst;
struct treasure_pocketst;
struct underworld_breachst;
struct wave_sourcest;
struct world_sitest;
struct worldst;

// The objects of the site being exported or loaded, each list refilled by
// the next export or load. The world's global lists own the objects.
struct site_file_listsst {
  std::vector<itemst *> items;
  std::vector<int32_t> item_values;  // one per item read, -1
  std::vector<buildingst *> buildings;
  std::vector<machinest *> machines;
  std::vector<glowing_barrierst *> glowing_barriers;
  std::vector<underworld_breachst *> underworld_breaches;
  std::vector<treasure_pocketst *> treasure_pockets;
  std::vector<horror_pocketst *> horror_pockets;
  std::vector<tomb_triggerst *> tomb_triggers;
  std::vector<engravingst *> engravings;
  std::vector<constructionst *> constructions;
  // The plants are `worldst::plants_site_file`.
  std::vector<column_span_recordst *> placement_records;
  std::vector<wave_sourcest *> ocean_wave_sources;
  std::vector<marked_areast *> liquid_search_boxes;
};
site_file_listsst &site_file_lists();

// Files older than this keep no treasure or horror pockets.
inline constexpr int32_t SITE_FILE_POCKETS_VERSION = 2062;
// Files up to this version get the door occupancy repair on loading.
inline constexpr int32_t SITE_FILE_DOOR_REPAIR_LAST_VERSION = 3528;

// "save/current/site-<id>.dat" and the same name in a world folder.
std::string site_file_name(int32_t site_id);

// The local tiles the site covers on the current map, every level.
struct site_local_areast {
  int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool contains(int32_t x, int32_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
site_local_areast site_local_area(const worldst &world, const world_sitest &site);

// Writes the site's file; nothing for a site marked as keeping no file. The
// objects written stay in the world's lists at their local positions.
void export_site(worldst &world, world_sitest &site);
// Reads the site's file (save/current first, then the world's own folder)
// and puts its contents into the world. False when no file opened or the
// read failed (with an error line naming the file); the caller then builds
// the site fresh.
bool load_site(worldst &world, world_sitest &site);

// The steps of both, offered for the tests.
void write_site_object_index(worldst &world, const world_sitest &site, compressed_filest &file);
bool read_site_object_index(worldst &world, compressed_filest &file, int32_t version);
void write_site_local_objects(const worldst &world, compressed_filest &file);
bool read_site_local_objects(worldst &world, compressed_filest &file, int32_t version);

// Files of the door repair's versions: every door and hatch writes its
// occupancy kind on its tile again (the solid one while it is shut by its
// mechanism), waking the liquids around unless the kind is 6.
void repair_door_occupancy(worldst &world);

// The bookkeeping of a departing site before it is written: its artifact
// list is refilled with the unheld artifacts lying on its area, which no
// other site and no figure's belongings list any more; in keepstead mode,
// unless the keepstead is retired, its peoples' holding and living ties to
// it become former ties.
void prepare_site_departure(worldst &world, world_sitest &site);

