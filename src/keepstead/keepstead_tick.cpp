/*
 * Runs one tick of the keepstead. A pending autosave or unit offload takes the whole tick;
 * otherwise open panels and drags are handled, the hover description is refreshed, and the
 * simulation step runs unless a panel or the pause holds the game. The step advances the calendar
 * and runs the passes behind keepstead_hooks in a fixed order, many only at certain remainders of
 * the season count. The parts work together through plotinfo, game and the calendar globals: the
 * seasonal step, for one, queues the offload that a later tick carries out.
 */
#include "keepstead/keepstead_tick.h"

#include <algorithm>
#include <vector>

#include "audio/musicsound.h"
#include "core/crash_context.h"
#include "core/enabler.h"
#include "core/errorlog.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "keepstead/burrow_list_panel.h"
#include "keepstead/callbacks.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/map_input.h"
#include "keepstead/panel_drags.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "keepstead/viewscreen_stoutlingmode.h"
#include "keepstead/work_switches.h"
#include "objects/item.h"
#include "platform/tick.h"
#include "render/screen.h"
#include "screens/multithread_nag.h"
#include "ui/scrollbar.h"
#include "ui/viewscreen.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

// The wrap is an exact multiple of the step, 144 * 100800, so a phase that starts on a multiple of
// 144 comes back to 0 after 100800 steps at most.
constexpr int32_t PRECISE_PHASE_WRAP = 14515200;
constexpr int32_t PRECISE_PHASE_STEP = 144;
constexpr int32_t WORLD_EVENT_STEPS = 16;
constexpr int32_t MUSIC_HISTORY = 20;

void shift_music_history()
{
    int32_t *history = musicsound.activity_history;
    // Walking upward reads each slot before it is overwritten; downward would smear the last value
    // over the whole history. Slot 0, the oldest, is dropped. At one shift every ten steps the 20
    // slots cover 200 steps.
    for (int32_t i = 0; i + 1 < MUSIC_HISTORY; ++i) history[i] = history[i + 1];
    history[MUSIC_HISTORY - 1] = 0;
}

// The finished autosave goes to its numbered folder; the working copy is
// deleted only by a copy that completed, so a failed copy never loses the
// only copy of the save.
void finish_autosave()
{
    const std::string folder = autosave_folder_name(game.autosave_counter);
    bool copied = false;
    try {
        copied = keepstead_hooks.copy_current_save && keepstead_hooks.copy_current_save(folder);
    } catch (const std::exception &e) {
        errorlog_write_string(std::string("Autosave could not be copied: ") + e.what());
    }
    if (!copied) errorlog_write_string("Autosave to " + folder + " failed; save/current was kept");
    // Cycles 1, 2, 3 and back to 1, also after a failed copy. It must come after the copy, since
    // the save stages and the copy both build the folder name from the old value.
    game.autosave_counter = game.autosave_counter % 3 + 1;
    plotinfo.autosave_pending = 0;
    plotinfo.unit_offload_pending = 0;
    if (d_init.play_flag(D_INIT_PLAY_AUTOSAVE_PAUSE)) paused = 1;
}

void run_autosave_stage()
{
    if (plotinfo.autosave_delay > 0) {
        --plotinfo.autosave_delay;
        return;
    }
    save_stage_recordst &progress = plotinfo.autosave_scratch;
    // Kept so the end of the function can tell whether the stage moved on. An exception is only
    // logged; this comparison decides whether the save continues. With the hook unset the stage
    // cannot change, so the save is stopped on its first run.
    const int32_t before = progress.stage;
    try {
        if (keepstead_hooks.save_game_stage)
            keepstead_hooks.save_game_stage(progress, autosave_folder_name(game.autosave_counter));
    } catch (const std::exception &e) {
        errorlog_write_string(std::string("Autosave failed: ") + e.what());
    }
    if (progress.stage >= 51) {
        finish_autosave();
        return;
    }
    // A stage that cannot advance would hold the game and every key for good.
    if (progress.stage == before) {
        errorlog_write_string("Autosave stopped: stage " + std::to_string(before) + " did not complete");
        // The counter is left alone, so the next autosave tries the same folder.
        plotinfo.autosave_pending = 0;
        plotinfo.unit_offload_pending = 0;
    }
}

