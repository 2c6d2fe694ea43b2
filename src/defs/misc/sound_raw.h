#pragma once
// sound_rawst: a sound definition that ties a sound (one of the nineteen
// default sounds or a custom sound the player loaded) to occasions of play:
// announcements of the listed types, or savage areas. The first pass stores
// its tags (SELECT_SOUND, CUT_SOUND and LOG_CURRENT_ENTRY, searching from the
// first sound); the second pass interprets them; the finaliser numbers them.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"

// Bits of sound_rawst::sound_flags.
enum sound_flag : int32_t {
  SOUND_SAVAGE_AREA = 1,
};

struct sound_rawst {
  std::string token;
  int32_t index = -1;  // position in the list, set by the finaliser
  std::vector<std::string> stored_tags;
  flagarrayst sound_flags;  // one byte
  int32_t extra_a = -1, extra_b = -1;  // carried, not read by definitions
  int32_t sound_number = 2;  // DEFAULT_SOUND_ARTIFACT_CREATED
  std::vector<int16_t> announcement_types;  // ascending, no repeats

  sound_rawst() { sound_flags.resize(8); }
};

// The number of a DEFAULT_SOUND_ token (0 to 18), or -1.
int32_t default_sound_number(const std::string &token);

// The first pass over one SOUND file (line 0 is its name).
void read_sound_file(const std::vector<std::string> &lines);
// The second pass of one sound; nothing for null.
void parse_sound_tokens(sound_rawst *sound);
// The second pass of every sound, in list order.
void parse_all_sounds();
// Numbers the first `count` sounds of the list.
void finalize_sounds(std::vector<sound_rawst *> &sounds, int32_t count);
