// The variant hash and the site markers of the map drawings.

#include "worldgen/world_map_marks.h"

#include "world/map_access.h"

namespace {

// Shared by every map drawing; each pick reseeds it first.
uint64_t map_hash_state = 0;

}  // namespace

// Gives map drawings a repeatable pseudo-random number for a seed and picks the marker of a site
// from its facts. map_hash overwrites the shared state before drawing from it, so earlier picks
// have no influence on the result. site_marker_for keeps no state: it branches on the site type,
// then on population, size or kind, and returns a marker name paired with a number.
uint32_t map_hash(int64_t seed)
{
  map_hash_state = uint64_t(seed);
  return uint32_t(splitmix64_next(map_hash_state) >> 32);
}

// The first matching test wins, so the order of tests within a type matters. Without has_kind the
// kind values become -1, match no special kind and fall to the type's plain marker.
site_markerst site_marker_for(const site_marker_factsst &s)
{
  const int32_t p = s.population;
  const int16_t lair = s.has_kind ? s.lair_kind : -1;
  switch (s.type) {
  case 0:
  case 3:
    if (p <= 0) return {"SITE_RUIN_STOUTLING", 51};
    // Layers 0 to 3 give the first marker, 0 to 0 the hillocks, and a first layer other than 0 the
    // keepstead.
    if (s.first_layer == 0 && s.last_layer > 0) return {"SITE_VUDIZURODODU", 48};
    if (s.first_layer == 0 && s.last_layer == 0) return {"SITE_HILLOCKS", 49};
    return {"SITE_KEEPSTEAD", 50};
  case 1:
    if (p <= 0) return {"SITE_RUIN_GOBLIN", 54};
    return s.large ? site_markerst{"SITE_DARK_KEEPSTEAD_1", 52} : site_markerst{"SITE_DARK_KEEPSTEAD_2", 53};
  case 2:
  case 7:
    if (lair == 2) return {"SITE_LABYRINTH", 43};
    if (lair == 3) return {"SITE_SHRINE_TITAN", 44};
    if (lair == 4) return {"SITE_LAIR_BURROW", 45};
    return s.type == 2 ? site_markerst{"SITE_CAVE", 46} : site_markerst{"SITE_LAIR_BURROW", 45};
  case 4:
    if (s.large) return p > 0 ? site_markerst{"SITE_FOREST_RETREAT_2", 55} : site_markerst{"SITE_RUIN_FOREST_RETREAT_2", 57};
    return p > 0 ? site_markerst{"SITE_FOREST_RETREAT_1", 56} : site_markerst{"SITE_RUIN_FOREST_RETREAT_1", 57};
  case 5:
    if (!s.large) return p > 0 ? site_markerst{"SITE_VILLAGE", 68} : site_markerst{"SITE_RUIN_VILLAGE", 69};
    // Thresholds run downwards: 1500 fails 10000 and 2000 and gives SITE_CITY_2, while 0 falls
    // through to the ruin.
    if (p >= 10000) return {"SITE_CITY_4", 65};
    if (p >= 2000) return {"SITE_CITY_3", 65};
    if (p >= 1000) return {"SITE_CITY_2", 65};
    if (p >= 1) return {"SITE_CITY_1", 66};
    return {"SITE_RUIN_CITY", 67};
  case 8: {
    const int16_t castle = s.has_kind ? s.castle_kind : -1;
    // Tested before the ruin, so castle kind 2 keeps its marker even at population 0.
    if (castle == 2) return {"SITE_MONASTERY", 61};
    if (p <= 0 && !s.kept) return {"SITE_RUIN_CASTLE", 58};
    if (castle == 1) return {"SITE_NECROTOWER", 59};
    if (castle == 3) return {"SITE_VODA", 60};
    return {"SITE_CASTLE", 62};
  }
  case 9:
    return {"SITE_CAMP", 47};
  case 10: {
    const int16_t monument = s.has_kind ? s.monument_kind : -1;
    if (monument == 1) return {"SITE_VAULT", 63};
    if (monument == 2) {
      if (s.mythic_value >= 100) return {"SITE_MYTHICAL_3", 70};
      if (s.mythic_value >= 15) return {"SITE_MYTHICAL_2", 71};
      return {"SITE_MYTHICAL_1", 72};
    }
    return {"SITE_TOMB", 64};
  }
  default:
    return {"ELEVATION_INDICATOR", 9};
  }
}
