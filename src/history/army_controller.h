#pragma once
// Army controllers (`army_controllerst`): the world records that steer
// travelling armies and groups. Each has an owning entity, a position, the
// armies it leads and one of 25 kinds with a payload of its own. Controllers
// live in a block pool and in the world's list sorted by id; this unit gives
// the record, its kind payloads, creation, release, camp placement and the
// saved form with its version rules.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/record_pool.h"

class compressed_filest;
struct armyst;
struct historical_entityst;
struct unitst;
struct world_datast;

inline constexpr int64_t ARMY_CONTROLLER_POOL_SMALLEST_BLOCK = 250;
inline constexpr int32_t ARMY_CONTROLLER_KIND_COUNT = 25;
inline constexpr int32_t ARMY_CONTROLLER_FLAG_RELEASED = 1;
// Index among the ten values of the master controller's id.
inline constexpr int ARMY_CONTROLLER_MASTER_VALUE = 2;
// The date the controller was made (year, tick) among the ten values. Its
// group is its master's id: one that leads its own group names itself.
inline constexpr int ARMY_CONTROLLER_YEAR_VALUE = 0;
inline constexpr int ARMY_CONTROLLER_TICK_VALUE = 1;
inline constexpr int ARMY_CONTROLLER_GROUP_VALUE = ARMY_CONTROLLER_MASTER_VALUE;
inline constexpr int32_t ARMY_CONTROLLER_TABLE_ROWS = 64;
// Among the ten values as well: a second copy of the controller's own id,
// the site it acts at, its two order values (from 5) and its leader's figure
// (two copies, from 7).
inline constexpr int ARMY_CONTROLLER_OWN_ID_VALUE = 3;
inline constexpr int ARMY_CONTROLLER_SITE_VALUE = 4;
inline constexpr int ARMY_CONTROLLER_ORDER_VALUE = 5;
inline constexpr int ARMY_CONTROLLER_LEADER_VALUE = 7;

// One army led by a controller: the army's id, its camp rectangle in travel
// units and its size (members plus grouped members).
struct army_entryst {
    int32_t army_id = -1;
    int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    int32_t size = 0;
};

// The payload of a kind, in the order the kind declares its fields. Which of
// the parts a kind has, and how many values, is fixed per kind (see the .cpp).
struct army_controller_payloadst {
    std::vector<int32_t> values;
    std::vector<army_entryst *> entries;  // owned, sorted by army id
    std::vector<std::vector<int32_t>> lists;
    std::vector<int16_t> shorts;

    army_controller_payloadst() = default;
    army_controller_payloadst(const army_controller_payloadst &) = delete;
    army_controller_payloadst &operator=(const army_controller_payloadst &) = delete;
    ~army_controller_payloadst();
};

// Two tables of at most 64 rows: four columns, then three.
struct army_controller_table_blockst {
    int32_t rows4[ARMY_CONTROLLER_TABLE_ROWS][4] = {};
    int32_t count4 = 0;
    int32_t rows3[ARMY_CONTROLLER_TABLE_ROWS][3] = {};
    int32_t count3 = 0;
};

struct army_controller_extensionst {
    std::vector<army_controller_table_blockst *> blocks;  // owned
    int32_t values4[4] = {-1, -1, -1, -1};
    std::string name;
    int32_t value = 0;
    int32_t values2[2] = {-1, -1};
    std::vector<int32_t> list;
    int32_t last2[2] = {-1, -1};

    army_controller_extensionst() = default;
    army_controller_extensionst(const army_controller_extensionst &) = delete;
    army_controller_extensionst &operator=(const army_controller_extensionst &) = delete;
    ~army_controller_extensionst();
};

