#pragma once
// worldst: the one world object (global `world`) that owns every collection of
// the running game. It is built once before main and emptied in place between
// games. It holds the local map's object lists, the record lists, the items and
// buildings of the map, the local map's block index and per-level data, the
// flood and path-search counters, the loaded definitions and the history; the
// other collections join it with their subsystems.
//
// The tile accessors declared here are defined with the map blocks
// (world/map_block.h), which every user of them includes.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/flagarray.h"
#include "core/version.h"
#include "defs/professions.h"

struct activity_entryst;
struct buildingst;
struct machinest;
struct art_image_storest;
struct building_handlerst;
struct current_savest;
struct job_handlerst;
struct language_tablesst;
struct machine_handlerst;
struct object_loadst;
struct path_statest;
struct loaded_feature_listst;
struct report_listsst;
struct unit_pair_cachest;
struct world_gen_param_setst;
struct world_gen_statest;
struct arena_listst;
struct world_historyst;
struct world_identityst;
struct world_listsst;
struct world_rawsst;
struct agreementst;
struct army_controllerst;
struct army_tracking_infost;
struct armyst;
struct vehiclest;
struct artifact_recordst;
struct campfirest;
struct topic_setst;
struct column_span_recordst;
struct constructionst;
struct dance_formst;
struct engravingst;
struct portal_landingst;
struct item_placementst;
struct feature_hollowst;
struct creature_placementst;
struct entity_populationst;
struct entity_rawst;
struct horror_pocketst;
struct firest;
struct flowst;
struct glowing_barrierst;
struct historical_entityst;
struct identityst;
struct incidentst;
struct cultural_identityst;
struct itemst;
struct local_populationst;
struct square_grass_listst;
struct map_block_columnst;
struct map_blockst;
struct marked_areast;
struct musical_formst;
struct occupationst;
struct nemesis_recordst;
struct plantst;
struct poetic_formst;
struct rhythmst;
struct scalest;
struct underworld_breachst;
struct unitst;

// One batch of the world's live active units; `count` of `units` are used.
inline constexpr int32_t UNIT_BATCH_SIZE = 200;
struct unit_batchst {
  unitst *units[UNIT_BATCH_SIZE] = {};
  int32_t count = 0;
};
struct sound_rawst;
struct squadst;
struct treasure_pocketst;
struct unitst;
struct verminst;
struct watched_water_tilest;
struct wave_sourcest;
struct wavest;
struct hidden_webst;
struct work_orderst;
struct world_datast;
struct written_contentst;
struct effect_recordst;
struct coin_batchst;
struct mandatest;
struct projst;
struct flow_guidest;
struct schedulest;
struct formationst;
struct interaction_instancest;
struct crimest;
struct belief_systemst;
struct image_setst;
struct divination_setst;
struct sight_statest;
struct attack_option_listst;
struct tomb_triggerst;
struct unit_chunkst;
struct world_named_valuest;
struct world_population_linkst;
struct block_square_event_spoorst;
struct feature_initst;

// Lookup tables filled once by the start-up preparation and only read after.
struct geometry_tablesst {
  // Main and secondary skill lists of each profession.
  std::vector<int16_t> profession_skills[PROFESSION_COUNT];
  std::vector<int16_t> profession_skills_secondary[PROFESSION_COUNT];
  // Rounded distance from the centre (26, 26) of a 53 x 53 square.
  int16_t distance[53][53] = {};
  // Forty headings around the circle as (cos, sin) times ten.
  int32_t direction[40][2] = {};
  // cos(k degrees) times 100, k from 0 to 180.
  double cosine[181] = {};
  // sqrt(i * i + j * j) for i and j from 0 to 10.
  double root[11][11] = {};
};


