/*
 * Turns the words of creature appearance definitions into numbers. Most functions hand a
 * file-local table and a label to convert_token, which does the lookup and the reporting; the
 * grammatical number is compared directly, and shapings go through a table of groups because one
 * word can stand for several values. The functions share only constant tables, so they can be
 * called in any order.
 */
#include "defs/converters/appearance_converters.h"

#include <initializer_list>

#include "defs/converters/token_converter.h"

namespace {

const token_table32 appearance_modifier_type_tokens = {
    {"HEIGHT", 0},          {"BROADNESS", 1},      {"LENGTH", 2},         {"CLOSE_SET", 3},
    {"DEEP_SET", 4},        {"HIGH_POSITION", 5},  {"LARGE_IRIS", 6},     {"WRINKLY", 7},
    {"CURLY", 8},           {"CONVEX", 9},         {"DENSE", 10},         {"THICKNESS", 11},
    {"UPTURNED", 12},       {"SPLAYED_OUT", 13},   {"HANGING_LOBES", 14}, {"GAPS", 15},
    {"HIGH_CHEEKBONES", 16}, {"BROAD_CHIN", 17},   {"JUTTING_CHIN", 18},  {"SQUARE_CHIN", 19},
    {"ROUND_VS_NARROW", 20}, {"GREASY", 21},       {"DEEP_VOICE", 22},    {"RASPY_VOICE", 23},
};

// One word and the shapings it stands for. The lists do not own their values; those live as long
// as the namespace-scope table that is initialised with them.
struct shaping_groupst {
  const char *token;
  std::initializer_list<int16_t> shapings;
};

// The numbers in the STANDARD_ rows are tissue_shaping values: 0, 1, 4 means neatly combed,
// braided and clean shaven. Reordering that enum would silently change these groups.
const shaping_groupst SHAPING_GROUPS[] = {
    {"NEATLY_COMBED", {TISSUE_SHAPING_NEATLY_COMBED}},
    {"BRAIDED", {TISSUE_SHAPING_BRAIDED}},
    {"DOUBLE_BRAIDS", {TISSUE_SHAPING_DOUBLE_BRAIDS}},
    {"PONY_TAILS", {TISSUE_SHAPING_PONY_TAILS}},
    {"CLEAN_SHAVEN", {TISSUE_SHAPING_CLEAN_SHAVEN}},
    {"STANDARD_HAIR_SHAPINGS", {0, 1, 2, 3, 4}},
    {"STANDARD_BEARD_SHAPINGS", {0, 1, 4}},
    {"STANDARD_MOUSTACHE_SHAPINGS", {0, 4}},
    {"STANDARD_BEARD_SHAPINGS_WITH_DOUBLE", {0, 1, 2, 4}},
    {"STANDARD_SIDEBURNS_SHAPINGS", {0, 1, 4}},
};

const token_table16 appearance_rate_scale_tokens = {{"DAILY", 0}, {"WEEKLY", 1}, {"MONTHLY", 2}, {"YEARLY", 3}};
const token_table16 replacement_method_tokens = {{"FADE", 0}, {"ROOT", 1}};
const token_table16 genetic_model_tokens = {{"MIX", 0}, {"DOMINANT_LESS", 1}, {"DOMINANT_MORE", 2}};

}  // namespace

int32_t appearance_modifier_type_from_token(std::string_view token, bool report)
{
  return convert_token(appearance_modifier_type_tokens, token, "Appearance Modifier", report);
}

int32_t word_property_from_token(std::string_view token)
{
  if (token == "SINGULAR") return 0;
  if (token == "PLURAL") return 1;
  report_unrecognized_token("Word Property", token);
  return -1;
}

void tissue_layer_shapings_from_token(std::vector<int16_t> &out, std::string_view token, bool report,
                                      const std::string &context)
{
  // Cleared before the search, so an unknown word leaves an empty list rather than the previous
  // shapings, whether or not it is reported.
  out.clear();
  for (const shaping_groupst &group : SHAPING_GROUPS) {
    if (token != group.token) continue;
    out.assign(group.shapings.begin(), group.shapings.end());
    return;
  }
  if (report) report_unrecognized_token(context, "Tissue Layer Shapings", token);
}

int16_t appearance_rate_scale_from_token(std::string_view token, bool)
{
  return int16_t(convert_token(appearance_rate_scale_tokens, token, "Appearance Modifier Rate Scale"));
}

int16_t replacement_method_from_token(std::string_view token, bool)
{
  return int16_t(convert_token(replacement_method_tokens, token, "Replacement Method"));
}

int16_t genetic_model_from_token(std::string_view token, bool)
{
  // Handled ahead of the table so that it raises no report. The return value alone cannot tell
  // NONE from an unknown word, since both give -1.
  if (token == "NONE") return -1;
  return int16_t(convert_token(genetic_model_tokens, token, "Genetic Model"));
}
