/*
 * Reads, resolves and saves what an interaction can be aimed at: creatures and corpses, materials
 * and locations. Creature targets pass tokens the base does not know to a requirements object,
 * which gathers names and sets required and forbidden bits. Creature and caste names stay as text
 * until resolve_castes turns them into combined caste numbers, which needs the creature
 * definitions in the world's raws. Material words likewise wait for link. As with sources, a token
 * counts as taken even when its argument is bad, and reading must mirror the order of writing.
 */
#include "defs/interaction/interaction_target.h"

#include <algorithm>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "defs/converters/interaction_converters.h"
#include "defs/converters/material_reference.h"
#include "defs/creature_raw.h"
#include "defs/interaction_raw.h"
#include "defs/loading/tag_text.h"
#include "defs/token_table.h"
#include "defs/world_raws.h"
#include "world/world.h"

const int16_t TAG_WORD_CASTE_FLAGS[TAG_WORD_BITS] = {
    65, 11, 158, 63, 64, 66, 69, 67, 68, 39, 40, 70, 71, 177, 79, 80,
    13, 14, 15, 3, 159, 160, 107, 89, 57, 58, 59, 161, 162, 42, 43,
};

namespace {

const token_table32 target_type_tokens = {
    {"CORPSE", INTERACTION_TARGET_CORPSE},
    {"CREATURE", INTERACTION_TARGET_CREATURE},
    {"MATERIAL", INTERACTION_TARGET_MATERIAL},
    {"LOCATION", INTERACTION_TARGET_LOCATION},
};

// Holds only the contexts that need no further arguments. RANDOM_NEARBY_LOCATION is missing
// because it takes a text and a distance, so parse_base_token handles it separately.
const token_table32 location_context_tokens = {
    {"CONTEXT_REGION", INTERACTION_TARGET_LOCATION_CONTEXT_REGION},
    {"CONTEXT_CREATURE", INTERACTION_TARGET_LOCATION_CONTEXT_CREATURE},
    {"CONTEXT_ITEM", INTERACTION_TARGET_LOCATION_CONTEXT_ITEM},
    {"CONTEXT_BP", INTERACTION_TARGET_LOCATION_CONTEXT_BP},
    {"CONTEXT_LOCATION", INTERACTION_TARGET_LOCATION_CONTEXT_LOCATION},
    {"CONTEXT_CREATURE_OR_LOCATION", INTERACTION_TARGET_LOCATION_CONTEXT_CREATURE_OR_LOCATION},
};

// The tag word's bits by word, and the life word's (with 32 added to tell
// them apart).
constexpr uint32_t LIFE_WORD = 32;
// Both spellings of MISCHIEVOUS lead to bit 19, so either sets the same requirement. The numbers
// are bit positions, not masks, and must stay below 32 within each of the two groups.
const token_table32 requirement_words = {
    {"EXTRAVISION", 0},
    {"OPPOSED_TO_LIFE", 1},
    {"NOT_LIVING", 2},
    {"NOEXERT", 3},
    {"NOPAIN", 4},
    {"NOBREATHE", 5},
    {"HAS_BLOOD", 6},
    {"NOSTUN", 7},
    {"NONAUSEA", 8},
    {"NO_DIZZINESS", 9},
    {"NO_FEVERS", 10},
    {"TRANCES", 11},
    {"NOEMOTION", 12},
    {"NIGHT_CREATURE_EXPERIMENTER", 13},
    {"PARALYZEIMMUNE", 14},
    {"NOFEAR", 15},
    {"NO_EAT", 16},
    {"NO_DRINK", 17},
    {"NO_SLEEP", 18},
    {"MISCHIEVOUS", 19},
    {"MISCHIEVIOUS", 19},
    {"NO_PHYS_ATT_GAIN", 20},
    {"NO_PHYS_ATT_RUST", 21},
    {"NOTHOUGHT", 22},
    {"NO_THOUGHT_CENTER_FOR_MOVEMENT", 23},
    {"CAN_SPEAK", 24},
    {"CAN_LEARN", 25},
    {"UTTERANCES", 26},
    {"CRAZED", 27},
    {"BLOODSUCKER", 28},
    {"NO_CONNECTIONS_FOR_MOVEMENT", 29},
    {"SUPERNATURAL", 30},
    {"NO_AGING", LIFE_WORD | 0},
    {"MORTAL", LIFE_WORD | 1},
    {"STERILE", LIFE_WORD | 2},
    {"FIT_FOR_ANIMATION", LIFE_WORD | 3},
    {"FIT_FOR_RESURRECTION", LIFE_WORD | 4},
};

// Unlike the sorted number lists, names keep the order in which they first appeared, so the search
// is linear.
void add_unique_name(const std::string &name, std::vector<std::string> &list)
{
  if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

// The pairs of one list become combined caste numbers; `kind` names the list
// in the messages ("affected" or "immune").
void resolve_pairs(std::vector<std::string> &creature_tokens, std::vector<std::string> &caste_tokens,
                   std::vector<int32_t> &castes, const char *kind)
{
  const std::vector<creature_rawst *> &creatures = world.raws.creatures.creatures;
  // Names are paired by position in the two lists. Taking the shorter length keeps both lookups in
  // range, and any surplus names are ignored.
  const size_t pairs = std::min(creature_tokens.size(), caste_tokens.size());
  // Walks from the last pair to the first. The test happens before the decrement, so two pairs
  // give p = 1 then 0, and no pairs skip the body without the unsigned index wrapping inside it.
  // The order affects only the messages, since the caste numbers end up sorted.
  for (size_t p = pairs; p-- > 0;) {
    const std::string &creature_token = creature_tokens[p], &caste_token = caste_tokens[p];
    const int32_t race = find_definition_index(creatures, creature_token);
    // A pair with an unknown creature is logged and skipped; the remaining pairs are still
    // resolved.
    if (race < 0) {
      errorlog_write_string(std::string("Unrecognized corpse target ") + kind + " creature token: " + creature_token);
      continue;
    }
    const creature_rawst &creature = *creatures[size_t(race)];
    // ALL stands for every caste the creature has. Null entries are passed over, and a caste that
    // another pair already added is not added twice.
    if (caste_token == "ALL") {
      for (const caste_rawst *caste : creature.caste)
        if (caste) add_unique_to_binary_vector(caste->combined_id, castes);
      continue;
    }
    bool found = false;
    // The first caste with a matching token is taken and the search stops. The found flag
    // separates that from running off the end, which is logged with both names.
    for (const caste_rawst *caste : creature.caste) {
      if (!caste || caste->token != caste_token) continue;
      add_unique_to_binary_vector(caste->combined_id, castes);
      found = true;
      break;
    }
    if (!found)
      errorlog_write_string(std::string("Unrecognized corpse target ") + kind + " caste token: " + creature_token +
                            ", " + caste_token);
  }
  // The words have done their work, so a second call adds nothing and repeats no messages. Pairs
  // that failed to resolve are dropped as well, while the caste numbers from earlier calls stay.
  creature_tokens.clear();
  caste_tokens.clear();
}

}  // namespace

// ---- Base ----

bool interaction_targetst::parse_base_token(const std::string &token, tag_cursorst &tag)
{
  std::string word;
  if (token == "IT_MANUAL_INPUT") {
    if (tag.arg(word)) manual_input = word;
    return true;
  }
  if (token != "IT_LOCATION") return false;
  if (!tag.arg(word)) return true;
  // The condition tests whether the word was found, not the context's value, so a context numbered
  // 0 would still be accepted.
  if (auto context = location_context_tokens.get_value(word)) {
    location_context = *context;
  } else if (word == "RANDOM_NEARBY_LOCATION") {
    std::string text;
    int32_t distance = 0;
    // Both arguments must be readable before anything changes; otherwise the earlier context, text
    // and distance all stay.
    if (tag.arg(text) && tag.int_arg(distance)) {
      location_context = INTERACTION_TARGET_LOCATION_RANDOM_NEARBY_LOCATION;
      nearby_text = text;
      // The distance is held within 1 to 20, so 0 becomes 1 and 50 becomes 20.
      nearby_distance = std::clamp(distance, 1, 20);
    }
  } else {
    errorlog_write_string("IT_LOCATION token not valid " + word);
  }
  return true;
}

// Takes the base tokens only. A kind with tokens of its own overrides this and calls
// parse_base_token itself, as the creature and material targets do.
bool interaction_targetst::parse_token(const std::string &token, tag_cursorst &tag, interaction_reader_statest &,
                                       bool)
{
  return parse_base_token(token, tag);
}

// The kinds call this before writing their own fields. Unlike a source's read_file, the matching
// read takes no version, so a field added here would have no way to be skipped for older files.
void interaction_targetst::write_file(compressed_filest &file) const
{
  file.write_int32(target_number);
  file.write_string(name);
  file.write_string(manual_input);
  file.write_int32(location_context);
  file.write_string(nearby_text);
  file.write_int32(nearby_distance);
}

void interaction_targetst::read_file(compressed_filest &file)
{
  file.read_int32(target_number);
  file.read_string(name);
  file.read_string(manual_input);
  file.read_int32(location_context);
  file.read_string(nearby_text);
  file.read_int32(nearby_distance);
}

// ---- Creature and corpse ----

bool interaction_target_creature_basest::parse_token(const std::string &token, tag_cursorst &tag,
                                                     interaction_reader_statest &, bool)
{
  // The requirements see the token only if the base refused it, so a single tag is never consumed
  // by both.
  return parse_base_token(token, tag) || requirements.parse_token(token, tag);
}

void interaction_target_creature_basest::write_file(compressed_filest &file) const
{
  interaction_targetst::write_file(file);
  requirements.write_file(file);
}

void interaction_target_creature_basest::read_file(compressed_filest &file)
{
  interaction_targetst::read_file(file);
  requirements.read_file(file);
}

bool interaction_target_requirementsst::parse_token(const std::string &token, tag_cursorst &tag)
{
  std::string a, b;
  if (token == "IT_AFFECTED_CREATURE" || token == "IT_IMMUNE_CREATURE") {
    // Both words are read before either list grows. That keeps the creature and caste lists
    // equally long, which resolve_pairs relies on to match them by position.
    if (!tag.arg(a) || !tag.arg(b)) return true;
    const bool affected = token == "IT_AFFECTED_CREATURE";
    (affected ? affected_creature_tokens : immune_creature_tokens).push_back(a);
    (affected ? affected_caste_tokens : immune_caste_tokens).push_back(b);
    return true;
  }
  // The three class tokens differ only in the list they fill, so the pointer picks the list and
  // the code below is shared. Null means the token is none of them.
  std::vector<std::string> *names = nullptr;
  if (token == "IT_AFFECTED_CLASS") names = &affected_class_names;
  else if (token == "IT_IMMUNE_CLASS") names = &immune_class_names;
  else if (token == "IT_CANNOT_HAVE_SYNDROME_CLASS") names = &barred_syndrome_classes;
  if (names) {
    if (tag.arg(a)) add_unique_name(a, *names);
    return true;
  }
  if (token == "IT_CANNOT_TARGET_IF_ALREADY_AFFECTED") {
    rule_flags |= 1;
    return true;
  }
  // From here on, a false value means IT_FORBIDDEN, since any other token has just been turned
  // away. A word named by both kinds of tag sets its bit on both sides; neither cancels the other.
  const bool required = token == "IT_REQUIRES";
  if (!required && token != "IT_FORBIDDEN") return false;
  if (!tag.arg(a)) return true;
  auto bit = requirement_words.get_value(a);
  if (!bit) {
    errorlog_write_string(std::string(required ? "Unrecognized IT_REQUIRES token: " : "Unrecognized IT_FORBIDDEN token: ") +
                          a);
    return true;
  }
  // The low five bits give the position and LIFE_WORD chooses the group. NOTHOUGHT is 22, so it
  // sets bit 22 of a tag word; STERILE is 32 + 2 = 34, and 34 & 31 = 2 gives mask 4 in a life
  // word.
  const uint32_t mask = 1u << (uint32_t(*bit) & 31u);
  if (uint32_t(*bit) & LIFE_WORD) (required ? required_life_flags : forbidden_life_flags) |= mask;
  else (required ? required_tag_flags : forbidden_tag_flags) |= mask;
  return true;
}

// Call this only after the creature definitions are loaded: a name not found then is logged and
// discarded, so a later call cannot retry it.
void interaction_target_requirementsst::resolve_castes()
{
  resolve_pairs(affected_creature_tokens, affected_caste_tokens, affected_castes, "affected");
  resolve_pairs(immune_creature_tokens, immune_caste_tokens, immune_castes, "immune");
}

// Saves the names as well as the numbers, so the object can be written before or after
// resolve_castes. Before it, the pairs are in the name lists; after it, those are empty and the
// caste lists hold the result.
void interaction_target_requirementsst::write_file(compressed_filest &file) const
{
  file.write_string_vector(affected_creature_tokens);
  file.write_string_vector(affected_caste_tokens);
  file.write_int_vector(affected_castes);
  file.write_string_vector(affected_class_names);
  file.write_string_vector(immune_creature_tokens);
  file.write_string_vector(immune_caste_tokens);
  file.write_int_vector(immune_castes);
  file.write_string_vector(immune_class_names);
  file.write_string_vector(barred_syndrome_classes);
  for (uint32_t word : {required_life_flags, required_tag_flags, forbidden_life_flags, forbidden_tag_flags, rule_flags})
    file.write_uint32(word);
}

void interaction_target_requirementsst::read_file(compressed_filest &file)
{
  file.read_string_vector(affected_creature_tokens);
  file.read_string_vector(affected_caste_tokens);
  file.read_int_vector(affected_castes);
  file.read_string_vector(affected_class_names);
  file.read_string_vector(immune_creature_tokens);
  file.read_string_vector(immune_caste_tokens);
  file.read_int_vector(immune_castes);
  file.read_string_vector(immune_class_names);
  file.read_string_vector(barred_syndrome_classes);
  // The five flag words have no labels in the file, so this order must match the list in
  // write_file.
  for (uint32_t *word :
       {&required_life_flags, &required_tag_flags, &forbidden_life_flags, &forbidden_tag_flags, &rule_flags})
    file.read_int32(*word);
}

void interaction_target_requirementsst::clear()
{
  for (std::vector<std::string> *list :
       {&affected_creature_tokens, &affected_caste_tokens, &affected_class_names, &immune_creature_tokens,
        &immune_caste_tokens, &immune_class_names, &barred_syndrome_classes})
    list->clear();
  affected_castes.clear();
  immune_castes.clear();
}

// ---- Material ----

bool interaction_target_materialst::parse_token(const std::string &token, tag_cursorst &tag,
                                                interaction_reader_statest &, bool)
{
  if (parse_base_token(token, tag)) return true;
  if (token != "IT_MATERIAL") return false;
  std::string form, word;
  if (!tag.arg(form)) return true;
  if (form == "FLOW") {
    if (tag.arg(word)) emission_kind = breath_attack_from_token(word);
  } else if (form == "MATERIAL") {
    // The three material words go into a local array first. They replace the stored ones only if
    // the emission word after them can also be read, so an incomplete tag leaves the old material
    // and emission together.
    std::string words[3];
    if (read_material_words(tag, words) && tag.arg(word)) {
      for (int i = 0; i < 3; ++i) material_tokens[i] = words[i];
      emission_kind = breath_attack_from_token(word);
    }
  } else if (form == "CONTEXT_MATERIAL") {
    material_flags |= INTERACTION_TARGET_MATERIAL_CONTEXT;
  }
  return true;
}

void interaction_target_materialst::link(int32_t interaction_id)
{
  // A target with no material words, such as one given only a FLOW, keeps its material numbers
  // untouched.
  if (material_tokens[0].empty()) return;
  const std::vector<interactionst *> &list = world.raws.interactions.definitions;
  // The sign is tested before the cast, because -1 as size_t would be a huge index. With five
  // definitions, ids -1 and 5 both count as unknown, as does a null entry, and an empty name is
  // passed on in their place.
  const bool known = interaction_id >= 0 && size_t(interaction_id) < list.size() && list[size_t(interaction_id)];
  parse_material_reference(mat_type, mat_index, -1, material_tokens[0], material_tokens[1], material_tokens[2],
                           known ? list[size_t(interaction_id)]->token : std::string(), true);
}

// Both the words and the numbers found from them are saved, so link can be run again on a loaded
// target.
void interaction_target_materialst::write_file(compressed_filest &file) const
{
  interaction_targetst::write_file(file);
  for (const std::string &word : material_tokens) file.write_string(word);
  file.write_int16(mat_type);
  file.write_int32(mat_index);
  file.write_int16(reserved);
  file.write_int16(emission_kind);
  file.write_uint32(material_flags);
}

void interaction_target_materialst::read_file(compressed_filest &file)
{
  interaction_targetst::read_file(file);
  for (std::string &word : material_tokens) file.read_string(word);
  file.read_int16(mat_type);
  file.read_int32(mat_index);
  file.read_int16(reserved);
  file.read_int16(emission_kind);
  file.read_int32(material_flags);
}

// ---- Factories ----

interaction_targetst *make_interaction_target(int32_t kind)
{
  // Each call makes a new object that the caller owns. An unknown kind gives null, and so does an
  // unknown word in the overload below.
  switch (kind) {
  case INTERACTION_TARGET_CORPSE: return new interaction_target_corpsest();
  case INTERACTION_TARGET_CREATURE: return new interaction_target_creaturest();
  case INTERACTION_TARGET_MATERIAL: return new interaction_target_materialst();
  case INTERACTION_TARGET_LOCATION: return new interaction_target_locationst();
  default: return nullptr;
  }
}

interaction_targetst *make_interaction_target(const std::string &type_word)
{
  auto kind = target_type_tokens.get_value(type_word);
  return kind ? make_interaction_target(*kind) : nullptr;
}
