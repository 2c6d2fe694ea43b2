// The Video and Game tabs' entry lists, each entry bound straight to a field
// of the display settings (`init`), the game settings (`d_init`) or the screen
// object, and the key-binding rows of the Keybindings tab.
#include <memory>

#include "core/enabler.h"
#include "core/init.h"
#include "defs/d_init.h"
#include "input/enabler_input.h"
#include "input/interface_keys.h"
#include "input/keyboard_keys.h"
#include "render/screen.h"
#include "screens/settings_interface.h"
#include "screens/world_gen_param.h"

namespace {

using entry_list = std::vector<std::shared_ptr<world_gen_param_basest>>;

// Adds a numeric entry that edits `*value` in place, so the pointed-to setting must outlive the
// entry. The returned reference stays good while more entries are added, because the list holds
// shared pointers and the entry itself doesn't move. It ends when the list is cleared and nothing
// else holds the entry.
world_gen_param_memberst &add_range(entry_list &entries, const std::string &label, int32_t *value, int32_t lo,
                                    int32_t hi)
{
    auto e = std::make_shared<world_gen_param_memberst>();
    e->label = label;
    e->value = value;
    e->minimum = lo;
    e->maximum = hi;
    entries.push_back(e);
    return *e;
}

// Gives one value a text of its own. That value may lie outside the entry's choices, as
// D_INIT_AUTOSAVE_NONE does, or be the low end of its range, as with the 0 of the recenter delay.
void give_default(world_gen_param_memberst &e, int32_t value, const std::string &text)
{
    e.has_default_value = true;
    e.default_value = value;
    e.default_text = text;
}

world_gen_param_memberst &add_list(entry_list &entries, const std::string &label, int32_t *value,
                                   std::vector<std::pair<std::string, int32_t>> choices)
{
    auto e = std::make_shared<world_gen_param_memberst>();
    e->label = label;
    e->value = value;
    e->numeric = false;
    // Names and values go into two separate vectors, so they must be pushed in pairs: choice i is
    // choice_names[i] with choice_values[i].
    for (auto &[name, v] : choices) {
        e->choice_names.push_back(name);
        e->choice_values.push_back(v);
    }
    entries.push_back(e);
    return *e;
}

// A yes/no entry of one bit; inverted entries read "Yes" while the bit is clear.
void add_flag(entry_list &entries, const std::string &label, flagarrayst &flags, int32_t bit, bool inverted = false)
{
    auto e = std::make_shared<world_gen_param_flagarrayst>();
    e->label = label;
    e->flags = &flags;
    e->bit = bit;
    // Only the names swap places. The values below keep their order, -1 for the clear bit and then
    // the bit itself, so an inverted entry shows "Yes" first, against the clear state.
    e->choice_names = inverted ? std::vector<std::string>{"Yes", "No"} : std::vector<std::string>{"No", "Yes"};
    e->choice_values = {-1, bit};
    entries.push_back(e);
}

} // namespace

// Fills the same `entries` list that build_game_entries uses, so each build throws away the other
// tab's rows. The fullscreen size lists must be filled before this runs, because the limits of the
// window size are read from them once, here.
void settings_interfacest::build_video_entries()
{
    entries.clear();
    add_flag(entries, "Scale interface to fit grid height/width", init.display_flags,
             INIT_DISPLAY_FLAG_INTERFACE_SCALING_TO_DESIRED_GRID);
    add_range(entries, " Desired grid width for scaling (default = 170)", &init.desired_grid_width, 114, 768);
    add_range(entries, " Desired grid height for scaling (default = 64)", &init.desired_grid_height, 46, 256);
    add_range(entries, " Interface scaling percentage if not fitting width", &init.interface_scaling_percentage, 100,
              400);
    // The window may be as large as the largest display mode offered.
    world_gen_param_memberst &width =
        add_range(entries, "Initial window width (if windowed)", &init.windowed_x, 912, 1920);
    // Index 0 holds the 0 for "Detect", so the first real mode is at index 1: a list of 0, 2560,
    // 1920 raises the maximum to 2560. With no modes, the 1920 given above stands.
    if (fullscreen_widths.size() > 1)
        width.maximum = fullscreen_widths[1];
    world_gen_param_memberst &height =
        add_range(entries, "Initial window height (if windowed)", &init.windowed_y, 552, 1280);
    // The height has its own list and its own check, and falls back to 1280.
    if (fullscreen_heights.size() > 1)
        height.maximum = fullscreen_heights[1];
    // The stored bit means the opposite of the label, so the entry is inverted: "Yes" is shown
    // while NOT_RESIZABLE is clear.
    add_flag(entries, "Window is resizable (takes effect on restart)", init.display_flags,
             INIT_DISPLAY_FLAG_NOT_RESIZABLE, true);
    add_range(entries, "Maximum interface percentage (not counting minimap/elevation)", &init.max_interface_percentage,
              1, 100);
    add_range(entries, "Graphical FPS cap (default 50)", &init.gfps_cap, 5, 1000);
    // Inverted for the same reason: ASCII glyphs are in use when the USE_GRAPHICS bit is clear.
    add_flag(entries, "Use Classic ASCII glyphs", init.display_flags, INIT_DISPLAY_FLAG_USE_GRAPHICS, true);
    add_list(entries, "Scaling mode", &init.texture_filter,
             {{"Automatic", INIT_TEXTURE_FILTER_AUTO},
              {"Nearest-neighbor", INIT_TEXTURE_FILTER_NEAREST},
              {"Lanczos", INIT_TEXTURE_FILTER_LANCZOS}});
}

