/*
 * Checks who may hold an office and what taking or leaving one does to the figure, the seat, the
 * entity, the squad and the history. The fixture puts two entities and one figure that is a member
 * of both into the global world. The tests then add offices and seats and call can_hold_position,
 * assign_position, remove_position_links and on_position_taken on them. An office must exist
 * before a seat can name it, and a seat before a figure can be assigned to it. The code under test
 * works on globals (world, gamemode, plotinfo, squad_change_flags), so what one test leaves there
 * would reach the next.
 */
#include "history/figure_positions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_vocab.h"
#include "defs/professions.h"
#include "defs/site_world_vocab.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "defs/histfig_vocab.h"
#include "defs/personality_vocab.h"
#include "history/entity.h"
#include "history/figure_personality_profile.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/history_event_hf_entity_links.h"
#include "history/intrigue_plot.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squad.h"
#include "keepstead/squad_making.h"
#include "units/personality.h"
#include "world/world.h"

namespace {

constexpr int32_t GROUP = 30, OTHER = 31;

// Holds the entities and the figure by value while the world keeps plain pointers to them, so the
// world's lists must let go of them before the fixture ends.
class FigurePositions : public ::testing::Test {
 protected:
  FigurePositions()
  {
    // Saved here because a test may switch to the keepstead mode and take GROUP as the player's
    // group; the destructor puts both back.
    saved_mode_ = gamemode;
    saved_group_ = plotinfo.group_id;
    // The figure's race and caste 0 are indexes to this one creature and its one caste, which is
    // marked as able to learn.
    auto *creature = new creature_rawst();
    creature->caste = {new caste_rawst()};
    // The flag array has to be sized before a flag can be set in it.
    creature->caste[0]->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    creature->caste[0]->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    world.raws.creatures.creatures.push_back(creature);
    group_.id = GROUP;
    other_.id = OTHER;
    world.entities = {&group_, &other_};
    figure_.global_id = 7;
    figure_.race = figure_.caste = 0;
    figure_.gender = 0;
    // Membership in both entities lets a test refuse the figure for one reason at a time, with
    // membership already settled.
    figure_.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, GROUP, 100);
    figure_.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, OTHER, 100);
  }
  ~FigurePositions() override
  {
    // The entities are members of the fixture, so the list is only emptied; the creature came from
    // new and is handed to clear_creatures instead.
    world.entities.clear();
    world.raws.creatures.clear_creatures();
    // Appointments leave events behind, and tests that count events or index them from 0 need an
    // empty list to start with.
    clear_owned_pointer_list(world.history.events);
    gamemode = saved_mode_;
    plotinfo.group_id = saved_group_;
  }

  // The entity keeps the pointer, and the returned reference lets a test go on changing the office
  // after it is added. A lower precedence number is a higher office.
  static entity_positionst &add_position(historical_entityst &e, int32_t id, int32_t precedence)
  {
    auto *p = new entity_positionst();
    p->id = id;
    p->precedence = precedence;
    p->flags.resize(32);
    e.positions.own.push_back(p);
    return *p;
  }
  // A seat has an id of its own and names its office by position id. assign_position and
  // remove_position_links take the seat's id, so seat 5 may well belong to office 0.
  static entity_position_assignmentst &add_seat(historical_entityst &e, int32_t id, int32_t position)
  {
    auto *a = new entity_position_assignmentst();
    a->id = id;
    a->position_id = position;
    a->flags.resize(8);
    e.positions.assignments.push_back(a);
    return *a;
  }

  historical_entityst group_, other_;
  history_figurest figure_;
  int32_t saved_mode_ = 0, saved_group_ = -1;
};

}  // namespace

