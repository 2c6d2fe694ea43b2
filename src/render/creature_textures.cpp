/*
 * Chooses the texture that stands for a creature, draws units into the map layers, and joins
 * multi-tile pictures into single images. Both get_creature_texture and draw_unit_graphic search
 * the caste's graphics record first and the creature's second, trying the allowed states in order;
 * in each state a large tile block wins, then a layer set, then a single tile. Joined images and
 * layered pictures are made on first use and their indices kept in the records and units.
 * forget_composed_creature_pictures empties those caches so that the next request composes again.
 */
#include "render/creature_textures.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "core/enabler.h"
#include "defs/creature_flags.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/tissue.h"
#include "defs/creature_raw.h"
#include "defs/graphics/creature_graphics.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "platform/tick.h"
#include "render/callbacks.h"
#include "render/derived_textures.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "render/sprites/creature_layer_composition.h"
#include "render/sprites/recolour.h"
#include "render/texture_indices.h"
#include "render/textures.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"
#include "world/map_access.h"

namespace {

constexpr int32_t STATE_DEFAULT = 0, STATE_LAW_ENFORCE = 1, STATE_TAX_ESCORT = 2, STATE_ANIMATED = 3,
                  STATE_ADVENTURER = 4, STATE_GHOST = 5, STATE_CORPSE = 6;
constexpr int16_t PROFESSION_STANDARD = 102;
constexpr uint32_t GREY_BITS =
    CREATURE_TEXTURE_GREY | CREATURE_TEXTURE_GREY_2 | CREATURE_TEXTURE_GREY_3 | CREATURE_TEXTURE_GREY_4;

int32_t slot(int32_t s) { return gps.texture_indices.slot[s]; }

// Slot k of a block (column x 2 + row).
int32_t block_slot(const creature_sprite_cellst &b, int32_t k) { return b[k / 2][k % 2]; }
// Slot 0 alone decides: a block whose first tile is 0 counts as having no picture, whatever its
// other slots hold.
bool block_empty(const creature_sprite_cellst &b) { return b[0][0] == 0; }
// Looks at the second column's top tile and the first column's bottom tile; the third column is
// not tested.
bool block_large(const creature_sprite_cellst &b) { return b[1][0] != 0 || b[0][1] != 0; }

// The tile block a state's lookup found and the cache of its joined image.
struct found_blockst {
    const creature_sprite_cellst *cells = nullptr;
    int32_t *image = nullptr;
};

bool in_range(int32_t v, int32_t count) { return v >= 0 && v < count; }

// Tries the named graphics, the entity link, the site link, the profession and last the plain
// state, and returns the first block that is not empty. A named entry without a picture for this
// state falls through to the next kind. Both pointers lead into the record, so writing through
// image fills the record's cache.
found_blockst find_block(creature_graphicsst &g, int32_t variant, int32_t state, const std::string &key,
                         int32_t entity_link, int32_t site_link, int32_t profession, bool with_site_link)
{
    const auto pick = [](const creature_sprite_cellst &cells, int32_t &image) {
        return block_empty(cells) ? found_blockst{} : found_blockst{&cells, &image};
    };
    found_blockst f;
    if (!key.empty())
        if (creature_named_graphicsst *named = g.find_named(key))
            if ((f = pick(named->sprites[variant][state], named->composites[variant][state])).cells)
                return f;
    if (in_range(entity_link, CREATURE_ENTITY_LINKS) &&
        (f = pick(g.entity_link_sprites[variant][state][entity_link],
                  g.entity_link_composites[variant][state][entity_link]))
            .cells)
        return f;
    if (with_site_link && in_range(site_link, CREATURE_SITE_LINKS) &&
        (f = pick(g.site_link_sprites[variant][state][site_link], g.site_link_composites[variant][state][site_link]))
            .cells)
        return f;
    if (in_range(profession, CREATURE_PROFESSIONS) &&
        (f = pick(g.profession_sprites[variant][state][profession],
                  g.profession_composites[variant][state][profession]))
            .cells)
        return f;
    return pick(g.state_sprites[variant][state], g.state_composites[variant][state]);
}

int32_t compose_block_image(const creature_sprite_cellst &b, int32_t target)
{
    // Turns column order into the row order the composer takes: slots 0, 2 and 4 are the top row,
    // 1, 3 and 5 the bottom one.
    const int32_t order[6] = {block_slot(b, 0), block_slot(b, 2), block_slot(b, 4),
                              block_slot(b, 1), block_slot(b, 3), block_slot(b, 5)};
    return compose_tile_block_texture(order, target);
}

// The states a request allows, in the order they are tried.
int32_t allowed_states(uint32_t flags, int32_t (&out)[7])
{
    // A corpse request ignores the other state flags and has no default state to fall back on.
    if (flags & CREATURE_TEXTURE_CORPSE) {
        out[0] = STATE_CORPSE;
        return 1;
    }
    int32_t n = 0;
    if (flags & CREATURE_TEXTURE_ADVENTURER) out[n++] = STATE_ADVENTURER;
    if (flags & CREATURE_TEXTURE_ANIMATED) out[n++] = STATE_ANIMATED;
    if (flags & CREATURE_TEXTURE_GHOST) out[n++] = STATE_GHOST;
    if (flags & CREATURE_TEXTURE_TAX_ESCORT) out[n++] = STATE_TAX_ESCORT;
    if (flags & CREATURE_TEXTURE_LAW_ENFORCE) out[n++] = STATE_LAW_ENFORCE;
    // The default state comes last, so the list is never empty and holds at most six entries here.
    out[n++] = STATE_DEFAULT;
    return n;
}

// The record of the caste pass (null: skipped) and of the creature pass.
creature_graphicsst *caste_record(const creature_rawst &creature, int16_t caste)
{
    if (caste < 0 || caste >= int16_t(creature.caste.size()) || !creature.caste[size_t(caste)])
        return nullptr;
    return creature.caste[size_t(caste)]->graphics;
}

creature_graphicsst *creature_record(const creature_rawst &creature, int16_t caste)
{
    // Another caste's graphics are borrowed only when no caste was asked for (-1). With a caste
    // given, a creature without graphics of its own answers null.
    if (creature.graphics || caste != -1)
        return creature.graphics;
    for (const caste_rawst *c : creature.caste)
        if (c && c->graphics)
            return c->graphics;
    return nullptr;
}

// What is left of a dead body, walked from its last part to its first: a
// skull (a TOTEMABLE part), the root part, parts cut off (under one top part
// or under several) and whether every layer left is of one material.
struct corpse_lookst {
    bool described = false, skull = false, rooted = false, detached = false, split = false;
    bool layer_gone = false, uniform = true, material_seen = false;
};

corpse_lookst look_at_corpse(const item_body_componentst &body, bool first_form)
{
    corpse_lookst out;
    const auto &creatures = world.raws.creatures.creatures;
    // A custom body, or a race or caste that cannot be looked up, leaves described false, which
    // both callers test before the other fields.
    if (body.custom_body || body.race < 0 || body.race >= int32_t(creatures.size()) || !creatures[size_t(body.race)])
        return out;
    const creature_rawst &creature = *creatures[size_t(body.race)];
    if (body.caste < 0 || body.caste >= int16_t(creature.caste.size()) || !creature.caste[size_t(body.caste)])
        return out;
    const std::vector<caste_body_partst *> &parts = creature.caste[size_t(body.caste)]->body_info.body_parts;
    out.described = !parts.empty();
    // Bit 2 of the status marks a part as missing. A part beyond the end of the status list counts
    // as present.
    const auto missing = [&](int32_t p) {
        return p >= 0 && size_t(p) < body.part_status.size() && (body.part_status[size_t(p)] & 2) != 0;
    };
    int32_t first_top = -1, first_mat_index = -1;
    int16_t first_mat_type = -1;
    for (int32_t p = int32_t(parts.size()) - 1; p >= 0; --p) {
        const caste_body_partst *part = parts[size_t(p)];
        if (!part || missing(p))
            continue;
        // The skull and the lost layers are noted for the first form only; the second form does
        // not read them.
        if (first_form && part->flags.is_set(BODY_PART_FLAG_TOTEMABLE))
            out.skull = true;
        if (p == 0)
            out.rooted = true;
        // Climbs from the part to the highest ancestor still present. Example: part 0 is missing,
        // parts 1 and 3 hang from 0, and part 2 hangs from 1. Part 3 is its own top, so first_top
        // is 3; part 2 climbs to 1, which differs, so split is set. Without part 3, parts 2 and 1
        // both end at 1 and the remains are one piece. The climb is skipped once rooted or split
        // is known.
        if (!out.rooted && !out.split) {
            int32_t top = p;
            // The step count ends the climb even if the parent links form a loop.
            for (int32_t steps = 0; steps < int32_t(parts.size()); ++steps) {
                const int32_t parent = parts[size_t(top)]->parent;
                if (parent < 0 || size_t(parent) >= parts.size() || missing(parent) || !parts[size_t(parent)])
                    break;
                top = parent;
            }
            if (top == 0) {
                out.rooted = true;
            } else {
                out.detached = true;
                if (first_top == -1)
                    first_top = top;
                else if (top != first_top)
                    out.split = true;
            }
        }
        for (size_t l = part->layers.size(); l-- > 0;) {
            const caste_tissue_layerst *layer = part->layers[l];
            if (!layer)
                continue;
            const int32_t g = layer->global_index;
            // Bit 1 marks the layer as gone. It is skipped before the material comparison, so only
            // layers still there decide whether the body is uniform.
            if (g >= 0 && size_t(g) < body.layer_status.size() && (body.layer_status[size_t(g)] & 1)) {
                if (first_form)
                    out.layer_gone = true;
                continue;
            }
            if (layer->tissue < 0 || size_t(layer->tissue) >= creature.tissue.size() || !creature.tissue[size_t(layer->tissue)])
                continue;
            const tissuest &tissue = *creature.tissue[size_t(layer->tissue)];
            // The first layer met sets the material and later ones are compared with it by type
            // and index. When no layer is met, uniform keeps its initial true, which is why
            // callers test material_seen as well.
            if (!out.material_seen) {
                out.material_seen = true;
                first_mat_type = tissue.mat_type;
                first_mat_index = tissue.mat_index;
            } else if (tissue.mat_type != first_mat_type || tissue.mat_index != first_mat_index) {
                out.uniform = false;
            }
        }
    }
    return out;
}

// The first form: whether the body is bare enough to be drawn as a skeleton.
bool corpse_wants_skeleton(const item_body_componentst &body, const corpse_lookst &look)
{
    // Remains of a single material, a cut-off piece that is not split, a body with the rotting
    // flag and a body that has lost no layer all keep their normal picture.
    if (!look.described || (look.uniform && look.material_seen) || (look.detached && !look.split) ||
        (body.corpse_flags & CORPSE_ROTTING_LEFT) || !look.layer_gone)
        return false;
    return true;
}

// The second form, when no picture of the creature answered.
int32_t corpse_fallback(const item_body_componentst &body)
{
    const corpse_lookst look = look_at_corpse(body, false);
    if (!look.described)
        return slot(TS_SKELETON);
    // Remains of one material or a single cut-off piece get the general remains picture;
    // everything else becomes a skeleton.
    if (look.uniform && look.material_seen)
        return slot(TS_ITEM_REMAINS);
    if (!look.detached)
        return slot(TS_SKELETON);
    return look.split ? slot(TS_SKELETON) : slot(TS_ITEM_REMAINS);
}

int32_t generated_portrait(const creature_rawst &creature)
{
    // The first flag that matches wins, so the order matters for a creature with several. The last
    // icon serves any generated creature that matched none.
    const auto has = [&](int32_t flag) { return creature.flags.is_set(flag); };
    if (has(CREATURE_RAW_FLAG_HAS_ANY_FEATURE_BEAST)) return slot(TS_FORGOTTEN_BEAST_ICON);
    if (has(CREATURE_RAW_FLAG_HAS_ANY_TITAN)) return slot(TS_TITAN_ICON);
    if (has(CREATURE_RAW_FLAG_HAS_ANY_DEMON) || has(CREATURE_RAW_FLAG_HAS_ANY_UNIQUE_DEMON))
        return slot(TS_DEMON_ICON);
    if (has(CREATURE_RAW_FLAG_HAS_ANY_NIGHT_CREATURE) || has(CREATURE_RAW_FLAG_HAS_ANY_NIGHT_CREATURE_HUNTER) ||
        has(CREATURE_RAW_FLAG_HAS_ANY_NIGHT_CREATURE_BOGEYMAN) ||
        has(CREATURE_RAW_FLAG_HAS_ANY_NIGHT_CREATURE_NIGHTMARE))
        return slot(TS_NIGHT_CREATURE_ICON);
    return slot(TS_ANGEL_ICON);
}

// The unit's layered graphic, composed when it is empty or asked for anew.
unit_layered_graphicst &unit_layered(unitst &unit, const layer_setst &set)
{
    // The null test must come first, as the tiles are read through the pointer. All six tiles at 0
    // count as not composed yet.
    const bool empty = !unit.layered_graphic || std::all_of(std::begin(unit.layered_graphic->tiles),
                                                            std::end(unit.layered_graphic->tiles),
                                                            [](int32_t t) { return t == 0; });
    if (empty || (unit.flags4 & UNIT_FLAGS4_REBUILD_TEXTURE))
        compose_unit_layered_graphic(unit, set);
    // Relies on the composition having set layered_graphic. The reference is valid only until the
    // unit's picture is reset.
    return *unit.layered_graphic;
}

bool layered_is_large(const unit_layered_graphicst &g)
{
    // A tile counts only when it has an index and is marked used. Slots 4 and 5, the third column,
    // do not make a picture large by themselves.
    return (g.tiles[2] && g.used[2]) || (g.tiles[1] && g.used[1]) || (g.tiles[3] && g.used[3]);
}

// Answers from the unit's own composed picture when there is a unit, else from a preview kept in
// the record per profession. A large picture is returned as one joined image if the flags ask for
// it; otherwise one tile stands for the whole.
int32_t layered_answer(const creature_rawst &creature, creature_graphicsst &record, const layer_setst &set,
                       int16_t profession, uint32_t flags, unitst *unit, bool *large)
{
    if (unit) {
        unit_layered_graphicst &g = unit_layered(*unit, set);
        if (!layered_is_large(g))
            return g.tiles[0];
        if ((flags & CREATURE_TEXTURE_LARGE_IMAGE) && g.image != 0) {
            if (large) *large = true;
            return g.image;
        }
        // Tries the second column's bottom tile first, then its top, then the first column's
        // bottom and top.
        for (int32_t k : {3, 2, 1, 0})
            if (g.tiles[k] != 0) return g.tiles[k];
        return 0;
    }
    const int32_t p = in_range(profession, CREATURE_PROFESSIONS) ? profession : PROFESSION_STANDARD;
    std::vector<int32_t>(&cells)[6] = record.generic_cells[p];
    // The preview is composed when the cells are empty or their first three tiles are all 0. Once
    // cells 0 has an entry, cells 1 and 2 are read unchecked, so the lists must be filled
    // together.
    if (cells[0].empty() || (cells[0][0] == 0 && cells[1][0] == 0 && cells[2][0] == 0))
        compose_layered_preview(creature, profession, 0, record, set, nullptr, nullptr, nullptr, false, 2, nullptr);
    if (cells[0].empty())
        return 0;
    int32_t t[6];
    for (int32_t k = 0; k < 6; ++k)
        t[k] = cells[k].empty() ? 0 : cells[k][0];
    if (t[0] <= 0 && t[1] <= 0 && t[2] <= 0)
        return 0;
    // With neither slot 1 nor slot 2 filled, the picture is a single tile and needs no joining.
    if (t[1] == 0 && t[2] == 0)
        return t[0];
    if (flags & CREATURE_TEXTURE_LARGE_IMAGE) {
        if (large) *large = true;
        std::vector<int32_t> &images = record.generic_composites[p];
        if (images.empty())
            return 0;
        // Joined once and then reused; 0 means not made yet. The order turns column slots into
        // rows, as in compose_block_image.
        if (images[0] == 0) {
            const int32_t order[6] = {t[0], t[2], t[4], t[1], t[3], t[5]};
            images[0] = compose_tile_block_texture(order, 0);
        }
        return images[0];
    }
    for (int32_t k : {3, 2, 1, 0})
        if (t[k] != 0) return t[k];
    return 0;
}

} // namespace

