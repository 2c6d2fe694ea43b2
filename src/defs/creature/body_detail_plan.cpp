/*
 * Turns the tags of a body detail plan into entries of the plan's parallel lists. The file reader
 * hands each tag to parse_token, which picks a helper by tag name. The helpers read and check the
 * required arguments first and push afterwards, so a rejected tag leaves the lists of its group
 * equally long. Selectors and tissue names are stored as plain text here and are not looked up.
 */
#include "defs/creature/body_detail_plan.h"

#include <algorithm>

#include "core/errorlog.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/token_object_reader.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// A tag may lay at most this many tissues.
constexpr int32_t LAYER_BUDGET = 1000;
constexpr int32_t MAX_RELSIZE = 100000000;

// Reads `count` arguments; false, after "<plan>: <tag> needs <count> tokens:
// " and the arguments joined by ':' (empty where missing), unless all were
// there.
bool read_needed(const body_detail_planst &plan, const std::string &tag_token, tag_cursorst &tag, std::string *args,
                 int count)
{
  // The loop goes on past a missing argument so that the message can show a place for each one.
  // With only A given to a tag needing 3, the line ends in "A::".
  bool complete = true;
  for (int i = 0; i < count; ++i)
    if (!tag.arg(args[i])) complete = false;
  if (complete) return true;
  std::string line = plan.token + ": " + tag_token + " needs " + std::to_string(count) + " tokens: ";
  for (int i = 0; i < count; ++i) {
    if (i > 0) line += ':';
    line += args[i];
  }
  errorlog_write_string(line);
  return false;
}

// The selector kind and selector are read once and copied into an entry for each tissue the tag
// lays. The rest is a free list: T1:5:T2:3 gives two entries, T1 with thickness 5 and T2 with
// thickness 3. Position and relation words add no entry but amend the one pushed last.
void parse_layers(body_detail_planst &plan, const std::string &tag_token, tag_cursorst &tag)
{
  std::string args[2];
  if (!read_needed(plan, tag_token, tag, args, 2)) return;
  const int16_t kind = body_part_selector_kind_from_token(args[0], true);
  if (kind < 0) return;
  // BP_LAYERS and BP_LAYERS_OVER store the same value, so the plan does not tell them apart later.
  const uint8_t over = tag_token == "BP_LAYERS_UNDER" ? 0 : 1;
  std::string word, arg, target;
  // Only a laid tissue uses up budget. Position and relation words are free, and the loop still
  // ends because every pass consumes at least one word.
  for (int32_t budget = LAYER_BUDGET; budget > 0 && tag.arg(word);) {
    // Inside the list a word is tried as a position, then as a relation, and
    // is otherwise a tissue; none of these tries is reported.
    const int16_t position = body_part_position_from_token(word, false);
    if (position >= 0) {
      // back() on an empty list is undefined, so a position with no layer before it is dropped.
      if (!plan.layer_position.empty()) plan.layer_position.back() = position;
      continue;
    }
    // Everything except a position takes a second word: the thickness of a tissue, or the target's
    // selector kind for a relation. If it is missing the tag ends, and the layers already laid
    // stay.
    if (!tag.arg(arg)) return;
    const int16_t relation = body_part_relation_from_token(word, false);
    if (relation >= 0) {
      const int16_t target_kind = body_part_selector_kind_from_token(arg, false);
      if (target_kind < 0 || plan.layer_tissue.empty()) continue;
      if (!tag.arg(target)) return;
      plan.layer_relation_selector_kind.back() = target_kind;
      plan.layer_relation_selector.back() = target;
      plan.layer_relation.back() = relation;
      continue;
    }
    // All nine layer lists grow together, since one index must describe one layer across them. The
    // -1 and empty values mean none until a later word overwrites them.
    plan.layer_selector_kind.push_back(kind);
    plan.layer_selector.push_back(args[1]);
    plan.layer_tissue.push_back(word);
    plan.layer_thickness.push_back(string_to_int(arg));
    plan.layer_position.push_back(-1);
    plan.layer_relation_selector_kind.push_back(-1);
    plan.layer_relation_selector.emplace_back();
    plan.layer_relation.push_back(-1);
    plan.layer_over.push_back(over);
    --budget;
  }
}

