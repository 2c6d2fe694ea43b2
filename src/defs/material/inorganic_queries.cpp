/*
 * Answers questions over the loaded inorganics: which ones meet a set of flags, which are cheap,
 * and what one of them can be used for. The random picks share one path: they gather the list
 * positions of the qualifying entries, then let choose draw one or answer -1. The cheap list holds
 * positions too, so it is valid only while the inorganics keep their places, and the cheap pick
 * rebuilds it when it finds it empty. Null entries are skipped by the scans here.
 */
#include "defs/material/inorganic_queries.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/inorganic_raw.h"
#include "defs/loading/definition_lookups.h"
#include "defs/plant_raw.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/world_raws.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// A required flag: -1 sets no condition, any other negative one fails.
bool meets_required(const flagarrayst &flags, int32_t flag) { return flag == -1 || (flag >= 0 && flags.is_set(flag)); }
// A forbidden flag: a negative one sets no condition.
bool meets_forbidden(const flagarrayst &flags, int32_t flag) { return flag < 0 || !flags.is_set(flag); }

// a and c are tested against the inorganic's own flags, b and d against those of its material; the
// two flag sets are numbered separately.
bool qualifies(const inorganic_rawst &raw, int32_t a, int32_t b, int32_t c, int32_t d)
{
  return meets_required(raw.flags, a) && meets_required(raw.material.flags, b) && meets_forbidden(raw.flags, c) &&
         meets_forbidden(raw.material.flags, d);
}

int32_t choose(const std::vector<int32_t> &candidates)
{
  // Keeps random_below from being asked for a number below 0, and gives the callers their "none"
  // answer.
  if (candidates.empty()) return -1;
  return candidates[random_below(uint32_t(candidates.size()))];
}

// Takes the -1 of choose as well as a stale position and answers null for both. The entry found
// may itself be null, so one test by the caller covers every case.
const inorganic_rawst *at(const inorganic_listst &list, int32_t index)
{
  return index >= 0 && size_t(index) < list.inorganics.size() ? list.inorganics[size_t(index)] : nullptr;
}

// The name of an inorganic's material: its prefix and its solid name.
std::string inorganic_material_name(int32_t index)
{
  const materialst *material = decode_material(world, 0, index);
  if (!material) return "unknown material";
  std::string name = material->prefix.empty() ? "" : material->prefix + " ";
  return name + material->state_name[0];
}

void describe_metals(const inorganic_metal_listst &metals, const char *before, const char *after,
                     std::vector<std::string> &texts, std::vector<int32_t> &values)
{
  // Walks the pairs from last to first and stops at the shorter list, so an index without a chance
  // is not shown. A chance of 40 appends " (40%)"; 100 or more appends nothing.
  for (size_t i = std::min(metals.index.size(), metals.chance.size()); i-- > 0;) {
    std::string text = before + inorganic_material_name(metals.index[i]) + after;
    if (metals.chance[i] < 100) text += " (" + std::to_string(metals.chance[i]) + "%)";
    texts.push_back(std::move(text));
    // Each text needs one value beside it; -1 says that the line names no reaction.
    values.push_back(-1);
  }
}

}  // namespace

void inorganic_listst::rebuild_cheap_list()
{
  cheap_inorganics.clear();
  int32_t lowest = std::numeric_limits<int32_t>::max();
  // Only positive values compete for the lowest; a single worthless inorganic would otherwise pull
  // the limit down to 0.
  for (const inorganic_rawst *raw : inorganics)
    if (raw && raw->material.base_value > 0) lowest = std::min(lowest, raw->material.base_value);
  if (lowest == std::numeric_limits<int32_t>::max()) lowest = 1;
  // Cheap means at most three times the lowest positive value: with values 0, 2, 6 and 7 the limit
  // is 6, and the first three enter, the 0 included. The product is taken in 64 bits because three
  // times a large int32_t would overflow.
  for (size_t i = 0; i < inorganics.size(); ++i)
    if (inorganics[i] && int64_t(inorganics[i]->material.base_value) <= 3 * int64_t(lowest))
      cheap_inorganics.push_back(int32_t(i));
}

