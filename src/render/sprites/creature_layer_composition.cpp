/*
 * Composes creature pictures by asking the subject which layers apply and painting those in
 * selection order, later ones over earlier ones. On a sprite tile the first layer wipes what an
 * earlier composition left and the rest go on top, tracked by the painted flags. A portrait gets
 * its background first, then one cell per layer, then the frame, and needs that order. Textures
 * are addressed by id, 0 meaning none; an existing one is painted over again, a missing one is
 * made at the size of its first source.
 */
#include "render/sprites/creature_layer_composition.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "core/enabler.h"
#include "defs/creature_raw.h"
#include "defs/graphics/creature_graphics.h"
#include "defs/graphics/graphics_store.h"
#include "history/nemesis.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "render/creature_textures.h"
#include "render/derived_textures.h"
#include "render/screen.h"
#include "render/sprites/creature_layer_painting.h"
#include "render/sprites/creature_layer_selection.h"
#include "render/sprites/creature_unit_subject.h"
#include "render/sprites/recolour.h"
#include "render/texture_indices.h"
#include "render/textures.h"
#include "units/unit.h"

namespace {

// The first loaded palette with this token wins. A null answer is allowed: substituting with a
// null palette leaves the colour as it is.
const palettest *global_palette(const char *token)
{
    for (const std::unique_ptr<palettest> &p : graphics_store.palettes)
        if (p && p->token == token)
            return p.get();
    return nullptr;
}

int32_t slot(int32_t s) { return gps.texture_indices.slot[s]; }

SDL_Surface *surface(int32_t id) { return id != 0 && enabler.textures ? enabler.textures->get_surface(id) : nullptr; }

// A blank texture of the source's size in `id` when it names none yet.
SDL_Surface *destination_for(int32_t &id, const SDL_Surface *source)
{
    // The id is a reference, so a texture made here is remembered by the caller and reused next
    // time. A reused surface keeps its old size, which is why the pixel loops stop at the smaller
    // of both surfaces.
    SDL_Surface *out = surface(id);
    if (out || !enabler.textures)
        return out;
    id = enabler.textures->add_blank_surface(source->w, source->h);
    return surface(id);
}

void copy_whole(SDL_Surface *to, SDL_Surface *from)
{
    surface_locks locks{from, to};
    for (int32_t y = 0; y < from->h && y < to->h; ++y)
        for (int32_t x = 0; x < from->w && x < to->w; ++x)
            std::memcpy(derived::pixel(to, x, y), derived::pixel(from, x, y), 4);
}

// The two palettes are looked up once when the context is built, not for every pixel. `set` must
// be filled in before painting, since it is dereferenced without a check.
struct paint_contextst {
    const layer_setst *set = nullptr;
    const palettest *nex_body = global_palette("NEX_BODY");
    const palettest *beasts = global_palette("BEASTS");
};

void paint_tile(const paint_contextst &ctx, const selected_layerst &sel, SDL_Surface *to, SDL_Surface *from,
                bool clear)
{
    // The lookup takes the row plus one, so row 0 is asked for as 1. A row found here takes the
    // place of the layer's own palettes; a negative number or a null answer falls back to them.
    const descriptor_color_rawst *row = sel.palette_row >= 0 ? get_palette_row(sel.palette_row + 1) : nullptr;
    surface_locks locks{from, to};
    for (int32_t y = 0; y < from->h && y < to->h; ++y)
        for (int32_t x = 0; x < from->w && x < to->w; ++x) {
            uint8_t px[4];
            std::memcpy(px, derived::pixel(from, x, y), 4);
            if (px[3] != 0) {
                if (row) {
                    uint8_t out[4];
                    recolour_pixel(out, px, row);
                    std::memcpy(px, out, 3);
                } else {
                    recolour_by_layer_palettes(px, *sel.layer, *ctx.set, ctx.nex_body, ctx.beasts);
                }
            }
            // Transparent pixels are passed on too: in clear mode they are what erases the old
            // picture around the layer's shape.
            paint_layer_pixel(derived::pixel(to, x, y), px, clear);
        }
}

// Paints the selection into the six sprite tiles (slot = column x 2 + row),
// or with `portrait` into that one texture from each layer's first cell.
void paint_selection(const layer_subjectst &subject, const layer_setst &set, const layer_selectionst &selection,
                     int32_t (&tiles)[6], bool (&painted)[6], int32_t *portrait)
{
    paint_contextst ctx;
    ctx.set = &set;
    for (const selected_layerst &sel : selection.layers) {
        int32_t grid[3][2];
        layer_effective_tiles(subject, *sel.layer, grid);
        // The tiles come from the subject, so the shift is computed on a temporary layer holding
        // them and not on the selected layer itself.
        creature_layerst shape;
        std::memcpy(shape.tile, grid, sizeof(grid));
        const layer_shiftst shift = layer_cell_shift(shape, selection.columns, selection.rows);
        if (shift.empty)
            continue;
        for (int32_t x = 0; x < 3; ++x)
            for (int32_t y = 0; y < 2; ++y) {
                if (portrait && (x != 0 || y != 0))
                    continue;
                SDL_Surface *from = surface(grid[x][y]);
                if (!from)
                    continue;
                const int32_t cx = x + shift.columns, cy = y + shift.rows;
                // A shifted tile that lands outside the 3 by 2 grid is dropped: a layer drawn only
                // in column 2 would move to column 3.
                if (cx > 2 || cy > 1)
                    continue;
                // Column 1 and row 1 give index 3. A portrait has a single target, so neither this
                // index nor the shift moves anything there.
                const int32_t at = cx * 2 + cy;
                int32_t &target = portrait ? *portrait : tiles[at];
                SDL_Surface *to = destination_for(target, from);
                if (!to || to == from)
                    continue;
                // Only the first layer on a sprite tile clears it; clearing again would erase the
                // layers below. A portrait is not cleared, as that would remove its background.
                paint_tile(ctx, sel, to, from, !portrait && !painted[at]);
                if (!portrait)
                    painted[at] = true;
            }
    }
}

void paint_background(int32_t &portrait, bool selected)
{
    SDL_Surface *background =
        surface(slot(selected ? TS_DEFAULT_PORTRAIT_BACKGROUND_SELECTED : TS_DEFAULT_PORTRAIT_BACKGROUND));
    if (!background)
        return;
    if (SDL_Surface *to = destination_for(portrait, background); to && to != background)
        copy_whole(to, background);
}

void paint_frame(int32_t &portrait, int32_t frame_slot)
{
    SDL_Surface *frame = surface(slot(frame_slot));
    if (!frame)
        return;
    SDL_Surface *to = destination_for(portrait, frame);
    if (!to || to == frame)
        return;
    surface_locks locks{frame, to};
    for (int32_t y = 0; y < frame->h && y < to->h; ++y)
        for (int32_t x = 0; x < frame->w && x < to->w; ++x) {
            const uint8_t *p = derived::pixel(frame, x, y);
            if (p[3] != 0)
                paint_layer_pixel(derived::pixel(to, x, y), p, false);
        }
}

// The first nemesis reference decides; the caller treats a null answer like having no reference.
const nemesis_recordst *unit_nemesis(const unitst &unit)
{
    for (general_refst *ref : unit.general_refs)
        if (ref && ref->get_type() == GENERAL_REF_IS_NEMESIS)
            return ref->get_nemesis();
    return nullptr;
}

int32_t frame_of_kind(int32_t kind)
{
    return kind == 0 ? TS_CHOSEN_PORTRAIT_FRAME : kind == 1 ? TS_HERO_PORTRAIT_FRAME : TS_DEFAULT_PORTRAIT_FRAME;
}

} // namespace

