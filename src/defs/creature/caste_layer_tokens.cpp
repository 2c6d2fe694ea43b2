// The caste tokens that lay tissues on body parts: TISSUE_LAYER and its UNDER
// and OVER forms, the selection of existing layers and the TL_ modifiers that
// change them, and BODY_DETAIL_PLAN, which applies a whole plan (materials
// and tissues for the creature; layers, sizes, positions and relations for
// the caste's parts). These are the last caste tokens compared.

#include <algorithm>

#include "core/errorlog.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/body_detail_plan.h"
#include "defs/creature/body_assembly.h"
#include "defs/creature/caste_token_groups.h"
#include "defs/creature/tissue.h"
#include "defs/creature/tissue_template.h"
#include "defs/loading/definition_lookups.h"
#include "defs/loading/tag_text.h"
#include "defs/material.h"
#include "defs/material/material_template.h"
#include "defs/token_table.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// The last four number tokens, thickness, healing rate, vascular and pain receptors, have no case
// of their own in the switch below and share its default branch.
enum layer_token : int32_t {
  LT_TISSUE_LAYER,
  LT_TISSUE_LAYER_UNDER,
  LT_SELECT_TISSUE_LAYER,
  LT_PLUS_TISSUE_LAYER,
  LT_BODY_DETAIL_PLAN,
  LT_SET_LAYER_TISSUE,
  LT_TL_RELATIVE_THICKNESS,
  LT_TL_CONNECTS,
  LT_TL_MAJOR_ARTERIES,
  LT_TL_HEALING_RATE,
  LT_TL_VASCULAR,
  LT_TL_PAIN_RECEPTORS,
};

// TISSUE_LAYER_OVER is the same as plain TISSUE_LAYER, because a new layer goes on the outside
// unless UNDER is asked for.
const token_table32 layer_tokens = {
    {"TISSUE_LAYER", LT_TISSUE_LAYER},
    {"TISSUE_LAYER_UNDER", LT_TISSUE_LAYER_UNDER},
    {"TISSUE_LAYER_OVER", LT_TISSUE_LAYER},
    {"SELECT_TISSUE_LAYER", LT_SELECT_TISSUE_LAYER},
    {"PLUS_TISSUE_LAYER", LT_PLUS_TISSUE_LAYER},
    {"BODY_DETAIL_PLAN", LT_BODY_DETAIL_PLAN},
    {"SET_LAYER_TISSUE", LT_SET_LAYER_TISSUE},
    {"TL_RELATIVE_THICKNESS", LT_TL_RELATIVE_THICKNESS},
    {"TL_CONNECTS", LT_TL_CONNECTS},
    {"TL_MAJOR_ARTERIES", LT_TL_MAJOR_ARTERIES},
    {"TL_HEALING_RATE", LT_TL_HEALING_RATE},
    {"TL_VASCULAR", LT_TL_VASCULAR},
    {"TL_PAIN_RECEPTORS", LT_TL_PAIN_RECEPTORS},
};

// A selector of a body detail plan entry, whose kind is already a number.
body_part_selectorst plan_selector(int16_t kind, const std::string &value, bool report_flag)
{
  // The flag is converted for BY_TYPE selectors alone. For other kinds it keeps its default, and
  // value carries what is to be matched.
  body_part_selectorst selector;
  selector.kind = kind;
  selector.value = value;
  if (kind == BODY_PART_SELECTOR_BY_TYPE) selector.flag = body_part_flag_from_token(value, report_flag);
  return selector;
}

