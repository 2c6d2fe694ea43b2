// What is worth telling about a body, and in which order: every appearance
// feature that strays far enough from its caste's normal band, weighted by its
// importance, opens a description group that gathers the features telling the
// same parts; styled tissue and lost parts not told with a feature get groups
// of their own, and features that cannot be seen are pruned.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "defs/caste_body.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_raw.h"
#include "units/appearance/appearance_info.h"

// Ranks a creature's modifiers against its caste's definitions and turns the result into an owned,
// ordered list of description groups. Candidates are scored, gathered behind leaders, then given
// the styles and losses of the parts they cover; what remains unclaimed gets groups of its own,
// and a last backward pass prunes. Flags for style slots, parts and layers are shared by the
// middle passes, so the higher-ranked group claims a style or a loss first. The shaved-part marks
// must be complete before pruning, which reads them. Groups own their scar marks and the record
// owns its groups, so clearing either frees what it holds.
void appearance_groupst::init()
{
  body_modifiers.clear();
  body_modifier_scores.clear();
  part_modifiers.clear();
  part_modifier_scores.clear();
  colour_modifiers.clear();
  colour_modifier_scores.clear();
  tissue_style_slots.clear();
  missing_parts.clear();
  missing_layers.clear();
  for (scar_markst *scar : scars) delete scar;
  scars.clear();
}

bool appearance_groupst::is_empty() const
{
  // The kind and the score lists are not consulted. Scores run parallel to their index lists, so
  // whoever erases from one must erase the same place in the other.
  return body_modifiers.empty() && part_modifiers.empty() && colour_modifiers.empty() && missing_parts.empty() &&
         scars.empty() && tissue_style_slots.empty();
}

void appearance_groupst::add_scar(int32_t body_part, uint32_t wound_flags, int16_t size, int32_t curve)
{
  if (size <= 0 || body_part == -1) return;
  // The binary search needs the marks sorted by body part, and inserting at the place it finds
  // keeps them so, with one mark per part.
  auto at = std::lower_bound(scars.begin(), scars.end(), body_part,
                             [](const scar_markst *mark, int32_t part) { return mark->body_part < part; });
  scar_markst *mark = nullptr;
  if (at != scars.end() && (*at)->body_part == body_part) {
    mark = *at;
  } else {
    mark = new scar_markst();
    mark->body_part = body_part;
    scars.insert(at, mark);
  }
  // A new mark has size 0 and only positive sizes get this far, so the first wound always fills
  // it. Sizes 30, 50 and 40 on one part leave size 50 with the flags and curve of the second
  // wound, and a count of 3. On a tie the earlier wound stays.
  if (size > mark->size) {
    mark->size = size;
    mark->wound_flags = wound_flags;
    mark->curve = curve;
  }
  ++mark->count;
}

void appearance_infost::init()
{
  // The groups are freed before the fields are reset. The creature, caste and body part pointers
  // are borrowed, so they are merely set to null.
  destroy();
  creature = nullptr;
  caste = nullptr;
  body_parts = nullptr;
  muscle = fat = 0;
  age_days = 0;
  race = caste_index = -1;
  sex = -1;
  blood_material_type = -1;
  blood_material_index = -1;
  blood_material_state = -1;
}

void appearance_infost::clear_groups()
{
  for (appearance_groupst *group : groups) delete group;
  groups.clear();
}

void appearance_infost::destroy()
{
  // The groups hold raw pointers and must be deleted, not just dropped from the list. The borrowed
  // pointers and plain numbers keep their values here; only init resets those.
  clear_groups();
  body_modifiers.clear();
  part_modifiers.clear();
  part_status.clear();
  layer_status.clear();
  tissue_styles.clear();
  tissue_style_civ_ids.clear();
  tissue_style_ids.clear();
  tissue_style_types.clear();
  tissue_style_values.clear();
  colour_choices.clear();
  shaved_parts.clear();
}

