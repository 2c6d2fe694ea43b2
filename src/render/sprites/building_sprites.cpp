/*
 * Builds the pictures of placed buildings on demand by recolouring and layering source textures,
 * and remembers each result under a packed integer key. A composer unpacks its key into such
 * things as palette row, tile, facing and state, finds the source pictures, and goes through
 * cached_picture, which composes only on a miss. Workshops, furnaces and the trade depot instead
 * get a whole table of textures at once, held in a separate sorted cache. Texture 0 means no
 * picture throughout. Because the key alone identifies a picture, whatever changes the picture
 * must have its own bits in the key.
 */
#include "render/sprites/building_sprites.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/enabler.h"
#include "core/id_vector.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/misc/building_def.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "render/derived_textures.h"
#include "render/item_textures.h"
#include "render/screen.h"
#include "render/sprites/recolour.h"
#include "render/texture_indices.h"
#include "render/textures.h"
#include "world/material_reference.h"
#include "world/world.h"

building_sprite_cachesst building_sprite_caches;

namespace {

SDL_Surface *picture_surface(int32_t texture)
{
  // Texture 0 and a missing texture table both come out as null, so the composers need only one
  // null test per layer.
  return texture > 0 && enabler.textures != nullptr ? enabler.textures->get_surface(texture) : nullptr;
}

// The texture of a token's picture chosen by its extra numbers, each checked
// against the range the token accepts; 0 for an unknown name, a number out of
// range or an empty slot.
int32_t token_slot_texture(const std::string &name, std::initializer_list<int32_t> fields = {})
{
  const texture_tokenst *token = find_texture_token(name);
  if (token == nullptr || token->kind != texture_token_kind::slot) return 0;
  int32_t slot = token->first;
  size_t f = 0;
  for (int32_t value : fields) {
    // A token has at most three numbers; a longer list is refused before it could read past the
    // field array.
    if (f >= 3) return 0;
    const texture_fieldst &field = token->field[f++];
    // Such a field accepts whatever number is given and does not move the slot.
    if (field.kind == texture_field_kind::any_number) continue;
    if (field.kind != texture_field_kind::number || value < field.lo || value > field.hi) return 0;
    // Each field adds its distance from the lowest value times its stride. With two fields
    // starting at 0 and strides 4 and 1, the numbers {2, 3} land on first + 8 + 3. A field left
    // out of the list adds nothing, which picks its lowest value.
    slot += (value - field.lo) * field.stride;
  }
  if (slot < 0 || slot >= TEXTURE_SLOT_COUNT) return 0;
  return gps.texture_indices.slot[slot];
}

// The texture of picture `number` of a token whose pictures lie one after
// another from its first slot; 0 past its last picture.
int32_t token_numbered_texture(const std::string &name, int32_t number)
{
  const texture_tokenst *token = find_texture_token(name);
  if (token == nullptr || token->kind != texture_token_kind::slot || number < 0) return 0;
  // The last picture lies at the sum of every field's largest offset, and the count is one more.
  // Fields 0..2 with stride 4 and 0..3 with stride 1 give 1 + 8 + 3 = 12 pictures, numbered 0 to
  // 11.
  int32_t count = 1;
  for (const texture_fieldst &field : token->field)
    if (field.kind == texture_field_kind::number) count += (field.hi - field.lo) * field.stride;
  if (number >= count || token->first + number >= TEXTURE_SLOT_COUNT) return 0;
  return gps.texture_indices.slot[token->first + number];
}

int32_t slot_picture(int32_t slot) { return gps.texture_indices.slot[slot]; }

// Palette rows take eight bits of a key, starting at bit `shift`. Keys with several colours hold
// several such groups side by side.
const descriptor_color_rawst *key_palette(int32_t key, int32_t shift) { return get_palette_row((key >> shift) & 0xff); }

// The pixel of a layer, or null beyond its edge.
const uint8_t *layer_pixel_at(SDL_Surface *s, int32_t x, int32_t y)
{
  // Layers may be smaller than the picture being composed, or absent; both read as transparent
  // here. Only the upper edges are tested, so x and y must not be negative.
  if (s == nullptr || x >= s->w || y >= s->h) return nullptr;
  return derived::pixel(s, x, y);
}

// Any alpha above 0 counts, so a faint pixel also hides the layers under it wherever the first
// opaque layer wins.
bool is_opaque(const uint8_t *p) { return p != nullptr && p[3] != 0; }

enum class planned_rule { none, half, bridge };

// The two planned rules differ only by rounding: alpha 255 becomes 127 under `half` and 128 under
// `bridge`.
uint8_t planned_alpha(uint8_t alpha, planned_rule rule)
{
  switch (rule) {
    case planned_rule::half: return uint8_t(alpha >> 1);
    case planned_rule::bridge: return uint8_t(int32_t(alpha) * 128 / 255);
    default: return alpha;
  }
}

// A new texture of the base's size whose pixels `fill` writes; 0 when the
// texture table cannot give one.
template <class Fill>
int32_t compose_picture(SDL_Surface *base, std::initializer_list<SDL_Surface *> layers, Fill fill)
{
  // The new texture takes the size of `base`, and `fill` is called for every pixel of it. It must
  // therefore write all four bytes itself, and read layers of another size through layer_pixel_at.
  const int32_t index = enabler.textures->add_blank_surface(base->w, base->h);
  SDL_Surface *out = enabler.textures->get_surface(index);
  if (out == nullptr) return 0;
  {
    // The locks live only in this inner block. They must be released before the return because
    // some callers blit onto the new surface, and SDL does not allow blitting a locked one.
    surface_locks locks(layers);
    surface_locks out_lock{out};
    for (int32_t y = 0; y < base->h; ++y)
      for (int32_t x = 0; x < base->w; ++x) fill(derived::pixel(out, x, y), x, y);
  }
  return index;
}

// The recoloured base with the planned rule applied to its alpha.
int32_t compose_single(int32_t base_texture, const descriptor_color_rawst *color, planned_rule planned)
{
  // A missing source gives 0, which cached_picture then stores as a failed composition.
  SDL_Surface *base = picture_surface(base_texture);
  if (base == nullptr) return 0;
  return compose_picture(base, {base}, [&](uint8_t *o, int32_t x, int32_t y) {
    recolour_pixel(o, derived::pixel(base, x, y), color);
    o[3] = planned_alpha(o[3], planned);
  });
}

// A hit that halves through a cache of scattered entries waits on one memory
// read a step, each depending on the last; a hit is asked for every drawn
// tile of every frame. Beside each cache lies a hash of its keys with each
// key's place in the cache, so a hit costs a probe or two and a read of the
// entry it names. The hash is only a guide: the entry's own key confirms it,
// and a key the hash does not hold is asked of the cache itself, so a stale
// hash costs time, never a wrong picture. Each cache has its own slot by its
// address (the twenty caches lie side by side, so no two share one); a cache
// that takes a slot over, or whose size changed behind it, rebuilds it.
struct key_hashst {
  struct slotst {
    int32_t key = 0;
    int32_t place = -1;  // -1 empty
  };
  // Null means the hash belongs to no cache, which forces a rebuild on the next ask.
  const sprite_cachet *cache = nullptr;
  size_t count = 0;
  uint32_t mask = 0;
  std::vector<slotst> slots;