// Lays a new layer on `part`: outside the others unless `under`. A part holds
// at most MAX_PART_LAYERS, as layers are numbered with 16 bits; past that the
// layer is refused with a line and null is answered.
caste_tissue_layerst *add_layer(creature_parse_statest &state, caste_body_partst &part, bool under)
{
  // Tested before the layer is allocated, so a refusal leaves nothing behind. Callers must check
  // for null before they fill the layer in.
  if (part.layers.size() >= size_t(MAX_PART_LAYERS)) {
    errorlog_write_string(creature_message_prefix(state) + "Tissue layer not added, body part " + part.token +
                          " has " + std::to_string(MAX_PART_LAYERS) + " layers already");
    return nullptr;
  }
  auto *layer = new caste_tissue_layerst();
  // Layers run from the outermost at index 0 to the innermost at the end. On a part with layers A,
  // B, a new layer C gives C, A, B when laid over and A, B, C when laid under. On an empty part
  // both come to the same.
  if (under || part.layers.empty()) part.layers.push_back(layer);
  else part.layers.insert(0, layer);
  // The new layer becomes current at once, which is how the TL_ modifiers that follow reach it.
  state.cur_tissue_layers.push_back(layer);
  return layer;
}

// Lays one tissue on the matching parts of the selected castes. The current tissue and layers are
// dropped before reading, so modifiers after a malformed tag do not reach the layers of an earlier
// one.
void parse_tissue_layer(creature_parse_statest &state, bool under, tag_cursorst &tag)
{
  state.cur_tissue = nullptr;
  state.cur_tissue_layers.clear();
  std::string kind_word, value, tissue, extra;
  if (!tag.arg(kind_word) || !tag.arg(value) || !tag.arg(tissue)) return;
  body_part_selectorst selector;
  if (!make_body_part_selector(selector, kind_word, value)) return;
  int16_t position = -1, relation = -1, target_kind = -1;
  std::string target_kind_word, target_value;
  // The optional fourth word has three readings. Absent, NONE or NORMAL means neither position nor
  // relation; a position word sets the position; anything else is taken as a relation and needs a
  // target selector kind and value after it. Position is tried first without a report, since a
  // relation word is also valid here.
  if (tag.arg(extra) && extra != "NONE" && extra != "NORMAL") {
    position = body_part_position_from_token(extra, false);
    if (position < 0) {
      if (!tag.arg(target_kind_word) || !tag.arg(target_value)) {
        errorlog_write_string("Unknown Body Part Position Token: " + extra);
        return;
      }
      target_kind = body_part_selector_kind_from_token(target_kind_word, true);
      relation = body_part_relation_from_token(extra, true);
      // Both words must convert before a caste is touched, because the loop below uses a relation
      // below 0 to mean that none was given.
      if (target_kind < 0 || relation < 0) {
        errorlog_write_string("Unknown Body Group/Relation Token(s): " + target_kind_word + ", " + extra);
        return;
      }
    }
  }
  bool added = false;
  for_selected(state, [&](caste_rawst &c) {
    caste_body_partlist &parts = c.body_info.body_parts;
    for (size_t p = parts.size(); p-- > 0;) {
      if (!selector.matches(*parts[p])) continue;
      // Without a relation each matching part gets a single layer.
      if (relation < 0) {
        if (caste_tissue_layerst *layer = add_layer(state, *parts[p], under)) {
          layer->tissue_id = tissue;
          layer->position = position;
          added = true;
        }
        continue;
      }
      // A BY_TYPE target is converted for each part the main selector chose.
      const body_part_selectorst target = plan_selector(target_kind, target_value, true);
      for (size_t r = parts.size(); r-- > 0;) {
        // With a relation the layer still goes on part p, but once for each of its direct children
        // that the target selects. If part 2 has fitting children 5 and 6, it gets two layers,
        // with related_part 6 and then 5.
        if (parts[r]->parent != int16_t(p) || !target.matches(*parts[r])) continue;
        if (caste_tissue_layerst *layer = add_layer(state, *parts[p], under)) {
          layer->tissue_id = tissue;
          layer->relation = relation;
          layer->related_part = int16_t(r);
          added = true;
        }
      }
    }
  });
  if (!added)
    errorlog_write_string(creature_message_prefix(state) + "Tissue layer not added because no BP found: " + kind_word +
                          ":" + value + ":" + tissue);
}

