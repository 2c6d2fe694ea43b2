// Terrain textures and classes of the textured world map.

#include "worldgen/world_map_terrain.h"

#include "defs/geology_vocab.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "worldgen/world_data.h"
#include "worldgen/world_map_marks.h"

namespace {

// Each family's five members follow each other, five variants apiece.
#define FAMILY_IN_ORDER(stem) \
  static_assert(TS_##stem##_EVILSAV == TS_##stem + 5 && TS_##stem##_EVIL == TS_##stem + 10 && \
                TS_##stem##_GOODSAV == TS_##stem + 15 && TS_##stem##_GOOD == TS_##stem + 20)
// The texture slot is worked out below as family + 5 * flavour + variant, so the build must stop
// if a family's members leave the order of terrain_flavour. The sand desert family is absent here
// because sand_member names each of its members.
FAMILY_IN_ORDER(GRASSLAND_TEMP);
FAMILY_IN_ORDER(GRASSLAND_TROP);
FAMILY_IN_ORDER(HILLS);
FAMILY_IN_ORDER(SHRUBLAND);
FAMILY_IN_ORDER(SAVANNA_TROP);
FAMILY_IN_ORDER(SAVANNA_TEMP);
FAMILY_IN_ORDER(TUNDRA);
FAMILY_IN_ORDER(MARSH);
FAMILY_IN_ORDER(SWAMP);
FAMILY_IN_ORDER(BADLANDS);
FAMILY_IN_ORDER(ROCKY_HILLS);
FAMILY_IN_ORDER(ROCKY_PLAINS);
FAMILY_IN_ORDER(BEACH);
FAMILY_IN_ORDER(GLACIER);
FAMILY_IN_ORDER(LAKE);
FAMILY_IN_ORDER(OCEAN);
FAMILY_IN_ORDER(OCEAN_DEEP);
FAMILY_IN_ORDER(FROZEN_OCEAN);
#undef FAMILY_IN_ORDER

// Terrain classes by flavour: good, evil, neutral.
int32_t by_flavour(int32_t flavour, int32_t good, int32_t evil, int32_t neutral)
{
  // Savagery is dropped here: GOOD and GOODSAV share one class, as do EVIL and EVILSAV. A biome
  // whose savage squares need a class of their own must test the flavour before it calls this, as
  // the glacier case does.
  if (flavour == TERRAIN_GOOD || flavour == TERRAIN_GOODSAV) return good;
  if (flavour == TERRAIN_EVIL || flavour == TERRAIN_EVILSAV) return evil;
  return neutral;
}

// Gives the first of the five variants of the sand member. It goes by name because the order of
// the sand members is not asserted above; the default serves the plain flavour.
int32_t sand_member(int32_t flavour)
{
  switch (flavour) {
  case TERRAIN_EVILSAV: return TS_SAND_DESERT_EVILSAV;
  case TERRAIN_EVIL: return TS_SAND_DESERT_EVIL;
  case TERRAIN_GOODSAV: return TS_SAND_DESERT_GOODSAV;
  case TERRAIN_GOOD: return TS_SAND_DESERT_GOOD;
  default: return TS_SAND_DESERT;
  }
}

}  // namespace

// Evilness decides first, and savagery only splits its two extremes. Evilness 70 with savagery 66
// gives EVILSAV and evilness 32 with savagery 65 gives GOOD, while evilness 50 with savagery 90
// stays PLAIN.
int32_t terrain_flavour_of(int32_t evilness, int32_t savagery)
{
  const bool savage = savagery >= 66;
  if (evilness >= 66) return savage ? TERRAIN_EVILSAV : TERRAIN_EVIL;
  if (evilness < 33) return savage ? TERRAIN_GOODSAV : TERRAIN_GOOD;
  return TERRAIN_PLAIN;
}

// Chooses a texture family and a terrain class from the biome, then adds flavour and variant to
// the family at the end. A square off the map, or a biome that draws nothing, returns with
// texture_slot still -1, which the drawing function takes as its sign to stop.
square_terrain_pickst pick_square_terrain(const world_datast &data, int32_t x, int32_t y, int32_t moisture,
                                          int32_t seed_x, int32_t seed_y, bool early_phase,
                                          int32_t elevation_override)
{
  square_terrain_pickst pick;
  if (!data.in_map(x, y)) return pick;
  // The early phase asks for a biome without lakes and makes no use of moisture.
  const int32_t biome = early_phase ? data.get_biome_type_no_lake(x, y)
                                    : data.get_biome_type_with_moisture(x, y, moisture);
  const int32_t f = terrain_flavour_of(data.value(x, y, WORLD_SQUARE_EVILNESS), data.value(x, y, WORLD_SQUARE_SAVAGERY));
  pick.flavour = f;
  const int32_t drainage = data.value(x, y, WORLD_SQUARE_DRAINAGE);
  // Since -1 means no override, this value is the square's own elevation in that case. Peaks and
  // beaches test the override itself as well, so they appear only when the caller passes one.
  const int32_t elevation = elevation_override != -1 ? elevation_override : data.value(x, y, WORLD_SQUARE_ELEVATION);
  int32_t family = -1;
  // The classes 1 to 3 stand for mountains, forests, hills and the temperate open land; the other
  // cases replace them.
  int32_t land = by_flavour(f, 1, 2, 3);
  switch (biome) {
  case BIOME_TYPE_MOUNTAIN: {
    // A mountain gets grassland as its background, and its height is handed back separately in
    // pick.mountain.
    family = TS_GRASSLAND_TEMP;
    // The early thresholds lie 150 higher because elevation is then still on its 400 scale.
    const int32_t t1 = early_phase ? 400 : 250, t2 = early_phase ? 366 : 216, t3 = early_phase ? 333 : 183;
    // The tests run from the highest down. In the late phase an override of 260 gives PEAK, but
    // the same 260 read from the square itself gives only HIGH, and 190 gives MID.
    pick.mountain = elevation_override != -1 && elevation >= t1 ? MOUNTAIN_HEIGHT_PEAK
                    : elevation >= t2                           ? MOUNTAIN_HEIGHT_HIGH
                    : elevation >= t3                           ? MOUNTAIN_HEIGHT_MID
                                                                : MOUNTAIN_HEIGHT_LOW;
    break;
  }
  case BIOME_TYPE_GLACIER:
    family = TS_GLACIER;
    // Savage squares are taken out first, so by_flavour only has to tell plain good, plain evil
    // and neutral apart.
    land = f == TERRAIN_GOODSAV ? 25 : f == TERRAIN_EVILSAV ? 26 : by_flavour(f, 23, 24, 27);
    break;
  case BIOME_TYPE_TUNDRA:
    family = TS_TUNDRA;
    land = by_flavour(f, 20, 21, 22);
    break;
  case BIOME_TYPE_SWAMP_TEMPERATE_FRESHWATER:
  case BIOME_TYPE_SWAMP_TEMPERATE_SALTWATER:
  case BIOME_TYPE_SWAMP_TROPICAL_FRESHWATER:
  case BIOME_TYPE_SWAMP_TROPICAL_SALTWATER:
  case BIOME_TYPE_SWAMP_MANGROVE:
    family = TS_SWAMP;
    land = by_flavour(f, 9, 8, 7);
    break;
  case BIOME_TYPE_MARSH_TEMPERATE_FRESHWATER:
  case BIOME_TYPE_MARSH_TEMPERATE_SALTWATER:
  case BIOME_TYPE_MARSH_TROPICAL_FRESHWATER:
  case BIOME_TYPE_MARSH_TROPICAL_SALTWATER:
    family = TS_MARSH;
    land = by_flavour(f, 9, 8, 7);
    break;
  // Each forest draws the temperate grassland as its background, the tropical ones too, and keeps
  // the classes 1 to 3. Only pick.forest tells them apart.
  case BIOME_TYPE_FOREST_TAIGA: family = TS_GRASSLAND_TEMP; pick.forest = 3; break;
  case BIOME_TYPE_FOREST_TEMPERATE_CONIFER: family = TS_GRASSLAND_TEMP; pick.forest = 4; break;
  case BIOME_TYPE_FOREST_TEMPERATE_BROADLEAF: family = TS_GRASSLAND_TEMP; pick.forest = 2; break;
  case BIOME_TYPE_FOREST_TROPICAL_CONIFER: family = TS_GRASSLAND_TEMP; pick.forest = 5; break;
  case BIOME_TYPE_FOREST_TROPICAL_DRY_BROADLEAF: family = TS_GRASSLAND_TEMP; pick.forest = 1; break;
  case BIOME_TYPE_FOREST_TROPICAL_MOIST_BROADLEAF: family = TS_GRASSLAND_TEMP; pick.forest = 0; break;
  case BIOME_TYPE_GRASSLAND_TEMPERATE:
  case BIOME_TYPE_SAVANNA_TEMPERATE:
  case BIOME_TYPE_SHRUBLAND_TEMPERATE:
  case BIOME_TYPE_GRASSLAND_TROPICAL:
  case BIOME_TYPE_SAVANNA_TROPICAL:
  case BIOME_TYPE_SHRUBLAND_TROPICAL:
    // Drainage wins over the biome: a tropical savanna with drainage 60 takes the hills family and
    // keeps the classes 1 to 3 instead of the tropical 4 to 6.
    if (drainage >= 50) {
      family = TS_HILLS;
    } else if (biome == BIOME_TYPE_GRASSLAND_TEMPERATE) {
      family = TS_GRASSLAND_TEMP;
    } else if (biome == BIOME_TYPE_SAVANNA_TEMPERATE) {
      family = TS_SAVANNA_TEMP;
    } else if (biome == BIOME_TYPE_GRASSLAND_TROPICAL || biome == BIOME_TYPE_SAVANNA_TROPICAL) {
      family = biome == BIOME_TYPE_GRASSLAND_TROPICAL ? TS_GRASSLAND_TROP : TS_SAVANNA_TROP;
      land = by_flavour(f, 4, 5, 6);
    } else {
      family = TS_SHRUBLAND;
    }
    break;
  case BIOME_TYPE_DESERT_BADLAND:
    family = TS_BADLANDS;
    land = by_flavour(f, 17, 18, 19);
    break;
  case BIOME_TYPE_DESERT_ROCK:
    // Drainage changes only the texture here; plains and hills of rock share their classes with
    // the badlands.
    family = drainage < 50 ? TS_ROCKY_PLAINS : TS_ROCKY_HILLS;
    land = by_flavour(f, 17, 18, 19);
    break;
  case BIOME_TYPE_DESERT_SAND: {
    // The neutral sand's colour follows its soil, which the map does not
    // read yet: it shows the plain sand.
    pick.texture_slot = sand_member(f) + int32_t(map_hash(int64_t(seed_x) * 472 + int64_t(seed_y) * 334000) % 5);
    // The slot is already complete, variant included, so the case returns before the common
    // formula, for which family is still -1.
    pick.terrain_class = by_flavour(f, 10, 11, 16);
    return pick;
  }
  case BIOME_TYPE_OCEAN_TROPICAL:
  case BIOME_TYPE_OCEAN_TEMPERATE:
  case BIOME_TYPE_OCEAN_ARCTIC:
    // The order of these tests matters: a beach is chosen before the temperature is looked at, so
    // a freezing shore still shows as beach.
    if (elevation_override != -1 && elevation_override >= 99) {
      family = TS_BEACH;
      land = by_flavour(f, 30, 31, 32);
    } else if (data.value(x, y, WORLD_SQUARE_TEMPERATURE) < 0) {
      // Frost is tested before depth, so a freezing deep square shows the frozen ocean.
      family = TS_FROZEN_OCEAN;
      land = by_flavour(f, 33, 34, 35);
    } else if (elevation <= 75) {
      family = TS_OCEAN_DEEP;
      // Deep ocean has one class for every flavour, though its texture still follows the flavour.
      land = 36;
    } else {
      family = TS_OCEAN;
      land = by_flavour(f, 33, 34, 35);
    }
    break;
  case BIOME_TYPE_LAKE_TEMPERATE_FRESHWATER:
  case BIOME_TYPE_LAKE_TEMPERATE_BRACKISHWATER:
  case BIOME_TYPE_LAKE_TEMPERATE_SALTWATER:
  case BIOME_TYPE_LAKE_TROPICAL_FRESHWATER:
  case BIOME_TYPE_LAKE_TROPICAL_BRACKISHWATER:
  case BIOME_TYPE_LAKE_TROPICAL_SALTWATER:
    family = TS_LAKE;
    land = by_flavour(f, 33, 34, 35);
    break;
  default:
    return pick;  // pools and rivers draw nothing
  }
  // The coordinates are widened before the multiplication so that the products cannot overflow 32
  // bits. Seeds 2 and 1 give 944 + 334000 = 334944, whose hash modulo 5 is the variant, the same
  // at every redraw.
  const int32_t variant = int32_t(map_hash(int64_t(seed_x) * 472 + int64_t(seed_y) * 334000) % 5);
  // An evil square (flavour 2) with variant 3 lands at family + 13.
  pick.texture_slot = family + 5 * f + variant;
  pick.terrain_class = land;
  return pick;
}

void draw_square_terrain_tiles(world_layer_bufferst &buffer, const world_datast &data, int32_t x, int32_t y,
                               int32_t moisture, int32_t seed_x, int32_t seed_y, bool early_phase,
                               int32_t elevation_override)
{
  const square_terrain_pickst pick =
      pick_square_terrain(data, x, y, moisture, seed_x, seed_y, early_phase, elevation_override);
  // Returning here leaves both the background and the class at the cursor untouched.
  if (pick.texture_slot < 0) return;
  // The pick holds an index into the screen's slot table, and the table gives the texture to
  // write.
  buffer.set_base(gps.texture_indices.slot[pick.texture_slot]);
  buffer.set_terrain_class(pick.terrain_class);
}
