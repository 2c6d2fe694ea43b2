// The state cells of unit list rows: the status line, the happiness picture,
// the specialization toggle, occupations and the best skills.
#include <gtest/gtest.h>

#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "defs/skills.h"
#include "history/occupation.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo_records.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/nineslice.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "ui/record_buttons.h"
#include "units/activity.h"
#include "support/ui_fixture.h"
#include "support/unit_list_world.h"
#include "ui/buttons.h"
#include "ui/creatures_window.h"
#include "ui/markup_text_box.h"
#include "ui/tabs.h"
#include "ui/layout.h"
#include "ui/text_widgets.h"
#include "ui/unit_list_cells.h"

namespace {

using namespace widgets;

// Base of the tests here: the usual UI setup in keepstead mode plus a world of unit records. As a
// member, w is built before SetUp runs and destroyed after TearDown, so derived fixtures may
// already use it in their own member initialisers.
class unit_list_cells : public ui_fixture {
 protected:
  void SetUp() override {
    // The base setup goes first so that the mode chosen below is the one the test sees.
    ui_fixture::SetUp();
    gamemode = GAMEMODE_KEEPSTEAD;
  }
  unit_list_world w;
};

// Each stress limit is tested on both sides: 24999 still gives picture 10 and 25000 gives 11.
// Limits on the positive side belong to the higher picture, and on the negative side to the lower
// one, so -9999 is 9 and -10000 is 8. Moods 5, 6, 7 and 9 force picture 12 whatever the stress,
// even at -90000, while mood 8 leaves the choice to stress. In each row the help entry is the
// picture number plus 246.
TEST_F(unit_list_cells, stress_and_mood_choose_the_happiness_picture_and_help) {
  struct casest {
    int32_t stress;
    int16_t mood;
    int32_t kind, help;
  } cases[] = {
      {50000, -1, 12, 258}, {49999, -1, 11, 257}, {25000, -1, 11, 257}, {24999, -1, 10, 256},
      {10000, -1, 10, 256}, {9999, -1, 9, 255},   {-9999, -1, 9, 255},  {-10000, -1, 8, 254},
      {-25000, -1, 7, 253}, {-50000, -1, 6, 252}, {-90000, 5, 12, 258}, {0, 6, 12, 258},
      {0, 7, 12, 258},      {-50000, 9, 12, 258}, {0, 8, 9, 255},
  };
  unitst &u = w.add_unit(1);
  for (const casest &c : cases) {
    u.current_soul->personality.stress = c.stress;
    u.mood = c.mood;
    const happiness_lookst look = happiness_look(u);
    EXPECT_EQ(look.kind, c.kind) << c.stress << " mood " << c.mood;
    EXPECT_EQ(look.help, c.help) << c.stress << " mood " << c.mood;
  }
  u.current_soul = nullptr;  // no soul counts as stress 0
  EXPECT_EQ(happiness_look(u).kind, 9);

  u.current_soul = u.souls[0];
  u.mood = -1;
  u.current_soul->personality.stress = 50000;
  auto row = std::make_shared<container>();
  add_happiness_tex(row, &u);
  // A row without a unit is accepted and gets no cell, which is why one child is expected after
  // two calls.
  add_happiness_tex(row, nullptr);
  ASSERT_EQ(row->children.size(), 1u);
  auto button = std::dynamic_pointer_cast<interface_small_button>(row->get_child("Happiness indicator"));
  ASSERT_TRUE(button);
  EXPECT_EQ(button->kind, 12);
  // A tooltip returns nothing to check. It writes its entry into the main interface's
  // hover_help_index, and the tests read it from there.
  std::get<widget::tooltip_callback>(button->tooltip)();
  EXPECT_EQ(game.main_interface.hover_help_index, 258);
  EXPECT_STREQ(button_help_texts[258], "This creature is miserable right now.");
}

std::string status_of(const unitst &u) { return unit_status_line(u).text; }

// Walks one unit through the status cases by changing its flag words step by step. The checks
// depend on their order, since each starts from the flags and ids the previous one left.
TEST_F(unit_list_cells, visitors_show_their_cage_and_colour) {
  unitst &v = w.add_visitor(1);
  unit_status_linest line = unit_status_line(v);
  EXPECT_EQ(line.text, "Visitor");
  EXPECT_EQ(line.fg, 2);
  EXPECT_TRUE(line.bright);
  v.flags1 |= UNIT_FLAGS1_CAGED;
  EXPECT_EQ(status_of(v), "Visitor (Caged)");
  // Plain assignment, not |=, so the cage bit is dropped and the chain alone decides the suffix.
  v.flags1 = UNIT_FLAGS1_CHAINED;
  EXPECT_EQ(status_of(v), "Visitor (Chained)");

  v.flags1 = 0;
  v.flags3 |= UNIT_FLAGS3_GUEST;
  EXPECT_EQ(status_of(v), "Guest / No activity");
  v.flags1 |= UNIT_FLAGS1_CAGED;
  EXPECT_EQ(status_of(v), "Guest / No activity (Caged)") << "the cage is named once";
  v.flags1 = 0;
  v.flags3 = 0;
  // With all three flag words at 0 nothing marks the unit as a visitor or guest any more, and the
  // line falls back to its friendly wording.
  v.flags2 = 0;
  EXPECT_EQ(status_of(v), "Friendly");

  // A figure in a diplomat meeting, then a unit whose civilisation sent a caravan.
  v.hist_figure_id = 40;
  auto *meeting = new diplomat_meetingst();
  meeting->civ_id = 3;
  // The unit is figure 40, the associate and not diplomat 41, yet it must read as a diplomat too.
  meeting->diplomat_id = 41;
  meeting->associate_id = 40;
  plotinfo.diplomat_meetings.push_back(meeting);
  line = unit_status_line(v);
  EXPECT_EQ(line.text, "Diplomat / No job");
  EXPECT_EQ(line.fg, 7);
  // Without a figure id the unit no longer matches the meeting. The meeting stays in the list with
  // the same civ_id 3, so this also shows that sharing its civilisation is not enough to be called
  // a diplomat.
  v.hist_figure_id = -1;
  v.civ_id = 3;
  v.flags1 |= UNIT_FLAGS1_VISITING_GROUP_A;
  plotinfo.caravans.push_back(new caravan_recordst{3, 1, 0});
  line = unit_status_line(v);
  EXPECT_EQ(line.text, "Merchant");
  EXPECT_FALSE(line.bright);
}

// "Missing" needs three things at once: an incident that incident_id really leads to, its
// discovered flag still clear, and a dead unit that is a citizen. The test breaks them one at a
// time, and each time the line goes back to "Deceased".
TEST_F(unit_list_cells, dead_citizens_are_missing_until_their_death_is_discovered) {
  unitst &u = w.add_unit(1);
  u.flags1 |= UNIT_FLAGS1_INACTIVE;
  u.incident_id = 9;
  EXPECT_EQ(status_of(u), "Deceased");  // no such incident
  incidentst &incident = w.add_incident(9, 0);
  unit_status_linest line = unit_status_line(u);
  EXPECT_EQ(line.text, "Missing");
  EXPECT_EQ(line.fg, 7);
  EXPECT_FALSE(line.bright);
  incident.flags = INCIDENT_FLAG_DISCOVERED;
  line = unit_status_line(u);
  EXPECT_EQ(line.text, "Deceased");
  EXPECT_EQ(line.fg, 5);
  EXPECT_TRUE(line.bright);
  // Undiscovered again, so that only the changed civ_id can explain the result below.
  incident.flags = 0;
  u.civ_id = 3;  // not a citizen
  EXPECT_EQ(status_of(u), "Deceased");
}

TEST_F(unit_list_cells, animals_arena_teams_and_strangers) {
  unitst &pet = w.add_unit(1);
  // Units from add_unit can learn and count as citizens. Taking the learning flag away is what
  // moves this one to the animal wording.
  pet.caste_flags.clear_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  EXPECT_EQ(status_of(pet), "Tame");
  pet.flags1 |= UNIT_FLAGS1_TAME | UNIT_FLAGS1_CAGED;
  // The training level picks the words only once the tame flag is set. Level 9 lies past the named
  // levels and reads like level 0 instead of failing.
  for (auto [level, text] : {std::pair{0, "Semi-Wild (Caged)"}, {1, "Trained (Caged)"},
                             {6, "Masterfully trained (Caged)"}, {7, "Domesticated (Caged)"},
                             {9, "Semi-Wild (Caged)"}}) {
    pet.training_level = level;
    EXPECT_EQ(status_of(pet), text) << level;
  }
  // A citizen who can learn shows what it does.
  EXPECT_EQ(status_of(w.add_unit(2)), "No job");

  gametype = GAMETYPE_ARENA;
  unitst &fighter = w.add_unit(3);
  fighter.civ_id = -1;
  struct teamst {
    int32_t team;
    const char *text;
    int16_t fg;
    bool bright;
  } teams[] = {{0, "Independent", 4, false}, {1, "#1", 1, true}, {8, "#8", 1, false},
               {15, "#15", 0, true},         {16, "#16", 1, true}};
  // Team 0 has its own word and colour. Numbered teams run through a set of colours that repeats:
  // 16 looks like 1 again, and 8 has the same fg as 1 but without the bright bit.
  for (const teamst &t : teams) {
    fighter.arena_team = t.team;
    const unit_status_linest line = unit_status_line(fighter);
    EXPECT_EQ(line.text, t.text);
    EXPECT_EQ(line.fg, t.fg) << t.team;
    EXPECT_EQ(line.bright, t.bright) << t.team;
  }
  // Leaves the arena, as the stranger below would otherwise be described by its team.
  gametype = -1;

  unitst &stranger = w.add_unit(4);
  stranger.civ_id = -1;
  stranger.flags2 |= UNIT_FLAGS2_UNINVITED;
  stranger.flags1 |= UNIT_FLAGS1_CHAINED;
  EXPECT_EQ(status_of(stranger), "Chained Guest");
  stranger.flags2 = 0;
  stranger.flags4 |= UNIT_FLAGS4_AGITATED;
  EXPECT_EQ(status_of(stranger), "Agitated Chained Creature");
  stranger.flags4 = 0;
  // Assignment again, which also removes the chain. Otherwise the expected text would need the
  // word for it.
  stranger.flags1 = UNIT_FLAGS1_INVADER_A;
  EXPECT_EQ(status_of(stranger), "Invader");
  stranger.flags1 = 0;
  stranger.mood = UNIT_MOOD_BERSERK;
  EXPECT_EQ(status_of(stranger), "Berserk");
}

TEST_F(unit_list_cells, the_job_column_keeps_the_shown_text_lower_cased) {
  unitst &v = w.add_visitor(1);
  v.flags1 |= UNIT_FLAGS1_CAGED;
  auto row = std::make_shared<container>();
  // The return value is what the list filters and sorts by. It is the whole visible status in
  // lower case, bracketed suffix included, and not only the name of a task.
  EXPECT_EQ(add_unit_job_str(nullptr, row, &v, false), "visitor (caged)");
  auto cell = std::dynamic_pointer_cast<container>(row->get_child("Job"));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->min_width, 35);
}

