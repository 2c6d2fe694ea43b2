// A figure's greatness and its standing within one entity.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/histfig_vocab.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "world/world.h"

namespace {

// One entity (id 1) with two offices, the first seat (precedence 1) and a
// lesser one (precedence 2), each with one seat (assignments 10 and 11); one
// creature whose second caste is a titan.
class FigureImportance : public ::testing::Test {
protected:
  // Office ids are the precedence less one and seat ids are 9 plus the precedence, so seat 10
  // leads to office 0 and seat 11 to office 1. Keeping the two numberings apart means a seat id
  // used directly as an office id finds nothing.
  FigureImportance()
  {
    entity.id = 1;
    for (int16_t precedence : {1, 2}) {
      auto *office = new entity_positionst();
      office->id = precedence - 1;
      office->precedence = precedence;
      entity.positions.own.push_back(office);
      auto *seat = new entity_position_assignmentst();
      seat->id = 9 + precedence;
      seat->position_id = office->id;
      entity.positions.assignments.push_back(seat);
    }
    // The world borrows the address of a fixture member, which is why the destructor takes it out
    // before the entity goes.
    world.entities.push_back(&entity);
    auto *beast = new creature_rawst();
    beast->caste = {new caste_rawst(), new caste_rawst()};
    // The flag set is sized before the titan flag goes in. Caste 0 gets no flags at all and so
    // serves as the ordinary creature.
    beast->caste[1]->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    beast->caste[1]->caste_flags.set_flag(CASTE_RAW_FLAG_TITAN);
    world.raws.creatures.creatures.push_back(beast);
  }
  ~FigureImportance() override
  {
    std::erase(world.entities, &entity);
    for (auto *office : entity.positions.own) delete office;
    for (auto *seat : entity.positions.assignments) delete seat;
    // The offices and seats were just deleted, so the lists are replaced with empty ones and the
    // entity is not left holding dangling pointers.
    entity.positions = entity_positionsst();
    world.raws.creatures.clear_creatures();
  }

  // Puts a link straight into the figure's list without add_entity_link, so no strengths are
  // merged and no member lists change. For position links added[0] carries the seat's assignment
  // id; the default -1 means no seat.
  static void link(history_figurest &figure, histfig_entity_link_type kind, int16_t strength, int32_t seat = -1,
                   int32_t entity_id = 1)
  {
    histfig_entity_linkst *made = make_histfig_entity_link(kind);
    made->entity_id = entity_id;
    made->link_strength = strength;
    made->added[0] = seat;
    figure.entity_links.push_back(made);
  }

