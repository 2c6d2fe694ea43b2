/*
 * Turns packed integer keys into tinted item sprites and remembers each result, so that a repeated
 * request costs a lookup instead of a new picture. A miss enters the key with its default graphic,
 * decodes the key's bit fields into a choice of sprite, colour and extra layers, draws them into a
 * newly added surface and stores that texture under the key. Beds, cages and statues draw their
 * own layers but follow the same order: enter the key, compose, then store. The code reads the
 * shared slot table in gps, the surfaces in enabler.textures and the definitions in world, so
 * these have to be filled before keys are first requested. A failed composition is remembered too
 * and is not tried again until clear().
 */
#include "render/sprites/item_sprite_caches.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "core/enabler.h"
#include "defs/creature_raw.h"
#include "defs/graphics/item_graphics.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_toy_food.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "render/creature_textures.h"
#include "render/derived_textures.h"
#include "render/screen.h"
#include "render/sprites/recolour.h"
#include "render/surface_ops.h"
#include "render/texture_indices.h"
#include "render/textures.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/world.h"

item_sprite_cachesst item_sprite_caches;

namespace {

// The texture of a graphics token's slot (plus `offset` within its group);
// 0 for a token the table does not know.
int32_t item_token_texture(const std::string &name, int32_t offset = 0)
{
    const texture_tokenst *token = find_texture_token(name);
    // For a list token `first` indexes the contents lists, as list_entry uses it, so reading it as
    // a slot number would return an unrelated texture.
    if (token == nullptr || token->kind == texture_token_kind::list || token->kind == texture_token_kind::ignore ||
        token->kind == texture_token_kind::custom_workshop)
        return 0;
    // The range check covers the whole slot table, not the token's own group. Callers keep the
    // offset inside the group; get_slab_texture, for example, passes 0 to 26 for engravings 1 to
    // 27.
    const int32_t at = token->first + offset;
    return at >= 0 && at < TEXTURE_SLOT_COUNT ? gps.texture_indices.slot[at] : 0;
}

// The slot of a member's default graphic, -1 for a token that names no
// single slot (or none); its texture is read at each answer, so a slot
// filled after the key was met answers from then on.
int32_t fallback_slot_of(const char *fallback)
{
    // A null name is allowed and gives -1, which later reads as texture 0. The hides and the item
    // definitions rely on this to answer 0 when nothing can be drawn.
    const texture_tokenst *token = fallback ? find_texture_token(fallback) : nullptr;
    if (token == nullptr || token->kind == texture_token_kind::list || token->kind == texture_token_kind::ignore ||
        token->kind == texture_token_kind::custom_workshop)
        return -1;
    return token->first >= 0 && token->first < TEXTURE_SLOT_COUNT ? token->first : -1;
}
// Testing the sign is enough here because fallback_slot_of has already checked the upper bound of
// the slots passed in.
int32_t slot_texture(int32_t slot) { return slot >= 0 ? gps.texture_indices.slot[slot] : 0; }

// A known key's answer: its composed sprite, or the default graphic while
// its sprite is missing.
template <class Entry> int32_t answer(const Entry &e) { return e.texture != 0 ? e.texture : slot_texture(e.fallback_slot); }

// What a member composes for a key: the sprite's token, the colour byte and
// whether the alpha is halved. An empty token is a choice of no sprite.
struct sprite_choicest {
    std::string token;
    int32_t color_byte = 0;
    bool half_alpha = false;
    // Added to the token's first slot; it has no effect when `texture` is given.
    int32_t offset = 0;
    // 0 differs from -1 here: -1 sends request() to the token, while 0 counts as a sprite that was
    // given and found empty.
    int32_t texture = -1;  // a sprite given by index instead of by token
    // An overlay blended over the body in the same colour, -1 for none; a
    // required one that is missing answers the default graphic.
    int32_t overlay = -1;
    // An overlay of 0 counts as missing as well, since item_surface has no surface for it.
    bool overlay_required = false;
    int32_t marker = 0;  // a lock mark laid on last, 0 none
    // A decoration laid on top in a colour of its own, never blended; the
    // body kept as drawn when `body_as_drawn`.
    int32_t decoration = 0;
    int32_t decoration_color_byte = 0;
    // Setting this sends request() down the layered path even when there is no decoration.
    bool body_as_drawn = false;
    bool zero_default = false;  // answer 0, not the default graphic, for a missing body
};

// Index 0 is an empty slot and yields null, which callers take as nothing to draw. A non-null
// result also proves that enabler.textures is set, so code after such a check uses the table
// directly.
SDL_Surface *item_surface(int32_t id) { return id > 0 && enabler.textures ? enabler.textures->get_surface(id) : nullptr; }

// The lock mark: opaque pixels replace, partly transparent ones darken only
// where the picture is empty; then the mark is laid over the whole picture.
void lay_marker(SDL_Surface *to, SDL_Surface *marker)
{
    {
        // The inner scope releases these locks before the second pass takes its own.
        surface_locks locks{marker, to};
        for (int32_t y = 0; y < to->h && y < marker->h; ++y)
            for (int32_t x = 0; x < to->w && x < marker->w; ++x) {
                const uint8_t *m = derived::pixel(marker, x, y);
                uint8_t *d = derived::pixel(to, x, y);
                if (m[3] == 255) {
                    std::memcpy(d, m, 4);
                } else if (m[3] != 0 && d[3] == 0) {
                    // Only empty pixels get this black base. A mark pixel of alpha 128 over an
                    // empty pixel first becomes black at alpha 128, and the second pass then
                    // blends the mark's colour over it.
                    d[0] = d[1] = d[2] = 0;
                    d[3] = m[3];
                }
            }
    }
    // The second pass has to follow the first, because it blends over the black base and the
    // opaque pixels written there.
    surface_locks locks{marker, to};
    for (int32_t y = 0; y < to->h && y < marker->h; ++y)
        for (int32_t x = 0; x < to->w && x < marker->w; ++x) {
            const uint8_t *m = derived::pixel(marker, x, y);
            if (m[3] != 0)
                blend_pixel_over(derived::pixel(to, x, y), m, m[3]);
        }
}

// The sprite recoloured into a new texture, the overlay (null for none)
// blended over it in the same colour; 0 when it cannot be made. Overlays
// smaller than the body are transparent beyond their edge.
int32_t compose(int32_t sprite, int32_t color_byte, bool half_alpha, SDL_Surface *overlay = nullptr,
                SDL_Surface *marker = nullptr)
{
    ::textures *table = enabler.textures;
    SDL_Surface *from = table ? table->get_surface(sprite) : nullptr;
    if (!from)
        return 0;
    // The new surface takes the sprite's exact size, so the loops below can index both surfaces
    // with the same coordinates.
    const int32_t made = table->add_blank_surface(from->w, from->h);
    SDL_Surface *to = table->get_surface(made);
    if (!to)
        return 0;
    const descriptor_color_rawst *row = get_palette_row(color_byte);
    {
        surface_locks locks{from, to};
        for (int32_t y = 0; y < from->h; ++y)
            for (int32_t x = 0; x < from->w; ++x) {
                uint8_t *out = derived::pixel(to, x, y);
                recolour_pixel(out, derived::pixel(from, x, y), row);
                // Halving runs after the recolouring, which writes the whole output pixel, and
                // before the overlay and marker, so it applies to the body alone. An alpha of 255
                // becomes 127.
                if (half_alpha && out[3] != 0)
                    out[3] = uint8_t(out[3] >> 1);
            }
    }
    // The overlay goes on before the marker so that the lock mark ends up on top.
    if (overlay)
        composite_recolored_over(to, overlay, row);
    if (marker)
        lay_marker(to, marker);
    return made;
}

// The request every member shares. `fallback` is the default graphic's
// token; `single` members answer 0 for an unset sprite.
template <class Cache, class K, class Choose>
int32_t request(Cache &cache, K key, const char *fallback, bool single, Choose choose)
{
    // A known key returns here even when its composition failed; answer() then reads the default
    // slot as it stands now.
    if (const auto *found = cache.find(key))
        return answer(*found);
    const int32_t fallback_slot = fallback_slot_of(fallback);
    const auto default_graphic = [&] { return slot_texture(fallback_slot); };
    // The key is entered before anything is chosen or drawn, so each early return below leaves it
    // known with texture 0. Without this a sprite that cannot be made would be attempted again on
    // each request.
    cache.add(key, fallback_slot);
    const sprite_choicest c = choose(key);
    // An empty token with no texture index is the choice of no sprite, which gives the default
    // graphic even for `single` members.
    if (c.token.empty() && c.texture < 0)
        return default_graphic();
    const int32_t sprite = c.texture >= 0 ? c.texture : item_token_texture(c.token, c.offset);
    if (sprite == 0)
        return single ? 0 : default_graphic();
    // A slot may hold an index that has no surface behind it. Past this check both the table and
    // the sprite's surface are known to exist, and the layered path uses them unchecked.
    if (!enabler.textures || !enabler.textures->get_surface(sprite))
        return default_graphic();
    // This path reads neither the overlay, the marker nor half_alpha. A choice therefore uses
    // either a decoration or those fields, and a new member that needs both has to extend this
    // branch.
    if (c.decoration != 0 || c.body_as_drawn) {
        SDL_Surface *body = item_surface(sprite), *decoration = item_surface(c.decoration);
        const int32_t made = enabler.textures->add_blank_surface(body->w, body->h);
        SDL_Surface *to = item_surface(made);
        if (!to)
            return sprite;
        // Layers are listed from the top down, so the body comes last. When the decoration has no
        // surface, the stack starts at layers + 1 and holds the body alone.
        const recolour_layerst layers[2] = {{decoration, get_palette_row(c.decoration_color_byte), false},
                                            {body, get_palette_row(c.color_byte), c.body_as_drawn}};
        {
            surface_locks locks{body, decoration, to};
            stack_recolored_layers(to, decoration ? layers : layers + 1, decoration ? 2 : 1);
        }
        cache.set_texture(key, made);
        return made;
    }
    SDL_Surface *overlay = c.overlay >= 0 ? item_surface(c.overlay) : nullptr;
    // A required overlay is checked before composing, so no surface is added to the table for a
    // picture that would not be used.
    if (c.overlay_required && !overlay)
        return default_graphic();
    const int32_t made = compose(sprite, c.color_byte, c.half_alpha, overlay, item_surface(c.marker));
    if (made == 0)
        return sprite;
    // The texture is stored by key, not through a pointer kept from find, because such a pointer
    // is valid only until the next add.
    cache.set_texture(key, made);
    return made;
}

// Takes eight bits of a key starting at `shift`; byte_at(0x1234, 8) is 0x12. The mask also removes
// the sign bits that widening a negative 32-bit key brings in.
int32_t byte_at(int64_t key, int32_t shift) { return int32_t((key >> shift) & 0xff); }

// Indexed by the low two bits of grate and coffin keys, so the order is part of the key format and
// cannot change alone.
const char *const CLASS_WORD[4] = {"WOOD", "STONE", "METAL", "GLASS"};

// The same token is both the sprite and the default graphic, and bits 0-7 of the key are the
// colour byte. The cache compares whole keys, so stray higher bits would create extra entries with
// the same look.
int32_t single(item_cachet &cache, int32_t key, const char *token)
{
    return request(cache, key, token, true, [&](int32_t k) { return sprite_choicest{token, byte_at(k, 0), false, 0, -1}; });
}

} // namespace