// A unit working at a task of a building of the world, and the "Job" cell
// made for it.
class job_cell : public unit_list_cells {
 protected:
  // The unit belongs to w and outlives this call, so it lets go of its task before the handlers
  // are cleared. The base teardown comes last, once the world no longer holds this test's tasks
  // and buildings.
  void TearDown() override {
    unit->current_job = nullptr;
    world.job_handler.clear();
    world.building_handler.clear();
    unit_list_cells::TearDown();
  }
  // Makes a building and puts it in play. The id is always 40, so a test that wants a second one
  // must clear the handler first or build it by hand with another id. The subtype is set before
  // the stage count is asked for, so the count comes from the completed record. An unbuilt one
  // stays at stage 0.
  template <class B>
  B *building(int16_t subtype, bool built) {
    auto *b = new B();
    b->id = 40;
    b->centerx = 12;
    b->centery = 13;
    b->z = 2;
    b->set_subtype(subtype);
    b->construction_stage = built ? b->get_stage_count() : 0;
    world.building_handler.add(b, BUILDING_LIST_IN_PLAY);
    return b;
  }
  // Gives the unit a new task. With a holder the link is made in both directions, a reference by
  // id on the job and an entry in the building's own list, because the buttons need to get from
  // one to the other. A null holder leaves a task that only the unit points to.
  jobst *task(int16_t type, buildingst *holder, uint32_t flags = 0) {
    jobst *job = new_job();
    job->job_type = type;
    job->flags = flags;
    if (holder) {
      job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, holder->id);
      holder->add_job(job, false);
    }
    unit->current_job = job;
    return job;
  }
  // The help entries of the strip's buttons, in order, and the text returned.
  std::vector<int32_t> buttons() {
    // Builds a fresh row on every call and replaces row, cell, strip and shown together. line()
    // and button() read these members, so a test has to call this first, and again after changing
    // the task or its flags.
    row = std::make_shared<container>();
    shown = add_unit_job_str(nullptr, row, unit, false);
    cell = std::dynamic_pointer_cast<container>(row->get_child("Job"));
    strip = std::dynamic_pointer_cast<columns_container>(cell->children.at(1));
    std::vector<int32_t> helps;
    for (const auto &b : strip->children) {
      // Reset before each tooltip, so a button that sets no entry shows up as -1 and not as its
      // neighbour's number.
      game.main_interface.hover_help_index = -1;
      std::get<widget::tooltip_callback>(b->tooltip)();
      helps.push_back(game.main_interface.hover_help_index);
    }
    return helps;
  }
  // Finds a button of the latest strip by the help entry its tooltip sets, which keeps the tests
  // independent of button positions. Gives null when no button matches.
  std::shared_ptr<widget> button(int32_t help) {
    for (const auto &b : strip->children) {
      std::get<widget::tooltip_callback>(b->tooltip)();
      if (game.main_interface.hover_help_index == help) return b;
    }
    return nullptr;
  }
  std::shared_ptr<text_truncated> line() { return std::static_pointer_cast<text_truncated>(cell->children.at(0)); }

  // The initialiser may use w because base class members are constructed before those of the
  // derived class.
  unitst *unit = &w.add_unit(3);
  std::shared_ptr<container> row, cell;
  std::shared_ptr<columns_container> strip;
  std::string shown;
};