// Each condition is broken alone and mended before the next, so a refusal can come only from the
// one being tried.
TEST_F(FigurePositions, WhoMayHoldAnOffice)
{
  entity_positionst &office = add_position(group_, 0, 20);
  EXPECT_TRUE(can_hold_position(figure_, &office, &group_, nullptr, false));
  EXPECT_FALSE(can_hold_position(figure_, nullptr, &group_, nullptr, false));

  // The figure's gender is 0, which an office forced to be male refuses.
  office.flags.set_flag(POSITION_FLAG_FORCED_GENDER_MALE);
  EXPECT_FALSE(can_hold_position(figure_, &office, &group_, nullptr, false)) << "a woman for a man's office";
  office.flags.clear_flag(POSITION_FLAG_FORCED_GENDER_MALE);

  figure_.u_type = PROFESSION_CHILD;
  EXPECT_FALSE(can_hold_position(figure_, &office, &group_, nullptr, false));
  figure_.u_type = PROFESSION_STANDARD;

  // Neither member link names entity 99, so the two calls differ only in the last argument, which
  // waives membership.
  historical_entityst stranger;
  stranger.id = 99;
  EXPECT_FALSE(can_hold_position(figure_, &office, &stranger, nullptr, false)) << "not a member";
  EXPECT_TRUE(can_hold_position(figure_, &office, &stranger, nullptr, true)) << "membership waived";

  // The list names offices the figure must already hold; it holds none yet, so asking for office 7
  // refuses it.
  const std::vector<int32_t> required = {7};
  EXPECT_FALSE(can_hold_position(figure_, &office, &group_, &required, false)) << "holds no office 7";

  // Holding an office of precedence 10 elsewhere bars 20 and 10, not 5.
  add_position(other_, 3, 10);
  // Seat 40 in the other entity belongs to office 3 of precedence 10; the assignment below names
  // the seat, not the office.
  add_seat(other_, 40, 3);
  assign_position(figure_, 40, OTHER, 100);
  EXPECT_FALSE(can_hold_position(figure_, &office, &group_, nullptr, false));
  // An equal rank is barred too: with 10 held, 20 and 10 are refused, and 5 passes because it is a
  // higher office.
  office.precedence = 10;
  EXPECT_FALSE(can_hold_position(figure_, &office, &group_, nullptr, false));
  office.precedence = 5;
  EXPECT_TRUE(can_hold_position(figure_, &office, &group_, nullptr, false));
  // Back to the precedence that was refused above, so that the last check passes because of the
  // game mode and group alone.
  office.precedence = 20;
  // The player's keepstead government seats its people in any number of offices.
  gamemode = GAMEMODE_KEEPSTEAD;
  plotinfo.group_id = GROUP;
  EXPECT_TRUE(can_hold_position(figure_, &office, &group_, nullptr, false));
}

TEST_F(FigurePositions, HolyWanderersServeOnlyReligionsAndTheAnimatedNone)
{
  entity_positionst &office = add_position(group_, 0, 20);
  historical_entityst religion;
  religion.id = 98;
  religion.type = ENTITY_TYPE_RELIGION;
  // The block may already exist, and replacing it unasked would lose the old one.
  if (!figure_.info) figure_.info = new histfig_infost();
  figure_.info->skills = std::make_unique<history_figure_skill_profilest>();
  // The figure is a member of the group, so the group's refusal comes from the job. It is no
  // member of the religion, so membership is waived there.
  for (int16_t job : {PROFESSION_PROPHET, PROFESSION_PILGRIM, PROFESSION_MONK}) {
    figure_.info->skills->current_job = job;
    EXPECT_FALSE(can_hold_position(figure_, &office, &group_, nullptr, false)) << job;
    EXPECT_TRUE(can_hold_position(figure_, &office, &religion, nullptr, true)) << job;
  }
  figure_.info->skills->current_job = PROFESSION_MINER;
  EXPECT_TRUE(can_hold_position(figure_, &office, &group_, nullptr, false));

  // Membership is waived here, and the miner's job passed just above, which leaves the curse as
  // the ground for refusal.
  figure_.ensure_curse_info().name = "zombie";
  EXPECT_FALSE(can_hold_position(figure_, &office, &group_, nullptr, true)) << "an animated corpse";
}

