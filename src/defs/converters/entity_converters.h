#pragma once
// The converters of the entity (civilisation kind) definition reader. Each
// gives the token's value, or -1 and one error line
// "Unrecognized <kind> Token: <token>".

#include <cstdint>
#include <string_view>

// RESPONSIBILITY, VARIABLE_POSITIONS, SITE_VARIABLE_POSITIONS: 0 to 42.
int32_t position_responsibility_from_token(std::string_view token);
// VALUE, VARIABLE_VALUE: 0 to 32.
int32_t value_from_token(std::string_view token);
// ETHIC: the action 0 to 21 and the response 0 to 16.
int16_t ethic_action_from_token(std::string_view token);
int16_t ethic_response_from_token(std::string_view token);
// WORLD_CONSTRUCTION: ROAD 0, TUNNEL 1, BRIDGE 2, WALL 3.
int16_t world_construction_from_token(std::string_view token);
// RELIGION: PANTHEON 0, REGIONAL_FORCE 1.
int32_t religion_type_from_token(std::string_view token);
// ACTIVE_SEASON: SPRING 0, SUMMER 1, AUTUMN 2, WINTER 3.
int32_t season_from_token(std::string_view token);
// DEFAULT_SITE_TYPE, LIKES_SITE, TOLERATES_SITE: 0 to 10 (6, 7, 9 unnamed).
int32_t site_type_from_token(std::string_view token);
// ART_FACET_MODIFIER: OWN_RACE 0, FANCIFUL 1, GOOD 2, EVIL 3.
int32_t art_facet_from_token(std::string_view token);
// ART_IMAGE_ELEMENT_MODIFIER: CREATURE 0, PLANT 1, TREE 2, SHAPE 3, ITEM 4.
int32_t art_image_element_from_token(std::string_view token);

// Both words of [ETHIC:action:response], converted in that order so that two
// bad words give two lines, the action's first; true when both are known.
bool ethic_from_tokens(std::string_view action_token, std::string_view response_token, int16_t &action,
                       int16_t &response);

// SELECT_SYMBOL, SUBSELECT_SYMBOL, CULL_SYMBOL: the kind of name 1 to 18 (CIV
// ... HOSPITAL). Kind 0, the names of every other type, has no token. ALL and
// REMAINING are the reader's own words and never come here.
int32_t symbol_kind_from_token(std::string_view token);
// ARMOR, HELM, GLOVES, SHOES, PANTS: COMMON 0, UNCOMMON 1, RARE 2, FORCED 3.
int32_t equipment_rarity_from_token(std::string_view token);
