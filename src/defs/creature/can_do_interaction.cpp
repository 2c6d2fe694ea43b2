/*
 * Fills can-do-interaction records from tags, resolves the names in them, and saves and loads
 * them. parse_cdi_token reads a tag's arguments once and applies them to every record in the list
 * it is given, so one tag can set up several records alike. link then turns the interaction and
 * speech names into indices. write_file and read_file go through the same fields in the same
 * order, which is what defines the saved layout.
 */
#include "defs/creature/can_do_interaction.h"

#include <algorithm>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "defs/converters/interaction_converters.h"
#include "defs/converters/material_converters.h"
#include "defs/converters/material_reference.h"
#include "defs/interaction_vocab.h"
#include "defs/loading/definition_lookups.h"
#include "defs/loading/tag_text.h"

namespace {

// Caps ranges, target counts and wait periods, and is also the range of a target for which no
// range was given.
constexpr int32_t MAX_CDI_NUMBER = 500000;

// These are separate bits, combined with | in target_location. That list is written to the save as
// it is, so renumbering a bit would change the meaning of existing data.
enum cdi_target_flag : int32_t {
  CDI_TARGET_LINE_OF_SIGHT = 1,
  CDI_TARGET_TOUCHABLE = 2,
  CDI_TARGET_DISTURBER_ONLY = 4,
  CDI_TARGET_SELF_ALLOWED = 8,
  CDI_TARGET_SELF_ONLY = 16,
};

const token_table32 cdi_target_flags = {
    {"LINE_OF_SIGHT", CDI_TARGET_LINE_OF_SIGHT}, {"TOUCHABLE", CDI_TARGET_TOUCHABLE},
    {"DISTURBER_ONLY", CDI_TARGET_DISTURBER_ONLY}, {"SELF_ALLOWED", CDI_TARGET_SELF_ALLOWED},
    {"SELF_ONLY", CDI_TARGET_SELF_ONLY},
};

// Runs apply on each record and skips null entries, so callers may pass lists with gaps.
template <class F>
void for_each_record(const std::vector<can_do_interactionst *> &records, F &&apply)
{
  for (can_do_interactionst *record : records)
    if (record) apply(*record);
}

// Returns the index shared by target, target_location and target_range, or -1. Both target parsers
// add an id only after getting -1, so they never create a second entry for the same id.
int32_t target_position(const can_do_interactionst &record, const std::string &id)
{
  for (size_t i = 0; i < record.target.size(); ++i)
    if (record.target[i] == id) return int32_t(i);
  return -1;
}

// Repeated TARGET tags for one id add up. TARGET:A:TOUCHABLE stores 2, and a later
// TARGET:A:SELF_ALLOWED makes it 2 | 8 = 10.
void parse_target(tag_cursorst &tag, const std::vector<can_do_interactionst *> &records)
{
  std::string id, word;
  if (!tag.arg(id)) return;
  int32_t flags = 0;
  while (tag.arg(word)) {
    // An unknown word is reported and skipped, and the other words of the tag still count.
    if (auto flag = cdi_target_flags.get_value(word)) flags |= *flag;
    else errorlog_write_string("Unrecognized CDI Target Token: " + word);
  }
  for_each_record(records, [&](can_do_interactionst &r) {
    const int32_t at = target_position(r, id);
    if (at >= 0) {
      r.target_location[size_t(at)] |= flags;
      return;
    }
    // The three target lists must grow together. The range starts at the cap and stays there
    // unless a TARGET_RANGE for this id follows.
    r.target.push_back(id);
    r.target_location.push_back(flags);
    r.target_range.push_back(MAX_CDI_NUMBER);
  });
}

// May come before or after the TARGET tag of the same id. When it comes first, it creates the
// entry with no location flags, and the later TARGET adds its flags without touching the range.
void parse_target_range(tag_cursorst &tag, const std::vector<can_do_interactionst *> &records)
{
  std::string id;
  int32_t range;
  if (!tag.arg(id) || !tag.int_arg(range)) return;
  // -5 becomes 0 and 600000 becomes 500000.
  range = std::clamp(range, 0, MAX_CDI_NUMBER);
  for_each_record(records, [&](can_do_interactionst &r) {
    const int32_t at = target_position(r, id);
    if (at >= 0) {
      r.target_range[size_t(at)] = range;
      return;
    }
    r.target.push_back(id);
    r.target_location.push_back(0);
    r.target_range.push_back(range);
  });
}

// Takes the material words, the breath kind and, for the two item kinds only, an item and its
// subtype. All of it is read before any record changes, so an incomplete tag has no effect.
void parse_material(tag_cursorst &tag, const std::vector<can_do_interactionst *> &records)
{
  std::string words[3], breath, item, subtype;
  if (!read_material_words(tag, words) || !tag.arg(breath)) return;
  if ((breath == "UNDIRECTED_ITEM_CLOUD" || breath == "TRAILING_ITEM_FLOW") && (!tag.arg(item) || !tag.arg(subtype)))
    return;
  const int16_t kind = breath_attack_from_token(breath);
  for_each_record(records, [&](can_do_interactionst &r) {
    for (int i = 0; i < 3; ++i) r.material_str[i] = words[i];
    r.breath_kind = kind;
    // For the other breath kinds both texts are empty here, so an item set by an earlier MATERIAL
    // tag is cleared.
    r.material_item_token = item;
    r.material_item_subtype_token = subtype;
  });
}

// Reads `count` texts; false when one is missing or empty.
bool read_texts(tag_cursorst &tag, std::string *out, int count)
{
  // A failure can leave the first texts already filled, so callers must not use the output after a
  // false result.
  for (int i = 0; i < count; ++i)
    if (!tag.arg(out[i])) return false;
  return true;
}

}  // namespace

