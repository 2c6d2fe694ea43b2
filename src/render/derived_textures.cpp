// The derived-texture pass over the local-map families: rotated end-of-wall
// shadows, open-space fades, translucent buildings and furniture, bar and
// stockpile border combinations, debris tints, brook beds, the viewport grid,
// designations with their priority marks and vision-shadow combinations.
#include "render/derived_textures.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "core/enabler.h"
#include "render/screen.h"
#include "render/surface_ops.h"
#include "render/texture_indices.h"
#include "render/textures.h"

namespace derived {

// Resolves slot to index to surface on each call, so a call after `make` on the same slot returns
// the new picture, not the loaded one.
SDL_Surface *source(const texture_index_tablest &table, int32_t slot)
{
    const int32_t index = table.slot[slot];
    return index == 0 ? nullptr : enabler.textures->get_surface(index);
}

// Adds a new texture even where the slot is already filled and points the slot at it, so a caller
// that still needs the old picture has to fetch it first.
SDL_Surface *make(texture_index_tablest &table, int32_t slot, int32_t width, int32_t height)
{
    const int32_t index = enabler.textures->add_blank_surface(width, height);
    table.slot[slot] = index;
    return enabler.textures->get_surface(index);
}

} // namespace derived

namespace {

using derived::make;
using derived::pixel;
using derived::source;

// A new texture of the source's size holding a plain copy of it.
SDL_Surface *copy_into(texture_index_tablest &t, int32_t slot, SDL_Surface *src)
{
    SDL_Surface *dst = make(t, slot, src->w, src->h);
    lay_pixels(src, dst, pixel_rule::copy);
    return dst;
}

// The three other directions come from the west picture alone; without it their slots stay as they
// were.
void end_of_wall_shadows(texture_index_tablest &t)
{
    SDL_Surface *w = source(t, TS_WALL_SHADOW_END_OF_WALL_W);
    if (!w)
        return;
    // The angles fit a clockwise turn: west reaches north at 90, east at 180 and south at 270.
    const struct {
        int32_t slot, angle;
    } turns[] = {{TS_WALL_SHADOW_END_OF_WALL_N, 90},
                 {TS_WALL_SHADOW_END_OF_WALL_S, 270},
                 {TS_WALL_SHADOW_END_OF_WALL_E, 180}};
    for (const auto &turn : turns) {
        // A quarter turn swaps the sides, so a 32x48 source needs a 48x32 target, while the half
        // turn keeps the size.
        const bool quarter = turn.angle != 180;
        rotate_copy_into(w, make(t, turn.slot, quarter ? w->h : w->w, quarter ? w->w : w->h),
                         turn.angle);
    }
}

// Fills seven consecutive slots, level 1 at offset 0, with ever more opaque copies of the open-air
// picture.
void open_space_fades(texture_index_tablest &t)
{
    for (int32_t level = 1; level <= 7; ++level) {
        SDL_Surface *src = source(t, TS_MULTILEVEL_AIR);
        if (!src)
            return;
        SDL_Surface *dst = copy_into(t, TS_MULTILEVEL_AIR_FADE + level - 1, src);
        if (!dst)
            continue;
        SDL_LockSurface(dst);
        for (int32_t y = 0; y < dst->h; ++y)
            for (int32_t x = 0; x < dst->w; ++x) {
                uint8_t *p = pixel(dst, x, y);
                // Closes level/8 of the gap to full opacity: alpha 55 at level 4 becomes 55 + 200
                // * 4 / 8 = 155. Integer division rounds the step down, so the sum stays within a
                // byte, and a pixel at 255 does not change.
                p[3] = uint8_t(p[3] + ((255 - p[3]) * level) / 8);
            }
        SDL_UnlockSurface(dst);
    }
}

// `make_translucent_copy` works on texture indices, not slots, and its result goes straight into
// the target slot. A missing source leaves the target alone, which lets several sources share one
// target.
void translucent(texture_index_tablest &t, int32_t from, int32_t to)
{
    if (source(t, from))
        t.slot[to] = make_translucent_copy(t.slot[from]);
}

void translucent_variants(texture_index_tablest &t)
{
// Pastes both slot names from one stem: ITEM_BAG reads TS_ITEM_BAG and writes
// TS_ITEM_BAG_TRANSLUCENT. Pictures whose names break this pattern call `translucent` directly.
#define TRANSLUCENT(name) translucent(t, TS_##name, TS_##name##_TRANSLUCENT)
    TRANSLUCENT(ITEM_CAGE_METAL);
    TRANSLUCENT(ITEM_BAG);
    TRANSLUCENT(ITEM_BOX);
    TRANSLUCENT(ITEM_CABINET);
    TRANSLUCENT(ITEM_TABLE);
    TRANSLUCENT(ITEM_ANIMAL_TRAP_METAL);
    TRANSLUCENT(ITEM_CHAIR);
    TRANSLUCENT(ITEM_BED);
    TRANSLUCENT(ITEM_STATUE);
    TRANSLUCENT(ITEM_SLAB_BLANK);
    // All four hatch covers share one copy: the last one set wins.
    for (int32_t cover : {TS_ITEM_HATCH_COVER_STONE, TS_ITEM_HATCH_COVER_WOOD,
                          TS_ITEM_HATCH_COVER_METAL, TS_ITEM_HATCH_COVER_GLASS})
        translucent(t, cover, TS_ITEM_HATCH_COVER_TRANSLUCENT);
    TRANSLUCENT(ITEM_COFFIN_WOOD);
    TRANSLUCENT(ITEM_COFFIN_STONE);
    TRANSLUCENT(ITEM_COFFIN_METAL);
    TRANSLUCENT(ITEM_COFFIN_GLASS);
    TRANSLUCENT(ITEM_TRACTION_BENCH_STONE_CHAIN);
    TRANSLUCENT(ITEM_TRACTION_BENCH_STONE_ROPE);
    TRANSLUCENT(ITEM_TRACTION_BENCH_WOODEN_CHAIN);
    TRANSLUCENT(ITEM_TRACTION_BENCH_WOODEN_ROPE);
    TRANSLUCENT(ITEM_TRACTION_BENCH_METAL_CHAIN);
    TRANSLUCENT(ITEM_TRACTION_BENCH_METAL_ROPE);
    TRANSLUCENT(ITEM_TRACTION_BENCH_GLASS_CHAIN);
    TRANSLUCENT(ITEM_TRACTION_BENCH_GLASS_ROPE);
    TRANSLUCENT(ITEM_DOOR_STONE);
    TRANSLUCENT(ITEM_DOOR_WOOD);
    TRANSLUCENT(ITEM_DOOR_METAL);
    TRANSLUCENT(ITEM_DOOR_GLASS);
    // A quern or millstone under construction shows its finished picture faded.
    for (int32_t mill : {TS_WORKSHOP_QUERN, TS_WORKSHOP_MILLSTONE})
        for (int32_t k = 0; k < 2; ++k)
            if (t.slot[mill + k] == 0)
                translucent(t, mill + 2 + k, mill + k);
    TRANSLUCENT(BLD_CHAIN_METAL);
    TRANSLUCENT(BLD_CHAIN_ROPE);
    TRANSLUCENT(BLD_ARCHERY_TARGET_STONE);
    TRANSLUCENT(BLD_ARCHERY_TARGET_METAL);
    TRANSLUCENT(BLD_ARCHERY_TARGET_WOOD);
    TRANSLUCENT(BLD_WELL);
    TRANSLUCENT(ITEM_GRATE_METAL_FLOOR_CLOSED);
    TRANSLUCENT(ITEM_GRATE_METAL_WALL_CLOSED);
    TRANSLUCENT(ITEM_FLOODGATE_STONE);
    TRANSLUCENT(ITEM_FLOODGATE_WOOD);
    TRANSLUCENT(ITEM_FLOODGATE_METAL);
    TRANSLUCENT(ITEM_FLOODGATE_GLASS);
    TRANSLUCENT(BLD_PAVED_ROAD);
    TRANSLUCENT(BLD_DIRT_ROAD);
    TRANSLUCENT(FARMPLOT);
    TRANSLUCENT(LEVER_SET);
    TRANSLUCENT(TRAP_CAGE);
    TRANSLUCENT(TRAP_STONE);
    TRANSLUCENT(TRAP_WEAPON);
    TRANSLUCENT(TRAP_PLATE_READY);
    // Offset 9 is the tenth retracted picture, which is the 10 in the target's name.
    translucent(t, TS_UPRIGHT_WEAPON_RETRACTED + 9, TS_UPRIGHT_WEAPON_RETRACTED_10_TRANSLUCENT);
    translucent(t, TS_GEAR_ASSEMBLY, TS_GEAR_ASSEMBLY_1_TRANSLUCENT);
#undef TRANSLUCENT
}

void vertical_bar_combinations(texture_index_tablest &t)
{
    const int32_t W = TS_BLD_VERTICAL_BARS_W, E = TS_BLD_VERTICAL_BARS_E,
                  N = TS_BLD_VERTICAL_BARS_N_BACK, S = TS_BLD_VERTICAL_BARS_S;
    // One missing side drops the whole family, so the loop below can use each side's surface
    // without testing it again.
    for (int32_t side : {W, E, N, S})
        if (!source(t, side))
            return;
    // The row number is the offset of the output slot, so rows may not be reordered; -1 marks an
    // unused third place. Within a row the order is the stacking: the back side N comes first
    // wherever it is used and S last, so the front bars end up over the others.
    const int32_t table[10][3] = {{W, E, -1}, {N, W, E}, {N, W, -1}, {N, E, -1}, {W, S, -1},
                                  {E, S, -1}, {N, W, S},  {N, E, S},  {W, E, S}, {N, S, -1}};
    for (int32_t k = 0; k < 10; ++k) {
        // The first side of the row is copied as the base and the rest go over it: row 1 copies N,
        // then lays W and E on top.
        SDL_Surface *dst = copy_into(t, TS_VERTICAL_BARS_COMBINATION + k, source(t, table[k][0]));
        for (int32_t o = 1; o < 3 && dst; ++o)
            if (table[k][o] >= 0)
                lay_pixels(source(t, table[k][o]), dst, pixel_rule::opaque_overlay);
    }
}

void stockpile_borders(texture_index_tablest &t)
{
    // The enum order is the stacking order, topmost first, because the sort below uses these
    // values and later layers are painted under earlier ones. It must also match the order of
    // `slots`, which is indexed by it.
    enum layer { S, W_UP, W, E_UP, E, N_UP, N, FLOOR };
    const int32_t slots[] = {TS_STOCKPILE_S,    TS_STOCKPILE_W_UP, TS_STOCKPILE_W,
                             TS_STOCKPILE_E_UP, TS_STOCKPILE_E,    TS_STOCKPILE_N_UP,
                             TS_STOCKPILE_N,    TS_STOCKPILE_FLOOR};
    // The position of a case is its slot offset. Some combinations therefore appear twice, such as
    // 0 and 9, and removing one would shift all the later slots.
    const std::vector<std::vector<layer>> cases = {
        {N_UP, W_UP},    {N, W, FLOOR},    {N_UP, E_UP},       {N, E, FLOOR},
        {S, W, FLOOR},   {S, E, FLOOR},    {N_UP},             {N, S, FLOOR},
        {W, E, FLOOR},   {N_UP, W_UP},     {N, S, W, FLOOR},   {N_UP, E_UP},
        {N, S, E, FLOOR}, {N_UP, W_UP, E_UP}, {N, W, E, FLOOR}, {S, W, E, FLOOR},
        {N_UP, W_UP, E_UP}, {N, S, W, E, FLOOR}};
    for (size_t c = 0; c < cases.size(); ++c) {
        // Layers go on in the fixed order, each under what is already there.
        std::vector<layer> named = cases[c];
        // The order written inside a case does not matter: {N, S, W, FLOOR} is laid as S, W, N,
        // FLOOR, with the floor beneath everything.
        std::sort(named.begin(), named.end());
        SDL_Surface *dst = nullptr;
        for (layer l : named) {
            SDL_Surface *src = source(t, slots[l]);
            if (!src)
                continue;
            // The first layer that is loaded sets the size of the output. A case with no loaded
            // layer makes no texture and leaves its slot untouched.
            if (!dst) {
                dst = make(t, TS_STOCKPILE_BORDER_COMBINATION + int32_t(c), src->w, src->h);
                if (!dst)
                    break;
            }
            lay_pixels(src, dst, pixel_rule::under_paint);
        }
    }
    // The plain sides take the floor under them in place.
    SDL_Surface *floor = source(t, TS_STOCKPILE_FLOOR);
    // This changes the loaded side pictures themselves, so it has to follow the combinations. A W
    // that already carried the floor would hide an N laid under it afterwards.
    for (int32_t side : {TS_STOCKPILE_N, TS_STOCKPILE_W, TS_STOCKPILE_E})
        if (floor)
            lay_pixels(floor, source(t, side), pixel_rule::under_paint);
    // Offset 2 is the {N_UP, E_UP} case made above. It goes under each sign in place, and the loop
    // relies on the signs from BLANK to CUSTOM having consecutive slots.
    if (SDL_Surface *border = source(t, TS_STOCKPILE_BORDER_COMBINATION + 2))
        for (int32_t sign = TS_STOCKPILE_BLANK; sign <= TS_STOCKPILE_CUSTOM; ++sign)
            lay_pixels(border, source(t, sign), pixel_rule::under_paint);
}

// Debris slots hold two variants per colour, at c * 2 + v. Colour 15 is the loaded source for the
// other fifteen.
void debris_tints(texture_index_tablest &t, const float (&colors)[16][3])
{
    for (int32_t v = 0; v < 2; ++v) {
        // Stops at 14 so that the source pictures at offsets 30 and 31 are never replaced by a
        // tint of themselves.
        for (int32_t c = 0; c < 15; ++c) {
            SDL_Surface *src = source(t, TS_DEBRIS + 15 * 2 + v);
            if (!src)
                break;
            SDL_Surface *dst = make(t, TS_DEBRIS + c * 2 + v, src->w, src->h);
            if (!dst)
                continue;
            SDL_LockSurface(src);
            SDL_LockSurface(dst);
            for (int32_t y = 0; y < src->h; ++y)
                for (int32_t x = 0; x < src->w; ++x) {
                    const uint8_t *s = pixel(src, x, y);
                    // Fully transparent pixels are left as the new blank surface has them.
                    if (s[3] == 0)
                        continue;
                    uint8_t *d = pixel(dst, x, y);
                    // Each channel is scaled by the colour's factor and truncated: 200 at 0.5
                    // gives 100. The factors need to lie within 0 to 1, as a larger product may
                    // not fit in the byte.
                    for (int32_t k = 0; k < 3; ++k)
                        d[k] = uint8_t(float(s[k]) * colors[c][k]);
                    d[3] = s[3];
                }
            SDL_UnlockSurface(dst);
            SDL_UnlockSurface(src);
        }
    }
}

void brook_bed_combinations(texture_index_tablest &t)
{
    enum { NW, NE, SW, SE };
    // Each quadrant is a run of 64 pictures, and picture i of one quadrant is only ever joined
    // with picture i of the others.
    const int32_t quadrant[] = {TS_BROOK + 18 * 64, TS_BROOK + 19 * 64, TS_BROOK + 20 * 64,
                                TS_BROOK + 21 * 64};
    // The position of a combination selects its run of 64 output slots: {NW, NE} is number 5, so
    // its picture 3 lands at offset 5 * 64 + 3 = 323.
    const std::vector<std::vector<int32_t>> combos = {
        {NW, NE, SW, SE}, {NW, NE, SW}, {NW, NE, SE}, {NW, SW, SE}, {NE, SW, SE}, {NW, NE},
        {NW, SW},         {NW, SE},     {NE, SW},     {NE, SE},     {SW, SE}};
    for (size_t c = 0; c < combos.size(); ++c) {
        for (int32_t i = 0; i < 64; ++i) {
            SDL_Surface *base = source(t, quadrant[combos[c][0]] + i);
            // Only this picture is skipped when its first quadrant is missing; the other 63 are
            // still tried.
            if (!base)
                continue;
            SDL_Surface *dst = copy_into(t, TS_BROOK_BED_COMBINATION + int32_t(c) * 64 + i, base);
            for (size_t k = 1; k < combos[c].size() && dst; ++k)
                lay_pixels(source(t, quadrant[combos[c][k]] + i), dst, pixel_rule::stronger_alpha);
        }
    }
}

// Works on the loaded grid in place and makes no new slot. Visible pixels all get alpha 128
// whatever they had, so running it again changes nothing.
void viewport_grid(texture_index_tablest &t)
{
    SDL_Surface *grid = source(t, TS_VIEWPORT_GRID);
    if (!grid)
        return;
    SDL_LockSurface(grid);
    for (int32_t y = 0; y < grid->h; ++y)
        for (int32_t x = 0; x < grid->w; ++x)
            if (uint8_t *p = pixel(grid, x, y); p[3] != 0)
                p[3] = 128;
    SDL_UnlockSurface(grid);
}

// Element (p, m) of a designation block of 8 priority levels x `variants`.
void designation_block(texture_index_tablest &t, int32_t block, int32_t variants)
{
    // Slots run by priority, then by variant: with three variants, priority 2 and variant 1 sit at
    // offset 2 * 3 + 1 = 7.
    for (int32_t p = 0; p < 8; ++p) {
        for (int32_t m = 0; m < variants; ++m) {
            // Offset 0 is the loaded picture that the whole block is made from, so it must not be
            // overwritten.
            if (p == 0 && m == 0)
                continue;
            SDL_Surface *src = source(t, block);
            if (!src)
                return;
            SDL_Surface *dst = make(t, block + p * variants + m, src->w, src->h);
            if (!dst)
                continue;
            // Priority 0 carries no mark and priorities 1 to 7 use the seven marks in order. If a
            // mark is not loaded, the tinted picture is still made without it.
            SDL_Surface *mark = p > 0 ? source(t, TS_DESIGNATION_PRIORITY + p - 1) : nullptr;
            SDL_LockSurface(src);
            SDL_LockSurface(dst);
            if (mark)
                SDL_LockSurface(mark);
            for (int32_t y = 0; y < src->h; ++y)
                for (int32_t x = 0; x < src->w; ++x) {
                    const uint8_t *s = pixel(src, x, y);
                    uint8_t *d = pixel(dst, x, y);
                    // Variant 0 keeps the colours, 1 drops red and halves green, 2 drops red and
                    // blue: (200, 100, 60) becomes (0, 50, 60) or (0, 100, 0).
                    d[0] = m == 0 ? s[0] : 0;
                    d[1] = m == 1 ? uint8_t(s[1] / 2) : s[1];
                    d[2] = m == 2 ? 0 : s[2];
                    d[3] = s[3];
                    // The mark may be smaller than the designation picture, so its pixels are read
                    // only within its own bounds.
                    if (mark && x < mark->w && y < mark->h) {
                        const uint8_t *k = pixel(mark, x, y);
                        // The mark's colour replaces the tinted one, so it looks the same in every
                        // variant; the alpha stays that of the designation picture.
                        if (k[3] != 0)
                            std::copy(k, k + 3, d);
                    }
                }
            if (mark)
                SDL_UnlockSurface(mark);
            SDL_UnlockSurface(dst);
            SDL_UnlockSurface(src);
        }
    }
}

void designations(texture_index_tablest &t)
{
    // The variant count sets the stride inside a block and must agree with the slot layout:
    // digging blocks take 8 * 3 = 24 slots, the rest 8 * 2 = 16.
    for (int32_t dig : {TS_DESIGNATION_DIG_STAIR_UPDOWN, TS_DESIGNATION_DIG_STAIR_UP,
                        TS_DESIGNATION_DIG_STAIR_DOWN, TS_DESIGNATION_DIG_RAMP,
                        TS_DESIGNATION_DIG_CHANNEL, TS_DESIGNATION_DIG_REMOVE_CONSTRUCTION,
                        TS_DESIGNATION_DIG_STANDARD})
        designation_block(t, dig, 3);
    for (int32_t other :
         {TS_DESIGNATION_CHOP, TS_DESIGNATION_GATHER, TS_DESIGNATION_SMOOTH, TS_DESIGNATION_ENGRAVE,
          TS_DESIGNATION_FORTIFY, TS_DESIGNATION_TRACK_N, TS_DESIGNATION_TRACK_S,
          TS_DESIGNATION_TRACK_W, TS_DESIGNATION_TRACK_E, TS_DESIGNATION_TRACK_NS,
          TS_DESIGNATION_TRACK_NW, TS_DESIGNATION_TRACK_NE, TS_DESIGNATION_TRACK_SW,
          TS_DESIGNATION_TRACK_SE, TS_DESIGNATION_TRACK_WE, TS_DESIGNATION_TRACK_NSW,
          TS_DESIGNATION_TRACK_NSE, TS_DESIGNATION_TRACK_NWE, TS_DESIGNATION_TRACK_SWE,
          TS_DESIGNATION_TRACK_NSWE})
        designation_block(t, other, 2);
}

void vision_shadow_combinations(texture_index_tablest &t)
{
    const int32_t N = TS_VISION_SHADOW_N, S = TS_VISION_SHADOW_S, W = TS_VISION_SHADOW_W,
                  E = TS_VISION_SHADOW_E, NW = TS_VISION_SHADOW_NW, NE = TS_VISION_SHADOW_NE,
                  SW = TS_VISION_SHADOW_SW, SE = TS_VISION_SHADOW_SE;
    // The position here is the slot offset too. A corner is paired only with sides that do not
    // touch it, such as N with SW or SE.
    const std::vector<std::vector<int32_t>> combos = {
        {N, S},       {W, E},       {N, SW, SE}, {N, SW},     {N, SE},         {S, NW, NE},
        {S, NW},      {S, NE},      {W, NE, SE}, {W, NE},     {W, SE},         {E, NW, SW},
        {E, NW},      {E, SW},      {N, W, SE},  {N, E, SW},  {S, W, NE},      {S, E, NW},
        {NW, NE},     {NW, SW},     {NW, SE},    {NE, SW},    {NE, SE},        {SW, SE},
        {NW, NE, SW}, {NW, NE, SE}, {NW, SW, SE}, {NE, SW, SE}, {NW, NE, SW, SE}};
    for (size_t c = 0; c < combos.size(); ++c) {
        const int32_t slot = TS_VISION_SHADOW_COMBINATION + int32_t(c);
        // A slot that already holds a picture keeps it, so a loaded combination takes precedence
        // over a made one.
        if (t.slot[slot] != 0)
            continue;
        // Every component must be loaded; otherwise the slot stays empty instead of showing a
        // partial shadow.
        bool all = true;
        for (int32_t part : combos[c])
            all = all && source(t, part);
        if (!all)
            continue;
        // The later components go over the first where they are darker.
        SDL_Surface *dst = copy_into(t, slot, source(t, combos[c][0]));
        for (size_t k = 1; k < combos[c].size() && dst; ++k)
            lay_pixels(source(t, combos[c][k]), dst, pixel_rule::stronger_alpha);
    }
}

} // namespace

