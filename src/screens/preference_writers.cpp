/*
 * Turns the settings held in memory into lines of bracketed text and writes them to the preference
 * files. Each save function hands a lambda to write_preference_file, which collects the lines and
 * passes the finished text to the code that picks a folder and writes it.
 * settings_interfacest::save_and_close calls the save functions in a fixed order: the settings
 * files first, the portable marker last, because a failed settings file can change the mode the
 * marker records. It then puts the frame caps and the copied nickname placements into effect and
 * asks for a redraw.
 */
#include "screens/preference_writers.h"

#include <filesystem>
#include <functional>
#include <sstream>
#include <system_error>

#include "core/enabler.h"
#include "core/errorlog.h"
#include "core/init.h"
#include "core/paths.h"
#include "core/preference_file.h"
#include "defs/announcement_tokens.h"
#include "defs/d_init.h"
#include "input/enabler_input.h"
#include "keepstead/plotinfo.h"
#include "platform/message_box.h"
#include "render/screen.h"
#include "screens/settings_interface.h"
#include "screens/world_gen_param.h"

namespace fs = std::filesystem;

namespace {

constexpr const char *INIT_FILE = "prefs/init.txt";
constexpr const char *D_INIT_FILE = "prefs/d_init.txt";
constexpr const char *ANNOUNCEMENTS_FILE = "prefs/announcements.txt";
constexpr const char *PORTABLE_MARKER = "prefs/portable.txt";
constexpr const char *PORTABLE_MARKER_TEXT =
    "This file's presence indicates that this is a portable copy of Delvenhall. You can delete the file or change "
    "the setting in-game to change this.";

// The title is left empty; the wrapper gives the platform's message box the one-argument form that
// preference_message points to.
void show_box(const std::string &text) { show_message_box("", text); }

// How a file that cannot be written is handled.
enum class write_failure {
    switch_roots,  // flip portable mode, try the other root and tell the player
    log_only,      // the portable marker: its root follows the mode, never leads it
};

// The lines are written whole beside F and moved over it. A root that cannot
// take the file flips portable mode and the same file is tried in the other
// root, so that no change is lost; the player is told which folder failed,
// why, and where the settings are kept now. The later files of the same save
// follow the new root.
bool write_preference_file(const char *file, const std::function<void(std::ostream &)> &write_lines,
                           write_failure on_failure = write_failure::switch_roots)
{
    // The whole text is built in memory before a file is touched, so write_lines runs once and the
    // same text can be offered to a second root.
    std::ostringstream lines;
    write_lines(lines);
    const relative_pathst rel(file);
    // The marker takes this path: a failure goes to the error log and comes back as false. The
    // root stays as it is and preference_message is not called.
    if (on_failure == write_failure::log_only) {
        std::string reason;
        if (write_whole_file(rel, lines.str(), reason))
            return true;
        errorlog_write_string("Could not write " + path_preferred(rel).string() + ": " + reason + ".");
        return false;
    }
    // This path may change the root for every later write, so the order in which the save
    // functions are called matters.
    const preference_write_resultst result = write_preference_file_text(rel, lines.str());
    // The message is tested apart from the result, because both can be present: when the first
    // root refuses the file and the second takes it, the player is told and the function still
    // returns true.
    if (!result.message.empty()) {
        errorlog_write_string(result.message);
        preference_message(result.message);
    }
    return result.written;
}

const char *yes_no(bool yes) { return yes ? "YES" : "NO"; }

// The key brings its own opening bracket and colon, and this adds the value, the closing bracket
// and the line end. The key "[FPS_CAP:" with the value 50 gives "[FPS_CAP:50]". Values of several
// numbers are joined with colons by the caller.
void line(std::ostream &out, const char *key, const std::string &value) { out << key << value << "]\n"; }
void line(std::ostream &out, const char *key, int32_t value) { line(out, key, std::to_string(value)); }
void line(std::ostream &out, const char *key, const char *value) { line(out, key, std::string(value)); }

// A mode that matches none of the three cases is written as YES, so the file holds a known word
// whatever number is in memory.
const char *windowed_word(int32_t mode)
{
    switch (mode) {
    case INIT_WINDOWED_NO: return "NO";
    case INIT_WINDOWED_PROMPT: return "PROMPT";
    case INIT_WINDOWED_NO_EXCLUSIVE: return "NO_EXCLUSIVE";
    default: return "YES";
    }
}

// As with windowed_word, an unlisted placement falls back to a valid word, here REPLACE_ALL.
const char *nickname_word(int32_t placement)
{
    switch (placement) {
    case D_INIT_NICKNAME_REPLACE_FIRST: return "REPLACE_FIRST";
    case D_INIT_NICKNAME_CENTRALIZE: return "CENTRALIZE";
    default: return "REPLACE_ALL";
    }
}

} // namespace

