#pragma once
// The token groups of the entity second pass, in the files that hold them.
// Each answers whether it knows the token; a known token whose arguments are
// missing changes nothing. The cursor rests behind the token on entry.

#include <string>

class tag_cursorst;
struct entity_parse_statest;
struct entity_position_rawst;
struct entity_rawst;

// The entity's own tokens, DIGGER to SITE_VARIABLE_POSITIONS.
bool parse_entity_own_token(const std::string &token, tag_cursorst &tag, entity_parse_statest &state);
// TISSUE_STYLE; then, with a current style, TS_MAINTAIN_LENGTH and
// TS_PREFERRED_SHAPING.
bool parse_tissue_style_choice(const std::string &token, tag_cursorst &tag, entity_parse_statest &state);
bool parse_tissue_style_token(const std::string &token, tag_cursorst &tag, entity_parse_statest &state);
// POSITION and ANIMAL, which open a block.
bool parse_entity_block_choice(const std::string &token, tag_cursorst &tag, entity_parse_statest &state);
// The ANIMAL_ tokens of the current animal.
bool parse_animal_token(const std::string &token, tag_cursorst &tag, entity_parse_statest &state);
// The tokens of the current position.
bool parse_position_token(const std::string &token, tag_cursorst &tag, entity_parse_statest &state);

// The positions step of the finaliser: ids, land holders, creatures and
// castes, commanders, succession, appointers, replacements, default titles.
void finalize_entity_positions(entity_rawst &entity);