int32_t appearance_band(int32_t value, const int32_t thresholds[6])
{
  // The outermost threshold on each side is tested first, since a value beyond it also passes the
  // inner tests. A value equal to a threshold belongs to the outer band: with 50, 70, 90, 110, 130
  // and 150, a value of 90 gives -1, 100 gives 0 and 130 gives 2.
  if (value <= thresholds[0]) return -3;
  if (value <= thresholds[1]) return -2;
  if (value <= thresholds[2]) return -1;
  if (value >= thresholds[5]) return 3;
  if (value >= thresholds[4]) return 2;
  if (value >= thresholds[3]) return 1;
  return 0;
}

int32_t appearance_infost::part_modifier_value(int32_t definition) const
{
  if (!caste) return 100;
  const std::vector<int32_t> &owners = caste->bp_mod_slot_modifier;
  for (size_t i = 0; i < owners.size(); ++i)
    if (owners[i] == definition) return i < part_modifiers.size() ? part_modifiers[i] : 100;
  return 100;
}

namespace {

enum appearance_candidate_source : int32_t { APPEARANCE_SOURCE_BODY = 0, APPEARANCE_SOURCE_PART = 1, APPEARANCE_SOURCE_COLOUR = 2 };

struct appearance_candidatest {
  int32_t source = APPEARANCE_SOURCE_BODY;
  int32_t index = -1;
  int32_t score = 0;
  int32_t kind = APPEARANCE_GROUP_BUILD;
  bool grouped = false;
};

// The score of a value against its normal band (thresholds 2 and 3), or -1
// when it lies inside the band.
int32_t appearance_stray_score(int32_t value, const int32_t thresholds[6], int32_t importance, int32_t extra)
{
  // Both comparisons are strict, so a value exactly on a threshold already counts as straying.
  if (value > thresholds[2] && value < thresholds[3]) return -1;
  const int32_t distance = value <= thresholds[2] ? thresholds[2] - value : value - thresholds[3];
  // The added 1 gives a value on the threshold a score of one importance instead of 0. With a band
  // of 90 to 110, importance 100 and no extra, a value of 130 scores 100 * (0 + 20 + 1) = 2100,
  // just enough to be told.
  return importance * (extra + distance + 1);
}

void insert_appearance_candidate(std::vector<appearance_candidatest> &list, const appearance_candidatest &candidate)
{
  // The new entry goes before the first one with a strictly lower score, so among equals the one
  // added earlier stays ahead.
  auto at = std::find_if(list.begin(), list.end(),
                         [&](const appearance_candidatest &other) { return other.score < candidate.score; });
  list.insert(at, candidate);
}

// The reading of a body the group builder needs, over the record's lists.
struct appearance_body_viewst {
  // Both members are references, so the view must not outlive the record or the part list it
  // reads.
  const appearance_infost &info;
  const std::vector<caste_body_partst *> &parts;

