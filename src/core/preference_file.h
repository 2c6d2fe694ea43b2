#pragma once
// Writing one settings file whole: the text goes to a ".partial" sibling that
// is then renamed over the file, so a failed write never damages the old one.
// A root that cannot take the file (read-only, full, not a folder) switches
// portable mode and the same file is tried again in the other root, so that no
// change is lost; what happened comes back as a message for the player.

#include <string>

#include "core/paths.h"

struct preference_write_resultst {
  bool written = false;
  // Empty when the first root took the file; otherwise one sentence per line
  // naming the file, the system's reason and where the settings now are.
  std::string message;
};

// Writes `text` as the file `rel` in the preferred root, creating its folder.
// On failure the reason (the system's text, e.g. "No space left on device")
// is stored and the old file and no ".partial" file stay behind.
bool write_whole_file(const relative_pathst& rel, const std::string& text, std::string& reason);

// write_whole_file in the preferred root and, when that fails, in the other
// root after flipping portable mode. When both fail portable mode is restored.
preference_write_resultst write_preference_file_text(const relative_pathst& rel, const std::string& text);