// The world's item lists, each sorted by id: every item that exists, the items
// of the local map, the items encased in a solid tile (ice) on the map, and the
// live small creatures held as items (vermin and pets); the kind lists and the
// other category lists join them with the items. Every item enters and leaves
// `all_items` itself; the other lists never delete an item.
inline constexpr int32_t WORLD_ITEM_LIST_COUNT = 136;
// Items put on the ground since the keepstead last looked at new ground items.
inline constexpr int32_t WORLD_ITEM_LIST_NEW_GROUND = 134;
struct world_item_listsst {
  std::vector<itemst *> all_items;      // list 0
  std::vector<itemst *> play_items;     // list 1
  std::vector<itemst *> encased_items;  // list 80
  std::vector<itemst *> critters;       // list 90
  // Items carrying item flag bit 23: one leaving the list cancels its jobs of
  // kind 90.
  std::vector<itemst *> job_watched_items;
  // The lists not yet named, by number; the places of the named ones stay
  // empty.
  std::vector<itemst *> numbered[WORLD_ITEM_LIST_COUNT];
  // Items already taken out of the world in a removal batch, freed together
  // when the batch ends so that none of them sees another freed while it is
  // being unlinked.
  std::unordered_set<itemst *> pending_deletion;
  // The items marked for removal (flag bit 17) since the last periodic
  // clean-up, in marking order, so the clean-up visits only them; an item
  // freed before then leaves it. Derived: the save reader refills it from the
  // flags.
  std::vector<itemst *> cleanup_marked;

  // The list with that number (0 to 135, the kind lists by their kind's
  // number), named or not; null for any other number.
  std::vector<itemst *> *list(int32_t number);
};

// A node of the world's projectile list; the world holds the head node,
// whose `projectile` is null.
struct projst;
struct proj_list_linkst {
  projst *projectile = nullptr;
  proj_list_linkst *prev = nullptr;
  proj_list_linkst *next = nullptr;
};

// The figure-unit link records (pooled) and whether the group is being cleared.
struct world_nemesis_groupst {
  std::vector<nemesis_recordst *> all;  // sorted by id
  std::vector<nemesis_recordst *> saved;  // load order
  // Lists of records by role that other parts fill (history/nemesis.h).
  std::vector<nemesis_recordst *> role_lists[28];
  uint8_t clearing = 0;
  // The unit chunk filled by units without a civilisation.
  int32_t unit_chunk_id = -1;
  int16_t unit_chunk_counter = 0;
  // Records whose figures hold an office, sorted by id
  // (history/figure_positions.h fills it; region activation refills it after
  // a load).
  std::vector<nemesis_recordst *> in_office;
};

// World squares the history code collects and draws from; an addition past
// the capacity is dropped.
inline constexpr int32_t SQUARE_CANDIDATE_CAPACITY = 20000;
struct square_candidatesst {
  struct squarest {
    int16_t x = 0, y = 0;
  };
  squarest squares[SQUARE_CANDIDATE_CAPACITY];
  int16_t count = 0;

  // False (and nothing stored) once the list is full.
  bool add(int16_t x, int16_t y)
  {
    if (count >= SQUARE_CANDIDATE_CAPACITY) return false;
    squares[count++] = {x, y};
    return true;
  }
};

// The keepstead's item bookkeeping kept by its periodic upkeep. The address
// of each marker byte is the tag by which the item code names an item's
// stock category.
inline constexpr int32_t STOCK_TRACKING_LISTS = 13;
inline constexpr int32_t STOCK_CATEGORY_MARKERS = 14;
inline constexpr int32_t HAULING_COUNT_WORDS = 20;
struct stock_trackingst {
  std::vector<itemst *> lists[STOCK_TRACKING_LISTS];  // index lists; own nothing
  int32_t counts[STOCK_TRACKING_LISTS] = {};
  uint8_t category_markers[STOCK_CATEGORY_MARKERS] = {};
  // Pending hauling jobs by category (words 0-9) and the citizens enabled
  // for each (10-19); recounted every 50 ticks, raised by the job creators
  // between recounts (objects/hauling_counts.h).
  int32_t hauling_counts[HAULING_COUNT_WORDS] = {};
};

