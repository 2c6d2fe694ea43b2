#pragma once
// world_datast: the world's map data, owned by the world object through a
// pointer while a world is loaded: the map size, the pole layout, the grid of
// world squares with their climate and terrain values, the biome each
// square's values give, the biome regions, landmasses, peaks, rivers and
// geology biomes built on it, the random material of the region details, the
// region details made so far, the sites and the persistent embark-tile
// records. Also the generator's operations on the grid: the fractal fill,
// the regions and the square index, the river traces and the lakes.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/flagarray.h"
#include "history/entity_presence_grid.h"
#include "history/name.h"
#include "worldgen/breed.h"

struct chunk_index_entryst;
struct feature_initst;
class compressed_filest;
struct landmassst;
struct midmap_tile_recordst;
struct mountain_peakst;
struct world_riverst;
struct world_constructionsst;
struct river_network_buildst;
struct region_detailsst;
struct resource_allotment_datast;
struct world_stock_recordst;
struct world_chunk_gridst;
struct world_geo_biomest;
struct world_regionst;
struct world_sitest;
struct world_underground_regionst;

// Indexes of world_squarest::values, as the generation parameters number
// their fields; 0 to 100 for rainfall, drainage and salinity, elevation 150
// and above mountain and below 100 water, temperature below -4 frozen.
enum world_square_value : int32_t {
  WORLD_SQUARE_ELEVATION = 0,
  WORLD_SQUARE_RAINFALL = 1,
  WORLD_SQUARE_VEGETATION = 2,
  WORLD_SQUARE_TEMPERATURE = 3,
  WORLD_SQUARE_EVILNESS = 4,
  WORLD_SQUARE_DRAINAGE = 5,
  WORLD_SQUARE_VOLCANISM = 6,
  WORLD_SQUARE_SAVAGERY = 7,
  WORLD_SQUARE_AIR_MASS = 8,  // 3 neutral, higher warmer
  WORLD_SQUARE_WIND_PROGRESS_X = 9,
  WORLD_SQUARE_WIND_PROGRESS_Y = 10,
  WORLD_SQUARE_SKY = 11,
  WORLD_SQUARE_WEATHER_SOURCES = 12,
  WORLD_SQUARE_SNOW_COVER = 13,
  WORLD_SQUARE_SALINITY = 14,
  WORLD_SQUARE_VALUE_COUNT = 24,
};

// Bits of world_squarest::flags.
enum world_square_flag : int32_t {
  WORLD_SQUARE_HAS_RIVER = 0,
  WORLD_SQUARE_LAKE_SEED = 2,   // a lake is flooded from here after the rivers
  WORLD_SQUARE_HAS_SITE = 3,
  WORLD_SQUARE_TRACE_MARK = 4,  // scratch of one trace or lake fill
  WORLD_SQUARE_RIVER_NORTH = 5,  // the river goes on into (x, y - 1)
  WORLD_SQUARE_RIVER_SOUTH = 6,
  WORLD_SQUARE_RIVER_EAST = 7,
  WORLD_SQUARE_RIVER_WEST = 8,
  WORLD_SQUARE_DISCOVERED = 9,
  WORLD_SQUARE_IN_VIEW = 10,
  WORLD_SQUARE_IN_FAR_VIEW = 11,
  WORLD_SQUARE_ARMIES_SHOWN = 12,
  WORLD_SQUARE_IS_PEAK = 13,
  WORLD_SQUARE_IS_LAKE = 14,
  WORLD_SQUARE_RIVER_BRANCH = 15,
  WORLD_SQUARE_HAS_CONSTRUCTION = 16,
  WORLD_SQUARE_RIVER_START = 17,
};

// The travel test's mode bits.
enum world_passable_mode : int32_t {
  WORLD_PASS_SITES = 1,
  WORLD_PASS_MOUNTAINS = 2,
  WORLD_PASS_WATER = 4,
};