// The members that go through single() differ only in cache and token. Each kind needs a cache of
// its own because the same key, say 5, means colour 5 of a different sprite in each.
int32_t item_sprite_cachesst::get_pipe_section_texture(int32_t k) { return single(pipe_section_textures, k, "ITEM_PIPE_SECTION"); }
int32_t item_sprite_cachesst::get_liquid_texture(int32_t k) { return single(liquid_textures, k, "ITEM_LIQUID"); }
int32_t item_sprite_cachesst::get_powder_texture(int32_t k) { return single(powder_textures, k, "ITEM_POWDER"); }
int32_t item_sprite_cachesst::get_blocks_texture(int32_t k) { return single(blocks_textures, k, "ITEM_BLOCKS"); }
int32_t item_sprite_cachesst::get_wood_texture(int32_t k) { return single(wood_textures, k, "ITEM_WOOD"); }
int32_t item_sprite_cachesst::get_sheet_texture(int32_t k) { return single(sheet_textures, k, "ITEM_SHEET"); }
int32_t item_sprite_cachesst::get_splint_texture(int32_t k) { return single(splint_textures, k, "ITEM_SPLINT"); }
int32_t item_sprite_cachesst::get_crutch_texture(int32_t k) { return single(crutch_textures, k, "ITEM_CRUTCH"); }
int32_t item_sprite_cachesst::get_anvil_texture(int32_t k) { return single(anvil_textures, k, "ITEM_ANVIL"); }
int32_t item_sprite_cachesst::get_thread_texture(int32_t k) { return single(thread_textures, k, "ITEM_THREAD"); }
int32_t item_sprite_cachesst::get_backpack_texture(int32_t k) { return single(backpack_textures, k, "ITEM_BACKPACK"); }
int32_t item_sprite_cachesst::get_quiver_texture(int32_t k) { return single(quiver_textures, k, "ITEM_QUIVER"); }
int32_t item_sprite_cachesst::get_catapult_parts_texture(int32_t k)
{
    return single(catapult_parts_textures, k, "ITEM_CATAPULT_PARTS");
}
int32_t item_sprite_cachesst::get_ballista_parts_texture(int32_t k)
{
    return single(ballista_parts_textures, k, "ITEM_BALLISTA_PARTS");
}
int32_t item_sprite_cachesst::get_bolt_thrower_parts_texture(int32_t k)
{
    return single(bolt_thrower_parts_textures, k, "ITEM_BOLT_THROWER_PARTS");
}
int32_t item_sprite_cachesst::get_trap_parts_texture(int32_t k) { return single(trap_parts_textures, k, "ITEM_MECHANISMS"); }
int32_t item_sprite_cachesst::get_cloth_texture(int32_t k) { return single(cloth_textures, k, "ITEM_CLOTH"); }

// Bit 8 selects soap and bits 0-7 hold the colour: key 0x105 is soap in colour 5. The default
// graphic is the plain bar in both cases.
int32_t item_sprite_cachesst::get_bar_texture(int32_t key)
{
    return request(bar_textures, key, "ITEM_BARS", false, [](int32_t k) {
        return sprite_choicest{(k & 0x100) ? "ITEM_BARS_SOAP" : "ITEM_BARS", byte_at(k, 0)};
    });
}

// Bits 0-1 give the material and bits 2-9 the colour. Metal is tested first, so it wins when both
// bits are set; with neither set the default graphic answers. Key 0x16 is metal in colour 5.
int32_t item_sprite_cachesst::get_chain_texture(int32_t key)
{
    return request(chain_textures, key, "ITEM_CHAIN_ROPE", false, [](int32_t k) {
        const char *token = (k & 2) ? "ITEM_CHAIN_METAL" : (k & 1) ? "ITEM_CHAIN_ROPE" : "";
        return sprite_choicest{token, byte_at(k, 2)};
    });
}

int32_t item_sprite_cachesst::get_flask_texture(int32_t key)
{
    return request(flask_textures, key, "ITEM_FLASK_METAL", false, [](int32_t k) {
        // Code 3 has no flask of its own; its empty token leads to the metal default.
        static const char *const TOKENS[4] = {"ITEM_FLASK_METAL", "ITEM_FLASK_LEATHER", "ITEM_FLASK_GLASS", ""};
        return sprite_choicest{TOKENS[k & 3], byte_at(k, 2)};
    });
}

int32_t item_sprite_cachesst::get_window_texture(int32_t key)
{
    // The chosen token also serves as the default graphic, so a gem window that cannot be composed
    // still shows as a gem window. This works because the choice depends on the key alone.
    const char *chosen = (key & 1) ? "ITEM_WINDOW_GEM" : "ITEM_WINDOW_GLASS";
    return request(window_textures, key, chosen, false, [&](int32_t k) {
        // Bit 1 asks for halved alpha: key 0x17 is a gem window, half transparent, in colour 5.
        return sprite_choicest{chosen, byte_at(k, 2), (k & 2) != 0};
    });
}

int32_t item_sprite_cachesst::get_instrument_texture(int32_t key)
{
    return request(instrument_textures, key, "ITEM_INSTRUMENT_KEYBOARD_BUILDING", false, [](int32_t k) {
        static const char *const KINDS[5] = {"", "KEYBOARD", "STRINGED", "WIND", "PERCUSSION"};
        // The field is three bits wide but only 1 to 4 name a kind; the test below keeps 5 to 7
        // from reading past KINDS. Key 0xB05 gives kind 2, building form, halved alpha and colour
        // 5, hence ITEM_INSTRUMENT_STRINGED_BUILDING.
        const int32_t kind = (k >> 10) & 7;
        if (kind < 1 || kind > 4)
            return sprite_choicest{};
        return sprite_choicest{std::string("ITEM_INSTRUMENT_") + KINDS[kind] + ((k & 0x200) ? "_BUILDING" : "_HANDHELD"),
                               byte_at(k, 0), (k & 0x100) != 0};
    });
}