void run_offload_batch()
{
    unit_offload_queuest &queue = plotinfo.unit_offload_state;
    if (keepstead_hooks.offload_units_batch) keepstead_hooks.offload_units_batch(world);
    // The sign is tested before the cast because a negative position would turn into a huge size
    // and end the offload at once. With three chunk ids the offload ends when the position reaches
    // 3.
    if (queue.position >= 0 && size_t(queue.position) >= queue.chunk_ids.size()) plotinfo.unit_offload_pending = 0;
}

bool hover_allowed()
{
    const game_interfacest &gi = game.main_interface;
    if (gi.main_mode != MAIN_MODE_NONE) return false;
    if (gi.all_tasks_panel.open || gi.info_window.is_open || gi.settings.open || gi.view_sheet.open ||
        gi.building_items_panel.open || gi.trade_panel.open || gi.stocks_panel.open || gi.display_items_panel.open)
        return false;
    return enabler.mouse_in_window;
}

void update_hover_description()
{
    int32_t mx = 0, my = 0, mz = 0;
    // The look needs a tile of the map itself, not only of the view.
    if (!hover_allowed() || !map_tile_under_mouse(mx, my, mz) || mx < 0 || my < 0 || mz < 0 ||
        mx >= world.map_size_x || my >= world.map_size_y || mz >= world.map_size_z) {
        // Runs on every tick without a usable tile, so the hook must bear being called when there
        // is nothing left to clear.
        if (keepstead_hooks.clear_look_list) keepstead_hooks.clear_look_list();
        return;
    }
    const int16_t x = int16_t(mx), y = int16_t(my), z = int16_t(mz);
    if (!hover_look_due(x, y, z, get_tick_count())) return;
    if (keepstead_hooks.build_hover_description) keepstead_hooks.build_hover_description(world, x, y, z);
}

// The traffic cost sliders follow the dragging mouse (tools 31 to 34).
void drag_traffic_sliders()
{
    game_interfacest &gi = game.main_interface;
    if (gi.designation_tool < 31 || gi.designation_tool > 34 || !screenst::graphics_mode()) return;
    uint8_t *dragging = gi.traffic_cost_dragging;
    if (!(dragging[0] || dragging[1] || dragging[2] || dragging[3])) return;
    // Tested before advanced_options_shown, so a release ends the drag even after the options have
    // been hidden.
    if (!enabler.mouse_in_window || !enabler.mouse_left_held) {
        for (int32_t k = 0; k < 4; ++k) dragging[k] = 0;
        return;
    }
    if (!gi.advanced_options_shown) return;
    int32_t left = 0, right = 0;
    get_interface_columns(0, left, right);
    // Places the sliders from the middle of the interface but keeps them inside it. With left 0
    // and right 199 this gives max(75, 40) + 42 = 117. With right 119 it gives 82, and since 82 +
    // 80 passes the edge the next line pulls it back to 39.
    int32_t x0 = std::max((left + right) / 2 - 24, left + 40) + 42;
    if (x0 + 80 > right) x0 = right - 80;
    x0 = std::max(x0, left);
    int32_t px = -1, py = -1;
    gps.get_precise_mouse_pos(px, py);
    const int32_t value = traffic_slider_value(px, x0, gps.tile_width);
    for (int32_t k = 0; k < 4; ++k) {
        if (!dragging[k] || plotinfo.path_cost[k] == value) continue;
        plotinfo.path_cost[k] = value;
        gps.request_redraw(2);
    }
}