// Rows are added in the order they are listed. They are bound to fields of several objects
// (`init`, `d_init` and, for the frame rate display, `gps`), so an edit goes straight to the
// object that holds the setting.
void settings_interfacest::build_game_entries()
{
    entries.clear();
    entry_list &e = entries;
    flagarrayst &media = init.media_flags, &play = d_init.play_flags, &view = d_init.display_flags;

    add_flag(e, "Display all errorlogs on screen", media, INIT_MEDIA_FLAG_DISPLAY_ALL_ERRORLOGS);
    add_flag(e, "Portable mode", media, INIT_MEDIA_FLAG_PORTABLE_MODE);
    world_gen_param_memberst &autosave = add_list(
        e, "Autosave frequency", &d_init.autosave,
        {{"Yearly", D_INIT_AUTOSAVE_YEARLY}, {"Semiannual", D_INIT_AUTOSAVE_SEMIANNUAL},
         {"Seasonal", D_INIT_AUTOSAVE_SEASONAL}});
    // "None" is missing from the choices above and is supplied as the default instead. The embark
    // confirmation and the tunnel entry below do the same with "Never".
    give_default(autosave, D_INIT_AUTOSAVE_NONE, "None");
    add_flag(e, "Autosave the game after embark", play, D_INIT_PLAY_INITIAL_SAVE);
    add_flag(e, "Pause after every autosave", play, D_INIT_PLAY_AUTOSAVE_PAUSE);
    add_flag(e, "Pause after loading", play, D_INIT_PLAY_PAUSE_ON_LOAD);
    add_flag(e, "Confirmation window for all embarks", play, D_INIT_PLAY_EMBARK_WARNING_ALWAYS);
    world_gen_param_memberst &confirm =
        add_list(e, "Prepare carefully embark confirmation", &d_init.post_prepare_embark_confirmation,
                 {{"If points remain", D_INIT_EMBARK_CONFIRM_IF_POINTS_REMAIN}, {"Always", D_INIT_EMBARK_CONFIRM_ALWAYS}});
    give_default(confirm, D_INIT_EMBARK_CONFIRM_NO, "Never");
    world_gen_param_memberst &tunnel =
        add_list(e, "Show tunnels on world map", &d_init.embark_tunnel,
                 {{"In site finder", D_INIT_EMBARK_TUNNEL_FINDER}, {"Always", D_INIT_EMBARK_TUNNEL_ALWAYS}});
    give_default(tunnel, D_INIT_EMBARK_TUNNEL_NO, "Never");
    add_flag(e, "Enable temperature", play, D_INIT_PLAY_TEMPERATURE);
    add_flag(e, "Enable weather", play, D_INIT_PLAY_WEATHER);
    add_flag(e, "Enable caveins", play, D_INIT_PLAY_CAVEINS);
    add_flag(e, "Enable artifact moods", play, D_INIT_PLAY_ARTIFACTS);
    add_flag(e, "Enable testing arena (on next title)", play, D_INIT_PLAY_TESTING_ARENA);
    add_flag(e, "Walking spreads spatter (keep mode)", play, D_INIT_PLAY_WALKING_SPREADS_SPATTER_KPS);
    add_flag(e, "Walking spreads spatter (adv mode)", play, D_INIT_PLAY_WALKING_SPREADS_SPATTER_ADV);
    add_flag(e, "Keyboard cursor enabled", play, D_INIT_PLAY_KEYBOARD_CURSOR);
    add_flag(e, "Log world generation map rejects", play, D_INIT_PLAY_LOG_MAP_REJECTS);
    add_flag(e, "Enable multithreading", play, D_INIT_PLAY_MULTITHREADING);
    // The settings reader accepts 2 to 16 for the embark size; so do these.
    add_range(e, "Default embark width", &d_init.embark_rect_width, 2, 16);
    add_range(e, "Default embark height", &d_init.embark_rect_height, 2, 16);
    const char *const path_costs[4] = {"Default high traffic path cost", "Default normal traffic path cost",
                                       "Default low traffic path cost", "Default restricted traffic path cost"};
    // The label's position is the index into path_cost, so the labels must keep the order of that
    // array.
    for (int32_t i = 0; i < 4; ++i)
        add_range(e, path_costs[i], &d_init.path_cost[i], 1, 1000);
    // The array is sized by the count, not by its labels. If D_INIT_STORE_DIST_COUNT grows without
    // a new label here, the extra element is a null pointer, and the loop would build a
    // std::string from it, which is undefined behaviour.
    const char *const store_dists[D_INIT_STORE_DIST_COUNT] = {
        "Storage path decrease (# of contained item cap)", "Storage path decrease (seed bag combine)",
        "Storage path decrease (bucket combine)", "Storage path decrease (barrel combine)",
        "Storage path decrease (bin combine)"};
    for (int32_t i = 0; i < D_INIT_STORE_DIST_COUNT; ++i)
        add_range(e, store_dists[i], &d_init.store_dist[i], 2, 1000);
    add_range(e, "Population cap", &d_init.population_cap, 0, 5000);
    add_range(e, "Strict population cap (includes births)", &d_init.strict_population_cap, 0, 5000);
    add_range(e, "Baby+child cap", &d_init.baby_cap, 0, 1000);
    add_range(e, "Baby+child cap (percentage of total)", &d_init.child_cap, 0, 1000);
    add_range(e, "Visitor cap", &d_init.visitor_cap, 0, 5000);
    add_range(e, "Cull dead units at", &d_init.cull_dead_units_at, 100, 50000);
    add_range(e, "Seed cap (per species)", &d_init.specific_seed_cap, 0, 10000);
    add_range(e, "Total seed cap", &d_init.keepstead_seed_cap, 0, 30000);
    add_flag(e, "Engravings start obscured", view, D_INIT_DISPLAY_ENGRAVINGS_START_OBSCURED);
    add_flag(e, "Show improvement quality in item names", view, D_INIT_DISPLAY_SHOW_IMP_QUALITY);
    add_flag(e, "Show numeric liquid levels", view, D_INIT_DISPLAY_SHOW_FLOW_AMOUNTS);
    add_flag(e, "Show up/down arrows on ramps at current elevation", view, D_INIT_DISPLAY_SHOW_RAMP_ARROWS);
    add_range(e, "Number of lower elevation layers to show", &d_init.lower_elevations_shown, 0, 8);
    add_flag(e, "Show all historical events in engravings etc.", play, D_INIT_PLAY_SHOW_ALL_HISTORY_IN_KEEP_MODE);
    const char *const nickname_labels[3] = {"Nickname position (keep mode)", "Nickname position (adv mode)",
                                            "Nickname position (legends mode)"};
    // One entry per game mode, all with the same three choices; the order of the labels is the
    // order of d_init.nickname.
    for (int32_t i = 0; i < 3; ++i)
        add_list(e, nickname_labels[i], &d_init.nickname[i],
                 {{"Replace first", D_INIT_NICKNAME_REPLACE_FIRST},
                  {"Centralize", D_INIT_NICKNAME_CENTRALIZE},
                  {"Replace all", D_INIT_NICKNAME_REPLACE_ALL}});
    add_range(e, "Grazing coefficient (higher = less grass)", &d_init.graze_coefficient, 1, 1000000);

    // Built by hand because the helpers above bind an int32_t or a flag array, while this setting
    // is a single byte. Writing it through an int32_t pointer would also overwrite the three bytes
    // after it.
    auto fps = std::make_shared<world_gen_param_charst>();
    fps->label = "Show frames-per-second";
    // The flag is one byte; the entry only ever stores 0 or 1 into it.
    fps->value = reinterpret_cast<int8_t *>(&gps.show_fps);
    fps->two_state = true;
    fps->minimum = 0;
    fps->maximum = 1;
    fps->has_default_value = true;
    fps->default_value = 0;
    fps->default_text = "No";
    // Only 1 is listed as a choice; 0 is covered by the default and its text "No", so both states
    // have a name.
    fps->choice_names = {"Yes"};
    fps->choice_values = {1};
    e.push_back(fps);

    add_range(e, "Game frames-per-second cap (default 100)", &init.fps_cap, 5, 1000);
    add_range(e, "Key hold milliseconds before repeat", &init.key_hold_ms, 100, 20000);
    add_range(e, "Milliseconds for each key repeat", &init.key_repeat_ms, 100, 20000);
    world_gen_param_memberst &accel =
        add_range(e, "Number of key repeats before accelerating", &init.key_repeat_accel_start, 1, 1000);
    // The default is also the lowest value of the range, so the bottom end, 1, is the one named
    // "Disabled".
    give_default(accel, 1, "Disabled");
    // 1 (no acceleration) is the shipped default, so the range starts there.
    add_range(e, "Maximum key repeat acceleration multiplier", &init.key_repeat_accel_limit,
              INIT_MIN_KEY_REPEAT_ACCEL_LIMIT, 100);
    world_gen_param_memberst &recenter = add_range(e, "Milliseconds interface shutdown after recenter",
                                                   &init.recenter_interface_shutdown_ms, 0, 2000);
    give_default(recenter, 0, "Disabled");
    add_range(e, "Milliseconds between macro instructions", &init.macro_ms, 1, 2000);
    add_flag(e, "Compressed saves (recommended!)", media, INIT_MEDIA_FLAG_COMPRESSED_SAVES);
    add_range(e, "Maximum embark dimension", &d_init.max_embark_dim, 6, 16);
    add_flag(e, "Display worn clothing dyes (keep mode)", view, D_INIT_DISPLAY_CLOTHING_WITH_DYES_IN_KEEP_MODE);
    add_flag(e, "Display worn clothing dyes (adv mode)", view, D_INIT_DISPLAY_CLOTHING_WITH_DYES_IN_ADV_MODE);
    add_flag(e, "Classic varied ground tiles", view, D_INIT_DISPLAY_VARIED_GROUND_TILES);
    add_flag(e, "Show rectangle dimensions", view, D_INIT_DISPLAY_SHOW_RECTANGLE_DIMENSIONS);
    // Labels follow the order of d_init.scroll_speed, each plain speed followed by its fast one.
    // As with the storage labels, a larger count needs more labels, or the loop reaches a null
    // pointer.
    const char *const scroll_labels[D_INIT_SCROLL_COUNT] = {
        "Horizontal keyboard scroll tiles",         "Horizontal keyboard scroll tiles (fast)",
        "Vertical keyboard scroll tiles",           "Vertical keyboard scroll tiles (fast)",
        "Horizontal keyboard scroll tiles (world)", "Horizontal keyboard scroll tiles (world, fast)",
        "Vertical keyboard scroll tiles (world)",   "Vertical keyboard scroll tiles (world, fast)"};
    for (int32_t i = 0; i < D_INIT_SCROLL_COUNT; ++i)
        add_range(e, scroll_labels[i], &d_init.scroll_speed[i], 1, 100);
}