int32_t item_sprite_cachesst::get_grate_texture(int32_t key)
{
    // Bits 0-1 are the material, 2-9 the colour, 10 open and 11 wall. Key 0xC15 reads as material
    // 1, colour 5, open, wall: ITEM_GRATE_STONE_WALL_OPEN.
    return request(grate_textures, key, "ITEM_GRATE_STONE_WALL_CLOSED", false, [](int32_t k) {
        return sprite_choicest{std::string("ITEM_GRATE_") + CLASS_WORD[k & 3] + ((k & 0x800) ? "_WALL_" : "_FLOOR_") +
                                   ((k & 0x400) ? "OPEN" : "CLOSED"),
                               byte_at(k, 2)};
    });
}

int32_t item_sprite_cachesst::get_traction_bench_texture(int32_t key)
{
    return request(traction_bench_textures, key, "ITEM_TRACTION_BENCH_STONE_ROPE", false, [](int32_t k) {
        // These tokens say WOODEN where CLASS_WORD says WOOD, so the names are spelled out instead
        // of being built from that table.
        static const char *const TOKENS[4] = {"ITEM_TRACTION_BENCH_WOODEN_ROPE", "ITEM_TRACTION_BENCH_STONE_ROPE",
                                              "ITEM_TRACTION_BENCH_METAL_ROPE", "ITEM_TRACTION_BENCH_GLASS_ROPE"};
        return sprite_choicest{TOKENS[k & 3], byte_at(k, 2)};
    });
}

int32_t item_sprite_cachesst::get_coffin_texture(int32_t key)
{
    return request(coffin_textures, key, "ITEM_COFFIN_STONE", false, [](int32_t k) {
        // Bit 10 adds the _UNUSED suffix; the colour sits in bits 2-9, directly below it.
        return sprite_choicest{std::string("ITEM_COFFIN_") + CLASS_WORD[k & 3] + ((k & 0x400) ? "_UNUSED" : ""),
                               byte_at(k, 2)};
    });
}

int32_t item_sprite_cachesst::get_animal_trap_texture(int32_t key)
{
    return request(animal_trap_textures, key, "ITEM_ANIMAL_TRAP_METAL", false, [](int32_t k) {
        // Bit 9 picks the occupied picture and bits 0-7 the colour. Bit 8 is not read here, yet it
        // still separates two keys in the cache.
        return sprite_choicest{(k & 0x200) ? "ITEM_ANIMAL_TRAP_METAL_OCCUPIED" : "ITEM_ANIMAL_TRAP_METAL", byte_at(k, 0)};
    });
}

int32_t item_sprite_cachesst::get_egg_texture(int32_t key)
{
    return request(egg_textures, key, "ITEM_EGG_SIZE2", false, [](int32_t k) {
        // The two-bit size code is zero-based while the tokens start at SIZE1, so key 0x105 gives
        // ITEM_EGG_SIZE2 in colour 5.
        return sprite_choicest{"ITEM_EGG_SIZE" + std::to_string(((k >> 8) & 3) + 1), byte_at(k, 0)};
    });
}

int32_t item_sprite_cachesst::get_book_texture(int32_t key)
{
    return request(book_textures, key, "ITEM_BOOK_METAL", false, [](int32_t k) {
        // The material bits are tested from the highest down, so glass wins over stone and stone
        // over wood; with none set the book is metal.
        const char *token = (k & 0x400)   ? "ITEM_BOOK_GLASS"
                            : (k & 0x200) ? "ITEM_BOOK_STONE"
                            : (k & 0x100) ? "ITEM_BOOK_WOOD"
                                          : "ITEM_BOOK_METAL";
        return sprite_choicest{token, byte_at(k, 0), false, 0, -1};
    });
}

int32_t item_sprite_cachesst::get_coin_texture(int32_t key)
{
    return request(coin_textures, key, "ITEM_COINS_PILE_3", false, [](int32_t k) {
        // Indexed by coin_pile_code, whose codes 3 and 4 are not in order of size: 4 is the pile
        // of 100 to 999 coins and 3 the larger one. Changing this order means changing that
        // function too. Codes 5 to 7 fall to the default graphic.
        static const char *const TOKENS[8] = {"ITEM_COINS_SINGLE", "ITEM_COINS_PILE_1", "ITEM_COINS_PILE_2",
                                              "ITEM_COINS_PILE_4", "ITEM_COINS_PILE_3", "", "", ""};
        return sprite_choicest{TOKENS[k & 7], byte_at(k, 4)};
    });
}

int32_t item_sprite_cachesst::get_rock_texture(int64_t key)
{
    return request(rock_textures, key, "ITEM_ROCK", false, [](int64_t k) {
        sprite_choicest c{"ITEM_ROCK", byte_at(k, 0)};
        // Without bit 8 the rock is an ordinary one and the sphere field is ignored.
        if (!(k & 0x100))
            return c;
        // The sphere number is one-based, hence the offsets of sphere - 1. Key 0x705 has bit 8
        // set, sphere 3 and colour 5, so it takes offset 2 in the remnant group.
        const int32_t sphere = int32_t((k >> 9) & 0xff);
        // The slot is probed here, not left to request(), so that an empty one falls to the
        // default remnant and then to the plain rock already in `c`.
        if (sphere >= 1 && sphere <= 130 && item_token_texture("ITEM_MYTHICAL_REMNANT", sphere - 1) != 0) {
            c.token = "ITEM_MYTHICAL_REMNANT";
            c.offset = sphere - 1;
        } else if (item_token_texture("ITEM_MYTHICAL_REMNANT_DEFAULT") != 0) {
            c.token = "ITEM_MYTHICAL_REMNANT_DEFAULT";
        }
        return c;
    });
}

int32_t item_sprite_cachesst::get_slab_texture(int32_t key)
{
    return request(slab_textures, key, "ITEM_SLAB_BLANK", false, [](int32_t k) {
        sprite_choicest c{"ITEM_SLAB_BLANK", byte_at(k, 0)};
        const int32_t engraving = byte_at(k, 8);
        // Engravings are numbered 1 to 27; 0, a higher number or an empty slot leaves the blank
        // slab chosen above.
        if (engraving >= 1 && engraving <= 27 && item_token_texture("ITEM_SLAB_ENGRAVED", engraving - 1) != 0) {
            c.token = "ITEM_SLAB_ENGRAVED";
            c.offset = engraving - 1;
        }
        return c;
    });
}

int32_t item_sprite_cachesst::get_gem_texture(int64_t value)
{
    // Every field of a gem key lies in its low 28 bits.
    const int64_t key = int64_t(int32_t(uint32_t(value)));
    // Bits 0-7 are the colour, 8-11 the cut and 12-27 the shape: key 0x3205 is shape 3, cut 2,
    // colour 5.
    const int32_t shape = int32_t((key >> 12) & 0xffff), cut = int32_t((key >> 8) & 0xf);
    const std::vector<descriptor_shape_rawst *> &shapes = world.raws.descriptors.shapes;
    const descriptor_shape_rawst *descriptor = size_t(shape) < shapes.size() ? shapes[size_t(shape)] : nullptr;
    // This shape answers before the cache is consulted, so its picture is neither coloured nor
    // stored.
    if (descriptor && descriptor->token == "GIZZARD_STONE")
        return item_token_texture("BODYPART_GIZZARD_STONE");
    const char *fallback = cut == 0 ? "ITEM_LARGE_GEM" : "ITEM_GEMS";
    return request(gem_textures, key, fallback, false, [&](int64_t k) {
        sprite_choicest c{fallback, byte_at(k, 0)};
        // The cut field can reach 15, so both the limit of 4 and the list's own length are checked
        // before it is used as an index. An empty entry keeps the generic gem token.
        if (descriptor && cut <= 4 && size_t(cut) < descriptor->gem_textures.size() &&
            descriptor->gem_textures[size_t(cut)] != 0) {
            c.token.clear();
            c.texture = descriptor->gem_textures[size_t(cut)];
        }
        return c;
    });
}

namespace {

const char *const MATERIAL_WORD[4] = {"WOOD", "STONE", "METAL", "GLASS"};

// Chairs, tables, cabinets and boxes: the material's body under a variant
// overlay, both required; colour byte in bits 18-25.
int32_t furniture(item_cachet &cache, int32_t key, const char *kind, const char *variant, int32_t w)
{
    // The string has to outlive the request, which takes a bare pointer to its text and runs the
    // lambda that reads it again.
    const std::string fallback = std::string("ITEM_") + kind;
    return request(cache, key, fallback.c_str(), false, [&](int32_t k) {
        sprite_choicest c{fallback + "_" + MATERIAL_WORD[k & 3], byte_at(k, 18)};
        // `w` is not stored with the entry, so it must follow from the key; otherwise two variants
        // would share one cached picture.
        c.overlay = item_token_texture(variant, w);
        c.overlay_required = true;
        return c;
    });
}

} // namespace

