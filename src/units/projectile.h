#pragma once
// Projectile records: the base of everything that flies through the map, and
// the item projectile that carries a thrown, shot or flung item. A flying item
// holds a projectile link naming its projectile and stays claimed while it
// holds any; the projectile takes that link away when it ends.

#include <cstdint>

class compressed_filest;
struct itemst;
struct map_viewportst;
struct unitst;

// Bits of `projst::flags`.
enum : uint32_t {
    PROJ_FLAG_LAUNCHED = 0x1,        // thrown, shot, launched or falling
    PROJ_FLAG_LANDING_DONE = 0x2,    // lodged in the struck unit: landing does nothing
    PROJ_FLAG_BOUNCING = 0x4,        // rolls on after its range; bounces while fast
    PROJ_FLAG_PASSES_TREES = 0x8,    // passes tree tiles and strikes nobody in flight
    PROJ_FLAG_HEAVY = 0x10,          // fells trees, strikes repeatedly, flies on after a stop
    PROJ_FLAG_REMOVE_NOW = 0x20,     // deleted at the next advance without a step
    PROJ_FLAG_ANY_TARGET = 0x40,     // may strike any unit in its way
    PROJ_FLAG_IMPACT_STRIKE = 0x80,  // a one-tile strike record
    PROJ_FLAG_FREE_FLIGHT = 0x100,   // moves by speed, offset and gravity
    PROJ_FLAG_NOT_PAUSING = 0x200,   // never holds adventure play still
    PROJ_FLAG_COLLISION_STRIKE = 0x400,
    PROJ_FLAG_LOOSE_ITEM = 0x800,    // not a vehicle: no vehicle collisions
    PROJ_FLAG_OWN_JUMP = 0x1000,
    PROJ_FLAG_STOPPED = 0x2000,      // stopped by what it struck
    PROJ_FLAG_NO_DEFENCE = 0x4000,   // only while a temporary strike record is resolved
    PROJ_FLAG_KEEP_ITEM_REF = 0x8000,  // deleting leaves the item's link in place
    PROJ_FLAG_AIMED_PART_SPECIAL = 0x10000,
    PROJ_FLAG_FRIENDLY_FIRE_OK = 0x20000,
};

enum projectile_kind : int32_t {
    PROJECTILE_NONE = -1,
    PROJECTILE_ITEM = 0,
    PROJECTILE_UNIT = 1,
    PROJECTILE_MAGIC = 2,
};

struct proj_list_linkst;

// The save version from which a projectile record ends with its aimed body
// part.
inline constexpr int32_t PROJ_TARGET_BODY_PART_VERSION = 3015;

struct projst {
    proj_list_linkst *list_node = nullptr;
    int32_t id = -1;
    unitst *firer = nullptr;  // who threw, shot or cast it; saved by id
    struct posst {
        int16_t x = -30000, y = -30000, z = -30000;
    } origin_pos, target_pos, cur_pos, prev_pos;
    int32_t distance_flown = 0;
    int32_t max_range = 0;
    int32_t hit_min_distance = 0;  // strikes nobody below this many steps; -1 nobody at all
    int32_t low_hit_distance = 0;  // a prone unit can be struck from this many steps; -1 never
    uint32_t flags = 0;
    int16_t step_wait = 0, step_delay = 0;
    int32_t accuracy = 0;  // added to the hit roll: 0 to 10 plus the item's quality for a strike
    int32_t fall_depth = 0;
    int32_t velocity = 0;  // the strike velocity handed to strike resolution
    int32_t launcher_item_id = -1;
    int32_t last_hit_item_id = -1, last_hit_unit_id = -1;
    int32_t target_unit_id = -1;
    int16_t target_body_part = -1;
    int32_t attack_level = 0;  // transient
    // Free flight inside a tile, its step and the change collected in a pass.
    int32_t fine_offset[3] = {0, 0, 0};
    int32_t speed[3] = {0, 0, 0};
    int32_t accel[3] = {0, 0, 0};

    // Appends the projectile to the end of the world's list; outside loading
    // it takes the next projectile id.
    explicit projst(bool loading);
    // Unlinks the projectile from the world's list.
    virtual ~projst();
    projst(const projst &) = delete;
    projst &operator=(const projst &) = delete;

    virtual int32_t get_kind() const { return PROJECTILE_NONE; }
    // Comes to rest; out_of_line: the line of flight ran out. True when the
    // projectile is done with.
    virtual bool land(bool out_of_line);
    // One step of flight; true when the projectile is finished and may go.
    virtual bool flight_step();
    // A resting projectile over open space starts to drop straight down,
    // unless the tile catches it (some tiles half the time). True when it now
    // falls.
    bool try_start_fall();
    // Puts the projectile on the map display when its tile is in view and
    // not hidden: its character at its map cell in text mode, its picture in
    // the layer buffer of its level in graphics mode (ms: the frame clock).
    // Flying units draw nothing here: the unit pass draws them.
    virtual void draw_text(const map_viewportst &) const {}
    virtual void draw_on_map(const map_viewportst &, uint32_t) const {}
    // The record: the base part (units/projectile_file.cpp), then the
    // kind's fields. A lost launching unit reads back as none, silently.
    virtual bool read_file(compressed_filest &file, int32_t version);
    virtual void write_file(compressed_filest &file) const;
    // Whether the projectile carries nothing; such a projectile is removed
    // after a load.
    virtual bool is_orphan() const { return false; }
};

struct proj_itemst : projst {
    itemst *item = nullptr;