int32_t get_creature_texture(const creature_rawst &creature, int16_t caste, const std::string &key,
                             int16_t entity_link, int16_t site_link, int16_t profession, uint32_t flags,
                             const unitst *shown, const item_body_componentst *body, bool *large)
{
    // The unit's composed picture is drawing state the request may refresh.
    unitst *unit = const_cast<unitst *>(shown);
    if (large)
        *large = false;
    const bool portrait = (flags & CREATURE_TEXTURE_PORTRAIT) != 0;
    const bool corpse = (flags & CREATURE_TEXTURE_CORPSE) != 0;
    if (portrait && creature.flags.is_set(CREATURE_RAW_FLAG_GENERATED))
        return generated_portrait(creature);
    // Any one of the four grey bits selects the second set of sprites.
    const int32_t variant = (flags & GREY_BITS) ? 1 : 0;
    int32_t states[7];
    const int32_t state_count = allowed_states(flags, states);
    bool skeleton = false, skull = false;
    // Without a body the corpse is never judged for a skeleton, and the search goes on with the
    // corpse state.
    if (corpse && body) {
        const corpse_lookst look = look_at_corpse(*body, true);
        skeleton = corpse_wants_skeleton(*body, look);
        skull = look.skull;
    }
    // Pass 0 looks at the caste's record and pass 1 at the creature's. Most branches return;
    // reaching the end of pass 0 means the caste had nothing suitable.
    for (int32_t pass = 0; pass < 2; ++pass) {
        creature_graphicsst *record = pass == 0 ? (caste == -1 ? nullptr : caste_record(creature, caste))
                                                : creature_record(creature, caste);
        if (!record) {
            if (pass == 1)
                return 0;
            continue;
        }
        // A skull prefers the picture with a skull but accepts the plain one. If the caste has
        // neither, the creature is tried, and only then the general skeleton.
        if (skeleton) {
            if (skull && record->skeleton_with_skull != 0)
                return record->skeleton_with_skull;
            if (record->skeleton != 0)
                return record->skeleton;
            if (pass == 1)
                return slot(TS_SKELETON);
            continue;
        }
        if (portrait) {
            if (record->list_icon != 0)
                return record->list_icon;
            // A small race is settled in this pass: the caste's small sprite, the creature's, then
            // the vermin picture. The creature's list icon is therefore reached only if the caste
            // had no record.
            if (creature.flags.is_set(CREATURE_RAW_FLAG_SMALL_RACE)) {
                if (const creature_graphicsst *own = caste_record(creature, caste); own && own->small_sprites[0])
                    return own->small_sprites[0];
                if (creature.graphics && creature.graphics->small_sprites[0])
                    return creature.graphics->small_sprites[0];
                return slot(TS_ITEM_VERMIN);
            }
        }
        for (int32_t s = 0; s < state_count; ++s) {
            const int32_t state = states[s];
            const found_blockst f =
                find_block(*record, variant, state, key, entity_link, site_link, profession, true);
            // A large block is answered before any layer set is looked for. Without the
            // large-image flag its first tile stands for it.
            if (f.cells && block_large(*f.cells)) {
                if (!(flags & CREATURE_TEXTURE_LARGE_IMAGE))
                    return (*f.cells)[0][0];
                if (large)
                    *large = true;
                // The image lives in the record's cache, so the six tiles are joined only on the
                // first request.
                if (*f.image == 0)
                    *f.image = compose_block_image(*f.cells, 0);
                return *f.image;
            }
            // A single tile is held back because a layer set for the same state takes precedence
            // over it.
            const int32_t candidate = f.cells ? (*f.cells)[0][0] : 0;
            const layer_setst *set = record->find_layer_set(
                state, key, in_range(entity_link, CREATURE_ENTITY_LINKS) ? entity_link : -1,
                in_range(site_link, CREATURE_SITE_LINKS) ? site_link : -1,
                in_range(profession, CREATURE_PROFESSIONS) ? profession : -1);
            // A matching layer set ends the search even when its answer is 0.
            if (set)
                return layered_answer(creature, *record, *set, profession, flags, unit, large);
            if (candidate != 0)
                return candidate;
        }
        // Remains without a picture of their own.
        if (pass == 1 && corpse)
            return body ? corpse_fallback(*body) : slot(TS_ITEM_REMAINS);
    }
    return 0;
}