// Spoor lifted out of blocks that left the map (owned), each with the world
// block coordinates it came from.
struct stored_spoorst {
  std::vector<block_square_event_spoorst *> events;
  std::vector<int16_t> block_x, block_y, block_z;
};

// World-level values written in the world section of a save, in that order.
struct world_valuesst {
  std::vector<int16_t> first_values, second_values;
  std::vector<world_named_valuest *> named_values;  // owned
  uint8_t value_byte = 0;
  int16_t value_a = 0, value_b = 0;
  int16_t table_a[16] = {}, table_b[16] = {};
  int32_t value_c = 0;
  std::vector<int16_t> lists[4];
  std::vector<void *> pointers;  // index list; owns nothing
  flagarrayst world_flags;       // 16 flag bytes
  int32_t value_d = 0;
  std::string text;
  int32_t value_e = 0;
  int16_t value_e_extra = 0;
  int32_t value_f = 0;
  int16_t value_f_extra = 0;
  uint8_t section_flag = 0;
  std::vector<world_population_linkst *> population_links;  // owned
  std::vector<int32_t> id_list;

  world_valuesst() { world_flags.resize(WORLD_FLAG_BYTES * 8); }
  static constexpr int32_t WORLD_FLAG_BYTES = 16;
};

// The map features the local map touches (not owned: the world data holds
// them), each with its world square, its index in that square's feature list
// (-1 for a layer feature) and its layer index.
struct map_featuresst {
  std::vector<feature_initst *> features;
  std::vector<int16_t> square_x, square_y;
  std::vector<int16_t> feature_index;
  std::vector<int32_t> layer;
};

// A change of play to the count of one population of a world square's
// feature (hunting, breeding), waiting to be folded into the feature's
// description. POPULATION_CHANGE_BEING_REMOVED in state_flags while its owner removes it from the
// world's list.
struct population_changest {
  int32_t delta = 0;
  uint32_t state_flags = 0;
  int16_t world_x = -1, world_y = -1;
  int16_t feature_index = -1;  // in the square's feature list
  int32_t population_index = -1;
};
inline constexpr uint32_t POPULATION_CHANGE_BEING_REMOVED = 1u << 2;

// The places of the local map still to be populated, kept as parallel
// lists, one entry per place.
struct pending_populationsst {
  std::vector<feature_initst *> feature;  // null for the surface
  std::vector<int16_t> square_x, square_y;
  std::vector<int16_t> mid_x, mid_y;
  std::vector<int16_t> feature_index;  // -1 for none
  std::vector<int32_t> layer_id;       // -1 for none
  std::vector<int32_t> layer_square_index;
  std::vector<int16_t> x0, y0;
  std::vector<int16_t> z1, z2;  // -30000: find the surface
  std::vector<int16_t> place_value;
  std::vector<int32_t> entry_value;
  std::vector<bool> keep;  // clear while still to be recorded as populated

  void clear();
};

// The larger subsystems (the definitions, the history, the reports, the
// building and job handlers, the generator's state, ...) live on the heap
// behind references, made and freed with the world: this header then names
// them without including them, and a file includes the header of each one it
// uses.
// The active units' tiles in list order, beside units_active, for the
// searches that must weigh every active unit without reading each large
// record (units/active_unit_index.cpp keeps it). Derived, never saved.
struct active_unit_indexst {
  std::vector<unitst *> units;   // units_active as it was when the index was made
  std::vector<int16_t> x, y, z;  // each listed unit's tile, by place
  bool stale = true;             // made again from the records before its next use
  bool duplicates = false;       // a unit listed twice: any move makes it stale
};

