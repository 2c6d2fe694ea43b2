// The caste tokens of appearance variation: the body part and tissue layer
// groups, body, part and layer appearance modifiers, colour modifiers of
// layers, tissue style units, shearable layers, and the adding and removing
// of body part flags. Every inherited variation is one appearance gene of the
// creature, shared by all castes' copies of it.

#include <algorithm>

#include "core/errorlog.h"
#include "defs/converters/appearance_converters.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/body_assembly.h"
#include "defs/creature/caste_records.h"
#include "defs/creature/caste_token_groups.h"
#include "defs/loading/tag_text.h"
#include "defs/token_table.h"

namespace {

// Turns one creature definition tag into changes on the selected castes, steered by state that
// earlier tags left behind. The group tags fill three parallel lists in the parse state; modifier,
// colour, style, shearing and flag tags then match that group against each caste's own body, so
// the group has to come first. A modifier, colour or style tag also remembers the records it made,
// and the noun, importance, timing and similar tags after it edit those records until the next tag
// of the same family replaces the list. Tags that make inherited variation also use up one gene
// number.
constexpr int32_t MAX_IMPORTANCE = 10000;

// Besides steering the switch at the end, some of these values travel on as arguments:
// parse_appearance_modifier compares its kind with them to tell body, part and layer modifiers
// apart.
enum appearance_token : int32_t {
  AP_SET_BP_GROUP,
  AP_PLUS_BP_GROUP,
  AP_SET_TL_GROUP,
  AP_PLUS_TL_GROUP,
  AP_BODY_APPEARANCE_MODIFIER,
  AP_BP_APPEARANCE_MODIFIER,
  AP_TISSUE_LAYER_APPEARANCE_MODIFIER,
  AP_APP_MOD_DESC_RANGE,
  AP_APP_MOD_NOUN,
  AP_APP_MOD_IMPORTANCE,
  AP_APP_MOD_RATE,
  AP_APP_MOD_GENETIC_MODEL,
  AP_TL_COLOR_MODIFIER,
  AP_TLCM_TIMING,
  AP_TLCM_NOUN,
  AP_TLCM_IMPORTANCE,
  AP_TLCM_GENETIC_MODEL,
  AP_TISSUE_STYLE_UNIT,
  AP_TSU_NOUN,
  AP_SHEARABLE_TISSUE_LAYER,
  AP_BP_ADD_TYPE,
  AP_BP_REMOVE_TYPE,
};

// A word missing here makes parse_caste_appearance_token answer false, so a new token needs a row
// here as well as an enumerator and a case.
const token_table32 appearance_tokens = {
    {"SET_BP_GROUP", AP_SET_BP_GROUP},
    {"PLUS_BP_GROUP", AP_PLUS_BP_GROUP},
    {"SET_TL_GROUP", AP_SET_TL_GROUP},
    {"PLUS_TL_GROUP", AP_PLUS_TL_GROUP},
    {"BODY_APPEARANCE_MODIFIER", AP_BODY_APPEARANCE_MODIFIER},
    {"BP_APPEARANCE_MODIFIER", AP_BP_APPEARANCE_MODIFIER},
    {"TISSUE_LAYER_APPEARANCE_MODIFIER", AP_TISSUE_LAYER_APPEARANCE_MODIFIER},
    {"APP_MOD_DESC_RANGE", AP_APP_MOD_DESC_RANGE},
    {"APP_MOD_NOUN", AP_APP_MOD_NOUN},
    {"APP_MOD_IMPORTANCE", AP_APP_MOD_IMPORTANCE},
    {"APP_MOD_RATE", AP_APP_MOD_RATE},
    {"APP_MOD_GENETIC_MODEL", AP_APP_MOD_GENETIC_MODEL},
    {"TL_COLOR_MODIFIER", AP_TL_COLOR_MODIFIER},
    {"TLCM_TIMING", AP_TLCM_TIMING},
    {"TLCM_NOUN", AP_TLCM_NOUN},
    {"TLCM_IMPORTANCE", AP_TLCM_IMPORTANCE},
    {"TLCM_GENETIC_MODEL", AP_TLCM_GENETIC_MODEL},
    {"TISSUE_STYLE_UNIT", AP_TISSUE_STYLE_UNIT},
    {"TSU_NOUN", AP_TSU_NOUN},
    {"SHEARABLE_TISSUE_LAYER", AP_SHEARABLE_TISSUE_LAYER},
    {"BP_ADD_TYPE", AP_BP_ADD_TYPE},
    {"BP_REMOVE_TYPE", AP_BP_REMOVE_TYPE},
};

// ---- The group ----

void clear_group(creature_parse_statest &state)
{
  // The three lists are parallel, one entry per group member, and have to be cleared together;
  // collect_pairs uses a member's position to look up its layer word.
  state.bp_group_kinds.clear();
  state.bp_group_values.clear();
  state.bp_group_layers.clear();
}

// A SET tag empties the group before its arguments are read, so a SET with a missing word or an
// unknown selector kind leaves an empty group, while a faulty PLUS leaves the group as it was.
// Nothing is pushed until every check has passed, which keeps the three lists the same length.
void parse_group(creature_parse_statest &state, bool set, bool layers, tag_cursorst &tag)
{
  if (set) clear_group(state);
  std::string kind_word, value, layer = "NONE";
  // The third word is read only for the layer forms. Members added by the part forms keep the
  // layer word NONE, so collect_pairs matches them only to a layer whose tissue id is that very
  // word.
  if (!tag.arg(kind_word) || !tag.arg(value) || (layers && !tag.arg(layer))) return;
  const int16_t kind = body_part_selector_kind_from_token(kind_word, true);
  if (kind < 0) return;
  state.bp_group_kinds.push_back(kind);
  state.bp_group_values.push_back(value);
  state.bp_group_layers.push_back(layer);
}

// The group's members as selectors, their flags converted once for the tag.
std::vector<body_part_selectorst> group_selectors(const creature_parse_statest &state)
{
  // Selectors are built in the order of the state's lists. Sorting or filtering them would pair
  // members with the wrong entries of bp_group_layers.
  std::vector<body_part_selectorst> selectors(state.bp_group_kinds.size());
  for (size_t m = 0; m < selectors.size(); ++m) {
    selectors[m].kind = state.bp_group_kinds[m];
    selectors[m].value = state.bp_group_values[m];
    // Only selectors by type get a flag looked up; for the other kinds the value stays plain text.
    if (selectors[m].kind == BODY_PART_SELECTOR_BY_TYPE)
      selectors[m].flag = body_part_flag_from_token(selectors[m].value, true);
  }
  return selectors;
}

// Parallel lists: entry i of both together names one layer of one body part. A layer of -1 stands
// for the whole part. Callers move both lists into the finished record, after which the pairs are
// used up.
struct part_layer_pairsst {
  std::vector<int16_t> parts, layers;