// A dragged list of the open main mode follows the mouse even while the
// game is held: the burrow list (mode 7) and the hauling routes (mode 9),
// with the bars their panels draw.
void drag_main_mode_lists(game_interfacest &gi)
{
    const bool burrows = gi.main_mode == MAIN_MODE_BURROWS && gi.burrow_list_dragging;
    const bool hauling = gi.main_mode == MAIN_MODE_HAULING && gi.hauling_tool.scroll_drag;
    if (!burrows && !hauling) return;
    int32_t col = -1, row = -1;
    gps.get_mouse_pos(col, row);
    const bool held = enabler.mouse_in_window && enabler.mouse_left_held && row >= 0;
    scrollbarst bar;
    bar.clear();
    if (burrows) {
        if (!held) {
            gi.burrow_list_dragging = 0;
            return;
        }
        const int32_t n = int32_t(plotinfo.burrows.list.size());
        const int32_t fits = std::max(1, burrow_list_layout(0, gps.rows, n).fits);
        // The last argument grows by six rows for each burrow that fits: five give 5 * 6 + 8 = 38.
        // The hauling bar below does the same with three rows a route. The max with 0 keeps the
        // range valid for an empty list.
        bar.configure(gi.burrow_list_scroll, 0, std::max(0, n - 1), fits, 11, fits * 6 + 8);
        scrollbarst::drag_to(bar, row);
        gi.burrow_list_scroll = bar.position;
        return;
    }
    hauling_toolst &tool = gi.hauling_tool;
    if (!held) {
        tool.scroll_drag = false;
        return;
    }
    const int32_t n = int32_t(tool.row_routes.size());
    const int32_t shown = std::max(1, hauling_rows_shown(gps.rows));
    bar.configure(tool.scroll, 0, std::max(0, n - 1), shown, 11, shown * 3 + 8);
    scrollbarst::drag_to(bar, row);
    tool.scroll = bar.position;
}

// Sub-step 14: one item in fifty a step, walking back from the end; an
// item's own update may remove items, so each index is checked against the
// list as it is now.
void age_items_in_play(int32_t T)
{
    std::vector<itemst *> &items = world.items.play_items;
    // With 120 items and T % 50 at 7 this visits 112, 62 and 12. As T grows the start moves down
    // by one, so fifty steps cover an unchanging list once. The signed index lets a short list
    // start below zero and skip the loop.
    for (int64_t i = int64_t(items.size()) - 1 - T % 50; i >= 0; i -= 50) {
        if (size_t(i) >= items.size()) continue;
        itemst *item = items[size_t(i)];
        // The countdown is in visits, not steps: at one visit in fifty steps, a countdown of 8 is
        // used up over eight visits and the check runs on the ninth.
        if (item->storage_countdown > 0) {
            --item->storage_countdown;
            continue;
        }
        run_item_periodic_check(*item);
    }
}

}  // namespace

void run_item_periodic_check(itemst &item)
{
    if (keepstead_hooks.item_periodic_update) keepstead_hooks.item_periodic_update(item);
    // The delay grows by a random amount each time, so checks tend to get rarer until the sum
    // passes 100 and falls back to 80: 95 plus 10 gives 105, which becomes 80. The cap also keeps
    // the value within the int8_t fields.
    int32_t interval = item.storage_delay + int32_t(random_below(20));
    if (interval > 100) interval = 80;
    item.storage_delay = int8_t(interval);
    item.storage_countdown = int8_t(interval);
}

namespace {

// A unit that keeps the keepstead going: alive, in its right mind, a
// citizen (or marked as one) and able to learn.
bool counts_as_citizen(const unitst &unit)
{
    if ((unit.flags1 & 0x2) || unit.mood == 7) return false;
    if (unit.has_caste_flag(161)) return false;  // crazed in its own form
    if (unit.is_opposed_to_life() || (unit.flags3 & 0x1000) || (unit.flags1 & 0xa08d0)) return false;
    // Flag 26 excuses a unit only from the tests inside this block; the ones above and the caste
    // flag at the end still apply to it.
    if (!(unit.flags1 & (1u << 26))) {
        if ((unit.flags2 & 0x4c0000) || (unit.flags2 & (1u << 23)) || (unit.flags4 & 0x1000)) return false;
        if (unit.civ_id == -1 || unit.civ_id != plotinfo.civ_id) return false;
    }
    return unit.has_caste_flag(58);
}

} // namespace

