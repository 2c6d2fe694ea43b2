// The decoration screen's opener: the choices a job or work order offers,
// the jobs that cannot be specified, the races an armour item is sized for,
// and a lone image choice going straight to the image designer.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "core/enabler.h"
#include "defs/creature_flags.h"
#include "input/interface_key_ids.h"
#include "defs/entity_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/material_vocab.h"
#include "defs/misc/descriptors.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "keepstead/game.h"
#include "keepstead/play_screens/decoration_screen.h"
#include "keepstead/play_screens/image_designer.h"
#include "keepstead/plotinfo.h"
#include "keepstead/work_order.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "render/support/screen_fixture.h"
#include "units/support/one_caste_creature.h"
#include "world/world.h"

namespace {

// Supplies one workshop, one stone and references to the global decoration screen and image
// designer, so a test can open the screen on a job or order and read the result straight from the
// globals. TearDown puts those globals back to a closed state, since they outlive the jobs and
// orders the tests build on their stacks.
class DecorationScreen : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // in_workshop() refers to the shop by this id, so the two numbers must match. The position is
    // read back by the test of the opener.
    shop->id = 55;
    shop->centerx = 10;
    shop->centery = 11;
    shop->z = 3;
    world.building_handler.all.push_back(shop.get());
    // A stone, so that a requirement of any stone has a material to list.
    add_inorganic("granite", true, false);
  }
  void TearDown() override
  {
    // Clearing frees nothing: the list holds a bare pointer and the unique_ptr below owns the
    // shop.
    world.building_handler.all.clear();
    // Removes from the back just as many as add_inorganic() counted, so materials that stood
    // before them stay. A test that adds one any other way would upset the count.
    for (size_t i = 0; i < added_inorganics; ++i) {
      delete world.raws.inorganics.inorganics.back();
      world.raws.inorganics.inorganics.pop_back();
    }
    // The screen may still point at a job or order of the finished test, so the whole struct is
    // replaced, not just its open flag.
    game.main_interface.decoration_spec = decoration_specificationst{};
    game.main_interface.image_designer.open = 0;
    plotinfo.race_id = saved_race;
  }
  // The stone flag sits on the material and the soil flag on the raw itself. A material's index is
  // its place in the list: granite is 0 when the list starts empty, and later ones follow in the
  // order of the calls.
  void add_inorganic(const char *name, bool stone, bool soil)
  {
    auto *raw = new inorganic_rawst();
    raw->material.state_name[MATERIAL_STATE_SOLID] = name;
    if (stone) raw->material.flags.set_flag(MATERIAL_FLAG_IS_STONE);
    if (soil) raw->flags.set_flag(INORGANIC_SOIL);
    world.raws.inorganics.inorganics.push_back(raw);
    ++added_inorganics;
  }
  // The building reference is what ties the job to the shop. Without it the screen refuses to
  // open, as the closed cases below show.
  static void in_workshop(jobst &job, int16_t type)
  {
    job.job_type = type;
    job.add_general_ref(GENERAL_REF_BUILDING_HOLDER, 55);
  }
  static void open_requirement(jobst &job)
  {
    auto *r = new job_item_requirementst();
    r->mat_type = 0;  // any material: the player may choose one
    job.job_items.push_back(r);
  }

  // Declared first, so the screen buffer is there before the other members are built and goes away
  // after them.
  scoped_screen grid{160, 60};
  std::unique_ptr<building_workshopst> shop = std::make_unique<building_workshopst>();
  decoration_specificationst &screen = game.main_interface.decoration_spec;
  image_designerst &designer = game.main_interface.image_designer;
  // Read when the fixture is constructed, which is before SetUp and before a test can change the
  // race.
  int16_t saved_race = plotinfo.race_id;
  size_t added_inorganics = 0;
};

// The job has no requirements, so the image is its single choice. The opener then enters it at
// once, and writing a reference in the designer closes both windows.
TEST_F(DecorationScreen, ALoneImageChoiceOpensTheDesignerWhichClosesTheScreenWithIt)
{
  jobst statue;
  in_workshop(statue, 79);
  // The workshop's details button is one of the screen's openers.
  open_job_details(statue, 0);
  ASSERT_EQ(screen.open, 1);
  EXPECT_EQ(screen.entry_kinds, std::vector<int32_t>{DECORATION_ENTRY_IMAGE});
  EXPECT_EQ(screen.selected_kind, DECORATION_ENTRY_IMAGE);
  EXPECT_EQ(screen.workshop, shop.get());
  EXPECT_EQ(screen.workshop_x, 10);
  EXPECT_EQ(screen.workshop_z, 3);
  ASSERT_EQ(designer.open, 1);
  EXPECT_EQ(designer.context, IMAGE_DESIGNER_DECORATION_SHORTCUT);
  EXPECT_EQ(designer.request_job, &statue);
  // rfind with position 0 can match only at the start, so this checks the title's beginning and
  // leaves the rest open.
  EXPECT_EQ(designer.title.rfind("Image information for ", 0), 0u) << designer.title;
  // Opened from a sheet (context 0) the window is the sheet's; from the info
  // window (context 2) the wide one.
  EXPECT_EQ(designer.get_rect(0, 159).x2, 159 - 39);
  // Changing the decoration screen's context is enough to move the designer's right edge, from 39
  // columns short of the window's edge to 28.
  screen.context = 2;
  EXPECT_EQ(designer.get_rect(0, 159).x2, 159 - 28);
  EXPECT_EQ(designer.get_rect(0, 159).y1, 4);

  designer.write_reference(IMAGE_REF_SITE, 7, -1);
  EXPECT_EQ(statue.art_spec_kind, IMAGE_REF_SITE);
  EXPECT_EQ(statue.art_spec_id, 7);
  EXPECT_EQ(screen.open, 0) << "the screen closes with the designer";
}

