// Tile pages and palettes of the graphics definitions: their store, the lazy
// loading of a page with its grey copies, tile references, and the clearing.
#include "defs/graphics/graphics_store.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <iterator>

#include "core/enabler.h"
#include "core/errorlog.h"
#include "core/paths.h"
#include "defs/graphics/text_mode_tiles.h"
#include "defs/itemdef.h"
#include "defs/world_raws.h"
#include "render/map_viewport.h"
#include "render/mapview/map_view_frame.h"
#include "render/creature_textures.h"
#include "render/image_file.h"
#include "render/screen.h"
#include "render/sprites/building_sprites.h"
#include "render/sprites/item_sprite_caches.h"
#include "render/sprites/map_sprite_caches.h"
#include "render/textures.h"
#include "world/world.h"

graphics_storest graphics_store;

void tile_pagest::load_tiles()
{
    if (loaded)
        return;
    loaded = true;
    tile_textures.clear();
    grey_tile_textures.clear();
    // A page without a usable size has no tiles; every reference then stores nothing.
    if (columns <= 0 || rows <= 0)
        return;
    const std::filesystem::path path = base_folder / image_file;
    // Each tile needs a pixel at least; a page cut finer than its image would
    // make millions of empty tiles and their grey copies.
    int64_t image_w = 0, image_h = 0;
    if (read_image_file_size(path_resolve(relative_pathst(path)), image_w, image_h) &&
        (columns > image_w || rows > image_h)) {
        errorlog_write_string("Tile page " + token + ": " + std::to_string(columns) + " x " +
                              std::to_string(rows) + " tiles do not fit its image " + path.string() +
                              " of " + std::to_string(image_w) + " x " + std::to_string(image_h) +
                              " pixels; the page is not loaded");
        return;
    }
    int32_t tile_w = 0, tile_h = 0;
    if (!enabler.textures->load_multi_pdim(path.string(), tile_textures, columns, rows, true,
                                           &tile_w, &tile_h)) {
        tile_textures.clear();
        return;
    }
    grey_tile_textures.resize(tile_textures.size());
    for (size_t k = 0; k < tile_textures.size(); ++k) {
        SDL_Surface *source = enabler.textures->get_surface(tile_textures[k]);
        SDL_Surface *copy = nullptr;
        if (source)
            copy = SDL_DuplicateSurface(source);
        else
            std::cerr << "Asked to clone nonexistent texture!" << std::endl;
        grey_tile_textures[k] = enabler.textures->add_surface(copy);
        wake_main_thread();
        grayscale_texture(grey_tile_textures[k]);
    }
}

void clear_graphics_definitions(graphics_storest &store)
{
    store.tile_pages.clear();
    store.palettes.clear();
    // The character forms go back to the twin set first, so that the reset
    // empties the texture indices and not them.
    if (gps.interface_tile_set.holds_textures)
        gps.interface_tile_set.swap_with_live(gps.texture_indices);
    gps.reset_texture_indices();
    clear_reloaded_text_tiles();
    // The composed map sprites were made from the old pages' images.
    map_sprite_caches.clear();
    building_sprite_caches.clear();
    map_view.recoloured_ram_tiles.clear();
    item_sprite_caches.clear();
    forget_composed_creature_pictures();
    // The item types' statue tiles are kept by the definition store, which
    // outlives a reload of the definitions; the new files give them anew.
    std::fill(std::begin(world.raws.itemdefs.statue_item_top_textures),
              std::end(world.raws.itemdefs.statue_item_top_textures), 0);
    std::fill(std::begin(world.raws.itemdefs.statue_item_bottom_textures),
              std::end(world.raws.itemdefs.statue_item_bottom_textures), 0);
    // The images of the old pages go at the main thread's next pass; the loader
    // waits for the release before it reads anything new.
    gps.texture_release_requested = true;
    gps.texture_reset_requested = true;
}

tile_pagest *find_tile_page(graphics_storest &store, const std::string &token)
{
    for (const auto &page : store.tile_pages)
        if (page->token == token)
            return page.get();
    return nullptr;
}

resolved_tilest resolve_tile(graphics_storest &store, const std::string &page_token,
                             int32_t column, int32_t row)
{
    resolved_tilest out;
    tile_pagest *page = find_tile_page(store, page_token);
    if (!page) {
        errorlog_write_string("Tile page token not recognized: " + page_token);
        return out;
    }
    page->load_tiles();
    // In 64 bits: a wrapped 32-bit product must not land inside the page.
    const int64_t tile = int64_t(row) * page->columns + column;
    if (tile < 0 || tile >= int64_t(page->tile_textures.size()) ||
        page->grey_tile_textures.size() != page->tile_textures.size())
        return out;
    out.page = page;
    out.tile = int32_t(tile);
    return out;
}