int32_t get_creature_sprite(const creature_handlerst &handler, const std::string &key, int16_t race,
                            int16_t caste, int16_t entity_link, int16_t site_link, int16_t profession,
                            uint32_t flags, const unitst *unit, const item_body_componentst *body, bool *large)
{
    // The flag is cleared here because this path never reaches get_creature_texture, which
    // otherwise does it.
    if (race < 0 || race >= int32_t(handler.creatures.size()) || !handler.creatures[size_t(race)]) {
        if (large)
            *large = false;
        return 0;
    }
    return get_creature_texture(*handler.creatures[size_t(race)], caste, key, entity_link, site_link, profession,
                                flags, unit, body, large);
}

// Steps through four phases of 125 ms each, shifted by a hash of the position so that neighbouring
// fires need not flicker together. At ticks 1300 the time part is 300 / 125 = 2; with a hash
// leaving remainder 3 the phase is (2 + 3) % 4 = 1, whose code 2 goes into the bits from 28 up.
int32_t unit_burn_phase_bits(int32_t x, int32_t y, int32_t z, uint32_t ticks)
{
    static constexpr int32_t CODES[4] = {1, 2, 4, 3};
    // Gives positions with x and y from 0 to 9999 distinct numbers: x 4, y 3, z 2 becomes
    // 200030004. The 64-bit arithmetic keeps a high z from overflowing.
    uint64_t state = uint64_t((int64_t(z) * 10000 + y) * 10000 + x);
    const uint32_t h = uint32_t(splitmix64_next(state) >> 32);
    const uint32_t phase = ((ticks % 500u) / 125u + h) % 4u;
    return CODES[phase] << 28;
}

