/*
 * Builds the lookup tables that turn key names and typed characters into keycodes, and answers
 * questions from them. build_keyboard_key_tables fills three globals in one go; the four small
 * functions after it only read them, so until it has run every lookup comes back empty. Character
 * codes and masked scancodes share one table of names without colliding.
 */
#include "input/keyboard_keys.h"

#include <utility>

two_way_map sdl_key_names;
std::map<int32_t, int32_t> sdl_key_chars;
std::set<int32_t> shift_letters;

namespace {

// Keys that do not type a character carry SDL's scancode mask.
constexpr int32_t scancode_key(int32_t scancode)
{
    // Bit 30 lies above every character code, so Up, scancode 0x52, becomes 0x40000052 and stays
    // distinct from 'R', which is also 0x52.
    return 0x40000000 | scancode;
}

two_way_map make_key_names()
{
    two_way_map names{
        {8, "Backspace"}, {9, "Tab"}, {scancode_key(0x9C), "Clear"}, {13, "Enter"},
        {scancode_key(0x48), "Pause"}, {27, "ESC"}, {32, "Space"}, {127, "Delete"},

        {33, "Exclaim"}, {34, "Quotedbl"}, {35, "Hash"}, {36, "Dollar"}, {38, "Ampersand"},
        {39, "Quote"}, {40, "Leftparen"}, {41, "Rightparen"}, {42, "Asterisk"}, {43, "Plus"},
        {44, ","}, {45, "Minus"}, {46, "."}, {47, "Slash"}, {58, "Colon"}, {59, "Semicolon"},
        {60, "Less"}, {61, "Equals"}, {62, "Greater"}, {63, "Question"}, {64, "At"},
        {91, "Leftbracket"}, {92, "Backslash"}, {93, "Rightbracket"}, {94, "Caret"},
        {95, "Underscore"}, {96, "Backquote"},

        {scancode_key(0x62), "Numpad 0"}, {scancode_key(0x63), "Numpad Period"},
        {scancode_key(0x54), "Numpad Divide"}, {scancode_key(0x55), "Numpad Multiply"},
        {scancode_key(0x56), "Numpad Minus"}, {scancode_key(0x57), "Numpad Plus"},
        {scancode_key(0x58), "Numpad Enter"}, {scancode_key(0x67), "Numpad Equals"},

        {scancode_key(0x52), "Up"}, {scancode_key(0x51), "Down"}, {scancode_key(0x4F), "Right"},
        {scancode_key(0x50), "Left"}, {scancode_key(0x49), "Insert"}, {scancode_key(0x4A), "Home"},
        {scancode_key(0x4D), "End"}, {scancode_key(0x4B), "Page Up"}, {scancode_key(0x4E), "Page Down"},

        {scancode_key(0x68), "F13"}, {scancode_key(0x69), "F14"}, {scancode_key(0x6A), "F15"},

        {scancode_key(0x53), "Numlock"}, {scancode_key(0x39), "Capslock"},
        {scancode_key(0x47), "Scrollock"}, {scancode_key(0xE5), "Rshift"},
        {scancode_key(0xE1), "Lshift"}, {scancode_key(0xE4), "Rctrl"}, {scancode_key(0xE0), "Lctrl"},
        {scancode_key(0xE6), "Ralt"}, {scancode_key(0xE2), "Lalt"}, {scancode_key(0xE7), "Rgui"},
        {scancode_key(0xE3), "Lgui"},

        {scancode_key(0x101), "Mode"}, {scancode_key(0x75), "Help"}, {scancode_key(0x46), "Print"},
        {scancode_key(0x9A), "Sysreq"}, {scancode_key(0x76), "Menu"}, {scancode_key(0x66), "Power"},
        {scancode_key(0x7A), "Undo"},
    };
    for (int32_t d = 0; d <= 9; ++d)
        names.insert('0' + d, std::string(1, char('0' + d)));
    // Only lower-case letters are entered and texts compare byte by byte, so "a" finds 97 while
    // "A" finds nothing.
    for (int32_t c = 'a'; c <= 'z'; ++c)
        names.insert(c, std::string(1, char(c)));
    // Runs from 0x59 for 1 to 0x61 for 9; 0 comes after 9, at 0x62, so the list above names it.
    for (int32_t n = 1; n <= 9; ++n)
        names.insert(scancode_key(0x59 + n - 1), "Numpad " + std::to_string(n));
    // F12 ends this run at 0x45 and F13 resumes at 0x68, which is why F13 to F15 are listed by
    // hand.
    for (int32_t n = 1; n <= 12; ++n)
        names.insert(scancode_key(0x3A + n - 1), "F" + std::to_string(n));
    return names;
}

} // namespace

void build_keyboard_key_tables()
{
    two_way_map names = make_key_names();

    std::map<int32_t, int32_t> chars;
    for (int32_t c : {0, 8, 9, 13, 27})
        chars.try_emplace(c, c);
    for (int32_t c = 32; c <= 64; ++c)
        chars.try_emplace(c, c);
    // The gap from 65 to 90 is deliberate: 'A' yields no keycode here and is recognized through
    // shift_letters instead.
    for (int32_t c = 91; c <= 122; ++c)
        chars.try_emplace(c, c);

    std::set<int32_t> letters;
    for (int32_t c = 'A'; c <= 'Z'; ++c)
        letters.insert(c);

    // The globals change only once all three tables are complete, and a second call replaces the
    // old contents instead of adding to them.
    sdl_key_names = std::move(names);
    sdl_key_chars = std::move(chars);
    shift_letters = std::move(letters);
}

std::optional<int32_t> keycode_from_key_name(std::string_view name)
{
    return sdl_key_names.find(name);
}

const std::string *key_name_of_keycode(int32_t keycode)
{
    // The pointer refers to text inside sdl_key_names, so it must not be kept across another
    // build.
    return sdl_key_names.find(keycode);
}

std::optional<int32_t> keycode_from_char(int32_t code_point)
{
    auto it = sdl_key_chars.find(code_point);
    if (it == sdl_key_chars.end())
        return std::nullopt;
    return it->second;
}

bool is_shift_letter(int32_t code_point)
{
    return shift_letters.count(code_point) != 0;
}