TEST_F(job_cell, a_workshop_task_gets_every_button_the_flags_allow) {
  auto *shop = building<building_workshopst>(0, true);
  jobst *job = task(100, shop);  // a task whose details may be set
  // The help entries serve as names for the buttons throughout these tests: 240 recenters on the
  // building, 241 opens the details, 243 toggles repeating, 244 takes the task from the unit, 245
  // toggles suspension and 246 cancels.
  EXPECT_EQ(buttons(), (std::vector<int32_t>{240, 241, 243, 244, 245, 246}));
  std::string name;
  job->get_name(name);
  ASSERT_FALSE(name.empty());
  EXPECT_EQ(line()->full_text, name);
  EXPECT_EQ(line()->fg, 3);
  // The cell shows the name in its own case, checked above, and only the returned string is
  // lowered. The two comparisons must therefore stay on either side of this line.
  string_to_lower(name);
  EXPECT_EQ(shown, name) << "the list's filter and job sort read the task's name";
  auto recenter = std::dynamic_pointer_cast<recenter_button>(strip->children[0]);
  ASSERT_TRUE(recenter);
  EXPECT_EQ(recenter->x, 12);
  EXPECT_EQ(recenter->z, 2);
  EXPECT_TRUE(recenter->bound_keys.count(interface_key::UNITLIST_RECENTER_JOB));
  EXPECT_TRUE(std::dynamic_pointer_cast<job_details_button>(strip->children[1]));

  // Together these flags remove repeating (243) and taking the task away (244), and change the
  // text colour from 3 to 6.
  job->flags = JOB_FLAG_BY_WORK_ORDER | JOB_FLAG_REMOVE_ON_END | JOB_FLAG_NAME_AS_ACTIVITY;
  EXPECT_EQ(buttons(), (std::vector<int32_t>{240, 241, 245, 246}));
  EXPECT_EQ(line()->fg, 6);
  // This flag removes 244 but leaves repeating (243) in place. The details button 241 goes for a
  // different reason, the job type set on the next line.
  job->flags = JOB_FLAG_REMOVE_ON_END_2;
  job->job_type = 29;  // no details to set
  EXPECT_EQ(buttons(), (std::vector<int32_t>{240, 243, 245, 246}));
}

