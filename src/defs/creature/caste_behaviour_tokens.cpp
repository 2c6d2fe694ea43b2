// The caste tokens of senses, sounds, diet and behaviour: what a caste
// notices and smells like, the sounds it makes, what it eats, its personality
// ranges, how hard it hits materials, and single numbers of the simulation.

#include <algorithm>

#include "defs/converters/creature_sound_converters.h"
#include "defs/converters/material_converters.h"
#include "defs/converters/material_reference.h"
#include "defs/creature/caste_records.h"
#include "defs/creature/caste_token_groups.h"
#include "defs/creature_flags.h"
#include "defs/loading/tag_text.h"
#include "defs/token_table.h"
#include "units/personality_tokens.h"

namespace {

// Reads the arguments of one tag, limits or converts them where needed, and then writes the result
// to every selected caste. Arguments are read before the first caste is touched, so a tag cut
// short changes no caste and parallel lists keep equal lengths. Unlike tokens that build on a
// group or on the previous record, these need nothing from earlier tags but the selection of
// castes. List-like properties grow with each tag, while single values are replaced by the latest
// one.
constexpr int32_t MAX_SYNDROME_DILUTION = 5000;

// Values with no case of their own in parse_caste_behaviour_token go through its default branch to
// set_number, which switches on the same values.
enum behaviour_token : int32_t {
  BV_SENSE_CREATURE_CLASS,
  BV_LOW_LIGHT_VISION,
  BV_SMELL_TRIGGER,
  BV_ODOR_LEVEL,
  BV_ODOR_STRING,
  BV_SYNDROME_DILUTION_FACTOR,
  BV_GOBBLE_VERMIN_CREATURE,
  BV_GOBBLE_VERMIN_CLASS,
  BV_ROOT_AROUND,
  BV_CREATURE_CLASS,
  BV_PERSONALITY,
  BV_MATERIAL_FORCE_MULTIPLIER,
  BV_GENERAL_MATERIAL_FORCE_MULTIPLIER,
  BV_SOUND,
  BV_STANDARD_GRAZER,
  BV_GRAZER,
  BV_PRONE_TO_RAGE,
  BV_VISION_ARC,
  BV_SPECIFIC_FOOD,
  BV_PETVALUE,
  BV_PETVALUE_DIVISOR,
  BV_ATTACK_TRIGGER,
  BV_MODVALUE,
  BV_VIEWRANGE,
  BV_BUILDINGDESTROYER,
  BV_DIFFICULTY,
  BV_GRASSTRAMPLE,
  BV_TRADE_CAPACITY,
  BV_PENETRATEPOWER,
  BV_HOMEOTHERM,
  BV_FIXED_TEMP,
};

// A new token that sets one unlimited number needs a row here, an enumerator and a case in
// set_number. Without that last case its number would be read and then dropped.
const token_table32 behaviour_tokens = {
    {"SENSE_CREATURE_CLASS", BV_SENSE_CREATURE_CLASS},
    {"LOW_LIGHT_VISION", BV_LOW_LIGHT_VISION},
    {"SMELL_TRIGGER", BV_SMELL_TRIGGER},
    {"ODOR_LEVEL", BV_ODOR_LEVEL},
    {"ODOR_STRING", BV_ODOR_STRING},
    {"SYNDROME_DILUTION_FACTOR", BV_SYNDROME_DILUTION_FACTOR},
    {"GOBBLE_VERMIN_CREATURE", BV_GOBBLE_VERMIN_CREATURE},
    {"GOBBLE_VERMIN_CLASS", BV_GOBBLE_VERMIN_CLASS},
    {"ROOT_AROUND", BV_ROOT_AROUND},
    {"CREATURE_CLASS", BV_CREATURE_CLASS},
    {"PERSONALITY", BV_PERSONALITY},
    {"MATERIAL_FORCE_MULTIPLIER", BV_MATERIAL_FORCE_MULTIPLIER},
    {"GENERAL_MATERIAL_FORCE_MULTIPLIER", BV_GENERAL_MATERIAL_FORCE_MULTIPLIER},
    {"SOUND", BV_SOUND},
    {"STANDARD_GRAZER", BV_STANDARD_GRAZER},
    {"GRAZER", BV_GRAZER},
    {"PRONE_TO_RAGE", BV_PRONE_TO_RAGE},
    {"VISION_ARC", BV_VISION_ARC},
    {"SPECIFIC_FOOD", BV_SPECIFIC_FOOD},
    {"PETVALUE", BV_PETVALUE},
    {"PETVALUE_DIVISOR", BV_PETVALUE_DIVISOR},
    {"ATTACK_TRIGGER", BV_ATTACK_TRIGGER},
    {"MODVALUE", BV_MODVALUE},
    {"VIEWRANGE", BV_VIEWRANGE},
    {"BUILDINGDESTROYER", BV_BUILDINGDESTROYER},
    {"DIFFICULTY", BV_DIFFICULTY},
    {"GRASSTRAMPLE", BV_GRASSTRAMPLE},
    {"TRADE_CAPACITY", BV_TRADE_CAPACITY},
    {"PENETRATEPOWER", BV_PENETRATEPOWER},
    {"HOMEOTHERM", BV_HOMEOTHERM},
    {"FIXED_TEMP", BV_FIXED_TEMP},
};

// Adds one entry to five parallel lists, so entry i of each describes the same sensed class. The
// three numbers are foreground, background and brightness, in that order.
void parse_sense_creature_class(creature_parse_statest &state, tag_cursorst &tag)
{
  std::string creature_class, tile_word;
  int32_t colors[3];
  if (!tag.arg(creature_class) || !tag.arg(tile_word) || !tag.int_args(colors, 3)) return;
  // A lone quote, which names no character, shows as a star.
  int32_t tile = '*';
  // The star is set beforehand and is replaced only if parse_character_argument writes a tile.
  if (tile_word != "'") parse_character_argument(tile_word, tile);
  for_selected(state, [&](caste_rawst &c) {
    c.sense_creature_class.push_back(creature_class);
    c.sense_creature_class_tile.push_back(uint8_t(tile));
    c.sense_creature_class_fg.push_back(int16_t(colors[0]));
    c.sense_creature_class_bg.push_back(int16_t(colors[1]));
    c.sense_creature_class_bright.push_back(int16_t(colors[2]));
  });
}

// All four words have to be present; they are handed on to add_body_interaction in the order they
// were written.
void parse_root_around(creature_parse_statest &state, tag_cursorst &tag)
{
  std::string text[4];
  for (std::string &t : text)
    if (!tag.arg(t)) return;
  for_selected(state, [&](caste_rawst &c) {
    add_body_interaction(c, CASTE_BODY_INTERACTION_ROOT_AROUND, text[0], text[1], text[2], text[3]);
  });
}

// Sets the lowest, median and highest value of one facet, replacing what the caste had for it;
// other facets keep their values.
void parse_personality(creature_parse_statest &state, tag_cursorst &tag)
{
  std::string facet_token;
  int32_t values[3];
  if (!tag.arg(facet_token) || !tag.int_args(values, 3)) return;
  const int32_t facet = personality_facet_from_token(facet_token);
  // The facet indexes the three arrays below, so a word that gives no index within FACET_COUNT has
  // to stop here.
  if (facet < 0 || facet >= FACET_COUNT) return;
  // Each value is clamped on its own first, then the three are put in order
  // around the median.
  int16_t range[3];
  for (int i = 0; i < 3; ++i) range[i] = std::clamp<int16_t>(int16_t(values[i]), 0, 100);
  // The median stays fixed and the outer values give way. For -5:30:120 clamping gives 0, 30, 100
  // and nothing more changes; for 60:50:40 the lowest drops to 50 and the highest rises to 50, so
  // all three end as 50.
  range[0] = std::min(range[0], range[1]);
  range[2] = std::max(range[2], range[1]);
  for_selected(state, [&](caste_rawst &c) {
    c.personality_min[facet] = range[0];
    c.personality_med[facet] = range[1];
    c.personality_max[facet] = range[2];
  });
}

// The material is kept as three words and not looked up here. Each selected caste gets an entry of
// its own, with the factor as a multiplier and a divisor.
void parse_material_force_multiplier(creature_parse_statest &state, tag_cursorst &tag)
{
  std::string material[3];
  int32_t factor[2];
  if (!read_material_words(tag, material) || !tag.int_args(factor, 2)) return;
  for_selected(state, [&](caste_rawst &c) {
    auto *entry = c.material_force_multipliers.push_back(new caste_material_force_multiplierst());
    entry->mat_1 = material[0];
    entry->mat_2 = material[1];
    entry->mat_3 = material[2];
    entry->multiplier = factor[0];
    entry->divisor = factor[1];
  });
}

// Every complete tag adds a sound record, whatever its kind. Kinds 0 and 1 are also indexed by
// type and set a flag on the caste.
void parse_sound(creature_parse_statest &state, tag_cursorst &tag)
{
  std::string kind_word, method_word, text[3];
  int32_t numbers[2];
  if (!tag.arg(kind_word) || !tag.int_args(numbers, 2) || !tag.arg(method_word)) return;
  for (std::string &t : text)
    if (!tag.arg(t)) return;
  const int32_t kind = creature_sound_from_token(kind_word);
  const int32_t method = creature_sound_method_from_token(method_word);
  for_selected(state, [&](caste_rawst &c) {
    auto *sound = c.sounds.push_back(new caste_soundst());
    sound->kind = kind;
    sound->range = numbers[0];
    sound->interval = numbers[1];
    sound->method = method;
    sound->text_1 = text[0];
    sound->text_2 = text[1];
    sound->text_3 = text[2];
    // This guards the two-way flag choice and the index into sound_index_by_type below. The return
    // leaves only the lambda, so the record just added stays and the next caste is still handled.
    if (kind != 0 && kind != 1) return;
    c.caste_flags.set_flag(kind == 0 ? CASTE_RAW_FLAG_HAS_SOUND_ALERT : CASTE_RAW_FLAG_HAS_SOUND_PEACEFUL_INTERMITTENT);
    // Stores a position in the caste's sounds, not a pointer. The record was pushed just before,
    // so it is the last one: a caste's third sound gets position 2. Removing or reordering sounds
    // would make these positions wrong.
    c.sound_index_by_type[kind].push_back(int32_t(c.sounds.size() - 1));
  });
}

// HOMEOTHERM and FIXED_TEMP: a temperature, or NONE.
bool read_temperature(tag_cursorst &tag, uint16_t &out)
{
  // The output is written only when a word was there, so callers may use it only after a true
  // answer. NONE has to be spelled exactly so; other words go through string_to_int.
  std::string word;
  if (!tag.arg(word)) return false;
  out = word == "NONE" ? TEMPERATURE_NONE : uint16_t(string_to_int(word));
  return true;
}

// The tokens that set one number of each caste without a limit.
void set_number(creature_parse_statest &state, int32_t kind, int32_t n)
{
  // The switch runs once per caste with the same kind. A kind without a case changes nothing, and
  // tokens whose numbers have limits are handled in the caller instead.
  for_selected(state, [&](caste_rawst &c) {
    switch (kind) {
    case BV_LOW_LIGHT_VISION: c.low_light_vision = n; break;
    case BV_ODOR_LEVEL: c.odor_level = n; break;
    case BV_PRONE_TO_RAGE: c.prone_to_rage = n; break;
    case BV_PETVALUE: c.petvalue = n; break;
    case BV_PETVALUE_DIVISOR: c.petvalue_divisor = n; break;
    case BV_MODVALUE: c.modvalue = n; break;
    case BV_VIEWRANGE: c.viewrange = n; break;
    case BV_TRADE_CAPACITY: c.trade_capacity = n; break;
    case BV_BUILDINGDESTROYER: c.buildingdestroyer = int16_t(n); break;
    case BV_DIFFICULTY: c.difficulty = int16_t(n); break;
    case BV_GRASSTRAMPLE: c.grasstrample = int16_t(n); break;
    case BV_PENETRATEPOWER: c.penetratepower = int16_t(n); break;
    }
  });
}

}  // namespace

