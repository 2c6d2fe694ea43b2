// The text-mode tags of the graphics files and where their cells are kept.
#include "defs/graphics/text_mode_tiles.h"

#include <algorithm>
#include <vector>

#include "core/errorlog.h"
#include "core/text_helpers.h"
#include "defs/converters/status_alert_tokens.h"
#include "defs/text_tile.h"
#include "render/screen.h"
#include "render/texture_indices.h"

namespace {

// Distance in cells between consecutive elements of one array: text_tile_cell adds it once per
// element, so element 2 starts 24 cells after the token's first cell.
constexpr int32_t ICON_CELLS = 12;

// A colour or brightness field: the low byte of its number.
uint8_t low_byte(const std::string &field) { return uint8_t(string_to_int(field)); }

// Cell `at` of the interface twin set, wherever the character forms are kept
// at the moment: the twin set, or the live slots while the text display is on.
int32_t *interface_set_cell(int32_t at)
{
    // Checked before either storage is chosen, because the range walk below only tests the upper
    // end of each range and would let a negative index through.
    if (at < 0 || at >= INTERFACE_TILE_SET_SIZE)
        return nullptr;
    if (!gps.interface_tile_set.holds_textures)
        return &gps.interface_tile_set.slot[at];
    // The live slots are not contiguous, so the set index is walked through the ranges laid end to
    // end. With ranges of 10 and 5 cells, index 12 skips the first, becomes 2 and lands on the
    // second range's first slot plus 2.
    for (const texture_slot_rangest &r : interface_tile_ranges()) {
        if (at < r.count)
            return &gps.texture_indices.slot[r.first + at];
        at -= r.count;
    }
    // Reached when the ranges together hold fewer cells than the index needs.
    return nullptr;
}

// Turns an array and a flat index into a cell pointer, null when the index lies outside. The
// pointer goes straight into the array's storage, so use it at once and don't keep it across a
// resize.
int32_t *array_cell(text_tile_array array, int32_t at)
{
    // Stays null for an array value that no case handles, which the check after the switch turns
    // into a null cell.
    std::vector<int32_t> *cells = nullptr;
    switch (array) {
    case text_tile_array::interface_set:
        return interface_set_cell(at);
    case text_tile_array::interface_icons:
        cells = &gps.ascii_interface_icons;
        break;
    case text_tile_array::env_icons:
        cells = &gps.ascii_env_icons;
        break;
    case text_tile_array::alert_icons:
        cells = &gps.ascii_alert_icons;
        break;
    case text_tile_array::moon_panel:
        cells = &gps.ascii_moon_panel;
        break;
    case text_tile_array::travel_dir:
        cells = &gps.ascii_adv_travel_dir;
        break;
    }
    if (!cells || at < 0 || size_t(at) >= cells->size())
        return nullptr;
    return &(*cells)[size_t(at)];
}

// Half-open test: for a count of 4, values 0 to 3 pass.
bool in_range(int32_t value, int32_t count) { return value >= 0 && value < count; }

// The cell an ASCII_GRAPHICS tag names, reading the name's own fields; null
// when a field is missing or out of range or a word is unknown.
int32_t *named_cell(const text_tile_tokenst &token, const std::function<bool(std::string &)> &next_field)
{
    // Here a is the column (or the single cell number), b the row and c the word that picks the
    // element.
    std::string a, b, c;
    switch (token.fields) {
    case text_tile_fields::none:
        return text_tile_cell(token, 0, 0, 0);
    case text_tile_fields::cell: {
        if (!next_field(a))
            return nullptr;
        const int32_t n = string_to_int(a);
        return in_range(n, token.columns) ? text_tile_cell(token, 0, n, 0) : nullptr;
    }
    // Leaves the switch for the shared column and row reading at the end.
    case text_tile_fields::column_row:
        break;
    case text_tile_fields::alert: {
        if (!next_field(c))
            return nullptr;
        // The word comes before column and row in the tag, and an unknown one refuses the tag
        // before those are read.
        const int32_t kind = announcement_alert_from_token(c, true);
        if (!in_range(kind, ANNOUNCEMENT_ALERT_COUNT) || !next_field(a) || !next_field(b))
            return nullptr;
        const int32_t column = string_to_int(a), row = string_to_int(b);
        if (!in_range(column, token.columns) || !in_range(row, token.rows))
            return nullptr;
        return text_tile_cell(token, kind, column, row);
    }
    case text_tile_fields::env: {
        if (!next_field(c) || !next_field(a) || !next_field(b))
            return nullptr;
        const int32_t icon = adv_env_icon_from_token(c);
        const int32_t column = string_to_int(a), row = string_to_int(b);
        if (icon < 0 || !in_range(column, token.columns) || !in_range(row, token.rows))
            return nullptr;
        return text_tile_cell(token, icon, column, row);
    }
    }
    if (!next_field(a) || !in_range(string_to_int(a), token.columns) || !next_field(b) ||
        !in_range(string_to_int(b), token.rows))
        return nullptr;
    return text_tile_cell(token, 0, string_to_int(a), string_to_int(b));
}

} // namespace

