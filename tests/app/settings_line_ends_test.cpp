// Every reader of the bracketed settings lines reads a file with CR LF line
// ends exactly as it reads the same file with LF ends: the engine settings and
// the palette, the game-play settings, the announcement settings, the key
// bindings and the meeting scripts. The shipped files are the material.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/enabler.h"
#include "core/init.h"
#include "core/support/services_fixtures.h"
#include "defs/d_init.h"
#include "input/enabler_input.h"
#include "keepstead/announcement_settings.h"
#include "keepstead/meeting_script.h"
#include "render/screen.h"
#include "test_paths.h"

namespace {

// Opened in binary mode so that no line end is translated on the way in and with_crlf starts from
// the bytes on disk. A missing file fails the expectation but does not stop the test; the text is
// then empty.
std::string shipped(const char *name)
{
    std::ifstream in(std::string(DV_SOURCE_DIR) + "/data/init/" + name, std::ios::binary);
    EXPECT_TRUE(in.is_open()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Puts a carriage return before each line feed, so "a\nb\n" becomes "a\r\nb\r\n". The input must
// have plain LF ends, since a CR already there would be doubled.
std::string with_crlf(const std::string &lf)
{
    std::string out;
    for (char c : lf) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// The flags as raw bytes, so that one differing bit makes two results unequal. The length is given
// explicitly because the bytes may well hold zeros.
std::string flag_bytes(const flagarrayst &flags)
{
    return std::string(reinterpret_cast<const char *>(flags.bytes), size_t(flags.byte_count));
}

// Taking the array by reference keeps its length, so sizeof covers all N elements and not just a
// pointer.
template <class T, size_t N>
std::string bytes_of(const T (&values)[N])
{
    return std::string(reinterpret_cast<const char *>(values), sizeof values);
}

// What the engine settings and the palette file set, as one text. Read as on
// the main thread at start-up, where the frame caps take effect at once.
std::string read_engine_settings(const std::string &settings, const std::string &colors)
{
    // The settings reader also writes to these globals, not only to the initst it fills. They are
    // saved here and put back before returning, so that a second call starts from the same state
    // as the first.
    const uint64_t thread = enabler.main_thread_id;
    const float frame_cap = enabler.frame_cap, graphics_cap = enabler.graphics_cap;
    const bool show_fps = gps.show_fps;
    enabler.main_thread_id = current_thread_id();
    initst s;
    std::istringstream in(settings);
    s.read_settings_stream(in);
    uint8_t saved_palette[16][3];
    float saved_colors[16][3];
    std::memcpy(saved_palette, gps.palette, sizeof saved_palette);
    std::memcpy(saved_colors, gps.colors, sizeof saved_colors);
    // Blanked so that a colour the reader misses shows up as zeros. Otherwise it would keep the
    // value from before the call, and two readings could agree by accident.
    std::memset(gps.palette, 0, sizeof gps.palette);
    std::istringstream palette(colors);
    initst::read_palette_stream(palette);
    std::ostringstream out;
    // The bars keep neighbouring values apart: without them 1 followed by 23 would read the same
    // as 12 followed by 3.
    out << flag_bytes(s.display_flags) << '|' << flag_bytes(s.media_flags) << '|' << s.windowed_mode << '|'
        << s.windowed_x << '|' << s.windowed_y << '|' << s.fullscreen_x << '|' << s.fullscreen_y << '|'
        << s.texture_filter << '|' << s.basic_font.image_path << '|' << s.font.image_path << '|'
        << s.full_font.image_path << '|' << s.title_music << '|' << s.fps_cap << '|' << s.gfps_cap << '|'
        << s.key_hold_ms << '|' << s.macro_ms << '|' << s.master_volume << '|' << bytes_of(gps.palette) << '|'
        << gps.show_fps;
    std::memcpy(gps.palette, saved_palette, sizeof saved_palette);
    std::memcpy(gps.colors, saved_colors, sizeof saved_colors);
    enabler.main_thread_id = thread;
    enabler.frame_cap = frame_cap;
    enabler.graphics_cap = graphics_cap;
    gps.show_fps = show_fps;
    return out.str();
}

// What the game-play settings and the announcement settings set.
std::string read_play_settings(const std::string &settings, const std::string &announcements)
{
    // The announcement reader takes no target and its flags are picked up from d_init, so the
    // global itself is swapped for a fresh object. Whatever the result holds then comes from the
    // defaults and the two texts alone.
    play_settingsst saved = d_init;
    d_init = play_settingsst();
    std::istringstream in(settings);
    d_init.read_stream(in);
    std::istringstream ann(announcements);
    read_announcement_stream(ann);
    // A reference to the global, not a copy, so the text must be built before d_init is put back
    // below.
    const play_settingsst &s = d_init;
    std::ostringstream out;
    out << flag_bytes(s.display_flags) << '|' << flag_bytes(s.play_flags) << '|' << bytes_of(s.nickname) << '|'
        << bytes_of(s.track_tiles) << bytes_of(s.track_tile_invert) << bytes_of(s.track_ramp_tiles)
        << bytes_of(s.track_ramp_invert) << bytes_of(s.tree_tiles) << '|' << int(s.sky.tile) << ','
        << s.sky.fore << ',' << s.chasm.bright << ',' << int(s.pillar_tile) << '|' << s.embark_tunnel << '|'
        << s.autosave << '|' << s.post_prepare_embark_confirmation << '|' << bytes_of(s.path_cost) << '|'
        << s.population_cap << '|' << bytes_of(s.announcement_flags);
    d_init = saved;
    return out.str();
}

// Fills local tables, so the program's own bindings stay as they are. The reader's printed report
// is part of the result: a line skipped only in the CR LF form makes the texts differ even where
// the bindings agree.
std::string read_key_bindings(const std::string &text)
{
    enabler_inputst tables;
    std::istringstream in(text);
    testing::internal::CaptureStdout();  // the reader reports what it skips
    tables.read_bindings(in);
    const std::string report = testing::internal::GetCapturedStdout();
    std::ostringstream out;
    for (const auto &[input, key] : tables.key_bindings)
        out << input.kind << ',' << int(input.modifiers) << ',' << input.value << '>' << key << ' ';
    for (const auto &[key, mode] : tables.key_repeat_modes)
        out << key << '=' << mode << ' ';
    return out.str() + '|' + report;
}

// Writes each step as its type, its next value and the fields of that type, so a stray carriage
// return in a token or a wrongly chosen step type changes the text.
std::string parse_meeting_script(const std::vector<std::string> &lines)
{
    dipscriptst script;
    parse_dipscript(script, lines);
    std::ostringstream out;
    out << script.name << '|';
    for (const script_stepst *step : script.steps) {
        // The type name differs between compilers, but it is compared only with another one from
        // the same run. The casts below give null for other kinds of step, so a step adds only the
        // fields it has.
        out << typeid(*step).name() << '/' << step->next;
        if (auto *t = dynamic_cast<const script_step_textviewerst *>(step))
            out << ':' << t->text_token << ':' << t->second_argument;
        if (auto *a = dynamic_cast<const script_step_simpleactionst *>(step))
            out << ':' << a->action << ':' << a->argument;
        if (auto *c = dynamic_cast<const script_step_conditionalst *>(step))
            out << ':' << c->condition.left_name << ':' << c->condition.op << ':' << c->condition.right_name;
        out << ' ';
    }
    return out.str();
}

} // namespace

// Each reader gets the same text twice, once per kind of line end, and the two results must be
// equal. Nothing here says what the values should be, so the shipped files can change without
// touching the test.
TEST(SettingsLineEnds, CrLfFilesReadAsLfFilesInEveryReader)
{
    // Lines left open by a hand edit end in the carriage return itself.
    const std::string init_text = shipped("init_default.txt") + "[TITLE_MUSIC:Deep Halls\n[SOUND:NO\n";
    const std::string colors = shipped("colors.txt");
    // The compiler may evaluate the two readings in either order, which is why the helper has to
    // leave the globals as it found them.
    EXPECT_EQ(read_engine_settings(with_crlf(init_text), with_crlf(colors)), read_engine_settings(init_text, colors));

    // In the CR LF form the open line is "[WEATHER:NO\r", so a reader that takes everything up to
    // the line feed would see the value "NO\r".
    const std::string play = shipped("d_init_default.txt") + "[AUTOSAVE:SEASONAL\n[WEATHER:NO\n";
    const std::string announcements = shipped("announcements.txt") + "[ERA_CHANGE:BOX:P\n";
    EXPECT_EQ(read_play_settings(with_crlf(play), with_crlf(announcements)), read_play_settings(play, announcements));

    const std::string bindings = shipped("interface.txt");
    EXPECT_EQ(read_key_bindings(with_crlf(bindings)), read_key_bindings(bindings));

    // Scripts take their lines as given; the built-in ones carry every kind of step.
    const std::vector<std::string> script = {
        "[INITIAL_LOAD]", "[DIPSCRIPT:HUMAN_TRADE]", "[IF:GLOBAL:TREESREMOVED:>:GLOBAL:0]",
        "[TEXTVIEWER:human_trade1:x]", "[ELSE]", "[ACTION:BREAK_DIPLOMACY]", "[ACTION:TRADE:", "[ENDIF]",
        "[TEXTVIEWER:human_trade_bye", "[DIPSCRIPT]"};
    // The parser gets lines already split, so the carriage return is added at the end of each,
    // where splitting a CR LF file at its line feeds would leave it.
    std::vector<std::string> script_crlf;
    for (const std::string &line : script)
        script_crlf.push_back(line + "\r");
    EXPECT_EQ(parse_meeting_script(script_crlf), parse_meeting_script(script));
}
