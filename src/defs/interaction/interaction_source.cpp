/*
 * Turns a type word or a kind number into a source object, fills it from tags, and saves and loads
 * it. The reader offers tags to parse_token one at a time; every override tries parse_base_token
 * first and then its own tokens. A result of true means only that the token was recognised, even
 * if its argument was missing or unknown. Texts that name other definitions are kept as words
 * while parsing and turned into indices by link. In saves the base fields come first and the
 * kind's own fields after them, so each read_file must follow the order of its write_file exactly.
 */
#include "defs/interaction/interaction_source.h"

#include <algorithm>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "defs/converters/biome_converters.h"
#include "defs/converters/interaction_converters.h"
#include "defs/converters/sphere_converters.h"
#include "defs/loading/definition_lookups.h"
#include "defs/loading/tag_text.h"
#include "defs/token_table.h"

namespace {

// A new kind needs a row here and a case in the switch of make_interaction_source. With the row
// alone, the word is found but the factory still returns null.
const token_table32 source_type_tokens = {
    {"REGION", INTERACTION_SOURCE_REGION},
    {"SECRET", INTERACTION_SOURCE_SECRET},
    {"DISTURBANCE", INTERACTION_SOURCE_DISTURBANCE},
    {"DEITY", INTERACTION_SOURCE_DEITY},
    {"ATTACK", INTERACTION_SOURCE_ATTACK},
    {"INGESTION", INTERACTION_SOURCE_INGESTION},
    {"CREATURE_ACTION", INTERACTION_SOURCE_CREATURE_ACTION},
    {"UNDERGROUND_SPECIAL", INTERACTION_SOURCE_UNDERGROUND_SPECIAL},
    {"EXPERIMENT", INTERACTION_SOURCE_EXPERIMENT},
    {"MYTHICAL", INTERACTION_SOURCE_MYTHICAL},
    {"ITEM_POWER", INTERACTION_SOURCE_ITEM_POWER},
};

// Each ONLY word also sets the matching ALLOWED bit. With EVIL_ONLY's restricting bit alone,
// accepts_region would refuse evil regions for lacking EVIL_ALLOWED and all others for not being
// evil, so nothing could pass.
const token_table32 region_words = {
    {"NORMAL_ALLOWED", INTERACTION_REGION_NORMAL_ALLOWED},
    {"EVIL_ALLOWED", INTERACTION_REGION_EVIL_ALLOWED},
    {"GOOD_ALLOWED", INTERACTION_REGION_GOOD_ALLOWED},
    {"SAVAGE_ALLOWED", INTERACTION_REGION_SAVAGE_ALLOWED},
    {"EVIL_ONLY", INTERACTION_REGION_EVIL_ALLOWED | INTERACTION_REGION_EVIL_ONLY},
    {"GOOD_ONLY", INTERACTION_REGION_GOOD_ALLOWED | INTERACTION_REGION_GOOD_ONLY},
    {"SAVAGE_ONLY", INTERACTION_REGION_SAVAGE_ALLOWED | INTERACTION_REGION_SAVAGE_ONLY},
};

const token_table32 secret_words = {
    {"SUPERNATURAL_LEARNING_POSSIBLE", INTERACTION_SECRET_SUPERNATURAL_LEARNING},
    {"MUNDANE_RESEARCH_POSSIBLE", INTERACTION_SECRET_MUNDANE_RESEARCH},
    {"MUNDANE_TEACHING_POSSIBLE", INTERACTION_SECRET_MUNDANE_TEACHING},
    {"MUNDANE_RECORDING_POSSIBLE", INTERACTION_SECRET_MUNDANE_RECORDING},
};

// The list must already be ascending, because the binary search finds both the duplicate and the
// insertion point. Adding 3 to {2, 5} gives {2, 3, 5}; adding 5 again changes nothing.
void add_unique_short(int16_t value, std::vector<int16_t> &list)
{
  auto at = std::lower_bound(list.begin(), list.end(), value);
  if (at == list.end() || *at != value) list.insert(at, value);
}

}  // namespace

// ---- Base ----

bool interaction_sourcest::parse_base_token(const std::string &token, tag_cursorst &tag)
{
  std::string text;
  // Points at the text field the token names, so the five text tokens share one assignment below.
  // It stays null for any other token.
  std::string *always = nullptr;
  if (token == "IS_HIST_STRING_1") always = &hist_string_1;
  else if (token == "IS_HIST_STRING_2") always = &hist_string_2;
  else if (token == "IS_TRIGGER_STRING_SECOND") always = &trigger_string_second;
  else if (token == "IS_TRIGGER_STRING_THIRD") always = &trigger_string_third;
  else if (token == "IS_TRIGGER_STRING") always = &trigger_string;
  if (always) {
    // The result of arg is not tested here, so the field is assigned whether or not the tag has an
    // argument. IS_NAME and IS_FREQUENCY differ: they keep their old value when the argument
    // cannot be read.
    tag.arg(text);
    *always = text;
    return true;
  }
  if (token == "IS_FREQUENCY") {
    int32_t value = 0;
    if (tag.int_arg(value)) frequency = value;
    return true;
  }
  if (token == "IS_NAME") {
    if (tag.arg(text)) name = text;
    return true;
  }
  return false;
}

