// The item sprite caches: one composition per key, the sorted search over
// many entries, unset sprites, the choice of sprite by key and half alpha.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "defs/creature_raw.h"
#include "defs/graphics/creature_graphics.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "render/derived_textures.h"
#include "render/screen.h"
#include "render/sprites/item_sprite_caches.h"
#include "render/support/render_fixture.h"
#include "render/texture_indices.h"
#include "render/textures.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Shares one set of caches per test. Tests write texture slots, ask for a key, and read single
// pixels back, because a composed texture gets a new id and its content alone tells which sprites
// went in.
class ItemSpriteCaches : public ::testing::Test {
protected:
    ItemSpriteCaches()
    {
        // Keeps id 0 out of use for real sprites, since the caches answer 0 for "no picture".
        if (enabler.textures->size() == 0)
            enabler.textures->add_blank_surface(1, 1);
        std::copy(std::begin(gps.texture_indices.slot), std::end(gps.texture_indices.slot), saved.get());
    }
    ~ItemSpriteCaches() override
    {
        // Tests write slots freely and leave them; this copy undoes the changes before `saved` is
        // destroyed.
        std::copy(saved.get(), saved.get() + TEXTURE_SLOT_COUNT, gps.texture_indices.slot);
        caches.clear();
    }
    // A sprite of one opaque level, its alpha `alpha`.
    int32_t sprite(uint8_t level, uint8_t alpha = 255)
    {
        // The surface is locked around direct pixel access, as SDL requires for surfaces that need
        // locking; the helpers below do the same.
        const int32_t id = enabler.textures->add_blank_surface(4, 4);
        SDL_Surface *s = enabler.textures->get_surface(id);
        SDL_LockSurface(s);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                uint8_t *p = derived::pixel(s, x, y);
                p[0] = p[1] = p[2] = level;
                p[3] = alpha;
            }
        SDL_UnlockSurface(s);
        return id;
    }
    // Reads the pixel at (1, 1); channels 0 to 2 are colour and 3 is alpha.
    uint8_t pixel(int32_t id, int channel)
    {
        SDL_Surface *s = enabler.textures->get_surface(id);
        SDL_LockSurface(s);
        const uint8_t v = derived::pixel(s, 1, 1)[channel];
        SDL_UnlockSurface(s);
        return v;
    }

    render_globals_guard guard;
    std::unique_ptr<int32_t[]> saved{new int32_t[TEXTURE_SLOT_COUNT]};
    item_sprite_cachesst caches;
};

TEST_F(ItemSpriteCaches, OneCompositionPerKeyAndEveryKeyFound)
{
    gps.texture_indices.slot[TS_ITEM_WOOD] = sprite(40);
    const int32_t first = caches.get_wood_texture(3);
    ASSERT_NE(first, 0);
    // Counted after the first composition, so the second request for key 3 must leave the number
    // unchanged.
    const int32_t count = enabler.textures->size();
    EXPECT_EQ(caches.get_wood_texture(3), first);
    EXPECT_EQ(enabler.textures->size(), count) << "a hit makes no texture";

    // The rock cache keeps 64-bit keys; negative ones sort first.
    gps.texture_indices.slot[TS_ITEM_ROCK] = sprite(60);
    std::vector<std::pair<int64_t, int32_t>> made;
    // Eighty keys from -40960 to 39936. The step of 1024 changes the higher bits of the key and
    // leaves the low ten at 0.
    for (int64_t k = -40; k < 40; ++k)
        made.push_back({k * 1024, caches.get_rock_texture(k * 1024)});
    ASSERT_EQ(caches.rock_textures.size(), 80u);
    EXPECT_LT(caches.rock_textures.front()->key, 0);
    for (const auto &[key, texture] : made)
        EXPECT_EQ(caches.get_rock_texture(key), texture);
    // Looking up known keys must not add entries, so the count is checked again after the second
    // pass.
    EXPECT_EQ(caches.rock_textures.size(), 80u);
}