// Stores the first variant's index again rather than copying its pixels, so the filled slots share
// one texture and an in-place change to it would show in all of them.
void fill_spatter_defaults(texture_index_tablest &t)
{
    // Full pictures: a row of 16 spatter kinds per shape, the NSWE variants
    // A to E first; partial pictures: 16 per kind, four levels of four
    // variants.
    for (int32_t kind = 0; kind < 16; ++kind) {
        // Full pictures step by 16 from row to row: kind 3 is read at offset 3 and fills 19, 35,
        // 51 and 67 where those are empty.
        if (const int32_t a = t.slot[TS_SPATTER_FULL + kind])
            for (int32_t row = 1; row < 5; ++row)
                if (t.slot[TS_SPATTER_FULL + row * 16 + kind] == 0)
                    t.slot[TS_SPATTER_FULL + row * 16 + kind] = a;
        // Partial pictures are grouped by kind instead: kind 3, level 2 starts at 3 * 16 + 2 * 4 =
        // 56 and may fill 57 to 59.
        for (int32_t level = 0; level < 4; ++level) {
            const int32_t first = TS_SPATTER_PARTIAL + kind * 16 + level * 4;
            if (const int32_t a = t.slot[first])
                for (int32_t v = 1; v < 4; ++v)
                    if (t.slot[first + v] == 0)
                        t.slot[first + v] = a;
        }
    }
}