TEST_F(FigurePositions, TakingOfficeEndsTheTradeAndLendsTheOfficesMarks)
{
  // Precedence 50 is the figure the dream of rank is measured against at the end of the
  // appointment checks.
  entity_positionst &office = add_position(group_, 0, 50);
  office.flags.set_flag(POSITION_FLAG_FLASHES);
  office.flags.set_flag(POSITION_FLAG_DO_NOT_CULL);
  entity_position_assignmentst &seat = add_seat(group_, 5, 0);
  auto *squad = new squadst();
  squad->id = 12;
  squad->positions = {new squad_positionst(), new squad_positionst()};
  world.squads.push_back(squad);
  // The first value of the seat carries the id of the squad that the office commands.
  seat.values[0] = squad->id;
  nemesis_recordst record;
  record.id = 3;
  record.figure = &figure_;
  // Room for 16 flags covers flags 7 and 8, which are read back below.
  record.flags.resize(16);
  figure_.nemesis_id = record.id;
  world.nemesis.all = {&record};
  figure_.flags.resize(32);
  if (!figure_.info) figure_.info = new histfig_infost();
  figure_.info->skills = std::make_unique<history_figure_skill_profilest>();
  figure_.info->skills->current_job = PROFESSION_MINER;
  // One link should go and one should stay: the occupation ends with the trade, while the hangout
  // is no work and survives.
  figure_.site_links.push_back(new histfig_site_link_occupationst());
  figure_.site_links.push_back(new histfig_site_link_hangoutst());
  figure_.info->personality = std::make_unique<history_figure_personality_profilest>();
  // The goal list holds this same pointer, so the test can read the realized flag through it after
  // the appointment.
  auto *dream = new personality_goalst();
  dream->type = GOAL_ATTAIN_RANK_IN_SOCIETY;
  figure_.info->personality->personality.goal.push_back(dream);
  // A global set to zero first, so that the value read later can only come from this appointment.
  squad_change_flags = 0;

  assign_position(figure_, 5, GROUP, 100);
  EXPECT_EQ(figure_.info->skills->current_job, PROFESSION_STANDARD);
  ASSERT_EQ(figure_.site_links.size(), 1u);
  EXPECT_EQ(figure_.site_links[0]->get_type(), HISTFIG_SITE_LINK_HANGOUT);
  EXPECT_TRUE(figure_.flags.is_set(HISTFIG_FLAG_FLASHES));
  EXPECT_TRUE(figure_.flags.is_set(HISTFIG_FLAG_DO_NOT_CULL));
  // The office does not carry the kill quest mark, so this shows that only marks it has are lent.
  EXPECT_FALSE(figure_.flags.is_set(HISTFIG_FLAG_KILL_QUEST));
  EXPECT_TRUE(record.flags.is_set(7)) << "flashes on the record";
  EXPECT_TRUE(record.flags.is_set(8)) << "not culled on the record";
  EXPECT_EQ(squad->positions[0]->occupant, figure_.global_id) << "the office commands its squad";
  EXPECT_EQ(squad_change_flags, SQUAD_ORDER_FLAGS_ALL);
  EXPECT_TRUE(dream->flags & PERSONALITY_GOAL_REALIZED) << "precedence 50 is a rank in society";

  // Leaving the office also empties the squad's first place, where -1 stands for nobody.
  remove_position_links(figure_, 5, GROUP, false, true);
  EXPECT_EQ(squad->positions[0]->occupant, -1);

  // The world points to a record on this test's stack and to a squad deleted below, so both lists
  // are emptied before either is gone.
  world.nemesis.all.clear();
  world.squads.clear();
  delete squad;
}