TEST_F(ItemSpriteCaches, AnUnsetSingleSpriteAnswersZeroAndKeepsItsEntry)
{
    EXPECT_EQ(caches.get_pipe_section_texture(5), 0);
    ASSERT_EQ(caches.pipe_section_textures.size(), 1u);
    const int32_t plain = sprite(90);
    gps.texture_indices.slot[TS_ITEM_PIPE_SECTION] = plain;
    // The answer is the sprite's own id, not a composed copy: the entry made for key 5 has no
    // texture, so the slot is read again on the hit.
    EXPECT_EQ(caches.get_pipe_section_texture(5), plain) << "the entry left at 0 answers the plain sprite";
}

TEST_F(ItemSpriteCaches, CoinPilesWindowsRemnantsAndGizzardStones)
{
    gps.texture_indices.slot[TS_ITEM_COINS_PILE_4] = sprite(11);
    gps.texture_indices.slot[TS_ITEM_COINS_PILE_3] = sprite(22);
    // The codes are not in the order of the slot names: code 3 shows PILE_4 and code 4 shows
    // PILE_3.
    EXPECT_EQ(pixel(caches.get_coin_texture(3), 0), 11);
    EXPECT_EQ(pixel(caches.get_coin_texture(4), 0), 22);
    EXPECT_EQ(caches.get_coin_texture(6), gps.texture_indices.slot[TS_ITEM_COINS_PILE_3]) << "the default graphic";
    // Pairs of coin count and code, at the edges of each step: 1 coin is 0, up to 9 is 1, up to 99
    // is 2, up to 999 is 4, and 1000 is 3. The larger pile having the smaller code matches the
    // swapped slots above.
    const int32_t codes[][2] = {{1, 0}, {2, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 4}, {999, 4}, {1000, 3}};
    for (const auto &c : codes)
        EXPECT_EQ(coin_pile_code(c[0]), c[1]) << c[0];

    gps.texture_indices.slot[TS_ITEM_WINDOW_GLASS] = sprite(30);
    // An opaque 255 halves to 127, the fraction being dropped.
    EXPECT_EQ(pixel(caches.get_window_texture(2), 3), 127) << "bit 1 halves the alpha";
    EXPECT_EQ(pixel(caches.get_window_texture(0), 3), 255);

    gps.texture_indices.slot[TS_ITEM_ROCK] = sprite(1);
    gps.texture_indices.slot[TS_ITEM_MYTHICAL_REMNANT_DEFAULT] = sprite(77);
    // Bit 8 turns the rock key into a remnant, and the default remnant picture, level 77, is used
    // in place of the plain rock, level 1.
    EXPECT_EQ(pixel(caches.get_rock_texture(0x100 | (131 << 9)), 0), 77);

    auto *gizzard = new descriptor_shape_rawst();
    gizzard->token = "GIZZARD_STONE";
    world.raws.descriptors.shapes.push_back(gizzard);
    // The shape's index in the descriptor list starts at bit 12 of a gem key, so the key is valid
    // while this shape stays the last one.
    const int64_t key = int64_t(world.raws.descriptors.shapes.size() - 1) << 12;
    gps.texture_indices.slot[TS_BODYPART_GIZZARD_STONE] = 444;
    // 444 is a bare number with no surface behind it. The call returns the slot's value as it is
    // and composes nothing, which is why the gem cache stays empty.
    EXPECT_EQ(caches.get_gem_texture(key), 444);
    EXPECT_TRUE(caches.gem_textures.empty());
    world.raws.descriptors.shapes.pop_back();
    delete gizzard;
}

// Turns a token and an offset into a slot index. The token must be a known one, since the lookup's
// result is used without a check; the offset counts on from the token's first slot.
int32_t slot_of(const char *token, int32_t offset = 0)
{
    return find_texture_token(token)->first + offset;
}