struct worldst {
  // ---- The local map's object lists. Each owns its records; they move,
  // are culled and are freed together (world/map_event_lists.h).
  std::vector<glowing_barrierst *> glowing_barriers;
  std::vector<underworld_breachst *> reveal_triggers;
  std::vector<treasure_pocketst *> tile_sets;
  std::vector<horror_pocketst *> extended_tile_sets;
  std::vector<tomb_triggerst *> zone_box_records;
  // What the embark tile builder leaves for later: guardian and equipment
  // spots, tube hollows and portal landings.
  std::vector<creature_placementst *> creature_placements;
  std::vector<item_placementst *> item_placements;
  std::vector<portal_landingst *> portal_landings;
  std::vector<feature_hollowst *> feature_hollows;
  std::vector<engravingst *> engravings;
  std::vector<verminst *> vermin;
  std::vector<verminst *> vermin_colonies;  // the colonies among `vermin`; owns nothing
  // Ids of the buildings whose use lists may hold users, ascending.
  std::vector<int32_t> buildings_in_use;
  std::vector<watched_water_tilest *> watched_water_tiles;
  std::vector<campfirest *> campfires;
  std::vector<hidden_webst *> webs;
  std::vector<firest *> fires;
  std::vector<wave_sourcest *> wave_sources;
  std::vector<wavest *> waves;
  std::vector<constructionst *> constructions;  // sorted by (x, y, z)
  std::vector<marked_areast *> marked_areas;
  std::vector<column_span_recordst *> column_span_records;

  // The positioned effects of the local map and the coin batches; owned.
  std::vector<effect_recordst *> effects;
  std::vector<coin_batchst *> coin_batches;

  // The creature populations of the loaded area; owned.
  std::vector<local_populationst *> local_populations;
  // The grasses that may grow under each world square of the map and its
  // layers (world/square_grass_lists.h); owned.
  std::vector<square_grass_listst *> square_grass_lists;

  // The keepstead's work orders in priority order (owned), and the id the
  // next one takes; a load raises it above the highest id read.
  std::vector<work_orderst *> work_orders;
  int32_t next_work_order_id = 0;
  // The nobles' mandates; owned.
  std::vector<mandatest *> mandates;
  // How many creatures of each race (by index) the arena has summoned, for
  // the number in a summoned unit's name.
  std::vector<int32_t> summons_by_race;

  // Entities are pooled by their own subsystem: these lists never delete them.
  std::vector<historical_entityst *> entities;  // sorted by id
  std::vector<historical_entityst *> entities_saved;
  square_candidatesst square_candidates;

  std::vector<unitst *> units_all;     // sorted by id
  // The write and load-order lists of the space allocation section: a save
  // fills them in the order its record stages write, a load in file order.
  // They index records the other lists own.
  std::vector<unitst *> units_saved;
  std::vector<itemst *> items_saved;
  std::vector<int32_t> items_saved_values;  // one per saved item; -1 after a load
  std::vector<buildingst *> buildings_saved;
  std::vector<machinest *> machines_saved;
  std::vector<unitst *> units_active;  // sorted by pool slot
  active_unit_indexst active_unit_index;  // derived, never saved (see above)
  // Units that move whenever their leader moves, and the active babies (one
  // added to the active list again goes to the end).
  std::vector<unitst *> units_led;
  std::vector<unitst *> units_babies;
  unitst *adventurer = nullptr;  // the player's adventurer, null when none
  std::vector<unitst *> riders;  // units that ride another unit
  // The live active units in batches of 200, refilled before each adventure
  // pass by unitst::batch_active_units; the batches are kept and reused.
  // Transient.
  std::vector<unit_batchst> unit_batches;
  // The level of every fight in the arena game types, 0 to 6.
  int32_t arena_conflict_level = 5;
  // The arena's morale switch (0 or 1), read by unit behaviour.
  int32_t arena_morale = 0;
  // The unit chunks held in memory; owned.
  std::vector<unit_chunkst *> unit_chunks;
  world_nemesis_groupst nemesis;

