// Builds a small local map (walls, a ramp, stairs, a pool, open space over a
// lower level, a few stones) with every building kind on it, each finished
// and planned (half transparent), and draws it each frame through the map
// view: a visual check of the map passes under a real or virtual display.
// In the walled room a lever works a door, a floodgate and a bridge over the
// hole; a windmill drives a line of axles and a gear assembly; the farm plot
// is sown with a crop of the season.
// Arrow keys scroll, "<" and ">" change level, "o" shows or hides the overview
// of the level in the top right corner, "g" switches between text and
// graphics, "l" pulls the lever, "f" runs the calendar a hundred ticks a frame
// or back to one, Escape ends. With --tick the calendar runs and the buildings
// run their update every tick (a tick a frame), so that the lever's door,
// floodgate and bridge open and close on screen, the machine turns and the
// crop sprouts, ripens and rots a crop step every hundred ticks; a tile
// left empty is sown again with a crop of the season then. At a hundred
// ticks a frame a crop step passes each frame: a crop of 500 steps ripens in
// about twenty seconds and a season passes in well under a minute.
//
//   map_view_showcase INSTALL_FOLDER [SECONDS] [--tick] [--fast] [--graphics]
//
// --fast starts at a hundred ticks a frame. On leaving it prints the date
// and what grows on the farm plot, for a check without a display.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "core/paths.h"
#include "defs/graphics/graphics_reader.h"
#include "defs/loading/definition_driver.h"
#include "defs/loading/object_loader.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_tick.h"
#include "objects/farm_seasons.h"
#include "objects/general_ref.h"
#include "objects/machine.h"
#include "keepstead/main_view.h"
#include "objects/item_kinds.h"
#include "render/callbacks.h"
#include "render/mapview/overview_map.h"
#include "render/layer_buffers.h"
#include "render/mapview/map_view_frame.h"
#include "render/renderer.h"
#include "render/screen.h"
#include "persist/content_sets.h"
#include "world/calendar.h"
#include "world/calendar_step.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr int32_t BLOCKS = 6, LEVELS = 3;

void set_tile(int16_t x, int16_t y, int16_t z, uint16_t t) { map_set_tiletype(world, x, y, z, t); }

// Level 0 is rock with a floor; level 1 a walled room with a pool, a ramp,
// stairs and a hole in the floor looking down; level 2 open sky.
void build_map()
{
    allocate_map_index(world, BLOCKS, BLOCKS, LEVELS);
    for (int32_t x = 0; x < BLOCKS; ++x)
        for (int32_t y = 0; y < BLOCKS; ++y)
            for (int32_t z = 0; z < LEVELS; ++z)
                ensure_map_block(world, int16_t(x * 16), int16_t(y * 16), int16_t(z));
    for (map_blockst *b : world.map_blocks)
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y) {
                const int16_t z = b->map_pos.z;
                b->tiletype[x][y] = z == 2 ? TILETYPE_OPEN_SPACE : TILETYPE_LAYER_FLOOR_1;
                b->temperature[x][y] = b->ambient_temperature[x][y] = 10000;
            }
    for (int16_t x = 4; x <= 30; ++x) {
        set_tile(x, 4, 1, TILETYPE_LAYER_ROUGH_WALL);
        set_tile(x, 20, 1, TILETYPE_LAYER_ROUGH_WALL);
    }
    for (int16_t y = 4; y <= 20; ++y) {
        set_tile(4, y, 1, TILETYPE_LAYER_ROUGH_WALL);
        set_tile(30, y, 1, TILETYPE_LAYER_ROUGH_WALL);
    }
    for (int16_t x = 8; x <= 12; ++x)
        for (int16_t y = 8; y <= 11; ++y)
            world.get_map_block(x, y, 1)->set_liquid(x & 15, y & 15, 4 + (x + y) % 3, 0);
    for (int16_t x = 20; x <= 23; ++x)
        for (int16_t y = 13; y <= 16; ++y)
            set_tile(x, y, 1, TILETYPE_OPEN_SPACE);
    for (int16_t t = 2; t < TILETYPE_COUNT; ++t)
        if (tiletype_is_up_stair(t) && !tiletype_is_down_stair(t)) {
            set_tile(15, 15, 1, uint16_t(t));
            break;
        }
    for (int16_t t = 2; t < TILETYPE_COUNT; ++t)
        if (is_tiletype_family_e(t)) {
            set_tile(26, 8, 1, uint16_t(t));
            break;
        }
    set_tile(26, 7, 2, TILETYPE_RAMP_TOP);
    for (int16_t k = 0; k < 4; ++k) {
        itemst *stone = new item_boulderst(false);
        stone->move_to_ground(int16_t(14 + 2 * k), 17, 1);
    }
}

