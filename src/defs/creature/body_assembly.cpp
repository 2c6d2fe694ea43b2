/*
 * Builds a caste's list of body parts from body definitions, rewrites part names through glosses,
 * and tests parts against selectors. Adding a body copies each template part once for every parent
 * found among the parts already in the list, so the order of bodies, and of parts within them,
 * decides what can connect. Parents are stored as positions in that list. A gloss changes only the
 * parts present when it is applied.
 */
#include "defs/creature/body_assembly.h"

#include "defs/converters/body_part_converters.h"
#include "defs/creature/body_raw.h"
#include "defs/loading/definition_lookups.h"
#include "defs/world_raws.h"
#include "world/world.h"

// Only the field that `kind` calls for is compared. A selector without a kind matches no part.
bool body_part_selectorst::matches(const caste_body_partst &part) const
{
  switch (kind) {
  case BODY_PART_SELECTOR_BY_TYPE: return part.flags.is_set(flag);
  case BODY_PART_SELECTOR_BY_TOKEN: return part.token == value;
  // "ALL" takes every part, including those without a category.
  case BODY_PART_SELECTOR_BY_CATEGORY: return value == "ALL" || part.category == value;
  default: return false;
  }
}

// Fills `out` even when it returns false, which happens only for an unknown kind. An unknown flag
// word still returns true and leaves `flag` at -1.
bool make_body_part_selector(body_part_selectorst &out, const std::string &kind, const std::string &value,
                             bool report_flag)
{
  out.kind = body_part_selector_kind_from_token(kind, true);
  out.value = value;
  out.flag = -1;
  if (out.kind == BODY_PART_SELECTOR_NONE) return false;
  if (out.kind == BODY_PART_SELECTOR_BY_TYPE) out.flag = body_part_flag_from_token(value, report_flag);
  return true;
}

namespace {

// The body definitions number five flags differently from a caste's parts.
int32_t caste_part_flag(int32_t template_flag)
{
  switch (template_flag) {
  case BODY_PART_RAW_FLAG_UNDER_PRESSURE: return BODY_PART_FLAG_UNDER_PRESSURE;
  case BODY_PART_RAW_FLAG_VERMIN_BUTCHER_ITEM: return BODY_PART_FLAG_VERMIN_BUTCHER_ITEM;
  case BODY_PART_RAW_FLAG_CONNECTOR: return BODY_PART_FLAG_CONNECTOR;
  case BODY_PART_RAW_FLAG_PREVENTS_PARENT_COLLAPSE: return BODY_PART_FLAG_PREVENTS_PARENT_COLLAPSE;
  case BODY_PART_RAW_FLAG_GELDABLE: return BODY_PART_FLAG_GELDABLE;
  default: return template_flag;
  }
}

// Gives the part flag that a parent must carry for this connection type.
int32_t contype_flag(int16_t contype)
{
  switch (contype) {
  case BODY_PART_CONTYPE_UPPERBODY: return BODY_PART_FLAG_UPPERBODY;
  case BODY_PART_CONTYPE_LOWERBODY: return BODY_PART_FLAG_LOWERBODY;
  case BODY_PART_CONTYPE_HEAD: return BODY_PART_FLAG_HEAD;
  case BODY_PART_CONTYPE_GRASP: return BODY_PART_FLAG_GRASP;
  case BODY_PART_CONTYPE_STANCE: return BODY_PART_FLAG_STANCE;
  default: return -1;
  }
}

// The parts a template part connects to: by CON, else by CON_CAT, else by
// CONTYPE; a part without any rule is a root (-1). Empty when the rule finds
// nothing.
std::vector<int16_t> template_part_parents(const caste_body_partlist &parts, const body_part_rawst &raw)
{
  // Each later rule is tried only while the earlier ones have found nothing.
  std::vector<int16_t> found;
  // A part that names its own token as CON skips this rule, so it does not attach to an earlier
  // part with the same token.
  if (!raw.con.empty() && raw.con != raw.token)
    for (size_t i = 0; i < parts.size(); ++i)
      if (parts[i]->token == raw.con) found.push_back(int16_t(i));
  if (found.empty() && !raw.con_cat.empty() && raw.con_cat != raw.category)
    for (size_t i = 0; i < parts.size(); ++i)
      if (parts[i]->category == raw.con_cat) found.push_back(int16_t(i));
  if (found.empty() && raw.contype != BODY_PART_CONTYPE_NONE) {
    const int32_t flag = contype_flag(raw.contype);
    for (size_t i = 0; i < parts.size(); ++i)
      if (parts[i]->flags.is_set(flag) && parts[i]->token != raw.token) found.push_back(int16_t(i));
  }
  // Only a part with no rule at all becomes a root. One whose rules found nothing returns an empty
  // list, and the caller then adds no part for it.
  if (found.empty() && raw.con.empty() && raw.con_cat.empty() && raw.contype == BODY_PART_CONTYPE_NONE)
    found.push_back(-1);
  return found;
}

// Makes one caste part from a template part. The caller takes ownership of the new object.
caste_body_partst *make_part(const body_part_rawst &raw, int16_t parent, const std::string *parent_name)
{
  auto *part = new caste_body_partst();
  part->token = raw.token;
  part->category = raw.category;
  part->name_singular = raw.name_singular;
  part->name_plural = raw.name_plural;
  // Tells copies on different parents apart: "finger" on a "right hand" becomes "finger, right
  // hand".
  if (parent_name) {
    for (std::string &name : part->name_singular) name += ", " + *parent_name;
    for (std::string &name : part->name_plural) name += ", " + *parent_name;
  }
  part->parent = parent;
  part->relsize = raw.relsize;
  part->number = raw.number;
  // Flags are copied one by one because some change their number on the way.
  for (int32_t flag = 0; flag < BODY_PART_RAW_FLAG_COUNT; ++flag)
    if (raw.flags.is_set(flag)) part->flags.set_flag(caste_part_flag(flag));
  return part;
}

// Every occurrence of `from`, left to right, replaced once by `to`; the text
// put in is never searched again.
void replace_all(std::string &text, const std::string &from, const std::string &to)
{
  if (from.empty()) return;
  std::string out;
  size_t start = 0;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
    out.append(text, start, at - start);
    out += to;
    // Continues behind the match in the old text, so replacing "a" by "aa" in "aba" gives "aabaa"
    // and ends.
    start = at + from.size();
  }
  // A match moves `start` past at least one character, so 0 means nothing was found and the text
  // can stay.
  if (start == 0) return;
  out.append(text, start, std::string::npos);
  text = std::move(out);
}

}  // namespace