  bool contains(size_t part, size_t layer) const
  {
    // A linear search, run for each candidate layer in collect_pairs. The arguments are narrowed
    // to 16 bits first, so they compare in the same form in which they were stored.
    for (size_t i = 0; i < parts.size(); ++i)
      if (parts[i] == int16_t(part) && layers[i] == int16_t(layer)) return true;
    return false;
  }
};

// Every (part, layer) pair of the caste that a member of the group chooses
// by its part and its layer's tissue, each pair once.
part_layer_pairsst collect_pairs(const creature_parse_statest &state, const std::vector<body_part_selectorst> &members,
                                 const caste_rawst &caste)
{
  part_layer_pairsst pairs;
  const caste_body_partlist &parts = caste.body_info.body_parts;
  // All three loops run from the last index to the first, and the order of the resulting pairs
  // follows from that: if part 0 and part 2 each have matching layers 0 and 1, the list is (2,1),
  // (2,0), (0,1), (0,0). The condition tests the index before lowering it, so an empty list is
  // skipped without the unsigned index wrapping into the body.
  for (size_t p = parts.size(); p-- > 0;) {
    for (size_t m = members.size(); m-- > 0;) {
      if (!members[m].matches(*parts[p])) continue;
      for (size_t l = parts[p]->layers.size(); l-- > 0;) {
        // Two members can choose the same layer, for instance one by type and one by category; the
        // contains test keeps the second from adding the pair again.
        if (parts[p]->layers[l]->tissue_id != state.bp_group_layers[m] || pairs.contains(p, l)) continue;
        pairs.parts.push_back(int16_t(p));
        pairs.layers.push_back(int16_t(l));
      }
    }
  }
  return pairs;
}

// Whether some member of the group chooses the part, its layers aside.
bool group_chooses(const std::vector<body_part_selectorst> &members, const caste_body_partst &part)
{
  for (size_t m = members.size(); m-- > 0;)
    if (members[m].matches(part)) return true;
  return false;
}

// The gene every record of one tag shares; counted once per tag.
int32_t next_gene(creature_parse_statest &state, int32_t kind)
{
  creature_rawst &creature = *state.creature;
  // The old count is the new gene's index, and the two pushes keep the kind and value lists as
  // long as the count. With four genes already there, the result is 4 and the count becomes 5.
  const int32_t gene = creature.appearance_gene_count++;
  creature.appearance_gene_kinds.push_back(kind);
  creature.appearance_gene_values.push_back(0);
  return gene;
}

// ---- Appearance modifiers ----

bool read_modifier_arguments(tag_cursorst &tag, std::string &type_word, int32_t ranges[7])
{
  // One type word and then seven numbers; if either is missing the caller gives up before it
  // touches a caste.
  return tag.arg(type_word) && tag.int_args(ranges, 7);
}

// Sets the fields that body modifiers and part modifiers have in common. It can serve both since
// the part record is accepted as a caste_appearance_modifierst.
void fill_modifier(caste_appearance_modifierst &modifier, int32_t type, const int32_t ranges[7], int32_t gene)
{
  modifier.type = int16_t(type);
  std::copy(ranges, ranges + 7, modifier.ranges);
  modifier.gene_index = gene;
}

// Makes one record per selected caste, all with the same gene index. A body modifier needs no
// group. The part and layer forms give up on an empty group before a gene is counted, but once the
// group has a member the gene is counted even if no caste had a match.
void parse_appearance_modifier(creature_parse_statest &state, int32_t kind, tag_cursorst &tag)
{
  // Cleared before the arguments are read, so after a faulty tag the APP_MOD_ tags that follow
  // change nothing, instead of altering the modifier before it.
  state.cur_appearance_modifiers.clear();
  std::string type_word;
  int32_t ranges[7];
  if (!read_modifier_arguments(tag, type_word, ranges)) return;
  const int32_t type = appearance_modifier_type_from_token(type_word, true);
  if (type < 0) return;
  if (kind == AP_BODY_APPEARANCE_MODIFIER) {
    // The gene index is read here and only counted by next_gene after the loop. Both give the same
    // number, as nothing in the loop body adds a gene; counting inside the loop would give each
    // caste a gene of its own.
    const int32_t gene = state.creature->appearance_gene_count;
    for_selected(state, [&](caste_rawst &c) {
      auto *modifier = c.body_appearance_modifiers.push_back(new caste_appearance_modifierst());
      fill_modifier(*modifier, type, ranges, gene);
      // The same pointer sits in the caste's list and in the state, so later tags edit the caste's
      // record directly. The state's pointer is good only as long as that record lives.
      state.cur_appearance_modifiers.push_back(modifier);
    });
    next_gene(state, APPEARANCE_GENE_BODY_MODIFIER);
    return;
  }
  if (state.bp_group_kinds.empty()) return;
  const std::vector<body_part_selectorst> members = group_selectors(state);
  const int32_t gene = state.creature->appearance_gene_count;
  for_selected(state, [&](caste_rawst &c) {
    part_layer_pairsst pairs;
    if (kind == AP_BP_APPEARANCE_MODIFIER) {
      // Whole parts, listed once for each member that chooses them.
      const caste_body_partlist &parts = c.body_info.body_parts;
      // Unlike collect_pairs, this does not drop repeats: a part chosen by two members is entered
      // twice, each time with layer -1.
      for (size_t p = parts.size(); p-- > 0;)
        for (size_t m = members.size(); m-- > 0;)
          if (members[m].matches(*parts[p])) {
            pairs.parts.push_back(int16_t(p));
            pairs.layers.push_back(-1);
          }
    } else {
      pairs = collect_pairs(state, members, c);
    }
    // Leaves only the lambda, so this caste gets no record and the loop goes on with the next one.
    // Castes can differ in body, so one tag may take hold in some and not in others.
    if (pairs.parts.empty()) return;
    auto *modifier = c.bp_appearance_modifiers.push_back(new caste_part_appearance_modifierst());
    fill_modifier(*modifier, type, ranges, gene);
    modifier->body_parts = std::move(pairs.parts);
    modifier->layers = std::move(pairs.layers);
    state.cur_appearance_modifiers.push_back(modifier);
  });
  next_gene(state, APPEARANCE_GENE_PART_MODIFIER);
  if (kind == AP_BP_APPEARANCE_MODIFIER && state.cur_appearance_modifiers.empty())
    errorlog_write_string(state.creature->token + " BP Mod " + type_word + " Was Not Used");
}

// Runs a change on each record of the latest modifier tag, passing over null entries. With an
// empty list it does nothing, which is how an APP_MOD_ tag without a usable modifier before it is
// ignored.
template <class F>
void for_current_modifiers(creature_parse_statest &state, F &&apply)
{
  for (caste_appearance_modifierst *modifier : state.cur_appearance_modifiers)
    if (modifier) apply(*modifier);
}

// Reads every argument and checks the scale word before it changes a record, so an incomplete tag
// leaves the earlier rate in place.
void parse_modifier_rate(creature_parse_statest &state, tag_cursorst &tag)
{
  int32_t rate, min, max, start[2], end[2] = {0, 0};
  std::string scale_word, end_year;
  if (!tag.int_arg(rate) || !tag.arg(scale_word) || !tag.int_arg(min) || !tag.int_arg(max) ||
      !tag.int_args(start, 2) || !tag.arg(end_year))
    return;
  // NO_END stands in for both end numbers, so no further number is read after it. Any other word
  // is taken as the first end number and a second has to follow.
  const bool no_end = end_year == "NO_END";
  if (!no_end && !tag.int_arg(end[1])) return;
  end[0] = string_to_int(end_year);
  const int16_t scale = appearance_rate_scale_from_token(scale_word, true);
  if (scale < 0) return;
  for_current_modifiers(state, [&](caste_appearance_modifierst &m) {
    m.rate = rate;
    m.rate_scale = scale;
    m.rate_min = std::max(min, 0);
    m.rate_max = std::min(max, MAX_IMPORTANCE);
    m.rate_start = age_in_days(start[0], start[1]);
    // The value -1 marks a rate without an end; otherwise the two end numbers become one age in
    // days, the same unit as the start.
    m.rate_end = no_end ? -1 : age_in_days(end[0], end[1]);
  });
}

// APP_MOD_NOUN, TLCM_NOUN and TSU_NOUN: a noun and its grammatical number.
bool read_noun(tag_cursorst &tag, std::string &noun, int16_t &number)
{
  // The noun may already be overwritten when this answers false, so callers use neither output
  // unless it answers true. A number word that converts to a negative value counts as a failure.
  std::string number_word;
  if (!tag.arg(noun) || !tag.arg(number_word)) return false;
  number = int16_t(word_property_from_token(number_word));
  return number >= 0;
}

// ---- Colour modifiers ----

void parse_color_modifier(creature_parse_statest &state, tag_cursorst &tag)
{
  state.cur_color_modifiers.clear();
  std::vector<std::string> colors, weights;
  // Reads colour and weight in pairs until the arguments run out. A last colour without a weight
  // is dropped: RED:1:BLUE gives the single pair RED and 1.
  for (std::string color, weight; tag.arg(color) && tag.arg(weight);) {
    colors.push_back(color);
    weights.push_back(weight);
  }
  if (colors.empty()) return;
  const std::vector<body_part_selectorst> members = group_selectors(state);
  const int32_t gene = state.creature->appearance_gene_count;
  for_selected(state, [&](caste_rawst &c) {
    part_layer_pairsst pairs = collect_pairs(state, members, c);
    if (pairs.parts.empty()) return;
    auto *modifier = c.color_modifiers.push_back(new caste_color_modifierst());
    modifier->body_parts = std::move(pairs.parts);
    modifier->layers = std::move(pairs.layers);
    // Colours and weights are copied, not moved, because the next selected caste and the message
    // after the loop still need them. The pairs were collected for this caste alone and can be
    // moved.
    modifier->color_tokens = colors;
    modifier->weight_texts = weights;
    modifier->gene_index = gene;
    state.cur_color_modifiers.push_back(modifier);
  });
  if (state.cur_color_modifiers.empty())
    errorlog_write_string(state.creature->token + " Color Mod Ending With (" + colors.back() + "," + weights.back() +
                          ") Was Not Used");
  // Reached even when no caste had a matching layer, so an unused colour tag is reported and still
  // takes a gene number. Later genes are numbered after it.
  next_gene(state, APPEARANCE_GENE_COLOR_MODIFIER);
}

// The colour counterpart of for_current_modifiers. The two lists are separate, so a TLCM_ tag
// still reaches the latest colour modifier when an appearance modifier was read in between.
template <class F>
void for_current_colors(creature_parse_statest &state, F &&apply)
{
  for (caste_color_modifierst *modifier : state.cur_color_modifiers)
    if (modifier) apply(*modifier);
}

// The four numbers are two pairs, start and then end, each turned into an age in days. An unknown
// method leaves the records unchanged.
void parse_color_timing(creature_parse_statest &state, tag_cursorst &tag)
{
  std::string method_word;
  int32_t ages[4];
  if (!tag.arg(method_word) || !tag.int_args(ages, 4)) return;
  const int16_t method = replacement_method_from_token(method_word, true);
  if (method < 0) return;
  for_current_colors(state, [&](caste_color_modifierst &m) {
    m.replacement = method;
    m.start = age_in_days(ages[0], ages[1]);
    m.end = age_in_days(ages[2], ages[3]);
  });
}

// ---- Style units, shearable layers, part flags ----

void parse_style_unit(creature_parse_statest &state, tag_cursorst &tag)
{
  state.cur_style_units.clear();
  std::string id, styles_word;
  if (!tag.arg(id) || !tag.arg(styles_word)) return;
  std::vector<int16_t> styles;
  // One word may yield several styles, all kept in the same unit; if it yields none, the tag ends
  // before a gene is counted.
  tissue_layer_shapings_from_token(styles, styles_word, true, state.creature->token);
  if (styles.empty()) return;
  const std::vector<body_part_selectorst> members = group_selectors(state);
  const int32_t gene = state.creature->appearance_gene_count;
  for_selected(state, [&](caste_rawst &c) {
    part_layer_pairsst pairs = collect_pairs(state, members, c);
    if (pairs.parts.empty()) return;
    auto *unit = c.tissue_style_units.push_back(new caste_tissue_style_unitst());
    unit->id = id;
    // Sized before the pairs are moved out: after the move the length of pairs.parts can no longer
    // be relied on. Each pair gets a slot of its own, starting at -1.
    unit->pair_slots.assign(pairs.parts.size(), -1);
    unit->body_parts = std::move(pairs.parts);
    unit->layers = std::move(pairs.layers);
    unit->styles = styles;
    unit->gene_index = gene;
    state.cur_style_units.push_back(unit);
  });
  next_gene(state, APPEARANCE_GENE_STYLE_UNIT);
}

// Makes records that carry no gene index, so no gene is counted here. Nor are they remembered in
// the state, so no later tag of this group edits them.
void parse_shearable_layer(creature_parse_statest &state, tag_cursorst &tag)
{
  std::string type_word;
  int32_t value;
  if (!tag.arg(type_word) || !tag.int_arg(value)) return;
  const int32_t type = appearance_modifier_type_from_token(type_word, true);
  if (type < 0 || state.bp_group_kinds.empty()) return;
  const std::vector<body_part_selectorst> members = group_selectors(state);
  bool made = false;
  for_selected(state, [&](caste_rawst &c) {
    part_layer_pairsst pairs = collect_pairs(state, members, c);
    if (pairs.parts.empty()) return;
    auto *layer = c.shearable_tissue_layers.push_back(new caste_shearable_tissue_layerst());
    layer->modifier_type = int16_t(type);
    layer->value = value;
    layer->pair_slots.assign(pairs.parts.size(), -1);
    layer->body_parts = std::move(pairs.parts);
    layer->layers = std::move(pairs.layers);
    // With no list of current records to test, this flag tells whether some caste took the tag,
    // and so whether to report it as unused.
    made = true;
  });
  if (!made) errorlog_write_string(state.creature->token + " Shearable Tissue " + type_word + " Was Not Used");
}

// Edits the flags of body parts that the castes already have and makes no records. The whole part
// counts here; a member's layer word plays no role.
void parse_part_flag_change(creature_parse_statest &state, bool add, tag_cursorst &tag)
{
  std::string flag_word;
  if (!tag.arg(flag_word)) return;
  const int16_t flag = body_part_flag_from_token(flag_word, true);
  if (flag < 0 || state.bp_group_kinds.empty()) return;
  const std::vector<body_part_selectorst> members = group_selectors(state);
  bool changed = false;
  for_selected(state, [&](caste_rawst &c) {
    for (caste_body_partst *part : c.body_info.body_parts) {
      // Parts whose flag already has the wanted state are skipped, so changed means a real change.
      // Adding a flag that every chosen part already has is therefore reported as not used.
      if (!group_chooses(members, *part) || part->flags.is_set(flag) == add) continue;
      if (add) part->flags.set_flag(flag);
      else part->flags.clear_flag(flag);
      changed = true;
    }
  });
  if (!changed)
    errorlog_write_string(state.creature->token + (add ? " BP Add Type " : " BP Remove Type ") + flag_word +
                          " Was Not Used");
}

}  // namespace

