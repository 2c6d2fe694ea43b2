#pragma once
// Grabs, grips and chokes. A landed grab leaves a grip: two mirrored records
// (unit_hold_entryst) in the two units' `holds`. While it lasts the holder
// can lock a joint, choke, take down, throw, pinch, gouge, bend, strangle or
// shake, and either side can try to end it. The wrestling fields of an
// `attack` action name the grab or move: `wrestle_move` is the category (-1
// a plain strike, 0 a move through a grip, 1 a new grab), `own_grasp_part`
// and `target_grasp_part` the two parts, `wrestle_item_id` the two items,
// `wrestle_detail` the move and `wrestle_detail_short` the part it acts on.

#include <cstdint>
#include <vector>

struct itemst;
struct strike_infost;
struct unit_actionst;
struct unit_hold_entryst;
struct unitst;

enum wrestle_grip_state : int16_t {
    WRESTLE_GRIP_LATCHED = 0,
    WRESTLE_GRIP_HELD = 1,
    WRESTLE_GRIP_JOINT_LOCK = 2,
    WRESTLE_GRIP_CHOKE_HOLD = 3,
};

enum wrestle_move : int32_t {
    WRESTLE_MOVE_LOCK = 0,
    WRESTLE_MOVE_CHOKE = 1,
    WRESTLE_MOVE_TAKEDOWN = 2,
    WRESTLE_MOVE_THROW = 3,
    WRESTLE_MOVE_PINCH = 4,
    WRESTLE_MOVE_GOUGE = 5,
    WRESTLE_MOVE_BEND = 10,
    WRESTLE_MOVE_RELEASE = 11,
    WRESTLE_MOVE_SHAKE = 12,
    WRESTLE_MOVE_STRANGLE = 13,
};

// Categories of an attack's `wrestle_move`.
enum : int32_t {
    WRESTLE_CHOICE_NONE = -1,
    WRESTLE_CHOICE_MOVE = 0,
    WRESTLE_CHOICE_GRAB = 1,
};

// What one actor can do by wrestling against one target; built for one use.
struct wrestle_option_listst {
    unitst *target = nullptr;
    // The grab options, parallel: the actor's part and item, the target's
    // part and item (-1 / null where absent).
    std::vector<int16_t> grab_actor_part, grab_target_part;
    std::vector<itemst *> grab_actor_item, grab_target_item;
    // The actor's grip records on the target and, in the same order, the
    // target's mirrored ones (indexes into the two `holds`).
    std::vector<int32_t> actor_grips, target_grips;
    // The grip moves, parallel: index into actor_grips, the move, its part.
    std::vector<int32_t> move_grip, move_kind;
    std::vector<int16_t> move_part;

    wrestle_option_listst() = default;
    ~wrestle_option_listst() = default;
    // The grab option (kind 1) or grip move (kind 0) the attack's wrestling
    // fields name; both outputs untouched when none matches.
    static void find_choice(int32_t &kind, int32_t &index, const unit_actionst &choice,
                            const wrestle_option_listst &list, const unitst &actor);
};

// Fills the list of the actor against list.target; nothing without a target.
void list_wrestling_options(unitst &actor, wrestle_option_listst &list);

// Whether b (kept by b_owner) is the mirror of a (kept by a_owner).
bool grip_records_mirror(const unit_hold_entryst &a, int32_t a_owner, const unit_hold_entryst &b, int32_t b_owner);

// A new grip between the two units in the state; nothing when either is null.
// A `held` grip cancels the held unit's plain strikes by the gripped part or
// the weapon in it.
void make_wrestle_grip(unitst *holder, int16_t holder_part, itemst *holder_item, unitst *held, int16_t held_part,
                       itemst *held_item, int16_t state);

// Settles an attack whose wrestling fields are set. True when the attack is
// finished (a grip move or a miss); false for a new grab, with the strike
// filled for the ordinary strike resolution.
bool resolve_wrestling_move(unitst &actor, unitst &target, unit_actionst &attack, strike_infost &strike);

// A grip move with the two wrestling rolls already made (ra the actor's, rt
// the target's); grip indexes the actor's and the target's records.
void apply_grip_move(unitst &actor, unitst &target, const unit_actionst &attack, int32_t actor_grip,
                     int32_t target_grip, int32_t move, int16_t move_part, int32_t ra, int32_t rt);

// The wrestling roll (kind 6) with the experience argument.
int32_t wrestling_roll(unitst &u, int32_t experience);

// The force of a gouge or bend: (ra + 1) x 50,000 / f, or 6,000,000 once
// ra + 1 exceeds 100 x f.
int32_t grip_gouge_amount(int32_t ra, int32_t f);
// The speed (at most 50) and a direction that is never (0, 0) of a throw.
void draw_throw_speed(int32_t ra, int32_t f, int32_t &dx, int32_t &dy, int32_t &v);

// Removes the unit's grip record by index (its item links go with it).
void remove_grip_record(unitst &u, int32_t index);

// The holder lets go of every grip on a unit it is not fighting in a
// conflict, on both sides; a grip on a unit that is gone is dropped.
void release_grips_outside_conflicts(unitst &u);
