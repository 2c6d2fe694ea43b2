/*
 * Designs a civilisation's instruments and turns them into loaded definitions in three passes.
 * First each family function writes its instrument into one shared list of lines, calling the
 * design methods in a fixed order: the piece blocks, then the instrument header, the piece lines,
 * and finish to close the instrument. Then the whole list is read as item definitions. Last, the
 * definitions that this reading added are collected and handed to the reaction writer, which works
 * from the parsed objects and so cannot run earlier.
 */
#include "defs/scripting/instrument_generation.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/item/itemdef_reader.h"
#include "defs/item/itemdef_tool.h"
#include "defs/reaction/reaction_reader.h"
#include "defs/scripting/generation_request.h"
#include "defs/scripting/instrument_design.h"
#include "defs/scripting/instrument_reactions.h"
#include "defs/scripting/instrument_sound.h"
#include "defs/scripting/instrument_text.h"
#include "defs/world_raws.h"
#include "history/entity_names.h"
#include "history/language.h"
#include "world/world.h"

namespace {

// A source id of -1 means none and leaves its line out. Pieces and instruments both go through
// here, so they carry the same tags.
void write_source_lines(std::vector<std::string> &text, const generation_request &request)
{
  if (request.source_hfid != -1) text.push_back("[SOURCE_HFID:" + std::to_string(request.source_hfid) + "]");
  if (request.source_enid != -1) text.push_back("[SOURCE_ENID:" + std::to_string(request.source_enid) + "]");
}

// Sees only instruments already loaded. Names chosen earlier in the same run are not there yet, so
// the caller checks those separately. The cast also skips null entries.
bool instrument_named(const std::string &name)
{
  for (const itemdefst *def : world.raws.itemdefs.instruments) {
    const auto *instrument = dynamic_cast<const itemdef_instrumentst *>(def);
    if (instrument && instrument->name == name) return true;
  }
  return false;
}

// A word of the civilisation's language not yet an instrument's name, after
// 25 attempts whatever the last one drew; a made-up word for a people
// without words.
std::string choose_instrument_name(int32_t translation, const std::vector<std::string> &used)
{
  std::vector<const std::string *> words;
  const auto &translations = world.language.translations;
  // A translation of -1, one past the end or an empty slot leaves the word list empty, which leads
  // to the made-up word below.
  if (translation >= 0 && size_t(translation) < translations.size() && translations[size_t(translation)])
    for (const std::string &word : translations[size_t(translation)]->spellings)
      if (!word.empty()) words.push_back(&word);
  if (words.empty()) {
    std::string word;
    make_utterance_word(word);
    return word;
  }
  std::string name;
  for (int32_t attempt = 0; attempt < 25; ++attempt) {
    name = *words[random_below(uint32_t(words.size()))];
    bool taken = instrument_named(name);
    // The names in used belong to instruments whose text is written but not yet registered.
    for (const std::string &u : used) taken = taken || u == name;
    if (!taken) break;
  }
  return name;
}

}  // namespace

std::string pitch_range_line(int32_t low_pitch, int32_t high_pitch)
{
  return "[PITCH_RANGE:" + std::to_string(low_pitch) + ":" + std::to_string(high_pitch) + "]";
}

std::string instrument_count_words(int32_t n)
{
  std::string words;
  number_to_words(n, words);
  return words;
}

std::string material_adjective(int32_t material_flag)
{
  std::string adjective;
  append_material_adjective(adjective, material_flag);
  return adjective;
}

// The returned material flag is what the families later pass to material_adjective, so the
// description names the material the piece was really given.
int32_t instrument_designst::write_piece(const std::string &suffix, const std::string &word, const std::string &plural,
                                         piece_material material, int32_t size, const std::string &description,
                                         bool unimprovable, int32_t material_size)
{
  text.push_back("[ITEM_TOOL:" + token + suffix + "]");
  text.emplace_back("[GENERATED]");
  write_source_lines(text, request);
  text.emplace_back("[NO_DEFAULT_JOB]");
  text.emplace_back("[INCOMPLETE_ITEM]");
  if (unimprovable) text.emplace_back("[UNIMPROVABLE]");
  text.push_back("[NAME:" + name + " " + word + ":" + name + " " + plural + "]");
  text.emplace_back("[VALUE:10]");
  int32_t flag;
  // The chooser gets the text list as well as the entity, so the place of this call fixes where
  // its lines fall inside the block.
  switch (material) {
  case piece_material::flexible: flag = choose_flexible_piece_material(text, entity); break;
  case piece_material::strings: flag = choose_string_material(text, entity); break;
  default: flag = choose_hard_piece_material(text, entity); break;
  }
  text.emplace_back("[TILE:155][UNIMPROVABLE]");
  text.push_back("[SIZE:" + std::to_string(size) + "]");
  // A size of 39000 gives 3 and 40000 gives 6. The reaction writer asks for more metal bars above
  // 5, so this choice also sets the cost of a metal piece.
  if (material_size < 0) material_size = size < 40000 ? 3 : 6;
  text.push_back("[MATERIAL_SIZE:" + std::to_string(material_size) + "]");
  text.push_back("[DESCRIPTION:" + description + "]");
  return flag;
}

