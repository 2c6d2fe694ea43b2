#pragma once
// The look list: one coloured line per thing at the map tile the player is
// looking at (creatures, small-creature populations, items, buildings and
// what they hold, flows, fires, the tile itself, its liquid and spatter, the
// tracks the adventurer has found there), or,
// for a tile the adventurer cannot see now, the noises heard there, the
// creatures sensed there and what is remembered of it. The keepstead and adventure screens show it beside
// the map.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct worldst;

enum look_kind : int32_t {
    LOOK_ITEM = 0,
    LOOK_TILE = 1,
    LOOK_UNIT = 2,
    LOOK_BUILDING = 3,
    LOOK_VERMIN = 4,
    LOOK_FLOW = 5,
    LOOK_CAMPFIRE = 6,
    LOOK_SPATTER = 7,
    LOOK_BUILDING_ITEM = 8,
    LOOK_FIRE = 9,
    LOOK_WATER = 10,
    LOOK_MAGMA = 11,
    LOOK_SPOOR = 12,
    LOOK_SOUND = 13,
    LOOK_REMEMBERED = 14,
    LOOK_SENSED_BLOOD = 15,
};

// One line of the list: what it names (the parameters, by kind) and the
// words and colours `describe` made of it.
struct look_entryst {
    int32_t kind = LOOK_TILE;
    // The id of the item, unit or building; the population's item id; the
    // flow guide's id.
    int32_t id = -1;
    int16_t race = 0, caste = 0;      // vermin
    uint32_t flags = 0;               // vermin bit 1 colony; flow bit 0 magma; water bit 0 stagnant, bit 1 salt
    int32_t amount = 1;               // vermin count; spatter amount class 1-3; liquid depth; noise time left
    int32_t flow_kind = 0;            // also the noise kind and the remembered kind
    int32_t item_type = -1, item_subtype = -1;  // spatter
    int32_t mat_type = -1, mat_index = -1, mat_state = 0;
    int16_t loudness = 0;
    int16_t x = -30000, y = -30000, z = -30000;
    // A track: the spoor's flag word, kind and its three maker values.
    uint16_t spoor_flags = 0;
    uint8_t spoor_kind = 0;
    int32_t spoor_values[3] = {-1, -1, -1};
    // A sensed creature: the sense's symbol and colours.
    uint8_t sense_symbol = 0;
    int16_t sense_fg = 0, sense_bg = 0, sense_bright = 0;
    std::string text;
    int8_t fg = 7, bg = 0;
    bool bright = true;

    // Sets the kind with the defaults of its parameters.
    void set_kind(int32_t new_kind);
    // Writes the text and colours from the kind and parameters.
    void describe();
};
// The screens draw the entries as lines.
using look_linest = look_entryst;

struct look_listst {
    std::vector<look_entryst> lines;
};

extern look_listst looklist;
// The page of a paged look box; a rebuild goes back to the first.
extern int32_t modepage;

// Empties the list.
void looklist_clear();

// Rebuilds the list for the map tile (x, y, z) as the world's view shows it
// now; empty off the map, on a missing block or on a hidden tile.
void build_look_list(worldst &world, int16_t x, int16_t y, int16_t z);