int32_t inorganic_listst::pick_random_filtered(const inorganic_filterst &filter) const
{
  // At most ten flags of each kind are read, whatever count the filter carries; a negative count
  // reads none.
  auto count = [&](int k) { return std::clamp(filter.counts[k], 0, 10); };
  std::vector<int32_t> candidates;
  for (size_t i = 0; i < inorganics.size(); ++i) {
    const inorganic_rawst *raw = inorganics[i];
    if (!raw) continue;
    // Once one condition fails, ok stops the remaining loops, so an empty filter accepts every
    // inorganic that is not null.
    bool ok = true;
    for (int32_t k = 0; ok && k < count(0); ++k) ok = raw->flags.is_set(filter.required_inorganic_flags[k]);
    for (int32_t k = 0; ok && k < count(1); ++k) ok = raw->material.flags.is_set(filter.required_material_flags[k]);
    for (int32_t k = 0; ok && k < count(2); ++k) ok = !raw->flags.is_set(filter.forbidden_inorganic_flags[k]);
    for (int32_t k = 0; ok && k < count(3); ++k)
      ok = !raw->material.flags.is_set(filter.forbidden_material_flags[k]);
    if (ok) candidates.push_back(int32_t(i));
  }
  return choose(candidates);
}

void inorganic_listst::describe_uses(int32_t index, std::vector<std::string> &texts,
                                     std::vector<int32_t> &values) const
{
  const inorganic_rawst *raw = at(*this, index);
  if (!raw) return;
  if (raw->material.max_edge > 9999) {
    texts.push_back("Sharp blades");
    values.push_back(-1);
  }
  describe_metals(raw->thread_inorganic, "Extract ", " strands", texts, values);
  describe_metals(raw->smelt_inorganic, "Ore of ", "", texts, values);
  // Reactions read from files first, then generated ones.
  const auto &reactions = world.raws.reactions.reactions;
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = raw->involved_reaction.size(); i-- > 0;) {
      const int32_t r = raw->involved_reaction[i];
      if (r < 0 || size_t(r) >= reactions.size() || !reactions[size_t(r)]) continue;
      const reactionst &reaction = *reactions[size_t(r)];
      // The first pass keeps reactions without the generated flag, the second those with it;
      // within each pass the latest entry comes first.
      if (reaction.flags.is_set(REACTION_GENERATED) != (pass == 1)) continue;
      std::string name = reaction.name;
      capitalize_string_first_word(name);
      texts.push_back(std::move(name));
      // The reaction's index lets the caller get from the text back to the reaction.
      values.push_back(r);
    }
  }
}

int32_t pick_random_inorganic(const inorganic_listst &list, int32_t a, int32_t b, int32_t c, int32_t d)
{
  std::vector<int32_t> candidates;
  for (size_t i = 0; i < list.inorganics.size(); ++i)
    if (list.inorganics[i] && qualifies(*list.inorganics[i], a, b, c, d)) candidates.push_back(int32_t(i));
  return choose(candidates);
}

int32_t pick_cheap_random_inorganic(inorganic_listst &list, int32_t a, int32_t b, int32_t c, int32_t d)
{
  if (list.cheap_inorganics.empty()) list.rebuild_cheap_list();
  std::vector<int32_t> candidates;
  for (int32_t index : list.cheap_inorganics) {
    const inorganic_rawst *raw = at(list, index);
    if (raw && qualifies(*raw, a, b, c, d)) candidates.push_back(index);
  }
  const inorganic_rawst *chosen = at(list, choose(candidates));
  // The index is looked up again by token, so it can differ from the one drawn when two inorganics
  // share an identifier. If nothing qualified, chosen is null and the answer is -1.
  return chosen ? find_definition_index(list.inorganics, chosen->token) : -1;
}

bool plant_tolerates_temperature(int32_t plant_index, uint16_t temperature)
{
  const auto &plants = world.raws.plants.plants;
  // A plant index that leads to no plant sets no limit, so the answer is true.
  if (plant_index < 0 || size_t(plant_index) >= plants.size() || !plants[size_t(plant_index)]) return true;
  return plants[size_t(plant_index)]->tolerates_temperature(temperature);
}
