#pragma once
// What storage furniture a unit may put its belongings in: the summary of its
// own rooms (chests, cabinets, weapon racks, armour stands, a free floor tile
// and the count of owned items still lying about) and the summary of the
// furniture its squad position is given. The put-away code builds both once
// and then asks `unitst::choose_storage_spot` item by item.

#include <cstdint>

struct itemst;
struct unitst;

// A tile of the map; x -30000 for none.
struct storage_tilest {
    int16_t x = -30000, y = -30000, z = -30000;
    bool set() const { return x != -30000; }
};

inline constexpr int32_t STORAGE_ARMOUR_KINDS = 6;

struct room_storage_summaryst {
    storage_tilest free_tile;
    storage_tilest chest_pick;
    int16_t chest_best_free = 0;
    storage_tilest cabinet_pick;
    int16_t cabinet_best_free = 0;
    storage_tilest rack_pick;
    int16_t rack_best_free = 0;  // 0 to 5
    uint8_t stand_accepts[STORAGE_ARMOUR_KINDS] = {};
    storage_tilest stand_pick[STORAGE_ARMOUR_KINDS];
    int32_t unstored_item_count = 0;
    int32_t chest_count = 0, cabinet_count = 0, rack_count = 0, stand_count = 0;
};

struct squad_storage_summaryst {
    storage_tilest rack_pick;
    int16_t rack_best_free = 0;
    int32_t rack_count = 0;
    storage_tilest chest_pick;
    int16_t chest_best_free = 0;
    storage_tilest cabinet_pick;
    int16_t cabinet_best_free = 0;
    uint8_t stand_accepts[STORAGE_ARMOUR_KINDS] = {};
    storage_tilest stand_pick[STORAGE_ARMOUR_KINDS];
    int32_t chest_count = 0, cabinet_count = 0, stand_count = 0;
};

