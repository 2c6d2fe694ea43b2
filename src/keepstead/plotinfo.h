#pragma once
// The keepstead play state `plotinfo` (`plotinfost`): everything keepstead mode
// keeps beside the world object. Its members belong to the subsystems that use
// them; this unit owns its lifetime: construction before main, the core reset
// (also part of the play-state teardown) and the new-game reset. Also the item
// tally record shaped like the object's price lists.

#include <cstdint>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "keepstead/activity_statistics.h"
#include "keepstead/play_state_parts.h"
#include "objects/building_side_state.h"
#include "objects/known_materials.h"
#include "keepstead/difficulty.h"
#include "keepstead/engraving_image_choice.h"
#include "keepstead/heist.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/plotinfo_saved_records.h"
#include "keepstead/tax_collection.h"
#include "persist/save/save_stage.h"

struct caravan_recordst;
struct unitst;
struct diplomat_meetingst;
struct dipscript_textst;
struct dipscriptst;
struct historical_entityst;
struct punishmentst;
struct world_sitest;

inline constexpr int32_t PRICE_LIST_COUNT = 32;
inline constexpr int32_t RECENTER_SLOT_COUNT = 16;
inline constexpr uint16_t EMBARK_MINIMUM_NONE = 60001;
// Map columns and rows past this many keep no edge entry.
inline constexpr int32_t MAP_EDGE_TABLE_SIZE = 768;

// The world square under the surface tile of one map edge column or row.
struct map_edge_squarest {
  int16_t x = -1, y = -1;
};

// Bits of plotinfost::progress_flags.
enum plotinfo_progress_flag : uint32_t {
  PLOTINFO_PROGRESS_RESET = 1,
  PLOTINFO_PROGRESS_RULER_SATISFIED = 0x10,
  PLOTINFO_PROGRESS_CAPITAL_NAMED = 0x20,  // the capital is called "Vudizurododu"
};

inline constexpr uint32_t PLOTINFO_UPDATE_ZONE_LINKS = 0x1000;

// Bits of a kitchen exclusion entry.
enum kitchen_exclusion_flag : uint8_t {
  KITCHEN_EXCLUDE_COOKING = 1,
  KITCHEN_EXCLUDE_BREWING = 2,
};

struct recenter_slotst {
  std::string name;
  int16_t x = -1;  // -1: not yet assigned
  int16_t y = -30000;
  int16_t z = -30000;
  int16_t kind = -1;  // 0 a map position, 1 a unit, 2 an item; -1 not set
  int32_t id = -1;    // the unit's or item's id
};

// Up to ten map markers in slot order, each with three values, a position
// and an age in simulation steps.
struct timed_marker_listst {
  static constexpr int32_t CAPACITY = 10;
  static constexpr int32_t LIFETIME = 40;
  int32_t values[CAPACITY][3] = {};
  int16_t x[CAPACITY] = {}, y[CAPACITY] = {}, z[CAPACITY] = {};
  int32_t age[CAPACITY] = {};
  int32_t count = 0;

  // One step older; a marker reaching its lifetime leaves, the later ones
  // moving up a slot.
  void age_one_step();
};

struct animal_assignmentst {
  int32_t unit_id = -1;
  int32_t building_id = -1;
};

struct theft_recordst {
  int32_t item_id = -1;
  int32_t thief_id = -1;
};

struct stolen_objectst {
  int32_t item_id = -1;
  int32_t year = 0;
};

// An item the keepstead watches over: its state (bit 1 missing, bit 2 moved,
// bit 3 seen stolen, bit 4 seen handed to a thief), the crimes about it, and
// up to 16 people tied to it (a unit id and six values; -1 in the unit id
// ends the list).
struct tracked_item_slotst {
  int32_t unit_id = -1;
  int32_t values[6] = {-1, -1, -1, -1, -1, -1};
};
struct tracked_itemst {
  int32_t item_id = -1;
  uint32_t status = 0;
  int32_t crime_ids[2] = {-1, -1};
  tracked_item_slotst slots[16];
};

// A member of the keepstead's guard, by the figure it is.
struct guard_memberst {
  int32_t id = -1;
  int32_t figure_id = -1;
};

