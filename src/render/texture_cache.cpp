// The renderer's cache of coloured and scaled textures: each distinct key is
// composed from its texture-table surface once, uploaded, and reused every frame.
#include "render/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/enabler.h"
#include "core/fnv1a.h"
#include "core/init.h"
#include "platform/message_box.h"
#include "render/renderer.h"
#include "render/resample.h"
#include "render/textures.h"

namespace {

// Keys compare colours as values, so -0 and +0 are one key and must hash alike.
uint64_t fnv1a_pair(float a, float b)
{
    a += 0.0f;
    b += 0.0f;
    return fnv1a(&b, sizeof b, fnv1a(&a, sizeof a));
}

Uint8 colour_byte(float c)
{
    return static_cast<Uint8>(static_cast<int>(c * 255.0f));
}

// A filled texture whose pixels are all one opaque colour draws exactly as a fill
// of that colour (it is copied without blending); an unfilled one whose pixels are
// all fully transparent blends to nothing. Anything else must be copied. Answers
// whether every pixel is opaque.
bool classify_composed(SDL_Surface *s, bool filled, cached_key_texturest &entry)
{
    if (s->format->BytesPerPixel != 4 || s->w <= 0 || s->h <= 0 || SDL_MUSTLOCK(s))
        return false;
    const auto *rows = static_cast<const uint8_t *>(s->pixels);
    const uint32_t first = *reinterpret_cast<const uint32_t *>(rows);
    const uint32_t amask = s->format->Amask;
    bool uniform = true, opaque = true, clear = amask != 0;
    for (int y = 0; y < s->h; ++y) {
        const auto *row = reinterpret_cast<const uint32_t *>(rows + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            uniform = uniform && row[x] == first;
            if (amask) {
                opaque = opaque && (row[x] & amask) == amask;
                clear = clear && (row[x] & amask) == 0;
            }
        }
    }
    if (filled && uniform && opaque) {
        SDL_GetRGB(first, s->format, &entry.red, &entry.green, &entry.blue);
        entry.kind = cached_draw_kind::solid;
    } else if (!filled && clear) {
        entry.kind = cached_draw_kind::invisible;
    }
    return opaque;
}

} // namespace

bool texture_key::operator==(const texture_key &o) const
{
    return index == o.index && fg_r == o.fg_r && fg_g == o.fg_g && fg_b == o.fg_b &&
           bg_r == o.bg_r && bg_g == o.bg_g && bg_b == o.bg_b && flags == o.flags;
}

size_t texture_key_hash::operator()(const texture_key &k) const
{
    uint64_t h = fnv1a(&k.index, sizeof k.index);
    h ^= fnv1a_pair(k.fg_r, k.fg_g);
    h ^= fnv1a_pair(k.fg_b, k.bg_r) << 1;
    h ^= fnv1a_pair(k.bg_g, k.bg_b) << 2;
    h ^= fnv1a(&k.flags, sizeof k.flags);
    return static_cast<size_t>(h);
}

void renderer_2d_base::clear_texture_cache()
{
    for (auto &entry : texture_cache)
        if (entry.second.texture)
            SDL_DestroyTexture(entry.second.texture);
    texture_cache.clear();
    ++cache_generation;
}

void renderer_2d_base::release_queued_textures()
{
    for (const texture_key &key : release_queue) {
        auto it = texture_cache.find(key);
        if (it == texture_cache.end())
            continue;
        if (it->second.texture)
            SDL_DestroyTexture(it->second.texture);
        texture_cache.erase(it);
        ++cache_generation;
    }
    release_queue.clear();
}

void renderer_2d_base::queue_texture_release(int32_t index, float fg_r, float fg_g, float fg_b,
                                             float bg_r, float bg_g, float bg_b, uint32_t flags)
{
    release_queue.push_back(texture_key{index, fg_r, fg_g, fg_b, bg_r, bg_g, bg_b, flags});
}

SDL_Texture *renderer_2d_base::get_texture(const texture_key &key)
{
    return cached_entry(key).texture;
}