TEST_F(FigurePositions, ANewHolderSchemesByTemperamentAndASpymasterWatchesItsEntity)
{
  entity_positionst &office = add_position(group_, 0, 20);
  nemesis_recordst record;
  record.id = 3;
  record.figure = &figure_;
  record.flags.resize(16);
  personalityst &personality = figure_.ensure_personality();
  // With the starting values removed, the single entry added next decides the figure's
  // temperament.
  clear_owned_pointer_list(personality.value);
  auto *cunning = new value_entryst{6, 0};  // CUNNING
  personality.value.push_back(cunning);
  // Any step on the way to the intrigue record may be absent, so this gives null instead of
  // following a null pointer.
  const auto plots = [this]() -> intrigue_recordst * {
    auto *profile = figure_.info ? figure_.info->relationship.get() : nullptr;
    return profile ? profile->intrigue.get() : nullptr;
  };

  // A null record is accepted; neither call opens an intrigue record at strength 0.
  on_position_taken(&group_, &office, nullptr);
  on_position_taken(&group_, &office, &record);
  EXPECT_EQ(plots(), nullptr) << "a plain holder does not scheme";
  EXPECT_TRUE(world.nemesis.role_lists[NEMESIS_ROLE_INTRIGUE_ACTIVE].empty());

  // Strength 0 did not scheme and 26 does. That opens an intrigue record, lists the nemesis record
  // as active and sets its flag 13, but starts no plot.
  cunning->strength = 26;
  on_position_taken(&group_, &office, &record);
  ASSERT_NE(plots(), nullptr);
  EXPECT_EQ(world.nemesis.role_lists[NEMESIS_ROLE_INTRIGUE_ACTIVE], std::vector<nemesis_recordst *>{&record});
  EXPECT_TRUE(record.flags.is_set(13));
  EXPECT_TRUE(plots()->plots.empty());

  // A spymaster, however mild, takes up counterintelligence for the entity once.
  cunning->strength = 0;
  // With strength back at 0, the espionage duty is the only cause left. The second call must add
  // neither a second plot nor a second listing.
  office.responsibilities[POSITION_RESPONSIBILITY_ESPIONAGE] = 1;
  on_position_taken(&group_, &office, &record);
  on_position_taken(&group_, &office, &record);
  ASSERT_EQ(plots()->plots.size(), 1u);
  EXPECT_EQ(plots()->plots[0]->type, INTRIGUE_PLOT_COUNTERINTELLIGENCE);
  EXPECT_EQ(plots()->plots[0]->target_id, GROUP);
  EXPECT_EQ(world.nemesis.role_lists[NEMESIS_ROLE_INTRIGUE_ACTIVE].size(), 1u);
  world.nemesis.role_lists[NEMESIS_ROLE_INTRIGUE_ACTIVE].clear();

  // An outcast band's chief schemes, however mild.
  historical_entityst outcasts;
  outcasts.id = 97;
  // Entity type 7 is what makes this a band of outcasts here; the chief has no espionage duty and
  // the figure's strength is still 0.
  outcasts.type = 7;
  entity_positionst &chief = add_position(outcasts, 1, 20);
  on_position_taken(&outcasts, &chief, &record);
  EXPECT_EQ(world.nemesis.role_lists[NEMESIS_ROLE_INTRIGUE_ACTIVE], std::vector<nemesis_recordst *>{&record});
  // Emptied so that the final check can show that the history form of the call lists nothing, and
  // because the record lives on this stack.
  world.nemesis.role_lists[NEMESIS_ROLE_INTRIGUE_ACTIVE].clear();

  // While history is made a schemer joins the history's figures in intrigue,
  // and nothing is listed in play.
  world.history.intrigue_figures.clear();
  // Espionage is switched off again and strength is still 0, so the holder is plain once more.
  office.responsibilities[POSITION_RESPONSIBILITY_ESPIONAGE] = 0;
  on_position_taken(world.history, &group_, &office, &figure_);
  EXPECT_TRUE(world.history.intrigue_figures.empty()) << "a plain holder";
  // History keeps the figure's id, 7, where play keeps a pointer to the nemesis record.
  on_position_taken(world.history, &outcasts, &chief, &figure_);
  EXPECT_EQ(world.history.intrigue_figures, std::vector<int32_t>{7}) << "an outcast chief";
  world.history.intrigue_figures.clear();
  cunning->strength = 26;
  on_position_taken(world.history, &group_, &office, &figure_);
  // A null figure is passed over, so the list still holds the single 7 from the call before.
  on_position_taken(world.history, &group_, &office, nullptr);
  EXPECT_EQ(world.history.intrigue_figures, std::vector<int32_t>{7});
  EXPECT_TRUE(world.nemesis.role_lists[NEMESIS_ROLE_INTRIGUE_ACTIVE].empty());
  // The fixture does not empty this list, so the test does.
  world.history.intrigue_figures.clear();
}

