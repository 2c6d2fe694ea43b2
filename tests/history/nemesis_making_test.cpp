// Nemesis records made for a figure that exists (its flags, its entity lists
// and the marks of the offices it holds) and for a new figure (caste and
// gender, its membership).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "defs/creature_raw.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "defs/histfig_vocab.h"
#include "defs/site_world_vocab.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/figure_personality_profile.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/nemesis.h"
#include "history/nemesis_making.h"
#include "history/world_history.h"
#include "objects/general_ref.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "units/unit_store.h"
#include "world/next_ids.h"
#include "world/pooled_stores.h"
#include "world/world.h"

namespace {

// Makes nemesis records through make_nemesis_from_spec and checks what that changes in the record,
// the figure, the entities and the new unit. Each test fills a request, either with a figure that
// exists or with the race and caste for a new one, and passes it to the fixture's make, which
// remembers the record for cleanup. The fixture lends its own entities to the global world, so its
// destructor must take them out again before they are destroyed. Records and units live in pools
// and are given back there.
constexpr int32_t ENTITIES = 7;

// Entities 1 to 7; entity 1 has one office flagged DO_NOT_CULL with one
// seat (assignment 10). One creature with a female and a male caste.
class NemesisFromSpec : public ::testing::Test {
protected:
  NemesisFromSpec()
  {
    for (int32_t i = 0; i < ENTITIES; ++i) {
      // Ids start at 1 and the array at 0, so entities[1] is entity 2 in the tests below.
      entities[i].id = i + 1;
      world.entities.push_back(&entities[i]);
    }
    auto *office = new entity_positionst();
    office->id = 0;
    office->flags.resize(32);
    office->flags.set_flag(POSITION_FLAG_DO_NOT_CULL);
    entities[0].positions.own.push_back(office);
    auto *seat = new entity_position_assignmentst();
    seat->id = 10;
    // A position link leads to its office in two steps: the link names seat 10, and the seat names
    // office 0, whose flag then marks the holder.
    seat->position_id = 0;
    entities[0].positions.assignments.push_back(seat);

    auto *people = new creature_rawst();
    people->caste = {new caste_rawst(), new caste_rawst()};
    // Each caste's sex equals its index, so a test can check a drawn caste's gender against the
    // caste number.
    people->caste[0]->sex = 0;
    people->caste[1]->sex = 1;
    world.raws.creatures.creatures.push_back(people);
  }
  ~NemesisFromSpec() override
  {
    for (nemesis_recordst *record : made) {
      if (unitst *unit = record->unit) {
        for (general_refst *ref : unit->general_refs) delete ref;
        unit->general_refs.clear();
        // The unit must leave the world's list, and the record must drop its pointer, before the
        // pool is cleared below. Otherwise both would still point at cleared units.
        std::erase(world.units_all, unit);
        record->unit = nullptr;
      }
      std::erase(world.nemesis.all, record);
      // A record is not deleted: its slot goes back to the pool, after the world's list has let go
      // of it.
      nemesis_pool_release_slot(uint64_t(record->pool_slot));
    }
    for (historical_entityst &e : entities) {
      // The entities are members of the fixture, so they are only taken off the list. Their
      // offices and seats were made with new and are deleted here.
      std::erase(world.entities, &e);
      for (auto *office : e.positions.own) delete office;
      for (auto *seat : e.positions.assignments) delete seat;
      // A fresh value drops the lists of pointers that were just deleted.
      e.positions = entity_positionsst();
    }
    unit_pool_clear();
    // The chunk numbering is global too and would carry over into the next test.
    world.nemesis.unit_chunk_id = -1;
    world.nemesis.unit_chunk_counter = 0;
    world.raws.creatures.clear_creatures();
    world.history.clear();
  }

  // Only the position link passes a seat. It goes into added[0], where the other kinds keep -1.
  static void link(history_figurest &figure, histfig_entity_link_type kind, int32_t entity_id, int32_t seat = -1)
  {
    histfig_entity_linkst *made_link = make_histfig_entity_link(kind);
    made_link->entity_id = entity_id;
    made_link->added[0] = seat;
    figure.entity_links.push_back(made_link);
  }

  nemesis_recordst *make(const nemesis_requestst &request)
  {
    nemesis_recordst *record = make_nemesis_from_spec(request);
    // A null result is handed on without being remembered, so the destructor can use each entry
    // without a check.
    if (record) made.push_back(record);
    return record;
  }