// A citizen who died: when, and the ghost it becomes if left unburied (0
// murderous ghost ... 10 forlorn haunt).
class plotinfost {
 public:
  std::vector<int32_t> leading_list;
  int64_t leading_values[3] = {};
  int64_t further_counters[2] = {};
  int16_t mode = 0;
  uint8_t marker = 0;
  int16_t keepstead_rank = 0;  // 0 outpost ... 5 metropolis
  int16_t rank_values[3] = {};
  uint8_t is_capital = 0;
  uint8_t capital_spare = 0;
  uint8_t status_bytes[2] = {};
  uint16_t embark_minima[2] = {};
  int16_t small_value = 0;
  int32_t counter_block[16] = {};
  // Per inorganic definition: the civilisation's allowance.
  std::vector<int32_t> currency_value;
  int64_t trees_removed = 0;
  int64_t level_value = 0;
  entity_activity_statisticsst activity_statistics;
  uint8_t flag_byte = 0;
  plotinfo_invasionsst invasions;  // the keepstead's own records
  // Kitchen exclusions, five parallel lists.
  std::vector<int16_t> kitchen_item_types;
  std::vector<int16_t> kitchen_item_subtypes;
  std::vector<int16_t> kitchen_mat_types;
  std::vector<int32_t> kitchen_mat_indices;
  std::vector<uint8_t> kitchen_exc_types;
  // Per inorganic definition: 1 when the stone is economic.
  std::vector<uint8_t> economic_stone;
  // Bit 0: the keepstead has struck the deep special metal.
  uint32_t discovery_flags = 0;
  // The inorganics whose veins the keepstead has found, in the order found.
  std::vector<int32_t> known_inorganics;
  uint32_t progress_flags = 0;
  int16_t strange_mood_cooldown = 0;
  int32_t strange_mood_count = 0;  // strange moods the keepstead has had
  int32_t civ_id = -1;
  int32_t site_id = -1;
  int16_t race_id = -1;  // the creature the keepstead's people are
  // The keepstead's known creatures and plants: a creature's byte is 1 once
  // the race has been met in play, a plant's once the plant has been found.
  known_materialsst known_materials;
  tax_collectionst tax_collection;
  // Units left out when the keepstead's offices look for free citizens.
  std::vector<int32_t> excluded_citizen_ids;
  // The keepstead's dead, sorted by unit id, and the death tallies (by
  // profession: one entry per profession, grown as needed).
  std::vector<death_recordst *> dead_citizens;  // owned
  int32_t citizens_lost_recent = 0, citizens_lost_total = 0;
  std::vector<int16_t> citizens_lost_by_profession;
  int32_t group_id = -1;
  // The event collections (wars, sieges ...) the keepstead is part of while
  // it lasts, by id; ended when the keepstead ends.
  std::vector<int32_t> ongoing_collection_ids;
  // The money economy: while 0, no wages are paid and no money moves.
  uint8_t economy_active = 0;
  // Factors in 128ths by item category; survive both resets (the save carries them).
  std::vector<int32_t> price_factors[PRICE_LIST_COUNT];
  // Who set each factor (null: nobody yet); transient, parallel to the factors.
  std::vector<unitst *> price_setters[PRICE_LIST_COUNT];
  // The running totals beside the factors, one per factor.
  std::vector<int64_t> price_totals[PRICE_LIST_COUNT];
  int64_t spare_value = 0;
  building_side_statest building_side;
  std::vector<int32_t> arrival_lists[5];
  plotinfo_waypointsst waypoints;
  plotinfo_burrowsst burrows;
  // The civilian alerts, each with the burrows (ids ascending) its residents
  // keep to while it is the one in force; `current_civ_alert` indexes it (-1:
  // none). Runtime state, not yet written to saves.
  struct civ_alertst {
    std::vector<int32_t> burrows;
  };
  std::vector<civ_alertst> civ_alerts;
  int32_t current_civ_alert = -1;
  // The artifacts made in strange moods in this keepstead; the mood trigger
  // weighs it. Runtime state, not yet written to saves.
  int32_t mood_artifact_count = 0;
  burrow_editingst burrow_editing;
  plotinfo_name_listsst name_lists;
  int64_t schedule_value = 0;
  plotinfo_item_kind_listsst item_kind_lists;
  int32_t item_kind_counter = 0;
  std::vector<animal_assignmentst *> animal_assignments;
  plotinfo_owned_recordsst hauling_routes;
  plotinfo_labor_settingsst standing_orders;
  std::vector<int32_t> petitions;
  std::vector<int32_t> petitions_pending;
  std::vector<theft_recordst *> thefts;
  std::vector<stolen_objectst *> stolen_objects;
  std::vector<int32_t> resident_races;  // ascending: the races living here as residents
  std::vector<tracked_itemst> tracked_items;
  std::vector<guard_memberst> guard_members;
  std::vector<int32_t> intrigue_travellers[3];
  std::vector<int32_t> hints;
  std::vector<int32_t> autosave_rotation;
  int64_t event_id = 0;
  int32_t two_counters[2] = {};
  recenter_slotst recenter[RECENTER_SLOT_COUNT];
  std::vector<std::string *> recenter_names;
  int32_t path_cost[4] = {};
  plotinfo_plain_recordsst owned_records;
  difficultyst difficulty;
  historical_entityst *site_government = nullptr;
  world_sitest *site = nullptr;
  int16_t view_value = 0;
  // An autosave under way, and the frames to wait before its next stage.
  uint8_t autosave_pending = 0;
  int32_t autosave_delay = 0;
  // The stream and stage records of the keepstead autosave and of the
  // in-game menu's save and continue, each driving run_save_stage.
  compressed_filest file_stream;
  save_stage_recordst autosave_scratch;
  save_stage_recordst save_screen;
  int32_t further_ids[3] = {-1, -1, -1};
  // The periodic move of units out of play into their chunk files, one batch
  // a frame while pending.
  uint8_t unit_offload_pending = 0;
  unit_offload_queuest unit_offload_state;
  // The bookkeeper's work on the stock records, which says how exactly the
  // keepstead knows its counts, and its food and drink stocks: food, meat,
  // fish, other food, seeds, plants and drink.
  int32_t records_progress = 0;
  // The precision the player asks of the bookkeeper (1 to 4), and the calls
  // of the manager and the bookkeeper to their office: 1008 when called, 0
  // once seated there. Not saved yet.
  int16_t bookkeeper_precision = 1;
  int32_t manager_call_timer = 0, bookkeeper_call_timer = 0;
  int32_t stock_summary[7] = {};
  // The wealth the keepstead made: weapons, armor and garb, furniture, other
  // objects, architecture, displayed objects, held or worn objects; and the
  // wealth brought in and sent out by trade.
  int32_t created_wealth[7] = {};
  int32_t imported_wealth = 0;
  int32_t exported_wealth = 0;
  // The unit and the item the map view follows; -1 none.
  int32_t followed_unit = -1;
  int32_t followed_item = -1;
  // Set when no citizen able to learn is left: the game is over.
  uint8_t keepstead_lost = 0;
  // Bit 1: remove the status entries of the units of `status_clear_unit_ids`
  // at the next step; bit 3: open help topic 3 after the last popup.
  uint32_t keepstead_flags = 0;
  std::vector<int32_t> status_clear_unit_ids;
  // Map markers that expire 40 steps after they were set.
  timed_marker_listst marker_list_1;
  timed_marker_listst marker_list_2;
  // Dated entries, three parallel lists: a value, the year and the tick.
  // Entries older than three years are dropped at the start of a season.
  std::vector<int32_t> dated_entry_values;
  std::vector<int32_t> dated_entry_years;
  std::vector<int32_t> dated_entry_ticks;
  meeting_statest meeting;
  // Set with is_capital when the civilisation's ruler lives at the keepstead.
  uint8_t ruler_present = 0;
  // The map edges where visitors arrive: per edge column (north, south) and
  // row (west, east) the world square under its surface tile, and the
  // standable surface tiles of all four edges, each once.
  map_edge_squarest edge_north[MAP_EDGE_TABLE_SIZE], edge_south[MAP_EDGE_TABLE_SIZE];
  map_edge_squarest edge_west[MAP_EDGE_TABLE_SIZE], edge_east[MAP_EDGE_TABLE_SIZE];
  std::vector<int16_t> edge_x, edge_y, edge_z;
  // Where later arrivals enter: lists 0 to 4 the border tiles of each
  // underground depth, list 5 the map-edge tiles the wagon's walk group
  // reaches (every map-edge tile when none does). Filled once at the start.
  static constexpr int32_t LAYER_ENTRY_LISTS = 6;
  std::vector<int16_t> layer_entry_x[LAYER_ENTRY_LISTS], layer_entry_y[LAYER_ENTRY_LISTS],
      layer_entry_z[LAYER_ENTRY_LISTS];
  // The images the player chose for tiles marked to be engraved, one per
  // tile, appended as chosen; the engraver takes the tile's choice.
  std::vector<engraving_image_choicest> engraving_image_choices;
  // Where the expedition arrived: the centre of the embark area, then of the
  // wagon.
  int32_t embark_x = -30000, embark_y = -30000, embark_z = -30000;
  // The races of the player's civilisation's members on the map, ascending.
  std::vector<int32_t> player_races;
  plotinfo_alertsst squad_alerts;
  plotinfo_routinesst squad_routines;
  std::vector<ammunition_specst *> hunter_ammunition;  // owned
  // Who plans to carry which piece of civilian equipment (tools, quivers,
  // symbols of office), and which hunter which round: ascending item ids
  // with the claiming unit at the same index. The weapons and quivers that
  // squads are assigned (ascending ids). Plain data, not yet saved.
  std::vector<int32_t> equipment_claim_items, equipment_claim_units;
  std::vector<int32_t> hunting_claim_items, hunting_claim_units;
  // The thefts under way, made by the intrigue and army code. Plain data,
  // not yet saved.
  std::vector<heistst> heists;
  std::vector<int32_t> squad_weapon_items, squad_quiver_items;
  // Military equipment by item type, three tables of ascending item-id
  // lists: made items, starting and heirloom items, and the squads' own
  // picks. An item leaving the world lists leaves all three. Plain data, not
  // yet saved.
  static constexpr int32_t SQUAD_EQUIPMENT_TYPES = 113;
  std::vector<int32_t> squad_equipment_items[3][SQUAD_EQUIPMENT_TYPES];
  // The creatures and plants the civilisation knew of when the keepstead
  // was founded.
  known_materialsst civ_knowledge;
  std::vector<diplomat_meetingst *> diplomat_meetings;  // owned
  std::vector<caravan_recordst *> caravans;             // owned, in arrival order
  int64_t selected_id = -1;
  // The built-in meeting texts and scripts; made once at start-up, never reset.
  std::vector<dipscript_textst *> meeting_texts;
  std::vector<dipscriptst *> meeting_scripts;
  // Requests to the keepstead's periodic updates; bit 12 (PLOTINFO_UPDATE_ZONE_LINKS):
  // the links between zones and the buildings in them changed.
  uint32_t update_requests = 0;
  // The crops planted so far, as (plant id, season 0-3) pairs in two parallel
  // lists, each pair once.
  std::vector<uint16_t> planted_crop_plants;
  std::vector<uint8_t> planted_crop_seasons;
  // The crops a farm plot's sheet offers for the season shown (plant
  // numbers; 65535 leaves the field fallow) and, parallel, whether seeds of
  // each are on hand. Rebuilt by the sheet; not saved.
  std::vector<uint16_t> crop_choices;
  std::vector<bool> crop_seed_flags;
  // The keepstead's counted population; below 20 work orders need no
  // manager's validation. Derived, not saved.
  int16_t population_figure = 0;
  // The ids of the rooms the residents use, as their periodic check found them.
  std::vector<int32_t> room_building_ids;
  // What each convict still has to suffer; owned.
  std::vector<punishmentst *> punishments;
  // The rest of what the keepstead information section keeps.
  plotinfo_section_valuesst section_values;

