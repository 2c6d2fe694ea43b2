/*
 * Applies one frame of input to a string: backspace first, then the finishing keys, then typed
 * characters, with only the first that applies taking effect. False means either that nothing
 * changed or that the entry finished; text_input_active() tells the two apart, because finishing
 * turns the platform's text input off.
 */
#include "ui/text_entry.h"

#include <SDL.h>

#include <cstring>
#include <string_view>

#include "audio/sound_events.h"
#include "core/code_page.h"
#include "core/enabler.h"
#include "defs/file_name_constants.h"
#include "input/interface_key_ids.h"
#include "ui/interface.h"

namespace {

bool accepted(char c, uint32_t flags) {
  // A newline passes whatever the flags say, and capitals need no flag; punctuation gets in only
  // with TEXT_ENTRY_ANY.
  if (c == '\n') return true;
  if (flags & TEXT_ENTRY_ANY) return true;
  if (c >= 'a' && c <= 'z') return (flags & TEXT_ENTRY_LOWER) != 0;
  if (c >= 'A' && c <= 'Z') return true;
  if (c == ' ') return (flags & TEXT_ENTRY_SPACE) != 0;
  if (c >= '0' && c <= '9') return (flags & TEXT_ENTRY_DIGITS) != 0;
  return false;
}

}  // namespace

// The platform's own state is the flag, so nothing else has to be kept in step.
bool text_input_active() { return SDL_IsTextInputActive() == SDL_TRUE; }

bool edit_text_field(std::string &text, int32_t max_length, uint32_t flags, ui_key_set &keys,
                     const char *typed) {
  if (!text_input_active()) SDL_StartTextInput();

  if (keys.count(interface_key::STRING_A000) && !text.empty()) {
    text.pop_back();
    keys.clear();
    return true;
  }

  if (keys.count(interface_key::SELECT) || keys.count(interface_key::LEAVESCREEN) ||
      enabler.mouse_right_click) {
    if (gamemode == GAMEMODE_ADVENTURE) dispatchSoundEvent(SOUND_EVENT_TEXT_ENTRY_DONE);
    SDL_StopTextInput();
    // Without this flag the finishing key or click stays in place for the caller to act on.
    if (flags & TEXT_ENTRY_EAT_FINISH_KEYS) {
      keys.erase(interface_key::SELECT);
      keys.erase(interface_key::LEAVESCREEN);
      enabler.mouse_right_click = false;
    }
    return false;
  }

  // Keys are swallowed even when the field is full, so typing never triggers hotkeys elsewhere.
  keys.clear();
  if (int32_t(text.size()) >= max_length) return false;

  // The platform types UTF-8; the text is code page 437.
  const std::string bytes =
      typed ? utf8_to_cp437(std::string_view(typed, strnlen(typed, 32))) : std::string();
  bool changed = false;
  for (char c : bytes) {
    if (int32_t(text.size()) >= max_length) continue;
    if ((flags & TEXT_ENTRY_NO_PATH_CHARS) && is_filename_forbidden_char(c)) continue;
    if (!accepted(c, flags)) continue;
    // Raising comes after the acceptance test, so 'a' becomes 'A' only if TEXT_ENTRY_LOWER or
    // TEXT_ENTRY_ANY let it in.
    if ((flags & TEXT_ENTRY_TO_UPPER) && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    text.push_back(c);
    changed = true;
    if (int32_t(text.size()) >= max_length || c == '\n') return true;
  }
  return changed;
}

bool edit_text_field_typed(std::string &text, int32_t max_length, uint32_t flags, ui_key_set &keys) {
  const bool changed = edit_text_field(text, max_length, flags, keys, enabler.last_text_input);
  if (changed) enabler.clear_text_input();
  return changed;
}
