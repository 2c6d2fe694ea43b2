#pragma once
// Key macros on disk: one text file per macro under prefs/macros, named after
// the macro. The recording, playing, reading and writing themselves are
// operations of the input object (input/enabler_input.h); this header names the
// folder, the file-name form of a macro name and the limits of what a file may
// ask for.
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr const char *MACRO_FOLDER = "prefs/macros";
inline constexpr const char *MACRO_EXTENSION = ".mak";

// Lines longer than this end the reading of a macro file as an I/O error.
inline constexpr size_t MACRO_LINE_LIMIT = 99;
// A macro read from a file never grows past this many groups: a compact
// "\t<count>\t<token>" line that would take it further is refused, so a
// hand-edited count cannot make the reader (or a later playback) allocate
// without bound.
inline constexpr int32_t MACRO_MAX_GROUPS = 100000;

// The name with every byte that a file name cannot hold (" * / : < > ? \ |,
// control characters and every byte from 0x80 up) replaced by '_'; the empty
// name gives "_", since ".mak" alone would be a file without the extension.
std::string sanitize_macro_file_name(std::string_view name);