// Answers false only for a word outside the table, with the tag unread. A known token answers true
// even if its arguments were missing or unknown and nothing was changed.
bool parse_caste_appearance_token(creature_parse_statest &state, const std::string &token, tag_cursorst &tag)
{
  auto kind = appearance_tokens.get_value(token);
  if (!kind) return false;
  std::string word;
  int32_t n[6];
  int16_t number;
  switch (*kind) {
  case AP_SET_BP_GROUP:
  case AP_PLUS_BP_GROUP: parse_group(state, *kind == AP_SET_BP_GROUP, false, tag); break;
  case AP_SET_TL_GROUP:
  case AP_PLUS_TL_GROUP: parse_group(state, *kind == AP_SET_TL_GROUP, true, tag); break;
  case AP_BODY_APPEARANCE_MODIFIER:
  case AP_BP_APPEARANCE_MODIFIER:
  case AP_TISSUE_LAYER_APPEARANCE_MODIFIER: parse_appearance_modifier(state, *kind, tag); break;
  case AP_APP_MOD_DESC_RANGE:
    if (tag.int_args(n, 6))
      for_current_modifiers(state, [&](caste_appearance_modifierst &m) { std::copy(n, n + 6, m.desc_range); });
    break;
  case AP_APP_MOD_NOUN:
    if (read_noun(tag, word, number))
      for_current_modifiers(state, [&](caste_appearance_modifierst &m) {
        m.noun = word;
        m.noun_number = number;
      });
    break;
  case AP_APP_MOD_IMPORTANCE:
    if (!tag.int_arg(n[0])) break;
    // Importance is held to 0 to 10000 before it is stored: 12000 becomes 10000 and -5 becomes 0.
    // The colour form below keeps the same range.
    n[0] = std::clamp(n[0], 0, MAX_IMPORTANCE);
    for_current_modifiers(state, [&](caste_appearance_modifierst &m) { m.importance = n[0]; });
    break;
  case AP_APP_MOD_RATE: parse_modifier_rate(state, tag); break;
  case AP_APP_MOD_GENETIC_MODEL:
    if (!tag.arg(word)) break;
    number = genetic_model_from_token(word, true);
    for_current_modifiers(state, [&](caste_appearance_modifierst &m) { m.genetic_model = number; });
    break;
  case AP_TL_COLOR_MODIFIER: parse_color_modifier(state, tag); break;
  case AP_TLCM_TIMING: parse_color_timing(state, tag); break;
  case AP_TLCM_NOUN:
    if (read_noun(tag, word, number))
      for_current_colors(state, [&](caste_color_modifierst &m) {
        m.noun = word;
        m.noun_number = number;
      });
    break;
  case AP_TLCM_IMPORTANCE:
    if (!tag.int_arg(n[0])) break;
    n[0] = std::clamp(n[0], 0, MAX_IMPORTANCE);
    for_current_colors(state, [&](caste_color_modifierst &m) { m.importance = n[0]; });
    break;
  case AP_TLCM_GENETIC_MODEL:
    if (!tag.arg(word)) break;
    number = genetic_model_from_token(word, true);
    for_current_colors(state, [&](caste_color_modifierst &m) { m.genetic_model = number; });
    break;
  case AP_TISSUE_STYLE_UNIT: parse_style_unit(state, tag); break;
  case AP_TSU_NOUN:
    if (!read_noun(tag, word, number)) break;
    // Style units have a single follow-up tag, so the loop over the remembered units stands here
    // instead of in a helper of its own.
    for (caste_tissue_style_unitst *unit : state.cur_style_units) {
      if (!unit) continue;
      unit->noun = word;
      unit->noun_number = number;
    }
    break;
  case AP_SHEARABLE_TISSUE_LAYER: parse_shearable_layer(state, tag); break;
  case AP_BP_ADD_TYPE:
  case AP_BP_REMOVE_TYPE: parse_part_flag_change(state, *kind == AP_BP_ADD_TYPE, tag); break;
  }
  return true;
}
