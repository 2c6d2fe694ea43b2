#pragma once
// The vocabularies of land, rock and climate: inclusion types (1 to 4), layer
// types (0 to 7), region types (0 to 9), the world fields the generator
// computes (0 to 14 named of 24 slots) and the 51 biomes, each with its token
// table both ways.

#include <cstdint>

#include "defs/token_table.h"

enum inclusion_type : int16_t {
  INCLUSION_TYPE_NONE = -1,
  INCLUSION_TYPE_VEIN = 1,
  INCLUSION_TYPE_CLUSTER = 2,
  INCLUSION_TYPE_CLUSTER_SMALL = 3,
  INCLUSION_TYPE_CLUSTER_ONE = 4,
};

enum layer_type : int16_t {
  LAYER_TYPE_NONE = -1,
  LAYER_TYPE_SOIL,
  LAYER_TYPE_SOIL_OCEAN,
  LAYER_TYPE_SOIL_SAND,
  LAYER_TYPE_METAMORPHIC,
  LAYER_TYPE_SEDIMENTARY,
  LAYER_TYPE_IGNEOUS_INTRUSIVE,
  LAYER_TYPE_IGNEOUS_EXTRUSIVE,
  LAYER_TYPE_ALLUVIAL,
};

enum region_type : int16_t {
  REGION_TYPE_NONE = -1,
  REGION_TYPE_SWAMP,
  REGION_TYPE_DESERT,
  REGION_TYPE_FOREST,
  REGION_TYPE_MOUNTAINS,
  REGION_TYPE_OCEAN,
  REGION_TYPE_LAKE,
  REGION_TYPE_GLACIER,
  REGION_TYPE_TUNDRA,
  REGION_TYPE_GRASSLAND,
  REGION_TYPE_HILLS,
  REGION_TYPE_COUNT
};

enum world_field : int32_t {
  WORLD_FIELD_NONE = -1,
  WORLD_FIELD_ELEVATION,
  WORLD_FIELD_RAINFALL,
  WORLD_FIELD_VEGETATION,
  WORLD_FIELD_TEMPERATURE,
  WORLD_FIELD_EVIL,
  WORLD_FIELD_GEOLOGY,
  WORLD_FIELD_VOLCANISM,
  WORLD_FIELD_SAVAGERY,
  WORLD_FIELD_AIRMASS_TEMP,
  WORLD_FIELD_AIRMASS_X,
  WORLD_FIELD_AIRMASS_Y,
  WORLD_FIELD_WEATHER,
  WORLD_FIELD_DAILY_WINDS,
  WORLD_FIELD_SNOWFALL,
  WORLD_FIELD_SALINITY,
};
// A parameter set keeps this many field slots; only the first 15 have tokens.
inline constexpr int32_t WORLD_FIELD_SLOT_COUNT = 24;

enum biome_type : int32_t {
  BIOME_TYPE_NONE = -1,
#define BIOME_TYPE(token) BIOME_TYPE_##token,
#include "defs/biomes.def"
#undef BIOME_TYPE
  BIOME_TYPE_COUNT  // 51
};

extern const token_table16 inclusion_type_tokens;
extern const token_table16 layer_type_tokens;
extern const token_table16 region_type_tokens;
extern const token_table32 world_field_tokens;
extern const token_table32 biome_type_tokens;
