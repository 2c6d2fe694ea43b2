/*
 * Answers where inorganics occur in the ground and picks the stone of a layer. A layer kind from 0
 * to 8 selects a flag through is_layer_stone, and the other queries build on that numbering.
 * inclusion_frequency and occurs_in_geology only read the definitions, whereas pick_layer_stone
 * also raises a use count on the stone it returns, so later picks depend on earlier ones.
 */
#include "defs/plant/geology_queries.h"

#include <vector>

#include "core/random.h"
#include "defs/geology_vocab.h"
#include "defs/inorganic_raw.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// The inorganic flag that makes a stone of each layer kind.
constexpr int32_t LAYER_STONE_FLAGS[] = {
    INORGANIC_SOIL_NORMAL,       INORGANIC_SEDIMENTARY, INORGANIC_METAMORPHIC,
    INORGANIC_IGNEOUS_EXTRUSIVE, INORGANIC_IGNEOUS_INTRUSIVE, INORGANIC_SOIL_OCEAN,
    INORGANIC_SOIL_SAND,         INORGANIC_SEDIMENTARY_OCEAN_SHALLOW, INORGANIC_SEDIMENTARY_OCEAN_DEEP,
};
// Must equal the length of LAYER_STONE_FLAGS, as it bounds the index into it.
constexpr int32_t LAYER_KIND_COUNT = 9;

// Whether an environment location lies in a layer of the kind.
bool location_matches(int32_t layer_kind, int32_t location)
{
  // Cases follow the order of LAYER_STONE_FLAGS. The three sedimentary kinds share one test, which
  // also accepts alluvial locations.
  switch (layer_kind) {
  case 0: return location == LAYER_TYPE_SOIL;
  case 1:
  case 7:
  case 8: return location == LAYER_TYPE_SEDIMENTARY || location == LAYER_TYPE_ALLUVIAL;
  case 2: return location == LAYER_TYPE_METAMORPHIC;
  case 3: return location == LAYER_TYPE_IGNEOUS_EXTRUSIVE;
  case 4: return location == LAYER_TYPE_IGNEOUS_INTRUSIVE;
  case 5: return location == LAYER_TYPE_SOIL_OCEAN;
  case 6: return location == LAYER_TYPE_SOIL_SAND;
  default: return false;
  }
}

const inorganic_rawst *inorganic_at(int32_t index)
{
  const auto &list = world.raws.inorganics.inorganics;
  return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : nullptr;
}

// An inorganic that only names other inorganics as hosts occurs where one of
// them does; `visited` keeps a cycle of such hosts from running for ever.
bool occurs(const inorganic_rawst &raw, std::vector<const inorganic_rawst *> &visited)
{
  if (!raw.environment.location.empty()) return true;
  for (int32_t kind = 0; kind < LAYER_KIND_COUNT; ++kind)
    if (raw.is_layer_stone(kind)) return true;
  // If A names only B as host and B only A, the second visit to A ends here and both report false.
  for (const inorganic_rawst *seen : visited)
    if (seen == &raw) return false;
  visited.push_back(&raw);
  for (int16_t host : raw.environment_spec.location) {
    const inorganic_rawst *h = inorganic_at(host);
    if (h && occurs(*h, visited)) return true;
  }
  return false;
}

}  // namespace

bool inorganic_rawst::is_layer_stone(int32_t layer_kind) const
{
  return layer_kind >= 0 && layer_kind < LAYER_KIND_COUNT && flags.is_set(LAYER_STONE_FLAGS[layer_kind]);
}

int32_t inorganic_rawst::inclusion_frequency(int32_t layer_kind, int16_t host, int32_t host_kind,
                                             int32_t inclusion) const
{
  // A stone is never an inclusion in itself.
  if (inorganic_at(host) == this) return 0;
  if (host_kind < 0 || host_kind > 3) return 0;
  if (host_kind == 0) {
    for (size_t i = 0; i < environment.location.size() && i < environment.type.size(); ++i)
      if (location_matches(layer_kind, environment.location[i]) && environment.type[i] == inclusion)
        return i < environment.probability.size() ? environment.probability[i] : 0;
  }
  for (size_t i = 0; i < environment_spec.location.size() && i < environment_spec.type.size(); ++i)
    if (environment_spec.location[i] == host && environment_spec.type[i] == inclusion)
      return i < environment_spec.probability.size() ? environment_spec.probability[i] : 0;
  return 0;
}

bool inorganic_rawst::occurs_in_geology() const
{
  std::vector<const inorganic_rawst *> visited;
  return occurs(*this, visited);
}

int32_t pick_layer_stone(int32_t layer_kind, int32_t region_category)
{
  // Categories 2 to 5 share one set of counts and all others use the other, so picks in one group
  // do not affect the other.
  const int counter = region_category >= 2 && region_category <= 5 ? 1 : 0;
  auto &list = world.raws.inorganics.inorganics;
  std::vector<int32_t> candidates;
  int16_t lowest = 0;
  for (int32_t i = int32_t(list.size()) - 1; i >= 0; --i) {
    const inorganic_rawst *raw = list[size_t(i)];
    if (!raw || !raw->is_layer_stone(layer_kind)) continue;
    const int16_t count = raw->layer_pick_counts[counter];
    // Keeps only the least used stones: counts met as 3, 1, 1 leave the last two. The empty test
    // is needed because the starting 0 in lowest is not a real count.
    if (candidates.empty() || count < lowest) {
      candidates.assign(1, i);
      lowest = count;
    } else if (count == lowest) {
      candidates.push_back(i);
    }
  }
  if (candidates.empty()) return -1;
  const int32_t chosen = candidates[random_below(uint32_t(candidates.size()))];
  int16_t &count = list[size_t(chosen)]->layer_pick_counts[counter];
  // Stones that reach the cap of 1000 tie from then on, so the choice among them is purely random.
  if (count < 1000) ++count;
  return chosen;
}
