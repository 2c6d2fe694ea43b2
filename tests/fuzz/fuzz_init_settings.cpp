// The engine settings file (init.txt) from any text.
//
// Properties: every number the reader bounds stays within its bounds; the
// settings left are the same read whole, in two parts, or twice.
#include <sstream>

#include "core/enabler.h"
#include "core/init.h"
#include "fuzz_support.h"

namespace {

// Reads settings text into a fresh initst, checks its ranges and turns the result into one string
// by which different readings are compared. fuzz_one passes read_texts to
// fuzz_require_line_by_line as the function that reads the pieces of the input. read_texts applies
// the pieces in turn to one object, then calls require_bounds and this function. Only the fields
// written here are compared, so a new setting has to be added.
std::string describe(const initst &s)
{
    std::ostringstream out;
    out << fuzz_flag_bytes(s.display_flags) << '|' << fuzz_flag_bytes(s.media_flags);
    for (int32_t v : {s.windowed_mode, s.fullscreen_x, s.fullscreen_y, s.windowed_x, s.windowed_y,
                      s.max_interface_percentage, s.desired_grid_width, s.desired_grid_height,
                      s.interface_scaling_percentage, s.texture_filter, s.master_volume, s.music_volume,
                      s.ambience_volume, s.sfx_volume, s.music_volume_adv, s.ambience_volume_adv,
                      s.sfx_volume_adv, s.average_time_between_songs, s.key_hold_ms, s.key_repeat_ms,
                      s.key_repeat_accel_start, s.key_repeat_accel_limit, s.macro_ms,
                      s.recenter_interface_shutdown_ms, s.fps_cap, s.gfps_cap, s.zoom_step})
        out << '|' << v;
    out << '|' << s.title_music << '|' << s.basic_font.image_path << '|' << s.font.image_path << '|'
        << s.full_font.image_path;
    return out.str();
}

// Also runs when the text sets nothing, so the values a fresh initst starts with have to pass too.
void require_bounds(const initst &s)
{
    // Zero is let through beside the floor, here and for the height; a value between zero and the
    // floor fails.
    fuzz_require(s.windowed_x == 0 || s.windowed_x >= INIT_MIN_WINDOWED_X, "WINDOWEDX has its floor");
    fuzz_require(s.windowed_y == 0 || s.windowed_y >= INIT_MIN_WINDOWED_Y, "WINDOWEDY has its floor");
    fuzz_require(fuzz_within(s.max_interface_percentage, 1, 100), "MAXIMUM_INTERFACE_PERCENTAGE in 1..100");
    fuzz_require(fuzz_within(s.desired_grid_width, 114, 768), "the desired grid width in 114..768");
    fuzz_require(fuzz_within(s.desired_grid_height, 46, 256), "the desired grid height in 46..256");
    fuzz_require(fuzz_within(s.interface_scaling_percentage, 100, 400), "the scaling percentage in 100..400");
    fuzz_require(fuzz_within(s.average_time_between_songs, 10, 600), "the time between songs in 10..600");
    fuzz_require(fuzz_within(s.key_hold_ms, 100, 20000) && fuzz_within(s.key_repeat_ms, 100, 20000),
                 "key timings in 100..20000");
    fuzz_require(fuzz_within(s.key_repeat_accel_limit, 1, 100) && fuzz_within(s.key_repeat_accel_start, 1, 1000) &&
                     fuzz_within(s.macro_ms, 1, 2000) && fuzz_within(s.recenter_interface_shutdown_ms, 0, 2000),
                 "key repeat, macro and recentring ranges");
    for (int32_t volume : {s.master_volume, s.music_volume, s.ambience_volume, s.sfx_volume, s.music_volume_adv,
                           s.ambience_volume_adv, s.sfx_volume_adv})
        fuzz_require(fuzz_within(volume, 0, 255), "volumes in 0..255");
    // Zero stands for no cap, so 0 and 5 pass while 1 to 4 fail.
    fuzz_require(s.fps_cap == 0 || fuzz_within(s.fps_cap, 5, 1000), "the frame cap unset or in 5..1000");
    fuzz_require(s.gfps_cap == 0 || fuzz_within(s.gfps_cap, 5, 1000), "the drawn-frame cap unset or in 5..1000");
    // The range test relies on the first and last constant being the lowest and highest of the
    // modes; the filter test does the same.
    fuzz_require(fuzz_within(s.windowed_mode, INIT_WINDOWED_YES, INIT_WINDOWED_PROMPT), "a known window mode");
    fuzz_require(fuzz_within(s.texture_filter, INIT_TEXTURE_FILTER_AUTO, INIT_TEXTURE_FILTER_LANCZOS),
                 "a known texture filter");
}

// All pieces go into the same object, so a later piece builds on what the earlier ones set.
std::string read_texts(const std::vector<std::string> &texts)
{
    initst s;
    for (const std::string &text : texts) {
        std::istringstream in(text);
        s.read_settings_stream(in);
    }
    // Bounds are checked once, after the last piece, and not between pieces.
    require_bounds(s);
    // The frame caps take effect on the main thread: their messages to the
    // simulation thread, which does not run here, are dropped.
    enabler.sim_queue.clear();
    return describe(s);
}

} // namespace

void fuzz_one(const uint8_t *data, size_t size)
{
    // Set before any text is read, because the frame caps are handled by the main thread.
    enabler.main_thread_id = current_thread_id();
    fuzz_require_line_by_line(std::string(reinterpret_cast<const char *>(data), size), read_texts);
}