  world_item_listsst items;
  // The named artifacts, sorted by id and owned; deleting one destroys the
  // item it is bound to. The second list is the one the save and load stages
  // fill and walk.
  std::vector<artifact_recordst *> artifacts;
  std::vector<artifact_recordst *> artifacts_saved;
  building_handlerst &building_handler;
  job_handlerst &job_handler;  // every live job, oldest first
  machine_handlerst &machine_handler;  // the machines of the power network
  std::vector<flow_guidest *> flow_guides;  // sorted by id; owned
  // The world's topic sets, sorted by id; owned. A set holds groups of
  // entries that a unit may raise in a conversation.
  std::vector<topic_setst *> topic_sets;
  std::vector<flow_guidest *> flow_guides_saved;
  stock_trackingst stock_tracking;
  // Values kept per pair of the units that hold a slot of the table.
  unit_pair_cachest &unit_pair_cache;

  std::vector<incidentst *> incidents;  // sorted by id
  std::vector<incidentst *> incidents_saved;  // load order
  // Projectiles in flight, in the order they advance (units/projectile.h).
  proj_list_linkst proj_list;
  std::vector<vehiclest *> vehicles;    // owned, sorted by id

  std::vector<armyst *> armies;  // pooled; sorted by id
  std::vector<armyst *> armies_saved;
  std::vector<army_controllerst *> army_controllers;  // pooled; sorted by id
  std::vector<army_controllerst *> army_controllers_saved;

  // The report and announcement lists with the next report id.
  report_listsst &reports;

  // Record lists: the first vector owns its records, sorted by id; the second
  // is the one the save and load stages fill and walk.
  std::vector<army_tracking_infost *> army_tracking_info;
  std::vector<army_tracking_infost *> army_tracking_info_saved;
  std::vector<agreementst *> agreements;
  std::vector<agreementst *> agreements_saved;
  // The written works and the art forms of the world's cultures, each sorted
  // by id and owning its records.
  std::vector<written_contentst *> written_contents;
  std::vector<poetic_formst *> poetic_forms;
  std::vector<musical_formst *> musical_forms;
  std::vector<dance_formst *> dance_forms;
  std::vector<scalest *> scales;    // each culture's tuning system
  std::vector<rhythmst *> rhythms;  // each culture's rhythm system
  std::vector<identityst *> identities;  // sorted by id
  std::vector<cultural_identityst *> cultural_identities;  // sorted by id; owned
  std::vector<occupationst *> occupations;  // sorted by id; owns its records
  std::vector<occupationst *> occupations_saved;  // load order
  // The social and training activities, sorted by id; the first list owns them.
  std::vector<activity_entryst *> activities;
  std::vector<squadst *> squads;  // sorted by id; owns its squads
  // The military's schedules and formations, the interaction instances, the
  // crimes, and the belief systems, image sets and divination sets of the
  // cultures: each sorted by id and owning its records, with the list the
  // save and load stages fill and walk.
  std::vector<schedulest *> schedules;
  std::vector<schedulest *> schedules_saved;
  std::vector<formationst *> formations;
  std::vector<formationst *> formations_saved;
  std::vector<interaction_instancest *> interaction_instances;
  std::vector<interaction_instancest *> interaction_instances_saved;
  std::vector<crimest *> crimes;
  std::vector<crimest *> crimes_saved;
  std::vector<belief_systemst *> belief_systems;
  std::vector<belief_systemst *> belief_systems_saved;
  std::vector<image_setst *> image_sets;
  std::vector<image_setst *> image_sets_saved;
  std::vector<divination_setst *> divination_sets;
  std::vector<divination_setst *> divination_sets_saved;

