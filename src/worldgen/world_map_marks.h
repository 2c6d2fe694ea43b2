#pragma once
// What the map drawings pick for a square or a site: the stable variant hash
// (never a running generator, so the picture stays the same from frame to
// frame and whatever the view's position) and the marker a world site shows,
// by its kind, its population and whether it is a ruin.

#include <cstdint>

// One SplitMix64 step from the seed; the upper 32 bits of its output. A
// variant among n is map_hash(seed) % n.
uint32_t map_hash(int64_t seed);

// The facts of a site the marker depends on.
struct site_marker_factsst {
  int16_t type = 0;         // the world site type, 0 to 10
  int32_t population = 0;   // after the owner, mode and override rules
  bool large = false;       // town rather than hamlet, dark keepstead rather than pits
  bool kept = false;        // its owner keeps it whatever its population
  int32_t first_layer = 0, last_layer = 0;
  bool has_kind = false;    // the site has a kind record
  int16_t castle_kind = 0, monument_kind = 0, lair_kind = 0;
  int32_t mythic_value = 0;
};

struct site_markerst {
  const char *texture_token;  // the textured style's graphics token
  int32_t drawn_kind;         // the drawn style's kind (9 or 43..72)
};

site_markerst site_marker_for(const site_marker_factsst &site);
