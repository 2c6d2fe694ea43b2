// The common record of interaction effects, the factories, and the small kinds
// (clean, hide, propel unit, change weather, contact, material emission).
#include "defs/interaction/interaction_effect.h"

#include <algorithm>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "defs/converters/interaction_converters.h"
#include "defs/interaction/interaction_context.h"
#include "defs/interaction/interaction_target.h"
#include "defs/interaction_raw.h"
#include "defs/interaction_vocab.h"
#include "defs/loading/tag_text.h"
#include "defs/material.h"
#include "defs/token_table.h"
#include "defs/world_raws.h"
#include "units/unit.h"
#include "units/unit_contaminants.h"
#include "units/unit_records.h"
#include "world/map_access.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

const token_table32 syndrome_tag_bits = {
    {"SYN_INJECTED", SYNDROME_FLAG_INJECTED}, {"SYN_CONTACT", SYNDROME_FLAG_CONTACT},
    {"SYN_INHALED", SYNDROME_FLAG_INHALED},   {"SYN_INGESTED", SYNDROME_FLAG_INGESTED},
    {"SYN_NO_HOSPITAL", SYNDROME_FLAG_NO_HOSPITAL},
};

// The values fill small fields, not one bit per word: fronts take 1 to 3 in the low two bits,
// cumulus 4 to 12 in the next two, cirrus bit 4, stratus 32 to 96 and fog 128 to 384. Two words of
// one field merge when ORed: FRONT_WARM (1) with FRONT_COLD (2) gives 3, which is FRONT_OCCLUDED.
const token_table32 weather_bits = {
    {"FRONT_WARM", 1},      {"FRONT_COLD", 2},       {"FRONT_OCCLUDED", 3},  {"CUMULUS_MED", 4},
    {"CUMULUS_MULTI", 8},   {"CUMULUS_NIMBUS", 12},  {"CIRRUS", 16},         {"STRATUS_ALTO", 32},
    {"STRATUS_PROPER", 64}, {"STRATUS_NIMBUS", 96},  {"FOG_MIST", 128},      {"FOG_NORMAL", 256},
    {"FOG_THICK", 384},
};

// A body part's grime: three bits of its state word.
constexpr int32_t GRIME_SHIFT = 15;
// Bits 15 to 17 of the state word, so a stored level runs from 0 to 7.
constexpr uint32_t GRIME_MASK = 7u << GRIME_SHIFT;
constexpr uint32_t HEALTH_REQUEST_CLEANING = 1u << 5;
constexpr uint32_t HEALTH_PART_NEEDS_CLEANING = 1u << 2;

}  // namespace

// ---- The common record ----

bool interaction_effectst::parse_common_token(const std::string &token, tag_cursorst &tag)
{
  std::string word;
  if (token == "IE_TARGET") {
    // The order of the names matters, because link adds one index per name at the same position.
    if (tag.arg(word) && std::find(target_names.begin(), target_names.end(), word) == target_names.end())
      target_names.push_back(word);
    return true;
  }
  if (token == "IE_INTERMITTENT") {
    // Any word but WEEKLY leaves the value as it was, yet the tag still counts as handled.
    if (tag.arg(word) && word == "WEEKLY") intermittent = 0;
    return true;
  }
  if (token == "IE_IMMEDIATE") {
    flags |= INTERACTION_EFFECT_FLAG_IMMEDIATE;
    return true;
  }
  if (token == "IE_LOCATION") {
    if (!tag.arg(word)) return true;
    const int32_t hint = location_hint_from_token(word);
    // An unknown word gives -1 and is dropped; the insert keeps the list sorted and free of
    // duplicates.
    if (hint != -1) add_unique_to_binary_vector(hint, location_hints);
    return true;
  }
  if (token == "IE_ARENA_NAME") {
    if (tag.arg(word)) arena_name = word;
    return true;
  }
  // False means that the token is not a common one, which lets a kind's own parse_token go on to
  // try its tokens.
  return false;
}

bool interaction_effectst::parse_token(const std::string &token, tag_cursorst &tag, interaction_reader_statest &,
                                       bool)
{
  return parse_common_token(token, tag);
}