int32_t traffic_slider_value(int32_t mouse_pixel, int32_t x0, int32_t cell_width)
{
    // With x0 at 0 and cells 8 pixels wide the track runs from 362 to 549. Pixel 455 gives 93 * 99
    // / 189 + 1 = 49. The test against last is needed because the formula alone would give only 98
    // at 549.
    const int32_t first = (x0 + 45) * cell_width + 2, last = (x0 + 69) * cell_width - 3;
    if (mouse_pixel <= first) return 1;
    if (mouse_pixel >= last) return 100;
    const int32_t span = std::max(24 * cell_width - 3, 1);
    return std::clamp((mouse_pixel - first) * 99 / span + 1, 1, 100);
}

void follow_view_targets()
{
    if (plotinfo.followed_unit != -1) {
        unitst *unit = find_unit_by_id(world.units_all, plotinfo.followed_unit);
        int16_t x = -30000, y = -30000, z = -30000;
        if (unit) get_unit_position(*unit, x, y, z);
        // A position still at -30000 means none was found. Any of these failures clears the id, so
        // a unit that later comes back into view is not followed again by itself.
        if (!unit || x == -30000 || (unit->flags1 & 0x2) || unit->is_hidden_from_player()) {
            plotinfo.followed_unit = -1;
        } else {
            center_view_on(x, y, z, MAIN_VIEW_SIDE_PANEL_COLUMNS);
            cursor = map_cursorst{};
            if (keepstead_hooks.scroll_view_to_cursor) keepstead_hooks.scroll_view_to_cursor();
        }
    }
    // Handled after the unit, so when both are followed the view ends up on the item.
    if (plotinfo.followed_item != -1) {
        itemst *item = find_item_by_id(world.items.all_items, plotinfo.followed_item);
        int16_t x = -30000, y = -30000, z = -30000;
        if (item) item->get_map_position(x, y, z);
        if (!item || x == -30000 || (item->flags & 0x10) || (get_tile_designation(world, x, y, z) & 0x200)) {
            plotinfo.followed_item = -1;
        } else {
            center_view_on(x, y, z, MAIN_VIEW_SIDE_PANEL_COLUMNS);
            cursor = map_cursorst{};
            if (keepstead_hooks.scroll_view_to_cursor) keepstead_hooks.scroll_view_to_cursor();
        }
    }
}

std::string autosave_folder_name(int32_t counter) { return "autosave " + std::to_string(counter); }

bool keepstead_game_held()
{
    const game_interfacest &gi = game.main_interface;
    const squads_panelst &squads = gi.squads_panel;
    // An open squads panel does not hold the game by itself, only a choice being made in it does.
    // The view sheet below works the same way: it holds only while send_away_open is set.
    if (squads.open && (squads.squads_choosing_move || squads.squads_choosing_targets || squads.squads_choosing_route ||
                        squads.squads_choosing_burrows))
        return true;
    if (gi.view_sheet.open && gi.view_sheet.send_away_open) return true;
    if (gi.all_tasks_panel.open || gi.info_window.is_open || gi.building_items_panel.open || gi.trade_panel.open ||
        gi.report_panel.is_open || gi.stocks_panel.open || gi.petitions_open || gi.meeting_panel.open ||
        gi.naming_panel.open || gi.image_designer.open || gi.vehicle_choice_panel.open || gi.decoration_spec.open ||
        game.game_menu.open || gi.display_items_panel.open || gi.stockpile_settings_panel.open)
        return true;
    if (!world.reports.mega_announcements.empty()) return true;
    if (gi.main_mode == MAIN_MODE_MATERIAL_CHOICE) return true;
    return paused != 0;
}