int32_t item_sprite_cachesst::get_chair_texture(int32_t key)
{
    return furniture(chair_textures, key, "CHAIR", "ITEM_CHAIR_LEG_VARIANT", 0);
}
int32_t item_sprite_cachesst::get_table_texture(int32_t key)
{
    return furniture(table_textures, key, "TABLE", "ITEM_TABLE_LEG_VARIANT", 0);
}
int32_t item_sprite_cachesst::get_cabinet_texture(int32_t key)
{
    return furniture(cabinet_textures, key, "CABINET", "ITEM_CABINET_VARIANT", 0);
}
int32_t item_sprite_cachesst::get_box_texture(int32_t key)
{
    // Bits 5-6 select one of four box variants, while chairs, tables and cabinets pass 0.
    return furniture(box_textures, key, "BOX", "ITEM_BOX_VARIANT", (key >> 5) & 3);
}

// A bed has three layers in separate colours, more than request() can stack, so its steps are
// repeated here. Bits 0-1 are the frame, 2 the sheet, 3-4 the pillow, 5-12 the frame's colour and
// 13-20 the sheet's.
int32_t item_sprite_cachesst::get_bed_texture(int32_t key)
{
    if (const auto *found = bed_textures.find(key))
        return answer(*found);
    const int32_t fallback_slot = fallback_slot_of("ITEM_BED");
    const auto bed = [fallback_slot] { return slot_texture(fallback_slot); };
    bed_textures.add(key, fallback_slot);
    static const char *const FRAMES[3] = {"ITEM_BED_WOOD", "ITEM_BED_STONE", "ITEM_BED_METAL"};
    // Frame code 3 has no entry in FRAMES, so it has to leave before the array is indexed.
    if ((key & 3) == 3)
        return bed();
    SDL_Surface *frame = item_surface(item_token_texture(FRAMES[key & 3]));
    SDL_Surface *sheet = item_surface(item_token_texture("ITEM_BED_SHEET_VARIANT", (key >> 2) & 1));
    // The two-bit pillow field can hold 3, which is folded onto the last variant, 2.
    SDL_Surface *pillow = item_surface(item_token_texture("ITEM_BED_PILLOW_VARIANT", std::min((key >> 3) & 3, 2)));
    // All three parts are needed: a bed without its sheet or pillow shows the default graphic, not
    // a partial picture.
    if (!frame || !sheet || !pillow)
        return bed();
    const int32_t made = enabler.textures->add_blank_surface(frame->w, frame->h);
    SDL_Surface *to = item_surface(made);
    if (!to)
        return bed();
    // From the top: the pillow as drawn, the sheet and the frame in their colours.
    const recolour_layerst layers[3] = {{pillow, nullptr, true},
                                        {sheet, get_palette_row(byte_at(key, 13)), false},
                                        {frame, get_palette_row(byte_at(key, 5)), false}};
    {
        surface_locks locks{frame, sheet, pillow, to};
        stack_recolored_layers(to, layers, 3);
    }
    bed_textures.set_texture(key, made);
    return made;
}

int32_t item_sprite_cachesst::get_door_texture(int32_t key)
{
    // Bit 19 set means open. Closed and open doors have different default graphics, both settled
    // before the request because the key fixes them.
    const bool closed = !(key & (1 << 19));
    const char *fallback = closed ? "ITEM_DOOR_STONE_CLOSED" : "ITEM_DOOR_STONE_OPEN";
    return request(door_textures, key, fallback, false, [&](int32_t k) {
        const std::string m = std::string("ITEM_DOOR_") + MATERIAL_WORD[k & 3];
        // The field holds 0 to 7 but 7 is folded onto 6, which keeps the offsets below inside
        // seven variants.
        int32_t v = (k >> 2) & 7;
        if (v == 7)
            v = 6;
        const int32_t w = (k >> 5) & 3, d = (k >> 12) & 3;
        // The token stays empty because a texture index is assigned in each case below, and an
        // index of 0 or more takes precedence in request().
        sprite_choicest c{"", byte_at(k, 20)};
        // Damaged closed doors lie in groups of three per variant, so variant 2 with damage 3 is
        // offset 3 * 2 + 3 - 1 = 8. Open doors have no variants, only the three damage steps.
        if (closed)
            c.texture = d == 0 ? item_token_texture(m + "_CLOSED", v) : item_token_texture(m + "_CLOSED_DAMAGED", 3 * v + d - 1);
        else
            c.texture = d == 0 ? item_token_texture(m + "_OPEN") : item_token_texture(m + "_OPEN_DAMAGED", d - 1);
        if (c.texture == 0)
            c.texture = item_token_texture("ITEM_DOOR_STONE_CLOSED");
        // The group's first slot tells whether variant overlays are present at all.
        if (closed && item_token_texture("ITEM_DOOR_VARIANT") != 0) {
            const int32_t o = d == 0 ? item_token_texture("ITEM_DOOR_VARIANT", w)
                                     : item_token_texture("ITEM_DOOR_VARIANT_DAMAGED", 3 * w + d - 1);
            // The overlay is optional for doors: an empty slot leaves -1 and the plain door is
            // drawn.
            if (o != 0)
                c.overlay = o;
        }
        // Bit 18 asks for the lock mark, which is laid on closed doors only.
        if ((k & (1 << 18)) && closed)
            c.marker = item_token_texture("ITEM_DOOR_FORBIDDEN");
        return c;
    });
}

int32_t item_sprite_cachesst::get_hatch_cover_texture(int32_t key)
{
    const bool closed = !(key & (1 << 19));
    const char *fallback = closed ? "ITEM_HATCH_COVER_STONE_CLOSED" : "ITEM_HATCH_COVER_STONE_OPEN";
    return request(hatch_cover_textures, key, fallback, false, [&](int32_t k) {
        const std::string m = std::string("ITEM_HATCH_COVER_") + MATERIAL_WORD[k & 3];
        sprite_choicest c{closed ? m + "_CLOSED" : m + "_OPEN", byte_at(k, 20)};
        // Unlike a door, a closed hatch needs its overlay once the variant group's first slot is
        // filled: an empty slot for its own variant then gives the default graphic.
        if (closed && item_token_texture("ITEM_HATCH_COVER_VARIANT") != 0) {
            c.overlay = item_token_texture("ITEM_HATCH_COVER_VARIANT", (k >> 5) & 3);
            c.overlay_required = true;
        }
        if ((k & (1 << 18)) && closed)
            c.marker = item_token_texture("ITEM_HATCH_COVER_FORBIDDEN");
        return c;
    });
}

int32_t item_sprite_cachesst::get_floodgate_texture(int32_t key)
{
    return request(floodgate_textures, key, "ITEM_FLOODGATE_STONE_CLOSED", false, [](int32_t k) {
        const std::string m = std::string("ITEM_FLOODGATE_") + MATERIAL_WORD[k & 3];
        // The colour is in bits 18-25, so the open flag comes after it in bit 26, not in bit 19 as
        // for doors and hatches.
        sprite_choicest c{(k & (1 << 26)) ? m + "_OPEN" : m + "_CLOSED", byte_at(k, 18)};
        // Both open and closed gates take the overlay, and a missing one is simply left out.
        if (const int32_t o = item_token_texture("ITEM_FLOODGATE_VARIANT", (k >> 5) & 3); o != 0)
            c.overlay = o;
        return c;
    });
}

namespace {

// The cage's bars over its occupant: an occupant pixel is copied as it is;
// a bar pixel, recoloured, replaces a transparent pixel or an opaque bar's
// own, and mixes into the occupant by its alpha otherwise.
void lay_bars(SDL_Surface *to, SDL_Surface *body, SDL_Surface *occupant, const descriptor_color_rawst *row)
{
    // `to` must not be larger than `body`, whose pixels are read below without a bounds check;
    // get_cage_texture creates `to` at the body's size. The occupant may have another size and is
    // clipped.
    surface_locks locks{body, occupant, to};
    for (int32_t y = 0; y < to->h; ++y)
        for (int32_t x = 0; x < to->w; ++x) {
            uint8_t *d = derived::pixel(to, x, y);
            const uint8_t *o = occupant && x < occupant->w && y < occupant->h ? derived::pixel(occupant, x, y) : nullptr;
            if (o && o[3] != 0)
                std::memcpy(d, o, 4);
            else
                std::memset(d, 0, 4);
            uint8_t bar[4];
            std::memcpy(bar, derived::pixel(body, x, y), 4);
            const uint32_t a = bar[3];
            if (a == 0)
                continue;
            uint8_t tinted[4];
            recolour_pixel(tinted, bar, row);
            // With nothing behind it a bar keeps its own alpha, so the gaps and soft edges of an
            // empty cage stay see-through.
            if (a == 255 || d[3] == 0) {
                std::memcpy(d, tinted, 3);
                d[3] = uint8_t(a);
                continue;
            }
            // Integer mix by the bar's alpha, leaving the occupant's alpha as it was. With a =
            // 128, an occupant value of 100 and a bar value of 200 the result is (127 * 100 + 128
            // * 200) / 255 = 150.
            for (int k = 0; k < 3; ++k)
                d[k] = uint8_t(((255 - a) * d[k] + a * tinted[k]) / 255);
        }
}

} // namespace

