#pragma once
// layer_contestst: one strike meeting one layer of material. The combat code
// fills the two materials and the strike's quantities; resolve() works out,
// from the materials' shear and impact strengths, how far the strike cuts the
// layer, how far it dents the layer and the striking object, and what
// momentum goes on to the next layer. All arithmetic is in 64 bits, divisions
// truncating toward zero.

#include <cstdint>

struct materialst;

struct layer_contestst {
  const materialst *striker_material = nullptr;
  const materialst *layer_material = nullptr;
  int64_t edge = 0;  // sharpness; 0 once the cut stops
  int64_t combat_value_a = 0;  // the combat code's, not read here
  int64_t striker_amount = 0;
  int64_t layer_amount = 0;
  int64_t combat_value_b = 0;
  int64_t contact_step = 0;  // contact a full cut uses up
  int64_t combat_value_c = 0, layer_solid_density = 0, combat_value_d = 0;
  int64_t striker_reserve = 0;  // what the striker's own dent is paid from
  int64_t momentum = 0;  // in: the strike's; out: what is left
  int64_t force_term = 0;
  uint64_t scale_divisor = 0;
  uint64_t scale_multiplier = 1;
  int64_t combat_value_e = 0, combat_value_f = 0;
  uint8_t striker_strain_floor = 0;
  uint8_t layer_strain_floor = 0;
  uint8_t combat_flag = 0;
  uint8_t layer_shear_cap = 0;
  int32_t contact = 0;
  // Results.
  int64_t result_1 = 0;
  int64_t cut_yield_strain = 0;
  int64_t result_2 = 0;
  int64_t cut_fracture_strain = 0;
  int64_t result_3 = 0;
  int64_t cut_percent = 0;
  int64_t striker_dent_yield_strain = 0, layer_dent_yield_strain = 0;
  int64_t striker_dent_fracture_strain = 0, layer_dent_fracture_strain = 0;
  int64_t striker_dent_percent = 0, layer_dent_percent = 0;

  void resolve();
};