// False means the word is not in the table and the tag was not read. True means only that the
// token belongs here; its arguments may have been missing.
bool parse_caste_behaviour_token(creature_parse_statest &state, const std::string &token, tag_cursorst &tag)
{
  auto kind = behaviour_tokens.get_value(token);
  if (!kind) return false;
  std::string text[2];
  int32_t n[3];
  uint16_t temperature;
  switch (*kind) {
  case BV_SENSE_CREATURE_CLASS: parse_sense_creature_class(state, tag); break;
  case BV_SMELL_TRIGGER:
    // Held to at least 1, so 0 and negative numbers are stored as 1.
    if (tag.int_arg(n[0])) for_selected(state, [&](caste_rawst &c) { c.smell_trigger = std::max(n[0], 1); });
    break;
  case BV_ODOR_STRING:
    if (tag.arg(text[0])) for_selected(state, [&](caste_rawst &c) { c.odor_string = text[0]; });
    break;
  case BV_SYNDROME_DILUTION_FACTOR:
    if (!tag.arg(text[0]) || !tag.int_arg(n[0])) break;
    // Limited to 0 to 5000 and then stored beside its identifier in two parallel lists; a second
    // tag adds a pair and does not replace the first.
    n[0] = std::clamp(n[0], 0, MAX_SYNDROME_DILUTION);
    for_selected(state, [&](caste_rawst &c) {
      c.syndrome_dilution_identifier.push_back(text[0]);
      c.syndrome_dilution_factor.push_back(n[0]);
    });
    break;
  case BV_GOBBLE_VERMIN_CREATURE:
    if (!tag.arg(text[0]) || !tag.arg(text[1])) break;
    for_selected(state, [&](caste_rawst &c) {
      c.gobble_vermin_creature.push_back(text[0]);
      c.gobble_vermin_caste.push_back(text[1]);
      // Both GOBBLE_VERMIN tokens set this same flag, so it tells that the caste has an entry in
      // at least one of the two kinds of list, not which one.
      c.caste_flags.set_flag(CASTE_RAW_FLAG_VERMIN_GOBBLER);
    });
    break;
  case BV_GOBBLE_VERMIN_CLASS:
    if (!tag.arg(text[0])) break;
    for_selected(state, [&](caste_rawst &c) {
      c.gobble_vermin_class.push_back(text[0]);
      c.caste_flags.set_flag(CASTE_RAW_FLAG_VERMIN_GOBBLER);
    });
    break;
  case BV_ROOT_AROUND: parse_root_around(state, tag); break;
  case BV_CREATURE_CLASS:
    if (tag.arg(text[0])) for_selected(state, [&](caste_rawst &c) { c.creature_class.push_back(text[0]); });
    break;
  case BV_PERSONALITY: parse_personality(state, tag); break;
  case BV_MATERIAL_FORCE_MULTIPLIER: parse_material_force_multiplier(state, tag); break;
  case BV_GENERAL_MATERIAL_FORCE_MULTIPLIER:
    if (!tag.int_args(n, 2)) break;
    for_selected(state, [&](caste_rawst &c) {
      c.general_material_force_multiplier = n[0];
      c.general_material_force_divisor = n[1];
    });
    break;
  case BV_SOUND: parse_sound(state, tag); break;
  case BV_STANDARD_GRAZER:
    // The finaliser works the amount out from the body size.
    for_selected(state, [&](caste_rawst &c) {
      c.caste_flags.set_flag(CASTE_RAW_FLAG_GRAZER);
      // The -1 marks an amount still to be worked out. GRAZER below raises its number to at least
      // 0, so a written amount cannot be mistaken for this mark. Of the two tokens, the later one
      // decides.
      c.graze_amount = -1;
    });
    break;
  case BV_GRAZER:
    if (!tag.int_arg(n[0])) break;
    for_selected(state, [&](caste_rawst &c) {
      c.caste_flags.set_flag(CASTE_RAW_FLAG_GRAZER);
      c.graze_amount = std::max(n[0], 0);
    });
    break;
  case BV_VISION_ARC:
    if (!tag.int_args(n, 2)) break;
    // The peripheral arc is raised to the full arc before both are limited to 0 to 360, and the
    // same limits on both keep that order. So 120:60 is stored as 120 and 120, and 400:500 as 360
    // and 360.
    n[1] = std::max(n[1], n[0]);
    for_selected(state, [&](caste_rawst &c) {
      c.vision_arc_full = int16_t(std::clamp(n[0], 0, 360));
      c.vision_arc_peripheral = int16_t(std::clamp(n[1], 0, 360));
    });
    break;
  case BV_SPECIFIC_FOOD:
    if (!tag.arg(text[0]) || !tag.arg(text[1])) break;
    // The first word picks the list for the second. Any word but PLANT or CREATURE adds nothing,
    // though the token still counts as handled.
    if (text[0] == "PLANT") for_selected(state, [&](caste_rawst &c) { c.specific_food_plant.push_back(text[1]); });
    else if (text[0] == "CREATURE")
      for_selected(state, [&](caste_rawst &c) { c.specific_food_creature.push_back(text[1]); });
    break;
  case BV_ATTACK_TRIGGER:
    if (!tag.int_args(n, 3)) break;
    // Changes the three numbers in place through the reference, so 7:-1:3 is stored as 5, 0 and 3:
    // population, exported wealth and created wealth.
    for (int32_t &v : n) v = std::clamp(v, 0, 5);
    for_selected(state, [&](caste_rawst &c) {
      c.attack_trigger_population = n[0];
      c.attack_trigger_exported_wealth = n[1];
      c.attack_trigger_created_wealth = n[2];
    });
    break;
  case BV_HOMEOTHERM:
    if (read_temperature(tag, temperature)) for_selected(state, [&](caste_rawst &c) { c.homeotherm = temperature; });
    break;
  case BV_FIXED_TEMP:
    if (read_temperature(tag, temperature)) for_selected(state, [&](caste_rawst &c) { c.fixed_temp = temperature; });
    break;
  default:
    // The remaining tokens all take a single number; if it is missing, the castes keep their old
    // value.
    if (tag.int_arg(n[0])) set_number(state, *kind, n[0]);
    break;
  }
  return true;
}