// A plain function pointer that starts out as show_box. It is called without a null check, so
// whatever replaces it must be a real function.
void (*preference_message)(const std::string &text) = show_box;

// Writes from the live init structure, with one value taken from gps. A new setting needs its line
// here, since the file is replaced whole and a key that is not written disappears from it.
bool save_init_file()
{
    return write_preference_file(INIT_FILE, [](std::ostream &out) {
        const flagarrayst &display = init.display_flags, &media = init.media_flags;
        // The flag is stored the other way round from the key: with SOUND_OFF set the line reads
        // [SOUND:NO]. RESIZABLE and USE_CLASSIC_ASCII below are turned round in the same way.
        line(out, "[SOUND:", yes_no(!media.is_set(INIT_MEDIA_FLAG_SOUND_OFF)));
        line(out, "[MASTER_VOLUME:", init.master_volume);
        line(out, "[MUSIC_VOLUME:", init.music_volume);
        line(out, "[AMBIENCE_VOLUME:", init.ambience_volume);
        line(out, "[SFX_VOLUME:", init.sfx_volume);
        line(out, "[AVERAGE_TIME_BETWEEN_SONGS:", init.average_time_between_songs);
        line(out, "[MUSIC_VOLUME_ADV:", init.music_volume_adv);
        line(out, "[AMBIENCE_VOLUME_ADV:", init.ambience_volume_adv);
        line(out, "[SFX_VOLUME_ADV:", init.sfx_volume_adv);
        line(out, "[WINDOWED:", windowed_word(init.windowed_mode));
        line(out, "[WINDOWEDX:", init.windowed_x);
        line(out, "[WINDOWEDY:", init.windowed_y);
        // The bit says not resizable, so a clear bit is written as YES.
        line(out, "[RESIZABLE:", yes_no(!display.is_set(INIT_DISPLAY_FLAG_NOT_RESIZABLE)));
        line(out, "[FULLSCREENX:", init.fullscreen_x);
        line(out, "[FULLSCREENY:", init.fullscreen_y);
        line(out, "[INTERFACE_SCALING_TO_DESIRED_GRID:",
             yes_no(display.is_set(INIT_DISPLAY_FLAG_INTERFACE_SCALING_TO_DESIRED_GRID)));
        line(out, "[INTERFACE_SCALING_DESIRED_GRID_WIDTH:", init.desired_grid_width);
        line(out, "[INTERFACE_SCALING_DESIRED_GRID_HEIGHT:", init.desired_grid_height);
        line(out, "[INTERFACE_SCALING_PERCENTAGE:", init.interface_scaling_percentage);
        line(out, "[MAXIMUM_INTERFACE_PERCENTAGE:", init.max_interface_percentage);
        // The frame counter's switch is kept in gps and not in init, so it is read from there.
        line(out, "[FPS:", yes_no(gps.show_fps));
        line(out, "[FPS_CAP:", init.fps_cap);
        line(out, "[G_FPS_CAP:", init.gfps_cap);
        line(out, "[KEY_HOLD_MS:", init.key_hold_ms);
        line(out, "[KEY_REPEAT_MS:", init.key_repeat_ms);
        line(out, "[KEY_REPEAT_ACCEL_LIMIT:", init.key_repeat_accel_limit);
        line(out, "[KEY_REPEAT_ACCEL_START:", init.key_repeat_accel_start);
        line(out, "[MACRO_MS:", init.macro_ms);
        line(out, "[RECENTER_INTERFACE_SHUTDOWN_MS:", init.recenter_interface_shutdown_ms);
        line(out, "[COMPRESSED_SAVES:", yes_no(media.is_set(INIT_MEDIA_FLAG_COMPRESSED_SAVES)));
        line(out, "[DISPLAY_ALL_ERRORLOGS:", yes_no(media.is_set(INIT_MEDIA_FLAG_DISPLAY_ALL_ERRORLOGS)));
        // Classic ASCII is the absence of the graphics bit; there is no separate flag to keep in
        // step.
        line(out, "[USE_CLASSIC_ASCII:", yes_no(!display.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS)));
        // Two bits give three words. TEXT is tested first and wins if both bits are set; with
        // neither set the mode is STANDARD.
        line(out, "[PRINT_MODE:",
             display.is_set(INIT_DISPLAY_FLAG_TEXT)       ? "TEXT"
             : display.is_set(INIT_DISPLAY_FLAG_SOFTWARE) ? "SOFTWARE"
                                                          : "STANDARD");
        // The title track is the player's choice too; written here it is not
        // lost at the next start.
        line(out, "[TITLE_MUSIC:", init.title_music);
        // A filter other than nearest or Lanczos is written as AUTO.
        line(out, "[TEXTURE_PARAM:",
             init.texture_filter == INIT_TEXTURE_FILTER_NEAREST   ? "NEAREST"
             : init.texture_filter == INIT_TEXTURE_FILTER_LANCZOS ? "LANCZOS"
                                                                  : "AUTO");
    });
}

