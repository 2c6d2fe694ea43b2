#pragma once
// The small vocabularies of creature appearance: which measure an appearance
// modifier changes (HEIGHT ... RASPY_VOICE), the grammatical number of a noun
// a definition attaches to a modifier or style, the shapings (hair and beard
// styles) of a tissue layer, which entity definitions name as well, and how a
// look changes over time and is inherited (rate scale, colour replacement
// method, genetic model).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum tissue_shaping : int16_t {
  TISSUE_SHAPING_NEATLY_COMBED,
  TISSUE_SHAPING_BRAIDED,
  TISSUE_SHAPING_DOUBLE_BRAIDS,
  TISSUE_SHAPING_PONY_TAILS,
  TISSUE_SHAPING_CLEAN_SHAVEN,
};

// 0 to 23, or -1 with "Unrecognized Appearance Modifier Token: " + token when
// `report` is set.
int32_t appearance_modifier_type_from_token(std::string_view token, bool report);

// SINGULAR 0, PLURAL 1; anything else -1, always with
// "Unrecognized Word Property Token: " + token.
int32_t word_property_from_token(std::string_view token);

// Empties `out` and fills it with the shapings the token stands for (one, or
// several for the STANDARD_ groups). When nothing matches and `report` is set,
// writes `context` and ':' (when the context is not empty), then
// "Unrecognized Tissue Layer Shapings Token: " and the token.
void tissue_layer_shapings_from_token(std::vector<int16_t> &out, std::string_view token, bool report,
                                      const std::string &context);

// The three below always report a word they do not know, whatever `report`
// says: "Unrecognized Appearance Modifier Rate Scale Token: ",
// "Unrecognized Replacement Method Token: " or
// "Unrecognized Genetic Model Token: " and the token, and -1.
// DAILY 0, WEEKLY 1, MONTHLY 2, YEARLY 3.
int16_t appearance_rate_scale_from_token(std::string_view token, bool report);
// FADE 0, ROOT 1.
int16_t replacement_method_from_token(std::string_view token, bool report);
// MIX 0, DOMINANT_LESS 1, DOMINANT_MORE 2; NONE -1 without a line.
int16_t genetic_model_from_token(std::string_view token, bool report);
