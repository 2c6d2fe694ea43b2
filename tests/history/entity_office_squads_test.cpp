// The squad an office commands: made on first use with its holder in front,
// filled from the second place on; the burials its dead holders await.
#include <gtest/gtest.h>

#include <vector>

#include "core/id_vector.h"
#include "defs/site_world_vocab.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/pending_burials.h"
#include "history/world_history.h"
#include "keepstead/squad.h"
#include "keepstead/squad_making.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

// Sets up one entity with an office of three places, a seat in it and four figures with ids 7 to
// 10, the first of whom holds the seat. Squad making reads and changes global counters and lists,
// so their state is saved here and restored at the end.
class EntityOfficeSquads : public ::testing::Test {
 protected:
  EntityOfficeSquads()
  {
    saved_next_squad_ = next_squad_global_id;
    saved_year_ = year;
    next_squad_global_id = 40;
    year = 125;
    squad_change_flags = 0;
    entity_.id = 30;
    world.entities = {&entity_};
    office_.id = 1;
    office_.squad_size = 3;
    seat_.id = 2;
    seat_.position_id = office_.id;
    seat_.histfig = 7;
    for (int32_t i = 0; i < 4; ++i) figures_[i].global_id = 7 + i;
    // The figures stand in rising id order, 7, 8, 9 and 10, as in a world where each was added
    // after the one before.
    world.history.figures = {&figures_[0], &figures_[1], &figures_[2], &figures_[3]};
  }
  ~EntityOfficeSquads() override
  {
    // These lists point at members of the fixture or locals of a test, so they are emptied without
    // deleting. The squads were allocated during the test and are deleted with their list.
    world.history.figures.clear();
    world.entities.clear();
    world.units_all.clear();
    clear_owned_pointer_list(world.squads);
    next_squad_global_id = saved_next_squad_;
    year = saved_year_;
    squad_change_flags = 0;
  }

  static const histfig_entity_linkst *squad_link(const history_figurest &figure)
  {
    // Gives the first squad link or null, so a test can also show that a figure was not enlisted.
    for (const histfig_entity_linkst *link : figure.entity_links)
      if (link->get_type() == HISTFIG_ENTITY_LINK_SQUAD) return link;
    return nullptr;
  }

  historical_entityst entity_;
  entity_positionst office_;
  entity_position_assignmentst seat_;
  history_figurest figures_[4];
  int32_t saved_next_squad_ = 0, saved_year_ = 0;
};

}  // namespace

TEST_F(EntityOfficeSquads, TheFirstJoinerMakesTheSquadBehindTheHolderAndAFullSquadTakesNobody)
{
  // The holder is on the map: it learns its squad when the squad is made.
  unitst holder;
  holder.id = 3;
  figures_[0].unit_id = holder.id;
  world.units_all = {&holder};

  // The result is the joiner's unit, not a sign of success: figure 8 has no unit, so null comes
  // back although the squad is made and the figure gets its place.
  EXPECT_EQ(entity_.add_to_office_squad(figures_[1], seat_, office_), nullptr) << "the joiner has no unit";
  ASSERT_EQ(world.squads.size(), 1u);
  const squadst &squad = *world.squads[0];
  EXPECT_EQ(squad.id, 40);
  // The seat remembers the squad's id. Later calls find the squad through it instead of making
  // another.
  EXPECT_EQ(seat_.values[0], 40);
  EXPECT_EQ(squad.entity_id, entity_.id);
  EXPECT_EQ(squad.leader_position, office_.id);
  EXPECT_EQ(squad.leader_assignment, seat_.id);
  ASSERT_EQ(squad.positions.size(), 3u);
  EXPECT_EQ(squad.positions[0]->occupant, 7);
  EXPECT_EQ(squad.positions[1]->occupant, 8);
  // Figure 7 is linked to this unit by id, so the unit's own squad fields are set along with the
  // squad's place 0.
  EXPECT_EQ(holder.squad_id, 40);
  EXPECT_EQ(holder.squad_position, 0);
  EXPECT_EQ(squad_change_flags, SQUAD_ORDER_FLAGS_ALL);
  const histfig_entity_linkst *link = squad_link(figures_[1]);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->entity_id, entity_.id);
  EXPECT_EQ(link->link_strength, 100);
  // The link's added values are the squad's id, the place taken and the year, here 40, 1 and 125.
  EXPECT_EQ(link->added[0], 40);
  EXPECT_EQ(link->added[1], 1);
  EXPECT_EQ(link->added[2], 125);

  // The next joiner finds the squad through the seat and takes the last place.
  unitst joiner;
  joiner.id = 5;
  figures_[2].unit_id = joiner.id;
  world.units_all = {&holder, &joiner};
  EXPECT_EQ(entity_.add_to_office_squad(figures_[2], seat_, office_), &joiner);
  EXPECT_EQ(world.squads.size(), 1u);
  EXPECT_EQ(joiner.squad_id, 40);
  // Places count from 0, so 2 is the third and last of the office's three.
  EXPECT_EQ(joiner.squad_position, 2);

  // No place is left: nothing changes for the third.
  EXPECT_EQ(entity_.add_to_office_squad(figures_[3], seat_, office_), nullptr);
  EXPECT_EQ(squad_link(figures_[3]), nullptr);
  EXPECT_EQ(world.squads.size(), 1u);
}