  // Multiplicative hashing: the product wraps at 32 bits, its low 7 bits are dropped, and the mask
  // keeps the result inside the table. With 16 slots (mask 15), key 1 has its home at slot 3. The
  // mask only works because the capacity is a power of two.
  static uint32_t home(int32_t key, uint32_t mask) { return (uint32_t(key) * 0x9E3779B1u >> 7) & mask; }

  // Linear probing: a taken home slot sends the key to the next free one, wrapping at the end. The
  // loop ends only if a slot is free, which rebuild and insert_cached ensure by keeping at least
  // half of the table empty.
  void put(int32_t key, int32_t place)
  {
    uint32_t i = home(key, mask);
    while (slots[i].place != -1) i = (i + 1) & mask;
    slots[i] = {key, place};
  }

  void rebuild(const sprite_cachet &of)
  {
    cache = &of;
    count = of.size();
    // The capacity doubles from 16 until it is at least twice the count: 8 entries still fit in 16
    // slots, 9 entries take 32.
    size_t capacity = 16;
    while (capacity < count * 2) capacity *= 2;
    mask = uint32_t(capacity - 1);
    slots.assign(capacity, slotst{});
    for (size_t i = 0; i < count; ++i) put(of[i]->key, int32_t(i));
  }
};

constexpr size_t KEY_HASH_SLOTS = 61;
key_hashst key_hashes[KEY_HASH_SLOTS];

key_hashst &key_hash_slot(const sprite_cachet &cache)
{
  // Dividing by the alignment removes address bits that are the same for every cache. Where a
  // cache takes 24 bytes with alignment 8, neighbours are 3 steps apart, so twenty in a row give
  // remainders 0, 3, 6 up to 57 away from the first, all different modulo 61.
  return key_hashes[(reinterpret_cast<uintptr_t>(&cache) / alignof(sprite_cachet)) % KEY_HASH_SLOTS];
}

sprite_cache_entryst *find_cached(const sprite_cachet &cache, int32_t key)
{
  if (cache.empty()) return nullptr;
  key_hashst &h = key_hash_slot(cache);
  // Equal counts do not prove that the hash is current, but they do keep every stored place inside
  // the cache, so the indexing below stays in bounds. Whether the entry is the right one is
  // settled by its own key.
  if (h.cache != &cache || h.count != cache.size()) h.rebuild(cache);
  for (uint32_t i = key_hashst::home(key, h.mask);; i = (i + 1) & h.mask) {
    const key_hashst::slotst &slot = h.slots[i];
    // An empty slot ends the probe sequence, since put would have used it for this key. Slots are
    // never emptied one by one, which would break this.
    if (slot.place == -1) break;
    if (slot.key == key) {
      sprite_cache_entryst *entry = cache[size_t(slot.place)].get();
      if (entry->key == key) return entry;
      break;
    }
  }
  // Reached when the hash has no such key or names an entry with another key. For a key that is
  // really new this lookup fails as well, and the caller goes on to insert it.
  sprite_cache_entryst *found = find_sprite_cache_entry(cache, key);
  if (found) h.cache = nullptr;  // the hash was stale: rebuilt on the next ask
  return found;
}

// A new entry moves the places after its own up by one; the hash follows
// when it was current, and is rebuilt on the next ask otherwise.
sprite_cache_entryst *insert_cached(sprite_cachet &cache, std::unique_ptr<sprite_cache_entryst> entry)
{
  // The size before the insertion tells whether the hash matched the cache until now, and whether
  // the insertion really added an entry.
  const size_t before = cache.size();
  sprite_cache_entryst *kept = insert_sprite_cache_entry(cache, std::move(entry));
  key_hashst &h = key_hash_slot(cache);
  if (h.cache != &cache || h.count != before || cache.size() != before + 1) return kept;
  // Adding one more key would leave less than half of the slots empty. With 16 slots this happens
  // on the ninth key, as 18 > 16, and the rebuild goes to 32.
  if ((before + 1) * 2 > h.slots.size()) {
    h.rebuild(cache);
    return kept;
  }
  // The insertion returns the entry but not its position, so the position is found again by key.
  // This relies on the cache being sorted by ascending key.
  const int32_t place = int32_t(std::lower_bound(cache.begin(), cache.end(), kept->key,
                                                 [](const auto &e, int32_t k) { return e->key < k; }) -
                                cache.begin());
  // Inserting at place 3 turns places 3 and 4 into 4 and 5. Empty slots hold -1 and are never
  // raised, as `place` is at least 0. The new key is put in only after this loop, or its own place
  // would be raised too.
  for (key_hashst::slotst &slot : h.slots)
    if (slot.place >= place) ++slot.place;
  h.put(kept->key, place);
  h.count = cache.size();
  return kept;
}

// The cache step every composer shares: a known key answers what it holds
// (its fallback when that is 0); a new key is entered with 0 before composing
// so that a failing composition is never tried again.
template <class Compose, class Fallback>
int32_t cached_picture(sprite_cachet &cache, int32_t key, Compose make, Fallback fallback)
{
  if (sprite_cache_entryst *found = find_cached(cache, key))
    return found->texture != 0 ? found->texture : fallback(true);
  auto entry = std::make_unique<sprite_cache_entryst>();
  entry->key = key;
  // The entry is owned through a pointer, so `kept` stays good even if the cache's storage moves
  // while it grows.
  sprite_cache_entryst *kept = insert_cached(cache, std::move(entry));
  const int32_t made = enabler.textures != nullptr ? make() : 0;
  kept->texture = made;
  return made != 0 ? made : fallback(false);
}

int32_t no_fallback(bool) { return 0; }
int32_t missing_building(bool) { return slot_picture(TS_MISSING_BUILDING); }

const char *material_word(int32_t key)
{
  // Bit 9 is tested before bit 10, so a key with both set counts as wood; with neither it is
  // stone.
  return (key & 0x200) ? "WOOD" : (key & 0x400) ? "METAL" : "STONE";
}

// The joined sides named in the order north, south, west, east; none or all
// four name the cross.
std::string joined_sides(int32_t key)
{
  // Bits 10 to 13 hold the sides. For example, 0x400 and 0x2000 together give "NE".
  std::string sides;
  if (key & 0x400) sides += 'N';
  if (key & 0x800) sides += 'S';
  if (key & 0x1000) sides += 'W';
  if (key & 0x2000) sides += 'E';
  return sides.empty() ? "NSWE" : sides;
}

// Two orders of the same eight directions. Engines and bolt throwers count their facing from
// north, windmills from south, so facing 0 is "N" for the first and "S" for the second.
const char *const COMPASS_FROM_NORTH[8] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
const char *const COMPASS_FROM_SOUTH[8] = {"S", "SW", "W", "NW", "N", "NE", "E", "SE"};

// Indexed by bits 8 to 11 of a trap key, so the order is part of the key format. All sixteen
// values have a name, and the index needs no range check.
const char *const TRAP_PICTURES[16] = {
    "TRAP_CAGE_UNLOADED",       "TRAP_STONE_UNLOADED",     "TRAP_PLATE_PRESSED_MAGMA", "TRAP_PLATE_PRESSED_WATER",
    "TRAP_PLATE_PRESSED_MINECART", "TRAP_PLATE_PRESSED",   "TRAP_CAGE",                "TRAP_STONE",
    "TRAP_PLATE_READY_MAGMA",   "TRAP_PLATE_READY_WATER",  "TRAP_PLATE_READY_MINECART", "TRAP_PLATE_READY",
    "TRAP_CAGE_TOP",            "TRAP_STONE_TOP",          "LEVER_SET",                "LEVER_PULLED"};

// Indexed by bits 8 to 15 of a bridge key; bridge_picture_index finds the number for a name. For
// example, "CONSTRUCTION" is 60 and "RETRACT_SE" is the last, 76. If the length changes, the
// limits in get_composed_bridge_texture and bridge_picture_index must change with it.
const char *const BRIDGE_SUFFIXES[77] = {
    "1x1_RAISE_E",       "1x1_RAISE_W",     "1x1_RAISE_N",     "1x1_RAISE_S",     "NS_CENTER",
    "NS_1",              "NS_W",            "NS_E",            "WE_CENTER",       "WE_1",
    "WE_N",              "WE_S",            "RAISE_N_CENTER",  "RAISE_N_1",       "RAISE_N_W",
    "RAISE_N_E",         "RAISE_S_CENTER",  "RAISE_S_1",       "RAISE_S_W",       "RAISE_S_E",
    "RAISE_W_CENTER",    "RAISE_W_1",       "RAISE_W_N",       "RAISE_W_S",       "RAISE_E_CENTER",
    "RAISE_E_1",         "RAISE_E_N",       "RAISE_E_S",       "RAISE_N_END_CENTER", "RAISE_N_END_1",
    "RAISE_N_END_W",     "RAISE_N_END_E",   "RAISE_S_END_CENTER", "RAISE_S_END_1", "RAISE_S_END_W",
    "RAISE_S_END_E",     "RAISE_W_END_CENTER", "RAISE_W_END_1", "RAISE_W_END_N",   "RAISE_W_END_S",
    "RAISE_E_END_CENTER", "RAISE_E_END_1",  "RAISE_E_END_N",   "RAISE_E_END_S",   "RAISED_W_CENTER",
    "RAISED_E_CENTER",   "RAISED_S_CENTER", "RAISED_N_CENTER", "RAISED_W_N",      "RAISED_W_S",
    "RAISED_E_N",        "RAISED_E_S",      "RAISED_S_W",      "RAISED_S_E",      "RAISED_N_W",
    "RAISED_N_E",        "RAISED_W_1",      "RAISED_E_1",      "RAISED_S_1",      "RAISED_N_1",
    "CONSTRUCTION",      "RETRACT_1x1",     "RETRACT_CENTER",  "RETRACT_WE",      "RETRACT_W",
    "RETRACT_E",         "RETRACT_NS",      "RETRACT_N",       "RETRACT_S",       "RETRACT_NWE",
    "RETRACT_SWE",       "RETRACT_NSW",     "RETRACT_NSE",     "RETRACT_NE",      "RETRACT_NW",
    "RETRACT_SW",        "RETRACT_SE"};
const char *const BRIDGE_MATERIALS[4] = {"WOOD", "STONE", "METAL", "GLASS"};

// An axle: opaque fittings copied as they are over the recoloured axle.
int32_t compose_axle(sprite_cachet &cache, int32_t key, const char *family)
{
  const char *frame = (key & 1) ? "_2" : "_1";
  return cached_picture(
      cache, key,
      [&]() -> int32_t {
        SDL_Surface *base = picture_surface(token_slot_texture(std::string(family) + frame));
        SDL_Surface *fittings = picture_surface(token_slot_texture(std::string(family) + "_FITTINGS" + frame));
        if (base == nullptr || fittings == nullptr) return 0;
        const descriptor_color_rawst *color = key_palette(key, 1);
        const planned_rule planned = (key & 0x200) ? planned_rule::half : planned_rule::none;
        return compose_picture(base, {base, fittings}, [&](uint8_t *o, int32_t x, int32_t y) {
          const uint8_t *f = layer_pixel_at(fittings, x, y);
          if (is_opaque(f))
            std::copy(f, f + 4, o);
          else
            recolour_pixel(o, derived::pixel(base, x, y), color);
          // Applied after either branch, so the fittings fade together with the axle.
          o[3] = planned_alpha(o[3], planned);
        });
      },
      [&](bool cached_failure) { return token_slot_texture(std::string(family) + (cached_failure ? "_1" : frame)); });
}

// Supports, rollers, track stops and racks name their picture by words
// (made only on a miss, so that a hit costs no string work); one picture,
// recoloured, half transparent when planned (bit 8).
template <class Name>
int32_t compose_named(sprite_cachet &cache, int32_t key, Name name)
{
  return cached_picture(
      cache, key,
      [&] {
        return compose_single(token_slot_texture(name()), key_palette(key, 0),
                              (key & 0x100) ? planned_rule::half : planned_rule::none);
      },
      no_fallback);
}

// Ballistas and catapults: a facing, a firing facing or a construction
// stage, each a 3 x 3 block of tiles.
int32_t compose_engine(sprite_cachet &cache, int32_t key, const char *family)
{
  const int32_t code = (key >> 14) & 15;
  const bool firing = (key >> 18) & 1;
  // Impossible codes are turned away before the cache, so they leave no entry. This also keeps the
  // facing index below 8.
  if (code >= 12 || (firing && code >= 8)) return 0;
  return cached_picture(
      cache, key,
      [&] {
        std::string name = family;
        if (code >= 8)
          name += "_CONST_" + std::to_string(code - 8);
        else
          name += std::string("_") + COMPASS_FROM_NORTH[code] + (firing ? "_FIRING" : "");
        return compose_single(token_slot_texture(name, {(key >> 9) & 3, (key >> 11) & 3}), key_palette(key, 0),
                              (key & 0x2000) ? planned_rule::half : planned_rule::none);
      },
      no_fallback);
}

// Adds bit 11 to the material bits: 0x200 with 0x800 ends in "WOOD_FULL", 0x200 alone in
// "WOOD_EMPTY".
std::string rack_picture(int32_t key, const char *family)
{
  return std::string(family) + material_word(key) + ((key & 0x800) ? "_FULL" : "_EMPTY");
}

// A workshop table cell: the recoloured base (or, without one, black under
// the overlay), half transparent when planned, with the overlay blended over
// it.
int32_t compose_workshop_cell(int32_t base_texture, int32_t overlay_texture, const descriptor_color_rawst *color,
                              bool planned)
{
  SDL_Surface *base = picture_surface(base_texture);
  SDL_Surface *overlay = picture_surface(overlay_texture);
  // The base sets the size; the overlay does so only when there is no base. One of the two is
  // enough, and with neither the cell has no picture.
  SDL_Surface *size = base != nullptr ? base : overlay;
  if (size == nullptr) return 0;
  const int32_t made = compose_picture(size, {base, overlay}, [&](uint8_t *o, int32_t x, int32_t y) {
    const uint8_t *b = layer_pixel_at(base, x, y);
    const uint8_t *v = layer_pixel_at(overlay, x, y);
    if (is_opaque(b))
      recolour_pixel(o, b, color);
    else if (is_opaque(v)) {
      // Where only the overlay has a pixel, the ground gets the overlay's own alpha, so the blit
      // below finds black to blend with and the shape of the overlay is kept.
      o[0] = o[1] = o[2] = 0;
      o[3] = v[3];
    } else
      std::fill(o, o + 4, uint8_t(0));
    // Only the ground is halved. The overlay is added after this loop with its own alpha.
    if (planned) o[3] = uint8_t(o[3] >> 1);
  });
  // This has to follow compose_picture, when the surfaces are no longer locked.
  if (made != 0 && overlay != nullptr) SDL_BlitSurface(overlay, nullptr, enabler.textures->get_surface(made), nullptr);
  return made;
}

// Indexed by workshop type 0 to 22; type 23 is the custom one and has no name here. Furnaces
// follow the same scheme with types 0 to 6 and custom type 7.
const char *const WORKSHOP_NAMES[23] = {"CARPENTER", "FARMER", "MASON",    "CRAFTS",  "JEWELER", "METALSMITH",
                                        "MAGMAFORGE", "BOWYER", "MECHANIC", "SIEGE",   "BUTCHER", "LEATHER",
                                        "TANNER",    "CLOTHES", "FISHERY",  "STILL",   "LOOM",    "QUERN",
                                        "KENNEL",    "KITCHEN", "ASHERY",   "DYER",    "MILLSTONE"};
const char *const FURNACE_NAMES[7] = {"FURNACE_WOOD",         "FURNACE_SMELTER",     "FURNACE_GLASS",
                                      "FURNACE_KILN",         "FURNACE_SMELTER_LAVA", "FURNACE_GLASS_LAVA",
                                      "FURNACE_KILN_LAVA"};

constexpr int32_t KIND_FURNACE = 5, KIND_TRADE_DEPOT = 6, KIND_WORKSHOP = 13;
constexpr int32_t WORKSHOP_QUERN = 17, WORKSHOP_MILLSTONE = 22, WORKSHOP_CUSTOM = 23, FURNACE_CUSTOM = 7;

// Needs the list sorted by ascending id, as it is searched by halving; an unknown id gives null.
const building_defst *find_custom_def(const std::vector<building_defst *> &list, int32_t id)
{
  const int32_t at = sorted_vector_search(list, id, [](const building_defst *d) { return d->id; });
  return at < 0 ? nullptr : list[size_t(at)];
}

// Fills one table for the material's palette row. First it settles the grid size and where the
// pictures come from, then it composes each cell. A kind, type or custom definition it does not
// know returns early and leaves the table untouched. Each composed cell becomes its own texture,
// so a 3-column workshop can add up to 4 * 3 * 4 = 48.
void fill_building_table(building_texture_tablest &table, int32_t kind, int32_t type, int32_t custom_id,
                         int32_t flags, int32_t palette_code, bool planned)
{
  const descriptor_color_rawst *color = get_palette_row(palette_code);
  const bool custom = (kind == KIND_WORKSHOP && type == WORKSHOP_CUSTOM) || (kind == KIND_FURNACE && type == FURNACE_CUSTOM);
  const building_defst *def = nullptr;
  int32_t columns = 0, entries = 0;
  std::string base_name;
  if (custom) {
    const building_def_listst &defs = world.raws.building_defs;
    def = find_custom_def(kind == KIND_WORKSHOP ? defs.workshop_defs : defs.furnace_defs, custom_id);
    if (def == nullptr || def->width <= 0) return;
    columns = std::min(def->width, BUILDING_DEF_MAX_DIM);
    // There is one entry more than the definition's height, capped at 32. Height 3 gives 4
    // entries, the same as the built-in 3-column buildings.
    entries = std::min(def->height + 1, 32);
  } else if (kind == KIND_TRADE_DEPOT) {
    columns = 5, entries = 6, base_name = "TRADE_DEPOT";
  } else if (kind == KIND_WORKSHOP && type >= 0 && type <= WORKSHOP_MILLSTONE) {
    base_name = std::string("WORKSHOP_") + WORKSHOP_NAMES[type];
    // These two, SIEGE and KENNEL in WORKSHOP_NAMES, are the large workshops with five columns.
    if (type == 9 || type == 18)
      columns = 5, entries = 6;
    else if (type == WORKSHOP_QUERN || type == WORKSHOP_MILLSTONE)
      columns = 1, entries = 2;
    else
      columns = 3, entries = 4;
  } else if (kind == KIND_FURNACE && type >= 0 && type <= 6) {
    base_name = FURNACE_NAMES[type];
    columns = 3, entries = 4;
  } else {
    return;
  }
  // Bit 27 lies above every bit that get_composed_building_textures adds to the key, so turning
  // and resting millstones get separate tables.
  const bool turning = kind == KIND_WORKSHOP && type == WORKSHOP_MILLSTONE && (flags & (1 << 27));
  // Tokens of one-column workshops take two numbers instead of three, so the column has to be left
  // out of the list.
  const bool single_column = kind == KIND_WORKSHOP && (type == WORKSHOP_QUERN || type == WORKSHOP_MILLSTONE);
  for (int32_t s = 0; s < 4; ++s)
    for (int32_t i = 0; i < columns; ++i)
      for (int32_t j = 0; j < entries; ++j) {
        int32_t base = 0, overlay = 0;
        if (def != nullptr) {
          // Definitions hold texture numbers directly, so no token lookup is needed.
          base = def->graphics_tiles[s][i][j];
          overlay = def->graphics_overlays[s][i][j];
        } else if (turning) {
          // The turning picture depends only on the last index, so all four values of the first
          // index show the same source.
          base = token_slot_texture("WORKSHOP_MILLSTONE_TURNING", {j});
        } else if (single_column) {
          base = token_slot_texture(base_name, {s, j});
        } else {
          base = token_slot_texture(base_name, {s, i, j});
          overlay = token_slot_texture(base_name + "_OVERLAY", {s, i, j});
        }
        // Cells with no source are skipped, which saves adding a texture for them.
        if (base == 0 && overlay == 0) continue;
        table.texture[s][i][j] = compose_workshop_cell(base, overlay, color, planned);
      }
}

}  // namespace