// An unfinished building offers neither details nor repeating, whatever the job. The two types
// still differ: 66 can be suspended, while 88 loses button 245 and can only be taken from the unit
// or cancelled.
TEST_F(job_cell, building_and_taking_down_allow_only_suspending_and_cancelling) {
  auto *site = building<building_workshopst>(0, false);
  jobst *job = task(66, site);
  EXPECT_EQ(buttons(), (std::vector<int32_t>{240, 244, 245, 246}));
  job->job_type = 88;
  EXPECT_EQ(buttons(), (std::vector<int32_t>{240, 244, 246}));
  // A finished bed runs no tasks; a task without a holder gets no building buttons.
  unit->current_job = nullptr;
  // The bed made next gets id 40 as well, so the workshop has to leave the handler first or a
  // lookup by id could find the wrong building.
  world.building_handler.clear();
  task(29, building<building_bedst>(-1, true));
  EXPECT_EQ(buttons(), (std::vector<int32_t>{240, 244}));
  // With no holder there is nothing to recenter on and no building to manage the task, so the
  // details button, which depends on the job type, is all that remains.
  task(100, nullptr);
  EXPECT_EQ(buttons(), (std::vector<int32_t>{241}));
}

TEST_F(job_cell, the_buttons_act_on_the_task_they_were_made_for) {
  auto *shop = building<building_workshopst>(0, true);
  jobst *job = task(29, shop);
  buttons();
  button(243)->activate();
  EXPECT_TRUE(job->flags & JOB_FLAG_REPEAT);
  button(245)->activate();
  EXPECT_TRUE(job->flags & JOB_FLAG_SUSPENDED);
  EXPECT_TRUE(button(244)->activate());
  EXPECT_EQ(unit->current_job, nullptr);
  // Taking the task away leaves a trace on the building, an entry pairing the unit's id with 100.
  // The task itself stays with the shop, which is why it can be handed back below.
  ASSERT_EQ(shop->id_pairs.size(), 1u);
  EXPECT_EQ(shop->id_pairs[0].first, unit->id);
  EXPECT_EQ(shop->id_pairs[0].second, 100);
  // Cancelling takes the task off its building; once it is gone the button
  // is harmless.
  unit->current_job = job;
  // The strip is made from the unit's current task, and button 244 has just cleared that. The task
  // is given back and the strip rebuilt so that there is a cancel button to fetch.
  buttons();
  auto cancel = button(246);
  cancel->activate();
  EXPECT_TRUE(shop->jobs.empty());
  EXPECT_EQ(world.job_handler.find_job(job->id), nullptr);
  unit->current_job = nullptr;
  EXPECT_TRUE(cancel->activate());
}