void parse_relsize(body_detail_planst &plan, const std::string &tag_token, tag_cursorst &tag)
{
  std::string args[2], size;
  if (!read_needed(plan, tag_token, tag, args, 2)) return;
  const int16_t kind = body_part_selector_kind_from_token(args[0], true);
  if (kind < 0 || !tag.arg(size)) return;
  plan.relsize_selector_kind.push_back(kind);
  plan.relsize_selector.push_back(args[1]);
  // A size of 0 or below is stored as 1.
  plan.relsize.push_back(std::clamp(string_to_int(size), 1, MAX_RELSIZE));
}

void parse_position(body_detail_planst &plan, const std::string &tag_token, tag_cursorst &tag)
{
  std::string args[3];
  if (!read_needed(plan, tag_token, tag, args, 3)) return;
  // Both words are converted before either result is tested, so a tag with two bad words gets both
  // reported.
  const int16_t kind = body_part_selector_kind_from_token(args[0], true);
  const int16_t position = body_part_position_from_token(args[2], true);
  if (kind < 0 || position < 0) return;
  plan.position_selector_kind.push_back(kind);
  plan.position_selector.push_back(args[1]);
  plan.position.push_back(position);
}

// The six arguments are the first parts' selector kind and selector, the relation, the second
// parts' selector kind and selector, and the extent. Nothing is pushed unless all three converted
// words are recognised, which keeps the six lists aligned.
void parse_relation(body_detail_planst &plan, const std::string &tag_token, tag_cursorst &tag)
{
  std::string args[6];
  if (!read_needed(plan, tag_token, tag, args, 6)) return;
  const int16_t kind = body_part_selector_kind_from_token(args[0], true);
  const int16_t relation = body_part_relation_from_token(args[2], true);
  const int16_t target_kind = body_part_selector_kind_from_token(args[3], true);
  if (kind < 0 || relation < 0 || target_kind < 0) return;
  plan.relation_selector_kind.push_back(kind);
  plan.relation_selector.push_back(args[1]);
  plan.relation.push_back(relation);
  plan.relation_target_selector_kind.push_back(target_kind);
  plan.relation_target_selector.push_back(args[4]);
  // Kept in 16 bits, as the plan stores it.
  plan.relation_extent.push_back(int16_t(string_to_int(args[5])));
}

}  // namespace

// True means the tag name is known, even when its arguments were faulty and nothing was added.
// Faulty arguments are reported by the helpers, not through the result.
bool body_detail_planst::parse_token(const std::string &tag_token, tag_cursorst &tag)
{
  std::string args[2];
  if (tag_token == "ADD_MATERIAL" || tag_token == "ADD_TISSUE") {
    if (!read_needed(*this, tag_token, tag, args, 2)) return true;
    // Both tags have the same shape, so this one choice selects the name list and the template
    // list together.
    const bool material = tag_token == "ADD_MATERIAL";
    (material ? add_material_name : add_tissue_name).push_back(args[0]);
    (material ? add_material_template : add_tissue_template).push_back(args[1]);
  } else if (tag_token == "BP_LAYERS" || tag_token == "BP_LAYERS_OVER" || tag_token == "BP_LAYERS_UNDER") {
    parse_layers(*this, tag_token, tag);
  } else if (tag_token == "BP_RELSIZE") {
    parse_relsize(*this, tag_token, tag);
  } else if (tag_token == "BP_POSITION") {
    parse_position(*this, tag_token, tag);
  } else if (tag_token == "BP_RELATION") {
    parse_relation(*this, tag_token, tag);
  } else {
    return false;
  }
  return true;
}

void read_body_detail_plans(const std::vector<std::string> &lines)
{
  read_token_objects(
      lines, "BODY_DETAIL_PLAN", OBJECT_TYPE_BODY_DETAIL_PLAN, world.raws.body_detail_plans.definitions,
      "Unrecognized Body Detail Plan Token: ",
      [](body_detail_planst &plan, const std::string &token, tag_cursorst &tag) {
        return plan.parse_token(token, tag);
      },
      [] {});
}