// Walks through what the opener offers: a statue with a requirement, a dye job against a dye
// order, and three jobs that must leave the screen closed.
TEST_F(DecorationScreen, EntriesByJobOrOrderAndTheJobsThatCannotBeSpecified)
{
  // A statue with an open requirement offers both, so nothing opens at once.
  jobst statue;
  in_workshop(statue, 79);
  open_requirement(statue);
  open_decoration_specification(screen, designer, &statue, nullptr, 0);
  EXPECT_EQ(screen.entry_kinds, (std::vector<int32_t>{DECORATION_ENTRY_MATERIAL, DECORATION_ENTRY_IMAGE}));
  // The parameter depends on the kind of entry. For a material it is the index of the requirement,
  // for an image it is -1, and for a dye, below, it is the job type.
  EXPECT_EQ(screen.entry_params, (std::vector<int32_t>{0, -1}));
  EXPECT_EQ(screen.selected_kind, -1);
  EXPECT_EQ(designer.open, 0);

  // Dyeing is chosen on an order, never on its job.
  jobst dye;
  in_workshop(dye, 190);
  open_requirement(dye);
  open_decoration_specification(screen, designer, &dye, nullptr, 0);
  EXPECT_EQ(screen.entry_kinds, std::vector<int32_t>{DECORATION_ENTRY_MATERIAL});
  work_orderst order;
  order.job_type = 190;
  open_decoration_specification(screen, designer, nullptr, &order, 3);
  ASSERT_NE(order.requirements_cache, nullptr) << "an order gets its requirements built";
  ASSERT_FALSE(screen.entry_kinds.empty());
  // The dye entry comes after those for the order's requirements, so it is looked for at the back,
  // whatever their number.
  EXPECT_EQ(screen.entry_kinds.back(), DECORATION_ENTRY_DYE);
  EXPECT_EQ(screen.entry_params.back(), 190);
  EXPECT_EQ(screen.workshop, nullptr);
  // An order stands in no workshop, so the pointer is null and the position gets -30000 in place
  // of a coordinate.
  EXPECT_EQ(screen.workshop_x, -30000);

  // One way of spoiling a job, with its name for the trace. The lambdas capture nothing, which is
  // what lets them convert to plain function pointers.
  struct casest {
    const char *what;
    void (*spoil)(jobst &);
  };
  const casest closed[] = {
      {"under way", [](jobst &j) { j.completion_timer = 1; }},
      {"holding an item", [](jobst &j) { j.add_item(nullptr, 0, -1, -1); }},
      {"in no workshop", [](jobst &j) { j.general_refs.clear(); }},
  };
  for (const casest &c : closed) {
    SCOPED_TRACE(c.what);
    jobst job;
    // Each case starts from the statue job that opened the designer in the test above, so a closed
    // screen can only come from the one thing spoiled.
    in_workshop(job, 79);
    c.spoil(job);
    open_decoration_specification(screen, designer, &job, nullptr, 0);
    EXPECT_EQ(screen.open, 0);
    EXPECT_EQ(designer.open, 0);
  }
}

// Three races test the filter: one to put first, one to keep and one to leave out.
TEST_F(DecorationScreen, ArmourIsSizedForThePlayersRaceFirstAndOnlyOnce)
{
  one_caste_creature own, stranger, beast;
  for (one_caste_creature *c : {&own, &stranger, &beast}) {
    // The flag arrays are sized in bits, hence the bytes times eight, and must be sized before the
    // flags are set.
    c->creature().flags.resize(CREATURE_FLAG_BYTES * 8);
    c->caste().caste_flags.resize(23 * 8);
    c->caste().caste_flags.set_flag(CASTE_RAW_FLAG_EQUIPS);
    c->creature().token = "RACE" + std::to_string(c->race);
  }
  // Learning is needed in each case, together with either occurring as an entity race or being
  // open to outsiders. The player's race has the first pair, the stranger the second, and the
  // beast fails because it does not learn.
  own.creature().flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_INTELLIGENT_LEARNS);
  own.creature().flags.set_flag(CREATURE_RAW_FLAG_OCCURS_AS_ENTITY_RACE);
  stranger.creature().flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_INTELLIGENT_LEARNS);
  stranger.creature().flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_OUTSIDER_CONTROLLABLE);
  beast.creature().flags.set_flag(CREATURE_RAW_FLAG_OCCURS_AS_ENTITY_RACE);  // learns nothing
  plotinfo.race_id = int16_t(own.race);
  work_orderst order;
  order.job_type = 100;  // armour
  open_decoration_specification(screen, designer, nullptr, &order, 4);
  ASSERT_FALSE(screen.entry_kinds.empty());
  EXPECT_EQ(screen.entry_kinds.back(), DECORATION_ENTRY_SIZE);
  // The player's race qualifies twice, as the player's own and as a learning entity race, yet it
  // must appear once, in front.
  EXPECT_EQ(screen.race_choices, (std::vector<int32_t>{own.race, stranger.race}));
  EXPECT_EQ(screen.shown_race_choices, screen.race_choices);
}

}  // namespace