// Reads portable_mode() at the moment of the call, so it has to run after the files whose failure
// could still change that mode.
bool save_portable_marker()
{
    if (!portable_mode()) {
        std::error_code ec;
        // Removing a file that is not there sets no error code, so a marker that never existed
        // counts as success. False means that the removal itself failed.
        fs::remove(path_in_install_folder(relative_pathst(PORTABLE_MARKER, true)), ec);
        return !ec;
    }
    // The log_only handling matters here: the other files are already in their root, and switching
    // now would leave the marker disagreeing with them.
    return write_preference_file(
        PORTABLE_MARKER, [](std::ostream &out) { out << PORTABLE_MARKER_TEXT << "\n"; }, write_failure::log_only);
}

// Works like save_init_file for the play settings in d_init. Here too the file is replaced whole,
// so a setting without a line is dropped from it.
bool save_d_init_file()
{
    return write_preference_file(D_INIT_FILE, [](std::ostream &out) {
        const play_settingsst &d = d_init;
        // The yes/no settings sit in two separate flag arrays. A bit number must be looked up
        // through the helper for its own array: play for the D_INIT_PLAY_ bits, view for the
        // D_INIT_DISPLAY_ bits.
        const auto play = [&d](int32_t bit) { return yes_no(d.play_flags.is_set(bit)); };
        const auto view = [&d](int32_t bit) { return yes_no(d.display_flags.is_set(bit)); };
        // An autosave value outside the three tested ones is written as NONE. The two choices
        // below fall back to NO in the same manner.
        const char *autosave = d.autosave == D_INIT_AUTOSAVE_SEASONAL     ? "SEASONAL"
                               : d.autosave == D_INIT_AUTOSAVE_YEARLY     ? "YEARLY"
                               : d.autosave == D_INIT_AUTOSAVE_SEMIANNUAL ? "SEMIANNUAL"
                                                                          : "NONE";
        line(out, "[AUTOSAVE:", autosave);
        line(out, "[AUTOSAVE_PAUSE:", play(D_INIT_PLAY_AUTOSAVE_PAUSE));
        line(out, "[INITIAL_SAVE:", play(D_INIT_PLAY_INITIAL_SAVE));
        line(out, "[PAUSE_ON_LOAD:", play(D_INIT_PLAY_PAUSE_ON_LOAD));
        line(out, "[EMBARK_WARNING_ALWAYS:", play(D_INIT_PLAY_EMBARK_WARNING_ALWAYS));
        line(out, "[POST_PREPARE_EMBARK_CONFIRMATION:",
             d.post_prepare_embark_confirmation == D_INIT_EMBARK_CONFIRM_ALWAYS             ? "ALWAYS"
             : d.post_prepare_embark_confirmation == D_INIT_EMBARK_CONFIRM_IF_POINTS_REMAIN ? "IF_POINTS_REMAIN"
                                                                                            : "NO");
        line(out, "[SHOW_EMBARK_TUNNEL:",
             d.embark_tunnel == D_INIT_EMBARK_TUNNEL_ALWAYS   ? "ALWAYS"
             : d.embark_tunnel == D_INIT_EMBARK_TUNNEL_FINDER ? "FINDER"
                                                              : "NO");
        line(out, "[TEMPERATURE:", play(D_INIT_PLAY_TEMPERATURE));
        line(out, "[WEATHER:", play(D_INIT_PLAY_WEATHER));
        line(out, "[CAVEINS:", play(D_INIT_PLAY_CAVEINS));
        line(out, "[ARTIFACTS:", play(D_INIT_PLAY_ARTIFACTS));
        line(out, "[TESTING_ARENA:", play(D_INIT_PLAY_TESTING_ARENA));
        line(out, "[WALKING_SPREADS_SPATTER_KPS:", play(D_INIT_PLAY_WALKING_SPREADS_SPATTER_KPS));
        line(out, "[WALKING_SPREADS_SPATTER_ADV:", play(D_INIT_PLAY_WALKING_SPREADS_SPATTER_ADV));
        line(out, "[KEYBOARD_CURSOR:", play(D_INIT_PLAY_KEYBOARD_CURSOR));
        line(out, "[LOG_MAP_REJECTS:", play(D_INIT_PLAY_LOG_MAP_REJECTS));
        line(out, "[MULTITHREADING:", play(D_INIT_PLAY_MULTITHREADING));
        // Width comes first, then height, in one bracket: a width of 4 and a height of 3 give
        // [EMBARK_RECTANGLE:4:3].
        line(out, "[EMBARK_RECTANGLE:", std::to_string(d.embark_rect_width) + ":" + std::to_string(d.embark_rect_height));
        // The four costs are told apart by position alone, so they must stay in index order.
        line(out, "[PATH_COST:",
             std::to_string(d.path_cost[0]) + ":" + std::to_string(d.path_cost[1]) + ":" +
                 std::to_string(d.path_cost[2]) + ":" + std::to_string(d.path_cost[3]));
        // Each key stands at the index of its value in store_dist. A new distance needs its key at
        // the same position; if only the count grew, the array would end in a null pointer.
        const char *const store_keys[D_INIT_STORE_DIST_COUNT] = {
            "[STORE_DIST_ITEM_DECREASE:", "[STORE_DIST_SEED_COMBINE:", "[STORE_DIST_BUCKET_COMBINE:",
            "[STORE_DIST_BARREL_COMBINE:", "[STORE_DIST_BIN_COMBINE:"};
        for (int32_t i = 0; i < D_INIT_STORE_DIST_COUNT; ++i)
            line(out, store_keys[i], d.store_dist[i]);
        line(out, "[POPULATION_CAP:", d.population_cap);
        line(out, "[STRICT_POPULATION_CAP:", d.strict_population_cap);
        // The baby cap comes first and the child cap second, sharing one key.
        line(out, "[BABY_CHILD_CAP:", std::to_string(d.baby_cap) + ":" + std::to_string(d.child_cap));
        line(out, "[VISITOR_CAP:", d.visitor_cap);
        line(out, "[CULL_DEAD_UNITS_AT:", d.cull_dead_units_at);
        line(out, "[SPECIFIC_SEED_CAP:", d.specific_seed_cap);
        line(out, "[KEEPSTEAD_SEED_CAP:", d.keepstead_seed_cap);
        line(out, "[ENGRAVINGS_START_OBSCURED:", view(D_INIT_DISPLAY_ENGRAVINGS_START_OBSCURED));
        line(out, "[SHOW_IMP_QUALITY:", view(D_INIT_DISPLAY_SHOW_IMP_QUALITY));
        line(out, "[SHOW_FLOW_AMOUNTS:", view(D_INIT_DISPLAY_SHOW_FLOW_AMOUNTS));
        line(out, "[SHOW_RAMP_ARROWS:", view(D_INIT_DISPLAY_SHOW_RAMP_ARROWS));
        line(out, "[NUMBER_OF_LOWER_ELEVATIONS_SHOWN:", d.lower_elevations_shown);
        line(out, "[SHOW_ALL_HISTORY_IN_KEEP_MODE:", play(D_INIT_PLAY_SHOW_ALL_HISTORY_IN_KEEP_MODE));
        // Only placements 0 to 2 have keys. Positions 3, 8 and 10 are copied from placement 0 in
        // save_and_close.
        line(out, "[NICKNAME_STOUTLING:", nickname_word(d.nickname[0]));
        line(out, "[NICKNAME_ADVENTURE:", nickname_word(d.nickname[1]));
        line(out, "[NICKNAME_LEGENDS:", nickname_word(d.nickname[2]));
        line(out, "[GRAZE_COEFFICIENT:", d.graze_coefficient);
        line(out, "[MAXIMUM_EMBARK_DIM:", d.max_embark_dim);
        line(out, "[DISPLAY_CLOTHING_WITH_DYES_IN_KEEP_MODE:", view(D_INIT_DISPLAY_CLOTHING_WITH_DYES_IN_KEEP_MODE));
        line(out, "[DISPLAY_CLOTHING_WITH_DYES_IN_ADV_MODE:", view(D_INIT_DISPLAY_CLOTHING_WITH_DYES_IN_ADV_MODE));
        line(out, "[CLASSIC_VARIED_GROUND_TILES:", view(D_INIT_DISPLAY_VARIED_GROUND_TILES));
        line(out, "[SHOW_RECTANGLE_DIMENSIONS:", view(D_INIT_DISPLAY_SHOW_RECTANGLE_DIMENSIONS));
        // As with the store keys, the order must match the indexes of scroll_speed: each plain
        // speed is followed by its fast one, and the world map's four come after the first four.
        const char *const scroll_keys[D_INIT_SCROLL_COUNT] = {
            "[HORIZONTAL_SCROLL_SPEED:",       "[HORIZONTAL_SCROLL_SPEED_FAST:",
            "[VERTICAL_SCROLL_SPEED:",         "[VERTICAL_SCROLL_SPEED_FAST:",
            "[HORIZONTAL_SCROLL_SPEED_WORLD:", "[HORIZONTAL_SCROLL_SPEED_WORLD_FAST:",
            "[VERTICAL_SCROLL_SPEED_WORLD:",   "[VERTICAL_SCROLL_SPEED_WORLD_FAST:"};
        for (int32_t i = 0; i < D_INIT_SCROLL_COUNT; ++i)
            line(out, scroll_keys[i], d.scroll_speed[i]);
    });
}