TEST_F(ItemSpriteCaches, DoorsByMaterialStateDamageAndShape)
{
    // The overlay has alpha 0, so the variant layer is present but leaves the body's level
    // readable in the result.
    const int32_t damaged = sprite(16), plain6 = sprite(6), open = sprite(70), overlay = sprite(200, 0);
    gps.texture_indices.slot[slot_of("ITEM_DOOR_WOOD_CLOSED_DAMAGED", 16)] = damaged;
    gps.texture_indices.slot[slot_of("ITEM_DOOR_WOOD_CLOSED", 6)] = plain6;
    gps.texture_indices.slot[slot_of("ITEM_DOOR_WOOD_OPEN")] = open;
    gps.texture_indices.slot[slot_of("ITEM_DOOR_VARIANT")] = overlay;
    // The door key as these tests build it: material in the low bits, shape from bit 2, damage
    // from bit 12, then a locked bit at 18 and an open bit at 19.
    const int32_t wood = 0, shape5 = 5 << 2, damage2 = 2 << 12, open_bit = 1 << 19, locked = 1 << 18;
    // Shape 5 with damage 2 gives slot 3 x 5 + (2 - 1) = 16 of the damaged run; there is no
    // separate slot for damage 0.
    EXPECT_EQ(pixel(caches.get_door_texture(wood | shape5 | damage2), 0), 16) << "slot 3 x 5 + 1";
    EXPECT_EQ(pixel(caches.get_door_texture(wood | 7 << 2), 0), 6) << "shape variant 7 looks like 6";

    // A marker on a closed locked door; none on an open one.
    const int32_t marker = sprite(0, 80);
    gps.texture_indices.slot[slot_of("ITEM_DOOR_FORBIDDEN")] = marker;
    const int32_t body_gap = enabler.textures->add_blank_surface(4, 4);  // a fully transparent body
    gps.texture_indices.slot[slot_of("ITEM_DOOR_WOOD_CLOSED", 1)] = body_gap;
    // Shape 1 picks the transparent body set just above, so what the result shows comes from the
    // marker alone.
    const int32_t marked = caches.get_door_texture(wood | 1 << 2 | locked);
    EXPECT_EQ(pixel(marked, 0), 0);
    // (0, 0, 0, 80) under the mark, then the mark laid over it once more.
    EXPECT_EQ(pixel(marked, 3), 80 + (255 - 80) * 80 / 255);
    EXPECT_EQ(pixel(caches.get_door_texture(wood | open_bit | locked), 3), 255) << "no mark when open";
    EXPECT_EQ(pixel(caches.get_door_texture(wood | open_bit), 0), 70);
}

TEST_F(ItemSpriteCaches, FurnitureNeedsItsVariantOverlay)
{
    // 500 is just a recognisable number for the default graphic. It is compared and never read as
    // a surface.
    gps.texture_indices.slot[slot_of("ITEM_BOX")] = 500;
    gps.texture_indices.slot[slot_of("ITEM_BOX_WOOD")] = sprite(40);
    const int32_t count = enabler.textures->size();
    // The wooden body exists, but the variant overlay for slot 1 does not, and one missing part is
    // enough to fall back to the default.
    EXPECT_EQ(caches.get_box_texture(1 << 5), 500) << "variant slot 1 is unset";
    EXPECT_EQ(enabler.textures->size(), count) << "nothing composed";
    // A small overlay reads as transparent beyond its edge.
    const int32_t small = enabler.textures->add_blank_surface(1, 1);
    SDL_Surface *s = enabler.textures->get_surface(small);
    SDL_LockSurface(s);
    uint8_t *p = derived::pixel(s, 0, 0);
    p[0] = p[1] = p[2] = 90;
    p[3] = 255;
    SDL_UnlockSurface(s);
    gps.texture_indices.slot[slot_of("ITEM_BOX_VARIANT", 2)] = small;
    // Variant 2 has an overlay, and its key is new, so the fallback remembered for variant 1 plays
    // no part.
    const int32_t box = caches.get_box_texture(2 << 5);
    ASSERT_NE(box, 500);
    SDL_Surface *out = enabler.textures->get_surface(box);
    SDL_LockSurface(out);
    // The 1 by 1 overlay covers just the corner: level 90 there, and the box's own 40 at (2, 2).
    EXPECT_EQ(derived::pixel(out, 0, 0)[0], 90);
    EXPECT_EQ(derived::pixel(out, 2, 2)[0], 40);
    SDL_UnlockSurface(out);
}

