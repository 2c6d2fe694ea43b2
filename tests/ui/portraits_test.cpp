// Portraits and names of units, creatures and items: where and how they are
// drawn, and what a unit or item that is gone draws.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "render/support/screen_fixture.h"
#include "support/grid_reading.h"
#include "support/ui_fixture.h"
#include "support/world_records.h"
#include "ui/portraits.h"
#include "world/world.h"

namespace {

// Replaces the world's creature definitions with one made for the test and provides a text screen,
// unit and item records, and a parent to arrange widgets against.
class portraits : public ui_fixture {
 protected:
  void SetUp() override {
    ui_fixture::SetUp();
    // Copies the pointers and then clears the list, which deletes nothing, so TearDown() can put
    // the same creatures back.
    saved_creatures_ = world.raws.creatures.creatures;
    world.raws.creatures.creatures.clear();
    // Creature 0: 'd' in green, with a caste 0 of its own 'D' in yellow and a
    // caste 1 that uses the creature's.
    auto *dog = new creature_rawst;
    dog->tile = 'd';
    // Colour 2 with the bright flag in slot 2 shows up on the screen as foreground 2 + 8 = 10.
    dog->color[0] = 2;
    dog->color[2] = 1;
    auto *own = new caste_rawst();
    own->token = "FEMALE";
    own->tile = 'D';
    // The caste's character counts only with this flag, and its colour with the one below. The
    // second caste has neither and falls back to the creature's.
    own->caste_flags.set_flag(CASTE_RAW_FLAG_HAS_TILE);
    own->screenf = 6;
    own->screenbright = 1;
    own->caste_flags.set_flag(CASTE_RAW_FLAG_HAS_COLOR);
    dog->caste.push_back(own);
    dog->caste.push_back(new caste_rawst());
    dog->caste.back()->token = "MALE";
    world.raws.creatures.creatures.push_back(dog);
  }
  void TearDown() override {
    // The list holds just the creatures made in SetUp() here, so they are deleted before the saved
    // pointers return.
    for (creature_rawst *c : world.raws.creatures.creatures) delete c;
    world.raws.creatures.creatures = saved_creatures_;
    ui_fixture::TearDown();
  }

  template <class W>
  void place(W &w, interface_rectst at) {
    parent.r = at;
    w.parent = &parent;
    w.set_anchor(13);
    w.arrange();
  }

  // Uses caste 1, the one without a character or colour of its own.
  unitst &named_unit(int32_t id, const std::string &first_name) {
    unitst &u = records.add_unit(id);
    u.race = 0;
    u.caste = 1;
    u.name.has_name = true;
    u.name.firstname = first_name;
    return u;
  }

  scoped_screen screen{60, 20};
  world_records records;
  fixed_parent parent{{0, 0, 0, 0}};

