// The Audio tab: eight sliders for the volumes and the pause between songs.
// The adventure volumes take effect at once in adventure mode; the others are
// kept in the settings and written when the window closes.
#include <algorithm>

#include "audio/audio_engine.h"
#include "audio/musicsound.h"
#include "core/enabler.h"
#include "core/init.h"
#include "render/screen.h"
#include "screens/front_end_art.h"
#include "screens/settings_interface.h"
#include "ui/interface.h"

namespace {

// Both feed_audio and render_audio work from this row. The pointer to member picks a field of
// `init`, so `init.*(s.field)` reads or writes the live setting and no copy has to be kept in
// step.
struct sliderst {
    const char *label;
    int32_t initst::*field;
    bool seconds;  // the pause between songs, 10 to 600 s; the others are volumes 0 to 255
    int8_t colour;
};

// The index decides the place on screen: slider k, counted from 1, is SLIDERS[k - 1] in both the
// drawing and the mouse loop. Both loops stop at 8, so adding a slider means changing those bounds
// as well.
const sliderst SLIDERS[8] = {
    {"Master Volume: ", &initst::master_volume, false, 7},
    {"Music Volume (Keepstead): ", &initst::music_volume, false, 2},
    {"Ambience Volume (Keepstead): ", &initst::ambience_volume, false, 2},
    {"Sound Effects Volume (Keepstead): ", &initst::sfx_volume, false, 2},
    {"Average Seconds Between Tracks/Interludes (Keepstead): ", &initst::average_time_between_songs, true, 2},
    {"Music Volume (Adventure): ", &initst::music_volume_adv, false, 3},
    {"Ambience Volume (Adventure): ", &initst::ambience_volume_adv, false, 3},
    {"Sound Effects Volume (Adventure): ", &initst::sfx_volume_adv, false, 3},
};

constexpr int32_t SECONDS_MIN = 10, SECONDS_MAX = 600;

bool sound_off() { return init.media_flags.is_set(INIT_MEDIA_FLAG_SOUND_OFF); }

struct bar_geometryst {
    int32_t S, E;
};

bar_geometryst bar_geometry(const settings_interfacest::framest &f)
{
    const int32_t S = f.L + 4;
    // The bar is at most 103 columns wide, S to S + 102. In a narrower window it ends four columns
    // before R.
    return {S, f.R - 4 - S > 102 ? f.L + 106 : f.R - 4};
}

int32_t value_at(int32_t x, const bar_geometryst &g, bool seconds)
{
    if (x < g.S)
        return seconds ? SECONDS_MIN : 0;
    if (x > g.E)
        return seconds ? SECONDS_MAX : 255;
    const int32_t w = g.E - g.S + 1;
    // Dividing by the column count keeps column E just below the top value: with 103 columns, 102
    // * 255 / 103 gives 252. Only a column past E gives 255, or 600 for the seconds.
    return seconds ? (x - g.S) * (SECONDS_MAX - SECONDS_MIN) / w + SECONDS_MIN : (x - g.S) * 255 / w;
}

} // namespace

std::string volume_percent_text(int32_t volume)
{
    int32_t p = volume * 100 / 255;
    // Volumes 1 and 2 divide down to 0 and would read as silent.
    if (p == 0 && volume > 0)
        p = 1;
    if (p > 99 && volume < 255)
        p = 99;
    return std::to_string(p) + "%";
}