// The two river-tracer modes: erosion only wears the land down.
enum class river_trace_mode { erosion, river };

// The random material of the region details, so that neighbouring squares
// agree at their shared edges and corners. An empty array is an absent one.
struct edge_seed_gridst {
  int32_t grid_width = 0, grid_height = 0;
  std::vector<int32_t> corner_seed_a, corner_seed_b;  // (W + 1) x (H + 1)
  std::vector<int32_t> square_seed;                   // W x H
  std::vector<uint8_t> corner_bits;                   // (W + 1) x (H + 1)

  // New arrays for a width x height map, drawn from the current generator:
  // per corner two raw values and the bits 2 and 3 each set one time in two,
  // then one raw value per square.
  void make(int32_t width, int32_t height);
  void clear();
  void write(compressed_filest &file) const;
  // False, with the stream's failure set, for a damaged grid.
  bool read(compressed_filest &file);
};

// A mark a screen puts on the world map: its character, colour value c
// (foreground c mod 8, bright c / 8), background and square.
struct world_map_markst {
  uint8_t character = 0;
  int16_t colour = 7, background = 0;
  std::string text;  // kept with the mark, never drawn
  int16_t x = -1, y = -1;
};

struct world_squarest {
  // The square's visit mark: the generation plus the steps from the start of
  // the last search (a region spread) that reached it; not saved.
  int32_t spread_mark = 0;
  // The square's site score (`site_score_value`): the embark finder's value
  // (-1 not yet searched, 10,000,000 or more a full match), which the claim
  // overlay of the text map reads, or, on the keepstead's world screen, the
  // id of the site claiming the square (plus 1,000,000,000 for a firm claim;
  // -1 none), which its political map reads; not saved.
  int32_t finder_value = -1;
  int32_t site_score_value() const { return finder_value; }
  flagarrayst flags;  // world_square_flag bits, 3 bytes
  int16_t values[WORLD_SQUARE_VALUE_COUNT] = {};
  int32_t region_index = 0;
  int32_t landmass_index = -1;  // -1 for water
  int16_t geo_biome_index = 0;
  // The weather over the square: front (bits 0-1), cumulus (2-3), cirrus
  // (4), stratus (5-6), fog (7-8) and the stratus drift (9-12).
  uint16_t sky = 0;
  // The sites whose square this is, sorted by id; not owned, not saved
  // (rebuilt when the sites are read).
  std::vector<world_sitest *> sites;

  world_squarest() { flags.resize(24); }

  // The save record: flags, the 24 values, the region, landmass and geology
  // indexes; neither the marks nor the sky (weather state) are stored.
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

// A positioned record of the weather code, kept by the world data under its
// own ids; what its values stand for comes with the weather.
struct world_weather_recordst {
  int32_t id = -1;
  int32_t refs[4] = {-1, -1, -1, -1};
  int32_t amount = 0;
  int64_t stamp = 0;
  int16_t x = -30000, y = -30000, z = -30000;
};

// get_start_sites with any civilisation.
inline constexpr int32_t START_SITES_ANY_CIV = -3;

// The world's flag bytes, copied into the world file's header.
inline constexpr int32_t WORLD_FLAG_BYTE_COUNT = 15;

struct world_datast {
  namest name;  // the world's own name
  uint8_t world_flags[WORLD_FLAG_BYTE_COUNT] = {};
  int32_t width = -1;  // in world squares; -1 before the first allocation
  int32_t height = 0;
  // -1 no poles; 0 the north edge is polar, 1 the south edge, 2 both with the
  // equator along the middle row.
  int16_t pole = -1;
  // 1 when the prevailing wind of every row is reversed.
  int16_t east_west_flip = 0;
  // Per latitude band (polar, middle, tropical) the air-mass class flowing in
  // at the map edge and the steps until it is drawn again.
  int16_t weather_band_strength[3] = {};
  int16_t weather_band_countdown[3] = {};
  edge_seed_gridst edge_seeds;
  // Drawn at the generation's reset: per square five small variant numbers
  // (bits 0, 3, 6, 9, 12), per corner one, per chunk one seed.
  std::vector<uint16_t> square_variants;  // [x * height + y]
  std::vector<uint8_t> corner_variants;   // (width + 1) x (height + 1)
  std::vector<int32_t> chunk_seeds;       // chunk columns x chunk rows
  std::vector<mountain_peakst *> mountain_peaks;  // owned
  std::vector<world_map_markst> map_marks;        // put by the screens that mark the map; not saved
  std::vector<world_riverst *> rivers;            // owned
  // The river network pass under way between the calls of its last step;
  // transient.
  std::unique_ptr<river_network_buildst> river_network;
  // The roads, tunnels, bridges and walls; made at the generation's reset.
  std::unique_ptr<world_constructionsst> constructions;
  // The visit generation of searches over the squares (each square's
  // spread_mark), the step the next request advances it by, and the request
  // to clear every mark first; not saved.
  int32_t square_mark_generation = 1;
  int32_t square_mark_step = 0;
  bool square_mark_reset_pending = true;
  // Raised before each region spread, so that older marks fall below it; not
  // saved.
  int32_t spread_base = 0;