int32_t material_palette_code(int32_t mat_type, int32_t mat_index)
{
  return material_color_byte(int16_t(mat_type), mat_index);
}

// Keeps the cache sorted by key, which the lookup by halving depends on. If the key is already
// present, the stored table is returned and the one passed in is destroyed, so callers must go on
// with the returned pointer.
building_texture_tablest *insert_building_texture_table(building_texture_cachet &cache,
                                                        std::unique_ptr<building_texture_tablest> table)
{
  const auto key_of = [](const std::unique_ptr<building_texture_tablest> &t) { return t->key; };
  const int32_t at = sorted_vector_lower_bound(cache, table->key, key_of);
  if (size_t(at) < cache.size() && cache[size_t(at)]->key == table->key) return cache[size_t(at)].get();
  // Taken before the move below empties `table`. It stays good after later insertions, since the
  // vector holds owning pointers and not the tables themselves.
  building_texture_tablest *kept = table.get();
  cache.insert(cache.begin() + at, std::move(table));
  return kept;
}

int32_t building_sprite_cachesst::get_composed_axle_ns_texture(int32_t key)
{
  return compose_axle(axle_ns, key, "AXLE_HORIZONTAL_NS");
}
int32_t building_sprite_cachesst::get_composed_axle_we_texture(int32_t key)
{
  return compose_axle(axle_we, key, "AXLE_HORIZONTAL_WE");
}
int32_t building_sprite_cachesst::get_composed_axle_vertical_texture(int32_t key)
{
  return compose_axle(axle_vertical, key, "AXLE_VERTICAL");
}

