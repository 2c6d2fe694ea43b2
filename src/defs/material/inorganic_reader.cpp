/*
 * Turns inorganic definitions into inorganic_rawst entries in three stages that must run in order.
 * read_inorganic_file goes through the shared first pass, which works on the list through an
 * adapter; parse_inorganic_tokens then interprets each entry's stored tags; finalize_inorganics
 * last replaces the names of other inorganics by list positions. Names wait in token lists until
 * that last stage because a definition may refer to one that comes later. The metal and
 * environment lists are parallel, so entries are added and removed in all of them together.
 */
#include "defs/material/inorganic_reader.h"

#include <algorithm>

#include "core/errorlog.h"
#include "core/text_helpers.h"
#include "defs/converters/definition_tokens.h"
#include "defs/geology_vocab.h"
#include "defs/inorganic_raw.h"
#include "defs/loading/definition_lookups.h"
#include "defs/loading/first_pass.h"
#include "defs/loading/object_types.h"
#include "defs/loading/tag_text.h"
#include "defs/material/material_template.h"
#include "defs/token_table.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

const first_pass_kindst INORGANIC_KIND = {
    "INORGANIC", "SELECT_INORGANIC", "CUT_INORGANIC", "Inorganic", true, OBJECT_TYPE_INORGANIC, true,
};

// The first pass's view of the inorganic list. A cut moves the inorganics after
// it, so the cheap list (positions) is emptied to be rebuilt on its next use.
class inorganic_first_pass_listst final : public first_pass_listst {
public:
  explicit inorganic_first_pass_listst(inorganic_listst &list) : list_(list) {}
  size_t count() const override { return list_.inorganics.size(); }
  const std::string &identifier(size_t index) const override { return list_.inorganics[index]->token; }
  std::vector<std::string> &stored_tags(size_t index) override
  {
    return list_.inorganics[index]->current_definition;
  }
  // The list holds plain pointers: an entry made here is freed by remove when it is cut.
  void append(const std::string &identifier) override
  {
    auto *raw = new inorganic_rawst();
    raw->token = identifier;
    list_.inorganics.push_back(raw);
  }
  void remove(size_t index) override
  {
    // The pointer is kept first, since erasing the slot neither frees the inorganic nor leaves a
    // way to reach it.
    inorganic_rawst *raw = list_.inorganics[index];
    list_.inorganics.erase(list_.inorganics.begin() + std::ptrdiff_t(index));
    list_.cheap_inorganics.clear();
    delete raw;
  }

private:
  inorganic_listst &list_;
};

// A new token needs a value here, a row in the table below and a case in parse_own_token; without
// the case it is reported as unrecognized.
enum inorganic_token : int32_t {
  IT_WAFERS,
  IT_SPECIAL,
  IT_DEEP_SPECIAL,
  IT_DIVINE,
  IT_MYTHICAL_REMNANT,
  IT_MYTHICAL_SUBSTANCE,
  IT_METAL_ORE,
  IT_THREAD_METAL,
  IT_DEEP_SURFACE,
  IT_AQUIFER,
  IT_METAMORPHIC,
  IT_SEDIMENTARY,
  IT_SOIL,
  IT_SOIL_OCEAN,
  IT_SOIL_SAND,
  IT_SEDIMENTARY_OCEAN_SHALLOW,
  IT_SEDIMENTARY_OCEAN_DEEP,
  IT_IGNEOUS_INTRUSIVE,
  IT_IGNEOUS_EXTRUSIVE,
  IT_ENVIRONMENT,
  IT_ENVIRONMENT_SPEC,
  IT_LAVA,
};