  // squares[x][y], x from west to east and y from north to south.
  std::vector<std::vector<world_squarest>> squares;

  std::vector<world_regionst *> regions;           // owned; position = region index
  std::vector<landmassst *> landmasses;            // owned; position = landmass index
  std::vector<world_geo_biomest *> geo_biomes;     // owned; position = geology index
  std::vector<region_detailsst *> region_details;  // owned, squares refined so far
  // Lookup hint from the square (x, y) to its index in region_details: filled
  // lazily, emptied whenever a record is deleted; not saved.
  std::map<std::pair<int16_t, int16_t>, int32_t> region_details_map;
  // The loaded region's position, saved with the region details: square x and
  // y, mid-level x and y.
  int32_t loaded_region_x = 0, loaded_region_y = 0, loaded_region_mid_x = 0, loaded_region_mid_y = 0;
  // The adventurer's free box in local tiles (x min, y min, x max, y max):
  // while the adventurer stays inside, the loaded region keeps its place.
  int16_t adventure_free_box[4] = {};
  std::vector<world_sitest *> sites;               // owned, sorted by id
  std::vector<resource_allotment_datast *> resource_allotments;  // owned, sorted by id
  std::vector<world_stock_recordst *> stock_records;  // owned, sorted by id
  // The two grids over the chunks; null when absent.
  std::unique_ptr<world_chunk_gridst> chunk_grids[2];
  std::vector<world_underground_regionst *> underground_regions;  // owned; sorted by id, which is the position
  std::vector<world_sitest *> loaded_sites;        // the sites of the map window
  // One entry per 16 x 16-square chunk, [chunk x][chunk y]; empty until built.
  std::vector<std::vector<chunk_index_entryst *>> chunk_index;  // owned

  // Where each entity is present: the squares within reach of its sites and
  // the squares it holds. Made by the generator before history; a reset of
  // the map leaves them to be made again.
  entity_presence_grid site_range_grid;
  entity_presence_grid territory_grid;

  // One record per embark tile that has something to remember, sorted by key.
  std::vector<midmap_tile_recordst *> midmap_tile_records;  // owned

  // The moon: its place in the year's 40320 steps and the phase (0 to 27)
  // it showed when it last moved.
  int32_t moon_origin = 0;
  int32_t moon_phase = 0;

  // The areas of the murky pools made on embark tiles: x0, y0, x1, y1, z
  // (local tiles) per record, in the order made.
  struct pool_area_recordst {
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0, z = 0;
  };
  std::vector<pool_area_recordst> pool_areas;

  std::vector<world_weather_recordst *> weather_records;  // owned, in id order
  int32_t next_weather_record_id = 0;