bool layer_preview_subjectst::equipment_matches(const layer_item_conditionst &c, const creature_layerst &layer) const
{
    if (!items)
        return false;
    // One passing item is enough, but only for a condition that lists this caste; a condition with
    // no castes never matches.
    for (size_t p = c.castes.size(); p-- > 0;) {
        if (c.castes[p] != caste)
            continue;
        for (size_t i = items->size(); i-- > 0;)
            if (const itemst *item = (*items)[i];
                item && layer_item_condition_matches(c, layer, *item, -1, -1, -1, false, false, false))
                return true;
    }
    return false;
}

namespace {

// A preview is seen at 15 years of 336 days.
constexpr int32_t PREVIEW_AGE_DAYS = 15 * 336;
constexpr int16_t PREVIEW_CURLY_MODIFIER = 8;  // the CURLY appearance modifier

} // namespace

// With an appearance, every listed modifier must be found on the part and lie within the bounds,
// both ends included. An empty list passes.
bool layer_preview_subjectst::part_modifiers_pass(const layer_bp_conditionst &c, int16_t part) const
{
    if (!appearance || !caste_raw)
        return layer_subjectst::part_modifiers_pass(c, part);
    for (int16_t type : c.modifier_types) {
        int32_t v = 0;
        if (!caste_tissue_modifier(*caste_raw, appearance->part_modifiers, part, -1, type, v) ||
            v < c.modifier_min[0] || v > c.modifier_max[0])
            return false;
    }
    return true;
}