namespace {

void draw_single(map_layer_bufferst &buffer, int32_t tile, const unitst &unit, bool burning, bool with_burn)
{
    if (!buffer.cursor_in_clip())
        return;
    buffer.set_unit(tile);
    if (burning && with_burn)
        buffer.set_burn_phase(unit_burn_phase_bits(unit.pos.x, unit.pos.y, unit.pos.z, get_tick_count()));
}

// Slots column x 2 + row; `present` tells which slots are drawn (a table
// block visits all six and writes its empty slots as 0).
void draw_large(map_layer_bufferst &buffer, const int32_t (&tiles)[6], const bool (&present)[6], bool all_slots,
                const unitst &unit, bool burning)
{
    // Finds the slot that falls on the unit's own cell: the bottom row if it has a tile, and the
    // second column if it or the third has one. A full block gives s = 1 and e = 1, so slot 3
    // lands on the unit and slot 4 one up and to the right. With only slots 0 and 2, s is 0 and
    // the two lie side by side on the unit's row.
    const int32_t s = (present[1] || present[3] || present[5]) ? 1 : 0;
    const int32_t e = (present[2] || present[4] || present[3] || present[5]) ? 1 : 0;
    const int32_t x = buffer.cursor_column, y = buffer.cursor_row;
    // Read once so that all cells of the unit show the same moment.
    const uint32_t ticks = burning ? get_tick_count() : 0;
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < 3; ++c) {
            const int32_t k = c * 2 + r;
            if (!all_slots && !present[k])
                continue;
            const int32_t dx = c - e, dy = r - s;
            buffer.set_cursor(y + dy, x + dx);
            // Each cell is tested for itself, so a unit at the edge of the clip is drawn in part.
            if (!buffer.cursor_in_clip())
                continue;
            int layer = -1;
            if (dy == 0)
                layer = dx == 0 ? MAP_LAYER_UNIT : dx == -1 ? MAP_LAYER_UNIT_PART_LEFT : dx == 1 ? MAP_LAYER_UNIT_PART_RIGHT : -1;
            else if (dy == -1)
                layer = dx == 0    ? MAP_LAYER_UNIT_PART_UPPER
                        : dx == -1 ? MAP_LAYER_UNIT_PART_UPPER_LEFT
                        : dx == 1  ? MAP_LAYER_UNIT_PART_UPPER_RIGHT
                                   : -1;
            // Offsets two columns to the right or one row down have no layer and are left out.
            if (layer < 0)
                continue;
            // For a table block an empty slot writes 0, replacing what that layer held in the
            // cell.
            buffer.set_layer(layer, present[k] ? tiles[k] : 0);
            // Only the cells on the unit's own row burn, each with the phase of its own map
            // position.
            if (dy == 0 && burning)
                buffer.set_burn_phase(unit_burn_phase_bits(unit.pos.x + dx, unit.pos.y + dy, unit.pos.z, ticks));
        }
    // The cursor was moved for every cell, and the caller expects it back where it was.
    buffer.set_cursor(y, x);
}

} // namespace