  const caste_body_partst *part(int32_t p) const
  {
    return p >= 0 && size_t(p) < parts.size() ? parts[size_t(p)] : nullptr;
  }
  const caste_tissue_layerst *layer(int32_t p, int32_t l) const
  {
    const caste_body_partst *bp = part(p);
    return bp && l >= 0 && size_t(l) < bp->layers.size() ? bp->layers[size_t(l)] : nullptr;
  }
  bool missing(int32_t p) const
  {
    return p >= 0 && size_t(p) < info.part_status.size() && (info.part_status[size_t(p)] & APPEARANCE_PART_MISSING);
  }
  int32_t global_layer(int32_t p, int32_t l) const
  {
    const caste_tissue_layerst *layer_record = layer(p, l);
    return layer_record ? layer_record->global_index : -1;
  }
  bool layer_gone(int32_t p, int32_t l) const
  {
    const int32_t g = global_layer(p, l);
    return g >= 0 && size_t(g) < info.layer_status.size() && (info.layer_status[size_t(g)] & APPEARANCE_LAYER_GONE);
  }
  bool shaved(int32_t p) const
  {
    return p >= 0 && size_t(p) < info.shaved_parts.size() && info.shaved_parts[size_t(p)];
  }
  bool pair_visible(int32_t p, int32_t l) const
  {
    // A shaved part hides everything on it, whatever the state of its layers. This reads the
    // record's shaved marks, so it is meaningful only once they have been filled for the current
    // body.
    if (shaved(p)) return false;
    return (l != -1 && !layer_gone(p, l)) || !missing(p);
  }
};

bool style_slot_set(const appearance_infost &info, int32_t slot)
{
  // A style unit of -1 means the slot is ungroomed; a slot outside the list counts the same.
  return slot >= 0 && size_t(slot) < info.tissue_style_types.size() && info.tissue_style_types[size_t(slot)] != -1;
}

int32_t style_slot_value(const std::vector<int32_t> &list, int32_t slot)
{
  return slot >= 0 && size_t(slot) < list.size() ? list[size_t(slot)] : -1;
}

// Marks handled every style slot groomed like `slot` (same civilisation,
// style and style unit), so that a style shared by several slots is told once.
void mark_same_styles(const appearance_infost &info, int32_t slot, std::vector<uint8_t> &handled)
{
  // All three values must agree. If slots 2 and 5 both hold civilisation 7, style 1 and unit 0,
  // telling slot 2 also marks slot 5, and no second sentence follows for it.
  const int32_t civ = style_slot_value(info.tissue_style_civ_ids, slot);
  const int32_t style = style_slot_value(info.tissue_style_ids, slot);
  const int32_t type = style_slot_value(info.tissue_style_types, slot);
  for (size_t s = 0; s < handled.size(); ++s)
    if (style_slot_value(info.tissue_style_civ_ids, int32_t(s)) == civ && style_slot_value(info.tissue_style_ids, int32_t(s)) == style &&
        style_slot_value(info.tissue_style_types, int32_t(s)) == type)
      handled[s] = 1;
  handled[size_t(slot)] = 1;
}

bool has_short_length(const appearance_infost &info, const caste_rawst &caste, int32_t slot)
{
  const int32_t instance = style_slot_value(caste.styleable_length_slots, slot);
  // The limit of 5 is the one below which the style sentence says "clean-shaven", so the two must
  // change together. A slot with no length instance is not short.
  return instance >= 0 && size_t(instance) < info.part_modifiers.size() && info.part_modifiers[size_t(instance)] < 5;
}

// A lost part, or a gone layer of a part, told with a part feature group.
void claim_lost_part(const appearance_body_viewst &body, appearance_groupst &group, int32_t p, int32_t l, std::vector<uint8_t> &claimed,
                std::vector<uint8_t> &told)
{
  if (p < 0 || size_t(p) >= claimed.size()) return;
  // A missing part is recorded whole, with layer -1, and its layers are not examined in that call.
  // The claimed flag spares later features on the same part from telling the loss again.
  if (!claimed[size_t(p)] && body.missing(p)) {
    group.missing_parts.push_back(p);
    group.missing_layers.push_back(-1);
    claimed[size_t(p)] = 1;
    return;
  }
  // The told flags are indexed by body-wide layer number, so a layer reached through several
  // modifiers is recorded once.
  const int32_t g = body.global_layer(p, l);
  if (l != -1 && g >= 0 && size_t(g) < told.size() && body.layer_gone(p, l) && !told[size_t(g)]) {
    group.missing_parts.push_back(p);
    group.missing_layers.push_back(l);
    told[size_t(g)] = 1;
  }
}

}  // namespace