bool layer_preview_subjectst::tissue_passes(const layer_tissue_conditionst &c, size_t at) const
{
    // `at` picks the body part and the tissue layer from two parallel lists, so it must be inside
    // both before either is read; otherwise the base class answers.
    if (!appearance || !caste_raw || at >= c.body_parts.size() || at >= c.tissue_layers.size())
        return layer_subjectst::tissue_passes(c, at);
    const int32_t style = caste_tissue_style(*caste_raw, c.body_parts[at], c.tissue_layers[at], appearance->tissue_styles);
    return caste_tissue_passes(*caste_raw, c, at, appearance->part_modifiers, PREVIEW_AGE_DAYS,
                               &appearance->color_choices, style);
}

// Answers -1 when there is no appearance, the position is out of range or no such modifier is
// found.
int32_t layer_preview_subjectst::tissue_curliness(const layer_tissue_conditionst &c, size_t at) const
{
    int32_t v = -1;
    if (appearance && caste_raw && at < c.body_parts.size() && at < c.tissue_layers.size() &&
        caste_tissue_modifier(*caste_raw, appearance->part_modifiers, c.body_parts[at], c.tissue_layers[at],
                              PREVIEW_CURLY_MODIFIER, v))
        return v;
    return -1;
}

void compose_subject_portrait(const layer_subjectst &subject, const layer_setst &set, int32_t &portrait,
                              bool selected, int32_t frame_kind, const std::vector<int16_t> *spheres)
{
    layer_selectionst selection;
    select_creature_layers(subject, set, selection);
    int32_t tiles[6] = {};
    bool painted[6] = {};
    paint_background(portrait, selected);
    paint_selection(subject, set, selection, tiles, painted, &portrait);
    paint_frame(portrait, spheres ? deity_portrait_frame(*spheres, frame_kind) : frame_of_kind(frame_kind));
}

int32_t deity_portrait_frame(const std::vector<int16_t> &spheres, int32_t frame_kind)
{
    static constexpr int16_t BAD[] = {6, 9, 22, 23, 25, 50, 56, 68, 72, 73, 77, 91, 106, 109, 111, 114, 122};
    static constexpr int16_t GOOD[] = {10, 13, 39, 44, 45, 46, 47, 52, 60, 65, 82, 90};
    const auto any_of = [&](const auto &list) {
        return std::any_of(spheres.begin(), spheres.end(), [&](int16_t s) {
            return std::find(std::begin(list), std::end(list), s) != std::end(list);
        });
    };
    // Bad spheres are tested first, so a deity with 9 and 10 gets the bad frame even though 10 is
    // in the good list. If the bad frame is not defined, the same deity falls through to the good
    // one. An empty sphere list goes on to the plain deity frame.
    if (any_of(BAD) && slot(TS_PORTRAIT_FRAME_DEITY_BAD) != 0)
        return TS_PORTRAIT_FRAME_DEITY_BAD;
    if (any_of(GOOD) && slot(TS_PORTRAIT_FRAME_DEITY_GOOD) != 0)
        return TS_PORTRAIT_FRAME_DEITY_GOOD;
    if (slot(TS_PORTRAIT_FRAME_DEITY_NORMAL) != 0)
        return TS_PORTRAIT_FRAME_DEITY_NORMAL;
    return frame_of_kind(frame_kind);
}