void draw_unit_graphic(const creature_rawst &creature, map_layer_bufferst &buffer, const std::string &key,
                       int16_t entity_link, int16_t site_link, int16_t profession, uint32_t flags, unitst &unit,
                       int16_t caste)
{
    (void)site_link;
    const bool burning = unit.is_on_fire();
    const int32_t variant = (flags & GREY_BITS) ? 1 : 0;
    int32_t states[7];
    // The corpse bit is removed because it would make the corpse state the only one tried; a unit
    // drawn here uses the other states and always the default.
    const int32_t state_count = allowed_states(flags & ~uint32_t(CREATURE_TEXTURE_CORPSE), states);
    const int32_t link = in_range(entity_link, CREATURE_ENTITY_LINKS) ? entity_link : -1;
    const int32_t prof = in_range(profession, CREATURE_PROFESSIONS) ? profession : -1;
    for (int32_t pass = 0; pass < 2; ++pass) {
        creature_graphicsst *record = pass == 0 ? (caste == -1 ? nullptr : caste_record(creature, caste))
                                                : creature_record(creature, caste);
        if (!record)
            continue;
        int32_t candidate = 0;
        // The loop ends at the first state that gives a single tile, so later states are not
        // tried.
        for (int32_t s = 0; s < state_count && candidate == 0; ++s) {
            const int32_t state = states[s];
            const found_blockst f = find_block(*record, variant, state, key, link, -1, prof, false);
            if (f.cells && block_large(*f.cells)) {
                int32_t tiles[6];
                bool present[6];
                for (int32_t k = 0; k < 6; ++k) {
                    tiles[k] = block_slot(*f.cells, k);
                    present[k] = tiles[k] != 0;
                }
                draw_large(buffer, tiles, present, true, unit, burning);
                return;
            }
            if (f.cells)
                candidate = (*f.cells)[0][0];
            // Only DEFAULT falls back to the plain set (CORPSE never comes here).
            if (const layer_setst *set = record->find_layer_set(state, key, link, -1, prof)) {
                // A layer set beats the single tile found for the same state, and the search ends
                // here even if nothing could be drawn.
                unit_layered_graphicst &g = unit_layered(unit, *set);
                if (layered_is_large(g)) {
                    bool present[6];
                    for (int32_t k = 0; k < 6; ++k)
                        present[k] = g.tiles[k] != 0 && g.used[k];
                    draw_large(buffer, g.tiles, present, false, unit, burning);
                } else if (g.tiles[0] != 0) {
                    draw_single(buffer, g.tiles[0], unit, burning, false);
                }
                return;
            }
        }
        // A tile from the caste's record is drawn without looking at the creature's.
        if (candidate != 0) {
            draw_single(buffer, candidate, unit, burning, true);
            return;
        }
    }
    draw_single(buffer, slot(TS_MISSING_CREATURE), unit, burning, true);
}