// Indexes are appended, never replaced, so target_indexes must be empty on entry for the two lists
// to stay parallel.
void interaction_effectst::link(int32_t id)
{
  interaction_id = id;
  const std::vector<interactionst *> &list = world.raws.interactions.definitions;
  // An id outside the list gives no interaction; every name then takes the error path below.
  const interactionst *interaction = id >= 0 && size_t(id) < list.size() ? list[size_t(id)] : nullptr;
  for (const std::string &name : target_names) {
    int32_t found = -1;
    // The search stops at the first match, so of two targets with the same name the lower index
    // wins.
    if (interaction)
      for (size_t t = 0; t < interaction->targets.size() && found < 0; ++t)
        if (interaction->targets[t] && interaction->targets[t]->name == name) found = int32_t(t);
    if (found < 0) {
      errorlog_write_string("Target Token not found " + name);
      // An index is pushed even for a missing name. Skipping it would shift the later ones: with
      // names A, B, C and B missing, C's index would land in B's place.
      found = 0;
    }
    target_indexes.push_back(found);
  }
}

// The field order is the save format and must match read_file exactly. Each kind in this file
// writes this record first and its own fields after it. The kind itself is not part of the record,
// so whoever loads an effect must already have made an object of the right kind.
void interaction_effectst::write_file(compressed_filest &file) const
{
  file.write_int32(effect_number);
  file.write_string_vector(target_names);
  file.write_int_vector(target_indexes);
  file.write_int32(intermittent);
  file.write_int_vector(location_hints);
  file.write_int32(flags);
  file.write_int32(interaction_id);
  file.write_string(arena_name);
}

void interaction_effectst::read_file(compressed_filest &file)
{
  file.read_int32(effect_number);
  file.read_string_vector(target_names);
  file.read_int_vector(target_indexes);
  file.read_int32(intermittent);
  file.read_int_vector(location_hints);
  file.read_int32(flags);
  file.read_int32(interaction_id);
  file.read_string(arena_name);
}

// ---- Clean ----

bool interaction_effect_cleanst::parse_token(const std::string &token, tag_cursorst &tag,
                                             interaction_reader_statest &, bool)
{
  // Common tokens go first; what is left is either one of this kind's own or is refused with
  // false.
  if (parse_common_token(token, tag)) return true;
  if (token == "IE_GRIME_LEVEL") {
    int32_t level = 0;
    if (tag.int_arg(level)) grime_level = level;
    return true;
  }
  if (token != "IE_SYNDROME_TAG") return false;
  std::string word;
  // Repeated tags accumulate their bits, and an unknown word adds none.
  if (tag.arg(word))
    if (auto bit = syndrome_tag_bits.get_value(word)) syndrome_tags |= *bit;
  return true;
}

void interaction_effect_cleanst::apply_to_unit(unitst *unit, interaction_contextst *context, bool,
                                               std::optional<int32_t>, std::optional<int32_t>)
{
  if (!unit) return;
  // The unit is recorded before any cleaning, so it counts as affected even if nothing on it
  // changes.
  if (context) context->add_affected_unit(unit->id);
  std::vector<body_contaminantst *> &contaminants = unit->body_contaminants;
  // Walking from the back keeps the positions still to be visited valid after an erase.
  for (size_t i = contaminants.size(); i-- > 0;) {
    // Only contaminants with bit 0 set are removed; the others stay on the unit.
    if (!(contaminants[i]->flags & 1)) continue;
    delete contaminants[i];
    contaminants.erase(contaminants.begin() + std::ptrdiff_t(i));
  }
  // A level outside the field's range could not be stored without touching
  // the neighbouring bits: below 0 cleans all, 7 and above cleans nothing.
  const uint32_t level = uint32_t(std::clamp(grime_level, 0, 7));
  for (size_t p = unit->body_part_status.size(); p-- > 0;) {
    uint32_t &state = unit->body_part_status[p];
    // Grime is only ever lowered, and the other bits of the word are kept. With level 2, a part at
    // 5 drops to 2 while a part at 1 stays at 1.
    if (((state & GRIME_MASK) >> GRIME_SHIFT) > level) state = (state & ~GRIME_MASK) | (level << GRIME_SHIFT);
  }
  // A unit may have no health record. Where there is one, the cleaning marks are dropped for the
  // unit and for each part, whatever grime the level has left.
  if (unit_health_recordst *health = unit->health_record) {
    health->flags &= ~HEALTH_REQUEST_CLEANING;
    for (size_t p = health->body_part_flags.size(); p-- > 0;) health->body_part_flags[p] &= ~HEALTH_PART_NEEDS_CLEANING;
  }
}