// Serves the kinds that add no tokens of their own, such as the valued kinds and the underground
// special. It ignores the reader state and the generated flag.
bool interaction_sourcest::parse_token(const std::string &token, tag_cursorst &tag, interaction_reader_statest &,
                                       bool)
{
  return parse_base_token(token, tag);
}

// The kind is not among the saved fields, so an object of the right kind must already exist before
// read_file is called on it. Changing the order of the texts here means changing the list in
// read_file too.
void interaction_sourcest::write_file(compressed_filest &file) const
{
  file.write_int32(source_number);
  file.write_int32(frequency);
  for (const std::string *text :
       {&name, &hist_string_1, &hist_string_2, &trigger_string_second, &trigger_string_third, &trigger_string})
    file.write_string(*text);
}

void interaction_sourcest::read_file(compressed_filest &file, int32_t)
{
  file.read_int32(source_number);
  file.read_int32(frequency);
  for (std::string *text :
       {&name, &hist_string_1, &hist_string_2, &trigger_string_second, &trigger_string_third, &trigger_string})
    file.read_string(*text);
}

// ---- Region ----

bool interaction_source_regionst::parse_token(const std::string &token, tag_cursorst &tag,
                                              interaction_reader_statest &, bool)
{
  if (parse_base_token(token, tag)) return true;
  if (token != "IS_REGION") return false;
  std::string word;
  if (!tag.arg(word)) return true;
  // ANY opens both halves of the test in accepts_region, the flags and the terrain types, while
  // ANY_TERRAIN opens only the types. Bits are added and never taken away, so an ONLY bit from an
  // earlier tag still restricts the source after ANY.
  if (word == "ANY") {
    region_flags |= INTERACTION_REGION_NORMAL_ALLOWED | INTERACTION_REGION_EVIL_ALLOWED |
                    INTERACTION_REGION_GOOD_ALLOWED | INTERACTION_REGION_SAVAGE_ALLOWED;
    std::fill(std::begin(region_types), std::end(region_types), uint8_t(1));
  } else if (word == "ANY_TERRAIN") {
    std::fill(std::begin(region_types), std::end(region_types), uint8_t(1));
  } else if (auto bits = region_words.get_value(word)) {
    region_flags |= *bits;
  } else {
    // A word that is none of the above is tried as a single region type. The range check keeps an
    // unknown word from writing outside the array; such a word is dropped without a message.
    const int16_t type = region_type_from_token(word);
    if (type >= 0 && type < INTERACTION_REGION_TYPE_COUNT) region_types[type] = 1;
  }
  return true;
}

// The region must pass every test on its qualities and then have an allowed type. A newly made
// source has no flags and no types set, so it accepts nothing until tags have supplied both.
bool interaction_source_regionst::accepts_region(const interaction_region_viewst &region) const
{
  // A region is savage when at least half its squares are: 4 of 8 gives 8 >= 8, true, while 3 of 8
  // gives 6 >= 8, false. With no squares, 0 >= 0 makes it savage. Widening to 64 bits keeps the
  // doubling from overflowing.
  const bool savage = int64_t(region.savage_square_count) * 2 >= region.square_count;
  const int32_t f = region_flags;
  // Evil, good and savage are judged separately, so a region that is both evil and savage needs
  // both ALLOWED bits.
  if (region.evil && !(f & INTERACTION_REGION_EVIL_ALLOWED)) return false;
  if (region.good && !(f & INTERACTION_REGION_GOOD_ALLOWED)) return false;
  if (savage && !(f & INTERACTION_REGION_SAVAGE_ALLOWED)) return false;
  if (!region.evil && (f & INTERACTION_REGION_EVIL_ONLY)) return false;
  if (!region.good && (f & INTERACTION_REGION_GOOD_ONLY)) return false;
  if (!savage && (f & INTERACTION_REGION_SAVAGE_ONLY)) return false;
  // Only a region with none of the three qualities counts as normal. An evil region therefore
  // never needs NORMAL_ALLOWED.
  if (!region.evil && !region.good && !savage && !(f & INTERACTION_REGION_NORMAL_ALLOWED)) return false;
  // The type comes from the caller, so it is checked before it is used as an index.
  if (region.region_type < 0 || region.region_type >= INTERACTION_REGION_TYPE_COUNT) return false;
  return region_types[region.region_type] == 1;
}