// The screen's own drawing and input: where it stands, what its rows say,
// leaving, clicking and scrolling.
class DecorationScreenView : public DecorationScreen {
 protected:
  // Puts the mouse flags down before the base TearDown runs, as they are global and a click left
  // over would reach the next test.
  void TearDown() override
  {
    enabler.mouse_in_grid = enabler.mouse_left_click = enabler.mouse_right_click = false;
    DecorationScreen::TearDown();
  }
  // Presses the button for one feed(). The screen lowers the flag when it takes the click, so each
  // click needs its own call.
  static void click() { enabler.mouse_in_grid = enabler.mouse_left_click = true; }
  // Builds a job with a single requirement and returns the text of its row. The text lives in a
  // static string, so the pointer holds only until the next call.
  static const char *material_row(int16_t mat_type, int32_t mat_index, int16_t item_type, uint32_t flags2,
                                  int32_t width)
  {
    static std::string text;
    job_item_requirementst r;
    r.mat_type = mat_type;
    r.mat_index = mat_index;
    r.item_type = item_type;
    r.flags2 = flags2;
    jobst job;
    // The job gets a heap copy, not the address of the local requirement.
    job.job_items.push_back(new job_item_requirementst(r));
    decoration_specificationst s;
    s.job = &job;
    s.entry_kinds = {DECORATION_ENTRY_MATERIAL};
    s.entry_params = {0};
    text = decoration_entry_text(s, 0, width);
    return text.c_str();
  }
};

// Contexts 0 and 3 stand beside the sheet, context 2 over the lists. The right edge is the
// window's less 39 or less 28: 239 gives 200, 159 gives 131.
TEST_F(DecorationScreenView, TheScreenStandsBesideTheSheetOrOverTheLists)
{
  struct casest {
    int32_t context, right;
    decoration_screen_rectst expected;
  };
  const casest cases[] = {
      // Beside the sheet it is never wider than 100 columns, kept to the right.
      {0, 239, {5, 52, 101, 200}},
      {3, 239, {5, 52, 101, 200}},
      {0, 120, {5, 52, 6, 81}},
      {2, 159, {4, 56, 4, 131}},
  };
  for (const casest &c : cases) {
    // Packs both inputs into one number for the trace: context 3 with right edge 239 shows as
    // 3239.
    SCOPED_TRACE(c.context * 1000 + c.right);
    screen.context = c.context;
    const decoration_screen_rectst r = screen.get_rect(0, c.right);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.bottom, c.expected.bottom);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.right, c.expected.right);
    // Of the contexts listed, 0 and 3 divide by three and must keep to 100 columns, while context
    // 2 spans 4 to 131, which is 128.
    EXPECT_EQ(r.right - r.left + 1 <= 100, c.context % 3 == 0);
  }
}

TEST_F(DecorationScreenView, EachRowNamesItsChoiceAndAMaterialRowNamesTheMaterial)
{
  // These rows show what decides the word: material type 0 gives stone; with type -1 the item type
  // or a flag decides, and with none of them the row says just material.
  EXPECT_STREQ(material_row(0, -1, -1, 0, 60), "Specify stone");
  EXPECT_STREQ(material_row(-1, -1, 5, 0, 60), "Specify wood");
  EXPECT_STREQ(material_row(-1, -1, 58, 0, 60), "Specify cloth");
  EXPECT_STREQ(material_row(-1, -1, -1, 0x80000000u, 60), "Specify yarn");
  EXPECT_STREQ(material_row(-1, -1, -1, 0, 60), "Specify material");
  // Cut to a row eight columns wide: five characters, the last three dots.
  EXPECT_STREQ(material_row(-1, -1, -1, 0, 8), "Sp...");
  // Both cuts lose three columns: a width of 8 leaves five characters and 6 leaves three, too few
  // to give up three for dots.
  EXPECT_STREQ(material_row(-1, -1, -1, 0, 6), "Spe") << "too short for dots";

  screen.entry_kinds = {DECORATION_ENTRY_IMAGE, DECORATION_ENTRY_DYE, DECORATION_ENTRY_MIXED_COLORS,
                        DECORATION_ENTRY_PLANT, 9};
  EXPECT_EQ(decoration_entry_text(screen, 0, 60), "Specify image");
  EXPECT_EQ(decoration_entry_text(screen, 1, 60), "Specify color");
  EXPECT_EQ(decoration_entry_text(screen, 2, 60), "Specify color");
  EXPECT_EQ(decoration_entry_text(screen, 3, 60), "Specify plant");
  EXPECT_EQ(decoration_entry_text(screen, 4, 60), "") << "an unknown kind gets an empty row";
}