void settings_interfacest::feed_audio(int32_t mx, int32_t my)
{
    if (sound_off() || !enabler.mouse_in_grid)
        return;
    if (!enabler.mouse_left_click && !enabler.mouse_left_held)
        return;
    const framest f = frame();
    const bar_geometryst g = bar_geometry(f);
    // One column beyond each end still counts, because S - 1 gives the lowest value and E + 1 is
    // the only accepted column that gives the highest.
    if (mx < f.L + 3 || mx > g.E + 1)
        return;
    const bool adventure = gamemode == GAMEMODE_ADVENTURE;
    for (int32_t k = 1; k <= 8; ++k) {
        // A slider answers on its bar's row and the rows just above and below it. For k = 1 that
        // is T + 7 to T + 9, so the bands never overlap.
        if (my < f.T + 2 + 5 * k || my > f.T + 4 + 5 * k)
            continue;
        const sliderst &s = SLIDERS[k - 1];
        int32_t &stored = init.*(s.field);
        const int32_t value = value_at(mx, g, s.seconds);
        // A held button comes through here again and again; an unchanged value stops before the
        // engine is called.
        if (value == stored)
            continue;
        stored = value;
        // This must follow the store above, so that dragging the master slider uses its new value.
        const float master = music_volume_curve(init.master_volume);
        // Each engine volume is a product with the master, so a new master means sending all three
        // again.
        if (s.field == &initst::master_volume) {
            if (adventure) {
                audioEngine.setAmbienceVolume(music_volume_curve(init.ambience_volume_adv) * master);
                audioEngine.setMusicVolume(music_volume_curve(init.music_volume_adv) * master);
                audioEngine.setSfxVolume(music_volume_curve(init.sfx_volume_adv) * master);
            }
        } else if (s.field == &initst::music_volume_adv) {
            if (adventure)
                audioEngine.setMusicVolume(music_volume_curve(value) * master);
        } else if (s.field == &initst::ambience_volume_adv) {
            if (adventure)
                audioEngine.setAmbienceVolume(music_volume_curve(value) * master);
        } else if (s.field == &initst::sfx_volume_adv) {
            if (adventure)
                audioEngine.setSfxVolume(music_volume_curve(value) * master);
        } else if (s.seconds) {
            // A long pause before the next song is cut to the new average.
            const uint32_t wanted = uint32_t(value) * 1000u;
            // With 200000 ms of silence left, moving the slider to 60 cuts it to 60000. Silence of
            // 15 seconds or less is left alone.
            if (musicsound.silence_length_ms > 15000u && musicsound.silence_length_ms > wanted)
                musicsound.silence_length_ms = wanted;
        }
    }
}

void settings_interfacest::render_audio() const
{
    const framest f = frame();
    if (sound_off()) {
        const char *const lines[3] = {"Audio has been manually disabled.",
                                      "Check data/init/init_default.txt and prefs/init.txt for [SOUND:NO] or similar.",
                                      "Change it to [SOUND:YES] for audio."};
        for (int32_t i = 0; i < 3; ++i)
            print_text(f.T + 6 + 2 * i, f.L + 4, lines[i], 7, true);
        return;
    }
    const bar_geometryst g = bar_geometry(f);
    for (int32_t k = 1; k <= 8; ++k) {
        const sliderst &s = SLIDERS[k - 1];
        const int32_t v = init.*(s.field);
        print_text(f.T + 1 + 5 * k, g.S, std::string(s.label) + (s.seconds ? std::to_string(v) : volume_percent_text(v)),
                   s.colour, true);

        // The last filled column. S - 1 fills nothing and E + 1 fills the whole bar; 305 seconds
        // on a 103-column bar gives 102 * 295 / 590 = 51, the middle column.
        int32_t knob;
        if (s.seconds)
            knob = v <= SECONDS_MIN ? g.S - 1
                                    : (v >= SECONDS_MAX ? g.E + 1 : (g.E - g.S) * (v - SECONDS_MIN) / 590 + g.S);
        else
            knob = v <= 0 ? g.S - 1 : (v >= 255 ? g.E + 1 : (g.E - g.S) * v / 255 + g.S);
        if (knob >= g.S && knob <= g.E)
            knob = std::clamp(knob, g.S, g.E - 1);
        for (int32_t j = g.S; j <= g.E; ++j) {
            const int32_t *pieces = slider_pieces(j <= knob);
            gps.set_cursor(f.T + 3 + 5 * k, j);
            gps.set_graphic_tile(pieces[j == g.S ? 0 : (j == g.E ? 2 : 1)], false);
        }
    }
}