// SELECT starts a new set of current layers and PLUS adds to the one there is. When an argument is
// missing, SELECT therefore leaves nothing current while PLUS keeps the earlier layers.
void select_tissue_layers(creature_parse_statest &state, bool plus, tag_cursorst &tag)
{
  state.cur_tissue = nullptr;
  if (!plus) state.cur_tissue_layers.clear();
  std::string tissue, kind_word, value;
  if (!tag.arg(tissue) || !tag.arg(kind_word) || !tag.arg(value)) return;
  body_part_selectorst selector;
  if (!make_body_part_selector(selector, kind_word, value)) return;
  std::vector<caste_tissue_layerst *> &current = state.cur_tissue_layers;
  for_selected(state, [&](caste_rawst &c) {
    const caste_body_partlist &parts = c.body_info.body_parts;
    for (size_t p = parts.size(); p-- > 0;) {
      if (!selector.matches(*parts[p])) continue;
      for (size_t l = parts[p]->layers.size(); l-- > 0;) {
        caste_tissue_layerst *layer = parts[p]->layers[l];
        // The tissue word ALL takes every layer of a matching part. Any other word must equal the
        // layer's tissue id exactly.
        if (tissue != "ALL" && layer->tissue_id != tissue) continue;
        // Selections added with PLUS may overlap the earlier ones, so a layer already in the list
        // is skipped. A plain selection starts empty and meets each layer of a caste once, so it
        // needs no search.
        if (plus && std::find(current.begin(), current.end(), layer) != current.end()) continue;
        current.push_back(layer);
      }
    }
  });
}

// ---- Body detail plans ----

void add_plan_materials_and_tissues(creature_parse_statest &state, const body_detail_planst &plan)
{
  // Materials and tissues belong to the creature and not to a caste, so this runs once for a plan,
  // before the caste loop. An entry whose template is not found is skipped without a line, and the
  // rest are still added.
  creature_rawst &creature = *state.creature;
  for (size_t i = 0; i < plan.add_material_name.size(); ++i) {
    const material_templatest *source = world.raws.material_templates.find(plan.add_material_template[i]);
    if (!source) continue;
    auto *material = new materialst();
    material->token = plan.add_material_name[i];
    material->apply_template(*source);
    // The prefix is the creature's first name as it stands when the plan is read. A creature not
    // yet named leaves the prefix as the template step left it.
    if (state.named) material->prefix = creature.name[0];
    creature.material.push_back(material);
  }
  for (size_t i = 0; i < plan.add_tissue_name.size(); ++i) {
    const tissue_templatest *source =
        find_last_definition_by_token(world.raws.tissue_templates.definitions, plan.add_tissue_template[i]);
    if (!source) continue;
    auto *tissue = new tissuest();
    tissue->token = plan.add_tissue_name[i];
    tissue->copy_from_template(*source);
    creature.tissue.push_back(tissue);
  }
}

// The layers a plan lays on one part.
void add_plan_layers(creature_parse_statest &state, const body_detail_planst &plan, const std::string args[5],
                     caste_body_partlist &parts, size_t p)
{
  caste_body_partst &part = *parts[p];
  for (size_t e = 0; e < plan.layer_tissue.size(); ++e) {
    if (!plan_selector(plan.layer_selector_kind[e], plan.layer_selector[e], false).matches(part)) continue;
    std::string tissue = plan.layer_tissue[e];
    // ARG1 to ARG5 stand for the words after the plan's token, so ARG3 gives args[2]. The length
    // and digit tests keep other words as they are: ARG6 and ARG10 are taken as plain tissue
    // names.
    if (tissue.size() == 4 && tissue.compare(0, 3, "ARG") == 0 && tissue[3] >= '1' && tissue[3] <= '5')
      tissue = args[tissue[3] - '1'];
    // Tested after the replacement, so a creature can leave out one of the plan's layers by
    // passing NONE as its argument.
    if (tissue == "NONE") continue;
    // Zero in layer_over means under. Entries are laid in plan order, so of two entries laid over,
    // the later one ends up outside.
    const bool under = plan.layer_over[e] == 0;
    if (plan.layer_relation[e] < 0) {
      if (caste_tissue_layerst *layer = add_layer(state, part, under)) {
        layer->tissue_id = tissue;
        layer->relative_thickness = plan.layer_thickness[e];
      }
      continue;
    }
    const body_part_selectorst target =
        plan_selector(plan.layer_relation_selector_kind[e], plan.layer_relation_selector[e], true);
    // As for TISSUE_LAYER with a relation, each fitting direct child gives part p a layer of its
    // own that names the child.
    for (size_t r = parts.size(); r-- > 0;) {
      if (parts[r]->parent != int16_t(p) || !target.matches(*parts[r])) continue;
      if (caste_tissue_layerst *layer = add_layer(state, part, under)) {
        layer->tissue_id = tissue;
        layer->relative_thickness = plan.layer_thickness[e];
        layer->position = plan.layer_position[e];
        layer->relation = plan.layer_relation[e];
        layer->related_part = int16_t(r);
      }
    }
  }
}

