#pragma once
// Tissue templates: named tissues read from TISSUE_TEMPLATE files, copied into
// a creature's tissues by USE_TISSUE_TEMPLATE and by the ADD_TISSUE entries of
// body detail plans; and the world's list of them, finished once the materials
// and shape descriptors they name are loaded.

#include <string>
#include <vector>

#include "defs/creature/tissue.h"
#include "defs/loading/definition_lookups.h"

struct tissue_templatest : tissue_valuesst {
  std::string token;

  // One tissue tag, as a tissue reads it except that a plural of NP or STP is
  // kept as written.
  bool parse_token(const std::string &tag_token, tag_cursorst &tag);
};

// Lookups take the template read last.
using tissue_template_listst = definition_listst<tissue_templatest>;

// Reads one TISSUE_TEMPLATE file (line 0 is its name) into the world's list.
void read_tissue_templates(const std::vector<std::string> &lines);

// Resolves each template's material and custom shape, under a per-template
// error header. A template whose material is one of the creature's or plant's
// own (LOCAL_CREATURE_MAT, LOCAL_PLANT_MAT) is resolved by each user instead,
// and keeps its custom shape token for it.
void finalize_tissue_templates(tissue_template_listst &list);
