#pragma once
// Projectile records: the base of everything that flies through the map, and
// the item projectile that carries a thrown, shot or flung item. A flying item
// holds a projectile link naming its projectile and stays claimed while it
// holds any; the projectile takes that link away when it ends.

#include <cstdint>

struct itemst;
struct unitst;

// Bits of `projst::flags`.
enum : uint32_t {
    PROJ_FLAG_MOVING_ITEM_STRIKE_A = 1u << 4,
    PROJ_FLAG_REMOVE = 1u << 5,  // deleted at the next advance
    PROJ_FLAG_MOVING_ITEM_STRIKE_B = 1u << 10,
    PROJ_FLAG_STRIKING = 1u << 14,       // a strike by it is being resolved
    PROJ_FLAG_ITEM_LINK_GONE = 1u << 15, // the item side already let go
};

enum projectile_kind : int32_t {
    PROJECTILE_NONE = -1,
    PROJECTILE_ITEM = 0,
    PROJECTILE_UNIT = 1,
    PROJECTILE_MAGIC = 2,
};

struct proj_list_linkst;

struct projst {
    proj_list_linkst *list_node = nullptr;
    int32_t id = -1;
    uint32_t flags = 0;
    struct {
        int16_t x = -30000, y = -30000, z = -30000;
    } origin_pos, cur_pos, prev_pos;
    int32_t force = 0;
    int32_t strike_roll = 0;  // 0 to 10, adjusted by the item's quality

    // Appends the projectile to the end of the world's list; outside loading
    // it takes the next projectile id.
    explicit projst(bool loading);
    // Unlinks the projectile from the world's list.
    virtual ~projst();
    projst(const projst &) = delete;
    projst &operator=(const projst &) = delete;

    virtual int32_t get_kind() const { return PROJECTILE_NONE; }
    // Whether the projectile carries nothing.
    virtual bool is_empty() const { return false; }
};

struct proj_itemst : projst {
    itemst *item = nullptr;

    explicit proj_itemst(bool loading) : projst(loading) {}
    // Takes the item's link to this projectile away (unless the item side
    // already did) and unclaims the item when no projectile link is left.
    ~proj_itemst() override;
    int32_t get_kind() const override { return PROJECTILE_ITEM; }
    bool is_empty() const override { return item == nullptr; }
};

struct proj_unitst : projst {
    unitst *unit = nullptr;

    explicit proj_unitst(bool loading) : projst(loading) {}
    int32_t get_kind() const override { return PROJECTILE_UNIT; }
    bool is_empty() const override { return unit == nullptr; }
};

struct proj_magicst : projst {
    explicit proj_magicst(bool loading) : projst(loading) {}
    int32_t get_kind() const override { return PROJECTILE_MAGIC; }
};

// A new item projectile with the next id, last in the world's list, carrying
// nothing yet.
proj_itemst *new_item_projectile();
// Deletes the projectile (nothing for null).
void delete_projectile(projst *projectile);

// Resolves the strike of a projectile on a unit; registered by the combat
// code. Without it a strike changes nothing.
using projectile_strike_fn = void (*)(unitst *attacker, unitst *target, projst *projectile);
void set_projectile_strike_resolver(projectile_strike_fn resolver);

// A moving vehicle meets a flying unit on its tile: when a velocity component
// left by the exchange of momentum exceeds 9999 in magnitude, the vehicle's
// item strikes the unit through a projectile that lives only for the strike
// (it takes a projectile id, adds no link and leaves the item as it was).
// True when a strike was made.
bool strike_unit_with_moving_item(itemst *item, unitst *unit, int16_t x, int16_t y, int16_t z, int32_t vx,
                                  int32_t vy, int32_t vz);

// The projectile in the world's list with that id; null when none.
projst *find_projectile(int32_t id);
