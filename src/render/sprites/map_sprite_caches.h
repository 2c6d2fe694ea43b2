#pragma once
// The composed sprites of the graphics map: each key (a colour byte with the
// variant, direction or shape bits of its kind) is composed once from its key
// coloured tile into a new texture, and its index remembered in that kind's
// cache, sorted by key. A key whose tile is missing is remembered with 0.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sprite_cache_entryst {
  int32_t key = 0;
  int32_t texture = 0;
};

struct wide_sprite_cache_entryst {
  int64_t key = 0;
  int32_t texture = 0;
};

// A cache owns its entries one by one, so an entry handed out stays where it
// is while later keys are inserted, and keeps them in key order (it reads
// like the vector of entries it stands for: size, indexing, iteration).
// Lookups go through an open-addressed index of keys beside their entries'
// addresses: a hit among a hundred thousand keys reads one or two cache
// lines, where a halving search would miss the cache on each of its last
// steps. Entries are added only through `insert`.
template <class Entry>
class sorted_sprite_cachet {
 public:
  using key_type = decltype(Entry::key);
  using value_type = std::unique_ptr<Entry>;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    index_.clear();
    entries_.clear();
  }
  const value_type &operator[](size_t i) const { return entries_[i]; }
  const value_type &front() const { return entries_.front(); }
  const value_type &back() const { return entries_.back(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  // The entry of a key, or null.
  Entry *find(key_type key) const {
    if (index_.empty()) return nullptr;
    const size_t mask = index_.size() - 1;
    for (size_t at = home(key, mask);; at = (at + 1) & mask) {
      const slotst &slot = index_[at];
      if (slot.entry == nullptr) return nullptr;
      if (slot.key == key) return slot.entry;
    }
  }

  // Inserts at the key's lower bound unless the key is there already; the
  // entry kept for the key is returned.
  Entry *insert(value_type entry) {
    const key_type key = entry->key;
    if (Entry *found = find(key)) return found;
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), key,
                                     [](const value_type &e, key_type k) { return e->key < k; });
    Entry *kept = entry.get();
    entries_.insert(at, std::move(entry));
    // At most half full, so a miss ends within a few slots.
    if (entries_.size() * 2 > index_.size()) {
      index_.assign(std::max<size_t>(16, index_.size() * 2), slotst{});
      for (const value_type &e : entries_) place(e->key, e.get());
    } else {
      place(key, kept);
    }
    return kept;
  }

 private:
  // The key beside its entry, so the probe that finds the key also brings
  // the entry's address.
  struct slotst {
    key_type key{};
    Entry *entry = nullptr;
  };
  static size_t home(key_type key, size_t mask) {
    // Fibonacci hashing: keys differ in their low bits (colour bytes) as
    // often as in their high ones (ids), and this spreads both.
    return size_t((uint64_t(key) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
  }
  void place(key_type key, Entry *entry) {
    const size_t mask = index_.size() - 1;
    size_t at = home(key, mask);
    while (index_[at].entry != nullptr) at = (at + 1) & mask;
    index_[at] = slotst{key, entry};
  }
  std::vector<slotst> index_;
  std::vector<value_type> entries_;
};

using sprite_cachet = sorted_sprite_cachet<sprite_cache_entryst>;
using wide_sprite_cachet = sorted_sprite_cachet<wide_sprite_cache_entryst>;

// The entry of a key, or null.
sprite_cache_entryst *find_sprite_cache_entry(const sprite_cachet &cache, int32_t key);
wide_sprite_cache_entryst *find_wide_sprite_cache_entry(const wide_sprite_cachet &cache, int64_t key);
// Inserts at the key's lower bound unless the key is there already; the
// entry kept for the key is returned.
sprite_cache_entryst *insert_sprite_cache_entry(sprite_cachet &cache, std::unique_ptr<sprite_cache_entryst> entry);
wide_sprite_cache_entryst *insert_wide_sprite_cache_entry(wide_sprite_cachet &cache,
                                                          std::unique_ptr<wide_sprite_cache_entryst> entry);

// The wall arrangements a ramp sprite tells apart, in the order of the
// graphics tokens' shapes.
inline constexpr int32_t RAMP_SHAPE_COUNT = 47;
inline constexpr int32_t RAMP_SHAPE_OTHER = 23;
// The shape of the walls around a ramp (N 0x01, W 0x02, E 0x04, S 0x08, NW
// 0x10, NE 0x20, SW 0x40, SE 0x80): the first arrangement of a fixed order
// whose walls are all there.
int32_t choose_ramp_shape(uint8_t walls);
// The shape's name as the graphics tokens spell it ("N_S", "OTHER").
const char *ramp_shape_name(int32_t shape);
// A tinted channel shaded by a grey shade byte: darker shades average with
// it, lighter ones lift it toward white.
uint8_t ramp_overlay_blend(uint8_t value, uint8_t shade);

// The graphics tokens of the pieces a wall key is composed from: the
// material's own pieces and, for layered materials, those drawn beneath,
// both in drawing order.
struct wall_piecesst {
  std::vector<std::string> own;
  std::vector<std::string> under;
};
wall_piecesst choose_wall_pieces(int64_t key);

struct map_sprite_cachesst {
  sprite_cachet boulder_textures;
  sprite_cachet engraved_floor_textures;
  sprite_cachet wood_floor_textures;
  sprite_cachet metal_floor_textures;
  sprite_cachet stone_floor_textures;
  wide_sprite_cachet wall_textures;
  wide_sprite_cachet ramp_textures;
  wide_sprite_cachet stair_textures;
  sprite_cachet fortification_textures;
  sprite_cachet track_textures;
  wide_sprite_cachet spatter_textures;
  sprite_cachet combat_effect_textures;

  // Keys: bits 0-7 the colour byte (0 none, n colour descriptor n - 1).
  // Bits 8-15 the boulder variant; past the boulder list, the first.
  int32_t get_boulder_texture(int32_t key);
  int32_t get_engraved_floor_texture(int32_t key);
  // Bits 8-10 the scaffold variant: 1-4 a scaffold, others the plain floor.
  int32_t get_wood_floor_texture(int32_t key);
  int32_t get_metal_floor_texture(int32_t key);
  int32_t get_stone_floor_texture(int32_t key);
  // Bit 8 wood; bits 9-12 the directions (N 1, S 2, W 4, E 8).
  int32_t get_track_texture(int32_t key);
  // Bit 8 wood, bit 9 ice; bits 10-13 the openings (N 1, S 2, W 4, E 8).
  int32_t get_fortification_texture(int32_t key);

  // Key bits 0-7 the ramp kind (1-9 natural families, 10-13 built floors
  // shaded by the wall shape, 14-45 the grasses' own ramps made after every
  // load, TS_CUSTOM_GRASS_RAMP by shape and ramp number), 8-15 the walls
  // around it (N, W, E, S, NW, NE, SW, SE from bit 8), 26-33 the colour byte.
  int32_t get_ramp_texture(int64_t key);

  // Key bits 0-7 the open sides (NW 0x01, N 0x02, NE 0x04, W 0x08, E 0x10,
  // SW 0x20, S 0x40, SE 0x80), 8-19 the wall material, 20-21 the variant,
  // 22-29 the colour byte of the material's pieces, 30-37 that of the pieces
  // beneath them. 0 when no piece applies; such keys make no entry.
  int32_t get_wall_texture(int64_t key);

  // Key bits 0-1 the direction (0 up and down, 1 up, 2 and 3 down), 2-9 the
  // colour byte, 10-17 the surface: 0-7 the natural stairs of stone, grass,
  // the five sands and dirt, 8-11 a built stair over ice, wood, metal or
  // stone blocks, 12 and 13 a scaffold stair over wood or stone blocks; any
  // other surface is the stone up-and-down stair.
  int32_t get_stair_texture(uint32_t key);

  // Key bits 0-5 the spatter shape (1 alone, 2-6 surrounded, 7-20 joined on
  // some sides, 21-36 the partial grid), 6-10 the kind (0-15), 11-18 the
  // colour byte. Only fruit and slime are tinted and cached; the other kinds
  // answer their slot as it is. `blocked` non-zero (a ramp under the cover)
  // answers 0.
  int32_t get_spatter_texture(int32_t key, int32_t blocked);

  // The flash where a blow lands: the spark picture tinted under the swish
  // picture as it is. Key bits 0-8 the colour selector (0-255 colour
  // descriptor n itself, 257 "GRAY", 256 and 258-511 "YELLOW"), 9-11 the
  // direction (N, S, W, E, NW, NE, SW, SE), 12-13 the frame, 14-15 the
  // result (hit, miss, block, parry). 0 when the spark picture is missing;
  // the plain spark when no swish goes over it.
  int32_t get_combat_effect_texture(int32_t key);

  // A 32 x 32 square of the colour descriptor's colour, made once per
  // descriptor (by its index); 0 for an index with no descriptor.
  int32_t get_swatch_texture(int32_t color_index);
  std::vector<int32_t> swatch_textures;  // by descriptor index, 0 not made

  // Forgets every composed sprite (a new load of the graphics replaces the
  // textures they were made from).
  void clear();
};

// The caches of the map in play.
extern map_sprite_cachesst map_sprite_caches;