// True means the tag name is known, even if its arguments were missing or unrecognised and nothing
// changed. False is kept for names not handled here. Arguments are read outside the record loops
// because reading moves the cursor on, and a second record would otherwise get different words.
bool parse_cdi_token(const std::string &token, tag_cursorst &tag, const std::vector<can_do_interactionst *> &records)
{
  std::string text[3];
  int32_t number;
  if (token == "TOKEN") {
    if (tag.arg(text[0])) for_each_record(records, [&](can_do_interactionst &r) { r.token = text[0]; });
  } else if (token == "DEFAULT_ICON") {
    if (!tag.arg(text[0])) return true;
    // An unrecognised icon is reported and the records keep the one they had.
    if (auto icon = interaction_default_icon_tokens.get_value(text[0]))
      for_each_record(records, [&](can_do_interactionst &r) { r.default_icon = *icon; });
    else
      errorlog_write_string("Unrecognized default interaction icon: " + text[0]);
  } else if (token == "INTERACTION") {
    if (tag.arg(text[0])) for_each_record(records, [&](can_do_interactionst &r) { r.interaction_token = text[0]; });
  } else if (token == "TARGET") {
    parse_target(tag, records);
  } else if (token == "TARGET_RANGE") {
    parse_target_range(tag, records);
  } else if (token == "LOCATION_HINT" || token == "USAGE_HINT") {
    if (!tag.arg(text[0])) return true;
    const bool location = token == "LOCATION_HINT";
    const int32_t hint = location ? location_hint_from_token(text[0]) : usage_hint_from_token(text[0]);
    // A negative result means the hint was not recognised, so nothing is added to either list.
    if (hint < 0) return true;
    for_each_record(records, [&](can_do_interactionst &r) {
      add_unique_to_binary_vector(hint, location ? r.location_hint : r.usage_hint);
    });
  } else if (token == "ADV_NAME") {
    if (tag.arg(text[0])) for_each_record(records, [&](can_do_interactionst &r) { r.adv_name = text[0]; });
  } else if (token == "MAX_TARGET_NUMBER") {
    if (!tag.arg(text[0]) || !tag.int_arg(number)) return true;
    number = std::clamp(number, 0, MAX_CDI_NUMBER);
    for_each_record(records, [&](can_do_interactionst &r) {
      // Name and count are pushed as a pair, so the two lists stay parallel. Repeated tags append
      // and do not replace.
      r.max_target_name.push_back(text[0]);
      r.max_target_count.push_back(number);
    });
  } else if (token == "WAIT_PERIOD") {
    if (!tag.int_arg(number)) return true;
    number = std::clamp(number, 0, MAX_CDI_NUMBER);
    for_each_record(records, [&](can_do_interactionst &r) { r.wait_period = number; });
  } else if (token == "VERBAL_SPEECH") {
    if (tag.arg(text[0])) for_each_record(records, [&](can_do_interactionst &r) { r.verbal_speech.push_back(text[0]); });
  } else if (token == "CAN_BE_MUTUAL" || token == "VERBAL" || token == "FREE_ACTION") {
    // CAN_BE_MUTUAL is 1, VERBAL is 2 and FREE_ACTION is 4. A record given the last two holds 6,
    // as no tag here clears a bit.
    const int32_t bit = token == "CAN_BE_MUTUAL" ? 1 : token == "VERBAL" ? 2 : 4;
    for_each_record(records, [&](can_do_interactionst &r) { r.flags |= bit; });
  } else if (token == "VERB") {
    if (!read_texts(tag, text, 3)) return true;
    // Copied only once all three texts were read, so a short tag cannot leave a half-changed verb.
    for_each_record(records, [&](can_do_interactionst &r) { std::copy(text, text + 3, r.verb); });
  } else if (token == "VERB_REVERSE" || token == "TARGET_VERB") {
    if (!read_texts(tag, text, 2)) return true;
    const bool reverse = token == "VERB_REVERSE";
    for_each_record(records, [&](can_do_interactionst &r) { std::copy(text, text + 2, reverse ? r.verb_reverse : r.target_verb); });
  } else if (token == "BP_REQUIRED") {
    if (!read_texts(tag, text, 2)) return true;
    for_each_record(records, [&](can_do_interactionst &r) {
      r.bp_required_type.push_back(text[0]);
      r.bp_required_name.push_back(text[1]);
    });
  } else if (token == "FLOW") {
    if (!tag.arg(text[0])) return true;
    const int16_t kind = breath_attack_from_token(text[0]);
    // Sets the same field as MATERIAL, so whichever tag comes later decides the kind. The material
    // words and item are left alone.
    for_each_record(records, [&](can_do_interactionst &r) { r.breath_kind = kind; });
  } else if (token == "MATERIAL") {
    parse_material(tag, records);
  } else {
    return false;
  }
  return true;
}