// Writes one line per announcement type: its token, followed by a word for each flag that is set.
bool save_announcements_file()
{
    return write_preference_file(ANNOUNCEMENTS_FILE, [](std::ostream &out) {
        // The position of a word is its bit number, so the order is part of the file's meaning.
        // Flags of 5 have bits 0 and 2 set and write ":BOX:R" after the token.
        static const char *const flag_words[8] = {"BOX", "P", "R", "A_D", "D_D", "UCR", "UCR_A", "ALERT"};
        std::string token;
        for (int32_t type = 0; type < D_INIT_ANNOUNCEMENT_TYPES; ++type) {
            get_announcement_type_token(type, token);
            // A type whose token is NONE has no name to be written under, so it gets no line.
            if (token == "NONE")
                continue;
            // A type with every flag clear is written too, as its bare token:
            // the reader then clears it instead of leaving it to the defaults.
            std::string text = "[" + token;
            // Only the low eight bits have words; a higher bit would not reach the file.
            const uint32_t flags = d_init.announcement_flags[type];
            for (int32_t bit = 0; bit < 8; ++bit)
                if (flags & (1u << bit))
                    text += std::string(":") + flag_words[bit];
            out << text << "]\n";
        }
    });
}

// Saves and applies the settings as the window closes. The results of the save functions are not
// checked here, because each one reports its own failure.
void settings_interfacest::save_and_close()
{
    enabler.input->key_capture_active = false;
    // The folder is created before the first write, since the files below all go into it.
    create_folder(relative_pathst("prefs"));
    save_init_file();
    save_d_init_file();
    save_announcements_file();
    enabler.input->save_bindings("prefs/interface.txt");
    // After the files, so that the marker names the root they went to, also
    // when a failed file switched it.
    save_portable_marker();
    // Only a window opened from a keepstead touches plotinfo's difficulty. The copy uses this
    // window's own difficulty member, so it comes before clear().
    if (context == SETTINGS_CONTEXT_KEEPSTEAD)
        copy_difficulty(plotinfo.difficulty, difficulty);
    clear();
    // The frame caps are handed to the enabler as well, so that new values count in this session
    // and not only after the next start.
    enabler.set_fps(init.fps_cap);
    enabler.set_gfps(init.gfps_cap);
    // These placements have no setting of their own and follow the first one. Without the copy
    // they would keep the old choice until something else set them.
    for (int32_t position : {3, 8, 10})
        d_init.nickname[position] = d_init.nickname[0];
    gps.request_redraw(2);
    enabler.post_zoom_command(ZOOM_COMMAND_RESET);
}
