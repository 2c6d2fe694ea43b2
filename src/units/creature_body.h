#pragma once
// creature_bodyst: the looks and build of one creature as they are rolled
// before it exists as a unit (a character being made, a deity's portrait):
// its caste, the hand that takes weapons, its physical attributes, body
// reserve, appearance modifiers, hair styles, genes and colours; and the rolls
// that fill it from a caste and a civilisation's grooming customs.

#include <cstdint>
#include <vector>

#include "defs/creature_genes.h"
#include "units/creature_body_deleter.h"
#include "units/tissue_styles.h"
#include "units/unit_attribute.h"

struct caste_rawst;
struct historical_entityst;

inline constexpr int32_t CREATURE_BODY_PHYSICAL_ATTRIBUTES = 6;
// A tissue style length that was never set.
inline constexpr int32_t TISSUE_STYLE_LENGTH_NONE = -30000;

struct creature_bodyst {
  int32_t unused = 0;
  int32_t caste_key = -1;           // the identifying value of the caste it was made for
  int16_t weapon_grasp_part = -1;   // caste body part that takes weapons first
  unit_attribute physical_attributes[CREATURE_BODY_PHYSICAL_ATTRIBUTES];
  int32_t body_reserve = 0;
  std::vector<int32_t> body_modifiers;  // one per body appearance modifier of the caste
  std::vector<int32_t> part_modifiers;  // one per body-part appearance modifier
  std::vector<int32_t> extra_values;
  tissue_stylesst tissue_styles;  // one entry per styleable tissue unit of the caste
  // Appearance genes and colour genes, the one gene record creatures share.
  unit_genesst genes;
  std::vector<int32_t> colors;  // the chosen colour of each colour modifier

  creature_bodyst() = default;
  ~creature_bodyst() { destroy(); }
  creature_bodyst(const creature_bodyst &) = default;
  creature_bodyst &operator=(const creature_bodyst &) = default;

  // Frees every list (colours, both gene arrays, the five style lists and
  // the two modifier lists); the attributes are kept.
  void destroy();

  // The body reserve a creature of that RECUPERATION value starts with.
  static int32_t reserve_for_recuperation(int32_t recuperation);
  // weapon_grasp_part: one of the caste's GRASP parts at random, -1 without.
  void choose_weapon_grasp_part(const caste_rawst &caste);
  // Fresh genes and the modifiers and colours they give at the age, drawn
  // inside the appearance source where it has ranges (null: none).
  void roll_appearance(int32_t race, int32_t caste, int32_t age_days, const forced_appearancest *source);
  // The grooming of every styleable tissue unit by the customs of the
  // civilisation (-1 or an unknown one leaves every unit unstyled).
  void roll_tissue_styles(const caste_rawst &caste, int32_t civ);
};

// The grooming of every styleable tissue unit of the caste by the customs of
// the civilisation, for a body being rolled or a unit being set up; the
// length slots of `part_modifiers` follow the lengths chosen.
void roll_tissue_styles_for(tissue_stylesst &styles, std::vector<int32_t> &part_modifiers, const caste_rawst &caste,
                            int32_t civ);

// The maintained length a style preference gives, from its minimum and
// maximum (TISSUE_STYLE_LENGTH_NONE where unset).
int32_t roll_tissue_style_length(int32_t minimum, int32_t maximum);
