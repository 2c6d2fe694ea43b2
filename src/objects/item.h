#pragma once
// itemst: the shared base of every item kind. Declared so far: the identity
// fields, the general references, the place on the map, what the item is and
// is made of, the naming entry and the text-mode picture, the world lists, and
// the operations by which the local map heats, wets and moves items (their
// bodies are the concrete layer's, objects/item_actual.h); the kinds supply
// their type and display name.

#include <cstdint>
#include <string>
#include <vector>

class general_refst;
struct historical_entityst;

// Bits of `itemst::flags`.
enum : uint32_t {
  ITEM_FLAG_ON_GROUND = 1u << 0,
  ITEM_FLAG_IN_CONTAINER = 1u << 3,  // held inside an item or by a unit
  ITEM_FLAG_REMOVED = 1u << 4,       // out of play: no place on the map
  ITEM_FLAG_IN_BUILDING = 1u << 5,   // building-bound
  ITEM_FLAG_HAS_CONTENTS = 1u << 6,  // a container with something in it
  ITEM_FLAG_CITIZEN_REMAINS = 1u << 7,
  ITEM_FLAG_ROTTEN = 1u << 8,
  ITEM_FLAG_WEB = 1u << 9,
  ITEM_FLAG_IN_CONSTRUCTION = 1u << 10,   // built into a construction
  ITEM_FLAG_ENCASED = 1u << 11,           // held in a solid tile (ice)
  ITEM_FLAG_TRADER = 1u << 15,            // merchants' goods
  ITEM_FLAG_PENDING_DELETION = 1u << 17,  // off the map, freed with its batch
  ITEM_FLAG_ARTIFACT = 1u << 18,
  ITEM_FLAG_FORBID = 1u << 19,
  ITEM_FLAG_UNLISTED = 1u << 20,          // already out of the item lists
  ITEM_FLAG_BURNING = 1u << 22,
  ITEM_FLAG_TEMPERATURES_CACHED = 1u << 28,  // the material's points are held
  ITEM_FLAG_WEIGHT_VALID = 1u << 29,
  ITEM_FLAG_IN_TILE_RECORD = 1u << 31,    // listed by its embark tile's record
};

struct itemst {
    struct {
        int16_t x = -30000, y = -30000, z = -30000;
    } pos;
    uint32_t flags = 0;
    uint32_t flags2 = 0;
    int32_t age = 0;
    int32_t id = -1;
    std::vector<general_refst *> general_refs;  // owned

    itemst() = default;
    // Leaves the world's item list and frees the references.
    virtual ~itemst();
    itemst(const itemst &) = delete;
    itemst &operator=(const itemst &) = delete;

    virtual int16_t get_type() const = 0;
    virtual int16_t get_subtype() const { return -1; }
    virtual int16_t get_mat_type() const { return -1; }
    virtual int32_t get_mat_index() const { return -1; }
    // The material that material lookups use: the kind's own for most kinds;
    // creature-made kinds answer the creature's.
    virtual int16_t get_actual_mat_type() const { return get_mat_type(); }
    virtual int32_t get_actual_mat_index() const { return get_mat_index(); }
    virtual int32_t get_stack_size() const { return 1; }
    // The quality of a made item (0 to 5); kinds without one answer 0 and
    // ignore a new value.
    virtual int16_t get_quality() const { return 0; }
    virtual void set_quality(int16_t quality) {}
    // The weight in whole units, recomputed first when flag bit 29 is clear.
    virtual int32_t get_total_weight() { return 0; }
    // Whether vermin can eat the item (meat, fish, cheese, prepared food,
    // seeds and the like); the kinds that are answer for themselves.
    virtual bool is_edible_by_vermin() const { return false; }
    // Whether the item stores food (a barrel, a storage tool).
    virtual bool is_food_storage() const { return false; }

    // Stack size times the dimension of one unit (150 for one bar).
    virtual int32_t get_total_amount() const { return 1; }

    // The kind's name for the item (mode 0 full with count, 1 plain singular, 2
    // plain plural), appended to out.
    virtual void get_display_name(std::string &out, uint8_t name_mode) const = 0;

    // The name every screen shows for the item: out is emptied first.
    void get_full_name(std::string &out, uint8_t name_mode, int32_t article_mode) const;