// The bounds check covers the whole array, not the element, so callers must range-check column and
// row first. With a column_step of 3, column 4 adds 12 and would silently hit the next element's
// first cell.
int32_t *text_tile_cell(const text_tile_tokenst &token, int32_t element, int32_t column, int32_t row)
{
    return array_cell(token.array,
                      token.first + element * ICON_CELLS + column * token.column_step + row * token.row_step);
}

void read_ascii_graphics(const std::function<bool(std::string &)> &next_field, const std::string &line)
{
    std::string character, foreground, background, bright, name;
    int32_t *cell = nullptr;
    // A lone quote gives no character: the tag is refused like one short of
    // its character.
    if (next_field(character) && next_field(foreground) && next_field(background) && next_field(bright) &&
        character != "'" && next_field(name)) {
        // named_cell goes on with the same next_field, so it must run after the name is read; it
        // then gets the fields that follow the name.
        if (const text_tile_tokenst *token = find_text_tile_token(name))
            cell = named_cell(*token, next_field);
    }
    // A short tag, an unknown name and a bad position all end here with a null cell, so nothing is
    // written for a refused tag.
    if (!cell) {
        errorlog_write_string("Invalid ASCII GRAPHICS " + line);
        return;
    }
    // A leading quote takes the next character literally, so 'A gives 65, while a plain 65 is read
    // as a number. Reading index 1 relies on the lone quote having been refused above.
    const uint8_t ch = !character.empty() && character[0] == '\'' ? uint8_t(character[1]) : low_byte(character);
    *cell = pack_text_tile(ch, low_byte(foreground), low_byte(background), low_byte(bright));
}

void read_ascii_rectangle(const std::function<bool(std::string &)> &next_field)
{
    std::string style, foreground, background, bright, name;
    // A tag short of these fields is dropped without a message; the error below is for names that
    // can't take a box.
    if (!next_field(style) || !next_field(foreground) || !next_field(background) || !next_field(bright) ||
        !next_field(name))
        return;
    const text_tile_tokenst *token = find_text_tile_token(name);
    // Stays 0 for names that have no word of their own.
    int32_t element = 0;
    if (token && token->fields == text_tile_fields::alert) {
        std::string word;
        if (!next_field(word))
            return;
        element = announcement_alert_from_token(word, true);
        if (!in_range(element, ANNOUNCEMENT_ALERT_COUNT))
            return;
    } else if (token && token->fields == text_tile_fields::env) {
        std::string word;
        if (!next_field(word))
            return;
        element = adv_env_icon_from_token(word);
        // Clearing the token sends an unknown word into the error branch below, whereas an alert
        // word out of range returns without a message.
        if (element < 0)
            token = nullptr;
    }
    if (!token || !token->box) {
        errorlog_write_string("Invalid ASCII RECTANGLE " + name);
        return;
    }
    // Indexed by column first, then row: each inner triple is one column of the box from top to
    // bottom.
    static constexpr uint8_t double_box[3][3] = {{201, 186, 200}, {205, 32, 205}, {187, 186, 188}};
    static constexpr uint8_t single_box[3][3] = {{218, 179, 192}, {196, 32, 196}, {191, 179, 217}};
    // Any style other than DOUBLE, misspelt ones included, draws the single box.
    const auto &box = style == "DOUBLE" ? double_box : single_box;
    const uint8_t fg = low_byte(foreground), bg = low_byte(background), br = low_byte(bright);
    // The first and last column (row) take the box's sides, every one between
    // its middle; a one-row element takes the top row only.
    const auto piece = [](int32_t at, int32_t count) { return at == 0 ? 0 : at == count - 1 ? 2 : 1; };
    for (int32_t c = 0; c < token->columns; ++c)
        for (int32_t r = 0; r < token->rows; ++r) {
            int32_t *cell = text_tile_cell(*token, element, c, r);
            // A cell outside its array is skipped and the rest of the box is still drawn.
            if (!cell)
                continue;
            // For 4 columns, c = 0 gives 0, 1 and 2 give 1, and 3 gives 2. br_ is the row piece,
            // not the brightness br.
            const int32_t bc = piece(c, token->columns), br_ = piece(r, token->rows);
            // The centre is a plain space whatever the colours.
            *cell = bc == 1 && br_ == 1 ? 32 : pack_text_tile(box[bc][br_], fg, bg, br);
        }
}

void clear_reloaded_text_tiles()
{
    // Filling keeps the array's size, which array_cell checks against, so the cells can be set
    // again by the tags read afterwards.
    std::fill(gps.ascii_moon_panel.begin(), gps.ascii_moon_panel.end(), 0);
    std::fill(gps.ascii_alert_icons.begin(), gps.ascii_alert_icons.end(), 0);
    // Each name is looked up on its own, so one missing from the token table is passed over and
    // the others are still cleared.
    for (const char *side : {"NW", "W", "N", "INTERIOR", "NE", "E"})
        if (const text_tile_tokenst *token = find_text_tile_token(std::string("BOTTOM_BUTTON_BORDER_") + side))
            if (int32_t *cell = text_tile_cell(*token, 0, 0, 0))
                *cell = 0;
}
