#pragma once
// The text-mode tags of the graphics files: ASCII_GRAPHICS sets one character
// cell of an interface element, ASCII_RECTANGLE fills a whole element with a
// single or double box. The cells go to the interface twin set of the screen
// object and to its `ascii_*` arrays; the clearing before a reload empties the
// few of them that a reload must not keep.

#include <cstdint>
#include <functional>
#include <string>

struct text_tile_tokenst;

// Both readers take the tag's fields after its name one by one through
// `next_field` (false once the tag has none left).

// [ASCII_GRAPHICS:character:foreground:background:bright:NAME(:fields)];
// `line` is the whole text line, written to the error log after
// "Invalid ASCII GRAPHICS " when the tag is refused.
void read_ascii_graphics(const std::function<bool(std::string &)> &next_field, const std::string &line);

// [ASCII_RECTANGLE:style:foreground:background:bright:NAME(:word)].
void read_ascii_rectangle(const std::function<bool(std::string &)> &next_field);

// The cell of a text-mode name's element in its array, or null.
int32_t *text_tile_cell(const text_tile_tokenst &token, int32_t element, int32_t column, int32_t row);

// The moon panel, the announcement alert and the bottom-button border cells
// back to 0; every other character cell keeps its value across a reload.
void clear_reloaded_text_tiles();
