#pragma once
// Saved expeditions (`embark_profilest`): the settlers' chosen skills, the
// goods and the animals under a title, all kept in prefs/embark_profiles.txt.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class viewscreen_setupstoutlinggamest;

struct embark_profilest {
  std::string title;
  std::vector<int16_t> skill_id, skill_unit, skill_level;
  std::vector<int16_t> reclaim_unit, reclaim_profession1, reclaim_profession2;
  std::vector<int16_t> item_type, item_subtype, item_mat_type;
  std::vector<int32_t> item_mat_index, item_count;
  std::vector<int32_t> pet_race;
  std::vector<int16_t> pet_caste, pet_profession;
  std::vector<int32_t> pet_count;
};

inline constexpr const char *EMBARK_PROFILES_FILE = "prefs/embark_profiles.txt";

// "Profile " and the smallest number from 1 no profile has as its exact
// title; 9999 when they are all taken.
std::string next_free_profile_title(const std::vector<embark_profilest *> &profiles);

// The profiles of the text (the file's format); the caller owns them.
std::vector<embark_profilest *> parse_embark_profiles(const std::vector<std::string> &lines);
void write_embark_profile(const embark_profilest &profile, std::ostream &out);

// Replaces the screen's profiles with those of the file (none when missing).
void read_embark_profiles(viewscreen_setupstoutlinggamest &screen);
// Stores the preparation under the screen's profile name (a free title when
// empty), replacing a profile of that title in place, and rewrites the file.
void save_embark_profile(viewscreen_setupstoutlinggamest &screen);
// Rewrites the file with the screen's profiles; no profile removes it.
void write_embark_profiles_file(const std::vector<embark_profilest *> &profiles);
