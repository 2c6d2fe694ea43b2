/*
 * Gives every profession a fixed list position, worked out once from the parent links between
 * professions on the first call and read from a table after that.
 */
#include "keepstead/profession_order.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "defs/converters/profession_converters.h"
#include "defs/professions.h"

namespace {

constexpr int32_t UNLISTED = 50000;

std::array<int32_t, PROFESSION_COUNT> build_keys() {
  std::array<int32_t, PROFESSION_COUNT> keys{};
  int32_t group = 0;
  for (int16_t p = 0; p < PROFESSION_COUNT; ++p) {
    if (get_parent_profession(p) != p) continue;
    keys[size_t(p)] = group * 100;
    std::vector<std::pair<std::string, int16_t>> members;
    for (int16_t c = 0; c < PROFESSION_COUNT; ++c) {
      std::string token;
      if (c != p && get_parent_profession(c) == p) members.emplace_back(get_profession_token(c, token), c);
    }
    std::sort(members.begin(), members.end());
    // Members are numbered from 1 in token order: in group 2 the third gets 203. A group must stay
    // below 100 members, or its keys run into the next group's.
    for (size_t i = 0; i < members.size(); ++i) keys[size_t(members[i].second)] = group * 100 + int32_t(i) + 1;
    ++group;
  }
  return keys;
}

}  // namespace

int32_t get_profession_sort_key(int32_t profession) {
  static const std::array<int32_t, PROFESSION_COUNT> keys = build_keys();
  if (profession < 0 || profession >= PROFESSION_COUNT) return UNLISTED;
  return keys[size_t(profession)];
}