// The three lists are parallel, one index for each relation, and must grow together.
void add_relation(caste_body_partst &part, int16_t other, int16_t type, int16_t extent)
{
  part.relation_part.push_back(other);
  part.relation_type.push_back(type);
  part.relation_extent.push_back(extent);
}

// The relation entries of a plan between one part and its siblings, each
// pair related once whichever of the two is visited first.
void add_plan_relations(const body_detail_planst &plan, caste_body_partlist &parts, size_t p)
{
  caste_body_partst &part = *parts[p];
  for (size_t e = 0; e < plan.relation.size(); ++e) {
    // A relation is written on both parts, as itself on one and as its opposite on the other. One
    // without an opposite cannot be written that way and is skipped.
    const int16_t rel = plan.relation[e], rev = opposite_body_part_relation(rel);
    if (rev < 0) continue;
    const body_part_selectorst first = plan_selector(plan.relation_selector_kind[e], plan.relation_selector[e], false);
    const body_part_selectorst second =
        plan_selector(plan.relation_target_selector_kind[e], plan.relation_target_selector[e], false);
    const bool m1p = first.matches(part), m2p = second.matches(part);
    for (size_t k = parts.size(); k-- > 0;) {
      caste_body_partst &other = *parts[k];
      // Only parts with the same parent are related, and a part is never related to itself.
      if (k == p || other.parent != part.parent) continue;
      const bool m1k = first.matches(other), m2k = second.matches(other);
      // The pair counts whichever part fits the first selector, because the parts are visited by
      // index and not by their role in the entry.
      if (!(m1p && m2k) && !(m1k && m2p)) continue;
      bool present = false;
      // Looks for the record that the visit to the other part already left. Say part 4 fits the
      // first selector and part 7 the second. Part 7 is visited first and writes the opposite on
      // itself and the relation on 4. When 4 is visited, it finds the relation to 7 and the pair
      // is skipped.
      for (size_t i = part.relation_part.size(); i-- > 0 && !present;)
        present = part.relation_part[i] == int16_t(k) && ((part.relation_type[i] == rev && m1k && m2p) ||
                                                           (part.relation_type[i] == rel && m1p && m2k));
      if (present) continue;
      // When both parts fit both selectors, the visited part is treated as the first one and takes
      // the relation itself.
      const bool forward = m1p && m2k;
      add_relation(part, int16_t(k), forward ? rel : rev, plan.relation_extent[e]);
      add_relation(other, int16_t(p), forward ? rev : rel, plan.relation_extent[e]);
    }
  }
}