// Key layout: bit 0 frame, then three palette rows from bits 1 (gear), 9 (south axle) and 17
// (other axle), bit 25 south axle shown, bit 26 other axle shown. Failure answers the plain gear
// picture, as compose_axle does for axles.
int32_t building_sprite_cachesst::get_composed_gear_assembly_texture(int32_t key)
{
  const char *frame = (key & 1) ? "_2" : "_1";
  return cached_picture(
      gear_assembly, key,
      [&]() -> int32_t {
        SDL_Surface *axle = picture_surface(token_slot_texture(std::string("AXLE_HORIZONTAL_WE") + frame));
        SDL_Surface *fittings = picture_surface(token_slot_texture(std::string("AXLE_HORIZONTAL_WE_FITTINGS") + frame));
        SDL_Surface *gear = picture_surface(token_slot_texture(std::string("GEAR_ASSEMBLY") + frame));
        SDL_Surface *south = picture_surface(token_slot_texture(std::string("GEAR_ASSEMBLY_SOUTH_AXLE") + frame));
        // All four pictures are required, even when the key hides one or both axles.
        if (axle == nullptr || fittings == nullptr || gear == nullptr || south == nullptr) return 0;
        const descriptor_color_rawst *gear_color = key_palette(key, 1), *south_color = key_palette(key, 9),
                                     *axle_color = key_palette(key, 17);
        const bool show_south = (key >> 25) & 1, show_axle = (key >> 26) & 1;
        // The first opaque layer wins, from front to back: south axle, gear, fittings, axle.
        // Fittings keep their own colours, and a pixel covered by no layer is cleared.
        return compose_picture(axle, {axle, fittings, gear, south}, [&](uint8_t *o, int32_t x, int32_t y) {
          const uint8_t *p;
          if (show_south && is_opaque(p = layer_pixel_at(south, x, y)))
            recolour_pixel(o, p, south_color);
          else if (is_opaque(p = layer_pixel_at(gear, x, y)))
            recolour_pixel(o, p, gear_color);
          else if (show_axle && is_opaque(p = layer_pixel_at(fittings, x, y)))
            std::copy(p, p + 4, o);
          else if (show_axle && is_opaque(p = layer_pixel_at(axle, x, y)))
            recolour_pixel(o, p, axle_color);
          else
            std::fill(o, o + 4, uint8_t(0));
        });
      },
      [&](bool cached_failure) { return token_slot_texture(std::string("GEAR_ASSEMBLY") + (cached_failure ? "_1" : frame)); });
}

