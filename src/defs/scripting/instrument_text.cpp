/*
 * Supplies the wording and the material choices shared by the instrument generators. One table
 * ties each material flag to its definition line and its adjective, so a chooser can write the
 * line and return the flag, and the description can later name the same material. Pitches in cents
 * are reduced to octave-wide bands before they are put into words. The append functions add to the
 * end of the caller's string, and their sentences end in two blanks, so they can be chained in any
 * number.
 */
#include "defs/scripting/instrument_text.h"

#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/converters/instrument_converters.h"
#include "defs/entity_raw.h"
#include "defs/labors.h"
#include "defs/material_vocab.h"
#include "defs/scripting/instrument_sound.h"
#include "history/entity.h"

namespace {

// One row per material: the flag the choosers return, the line for the definition and the word for
// the description.
struct material_linest {
  int32_t flag;
  const char *line;
  const char *adjective;
};

constexpr material_linest MATERIALS[] = {
    {MATERIAL_FLAG_IS_METAL, "[METAL_MAT]", "metal"},
    {MATERIAL_FLAG_IS_STONE, "[STONE_MAT]", "stone"},
    {MATERIAL_FLAG_WOOD, "[WOOD_MAT]", "wooden"},
    {MATERIAL_FLAG_IS_CERAMIC, "[CERAMIC_MAT]", "ceramic"},
    {MATERIAL_FLAG_IS_GLASS, "[GLASS_MAT]", "glass"},
    {MATERIAL_FLAG_BONE, "[BONE_MAT]", "bone"},
    {MATERIAL_FLAG_SHELL, "[SHELL_MAT]", "shell"},
    {MATERIAL_FLAG_LEATHER, "[LEATHER_MAT]", "leather"},
    {MATERIAL_FLAG_SILK, "[SILK_MAT]", "silk"},
    {MATERIAL_FLAG_THREAD_PLANT, "[THREAD_PLANT_MAT]", "cloth"},
};

// Appends the line at the current end of the text, so the caller must choose the material while
// the right definition is being written. A flag without a row adds no line but is still returned.
int32_t write_material(std::vector<std::string> &text, int32_t flag)
{
  for (const material_linest &m : MATERIALS)
    if (m.flag == flag) text.emplace_back(m.line);
  return flag;
}

// A null entity gives a null definition, for which has_flag and permits answer false. The choosers
// then fall back on materials that need no preference.
const entity_rawst *definition_of(const historical_entityst *entity) { return entity ? entity->entity_raw : nullptr; }

bool has_flag(const entity_rawst *raw, int32_t flag) { return raw && raw->flags.is_set(flag); }
// The range check comes before the lookup because `labor` indexes an array.
bool permits(const entity_rawst *raw, int32_t labor)
{
  return raw && labor >= 0 && labor < UNIT_LABOR_COUNT && raw->permitted_profession[labor] != 0;
}

std::string words_of(int32_t n)
{
  std::string words;
  number_to_words(n, words);
  return words;
}

}  // namespace

// The offset centres band 0 on pitch 0: -600 to 599 gives 0, 600 gives 1 and -2400 gives -2. It
// also keeps the dividend from going negative down to -11400, so the division rounds downwards
// there.
int32_t pitch_band(int32_t pitch) { return (pitch + 11400) / 1200 - 9; }

void append_pitch_word(std::string &out, int32_t band, bool article)
{
  const char *word;
  if (band >= 4) word = "extremely high";
  else if (band <= -4) word = "extremely low";
  else {
    static const char *const MIDDLE_BANDS[] = {"very low", "low", "mid-low", "middle", "mid-high", "high", "very high"};
    // Only bands -3 to 3 reach this line, which makes the index 0 to 6.
    word = MIDDLE_BANDS[band + 3];
  }
  if (article) out += (band >= 4 || band <= -4) ? "an " : "a ";
  out += word;
}

// Takes one of three forms: a single pitch below 100 cents of range, the band of the midpoint
// below an octave, and otherwise a count of octaves with both ends named.
void append_pitch_range_sentence(std::string &out, int32_t low_pitch, int32_t high_pitch)
{
  const int32_t semitones = (high_pitch - low_pitch) / 100;
  if (semitones == 0) {
    out += "The instrument has a single ";
    append_pitch_word(out, pitch_band(low_pitch), false);
    out += " pitch.  ";
    return;
  }
  const int32_t octaves = (high_pitch - low_pitch) / 1200;
  if (octaves == 0) {
    out += "The instrument has less than an octave of range, with ";
    append_pitch_word(out, pitch_band((low_pitch + high_pitch) / 2), true);
    out += " pitch.  ";
    return;
  }
  // The remainder is 0 to 11 semitones. A range of 4300 cents leaves 7 and reads as three and a
  // half octaves; 4600 leaves 10 and reads as nearly four.
  const int32_t rest = semitones - 12 * octaves;
  out += "The instrument has a";
  if (rest < 10) {
    const std::string words = words_of(octaves);
    // Picks "an" for number words that begin with e, such as eight.
    out += !words.empty() && words[0] == 'e' ? "n " : " ";
    out += words;
    if (rest >= 6) out += "-and-a-half";
  } else {
    out += " nearly " + words_of(octaves + 1);
  }
  out += " octave range ";
  std::string low, high;
  append_pitch_word(low, pitch_band(low_pitch), true);
  append_pitch_word(high, pitch_band(high_pitch), true);
  // Ends an octave or more apart lie in different bands, so equal words arise only in the
  // open-ended outer ones.
  if (low == high) out += "with " + low;
  else out += "going from " + low + " to " + high;
  out += " pitch.  ";
}

