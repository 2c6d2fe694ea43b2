#pragma once
// The token groups of the reaction second pass beside the reaction's own
// tokens: reagents, products and improvements, and BUILDING. Each answers
// whether it knows the token; a known token whose arguments are missing
// changes nothing. The cursor rests behind the token on entry.

#include <cstdint>
#include <string>

class tag_cursorst;
struct reaction_parse_contextst;
struct reactionst;

bool parse_reagent_token(const std::string &token, tag_cursorst &tag, reaction_parse_contextst &context);
bool parse_product_token(const std::string &token, tag_cursorst &tag, reaction_parse_contextst &context);
// BUILDING: a building word and the interface key of the menu entry.
bool parse_building_token(const std::string &token, tag_cursorst &tag, reactionst &reaction);
// Turns the BUILDING words into bindings (last tag first) and empties them;
// a word that names no building writes "<code>: Unrecognized Building Token: ".
void resolve_reaction_buildings(reactionst &reaction);
