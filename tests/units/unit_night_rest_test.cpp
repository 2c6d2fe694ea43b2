// Which units sleep in their rest hours.
#include <gtest/gtest.h>

#include <cstdint>

#include "defs/creature_flags.h"
#include "defs/curse_tags.h"
#include "units/unit.h"
#include "units/unit_records.h"

namespace {

// Each row puts one condition on a new unit and checks whether it sleeps. Melancholy does not keep
// a unit awake, while the berserk mood does.
TEST(UnitNightRest, TheBerserkInfantsTheDeadAndTheSleeplessRestAwake)
{
  enum setup { PLAIN, MELANCHOLY, BERSERK, INFANT, GHOST, UNDEAD, NO_SLEEP, CURSED_SLEEPLESS, CURSE_GIVES_SLEEP };
  const struct {
    setup kind;
    bool sleeps;
  } rows[] = {{PLAIN, true},  {MELANCHOLY, true}, {BERSERK, false},  {INFANT, false}, {GHOST, false},
              {UNDEAD, false}, {NO_SLEEP, false},  {CURSED_SLEEPLESS, false}, {CURSE_GIVES_SLEEP, true}};
  // Curses hold traits as bits, so the caste flag is turned into its curse bit; the same mask
  // serves for traits added and removed.
  const uint32_t sleepless = 1u << curse_tag_bit(CASTE_RAW_FLAG_NO_SLEEP);
  for (const auto &row : rows) {
    SCOPED_TRACE(int(row.kind));
    unitst unit;
    unit.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    unit_undead_infost undead;
    switch (row.kind) {
    case MELANCHOLY: unit.mood = UNIT_MOOD_MELANCHOLY; break;
    case BERSERK: unit.mood = UNIT_MOOD_BERSERK; break;
    case INFANT: unit.mood = 8; break;
    case GHOST: unit.flags3 |= UNIT_FLAGS3_GHOST; break;
    case UNDEAD: unit.undead_info = &undead; break;
    case NO_SLEEP: unit.caste_flags.set_flag(CASTE_RAW_FLAG_NO_SLEEP); break;
    case CURSED_SLEEPLESS: unit.curse_added_traits |= sleepless; break;
    // The caste never sleeps, but the curse takes that trait away, and the removal wins.
    case CURSE_GIVES_SLEEP:
      unit.caste_flags.set_flag(CASTE_RAW_FLAG_NO_SLEEP);
      unit.curse_removed_traits |= sleepless;
      break;
    case PLAIN: break;
    }
    EXPECT_EQ(unit.sleeps_at_night(), row.sleeps);
    // undead is declared after unit and ends first, so the pointer is cleared before that.
    unit.undead_info = nullptr;
  }
}

}  // namespace
