#pragma once
// One-line text editing from the keys and characters of the current frame,
// shared by the focused text box and screens with their own fields.

#include <cstdint>
#include <string>

#include "ui/abstract_interface.h"

// Bits of the entry flags: which typed characters are accepted.
enum : uint32_t {
  TEXT_ENTRY_LOWER = 0x1,
  TEXT_ENTRY_SPACE = 0x2,
  TEXT_ENTRY_DIGITS = 0x4,
  TEXT_ENTRY_TO_UPPER = 0x8,
  TEXT_ENTRY_ANY = 0x10,
  TEXT_ENTRY_NO_PATH_CHARS = 0x20,  // refuses < > : " / \ | ? *
  TEXT_ENTRY_EAT_FINISH_KEYS = 0x40,
};

// Backspace deletes; SELECT, LEAVESCREEN or a right click finish (false, and
// in adventure mode the end-of-entry sound); otherwise the frame's keys all go
// to the field and the typed characters (UTF-8, at most 32 bytes, turned into
// code page 437) that the flags allow are appended up to max_length. True when
// the text changed.
bool edit_text_field(std::string &text, int32_t max_length, uint32_t flags, ui_key_set &keys,
                     const char *typed);

// The same with the engine's typed characters, which are used up on a change.
bool edit_text_field_typed(std::string &text, int32_t max_length, uint32_t flags, ui_key_set &keys);

// Whether text input is on: from the first edit until a field finishes.
bool text_input_active();