TEST_F(FigurePositions, ASeatTakenAndGivenUpKeepsTheEntityInStep)
{
  entity_positionst &office = add_position(group_, 0, 20);
  office.responsibilities[POSITION_RESPONSIBILITY_TRADE] = 1;
  entity_position_assignmentst &seat = add_seat(group_, 5, 0);
  seat.flags.set_flag(0);  // listed as open again when its holder leaves
  // A reference to the world's own flags, so what the calls raise shows up here directly.
  flagarrayst &summary = world.world_values.world_flags;
  summary.resize(128);
  assign_position(figure_, 5, GROUP, 50);
  EXPECT_EQ(seat.histfig, 7);
  EXPECT_TRUE(summary.is_set(WORLD_SUMMARY_POSITIONS_CHANGED));
  EXPECT_FALSE(summary.is_set(WORLD_SUMMARY_VACANCIES_PENDING));
  // The entity also lists its filled seats by responsibility; that list must gain the seat now and
  // lose it when the holder leaves.
  ASSERT_EQ(group_.assignments_by_responsibility[POSITION_RESPONSIBILITY_TRADE].size(), 1u);
  // Taken again with more strength: the same link, only stronger.
  assign_position(figure_, 5, GROUP, 100);
  EXPECT_EQ(figure_.find_entity_link(HISTFIG_ENTITY_LINK_POSITION, GROUP)->link_strength, 100);
  // A weaker appointment does not lower the link: 50 rises to 100, then 10 leaves it at 100.
  assign_position(figure_, 5, GROUP, 10);
  EXPECT_EQ(figure_.find_entity_link(HISTFIG_ENTITY_LINK_POSITION, GROUP)->link_strength, 100);

  remove_position_links(figure_, 5, GROUP, false, false);
  // The second removal finds nothing to remove and must not list the seat as open twice or lose
  // the last holder.
  remove_position_links(figure_, 5, GROUP, false, false);
  EXPECT_EQ(seat.histfig, -1);
  EXPECT_EQ(seat.value2, 7) << "the last holder stays";
  EXPECT_TRUE(group_.assignments_by_responsibility[POSITION_RESPONSIBILITY_TRADE].empty());
  // List 0 belongs to seat flag 0, which was set above.
  EXPECT_EQ(group_.positions.assignment_links[0].size(), 1u) << "open once";
  EXPECT_TRUE(summary.is_set(WORLD_SUMMARY_VACANCIES_PENDING));
  EXPECT_EQ(figure_.find_entity_link(HISTFIG_ENTITY_LINK_POSITION, GROUP), nullptr);
  EXPECT_NE(figure_.find_entity_link(HISTFIG_ENTITY_LINK_FORMER_POSITION, GROUP), nullptr);

  // Taking it back leaves no former link of that seat and the open list.
  assign_position(figure_, 5, GROUP, 100);
  EXPECT_EQ(figure_.find_entity_link(HISTFIG_ENTITY_LINK_FORMER_POSITION, GROUP), nullptr);
  EXPECT_TRUE(group_.positions.assignment_links[0].empty());
  summary.resize(128);
}

