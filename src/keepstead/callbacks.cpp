/*
 * Fills the table of functions through which the keepstead screen reaches drawing, saving,
 * clean-up and menus, and registers a few more with the crash report and the world code.
 * keepstead_hooks is filled during static initialisation by default_keepstead_hooks; its lambdas
 * capture nothing and read plotinfo, game and world only when called, so they act on the state of
 * that moment. Slots not assigned here stay empty, and keepstead_hooksst::run passes over an empty
 * pass. The crash lines, race source and site refresh take effect only once
 * register_keepstead_callbacks has been called.
 */
#include "keepstead/callbacks.h"

#include <string>

#include "core/crash_context.h"
#include "core/game_mode.h"
#include "defs/creature_raw.h"
#include "keepstead/depot_goods_panel.h"
#include "keepstead/display_items_panel.h"
#include "keepstead/game.h"
#include "keepstead/game_menu_popup.h"
#include "keepstead/hauling_panels.h"
#include "keepstead/info_window.h"
#include "keepstead/location_panels.h"
#include "keepstead/location_petitions.h"
#include "keepstead/patrol_routes.h"
#include "keepstead/petition_panel.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squad.h"
#include "keepstead/squad_zone_panels.h"
#include "keepstead/squads_screen.h"
#include "keepstead/stockpile_links_panel.h"
#include "keepstead/stockpile_storage_panel.h"
#include "keepstead/stockpile_settings_render.h"
#include "keepstead/stocks_panel.h"
#include "keepstead/task_chooser_render.h"
#include "keepstead/trade_screen.h"
#include "persist/save/folder_sync.h"
#include "persist/save/save_stage.h"
#include "persist/save_folders.h"
#include "persist/save_headers.h"
#include "render/mapview/look_list.h"
#include "render/mapview/map_view_frame.h"
#include "render/mapview/overview_map.h"
#include "world/region_activation.h"
#include "world/world.h"
#include "world/world_cleanup.h"
#include "worldgen/world_data.h"

namespace {

// The cast from the untyped pointer holds because this function is registered under
// crash_phase::squad only; the object handed over must be a live squadst. The creature handler is
// part of the callback's signature and is not used.
void squad_crash_lines(std::string &out, const void *object, const creature_handlerst *)
{
    auto *squad = static_cast<const squadst *>(object);
    out += "Squad #" + std::to_string(squad->id) + '\n';
    std::string text;
    squad->name.get_translated_name(text, true, false);
    out += text + '\n';
}

// A loaded keepstead points at its site again; the pointer is not saved.
void refresh_keepstead_site(worldst &w)
{
    // Without world data the pointer becomes null, so a site left from an earlier world does not
    // linger. The lookup goes by plotinfo.site_id, which therefore has to be set before the
    // activation hook runs.
    plotinfo.site = w.world_data ? w.world_data->find_site(plotinfo.site_id) : nullptr;
}

} // namespace

// Built before main-time code runs, in no fixed order against globals of other source files. That
// is harmless because building the table only stores lambdas and reads none of those globals.
keepstead_hooksst keepstead_hooks = default_keepstead_hooks();

