// The caste tokens of words and looks: name forms, description and remains,
// colours and tiles, sex and attraction weights, the gnawing verb and the
// words mannerism texts use for body parts. None writes a message.

#include <algorithm>

#include "defs/creature/caste_token_groups.h"
#include "defs/creature_flags.h"
#include "defs/loading/tag_text.h"
#include "defs/token_table.h"

namespace {

// Reads the tags that describe how a caste is named and drawn, its sex and attraction weights, and
// the body part words for mannerisms. parse_caste_look_token maps the token to a value of this
// enum, reads the arguments, and stores them through for_selected in each caste it picks. Colours,
// tiles and mannerism words share code by passing pointers to caste fields. Values are overwritten
// rather than collected, so the last tag for a field wins.
enum look_token : int32_t {
  LK_CASTE_NAME,
  LK_DESCRIPTION,
  LK_SMALL_REMAINS,
  LK_REMAINS,
  LK_CASTE_COLOR,
  LK_CASTE_GLOWCOLOR,
  LK_REMAINS_COLOR,
  LK_FEMALE,
  LK_MALE,
  LK_NO_GENDER,
  LK_ORIENTATION,
  LK_GNAWER,
  LK_CASTE_TILE,
  LK_CASTE_SOLDIER_TILE,
  LK_CASTE_GLOWTILE,
  LK_CASTE_ALTTILE,
  LK_CASTE_SOLDIER_ALTTILE,
  LK_MANNERISM_FINGERS,
  LK_MANNERISM_WORD,
};

// The fifteen body part words that take a single text share LK_MANNERISM_WORD, and mannerism_field
// later picks the field from the token itself. MANNERISM_FINGERS has its own value because it
// takes two texts.
const token_table32 look_tokens = {
    {"CASTE_NAME", LK_CASTE_NAME},
    {"DESCRIPTION", LK_DESCRIPTION},
    {"SMALL_REMAINS", LK_SMALL_REMAINS},
    {"REMAINS", LK_REMAINS},
    {"CASTE_COLOR", LK_CASTE_COLOR},
    {"CASTE_GLOWCOLOR", LK_CASTE_GLOWCOLOR},
    {"REMAINS_COLOR", LK_REMAINS_COLOR},
    {"FEMALE", LK_FEMALE},
    {"MALE", LK_MALE},
    {"NO_GENDER", LK_NO_GENDER},
    {"ORIENTATION", LK_ORIENTATION},
    {"GNAWER", LK_GNAWER},
    {"CASTE_TILE", LK_CASTE_TILE},
    {"CASTE_SOLDIER_TILE", LK_CASTE_SOLDIER_TILE},
    {"CASTE_GLOWTILE", LK_CASTE_GLOWTILE},
    {"CASTE_ALTTILE", LK_CASTE_ALTTILE},
    {"CASTE_SOLDIER_ALTTILE", LK_CASTE_SOLDIER_ALTTILE},
    {"MANNERISM_FINGERS", LK_MANNERISM_FINGERS},
    {"MANNERISM_NOSE", LK_MANNERISM_WORD},
    {"MANNERISM_EAR", LK_MANNERISM_WORD},
    {"MANNERISM_HEAD", LK_MANNERISM_WORD},
    {"MANNERISM_EYES", LK_MANNERISM_WORD},
    {"MANNERISM_MOUTH", LK_MANNERISM_WORD},
    {"MANNERISM_HAIR", LK_MANNERISM_WORD},
    {"MANNERISM_KNUCKLES", LK_MANNERISM_WORD},
    {"MANNERISM_LIPS", LK_MANNERISM_WORD},
    {"MANNERISM_CHEEK", LK_MANNERISM_WORD},
    {"MANNERISM_NAILS", LK_MANNERISM_WORD},
    {"MANNERISM_FEET", LK_MANNERISM_WORD},
    {"MANNERISM_ARMS", LK_MANNERISM_WORD},
    {"MANNERISM_HANDS", LK_MANNERISM_WORD},
    {"MANNERISM_TONGUE", LK_MANNERISM_WORD},
    {"MANNERISM_LEG", LK_MANNERISM_WORD},
};

// Finds the caste field for a single-word mannerism token by exact match, or nullptr. A new word
// needs a row both here and in look_tokens: with only the latter, the token is accepted but
// nothing is stored.
std::string caste_rawst::*mannerism_field(const std::string &token)
{
  struct rowst {
    const char *token;
    std::string caste_rawst::*field;
  };
  static const rowst ROWS[] = {
      {"MANNERISM_NOSE", &caste_rawst::mannerism_nose},       {"MANNERISM_EAR", &caste_rawst::mannerism_ear},
      {"MANNERISM_HEAD", &caste_rawst::mannerism_head},       {"MANNERISM_EYES", &caste_rawst::mannerism_eyes},
      {"MANNERISM_MOUTH", &caste_rawst::mannerism_mouth},     {"MANNERISM_HAIR", &caste_rawst::mannerism_hair},
      {"MANNERISM_KNUCKLES", &caste_rawst::mannerism_knuckles}, {"MANNERISM_LIPS", &caste_rawst::mannerism_lips},
      {"MANNERISM_CHEEK", &caste_rawst::mannerism_cheek},     {"MANNERISM_NAILS", &caste_rawst::mannerism_nails},
      {"MANNERISM_FEET", &caste_rawst::mannerism_feet},       {"MANNERISM_ARMS", &caste_rawst::mannerism_arms},
      {"MANNERISM_HANDS", &caste_rawst::mannerism_hands},     {"MANNERISM_TONGUE", &caste_rawst::mannerism_tongue},
      {"MANNERISM_LEG", &caste_rawst::mannerism_leg},
  };
  for (const rowst &row : ROWS)
    if (token == row.token) return row.field;
  return nullptr;
}

// The three colour numbers of a colour tag into three 16-bit fields.
void parse_color(creature_parse_statest &state, tag_cursorst &tag, int16_t caste_rawst::*f, int16_t caste_rawst::*b,
                 int16_t caste_rawst::*bright, int16_t flag)
{
  int32_t n[3];
  // All three numbers are needed; with fewer, neither the colour nor the flag changes.
  if (!tag.int_args(n, 3)) return;
  for_selected(state, [&](caste_rawst &c) {
    c.*f = int16_t(n[0]);
    c.*b = int16_t(n[1]);
    c.*bright = int16_t(n[2]);
    // A flag of -1 means the tag has none to set, as with REMAINS_COLOR.
    if (flag >= 0) c.caste_flags.set_flag(flag);
  });
}

// A tile tag: a lone quote names no tile but still sets the tag's flag.
void parse_tile(creature_parse_statest &state, tag_cursorst &tag, uint8_t caste_rawst::*tile, int16_t flag)
{
  std::string word;
  if (!tag.arg(word)) return;
  int32_t value = 0;
  // The result decides only whether the tile is written. Without a tile, the caste keeps its
  // earlier one while the flag is still set.
  const bool has_tile = parse_character_argument(word, value);
  for_selected(state, [&](caste_rawst &c) {
    if (has_tile) c.*tile = uint8_t(value);
    if (flag >= 0) c.caste_flags.set_flag(flag);
  });
}

// Reads a sex and three weights, which replace the caste's whole set for that sex. The set for the
// other sex is left alone, so each needs its own tag.
void parse_orientation(creature_parse_statest &state, tag_cursorst &tag)
{
  std::string sex;
  int32_t weights[3];
  if (!tag.arg(sex) || !tag.int_args(weights, 3)) return;
  if (sex != "MALE" && sex != "FEMALE") return;
  // Weights are bounded one by one and not scaled to a common sum: -5, 75 and 12000 become 0, 75
  // and 10000.
  for (int32_t &w : weights) w = std::clamp(w, 0, 10000);
  for_selected(state, [&](caste_rawst &c) {
    // The word was checked above, so anything that isn't MALE here must be FEMALE.
    int32_t *target = sex == "MALE" ? c.orientation_male : c.orientation_female;
    std::copy(weights, weights + 3, target);
  });
}

}  // namespace