TEST_F(FigurePositions, ABusyEntityRemembersTenAppointmentsToItsHighestOffice)
{
  // Office 0 with precedence 1 ranks above office 1 with precedence 2, so only its seats count for
  // the remembered appointments.
  add_position(group_, 0, 1);
  add_position(group_, 1, 2);
  // Thirteen seats of the highest office, numbered 0 to 12, and seat 20 of the lower one.
  for (int32_t id = 0; id < 13; ++id) add_seat(group_, id, 0);
  add_seat(group_, 20, 1);
  // Quiet: ten in every count is not yet busy.
  std::fill(std::begin(group_.activity_counts), std::end(group_.activity_counts), ENTITY_NOTABLE_ACTIVITY);
  assign_position(figure_, 0, GROUP, 100);
  EXPECT_EQ(group_.notable_appointments, nullptr);

  // One count over the limit is enough to make the entity busy, though the others stay at it.
  group_.activity_counts[ENTITY_ACTIVITY_RECOVERY] = ENTITY_NOTABLE_ACTIVITY + 1;
  assign_position(figure_, 20, GROUP, 100);
  EXPECT_EQ(group_.notable_appointments, nullptr) << "not the highest office";
  assign_position(figure_, 1, GROUP, 100, false);
  EXPECT_EQ(group_.notable_appointments, nullptr) << "no event, nothing to remember";
  // Eleven appointments for ten places: seats 2 to 11 fill them and seat 12 finds them full.
  for (int32_t id = 2; id < 13; ++id) assign_position(figure_, id, GROUP, 100);
  ASSERT_NE(group_.notable_appointments, nullptr);
  EXPECT_EQ(group_.notable_appointments->count, 10) << "the eleventh is not kept";
  // The events of seats 2 to 12 come after those of seats 0 and 20.
  EXPECT_EQ(group_.notable_appointments->event_ids[0], world.history.events[2]->id);
  EXPECT_EQ(group_.notable_appointments->event_ids[9], world.history.events[11]->id);
}

TEST_F(FigurePositions, AppointmentsAndDismissalsEnterHistoryOnlyWhenAsked)
{
  add_position(group_, 4, 20);
  // Seat 5 and office 4 have different ids on purpose of the checks below: an event must name the
  // office, not the seat.
  add_seat(group_, 5, 4);
  assign_position(figure_, 5, GROUP, 50, true, 12, 13);
  ASSERT_EQ(world.history.events.size(), 1u);
  // The list holds base pointers, so the cast both proves the event's kind and opens its fields;
  // the assertion stops the test before a null is used.
  const auto *added = dynamic_cast<const history_event_add_hf_entity_linkst *>(world.history.events[0]);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->civ_id, GROUP);
  EXPECT_EQ(added->hfid, 7);
  EXPECT_EQ(added->link_type, HISTFIG_ENTITY_LINK_POSITION);
  EXPECT_EQ(added->position_id, 4);
  EXPECT_EQ(added->appointer_hfid, 12);
  EXPECT_EQ(added->promise_to_hfid, 13);
  // An event is asked for here too, but raising the strength from 50 to 100 is no new appointment.
  assign_position(figure_, 5, GROUP, 100, true);
  EXPECT_EQ(world.history.events.size(), 1u) << "a held office is only strengthened";

  remove_position_links(figure_, 5, GROUP, true, false);
  ASSERT_EQ(world.history.events.size(), 2u);
  const auto *removed = dynamic_cast<const history_event_remove_hf_entity_linkst *>(world.history.events[1]);
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(removed->position_id, 4);
  // The same round of taking and leaving without asking for events leaves the count at 2.
  assign_position(figure_, 5, GROUP, 100, false);
  remove_position_links(figure_, 5, GROUP, false, false);
  EXPECT_EQ(world.history.events.size(), 2u);
}

TEST_F(FigurePositions, ResponsibilitiesCallForTheirSkillsOnceEach)
{
  // This office belongs to no entity: the skills are worked out from its own duties and squad
  // size.
  entity_positionst office;
  office.responsibilities[POSITION_RESPONSIBILITY_TRADE] = 1;
  office.responsibilities[POSITION_RESPONSIBILITY_RECEIVE_DIPLOMATS] = 1;
  office.responsibilities[POSITION_RESPONSIBILITY_ACCOUNTING] = 1;
  office.squad_size = 10;
  std::vector<int16_t> skills;
  get_responsibility_skills(office, skills);
  EXPECT_TRUE(std::is_sorted(skills.begin(), skills.end()));
  // A repeated skill would raise this count or the total of 14 below, which also catches one that
  // is missing or added.
  EXPECT_EQ(std::count(skills.begin(), skills.end(), int16_t(SKILL_PERSUASION)), 1);
  for (int16_t s : {SKILL_APPRAISAL, SKILL_RECORD_KEEPING, SKILL_LEADERSHIP, SKILL_MILITARY_TACTICS})
    EXPECT_NE(std::find(skills.begin(), skills.end(), s), skills.end()) << s;
  EXPECT_EQ(skills.size(), 14u);
}