// The unit takes part in a new event of activity 5 (made on first use).
activity_event_socializest *join_activity_event(unitst &unit, int32_t event_id) {
  activity_entryst *entry = find_in_id_vector(world.activities, 5);
  if (!entry) {
    // The world's list holds this entry by plain pointer. Tests using the helper clear the unit's
    // activity ids and then free the list with clear_owned_pointer_list.
    entry = new activity_entryst();
    entry->id = 5;
    world.activities.push_back(entry);
  }
  auto *event = new activity_event_socializest();
  event->event_id = event_id;
  event->activity_id = 5;
  event->participants.unit_ids = {unit.id};
  // Events are appended, so a second call puts a newer event behind the older one in the same
  // activity instead of replacing it.
  entry->events.push_back(event);
  unit.activities = {5};
  return event;
}

TEST_F(job_cell, the_activity_button_follows_the_units_events) {
  activity_event_socializest *done = join_activity_event(*unit, 1);
  done->flags = ACTIVITY_EVENT_FINISHED;
  unit->activity_ids_b = {5};
  // Builds a new row for each question, since the strip is fixed once made. The argument is the
  // option that lets a finished event be shown.
  auto strip_size = [&](bool allowed) {
    auto r = std::make_shared<container>();
    add_unit_job_str(nullptr, r, unit, allowed);
    auto c = std::dynamic_pointer_cast<container>(r->get_child("Job"));
    return std::dynamic_pointer_cast<container>(c->children.at(1))->children.size();
  };
  // Only a finished event: shown as the last one when the option allows.
  EXPECT_EQ(strip_size(false), 0u);
  EXPECT_EQ(strip_size(true), 1u);
  EXPECT_EQ(get_current_activity_event(*unit), nullptr);
  EXPECT_EQ(get_last_activity_event(*unit), done);
  // Activity 5 now holds finished event 1 and running event 2. The lookup has to pass over the
  // first and return the second.
  activity_event_socializest *going = join_activity_event(*unit, 2);
  EXPECT_EQ(get_current_activity_event(*unit), going);
  EXPECT_EQ(strip_size(false), 1u) << "a current event shows without the option";
  unit->activities.clear();
  unit->activity_ids_b.clear();
  clear_owned_pointer_list(world.activities);
}

