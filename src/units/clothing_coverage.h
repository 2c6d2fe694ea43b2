#pragma once
// Which body parts a worn piece covers: body armour and legwear reach up and
// down the body by their steps, footwear and gloves up their limb, a helm
// only its own part.

#include <cstdint>

struct caste_body_infost;

// The steps and coverage of a worn piece, from its definition.
struct wear_reachst {
  int16_t item_type = -1;
  int16_t ubstep = 0, lbstep = 0, upstep = 0;
  int16_t coverage = 0;
};

// The coverage with which a piece of that reach worn on part `worn_on`
// covers part `part`; 0 when it does not, and for anything but armour,
// legwear, footwear, gloves and helms.
int16_t worn_piece_coverage(const caste_body_infost &body, const wear_reachst &reach, int32_t worn_on, int32_t part);
