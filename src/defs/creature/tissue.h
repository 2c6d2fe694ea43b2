#pragma once
// Tissues: the body materials of a creature (skin, fat, muscle, bone, hair
// ...) with what they are made of, how thick they lie, how they heal, bleed,
// hurt and insulate, and their shape. A creature owns its tissues; tissue
// templates (defs/creature/tissue_template.h) hold the same values for reuse.
// The tissue tags fill both through one parser.

#include <cstdint>
#include <string>

#include "core/flagarray.h"

class tag_cursorst;
struct tissue_templatest;

inline constexpr int32_t TISSUE_FLAG_BYTES = 3;

// What a tissue and a tissue template share: everything the tissue tags set.
struct tissue_valuesst {
  flagarrayst flags;  // tissue_flag bits, 3 bytes
  std::string tissue_name_singular, tissue_name_plural;
  std::string mat_token[3];  // the material words as written
  int16_t mat_type = -1;     // resolved from mat_token when finished
  int32_t mat_index = -1;
  int32_t relative_thickness = 1;
  int32_t healing_rate = 0;
  int32_t vascular = 0;
  int32_t pain_receptors = 0;
  int16_t shape = 0;          // tissue_shape
  int32_t custom_shape = -1;  // shape descriptor, for TISSUE_SHAPE:CUSTOM
  int16_t insulation = 0;
  std::string subordinate_tissue;  // token of another tissue of the creature
  int16_t mat_state = 0;           // material_state
  // The shape descriptor token, emptied once it is looked up.
  std::string custom_shape_token;

  tissue_valuesst() { flags.resize(TISSUE_FLAG_BYTES * 8); }
};

struct tissuest : tissue_valuesst {
  std::string token;
  int32_t subordinate_tissue_index = -1;  // in the creature's tissue list, when finished
  // The material's temperatures, filled when the creature is finished; 60001
  // for none.
  uint16_t heat_p = 60001, cold_p = 60001, ignite_p = 60001, melt_p = 60001, boil_p = 60001,
           spec_heat = 60001;

  // One tissue tag; false (nothing changed) when the token is none of them.
  bool parse_token(const std::string &tag_token, tag_cursorst &tag);
  // The values of another tissue of the creature but its token, its plural
  // name and its temperatures (USE_TISSUE).
  void copy_from_tissue(const tissuest &source);
  // The values of a template but its plural name (USE_TISSUE_TEMPLATE and the
  // ADD_TISSUE entries of body detail plans).
  void copy_from_template(const tissue_templatest &source);
};

// The tissue tags shared by tissues and templates. `owner_line` begins the
// missing-plural line ("Tissue Definition SKIN"); `plural_shorthands` turns a
// plural of NP into the singular and STP into the singular with "s".
bool parse_tissue_values_token(tissue_valuesst &values, const std::string &owner_line, bool plural_shorthands,
                               const std::string &tag_token, tag_cursorst &tag);