// Beyond the bits compose_named reads, bit 9 is wood, 10 to 13 the sides and 14 the frame. Key
// 0x4600 gives "ROLLERS_WOOD_N_2".
int32_t building_sprite_cachesst::get_composed_rollers_texture(int32_t key)
{
  return compose_named(rollers, key, [key] {
    return std::string("ROLLERS_") + ((key & 0x200) ? "WOOD_" : "STONE_") + joined_sides(key) +
           ((key & 0x4000) ? "_2" : "_1");
  });
}

int32_t building_sprite_cachesst::get_composed_track_stop_texture(int32_t key)
{
  return compose_named(track_stop, key, [key] {
    return std::string("TRACK_STOP_") + ((key & 0x200) ? "WOOD_" : "STONE_") + joined_sides(key);
  });
}

// Key layout: bit 0 frame, bits 1 to 8 body row, 9 to 16 axle row, 17 axle present, 18 planned, 19
// to 20 facing, 21 second tile. Facing counts in the order N, S, W, E, unlike the compass tables
// above.
int32_t building_sprite_cachesst::get_composed_screw_pump_texture(int32_t key)
{
  return cached_picture(
      screw_pump, key,
      [&]() -> int32_t {
        static const char *const FACING[4] = {"N", "S", "W", "E"};
        const int32_t facing = (key >> 19) & 3;
        const std::string frame = (key & 1) ? "_2" : "_1";
        SDL_Surface *base =
            picture_surface(token_slot_texture(std::string("SCREWPUMP_") + FACING[facing] + frame, {(key >> 21) & 1}));
        if (base == nullptr) return 0;
        const bool has_axle = (key >> 17) & 1, second_tile = (key >> 21) & 1;
        // The axle shows on one tile of the pump only: the second when facing N or W, the first
        // when facing E. Facing S never shows it.
        const bool axle_shown = has_axle && (((facing == 0 || facing == 2) && second_tile) || (facing == 3 && !second_tile));
        SDL_Surface *axle = nullptr;
        if (axle_shown) {
          axle = picture_surface(token_slot_texture("SCREWPUMP_AXLE" + frame));
          // A wanted axle without a picture fails the whole composition, so the missing-building
          // picture is shown and not a pump lacking its axle.
          if (axle == nullptr) return 0;
        }
        const descriptor_color_rawst *body_color = key_palette(key, 1), *axle_color = key_palette(key, 9);
        const planned_rule planned = (key & (1 << 18)) ? planned_rule::half : planned_rule::none;
        return compose_picture(base, {base, axle}, [&](uint8_t *o, int32_t x, int32_t y) {
          recolour_pixel(o, derived::pixel(base, x, y), body_color);
          o[3] = planned_alpha(o[3], planned);
          const uint8_t *a = layer_pixel_at(axle, x, y);
          if (!is_opaque(a)) return;
          uint8_t c[4];
          recolour_pixel(c, a, axle_color);
          // A solid axle pixel replaces the body's colour and alpha. A partly transparent one is
          // averaged with it, so 200 over 100 gives 150, and the body's alpha stays.
          if (a[3] == 255) {
            std::copy(c, c + 3, o);
            o[3] = planned_alpha(255, planned);
          } else {
            for (int ch = 0; ch < 3; ++ch) o[ch] = uint8_t((int32_t(c[ch]) + o[ch]) / 2);
          }
        });
      },
      missing_building);
}

