#include "adventure/viewscreen_dungeonmode.h"

#include "adventure/adventure_clock.h"
#include "adventure/adventure_hover.h"
#include "adventure/adventure_state.h"
#include "audio/audio_engine.h"
#include "core/crash_context.h"
#include "core/enabler.h"
#include "core/init.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/game_menu_popup.h"
#include "keepstead/main_view.h"
#include "keepstead/play_screens/image_designer.h"
#include "keepstead/play_screens/naming_screen.h"
#include "keepstead/report.h"
#include "render/screen.h"
#include "platform/tick.h"
#include "ui/mega_announcement_box.h"
#include "units/unit.h"
#include "world/world.h"

viewscreen_dungeonmodest::viewscreen_dungeonmodest()
{
    set_version_crash_header("Adventure mode");
}

viewscreen_dungeonmodest::~viewscreen_dungeonmodest()
{
    releaseAudioEngine(audioEngine);
}

void viewscreen_dungeonmodest::feed(ui_key_set &keys)
{
    if (!world.reports.mega_announcements.empty()) {
        int32_t left = 0, right = 0;
        get_content_column_range(left, right);
        // The box holds the keys while it shows, so nothing acts behind it.
        if (feed_mega_announcement(world.reports, keys, left, right) && world.adventurer)
            center_view_on(world.adventurer->pos.x, world.adventurer->pos.y, world.adventurer->pos.z, 0);
        keys.clear();
        return;
    }
    game_interfacest &gi = game.main_interface;
    // The settings window the menu opened sits over it until closed.
    if (gi.settings.open) {
        gi.settings.feed(keys);
        return;
    }
    // The in-game menu takes every key while it shows; leaving the game from
    // it for the title ends this screen.
    if (game.game_menu.open) {
        if (feed_game_menu_over_play(keys)) state = VIEWSCREEN_REMOVE;
        return;
    }
    // The image designer an action opened, and the naming screen it opens in
    // turn, take every key while they show.
    if (gi.naming_panel.open || gi.image_designer.open) {
        int32_t left = 0, right = 0, mouse_col = -1, mouse_row = -1;
        get_content_column_range(left, right);
        gps.get_mouse_pos(mouse_col, mouse_row);
        if (gi.naming_panel.open) gi.naming_panel.feed(keys, mouse_col, mouse_row, left, right);
        else gi.image_designer.feed(keys, left, right);
        keys.clear();
        return;
    }
    craft_menust &craft = adventure.craft_menu;
    if (craft.open_flag) {
        craft.feed(keys, 0, gps.columns - 1);
        return;
    }
    if (keys.count(interface_key::OPTIONS)) {
        keys.clear();
        open_game_menu(game.game_menu, GAME_MENU_MODE_ADVENTURE);
        return;
    }
    if (keys.count(interface_key::A_ACTION)) {
        keys.clear();
        craft.open();
        return;
    }
    viewscreenst::feed(keys);
}

void viewscreen_dungeonmodest::logic()
{
    enabler.flags |= ENABLER_FLAG_RENDER;
    game_interfacest &gi = game.main_interface;
    if (gi.naming_panel.open || gi.image_designer.open) {
        int32_t left = 0, right = 0;
        get_content_column_range(left, right);
        if (gi.naming_panel.open) gi.naming_panel.logic(left, right);
        else gi.image_designer.logic(left, right);
    }
    adventure.craft_menu.logic();
    // A save started from the in-game menu runs one stage a frame.
    if (game.game_menu.open) game.game_menu.logic();
    // The marks of the last exchange of blows stay up for 400 ms, and the
    // world holds still while they show.
    if (adventure.combat_swing_marks.count > 0) adventure.combat_swing_marks.expire(get_tick_count());
    else run_adventure_clock_frame(adventure_clock);
    // While the adventurer waits, the tile under the mouse is described.
    if (adventure_clock.tick_state == ADVENTURE_TICK_WAITING) update_adventure_hover_description();
    if (audio_engine_started(audioEngine)) {
        updateAudioEngine(audioEngine);
        cleanAllCompletedSounds(audioEngine);
    }
    viewscreenst::logic();
}

void viewscreen_dungeonmodest::render(uint32_t tick)
{
    viewscreenst::render(tick);
    int32_t left = 0, right = 0;
    get_content_column_range(left, right);
    const game_interfacest &gi = game.main_interface;
    if (gi.naming_panel.open) gi.naming_panel.render(tick, left, right);
    else if (gi.image_designer.open) game.main_interface.image_designer.render(tick, left, right);
    else adventure.craft_menu.render(tick, 0, gps.columns - 1);
    if (gi.settings.open) game.main_interface.settings.render();
    else if (game.game_menu.open) render_game_menu(tick, left, right);
    if (world.reports.mega_announcements.empty()) return;
    draw_mega_announcement(world.reports, left, right);
}

void viewscreen_dungeonmodest::refresh()
{
    viewscreenst::refresh();
    if (state != VIEWSCREEN_RUNNING) return;
    const int32_t menu = adventure.menu;
    if (menu >= 5 && menu <= 13) return;
    // Menus 25 and 26 show the adventure log's picture layer, which keeps its
    // own contents: it is only brought back at full scale.
    if (menu == 25 || menu == 26) {
        if (image_layerst *layer = gps.image_layer) {
            layer->scale_x = layer->scale_y = 100;
            if (layer->shown == 0) layer->shown = layer->redraw = 1;
        }
        return;
    }
    clear_viewport_layer_buffers();
}
