#include "defs/site_world_vocab.h"

const token_table32 site_type_table = {
    {"PLAYER_KEEPSTEAD", 0}, {"DARK_KEEPSTEAD", 1}, {"CAVE", 2},      {"CAVE_DETAILED", 3},
    {"TREE_CITY", 4},        {"CITY", 5},           {"KEEPSTEAD", 8}, {"MONUMENT", 10},
};

const token_table16 world_construction_table = {
    {"ROAD", 0},
    {"TUNNEL", 1},
    {"BRIDGE", 2},
    {"WALL", 3},
};