void interaction_effect_cleanst::write_file(compressed_filest &file) const
{
  interaction_effectst::write_file(file);
  file.write_int32(clean_word);
  file.write_int32(grime_level);
  file.write_int32(syndrome_tags);
}

void interaction_effect_cleanst::read_file(compressed_filest &file)
{
  interaction_effectst::read_file(file);
  file.read_int32(clean_word);
  file.read_int32(grime_level);
  file.read_int32(syndrome_tags);
}

// ---- Hide ----

void interaction_effect_hidest::apply_to_unit(unitst *unit, interaction_contextst *context, bool,
                                              std::optional<int32_t>, std::optional<int32_t>)
{
  if (!unit) return;
  // A unit that was hidden already is still recorded as affected; only the steps after the next
  // check are skipped for it.
  if (context) context->add_affected_unit(unit->id);
  if (unit->flags1 & UNIT_FLAGS1_HIDDEN) return;
  unit->flags1 |= UNIT_FLAGS1_HIDDEN;
  // Those watching it lose sight of it, unless they are gone or out of action.
  constexpr uint32_t OUT_OF_PLAY = UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE | UNIT_FLAGS1_CAGED;
  for (unitst *other : world.units_active) {
    if (!other || (other->flags1 & OUT_OF_PLAY) || other->unconscious > 0) continue;
    // Watchers hold the unit's id rather than a pointer, and -1 stands for watching nobody.
    if (other->watch_target_id == unit->id) other->watch_target_id = -1;
  }
}

void interaction_effect_hidest::write_file(compressed_filest &file) const
{
  interaction_effectst::write_file(file);
  file.write_int32(hide_word);
}

void interaction_effect_hidest::read_file(compressed_filest &file)
{
  interaction_effectst::read_file(file);
  file.read_int32(hide_word);
}

// ---- Propel unit ----

bool interaction_effect_propel_unitst::parse_token(const std::string &token, tag_cursorst &tag,
                                                   interaction_reader_statest &, bool)
{
  if (parse_common_token(token, tag)) return true;
  if (token != "IE_PROPEL_FORCE") return false;
  int32_t force = 0;
  // Zero and negative numbers become 1, and larger ones stop at the maximum. Without a readable
  // number the force keeps its earlier value, at first the maximum.
  if (tag.int_arg(force)) propel_force = std::clamp(force, 1, MAX_PROPEL_FORCE);
  return true;
}

void interaction_effect_propel_unitst::write_file(compressed_filest &file) const
{
  interaction_effectst::write_file(file);
  file.write_int32(propel_word);
  file.write_int32(propel_force);
}

void interaction_effect_propel_unitst::read_file(compressed_filest &file)
{
  interaction_effectst::read_file(file);
  file.read_int32(propel_word);
  file.read_int32(propel_force);
}

// ---- Change weather ----

bool interaction_effect_change_weatherst::parse_token(const std::string &token, tag_cursorst &tag,
                                                      interaction_reader_statest &, bool)
{
  if (parse_common_token(token, tag)) return true;
  // One flag serves both tokens: past the next check, a false value can only mean
  // IE_REMOVE_WEATHER.
  const bool add = token == "IE_ADD_WEATHER";
  if (!add && token != "IE_REMOVE_WEATHER") return false;
  std::string word;
  if (tag.arg(word)) {
    // An unknown word becomes 0, which changes nothing when ORed in. The largest table value, 384,
    // fits 16 bits.
    const int16_t bits = int16_t(weather_bits.get_value(word).value_or(0));
    (add ? add_weather : remove_weather) |= bits;
  }
  return true;
}

uint16_t interaction_effect_change_weatherst::changed_weather(uint16_t weather) const
{
  // Clearing comes before setting, so an effect can replace a field's value. With weather 5
  // (FRONT_WARM and CUMULUS_MED), remove 3 and add 2, clearing leaves 4 and the result is 6:
  // FRONT_COLD with the cumulus kept. In the other order the added front would be wiped again.
  return uint16_t((weather & ~uint16_t(remove_weather)) | uint16_t(add_weather));
}

