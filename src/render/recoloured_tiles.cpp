/*
 * Builds battering-ram tiles on demand. A caller packs the look of one tile into a key, and the
 * lookup searches the caller's cache, kept sorted by key, composing a texture only on a miss.
 * Composition unpacks the same bit fields, so packing and unpacking must change together.
 */
#include "render/recoloured_tiles.h"

#include <SDL.h>

#include "core/enabler.h"
#include "core/id_vector.h"
#include "defs/world_raws.h"
#include "render/derived_textures.h"
#include "render/map_viewport.h"
#include "render/screen.h"
#include "render/textures.h"
#include "world/world.h"

namespace {

int64_t entry_key(const std::unique_ptr<recoloured_tile_entryst> &e) { return e->key; }

int32_t compose(int64_t key)
{
    const int32_t facing = int32_t((key >> 25) & 7);
    const int32_t design = int32_t((key >> 28) & 31);
    const int32_t segment_bits = int32_t((key >> 33) & 3);
    // Stored bits 1 and 3 mean segments 1 and 2; both 0 and 2 fall back to segment 0.
    const int32_t segment = segment_bits == 1 ? 1 : segment_bits == 3 ? 2 : 0;
    const bool banded = (key >> 24) & 1;
    // Three bits can hold 4 to 7, which would index past the four facings' tiles.
    if (facing > 3)
        return 0;
    const texture_index_tablest &t = gps.texture_indices;
    // Three segments per facing: facing 2, segment 1 is offset 7.
    SDL_Surface *wood =
        derived::source(t, (banded ? TS_RAM_BANDED : TS_RAM_WOOD) + facing * 3 + segment);
    if (!wood)
        return 0;
    SDL_Surface *head = nullptr;
    if (segment == 0) {
        // Four facings per design: design 2, facing 3 is offset 11.
        head = design < 6 ? derived::source(t, TS_RAM_HEAD + design * 4 + facing) : nullptr;
        if (!head)
            return 0;
    }
    SDL_Surface *bands = nullptr;
    if (banded) {
        bands = derived::source(t, TS_RAM_BANDS + facing * 3 + segment);
        if (!bands)
            return 0;
    }
    // Added only once the needed sources are found, so a missing one leaves no blank texture
    // behind.
    const int32_t index = enabler.textures->add_blank_surface(wood->w, wood->h);
    SDL_Surface *out = enabler.textures->get_surface(index);
    if (!out)
        return index;
    // Head over bands over wood, each in its own colour.
    const recolour_layerst layers[3] = {
        {head, get_palette_row(int32_t((key >> 16) & 0xff)), false},
        {bands, get_palette_row(int32_t((key >> 8) & 0xff)), false},
        {wood, get_palette_row(int32_t(key & 0xff)), false},
    };
    stack_recolored_layers(out, layers, 3);
    return index;
}

} // namespace

int64_t make_ram_tile_key(int32_t wood, int32_t bands, int32_t head, bool banded, int32_t facing,
                          int32_t design, int32_t segment)
{
    // Segment 2 is stored as 3, matching the decoding in compose.
    const int64_t segment_bits = segment == 1 ? 1 : segment == 2 ? 3 : 0;
    return int64_t(wood & 0xff) | int64_t(bands & 0xff) << 8 | int64_t(head & 0xff) << 16 |
           int64_t(banded) << 24 | int64_t(facing & 7) << 25 | int64_t(design & 31) << 28 |
           segment_bits << 33;
}

int32_t get_recoloured_tile(std::vector<std::unique_ptr<recoloured_tile_entryst>> &cache,
                            int64_t key)
{
    const int32_t found = sorted_vector_search(cache, key, entry_key);
    if (found >= 0)
        return cache[size_t(found)]->texture;
    // The entry goes in first, so that a failed composition is not tried again.
    const int32_t at = sorted_vector_lower_bound(cache, key, entry_key);
    auto entry = std::make_unique<recoloured_tile_entryst>();
    entry->key = key;
    // Refers to the heap entry itself, so it stays valid after the pointer moves into the cache.
    recoloured_tile_entryst &kept = *entry;
    cache.insert(cache.begin() + at, std::move(entry));
    kept.texture = compose(key);
    return kept.texture;
}