const token_table32 inorganic_tokens = {
    {"WAFERS", IT_WAFERS},
    {"SPECIAL", IT_SPECIAL},
    {"DEEP_SPECIAL", IT_DEEP_SPECIAL},
    {"DIVINE", IT_DIVINE},
    {"MYTHICAL_REMNANT", IT_MYTHICAL_REMNANT},
    {"MYTHICAL_SUBSTANCE", IT_MYTHICAL_SUBSTANCE},
    {"METAL_ORE", IT_METAL_ORE},
    {"THREAD_METAL", IT_THREAD_METAL},
    {"DEEP_SURFACE", IT_DEEP_SURFACE},
    {"AQUIFER", IT_AQUIFER},
    {"METAMORPHIC", IT_METAMORPHIC},
    {"SEDIMENTARY", IT_SEDIMENTARY},
    {"SOIL", IT_SOIL},
    {"SOIL_OCEAN", IT_SOIL_OCEAN},
    {"SOIL_SAND", IT_SOIL_SAND},
    {"SEDIMENTARY_OCEAN_SHALLOW", IT_SEDIMENTARY_OCEAN_SHALLOW},
    {"SEDIMENTARY_OCEAN_DEEP", IT_SEDIMENTARY_OCEAN_DEEP},
    {"IGNEOUS_INTRUSIVE", IT_IGNEOUS_INTRUSIVE},
    {"IGNEOUS_EXTRUSIVE", IT_IGNEOUS_EXTRUSIVE},
    {"ENVIRONMENT", IT_ENVIRONMENT},
    {"ENVIRONMENT_SPEC", IT_ENVIRONMENT_SPEC},
    {"LAVA", IT_LAVA},
};

void set_flags(inorganic_rawst &raw, std::initializer_list<int32_t> flags)
{
  for (int32_t flag : flags) raw.flags.set_flag(flag);
}

// The frequency of an environment: its low eight bits as a signed value,
// within 1 to 100.
uint8_t environment_frequency(const std::string &arg)
{
  // The value wraps before it is clamped: 300 becomes 44 and is kept, while 200 becomes -56 and
  // ends as 1.
  int32_t value = int8_t(uint8_t(string_to_int(arg)));
  return uint8_t(std::clamp(value, 1, 100));
}

// The three lists are parallel: entry k of each describes the same occurrence.
void add_environment(inorganic_environmentst &env, int16_t location, int16_t type, uint8_t frequency)
{
  env.location.push_back(location);
  env.type.push_back(type);
  env.probability.push_back(frequency);
}

// ENVIRONMENT and ENVIRONMENT_SPEC share the reading of their three arguments;
// false when one is missing (the line is written) or the inclusion type is
// unknown.
bool read_environment(tag_cursorst &tag, const inorganic_rawst &raw, bool by_stone, std::string &where,
                      int16_t &type, uint8_t &frequency)
{
  const std::string kind = by_stone ? "Stone Environment Spec" : "Stone Environment";
  std::string inclusion, number;
  // The arguments are read in the order written, so each message can name those already found. On
  // a false return the caller's type and frequency may be unset and must not be used.
  if (!tag.arg(where)) {
    errorlog_write_string("Missing " + kind + " Token: " + raw.token);
    return false;
  }
  if (!tag.arg(inclusion)) {
    errorlog_write_string("Missing " + kind + " Inclusion Type Token: " + raw.token + ", " + where);
    return false;
  }
  if (!tag.arg(number)) {
    errorlog_write_string("Missing Frequency for " + kind + ": " + raw.token + ", " + where + ", " + inclusion);
    return false;
  }
  type = inclusion_type_from_token(inclusion);
  if (type < 0) return false;
  frequency = environment_frequency(number);
  return true;
}

void parse_environment(tag_cursorst &tag, inorganic_rawst &raw)
{
  std::string where;
  int16_t type;
  uint8_t frequency;
  if (!read_environment(tag, raw, false, where, type, frequency)) return;
  auto add = [&](int16_t location) { add_environment(raw.environment, location, type, frequency); };
  // The two group names are tested before the table, which gives one layer type per name.
  // ALL_STONE adds five entries with the same inclusion type and frequency, and no soil layer is
  // among them.
  if (where == "ALL_STONE") {
    for (int16_t location : {LAYER_TYPE_SEDIMENTARY, LAYER_TYPE_ALLUVIAL, LAYER_TYPE_METAMORPHIC,
                             LAYER_TYPE_IGNEOUS_INTRUSIVE, LAYER_TYPE_IGNEOUS_EXTRUSIVE})
      add(location);
  } else if (where == "IGNEOUS_ALL") {
    add(LAYER_TYPE_IGNEOUS_INTRUSIVE);
    add(LAYER_TYPE_IGNEOUS_EXTRUSIVE);
  } else if (auto location = layer_type_tokens.get_value(where)) {
    add(*location);
    // Ocean soil leaves before the surface flag is set, in line with the SOIL_OCEAN token, which
    // does not set it either.
    if (*location == LAYER_TYPE_SOIL_OCEAN) return;
  } else {
    errorlog_write_string(raw.token + ":Unrecognized Stone Environment Token: " + where);
    return;
  }
  raw.flags.set_flag(INORGANIC_CAN_OCCUR_ON_SURFACE);
}

