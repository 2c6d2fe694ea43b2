// The caste tokens of the body: BODY and BODYGLOSS assemble and rename the
// parts, RELSIZE sizes them, ATTACK and its follow-up tags make natural
// attacks with chosen parts, RETRACT_INTO_BP and CAN_DO_INTERACTION (with CDI)
// give body interactions, EXTRA_BUTCHER_OBJECT and the EBO_ tags extra
// butchery products.

#include <algorithm>

#include "core/errorlog.h"
#include "defs/converters/material_converters.h"
#include "defs/converters/material_reference.h"
#include "defs/converters/skill_converters.h"
#include "defs/creature/body_assembly.h"
#include "defs/creature/caste_attack.h"
#include "defs/creature/caste_records.h"
#include "defs/creature/caste_token_groups.h"
#include "defs/loading/tag_text.h"
#include "defs/token_table.h"

namespace {

// Upper bound for RELSIZE. The lower bound is 1, so a tag giving 0 or a negative number stores 1
// and no part gets a zero size from parse_relsize.
constexpr int32_t MAX_RELSIZE = 100000000;

// The tags that parse_caste_body_token does not name in its switch fall through to
// parse_attack_detail. A new value that is not an attack detail therefore needs a case of its own
// there.
enum body_token : int32_t {
  BT_BODY,
  BT_BODYGLOSS,
  BT_RELSIZE,
  BT_ATTACK,
  BT_ATTACK_SKILL,
  BT_ATTACK_VERB,
  BT_ATTACK_CONTACT_PERC,
  BT_ATTACK_PENETRATION_PERC,
  BT_ATTACK_PRIORITY,
  BT_ATTACK_VELOCITY_MODIFIER,
  BT_ATTACK_PREPARE_AND_RECOVER,
  BT_ATTACK_FLAG,
  BT_SPECIALATTACK_INTERACTION,
  BT_SPECIALATTACK_INJECT_EXTRACT,
  BT_SPECIALATTACK_SUCK_BLOOD,
  BT_RETRACT_INTO_BP,
  BT_CAN_DO_INTERACTION,
  BT_CDI,
  BT_EXTRA_BUTCHER_OBJECT,
  BT_EBO_ITEM,
  BT_EBO_SHAPE,
};

// The five ATTACK_FLAG_ words share one value. Which bit is meant is found later by looking the
// same word up in attack_flag_tokens, so a flag word added here must be added there too.
const token_table32 body_tokens = {
    {"BODY", BT_BODY},
    {"BODYGLOSS", BT_BODYGLOSS},
    {"RELSIZE", BT_RELSIZE},
    {"ATTACK", BT_ATTACK},
    {"ATTACK_SKILL", BT_ATTACK_SKILL},
    {"ATTACK_VERB", BT_ATTACK_VERB},
    {"ATTACK_CONTACT_PERC", BT_ATTACK_CONTACT_PERC},
    {"ATTACK_PENETRATION_PERC", BT_ATTACK_PENETRATION_PERC},
    {"ATTACK_PRIORITY", BT_ATTACK_PRIORITY},
    {"ATTACK_VELOCITY_MODIFIER", BT_ATTACK_VELOCITY_MODIFIER},
    {"ATTACK_PREPARE_AND_RECOVER", BT_ATTACK_PREPARE_AND_RECOVER},
    {"ATTACK_FLAG_WITH", BT_ATTACK_FLAG},
    {"ATTACK_FLAG_CANLATCH", BT_ATTACK_FLAG},
    {"ATTACK_FLAG_EDGE", BT_ATTACK_FLAG},
    {"ATTACK_FLAG_INDEPENDENT_MULTIATTACK", BT_ATTACK_FLAG},
    {"ATTACK_FLAG_BAD_MULTIATTACK", BT_ATTACK_FLAG},
    {"SPECIALATTACK_INTERACTION", BT_SPECIALATTACK_INTERACTION},
    {"SPECIALATTACK_INJECT_EXTRACT", BT_SPECIALATTACK_INJECT_EXTRACT},
    {"SPECIALATTACK_SUCK_BLOOD", BT_SPECIALATTACK_SUCK_BLOOD},
    {"RETRACT_INTO_BP", BT_RETRACT_INTO_BP},
    {"CAN_DO_INTERACTION", BT_CAN_DO_INTERACTION},
    {"CDI", BT_CDI},
    {"EXTRA_BUTCHER_OBJECT", BT_EXTRA_BUTCHER_OBJECT},
    {"EBO_ITEM", BT_EBO_ITEM},
    {"EBO_SHAPE", BT_EBO_SHAPE},
};

// The bit for each flag word. CASTE_ATTACK_FLAG_MAIN has no word here because ATTACK_PRIORITY sets
// it.
const token_table16 attack_flag_tokens = {
    {"ATTACK_FLAG_WITH", CASTE_ATTACK_FLAG_WITH},
    {"ATTACK_FLAG_CANLATCH", CASTE_ATTACK_FLAG_CANLATCH},
    {"ATTACK_FLAG_EDGE", CASTE_ATTACK_FLAG_EDGE},
    {"ATTACK_FLAG_INDEPENDENT_MULTIATTACK", CASTE_ATTACK_FLAG_INDEPENDENT_MULTIATTACK},
    {"ATTACK_FLAG_BAD_MULTIATTACK", CASTE_ATTACK_FLAG_BAD_MULTIATTACK},
};

// Takes any number of template names. Each name is applied to all the selected castes before the
// next is read, so a later template meets a part list that already holds what the earlier ones
// added. The order of names in the tag therefore matters.
void parse_body(creature_parse_statest &state, tag_cursorst &tag)
{
  std::vector<std::string> names;
  for (std::string name; tag.arg(name);) {
    // A repeated name is reported but still applied. The loop does not stop at the first match, so
    // a name given three times writes one line at its second use and two at its third.
    for (const std::string &earlier : names)
      if (earlier == name) errorlog_write_string(creature_message_prefix(state) + "Duplicate Body Token: " + name);
    names.push_back(name);
    for_selected(state, [&](caste_rawst &c) {
      caste_body_partlist &parts = c.body_info.body_parts;
      // The count beforehand is what tells a template that attached nothing from one that worked:
      // if the name is known, the limit is not hit and the size is unchanged, no part was added.
      const size_t before = parts.size();
      bool over_limit = false;
      if (!caste_add_body_template(parts, name, over_limit))
        errorlog_write_string(caste_message_prefix(state, c) + "Unrecognized Creature Caste Body Token: " + name);
      else if (over_limit)
        errorlog_write_string(caste_message_prefix(state, c) + "Body Token Would Give More Than " +
                              std::to_string(MAX_CASTE_BODY_PARTS) + " Body Parts, Not Added: " + name);
      else if (parts.size() == before)
        errorlog_write_string(caste_message_prefix(state, c) + "Body Token Recognized But Could Not Connect: " +
                              name);
    });
  }
}

// Each gloss is applied to every selected caste's parts as they stand now. Parts added by a later
// BODY tag are not touched by it.
void parse_body_gloss(creature_parse_statest &state, tag_cursorst &tag)
{
  for (std::string name; tag.arg(name);) {
    for_selected(state, [&](caste_rawst &c) {
      if (!caste_apply_body_gloss(c.body_info.body_parts, name))
        errorlog_write_string(caste_message_prefix(state, c) + "Unrecognized Creature Caste Body Gloss Token: " +
                              name);
    });
  }
}

// All three arguments and the selector must be good before a caste is touched, so a malformed tag
// changes nothing. One selector serves all castes, since it is built from the tag's words alone.
void parse_relsize(creature_parse_statest &state, tag_cursorst &tag)
{
  std::string kind, value;
  int32_t size;
  if (!tag.arg(kind) || !tag.arg(value) || !tag.int_arg(size)) return;
  body_part_selectorst selector;
  if (!make_body_part_selector(selector, kind, value)) return;
  size = std::clamp(size, 1, MAX_RELSIZE);
  for_selected(state, [&](caste_rawst &c) {
    for (caste_body_partst *part : c.body_info.body_parts)
      if (selector.matches(*part)) part->relsize = size;
  });
}

// ---- Attacks ----

enum attack_kind { ATTACK_BODYPART, ATTACK_TISSUE_LAYER, ATTACK_CHILD_BODYPART_GROUP, ATTACK_CHILD_TISSUE_LAYER_GROUP };

// What an ATTACK tag says, read once and then applied to each selected caste. Index 1 of the pairs
// is filled for the two group kinds only, and layer for the two tissue kinds only.
struct attack_argumentsst {
  std::string name;
  attack_kind kind = ATTACK_BODYPART;
  std::string selector[2], value[2];  // the parts, and for the group kinds their children
  std::string layer;
};

// Reads name, kind, selector and value, then a second selector and value for the group kinds, then
// the tissue for the layered kinds. CHILD_TISSUE_LAYER_GROUP thus needs seven arguments and
// BODYPART four. On false the output may be half filled and must not be used.
bool read_attack_arguments(tag_cursorst &tag, attack_argumentsst &out)
{
  std::string kind;
  if (!tag.arg(out.name) || !tag.arg(kind)) return false;
  if (kind == "BODYPART") out.kind = ATTACK_BODYPART;
  else if (kind == "TISSUE_LAYER") out.kind = ATTACK_TISSUE_LAYER;
  else if (kind == "CHILD_BODYPART_GROUP") out.kind = ATTACK_CHILD_BODYPART_GROUP;
  else if (kind == "CHILD_TISSUE_LAYER_GROUP") out.kind = ATTACK_CHILD_TISSUE_LAYER_GROUP;
  else return false;
  if (!tag.arg(out.selector[0]) || !tag.arg(out.value[0])) return false;
  const bool group = out.kind == ATTACK_CHILD_BODYPART_GROUP || out.kind == ATTACK_CHILD_TISSUE_LAYER_GROUP;
  if (group && (!tag.arg(out.selector[1]) || !tag.arg(out.value[1]))) return false;
  const bool layered = out.kind == ATTACK_TISSUE_LAYER || out.kind == ATTACK_CHILD_TISSUE_LAYER_GROUP;
  // The tissue comes last in the tag, so it can be read only after the child pair of a group kind
  // has been taken.
  return !layered || tag.arg(out.layer);
}

// Adds the record to the caste and makes it current, so that the follow-up tags change that same
// record through cur_attacks. The caller still has to fill body_parts and layers. A layer of -1
// means that the attack names no single main layer.
caste_attackst *new_attack(creature_parse_statest &state, caste_rawst &caste, const std::string &name,
                           int16_t part, int16_t layer)
{
  auto *attack = new caste_attackst();
  caste.body_info.attacks.push_back(attack);
  attack->name = name;
  attack->main_part = part;
  attack->main_layer = layer;
  state.cur_attacks.push_back(attack);
  return attack;
}

// The attacks of one caste; false when a selector is not recognised, which
// ends the tag for every caste left.
bool make_attacks(creature_parse_statest &state, caste_rawst &caste, const attack_argumentsst &args, bool &made)
{
  // Both selectors are built before the walk over the parts, so a selector that is refused leaves
  // this caste without any attack from the tag.
  body_part_selectorst parts, children;
  if (!make_body_part_selector(parts, args.selector[0], args.value[0])) return false;
  const bool group = args.kind == ATTACK_CHILD_BODYPART_GROUP || args.kind == ATTACK_CHILD_TISSUE_LAYER_GROUP;
  if (group && !make_body_part_selector(children, args.selector[1], args.value[1])) return false;
  const caste_body_partlist &body = caste.body_info.body_parts;
  // Parts are visited from last to first, and the attacks are stored in that order: if parts 2 and
  // 5 match, the attack of part 5 comes before that of part 2.
  for (size_t p = body.size(); p-- > 0;) {
    const caste_body_partst &part = *body[p];
    if (!parts.matches(part)) continue;
    switch (args.kind) {
    // One attack for each matching part, using the whole part. body_parts and layers run in
    // parallel, so -1 is pushed as the layer to keep their indices in step.
    case ATTACK_BODYPART: {
      caste_attackst *attack = new_attack(state, caste, args.name, int16_t(p), -1);
      attack->body_parts.push_back(int16_t(p));
      attack->layers.push_back(-1);
      made = true;
      break;
    }
    // One attack for each matching layer, not for each part: a part with two layers of the tissue
    // gets two attacks, which differ in main_layer.
    case ATTACK_TISSUE_LAYER:
      for (size_t l = part.layers.size(); l-- > 0;) {
        if (part.layers[l]->tissue_id != args.layer) continue;
        caste_attackst *attack = new_attack(state, caste, args.name, int16_t(p), int16_t(l));
        attack->body_parts.push_back(int16_t(p));
        attack->layers.push_back(int16_t(l));
        made = true;
      }
      break;
    case ATTACK_CHILD_BODYPART_GROUP:
    case ATTACK_CHILD_TISSUE_LAYER_GROUP: {
      // One attack for the whole group, made when the first fitting child is found, so a parent
      // without one gets no empty attack. If parent 3 has fitting children 4 and 5, the single
      // attack has main_part 3 and body_parts 5, 4.
      caste_attackst *attack = nullptr;
      for (size_t c = body.size(); c-- > 0;) {
        const caste_body_partst &child = *body[c];
        // Direct children only. A part further down has another parent index and is passed over,
        // even if the child selector fits it.
        if (child.parent != int16_t(p) || !children.matches(child)) continue;
        if (args.kind == ATTACK_CHILD_BODYPART_GROUP) {
          if (!attack) attack = new_attack(state, caste, args.name, int16_t(p), -1);
          attack->body_parts.push_back(int16_t(c));
          attack->layers.push_back(-1);
          made = true;
          continue;
        }
        // A child adds one entry for each fitting layer, so its index may stand in body_parts more
        // than once, each time beside a different layer. The main layer stays -1 because the
        // attack spans several.
        for (size_t l = child.layers.size(); l-- > 0;) {
          if (child.layers[l]->tissue_id != args.layer) continue;
          if (!attack) attack = new_attack(state, caste, args.name, int16_t(p), -1);
          attack->body_parts.push_back(int16_t(c));
          attack->layers.push_back(int16_t(l));
          made = true;
        }
      }
      break;
    }
    }
  }
  // True means that the selectors were understood, not that an attack exists. The caller learns
  // that from made.
  return true;
}

// The current attacks are cleared before anything is read. After a malformed ATTACK the follow-up
// tags then find an empty list and do nothing, instead of changing the attacks of the tag before.
void parse_attack(creature_parse_statest &state, tag_cursorst &tag)
{
  state.cur_attacks.clear();
  attack_argumentsst args;
  if (!read_attack_arguments(tag, args)) return;
  for (size_t i = state.sel_castes.size(); i-- > 0;) {
    caste_rawst *caste = state.sel_castes[i];
    if (!caste) continue;
    // Kept for each caste, so a caste without a fitting part gets its own line even when another
    // caste did receive the attack.
    bool made = false;
    if (!make_attacks(state, *caste, args, made)) return;
    if (!made)
      errorlog_write_string(caste_message_prefix(state, *caste) + "Attack " + args.name +
                            " seems to have correct format but could not find proper BPs in any caste, so not added");
  }
}

// Runs the change on each attack the last ATTACK tag made, over all its castes. With no current
// attack it does nothing and writes no line.
template <class F>
void for_current_attacks(creature_parse_statest &state, F &&apply)
{
  for (caste_attackst *attack : state.cur_attacks)
    if (attack) apply(*attack);
}

// One special attack is spread over parallel lists, with the same index in each. Every list must
// get exactly one push here, or the later entries would be read against the wrong neighbours. The
// material and interaction are stored as words, with -1 in the number fields.
void add_special_attack(creature_parse_statest &state, int32_t type, int16_t mat_state, const std::string mat[3],
                        int32_t min, int32_t max, const std::string &interaction)
{
  for_current_attacks(state, [&](caste_attackst &a) {
    a.specialattack_type.push_back(type);
    a.specialattack_mat_type.push_back(-1);
    a.specialattack_mat_index.push_back(-1);
    a.specialattack_mat_state.push_back(mat_state);
    a.specialattack_mat_1.push_back(mat[0]);
    a.specialattack_mat_2.push_back(mat[1]);
    a.specialattack_mat_3.push_back(mat[2]);
    a.specialattack_min.push_back(min);
    a.specialattack_max.push_back(max);
    a.specialattack_interaction_tokens.push_back(interaction);
    a.specialattack_interaction_ids.push_back(-1);
  });
}

// Each case reads its arguments in full before changing an attack, so a tag that lacks one leaves
// the current attacks as they were. The token text is needed for the flag words alone.
void parse_attack_detail(creature_parse_statest &state, int32_t kind, const std::string &token, tag_cursorst &tag)
{
  std::string text[3];
  int32_t n[2];
  switch (kind) {
  case BT_ATTACK_SKILL: {
    if (!tag.arg(text[0])) break;
    const int32_t skill = skill_from_token(text[0], true);
    // A word that gives a negative skill leaves the attack with the skill it had.
    if (skill >= 0) for_current_attacks(state, [&](caste_attackst &a) { a.skill = int16_t(skill); });
    break;
  }
  case BT_ATTACK_VERB:
    if (!tag.arg(text[0]) || !tag.arg(text[1])) break;
    for_current_attacks(state, [&](caste_attackst &a) {
      a.verb_second = text[0];
      a.verb_third = text[1];
    });
    break;
  case BT_ATTACK_CONTACT_PERC:
  case BT_ATTACK_PENETRATION_PERC:
    if (!tag.int_arg(n[0])) break;
    // Both percentages are held between 1 and 1000: 0 becomes 1 and 2500 becomes 1000.
    n[0] = std::clamp(n[0], 1, 1000);
    for_current_attacks(state, [&](caste_attackst &a) {
      (kind == BT_ATTACK_CONTACT_PERC ? a.contact_perc : a.penetration_perc) = n[0];
    });
    break;
  // MAIN is the one word acted on. With any other word the flags stay as they are, and a MAIN bit
  // set earlier is not removed.
  case BT_ATTACK_PRIORITY:
    if (tag.arg(text[0]) && text[0] == "MAIN")
      for_current_attacks(state, [](caste_attackst &a) { a.flags |= CASTE_ATTACK_FLAG_MAIN; });
    break;
  case BT_ATTACK_VELOCITY_MODIFIER:
    if (tag.int_arg(n[0])) for_current_attacks(state, [&](caste_attackst &a) { a.velocity_modifier = n[0]; });
    break;
  case BT_ATTACK_PREPARE_AND_RECOVER:
    if (!tag.int_arg(n[0]) || !tag.int_arg(n[1])) break;
    for_current_attacks(state, [&](caste_attackst &a) {
      // Negative times count as 0. The two numbers are bounded separately, so -5 and 3 give 0 and
      // 3.
      a.time_to_strike = std::max(n[0], 0);
      a.time_to_recover = std::max(n[1], 0);
    });
    break;
  case BT_ATTACK_FLAG: {
    // The lookup result is used without a test. This holds because each word that maps to
    // BT_ATTACK_FLAG in body_tokens also has an entry in attack_flag_tokens.
    const int16_t flag = *attack_flag_tokens.get_value(token);
    for_current_attacks(state, [&](caste_attackst &a) { a.flags |= uint16_t(flag); });
    break;
  }
  // An interaction attack has no material and no amounts, so blank words and -1 fill those lists
  // to keep them the same length as the interaction list.
  case BT_SPECIALATTACK_INTERACTION:
    if (tag.arg(text[0])) {
      const std::string none[3];
      add_special_attack(state, SPECIAL_ATTACK_INTERACTION, -1, none, -1, -1, text[0]);
    }
    break;
  // The order in the tag is material words, matter state, lowest amount, highest amount. The two
  // amounts are stored as given, without being bounded or compared.
  case BT_SPECIALATTACK_INJECT_EXTRACT: {
    std::string state_word;
    if (!read_material_words(tag, text) || !tag.arg(state_word) || !tag.int_arg(n[0]) || !tag.int_arg(n[1])) break;
    add_special_attack(state, SPECIAL_ATTACK_INJECT_EXTRACT, material_state_from_token(state_word), text, n[0], n[1],
                       "");
    break;
  }
  case BT_SPECIALATTACK_SUCK_BLOOD:
    if (tag.int_arg(n[0]) && tag.int_arg(n[1])) add_special_attack(state, SPECIAL_ATTACK_SUCK_BLOOD, -1, text, n[0], n[1], "");
    break;
  }
}

// ---- Body interactions ----

void parse_retract_into_bp(creature_parse_statest &state, tag_cursorst &tag)
{
  // Six words, all required: selector, value, the two verbs for retracting and the two for coming
  // out again. They are read before the loop, so a short tag adds no record to any caste.
  std::string text[6];
  for (std::string &t : text)
    if (!tag.arg(t)) return;
  for_selected(state, [&](caste_rawst &c) {
    // add_body_interaction takes the forward verbs only. It returns the new record so that the
    // reverse pair can be filled in here.
    caste_body_interactionst &record =
        add_body_interaction(c, CASTE_BODY_INTERACTION_RETRACT_INTO_BP, text[0], text[1], text[2], text[3]);
    record.interaction.verb_reverse[0] = text[4];
    record.interaction.verb_reverse[1] = text[5];
  });
}

// Starts a new target for the CDI tags. The record and caste lists are parallel, while
// cur_effect_targets points at the interaction inside each record. Those pointers stay good when
// the caste's list grows, since the list holds pointers to records allocated on their own.
// Clearing comes first, so a tag without a token leaves CDI with no target.
void parse_can_do_interaction(creature_parse_statest &state, tag_cursorst &tag)
{
  state.cur_interactions.clear();
  state.cur_interaction_castes.clear();
  state.cur_effect_targets.clear();
  std::string token;
  if (!tag.arg(token)) return;
  for_selected(state, [&](caste_rawst &c) {
    auto *record = new caste_body_interactionst();
    c.body_info.interactions.push_back(record);
    record->kind = CASTE_BODY_INTERACTION_CAN_DO_INTERACTION;
    record->interaction.interaction_token = token;
    state.cur_interactions.push_back(record);
    state.cur_interaction_castes.push_back(&c);
    state.cur_effect_targets.push_back(&record->interaction);
  });
}

void parse_cdi(creature_parse_statest &state, tag_cursorst &tag)
{
  std::string word;
  if (!tag.arg(word)) return;
  // This is also reached when the last CAN_DO_INTERACTION had no token or found no selected caste,
  // as both leave the target list empty.
  if (state.cur_effect_targets.empty()) {
    errorlog_write_string("CDI token precedes any CAN_DO_INTERACTION tag: CDI");
    return;
  }
  if (!parse_cdi_token(word, tag, state.cur_effect_targets)) errorlog_write_string("Unrecognized CDI Token: " + word);
}

// ---- Extra butcher objects ----

void parse_extra_butcher_object(creature_parse_statest &state, tag_cursorst &tag)
{
  // As with ATTACK, the list is emptied first so that EBO_ITEM and EBO_SHAPE after a failed tag
  // change nothing.
  state.cur_butcher_objects.clear();
  std::string kind, value;
  if (!tag.arg(kind) || !tag.arg(value)) return;
  // Shared by all the castes, unlike in parse_attack: one fitting part in one caste is enough to
  // keep the line from being written.
  bool made = false;
  for (size_t i = state.sel_castes.size(); i-- > 0;) {
    caste_rawst *caste = state.sel_castes[i];
    if (!caste) continue;
    body_part_selectorst selector;
    if (!make_body_part_selector(selector, kind, value)) return;
    const caste_body_partlist &body = caste->body_info.body_parts;
    for (size_t p = body.size(); p-- > 0;) {
      if (!selector.matches(*body[p])) continue;
      // Each fitting part gets a record of its own, which keeps the part's index and not a
      // pointer. The part is marked as well, and a second tag choosing the same part adds another
      // record beside the first.
      auto *object = new caste_extra_butcher_objectst();
      caste->body_info.extra_butcher_objects.push_back(object);
      object->body_part = int16_t(p);
      state.cur_butcher_objects.push_back(object);
      body[p]->flags.set_flag(BODY_PART_FLAG_EXTRA_BUTCHER_OBJECT);
      made = true;
    }
  }
  if (!made)
    errorlog_write_string(creature_message_prefix(state) +
                          "Gastroliths seem to have correct format but could not find proper BPs in any caste, so "
                          "not added");
}

void parse_ebo_item(creature_parse_statest &state, tag_cursorst &tag)
{
  std::string item, subtype, material[3];
  if (!tag.arg(item) || !tag.arg(subtype) || !read_material_words(tag, material)) return;
  // ANY_HARD_STONE stands in the place of a material but names none. It is turned into a flag bit,
  // and the material words are blanked so that the word itself is not stored as a material token.
  const bool any_hard_stone = material[0] == "ANY_HARD_STONE";
  if (any_hard_stone) {
    material[0] = material[1] = "NONE";
    material[2].clear();
  }
  for (caste_extra_butcher_objectst *object : state.cur_butcher_objects) {
    if (!object) continue;
    if (any_hard_stone) object->flags |= 1;
    object->item_token = item;
    object->item_subtype_token = subtype;
    object->mat_token = material[0];
    object->mat_sub_1 = material[1];
    object->mat_sub_2 = material[2];
  }
}

}  // namespace