namespace {

// Clears only what was composed: the tiles loaded into the record stay. The textures behind the
// dropped indices are not freed here.
void forget_record_pictures(creature_graphicsst *g)
{
    if (!g)
        return;
    std::memset(g->state_composites, 0, sizeof(g->state_composites));
    std::memset(g->entity_link_composites, 0, sizeof(g->entity_link_composites));
    std::memset(g->site_link_composites, 0, sizeof(g->site_link_composites));
    std::memset(g->profession_composites, 0, sizeof(g->profession_composites));
    for (creature_named_graphicsst *named : g->named)
        std::memset(named->composites, 0, sizeof(named->composites));
    for (int32_t p = 0; p < CREATURE_PROFESSIONS; ++p) {
        // Emptied lists are what makes layered_answer compose the preview again.
        for (std::vector<int32_t> &cells : g->generic_cells[p])
            cells.clear();
        g->generic_composites[p].clear();
    }
}

} // namespace

void forget_composed_creature_pictures()
{
    for (creature_rawst *creature : world.raws.creatures.creatures) {
        if (!creature)
            continue;
        forget_record_pictures(creature->graphics);
        for (caste_rawst *caste : creature->caste)
            if (caste)
                forget_record_pictures(caste->graphics);
    }
    // Dropping the picture makes unit_layered compose it at the next request.
    for (unitst *unit : world.units_all)
        if (unit)
            unit->layered_graphic.reset();
}