// Only the stone's name is kept here. Its location is added by finalize_inorganics, so until then
// the location list is shorter than type and probability. Unlike parse_environment, this does not
// set the surface flag.
void parse_environment_spec(tag_cursorst &tag, inorganic_rawst &raw)
{
  std::string stone;
  int16_t type;
  uint8_t frequency;
  if (!read_environment(tag, raw, true, stone, type, frequency)) return;
  raw.environment_spec_tokens.push_back(stone);
  raw.environment_spec.type.push_back(type);
  raw.environment_spec.probability.push_back(frequency);
}

void parse_metal(tag_cursorst &tag, std::vector<std::string> &tokens, inorganic_metal_listst &metals)
{
  std::string id, chance;
  // Both arguments are read before anything is stored, so an incomplete tag leaves the three lists
  // at equal length. It is dropped without a message.
  if (!tag.arg(id) || !tag.arg(chance)) return;
  tokens.push_back(id);
  // Holds the place of the metal until resolve_metals finds its position; tokens[k], index[k] and
  // chance[k] belong together.
  metals.index.push_back(-1);
  metals.chance.push_back(int16_t(string_to_int(chance)));
}

bool parse_own_token(const std::string &token, tag_cursorst &tag, inorganic_rawst &raw, bool generated)
{
  // The generator tokens are tried only for generated definitions; in any other they fall through
  // to the table, which does not have them.
  if (generated &&
      parse_generated_definition_token(token, tag, raw.flags, INORGANIC_GENERATED, raw.source_hfid, raw.source_enid))
    return true;
  // False tells the caller that the token is unknown, and the caller then logs it. A known token
  // with missing or bad arguments still answers true, so it is not reported a second time.
  auto kind = inorganic_tokens.get_value(token);
  if (!kind) return false;
  switch (*kind) {
  case IT_WAFERS: set_flags(raw, {INORGANIC_WAFERS}); break;
  case IT_SPECIAL: set_flags(raw, {INORGANIC_SPECIAL}); break;
  // The kinds of special inorganic also set the general SPECIAL flag, so a test for that one flag
  // finds them all.
  case IT_DEEP_SPECIAL: set_flags(raw, {INORGANIC_SPECIAL, INORGANIC_DEEP_SPECIAL}); break;
  case IT_DIVINE: set_flags(raw, {INORGANIC_SPECIAL, INORGANIC_DIVINE}); break;
  case IT_MYTHICAL_REMNANT:
    set_flags(raw, {INORGANIC_SPECIAL, INORGANIC_MYTHICAL, INORGANIC_MYTHICAL_REMNANT});
    break;
  case IT_MYTHICAL_SUBSTANCE:
    set_flags(raw, {INORGANIC_SPECIAL, INORGANIC_MYTHICAL, INORGANIC_MYTHICAL_SUBSTANCE});
    break;
  case IT_METAL_ORE: parse_metal(tag, raw.metal_ore_tokens, raw.smelt_inorganic); break;
  case IT_THREAD_METAL: parse_metal(tag, raw.thread_metal_tokens, raw.thread_inorganic); break;
  case IT_DEEP_SURFACE: set_flags(raw, {INORGANIC_SPECIAL, INORGANIC_DEEP_SURFACE}); break;
  case IT_AQUIFER: set_flags(raw, {INORGANIC_AQUIFER}); break;
  case IT_METAMORPHIC: set_flags(raw, {INORGANIC_METAMORPHIC, INORGANIC_CAN_OCCUR_ON_SURFACE}); break;
  case IT_SEDIMENTARY: set_flags(raw, {INORGANIC_SEDIMENTARY, INORGANIC_CAN_OCCUR_ON_SURFACE}); break;
  case IT_SOIL: set_flags(raw, {INORGANIC_SOIL, INORGANIC_SOIL_NORMAL, INORGANIC_CAN_OCCUR_ON_SURFACE}); break;
  // The other two soil tokens also allow the surface; this one does not.
  case IT_SOIL_OCEAN: set_flags(raw, {INORGANIC_SOIL, INORGANIC_SOIL_OCEAN}); break;
  case IT_SOIL_SAND: set_flags(raw, {INORGANIC_SOIL, INORGANIC_SOIL_SAND, INORGANIC_CAN_OCCUR_ON_SURFACE}); break;
  case IT_SEDIMENTARY_OCEAN_SHALLOW: set_flags(raw, {INORGANIC_SEDIMENTARY_OCEAN_SHALLOW}); break;
  case IT_SEDIMENTARY_OCEAN_DEEP: set_flags(raw, {INORGANIC_SEDIMENTARY_OCEAN_DEEP}); break;
  case IT_IGNEOUS_INTRUSIVE: set_flags(raw, {INORGANIC_IGNEOUS_INTRUSIVE}); break;
  case IT_IGNEOUS_EXTRUSIVE: set_flags(raw, {INORGANIC_IGNEOUS_EXTRUSIVE}); break;
  case IT_ENVIRONMENT: parse_environment(tag, raw); break;
  case IT_ENVIRONMENT_SPEC: parse_environment_spec(tag, raw); break;
  case IT_LAVA: set_flags(raw, {INORGANIC_LAVA}); break;
  default: return false;
  }
  return true;
}