void interaction_effect_change_weatherst::apply_to_weather(int16_t x, int16_t y, int16_t z) const
{
  int16_t square_x = 0, square_y = 0;
  // Turns the local tile position into the world square that holds it, since weather is kept per
  // square and not per tile.
  get_region_square_of_tile(world, square_x, square_y, x, y, z);
  world_datast *data = world.world_data;
  // Both checks must come before the square is indexed: there may be no world data, and the
  // position may fall outside the map.
  if (!data || !data->in_map(square_x, square_y)) return;
  // Taken by reference, so the assignment below changes the square itself.
  uint16_t &sky = data->squares[size_t(square_x)][size_t(square_y)].sky;
  sky = changed_weather(sky);
}

void interaction_effect_change_weatherst::write_file(compressed_filest &file) const
{
  interaction_effectst::write_file(file);
  file.write_int32(weather_word);
  // The two masks are saved as 16-bit values, unlike the 32-bit word before them; the reader has
  // to use the same widths.
  file.write_int16(add_weather);
  file.write_int16(remove_weather);
}

void interaction_effect_change_weatherst::read_file(compressed_filest &file)
{
  interaction_effectst::read_file(file);
  file.read_int32(weather_word);
  file.read_int16(add_weather);
  file.read_int16(remove_weather);
}

// ---- Contact and material emission ----

void interaction_effect_contactst::write_file(compressed_filest &file) const
{
  interaction_effectst::write_file(file);
  // This kind adds a single word to the common record; nothing else in its code here uses it.
  file.write_int32(contact_word);
}

void interaction_effect_contactst::read_file(compressed_filest &file)
{
  interaction_effectst::read_file(file);
  file.read_int32(contact_word);
}

void interaction_effect_material_emissionst::write_file(compressed_filest &file) const
{
  interaction_effectst::write_file(file);
  file.write_int32(emission_word);
}

void interaction_effect_material_emissionst::read_file(compressed_filest &file)
{
  interaction_effectst::read_file(file);
  file.read_int32(emission_word);
}

// ---- Factories ----

interaction_effectst *make_interaction_effect(int32_t kind)
{
  // Each case returns a newly allocated effect that the caller must delete, which the virtual
  // destructor allows through the base pointer. A new kind needs a case here as well as its enum
  // value, or it yields null.
  switch (kind) {
  case INTERACTION_EFFECT_KIND_ANIMATE: return new interaction_effect_animatest();
  case INTERACTION_EFFECT_KIND_ADD_SYNDROME: return new interaction_effect_add_syndromest();
  case INTERACTION_EFFECT_KIND_RESURRECT: return new interaction_effect_resurrectst();
  case INTERACTION_EFFECT_KIND_CLEAN: return new interaction_effect_cleanst();
  case INTERACTION_EFFECT_KIND_CONTACT: return new interaction_effect_contactst();
  case INTERACTION_EFFECT_KIND_MATERIAL_EMISSION: return new interaction_effect_material_emissionst();
  case INTERACTION_EFFECT_KIND_HIDE: return new interaction_effect_hidest();
  case INTERACTION_EFFECT_KIND_PROPEL_UNIT: return new interaction_effect_propel_unitst();
  case INTERACTION_EFFECT_KIND_SUMMON_UNIT: return new interaction_effect_summon_unitst();
  case INTERACTION_EFFECT_KIND_CHANGE_WEATHER: return new interaction_effect_change_weatherst();
  case INTERACTION_EFFECT_KIND_RAISE_GHOST: return new interaction_effect_raise_ghostst();
  case INTERACTION_EFFECT_KIND_CREATE_ITEM: return new interaction_effect_create_itemst();
  case INTERACTION_EFFECT_KIND_CHANGE_ITEM_QUALITY: return new interaction_effect_change_item_qualityst();
  default: return nullptr;
  }
}

interaction_effectst *make_interaction_effect(const std::string &type_word)
{
  // The word is turned into a kind number first, so both factories share one switch; a word
  // missing from the table gives null.
  auto kind = interaction_effect_type_tokens.get_value(type_word);
  return kind ? make_interaction_effect(*kind) : nullptr;
}

std::vector<syndromest *> *interaction_effect_syndrome_list(interaction_effectst &effect)
{
  // The cast succeeds for the four kinds derived from the syndrome-bearing struct. The pointer
  // returned leads into the effect itself, so it must not be used after the effect is deleted.
  auto *bearing = dynamic_cast<interaction_effect_syndromest *>(&effect);
  return bearing ? &bearing->syndromes : nullptr;
}
