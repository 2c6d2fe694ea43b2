#pragma once
// resource_allotment_datast: the goods a civilisation's settlements around one
// world position draw on, kept in the world data's id-sorted list; the site
// governments within reach of it share it. Declared so far: its identity and
// place.

#include <cstdint>

struct resource_allotment_datast {
  int32_t id = -1;
  int32_t x = -1;  // world square
  int32_t y = -1;
  int32_t civ_id = -1;
};
