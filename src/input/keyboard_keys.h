#pragma once
// The keyboard tables of the bindings file: SDL keycodes by key name ([SYM:]
// lines and the binding display), keycodes by typed character ([KEY:] lines),
// and the upper-case letters that stand for Shift and a letter key. Filled by
// build_interface_key_tables (interface_keys.h).
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "input/two_way_map.h"

extern two_way_map sdl_key_names;
extern std::map<int32_t, int32_t> sdl_key_chars;
extern std::set<int32_t> shift_letters;

// Fills the three tables; part of build_interface_key_tables.
void build_keyboard_key_tables();

std::optional<int32_t> keycode_from_key_name(std::string_view name);
// Null when the keycode has no name.
const std::string *key_name_of_keycode(int32_t keycode);
std::optional<int32_t> keycode_from_char(int32_t code_point);
bool is_shift_letter(int32_t code_point);
