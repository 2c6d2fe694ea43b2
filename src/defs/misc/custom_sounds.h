#pragma once
// The table of custom sounds: the sound files the player loaded beside the
// nineteen default sounds, by file name, with the number each plays under.
// Sound definitions name them in their FILE tags; the sound player adds a
// file to the pending list when it starts loading it (number -1 when the
// load failed), and the definitions take in what is pending before a lookup.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct custom_sound_tablest {
  // A custom sound whose loading has been started: its name and number.
  struct pending_soundst {
    std::string name;
    int32_t number = -1;
  };
  std::vector<pending_soundst> pending;
  std::unordered_map<std::string, int32_t> numbers;

  // Records each pending sound that loaded with its number; the list empties.
  void collect_loaded();
  // The number of the custom sound loaded under `name`, or -1.
  int32_t find(const std::string &name) const;
  void clear();
};

// The one table of the program.
custom_sound_tablest &custom_sound_table();