// Opens the instrument's definition. All piece blocks must be written before this call, because
// the lines that follow it describe the instrument.
void instrument_designst::write_instrument_header(int32_t size)
{
  text.push_back("[ITEM_INSTRUMENT:" + token + "]");
  text.emplace_back("[GENERATED]");
  write_source_lines(text, request);
  text.push_back("[NAME:" + name + ":" + name + "]");
  text.emplace_back("[VALUE:50]");
  text.push_back("[SIZE:" + std::to_string(size) + "]");
}

// The suffix must be the one given to write_piece, since token and suffix together are how the
// instrument finds its piece's tool.
void instrument_designst::write_piece_line(const char *type, const std::string &suffix, const std::string &word,
                                           const std::string &plural, bool always_plural)
{
  text.push_back(std::string("[INSTRUMENT_PIECE:") + type + ":" + token + suffix + ":" + word + ":" + plural + ":" +
                 (always_plural ? "ALWAYS_PLURAL" : "STANDARD") + "]");
}

// One plan feeds both the definition lines and the sentences, so the two agree. The description is
// taken by value and extended here, then written as the instrument's last line.
void instrument_designst::finish(int32_t low_pitch, int32_t high_pitch, bool air, const char *skill,
                                 std::string description)
{
  instrument_sound_planst plan;
  generate_registers_and_timbres(plan, low_pitch, high_pitch, air);
  append_timbre_and_register_lines(text, plan);
  text.push_back(std::string("[MUSIC_SKILL:") + skill + "]");
  append_timbre_and_register_sentences(description, plan);
  strip_trailing_blanks(description);
  text.push_back("[DESCRIPTION:" + description + "]");
}

void generate_instruments(const generation_request &request, const historical_entityst *entity, int32_t translation)
{
  const int32_t counts[4] = {request.instrument_def_number_keyboard, request.instrument_def_number_stringed,
                             request.instrument_def_number_wind, request.instrument_def_number_percussion};
  // Returns before the first draw, so a request that makes nothing leaves the random sequence
  // where it was.
  if (!entity || (counts[0] <= 0 && counts[1] <= 0 && counts[2] <= 0 && counts[3] <= 0)) return;
  static const char *const FAMILY_CODES[4] = {"INK", "INS", "INW", "INP"};
  static void (*const FAMILIES[4])(instrument_designst &) = {generate_keyboard_instrument, generate_stringed_instrument,
                                                             generate_wind_instrument, generate_percussion_instrument};

  std::vector<std::string> text{"item_layer", "[OBJECT:ITEM]"};
  std::vector<std::string> used;
  for (int32_t family = 0; family < 4; ++family)
    for (int32_t n = 1; n <= counts[family]; ++n) {
      // The braces fill the fields in declaration order. The token is the prefix, the family code
      // and a number from 1, so the second wind instrument ends in INW2.
      instrument_designst design{text, request, entity, choose_instrument_name(translation, used),
                                 request.token_prefix + FAMILY_CODES[family] + std::to_string(n)};
      used.push_back(design.name);
      FAMILIES[family](design);
    }

  itemdef_handlerst &items = world.raws.itemdefs;
  // The sizes before reading mark where the new definitions start; older ones must not get a
  // second set of reactions.
  const size_t tools_before = items.tools.size(), instruments_before = items.instruments.size();
  // Every family has finished by now, so the reader sees each instrument together with all its
  // pieces.
  register_item_definitions(text);
  std::vector<const itemdef_toolst *> tools;
  std::vector<const itemdef_instrumentst *> instruments;
  for (size_t i = tools_before; i < items.tools.size(); ++i)
    if (const auto *tool = dynamic_cast<const itemdef_toolst *>(items.tools[i])) tools.push_back(tool);
  for (size_t i = instruments_before; i < items.instruments.size(); ++i)
    if (const auto *instrument = dynamic_cast<const itemdef_instrumentst *>(items.instruments[i]))
      instruments.push_back(instrument);
  register_reaction_text(write_instrument_reactions(request, tools, instruments));
}