void interaction_source_regionst::write_file(compressed_filest &file) const
{
  interaction_sourcest::write_file(file);
  file.write_int32(region_flags);
  for (uint8_t allowed : region_types) file.write_byte(allowed);
}

void interaction_source_regionst::read_file(compressed_filest &file, int32_t version)
{
  interaction_sourcest::read_file(file, version);
  file.read_int32(region_flags);
  for (uint8_t &allowed : region_types) file.read_byte(allowed);
}

// ---- Secret ----

bool interaction_source_secretst::parse_token(const std::string &token, tag_cursorst &tag,
                                              interaction_reader_statest &, bool)
{
  if (parse_base_token(token, tag)) return true;
  std::string word;
  if (token == "IS_SPHERE") {
    if (!tag.arg(word)) return true;
    const int32_t sphere = sphere_from_token(word, true);
    // An unknown sphere is skipped silently, as is an unknown goal below, whereas an unknown
    // IS_SECRET word is logged. Going through the sorted insert keeps a repeated tag from listing
    // a sphere twice.
    if (sphere != -1) add_unique_short(int16_t(sphere), spheres);
    return true;
  }
  if (token == "IS_SECRET_GOAL") {
    if (!tag.arg(word)) return true;
    const int32_t goal = goal_from_token(word);
    if (goal != -1) add_unique_to_binary_vector(goal, goals);
    return true;
  }
  if (token != "IS_SECRET") return false;
  if (!tag.arg(word)) return true;
  auto bit = secret_words.get_value(word);
  if (!bit) {
    errorlog_write_string("Interaction Source IS_SECRET token not found " + word);
    return true;
  }
  secret_flags |= *bit;
  // The recording word may carry two more arguments, the title set and the name set. Both are read
  // into locals first, so a tag with only one leaves the stored pair as it was, though the flag is
  // already set.
  if (*bit == INTERACTION_SECRET_MUNDANE_RECORDING) {
    std::string first, second;
    if (tag.arg(first) && tag.arg(second)) {
      book_title_text_set = first;
      book_name_text_set = second;
    }
  }
  return true;
}

// Looks up only the names that were given; an index without a name keeps its value, which is -1 in
// a new source.
void interaction_source_secretst::link(int32_t)
{
  if (!book_title_text_set.empty()) book_title_text_set_index = find_text_set_index(book_title_text_set);
  if (!book_name_text_set.empty()) book_name_text_set_index = find_text_set_index(book_name_text_set);
}

// Every sphere of the secret must be among those offered; extra offered spheres do no harm.
// Spheres {1, 3} fit {7, 3, 1} but not {1}. A secret with no spheres fits any offer, and the offer
// need not be sorted.
bool interaction_source_secretst::fits_spheres(const std::vector<int16_t> &offered) const
{
  for (int16_t sphere : spheres)
    if (std::find(offered.begin(), offered.end(), sphere) == offered.end()) return false;
  return true;
}

// Saves the text set names along with their indices, so the names remain available for a later
// link after loading.
void interaction_source_secretst::write_file(compressed_filest &file) const
{
  interaction_sourcest::write_file(file);
  file.write_int32(secret_flags);
  file.write_short_vector(spheres);
  file.write_string(book_title_text_set);
  file.write_string(book_name_text_set);
  file.write_int32(book_title_text_set_index);
  file.write_int32(book_name_text_set_index);
}

void interaction_source_secretst::read_file(compressed_filest &file, int32_t version)
{
  interaction_sourcest::read_file(file, version);
  file.read_int32(secret_flags);
  file.read_short_vector(spheres);
  file.read_string(book_title_text_set);
  file.read_string(book_name_text_set);
  file.read_int32(book_title_text_set_index);
  file.read_int32(book_name_text_set_index);
}

// ---- The kinds with one stored value ----

template <int32_t Kind>
void interaction_source_valuedst<Kind>::write_file(compressed_filest &file) const
{
  interaction_sourcest::write_file(file);
  file.write_int32(stored_value);
}

template <int32_t Kind>
void interaction_source_valuedst<Kind>::read_file(compressed_filest &file, int32_t version)
{
  interaction_sourcest::read_file(file, version);
  file.read_int32(stored_value);
}

// The template's members are defined in this file and not in the header, so other files can use
// only the kinds instantiated here. A new valued kind needs a line of its own, or the program will
// fail to link.
template struct interaction_source_valuedst<INTERACTION_SOURCE_DISTURBANCE>;
template struct interaction_source_valuedst<INTERACTION_SOURCE_ATTACK>;
template struct interaction_source_valuedst<INTERACTION_SOURCE_INGESTION>;
template struct interaction_source_valuedst<INTERACTION_SOURCE_CREATURE_ACTION>;
template struct interaction_source_valuedst<INTERACTION_SOURCE_EXPERIMENT>;