void appearance_infost::build_groups()
{
  if (!creature || !caste || !body_parts) return;
  // Groups from an earlier run are freed together with their scar marks, so marks added before
  // this call do not survive it.
  clear_groups();
  const caste_rawst &c = *caste;
  const appearance_body_viewst body{*this, *body_parts};
  // The stronger deviation counts, in either direction: muscle -30 and fat 12 give 30.
  const int32_t f = std::max(std::abs(muscle), std::abs(fat));

  std::vector<appearance_candidatest> candidates;
  // Colours are not compared with a band; their score is the bare importance. One below the
  // telling score can neither lead nor join a group.
  for (size_t i = 0; i < c.color_modifiers.size(); ++i)
    candidates.push_back({APPEARANCE_SOURCE_COLOUR, int32_t(i), c.color_modifiers[i]->importance, APPEARANCE_GROUP_PART_FEATURE});
  for (size_t i = 0; i < c.body_appearance_modifiers.size(); ++i) {
    const caste_appearance_modifierst &m = *c.body_appearance_modifiers[i];
    // A modifier with no stored value is read as 100.
    const int32_t value = i < body_modifiers.size() ? body_modifiers[i] : 100;
    const bool build = m.type == APPEARANCE_MODIFIER_HEIGHT || m.type == APPEARANCE_MODIFIER_BROADNESS ||
                       m.type == APPEARANCE_MODIFIER_LENGTH;
    // Muscle and fat raise the score only of build modifiers that already stray, because a value
    // inside its band returns -1 before the extra is added. At importance 100, a height one point
    // past its threshold scores 200 alone and 3200 with an extra of 30.
    const int32_t score = appearance_stray_score(value, m.desc_range, m.importance, build ? f : 0);
    if (score < 0) continue;
    insert_appearance_candidate(candidates, {APPEARANCE_SOURCE_BODY, int32_t(i), score,
                                  build ? APPEARANCE_GROUP_BUILD : APPEARANCE_GROUP_BODY_TRAITS});
  }
  if (c.bp_appearance_modifiers.size() > 0) {
    // Several instances can share a definition, and the strongest one gives its score. Starting
    // from 0 means that a definition whose instances all lie within the band still becomes a
    // candidate: too weak to lead, but able to follow into a voice or face group.
    std::vector<int32_t> scores(c.bp_appearance_modifiers.size(), 0);
    for (size_t i = 0; i < c.bp_mod_slot_modifier.size(); ++i) {
      const int32_t d = c.bp_mod_slot_modifier[i];
      if (d < 0 || size_t(d) >= scores.size()) continue;
      const caste_part_appearance_modifierst &m = *c.bp_appearance_modifiers[size_t(d)];
      const int32_t value = i < part_modifiers.size() ? part_modifiers[i] : 100;
      scores[size_t(d)] = std::max(scores[size_t(d)], appearance_stray_score(value, m.desc_range, m.importance, 0));
    }
    for (size_t d = 0; d < scores.size(); ++d) {
      const int16_t type = c.bp_appearance_modifiers[d]->type;
      int32_t kind = APPEARANCE_GROUP_PART_FEATURE;
      // This range test depends on the cheekbone and chin modifiers staying next to each other in
      // the enum.
      if (type >= APPEARANCE_MODIFIER_HIGH_CHEEKBONES && type <= APPEARANCE_MODIFIER_SQUARE_CHIN)
        kind = APPEARANCE_GROUP_FACE;
      else if (type == APPEARANCE_MODIFIER_DEEP_VOICE || type == APPEARANCE_MODIFIER_RASPY_VOICE)
        kind = APPEARANCE_GROUP_VOICE;
      insert_appearance_candidate(candidates, {APPEARANCE_SOURCE_PART, int32_t(d), scores[d], kind});
    }
  }

  // Grouping: each strong enough candidate leads a group of the like ones
  // after it.
  auto same_part_lists = [&](const auto &a, const auto &b) {
    return a.body_parts == b.body_parts && a.noun == b.noun && a.noun_number == b.noun_number;
  };
  for (size_t lead = 0; lead < candidates.size(); ++lead) {
    // The reference stays valid because the list is no longer resized from here on; only the
    // grouped flags change.
    const appearance_candidatest &leader = candidates[lead];
    if (leader.grouped || leader.score < APPEARANCE_TELL_SCORE) continue;
    auto *group = new appearance_groupst();
    group->kind = leader.kind;
    groups.push_back(group);
    // Starting at the leader itself lets it pass its own joining tests, so it enters its group
    // first and needs no separate insertion.
    for (size_t i = lead; i < candidates.size(); ++i) {
      appearance_candidatest &cand = candidates[i];
      if (cand.grouped || cand.kind != group->kind) continue;
      // Build, voice and face groups also take in weak candidates once a strong one has opened the
      // group. Other kinds demand the full score of each member.
      const bool needs_score = !(group->kind == APPEARANCE_GROUP_BUILD || group->kind == APPEARANCE_GROUP_VOICE ||
                                 group->kind == APPEARANCE_GROUP_FACE);
      if (needs_score && cand.score < APPEARANCE_TELL_SCORE) continue;
      bool joins = false;
      if (cand.source == APPEARANCE_SOURCE_BODY) {
        // At most three modifiers share a group. Five whole-body traits that all reach the telling
        // score give one group of three and, since the rest are still ungrouped, a second group of
        // two led by the fourth.
        joins = leader.source == APPEARANCE_SOURCE_BODY && group->body_modifiers.size() < 3;
      } else if (cand.source == APPEARANCE_SOURCE_PART) {
        const caste_part_appearance_modifierst &m = *c.bp_appearance_modifiers[size_t(cand.index)];
        if (leader.source == APPEARANCE_SOURCE_PART) {
          const caste_part_appearance_modifierst &l = *c.bp_appearance_modifiers[size_t(leader.index)];
          joins = group->part_modifiers.size() < 3 && same_part_lists(m, l) && m.layers == l.layers;
        } else if (leader.source == APPEARANCE_SOURCE_COLOUR) {
          const caste_color_modifierst &l = *c.color_modifiers[size_t(leader.index)];
          joins = group->part_modifiers.size() < 3 && m.body_parts == l.body_parts && m.layers == l.layers &&
                  m.noun == l.noun && m.noun_number == l.noun_number;
        }
      } else {
        const caste_color_modifierst &m = *c.color_modifiers[size_t(cand.index)];
        if (leader.source == APPEARANCE_SOURCE_PART) {
          const caste_part_appearance_modifierst &l = *c.bp_appearance_modifiers[size_t(leader.index)];
          // A colour normally has to list the same layers as the leading feature. If the leader's
          // first part has just one layer, differing layer lists are accepted.
          bool one_layer = false;
          if (!l.body_parts.empty())
            if (const caste_body_partst *first = body.part(l.body_parts[0])) one_layer = first->layers.size() == 1;
          joins = m.body_parts == l.body_parts && m.noun == l.noun && m.noun_number == l.noun_number &&
                  (m.layers == l.layers || one_layer);
        } else if (leader.source == APPEARANCE_SOURCE_COLOUR) {
          const caste_color_modifierst &l = *c.color_modifiers[size_t(leader.index)];
          joins = same_part_lists(m, l) && m.layers == l.layers;
        }
      }
      if (!joins) continue;
      cand.grouped = true;
      if (cand.source == APPEARANCE_SOURCE_BODY) {
        group->body_modifiers.push_back(cand.index);
        group->body_modifier_scores.push_back(cand.score);
      } else if (cand.source == APPEARANCE_SOURCE_PART) {
        group->part_modifiers.push_back(cand.index);
        group->part_modifier_scores.push_back(cand.score);
      } else {
        group->colour_modifiers.push_back(cand.index);
        group->colour_modifier_scores.push_back(cand.score);
      }
    }
  }

  const size_t part_count = body_parts->size();
  size_t layer_count = 0;
  for (const caste_body_partst *part : *body_parts)
    if (part)
      for (const caste_tissue_layerst *layer : part->layers)
        if (layer) layer_count = std::max(layer_count, size_t(layer->global_index + 1));
  const size_t slot_count = c.styleable_parts.size();
  std::vector<uint8_t> handled(slot_count, 0), claimed(part_count, 0), told(layer_count, 0);

  // Styles and lost parts told with each group's features.
  for (appearance_groupst *group : groups) {
    std::vector<size_t> dropped;
    for (size_t mi = 0; mi < group->part_modifiers.size(); ++mi) {
      const caste_part_appearance_modifierst &m = *c.bp_appearance_modifiers[size_t(group->part_modifiers[mi])];
      bool drop = false;
      for (size_t pi = 0; pi < m.body_parts.size(); ++pi) {
        const int32_t p = m.body_parts[pi], l = pi < m.layers.size() ? m.layers[pi] : -1;
        const caste_tissue_layerst *layer = body.layer(p, l);
        const int32_t s = layer ? layer->style_slot : -1;
        if (l != -1 && s != -1 && style_slot_set(*this, s)) {
          // The modifier is dropped even if another group already tells the style. The style
          // sentence words the length itself, and tissue this short leaves nothing else to
          // describe.
          if (m.type == APPEARANCE_MODIFIER_LENGTH || has_short_length(*this, c, s)) drop = true;
          if (!handled[size_t(s)]) {
            group->tissue_style_slots.push_back(s);
            mark_same_styles(*this, s, handled);
          }
        }
        // Voice and face groups do not claim losses; a part they cover that is gone is left for
        // the later passes.
        if (group->kind == APPEARANCE_GROUP_PART_FEATURE) claim_lost_part(body, *group, p, l, claimed, told);
      }
      if (drop) dropped.push_back(mi);
    }
    // The places were collected in ascending order, so erasing from the back keeps the remaining
    // ones valid: for 0 and 2, place 2 goes first.
    for (size_t k = dropped.size(); k-- > 0;) {
      group->part_modifiers.erase(group->part_modifiers.begin() + std::ptrdiff_t(dropped[k]));
      group->part_modifier_scores.erase(group->part_modifier_scores.begin() + std::ptrdiff_t(dropped[k]));
    }
    for (int32_t index : group->colour_modifiers) {
      const caste_color_modifierst &m = *c.color_modifiers[size_t(index)];
      for (size_t pi = 0; pi < m.body_parts.size(); ++pi) {
        const int32_t p = m.body_parts[pi], l = pi < m.layers.size() ? m.layers[pi] : -1;
        const caste_tissue_layerst *layer = body.layer(p, l);
        const int32_t s = layer ? layer->style_slot : -1;
        if (l != -1 && s != -1 && style_slot_set(*this, s) && !handled[size_t(s)]) {
          group->tissue_style_slots.push_back(s);
          mark_same_styles(*this, s, handled);
        }
        if (group->kind == APPEARANCE_GROUP_PART_FEATURE) claim_lost_part(body, *group, p, l, claimed, told);
      }
    }
  }

  // Styled tissue no feature told, and the parts kept shaved.
  shaved_parts.assign(part_count, 0);
  for (size_t s = 0; s < slot_count; ++s) {
    const int32_t slot = int32_t(s);
    if (!handled[s] && style_slot_set(*this, slot)) {
      auto *group = new appearance_groupst();
      group->kind = APPEARANCE_GROUP_PART_FEATURE;
      group->tissue_style_slots.push_back(slot);
      groups.push_back(group);
      mark_same_styles(*this, slot, handled);
      const int32_t type = tissue_style_types[s];
      if (type >= 0 && size_t(type) < c.tissue_style_units.size()) {
        const caste_tissue_style_unitst &unit = *c.tissue_style_units[size_t(type)];
        for (size_t pi = unit.body_parts.size(); pi-- > 0;)
          claim_lost_part(body, *group, unit.body_parts[pi], pi < unit.layers.size() ? unit.layers[pi] : -1, claimed, told);
      }
    }
    const int32_t part = c.styleable_parts[s];
    // This is done for every slot, told or not and even without a chosen style, since the length
    // alone decides whether the part is shaved.
    if (part != -1 && size_t(part) < part_count && has_short_length(*this, c, slot)) shaved_parts[size_t(part)] = 1;
  }

  // Lost parts and layers not told yet.
  for (size_t p = 0; p < part_count; ++p) {
    const int32_t part = int32_t(p);
    if (body.missing(part)) {
      // A part that is missing whole ends here whether or not it was claimed, so its layers are
      // not listed separately in this pass.
      if (claimed[p]) continue;
      auto *group = new appearance_groupst();
      group->kind = APPEARANCE_GROUP_PART_FEATURE;
      group->missing_parts.push_back(part);
      group->missing_layers.push_back(-1);
      groups.push_back(group);
      claimed[p] = 1;
      continue;
    }
    const caste_body_partst *bp = body.part(part);
    if (!bp) continue;
    // The group is made only when a gone layer turns up, and further ones on the same part share
    // it. With layers 0 and 2 gone, it holds the part twice, paired with 0 and 2.
    appearance_groupst *group = nullptr;
    for (size_t l = 0; l < bp->layers.size(); ++l) {
      const int32_t g = body.global_layer(part, int32_t(l));
      if (g < 0 || size_t(g) >= told.size() || told[size_t(g)] || !body.layer_gone(part, int32_t(l))) continue;
      if (!group) {
        group = new appearance_groupst();
        group->kind = APPEARANCE_GROUP_PART_FEATURE;
        groups.push_back(group);
      }
      group->missing_parts.push_back(part);
      group->missing_layers.push_back(int32_t(l));
      told[size_t(g)] = 1;
    }
  }

  // Prune what cannot be seen, and the lost parts a lost parent already tells.
  auto any_visible = [&](const auto &m) {
    // One visible pair of part and layer is enough to keep a modifier; one that lists no parts is
    // pruned.
    for (size_t pi = 0; pi < m.body_parts.size(); ++pi)
      if (body.pair_visible(m.body_parts[pi], pi < m.layers.size() ? m.layers[pi] : -1)) return true;
    return false;
  };
  // Groups, and the lists inside them, are walked backwards because entries are erased on the way.
  for (size_t gi = groups.size(); gi-- > 0;) {
    appearance_groupst &group = *groups[gi];
    for (size_t k = group.part_modifiers.size(); k-- > 0;) {
      if (any_visible(*c.bp_appearance_modifiers[size_t(group.part_modifiers[k])])) continue;
      group.part_modifiers.erase(group.part_modifiers.begin() + std::ptrdiff_t(k));
      group.part_modifier_scores.erase(group.part_modifier_scores.begin() + std::ptrdiff_t(k));
    }
    for (size_t k = group.colour_modifiers.size(); k-- > 0;) {
      if (any_visible(*c.color_modifiers[size_t(group.colour_modifiers[k])])) continue;
      group.colour_modifiers.erase(group.colour_modifiers.begin() + std::ptrdiff_t(k));
      group.colour_modifier_scores.erase(group.colour_modifier_scores.begin() + std::ptrdiff_t(k));
    }
    for (size_t k = group.tissue_style_slots.size(); k-- > 0;) {
      const int32_t type = style_slot_value(tissue_style_types, group.tissue_style_slots[k]);
      // A slot whose style unit cannot be resolved is kept here; it produces no text later,
      // because the style sentence makes the same test.
      if (type < 0 || size_t(type) >= c.tissue_style_units.size()) continue;
      const caste_tissue_style_unitst &unit = *c.tissue_style_units[size_t(type)];
      bool seen = false;
      for (size_t pi = 0; pi < unit.body_parts.size() && !seen; ++pi) {
        const int32_t p = unit.body_parts[pi], l = pi < unit.layers.size() ? unit.layers[pi] : -1;
        seen = (l != -1 && !body.layer_gone(p, l)) || !body.missing(p);
      }
      if (!seen) group.tissue_style_slots.erase(group.tissue_style_slots.begin() + std::ptrdiff_t(k));
    }
    for (size_t k = group.missing_parts.size(); k-- > 0;) {
      const caste_body_partst *bp = body.part(group.missing_parts[k]);
      // Only the direct parent is tested, against the body's status and not against this list, so
      // the order of removal does not matter. If arm, hand and finger are all missing, the finger
      // goes because of the hand and the hand because of the arm, leaving the arm alone to be
      // told.
      if (!bp || bp->parent == -1 || !body.missing(bp->parent)) continue;
      group.missing_parts.erase(group.missing_parts.begin() + std::ptrdiff_t(k));
      group.missing_layers.erase(group.missing_layers.begin() + std::ptrdiff_t(k));
    }
    for (size_t k = group.scars.size(); k-- > 0;) {
      if (!body.shaved(group.scars[k]->body_part)) continue;
      // The group owns its marks, so the mark is freed before its pointer leaves the list.
      delete group.scars[k];
      group.scars.erase(group.scars.begin() + std::ptrdiff_t(k));
    }
    // Dropping and pruning may have emptied a group that began with a feature. It is freed and
    // removed here, and the local reference to it must not be used afterwards.
    if (group.is_empty()) {
      delete groups[gi];
      groups.erase(groups.begin() + std::ptrdiff_t(gi));
    }
  }
}