int32_t item_sprite_cachesst::get_cage_texture(int64_t key)
{
    if (const auto *found = cage_textures.find(key))
        return answer(*found);
    const int32_t fallback_slot = fallback_slot_of("ITEM_CAGE_METAL");
    const auto metal = [fallback_slot] { return slot_texture(fallback_slot); };
    // Entered before the occupant is looked up, so a cage that cannot be drawn is not attempted
    // again.
    cage_textures.add(key, fallback_slot);
    const bool wants_unit = (key >> 11) & 1, wants_item = (key >> 10) & 1;
    // Glass is tested before wood, and with neither bit set the cage is metal.
    std::string token = (key & 0x200) ? "ITEM_CAGE_GLASS" : (key & 0x100) ? "ITEM_CAGE_WOOD" : "ITEM_CAGE_METAL";
    if (wants_unit || wants_item)
        token += "_OCCUPIED";
    const int32_t body_id = item_token_texture(token);
    SDL_Surface *body = item_surface(body_id);
    if (!body)
        return metal();
    // Bits 12-43 hold the occupant's id. The shift is done unsigned and the result cut to 32 bits,
    // so a field with all bits set comes back as -1 and is skipped by the tests below.
    const int32_t id = int32_t(uint32_t(uint64_t(key) >> 12));
    int32_t picture = 0;
    if (id >= 0 && wants_unit) {
        // An occupant that is no longer found, or whose race is out of range, leaves `picture` at
        // 0, and the cage is drawn with nothing inside but still with its occupied body.
        if (const unitst *unit = find_unit_by_id(world.units_all, id);
            unit && unit->race >= 0 && unit->race < int32_t(world.raws.creatures.creatures.size()))
            picture = get_creature_texture(*world.raws.creatures.creatures[size_t(unit->race)], unit->caste, "", -1, -1,
                                           unit->profession, CREATURE_TEXTURE_PORTRAIT, unit);
    } else if (id >= 0 && wants_item) {
        if (const itemst *item = find_item_by_id(world.items.all_items, id))
            picture = item->get_texture(0);
    }
    const int32_t made = enabler.textures->add_blank_surface(body->w, body->h);
    SDL_Surface *to = item_surface(made);
    if (!to)
        return body_id;
    SDL_Surface *occupant = item_surface(picture);
    // A picture that is the cage body itself counts as no occupant, which also keeps one surface
    // from being passed in both roles.
    lay_bars(to, body, occupant == body ? nullptr : occupant, get_palette_row(byte_at(key, 0)));
    // The occupant is drawn once, as it looks at this request. The key holds only its id, so a
    // later change of its picture does not reach this entry.
    cage_textures.set_texture(key, made);
    return made;
}

namespace {

// The decoration of a kind, when its colour byte names a palette row and
// its slot lies in the texture table (an empty slot then draws nothing).
int32_t encrusting(const std::string &token, int32_t color_byte)
{
    if (!get_palette_row(color_byte))
        return 0;
    const int32_t t = item_token_texture(token);
    // The upper bound matters because the slot's value is an index into the texture table, which
    // may be shorter than that value.
    return t > 0 && enabler.textures && t < enabler.textures->size() ? t : 0;
}

} // namespace

int32_t item_sprite_cachesst::get_jewelry_texture(int16_t item_type, int32_t key)
{
    // An item type without a case below is treated as an amulet, in both token and cache.
    const char *kind = "AMULET";
    item_cachet *cache = &amulet_textures;
    switch (item_type) {
    case 38: kind = "FIGURINE"; cache = &figurine_textures; break;
    case 40: kind = "SCEPTER"; cache = &scepter_textures; break;
    case 42: kind = "CROWN"; cache = &crown_textures; break;
    case 43: kind = "RING"; cache = &ring_textures; break;
    case 44: kind = "EARRING"; cache = &earring_textures; break;
    case 45: kind = "BRACELET"; cache = &bracelet_textures; break;
    default: break;
    }
    const std::string base = std::string("ITEM_") + kind;
    const std::string fallback = base + "_METAL";
    return request(*cache, key, fallback.c_str(), false, [&](int32_t k) {
        const int32_t m = k & 3;
        // Only codes 0 and 1 have sprites here; 2 and 3 fall to the metal default of the same
        // kind.
        if (m > 1)
            return sprite_choicest{};
        sprite_choicest c{base + (m == 0 ? "_METAL" : "_WOOD"), byte_at(k, 2)};
        c.decoration_color_byte = byte_at(k, 10);
        // The decoration's token is built from the body's, so the two fit each other. Key 0x1415
        // is wood in colour 5 with ITEM_AMULET_WOOD_ENCRUSTED, or the same for its kind, over it
        // in colour 5.
        c.decoration = encrusting(c.token + "_ENCRUSTED", c.decoration_color_byte);
        return c;
    });
}

int32_t item_sprite_cachesst::get_goblet_texture(int32_t key)
{
    return request(goblet_textures, key, "ITEM_GOBLET_METAL", false, [](int32_t k) {
        // The order is metal, stone, wood, unlike the metal and wood of jewelry, so the two kinds'
        // material codes cannot be interchanged.
        static const char *const BODY[3] = {"ITEM_GOBLET_METAL", "ITEM_GOBLET_STONE", "ITEM_GOBLET_WOOD"};
        if ((k & 3) == 3)
            return sprite_choicest{};
        sprite_choicest c{BODY[k & 3], byte_at(k, 2)};
        c.decoration_color_byte = byte_at(k, 10);
        c.decoration = encrusting(c.token + "_ENCRUSTED", c.decoration_color_byte);
        return c;
    });
}

int32_t item_sprite_cachesst::get_totem_texture(int32_t key)
{
    return request(totem_textures, key, "ITEM_TOTEM", false, [](int32_t k) {
        // The key's only field read here is the decoration's colour in bits 0-7; the body's colour
        // byte stays 0 because the body is kept as drawn.
        sprite_choicest c{"ITEM_TOTEM", 0};
        c.body_as_drawn = true;
        c.decoration_color_byte = byte_at(k, 0);
        c.decoration = encrusting("ITEM_TOTEM_ENCRUSTED", c.decoration_color_byte);
        return c;
    });
}

namespace {

// The pattern code is one-based, so entry 0 only fills the place; callers index the table after
// checking for 1 to 4.
const char *const PATTERN_WORD[5] = {"", "BICOLOR", "STRIPES", "MOTTLED", "SPOTS"};

sprite_choicest hide_choice(const std::string &body, const std::string &pattern, int32_t k)
{
    sprite_choicest c{body, byte_at(k, 0)};
    const int32_t p = (k >> 16) & 7;
    c.decoration_color_byte = byte_at(k, 8);
    // A pattern needs both a code from 1 to 4 and a second colour other than 0; otherwise the hide
    // is drawn in its base colour alone.
    if (p >= 1 && p <= 4 && c.decoration_color_byte != 0) {
        const int32_t t = item_token_texture(pattern.empty() ? "" : pattern);
        // A pattern without a surface is dropped here, which leaves decoration at 0 and sends the
        // body through the plain path of request().
        if (item_surface(t))
            c.decoration = t;
    }
    return c;
}

} // namespace

int32_t item_sprite_cachesst::get_tanned_skin_texture(int32_t key)
{
    // With no default graphic and `single` set, a hide without a sprite answers 0.
    return request(tanned_skin_textures, key, nullptr, true, [](int32_t k) {
        const int32_t p = (k >> 16) & 7;
        return hide_choice("ITEM_TANNED_SKIN", p >= 1 && p <= 4 ? std::string("ITEM_TANNED_SKIN_") + PATTERN_WORD[p] : "", k);
    });
}

int32_t item_sprite_cachesst::get_skin_piece_texture(int32_t key)
{
    return request(skin_piece_textures, key, nullptr, true, [](int32_t k) {
        static const char *const SKIN[4] = {"HAIR", "SMOOTH", "SCALES", "FEATHERS"};
        // The pattern is in bits 16-18 and the skin in bits 19-20. Two bits cannot exceed the four
        // entries of SKIN, so only the pattern is range checked.
        const int32_t p = (k >> 16) & 7, s = (k >> 19) & 3;
        sprite_choicest c = hide_choice(
            "", p >= 1 && p <= 4 ? std::string("BODYPART_SKIN_") + PATTERN_WORD[p] + "_" + SKIN[s] : "", k);
        c.token = std::string("BODYPART_SKIN_") + SKIN[s];
        return c;
    });
}

