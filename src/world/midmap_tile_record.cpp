/*
 * Keeps the world's tile records in one list sorted by key, which lookup and insertion both search
 * by halving. Each record in turn owns its alterations and frees them.
 */
#include "world/midmap_tile_record.h"

#include <algorithm>

#include "worldgen/creation_zone_alteration.h"
#include "worldgen/world_data.h"

namespace {

// Finds the first record whose key is not below `key`. The list must be ascending and hold no null
// entries, as each record visited is dereferenced.
std::vector<midmap_tile_recordst *>::const_iterator lower_bound_key(const std::vector<midmap_tile_recordst *> &records,
                                                                   int32_t key)
{
  return std::lower_bound(records.begin(), records.end(), key,
                          [](const midmap_tile_recordst *r, int32_t k) { return r->key < k; });
}

}  // namespace

midmap_tile_recordst::~midmap_tile_recordst()
{
  // Only the alterations are freed here; stored items and buildings are left alone.
  for (auto it = alterations.rbegin(); it != alterations.rend(); ++it) delete *it;
}

creation_zone_pwg_alterationst *midmap_tile_recordst::find_alteration(int32_t id) const
{
  for (creation_zone_pwg_alterationst *a : alterations)
    if (a && a->id == id) return a;
  return nullptr;
}

bool midmap_tile_recordst::delete_alteration(int32_t id)
{
  auto it = std::find_if(alterations.begin(), alterations.end(),
                         [id](const creation_zone_pwg_alterationst *a) { return a && a->id == id; });
  if (it == alterations.end()) return false;
  delete *it;
  // Erasing keeps the rest in creation order. Pointers to the deleted alteration are dead from
  // here on.
  alterations.erase(it);
  return true;
}

// A row is 16 embark tiles per world square: with width 33, tile (5, 2) has key 5 + 2 * 528 =
// 1061.
int32_t midmap_tile_key(const world_datast &data, int32_t ex, int32_t ey) { return ex + ey * (data.width * 16); }

midmap_tile_recordst *find_midmap_tile_record(const world_datast &data, int32_t key)
{
  auto it = lower_bound_key(data.midmap_tile_records, key);
  // The search may stop at the next higher key, so the key is compared too.
  if (it == data.midmap_tile_records.end() || (*it)->key != key) return nullptr;
  return *it;
}

midmap_tile_recordst *add_midmap_tile_record(world_datast &data, int32_t key)
{
  auto it = lower_bound_key(data.midmap_tile_records, key);
  // Handing back an unlisted second record would leave it owned by nobody.
  if (it != data.midmap_tile_records.end() && (*it)->key == key) return *it;
  auto *record = new midmap_tile_recordst();
  record->key = key;
  // Inserting at the found place keeps the order: with keys 3 and 9, a new 5 goes before 9.
  data.midmap_tile_records.insert(it, record);
  return record;
}