// ---- Deity ----

bool interaction_source_deityst::parse_token(const std::string &token, tag_cursorst &tag,
                                             interaction_reader_statest &, bool)
{
  if (parse_base_token(token, tag)) return true;
  if (token != "IS_USAGE_HINT") return false;
  std::string word;
  if (!tag.arg(word)) return true;
  const int32_t hint = usage_hint_from_token(word);
  // The hint list is kept ascending and free of duplicates by the helper, so the order of the tags
  // does not matter.
  if (hint != -1) add_unique_to_binary_vector(hint, usage_hints);
  return true;
}

void interaction_source_deityst::write_file(compressed_filest &file) const
{
  interaction_sourcest::write_file(file);
  file.write_int32(stored_value);
  file.write_int_vector(usage_hints);
}

void interaction_source_deityst::read_file(compressed_filest &file, int32_t version)
{
  interaction_sourcest::read_file(file, version);
  file.read_int32(stored_value);
  file.read_int_vector(usage_hints);
}

// ---- Mythical ----

bool interaction_source_mythicalst::parse_token(const std::string &token, tag_cursorst &tag,
                                                interaction_reader_statest &, bool)
{
  if (parse_base_token(token, tag)) return true;
  if (token != "IS_POWER_LEVEL") return false;
  int32_t level = 0;
  // Out-of-range levels are pulled to the nearest end: 7 becomes 3 and -2 becomes 0. An unreadable
  // number leaves the level as it was.
  if (tag.int_arg(level)) power_level = std::clamp(level, 0, 3);
  return true;
}

void interaction_source_mythicalst::write_file(compressed_filest &file) const
{
  interaction_sourcest::write_file(file);
  file.write_int32(power_level);
}

void interaction_source_mythicalst::read_file(compressed_filest &file, int32_t version)
{
  interaction_sourcest::read_file(file, version);
  // For an older file the level keeps the value it already has, 1 in a new object. Reading it
  // regardless would consume bytes that belong to whatever follows and shift everything after it.
  if (version >= MYTHICAL_POWER_LEVEL_VERSION) file.read_int32(power_level);
}

// ---- Item power ----

bool interaction_source_item_powerst::parse_token(const std::string &token, tag_cursorst &tag,
                                                  interaction_reader_statest &, bool)
{
  if (parse_base_token(token, tag)) return true;
  std::string word;
  if (token == "IS_DESCRIPTION") {
    if (tag.arg(word)) description = word;
    return true;
  }
  if (token != "IS_CDI") return false;
  // An item's power drops a usable-interaction word it does not know.
  if (tag.arg(word)) parse_cdi_token(word, tag, {&usable_interaction});
  return true;
}

// The item power has no lookup of its own; the work passes to the nested usable interaction that
// IS_CDI tags filled.
void interaction_source_item_powerst::link(int32_t) { usable_interaction.link(); }

void interaction_source_item_powerst::write_file(compressed_filest &file) const
{
  interaction_sourcest::write_file(file);
  usable_interaction.write_file(file);
  file.write_string(description);
}

void interaction_source_item_powerst::read_file(compressed_filest &file, int32_t version)
{
  interaction_sourcest::read_file(file, version);
  usable_interaction.read_file(file);
  file.read_string(description);
}

// ---- Factories ----

interaction_sourcest *make_interaction_source(int32_t kind)
{
  // Each case returns a new object that the caller must delete; the virtual destructor allows that
  // through the base pointer. Callers must be ready for null.
  switch (kind) {
  case INTERACTION_SOURCE_REGION: return new interaction_source_regionst();
  case INTERACTION_SOURCE_SECRET: return new interaction_source_secretst();
  case INTERACTION_SOURCE_DISTURBANCE: return new interaction_source_disturbancest();
  case INTERACTION_SOURCE_DEITY: return new interaction_source_deityst();
  case INTERACTION_SOURCE_ATTACK: return new interaction_source_attackst();
  case INTERACTION_SOURCE_INGESTION: return new interaction_source_ingestionst();
  case INTERACTION_SOURCE_CREATURE_ACTION: return new interaction_source_creature_actionst();
  case INTERACTION_SOURCE_UNDERGROUND_SPECIAL: return new interaction_source_underground_specialst();
  case INTERACTION_SOURCE_EXPERIMENT: return new interaction_source_experimentst();
  case INTERACTION_SOURCE_MYTHICAL: return new interaction_source_mythicalst();
  case INTERACTION_SOURCE_ITEM_POWER: return new interaction_source_item_powerst();
  default: return nullptr;
  }
}

interaction_sourcest *make_interaction_source(const std::string &type_word)
{
  auto kind = source_type_tokens.get_value(type_word);
  return kind ? make_interaction_source(*kind) : nullptr;
}