// Must run after the interactions and text sets it looks up have been loaded, and once per set of
// parsed names. The speech names are dropped at the end, so a second call would find none and
// leave the speech index list empty.
void can_do_interactionst::link()
{
  if (!interaction_token.empty()) {
    // The name is kept beside the index, unlike the speech names. An empty name skips the lookup
    // and leaves the index as it was.
    interaction_index = find_interaction_index(interaction_token);
    if (interaction_index < 0) errorlog_write_string("Interaction Token not recognized : " + interaction_token);
  }
  verbal_speech_index.clear();
  // One result is pushed for each name in order, whether or not it was found.
  for (const std::string &name : verbal_speech) verbal_speech_index.push_back(find_text_set_index(name));
  verbal_speech.clear();
}

// The order of these calls is the file format. The fixed arrays are written without a length, so
// changing the size of one shifts everything after it. A field added here needs a matching read at
// the same place in read_file.
void can_do_interactionst::write_file(compressed_filest &file) const
{
  file.write_string(token);
  file.write_string_vector(bp_required_type);
  file.write_string_vector(bp_required_name);
  file.write_string(material_item_token);
  file.write_string(material_item_subtype_token);
  for (const std::string &word : material_str) file.write_string(word);
  file.write_int16(breath_kind);
  for (const std::string &text : verb) file.write_string(text);
  for (const std::string &text : verb_reverse) file.write_string(text);
  for (const std::string &text : target_verb) file.write_string(text);
  file.write_string(interaction_token);
  // Name and index are both saved, so a loaded record has its index back without calling link.
  file.write_int32(interaction_index);
  file.write_int_vector(usage_hint);
  file.write_int_vector(location_hint);
  file.write_int32(flags);
  file.write_string_vector(target);
  file.write_int_vector(target_location);
  file.write_int_vector(target_range);
  file.write_string_vector(max_target_name);
  file.write_int_vector(max_target_count);
  file.write_int_vector(verbal_speech_index);
  // Empty once link has run. Before that it carries the names still to be resolved.
  file.write_string_vector(verbal_speech);
  file.write_string(adv_name);
  file.write_int32(wait_period);
  file.write_int32(default_icon);
}

// Must mirror write_file call by call, with the same widths, because no field is labelled and one
// mismatch would misread all that follows.
void can_do_interactionst::read_file(compressed_filest &file)
{
  file.read_string(token);
  file.read_string_vector(bp_required_type);
  file.read_string_vector(bp_required_name);
  file.read_string(material_item_token);
  file.read_string(material_item_subtype_token);
  // The number of strings read comes from the array's own size, as it does in write_file.
  for (std::string &word : material_str) file.read_string(word);
  file.read_int16(breath_kind);
  for (std::string &text : verb) file.read_string(text);
  for (std::string &text : verb_reverse) file.read_string(text);
  for (std::string &text : target_verb) file.read_string(text);
  file.read_string(interaction_token);
  file.read_int32(interaction_index);
  file.read_int_vector(usage_hint);
  file.read_int_vector(location_hint);
  file.read_int32(flags);
  file.read_string_vector(target);
  file.read_int_vector(target_location);
  file.read_int_vector(target_range);
  file.read_string_vector(max_target_name);
  file.read_int_vector(max_target_count);
  file.read_int_vector(verbal_speech_index);
  file.read_string_vector(verbal_speech);
  file.read_string(adv_name);
  file.read_int32(wait_period);
  file.read_int32(default_icon);
}
