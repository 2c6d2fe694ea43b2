#pragma once
// material_templatest: a named set of material values that many materials
// share (the skin, bone and blood of ordinary creatures, the wood of trees,
// generic stone and metal), read from MATERIAL_TEMPLATE files and copied into
// a material by USE_MATERIAL_TEMPLATE; and the world's list of them.

#include <cstdint>
#include <string>
#include <vector>

#include "defs/material.h"

class tag_cursorst;
struct syndrome_targetsst;

struct material_templatest : material_valuesst {
  std::string token;
  std::vector<syndromest *> syndrome;  // owned

  material_templatest();
  ~material_templatest();
  material_templatest(const material_templatest &) = delete;
  material_templatest &operator=(const material_templatest &) = delete;
};

// The world's templates in reading order (owned). Identifiers are not made
// unique: lookups take the last template of an identifier.
struct material_template_listst {
  std::vector<material_templatest *> templates;

  material_template_listst() = default;
  ~material_template_listst();
  material_template_listst(const material_template_listst &) = delete;
  material_template_listst &operator=(const material_template_listst &) = delete;
  void clear();
  // The last template whose identifier equals `token`, or null.
  material_templatest *find(const std::string &token) const;
};

// The one-pass reader of one MATERIAL_TEMPLATE file (line 0 is its name).
void read_material_template_file(const std::vector<std::string> &lines);
// One tag applied to one template; false when the token is none of a
// template's.
bool parse_material_template_token(material_templatest &material_template, const std::string &token,
                                   tag_cursorst &tag, syndrome_targetsst &syndromes);
// Resolves every template's reaction products, hardening material and colour
// names, under a per-template error header.
void finalize_material_templates(material_template_listst &templates);