TEST_F(ItemSpriteCaches, CagesShowTheirOccupantBehindTheBars)
{
    // Bars: an opaque red-key pixel at (0, 0), a half-transparent one at (1, 1).
    const int32_t bars = enabler.textures->add_blank_surface(4, 4);
    SDL_Surface *s = enabler.textures->get_surface(bars);
    SDL_LockSurface(s);
    // Two equal half-transparent bar pixels: (1, 1) lies over the 3 by 3 occupant and (3, 3)
    // outside it, so one picture shows both cases.
    uint8_t *half = derived::pixel(s, 1, 1);
    half[0] = 200;
    half[1] = half[2] = 0;
    half[3] = 128;
    uint8_t *edge = derived::pixel(s, 3, 3);
    edge[0] = 200;
    edge[1] = edge[2] = 0;
    edge[3] = 128;
    SDL_UnlockSurface(s);
    gps.texture_indices.slot[TS_ITEM_CAGE_METAL_OCCUPIED] = bars;
    // A different value for the empty cage, so that picking the wrong slot would show.
    gps.texture_indices.slot[TS_ITEM_CAGE_METAL] = 777;

    // The occupant: a creature whose portrait is a 3 x 3 opaque grey square.
    const int32_t portrait = enabler.textures->add_blank_surface(3, 3);
    SDL_Surface *p = enabler.textures->get_surface(portrait);
    SDL_LockSurface(p);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            uint8_t *px = derived::pixel(p, x, y);
            px[0] = px[1] = px[2] = 100;
            px[3] = 255;
        }
    SDL_UnlockSurface(p);
    auto *creature = new creature_rawst();
    creature->caste.push_back(new caste_rawst());
    creature->graphics = new creature_graphicsst();
    // The occupant's picture is reached from the unit through its race to the creature's
    // `list_icon`.
    creature->graphics->list_icon = portrait;
    world.raws.creatures.creatures.push_back(creature);
    unitst a, b;
    a.id = 5;
    // The ids differ by 2^20. Shifted by 12 in the key that becomes 2^32, so both keys have the
    // same low 32 bits and would collide if cut to that width.
    b.id = 5 + (1 << 20);
    a.race = b.race = int32_t(world.raws.creatures.creatures.size() - 1);
    a.caste = b.caste = 0;
    // The world keeps pointers to these locals, so both are popped again before the test returns.
    world.units_all.push_back(&a);
    world.units_all.push_back(&b);

    // Bit 11 says the occupant is a unit, and its id follows from bit 12: id 5 gives 2048 + 20480
    // = 22528.
    const auto unit_key = [](int64_t id) { return int64_t(0x800) | id << 12; };
    const int32_t first = caches.get_cage_texture(unit_key(5));
    const int32_t second = caches.get_cage_texture(unit_key(5 + (1 << 20)));
    EXPECT_NE(first, second) << "two occupants, two pictures";
    SDL_Surface *out = enabler.textures->get_surface(first);
    SDL_LockSurface(out);
    EXPECT_EQ(derived::pixel(out, 1, 1)[3], 255) << "over the occupant the alpha stays";
    // The bar has alpha 128, leaving 127 parts of the occupant's 100: (12700 + 25600) / 255 = 150.
    EXPECT_EQ(derived::pixel(out, 1, 1)[0], (127 * 100 + 128 * 200) / 255);
    EXPECT_EQ(derived::pixel(out, 3, 3)[3], 128) << "beyond the occupant: the bar itself";
    EXPECT_EQ(derived::pixel(out, 3, 3)[0], 200);
    SDL_UnlockSurface(out);
    // Bits 10 and 11: only a unit is looked for; id 9 names none, so the
    // occupied cage is drawn empty.
    const int32_t none = caches.get_cage_texture(int64_t(0xc00) | int64_t(9) << 12);
    SDL_Surface *empty = enabler.textures->get_surface(none);
    SDL_LockSurface(empty);
    // With no occupant nothing lies behind the bars, so the gap stays transparent and the bar at
    // (1, 1) keeps its own alpha of 128.
    EXPECT_EQ(derived::pixel(empty, 0, 0)[3], 0);
    EXPECT_EQ(derived::pixel(empty, 1, 1)[3], 128);
    SDL_UnlockSurface(empty);

    world.units_all.pop_back();
    world.units_all.pop_back();
    // Taken off the list before it is deleted, so the world does not hold a freed pointer.
    world.raws.creatures.creatures.pop_back();
    delete creature;
}