// ---- key-binding rows -------------------------------------------------------

namespace {

// Both ends are included, so a category spans last - first + 1 keys.
struct category_rangest {
    int32_t first, last;
};
// Indexed by category, not sorted by key: Building's numbers lie below Keepstead's. Keys between
// the ranges, such as 288 to 485, belong to no category and get no rows.
constexpr category_rangest BINDING_CATEGORY_KEYS[BINDING_CATEGORY_COUNT] = {
    {0, 287},    // General: NONE to CUSTOM_ALT_9
    {601, 705},  // Keepstead: D_ONESTEP to UNITLIST_SPECIALIZE
    {486, 586},  // Building: the building hotkeys
    {707, 961},  // Text entry: STRING_A000 to STRING_A255
};

// Turns one binding into the text shown in its row. Any kind other than key, button and wheel
// gives an empty text.
std::string binding_text(const input_matchst &input)
{
    switch (input.kind) {
    case INPUT_KIND_KEY: {
        const std::string *name = key_name_of_keycode(input.value);
        // A keycode without a name is still shown, by number: 999 would read "SDL+999" after its
        // modifiers.
        return modifier_prefix_text(input.modifiers) + (name ? *name : "SDL+" + std::to_string(input.value));
    }
    // Only the low eight bits are shown, so a value of 0x103 reads "Mouse: 3". Unlike keys and the
    // wheel, buttons get no modifier prefix.
    case INPUT_KIND_BUTTON: return "Mouse: " + std::to_string(input.value & 0xFF);
    case INPUT_KIND_WHEEL: return modifier_prefix_text(input.modifiers) + "Mwheel " + (input.value > 0 ? "up" : "down");
    default: return "";
    }
}

} // namespace