int32_t last_inorganic_named(const inorganic_listst &list, const std::string &token)
{
  return find_definition_index(list.inorganics, token);
}

// Resolves METAL_ORE or THREAD_METAL identifiers, last entry first, dropping
// those no inorganic has; answers whether any metal remains.
bool resolve_metals(const inorganic_listst &list, const inorganic_rawst &raw, std::vector<std::string> &tokens,
                    inorganic_metal_listst &metals, const char *message)
{
  // Going backwards keeps the smaller positions valid after an erase. With tokens A, B and C and
  // no inorganic named B, entry 1 leaves index and chance, C has already been resolved in its old
  // place, and A is still at 0.
  for (size_t k = tokens.size(); k-- > 0;) {
    if (k >= metals.index.size()) continue;
    int32_t at = last_inorganic_named(list, tokens[k]);
    if (at < 0) {
      errorlog_write_string(raw.token + message + tokens[k]);
      metals.index.erase(metals.index.begin() + std::ptrdiff_t(k));
      metals.chance.erase(metals.chance.begin() + std::ptrdiff_t(k));
    } else {
      metals.index[k] = int16_t(at);
    }
  }
  // With the names gone, a second call changes nothing and only reports whether metals remain.
  tokens.clear();
  return !metals.index.empty();
}

}  // namespace

// Drops the pointers and the selection without deleting anything; the context does not own the
// inorganic.
void inorganic_parse_contextst::reset()
{
  inorganic = nullptr;
  material = nullptr;
  selection.clear();
}

// Points all three members at the same inorganic, as parse_inorganic_tokens expects: it writes
// through both pointers and through the selection.
void inorganic_parse_contextst::set(inorganic_rawst &raw)
{
  inorganic = &raw;
  material = &raw.material;
  selection.select(raw.material);
}

void read_inorganic_file(const std::vector<std::string> &lines)
{
  // The adapter keeps only a reference to the world's list, so what the first pass appends or cuts
  // takes effect there at once.
  inorganic_first_pass_listst list(world.raws.inorganics);
  read_first_pass_file(INORGANIC_KIND, list, lines);
}

