#include "app/area_callbacks.h"

#include "adventure/adventure_state.h"
#include "audio/musicsound.h"
#include "core/game_mode.h"
#include "platform/tick.h"

#include "history/callbacks.h"
#include "history/site_refresh.h"
#include "input/callbacks.h"
#include "objects/building.h"
#include "objects/building_construction_start.h"
#include "objects/building_job_check.h"
#include "objects/building_kinds.h"
#include "objects/building_tick.h"
#include "objects/building_users.h"
#include "objects/container_assignment.h"
#include "objects/job_assignment.h"
#include "objects/hauling_counts.h"
#include "objects/item.h"
#include "objects/item_keepstead_value.h"
#include "objects/item_storage_dispatch.h"
#include "objects/job_kind_steps.h"
#include "objects/rot_pass.h"
#include "keepstead/callbacks.h"
#include "keepstead/combat_report_text.h"
#include "keepstead/diplomat_meeting_end.h"
#include "keepstead/game.h"
#include "keepstead/justice_interviews.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "persist/out_of_play.h"
#include "persist/site_files.h"
#include "objects/callbacks.h"
#include "render/callbacks.h"
#include "ui/callbacks.h"
#include "units/activity_squad_training.h"
#include "units/activity_turns.h"
#include "units/callbacks.h"
#include "units/combat/strike_record.h"
#include "units/figure_links/figure_links.h"
#include "units/hauling_departures.h"
#include "units/projectile_advance.h"
#include "units/strange_mood_start.h"
#include "units/unit.h"
#include "units/unit_admission.h"
#include "world/calendar.h"
#include "world/calendar_step.h"
#include "units/unit_behaviour.h"
#include "units/syndromes/ghost_haunt.h"
#include "units/syndromes/ghost_rising.h"
#include "units/unit_death.h"
#include "units/unit_demands.h"
#include "units/vehicle.h"
#include "units/unit_departures.h"
#include "units/status/unit_kill.h"
#include "core/errorlog.h"
#include "defs/d_init.h"
#include "defs/loading/content_audio.h"
#include "defs/misc/custom_sounds.h"
#include "defs/misc/music_definition.h"
#include "world/callbacks.h"
#include "units/proposers/toppling.h"
#include "world/designation_jobs.h"
#include "world/loaded_area.h"
#include "world/tile_discovery.h"
#include "world/world.h"


void register_area_callbacks()
{
    register_render_callbacks();
    register_input_callbacks();
    register_ui_callbacks();
    register_world_callbacks();
    register_units_callbacks();
    // Deaths in the unit's own tick go through the full death.
    set_unit_death_service(die_in_status_tick);
    // A unit's blow on a building is the building's to take.
    set_knock_down_service([](buildingst &building, unitst &unit) {
        auto *actual = dynamic_cast<building_actualst *>(&building);
        return actual && actual->take_attack(&unit);
    });
    // Many deaths at once bring the massacre music, at most once in half an hour.
    set_massacre_cue_service([] {
        const uint32_t now = get_tick_count();
        if (now < musicsound.event_stamp_ms || now - musicsound.event_stamp_ms >= 1800000u) {
            musicsound.pending_events |= 1;
            musicsound.requested_event = 1;
        }
    });
    // The first cavern, magma sea or underworld found brings the discovery
    // music, once.
    set_discovery_cue_service([] {
        if (musicsound.event_flags & 0x80) return;
        musicsound.event_flags |= 0x80 | 0x11;
        musicsound.current_song = -1;
    });
    // The first ghost that shows itself brings the ghost music.
    set_ghost_music_service([] {
        musicsound.pending_events |= 1;
        musicsound.requested_event = 10;
    });
    // A land made official, or elevated, brings the music of the keep's
    // new level (event 9, the number of the EXCLUSIVE_MAIN context).
    set_land_status_music_service([] {
        musicsound.pending_events |= 1;
        musicsound.requested_event = 9;
    });
    register_objects_callbacks();
    register_history_callbacks();
    register_keepstead_callbacks();
    // The strike code's events become the combat report's sentences.
    set_combat_report_writer(add_combat_reports);
    register_job_kind_steps();
    register_job_passes(keepstead_hooks);
    keepstead_hooks.finish_building_placement = [](buildreqst &req) { start_building_construction(req); };
    // Projectiles step once a tick, before the units act.
    keepstead_hooks.passes[PASS_ADVANCE_PROJECTILES] = [](worldst &) { proj_advance_all(); };
    // Buildings take their turn late in the tick, after projectiles and units.
    keepstead_hooks.passes[PASS_UPDATE_BUILDINGS] = [](worldst &) { update_building_states(); };
    // Carts roll after the buildings moved (bridges, track stops), and the
    // hauling routes look at them once they came to rest.
    keepstead_hooks.passes[PASS_ADVANCE_VEHICLES] = [](worldst &) { advance_vehicles(); };
    keepstead_hooks.passes[PASS_HAULING_ROUTES] = [](worldst &) { advance_hauling_routes(); };
    // The history's steps in play: the figures staying at the world's sites,
    // one site a step.
    keepstead_hooks.passes[PASS_WORLD_EVENT_STEP] = [](worldst &) { advance_figures_at_sites(); };
    // The calendar step moves the season on, so that crops, fertilizer and
    // everything else reading the season see the year turn.
    keepstead_hooks.passes[PASS_ADVANCE_SEASON] = [](worldst &) { advance_season_timer(); };
    // An item whose storage countdown runs out, or that was just put on the
    // ground, is looked at for hauling.
    keepstead_hooks.item_periodic_update = [](itemst &item) {
        storage_job_resultst result;
        item.assign_storage_job(result, false, nullptr);
    };
    set_play_state_shift_service(shift_play_state_positions);
    // Sites leaving and entering the loaded area go through their site files.
    loaded_area_services().load_site_file = load_site;
    loaded_area_services().export_site_file = export_site;
    // A site taken into the map is brought up to date: its time, depth and people.
    loaded_area_services().refresh_site = refresh_site_on_load;
    // What leaves the loaded area is filed in the world's stores.
    loaded_area_services().units_leave_play = move_contents_out_of_play;
    // A content set's sound files give their custom songs and sounds slots
    // and loads; the sound definitions then look the custom sounds up by
    // token in the definitions' own table.
    set_content_set_audio_loader([](const std::filesystem::path &folder) {
        try {
            musicsound.read_sound_definitions(folder);
        } catch (const std::filesystem::filesystem_error &failure) {
            errorlog_write_string(failure.what());
        }
        musicsound.finish_pending_loads();
        for (const auto &[token, slot] : musicsound.custom_sounds)
            custom_sound_table().pending.push_back({token, slot});
    });
    // The music definitions name custom songs by token.
    set_custom_song_finder([](const std::string &token) { return musicsound.find_custom_song(token).slot; });
}