// The footprint a kind is shown with: the sizes players build them at.
void footprint_of(int16_t type, int32_t &w, int32_t &h)
{
    w = h = 1;
    switch (type) {
    case BUILDING_TYPE_TRADEDEPOT: w = h = 5; break;
    case BUILDING_TYPE_FURNACE: case BUILDING_TYPE_WORKSHOP: case BUILDING_TYPE_FARMPLOT:
    case BUILDING_TYPE_WINDMILL: case BUILDING_TYPE_SIEGEENGINE: case BUILDING_TYPE_BRIDGE:
    case BUILDING_TYPE_ROAD_DIRT: case BUILDING_TYPE_ROAD_PAVED: case BUILDING_TYPE_STOCKPILE:
    case BUILDING_TYPE_CIVZONE: case BUILDING_TYPE_WAGON: w = h = 3; break;
    case BUILDING_TYPE_AXLE_HORIZONTAL: case BUILDING_TYPE_WATER_WHEEL: w = 3; break;
    case BUILDING_TYPE_SCREW_PUMP: h = 2; break;
    default: break;
    }
}

buildingst *place(int16_t type, int32_t x, int32_t y, int32_t w, int32_t h, bool planned)
{
    buildingst *b = building_handlerst_create_building(type);
    if (!b)
        return nullptr;
    b->x1 = x;
    b->y1 = y;
    b->x2 = x + w - 1;
    b->y2 = y + h - 1;
    b->centerx = x + w / 2;
    b->centery = y + h / 2;
    b->z = 1;
    // The first subtype of kinds that have them: a carpenter's workshop, a
    // lever, a catapult.
    b->set_subtype(0);
    if (!world.raws.inorganics.inorganics.empty())
        b->mat_type = 0, b->mat_index = 0;
    b->set_stage(planned ? 0 : b->get_stage_count());
    b->add_to_kind_lists(true);
    for (int32_t tx = b->x1; tx <= b->x2; ++tx)
        for (int32_t ty = b->y1; ty <= b->y2; ++ty)
            b->set_tile_occupancy(tx, ty);
    if (!planned)
        link_building(b);
    return b;
}

// Whether something is planted on the plot's tile.
bool planted(const buildingst &plot, int32_t x, int32_t y)
{
    for (const building_itemst *entry : plot.contained_items)
        if (entry && entry->item && (entry->item->flags & ITEM_FLAG_IN_BUILDING) && entry->item->pos.x == x &&
            entry->item->pos.y == y)
            return true;
    return false;
}

// Seeds of the first crop that grows this season on every empty tile of the
// plot, as its farmers would sow them, so that with --tick the crop comes up
// as the seasons pass.
void sow(buildingst *plot)
{
    if (!plot)
        return;
    const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
    for (size_t p = 0; p < plants.size(); ++p) {
        bool seasons[4];
        plant_season_test(int32_t(p), seasons);
        if (!plants[p] || plants[p]->material_types[PLANT_MAT_SEED] < 0 || season < 0 || season > 3 || !seasons[season])
            continue;
        for (int32_t x = plot->x1; x <= plot->x2; ++x)
            for (int32_t y = plot->y1; y <= plot->y2; ++y) {
                if (planted(*plot, x, y))
                    continue;
                auto *seed = new item_seedsst(false);
                seed->mat_type = plants[p]->material_types[PLANT_MAT_SEED];
                seed->mat_index = int32_t(p);
                // Taken in by the plot at its centre, then set on its own tile.
                plot->add_contained_item(seed);
                seed->flags |= ITEM_FLAG_IN_BUILDING;
                seed->pos.x = int16_t(x), seed->pos.y = int16_t(y), seed->pos.z = int16_t(plot->z);
            }
        return;
    }
}

// A mechanism in the target that answers to the lever.
void link_to_lever(building_trapst &lever, buildingst *target)
{
    if (!target)
        return;
    itemst *mechanism = new item_trappartsst(false);
    mechanism->add_general_ref(GENERAL_REF_BUILDING_HOLDER, target->id);
    lever.linked_items.push_back(mechanism);
}

