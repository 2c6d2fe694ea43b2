/*
 * Runs both reading passes over entity definitions and manages the memory of the records they
 * fill. The first pass hands a file's lines to read_first_pass_file along with the world's entity
 * list; the second walks each entity's current_definition and offers every tag to the token groups
 * through parse_entity_tag. An entity_parse_statest carries the open position, animal and tissue
 * style from one tag to the next, so tags must be read in their stored order. Tokens that no group
 * claims go to the error log.
 */
#include "defs/entity/entity_reader.h"

#include <algorithm>
#include <iterator>

#include "core/errorlog.h"
#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "defs/converters/definition_tokens.h"
#include "defs/entity/entity_token_groups.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/inorganic_raw.h"
#include "defs/loading/first_pass.h"
#include "defs/loading/object_types.h"
#include "defs/loading/tag_text.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

const first_pass_kindst ENTITY_KIND = {
    "ENTITY", "SELECT_ENTITY", "CUT_ENTITY", "Entity", false, OBJECT_TYPE_ENTITY, false,
};

using entity_first_pass_listst =
    first_pass_pointer_listst<entity_rawst, &entity_rawst::token, &entity_rawst::current_definition>;

// Tries the groups in turn and stops at the first that knows the token, so a word known to two
// groups belongs to the earlier one. A group that needs an open block is skipped while its pointer
// is null: an animal token ahead of any ANIMAL falls through to the later groups.
bool parse_entity_tag(const std::string &token, tag_cursorst &tag, entity_parse_statest &state, bool generated)
{
  entity_rawst &entity = *state.entity;
  if (token == "CREATURE") {
    std::string text;
    if (tag.arg(text)) entity.creature.push_back(text);
    return true;
  }
  if (parse_tissue_style_choice(token, tag, state)) return true;
  if (state.tissue_style && parse_tissue_style_token(token, tag, state)) return true;
  if (parse_entity_own_token(token, tag, state)) return true;
  if (parse_entity_block_choice(token, tag, state)) return true;
  if (state.animal && parse_animal_token(token, tag, state)) return true;
  if (state.position && parse_position_token(token, tag, state)) return true;
  return generated && parse_generated_definition_token(token, tag, entity.flags, ENTITY_RAW_FLAG_GENERATED,
                                                      entity.source_hfid, entity.source_enid);
}

}  // namespace

entity_rawst::entity_rawst()
{
  flags.resize(112);
  std::fill(std::begin(SPHERENUM), std::end(SPHERENUM), 256);
  std::fill(std::begin(art_facet_modifier), std::end(art_facet_modifier), 256);
  std::fill(std::begin(art_image_element_modifier), std::end(art_image_element_modifier), 256);
  std::fill(std::begin(item_improvement_modifier), std::end(item_improvement_modifier), 256);
  // A value keeps ENTITY_VALUE_NONE in both bounds through the second pass unless a VARIABLE_VALUE
  // tag sets its range.
  std::fill(std::begin(base_value_min), std::end(base_value_min), ENTITY_VALUE_NONE);
  std::fill(std::begin(base_value_max), std::end(base_value_max), ENTITY_VALUE_NONE);
}

entity_rawst::~entity_rawst()
{
  for (size_t i = position.size(); i-- > 0;) delete position[i];
  clear_owned_pointer_list(tissue_styles);
  clear_owned_pointer_list(animals);
}

void entity_parse_statest::clear()
{
  entity = nullptr;
  position = nullptr;
  tissue_style = nullptr;
  selected_name_kinds.clear();
  animal = nullptr;
}

void read_entity_file(const std::vector<std::string> &lines)
{
  entity_first_pass_listst list(world.raws.entity_definitions);
  read_first_pass_file(ENTITY_KIND, list, lines);
}

void parse_entity_tokens(const std::vector<entity_rawst *> &definitions, entity_parse_statest &state,
                         bool generated)
{
  (void)definitions;
  if (!state.entity) return;
  entity_rawst &entity = *state.entity;
  for (const std::string &text : entity.current_definition) {
    tag_cursorst tag(text);
    while (tag.next_tag()) {
      const std::string &token = tag.token();
      if (!parse_entity_tag(token, tag, state, generated))
        errorlog_write_string(entity.token + ":Unrecognized Entity Token: " + token);
      tag.rewind_to_tag_start();
    }
  }
}

void parse_all_entities()
{
  entity_parse_statest state;
  for (entity_rawst *entity : world.raws.entity_definitions) {
    if (!entity) continue;
    // Without this, a position or animal left open by the preceding entity would receive this
    // entity's tokens.
    state.clear();
    state.entity = entity;
    parse_entity_tokens(world.raws.entity_definitions, state, false);
  }
}
