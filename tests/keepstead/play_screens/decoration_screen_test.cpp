// The decoration screen's opener: the choices a job or work order offers,
// the jobs that cannot be specified, the races an armour item is sized for,
// and a lone image choice going straight to the image designer.
#include <gtest/gtest.h>

#include <memory>

#include "defs/creature_flags.h"
#include "keepstead/game.h"
#include "keepstead/job_details.h"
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

class DecorationScreen : public ::testing::Test {
 protected:
  void SetUp() override
  {
    shop->id = 55;
    shop->centerx = 10;
    shop->centery = 11;
    shop->z = 3;
    world.building_handler.all.push_back(shop.get());
  }
  void TearDown() override
  {
    world.building_handler.all.clear();
    game.main_interface.decoration_spec = decoration_specificationst{};
    game.main_interface.image_designer.open = 0;
    game.main_interface.job_details = job_details_interfacest{};
    plotinfo.race_id = saved_race;
  }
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

  scoped_screen grid{160, 60};
  std::unique_ptr<building_workshopst> shop = std::make_unique<building_workshopst>();
  decoration_specificationst &screen = game.main_interface.decoration_spec;
  image_designerst &designer = game.main_interface.image_designer;
  int16_t saved_race = plotinfo.race_id;
};

TEST_F(DecorationScreen, ALoneImageChoiceOpensTheDesignerWhichClosesTheScreenWithIt)
{
  jobst statue;
  in_workshop(statue, 79);
  // The workshop's details button is one of the screen's openers.
  job_details_interfacest &details = game.main_interface.job_details;
  open_job_details(details, statue, 0);
  ASSERT_EQ(screen.open, 1);
  EXPECT_EQ(screen.entry_kinds, std::vector<int32_t>{DECORATION_ENTRY_IMAGE});
  EXPECT_EQ(screen.selected_kind, DECORATION_ENTRY_IMAGE);
  EXPECT_EQ(screen.workshop, shop.get());
  EXPECT_EQ(screen.workshop_x, 10);
  EXPECT_EQ(screen.workshop_z, 3);
  ASSERT_EQ(designer.open, 1);
  EXPECT_EQ(designer.context, IMAGE_DESIGNER_DECORATION_SHORTCUT);
  EXPECT_EQ(designer.request_job, &statue);
  EXPECT_EQ(designer.title.rfind("Image information for ", 0), 0u) << designer.title;
  // Opened from a sheet (context 0) the window is the sheet's; from the info
  // window (context 2) the wide one.
  EXPECT_EQ(designer.get_rect(0, 159).x2, 159 - 39);
  screen.context = 2;
  EXPECT_EQ(designer.get_rect(0, 159).x2, 159 - 28);
  EXPECT_EQ(designer.get_rect(0, 159).y1, 4);

  designer.write_reference(IMAGE_REF_SITE, 7, -1);
  EXPECT_EQ(statue.art_spec_kind, IMAGE_REF_SITE);
  EXPECT_EQ(statue.art_spec_id, 7);
  EXPECT_EQ(screen.open, 0) << "the screen closes with the designer";
  EXPECT_FALSE(details.open);
}

TEST_F(DecorationScreen, EntriesByJobOrOrderAndTheJobsThatCannotBeSpecified)
{
  // A statue with an open requirement offers both, so nothing opens at once.
  jobst statue;
  in_workshop(statue, 79);
  open_requirement(statue);
  open_decoration_specification(screen, designer, &statue, nullptr, 0);
  EXPECT_EQ(screen.entry_kinds, (std::vector<int32_t>{DECORATION_ENTRY_MATERIAL, DECORATION_ENTRY_IMAGE}));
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
  EXPECT_EQ(screen.entry_kinds.back(), DECORATION_ENTRY_DYE);
  EXPECT_EQ(screen.entry_params.back(), 190);
  EXPECT_EQ(screen.workshop, nullptr);
  EXPECT_EQ(screen.workshop_x, -30000);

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
    in_workshop(job, 79);
    c.spoil(job);
    open_decoration_specification(screen, designer, &job, nullptr, 0);
    EXPECT_EQ(screen.open, 0);
    EXPECT_EQ(designer.open, 0);
  }
}

TEST_F(DecorationScreen, ArmourIsSizedForThePlayersRaceFirstAndOnlyOnce)
{
  one_caste_creature own, stranger, beast;
  for (one_caste_creature *c : {&own, &stranger, &beast}) {
    c->creature().flags.resize(CREATURE_FLAG_BYTES * 8);
    c->caste().caste_flags.resize(23 * 8);
    c->caste().caste_flags.set_flag(CASTE_RAW_FLAG_EQUIPS);
    c->creature().token = "RACE" + std::to_string(c->race);
  }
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
  EXPECT_EQ(screen.race_choices, (std::vector<int32_t>{own.race, stranger.race}));
  EXPECT_EQ(screen.shown_race_choices, screen.race_choices);
}

}  // namespace
