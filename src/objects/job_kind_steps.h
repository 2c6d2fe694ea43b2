#pragma once
// The steps of the job kinds, by family, and their registration with the job
// step driver. Each step takes the worker (which holds the job) and its
// situation, as the driver dispatches them.

#include <cstdint>

class itemst;
struct jobst;
struct unitst;
struct unit_situationst;

// Registers every job-kind step built so far; run once at start-up.
void register_job_kind_steps();

// Hauling to storage: carrying one item to its drop-off (types 36, 37, 40,
// 41, 42, 52, 242), to a stockpile (38), and filling a container (39, 43,
// 44).
void job_carry_item(unitst &worker, unit_situationst *situation);
void job_store_in_stockpile(unitst &worker, unit_situationst *situation);
void job_store_in_container(unitst &worker, unit_situationst *situation);

// Eating, provisions, waterskins and sand: eating (17) or putting
// provisions into the worn backpack (18), one step for both: the food is
// fetched, then eaten at a free chair and the table beside it when the eater
// is not starving, else where it stands.
void job_eat_or_take_provisions(unitst &worker, unit_situationst *situation);
// Filling the carried waterskins from a drink (22).
void job_fill_waterskin(unitst &worker, unit_situationst *situation);
// Collecting sand (24): the nearest empty bag fetched, a tile of an active
// sand collection zone chosen, worked, and a unit of its sand put into the
// bag.
void job_collect_sand(unitst &worker, unit_situationst *situation);

// Drinking a drink item (20), from an empty goblet when one is found. The
// timed drinking is the unit's drink action, registered by unit behaviour.
void job_step_drink(unitst &worker, unit_situationst *situation);
using drink_action_fn = void (*)(unitst &worker, itemst &drink);
void register_drink_action(drink_action_fn action);
// Lying loose on the ground, or in a bin that does.
bool item_is_loose_or_in_bin(const itemst &item);

// Removing a natural stair or ramp (200): the site must still hold one;
// the digging itself is the general road's.
void job_step_remove_stairs(unitst &worker, unit_situationst *situation);

// The follow-ups of a finished haul. The standard finish of a haul (pay,
// the satisfaction of finished work, 30 experience); an idle unit takes the
// first open hauling job whose item lies within 20 tiles; the storage check
// runs again on up to 20 items in the container a hauled item came from, and
// on 20 items drawn at random from the map blocks around the unit.
void job_finish_haul(unitst &worker);
void take_nearby_storage_job(unitst &unit);
void recheck_container_contents(unitst &unit, int32_t container_id);
void recheck_items_nearby(unitst &unit);

// Job item roles of the storage jobs.
inline constexpr int32_t JOB_ROLE_HAULED = 2;
inline constexpr int32_t JOB_ROLE_CONTAINER_REF = 6;
inline constexpr int32_t JOB_ROLE_CONTENT = 7;
inline constexpr int32_t JOB_ROLE_PUSH_VEHICLE = 8;

inline constexpr int16_t PATH_GOAL_HAUL_FETCH = 100;
inline constexpr int16_t PATH_GOAL_HAUL_DELIVER = 101;

inline constexpr int32_t JOB_CANCEL_INCAPABLE_OF_CARRYING = 7;
inline constexpr int32_t JOB_CANCEL_ITEM_INACCESSIBLE = 11;
inline constexpr int32_t JOB_CANCEL_JOB_ITEM_LOST = 52;  // its text depends on the job type
inline constexpr int32_t JOB_CANCEL_DROP_OFF_INACCESSIBLE = 79;
inline constexpr int32_t JOB_CANCEL_NO_BUILDING = 32;
inline constexpr int32_t JOB_CANCEL_INAPPROPRIATE_BUILDING = 33;
inline constexpr int32_t JOB_CANCEL_BUILDING_INACCESSIBLE = 80;

// Gather plants (12): fruit in the trees from a fetched stepladder, work at
// the job's tile, then the harvest; the gatherer then takes the next tile
// of the zone it stands in, else another job.
void job_gather_plants(unitst &worker, unit_situationst *situation);
// The search that follows a finished gathering job.
void look_for_next_gathering(unitst &worker);

// Milking (108): an empty bucket to the workshop, then a milkable animal
// led there or a milkable small creature brought.
void job_milk_creature(unitst &worker, unit_situationst *situation);
// What to milk when the job names nothing yet: the nearest milkable small
// creature (attached as the job's second item), unless an animal of the
// keepstead is strictly nearer (named by the job); with neither the job
// ends with "No creature".
void choose_what_to_milk(unitst &worker, jobst &job);

// Chaining the creature assigned to a chain (154), and unchaining (155, a
// pet's 156): a creature not of the keepstead goes into an empty cage.
void job_chain_creature(unitst &worker, unit_situationst *situation);
void job_unchain_creature(unitst &worker, unit_situationst *situation);

// Installing a colony in a hive (218): a wild colony that can live in a
// hive, or one split from a full hive, carried into the job's hive.
void job_install_colony_in_hive(unitst &worker, unit_situationst *situation);
// Collecting hive products (219): the job's jars and bags brought to the
// hive, then filled with what it made.
void job_collect_hive_products(unitst &worker, unit_situationst *situation);

// The strange moods (53 to 65): the search for the workshop to claim, then
// the general road.
void job_strange_mood(unitst &worker, unit_situationst *situation);