  // ---- The local map ----
  std::vector<map_blockst *> map_blocks;  // every block of the map (pooled slots)
  // The block index [block x][block y][level], flattened; empty while there
  // is no map, null entries where no block exists.
  std::vector<map_blockst *> map;
  std::vector<map_block_columnst *> block_columns;  // owned
  // The column index [block x][block y], flattened; null where no column exists.
  std::vector<map_block_columnst *> column_index;
  int32_t block_count_x = 0, block_count_y = 0, block_count_z = 0;
  int32_t map_size_x = 0, map_size_y = 0, map_size_z = 0;  // in tiles
  // How the map axes lie on the screen (0-3); every map set up for play uses 1.
  uint8_t map_rotation = 1;
  // The map's corner in the world: x and y in world-wide mid-level (embark)
  // tiles of 48 local tiles each, z in levels.
  int32_t region_x = 0, region_y = 0, region_z = 0;

  geometry_tablesst geometry_tables;

  // Per-level flag words, one per level, allocated with the block index.
  std::vector<int32_t> level_flags;
  stored_spoorst stored_spoor;

  world_datast *world_data = nullptr;  // null while no world is loaded

  world_rawsst &raws;
  language_tablesst &language;
  // The staged definition loader and the active content sets.
  object_loadst &object_load;

  world_historyst &history;
  // The art images in memory and the slot the next one takes.
  art_image_storest &art_images;

  current_savest &current_save;
  // The running world's identity, copied into every save and world header.
  world_identityst &identity;
  // Set while a game is in play; a finished save clears it.
  uint8_t announcements_allowed = 0;
  // Set when a reveal, since it began, discovered a map feature: a vein
  // struck in the same reveal is then not announced on its own.
  uint8_t reveal_found_feature = 0;
  // Which tenth of the plants the keepstead's step advances, 0 to 9.
  int16_t vegetation_phase = 0;

  // The parameter set the world was generated with, and the generator's
  // working state.
  world_valuesst world_values;
  world_gen_param_setst &world_gen_params;
  world_gen_statest &worldgen;
  // The arena definitions read for the arena game, and the chosen one.
  arena_listst &arenas;
  // The civilisations' population records, made by world generation; owned.
  std::vector<entity_populationst *> entity_populations;
  world_listsst &world_lists;

  // The program version the world's definitions were made under: the running
  // version for a world made in this run, the stored one for a world loaded
  // or adopted. Readers accept older token forms by it. Saved with the world.
  int32_t definitions_version = CURRENT_SAVE_VERSION;
  // The hour of the day (0 to 2398) that arena and fixed-time games keep
  // instead of the clock.
  int16_t fixed_time_of_day = 0;

  std::vector<flowst *> flows;  // owned
  std::vector<plantst *> plants;  // every plant on the local map; owned
  // The plants by kind (world/plant.h); not owned.
  std::vector<plantst *> plants_shrub_dry;  // kind 2
  std::vector<plantst *> plants_shrub_wet;  // kind 3
  std::vector<plantst *> plants_tree_dry;   // kind 0
  std::vector<plantst *> plants_tree_wet;   // kind 1
  // The plants of a site file while it is loaded or written; also in `plants`.
  std::vector<plantst *> plants_site_file;

  // Advanced once a simulation tick; an item's temperature updates itself at
  // most once per value. Back to 0 past 1,999,999,999 (advance_tick_stamp,
  // world/environment.h).
  int32_t tick_stamp_counter = 0;

  // ---- Flood and path-search state ----
  // The generation of every flood of the map; a tile counts as visited by
  // the running flood when its stamp is at least the generation.
  int32_t tile_stamp_generation = 1;
  bool tile_stamp_reset_pending = true;
  // The generation of the path searches' visit stamps, and its clear request;
  // their cost stamps are the flood stamps under `tile_stamp_generation`.
  uint16_t path_search_generation = 1;
  bool path_search_reset_pending = true;
  // The base of the room sharing marks of the map blocks, and its clear
  // request.
  int32_t room_sharing_base = 1;
  bool room_sharing_reset = true;
  path_statest &path_state;
  // The line-of-sight test's work space.
  sight_statest &sight_state;
  // The attacks the combat code last found a unit could make against a
  // target (units/combat/attack_options.h).
  attack_option_listst &attack_choices;
  // The feature pieces the embark tile builder generated into the map, for
  // the feature populations (world/loaded_feature_list.h); emptied with the
  // local map.
  loaded_feature_listst &loaded_feature_list;
  // While set, the walk groups are rebuilt in full at the next query and the
  // incremental updates are skipped.
  bool walk_groups_dirty = false;
  // Set when the terrain changed enough to recompute the map's derived data.
  bool map_changed = false;
  // The recent origins of short-path floods, oldest first, with their lives.
  std::vector<int16_t> short_path_origin_x, short_path_origin_y, short_path_origin_z, short_path_origin_life;

