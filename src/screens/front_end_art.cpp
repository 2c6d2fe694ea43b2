#include "screens/front_end_art.h"

#include "core/init.h"
#include "render/screen.h"
#include "ui/interface_art.h"

namespace {

// The intro-button sheet's frames by their look.
enum intro_frame : int32_t {
    FRAME_PLAIN = 0,
    FRAME_PRIMARY = 1,
    FRAME_DANGER = 2,
    FRAME_SELECTED = 3,
    FRAME_UNSELECTED = 4,
    FRAME_TICK = 5,
    FRAME_REMOVE = 8,
    FRAME_LEFT = 9,
    FRAME_RIGHT = 10,
    FRAME_DOWN = 12,
};

} // namespace

const int32_t *window_frame() { return dialog_border_textures(); }
const int32_t *panel_frame() { return intro_button_textures(FRAME_PLAIN); }
const int32_t *plain_button_frame() { return intro_button_textures(FRAME_PLAIN); }
const int32_t *primary_button_frame() { return intro_button_textures(FRAME_PRIMARY); }
const int32_t *danger_button_frame() { return intro_button_textures(FRAME_DANGER); }
const int32_t *selected_button_frame() { return intro_button_textures(FRAME_SELECTED); }
const int32_t *unselected_button_frame() { return intro_button_textures(FRAME_UNSELECTED); }
const int32_t *dropdown_button() { return intro_button_textures(FRAME_DOWN); }
const int32_t *left_arrow_button() { return intro_button_textures(FRAME_LEFT); }
const int32_t *right_arrow_button() { return intro_button_textures(FRAME_RIGHT); }
const int32_t *reset_button() { return intro_button_textures(FRAME_TICK); }
const int32_t *remove_button() { return intro_button_textures(FRAME_REMOVE); }

const int32_t *text_field_frame()
{
    // The filter sheet is kept column by column, three rows a column; the
    // field's frame is its first, second and last column of the first field.
    static int32_t table[9];
    const int32_t *f = &init.interface_art[INTERFACE_ART_FILTER];
    const int32_t columns[3] = {0, 1, 5};
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c)
            table[r * 3 + c] = f[columns[c] * 3 + r];
    return table;
}

const int32_t *slider_pieces(bool filled) { return &init.interface_art[INTERFACE_ART_LOAD_BAR + (filled ? 0 : 3)]; }

namespace {

// The palette colour as explicit values on a background of exactly black,
// which the renderer leaves undrawn over a frame and on the interface layer
// (the palette's own black need not be exactly black).
void set_text_colour(int8_t fg, bool bright)
{
    gps.set_color(fg, 0, bright);
    if (!screenst::graphics_mode())
        return;
    const uint8_t *rgb = gps.palette[(fg & 7) + (bright ? 8 : 0)];
    gps.set_fg_rgb(rgb[0], rgb[1], rgb[2]);
    gps.set_bg_rgb(0, 0, 0);
}

} // namespace

void print_text(int32_t row, int32_t column, const std::string &text, int8_t fg, bool bright)
{
    set_text_colour(fg, bright);
    gps.set_cursor(row, column);
    gps.print_string(text);
}

void print_over_art(int32_t row, int32_t column, const std::string &text, int8_t fg, bool bright,
                    bool on_top_layer)
{
    set_text_colour(fg, bright);
    gps.set_cursor(row, column);
    if (on_top_layer && screenst::graphics_mode() && gps.top_in_use)
        gps.print_string_top(text);
    else
        gps.print_string(text);
}

void draw_button_columns(const int32_t *tiles, int32_t y1, int32_t x1, int32_t x2)
{
    for (int32_t x = x1; x <= x2; ++x) {
        const int32_t c = x == x1 ? 0 : (x == x2 ? 2 : 1);
        for (int32_t r = 0; r < 3; ++r) {
            gps.set_cursor(y1 + r, x);
            gps.set_tile_texture(tiles[r * 3 + c]);
        }
    }
}