namespace {

// Entry i of a contents list of the texture table; 0 when the list is
// shorter or the token names no list.
int32_t list_entry(const char *token, uint32_t i)
{
    const texture_tokenst *t = find_texture_token(token);
    // For a list token `first` is the number of the list, so it is checked against the count of
    // lists and not of slots.
    if (!t || t->kind != texture_token_kind::list || t->first < 0 || t->first >= TEXTURE_LIST_COUNT)
        return 0;
    const std::vector<int32_t> &list = gps.texture_indices.list[t->first];
    return i < list.size() ? list[i] : 0;
}

size_t list_size(const char *token)
{
    const texture_tokenst *t = find_texture_token(token);
    // These are the same tests as in list_entry, so an index below the size returned here is one
    // that list_entry will find.
    if (!t || t->kind != texture_token_kind::list || t->first < 0 || t->first >= TEXTURE_LIST_COUNT)
        return 0;
    return gps.texture_indices.list[t->first].size();
}

// A body with a contents sprite on top, each in its own colour.
sprite_choicest contents_choice(std::string body, int32_t body_byte, int32_t top, int32_t top_byte)
{
    sprite_choicest c{std::move(body), body_byte};
    c.decoration_color_byte = top_byte;
    // A top without a surface is left out, and the body is then composed alone.
    if (item_surface(top))
        c.decoration = top;
    return c;
}

} // namespace

int32_t item_sprite_cachesst::get_container_texture(int64_t key)
{
    // Codes 0 and 2 are wooden barrels, 1 and 3 metal ones. The field starts at bit 40, which is
    // why these keys need 64 bits.
    const int32_t code = int32_t((key >> 40) & 7);
    // Container tools draw from their definitions' own sprites, which no
    // definition carries yet.
    if (code == 7 || code >= 4)
        return code == 7 ? item_token_texture("ITEM_BARREL_WOOD_EMPTY") : 0;
    // The two metals codes share one cache and the wooden ones the other; code remains part of the
    // key, so 1 and 3 do not collide.
    wide_item_cachet &cache = (code == 1 || code == 3) ? metal_barrel_textures : barrel_textures;
    return request(cache, key, "ITEM_BARREL_WOOD_EMPTY", true, [code](int64_t k) {
        const std::string m = (code == 1 || code == 3) ? "METAL" : "WOOD";
        const int32_t body_byte = byte_at(k, 16), top_byte = byte_at(k, 24);
        const int32_t kind = int32_t((k >> 36) & 15);
        const uint32_t i = uint32_t((k >> 32) & 15);
        // Codes 2 and 3 use the _ITEM body whatever the contents fields say.
        if (code >= 2)
            return sprite_choicest{"ITEM_BARREL_" + m + "_ITEM", body_byte};
        if (kind == 1)
            return contents_choice("ITEM_BARREL_" + m + "_LIQUID", body_byte,
                                   item_token_texture("LIQUID_FOR_BARREL_" + m), top_byte);
        static const char *const TOPS[7] = {"ITEM_BARREL_TOP_BAG",   "ITEM_BARREL_TOP_FISH",
                                            "ITEM_BARREL_TOP_MEAT",  "ITEM_BARREL_TOP_MEAL",
                                            "ITEM_BARREL_TOP_PLANT", "ITEM_BARREL_TOP_PLANT_SUBTERRANEAN",
                                            "ITEM_BARREL_TOP_CHEESE"};
        // Kinds 2 to 8 map to TOPS 0 to 6, so kind 6 is ITEM_BARREL_TOP_PLANT. A top is drawn over
        // the _EMPTY body; if the list has no entry `i`, the test below uses the _ITEM body, as it
        // does for kind 9.
        if (kind >= 2 && kind <= 8) {
            if (const int32_t top = list_entry(TOPS[kind - 2], i); top != 0)
                return contents_choice("ITEM_BARREL_" + m + "_EMPTY", body_byte, top, top_byte);
        }
        if (kind >= 2 && kind <= 9)
            return sprite_choicest{"ITEM_BARREL_" + m + "_ITEM", body_byte};
        return sprite_choicest{"ITEM_BARREL_" + m + "_EMPTY", body_byte};
    });
}

int32_t item_sprite_cachesst::get_bin_texture(int32_t key)
{
    return request(bin_textures, key, "ITEM_BIN", false, [](int32_t k) {
        static const char *const TOPS[21] = {
            "ITEM_BIN_TOP_AMMO",   "ITEM_BIN_TOP_CLOTHING",  "ITEM_BIN_TOP_ARMOR_LEATHER", "ITEM_BIN_TOP_ARMOR_METAL",
            "ITEM_BIN_TOP_BARS",   "ITEM_BIN_TOP_COAL",      "ITEM_BIN_TOP_POWDERS",       "ITEM_BIN_TOP_COINS",
            "ITEM_BIN_TOP_GEMS",   "ITEM_BIN_TOP_MECHANISMS", "ITEM_BIN_TOP_BAGS",         "ITEM_BIN_TOP_BOOKS",
            "ITEM_BIN_TOP_ROPES",  "ITEM_BIN_TOP_LEATHER",   "ITEM_BIN_TOP_WEAPONS",       "ITEM_BIN_TOP_TRAP_COMPS",
            "ITEM_BIN_TOP_CRAFTS", "ITEM_BIN_TOP_BLOCKS",    "ITEM_BIN_TOP_SHEETS",        "ITEM_BIN_TOP_CLOTH",
            "ITEM_BIN_TOP_CHAINS"};
        // The six-bit kind can reach 63, so it is checked against the 21 one-based entries of
        // TOPS.
        const int32_t kind = (k >> 22) & 63;
        int32_t top = 0;
        if (kind >= 1 && kind <= 21) {
            if (const size_t n = list_size(TOPS[kind - 1]); n > 0) {
                // The variant has four bits and may exceed the list's length, so it wraps: 13 in a
                // list of 5 becomes 3. Testing n > 0 first avoids a division by zero.
                uint32_t v = uint32_t((k >> 18) & 15);
                if (v >= n)
                    v %= uint32_t(n);
                top = list_entry(TOPS[kind - 1], v);
            }
        }
        // The _IN_USE body is used only when no top can be drawn; with a visible top the contents
        // already show, so the _EMPTY body goes beneath it.
        const bool has_top = item_surface(top) != nullptr;
        const std::string m = (k & 0x200) ? "ITEM_BIN_METAL" : "ITEM_BIN_WOOD";
        return contents_choice(((k & 0x100) && !has_top) ? m + "_IN_USE" : m + "_EMPTY", byte_at(k, 0), top,
                               byte_at(k, 10));
    });
}

int32_t item_sprite_cachesst::get_bag_texture(int32_t key)
{
    return request(bag_textures, key, "ITEM_BAG", false, [](int32_t k) {
        static const char *const TOPS[4] = {"", "POWDER_FOR_BAG", "LEAVES_FOR_BAG", "SEEDS_FOR_BAG"};
        const int32_t kind = (k >> 16) & 3;
        // A bag with contents takes the _IN_USE body even if its top has no surface, in contrast
        // to the bin, which chooses its body by whether the top can be drawn.
        return contents_choice(kind ? "ITEM_BAG_IN_USE" : "ITEM_BAG_EMPTY", byte_at(k, 0),
                               kind ? item_token_texture(TOPS[kind]) : 0, byte_at(k, 8));
    });
}

int32_t item_sprite_cachesst::get_bucket_texture(int32_t key)
{
    return request(bucket_textures, key, "ITEM_BUCKET", false, [](int32_t k) {
        const bool metal = (k >> 17) & 1;
        // Bit 16 adds the liquid and bit 17 picks metal. The bucket's body is the same full or
        // empty, and only the liquid on top differs.
        const int32_t top = (k >> 16) & 1 ? item_token_texture(metal ? "LIQUID_FOR_BUCKET_METAL" : "LIQUID_FOR_BUCKET_WOOD") : 0;
        return contents_choice(metal ? "ITEM_BUCKET_METAL" : "ITEM_BUCKET_WOOD", byte_at(k, 0), top, byte_at(k, 8));
    });
}

