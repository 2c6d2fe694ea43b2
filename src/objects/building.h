#pragma once
// buildingst: the shared base of every placed structure. Declared so far: the
// position, material, identity, name and area fields, and the items it holds
// with the heat they take from their surroundings.

#include <cstdint>
#include <string>
#include <vector>

// The byte mask of a building's area or room: `extents` holds width x height
// bytes row by row (y outer); null when the building has no mask.
struct building_extentsst {
    uint8_t *extents = nullptr;  // owned
    int32_t x = 0, y = 0;
    int32_t width = 0, height = 0;

    building_extentsst() = default;
    building_extentsst(const building_extentsst &) = delete;
    building_extentsst &operator=(const building_extentsst &) = delete;
    ~building_extentsst() { delete[] extents; }
};

// A unit that uses a building, in a role (6: a patient resting in it).
struct itemst;

// Bits of `buildingst::flags`.
inline constexpr uint32_t BUILDING_FLAG_REMOVED = 0x10;

// An item in or of a building, with how the building uses it (2: a part of
// its structure).
struct building_itemst {
    itemst *item = nullptr;  // not owned
    int16_t use_mode = 0;
};

struct building_userst {
    int32_t unit_id = -1;
    int32_t role = -1;
};
inline constexpr int32_t BUILDING_USER_PATIENT = 6;

struct buildingst {
    int32_t x1 = -30000, y1 = -30000;
    int32_t centerx = -30000;
    int32_t x2 = -30000, y2 = -30000;
    int32_t centery = -30000;
    int32_t z = -30000;
    uint32_t flags = 0;
    int16_t mat_type = -1;
    int32_t mat_index = -1;
    int32_t age = 0;
    int16_t race = -1;
    int32_t id = -1;
    std::string name; // the given name; empty unless the player or the world named it
    building_extentsst room;
    std::vector<building_userst> users;
    std::vector<building_itemst *> contained_items;  // owned records, in order of entry

    buildingst() = default;
    buildingst(const buildingst &) = delete;
    buildingst &operator=(const buildingst &) = delete;
    virtual ~buildingst();

    // The building type (0..54); -1 for the base classes.
    virtual int16_t get_type() const { return -1; }
    // Whether the building stands on the tile: inside its mask when it has
    // one, else inside its rectangle.
    bool covers_tile(int32_t tx, int32_t ty) const;

    // The displayed name: the given name when there is one; the kinds build one
    // from their kind, material and contents otherwise.
    virtual void get_name(std::string &out) const;

    // Whether heat of the level reaches what the building holds: true when it
    // holds nothing, else the first item's answer.
    bool first_item_check(int32_t level) const;
    // With TEMPERATURE on, gives every held item the temperature (last first),
    // stopping once the building has been removed (flag bit 4).
    void update_item_temperature(uint16_t temperature, bool now, bool contents);
};