namespace {

void shift_tile(int16_t &x, int16_t &y, int16_t &z, int16_t dx, int16_t dy, int16_t dz)
{
    x = int16_t(x + dx);
    y = int16_t(y + dy);
    z = int16_t(z + dz);
}

} // namespace

void shift_play_state_positions(int16_t dx, int16_t dy, int16_t dz)
{
    // Waypoints and hauling stops name places, not map contents: they move
    // whatever they hold.
    for (patrol_pointst *point : plotinfo.waypoints.points) shift_tile(point->x, point->y, point->z, dx, dy, dz);
    for (plotinfo_owned_recordst *record : plotinfo.hauling_routes.list) {
        auto *route = dynamic_cast<hauling_routest *>(record);
        if (!route) continue;
        for (hauling_stopst *stop : route->stops) shift_tile(stop->x, stop->y, stop->z, dx, dy, dz);
    }
    if (gamemode == GAMEMODE_ADVENTURE) {
        for (noise_recordst &noise : adventure.noises) {
            if (noise.x != -30000) shift_tile(noise.x, noise.y, noise.z, dx, dy, dz);
            if (noise.shown_x != -30000) shift_tile(noise.shown_x, noise.shown_y, noise.shown_z, dx, dy, dz);
        }
    }
    scrollx += dx;
    scrolly += dy;
    scrollz += dz;
    game.view_refresh_request = 1;
}

void register_job_passes(keepstead_hooksst &hooks)
{
    hooks.passes[PASS_ASSIGN_IDLE_JOBS] = [](worldst &w) { handle_job_applications(w); };
    hooks.passes[PASS_ASSIGN_DESIGNATION_JOBS] = [](worldst &w) { scan_designations_for_jobs(w); };
    hooks.passes[PASS_DEPARTURES] = [](worldst &) { remove_departed_units(); };
    hooks.passes[PASS_UPDATE_ROTTING_ITEMS] = [](worldst &) { update_rotting_items(); };
    // No setting holds empty containers back yet, so every free one is offered.
    hooks.passes[PASS_ASSIGN_CONTAINERS] = [](worldst &) { assign_containers_to_stockpiles(); };
    hooks.passes[PASS_COUNT_PENDING_JOBS] = [](worldst &) { count_hauling_jobs_and_haulers(); };
    hooks.passes[PASS_UPDATE_BUILDING_JOBS] = [](worldst &) { check_building_jobs(); };
    // Claims on beds, chairs and tables that no job or activity backs any more.
    hooks.passes[PASS_REFRESH_BUILDING_IDS] = [](worldst &w) { prune_building_users(w.buildings_in_use); };
    hooks.passes[PASS_CHECK_STRANGE_MOODS] = [](worldst &) { check_strange_mood(); };
    // The dead citizens' rising and rest, and the nobles' step of the
    // civilisation events, after whatever else the events run; every 100
    // ticks the law officers are sent to question suspects, and the units
    // held back at the map's edge are let in when their tiles are free.
    auto civ_events = hooks.passes[PASS_CIV_EVENTS];
    hooks.passes[PASS_CIV_EVENTS] = [civ_events](worldst &w) {
        if (civ_events) civ_events(w);
        process_dead_citizens();
        update_noble_demands();
        update_squad_training();
        // Without a law officer the orders find nobody to send.
        if (season_count % 100 == 60) run_keepstead_sentencing();
        if (season_count % 100 == 70) admit_waiting_units();
        if (season_count % 200 == 40) run_keepstead_appraisal();
    };
    // The activities' own clocks: store-object events count the ticks their
    // units leave them, worships the steps since their last performance.
    auto advance = hooks.passes[PASS_ADVANCE_ACTIVITIES];
    hooks.passes[PASS_ADVANCE_ACTIVITIES] = [advance](worldst &w) {
        if (advance) advance(w);
        advance_activity_clocks();
    };
    auto earlier = hooks.passes[PASS_UPDATE_UNITS];
    hooks.passes[PASS_UPDATE_UNITS] = [earlier](worldst &w) {
        if (earlier) earlier(w);
        update_units(d_init.play_flags.is_set(D_INIT_PLAY_MULTITHREADING));
    };
}