void parse_body_detail_plan(creature_parse_statest &state, tag_cursorst &tag)
{
  std::string token, args[5];
  if (!tag.arg(token)) return;
  // The arguments are optional. Reading stops at the first one absent, and the plan is applied all
  // the same.
  for (std::string &arg : args)
    if (!tag.arg(arg)) break;
  const body_detail_planst *plan = find_last_definition_by_token(world.raws.body_detail_plans.definitions, token);
  if (!plan) {
    errorlog_write_string(creature_message_prefix(state) + "Body detail plan not found:" + token);
    return;
  }
  // Nothing here clears the current layers, so those the plan lays join the ones already current
  // and later TL_ modifiers reach both.
  add_plan_materials_and_tissues(state, *plan);
  for_selected(state, [&](caste_rawst &c) {
    caste_body_partlist &parts = c.body_info.body_parts;
    for (size_t p = parts.size(); p-- > 0;) {
      add_plan_layers(state, *plan, args, parts, p);
      // All entries are tried on the part, so when several fit, the last one in the plan decides
      // the size. Positions below work alike, which lets a plan put a general entry first and an
      // exception after it.
      for (size_t e = 0; e < plan->relsize.size(); ++e)
        if (plan_selector(plan->relsize_selector_kind[e], plan->relsize_selector[e], false).matches(*parts[p]))
          parts[p]->relsize = plan->relsize[e];
      for (size_t e = 0; e < plan->position.size(); ++e)
        if (plan_selector(plan->position_selector_kind[e], plan->position_selector[e], false).matches(*parts[p]))
          parts[p]->position = plan->position[e];
      add_plan_relations(*plan, parts, p);
    }
  });
}

// The TL_ modifiers and SET_LAYER_TISSUE change the current layers only.
template <class F>
void for_current_layers(creature_parse_statest &state, F &&apply)
{
  // With no current layers this does nothing and writes no line.
  for (caste_tissue_layerst *layer : state.cur_tissue_layers)
    if (layer) apply(*layer);
}

}  // namespace

// True means that the word was one of this group, even if its arguments were missing and nothing
// changed. False leaves the tag unread.
bool parse_caste_layer_token(creature_parse_statest &state, const std::string &token, tag_cursorst &tag)
{
  auto kind = layer_tokens.get_value(token);
  if (!kind) return false;
  std::string word;
  int32_t n;
  switch (*kind) {
  case LT_TISSUE_LAYER:
  case LT_TISSUE_LAYER_UNDER: parse_tissue_layer(state, *kind == LT_TISSUE_LAYER_UNDER, tag); break;
  case LT_SELECT_TISSUE_LAYER:
  case LT_PLUS_TISSUE_LAYER: select_tissue_layers(state, *kind == LT_PLUS_TISSUE_LAYER, tag); break;
  case LT_BODY_DETAIL_PLAN: parse_body_detail_plan(state, tag); break;
  case LT_SET_LAYER_TISSUE:
    if (tag.arg(word)) for_current_layers(state, [&](caste_tissue_layerst &l) { l.tissue_id = word; });
    break;
  case LT_TL_CONNECTS:
    for_current_layers(state, [](caste_tissue_layerst &l) { l.flags.set_flag(CASTE_TISSUE_LAYER_FLAG_CONNECTS); });
    break;
  case LT_TL_MAJOR_ARTERIES:
    for_current_layers(state,
                       [](caste_tissue_layerst &l) { l.flags.set_flag(CASTE_TISSUE_LAYER_FLAG_MAJOR_ARTERIES); });
    break;
  // The remaining tokens each store one number as given, with no bounds, and differ only in the
  // field. The member pointer picks that field, and pain receptors is what is left when the other
  // three do not match, so a new number token needs its own test here.
  default: {
    if (!tag.int_arg(n)) break;
    int32_t caste_tissue_layerst::*field = *kind == LT_TL_RELATIVE_THICKNESS ? &caste_tissue_layerst::relative_thickness
                                           : *kind == LT_TL_HEALING_RATE     ? &caste_tissue_layerst::healing_rate
                                           : *kind == LT_TL_VASCULAR         ? &caste_tissue_layerst::vascular
                                                                             : &caste_tissue_layerst::pain_receptors;
    for_current_layers(state, [&](caste_tissue_layerst &l) { l.*field = n; });
    break;
  }
  }
  return true;
}
