#pragma once
// The definition-file words of the personality model: the facet of a caste's
// PERSONALITY tag or a syndrome's personality change.

#include <cstdint>
#include <string_view>

// The facet (0 to 49), or -1 and always "Unrecognized Personality Facet
// Token: " + token.
int32_t personality_facet_from_token(std::string_view token);