  historical_entityst entities[ENTITIES];
  std::vector<nemesis_recordst *> made;
};

TEST_F(NemesisFromSpec, AGivenFigureIsFiledWithItsEntitiesAndMarkedByItsOffice)
{
  history_figurest figure;
  figure.flags.resize(32);
  figure.flags.set_flag(HISTFIG_FLAG_CHAT_WORTHY);
  link(figure, HISTFIG_ENTITY_LINK_POSITION, 1, 10);
  link(figure, HISTFIG_ENTITY_LINK_MEMBER, 2);
  link(figure, HISTFIG_ENTITY_LINK_MERCENARY, 3);
  link(figure, HISTFIG_ENTITY_LINK_SLAVE, 4);
  link(figure, HISTFIG_ENTITY_LINK_PRISONER, 5);
  link(figure, HISTFIG_ENTITY_LINK_SQUAD, 6);
  link(figure, HISTFIG_ENTITY_LINK_FORMER_MEMBER, 7);
  link(figure, HISTFIG_ENTITY_LINK_MEMBER, 99);  // no such entity

  // The counter is global and other tests move it, so the new id is compared with its value just
  // before the call.
  const int32_t next_id = next_nem_global_id;
  nemesis_requestst request;
  request.figure = &figure;
  nemesis_recordst *record = make(request);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->id, next_id);
  EXPECT_EQ(next_nem_global_id, next_id + 1);
  // A binary search finds the record only if the list is in id order around it.
  EXPECT_TRUE(std::binary_search(world.nemesis.all.begin(), world.nemesis.all.end(), record,
                                 [](const nemesis_recordst *a, const nemesis_recordst *b) { return a->id < b->id; }));
  EXPECT_EQ(record->figure, &figure);
  EXPECT_EQ(figure.nemesis_id, record->id);

  // The figure's chat-worthy flag is mirrored; the office adds do-not-cull
  // to both, the record's in its second byte.
  EXPECT_TRUE(record->flags.is_set(6));
  // Flags are numbered through the bytes, so 8 is the lowest bit of the second byte. Its neighbour
  // 7, the last bit of the first byte, must stay clear.
  EXPECT_TRUE(record->flags.is_set(8));
  EXPECT_TRUE(figure.flags.is_set(HISTFIG_FLAG_DO_NOT_CULL));
  EXPECT_FALSE(record->flags.is_set(7));

  for (int32_t i = 0; i < ENTITIES; ++i) {
    SCOPED_TRACE(i + 1);
    // These are entities 2 to 6: member, mercenary, slave, prisoner and squad. The position link
    // to entity 1 marks the figure but does not file it there, and neither does the former
    // membership in entity 7.
    const bool filed = i >= 1 && i <= 5;
    EXPECT_EQ(entities[i].nemesis_ids, filed ? std::vector<int32_t>{record->id} : std::vector<int32_t>{});
    EXPECT_EQ(entities[i].nemesis.size(), filed ? 1u : 0u);
  }
}

TEST_F(NemesisFromSpec, ANewFigureDrawsItsCasteOrTakesTheGivenCastesSex)
{
  struct casest {
    int16_t caste;
    int expected_gender;  // -2: the drawn caste's sex
  };
  // A given caste gives its own sex. Caste 5 is beyond the two that exist: it is kept as given,
  // and the gender becomes 255, which is -1 seen as an unsigned byte. A caste of -1 asks for one
  // to be drawn.
  const casest cases[] = {{1, 1}, {0, 0}, {5, 255}, {-1, -2}};
  for (const casest &c : cases) {
    SCOPED_TRACE(c.caste);
    nemesis_requestst request;
    request.race = 0;
    request.caste = c.caste;
    request.profession = 0;
    nemesis_recordst *record = make(request);
    ASSERT_NE(record, nullptr);
    history_figurest *figure = record->figure;
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->nemesis_id, record->id);
    // A new figure is the source of its own family.
    EXPECT_EQ(figure->family_source_hfid, figure->global_id);
    // The request asks for no unit and names no entity, so both links stay at -1.
    EXPECT_EQ(figure->unit_id, -1);
    EXPECT_EQ(figure->quick_entity_id, -1);
    if (c.expected_gender == -2) {
      ASSERT_TRUE(figure->caste == 0 || figure->caste == 1);
      EXPECT_EQ((uint8_t)figure->gender, (uint8_t)figure->caste);
    } else {
      EXPECT_EQ(figure->caste, c.caste);
      EXPECT_EQ((uint8_t)figure->gender, c.expected_gender);
    }
  }
}

TEST_F(NemesisFromSpec, ANewFigureOfAMemberEntityHasOneMembershipAndNoEvent)
{
  // Counted beforehand, because the membership must be set up without adding an event to the
  // history.
  const size_t events = world.history.events.size();
  nemesis_requestst request;
  request.race = 0;
  request.caste = 0;
  request.entity = &entities[1];
  // The same entity is named twice, by pointer above and by id here, and must still give a single
  // link.
  request.member_entity_id = 2;
  request.breed_id = 4;
  nemesis_recordst *record = make(request);
  ASSERT_NE(record, nullptr);
  const history_figurest &figure = *record->figure;
  ASSERT_EQ(figure.entity_links.size(), 1u);
  EXPECT_EQ(figure.entity_links[0]->get_type(), HISTFIG_ENTITY_LINK_MEMBER);
  EXPECT_EQ(figure.entity_links[0]->entity_id, 2);
  EXPECT_EQ(figure.entity_links[0]->link_strength, 100);
  EXPECT_EQ(figure.quick_entity_id, 2);
  EXPECT_EQ(figure.breed_id, 4);
  EXPECT_EQ(world.history.events.size(), events);
}