// Every kind in a grid of 7 x 7 cells below the room, finished in the upper
// five rows and planned in the lower five; the lever and what it works, and
// the windmill's axle line, in the room. Answers the lever; the finished
// farm plot goes to plot.
building_trapst *build_buildings(buildingst *&plot)
{
    for (int pass = 0; pass < 2; ++pass)
        for (int16_t type = 0; type < BUILDING_TYPE_COUNT; ++type) {
            int32_t w, h;
            footprint_of(type, w, h);
            const int32_t x = 2 + (type % 12) * 7, y = 24 + pass * 35 + (type / 12) * 7;
            buildingst *b = place(type, x, y, w, h, pass == 1);
            if (type == BUILDING_TYPE_FARMPLOT && pass == 0)
                sow(plot = b);
        }
    auto *lever = static_cast<building_trapst *>(place(BUILDING_TYPE_TRAP, 6, 6, 1, 1, false));
    set_tile(17, 20, 1, TILETYPE_LAYER_FLOOR_1);
    set_tile(12, 20, 1, TILETYPE_LAYER_FLOOR_1);
    link_to_lever(*lever, place(BUILDING_TYPE_DOOR, 17, 20, 1, 1, false));
    link_to_lever(*lever, place(BUILDING_TYPE_FLOODGATE, 12, 20, 1, 1, false));
    auto *bridge = static_cast<building_bridgest *>(place(BUILDING_TYPE_BRIDGE, 20, 13, 4, 4, false));
    bridge->direction = 0;
    bridge->update_anchored_flag();
    link_to_lever(*lever, bridge);
    place(BUILDING_TYPE_WINDMILL, 6, 13, 3, 3, false);
    place(BUILDING_TYPE_AXLE_HORIZONTAL, 9, 14, 3, 1, false);
    place(BUILDING_TYPE_GEAR_ASSEMBLY, 12, 14, 1, 1, false);
    world.building_handler.check_bridges = world.building_handler.check_machines = false;
    return lever;
}