// Paints up to six tiles, three to a row, into one 96 by 64 image and returns its index. A target
// with a surface is painted over; otherwise a new texture is added, so the caller must keep the
// returned index or each call adds another.
int32_t compose_tile_block_texture(const int32_t (&tiles)[6], int32_t target)
{
    constexpr int32_t TILE = 32, WIDTH = 96, HEIGHT = 64;
    ::textures *table = enabler.textures;
    if (table == nullptr)
        return 0;
    SDL_Surface *out = target != 0 ? table->get_surface(target) : nullptr;
    if (out == nullptr) {
        target = table->add_blank_surface(WIDTH, HEIGHT);
        out = table->get_surface(target);
        if (out == nullptr)
            return 0;
    }
    // A block narrower or lower than the image is moved, centred across and set on the bottom
    // edge. With only tiles 0 and 1, dx is 16 and dy is 32, so they fill columns 16 to 79 of the
    // lower half.
    const bool bottom = tiles[3] || tiles[4] || tiles[5];
    const bool middle = tiles[1] || tiles[4];
    const bool right = tiles[2] || tiles[5];
    const int32_t dy = bottom ? 0 : TILE;
    const int32_t dx = middle ? (right ? 0 : TILE / 2) : (right ? 0 : TILE);
    surface_locks lock_out{out};
    // Cleared row by row, as the pitch may be wider than the pixels. A reused target would
    // otherwise show its old picture through the gaps.
    for (int32_t y = 0; y < out->h; ++y)
        std::memset(static_cast<uint8_t *>(out->pixels) + ptrdiff_t(y) * out->pitch, 0, size_t(out->w) * 4);
    for (int32_t i = 0; i < 6; ++i) {
        SDL_Surface *tile = tiles[i] != 0 ? table->get_surface(tiles[i]) : nullptr;
        // The output is not copied onto itself, as it has just been cleared.
        if (tile == nullptr || tile == out)
            continue;
        surface_locks lock_tile{tile};
        const int32_t left = (i % 3) * TILE + dx, top = (i / 3) * TILE + dy;
        for (int32_t y = 0; y < tile->h; ++y)
            for (int32_t x = 0; x < tile->w; ++x) {
                const int32_t tx = left + x, ty = top + y;
                // Cuts off what would fall outside, such as a tile larger than its place at the
                // edge. Pixels are copied as four raw bytes without blending, so both surfaces
                // need the same 32-bit format.
                if (tx >= 0 && ty >= 0 && tx < out->w && ty < out->h)
                    std::memcpy(derived::pixel(out, tx, ty), derived::pixel(tile, x, y), 4);
            }
    }
    return target;
}
