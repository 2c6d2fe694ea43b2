#pragma once
// armyst: a group travelling across the world map outside the local map, with
// its named members and unnamed population groups, steered by an army
// controller. Armies come from a block pool; the world keeps the live ones in
// a list sorted by id. Declared so far: the record with its types and start
// values, its members, and the pool.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"
#include "core/record_pool.h"
#include "history/population_link.h"

struct army_controllerst;
struct itemst;
struct nemesis_recordst;
struct unitst;

inline constexpr int64_t ARMY_POOL_SMALLEST_BLOCK = 250;

struct army_memberst {
    int32_t nemesis_id = -1;
    int32_t hunger_timer = 0, thirst_timer = 0, sleepiness_timer = 0;
    int32_t need_d = 0;
    int32_t blood_timer = 0;
    int32_t member_flags = 0;
    int32_t local_x = -1000000, local_y = -1000000, local_z = -1000000;
    int32_t tracking_value = 0;
    int32_t stealth_value = 0;
    int32_t smell_trigger = 100, low_light_vision = 0, odor_level = 0;
    std::vector<std::string *> member_texts;  // owned
    int32_t update_counter = 0;
    int32_t mount_nemesis_id = -1;
    int32_t member_move_factor = 16;
    int32_t member_link = -1;
    int32_t member_squad_index = -1;

    army_memberst() = default;
    army_memberst(const army_memberst &) = delete;
    army_memberst &operator=(const army_memberst &) = delete;
    ~army_memberst();
};

// A number of unnamed creatures of one kind travelling with an army (or living
// at a site). What they are (the population key) is declared with the site
// populations.
struct population_groupst {
    int32_t race_caste = -1;  // what the creatures are: the first word of the population key
    int32_t count = 0;
    int32_t group_extra = -1;  // saved with the army from version 3553 on
    population_linkst link;    // saved with the army from version 3553 on
};

struct armyst {
    int32_t id = -1;
    int16_t pos_x = -1, pos_y = -1;  // travel units: 48 per world square, 3 per embark tile
    int16_t pos_layer = -1;
    int16_t last_pos_x = -1, last_pos_y = -1, last_pos_layer = -1;
    int16_t move_timer = 0;
    int32_t wander_timer = 0;
    int32_t watch_timer = 0;
    std::vector<army_memberst *> members;               // owned, sorted by nemesis id
    std::vector<population_groupst *> population_groups;  // owned
    int32_t max_tracking = 0;
    int32_t min_stealth = 10000;
    int32_t move_delay_factor = 16;
    int32_t controller_id = -1;
    army_controllerst *controller = nullptr;  // resolved from controller_id, not saved
    flagarrayst flags;
    std::vector<int32_t> route_x, route_y;
    std::vector<int32_t> square_route_x, square_route_y;
    int32_t link_a = -1, link_b = -1;
    int32_t track_record_id = -1;
    int32_t min_smell_trigger = 100;
    int32_t max_odor_level = 0;
    int32_t max_low_light_vision = 0;
    std::vector<std::string *> sensed_creature_classes;  // owned
    std::vector<std::string *> creature_classes;         // owned
    int16_t camp_item_type = -1;
    int16_t camp_item_subtype = -1;
    int16_t camp_mat_type = -1;
    int32_t camp_mat_index = -1;
    std::vector<itemst *> items;
    int64_t pool_slot = 0;  // not saved

    // Members plus the counts of the population groups.
    int32_t get_size() const;
    // Whether it marches as a military force: by its controller's kind (0-3,
    // 5-10, 15; a camp, kind 4, when its data says so); not without one.
    bool is_military() const;

    // Joins the figure (with the unit that stands for it on the map, if any)
    // to the army: it leaves wherever it was, travels with this army from
    // now, and the army's senses take in its own. Null without a record.
    army_memberst *add_member(nemesis_recordst *nemesis, unitst *unit);
    // Folds one member's senses into the army's best and worst values.
    void merge_member(const army_memberst &member);
    // The senses again from the members alone, after some have left.
    void recompute_senses();
};

record_poolst<armyst> &army_pool();
// Frees an army's contents (members, groups, lists) ahead of a slot's reuse.
void army_destroy(armyst &army);
// Takes a slot and resets it to the army start state; a reused slot's old
// contents are destroyed first.
armyst *army_pool_take_slot(record_poolst<armyst> &pool = army_pool());

// Takes the army out of the world: its carried items are let go (not
// deleted), its members and population groups deleted, and it leaves its
// controller's entity's army list and the world's army list. The record stays
// in its pool slot until the pool next counts the live armies; the controller
// is left as it is.
void remove_army(armyst &army);
// The removal as the callers that hold only the army reach it.
void army_remove_wrapper(armyst &army);

// Removes every item the army carries from the world's item lists, deletes
// it, and empties the list.
void army_discard_goods(armyst &army);

// The player's-civilisation mark on an army (bit 7 of the first flag byte),
// set when a unit of the keepstead leaves with it.
inline constexpr int32_t ARMY_FLAG_PLAYER_CIV = 7;

// A fresh army from the pool with the next army id, listed in the world's
// army list, with cloth tents; it is not on the world map until placed.
armyst *new_army();