  // The square the world map marks on its own (x * height + y), -1 none.
  int32_t marked_square = -1;

  // The sites a new game may reclaim or unretire, with their world squares;
  // parallel lists made by rebuild_reclaim_sites, not saved.
  std::vector<int32_t> reclaim_site_ids;
  std::vector<int16_t> reclaim_site_x, reclaim_site_y;

  world_datast();
  world_datast(const world_datast &) = delete;
  world_datast &operator=(const world_datast &) = delete;
  ~world_datast();

  // The world data section; the detail flag (set for the exported world
  // file) leaves out the region details and the loaded feature blocks. The
  // reader frees the contents first and must get the writer's flag; false,
  // with the stream's failure set, for a damaged section.
  void write_file(compressed_filest &file, bool detail_flag) const;
  bool read_file(compressed_filest &file, int32_t version, bool detail_flag);

  // Empties the map and makes new_width x new_height fresh squares.
  void allocate(int32_t new_width, int32_t new_height);
  // Frees every square and record, the embark-tile records included, and
  // leaves an empty map (width -1) that can be allocated again.
  void free_contents();

  bool in_map(int32_t x, int32_t y) const { return x >= 0 && x < width && y >= 0 && y < height; }
  int32_t chunk_columns() const { return (width + 15) >> 4; }
  int32_t chunk_rows() const { return (height + 15) >> 4; }
  world_squarest &square(int32_t x, int32_t y) { return squares[size_t(x)][size_t(y)]; }
  // Lists the site in its square's sites, by id; a site whose square lies
  // outside the world is listed nowhere.
  void list_site_in_square(world_sitest &site);
  // Before a world is exported: every item a site's structure holds leaves
  // the world (an item already out of the item lists is only destroyed),
  // and the structures' held-item lists are emptied.
  void drop_site_items_for_export();
  const world_squarest &square(int32_t x, int32_t y) const { return squares[size_t(x)][size_t(y)]; }
  int16_t &value(int32_t x, int32_t y, int32_t entry) { return squares[size_t(x)][size_t(y)].values[entry]; }
  int16_t value(int32_t x, int32_t y, int32_t entry) const { return squares[size_t(x)][size_t(y)].values[entry]; }
  bool flag(int32_t x, int32_t y, int32_t bit) const { return squares[size_t(x)][size_t(y)].flags.is_set(bit); }
  bool on_edge(int32_t x, int32_t y) const { return x == 0 || y == 0 || x == width - 1 || y == height - 1; }

  // Frees the peaks, rivers, landmasses, geology biomes, regions and
  // underground regions, each list from its last record.
  void free_generated_records();
  // The same but the peaks and rivers, which the erosion passes keep.
  void free_generated_records_but_peaks();

  // Fills the unset (-30000) entries 0, 1, 3, 4, 5, 6 and 7 of the squares of
  // the rectangle from its set corners by midpoint displacement; set entries
  // are never changed and cost no draw.
  void fill_fractal_rectangle(int32_t x1, int32_t x2, int32_t y1, int32_t y2, const int16_t *minimum,
                              const int16_t *maximum, const int16_t *variance);

  // Rebuilds the biome regions and landmasses from the squares and empties
  // the geology biomes and underground regions.
  void build_regions();
  // Rebuilds the per-chunk river and underground index; free_details first
  // frees the region details and the old index.
  void rebuild_square_index(bool free_details);
  void free_chunk_index();
  // The river through square (x, y) and the square's place on its path.
  world_riverst *find_river_of_square(int32_t x, int32_t y, int16_t &path_index) const;
  mountain_peakst *find_peak_at(int32_t x, int32_t y) const;
  // Refills the reclaim lists from the site list: every player keepstead,
  // ruined or retired, in site order.
  void rebuild_reclaim_sites();
  // The year's lowest and highest temperature of square (x, y) on the local
  // scale (10000 freezing); 60001 for both outside the map.
  void get_temperature_bounds(int32_t x, int32_t y, int32_t &low, int32_t &high) const;
  // Ordinary land (elevation 100 to 149, no lake), or a square with such a
  // side or corner neighbour that the travel test lets one step onto.
  bool square_opens_onto_land(int32_t x, int32_t y) const;
  // Spreads from (x, y) over the squares the travel test passes (the start
  // always), raising spread_base first so that older marks fall below it;
  // every square reached holds spread_base plus its steps (eight
  // neighbours, one step each). A step_limit below 0 spreads without limit.
  void set_region_information(int32_t x, int32_t y, int32_t step_limit);
  // A random square fit to stand on: one with a site, or of elevation 100 to
  // 149 and no lake. Up to 100,000 random tries, then the first such square
  // in scan order (x outer); x = y = -1 when the world has none.
  void pick_random_land_square(int32_t &x, int32_t &y) const;