// Key layout: bits 0 to 7 palette row, 8 frame, 9 to 10 and 11 to 12 the tile, 13 planned, 14
// north-south.
int32_t building_sprite_cachesst::get_composed_water_wheel_texture(int32_t key)
{
  return cached_picture(
      water_wheel, key,
      [&] {
        const std::string frame = (key & 0x100) ? "_2" : "_1";
        const int32_t a = (key >> 9) & 3, b = (key >> 11) & 3;
        int32_t base;
        // North-south wheels use only the second tile number; the token's first number is fixed at
        // 0.
        if (key & 0x4000) {
          base = token_slot_texture("WATER_WHEEL_NS" + frame, {0, b});
        } else {
          // The west-east tiles are numbered two to a column.
          const int32_t number = a * 2 + b;
          // Splits the running number into the token's two numbers: a = 1, b = 1 is number 3 and
          // gives {1, 1}, while a = 1, b = 2 is number 4 and gives {2, 0}.
          base = token_slot_texture("WATER_WHEEL_WE" + frame, {number / 2, number % 2});
        }
        return compose_single(base, key_palette(key, 0), (key & 0x2000) ? planned_rule::half : planned_rule::none);
      },
      no_fallback);
}

// The same low bits as the water wheel, but bits 14 to 16 hold a facing. The three-bit mask
// matches the eight names, so the index cannot run out of range.
int32_t building_sprite_cachesst::get_composed_windmill_texture(int32_t key)
{
  return cached_picture(
      windmill, key,
      [&] {
        const std::string name =
            std::string("WINDMILL_") + COMPASS_FROM_SOUTH[(key >> 14) & 7] + ((key & 0x100) ? "_2" : "_1");
        return compose_single(token_slot_texture(name, {(key >> 9) & 3, (key >> 11) & 3}), key_palette(key, 0),
                              (key & 0x2000) ? planned_rule::half : planned_rule::none);
      },
      no_fallback);
}