const cached_key_texturest &renderer_2d_base::cached_entry(const texture_key &key)
{
    cached_key_texturest &entry = texture_cache.try_emplace(key).first->second;
    if (entry.texture)
        return entry;

    SDL_Surface *src = enabler.textures->get_surface(key.index);
    if (!src)
        return entry;

    SDL_Surface *composed =
        SDL_CreateRGBSurface(0, src->w, src->h, 32, src->format->Rmask, src->format->Gmask,
                             src->format->Bmask, src->format->Amask);
    if (!composed) {
        show_message_box("Fatal error", "Unable to create texture!", message_box_icon::warning);
        std::abort();
    }

    SDL_BlendMode old_blend = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(src, &old_blend);
    SDL_SetSurfaceColorMod(src, colour_byte(key.fg_r), colour_byte(key.fg_g), colour_byte(key.fg_b));
    if (key.flags & texture_key_flags::no_background) {
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    } else {
        SDL_FillRect(composed, nullptr,
                     SDL_MapRGBA(composed->format, colour_byte(key.bg_r), colour_byte(key.bg_g),
                                 colour_byte(key.bg_b), 255));
    }
    SDL_BlitSurface(src, nullptr, composed, nullptr);
    SDL_SetSurfaceColorMod(src, 255, 255, 255);
    SDL_SetSurfaceBlendMode(src, old_blend);

    // Scale factors close to a whole multiple are left to the SDL renderer's own
    // stretch; the others are resampled so glyphs and tiles stay smooth.
    const int32_t filter = init.texture_filter;
    bool done = false;
    if (map_scaling && filter != INIT_TEXTURE_FILTER_NEAREST) {
        int32_t rem = map_zoom % 128;
        if (filter == INIT_TEXTURE_FILTER_LANCZOS || (rem >= 16 && rem <= 112)) {
            composed = resample_surface(composed, std::max(1, map_zoom * composed->w / 128),
                                        std::max(1, map_zoom * composed->h / 128));
            done = true;
        }
    }
    if (!done && (key.flags & texture_key_flags::scale_to_tile) &&
        filter != INIT_TEXTURE_FILTER_NEAREST && natural_tile_w > 0 && natural_tile_h > 0) {
        int32_t rem = (tile_w * 128 / natural_tile_w) % 128;
        if (filter == INIT_TEXTURE_FILTER_LANCZOS || (rem >= 8 && rem <= 120)) {
            composed = resample_surface(composed,
                                        std::max(1, composed->w * tile_w / natural_tile_w),
                                        std::max(1, composed->h * tile_h / natural_tile_h));
        }
    }

    entry = cached_key_texturest{};
    if (composed && sdl_renderer) {
        const bool filled = !(key.flags & texture_key_flags::no_background);
        const bool opaque = classify_composed(composed, filled, entry);
        // An opaque texture copied without blending is stored in the window's own
        // format when the renderer can hold it, so that drawing it is a plain row
        // copy instead of a per-pixel conversion; the pixels do not change.
        SDL_Surface *upload = composed;
        if (filled && opaque && opaque_texture_format != 0)
            if (SDL_Surface *converted = SDL_ConvertSurfaceFormat(composed, opaque_texture_format, 0))
                upload = converted;
        entry.texture = SDL_CreateTextureFromSurface(sdl_renderer, upload);
        prepare_direct(entry, upload, filled, opaque);
        if (upload != composed)
            SDL_FreeSurface(upload);
        // A filled background leaves every pixel opaque, so blending would only
        // cost time; the software renderer then copies rows straight across.
        if (entry.texture && filled)
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_NONE);
        if (!entry.texture)
            entry.kind = cached_draw_kind::copy;
    }
    if (composed)
        SDL_FreeSurface(composed);
    return entry;
}

void renderer_2d_base::draw_key(const texture_key &key, int32_t x, int32_t y, int32_t w,
                                int32_t h)
{
    SDL_Texture *texture = get_texture(key);
    if (!texture)
        return;
    SDL_Rect dst{x, y, w, h};
    SDL_RenderCopy(sdl_renderer, texture, nullptr, &dst);
}
