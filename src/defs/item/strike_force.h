#pragma once
// The wear one blow of a creature does to a building: to its construction
// material, or to one of the items it is built from. The blow is struck with
// the creature's weapon or, without one, with one of its natural attacks; the
// material strike resolution judges the striking material against the target,
// and a fracture test of the target's strengths follows. What the strike asks
// of the unit, its weapon and the resolution comes from the areas that own
// them through building_strike_servicesst, registered at start-up.

#include <cstdint>
#include <vector>

struct itemst;
struct materialst;
struct unitst;

// What the material strike resolution reads of one blow.
struct material_strikest {
  const materialst *striker_material = nullptr;
  const materialst *target_material = nullptr;
  int32_t striker_size = 0, striker_size_again = 0;
  int32_t striker_mass = 0;
  int32_t momentum = 0;
  int32_t edge = 0;
  int32_t contact_area = 0;
  int32_t penetration = 0;
  int32_t target_size = 0, target_size_again = 0;
  int32_t target_mass = 0;
  int32_t target_term = 5;
  int32_t fixed_terms[4] = {0, 1, 1, 0};
  bool switches[2] = {false, false};
};

// Its four results: per stage the strain the target took and the share of it
// passed through, in percent (100 for through).
struct material_strike_resultst {
  int32_t first_strain = 0;   // r1
  int32_t second_passed = 0;  // r2
  int32_t second_strain = 0;  // r3
  int32_t first_passed = 0;   // r4
};

// One tissue layer of a body part that could strike.
struct strike_layerst {
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  int16_t state = 0;  // material_state: solid, liquid (1) or gas (2)
  bool intact = true;
};

// Each service may be left null; the strike then takes the answer in brackets.
struct building_strike_servicesst {
  // The item the unit fights with (none).
  itemst *(*weapon_item)(unitst &unit) = nullptr;
  // The unit's effectiveness roll for an action kind, 8 a weapon strike (0).
  int32_t (*skill_roll)(unitst &unit, int32_t action_kind, itemst *item) = nullptr;
  // The strike velocity with the item or none, at the skill, times the
  // multiplier in thousandths (the multiplier).
  int32_t (*strike_velocity)(unitst &unit, itemst *item, int32_t skill, int32_t multiplier) = nullptr;
  // An item's size (0), weight as whole units and millionths (0) and, for a
  // weapon, its own edge (0).
  int32_t (*item_size)(itemst &item) = nullptr;
  void (*item_weight)(itemst &item, int32_t &units, int32_t &fraction) = nullptr;
  int32_t (*item_edge)(itemst &item) = nullptr;
  // The unit's body size figure (its caste's grown size).
  int32_t (*body_size)(unitst &unit) = nullptr;
  // Whether a body part can strike: the unit has it and no action of its
  // binds it (every part of the body).
  bool (*part_can_strike)(unitst &unit, int32_t part) = nullptr;
  // A body part's size (0) and its tissue layers (none).
  int32_t (*part_size)(unitst &unit, int32_t part) = nullptr;
  void (*part_layers)(unitst &unit, int32_t part, std::vector<strike_layerst> &out) = nullptr;
  // Whether the unit's strikes on buildings count a tenth (no).
  bool (*weakened)(const unitst &unit) = nullptr;
  // The material strike resolution (nothing taken, nothing passed).
  material_strike_resultst (*resolve)(const material_strikest &strike) = nullptr;
};

void register_building_strike_services(const building_strike_servicesst &services);

// The wear of one blow, at least 1. With a target item its material and size
// are the target (the material reference is then not read); without one the
// material reference is, at size 600.
int32_t building_strike_force(unitst &unit, itemst *target_item, int16_t mat_type, int32_t mat_index,
                              int32_t base);
