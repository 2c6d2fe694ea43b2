#pragma once
// Reading entity definitions: the first pass stores each entity's tags (with
// SELECT_ENTITY, CUT_ENTITY and LOG_CURRENT_ENTRY, searching from the first
// entity); the second pass interprets them in a fixed order of groups: the
// entity's creatures, its tissue styles, its own tokens, its positions and
// animals, and the tokens of generated entities; the finaliser resolves what
// they name.

#include <cstdint>
#include <string>
#include <vector>

struct entity_animal_rawst;
struct entity_position_rawst;
struct entity_rawst;
struct entity_tissue_style_rawst;

// The state of the second pass of one entity.
struct entity_parse_statest {
  entity_rawst *entity = nullptr;
  entity_position_rawst *position = nullptr;  // set by POSITION
  entity_tissue_style_rawst *tissue_style = nullptr;  // set by TISSUE_STYLE
  std::vector<int32_t> selected_name_kinds;  // kinds named by SELECT_SYMBOL so far
  entity_animal_rawst *animal = nullptr;  // set by ANIMAL

  // Forgets everything; the records pointed to belong to the entity.
  void clear();
};

// The first pass over one ENTITY file (line 0 is its name).
void read_entity_file(const std::vector<std::string> &lines);
// The second pass of the state's entity; `generated` accepts GENERATED,
// SOURCE_HFID and SOURCE_ENID.
void parse_entity_tokens(const std::vector<entity_rawst *> &definitions, entity_parse_statest &state,
                         bool generated);
// The second pass of every entity, in list order, read from files.
void parse_all_entities();

// Finalises one entity at its position in the list, under the header
// "*** Error(s) finalizing the entity <token>".
void finalize_entity(entity_rawst &entity, int32_t index);
// Finalises the entities at positions first to end - 1.
void finalize_entities(int32_t first, int32_t end);
