#pragma once
// material_registryst: the materials that exist in every world without a
// definition file. Slot n of the table holds the built-in material of material
// type n: 1 to 18 the substances the simulation makes or knows by itself
// (water, ash, glass, mud ...), 0, 19 and 419 the fallbacks of an inorganic, a
// creature and a plant material that cannot be found; every other slot is
// empty.

#include <cstdint>

struct materialst;

inline constexpr int32_t BUILTIN_MATERIAL_SLOTS = 659;

struct material_registryst {
  materialst *builtin_materials[BUILTIN_MATERIAL_SLOTS] = {};  // owned

  material_registryst() = default;
  ~material_registryst();
  material_registryst(const material_registryst &) = delete;
  material_registryst &operator=(const material_registryst &) = delete;

  // Makes the table anew from the loaded colour patterns and inorganics, so it
  // runs once every definition is read and finalised.
  void build_builtin_materials();
  void delete_builtin_materials();
};