// Builds the rows only when binding_categories is empty, which serves as the "not built yet" mark.
// The rows are appended, so a second run without clearing would double them. After a change to the
// bindings, call build_binding_rows instead; this method would return at once and leave the old
// rows.
void settings_interfacest::build_key_names()
{
    if (!binding_categories.empty())
        return;
    // The numbers before the macros page are the indices of the row arrays, so they must match
    // BINDING_CATEGORY_COUNT. The macros page is -1 and has no row arrays.
    binding_categories = {0, 1, 2, 3, BINDING_CATEGORY_MACROS};
    const enabler_inputst &input = *enabler.input;
    for (int32_t c = 0; c < BINDING_CATEGORY_COUNT; ++c) {
        // One walk of the table in its stored order; the rows then go by key.
        std::vector<std::vector<input_matchst>> by_key(size_t(BINDING_CATEGORY_KEYS[c].last -
                                                               BINDING_CATEGORY_KEYS[c].first + 1));
        // Each match goes into the bucket of its key, counted from the category's first: key 605
        // of Keepstead lands in bucket 4. Bindings of one key keep the table's order among
        // themselves.
        for (const auto &[match, key] : input.key_bindings)
            if (key >= BINDING_CATEGORY_KEYS[c].first && key <= BINDING_CATEGORY_KEYS[c].last)
                by_key[size_t(key - BINDING_CATEGORY_KEYS[c].first)].push_back(match);
        // Rows come out in rising key order. A key with no bindings has an empty bucket and adds
        // no row.
        for (size_t k = 0; k < by_key.size(); ++k) {
            const int32_t key = BINDING_CATEGORY_KEYS[c].first + int32_t(k);
            const std::vector<input_matchst> &bindings = by_key[k];
            for (size_t i = 0; i < bindings.size(); ++i) {
                std::string label;
                // Only a key's first row carries the name; the rows below it get an empty label
                // but still store the key.
                if (i == 0) {
                    const std::string *name = interface_key_display_name(key);
                    label = name ? *name : "NO BINDING";
                }
                // A key with one binding gets 1 + 4 = 5. With three bindings the rows get 3, 2 and
                // 6.
                int32_t flags = (i == 0 ? BINDING_ROW_FIRST : 0) | (bindings.size() > 1 ? BINDING_ROW_SEVERAL : 0);
                if (i + 1 == bindings.size())
                    flags |= BINDING_ROW_LAST;
                // The five arrays run in parallel: one index means the same row in all of them, so
                // every row must be pushed to each.
                row_labels[c].push_back(label);
                row_keys[c].push_back(key);
                row_bindings[c].push_back(bindings[i]);
                row_binding_texts[c].push_back(binding_text(bindings[i]));
                row_flags[c].push_back(flags);
            }
        }
    }
}

void settings_interfacest::build_binding_rows()
{
    // Emptying this list is what lets build_key_names past its early return. The row arrays must
    // be emptied along with it, or the new rows would follow the old ones.
    binding_categories.clear();
    for (int32_t c = 0; c < BINDING_CATEGORY_COUNT; ++c) {
        row_labels[c].clear();
        row_keys[c].clear();
        row_bindings[c].clear();
        row_binding_texts[c].clear();
        row_flags[c].clear();
    }
    build_key_names();
}
