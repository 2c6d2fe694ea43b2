#pragma once
// The shipped base content as the benchmarks load it: every set under
// data/vanilla of the source tree, in the order of their ids.

#include <algorithm>
#include <filesystem>

#include "persist/content_sets.h"

inline content_set_list base_content_sets(const std::filesystem::path &source)
{
  namespace fs = std::filesystem;
  content_set_list sets;
  for (const auto &entry : fs::directory_iterator(source / "data" / "vanilla")) {
    if (!entry.is_directory()) continue;
    content_setst set;
    set.id = entry.path().filename().string();
    set.folder = (fs::path("data") / "vanilla" / set.id).string();
    sets.push_back(set);
  }
  std::sort(sets.begin(), sets.end(), [](const content_setst &a, const content_setst &b) { return a.id < b.id; });
  return sets;
}
