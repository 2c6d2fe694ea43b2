/*
 * Reads tissue templates into the world's list and later resolves the material and shape words
 * they hold. Reading only stores words, so finalizing has to come after it and after the materials
 * and shape descriptors are loaded.
 */
#include "defs/creature/tissue_template.h"

#include "core/errorlog.h"
#include "defs/converters/material_reference.h"
#include "defs/creature/token_object_reader.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "world/world.h"

bool tissue_templatest::parse_token(const std::string &tag_token, tag_cursorst &tag)
{
  return parse_tissue_values_token(*this, "Tissue Template " + token, false, tag_token, tag);
}

void read_tissue_templates(const std::vector<std::string> &lines)
{
  read_token_objects(
      lines, "TISSUE_TEMPLATE", OBJECT_TYPE_TISSUE_TEMPLATE, world.raws.tissue_templates.definitions,
      "Unrecognized Tissue Template Token: ",
      [](tissue_templatest &t, const std::string &token, tag_cursorst &tag) { return t.parse_token(token, tag); },
      [] {});
}

void finalize_tissue_templates(tissue_template_listst &list)
{
  for (tissue_templatest *t : list.definitions) {
    if (!t) continue;
    // Skipped before the error context is set, so this early continue leaves no context open.
    if (t->mat_token[0] == "LOCAL_CREATURE_MAT" || t->mat_token[0] == "LOCAL_PLANT_MAT") {
      t->mat_type = -1;
      t->mat_index = -1;
      continue;
    }
    errorlog_set_context("*** Error(s) finalizing the template " + t->token);
    parse_material_reference(t->mat_type, t->mat_index, -1, t->mat_token[0], t->mat_token[1], t->mat_token[2],
                             t->token, true);
    if (!t->custom_shape_token.empty()) {
      t->custom_shape = find_shape_descriptor_index(t->custom_shape_token);
      if (t->custom_shape == -1) {
        errorlog_write_string("Custom tissue shape not found: " + t->custom_shape_token);
        // An unknown descriptor is reported and the template goes on as a plain layer.
        t->shape = TISSUE_SHAPE_LAYER;
      }
      // Emptied whether or not it was found, so a tissue that copies this template gets the
      // finished index and no word left to look up.
      t->custom_shape_token.clear();
    }
    errorlog_clear_context();
  }
}