// Returns false only when no body has this token. A body refused for size returns true with
// `over_limit` set, so callers must look at both.
bool caste_add_body_template(caste_body_partlist &parts, const std::string &token, bool &over_limit)
{
  over_limit = false;
  const body_rawst *body = find_last_definition_by_token(world.raws.body_defs.bodies, token);
  if (!body) return false;
  // Marks where this body's parts begin, so that a refusal removes them and leaves earlier bodies
  // alone.
  const size_t before = parts.size();
  for (const body_part_rawst *raw : body->parts) {
    if (!raw) continue;
    // Worked out before any copy is added, so the copies of one template part cannot become each
    // other's parents.
    const std::vector<int16_t> parents = template_part_parents(parts, *raw);
    // One copy for each parent: a finger template that finds two hands adds two parts.
    for (int16_t parent : parents) {
      if (parts.size() >= size_t(MAX_CASTE_BODY_PARTS)) {
        // The whole body is refused, so the caste keeps a tree it can index.
        over_limit = true;
        while (parts.size() > before) {
          delete parts.back();
          parts.pop_back();
        }
        return true;
      }
      const std::string *parent_name = nullptr;
      // With a single parent there is nothing to tell apart, so the name stays plain.
      if (parents.size() > 1 && parent >= 0 && !parts[size_t(parent)]->name_singular.empty())
        parent_name = &parts[size_t(parent)]->name_singular[0];
      parts.push_back(make_part(*raw, parent, parent_name));
    }
  }
  return true;
}

// Rewrites the names of all parts now in the list and returns false if the gloss is unknown.
// Parent names added by make_part are ordinary text by now and are rewritten too.
bool caste_apply_body_gloss(caste_body_partlist &parts, const std::string &token)
{
  const body_glossst *gloss = find_last_definition_by_token(world.raws.body_defs.body_glosses, token);
  if (!gloss) return false;
  for (size_t i = parts.size(); i-- > 0;) {
    caste_body_partst &part = *parts[i];
    // Plural and singular names have their own pairs of texts, and an empty search text leaves its
    // names unchanged.
    for (std::string &name : part.name_plural) replace_all(name, gloss->plural_from, gloss->plural_to);
    for (std::string &name : part.name_singular) replace_all(name, gloss->singular_from, gloss->singular_to);
  }
  return true;
}