namespace {

// A picture given by index, recoloured by the key's colour byte at `shift`;
// no picture is a choice of nothing (0).
sprite_choicest by_texture(int32_t texture, int64_t key, int32_t shift = 0)
{
    sprite_choicest c;
    c.color_byte = byte_at(key, shift);
    if (texture != 0)
        c.texture = texture;
    return c;
}

sprite_choicest weapon_choice(const itemdef_weaponst &def, int64_t key)
{
    int32_t sprite = def.textures[WEAPON_TEXTURE_MATERIAL];
    // Bits 8-12 hold a position. 0 asks for the weapon's own look; another value asks for the trap
    // picture of that position, and one without a picture keeps the material sprite.
    const int32_t position = int32_t((key >> 8) & 31);
    if (position == 0) {
        // Listed by priority, not by bit number. The first look whose bit is set and whose picture
        // exists wins, so an artifact of wood without an artifact picture still gets the wood one.
        static constexpr struct {
            int32_t bit, field;
        } LOOKS[] = {{16, WEAPON_TEXTURE_ARTIFACT}, {17, WEAPON_TEXTURE_SPECIAL_MAT}, {15, WEAPON_TEXTURE_STONE},
                     {14, WEAPON_TEXTURE_WOOD_GROWN}, {13, WEAPON_TEXTURE_WOOD}};
        for (const auto &look : LOOKS)
            if (((key >> look.bit) & 1) && def.textures[look.field] != 0) {
                sprite = def.textures[look.field];
                break;
            }
    } else if (const int32_t at = def.trap_textures.at(position); at != 0) {
        sprite = at;
    }
    return by_texture(sprite, key);
}

// Direction is bits 8-10, so 0 to 7, and the picture set is bit 11.
int32_t missile_direction(int64_t key) { return int32_t((key >> 8) & 7); }
int32_t missile_set(int64_t key) { return (key >> 11) & 1 ? 1 : 0; }

} // namespace

int32_t item_sprite_cachesst::get_itemdef_texture(const itemdefst &def, int64_t key)
{
    // Each definition has its own cache, found by its address. Definitions must therefore stay
    // where they are while these caches are in use; another one at the same address would be
    // answered from the old entries.
    wide_item_cachet &cache = itemdef_textures[&def];
    const auto ask = [&](auto choose) { return request(cache, key, nullptr, true, choose); };
    switch (def.get_type()) {
    case ITEMDEF_TYPE_ARMOR:
    case ITEMDEF_TYPE_PANTS:
    case ITEMDEF_TYPE_HELM:
    case ITEMDEF_TYPE_GLOVES: {
        // The casts in this switch rest on get_type() naming the definition's class, so a new case
        // must pair the two correctly.
        const auto &wearable = static_cast<const itemdef_wearablest &>(def);
        return ask([&](int64_t k) { return by_texture(wearable.texture, k); });
    }
    case ITEMDEF_TYPE_SHOES:
    case ITEMDEF_TYPE_SHIELD: {
        const auto &wearable = static_cast<const itemdef_wearablest &>(def);
        // Without a main picture the answer is 0 and no key is entered, even when a variant
        // picture exists.
        if (wearable.texture == 0)
            return 0;
        return ask([&](int64_t k) {
            return by_texture(((k >> 8) & 1) && wearable.variant_texture != 0 ? wearable.variant_texture
                                                                              : wearable.texture,
                              k);
        });
    }
    case ITEMDEF_TYPE_TOY: {
        const auto &toy = static_cast<const itemdef_toyst &>(def);
        return ask([&](int64_t k) {
            // Entry 0 is the common picture and 1 to 4 belong to the key's low two bits. Those
            // bits push the colour byte up to bit 2.
            const int32_t own = toy.toy_textures[1 + (k & 3)];
            return by_texture(own != 0 ? own : toy.toy_textures[0], k, 2);
        });
    }
    case ITEMDEF_TYPE_WEAPON: {
        const auto &weapon = static_cast<const itemdef_weaponst &>(def);
        return ask([&](int64_t k) { return weapon_choice(weapon, k); });
    }
    case ITEMDEF_TYPE_TRAPCOMP: {
        const auto &trap = static_cast<const itemdef_trapcompst &>(def);
        return ask([&](int64_t k) {
            const int32_t at = trap.trap_textures.at(int32_t((k >> 8) & 31));
            return by_texture(at != 0 ? at : trap.texture, k);
        });
    }
    case ITEMDEF_TYPE_AMMO: {
        const auto &ammo = static_cast<const itemdef_ammost &>(def);
        return ask([&](int64_t k) { return by_texture(ammo.flight_textures[missile_set(k)][missile_direction(k)], k); });
    }
    case ITEMDEF_TYPE_SIEGEAMMO: {
        const auto &siege = static_cast<const itemdef_siegeammost &>(def);
        return ask([&](int64_t k) {
            sprite_choicest c = by_texture(siege.body_textures[missile_set(k)][missile_direction(k)], k);
            // Only the first picture set has a separate head; in the other the body picture is
            // used alone and tinted.
            const int32_t head = missile_set(k) == 0 ? siege.head_textures[missile_direction(k)] : 0;
            if (c.texture > 0 && item_surface(head)) {
                // The head in the key's colour over the shaft as drawn.
                c.decoration = head;
                c.decoration_color_byte = c.color_byte;
                c.body_as_drawn = true;
            }
            return c;
        });
    }
    case ITEMDEF_TYPE_TOOL: {
        const auto &tool = static_cast<const itemdef_toolst &>(def);
        const tool_texturesst &t = tool.textures;
        const int32_t group = int32_t(key & 3);
        int32_t overlay = -1;
        // The group's first variant tells whether the group has overlays. This runs before the
        // cache is asked, so it is evaluated on hits too.
        if (t.variants[group][0] != 0) {
            overlay = t.variants[group][(key >> 5) & 3];
            // A required overlay that cannot be drawn leaves the main picture.
            if (!item_surface(overlay))
                return t.item;
        }
        return ask([&](int64_t k) {
            // The shape is one-based in bits 26-33, which runs past 32 bits. A shape of 0 or
            // beyond the list uses the ordinary pictures.
            const int64_t shape = (k >> 26) & 0xff;
            int32_t body = 0;
            if (shape != 0 && size_t(shape - 1) < t.shape_textures.size()) {
                body = t.shape_textures[size_t(shape - 1)];
            } else {
                // The field holds 0 to 7, so it is clamped to the last picture; an empty picture
                // falls to the tool's main one.
                const int32_t v = std::min<int32_t>(int32_t((k >> 2) & 7), TOOL_PICTURES - 1);
                body = t.pictures[group][v] != 0 ? t.pictures[group][v] : t.item;
            }
            sprite_choicest c = by_texture(body, k, 18);
            // A generated tool without a picture is drawn from a shared token, so the index is set
            // to -1 to make request() read the token.
            if (body == 0 && tool.generated()) {
                c.texture = -1;
                c.token = "ITEM_GENERATED_TOOL";
            } else if (body == 0) {
                c.texture = t.item != 0 ? t.item : -1;
            }
            c.overlay = overlay;
            // The overlay becomes required only when there is one; at -1 a required overlay would
            // force the answer 0.
            c.overlay_required = overlay >= 0;
            return c;
        });
    }
    default:
        return 0;
    }
}