keepstead_hooksst default_keepstead_hooks()
{
    // Each std::function starts empty. Calling an empty one throws std::bad_function_call, so code
    // that uses a slot directly, without run(), has to test it first.
    keepstead_hooksst hooks;
    hooks.passes[PASS_CULL_SEEDS] = [](worldst &w) { enforce_seed_cap(w); };
    hooks.passes[PASS_PERIODIC_CLEANUP] = [](worldst &w) { periodic_cleanup(w); };
    hooks.save_game_stage = [](save_stage_recordst &progress, const std::string &folder) {
        // The stream lives in plotinfo, not in the lambda, so it outlasts a single call and the
        // next stage can go on with the same file. The progress record is the caller's and must
        // likewise be kept between stages.
        run_save_stage(plotinfo.file_stream, "save/current/world.sav", progress, folder, world.identity.world_title,
                       std::string(), 3);
    };
    hooks.copy_current_save = [](const std::string &folder) {
        // The order protects the save: the working folder is emptied only after the copy has
        // succeeded. On failure the function leaves before the clearing, and save/current still
        // holds the data.
        if (!sync_save_folder(folder, true)) return false;
        clear_working_folder("save/current");
        return true;
    };
    hooks.offload_units_batch = [](worldst &w) {
        // A batch is a hundred units; the first call builds the queue.
        for (int32_t i = 0; i < 100; ++i) {
            // An unchanged position means the call found nothing more to move on to, which ends
            // the batch early. Going from 40 to 41 continues the loop; staying at 41 stops it,
            // however many of the hundred turns are left.
            const int32_t before = plotinfo.unit_offload_state.position;
            offload_next_unit(w, plotinfo.unit_offload_state);
            if (plotinfo.unit_offload_state.position == before) break;
        }
    };
    // The viewscreen argument is not needed, as both calls work without it. The overview panel is
    // updated after the map view has been rendered.
    hooks.render_map_view = [](viewscreen_stoutlingmodest &, uint32_t now) {
        render_map_view(now);
        update_overview_panel();
    };
    // The slots share one signature of left column, right column and time, and each lambda drops
    // what its panel does not take. This one is placed by the right edge alone.
    hooks.sub_screens[size_t(SUB_SCREEN_LOCATION_PETITIONS)] = [](int32_t, int32_t area_right, uint32_t) {
        draw_location_petitions(area_right);
    };
    hooks.sub_screens[size_t(SUB_SCREEN_PETITIONS)] = [](int32_t area_left, int32_t area_right, uint32_t) {
        render_petition_panel(game.main_interface, area_left, area_right);
    };
    hooks.open_petitions_panel = [] { open_petition_panel(); };
    hooks.sub_screens[size_t(SUB_SCREEN_LOCATION_DETAILS)] = [](int32_t area_left, int32_t area_right, uint32_t) {
        draw_location_details_panel(area_left, area_right);
    };
    hooks.sub_screens[size_t(SUB_SCREEN_LOCATION_ASSIGN)] = [](int32_t area_left, int32_t area_right, uint32_t) {
        draw_location_assign_panel(area_left, area_right);
    };
    hooks.sub_screens[size_t(SUB_SCREEN_STOCKPILE_SETTINGS)] = [](int32_t area_left, int32_t area_right, uint32_t) {
        render_stockpile_settings(game.main_interface.stockpile_settings_panel, area_left, area_right);
    };
    hooks.sub_screens[size_t(SUB_SCREEN_ALL_TASKS)] = [](int32_t area_left, int32_t area_right, uint32_t now) {
        render_task_chooser(game.main_interface.all_tasks_panel, area_left, area_right, now);
    };
    hooks.sub_screens[size_t(SUB_SCREEN_TRADE)] = [](int32_t area_left, int32_t area_right, uint32_t now) {
        render_trade_screen(game.main_interface.trade_panel, area_left, area_right, now);
    };
    hooks.sub_screens[size_t(SUB_SCREEN_STOCKS)] = [](int32_t area_left, int32_t area_right, uint32_t now) {
        render_stocks_panel(game.main_interface.stocks_panel, area_left, area_right, now);
    };
    hooks.sub_screens[size_t(SUB_SCREEN_BUILDING_ITEMS)] = [](int32_t area_left, int32_t area_right, uint32_t now) {
        render_depot_goods_panel(game.main_interface.building_items_panel, area_left, area_right, now);
    };
    hooks.sub_screens[size_t(SUB_SCREEN_DISPLAY_ITEMS)] = [](int32_t area_left, int32_t area_right, uint32_t now) {
        render_display_items_panel(game.main_interface.display_items_panel, area_left, area_right, now);
    };
    hooks.sub_screens[size_t(SUB_SCREEN_HAULING_STOP_CONDITIONS)] = [](int32_t area_left, int32_t area_right, uint32_t) {
        render_stop_conditions_panel(area_left, area_right);
    };
    hooks.sub_screens[size_t(SUB_SCREEN_VEHICLE_CHOICE)] = [](int32_t area_left, int32_t area_right, uint32_t now) {
        render_vehicle_choice_panel(area_left, area_right, now);
    };
    hooks.sub_screens[size_t(SUB_SCREEN_STOCKPILE_LINKS)] = [](int32_t area_left, int32_t area_right, uint32_t) {
        render_stockpile_links_panel(area_left, area_right);
    };
    // Placed by the left column only; the right one is ignored.
    hooks.sub_screens[size_t(SUB_SCREEN_STORAGE)] = [](int32_t area_left, int32_t, uint32_t now) {
        render_storage_panel(area_left, now);
    };
    hooks.sub_screens[size_t(SUB_SCREEN_SQUADS)] = [](int32_t area_left, int32_t area_right, uint32_t now) {
        render_squads_screen(game.main_interface.squads_panel, now, area_left, area_right);
    };
    hooks.sub_screens[size_t(SUB_SCREEN_PATROL_ROUTE)] = [](int32_t, int32_t area_right, uint32_t now) {
        render_patrol_route_panel(game.main_interface.patrol_route_panel, area_right, now);
    };
    hooks.sub_screens[size_t(SUB_SCREEN_DEFEND_BURROWS)] = [](int32_t, int32_t area_right, uint32_t) {
        render_defend_burrows_panel(game.main_interface.defend_burrows_panel, area_right);
    };
    hooks.sub_screens[size_t(SUB_SCREEN_TRAINING_SPACE)] = [](int32_t area_left, int32_t area_right, uint32_t) {
        render_training_space_panel(game.main_interface.training_space_panel, area_left, area_right);
    };
    hooks.sub_screens[size_t(SUB_SCREEN_INFO_WINDOW)] = [](int32_t area_left, int32_t area_right, uint32_t now) {
        render_info_window(now, area_left, area_right);
    };
    hooks.sub_screens[size_t(SUB_SCREEN_NAMING)] = [](int32_t area_left, int32_t area_right, uint32_t now) {
        game.main_interface.naming_panel.render(now, area_left, area_right);
    };
    hooks.sub_screens[size_t(SUB_SCREEN_IMAGE_DESIGNER)] = [](int32_t area_left, int32_t area_right, uint32_t now) {
        game.main_interface.image_designer.render(now, area_left, area_right);
    };
    hooks.sub_screens[size_t(SUB_SCREEN_DECORATION_SPEC)] = [](int32_t area_left, int32_t area_right, uint32_t now) {
        game.main_interface.decoration_spec.render(now, area_left, area_right);
    };
    // Takes neither column, only the time.
    hooks.sub_screens[size_t(SUB_SCREEN_UNIT_SELECTOR)] = [](int32_t, int32_t, uint32_t now) {
        game.main_interface.unit_selector.render(now);
    };
    // Off the map the look box has nothing to describe.
    hooks.clear_look_list = [] { looklist_clear(); };
    hooks.build_hover_description = [](worldst &w, int16_t x, int16_t y, int16_t z) { build_look_list(w, x, y, z); };
    // The callers have already placed the view; only keep it on the map.
    hooks.scroll_view_to_cursor = [] { scroll_view_to_cursor(0); };
    // The mode is signed in the hook and unsigned in the menu, so a negative mode would arrive as
    // a very large number. The documented modes 0 and 1 pass unchanged.
    hooks.open_game_menu = [](int32_t mode) { open_game_menu(game.game_menu, uint32_t(mode)); };
    return hooks;
}

void register_keepstead_callbacks()
{
    register_crash_object_lines(crash_phase::squad, squad_crash_lines);
    // The race is read from plotinfo at each call, not copied at registration, so a keepstead
    // loaded later is answered for without registering again.
    set_keepstead_race_source([]() -> int16_t { return plotinfo.race_id; });
    set_keepstead_activation_hook(refresh_keepstead_site);
}