TEST_F(job_cell, the_activity_button_shows_the_description_on_a_creature_list_page) {
  activity_event_socializest *event = join_activity_event(*unit, 1);
  // The unit has no task in this test, so the activity button is the first child of the strip.
  auto press = [&] {
    auto r = std::make_shared<container>();
    add_unit_job_str(nullptr, r, unit, true);
    auto c = std::dynamic_pointer_cast<container>(r->get_child("Job"));
    return std::dynamic_pointer_cast<container>(c->children.at(1))->children.at(0)->activate();
  };
  EXPECT_FALSE(press()) << "no creatures window";

  auto window = std::make_shared<container>();
  auto strip = window->add_child_named<tabs>("Tabs");
  std::vector<std::shared_ptr<creatures_page>> pages;
  for (const char *label : {"Residents", "Pets/Livestock", "Other"}) {
    strip->add_tab(label);
    pages.push_back(strip->add_child_named<creatures_page>(label));
  }
  // The tab at index 3 has a plain container as its page, not a creatures_page, so there is no
  // list page here that could take the description.
  strip->add_tab("Dead/Missing");
  strip->add_child_named<container>("Dead/Missing");
  register_creatures_window(window);

  strip->current_tab = 3;
  EXPECT_FALSE(press()) << "a current event is not shown over the dead";
  // The description of a current event goes to the page being shown, here index 2, and the
  // residents' page at index 0 must stay empty.
  strip->current_tab = 2;
  EXPECT_TRUE(press());
  ASSERT_EQ(pages[2]->children.size(), 1u);
  EXPECT_TRUE(pages[0]->children.empty());
  EXPECT_FALSE(activity_description_text().words.empty());
  // The Close button's frame asks the page to rebuild.
  auto panel = std::dynamic_pointer_cast<container>(pages[2]->children[0]);
  auto close = std::dynamic_pointer_cast<container>(panel->children.at(1));
  EXPECT_EQ(pages[2]->refresh, 0);
  // The button does not remove the panel itself. It raises the page's refresh from 0 to 1 and
  // leaves the rebuilding to the page.
  EXPECT_TRUE(close->children.at(1)->activate());
  EXPECT_EQ(pages[2]->refresh, 1);

  // A finished event goes to the residents' page whatever page is shown.
  event->flags = ACTIVITY_EVENT_FINISHED;
  unit->activity_ids_b = {5};
  // current_tab is still 2, so the panel arriving at page 0 shows that the finished state picked
  // the page.
  EXPECT_TRUE(press());
  EXPECT_EQ(pages[0]->children.size(), 1u);
  // The window is local to this test, so its registration is withdrawn before it goes out of
  // scope.
  register_creatures_window(nullptr);
  unit->activities.clear();
  unit->activity_ids_b.clear();
  clear_owned_pointer_list(world.activities);
}

