#pragma once
// The material token language: the tags that stand inside an inorganic, plant
// or creature definition and fill its materials (names per state, colours,
// temperatures, densities, strengths, value, flags, syndromes, reaction
// products), and the finalisation that resolves the names they leave.

#include <cstdint>
#include <string>
#include <vector>

#include "units/syndrome_tokens.h"

class tag_cursorst;
struct materialst;

// The materials the owner's reader has selected; each tag applies to all of
// them at once. The syndrome lists run parallel to `materials`.
struct material_selectionst {
  std::vector<materialst *> materials;
  syndrome_targetsst syndromes;

  void clear();
  // Adds a material with no current syndrome or effect.
  void select(materialst &material);
};

// Applies one tag to every selected material. True when the token is one of
// the language's (whether or not its arguments were usable); false when the
// owner must try its own tokens. The cursor rests behind the token.
bool parse_material_token(const std::string &token, tag_cursorst &tag, material_selectionst &selection);

// Resolves the dye colour, reaction products, hardening material and state
// colours, numbers the syndrome effects and sets the solid colour. Error lines
// start with `owner_text` (owner identifier, ':', material token);
// `owner_index` is the owner's place in its list, for the LOCAL_ references.
void finalize_material(materialst &material, const std::string &owner_text, int32_t owner_index);