void append_timbre_and_register_sentences(std::string &out, const instrument_sound_planst &plan)
{
  const int32_t count = int32_t(plan.registers.size());
  if (!plan.timbres.empty()) {
    out += count == 0 ? "The" : "At all pitches, the";
    out += " instrument has a";
    for (int32_t t : plan.timbres) {
      out += ' ';
      get_timbre_word(t, out);
    }
    out += " timbre.  ";
  }
  if (count == 0) return;
  out += "It has " + words_of(count) + " registers.  ";
  for (int32_t i = 0; i < count; ++i) {
    // Two registers are low and high, three add middle, and four run low, middle, high, top.
    const char *label = "high";
    if (i == 0) label = "low";
    else if (i == 1 && count > 2) label = "middle";
    else if (i == count - 1 && count > 3) label = "top";
    out += "The ";
    out += label;
    out += " register";
    const register_planst &reg = plan.registers[size_t(i)];
    if (i > 0) {
      out += " begins at ";
      append_pitch_word(out, pitch_band(reg.low_pitch), false);
      out += " pitch and";
    }
    out += " has a";
    for (int32_t t : reg.timbres) {
      out += ' ';
      get_timbre_word(t, out);
    }
    out += " timbre.  ";
  }
}

void append_material_adjective(std::string &out, int32_t material_flag)
{
  for (const material_linest &m : MATERIALS)
    if (m.flag == material_flag) {
      out += m.adjective;
      return;
    }
  out += "mysterious";
}

void append_size_words(std::string &out, int32_t size)
{
  if (size >= 60000) out += "huge stationary";
  else if (size >= 40000) out += "large stationary";
  else if (size >= 30000) out += "large hand-held";
  else if (size >= 10000) out += "mid-size hand-held";
  else if (size >= 5000) out += "small hand-held";
  else out += "tiny hand-held";
  out += ' ';
}

// Needed because the sentence builders close with two blanks, ready for a sentence that may not
// follow.
void strip_trailing_blanks(std::string &text)
{
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

// Leather is certain where animal products are used and costs no draw; otherwise silk and plant
// thread have even odds.
int32_t choose_flexible_piece_material(std::vector<std::string> &text, const historical_entityst *entity)
{
  if (has_flag(definition_of(entity), ENTITY_RAW_FLAG_USE_ANIMAL_PRODUCTS)) return write_material(text, MATERIAL_FLAG_LEATHER);
  return write_material(text, random_draw() / 1073741824u == 0 ? MATERIAL_FLAG_SILK : MATERIAL_FLAG_THREAD_PLANT);
}

int32_t choose_string_material(std::vector<std::string> &text, const historical_entityst *entity)
{
  std::vector<int32_t> candidates;
  if (has_flag(definition_of(entity), ENTITY_RAW_FLAG_METAL_PREF)) candidates.push_back(MATERIAL_FLAG_IS_METAL);
  candidates.push_back(MATERIAL_FLAG_SILK);
  candidates.push_back(MATERIAL_FLAG_THREAD_PLANT);
  return write_material(text, candidates[random_below(uint32_t(candidates.size()))]);
}

// Each taste or permitted skill adds a candidate, and one is picked evenly. Either wood flag adds
// wood just once, so having both does not raise its odds. With no candidates the answer is stone,
// without a draw for the pick.
int32_t choose_hard_piece_material(std::vector<std::string> &text, const historical_entityst *entity)
{
  const entity_rawst *raw = definition_of(entity);
  std::vector<int32_t> candidates;
  if (has_flag(raw, ENTITY_RAW_FLAG_METAL_PREF)) candidates.push_back(MATERIAL_FLAG_IS_METAL);
  if (has_flag(raw, ENTITY_RAW_FLAG_STONE_PREF)) candidates.push_back(MATERIAL_FLAG_IS_STONE);
  if (has_flag(raw, ENTITY_RAW_FLAG_INDOOR_WOOD) || has_flag(raw, ENTITY_RAW_FLAG_OUTDOOR_WOOD))
    candidates.push_back(MATERIAL_FLAG_WOOD);
  if (permits(raw, LABOR_POTTERY)) candidates.push_back(MATERIAL_FLAG_IS_CERAMIC);
  if (permits(raw, LABOR_GLASSMAKER)) candidates.push_back(MATERIAL_FLAG_IS_GLASS);
  if (permits(raw, LABOR_BONE_CARVE)) {
    candidates.push_back(MATERIAL_FLAG_BONE);
    // Shell joins bone about one time in fifty.
    if (random_draw() <= 42949672u) candidates.push_back(MATERIAL_FLAG_SHELL);
  }
  if (candidates.empty()) return write_material(text, MATERIAL_FLAG_IS_STONE);
  return write_material(text, candidates[random_below(uint32_t(candidates.size()))]);
}