void parse_inorganic_tokens(inorganic_listst &list, inorganic_parse_contextst &context, bool generated)
{
  // Nothing is parsed until set has been called on the context.
  if (!context.inorganic || !context.material) return;
  inorganic_rawst &raw = *context.inorganic;
  const material_template_listst &templates = world.raws.material_templates;
  for (const std::string &text : raw.current_definition) {
    tag_cursorst tag(text);
    while (tag.next_tag()) {
      const std::string &token = tag.token();
      // Handled here, ahead of the material tokens, because it needs the template list and must
      // renew the selection. The template overwrites all the shared material values, so material
      // tags stored before it lose their effect and those after it refine it. The inorganic's own
      // flags are untouched.
      if (token == "USE_MATERIAL_TEMPLATE") {
        std::string id;
        if (tag.arg(id)) {
          if (const material_templatest *found = templates.find(id)) {
            context.material->apply_template(*found);
            // The template's copies replaced the material's syndromes, the
            // one being filled among them: SYN_ tags wait for a new SYNDROME.
            context.selection.clear();
            context.selection.select(*context.material);
          } else {
            errorlog_write_string(raw.token + ": Could not locate material template " + id);
          }
        }
      } else if (!parse_material_token(token, tag, context.selection) &&
                 !parse_own_token(token, tag, raw, generated)) {
        // Reached only when neither the material tokens nor the inorganic's own know the word;
        // parsing goes on with the next tag.
        errorlog_write_string(raw.token + ":Unrecognized Inorganic Material Definition Token: " + token);
      }
      // The search resumes inside the tag just handled, not behind its fields: in "[A:B[C]" the
      // tag A is followed by C. It still moves forward, since it starts after the current '['.
      tag.rewind_to_tag_start();
    }
  }
}

void parse_all_inorganics()
{
  inorganic_listst &list = world.raws.inorganics;
  inorganic_parse_contextst context;
  for (inorganic_rawst *raw : list.inorganics) {
    if (!raw) continue;
    // One context serves the whole loop, so the selection left by the previous inorganic has to go
    // before the next is set.
    context.reset();
    context.set(*raw);
    parse_inorganic_tokens(list, context, false);
  }
}

// Handles the entries from first up to but not including end, so a batch added later can be
// finished alone. Names are still looked up in the whole list, so every inorganic that the batch
// refers to must already be in it.
void finalize_inorganics(inorganic_listst &list, int32_t first, int32_t end)
{
  // Out-of-range bounds are cut to the list, and an end at or below first does nothing.
  first = std::max(first, 0);
  end = std::min(end, int32_t(list.inorganics.size()));
  for (int32_t i = first; i < end; ++i) {
    inorganic_rawst *raw = list.inorganics[size_t(i)];
    if (!raw) continue;
    finalize_material(raw->material, raw->token + ":" + raw->material.token, i);
    // The flag depends on what could be resolved: an ore whose metals are all unknown does not
    // become smeltable.
    if (resolve_metals(list, *raw, raw->metal_ore_tokens, raw->smelt_inorganic, ": Smelt Ore Not Found, Token - "))
      raw->flags.set_flag(INORGANIC_SMELTABLE);
    if (resolve_metals(list, *raw, raw->thread_metal_tokens, raw->thread_inorganic,
                       ": Thread Metal Ore Not Found, Token - "))
      raw->flags.set_flag(INORGANIC_THREADABLE);

    inorganic_environmentst &by_stone = raw->environment_spec;
    // One location is pushed per name, even a -1 for a missing stone, so that the positions still
    // match type and probability when the next loop removes the failures.
    for (const std::string &stone : raw->environment_spec_tokens) {
      int32_t at = last_inorganic_named(list, stone);
      if (at < 0) errorlog_write_string(raw->token + ": Environment Spec Stone Not Found, Token - " + stone);
      by_stone.location.push_back(int16_t(at));
    }
    // Removes the unresolved stones from all three lists, last first so that the positions still
    // to be visited do not shift. Locations 4, -1 and 7 become 4 and 7, and entry 1 of type and
    // probability goes too.
    for (size_t k = by_stone.location.size(); k-- > 0;) {
      if (by_stone.location[k] >= 0) continue;
      by_stone.location.erase(by_stone.location.begin() + std::ptrdiff_t(k));
      if (k < by_stone.type.size()) by_stone.type.erase(by_stone.type.begin() + std::ptrdiff_t(k));
      if (k < by_stone.probability.size()) by_stone.probability.erase(by_stone.probability.begin() + std::ptrdiff_t(k));
    }
    // Names left here would be added as locations again by another call on the same inorganic.
    raw->environment_spec_tokens.clear();
  }
}
