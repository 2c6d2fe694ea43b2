// Script variables as meeting texts see them: lookups by scope and name, the
// colour and text markup, and the records a context may lack.

#include <gtest/gtest.h>

#include <string>

#include "core/id_vector.h"
#include "keepstead/plotinfo.h"
#include "keepstead/script_context.h"
#include "render/screen.h"
#include "ui/interface.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Resolves script variables by scope and name against a small world of two units, one noble and
// one visitor. The fixture swaps these units into the global unit list and links them through a
// meeting record, which the context reads for the MEETING scope. Tests then look values up, expand
// them to text or apply their colour. Since the lookups read globals, SetUp saves them and
// TearDown puts them back.
class script_context : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_units_ = world.units_all;
    saved_civ_ = plotinfo.civ_id;
    saved_mode_ = gamemode;
    saved_trees_ = plotinfo.trees_removed;
    saved_colour_ = {gps.foreground, gps.background, gps.bright, gps.use_palette};
    // The list is emptied so that ids 3 and 8 can only mean the fixture's own units. TearDown
    // restores the saved list, so no pointer to a fixture member stays in the world after the
    // test.
    world.units_all.clear();
    noble.id = 3;
    noble.name.has_name = true;
    noble.name.firstname = "Tamsa";
    noble.civ_id = 77;
    visitor.id = 8;
    visitor.hist_figure_id = 500;
    visitor.flags2 |= UNIT_FLAGS2_VISITOR;
    for (unitst *u : {&noble, &visitor}) id_vector_insert(u, world.units_all);
    // Matches the noble's civ_id, which sets the noble apart from the visitor, whose civilisation
    // is left unset.
    plotinfo.civ_id = 77;
    gamemode = GAMEMODE_KEEPSTEAD;  // citizens are told apart in the keepstead
    // The meeting holds unit ids, not pointers: the actor is the visitor and the target is the
    // noble. The lookups must therefore find both in the world's list.
    meeting.actor_id = 8;
    meeting.target_id = 3;
    context.unit_meeting = &meeting;
  }
  void TearDown() override {
    world.units_all = saved_units_;
    plotinfo.civ_id = saved_civ_;
    gamemode = saved_mode_;
    plotinfo.trees_removed = saved_trees_;
    gps.foreground = saved_colour_.fg;
    gps.background = saved_colour_.bg;
    gps.bright = saved_colour_.bright;
    gps.use_palette = saved_colour_.use_palette;
  }

  // Expansion writes into a string passed by the caller, so each call here starts with an empty
  // one.
  std::string expand(const std::string &form, const std::string &scope, const std::string &name) {
    std::string out;
    context.expand_var(out, form, scope, name);
    return out;
  }

  unitst noble, visitor;
  unit_meetingst meeting;
  diplomat_meetingst diplomat;
  script_contextst context;

 private:
  std::vector<unitst *> saved_units_;
  int32_t saved_civ_ = -1;
  int32_t saved_mode_ = 0;
  int64_t saved_trees_ = 0;
  struct {
    int8_t fg, bg;
    bool bright, use_palette;
  } saved_colour_{};
};

TEST_F(script_context, GlobalNames) {
  plotinfo.trees_removed = 9;
  struct global_case {
    const char *name;
    int32_t kind;
    int32_t number;
  };
  // The table covers the edge cases of a number: plain digits are read as their value, an unknown
  // word gives 0, a range of one value gives that value and a reversed range such as 5 to 2 gives
  // 0. Values that are not numbers leave the number at 0.
  const global_case cases[] = {
      {"DIPLOMACYFLAG_SUCCESS", SCRIPT_VALUE_NUMBER, 4}, {"DIPLOMACYFLAG_FAILURE", SCRIPT_VALUE_NUMBER, 2},
      {"TREESREMOVED", SCRIPT_VALUE_NUMBER, 9},          {"12", SCRIPT_VALUE_NUMBER, 12},
      {"word", SCRIPT_VALUE_NUMBER, 0},                  {"RANGE.3.3", SCRIPT_VALUE_NUMBER, 3},
      {"RANGE.5.2", SCRIPT_VALUE_NUMBER, 0},             {"NULL", SCRIPT_VALUE_NULL, 0},
      {"YOURKEEP", SCRIPT_VALUE_KEEPSTEAD, 0},           {"LOCAL_LARGE_PREDATOR", SCRIPT_VALUE_CREATURE, 0},
  };
  for (const global_case &c : cases) {
    SCOPED_TRACE(c.name);
    const script_valuest v = context.lookup_value("GLOBAL", c.name);
    EXPECT_EQ(v.kind, c.kind);
    EXPECT_EQ(v.number, c.number);
  }
  // The range is drawn at random, so twenty draws are checked against the bounds, both of which
  // are allowed results.
  for (int i = 0; i < 20; ++i) {
    const int32_t n = context.lookup_value("GLOBAL", "RANGE.10.12").number;
    EXPECT_TRUE(n >= 10 && n <= 12) << n;
  }
  EXPECT_EQ(context.lookup_value("GLOBAL", "YOURKEEP").object, &plotinfo);
}