TEST_F(EntityOfficeSquads, AnEmptyFirstPlaceIsNeverGivenToAJoiner)
{
  // The squad is made directly, without a holder in front, and its id is put on the seat as the
  // first use would have done.
  squadst *squad = make_entity_squad(entity_, 5, office_.id, seat_.id, NAME_KIND_SQUAD);
  seat_.values[0] = squad->id;
  entity_.add_to_office_squad(figures_[1], seat_, office_);
  EXPECT_EQ(squad->positions[0]->occupant, -1);
  // Place 0 is kept for the office's holder even while it is vacant; a joiner is seated from place
  // 1 on.
  EXPECT_EQ(squad->positions[1]->occupant, 8);
  EXPECT_EQ(world.squads.size(), 1u);
}

TEST_F(EntityOfficeSquads, AnOfficeWithoutPlacesMakesAnEmptySquadAndSeatsNobody)
{
  office_.squad_size = 0;
  EXPECT_EQ(entity_.add_to_office_squad(figures_[1], seat_, office_), nullptr);
  ASSERT_EQ(world.squads.size(), 1u);
  // The squad exists, but with no place to take the figure also gets no link.
  EXPECT_TRUE(world.squads[0]->positions.empty());
  EXPECT_EQ(squad_link(figures_[1]), nullptr);
}

TEST(PendingBurials, RecordsStayInFigureOrderAndASeatIsNotedOnce)
{
  historical_entityst entity;
  // More records than the scan alone looks through, in no order.
  std::vector<int32_t> deaths;
  // Since 37 and 150 share no factor, this visits each id from 0 to 149 once: 0, 37, 74, 111, 148,
  // 35 and so on.
  for (int32_t i = 0; i < 150; ++i) deaths.push_back((i * 37) % 150);
  for (int32_t figure : deaths) EXPECT_EQ(entity.add_pending_burial(figure, 5), 0);
  ASSERT_EQ(entity.pending_burials.size(), 150u);
  for (size_t i = 0; i < entity.pending_burials.size(); ++i) EXPECT_EQ(entity.pending_burials[i]->figure_id, int32_t(i));

  // The result is the seat's position in the figure's sorted list: 9 goes behind 5 and gives 1,
  // then 2 goes in front and gives 0. A seat already there gives -1 and leaves the list as it was.
  EXPECT_EQ(entity.add_pending_burial(120, 9), 1);
  EXPECT_EQ(entity.add_pending_burial(120, 2), 0);
  EXPECT_EQ(entity.add_pending_burial(120, 5), -1) << "the seat was noted already";
  const pending_burialst *record = entity.find_pending_burial(120);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->assignment_ids, (std::vector<int32_t>{2, 5, 9}));
  EXPECT_EQ(record->status, 0);
  EXPECT_EQ(entity.find_pending_burial(150), nullptr);
}

TEST(PendingBurials, ADeadHolderIsAwaitedOnlyWhereItsOfficeGivesASpecialBurial)
{
  auto *entity = new historical_entityst();
  entity->id = 4;
  // Seat ids are the office id plus 10, so a mix-up of the two ids would not pass unseen.
  const auto add_office = [&](int32_t id, bool special) {
    auto *office = new entity_positionst();
    office->id = id;
    office->flags.resize(POSITION_FLAG_COUNT);
    if (special) office->flags.set_flag(POSITION_FLAG_SPECIAL_BURIAL);
    entity->positions.own.push_back(office);
    auto *seat = new entity_position_assignmentst();
    seat->id = 10 + id;
    seat->position_id = id;
    entity->positions.assignments.push_back(seat);
  };
  add_office(0, true);
  add_office(1, false);
  world.entities = {entity};

  history_figurest figure;
  figure.global_id = 77;
  // A seat in each office, a former seat of the first and a seat in a people
  // that is gone.
  const auto link = [&](histfig_entity_linkst *made, int32_t entity_id, int32_t seat) {
    made->entity_id = entity_id;
    made->added[0] = seat;
    figure.entity_links.push_back(made);
  };
  link(new histfig_entity_link_positionst(), 4, 10);
  link(new histfig_entity_link_positionst(), 4, 11);
  link(new histfig_entity_link_former_positionst(), 4, 10);
  link(new histfig_entity_link_positionst(), 99, 10);
  // Four links lead to one burial: seat 11 is in an office without the flag, the third link is to
  // a former seat, and entity 99 is not in the world.
  note_pending_burials(figure);
  ASSERT_EQ(entity->pending_burials.size(), 1u);
  EXPECT_EQ(entity->pending_burials[0]->figure_id, 77);
  EXPECT_EQ(entity->pending_burials[0]->assignment_ids, std::vector<int32_t>{10});

  // The entity leaves the world's list before it is deleted, so no listed pointer outlives it.
  world.entities.clear();
  delete entity;
}