// The floor marks, in the size of the stone floor picture: a dot and a
// ring, light with a dark rim so that they read on any ground.
void floor_markers(const texture_index_tablest &t, int32_t (&out)[2])
{
    // Zero means no texture, so both outputs are valid even when the function returns early.
    out[0] = out[1] = 0;
    // Loading the definitions without a window makes no pictures.
    if (!enabler.textures)
        return;
    const texture_tokenst *token = find_texture_token("STONE_FLOOR_5");
    // An unknown token or an unloaded floor picture falls back to 32x32 marks.
    SDL_Surface *floor = token ? source(t, token->first) : nullptr;
    const int32_t w = floor ? floor->w : 32, h = floor ? floor->h : 32;
    for (int32_t variant = 0; variant < 2; ++variant) {
        out[variant] = enabler.textures->add_blank_surface(w, h);
        SDL_Surface *s = enabler.textures->get_surface(out[variant]);
        if (!s)
            continue;
        SDL_LockSurface(s);
        // The centre lies between pixels for even sizes: a 32x32 mark has its centre at 15.5 and a
        // radius of 4.
        const float cx = (w - 1) / 2.0f, cy = (h - 1) / 2.0f, r = std::min(w, h) / 8.0f;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
                // With radius 4 the dot is light up to 4 and dark up to 5. The ring is light from
                // 2.5 to 4, with dark edges from 1.5 to 2.5 and from 4 to 5.
                const bool body = variant == 0 ? d <= r : d <= r && d >= r - 1.5f;
                const bool rim = !body && d <= r + 1.0f && (variant == 0 || d >= r - 2.5f);
                if (!body && !rim)
                    continue;
                uint8_t *p = pixel(s, x, y);
                const uint8_t v = body ? 230 : 40;
                p[0] = p[1] = p[2] = v;
                p[3] = 255;
            }
        SDL_UnlockSurface(s);
    }
}

void screenst::build_derived_textures()
{
    texture_index_tablest &t = texture_indices;
    // The only step in this file that adds textures without needing a loaded source, hence its own
    // test for a missing texture table; the others here stop at empty slots first.
    floor_markers(t, floor_marker_textures);
    end_of_wall_shadows(t);
    open_space_fades(t);
    translucent_variants(t);
    vertical_bar_combinations(t);
    stockpile_borders(t);
    debris_tints(t, colors);
    build_world_feature_pieces(t);
    build_biome_edges(t);
    brook_bed_combinations(t);
    viewport_grid(t);
    designations(t);
    vision_shadow_combinations(t);
}