void keepstead_lost_check()
{
    for (const unitst *unit : world.units_active)
        if (unit && counts_as_citizen(*unit)) return;
    historical_entityst *government = plotinfo.site_government;
    if (government) {
        for (const nemesis_recordst *record : government->nemesis) {
            const history_figurest *figure = record ? record->figure : nullptr;
            if (!figure || figure->died_year != -1) continue;
            if (figure->get_entity_link_strength(histfig_entity_link_type(6), -1) != 0 ||
                figure->get_entity_link_strength(histfig_entity_link_type(4), -1) != 0 || figure->flags.is_set(7))
                continue;
                    // With the hook unset the list is empty, so no entry of kind 0 is found and
                    // one living member reaching this point is enough to keep the keepstead going.
                    const std::vector<int32_t> kinds =
                keepstead_hooks.profile_entry_kinds ? keepstead_hooks.profile_entry_kinds(*figure)
                                                    : std::vector<int32_t>{};
            bool kind_zero = false;
            for (int32_t kind : kinds) kind_zero = kind_zero || kind == 0;
            // A member whose profile says nothing of being home is still away.
            if (!kind_zero) return;
        }
    }
    // Reached when no active unit counts as a citizen and no government member is still away; with
    // no government at all, the missing citizens alone are enough.
    plotinfo.keepstead_lost = 1;
}

void advance_seasons_step(viewscreen_stoutlingmodest &)
{
    const crash_context_guard phase(crash_phase::advancing_seasons, nullptr);
    keepstead_hooks.run(PASS_ADVANCE_SEASON, world);
    keepstead_hooks.run(PASS_APPLY_SEASONAL_TEMPERATURES, world);
    if (season_timer % 2000 == 0) keepstead_hooks.run(PASS_UPDATE_LOADED_AREA, world);
    if (season_timer == 0) {
        // The signed 64-bit difference cannot wrap if the active list were the longer one. With
        // 1200 units in all and 700 active it is 500, which is just enough to start the offload.
        if (!plotinfo.autosave_pending &&
            int64_t(world.units_all.size()) - int64_t(world.units_active.size()) >= 500) {
            plotinfo.unit_offload_pending = 1;
            plotinfo.unit_offload_state.clear();
            plotinfo.unit_offload_state.position = 0;
        }
        for (unitst *unit : world.units_active)
            if (unit && unit->consumption_memory) unit->consumption_memory->prune();
        // The three vectors are parallel and lose the same index together. Going from the end
        // means an erase shifts only entries already looked at; an index missing from a shorter
        // vector is skipped.
        for (size_t i = plotinfo.dated_entry_values.size(); i-- > 0;) {
            if (i >= plotinfo.dated_entry_years.size() || i >= plotinfo.dated_entry_ticks.size()) continue;
            const int64_t age = int64_t(year - plotinfo.dated_entry_years[i]) * TICKS_PER_YEAR + season_count -
                                plotinfo.dated_entry_ticks[i];
            if (age <= DATED_ENTRY_MAX_AGE) continue;
            plotinfo.dated_entry_values.erase(plotinfo.dated_entry_values.begin() + int64_t(i));
            plotinfo.dated_entry_years.erase(plotinfo.dated_entry_years.begin() + int64_t(i));
            plotinfo.dated_entry_ticks.erase(plotinfo.dated_entry_ticks.begin() + int64_t(i));
        }
    }
}