int32_t building_sprite_cachesst::get_composed_support_texture(int32_t key)
{
  return compose_named(support, key, [key] { return std::string("BLD_SUPPORT_") + material_word(key); });
}

int32_t building_sprite_cachesst::get_composed_weapon_rack_texture(int32_t key)
{
  return compose_named(weapon_rack, key, [key] { return rack_picture(key, "ITEM_WEAPON_RACK_"); });
}

int32_t building_sprite_cachesst::get_composed_armor_stand_texture(int32_t key)
{
  return compose_named(armor_stand, key, [key] { return rack_picture(key, "ITEM_ARMOR_STAND_"); });
}

// Key layout: bits 0 to 7 palette row, 8 to 15 picture, 16 to 17 material, 18 planned. Key 0x13C00
// names "BLD_BRIDGE_STONE_CONSTRUCTION" with palette row 0.
int32_t building_sprite_cachesst::get_composed_bridge_texture(int32_t key)
{
  return cached_picture(
      bridge, key,
      [&]() -> int32_t {
        const int32_t index = (key >> 8) & 0xff;
        // The picture number has eight bits but only 77 names exist. The check runs inside the
        // composer, so a bad number is cached as a failure and shows the missing-building picture.
        if (index > 76) return 0;
        const std::string name =
            std::string("BLD_BRIDGE_") + BRIDGE_MATERIALS[(key >> 16) & 3] + "_" + BRIDGE_SUFFIXES[index];
        return compose_single(token_slot_texture(name), key_palette(key, 0),
                              (key & (1 << 18)) ? planned_rule::bridge : planned_rule::none);
      },
      missing_building);
}

int32_t building_sprite_cachesst::get_composed_bars_texture(int32_t key)
{
  return cached_picture(
      bars, key,
      [&] {
        // Shape 0 and shape 11 have slots of their own; 1 to 10 count from the combination slot,
        // so shape 4 is three slots after it. Shapes 12 to 15 are clamped to 10 and cannot read
        // beyond that run.
        const int32_t shape = (key >> 9) & 15;
        int32_t base;
        if (shape == 0)
          base = slot_picture(TS_BLD_VERTICAL_BARS_N_UP);
        else if (shape == 11)
          base = slot_picture(TS_BLD_FLOOR_BARS);
        else
          base = slot_picture(TS_VERTICAL_BARS_COMBINATION + std::min(shape, 10) - 1);
        return compose_single(base, key_palette(key, 0), (key & 0x100) ? planned_rule::half : planned_rule::none);
      },
      no_fallback);
}

int32_t building_sprite_cachesst::get_composed_trap_texture(int32_t key)
{
  // Keys with bit 12 set have no picture at all, and are answered without taking up a cache entry.
  if (key & 0x1000) return 0;
  return cached_picture(
      trap, key,
      [&] { return compose_single(token_slot_texture(TRAP_PICTURES[(key >> 8) & 15]), key_palette(key, 0), planned_rule::none); },
      no_fallback);
}

// Key layout: bits 0 to 7 palette row, 8 to 10 view, 11 to 12 and 13 to 14 the two tile numbers,
// 15 to 17 goods. View must be checked first, as it can reach 7 while VIEWS has five names.
int32_t building_sprite_cachesst::get_composed_wagon_texture(int32_t key)
{
  static const char *const VIEWS[5] = {"BLD", "N", "S", "W", "E"};
  const int32_t view = (key >> 8) & 7;
  if (view > 4) return 0;
  return cached_picture(
      wagon, key,
      [&]() -> int32_t {
        const int32_t h = (key >> 11) & 3, g = (key >> 13) & 3, goods = (key >> 15) & 7;
        const bool side = view >= 3;
        if (h > 2) return 0;
        // Side views (W and E) number three pictures for each step of h, the others four. With h =
        // 1 and g = 2 that is picture 5 from the side and 6 otherwise.
        SDL_Surface *base = picture_surface(token_numbered_texture(std::string("WAGON_") + VIEWS[view], side ? g + 3 * h : g + 4 * h));
        if (base == nullptr) return 0;
        // Goods past the four loads have no picture and are left out.
        SDL_Surface *load = nullptr;
        // Each tile has four loads in a row, so the strides are four times those of the wagon
        // itself. Goods 2, g = 1, h = 2 give 1 + 4 + 24 = 29 from the side and 1 + 4 + 32 = 37
        // otherwise.
        if (goods >= 1 && goods <= 4)
          load = picture_surface(token_numbered_texture(std::string("WAGON_GOODS_") + VIEWS[view],
                                          (goods - 1) + 4 * g + (side ? 12 : 16) * h));
        const descriptor_color_rawst *color = key_palette(key, 0);
        const int32_t made = compose_picture(base, {base}, [&](uint8_t *o, int32_t x, int32_t y) {
          recolour_pixel(o, derived::pixel(base, x, y), color);
        });
        // The goods keep their own colours, so they are laid on after the recolouring. A load
        // without a picture still leaves a usable empty wagon.
        if (made != 0 && load != nullptr) SDL_BlitSurface(load, nullptr, enabler.textures->get_surface(made), nullptr);
        return made;
      },
      no_fallback);
}

