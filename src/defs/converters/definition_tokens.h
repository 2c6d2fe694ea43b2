#pragma once
// Tokens of things that only the loaded definitions name: item subtypes, whole
// material references, inorganic and coal materials, and the inclusion type
// of a mineral.

#include <cstdint>
#include <string>
#include <string_view>

// Replaces `out` with the token of the item type's definition whose subtype
// number is `subtype` (the last such one), or "NONE" when the item type has no
// subtypes or no definition has that number.
std::string &get_item_subtype_token(int16_t item_type, int16_t subtype, std::string &out);

// The subtype number (0 to 65535) of the item type's definition whose token
// equals `token` (the last such one), or -1. Only that item type's own
// definitions are searched, so a token of another kind (a tool's, for WEAPON)
// is refused rather than giving a number that is no subtype of this type.
int32_t item_subtype_from_token(int16_t item_type, std::string_view token);

// Writes a material reference as up to three tokens: PLANT_MAT or CREATURE_MAT
// with the definition's and the material's token; INORGANIC with the
// inorganic's token; a built-in material's token with NONE (COAL with COKE or
// CHARCOAL); or NONE, NONE for a reference that names nothing loaded.
void get_material_tokens(int16_t mat_type, int32_t mat_index, std::string &first, std::string &second,
                         std::string &third);

// The material index named by the token after a material type: the position of
// the inorganic (type 0; USE_LAVA_STONE picks one of the LAVA inorganics,
// drawing a random number when there are several) or the kind of coal (type
// 7: COKE 0, CHARCOAL 1). An unknown token gives -1 and
// "Unrecognized Inorganic Token: " or "Unrecognized Coal Token: ", except
// NO_MATGLOSS (and NONE for inorganics); any other type gives -1 silently.
int32_t material_index_from_token(int16_t mat_type, std::string_view token);

// VEIN 1, CLUSTER 2, CLUSTER_SMALL 3, CLUSTER_ONE 4; anything else -1 and
// "Unrecognized Inclusion Type Token: " + token.
int16_t inclusion_type_from_token(std::string_view token);
