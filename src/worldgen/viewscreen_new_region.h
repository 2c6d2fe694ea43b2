#pragma once
// The world creation screen `viewscreen_new_regionst`, opened from the title
// (and by the command line's gen option, to generate a world unattended): the
// basic-options page, the detailed page of parameter sets (its drawing and
// input in viewscreen_new_region_detailed.cpp), the mods page, the
// preparation of the definitions one stage per tick,
// and the generation view that drives the world generator one step per tick,
// shows its progress over the growing world map, stops on rejections to
// explain them, and exports the finished world. The arena creation screen
// `viewscreen_new_arenast` still stands in for the real one.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/stand_in_screen.h"
#include "worldgen/creation_mod_lists.h"
#include "ui/viewscreen.h"

class world_gen_param_basest;
struct world_gen_param_setst;

class viewscreen_new_regionst : public viewscreenst {
public:
    viewscreen_new_regionst();
    ~viewscreen_new_regionst() override;

    void feed(ui_key_set &keys) override;
    void logic() override;
    void render(uint32_t tick) override;

    // Parameter sets of the detailed page; never empty.
    std::vector<std::unique_ptr<world_gen_param_setst>> param_sets;
    int32_t cur_param_set = 0;
    bool detailed_mode = false;
    // The drop-down list of the sets: open, first shown row, slider drag.
    bool param_set_list_open = false;
    int32_t param_set_list_scroll = 0;
    bool param_set_list_drag = false;
    // The entries over the selected set (build_param_entries), their first
    // shown row and slider drag.
    std::vector<std::unique_ptr<world_gen_param_basest>> param_entries;
    int32_t param_list_scroll = 0;
    bool param_list_drag = false;
    // The three text entries, at most one open: the set's title, the one
    // text typed for all four seeds, a value typed for one entry.
    bool editing_title = false;
    bool entering_seed = false;
    std::string seed_text;
    bool entering_value = false;
    int32_t value_entry = -1;
    std::string value_text;
    // The two questions, and the size waiting on the second.
    bool confirm_delete = false;
    bool confirm_dimensions = false;
    int16_t pending_dim_x = 0, pending_dim_y = 0;
    // When the sets were last saved or read again (milliseconds), for the
    // page's brief notice; 0 never.
    uint32_t saved_tick = 0, loaded_tick = 0;
    bool mods_page = false;

    // The seven basic choices, each 0 to 4.
    bool basic_mode = true;
    int32_t basic_world_size = 3;
    int32_t basic_history_length = 2;
    int32_t basic_civ_count = 2;
    int32_t basic_site_count = 2;
    int32_t basic_beast_count = 2;
    int32_t basic_savagery = 2;
    int32_t basic_minerals = 4;

    // The content sets and mods: available, active (load order) and inactive;
    // settled once an unattended run's list is checked and installed.
    creation_mod_listsst mod_lists;
    bool mod_list_settled = false;
    // The mods page: the two lists' first shown entries and slider drags, and
    // the wrapped description of the mod under the mouse with its key.
    int32_t available_mods_scroll = 0, active_mods_scroll = 0;
    bool available_mods_drag = false, active_mods_drag = false;
    std::vector<std::string> desc_lines;
    std::string desc_mod_id;
    int32_t desc_mod_version = -1, desc_width = -1;

    // Preparation.
    bool loading = false;
    int32_t load_stage = 0;
    int32_t load_steps_done = 0;

    // Generation view.
    bool paused = false;
    bool rejection_prompt = false;
    std::vector<std::string> rejection_lines;
    bool map_dragging = false;
    int32_t drag_start_x = 0, drag_start_y = 0, drag_start_px = 0, drag_start_py = 0;

    // "Create world": the definitions are prepared from the next tick on.
    void start_world_creation();
    // The preparation's last stage: the generator started on the basic
    // choices, or under the command line on the named set.
    void start_generation();
    // One preparation stage.
    void run_load_stage();
    // Fills rejection_lines and opens the prompt when the rejections of the
    // current code reach the next multiple of its interval.
    void explain_rejection();
    // Ends the generation and leaves for the title (or, under the command
    // line, ends the program's generation run).
    void abort_world_generation();
    // Writes the finished world's map picture and parameter text.
    void export_finished_world();
    // Under the command line: the active mods from gen_modlist.txt (written
    // with the base content when it names none), checked and settled.
    void settle_command_line_mods();
    // Back to the title screen, this screen removed.
    void return_to_title_screen();
    // The detailed page's buttons: a fresh 257 x 257 set "NEW", a copy of
    // the selected set, the sets written to or read again from the player's
    // file.
    void add_new_param_set();
    void copy_param_set();
    void save_param_sets();
    void load_param_sets();
    // The selected set destroyed; an emptied list gets a fresh "LARGE".
    void delete_param_set();

private:
    // The paused page offers to end the history now from its second year on,
    // until the history ends or was asked to.
    bool offers_use_world_now() const;
    bool command_line_generation() const;
    void feed_generation_view(ui_key_set &keys);
    // Moves the map cursor with a middle-button drag; true when it moved.
    bool drag_map();
    void feed_menu(ui_key_set &keys);
    void feed_mods_page(ui_key_set &keys);
    void feed_detailed_page(ui_key_set &keys);
    // The typed text of the open entry; true when the keys were used.
    bool feed_detailed_text_entries(ui_key_set &keys);
    bool feed_param_set_list(ui_key_set &keys);
    bool feed_detailed_questions(ui_key_set &keys);
    void feed_param_entry_list(ui_key_set &keys);
    // Width (or height) one size up or down: at once on an unedited set,
    // else after the question.
    void resize_param_set(bool height, bool up);
    void render_menu();
    void render_mods_page();
    void render_detailed_page();
    void render_loading();
    void render_generation();
    void hide_world_layer();
    void render_rejection_panel();
    // The progress box's lines once the history runs: the finishing counts
    // while it ends, else the last era with the year and the figures, and
    // the events told.
    void render_history_lines(int32_t left);
};

// The arena creation screen: built like the world creation screen (the
// same mod lists, installed mods' paths without the last "/"), with the
// arena definitions read and the first arena chosen.
class viewscreen_new_arenast : public stand_in_screenst {
public:
    viewscreen_new_arenast();
    void logic() override;

    creation_mod_listsst mod_lists;
    // The arena's one run of the generator scripts is made.
    bool objects_generated = false;
};

// The caption of a preparation stage (the object files with the one being
// read).
std::string new_region_load_caption(int32_t stage);

// Sets the local map's zoom back to its natural scale and asks the main
// thread to apply it, when a local map view exists; the world creation screen
// does this as it is made.
void reset_map_zoom_for_new_world();

// Make the screen and add it on top of the stack.
viewscreen_new_regionst *new_region_screen();
viewscreen_new_arenast *new_arena_screen();