  // The keepstead information section of world.sav (with the meeting text
  // view of the play screens' interface). The reader takes the file's save
  // version, expects the fixed lists to hold their blank records already and
  // the units to be loaded; false when the stream failed.
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file, int32_t version);

  plotinfost();
  ~plotinfost();
  plotinfost(const plotinfost &) = delete;
  plotinfost &operator=(const plotinfost &) = delete;
};

extern plotinfost plotinfo;

// The keepstead settings a site file keeps after the site's own records: the
// recenter locations, death records and difficulty, part of the statistics,
// the waypoints, burrows, alerts, hauling routes and work details, and the
// flag bits 0x1f0 (merged into the flag word on reading, from files of
// 2068). False when the stream failed.
void write_site_settings(const plotinfost &p, compressed_filest &file);
bool read_site_settings(plotinfost &p, compressed_filest &file, int32_t version);

// The core reset: the first step of the new-game reset and of the play-state
// teardown.
void plotinfo_core_reset(plotinfost &p);
// Run by the title screen's constructor and by the embark preparation before it
// stores the chosen site and civilisation.
void plotinfo_new_game_reset(plotinfost &p);

// Scratch record of thirty-two lists, each sized like the matching price list
// and filled with 0.
struct item_tallyst {
  std::vector<int32_t> lists[PRICE_LIST_COUNT];
};
item_tallyst &item_tally_init(item_tallyst &tally, const plotinfost &p);