    // Where the item is on the map, through whatever holds it: the container it
    // is in, the unit that carries it. x is -30000 when it is nowhere (out of
    // play, or held by something that no longer exists).
    void get_map_position(int16_t &x, int16_t &y, int16_t &z) const;

    // What the item is worth in a fight: the armour level of worn armour,
    // the block value of a shield, the parry value of weapons and tools.
    virtual int16_t get_armor_level() const { return 0; }
    virtual int32_t get_block_value() const { return 0; }
    virtual int32_t get_parry_value() const { return 0; }
    // Counts one more use of the item in a fight.
    virtual void add_use_count() {}
    // What the item and its contents are worth to an entity (null: anyone).
    virtual int32_t get_value_with_contents(const historical_entityst *entity) const { return 0; }

    // Takes the item out of the world's kind and category lists (not out of
    // the list of every item).
    void remove_from_world_lists();
    // Puts the item into every list it qualifies for; `in_play` also into the
    // items of the local map.
    void add_to_world_lists(bool in_play);
    // Lays the item on the ground at the tile (recorded in its block when the
    // tile is on the map); false when it came to rest there.
    virtual bool move_to_ground(int16_t x, int16_t y, int16_t z);
    // Takes the item off the ground: its block forgets it and the tile's item
    // bit goes when nothing else lies there.
    void leave_ground(bool leave_record, bool drop_climbers);
    // Takes the item out of the container that holds it.
    void remove_from_container();

    // ---- heat, fire and wetting (objects/item_temperature.cpp) ----
    // The current temperature; 60001 for an item that keeps none.
    virtual uint16_t get_temperature() const { return 60001; }
    // Whether heat of level 0, 1 or 2 (11000, 12000, 50000) affects the item.
    virtual bool is_heat_affected(int32_t level) const;
    void extinguish() { flags &= ~ITEM_FLAG_BURNING; }
    // Puts the fire out and coats the item with the material.
    virtual void douse(int16_t mat_type, int32_t mat_index, int16_t mat_state, uint16_t temperature);
    virtual void set_temperature(uint16_t temperature, bool now, bool contents) {}
    // Sets the item burning when the temperature reaches its ignition point.
    virtual void try_ignite(uint16_t temperature) {}
    // The three steps the block temperature pass runs; each answers whether
    // it changed anything.
    virtual bool weather_contact() { return false; }
    virtual bool update_contaminant_temperatures(int16_t x, int16_t y, int16_t z) { return false; }
    virtual bool update_temperature_at_location(bool self, bool contents, bool full, int32_t rate) { return false; }
    // Takes the item out of play: its contents go too or are put on the
    // ground at the tile (x -30000: nowhere).
    virtual void remove_from_play(bool contents_too, int16_t x, int16_t y, int16_t z, bool announce) {}
    // Takes the item out of its container and puts it on the ground at the
    // tile, its contents with it when `recurse`; at x -30000 it leaves play.
    virtual void place_on_ground(bool recurse, int16_t x, int16_t y, int16_t z, bool announce) {}
    // Changes the stack size by n, never below 0.
    virtual void add_stack_size(int32_t n) {}

    // Tears down the item's links with the world: it leaves the list of every
    // item, its references are deleted (an artifact it is bound to is deleted
    // with its link), and its specific references are freed. The item itself
    // is freed by its owner afterwards.
    void destroy();
    // Removes and frees the first reference of that kind naming that id;
    // true when one was removed.
    bool remove_general_ref(int32_t type, int32_t id);
    // Strips the item's references: every one, or with mode 3 only its
    // activity links.
    void remove_all_refs(int32_t mode);
    // Forbids the item to the keepstead (flag 19), with what it contains.
    void forbid();

    // The item's character in text display.
    uint8_t get_display_char() const;
    // Sets the screen object's print colours to the item's on the background.
    void set_display_colors(int8_t background) const;
    // The item's picture in graphics display; 0 when it has none.
    int32_t get_texture(uint32_t tick) const;
};

// The long description of an item for the information panels: its full name
// and, with `detail`, what it is made of; ends with a full stop.
void make_item_description(const itemst &item, std::string &out, bool detail);

// The text-display character of an item of that type, subtype and material,
// with the item's flag word; '?' for a type without one.
uint8_t get_item_display_char(int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index, uint32_t flags);
