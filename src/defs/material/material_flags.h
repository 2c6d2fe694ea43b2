#pragma once
// The material flag tokens of materials and material templates: most set their
// own flag, a few set two, some are synonyms, and the eight map-descriptor
// flags exclude one another.

#include <string>

struct flagarrayst;

// Sets (and for the map descriptors clears) the bits the token names and
// answers true; false, changing nothing, for any other token. Bits beyond the
// array's bytes are not stored, the token is still recognised.
bool parse_material_flag_token(flagarrayst &flags, const std::string &token);
