/*
 * Reads material templates from tagged text and later resolves the names they contain. The reader
 * appends each new template to the world's list at once and sends the tags that follow to it, so a
 * template's tags must come after its MATERIAL_TEMPLATE line. Names of colours and materials are
 * kept as text until finalize_material_templates turns them into indices.
 */
#include "defs/material/material_template.h"

#include "core/errorlog.h"
#include "core/id_vector.h"
#include "defs/loading/definition_lookups.h"
#include "defs/loading/object_types.h"
#include "defs/loading/tag_text.h"
#include "defs/material/material_flags.h"
#include "defs/material/material_value_tokens.h"
#include "defs/world_raws.h"
#include "units/syndrome_tokens.h"
#include "world/world.h"

material_templatest::material_templatest() = default;

material_templatest::~material_templatest() { clear_syndrome_list(syndrome); }

material_template_listst::~material_template_listst() { clear(); }

void material_template_listst::clear() { clear_owned_pointer_list(templates); }

material_templatest *material_template_listst::find(const std::string &token) const
{
  return find_last_definition_by_token(templates, token);
}

// Tries flags, then syndrome tokens, then value tokens, and stops at the first that accepts.
// PREFIX is refused outright because a template has no prefix to store it in.
bool parse_material_template_token(material_templatest &material_template, const std::string &token,
                                   tag_cursorst &tag, syndrome_targetsst &syndromes)
{
  if (parse_material_flag_token(material_template.flags, token)) return true;
  if (parse_syndrome_token(token, tag, syndromes)) return true;
  if (token == "PREFIX") return false;
  const std::vector<material_templatest *> targets = {&material_template};
  return parse_material_value_token(token, tag, targets, true);
}

void read_material_template_file(const std::vector<std::string> &lines)
{
  material_template_listst &list = world.raws.material_templates;
  material_templatest *current = nullptr;
  syndrome_targetsst syndromes;
  for_each_file_tag(lines, [&](tag_cursorst &tag) {
    const std::string &token = tag.token();
    if (token == "MATERIAL_TEMPLATE") {
      // The targets refer to the previous template's syndrome list and must be dropped before a
      // new one begins. With current null, a header without an identifier makes the tags up to the
      // next header pass unread.
      syndromes.clear();
      current = nullptr;
      std::string id;
      if (!tag.arg(id)) return;
      record_object_source(OBJECT_TYPE_MATERIAL_TEMPLATE, id);
      current = new material_templatest();
      current->token = id;
      list.templates.push_back(current);
      syndromes.add_target(current->syndrome);
    } else if (current && !parse_material_template_token(*current, token, tag, syndromes)) {
      errorlog_write_string(current->token + ":Unrecognized Material Template Token: " + token);
    }
  });
}

// Null entries are skipped. Owner index -1 is passed because a template belongs to no creature,
// plant or inorganic. A failed colour lookup keeps the old colour, and each colour name is cleared
// either way, so a second run does not report it again.
void finalize_material_templates(material_template_listst &templates)
{
  const descriptor_listsst &descriptors = world.raws.descriptors;
  for (material_templatest *t : templates.templates) {
    if (!t) continue;
    errorlog_set_context("*** Error(s) finalizing the material template " + t->token);
    resolve_material_references(*t, -1, t->token);
    resolve_material_dye(*t);
    for (int state = 0; state < 6; ++state) {
      std::string &token = t->state_color_token[state];
      if (token.empty()) continue;
      int32_t at = descriptors.find_color_pattern(token);
      if (at >= 0) t->state_color[state] = at;
      else errorlog_write_string("Unrecognized Color Token in Material Template: " + token);
      token.clear();
    }
    finalize_material_syndromes(*t);
    errorlog_clear_context();
  }
}