  // One river path down the elevation from (x, y).
  void trace_river(int32_t x, int32_t y, river_trace_mode mode);
  // Floods, trims and finishes one lake from the seed square (x, y).
  void fill_lake(int32_t x, int32_t y);
  bool absorb_river_into_fill(int32_t x, int32_t y);
  bool can_trim_lake_square(int32_t x, int32_t y) const;
  bool convert_river_to_lake(int32_t x, int32_t y);
  // The rivers as records from the linked river squares: loop-erased walks
  // from the heads to the water, flows summed down, confluences settled,
  // unused river squares cleared, mouths trimmed, named and ordered so that
  // a river follows the one it flows into.
  void build_river_network();
  // The same in slices: the start, then walks until slice_ms milliseconds
  // have passed (0 no limit); true once the pass is complete.
  void begin_river_network();
  bool continue_river_network(int32_t slice_ms);
  // Ocean and lake regions fed by rivers or open to the sea keep or lose
  // their water.
  void settle_water_regions();
  // The offset (0 to 15) at which a river crosses the shared side of two
  // side neighbours, kept off the side where water lies.
  int16_t river_crossing_offset(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  // Pulls every lowland square into the band between the coast (100) and the
  // foot of the mountains (150) by its distances to both; nothing with
  // painted presets.
  void shape_mountain_slopes(bool painted_presets);
  // Every lake region one flat surface at its lowest shore, with
  // use_river_levels no higher than the rivers beside it.
  void level_lakes(bool use_river_levels);
  // The square is lowland or has a lowland side neighbour, lakes not counted.
  bool has_lowland_access(int32_t x, int32_t y) const;
  // The lowest elevation of the 3 x 3 block around (x, y) inside the map.
  int32_t min_elevation_around(int32_t x, int32_t y) const;
  // The east-west wind of row y by its latitude band (positive blows east),
  // reversed when the world's winds are flipped.
  int16_t get_prevailing_wind(int32_t y) const;
  // Fills every biome region with the wild creatures and plants of its
  // biomes: each species gets a random origin and reaches the regions near
  // it, each kind of a region is topped up from the nearest origins to seven
  // species, and a species that reached none goes to its nearest region.
  // Good and evil species are left to the regions that turn so.
  void generate_region_populations();
  // The starting weather: the upslope sides of low and high squares in the
  // weather sources, then the reset below.
  void init_weather_state();
  // Calm, clear neutral air on every square, snow where it is frozen, and
  // each latitude band's first air-mass class and countdown.
  void reset_weather_state();
  // Rivers grow branches uphill into wet land no lower than its
  // surroundings, above their heads or as new rivers; dry heads are cut.
  void grow_river_branches();
  // A branch may enter (x, y): inside the map, its 3 x 3 block no lower than
  // the threshold, no river yet, elevation 100 to 215, rainfall 10 or more.
  bool can_branch_into(int32_t x, int32_t y, int32_t threshold) const;
  // Moves (x, y) to an eligible side neighbour among the highest; false
  // when there is none.
  bool step_branch_uphill(int32_t &x, int32_t &y, int32_t threshold) const;
  // Sets on a and b the links that point at each other; they must be side
  // neighbours.
  void link_river_squares(int32_t ax, int32_t ay, int32_t bx, int32_t by);

  // The biome kind (0 to 41) that the values of square (x, y), inside the map,
  // give: lakes first, then mountain, ocean, frozen land, and by moisture,
  // drainage and warmth desert, grassland, savanna, shrubland, marsh, forest
  // or swamp.
  int32_t get_biome_type(int32_t x, int32_t y) const;
  // The same rules with the caller's moisture in place of the square's.
  int32_t get_biome_type_with_moisture(int32_t x, int32_t y, int32_t moisture) const;
  // Without the lake test and with mountains from elevation 300.
  int32_t get_biome_type_no_lake(int32_t x, int32_t y) const;
  // The kind a pool on the square would have, 30 to 35.
  int32_t get_pool_biome_type(int32_t x, int32_t y) const;
  // The region type of the square's biome; the grouping form counts lakes
  // as ocean.
  int32_t get_region_type(int32_t x, int32_t y) const;
  int32_t get_region_type_no_lake(int32_t x, int32_t y) const;
  int32_t get_region_type_for_grouping(int32_t x, int32_t y) const;
  // The travel test (world_passable_mode bits); false outside the map.
  bool is_world_square_passable(int32_t x, int32_t y, int32_t mode) const;
  // Any of the eight neighbours is lowland (100 to 149) and not lake.
  bool has_lowland_neighbour(int32_t x, int32_t y) const;
  // The moisture that decides the land biomes: the rainfall, or little or none
  // on frozen ground.
  int32_t get_effective_moisture(int32_t x, int32_t y) const;

  // The current temperature of square (x, y), inside the map, 0 at the
  // freezing point of water: the keepstead reading (offset: year steps ahead;
  // callers pass 0) and the one of every other mode. The stored temperature
  // is the summer peak; the season lowers it by up to the row's swing in
  // midwinter, and a world without poles keeps it all year. The hour of the
  // day and the air mass join the second reading with the weather.
  int32_t get_seasonal_temperature(int32_t x, int32_t y, int32_t offset) const;
  int32_t get_seasonal_temperature_fine(int32_t x, int32_t y) const;
  // What a creature on square (x, y) meets now: the seasonal temperature
  // moved by the air mass and, outside keepstead mode, cooled at night, the
  // more the drier the square.
  int32_t get_current_temperature(int32_t x, int32_t y) const;
  // The rainfall of square (x, y) lowered by its row's dry season; the
  // seasonal one is the full rainfall in spring and summer.
  int32_t get_adjusted_rainfall(int32_t x, int32_t y) const;
  int32_t get_seasonal_rainfall(int32_t x, int32_t y) const;

  // The sky of square (x, y), inside the map: overcast under cumulonimbus
  // or any stratus deck.
  bool is_overcast(int32_t x, int32_t y) const;
  // 0 dry, 1 rain, 2 snow (rain below freezing); 0 outside the map.
  int32_t get_precipitation_kind(int32_t x, int32_t y) const;
  // 0 no fog, 1 thin mist, 2 fog, 3 thick fog.
  int32_t get_fog_level(int32_t x, int32_t y) const;
  // How far one sees on square (x, y), 1 to 25: 25 in dry air, 20 in rain,
  // 10 in snow, less in mist and fog.
  int32_t get_weather_visibility(int32_t x, int32_t y) const;
  // Deletes every region details record, last first, and empties the list
  // and its look-up.
  void clear_region_details();
  // Advances the square visit generation (read it from square_mark_generation)
  // and records `span` as the next step; once the generation has reached its
  // limit it clears every square's mark instead and starts again at 1.
  void next_square_mark(int32_t span);
  // The hour at square column x, 0 to 2398 from midnight at the middle
  // column, every column east a tick later; the fixed hour in the arena.
  int32_t get_day_position(int32_t column) const;
  // The moon's phase now, 0 to 27 (0 and 27 full, 13 and 14 new); 13 in the
  // arena.
  int32_t get_moon_phase() const;
  // Moves the moon n season-timer steps on and stores its new phase.
  void advance_moon(uint32_t n);
  // The plant cover the maps show, 0 to 100: none on frozen or dry ground.
  int32_t get_tree_cover(int32_t x, int32_t y) const;
  // The year's extremes on the local scale (10000 freezing, 0 to 60000): the
  // winter low is milder the wetter the square; the simple form leaves the
  // rain out.
  void get_temperature_range(int32_t x, int32_t y, uint16_t &low, uint16_t &high) const;
  void get_temperature_range_simple(int32_t x, int32_t y, uint16_t &low, uint16_t &high) const;
  uint16_t get_min_temperature(int32_t x, int32_t y) const;
  // The light of the moon in its stored phase, 0 (new) to 6 (full).
  int32_t get_moonlight() const;
  // Where the moon stands at column's hour: 21 rising, 22-26 east, 0 and 27
  // overhead, 1-5 west, 6 setting, 7-20 below the horizon; 13 in the arena.
  int32_t get_moon_position(int32_t column) const;
  // The outdoor light of square (x, y) at the hour of column (callers pass
  // the same column and 0 for the unused value): daylight, the sky's share
  // and the moon's, never below 3.
  int32_t get_daylight_level(int32_t column, int32_t unused, int32_t x, int32_t y) const;

  // The feature description at that place of square (x, y)'s list, or null
  // (also outside the map, before the chunk index or the list is made).
  feature_initst *find_square_feature(int32_t x, int32_t y, int32_t index) const;
  // The description of the underground layer with that id, or null.
  feature_initst *find_layer_feature(int32_t id) const;

  // The site with this id, or null (also for -1 and an empty list).
  world_sitest *find_site(int32_t id) const;
  // The site square (x, y) shows on the world map: the first standing there
  // that is neither hidden (flag 0) nor gone (flag 7) and not a mere
  // location (type 6); null outside the map or when there is none.
  world_sitest *get_square_display_site(int32_t x, int32_t y) const;
  // The resource allotment record with this id, or null (also for -1).
  resource_allotment_datast *find_record(int32_t id) const;

  // A new weather record with the next id, nowhere yet, appended to the list.
  world_weather_recordst *add_weather_record();

  // Clears the two map-mark bits (WORLD_SQUARE_IN_VIEW, WORLD_SQUARE_IN_FAR_VIEW)
  // of every square and the marked square (world_start_sites.cpp).
  void clear_square_marks();
  // Fills `out` (emptied first) with the sites a character may start at: those
  // whose owner belongs to a living civilisation (the one with civ_id, any for
  // START_SITES_ANY_CIV) whose definition lets all its people be played; with
  // inhabited_first the sites where people live come first. When no site
  // qualifies, every site of the world.
  void get_start_sites(std::vector<world_sitest *> &out, int32_t civ_id, bool inhabited_first) const;
  // The first site in list order whose residents hold the nemesis record id,
  // or null.
  world_sitest *find_site_of_nemesis(int32_t nemesis_id) const;
  // The last region in list order whose forces hold the figure, or null.
  world_regionst *find_region_of_force(int32_t figure_id) const;

  // The breeds of the world, ascending id.
  std::vector<std::unique_ptr<breedst>> breeds;
  // The breed with the id, or null.
  breedst *find_breed(int32_t id) const;
};

// The region type of a biome kind (the grouping form counts lakes as ocean)
// and the drainage of its square.
int32_t region_type_of_biome(int32_t biome, int32_t drainage, bool for_grouping);

// 0 to 100; below 66 marks the seasonally dry belt near the tropics of a world
// more than 65 rows high with poles.
int32_t latitude_rain_factor(int32_t height, int32_t y, int16_t pole, int32_t rainfall);