TEST_F(ItemSpriteCaches, EncrustedJewelleryTotemsAndHides)
{
    // One colour descriptor, so that colour byte 1 names a palette row.
    auto *colour = new descriptor_color_rawst();
    world.raws.descriptors.colors.push_back(colour);
    const int32_t ring = sprite(50), encrusted = sprite(99);
    gps.texture_indices.slot[slot_of("ITEM_RING_METAL")] = ring;
    gps.texture_indices.slot[slot_of("ITEM_RING_METAL_ENCRUSTED")] = encrusted;
    const int32_t plain = caches.get_jewelry_texture(43, 0);
    EXPECT_EQ(pixel(plain, 0), 50) << "no encrusting colour: the ring alone";
    // The encrusting colour starts at bit 10 of the key; 0 there means none and 1 names the first
    // descriptor.
    const int32_t gems = caches.get_jewelry_texture(43, 1 << 10);
    EXPECT_NE(gems, plain);
    // Both requests went to the ring cache, one entry for each key.
    EXPECT_EQ(caches.ring_textures.size(), 2u);
    gps.texture_indices.slot[slot_of("ITEM_AMULET_METAL")] = sprite(60);
    // 16 has no sprite kind of its own here and falls to the amulet, in the amulet's own cache.
    EXPECT_EQ(pixel(caches.get_jewelry_texture(16, 0), 0), 60) << "another type is drawn as an amulet";
    EXPECT_EQ(caches.amulet_textures.size(), 1u);

    const int32_t totem = sprite(33);
    gps.texture_indices.slot[slot_of("ITEM_TOTEM")] = totem;
    const int32_t copy = caches.get_totem_texture(200);
    EXPECT_NE(copy, totem) << "an encrusting byte naming no descriptor: a copy";
    // The new id alone would not show that the picture is right; the unchanged level 33 does.
    EXPECT_EQ(pixel(copy, 0), 33);

    gps.texture_indices.slot[slot_of("BODYPART_SKIN_SCALES")] = sprite(10);
    gps.texture_indices.slot[slot_of("BODYPART_SKIN_STRIPES_SCALES")] = sprite(20);
    const int32_t scales = 2 << 19, stripes = 2 << 16, pattern_colour = 1 << 8;
    // The striped sprite is opaque, so its level 20 replaces the scales' 10. A pattern number
    // without a sprite, as in the next check, leaves the plain scales.
    EXPECT_EQ(pixel(caches.get_skin_piece_texture(scales | stripes | pattern_colour), 0), 20);
    EXPECT_EQ(pixel(caches.get_skin_piece_texture(scales | 5 << 16 | pattern_colour), 0), 10) << "pattern 5: none";
    EXPECT_EQ(caches.get_tanned_skin_texture(0), 0) << "no hide sprite: 0";

    // The colour was appended last, so popping removes exactly this one.
    world.raws.descriptors.colors.pop_back();
    delete colour;
}

// A sprite opaque in its top half only, of one level.
int32_t half_sprite(uint8_t level)
{
    const int32_t id = enabler.textures->add_blank_surface(4, 4);
    SDL_Surface *s = enabler.textures->get_surface(id);
    SDL_LockSurface(s);
    // Rows 2 and 3 are left as the blank surface has them, transparent, so whatever is drawn
    // underneath shows there.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t *p = derived::pixel(s, x, y);
            p[0] = p[1] = p[2] = level;
            p[3] = 255;
        }
    SDL_UnlockSurface(s);
    return id;
}

// Unlike the fixture's pixel(), this takes a position, which the stacked pictures need: row 0
// shows the upper layer and row 3 the one below.
uint8_t level_at(int32_t id, int x, int y)
{
    SDL_Surface *s = enabler.textures->get_surface(id);
    SDL_LockSurface(s);
    const uint8_t v = derived::pixel(s, x, y)[0];
    SDL_UnlockSurface(s);
    return v;
}

