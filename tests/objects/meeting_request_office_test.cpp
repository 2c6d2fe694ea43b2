// Which office receives a meeting request, and whether someone holds it.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "objects/meeting_request_office.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/support/local_map.h"

namespace {

// Checks how request_office turns a request's code into an entity and a responsibility, and when
// request_has_receiver finds somebody to take it. The fixture builds entities, seats, figures and
// units by hand and enters them in the global world lists. Its own vectors keep ownership of the
// entities, seats and units while the world holds plain pointers, so the destructor must unhook
// these before the members die. The first two tests ask for an office on the visitor's behalf; the
// last sets the visitor's request fields directly.
class meeting_office : public local_map_test {
protected:
  // Three different ids, so an answer holding the wrong one of them cannot pass.
  static constexpr int32_t GROUP = 7, SITE = 3, CIV = 4;
  // Member initialisers run before the constructor body, so these hold the old values before the
  // body overwrites them.
  int32_t saved_group = plotinfo.group_id, saved_site = plotinfo.site_id, saved_civ = plotinfo.civ_id;
  std::vector<historical_entityst *> saved_entities = world.entities;
  // Each object has its own allocation, so references returned by entity, seat and citizen stay
  // valid when these vectors grow.
  std::vector<std::unique_ptr<historical_entityst>> entities;
  std::vector<std::unique_ptr<unitst>> units;
  std::vector<std::unique_ptr<entity_positionst>> positions;
  std::vector<std::unique_ptr<entity_position_assignmentst>> seats;
  unitst visitor;