TEST_F(DecorationScreenView, LeavingGoesBackToTheRowsOrClosesAndClicksStayOnTheScreen)
{
  jobst statue;
  in_workshop(statue, 79);
  open_requirement(statue);
  open_decoration_specification(screen, designer, &statue, nullptr, 2);
  ASSERT_EQ(screen.entry_kinds.size(), 2u);
  // Rows from 7 (the inner area's top is 4), three lines each.
  screen.render(0, 0, 159);
  EXPECT_EQ(scoped_screen::row_text(8, 4, 13), "Specify stone");
  EXPECT_EQ(scoped_screen::row_text(11, 4, 13), "Specify image");

  ui_key_set none;
  click();
  // feed() takes the column before the row, the other way round from row_text(). It answers false
  // for a choice on a row, though the click is used up.
  EXPECT_FALSE(screen.feed(none, 10, 8, 0, 159)) << "the material row";
  EXPECT_EQ(screen.selected_kind, DECORATION_ENTRY_MATERIAL);
  EXPECT_FALSE(enabler.mouse_left_click);
  ui_key_set leave{interface_key::LEAVESCREEN};
  screen.feed(leave, 10, 8, 0, 159);
  EXPECT_EQ(screen.open, 1);
  EXPECT_EQ(screen.selected_kind, -1) << "back to the rows";
  // The key is taken out of the set once used, so one press leaves only one level.
  EXPECT_TRUE(leave.empty());

  // A click on the frame but on no row is the screen's; one outside closes it.
  click();
  EXPECT_TRUE(screen.feed(none, 60, 5, 0, 159));
  EXPECT_EQ(screen.open, 1);
  EXPECT_FALSE(enabler.mouse_left_click);
  click();
  // Column 1 lies left of the frame, which starts at column 4 in this context.
  EXPECT_TRUE(screen.feed(none, 1, 20, 0, 159));
  EXPECT_EQ(screen.open, 0);

  // The image row opens the designer on the job.
  open_decoration_specification(screen, designer, &statue, nullptr, 2);
  click();
  EXPECT_FALSE(screen.feed(none, 10, 11, 0, 159));
  EXPECT_EQ(designer.open, 1);
  EXPECT_EQ(designer.request_job, &statue);
  // Closed by hand, so the next opening does not start with the designer still up.
  designer.open = 0;

  // With one choice there are no rows to go back to: leaving closes.
  jobst plain;
  in_workshop(plain, 0);
  open_requirement(plain);
  open_decoration_specification(screen, designer, &plain, nullptr, 2);
  ASSERT_EQ(screen.selected_kind, DECORATION_ENTRY_MATERIAL);
  // The first leaving emptied the set, so the key is put in again.
  leave = {interface_key::LEAVESCREEN};
  screen.feed(leave, 10, 8, 0, 159);
  EXPECT_EQ(screen.open, 0);
}

TEST_F(DecorationScreenView, MoreRowsThanFitGetTheBarAndItsArrowsKeepTheLastPage)
{
  // Replaces the fixture's 60-row grid for this test. The lower height leaves rows 7 to 24 for
  // entries, six at three lines each.
  scoped_screen short_grid{160, 28};  // six rows of three lines from row 7
  screen.open = 1;
  screen.context = 2;
  screen.entry_kinds.assign(10, DECORATION_ENTRY_TYPE);
  screen.entry_params.assign(10, -1);
  EXPECT_EQ(screen.visible_entries(0, 159), 6);
  // With ten entries and six visible, the last page starts at 10 - 6 = 4, the largest useful
  // scroll.
  screen.entry_scroll = 4;
  ui_key_set none;
  // The bar stands in columns 130 and 131; the down arrow on row 7 + 18 - 1.
  click();
  screen.feed(none, 130, 24, 0, 159);
  EXPECT_EQ(screen.entry_scroll, 4) << "already on the last page";
  click();
  // The up arrow is at the top of the bar, row 7. This click uses the bar's other column, so both
  // are shown to work.
  screen.feed(none, 131, 7, 0, 159);
  EXPECT_EQ(screen.entry_scroll, 3);
  // A scroll field past the end still shows the last six rows.
  screen.entry_scroll = 40;
  // A different kind in the last entry makes it recognisable. With the scroll held to 4, entry 9
  // is the sixth row, whose text is at 8 + 5 * 3 = 23.
  screen.entry_kinds.back() = DECORATION_ENTRY_IMAGE;
  screen.render(0, 0, 159);
  EXPECT_EQ(scoped_screen::row_text(8 + 15, 4, 13), "Specify image");
}