// Mining at rating 4 and weight 10 comes to 40, masonry at 2 and 15 to 30, so the miner is listed
// first although masonry weighs more. A zero in either factor keeps a skill off the list, however
// high the other one is.
TEST_F(unit_list_cells, skills_list_the_best_weighted_and_refuse_numbers_outside_the_table) {
  unitst &u = w.add_unit(1);
  std::array<int32_t, 149> weights{};
  weights[SKILL_MINING] = 10;
  weights[SKILL_MASONRY] = 15;
  weights[SKILL_CARPENTRY] = 0;
  unit_list_world::add_skill(u, SKILL_MINING, 4);
  unit_list_world::add_skill(u, SKILL_MASONRY, 2);
  unit_list_world::add_skill(u, SKILL_CARPENTRY, 9);  // weight 0
  weights[SKILL_ENGRAVE_STONE] = 50;
  unit_list_world::add_skill(u, SKILL_ENGRAVE_STONE, 0);  // rating 0
  // The weights cover numbers 0 to 148, so 149 is the first one outside. These three entries get
  // the highest rating in the test, so one that slipped through would be hard to miss.
  unit_list_world::add_skill(u, 149, 20);             // past the table
  unit_list_world::add_skill(u, 32000, 20);
  unit_list_world::add_skill(u, -5, 20);

  auto row = std::make_shared<container>();
  add_skills_cell(row, &u, weights);
  ASSERT_EQ(row->children.size(), 1u);
  auto lines = std::dynamic_pointer_cast<rows_container>(row->children[0]);
  ASSERT_TRUE(lines);
  EXPECT_EQ(lines->offset_top, 1);
  std::vector<std::string> shown;
  for (const auto &child : lines->children) shown.push_back(std::static_pointer_cast<text_truncated>(child)->full_text);
  EXPECT_EQ(shown, (std::vector<std::string>{"Skilled Miner", "Adequate Mason"}));

  add_skills_cell(row, nullptr, weights);
  EXPECT_EQ(row->children.size(), 1u);
}

// The cell remembers which unit it is for by id and looks it up on each use. The help entry
// therefore changes from 260 to 259 after the press, without the cell being made again.
TEST_F(unit_list_cells, specialization_follows_the_unit_by_id) {
  unitst &u = w.add_unit(5);
  auto row = std::make_shared<container>();
  add_specialized_tex(row, &u);
  auto cell = row->get_child("Specialization button");
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->bound_keys.count(interface_key::UNITLIST_SPECIALIZE));
  std::get<widget::tooltip_callback>(cell->tooltip)();
  EXPECT_EQ(game.main_interface.hover_help_index, 260);
  EXPECT_EQ(game.main_interface.hover_help_hotkey, interface_key::UNITLIST_SPECIALIZE);
  // One labor is switched on beforehand so that the press has something to clear.
  u.labors[12] = 1;
  EXPECT_TRUE(cell->activate());
  EXPECT_TRUE(u.flags4 & UNIT_FLAGS4_SPECIALIZED);
  EXPECT_EQ(u.labors[12], 0) << "a specialized worker's labors come only from what it is assigned";
  std::get<widget::tooltip_callback>(cell->tooltip)();
  EXPECT_EQ(game.main_interface.hover_help_index, 259);

  // Once the unit is gone the cell neither acts nor reads freed memory.
  w.remove_unit(5);
  EXPECT_FALSE(cell->activate());
  std::get<widget::tooltip_callback>(cell->tooltip)();
  // The unit was specialized when it left, yet the entry is 260 and not 259: a unit that cannot be
  // found is treated like one that is not specialized.
  EXPECT_EQ(game.main_interface.hover_help_index, 260);
}

TEST_F(unit_list_cells, occupations_show_their_pictures) {
  unitst &u = w.add_unit(1);
  occupationst doctor, keeper, other;
  doctor.id = 1;
  doctor.type = OCCUPATION_SURGEON;
  keeper.id = 2;
  keeper.type = OCCUPATION_TAVERN_KEEPER;
  other.id = 3;
  other.type = 6;
  // The pictures keep this order. Type 6 has none and is skipped without leaving a gap, so three
  // occupations give two children.
  u.occupations = {&doctor, &other, &keeper};
  auto row = std::make_shared<container>();
  add_details_tex(row, &u);
  auto cell = std::dynamic_pointer_cast<container>(row->get_child("Occupations/Work Details"));
  ASSERT_TRUE(cell);
  ASSERT_EQ(cell->children.size(), 2u);
  EXPECT_EQ(std::static_pointer_cast<interface_main_button>(cell->children[0])->kind, 393);
  EXPECT_EQ(std::static_pointer_cast<interface_main_button>(cell->children[1])->kind, 387);
  std::get<widget::tooltip_callback>(cell->children[0]->tooltip)();
  EXPECT_EQ(game.main_interface.hover_help_index, 267);
  // The occupations are locals of this test while the unit lives on in w, so the pointers are
  // dropped before they dangle.
  u.occupations.clear();
}

