#pragma once
// The draws that the reference kinds share when they choose their title
// words: one chance in three, an even pick among words, and the name draw.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/random.h"

struct namest;

inline bool title_one_in_three() { return random_draw() < 715827883u; }

// One of the words, each as likely.
template <size_t N>
std::string title_pick(const char *const (&words)[N])
{
  return words[random_below((uint32_t)N)];
}

// The target's name, capitalised and full, one time in three when it is set;
// no draw for a name that is not set.
bool title_name_draw(const namest *name, std::string &word);