TEST_F(script_context, ScopesAndMissingRecords) {
  EXPECT_EQ(context.lookup_value("MEETING", "NOBLE").object, &noble);
  EXPECT_EQ(context.lookup_value("MEETING", "ACTOR").object, &visitor);
  EXPECT_EQ(expand("NATIVENAME", "MEETING", "NOBLE"), "Tamsa");
  // An unknown scope gives the number 0, which prints as "0", while a unit that cannot be found
  // prints as an empty string.
  EXPECT_EQ(expand("NATIVENAME", "NOWHERE", "NOBLE"), "0");
  EXPECT_EQ(expand("NATIVENAME", "GLOBAL", "7"), "7");

  // Without the diplomat meeting its scopes read as nothing.
  EXPECT_EQ(context.lookup_value("DIPEV", "DIPLOMAT").kind, SCRIPT_VALUE_NUMBER);
  context.diplomat_meeting = &diplomat;
  // This is the visitor's historical figure id, not its unit id 8, so the lookup has to go from
  // the figure to the unit.
  diplomat.diplomat_id = 500;
  EXPECT_EQ(context.lookup_value("DIPEV", "DIPLOMAT").object, &visitor);
  EXPECT_EQ(context.lookup_value("DIPEV", "ASSOCIATE").object, nullptr);

  auto *count = new active_script_var_longst;
  count->name = "COUNT";
  count->value = 41;
  auto *friend_var = new active_script_var_unitst;
  friend_var->name = "FRIEND";
  friend_var->unit = &noble;
  // The DIPSCRIPT scope finds these by their name, and the variable's type decides whether a
  // number or a unit's name is printed.
  diplomat.live_vars = {count, friend_var};
  EXPECT_EQ(expand("NATIVENAME", "DIPSCRIPT", "COUNT"), "41");
  EXPECT_EQ(expand("NATIVENAME", "DIPSCRIPT", "FRIEND"), "Tamsa");
  // Clears the variable's pointer when the unit goes away; the variable stays in the list and
  // expands to nothing.
  friend_var->forget_unit(SCRIPT_VALUE_UNIT, &noble);
  EXPECT_EQ(expand("NATIVENAME", "DIPSCRIPT", "FRIEND"), "");

  // A noble whose unit is gone expands to nothing.
  meeting.target_id = 99;
  // The meeting still names a target, but id 99 is not in the unit list.
  EXPECT_EQ(expand("NATIVENAME", "MEETING", "NOBLE"), "");
}

TEST_F(script_context, SpeakerColours) {
  struct colour_case {
    const char *name;
    int8_t fg;
  };
  const colour_case cases[] = {{"NOBLE", 5}, {"ACTOR", 3}};
  for (const colour_case &c : cases) {
    SCOPED_TRACE(c.name);
    // Starting each round from a dim colour 1 shows that both the foreground and the bright flag
    // were set by the call.
    gps.set_color(1, 1, false);
    context.apply_var_color("MEETING", c.name);
    EXPECT_EQ(gps.foreground, c.fg);
    EXPECT_TRUE(gps.bright);
  }
  // A number leaves the colour as it was.
  gps.set_color(1, 1, false);
  context.apply_var_color("GLOBAL", "3");
  EXPECT_EQ(gps.foreground, 1);
}

}  // namespace
