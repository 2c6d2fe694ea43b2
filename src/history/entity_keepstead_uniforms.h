#pragma once
// The squad uniforms a newly founded keepstead's group starts with.

#include <cstdint>

struct historical_entityst;

// The item groups of a uniform, in stored order. Of a piece's record
// (`outfit_item_specst`), `material_kind` is the material kind to choose from
// (1 leather, 16 metal, -1 the maker decides) and `choice_flags` the choice
// flags (2 individual choice, melee; 4 individual choice, ranged).
enum uniform_slot : int32_t {
  UNIFORM_SLOT_BODY = 0,
  UNIFORM_SLOT_HELM,
  UNIFORM_SLOT_PANTS,
  UNIFORM_SLOT_GLOVES,
  UNIFORM_SLOT_SHOES,
  UNIFORM_SLOT_SHIELD,
  UNIFORM_SLOT_WEAPON,
};

// Replaces the group's uniforms by the four default squad uniforms (melee and
// ranged, each in leather and in metal), numbered from its next uniform id.
void make_default_keepstead_uniforms(historical_entityst &group);
