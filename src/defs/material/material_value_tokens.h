#pragma once
// The part of the material token language that materials and material
// templates share, written once for both records (defs/material/*.cpp only).

#include <string>
#include <vector>

class tag_cursorst;

// Applies the value tokens (not the flags or syndromes) to every target.
// `is_template` selects the template's rules: no PREFIX or MULTIPLY_VALUE,
// STONE_NAME and IS_GEM read straight into their fields, SOAP_LEVEL clamped.
template <class T>
bool parse_material_value_token(const std::string &token, tag_cursorst &tag, const std::vector<T *> &targets,
                                bool is_template);

// Finalisation steps shared with the templates. `context` heads the error
// lines of the reference resolvers.
template <class T>
void resolve_material_dye(T &material);
template <class T>
void resolve_material_references(T &material, int32_t owner_index, const std::string &context);
template <class T>
void finalize_material_syndromes(T &material);