void keepstead_simulation_step(viewscreen_stoutlingmodest &screen)
{
    // The held check has already passed when this runs, so pausing here lets this one step finish
    // and holds the game from the next tick on.
    if (screen.single_step_pending) {
        paused = 1;
        screen.single_step_pending = 0;
    }
    // t is the count before this step and T below the count after it. The job requests go by t and
    // the later schedules by T; swapping them would move a pass by one step.
    const int32_t t = season_count;
    if (t % 100 == 0) {
        assigndesjobs = 1;
        assignbuildingjobs = 1;
        keepstead_hooks.run(PASS_UPDATE_BUILDING_JOBS, world);
    } else if (assignbuildingjobs) {
        keepstead_hooks.run(PASS_UPDATE_BUILDING_JOBS, world);
    }
    if (assigndesjobs) keepstead_hooks.run(PASS_ASSIGN_DESIGNATION_JOBS, world);

    precise_phase = (precise_phase + PRECISE_PHASE_STEP) % PRECISE_PHASE_WRAP;
    season_count = (t + 1) % TICKS_PER_YEAR;
    const int32_t T = season_count;

    // Game type 4 gets only the music shift and the season pass from this block; moods, world
    // events, civilisation events and the lost check are all in the other branch.
    if (gametype == 4) {
        if (T % 10 == 0) {
            shift_music_history();
            keepstead_hooks.run(PASS_ADVANCE_SEASON, world);
        }
    } else {
        if (T % 100 == 0) keepstead_hooks.run(PASS_CHECK_STRANGE_MOODS, world);
        for (int32_t i = 0; i < WORLD_EVENT_STEPS; ++i) keepstead_hooks.run(PASS_WORLD_EVENT_STEP, world);
        if (T % 100 == 0) {
            game.view_refresh_request = 1;
            game.view_level_changed = 1;
        } else if (T % 100 == 35) {
            keepstead_hooks.run(PASS_ASSIGN_IDLE_JOBS, world);
        }
        if (T % 10 == 0) {
            shift_music_history();
            advance_seasons_step(screen);
            keepstead_hooks.run(PASS_CIV_EVENTS, world);
            keepstead_lost_check();
            // Returns before the passes below, so nothing more of the world moves in the step that
            // finds the keepstead lost.
            if (plotinfo.keepstead_lost) {
                if (keepstead_hooks.open_game_menu) keepstead_hooks.open_game_menu(1);
                return;
            }
        }
    }

    keepstead_hooks.run(PASS_CAVE_IN, world);
    keepstead_hooks.run(PASS_VERMIN, world);
    keepstead_hooks.run(PASS_UPDATE_FLOWS, world);
    keepstead_hooks.run(PASS_COUNT_DOWN_TIMED_ENTRIES, world);
    plotinfo.marker_list_1.age_one_step();
    plotinfo.marker_list_2.age_one_step();

    if (plotinfo.keepstead_flags & 0x2) {
        // The flag asks for one clearing of status kinds 0 to 3 and is dropped afterwards, while
        // the id list itself stays. Ids that find no unit are passed over.
        for (size_t i = plotinfo.status_clear_unit_ids.size(); i-- > 0;) {
            unitst *unit = find_unit_by_id(world.units_all, plotinfo.status_clear_unit_ids[i]);
            if (!unit) continue;
            for (int16_t kind = 0; kind < 4; ++kind) unit->remove_status_entry(kind);
        }
        plotinfo.keepstead_flags &= ~uint32_t(0x2);
    }

    keepstead_hooks.run(PASS_DEPARTURES, world);
    // The offsets 10, 20, 25, 40 and 45 spread these passes over the fifty steps. At T = 1040 both
    // the seed cull and the periodic cleanup are due, and the cull goes first.
    if (T % 50 == 10) keepstead_hooks.run(PASS_ACTIVITY_SIDE, world);
    if (T % 50 == 25) keepstead_hooks.run(PASS_ASSIGN_CONTAINERS, world);
    if (T % 50 == 45) keepstead_hooks.run(PASS_COUNT_PENDING_JOBS, world);
    age_items_in_play(T);
    if (T % 1000 == 40) keepstead_hooks.run(PASS_CULL_SEEDS, world);
    if (T % 50 == 40) keepstead_hooks.run(PASS_PERIODIC_CLEANUP, world);
    if (T % 50 == 20) keepstead_hooks.run(PASS_REFRESH_BUILDING_IDS, world);

    keepstead_hooks.run(PASS_ADVANCE_PROJECTILES, world);
    keepstead_hooks.run(PASS_ADVANCE_ACTIVITIES, world);
    keepstead_hooks.run(PASS_UPDATE_UNITS, world);
    if (T % 100 == 0) keepstead_hooks.run(PASS_UPDATE_ROTTING_ITEMS, world);
    if (T % 100 == 0) keepstead_hooks.run(PASS_ITEM_EXPOSURE, world);
    keepstead_hooks.run(PASS_ADVANCE_VEGETATION, world);
    keepstead_hooks.run(PASS_UPDATE_BUILDINGS, world);
    keepstead_hooks.run(PASS_ADVANCE_VEHICLES, world);
    keepstead_hooks.run(PASS_HAULING_ROUTES, world);
    keepstead_hooks.run(PASS_UNIT_LEAP_A, world);
    keepstead_hooks.run(PASS_UNIT_LEAP_B, world);
    // Serves requests still set or raised by the passes above, so new work need not wait for the
    // next step.
    if (assignbuildingjobs) keepstead_hooks.run(PASS_UPDATE_BUILDING_JOBS, world);
    if (assigndesjobs) keepstead_hooks.run(PASS_ASSIGN_DESIGNATION_JOBS, world);
    keepstead_hooks.run(PASS_SEARCH_GENERATION, world);

    // Comes after the unit and vehicle passes, so the view is centred on where the target stands
    // once they have run.
    follow_view_targets();
}