TEST_F(DecorationScreenView, DecorationTypesFollowTheGroupAndAChoiceIsWrittenIntoTheJob)
{
  entity_rawst raw;
  // Zeroed by hand, since the first part of the test needs a group without any preference.
  std::fill(std::begin(raw.item_improvement_modifier), std::end(raw.item_improvement_modifier), 0);
  historical_entityst group;
  group.entity_raw = &raw;
  // The government will point at a local of this test, so the old pointer is kept and put back at
  // the end; the fixture does not do it.
  historical_entityst *saved_group = plotinfo.site_government;
  plotinfo.site_government = &group;

  jobst stud;
  in_workshop(stud, 103);
  // An image is set beforehand, so that its removal by another decoration can be seen.
  stud.art_spec_kind = 2, stud.art_spec_id = 7;
  // A group that favours none is offered all five, image first.
  open_decoration_specification(screen, designer, &stud, nullptr, 2);
  ASSERT_EQ(screen.selected_kind, DECORATION_ENTRY_TYPE) << "the lone choice is entered at once";
  EXPECT_EQ(screen.improvement_kinds, (std::vector<int32_t>{0, 3, 1, 2, 4}));
  screen.render(0, 0, 159);
  EXPECT_EQ(scoped_screen::row_text(8, 4, 12), "Setting type");
  EXPECT_EQ(scoped_screen::row_text(11, 4, 5), "Image");
  EXPECT_EQ(scoped_screen::row_text(14, 4, 5), "Bands");

  // "Covered" is written into the job, which loses its image, and closes.
  ui_key_set none;
  click();
  // The rows follow the list 0, 3, 1, 2, 4, so the third, with its text on row 17, is kind 1.
  EXPECT_FALSE(screen.feed(none, 10, 17, 0, 159));
  EXPECT_EQ(stud.spec_id, 1);
  EXPECT_EQ(stud.art_spec_kind, -1);
  EXPECT_EQ(stud.art_spec_id, -1);
  EXPECT_EQ(screen.open, 0);

  // "Image" hands over to the designer and the list waits underneath.
  raw.item_improvement_modifier[3] = raw.item_improvement_modifier[4] = 1;
  // Once the group favours some kinds, only those are offered.
  open_decoration_specification(screen, designer, &stud, nullptr, 2);
  EXPECT_EQ(screen.improvement_kinds, (std::vector<int32_t>{3, 4}));
  raw.item_improvement_modifier[0] = 1;
  // Entering the choice again rebuilds the list from the changed modifiers without reopening the
  // screen.
  screen.enter_choice(designer);
  ASSERT_EQ(screen.improvement_kinds.front(), 0);
  click();
  // Unlike the other choices this click answers true, and the screen stays open beneath the
  // designer. The kind, 0, is written to the job as the designer opens.
  EXPECT_TRUE(screen.feed(none, 10, 11, 0, 159));
  EXPECT_EQ(designer.open, 1);
  EXPECT_EQ(designer.context, IMAGE_DESIGNER_DECORATION_LIST);
  EXPECT_EQ(screen.open, 1);
  EXPECT_EQ(stud.spec_id, 0);
  plotinfo.site_government = saved_group;
}

TEST_F(DecorationScreenView, ArmourIsSizedFromAFilteredListOfRaces)
{
  one_caste_creature own, stranger;
  own.creature().name[1] = "stoutlings";
  stranger.creature().name[1] = "goblins";
  plotinfo.race_id = int16_t(own.race);
  work_orderst order;
  order.job_type = 100;
  // The cache is filled with a requirement whose quantity of 99 marks it as old; choosing a size
  // must replace it.
  order.requirements_cache = new work_order_requirementsst();
  auto *stale = new job_item_requirementst();
  stale->quantity = 99;
  order.requirements_cache->list.push_back(stale);
  screen.open = 1;
  screen.context = 4;
  screen.work_order = &order;
  screen.race_choices = {own.race, stranger.race};
  // The state the opener would build is set by hand. The kind has to be in place before
  // enter_choice(), which acts on it.
  screen.selected_kind = DECORATION_ENTRY_SIZE;
  screen.enter_choice(designer);
  EXPECT_EQ(screen.shown_race_choices, screen.race_choices);

  // An order with no size yet names the player's race; the filter box is idle.
  screen.render(0, 0, 159);
  // Once a choice is entered the lines change their meaning: the heading is at 8, the filter box
  // at 11 and the first item at 14.
  EXPECT_EQ(scoped_screen::row_text(8, 4, 14), "For stoutlings");
  EXPECT_EQ(scoped_screen::row_text(11, 6, 3), "...");
  EXPECT_EQ(scoped_screen::row_text(14, 4, 10), "stoutlings");

  // Upper case finds the lower-case name, so the filter ignores case. The next one, "in", occurs
  // inside both names, so a match need not be at the start.
  screen.race_filter = "GOB";
  screen.filter_races();
  EXPECT_EQ(screen.shown_race_choices, std::vector<int32_t>{stranger.race});
  screen.race_filter = "in";
  screen.filter_races();
  EXPECT_EQ(screen.shown_race_choices, (std::vector<int32_t>{own.race, stranger.race})) << "in the built order";

  // The second row: the order is sized for goblins and its requirements remade.
  ui_key_set none;
  click();
  EXPECT_FALSE(screen.feed(none, 10, 17, 0, 159));
  EXPECT_EQ(order.specifier, stranger.race);
  for (const job_item_requirementst *r : order.requirements_cache->list) EXPECT_NE(r->quantity, 99) << "remade";
  EXPECT_EQ(screen.open, 0);
}