// The cell is filled in a fixed order: occupations, workshops, furnaces, work details. Five
// children are expected: the doctor, the mason's shop, one kiln, and the two details that both
// name the unit and have a known symbol.
TEST_F(job_cell, workshops_furnaces_and_work_details_follow_the_occupations) {
  occupationst doctor;
  doctor.type = OCCUPATION_DOCTOR;
  unit->occupations = {&doctor};
  auto *mason = building<building_workshopst>(2, true);
  mason->profile.permitted_workers = {1, unit->id};
  // building() put the shop only in the in-play list. Workshops are looked up in the list of their
  // kind, so it has to be entered there too.
  world.building_handler.lists[BUILDING_LIST_WORKSHOP_ANY].push_back(mason);
  auto *other = new building_workshopst();
  other->id = 41;
  other->set_subtype(2);
  other->profile.permitted_workers = {1};  // not the unit's
  world.building_handler.add(other, BUILDING_LIST_WORKSHOP_ANY);
  auto *kiln = new building_furnacest();
  kiln->id = 42;
  kiln->set_subtype(6);
  kiln->profile.permitted_workers = {unit->id, unit->id};  // one picture all the same
  world.building_handler.add(kiln, BUILDING_LIST_FURNACE_ANY);
  auto detail = [&](int32_t icon, std::vector<int32_t> assigned) {
    auto *d = new work_detailst();
    d->icon = icon;
    d->assigned = std::move(assigned);
    plotinfo.standing_orders.work_details.push_back(d);
  };
  detail(18, {1, unit->id});
  detail(10, {unit->id});
  detail(25, {unit->id});  // no such symbol
  detail(0, {1});
  int32_t *slots = gps.texture_indices.slot;
  const int32_t saved[2] = {slots[TS_BUILDING_ICON_WORKSHOP_MASON], slots[TS_BUILDING_ICON_FURNACE_KILN]};
  // Two distinct made-up values show which slot a picture was taken from. The table is shared by
  // the whole program, so the old values are kept above and put back at the end.
  slots[TS_BUILDING_ICON_WORKSHOP_MASON] = 501;
  slots[TS_BUILDING_ICON_FURNACE_KILN] = 502;

  auto row = std::make_shared<container>();
  add_details_tex(row, unit);
  auto cell = std::dynamic_pointer_cast<container>(row->get_child("Occupations/Work Details"));
  ASSERT_TRUE(cell);
  ASSERT_EQ(cell->children.size(), 5u);
  EXPECT_EQ(std::static_pointer_cast<interface_main_button>(cell->children[0])->kind, 393);
  auto shop_picture = std::dynamic_pointer_cast<anchored_tile>(cell->children[1]);
  ASSERT_TRUE(shop_picture);
  EXPECT_EQ(shop_picture->textures[0], 501);
  EXPECT_EQ(shop_picture->textures[2], 2);
  EXPECT_EQ(shop_picture->min_width, 4);
  std::get<widget::tooltip_callback>(shop_picture->tooltip)();
  EXPECT_EQ(game.main_interface.hover_help_index, 268);
  EXPECT_EQ(std::static_pointer_cast<anchored_tile>(cell->children[2])->textures[0], 502);
  EXPECT_EQ(std::static_pointer_cast<interface_main_button>(cell->children[3])->kind, 374);
  EXPECT_EQ(std::static_pointer_cast<interface_main_button>(cell->children[4])->kind, 375);
  std::get<widget::tooltip_callback>(cell->children[4]->tooltip)();
  EXPECT_EQ(game.main_interface.hover_help_index, 269);

  // A picture the graphics do not give adds nothing.
  slots[TS_BUILDING_ICON_FURNACE_KILN] = 0;
  row = std::make_shared<container>();
  add_details_tex(row, unit);
  // Only the kiln's picture drops out, taking the count from 5 to 4. The shop and the details
  // after it are unaffected.
  EXPECT_EQ(std::dynamic_pointer_cast<container>(row->get_child("Occupations/Work Details"))->children.size(), 4u);
  slots[TS_BUILDING_ICON_WORKSHOP_MASON] = saved[0];
  slots[TS_BUILDING_ICON_FURNACE_KILN] = saved[1];
  clear_owned_pointer_list(plotinfo.standing_orders.work_details);
  unit->occupations.clear();
}

}  // namespace