    explicit proj_itemst(bool loading) : projst(loading) {}
    // Takes the item's link to this projectile away (unless the item side
    // already did) and unclaims the item when no projectile link is left.
    ~proj_itemst() override;
    int32_t get_kind() const override { return PROJECTILE_ITEM; }
    // One tile along the line from origin to target (units/projectile_flight.cpp).
    bool flight_step() override;
    // One step of free flight: speed, gravity and drag in sub-tile units,
    // tile borders crossed, and rest where nothing carries it further.
    bool free_flight_step();
    // True when the caller is to lay the item on the ground; debris that is
    // not launched does so, and a boulder among it shatters into rocks
    // (units/projectile_landing.cpp).
    bool land(bool out_of_line) override;
    // A lost item is written as -1 and read back as none with a log line.
    bool read_file(compressed_filest &file, int32_t version) override;
    void write_file(compressed_filest &file) const override;
    bool is_orphan() const override { return item == nullptr; }
    // The flying item as it lies on the map (units/projectile_drawing.cpp).
    void draw_text(const map_viewportst &view) const override;
    void draw_on_map(const map_viewportst &view, uint32_t ms) const override;
};

struct proj_unitst : projst {
    unitst *unit = nullptr;

    explicit proj_unitst(bool loading) : projst(loading) {}
    int32_t get_kind() const override { return PROJECTILE_UNIT; }
    // The unit comes down at the current tile: on its feet after its own jump
    // onto a free tile, else knocked down and stunned (units/projectile_landing.cpp).
    bool land(bool out_of_line) override;
    // Until units fly tile by tile, a flying unit comes down where it is.
    bool flight_step() override;
    bool read_file(compressed_filest &file, int32_t version) override;
    void write_file(compressed_filest &file) const override;
    bool is_orphan() const override { return unit == nullptr; }
};

struct proj_magicst : projst {
    int16_t no_effects = 0;  // non-zero: no fire trail, no burning, no picture
    int16_t magic_power = 0;

    explicit proj_magicst(bool loading) : projst(loading) {}
    int32_t get_kind() const override { return PROJECTILE_MAGIC; }
    // A ball of flames (units/projectile_drawing.cpp).
    void draw_text(const map_viewportst &view) const override;
    void draw_on_map(const map_viewportst &view, uint32_t ms) const override;
    bool read_file(compressed_filest &file, int32_t version) override;
    void write_file(compressed_filest &file) const override;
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
// The projectile strikes the unit through the registered resolver.
void strike_with_projectile(unitst *attacker, unitst *target, projst *projectile);

// A moving vehicle meets a flying unit on its tile: when a velocity component
// left by the exchange of momentum exceeds 9999 in magnitude, the vehicle's
// item strikes the unit through a projectile that lives only for the strike
// (it takes a projectile id, adds no link and leaves the item as it was).
// True when a strike was made.
bool strike_unit_with_moving_item(itemst *item, unitst *unit, int16_t x, int16_t y, int16_t z, int32_t vx,
                                  int32_t vy, int32_t vz);

// The projectile in the world's list with that id; null when none.
projst *find_projectile(int32_t id);

// A new empty projectile of the kind (0 item, 1 unit, 2 magic), made for a
// load (last in the world's list, without a new id); null for any other kind.
projst *new_projectile_of_kind(int16_t kind);
// The projectile factory of a load: an int16 kind from the stream, then the
// projectile of that kind; null (the stream failed) for an unknown kind.
projst *read_new_projectile(compressed_filest &file);

// The projectiles section: every projectile's record in list order. The
// reader fills the projectiles already listed, then deletes those that lost
// what they carried.
void write_projectiles_section(compressed_filest &file);
bool read_projectiles_section(compressed_filest &file, int32_t version);

// Percent chance that a tile of the type keeps a resting projectile from
// falling.
int32_t tile_catch_chance(int32_t tiletype);

// Whether something resting on the tile would drop from it: the tile is open
// space over a tile of the level below that things can enter.
bool could_fall_from(int16_t x, int16_t y, int16_t z);
// The item, lying at the tile with nothing holding it up, starts to drop:
// it leaves where it lay, a free-flying projectile carries it from the tile
// and the units riding it go along.
proj_itemst *start_item_fall(itemst &item, int16_t x, int16_t y, int16_t z);
// A launching trap throws everything on its tile into free flight: the
// items lying there (a cart keeps its vehicle collisions, anything else
// bounces loose) and the units standing or lying there. strong: the hard
// throw; the rectangle is the area the launched units' groups learn to fear
// (projectile_launch.cpp).
void launch_from_tile(int16_t x, int16_t y, int16_t z, bool strong, int16_t x_from, int16_t x_to, int16_t y_from,
                      int16_t y_to);

// Free flight measures within a tile: 100000 across in x and y, 150000 in z,
// 0 at the centre; gravity takes 4900 of upward speed each step.
inline constexpr int32_t FREE_FLIGHT_TILE_XY = 100000;
inline constexpr int32_t FREE_FLIGHT_TILE_Z = 150000;
inline constexpr int32_t FREE_FLIGHT_GRAVITY = 4900;

// The momentum a moving body A passes to a body B it runs into, axis by axis
// (x, y, z): A slows and B takes up speed by their masses (below 1 counts as
// 1). When A does not catch up with B on an axis the exchange stops there:
// A keeps the changes made so far and B is left as it was.
void exchange_momentum(int32_t mass_a, int32_t speed_a[3], int32_t mass_b, int32_t speed_b[3]);