TEST_F(DecorationScreenView, AStoneBoulderListsOnlyStoneByNameAndTheFirstRequirementSetsTheJob)
{
  // The indices below count on granite being 0, so the test stops here if other materials are
  // loaded.
  ASSERT_EQ(world.raws.inorganics.inorganics.size(), 1u) << "granite of the fixture alone";
  add_inorganic("obsidian", true, false);
  add_inorganic("loam", true, true);    // soil
  add_inorganic("clay", false, false);  // not a stone
  add_inorganic("basalt", true, false);
  jobst job;
  in_workshop(job, 0);
  for (int i = 0; i < 2; ++i) {
    auto *r = new job_item_requirementst();
    r->item_type = ITEM_TYPE_BOULDER;
    r->mat_type = 0;
    job.job_items.push_back(r);
  }
  open_decoration_specification(screen, designer, &job, nullptr, 2);
  ASSERT_EQ(screen.entry_kinds.size(), 2u);
  ui_key_set none;
  click();
  screen.feed(none, 10, 11, 0, 159);  // the second requirement
  ASSERT_EQ(screen.selected_kind, DECORATION_ENTRY_MATERIAL);
  // Obsidian is 1, loam 2, clay 3 and basalt 4. Loam drops out as soil and clay for want of the
  // stone flag, leaving 0, 1 and 4.
  EXPECT_EQ(screen.all_material_indices, (std::vector<int32_t>{0, 1, 4})) << "no soil, nothing but stone";
  EXPECT_EQ(screen.material_indices, (std::vector<int32_t>{4, 0, 1})) << "by name";
  screen.render(0, 0, 159);
  EXPECT_EQ(scoped_screen::row_text(8, 4, 16), "Setting material");
  EXPECT_EQ(scoped_screen::row_text(14, 4, 6), "Basalt");

  // Each change of the filter starts again from the whole list.
  screen.material_filter = "gr";
  screen.filter_materials();
  EXPECT_EQ(screen.material_indices, std::vector<int32_t>{0});
  screen.material_filter = "S";
  // Still case-blind: "S" finds basalt and obsidian. Had the search run within the earlier result,
  // granite alone, it would find nothing.
  screen.filter_materials();
  EXPECT_EQ(screen.material_indices, (std::vector<int32_t>{4, 1}));

  // Materials at hand come first, counted as exactly as the records allow.
  screen.material_filter.clear();
  // The counts match all_material_indices by position, not by material: the second entry gives
  // 1234 to obsidian. It moves to the front, and the two at zero keep their name order.
  screen.all_material_counts = {0, 1234, 0};
  screen.filter_materials();
  EXPECT_EQ(screen.material_indices, (std::vector<int32_t>{1, 4, 0}));
  const int32_t saved_records = plotinfo.records_progress;
  // With this much record keeping 1234 is shown as 1200 with a question mark. The value is global
  // and is put back right after the drawing.
  plotinfo.records_progress = 500;
  screen.render(0, 0, 159);
  EXPECT_EQ(scoped_screen::row_text(14, 126, 5), "1200?") << "ends a column short of the row's edge";
  plotinfo.records_progress = saved_records;
  screen.material_filter = "S";
  screen.filter_materials();
  EXPECT_EQ(screen.material_indices, (std::vector<int32_t>{1, 4}));

  // The second requirement takes the material and the job keeps its own.
  click();
  // The filter leaves obsidian on row 14 and basalt on row 17, so this click picks material 4.
  EXPECT_FALSE(screen.feed(none, 10, 17, 0, 159));
  EXPECT_EQ(job.job_items[1]->mat_index, 4);
  EXPECT_EQ(job.mat_index, -1);
  EXPECT_EQ(screen.open, 0);
  // The first sets the job too.
  open_decoration_specification(screen, designer, &job, nullptr, 2);
  click();
  // Opening again starts the list afresh, without the old filter or counts, so basalt is back on
  // row 14 for the next click.
  screen.feed(none, 10, 8, 0, 159);
  click();
  screen.feed(none, 10, 14, 0, 159);
  EXPECT_EQ(job.job_items[0]->mat_index, 4);
  EXPECT_EQ(job.mat_type, 0);
  EXPECT_EQ(job.mat_index, 4);
}

// Chooses a material twice for one requirement. What it first asked for has to be stored at the
// first choice and left alone at the second, or the list would shrink to the material already
// chosen.
TEST_F(DecorationScreenView, AChosenMaterialStaysOpenToChoiceAndKeepsWhatItFirstAskedFor)
{
  add_inorganic("basalt", true, false);
  jobst job;
  in_workshop(job, 0);
  for (int i = 0; i < 2; ++i) {
    auto *r = new job_item_requirementst();
    r->item_type = ITEM_TYPE_BOULDER;
    r->mat_type = 0;
    // A flag with a recognisable value, to be found again in initial_flags2.
    r->flags2 = 0x20u;
    job.job_items.push_back(r);
  }
  const job_item_requirementst &first = *job.job_items[0];
  ui_key_set none;
  // Basalt, then granite: the rows are in name order.
  for (const int32_t row : {14, 17}) {
    open_decoration_specification(screen, designer, &job, nullptr, 2);
    ASSERT_EQ(screen.entry_kinds.size(), 2u) << "a chosen requirement can be chosen again";
    // On the second pass basalt is already chosen, yet the row still speaks of stone.
    EXPECT_EQ(decoration_entry_text(screen, 0, 60), "Specify stone");
    click();
    screen.feed(none, 10, 8, 0, 159);
    ASSERT_EQ(screen.selected_kind, DECORATION_ENTRY_MATERIAL);
    EXPECT_EQ(screen.all_material_indices, (std::vector<int32_t>{0, 1})) << "every stone, as first asked";
    click();
    screen.feed(none, 10, row, 0, 159);
  }
  EXPECT_EQ(first.mat_type, 0);
  EXPECT_EQ(first.mat_index, 0) << "granite, the second choice";
  EXPECT_EQ(job.mat_index, 0);
  EXPECT_EQ(first.detail_flags & 1u, 1u);
  EXPECT_EQ(first.initial_mat_type, 0);
  // The requirement began with index -1. Had the second choice stored it again, this would read 1,
  // the basalt chosen first.
  EXPECT_EQ(first.initial_mat_index, -1) << "remembered at the first choice only";
  EXPECT_EQ(first.initial_flags2, 0x20u);
  EXPECT_EQ(job.job_items[1]->detail_flags, 0u) << "the other requirement was never chosen";
}