// Shared by the tags that tie an interaction to a body part. The record belongs to the caste's
// list, and the returned reference lets the caller complete it. Kinds other than the two tested
// below add a record without setting a bit.
caste_body_interactionst &add_body_interaction(caste_rawst &caste, int32_t kind, const std::string &selector,
                                               const std::string &value, const std::string &verb_self,
                                               const std::string &verb_other)
{
  auto *record = new caste_body_interactionst();
  caste.body_info.interactions.push_back(record);
  record->kind = kind;
  record->interaction.bp_required_type.push_back(selector);
  record->interaction.bp_required_name.push_back(value);
  record->interaction.verb[0] = verb_self;
  record->interaction.verb[1] = verb_other;
  // RETRACT_INTO_BP and ROOT_AROUND each have a bit of their own.
  if (kind == CASTE_BODY_INTERACTION_RETRACT_INTO_BP) caste.body_info.interaction_flags |= 1;
  if (kind == CASTE_BODY_INTERACTION_ROOT_AROUND) caste.body_info.interaction_flags |= 2;
  return *record;
}

// Answers whether the word belongs to this group, not whether the tag was good: ATTACK_VERB with
// one verb changes nothing and still gives true. False means the word is unknown here and nothing
// was read from the tag.
bool parse_caste_body_token(creature_parse_statest &state, const std::string &token, tag_cursorst &tag)
{
  auto kind = body_tokens.get_value(token);
  if (!kind) return false;
  std::string word;
  switch (*kind) {
  case BT_BODY: parse_body(state, tag); break;
  case BT_BODYGLOSS: parse_body_gloss(state, tag); break;
  case BT_RELSIZE: parse_relsize(state, tag); break;
  case BT_ATTACK: parse_attack(state, tag); break;
  case BT_RETRACT_INTO_BP: parse_retract_into_bp(state, tag); break;
  case BT_CAN_DO_INTERACTION: parse_can_do_interaction(state, tag); break;
  case BT_CDI: parse_cdi(state, tag); break;
  case BT_EXTRA_BUTCHER_OBJECT: parse_extra_butcher_object(state, tag); break;
  case BT_EBO_ITEM: parse_ebo_item(state, tag); break;
  case BT_EBO_SHAPE:
    if (!tag.arg(word)) break;
    for (caste_extra_butcher_objectst *object : state.cur_butcher_objects)
      if (object) object->shape_token = word;
    break;
  // The attack details are left to one function. The token goes along because the kind alone
  // cannot tell the ATTACK_FLAG_ words apart.
  default: parse_attack_detail(state, *kind, token, tag); break;
  }
  return true;
}