 private:
  std::vector<creature_rawst *> saved_creatures_;
};

TEST_F(portraits, AGoneUnitsNameSaysSo) {
  widgets::unit_name name(12);
  place(name, {4, 5, 23, 6});
  name.render(0);
  // Shown on the widget's top row, 5, whereas the name of a living unit appears one row above the
  // top.
  EXPECT_EQ(seen_row(5, 4, 15), "NULL UNIT! WHY?");
  EXPECT_EQ(scoped_screen::cell(4, 5).fg[0], 4);  // red, not bright

  // A unit portrait of a gone unit draws nothing.
  blank_grids();
  widgets::unit_portrait picture(12);
  place(picture, {4, 5, 8, 7});
  picture.render(0);
  // Blanked cells hold zero, so five zero characters mean the row was not touched.
  EXPECT_EQ(seen_row(6, 4, 5), std::string(5, '\0'));
}

TEST_F(portraits, UnitNameFitsItsWidth) {
  struct fit_case {
    const char *first_name;
    bool two_lines, shorten;
    int32_t width, min_width;
    int32_t row_offset;  // the row below the widget's top where the name shows
    const char *shown;
  };
  // The third name has 25 characters; dropping its last five vowels gives exactly 20. The fourth
  // has no vowels to drop, so 17 characters and three dots fill the 20. In the last case the
  // minimum of 25 replaces the width of 10, leaving 22 characters and the dots.
  const fit_case cases[] = {
      {"Tamsa", false, false, 20, 0, -1, "Tamsa"},
      {"Tamsa", true, false, 20, 0, -1, "Tamsa"},
      // Abbreviation is enough.
      {"Urist Aquamarineflowering", true, true, 20, 0, -1, "Urist Aquamarnflwrng"},
      // It is not: cut, with the cut shown.
      {"Bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", true, true, 20, 0, -1, "Bbbbbbbbbbbbbbbbb..."},
      // The minimum width wins over a narrower rectangle.
      {"Bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", false, false, 10, 25, -1, "Bbbbbbbbbbbbbbbbbbbbbb..."},
  };
  int32_t id = 1;
  for (const fit_case &c : cases) {
    SCOPED_TRACE(c.first_name);
    blank_grids();
    named_unit(id, c.first_name);
    // The unit was just added under this id; the increment gives the next case a unit of its own.
    widgets::unit_name name(id++);
    name.two_lines = c.two_lines;
    name.shorten = c.shorten;
    name.min_width = c.min_width;
    // Both edges are inclusive, so a width of 20 starting at column 2 ends at 21.
    place(name, {2, 8, 2 + c.width - 1, 9});
    name.render(0);
    const std::string shown = c.shown;
    EXPECT_EQ(seen_row(8 + c.row_offset, 2, int32_t(shown.size())), shown);
  }
}

TEST_F(portraits, AGrazersNamesMoveUpForItsWarning) {
  unitst &cow = named_unit(3, "Bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");
  // The flags are sized first so that the grazer bit has a place to be set.
  cow.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
  cow.caste_flags.set_flag(CASTE_RAW_FLAG_GRAZER);
  widgets::unit_name name(3);
  name.two_lines = true;
  name.shorten = true;
  place(name, {2, 8, 21, 10});
  name.render(0);
  // Two rows above the top at 8, where other names sit one row above. The warning takes row 8 and
  // starts one column further in.
  EXPECT_EQ(seen_row(6, 2, 20), "Bbbbbbbbbbbbbbbbb...");
  EXPECT_EQ(seen_row(8, 3, 24), "Grazer: requires pasture");

  // A grazer whose full name fits keeps the usual row.
  blank_grids();
  cow.name.firstname = "Bess";
  // The same widget shows the new name, because it reads the unit again when it renders.
  name.render(0);
  EXPECT_EQ(seen_row(7, 2, 4), "Bess");
  EXPECT_EQ(seen_row(8, 3, 6), "Grazer");
}

TEST_F(portraits, PicturesInTextDisplay) {
  unitst &u = named_unit(5, "Rex");
  struct picture_case {
    const char *name;
    std::unique_ptr<widgets::widget> widget;
    uint8_t ch;
    uint8_t fg;
  };
  // The foreground is the colour plus 8 for bright. Caste -1 asks for the creature itself, and
  // creature 7 lies beyond the single one defined, which gives the question mark.
  picture_case cases[] = {
      {"unit uses its caste's character", std::make_unique<widgets::unit_portrait>(5), 'd', 2 + 8},
      {"creature with its own caste", std::make_unique<widgets::creature_portrait>(int16_t(0), int16_t(0)), 'D', 6 + 8},
      {"creature without a caste", std::make_unique<widgets::creature_portrait>(int16_t(0), int16_t(-1)), 'd', 2 + 8},
      {"no such creature", std::make_unique<widgets::creature_portrait>(int16_t(7), int16_t(-1)), '?', 4 + 8},
  };
  (void)u;
  for (picture_case &c : cases) {
    SCOPED_TRACE(c.name);
    blank_grids();
    place(*c.widget, {10, 3, 14, 5});
    c.widget->render(0);
    // The middle cell of columns 10 to 14 and rows 3 to 5.
    EXPECT_EQ(seen_char(12, 4), c.ch);
    EXPECT_EQ(scoped_screen::cell(12, 4).fg[0], c.fg);
  }
}

TEST_F(portraits, ItemPictureAndName) {
  item_skin_tannedst &hide = records.add_item();
  widgets::item_portrait picture(hide.id);
  place(picture, {10, 3, 14, 5});
  picture.render(0);
  EXPECT_EQ(seen_char(12, 4), 225);

  widgets::item_name name(hide.id);
  // A rectangle of one row at 8; the name appears at 7, one row above, as unit names do.
  place(name, {10, 8, 30, 8});
  name.render(0);
  EXPECT_EQ(seen_row(7, 10, 11), "tanned hide");

  // Graphics display without a picture for the item draws nothing.
  scoped_screen::set_graphics(true);
  // Removes the character drawn in text display, which would otherwise still be in the cell
  // checked below.
  blank_grids();
  picture.render(0);
  EXPECT_EQ(seen_char(12, 4), 0);
}

TEST_F(portraits, EntryLabelsAreLowerCase) {
  unitst &u = named_unit(9, "Tamsa");
  item_skin_tannedst &hide = records.add_item();
  EXPECT_EQ(get_entry_label(std::variant<unitst *, itemst *>(&u)), "tamsa");
  EXPECT_EQ(get_entry_label(std::variant<unitst *, itemst *>(&hide)), "tanned hide");
  // The cast picks the unit alternative, since a bare nullptr would fit both pointer types. The
  // variant does hold a value, yet a null unit is reported with the exception for a wrong
  // alternative.
  EXPECT_THROW(get_entry_label(std::variant<unitst *, itemst *>(static_cast<unitst *>(nullptr))),
               std::bad_variant_access);
}

}  // namespace