// The shipped definitions and their pictures, so that materials, workshops
// and the graphics mode have what they draw from; false when they cannot be
// read (the text mode still works).
bool load_shipped_definitions(const std::filesystem::path &install)
{
    content_set_list sets;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(install / "data/vanilla", error))
        if (entry.is_directory()) {
            content_setst set;
            set.id = set.name = entry.path().filename().string();
            set.folder = std::filesystem::path("data/vanilla") / entry.path().filename();
            sets.push_back(set);
        }
    if (error || sets.empty())
        return false;
    std::sort(sets.begin(), sets.end(), [](const content_setst &a, const content_setst &b) { return a.id < b.id; });
    if (!load_world_definitions(sets))
        return false;
    load_graphics_definitions(world.object_load.content_set_folders);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: map_view_showcase INSTALL_FOLDER [SECONDS] [--tick] [--fast] [--graphics]\n");
        return 2;
    }
    int seconds = 5;
    bool ticking = false, graphics = false, fast = false;
    for (int a = 2; a < argc; ++a) {
        if (std::strcmp(argv[a], "--tick") == 0)
            ticking = true;
        else if (std::strcmp(argv[a], "--fast") == 0)
            fast = true;
        else if (std::strcmp(argv[a], "--graphics") == 0)
            graphics = true;
        else
            seconds = std::atoi(argv[a]);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    register_render_callbacks();
    enabler.main_thread_id = current_thread_id();
    set_path_roots(argv[1], std::filesystem::temp_directory_path() / "dv_map_showcase_prefs");
    init.read_settings_files();
    init.load_fonts_and_art();
    enabler.flags.fetch_or(ENABLER_FLAG_BASIC_FONT);
    enabler.renderer = std::make_unique<renderer_2d>();
    auto *r = static_cast<renderer_2d *>(enabler.renderer.get());
    if (!r->init_window(init.windowed_x, init.windowed_y))
        return 1;
    r->resize_window(init.windowed_x, init.windowed_y);

    gamemode = GAMEMODE_KEEPSTEAD;
    const bool shipped = load_shipped_definitions(argv[1]);
    if (!shipped)
        std::fprintf(stderr, "map_view_showcase: the shipped definitions could not be read; text mode only\n");
    if (init.display_flags.byte_count == 0)
        init.display_flags.resize(8);
    const auto show_graphics = [&](bool on) {
        if (on && shipped)
            init.display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
        else
            init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
    };
    show_graphics(graphics);
    build_map();
    buildingst *plot = nullptr;
    building_trapst *lever = build_buildings(plot);
    int32_t ticks_a_frame = fast ? 100 : 1;
    map_layer_bufferst buffer;
    buffer.resize_tiles(init.grid_columns, init.grid_rows);
    if (!gps.map_layer_buffer[0])
        gps.map_layer_buffer[0] = &buffer;
    scrollx = scrolly = 0;
    scrollz = 1;
    bool overview_shown = false;
    int32_t overview_level = -1;

    Uint32 end = SDL_GetTicks() + Uint32(seconds) * 1000;
    while (SDL_GetTicks() < end) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT)
                end = 0;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESIZED)
                r->resize_window(e.window.data1, e.window.data2);
            if (e.type == SDL_KEYDOWN) {
                switch (e.key.keysym.sym) {
                case SDLK_LEFT: --scrollx; break;
                case SDLK_RIGHT: ++scrollx; break;
                case SDLK_UP: --scrolly; break;
                case SDLK_DOWN: ++scrolly; break;
                case SDLK_ESCAPE: end = 0; break;
                default: break;
                }
            }
            if (e.type == SDL_TEXTINPUT && e.text.text[0] == 'g')
                show_graphics(!screenst::graphics_mode());
            if (e.type == SDL_TEXTINPUT && e.text.text[0] == 'l' && lever) {
                lever->signal_linked_buildings();
                lever->trap_byte = int8_t(1 - lever->trap_byte);
            }
            if (e.type == SDL_TEXTINPUT && e.text.text[0] == 'f')
                ticks_a_frame = ticks_a_frame == 1 ? 100 : 1;
            if (e.type == SDL_TEXTINPUT && e.text.text[0] == 'o')
                overview_shown = !overview_shown, overview_level = -1;
            if (e.type == SDL_TEXTINPUT && (e.text.text[0] == '<' || e.text.text[0] == '>'))
                scrollz = std::max(0, std::min(LEVELS - 1, scrollz + (e.text.text[0] == '<' ? 1 : -1)));
        }
        for (int32_t t = 0; ticking && t < ticks_a_frame; ++t) {
            // The keepstead's calendar: a tick, and a season step every tenth.
            season_count = (season_count + 1) % TICKS_PER_YEAR;
            if (season_count % 10 == 0)
                advance_season_timer();
            update_building_states();
            // After each crop step the tiles whose crop died out of season
            // or rotted away are sown again with the season's crop.
            if (season_count % 100 == 0)
                sow(plot);
        }
        gps.clear();
        render_map_view(SDL_GetTicks());
        if (overview_shown) {
            if (overview_level != scrollz) {
                build_overview_map_texture(overview_map, int16_t(scrollz));
                overview_level = scrollz;
            }
            render_overview_map(overview_map);
        }
        r->draw_frame();
        r->present();
        SDL_Delay(30);
    }
    if (plot) {
        int32_t seeds = 0, sprouted = 0, ripe = 0;
        for (const building_itemst *entry : plot->contained_items) {
            const itemst *item = entry ? entry->item : nullptr;
            if (!item || !(item->flags & ITEM_FLAG_IN_BUILDING))
                continue;
            if (const auto *seed = dynamic_cast<const item_seedsst *>(item))
                ++(seed->seed_value_a > 0 ? sprouted : seeds);
            else if (item->get_type() == ITEM_TYPE_PLANT)
                ++ripe;
        }
        std::printf("map_view_showcase: year %d, season %d, step %d; plot: %d sown, %d growing, %d ripe\n",
                    int(year), int(season), int(season_timer), int(seeds), int(sprouted), int(ripe));
    }
    if (lever)
        for (itemst *mechanism : lever->linked_items)
            delete mechanism;
    if (lever)
        lever->linked_items.clear();
    world.building_handler.clear();
    world.machine_handler.clear();
    if (gps.map_layer_buffer[0] == &buffer)
        gps.map_layer_buffer[0] = nullptr;
    enabler.renderer.reset();
    SDL_Quit();
    return 0;
}