  meeting_office()
  {
    plotinfo.group_id = GROUP, plotinfo.site_id = SITE, plotinfo.civ_id = CIV;
    world.entities.clear();
    visitor.id = 1;
    visitor.hist_figure_id = 100;
    figure(100, 1);
  }
  ~meeting_office() override
  {
    // Positions and seats are owned by the fixture and destroyed before the entities, so the
    // entities must let go of their pointers first.
    for (auto &e : entities) {
      e->positions.own.clear();
      e->positions.assignments.clear();
    }
    world.entities = saved_entities;
    // The list may hold the visitor and the citizens, which all end with the fixture.
    world.units_all.clear();
    plotinfo.group_id = saved_group, plotinfo.site_id = saved_site, plotinfo.civ_id = saved_civ;
  }
  // The figure is handed to world.history and not kept in one of the owning vectors.
  history_figurest *figure(int32_t id, int32_t unit_id)
  {
    auto *f = new history_figurest();
    f->global_id = id;
    f->unit_id = unit_id;
    world.history.figures.push_back(f);
    return f;
  }
  historical_entityst &entity(int32_t id, int16_t type)
  {
    entities.push_back(std::make_unique<historical_entityst>());
    historical_entityst &e = *entities.back();
    e.id = id, e.type = type;
    world.entities.push_back(&e);
    return e;
  }
  // A position of the entity with its one seat, held by the figure (-1
  // vacant) at the site.
  entity_position_assignmentst &seat(historical_entityst &e, const char *code, int32_t figure, int32_t site)
  {
    // Ids count from 0 within each entity and equal the index in its lists; a position and its
    // seat share one. The second seat of entity 23 gets id 1.
    const size_t n = e.positions.own.size();
    positions.push_back(std::make_unique<entity_positionst>());
    entity_positionst &p = *positions.back();
    p.id = int32_t(n), p.code = code;
    e.positions.own.push_back(&p);
    seats.push_back(std::make_unique<entity_position_assignmentst>());
    entity_position_assignmentst &a = *seats.back();
    a.id = int32_t(n), a.histfig = figure, a.position_id = p.id;
    a.values[ASSIGNMENT_SITE_VALUE] = site;
    e.positions.assignments.push_back(&a);
    return a;
  }
  // Links the visitor's figure to the entity as a member. The figure must already exist, which the
  // constructor sees to.
  void worship(int32_t entity_id)
  {
    auto *link = new histfig_entity_link_memberst();
    link->entity_id = entity_id;
    world.history.find_figure(visitor.hist_figure_id)->entity_links.push_back(link);
  }
  // The unit starts as a living member of the player's civilisation; a test spoils one property
  // afterwards to rule it out.
  unitst &citizen(int32_t id, int32_t figure_id)
  {
    units.push_back(std::make_unique<unitst>());
    unitst &u = *units.back();
    u.id = id, u.hist_figure_id = figure_id, u.civ_id = CIV;
    figure(figure_id, id);
    world.units_all.push_back(&u);
    return u;
  }
  void office_of(int32_t code, int32_t &e, int16_t &r)
  {
    unit_meeting_requestst request;
    request.code = code;
    request_office(request, &visitor, e, r);
  }
};

TEST_F(meeting_office, RequestKindsGoToTheirResponsibilities)
{
  struct {
    int32_t code;
    int16_t responsibility;
  } cases[] = {{25, RESPONSIBILITY_MANAGE_PRODUCTION}, {26, RESPONSIBILITY_MEET_WORKERS},
               {29, RESPONSIBILITY_MEET_WORKERS},      {48, RESPONSIBILITY_MEET_WORKERS},
               {30, -1},                               {24, -1},
               {94, -1},                               {92, -1}};
  // Code 92 gives -1 here because the visitor worships nowhere yet; the next test shows it finding
  // a priest's office.
  for (const auto &c : cases) {
    // -5 is not an expected answer, so an output left unwritten shows up.
    int32_t e = -5;
    int16_t r = -5;
    office_of(c.code, e, r);
    EXPECT_EQ(e, GROUP) << c.code;
    EXPECT_EQ(r, c.responsibility) << c.code;
  }
  int32_t e = -5;
  int16_t r = -5;
  unit_meeting_requestst request;
  request.code = 25;
  // Code 25 gave an office with a unit above, so the missing unit alone accounts for the -1.
  request_office(request, nullptr, e, r);
  EXPECT_EQ(r, -1) << "no unit, no office";
}

TEST_F(meeting_office, AReligiousRequestGoesToAPriestServingAtThePlayersSite)
{
  historical_entityst &elsewhere = entity(20, ENTITY_TYPE_RELIGION);
  seat(elsewhere, "PRIEST", 300, SITE + 1);  // serves at another site
  historical_entityst &vacant = entity(21, ENTITY_TYPE_RELIGION);
  seat(vacant, "PRIEST", -1, SITE);
  historical_entityst &not_a_religion = entity(22, 0);
  seat(not_a_religion, "PRIEST", 301, SITE);
  historical_entityst &here = entity(23, ENTITY_TYPE_RELIGION);
  seat(here, "PRIESTESS", 302, SITE);  // the code must be exactly PRIEST
  seat(here, "PRIEST", 303, SITE);
  // Each of these three fails for one reason: wrong site, empty seat, or not a religion.
  for (int32_t id : {20, 21, 22}) worship(id);
  int32_t e;
  int16_t r;
  office_of(92, e, r);
  // Without a priest the request falls back to the player's group, with no responsibility.
  EXPECT_EQ(e, GROUP);
  EXPECT_EQ(r, -1) << "no priest serves here";
  worship(23);
  office_of(93, e, r);
  // The office is now the religion itself, not the group.
  EXPECT_EQ(e, 23);
  EXPECT_EQ(r, RESPONSIBILITY_RELIGION);
}

TEST_F(meeting_office, AReceiverIsAnotherLivingCitizenHoldingTheResponsibility)
{
  historical_entityst &group = entity(GROUP, 1);
  // The seat must also be listed under its responsibility, which seat() does not do.
  auto hold = [&](int32_t figure) -> entity_position_assignmentst & {
    entity_position_assignmentst &a = seat(group, "MANAGER", figure, SITE);
    group.assignments_by_responsibility[RESPONSIBILITY_MANAGE_PRODUCTION].push_back(&a);
    return a;
  };
  visitor.request_entity_id = GROUP;
  visitor.request_responsibility = RESPONSIBILITY_MANAGE_PRODUCTION;
  EXPECT_FALSE(visitor.request_has_receiver()) << "nobody holds it";
  // The visitor is now a listed unit, and a seat held by its own figure still gives no receiver.
  world.units_all.push_back(&visitor);
  hold(100);
  EXPECT_FALSE(visitor.request_has_receiver()) << "only the visitor itself";
  unitst &dead = citizen(2, 200);
  dead.flags1 |= UNIT_FLAGS1_INACTIVE;
  hold(200);
  unitst &foreigner = citizen(3, 201);
  foreigner.civ_id = CIV + 1;
  hold(201);
  hold(-1);
  // Four seats are listed by now, held by figures 100, 200, 201 and nobody, and none of them
  // counts.
  EXPECT_FALSE(visitor.request_has_receiver());
  citizen(4, 202);
  // One fit holder is enough, even behind four that do not count.
  hold(202);
  EXPECT_TRUE(visitor.request_has_receiver());
  visitor.request_responsibility = -1;
  EXPECT_FALSE(visitor.request_has_receiver());
  // The responsibility is put back first so that the unknown entity is the one thing wrong.
  visitor.request_responsibility = RESPONSIBILITY_MANAGE_PRODUCTION;
  visitor.request_entity_id = 99;
  EXPECT_FALSE(visitor.request_has_receiver()) << "no such entity";
}

}  // namespace
