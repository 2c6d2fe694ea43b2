/*
 * Finds the tile and colours under which one unit senses another, by matching the observer's sense
 * entries against the other caste's classes.
 */
#include "units/creature_senses.h"

#include <algorithm>
#include <string>

#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "units/unit.h"
#include "world/world.h"

bool get_creature_sense_symbol(const unitst &observer, const unitst &unit, creature_sense_symbolst &out) {
  if (unit.flags3 & (1u << 12)) return false;
  const creature_handlerst &creatures = world.raws.creatures;
  const caste_rawst *own = creatures.get_caste(observer.race, observer.caste);
  const caste_rawst *theirs = creatures.get_caste(unit.race, unit.caste);
  if (!own || !theirs) return false;
  for (size_t i = 0; i < own->sense_creature_class.size(); ++i) {
    const std::string &sensed = own->sense_creature_class[i];
    if (std::find(theirs->creature_class.begin(), theirs->creature_class.end(), sensed) ==
        theirs->creature_class.end())
      continue;
    // The tile and colour lists run parallel to the class list but may be shorter: a match at
    // index 2 with only two tiles listed gives symbol 0 instead of reading past the end.
    const auto at = [&](const auto &list, auto fallback) { return i < list.size() ? list[i] : fallback; };
    out.symbol = at(own->sense_creature_class_tile, uint8_t(0));
    out.foreground = at(own->sense_creature_class_fg, int16_t(0));
    out.background = at(own->sense_creature_class_bg, int16_t(0));
    out.bright = at(own->sense_creature_class_bright, int16_t(0));
    return true;
  }
  return false;
}