namespace {

// A pair exists when either of its tiles is set.
bool pair_exists(int32_t top, int32_t bottom) { return top != 0 || bottom != 0; }

std::pair<int32_t, int32_t> generic_pair(const std::string &word)
{
    return {item_token_texture("ITEM_STATUE_GENERIC_" + word + "_TOP"),
            item_token_texture("ITEM_STATUE_GENERIC_" + word + "_BOTTOM")};
}

// The subject's (top, bottom) pair; the default pair when it names nothing.
std::pair<int32_t, int32_t> statue_subject(int64_t key)
{
    // The kind is in bits 0-3, `a` in 4-16 and `b` in 17-30, where 16383, its bits all set, means
    // none. A key with 2, 7 and 3 in these fields is creature 7, caste 3. The branches leave
    // `chosen` at zeros when the subject is unknown.
    const int32_t kind = int32_t(key & 15);
    const int32_t a = int32_t((key >> 4) & 8191), b = int32_t((key >> 17) & 16383);
    const bool b_none = b == 16383;
    std::pair<int32_t, int32_t> chosen{0, 0};
    switch (kind) {
    case 0: {
        const std::vector<descriptor_shape_rawst *> &shapes = world.raws.descriptors.shapes;
        const descriptor_shape_rawst *shape = size_t(a) < shapes.size() ? shapes[size_t(a)] : nullptr;
        if (!shape)
            break;
        const std::vector<int32_t> &tops = shape->statue_adj_top_textures, &bottoms = shape->statue_adj_bottom_textures;
        // Tops and bottoms are separate lists, so only indices present in both count as variants.
        const size_t variants = std::min(tops.size(), bottoms.size());
        const bool b_valid = !b_none && size_t(b) < variants;
        const int32_t own_top = shape->statue_textures.size() > 0 ? shape->statue_textures[0] : 0;
        const int32_t own_bottom = shape->statue_textures.size() > 1 ? shape->statue_textures[1] : 0;
        if (b_valid && pair_exists(tops[size_t(b)], bottoms[size_t(b)]))
            chosen = {tops[size_t(b)], bottoms[size_t(b)]};
        else if (pair_exists(own_top, own_bottom))
            chosen = {own_top, own_bottom};
        else if (!b_valid && variants > 0 && pair_exists(tops[0], bottoms[0]))
            chosen = {tops[0], bottoms[0]};
        else
            chosen = generic_pair("SHAPE");
        break;
    }
    case 1: {
        // This bound protects the two per-type arrays indexed by `a` further down.
        if (a > 92)
            break;
        const itemdef_handlerst &defs = world.raws.itemdefs;
        if (const std::vector<itemdefst *> *list = defs.list_for_item_type(int16_t(a)); list && !b_none)
            for (auto it = list->rbegin(); it != list->rend(); ++it)
                if (*it && (*it)->id == b) {
                    if (pair_exists((*it)->statue_top_texture, (*it)->statue_bottom_texture))
                        chosen = {(*it)->statue_top_texture, (*it)->statue_bottom_texture};
                    break;
                }
        if (!pair_exists(chosen.first, chosen.second))
            chosen = {defs.statue_item_top_textures[a], defs.statue_item_bottom_textures[a]};
        break;
    }
    case 2: {
        const std::vector<creature_rawst *> &creatures = world.raws.creatures.creatures;
        const creature_rawst *creature = size_t(a) < creatures.size() ? creatures[size_t(a)] : nullptr;
        if (!creature)
            break;
        const auto caste_pair = [&](size_t c) -> std::pair<int32_t, int32_t> {
            const caste_rawst *caste = c < creature->caste.size() ? creature->caste[c] : nullptr;
            return caste ? std::pair{caste->statue_top_texture, caste->statue_bottom_texture} : std::pair{0, 0};
        };
        const std::pair<int32_t, int32_t> own{creature->statue_top_texture, creature->statue_bottom_texture};
        // With a valid caste its pair comes first and the creature's second; without one the order
        // is reversed and caste 0 is the substitute.
        if (!b_none && size_t(b) < creature->caste.size()) {
            const auto c = caste_pair(size_t(b));
            chosen = pair_exists(c.first, c.second) ? c : own;
        } else {
            chosen = pair_exists(own.first, own.second) ? own : caste_pair(0);
        }
        break;
    }
    case 3: chosen = generic_pair("TREE"); break;
    case 4: chosen = generic_pair("SHRUB"); break;
    case 5: {
        static const char *const EVENTS[9] = {"EVENT", "DUEL",          "TRIUMPH", "CIVILIZED", "STRIKE_DOWN",
                                              "SHOT",  "ITEM_CREATION", "BATTLE",  "SITE"};
        // Only 1 to 8 have words of their own; 0 and larger numbers use the general event, which
        // keeps the index inside EVENTS.
        chosen = generic_pair(a >= 1 && a <= 8 ? EVENTS[a] : "EVENT");
        break;
    }
    default: break;
    }
    if (!pair_exists(chosen.first, chosen.second))
        chosen = {item_token_texture("ITEM_DEFAULT_STATUE_TOP"), item_token_texture("ITEM_DEFAULT_STATUE_BOTTOM")};
    return chosen;
}

// Writes `from` recoloured into `to` (clipped to `to`); `over` keeps the
// pixels of `to` where `from` is transparent.
void paint_recoloured(SDL_Surface *to, SDL_Surface *from, const descriptor_color_rawst *row, bool half_alpha,
                      bool over)
{
    for (int32_t y = 0; y < from->h && y < to->h; ++y)
        for (int32_t x = 0; x < from->w && x < to->w; ++x) {
            const uint8_t *in = derived::pixel(from, x, y);
            // Without `over`, transparent source pixels are written as well, which is what a
            // freshly made tile needs.
            if (over && in[3] == 0)
                continue;
            uint8_t *out = derived::pixel(to, x, y);
            recolour_pixel(out, in, row);
            if (half_alpha && out[3] != 0)
                out[3] = uint8_t(out[3] >> 1);
        }
}

} // namespace

void item_sprite_cachesst::get_statue_textures(int64_t key, int32_t &top, int32_t &bottom)
{
    top = bottom = 0;
    // A stored pair of zeros is an answer too, so a statue that could not be made returns here
    // with both tiles at 0.
    if (const auto found = statue_textures.find(key); found != statue_textures.end()) {
        top = found->second.first;
        bottom = found->second.second;
        return;
    }
    // This enters the key as (0, 0) before any drawing, so the early returns below are remembered.
    // The reference is written at the end, so nothing in between may change statue_textures.
    std::pair<int32_t, int32_t> &kept = statue_textures[key];
    // The upper half of the key describes the body and the lower half the subject. In `h`, bits
    // 0-1 are the material, 2-9 the colour, 10 halved alpha, 11 the item form, 12-19 the artifact
    // and 20-22 the variant.
    const uint32_t h = uint32_t(uint64_t(key) >> 32);
    const int32_t artifact = int32_t((h >> 12) & 0xff);
    int32_t body = 0;
    if (h & (1u << 11)) {
        body = item_token_texture("ITEM_STATUE_ITEM");
    } else if (artifact > 0) {
        // The artifact number is one-based because 0 stands for an ordinary statue, so number 1
        // reads entry 0.
        body = list_entry("ITEM_STATUE_ARTIFACT", uint32_t(artifact - 1));
    } else {
        static const char *const GROUPS[4] = {"ITEM_STATUE_WOOD", "ITEM_STATUE_STONE", "ITEM_STATUE_METAL",
                                              "ITEM_STATUE_GLASS"};
        // Variant 7 is folded onto 6, the last offset used in a material's group.
        body = item_token_texture(GROUPS[h & 3], std::min<int32_t>(int32_t((h >> 20) & 7), 6));
    }
    SDL_Surface *body_surface = item_surface(body);
    if (!body_surface)
        return;
    const descriptor_color_rawst *row = get_palette_row(int32_t((h >> 2) & 0xff));
    const bool half_alpha = (h >> 10) & 1;
    ::textures *table = enabler.textures;
    // The item form is a single tile: only the bottom is made, the top stays 0 and the subject
    // bits are not read.
    if (h & (1u << 11)) {
        const int32_t made = table->add_blank_surface(body_surface->w, body_surface->h);
        SDL_Surface *to = item_surface(made);
        if (!to)
            return;
        {
            surface_locks locks{body_surface, to};
            paint_recoloured(to, body_surface, row, half_alpha, false);
        }
        kept = {0, made};
        bottom = made;
        return;
    }
    // Both tiles take the body's size, so a larger subject picture is clipped to it.
    const int32_t made_top = table->add_blank_surface(body_surface->w, body_surface->h);
    const int32_t made_bottom = table->add_blank_surface(body_surface->w, body_surface->h);
    SDL_Surface *top_surface = item_surface(made_top), *bottom_surface = item_surface(made_bottom);
    if (!top_surface || !bottom_surface)
        return;
    const std::pair<int32_t, int32_t> subject = statue_subject(key);
    SDL_Surface *subject_top = item_surface(subject.first), *subject_bottom = item_surface(subject.second);
    {
        surface_locks locks{body_surface, top_surface, bottom_surface, subject_top, subject_bottom};
        // The body has to be painted before the subject's lower half, which is then laid over it
        // and leaves the body visible where it is transparent. The top tile holds the subject
        // alone.
        paint_recoloured(bottom_surface, body_surface, row, half_alpha, false);
        if (subject_top)
            paint_recoloured(top_surface, subject_top, row, half_alpha, false);
        if (subject_bottom)
            paint_recoloured(bottom_surface, subject_bottom, row, half_alpha, true);
    }
    kept = {made_top, made_bottom};
    top = made_top;
    bottom = made_bottom;
}

int32_t item_sprite_cachesst::get_planned_tool_texture(const itemdef_toolst &def)
{
    if (def.textures.placement_ghost != 0)
        return def.textures.placement_ghost;
    // The hive picture is preferred to the general one as the source for the translucent copy.
    const int32_t source = def.textures.hive != 0 ? def.textures.hive : def.textures.item;
    if (source == 0)
        return 0;
    // Keyed by the source picture, not the definition, so tools that share a picture share one
    // copy.
    if (const auto found = planned_tool_textures.find(source); found != planned_tool_textures.end())
        return found->second;
    const int32_t made = enabler.textures != nullptr ? make_translucent_copy(source) : 0;
    // A result of 0 is stored as well, so a copy that could not be made is not attempted again
    // until clear().
    planned_tool_textures[source] = made;
    return made;
}

// Assigning a fresh object resets the members together, so a cache added to the class needs no
// line here. Pointers obtained from find() do not survive it.
void item_sprite_cachesst::clear() { *this = item_sprite_cachesst{}; }

// Sorts a stack into the code that get_coin_texture uses as an index: 500 coins give 4, which is
// PILE_3, and 1000 give 3, which is PILE_4. A size of 0 or below counts as a single coin.
int32_t coin_pile_code(int32_t stack_size)
{
    if (stack_size <= 1)
        return 0;
    if (stack_size <= 9)
        return 1;
    if (stack_size <= 99)
        return 2;
    if (stack_size <= 999)
        return 4;
    return 3;
}