void compose_unit_layered_graphic(unitst &unit, const layer_setst &set)
{
    if (!unit.layered_graphic)
        unit.layered_graphic = std::make_unique<unit_layered_graphicst>();
    unit_layered_graphicst &g = *unit.layered_graphic;
    const bool portrait = (set.flags & LAYER_SET_PORTRAIT) != 0;
    // The renderer keeps no uploaded copy across a repaint of a composed
    // texture's pixels, so clearing the request is all that is left to do.
    unit.flags4 &= portrait ? ~UNIT_FLAGS4_APPEARANCE_CHANGED : ~UNIT_FLAGS4_REBUILD_TEXTURE;

    unit_layer_subjectst subject(unit);
    if (portrait) {
        // Kind 2 gives the default frame. Flag 10 is tested before flag 9, so a record with both
        // gets the chosen frame.
        int32_t frame_kind = 2;
        if (const nemesis_recordst *nemesis = unit_nemesis(unit)) {
            if (nemesis->flags.is_set(10))
                frame_kind = 0;
            else if (nemesis->flags.is_set(9))
                frame_kind = 1;
        }
        compose_subject_portrait(subject, set, g.portrait_texture, false, frame_kind, nullptr);
        return;
    }
    layer_selectionst selection;
    select_creature_layers(subject, set, selection);
    bool painted[6] = {};
    paint_selection(subject, set, selection, g.tiles, painted, nullptr);
    // A tile from an earlier composition that no layer touched this time is marked unused and
    // wiped to transparent, but its texture id is kept for the next repaint. Painted tiles are
    // skipped, because their first layer already cleared them.
    for (int32_t i = 0; i < 6; ++i) {
        if (g.tiles[i] == 0)
            continue;
        g.used[i] = painted[i] ? 1 : 0;
        if (!painted[i])
            if (SDL_Surface *s = surface(g.tiles[i])) {
                surface_locks lock{s};
                for (int32_t y = 0; y < s->h; ++y)
                    std::memset(static_cast<uint8_t *>(s->pixels) + ptrdiff_t(y) * s->pitch, 0, size_t(s->w) * 4);
            }
    }
    const auto used_tile = [&](int32_t i) { return g.used[i] ? g.tiles[i] : 0; };
    // Tiles are stored column by column but handed over row by row: 0, 2, 4 are the top row and 1,
    // 3, 5 the bottom. An unused tile is passed as 0.
    const int32_t screen_order[6] = {used_tile(0), used_tile(2), used_tile(4), used_tile(1), used_tile(3), used_tile(5)};
    g.image = compose_tile_block_texture(screen_order, g.image);
}

void compose_layered_preview(const creature_rawst &creature, int32_t profession, int32_t caste,
                             creature_graphicsst &graphics, const layer_setst &set, int32_t *portrait,
                             const appearance_choicest *appearance, const std::vector<const itemst *> *items,
                             bool selected, int32_t frame_kind, const std::vector<int16_t> *spheres)
{
    // A negative caste becomes the first one, while one past the end paints nothing; the second
    // test also covers a creature without castes.
    if (caste < 0)
        caste = 0;
    if (caste >= int32_t(creature.caste.size()))
        return;
    // Has to come before the profession indexes the graphics tables; an out-of-range number uses
    // entry 102.
    if (profession < 0 || profession >= CREATURE_PROFESSIONS)
        profession = 102;
    const bool is_portrait = (set.flags & LAYER_SET_PORTRAIT) != 0;
    if (is_portrait && !portrait)
        return;
    std::vector<int32_t> (&cells)[6] = graphics.generic_cells[profession];
    // The first list stands for all six, as they are sized together here. A zero means no texture
    // yet, so the painter makes one when a layer needs it.
    if (!is_portrait && cells[0].empty()) {
        for (std::vector<int32_t> &c : cells)
            c.assign(creature.caste.size(), 0);
        graphics.generic_composites[profession].assign(creature.caste.size(), 0);
    }
    layer_preview_subjectst subject;
    subject.caste = caste;
    subject.profession = profession;
    subject.items = items;
    subject.appearance = appearance;
    subject.caste_raw = creature.caste[size_t(caste)];
    if (is_portrait) {
        compose_subject_portrait(subject, set, *portrait, selected, frame_kind, spheres);
        return;
    }
    layer_selectionst selection;
    select_creature_layers(subject, set, selection);
    int32_t tiles[6] = {};
    bool painted[6] = {};
    // The kept ids go in so that their textures are repainted instead of new ones being made, and
    // are stored back afterwards because the painter may have created some.
    for (int32_t i = 0; i < 6; ++i)
        tiles[i] = cells[i][size_t(caste)];
    paint_selection(subject, set, selection, tiles, painted, nullptr);
    for (int32_t i = 0; i < 6; ++i)
        cells[i][size_t(caste)] = tiles[i];
}
