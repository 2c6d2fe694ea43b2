#pragma once
// What the building sheet's parts share: the rule for buildings with task
// tabs, the mechanism link count, the construction progress, the lower
// area's rows and columns, and the task tabs' body.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/abstract_interface.h"

struct main_input_framest;
enum main_input_result : int32_t;
struct buildingst;
struct view_sheetst;
struct building_civzonest;
struct building_siegeenginest;
struct building_tradedepotst;
struct building_farmplotst;
struct building_screw_pumpst;
struct building_cagest;
struct work_orderst;

// The trap kinds with mechanism links of their own.
inline constexpr int16_t TRAP_LEVER = 0;
inline constexpr int16_t TRAP_PRESSURE_PLATE = 1;

struct sheet_framest;

// Bits of a trade depot's request word (`depot_value1`): a trader is asked
// for, and anyone may trade rather than only the broker.
inline constexpr int32_t DEPOT_TRADER_REQUESTED = 0x1;
inline constexpr int32_t DEPOT_ANYONE_TRADES = 0x2;

// Furnaces, workshops, levers and pressure plates (and kinds past the known
// ones) show the Tasks / Workers / Work orders tabs.
bool building_has_task_tabs(const buildingst &b);
// Trigger and trigger-target references of the contained items that name a
// building still in the world.
int32_t building_link_count(const buildingst &b);

// Work done and work in all over the construction stages; the stage is
// stepped through every stage for its weight and put back.
struct building_progresst {
  int32_t done = 0, total = 0;
};
building_progresst building_construction_progress(buildingst &b);
const char *construction_progress_words(double ratio);

// The lower area: whether the building has links (levers and plates always
// do), its first row, the entries a page holds, its last usable row and the
// list's right column.
struct building_lower_areast {
  bool has_links = false;
  int32_t top = 0, page = 0, last = 0, right = 0;
};
building_lower_areast building_lower_area(const buildingst &b, int32_t top, int32_t bottom, int32_t right);

// The tab strip and the Tasks, Workers or Work orders body; true when the
// add-task menu stood in for the body (no lower area then).
bool render_building_task_tabs(sheet_framest &f, buildingst &b);

// The add-task menu: whether it is open, the entries a page holds, and its
// drawing in place of the tab body.
bool job_menu_open();
int32_t job_menu_page(const sheet_framest &f);
void render_building_job_menu(sheet_framest &f);

// Linking a lever (or a pressure plate) to a building: the first two usable
// mechanisms the trigger can walk to are set aside and the sheet waits for a
// map click (a lever with fewer shows the mechanisms warning); the click at
// (x, y, z) queues the linking job when a linkable, built, permitted building
// not yet linked to the trigger lies there. Either way the waiting ends.
bool start_building_link(view_sheetst &sheet, buildingst &trigger, bool lever);
void finish_building_link(view_sheetst &sheet, int32_t x, int32_t y, int32_t z);

// The building sheet's clicks: "Add new task" and the add-task menu, the
// trade depot's buttons (the move-goods and trade screens, the trader
// options) and the display furniture's item chooser. Other sheets' input
// goes on.
main_input_result building_sheet_input(main_input_framest &frame, ui_key_set &keys);

// A standard button of `width` columns from (row, column) with its label two
// columns in; the frame is the active option's unless `slot` names another.
void building_option_button(int32_t row, int32_t column, int32_t width, const char *label, int8_t fg, bool bright,
                            int32_t slot = -1);

// A workshop's Work orders tab; whether an order is due (a repeating order
// waits for its next start) and its amount as "left/total" (two infinity
// signs for no limit).
void render_work_orders_tab(const sheet_framest &f, buildingst &b);
bool work_order_due(const work_orderst &order);
// Whether the keepstead's government has someone to manage production, the
// condition for orders of one shop.
bool production_manager_appointed();
std::string work_order_amount_words(const work_orderst &order);

// The panel of the building's kind (doors, hatches, wells, ...), drawn when
// no status stands in for it and the building has no task tabs.
void render_building_type_panel(sheet_framest &f, buildingst &b);

// The strange-mood claim in the status area; which of a demand's
// requirements shows at a clock reading (each for two seconds in turn).
void render_building_mood_claim(const sheet_framest &f, const buildingst &b);
size_t mood_demand_index(uint64_t milliseconds, size_t count);

// A bolt thrower's bolts: loaded, and lying within reach of the tiles around
// it (by walk group) free, or held for squads or hunters, by stack size.
struct siege_bolt_countst {
  int32_t loaded = 0, available = 0, squads = 0, hunters = 0;
};
siege_bolt_countst count_siege_bolts(const building_siegeenginest &engine);
void render_siege_engine_panel(const sheet_framest &f, const building_siegeenginest &engine);

// The trade depot's panel: the goods and trade buttons while merchants are
// there, the three trader options and the broker.
void render_trade_depot_panel(const sheet_framest &f, const building_tradedepotst &depot);

// A farm plot's tiles and how many of them are poor underground soil, and
// the warning words: "Poor soil" with the share of poor tiles (at least 1%)
// unless every tile is poor; empty when none is.
struct farm_soil_countst {
  int32_t tiles = 0, poor = 0;
};
farm_soil_countst count_farm_soil(const building_farmplotst &plot);
std::string poor_soil_words(const farm_soil_countst &count);
// The farm plot's panel: season tabs, the crops offered for the season
// shown, the fertilising controls and the soil warning.
void render_farm_plot_panel(const sheet_framest &f, const building_farmplotst &plot);
// The crops the farm plot's sheet offers for a season (0 spring to 3
// winter): "Leave fallow" first, then the plants with seeds that grow in the
// season on some tile of the plot, the season's crop first, then those whose
// seeds are on hand, each group by name. Fills `plotinfo`'s crop lists.
void build_farm_crop_list(const building_farmplotst &plot, int32_t shown_season);

// The machine block every power building shows (network state and power,
// foundation, a disengaged gear), and the screw pump's panel around it.
void render_machine_block(const sheet_framest &f, buildingst &b);
void render_screw_pump_panel(const sheet_framest &f, building_screw_pumpst &pump);

// The entries a cage's sheet lists, in order: the creatures inside it (and
// live small creatures held as items), then the assigned units and items
// not inside; each with whether it came from an assignment list.
struct cage_entryst {
  bool unit;
  int32_t id;
  bool from_assignment;
};
std::vector<cage_entryst> cage_entries(const building_cagest &cage);

// The room block of coffins (from the content top), chains and cages (from
// row `row`); and an activity zone's name when it has none of its own.
void render_building_room_block(const sheet_framest &f, const buildingst &b, int32_t row);
std::string zone_default_name(const building_civzonest &zone);

// The colonies of the race in all the world's hives (crowding cuts a hive's
// output from the 41st on).
int32_t hive_colony_count(int16_t race);
