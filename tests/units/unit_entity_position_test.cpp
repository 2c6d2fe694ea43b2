// A unit placed for an entity position takes the seat and joins its squad.
#include <gtest/gtest.h>

#include "core/id_vector.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/squad.h"
#include "keepstead/squad_making.h"
#include "units/unit.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

// Checks what taking an entity's seat does to a unit, its squad and the seat itself. The fixture
// links one entity, one office for a squad of two, one seat and one unit through ids in the global
// world lists, and each test then calls take_entity_position and reads the results. The seat is
// held by figure 7 while the unit is figure 8, so the two can be told apart in a squad. The next
// squad id is fixed at 60 to make a new squad recognisable.
class UnitEntityPosition : public ::testing::Test {
 protected:
  UnitEntityPosition()
  {
    saved_next_squad_ = next_squad_global_id;
    next_squad_global_id = 60;
    entity_.id = 30;
    world.entities = {&entity_};
    auto *office = new entity_positionst();
    office->id = 1;
    office->squad_size = 2;
    entity_.positions.own = {office};
    seat_ = new entity_position_assignmentst();
    seat_->id = 2;
    seat_->position_id = 1;
    seat_->histfig = 7;
    entity_.positions.assignments = {seat_};
    figure_.global_id = 8;
    figure_.unit_id = 4;
    world.history.figures = {&figure_};
    unit_.id = 4;
    unit_.hist_figure_id = 8;
    world.units_all = {&unit_};
  }
  ~UnitEntityPosition() override
  {
    // These lists point at members of the fixture, so they are emptied without deleting; the
    // squads are heap objects and are deleted with their list.
    world.history.figures.clear();
    world.entities.clear();
    world.units_all.clear();
    clear_owned_pointer_list(world.squads);
    next_squad_global_id = saved_next_squad_;
    squad_change_flags = 0;
  }

  historical_entityst entity_;
  entity_position_assignmentst *seat_ = nullptr;  // owned by the entity
  history_figurest figure_;
  unitst unit_;
  int32_t saved_next_squad_ = 0;
};

}  // namespace

TEST_F(UnitEntityPosition, NoEntityChangesNothingAndAMissingOneOnlyRecordsTheSeat)
{
  unit_.take_entity_position(-1, 2);
  EXPECT_EQ(unit_.position_entity_id, -1);
  EXPECT_EQ(unit_.position_assignment_id, -1);

  // No entity 99 is in the world, yet both ids are still written to the unit.
  unit_.take_entity_position(99, 2);
  EXPECT_EQ(unit_.position_entity_id, 99);
  EXPECT_EQ(unit_.position_assignment_id, 2);
  EXPECT_TRUE(world.squads.empty());

  // A seat the entity does not have: recorded, nobody joins anything.
  unit_.take_entity_position(30, 5);
  EXPECT_EQ(unit_.position_assignment_id, 5);
  EXPECT_TRUE(world.squads.empty());
  EXPECT_EQ(unit_.squad_id, -1);
}

TEST_F(UnitEntityPosition, ASeatWhoseSquadIsGoneGetsANewOneTheUnitJoins)
{
  // No squad 77 exists, so the stale id in the seat is replaced by that of the new squad, 60.
  seat_->values[0] = 77;
  unit_.take_entity_position(30, 2);
  ASSERT_EQ(world.squads.size(), 1u);
  EXPECT_EQ(seat_->values[0], 60);
  // The seat's holder gets the first place and the unit the next, which fills the squad of two.
  EXPECT_EQ(world.squads[0]->positions[0]->occupant, 7);
  EXPECT_EQ(world.squads[0]->positions[1]->occupant, 8);
  EXPECT_EQ(unit_.squad_id, 60);
  EXPECT_EQ(unit_.squad_position, 1);
}

TEST_F(UnitEntityPosition, AFullSquadKeepsTheUnitOutButTheSeatIsRecorded)
{
  squadst *squad = make_entity_squad(entity_, 2, 1, 2, NAME_KIND_SQUAD);
  squad->positions[0]->occupant = 7;
  // Figures 7 and 9 take both places, leaving none for the unit's figure 8.
  squad->positions[1]->occupant = 9;
  seat_->values[0] = squad->id;
  unit_.take_entity_position(30, 2);
  EXPECT_EQ(unit_.position_entity_id, 30);
  EXPECT_EQ(unit_.squad_id, -1);
  EXPECT_TRUE(figure_.entity_links.empty());
}