  map_featuresst map_features;
  pending_populationsst pending_populations;
  // Changes to feature populations not yet folded in; owned, oldest first.
  std::vector<population_changest *> population_changes;

  worldst();
  // Frees what the world owns outright: the local map's object lists, the
  // block columns, flows, local populations and the world data. Map blocks
  // live in their pooled store, which frees them itself.
  ~worldst();
  worldst(const worldst &) = delete;
  worldst &operator=(const worldst &) = delete;

  // Empties the world in place between games: mode 0 everything of a game,
  // mode 2 everything of the local map, mode 1 only what the moved loaded
  // area left outside the map (world/world_reset.cpp).
  void reset(int32_t mode);
  // The world's end: the full clear, then every collection it emptied gives
  // its storage back. A second call finds nothing left to free.
  void destroy();
  // After a load: raises every next-id counter past the ids its records hold,
  // with an errorlog line per record that was not below it
  // (persist/load/load_repairs.cpp).
  void repair_next_ids();

  // Takes one effect out of the effect list and frees it.
  void remove_effect(effect_recordst *effect);
  // Takes one mandate out of the list (by its place, or by identity) and
  // frees it; nothing for a place outside the list or a null entry.
  void delete_mandate_at(int32_t index);
  void delete_mandate(mandatest *mandate);
  // Takes the chunk at `index` of `chunks` (nothing when null), removes it
  // from `unit_chunks` and frees it.
  void delete_unit_chunk(std::vector<unit_chunkst *> &chunks, int32_t index);

  // ---- Tile accessors (world/map_block.h) ----
  bool tile_in_map(int16_t x, int16_t y, int16_t z) const;
  map_blockst *get_map_block(int16_t x, int16_t y, int16_t z) const;
  uint16_t get_tiletype(int16_t x, int16_t y, int16_t z) const;
  int32_t get_water_level(int16_t x, int16_t y, int16_t z) const;
  int32_t get_magma_level(int16_t x, int16_t y, int16_t z) const;
  uint32_t get_occupancy(int16_t x, int16_t y, int16_t z) const;
  void clear_occupancy_bits(int16_t x, int16_t y, int16_t z, uint32_t mask);
  int32_t get_building_occupancy(int16_t x, int16_t y, int16_t z) const;
  uint16_t get_tile_temperature(int16_t x, int16_t y, int16_t z) const;

  // ---- Single-tile setters (world/tile_setters.cpp); off the map or on a
  // missing block they do nothing ----
  // Ice that gets a new type forgets what it froze from.
  void set_tiletype(int16_t x, int16_t y, int16_t z, uint16_t tiletype);
  void set_tile_aux_byte(int16_t x, int16_t y, int16_t z, uint8_t value);
  void set_liquid_level(int16_t x, int16_t y, int16_t z, int8_t level);
  void clear_liquid(int16_t x, int16_t y, int16_t z);
  // The depth (0 to 7) and the magma bit (0x200000) of the tile's liquid.
  void get_liquid(int16_t x, int16_t y, int16_t z, int32_t &depth, uint32_t &magma) const;
  void delete_vermin_at(int32_t index);
};

extern worldst world;

// Fills the distance, direction, cosine and root tables.
void fill_geometry_tables(geometry_tablesst &tables);