TEST_F(DecorationScreenView, PlantsQualifyByTheJobAndNoneGoesBackToTheRows)
{
  std::vector<plant_rawst *> added;
  auto add_plant = [&](const char *name, std::initializer_list<int32_t> flags) {
    auto *plant = new plant_rawst();
    // The flags need their room before set_flag() is called on them.
    plant->flags.resize(88);
    plant->name = name;
    for (int32_t f : flags) plant->flags.set_flag(f);
    world.raws.plants.plants.push_back(plant);
    added.push_back(plant);
  };
  // The expected indices count from an empty list: wheat 0, flax 1, barley 2 and pod 3.
  ASSERT_TRUE(world.raws.plants.plants.empty());
  add_plant("wheat", {PLANT_MILL});
  add_plant("flax", {PLANT_THREAD});
  add_plant("barley", {PLANT_MILL});
  add_plant("pod", {PLANT_HAS_SHRUB_GROWTH_PRODUCT});

  // Job 106 takes the plants for milling, by name barley then wheat; job 110 takes those with
  // thread or a shrub growth product; job 112 finds none here.
  struct casest {
    int16_t job_type;
    std::vector<int32_t> plants;  // as shown
  } cases[] = {{106, {2, 0}}, {110, {1, 3}}, {112, {}}};
  for (const casest &c : cases) {
    jobst job;
    in_workshop(job, c.job_type);
    open_requirement(job);
    open_decoration_specification(screen, designer, &job, nullptr, 2);
    ASSERT_EQ(screen.entry_kinds.size(), 2u) << c.job_type;
    ui_key_set none;
    click();
    screen.feed(none, 10, 11, 0, 159);
    EXPECT_EQ(screen.plant_indices, c.plants) << c.job_type;
    // With nothing to list, the choice is given up and the selection returns to -1, so the player
    // is not left with an empty list.
    EXPECT_EQ(screen.selected_kind, c.plants.empty() ? -1 : DECORATION_ENTRY_PLANT) << c.job_type;
  }

  // Plants at hand come first; the choice goes into the first requirement.
  jobst mill;
  in_workshop(mill, 106);
  open_requirement(mill);
  open_decoration_specification(screen, designer, &mill, nullptr, 2);
  screen.selected_kind = DECORATION_ENTRY_PLANT;
  // The parameter of a plant entry is the job type, which decides the plants that qualify.
  screen.selected_param = 106;
  screen.enter_choice(designer);
  // One count for each plant that qualified, wheat and then barley. Wheat's 4 lifts it above
  // barley, which comes first by name.
  screen.all_plant_counts = {4, 0};
  screen.filter_plants();
  EXPECT_EQ(screen.plant_indices, (std::vector<int32_t>{0, 2}));
  screen.render(0, 0, 159);
  EXPECT_EQ(scoped_screen::row_text(8, 4, 13), "Setting plant");
  EXPECT_EQ(scoped_screen::row_text(14, 4, 5), "Wheat");
  ui_key_set none;
  click();
  screen.feed(none, 10, 17, 0, 159);
  // The choice reaches both the requirement and the job, and as barley's index, 2, not its place
  // in the list.
  EXPECT_EQ(mill.job_items[0]->mat_index, 2);
  EXPECT_EQ(mill.mat_index, 2);
  EXPECT_EQ(screen.open, 0);
  // The plants leave the world before they are deleted, so its list holds no pointer to a freed
  // one.
  for (size_t i = 0; i < added.size(); ++i) world.raws.plants.plants.pop_back();
  for (plant_rawst *p : added) delete p;
}

// The colour lists, with colour definitions of the fixture's own.
class DecorationColorLists : public DecorationScreenView {
 protected:
  void SetUp() override
  {
    DecorationScreenView::SetUp();
    struct colourst {
      const char *name;
      int32_t r, g, b;
    } colours[] = {{"red", 255, 0, 0}, {"clear", 255, 255, 255}, {"amber", 255, 191, 0}, {"blue", 0, 0, 255}};
    for (const colourst &k : colours) {
      auto *c = new descriptor_color_rawst();
      c->name = k.name;
      // Only this colour gets an upper-case token. The token, not the name, is what tells it apart
      // when mixes are listed.
      c->token = k.name == std::string("clear") ? "CLEAR" : k.name;
      c->red_255 = k.r, c->green_255 = k.g, c->blue_255 = k.b;
      // Each colour is stored twice, as whole numbers up to 255 and as fractions of 1, and both
      // must agree.
      c->r = float(k.r) / 255.0f, c->g = float(k.g) / 255.0f, c->b = float(k.b) / 255.0f;
      world.raws.descriptors.colors.push_back(c);
    }
    order.requirements_cache = new work_order_requirementsst();
  }
  void TearDown() override
  {
    // Four is the number of colours SetUp adds; the two have to change together.
    for (int i = 0; i < 4; ++i) {
      delete world.raws.descriptors.colors.back();
      world.raws.descriptors.colors.pop_back();
    }
    DecorationScreenView::TearDown();
  }
  // Enters a choice on the order without the opener. The second entry keeps it from being a lone
  // choice.
  void enter(int32_t kind, int32_t param)
  {
    screen.open = 1;
    screen.context = 2;
    screen.work_order = &order;
    screen.entry_kinds = {kind, DECORATION_ENTRY_MATERIAL};
    screen.entry_params = {param, 0};
    screen.selected_kind = kind;
    screen.selected_param = param;
    screen.enter_choice(designer);
  }
  // A member instead of a local, so it still exists when TearDown resets the screen that points at
  // it.
  work_orderst order;
};

