// Profession colours over the creature's own colour.
#include <gtest/gtest.h>

#include "defs/creature_flags.h"
#include "defs/histfig_vocab.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "world/world.h"
#include "render/screen.h"
#include "units/profession_colors.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"

namespace {

// Gives a creature the colour dim cyan, runs the colour choosers and compares what they leave in
// the global screen state. The choosers return nothing: foreground, background and brightness are
// written to that state, so the fixture saves all three and restores them afterwards. A bare
// profession number is tested first, then a whole unit, whose state as ghost, slave or deity
// outweighs its profession.
class ProfessionColors : public ::testing::Test {
protected:
  ProfessionColors() : saved_fg(gps.foreground), saved_bg(gps.background), saved_br(gps.bright) {
    creature.creature().color[0] = 3;  // cyan, dim
    creature.creature().color[1] = 0;
    creature.creature().color[2] = 0;
    creature.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);
  }
  ~ProfessionColors() override { gps.set_color(saved_fg, saved_bg, saved_br); }
  // Checks the colour left by the latest call, so it has to follow that call directly; the text
  // names the case in a failure.
  void expect(int8_t fg, int8_t bg, bool br, const char *what) {
    EXPECT_EQ(gps.foreground, fg) << what;
    EXPECT_EQ(gps.background, bg) << what;
    EXPECT_EQ(gps.bright, br) << what;
  }
  one_caste_creature creature;
  int8_t saved_fg, saved_bg;
  bool saved_br;
};

TEST_F(ProfessionColors, TheProfessionOverTheCreatureUnlessTheCasteKeepsItsOwn) {
  set_profession_color(0, creature.race, 0, 1);  // a miner
  expect(7, 1, false, "a miner is grey on the given background");
  set_profession_color(76, creature.race, 0, 0);
  expect(5, 0, true, "bright magenta");
  set_profession_color(102, creature.race, 0, 0);
  expect(3, 0, false, "the standard profession keeps the creature's colour");
  set_profession_color(135, creature.race, 0, 0);
  expect(3, 0, false, "beyond the table too");
  // The miner's grey is 7, the same as this background, and would be invisible, so the foreground
  // falls back to 0.
  set_profession_color(0, creature.race, 0, 7);
  expect(0, 7, false, "grey on grey turns black");
  // With this flag the profession is ignored: the miner that gave 7 above now shows the creature's
  // 3.
  creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_NO_UNIT_TYPE_COLOR);
  set_profession_color(0, creature.race, 0, 0);
  expect(3, 0, false, "the caste keeps its colour");
}

TEST_F(ProfessionColors, AUnitShowsItsProfessionAndAGhostShowsPale) {
  unitst unit;
  unit.race = creature.race;
  unit.caste = 0;
  unit.profession = 1;
  unit.select_display_colors(0);
  expect(6, 0, true, "bright brown");
  unit.flags3 |= UNIT_FLAGS3_GHOST;
  // Background 2 is asked for, but a ghost is drawn on 0.
  unit.select_display_colors(2);
  expect(7, 0, true, "a ghost");
}

TEST_F(ProfessionColors, ASlaveShowsGreyAndADeityBrightBrown) {
  history_figurest figure;
  figure.global_id = 300;
  world.history.figures.push_back(&figure);
  unitst unit;
  unit.race = creature.race;
  unit.caste = 0;
  unit.profession = 76;
  // Ties the unit to the figure with global_id 300, through which slavery and godhood are found.
  unit.hist_figure_id = 300;
  auto *slave = new histfig_entity_link_slavest();
  slave->entity_id = 4;
  slave->link_strength = 50;
  figure.entity_links.push_back(slave);
  // Profession 76 alone would be bright magenta, as in the first test; the slave link overrides
  // it.
  unit.select_display_colors(0);
  expect(7, 0, false, "a slave is grey");
  unit.select_display_colors(7);
  expect(0, 7, false, "on grey a slave is black");
  // The slave link goes first, so that the next colour can only come from the deity flag.
  figure.remove_entity_links();
  figure.flags.resize(8);
  figure.flags.set_flag(HISTFIG_FLAG_DEITY);
  unit.select_display_colors(1);
  expect(6, 1, true, "a deity");
  // Drops the pointer to the local figure before it goes out of scope.
  world.history.figures.clear();
}

}  // namespace