void keepstead_tick(viewscreen_stoutlingmodest &screen)
{
    enabler.flags &= ~uint32_t(ENABLER_FLAG_RUN_CONTINUOUSLY);
    enabler.flags |= ENABLER_FLAG_RENDER;
    update_screen_music(-1);
    set_version_crash_header("Keepstead mode");

    if (!screen.first_logic_done) screen.first_logic_done = 1;

    // Either branch returns, so panels, hover and simulation stand still until the work is done;
    // with both pending the autosave goes first. Finishing or stopping an autosave also clears the
    // offload's flag.
    if (plotinfo.autosave_pending && gametype != 4) {
        run_autosave_stage();
        return;
    }
    if (plotinfo.unit_offload_pending && gametype != 4) {
        run_offload_batch();
        return;
    }

    game_interfacest &gi = game.main_interface;
    check_multithread_nag();
    if (DEBUG_CONTINUOUS) paused = 0;
    if (enabler.mouse_in_window && !enabler.mouse_middle_held) gi.middle_drag = 0;
    if (game.game_menu.open) game.game_menu.logic();
    drag_traffic_sliders();
    view_sheet_logic(gi.view_sheet);
    run_first_group_panel_drags(gi);
    // The naming screen, opened from the image designer, runs in its place.
    if (gi.naming_panel.open || gi.image_designer.open) {
        int32_t left = 0, right = 0;
        get_interface_columns(0, left, right);
        if (gi.naming_panel.open) gi.naming_panel.logic(left, right);
        else gi.image_designer.logic(left, right);
    } else if (gi.decoration_spec.open) {
        int32_t left = 0, right = 0;
        get_interface_columns(0, left, right);
        gi.decoration_spec.update_scroll_drag(gps.mouse_row, left, right);
    }
    // The selector's list keeps its rows current even while the game is held.
    if (gi.unit_selector.shown()) gi.unit_selector.logic();
    drag_main_mode_lists(gi);

    update_hover_description();

    // The held state is read after the panels' own logic, so a panel opened or closed by it
    // already counts in this tick. The second group of drags runs only while the game is held.
    if (!keepstead_game_held()) keepstead_simulation_step(screen);
    else run_second_group_panel_drags(gi);
}