  historical_entityst entity;
};

TEST_F(FigureImportance, GreatFiguresWeighTwoHundred)
{
  struct {
    const char *what;
    int16_t caste;
    int32_t flag;  // a figure flag to set, -1 none
    histfig_entity_link_type link;
    int32_t seat;
    int32_t expected;
  } cases[] = {
      {"a commoner", 0, -1, HISTFIG_ENTITY_LINK_MEMBER, -1, 0},
      {"a deity", 0, HISTFIG_FLAG_DEITY, HISTFIG_ENTITY_LINK_NONE, -1, 200},
      {"a force", 0, HISTFIG_FLAG_FORCE, HISTFIG_ENTITY_LINK_NONE, -1, 200},
      {"a titan", 1, -1, HISTFIG_ENTITY_LINK_NONE, -1, 200},
      {"the holder of the first seat", 0, -1, HISTFIG_ENTITY_LINK_POSITION, 10, 200},
      {"the holder of a lesser seat", 0, -1, HISTFIG_ENTITY_LINK_POSITION, 11, 0},
      {"a former holder of the first seat", 0, -1, HISTFIG_ENTITY_LINK_FORMER_POSITION, 10, 0},
      {"a seat that is gone", 0, -1, HISTFIG_ENTITY_LINK_POSITION, 55, 0},
  };
  for (const auto &c : cases) {
    history_figurest figure;
    figure.race = 0;
    figure.caste = c.caste;
    if (c.flag != -1) {
      figure.flags.resize(8);
      figure.flags.set_flag(c.flag);
    }
    // HISTFIG_ENTITY_LINK_NONE marks a case without a link, so the deity, the force and the titan
    // must reach 200 by flag or caste alone.
    if (c.link != HISTFIG_ENTITY_LINK_NONE) link(figure, c.link, 100, c.seat);
    EXPECT_EQ(figure.get_importance(), c.expected) << c.what;
  }
  // Holding a lesser seat as well does not hide the first one.
  history_figurest king;
  // The lesser seat comes first on purpose: a search that stopped at the first position link would
  // answer 0.
  link(king, HISTFIG_ENTITY_LINK_POSITION, 100, 11);
  link(king, HISTFIG_ENTITY_LINK_POSITION, 100, 10);
  EXPECT_EQ(king.get_importance(), 200);
}

TEST_F(FigureImportance, StandingWeighsLinksSeatsCallingAndFame)
{
  // With a strength of 50, the axeman and the sage come to 150, the miner to 100 and the monk
  // stays at 50. A seat that can be found makes 100 * 5 = 500, whatever its precedence and even
  // when it is a former one, unlike in get_importance. Seat 55 cannot be found, so its link counts
  // plainly as 100.
  struct {
    const char *what;
    int16_t profession;
    histfig_entity_link_type kind;
    int16_t strength;
    int32_t seat;
    int32_t expected;
  } cases[] = {
      {"a master axeman", PROFESSION_MASTER_AXEMAN, HISTFIG_ENTITY_LINK_MEMBER, 50, -1, 150},
      {"a sage", PROFESSION_SAGE, HISTFIG_ENTITY_LINK_MEMBER, 50, -1, 150},
      {"a miner", PROFESSION_MINER, HISTFIG_ENTITY_LINK_MEMBER, 50, -1, 100},
      {"a monk", PROFESSION_MONK, HISTFIG_ENTITY_LINK_MEMBER, 50, -1, 50},
      {"no calling", PROFESSION_NONE, HISTFIG_ENTITY_LINK_MEMBER, 50, -1, 50},
      {"an enemy counts double", PROFESSION_NONE, HISTFIG_ENTITY_LINK_ENEMY, 50, -1, 100},
      {"the first seat, fivefold", PROFESSION_STANDARD, HISTFIG_ENTITY_LINK_POSITION, 100, 10, 500},
      {"a former first seat, fivefold too", PROFESSION_STANDARD, HISTFIG_ENTITY_LINK_FORMER_POSITION, 100, 10,
       500},
      {"a lesser seat, fivefold too", PROFESSION_STANDARD, HISTFIG_ENTITY_LINK_POSITION, 100, 11, 500},
      {"a seat that is gone", PROFESSION_STANDARD, HISTFIG_ENTITY_LINK_POSITION, 100, 55, 100},
  };
  for (const auto &c : cases) {
    history_figurest figure;
    figure.u_type = c.profession;
    link(figure, c.kind, c.strength, c.seat);
    EXPECT_EQ(figure.get_entity_standing(&entity), c.expected) << c.what;
    // Without an entity the standing is 0, whatever the figure's links and profession.
    EXPECT_EQ(figure.get_entity_standing(nullptr), 0) << c.what;
  }

  // Links to other entities do not count; fame as a hero here counts twice.
  history_figurest hero;
  link(hero, HISTFIG_ENTITY_LINK_MEMBER, 50, -1, 2);
  EXPECT_EQ(hero.get_entity_standing(&entity), 0);
  link(hero, HISTFIG_ENTITY_LINK_MEMBER, 10);
  hero.info = new histfig_infost();
  hero.info->reputation = std::make_unique<history_figure_reputation_profilest>();
  // Fame with entity 2 is stored first, so the right record has to be found by its entity id and
  // not by its place in the list.
  for (int32_t entity_id : {2, 1}) {
    auto fame = std::make_unique<entity_reputationst>();
    fame->entity_id = entity_id;
    // Kinds and amounts run in parallel: kind 0 has 7 and kind 3 has 40. Only kind 0 counts here,
    // twice, so the total is 10 + 2 * 7 = 24, and the 40 adds nothing.
    fame->record.kinds = {0, 3};
    fame->record.amounts = {7, 40};
    hero.info->reputation->entity_reputations.push_back(std::move(fame));
  }
  EXPECT_EQ(hero.get_entity_standing(&entity), 10 + 14);

  // A religion's worshipped figure stands above everything its links add.
  history_figurest god;
  god.global_id = 8;
  link(god, HISTFIG_ENTITY_LINK_MEMBER, 10);
  // The god's id 8 is second in the list, so the lookup has to go past the first deity. While the
  // entity is not a religion, being listed adds nothing to the link's 10.
  entity.deity_ids = {7, 8};
  entity.deity_strengths = {1, 1};
  EXPECT_EQ(god.get_entity_standing(&entity), 10);
  entity.type = ENTITY_TYPE_RELIGION;
  EXPECT_EQ(god.get_entity_standing(&entity), 1000000 + 10);
  // Id 9 is not among the deities, so the million is lost although the entity is still a religion.
  god.global_id = 9;
  EXPECT_EQ(god.get_entity_standing(&entity), 10);
}

}  // namespace
