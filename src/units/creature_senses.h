#pragma once
// Sensing creatures beyond sight: a caste that senses a class of creature
// (its creature definition's sense entries) knows where every creature of
// that class is and sees it as the sense's own symbol and colours.

#include <cstdint>

struct unitst;

struct creature_sense_symbolst {
  uint8_t symbol = 0;
  int16_t foreground = 0, background = 0, bright = 0;
};

// True when the observer senses the unit through a sense its caste has for
// one of the unit's creature classes (the first such sense gives the
// symbol). False when the unit is out of every sense (third flag word bit
// 12) or either caste is invalid.
bool get_creature_sense_symbol(const unitst &observer, const unitst &unit, creature_sense_symbolst &out);