TEST_F(ItemSpriteCaches, ContainersShowWhatTheyHold)
{
    gps.texture_indices.slot[slot_of("ITEM_BARREL_WOOD_LIQUID")] = sprite(40);
    gps.texture_indices.slot[slot_of("LIQUID_FOR_BARREL_WOOD")] = half_sprite(120);
    const int64_t water = int64_t(1) << 36;
    // The contents code 1 from bit 36 selects the liquid, which adds the liquid layer over the
    // liquid form of the barrel.
    const int32_t barrel = caches.get_container_texture(water);
    EXPECT_EQ(level_at(barrel, 1, 0), 120) << "the liquid on top";
    EXPECT_EQ(level_at(barrel, 1, 3), 40) << "the barrel below";
    // A contents code without a picture of its own composes nothing and answers the empty barrel's
    // slot as it stands.
    EXPECT_EQ(caches.get_container_texture(int64_t(7) << 40), gps.texture_indices.slot[slot_of("ITEM_BARREL_WOOD_EMPTY")]);

    // A bin of three tops asked for variant 9 shows the first.
    const texture_tokenst *bars = find_texture_token("ITEM_BIN_TOP_BARS");
    // The tops are a list of any length, kept apart from `slot` under the same index. The
    // destructor copies back `slot` alone, so this list is saved and restored by hand.
    std::vector<int32_t> &list = gps.texture_indices.list[bars->first];
    const std::vector<int32_t> saved_list = list;
    list = {half_sprite(11), half_sprite(22), half_sprite(33)};
    gps.texture_indices.slot[slot_of("ITEM_BIN_WOOD_EMPTY")] = sprite(5);
    gps.texture_indices.slot[slot_of("ITEM_BIN_WOOD_IN_USE")] = sprite(6);
    // The kind of top starts at bit 22, 5 being bars, and the variant at bit 18. Variant 9 is past
    // the three entries, so the first is used.
    const int32_t bin = caches.get_bin_texture(5 << 22 | 9 << 18 | 0x100);
    EXPECT_EQ(level_at(bin, 0, 0), 11);
    EXPECT_EQ(level_at(bin, 0, 3), 5) << "with a top the empty body is under it";
    list = saved_list;

    gps.texture_indices.slot[slot_of("ITEM_BAG_IN_USE")] = sprite(70);
    gps.texture_indices.slot[slot_of("LEAVES_FOR_BAG")] = half_sprite(80);
    // 2 from bit 16 selects leaves, laid over the bag's in-use picture: level 80 above and 70
    // below.
    const int32_t bag = caches.get_bag_texture(2 << 16);
    EXPECT_EQ(level_at(bag, 0, 0), 80);
    EXPECT_EQ(level_at(bag, 0, 3), 70);
}

TEST_F(ItemSpriteCaches, ABedStacksPillowSheetAndFrame)
{
    gps.texture_indices.slot[slot_of("ITEM_BED")] = 950;
    gps.texture_indices.slot[slot_of("ITEM_BED_WOOD")] = sprite(10);
    gps.texture_indices.slot[slot_of("ITEM_BED_SHEET_VARIANT")] = half_sprite(20);
    // This request also leaves an entry for the key without a texture, which matters when the same
    // key is asked again below.
    EXPECT_EQ(caches.get_bed_texture(3 << 3), 950) << "no pillow sprite";
    // A transparent pillow satisfies the need for one without hiding the sheet, so the sheet's
    // level can be read at the top.
    gps.texture_indices.slot[slot_of("ITEM_BED_PILLOW_VARIANT", 2)] = enabler.textures->add_blank_surface(4, 4);
    const int32_t bed = caches.get_bed_texture(3 << 3 | 1);  // pillow bits 3 count as 2; a stone frame
    EXPECT_EQ(bed, 950) << "no stone frame";
    // The pillow sprite exists by now, but the first request stored this key without a texture,
    // and a hit answers the default without composing again.
    EXPECT_EQ(caches.get_bed_texture(3 << 3), 950) << "a key met without its sprites stays empty";
    // Bit 5 makes this a new key with the same frame and pillow, so the bed is composed from the
    // sprites now set.
    const int32_t wood = caches.get_bed_texture(3 << 3 | 1 << 5);
    ASSERT_NE(wood, 950);
    EXPECT_EQ(level_at(wood, 0, 0), 20);
    EXPECT_EQ(level_at(wood, 0, 3), 10);
}