TEST_F(DecorationColorLists, EveryColourIsADyeAndATintThoseAtHandFirst)
{
  ASSERT_EQ(world.raws.descriptors.colors.size(), 4u);
  order.job_type = 191;
  enter(DECORATION_ENTRY_DYE, 191);
  // No dye and no cloth: every colour twice, the direct rows first.
  EXPECT_EQ(screen.dye_colors, (std::vector<int32_t>{2, 3, 1, 0, 2, 3, 1, 0}));
  // 0 marks a direct dye and 1 a tint, each entry belonging to the colour at the same index.
  // Within each half the colours go by name: amber, blue, clear, red.
  EXPECT_EQ(screen.dye_is_tint, (std::vector<uint8_t>{0, 0, 0, 0, 1, 1, 1, 1}));

  // Three lists read side by side: red dye 7, blue and amber dye 0, red tint 0, amber tint 3.
  // Those at hand lead, red dye then amber tint; the rest follow with direct dyes before tints.
  screen.all_dye_colors = {0, 3, 2, 0, 2};
  screen.all_dye_counts = {7, 0, 0, 0, 3};
  screen.all_dye_is_tint = {0, 0, 0, 1, 1};
  screen.filter_dye_lists();
  EXPECT_EQ(screen.dye_colors, (std::vector<int32_t>{0, 2, 2, 3, 0}));
  EXPECT_EQ(screen.dye_is_tint, (std::vector<uint8_t>{0, 1, 0, 0, 1}));
  screen.render(0, 0, 159);
  EXPECT_EQ(scoped_screen::row_text(8, 4, 16), "Choose dye color");
  EXPECT_EQ(scoped_screen::row_text(14, 11, 13), "Dye cloth red");
  EXPECT_EQ(scoped_screen::row_text(15, 12, 20), "At least 7 available");
  EXPECT_EQ(scoped_screen::row_text(17, 11, 29), "Tint cloth amber (opens menu)");
  EXPECT_EQ(scoped_screen::row_text(18, 12, 30), "At least 3 cloth/dye available");

  // A direct dye is written into the order, which loses any tint pair.
  order.color_a = 5;
  ui_key_set none;
  click();
  screen.feed(none, 10, 14, 0, 159);
  EXPECT_EQ(order.specifier, 0);
  EXPECT_EQ(order.color_a, -1);
  EXPECT_EQ(screen.open, 0);

  // Choosing a tint target empties the filter and lists the pairs.
  enter(DECORATION_ENTRY_DYE, 191);
  screen.dye_filter = "am";
  screen.filter_dye_lists();
  // The filter leaves amber twice, the direct dye and then the tint, so the last row is the tint
  // wanted here.
  ASSERT_EQ(screen.dye_is_tint.back(), 1);
  screen.choose_tint_target(screen.dye_colors.back());
  EXPECT_EQ(screen.target_color, 2);
  EXPECT_TRUE(screen.dye_filter.empty());
  screen.render(0, 0, 159);
  EXPECT_EQ(scoped_screen::row_text(8, 4, 22), "Choosing colors to mix");
}

TEST_F(DecorationColorLists, MixesLeaveOutClearAndAPairThatNoLongerGivesTheColourChangesNothing)
{
  order.job_type = 243;
  enter(DECORATION_ENTRY_MIXED_COLORS, -1);
  // Clear, index 1, is left out. This list is in index order, while the one shown goes by name:
  // amber, blue, red.
  EXPECT_EQ(screen.all_mix_colors, (std::vector<int32_t>{0, 2, 3}));
  EXPECT_EQ(screen.mix_colors, (std::vector<int32_t>{2, 3, 0}));
  screen.render(0, 0, 159);
  EXPECT_EQ(scoped_screen::row_text(8, 4, 17), "Setting mix color");
  EXPECT_EQ(scoped_screen::row_text(14, 11, 26), "Mix amber dye (opens menu)");

  ui_key_set none;
  click();
  screen.feed(none, 10, 17, 0, 159);  // blue
  // Choosing the target is only the first step, so the screen stays open for the pair of dyes.
  EXPECT_EQ(screen.mix_target_color, 3);
  EXPECT_EQ(screen.open, 1);
  // Red and amber blend to no blue.
  screen.mix_dyes_a = {0};
  screen.mix_dyes_b = {2};
  screen.mix_pair_counts = {4};
  // A value that a successful choice would replace; finding it again shows that nothing was
  // written.
  order.mat_index = 9;
  screen.render(0, 0, 159);
  EXPECT_EQ(scoped_screen::row_text(14, 4, 32), "Mix blue dye using red and amber");
  EXPECT_EQ(scoped_screen::row_text(15, 5, 11), "4 available");
  click();
  screen.feed(none, 10, 14, 0, 159);
  EXPECT_EQ(order.mat_index, 9);
  EXPECT_EQ(order.color_a, -1);
  // The screen closes even so, as it does after a choice that is written.
  EXPECT_EQ(screen.open, 0);
}