TEST_F(NemesisFromSpec, TheFiguresTradeAndPeopleShapeItsNewUnit)
{
  struct casest {
    int16_t job;
    int32_t civ_type;
    int16_t profession;
  };
  const casest cases[] = {
      {PROFESSION_SNATCHER, 0, PROFESSION_THIEF},         // a snatcher walks as a thief
      {PROFESSION_MERCHANT, 0, PROFESSION_MERCHANT},      // a trade of the road carries over
      {PROFESSION_MONSTER_SLAYER, 0, PROFESSION_RECRUIT}, // a fighter for hire takes up arms
      {PROFESSION_STANDARD, 5, PROFESSION_STANDARD},      // a religion sends no fighters
      {PROFESSION_STANDARD, 6, PROFESSION_RECRUIT},       // a military order does
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(c.job);
    // The figure belongs to entity 3, which is entities[2], so this type decides the last two
    // cases: the job is the same and only the people differ.
    entities[2].type = c.civ_type;
    auto *figure = new history_figurest();
    figure->global_id = 500 + c.job;
    figure->race = 0;
    figure->caste = 0;
    // The figure starts with the standard type, so the check on u_type shows that the chosen trade
    // is written back to the figure as well as to its unit.
    figure->u_type = PROFESSION_STANDARD;
    figure->quick_entity_id = 3;
    figure->flags.resize(32);
    world.history.figures.push_back(figure);
    figure->info = new histfig_infost();
    figure->info->skills = std::make_unique<history_figure_skill_profilest>();
    figure->info->skills->current_job = c.job;
    // The figure's flag must turn up on the new unit as UNIT_FLAGS1_HAD_A_STRANGE_MOOD.
    figure->info->skills->flags = 1;  // its one strange mood is behind it
    nemesis_requestst request;
    request.figure = figure;
    request.make_unit = true;
    nemesis_recordst *record = make(request);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->unit, nullptr);
    EXPECT_EQ(record->unit->profession, c.profession);
    EXPECT_EQ(figure->u_type, c.profession);
    EXPECT_TRUE(record->unit->flags1 & UNIT_FLAGS1_HAD_A_STRANGE_MOOD);
  }
}

TEST_F(NemesisFromSpec, AKnownPersonalityIsKeptAndALifeOnTheRoadMakesTheCurious)
{
  // The caste's limit for curiosity is 95. The drawn facet must reach 90 because of the life on
  // the road, yet stay within that limit.
  world.raws.creatures.creatures[0]->caste[0]->personality_max[FACET_CURIOUS] = 95;
  world.raws.creatures.creatures[0]->caste[0]->personality_max[FACET_EXCITEMENT_SEEKING] = 100;
  // Both passes use the same caste and the same past trade. They differ only in whether the figure
  // already has a personality.
  for (const bool known : {true, false}) {
    SCOPED_TRACE(known);
    auto *figure = new history_figurest();
    figure->global_id = known ? 600 : 601;
    figure->race = 0;
    figure->caste = 0;
    figure->flags.resize(32);
    world.history.figures.push_back(figure);
    figure->info = new histfig_infost();
    figure->info->skills = std::make_unique<history_figure_skill_profilest>();
    // The trade of the road lies in the past here, in the job history and not in the current job.
    figure->info->skills->job_history = {PROFESSION_MERCHANT};
    if (known) {
      figure->info->personality = std::make_unique<history_figure_personality_profilest>();
      personalityst &p = figure->info->personality->personality;
      // At 20 the facets are far below 90, so a curiosity still at 20 shows that the road did not
      // alter a known personality.
      for (int16_t &facet : p.facets) facet = 20;
      p.value.push_back(new value_entryst{3, 40});
      // The mood kept in the figure's profile must carry over to the unit.
      figure->info->personality->wg_mood = 2;
    }
    nemesis_requestst request;
    request.figure = figure;
    request.make_unit = true;
    nemesis_recordst *record = make(request);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->unit, nullptr);
    ASSERT_NE(record->unit->current_soul, nullptr);
    const personalityst &soul = record->unit->current_soul->personality;
    if (known) {
      EXPECT_EQ(soul.facets[FACET_CURIOUS], 20);
      // Exactly one value means that the known one was taken over and none were added.
      ASSERT_EQ(soul.value.size(), 1u);
      EXPECT_EQ(soul.value[0]->strength, 40);
      EXPECT_EQ(record->unit->mood, 2);
    } else {
      EXPECT_GE(soul.facets[FACET_CURIOUS], 90);
      EXPECT_LE(soul.facets[FACET_CURIOUS], 95);
    }
  }
}

}  // namespace