struct army_controllerst {
    int32_t id = -1;
    int32_t entity_id = -1;
    int32_t pair_values[2] = {-1, -1};  // kept with the record for its users
    int32_t pos_x = -1, pos_y = -1;     // travel units: the centre of its armies' 3 x 3 square
    // Where the controller's group travels, in travel units (48 per world
    // square, 3 per embark tile); -1 none. Saved at the end of the record.
    int32_t destination_x = -1, destination_y = -1;
    int32_t unreset_values[2] = {0, 0};  // not reset when a slot is reused
    std::vector<int32_t> id_list1;
    int32_t values[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<int32_t> id_list2;
    int32_t flags = 0;
    // The seven further lists, third to ninth.
    std::vector<int32_t> id_list3, id_list4, id_list5, id_list6, id_list7, id_list8, id_list9;
    army_controller_extensionst *extension = nullptr;  // owned
    army_controller_payloadst *payload = nullptr;      // owned
    int32_t kind = -1;                                 // 1 .. 25; -1 while free or released
    int64_t pool_slot = 0;                             // not saved

    army_controllerst() = default;
    army_controllerst(const army_controllerst &) = delete;
    army_controllerst &operator=(const army_controllerst &) = delete;
    ~army_controllerst();
};

// The pool of the world's controllers; its live list is the world's controller list.
record_poolst<army_controllerst> &army_controller_pool();

// A prepared controller from the pool, without an id; the caller assigns the
// id and lists it before the next take. A reused slot's old contents are
// destroyed first.
army_controllerst *pool_new_army_controller(record_poolst<army_controllerst> &pool = army_controller_pool());
// The same with the next id (the counter grows), inserted into the list.
army_controllerst *pool_new_army_controller_with_id(std::vector<army_controllerst *> &controllers, int32_t &next_id,
                                                    record_poolst<army_controllerst> &pool = army_controller_pool());
// The same with `next_army_controller_global_id` and the world's controller list.
army_controllerst *pool_new_army_controller_with_id();

// The world lists that releasing a controller detaches it from.
struct army_controller_world_lists {
    std::vector<army_controllerst *> &controllers;
    std::vector<historical_entityst *> &entities;
    std::vector<armyst *> &armies;
    std::vector<unitst *> &active_units;
    // Holds the embark-tile records whose camps kind-4 controllers own; none
    // while no world map is loaded.
    world_datast *world_data = nullptr;
};

// Detaches and empties a controller; its slot stays taken until the pool
// reuses it. Safe to run twice: the second run touches no army or unit.
void army_controller_release(army_controllerst &controller, const army_controller_world_lists &world);
void army_controller_release_call(army_controllerst &controller, const army_controller_world_lists &world);
// Release from the lists of the global world.
void army_controller_release(army_controllerst &controller);
// Frees what a controller owns (extension, payload, id lists): the pool's
// destroy step for a reused slot, whose record was released before.
void army_controller_destroy(army_controllerst &controller);

void army_controller_set_kind(army_controllerst &controller, int32_t kind);
int32_t army_controller_get_kind(const army_controllerst &controller);

// The payload's army entries for kinds 2, 7, 11, 12, 13, 14 and 15; null otherwise.
std::vector<army_entryst *> *get_army_entries(army_controllerst &controller);

// Where armies may camp: the world's size in travel units and the test for a
// world site within the 3 x 3 world squares around a travel position.
struct army_camp_world {
    int32_t width = 0;
    int32_t height = 0;
    std::function<bool(int32_t x, int32_t y)> site_near;
};
// Lists an army that has this controller and is not listed yet, with a camp
// square drawn near the first entry's, away from world sites.
void add_army_entry(army_controllerst &controller, armyst &army, const army_camp_world &world);

// Follows master controller ids to the first controller of kind 4 and marks
// its payload (flag bit 0).
void mark_chain_head(army_controllerst &controller, const std::vector<army_controllerst *> &controllers);

void unit_clear_controller(unitst &unit);
army_controller_extensionst *extension_new();

bool army_controller_write(const army_controllerst &controller, compressed_filest &file);
// Reads into a prepared controller (kind -1, empty lists) for a file of the
// given version. A table row count above 64 fails the read.
bool army_controller_read(army_controllerst &controller, compressed_filest &file, int32_t version);
