#pragma once
// Content sets as the mod manager hands them over (the base content sets and
// the active mods, in load order), and making them the world's active ones.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct content_setst {
  std::string id;
  int32_t numeric_version = 0;
  int32_t earliest_compatible_numeric_version = 0;
  std::filesystem::path folder;
  std::string name;
  std::string displayed_version;
};

// The list's order is the load order of the definitions.
using content_set_list = std::vector<content_setst>;

// Replaces the world's active content sets, rewinds the staged loader (stage,
// progress, content set and graphics indices to 0) and empties every table of
// sources.
void set_active_content_sets(const content_set_list &sets);
