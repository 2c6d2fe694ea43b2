#pragma once
// Interaction definitions: named pieces of magic or natural ability (a curse,
// a secret, a creature's breath, an item's power) that other definitions name
// by token and the simulation refers to by position in the world's list.
// What they hold beyond their token is filled by their own reader.

#include <cstdint>
#include <string>

#include "defs/loading/definition_lookups.h"

struct interactionst {
  std::string token;
  int32_t id = -1;  // its position in the world's list, when finished
};

// Searched from the first definition: the one read first wins.
using interaction_listst = definition_listst<interactionst>;