int32_t building_sprite_cachesst::get_composed_ballista_texture(int32_t key)
{
  return compose_engine(ballista, key, "BALLISTA");
}

int32_t building_sprite_cachesst::get_composed_catapult_texture(int32_t key)
{
  return compose_engine(catapult, key, "CATAPULT");
}

// Key layout: bits 0 to 7 body row, 8 planned, 9 to 11 facing, 12 to 14 ammunition level, 15 to 22
// ammunition row, 23 firing.
int32_t building_sprite_cachesst::get_composed_bolt_thrower_texture(int32_t key)
{
  return cached_picture(
      bolt_thrower, key,
      [&]() -> int32_t {
        const char *facing = COMPASS_FROM_NORTH[(key >> 9) & 7];
        const bool firing = (key >> 23) & 1;
        SDL_Surface *base =
            picture_surface(token_slot_texture(std::string(firing ? "BOLT_THROWER_FIRING_" : "BOLT_THROWER_READY_") + facing));
        if (base == nullptr) return 0;
        // Level 0 draws no ammunition; levels 1 to 5 use pictures 0 to 4, and 6 and 7 share the
        // fullest one. If that picture is missing, the thrower is drawn without it.
        const int32_t level = (key >> 12) & 7;
        SDL_Surface *ammo =
            level > 0 ? picture_surface(token_numbered_texture(std::string("BOLT_THROWER_AMMO_") + facing, std::min(level, 5) - 1))
                      : nullptr;
        const descriptor_color_rawst *body_color = key_palette(key, 0), *ammo_color = key_palette(key, 15);
        const planned_rule planned = (key & 0x100) ? planned_rule::half : planned_rule::none;
        return compose_picture(base, {base, ammo}, [&](uint8_t *o, int32_t x, int32_t y) {
          const uint8_t *a = layer_pixel_at(ammo, x, y);
          if (is_opaque(a))
            recolour_pixel(o, a, ammo_color);
          else
            recolour_pixel(o, derived::pixel(base, x, y), body_color);
          o[3] = planned_alpha(o[3], planned);
        });
      },
      no_fallback);
}

// Looks the table up by a key packed from all arguments and fills it on a miss. The cache owns the
// table, so the returned pointer is good only until clear(). A building with nothing to draw still
// gets its table, and later asks do not search for its pictures again.
building_texture_tablest *building_sprite_cachesst::get_composed_building_textures(int32_t kind, int32_t type,
                                                                                  int32_t custom_id, int32_t mat_type,
                                                                                  int32_t mat_index, int32_t flags,
                                                                                  bool planned)
{
  int32_t code = type;
  // Custom ids are moved above the built-in type numbers so that the two cannot share a key:
  // custom workshop 3 becomes 28, custom furnace 3 becomes 11.
  if (kind == KIND_WORKSHOP && type == WORKSHOP_CUSTOM && custom_id >= 0) code = custom_id + 25;
  if (kind == KIND_FURNACE && type == FURNACE_CUSTOM && custom_id >= 0) code = custom_id + 8;
  // At most 16000, the code fits in 14 bits. Shifted by 8 it ends at bit 21, clear of the kind
  // bits that start at 24.
  code = std::clamp(code, 0, 16000);
  if (kind == KIND_TRADE_DEPOT) code = 0;
  const int32_t palette_code = mat_type != -1 ? material_palette_code(mat_type, mat_index) : 0;
  // The parts are added, not combined bit by bit, so a flag that overlaps bits 0 to 26 would carry
  // into another field. Custom workshop 3 with palette row 7 and no flags gives 28 * 256 + 7 =
  // 7175.
  int32_t key = flags;
  if (kind == KIND_FURNACE) key += 1 << 24;
  if (kind == KIND_TRADE_DEPOT) key += 1 << 25;
  if (planned) key += 1 << 26;
  key += (code << 8) + palette_code;

  const auto key_of = [](const std::unique_ptr<building_texture_tablest> &t) { return t->key; };
  const int32_t at = sorted_vector_search(building_tables, key, key_of);
  if (at >= 0) return building_tables[size_t(at)].get();
  auto table = std::make_unique<building_texture_tablest>();
  table->key = key;
  building_texture_tablest *kept = insert_building_texture_table(building_tables, std::move(table));
  if (enabler.textures != nullptr) fill_building_table(*kept, kind, type, custom_id, flags, palette_code, planned);
  return kept;
}

// Key layout: bit 0 gem instead of glass, bit 1 planned, bits 2 to 9 palette row.
int32_t building_sprite_cachesst::get_window_texture(int32_t key)
{
  return cached_picture(
      window, key,
      [key]() -> int32_t {
        const int32_t source = slot_picture((key & 1) ? TS_ITEM_WINDOW_GEM : TS_ITEM_WINDOW_GLASS);
        return compose_single(source, key_palette(key, 2), (key & 2) ? planned_rule::half : planned_rule::none);
      },
      no_fallback);
}

// The inverse of the lookup in get_composed_bridge_texture. An unknown name gives -1, which
// callers need to check before packing the number into a key.
int32_t bridge_picture_index(std::string_view name)
{
  for (int32_t i = 0; i < 77; ++i)
    if (name == BRIDGE_SUFFIXES[i]) return i;
  return -1;
}

// The key hashes need no reset: an emptied cache is answered before its hash is read, and once it
// fills again a count or key that does not match exposes old contents. A newly added cache has to
// be listed here too. Table pointers handed out earlier are dead after this call.
void building_sprite_cachesst::clear()
{
  for (sprite_cachet *cache : {&axle_ns, &axle_we, &axle_vertical, &gear_assembly, &rollers, &screw_pump, &water_wheel,
                               &windmill, &support, &bridge, &bars, &weapon_rack, &armor_stand, &trap, &track_stop,
                               &wagon, &ballista, &catapult, &bolt_thrower, &window})
    cache->clear();
  building_tables.clear();
}