// Returns false only for a token outside look_tokens. A known token gives true even when missing
// arguments leave the castes unchanged.
bool parse_caste_look_token(creature_parse_statest &state, const std::string &token, tag_cursorst &tag)
{
  auto kind = look_tokens.get_value(token);
  if (!kind) return false;
  std::string text[3];
  switch (*kind) {
  case LK_CASTE_NAME:
    // Singular, plural and adjective are read before any is stored, so a short tag can't mix new
    // forms with old ones.
    if (!tag.arg(text[0]) || !tag.arg(text[1]) || !tag.arg(text[2])) break;
    for_selected(state, [&](caste_rawst &c) {
      c.caste_name = text[0];
      c.caste_name_plural = text[1];
      c.caste_name_adj = text[2];
    });
    break;
  case LK_DESCRIPTION:
    if (tag.arg(text[0])) for_selected(state, [&](caste_rawst &c) { c.description = text[0]; });
    break;
  case LK_SMALL_REMAINS:
    // Takes no arguments and uses one fixed word for both singular and plural. REMAINS writes the
    // same two fields, so whichever tag comes later decides.
    for_selected(state, [](caste_rawst &c) { c.remains = c.remains_plural = "remains"; });
    break;
  case LK_REMAINS:
    if (!tag.arg(text[0]) || !tag.arg(text[1])) break;
    for_selected(state, [&](caste_rawst &c) {
      c.remains = text[0];
      c.remains_plural = text[1];
    });
    break;
  case LK_CASTE_COLOR:
    parse_color(state, tag, &caste_rawst::screenf, &caste_rawst::screenb, &caste_rawst::screenbright,
                CASTE_RAW_FLAG_HAS_COLOR);
    break;
  case LK_CASTE_GLOWCOLOR:
    parse_color(state, tag, &caste_rawst::glowf, &caste_rawst::glowb, &caste_rawst::glowbright,
                CASTE_RAW_FLAG_HAS_GLOW_COLOR);
    break;
  case LK_REMAINS_COLOR:
    parse_color(state, tag, &caste_rawst::remains_screenf, &caste_rawst::remains_screenb,
                &caste_rawst::remains_screenbright, -1);
    break;
  // Sex is stored as 0 for female, 1 for male and -1 for no gender; the three tags write the same
  // field, so they replace one another.
  case LK_FEMALE: for_selected(state, [](caste_rawst &c) { c.sex = 0; }); break;
  case LK_MALE: for_selected(state, [](caste_rawst &c) { c.sex = 1; }); break;
  case LK_NO_GENDER: for_selected(state, [](caste_rawst &c) { c.sex = -1; }); break;
  case LK_ORIENTATION: parse_orientation(state, tag); break;
  case LK_GNAWER:
    // The verb is required: without it the caste isn't marked as a gnawer either.
    if (!tag.arg(text[0])) break;
    for_selected(state, [&](caste_rawst &c) {
      c.caste_flags.set_flag(CASTE_RAW_FLAG_GNAWER);
      c.gnaw = text[0];
    });
    break;
  case LK_CASTE_TILE: parse_tile(state, tag, &caste_rawst::tile, CASTE_RAW_FLAG_HAS_TILE); break;
  case LK_CASTE_SOLDIER_TILE:
    parse_tile(state, tag, &caste_rawst::soldier_tile, CASTE_RAW_FLAG_HAS_SOLDIER_TILE);
    break;
  case LK_CASTE_GLOWTILE: parse_tile(state, tag, &caste_rawst::glowtile, CASTE_RAW_FLAG_HAS_GLOW_TILE); break;
  // The two alternate tiles have no flag of their own, hence the -1; nothing but the tile value is
  // stored for them.
  case LK_CASTE_ALTTILE: parse_tile(state, tag, &caste_rawst::alttile, -1); break;
  case LK_CASTE_SOLDIER_ALTTILE: parse_tile(state, tag, &caste_rawst::soldier_alttile, -1); break;
  case LK_MANNERISM_FINGERS:
    if (!tag.arg(text[0]) || !tag.arg(text[1])) break;
    for_selected(state, [&](caste_rawst &c) {
      c.mannerism_finger = text[0];
      c.mannerism_fingers = text[1];
    });
    break;
  case LK_MANNERISM_WORD: {
    std::string caste_rawst::*field = mannerism_field(token);
    // The field is tested first because writing through a null member pointer is undefined
    // behaviour.
    if (field && tag.arg(text[0])) for_selected(state, [&](caste_rawst &c) { c.*field = text[0]; });
    break;
  }
  }
  return true;
}