// The hit table and the ordered entries are two copies of each key's state:
// at every size through a few growths, every key added is found with the
// texture and default slot it was last given, gaps are not found, and the
// ordered entries stay sorted and say the same.
TEST(ItemKeyCache, TheTableAndTheOrderedEntriesAgreeAtEverySize)
{
    // The sizes step around 8 and go well past it, so the table is checked just before, at and
    // after small counts as well as after it has grown.
    for (int32_t size : {1, 7, 8, 9, 33, 70}) {
        wide_item_cachet cache;
        for (int32_t i = 0; i < size; ++i) {
            // 37 shares no factor with any of these sizes, so i * 37 % size visits each number
            // once; for 7 the order is 0, 2, 4, 6, 1, 3, 5. A size that is a multiple of 37 would
            // repeat keys. Multiplying by 3 leaves gaps for the failed lookups below.
            const int64_t key = int64_t((i * 37) % size) * 3 - 50;  // every key once, out of order
            cache.add(key, int32_t(key % 5));
            // Half of the entries stay without a texture. Keys start at -50, so the textures start
            // at 950 and can't be mistaken for the 0 of an unset entry.
            if (i % 2 == 0)
                cache.set_texture(key, int32_t(key) + 1000);
        }
        // -50 is in the cache at each size, so this add must neither duplicate it nor replace its
        // default slot, 0, with 99. -49 is a gap, and set_texture() must not create it.
        cache.add(-50, 99);
        cache.set_texture(-49, 5);
        ASSERT_EQ(cache.size(), size_t(size)) << "a known key is kept once; an unknown one is not set";
        for (size_t i = 1; i < cache.size(); ++i)
            ASSERT_LT(cache[i - 1]->key, cache[i]->key);
        for (const auto *entry : cache) {
            // Iteration walks the ordered entries while find() goes through the table, so
            // comparing the two catches an update that reached just one copy.
            const auto *found = cache.find(entry->key);
            ASSERT_NE(found, nullptr) << "size " << size << " key " << entry->key;
            EXPECT_EQ(found->texture, entry->texture);
            EXPECT_EQ(found->fallback_slot, int32_t(entry->key % 5));
            EXPECT_TRUE(found->texture == 0 || found->texture == int32_t(entry->key) + 1000);
        }
        // One key below the first, one between -50 and -47, and one just past the last; for size
        // 70 the last key is 157 and the gap 160.
        for (int64_t gap : {int64_t(-51), int64_t(-49), int64_t(3 * size - 50)})
            EXPECT_EQ(cache.find(gap), nullptr) << "size " << size << " key " << gap;
        cache.clear();
        EXPECT_TRUE(cache.empty());
        // Clearing has to empty the table too, or this lookup would still find a key whose entry
        // is gone.
        EXPECT_EQ(cache.find(-50), nullptr) << "a cleared cache forgets its keys";
    }
}

// A key met while its sprite was missing answers its default graphic's slot
// as the slot stands at each hit, also for a default whose name is composed.
TEST_F(ItemSpriteCaches, AKeyWithoutItsSpriteAnswersTheDefaultSlotAsItStands)
{
    gps.texture_indices.slot[slot_of("ITEM_ROCK")] = 0;
    // The first request stores the key with no texture; the later ones hit that entry and read the
    // slot anew, which is why the cache still has one entry after the slot went from 0 to 812 and
    // 813.
    EXPECT_EQ(caches.get_rock_texture(7), 0);
    gps.texture_indices.slot[slot_of("ITEM_ROCK")] = 812;
    EXPECT_EQ(caches.get_rock_texture(7), 812);
    gps.texture_indices.slot[slot_of("ITEM_ROCK")] = 813;
    EXPECT_EQ(caches.get_rock_texture(7), 813);
    EXPECT_EQ(caches.rock_textures.size(), 1u);

    gps.texture_indices.slot[slot_of("ITEM_TABLE")] = 0;
    // The same path for a key whose default graphic is named from the furniture kind: the slot is
    // 0 when the key is first met and 814 on the hit.
    EXPECT_EQ(caches.get_table_texture(2), 0);
    gps.texture_indices.slot[slot_of("ITEM_TABLE")] = 814;
    EXPECT_EQ(caches.get_table_texture(2), 814) << "the furniture's default, named ITEM_ plus its kind";
}

}  // namespace
