#include "render/sprites/map_sprite_caches.h"

#include <string>

#include "core/id_vector.h"
#include "render/screen.h"
#include "render/sprites/recolour.h"
#include "render/texture_indices.h"

map_sprite_cachesst map_sprite_caches;

namespace {

template <class Entry>
auto entry_key(const std::unique_ptr<Entry> &e) {
  return e->key;
}

template <class Entry, class K>
Entry *find_entry(const std::vector<std::unique_ptr<Entry>> &cache, K key) {
  const int32_t at = sorted_vector_search(cache, key, entry_key<Entry>);
  return at < 0 ? nullptr : cache[size_t(at)].get();
}

template <class Entry>
Entry *insert_entry(std::vector<std::unique_ptr<Entry>> &cache, std::unique_ptr<Entry> entry) {
  const int32_t at = sorted_vector_lower_bound(cache, entry->key, entry_key<Entry>);
  if (size_t(at) < cache.size() && cache[size_t(at)]->key == entry->key) return cache[size_t(at)].get();
  Entry *kept = entry.get();
  cache.insert(cache.begin() + at, std::move(entry));
  return kept;
}

// The texture a graphics token holds (its first slot plus `offset`), or 0.
int32_t token_texture(const std::string &name, int32_t offset = 0) {
  const texture_tokenst *token = find_texture_token(name);
  if (token == nullptr || token->kind != texture_token_kind::slot) return 0;
  const int32_t slot = token->first + offset;
  if (slot < 0 || slot >= TEXTURE_SLOT_COUNT) return 0;
  return gps.texture_indices.slot[slot];
}

// The request of every single-sprite member: found, or entered with 0 before
// the base is looked at, then composed in the key's colour.
int32_t request(sprite_cachet &cache, int32_t key, int32_t (*base_of)(int32_t)) {
  if (sprite_cache_entryst *found = find_entry(cache, key)) return found->texture;
  auto entry = std::make_unique<sprite_cache_entryst>();
  entry->key = key;
  sprite_cache_entryst *kept = insert_entry(cache, std::move(entry));
  const int32_t base = base_of(key);
  if (base == 0) return 0;
  const int32_t made = make_recolored_texture(base, get_palette_row(key & 0xff));
  // A base that could not be copied is answered this once; the entry keeps 0.
  if (made != base) kept->texture = made;
  return made;
}

const char *const DIRECTION_SUFFIX[16] = {"NSWE", "N",   "S",   "NS",  "W",   "NW",  "SW",  "NSW",
                                          "E",    "NE",  "SE",  "NSE", "WE",  "NWE", "SWE", "NSWE"};
const char *const OPENING_SUFFIX[16] = {"",          "_OPEN_NS",  "_OPEN_NS",  "_OPEN_NS",
                                        "_OPEN_WE",  "_OPEN_NW",  "_OPEN_SW",  "_OPEN_NSW",
                                        "_OPEN_WE",  "_OPEN_NE",  "_OPEN_SE",  "_OPEN_NSE",
                                        "_OPEN_WE",  "_OPEN_NWE", "_OPEN_SWE", "_OPEN_NSWE"};

int32_t boulder_base(int32_t key) {
  const std::vector<int32_t> &list = gps.texture_indices.list[TL_BOULDER];
  if (list.empty()) return 0;
  const size_t v = size_t((key >> 8) & 0xff);
  return list[v < list.size() ? v : 0];
}
int32_t engraved_floor_base(int32_t) { return gps.texture_indices.slot[TS_FLOOR_STONE_ENGRAVED_PALETTE]; }
int32_t wood_floor_base(int32_t key) {
  const int32_t s = (key >> 8) & 7;
  return s >= 1 && s <= 4 ? gps.texture_indices.slot[TS_SCAFFOLD_FLOOR_WOOD + s - 1]
                          : gps.texture_indices.slot[TS_WOOD_FLOOR];
}
int32_t metal_floor_base(int32_t) { return gps.texture_indices.slot[TS_METAL_FLOOR]; }
int32_t stone_floor_base(int32_t key) {
  const int32_t s = (key >> 8) & 7;
  return s >= 1 && s <= 4 ? gps.texture_indices.slot[TS_SCAFFOLD_FLOOR_STONE + s - 1]
                          : gps.texture_indices.slot[TS_FLOOR_STONE_BLOCK];
}
int32_t track_base(int32_t key) {
  const std::string family = (key & 0x100) ? "TRACK_CONSTRUCTED_WOOD_" : "TRACK_CONSTRUCTED_STONE_";
  return token_texture(family + DIRECTION_SUFFIX[(key >> 9) & 15]);
}
int32_t fortification_base(int32_t key) {
  const std::string family =
      (key & 0x100) ? "FORTIFICATION_WOOD" : (key & 0x200) ? "FORTIFICATION_ICE" : "FORTIFICATION";
  return token_texture(family + OPENING_SUFFIX[(key >> 10) & 15]);
}

}  // namespace

sprite_cache_entryst *find_sprite_cache_entry(const sprite_cachet &cache, int32_t key) {
  return find_entry(cache, key);
}
wide_sprite_cache_entryst *find_wide_sprite_cache_entry(const wide_sprite_cachet &cache, int64_t key) {
  return find_entry(cache, key);
}
sprite_cache_entryst *insert_sprite_cache_entry(sprite_cachet &cache, std::unique_ptr<sprite_cache_entryst> entry) {
  return insert_entry(cache, std::move(entry));
}
wide_sprite_cache_entryst *insert_wide_sprite_cache_entry(wide_sprite_cachet &cache,
                                                          std::unique_ptr<wide_sprite_cache_entryst> entry) {
  return insert_entry(cache, std::move(entry));
}

int32_t map_sprite_cachesst::get_boulder_texture(int32_t key) { return request(boulder_textures, key, boulder_base); }
int32_t map_sprite_cachesst::get_engraved_floor_texture(int32_t key) {
  return request(engraved_floor_textures, key, engraved_floor_base);
}
int32_t map_sprite_cachesst::get_wood_floor_texture(int32_t key) {
  return request(wood_floor_textures, key, wood_floor_base);
}
int32_t map_sprite_cachesst::get_metal_floor_texture(int32_t key) {
  return request(metal_floor_textures, key, metal_floor_base);
}
int32_t map_sprite_cachesst::get_stone_floor_texture(int32_t key) {
  return request(stone_floor_textures, key, stone_floor_base);
}
int32_t map_sprite_cachesst::get_track_texture(int32_t key) { return request(track_textures, key, track_base); }
int32_t map_sprite_cachesst::get_fortification_texture(int32_t key) {
  return request(fortification_textures, key, fortification_base);
}

void map_sprite_cachesst::clear() {
  for (sprite_cachet *c : {&boulder_textures, &engraved_floor_textures, &wood_floor_textures, &metal_floor_textures,
                           &stone_floor_textures, &fortification_textures, &track_textures, &combat_effect_textures})
    c->clear();
  for (wide_sprite_cachet *c : {&wall_textures, &ramp_textures, &stair_textures, &spatter_textures}) c->clear();
}
