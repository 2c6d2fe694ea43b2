// What a unit leaving adventure play leaves with the site it stands in: the
// groups it serves and the cultures that would hear it learn its topics and
// witnessed incidents, dated a little after the present.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/dated_reference.h"
#include "core/game_mode.h"
#include "history/cultural_identity.h"
#include "history/entity.h"
#include "history/incident.h"
#include "history/occupation.h"
#include "history/world_site.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Sets up a small world in which a unit stands on a site, works for a group linked to it and knows
// one topic, then checks who learns what when the unit shares its knowledge. SetUp swaps the
// fixture's own site, entity and world data into the global world and TearDown puts the old values
// back, so the two must stay matched. Later tests ask the opposite question: whether a unit's
// culture or civilisation knows of an incident, and whom a unit without a figure serves.
class unit_site_knowledge : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_mode_ = gamemode;
        saved_year_ = year;
        saved_tick_ = season_count;
        saved_data_ = world.world_data;
        saved_entities_ = world.entities;
        saved_cultures_ = world.cultural_identities;
        saved_incidents_ = world.incidents;
        saved_region_x_ = world.region_x;
        saved_region_y_ = world.region_y;
        gamemode = GAMEMODE_ADVENTURE;
        year = 200;
        // Twenty ticks before the year ends: the handover is dated 50 ticks ahead, which lands on
        // tick 30 of year 201.
        season_count = TICKS_PER_YEAR - 20;
        world.world_data = &data;
        // With the region at 10 and the unit at x 60, one embark tile in, the unit stands at 11,
        // inside the site's 11 to 12.
        world.region_x = 10;
        world.region_y = 20;

        site.id = 1;
        site.global_x1 = 11;
        site.global_x2 = 12;
        site.global_y1 = 20;
        site.global_y2 = 21;
        // The site and the entity are members of the fixture, so the lists just borrow them;
        // TearDown clears data.sites before the members are destroyed.
        data.sites = {&site};
        entity.id = 4;
        world.entities = {&entity};
        // Ties group 4 to site 1. Together with the occupation below it makes the entity a group
        // that the unit serves at this site.
        auto *link = new entity_site_linkst();
        link->entity_id = 4;
        link->site_id = 1;
        link->flags = 1;
        site.entity_links.push_back(link);

        // Stands on the site's embark tile (11, 20).
        u.pos = {60, 10, 0};
        auto *job = new occupationst();
        job->group_id = 4;
        u.occupations.push_back(job);
        auto *topic = new dated_referencest();
        dated_ref_init(*topic, 5);
        topic->id[0] = 42;
        // An old date, so that the expected 201 can only come from the handover and not from a
        // copied year.
        topic->year = 150;
        topic->tick = 0;
        u.known_topics.push_back(topic);
    }
    void TearDown() override
    {
        // Links, topics, reports and occupations were made with new here or in the tests; they are
        // freed once and their lists emptied, so no freed pointer stays behind.
        for (entity_site_linkst *link : site.entity_links) delete link;
        site.entity_links.clear();
        site.cultural_identities.clear();
        data.sites.clear();
        world.world_data = saved_data_;
        world.entities = saved_entities_;
        world.cultural_identities = saved_cultures_;
        world.incidents = saved_incidents_;
        world.region_x = saved_region_x_;
        world.region_y = saved_region_y_;
        for (dated_referencest *topic : u.known_topics) delete topic;
        u.known_topics.clear();
        for (incident_reportst *report : u.incident_reports) delete report;
        u.incident_reports.clear();
        for (occupationst *job : u.occupations) delete job;
        u.occupations.clear();
        gamemode = saved_mode_;
        year = saved_year_;
        season_count = saved_tick_;
    }

    world_datast data;
    world_sitest site;
    historical_entityst entity;
    unitst u;

private:
    int32_t saved_mode_ = 0, saved_year_ = 0, saved_tick_ = 0, saved_region_x_ = 0, saved_region_y_ = 0;
    world_datast *saved_data_ = nullptr;
    std::vector<historical_entityst *> saved_entities_;
    std::vector<cultural_identityst *> saved_cultures_;
    std::vector<incidentst *> saved_incidents_;
};

}  // namespace

TEST_F(unit_site_knowledge, TheGroupItServesLearnsItsTopicsDatedIntoTheNextYear)
{
    // The same call in keepstead mode must hand over nothing, although everything else needed is
    // in place.
    gamemode = GAMEMODE_KEEPSTEAD;
    u.share_knowledge_with_site();
    EXPECT_TRUE(entity.knowledge.empty());

    gamemode = GAMEMODE_ADVENTURE;
    u.share_knowledge_with_site();
    ASSERT_EQ(entity.knowledge.size(), 1u);
    EXPECT_EQ(entity.knowledge[0]->id[0], 42);
    EXPECT_EQ(entity.knowledge[0]->year, 201);
    EXPECT_EQ(entity.knowledge[0]->tick, 30);

    // Off the site's rectangle nothing is handed over.
    for (dated_referencest *k : entity.knowledge) delete k;
    // Starts again from an empty list, so that anything found after the move must come from the
    // second call.
    entity.knowledge.clear();
    // x 200 lies several embark tiles east of the site, while y is unchanged.
    u.pos.x = 200;
    u.share_knowledge_with_site();
    EXPECT_TRUE(entity.knowledge.empty());
}

TEST_F(unit_site_knowledge, WitnessedIncidentsBecomeTopicsAndLoreNeverReachesACulture)
{
    // Only seen goes into world.incidents. The report on incident 9 therefore leads to no record
    // and must be passed over without adding a topic.
    incidentst seen, gone;
    seen.id = 8;
    seen.type = INCIDENT_TYPE_DEATH;
    seen.year = 190;
    seen.tick = 7;
    world.incidents = {&seen};
    for (int32_t id : {8, 9}) {
        auto *report = new incident_reportst();
        report->incident_id = id;
        report->kind = 0;
        u.incident_reports.push_back(report);
    }
    auto *lore = new dated_referencest();
    // Kind 30 is the lore case. The entity holds no lore on subject 3, so this topic reaches
    // neither the group nor a culture.
    dated_ref_init(*lore, 30);
    lore->id[0] = 3;
    lore->year = 150;
    u.known_topics.push_back(lore);

    cultural_identityst own, strangers;
    own.id = 1;
    // own is linked to entity 4 as its own people, while strangers has no entity link at all.
    own.entity_links.push_back({4, CULTURE_ENTITY_FLAG_OWN_PEOPLE});
    strangers.id = 2;
    world.cultural_identities = {&own, &strangers};
    // Both cultures are present at the site, so presence alone cannot explain why just one of them
    // learns.
    site.cultural_identities = {&own, &strangers};
    u.cultural_identity = 1;

    u.share_knowledge_with_site();
    // The group: the plain topic and the witnessed death (the lore only when
    // it holds lore on that subject already).
    ASSERT_EQ(entity.knowledge.size(), 2u);
    // Incidents follow the known topics, so the death sits at index 1: kind 2, the incident's id
    // in id[1] and its year in qualifier1.
    EXPECT_EQ(entity.knowledge[1]->kind, 2);
    EXPECT_EQ(entity.knowledge[1]->id[1], 8);
    EXPECT_EQ(entity.knowledge[1]->qualifier1, 190);
    // Its own culture hears it, one that does not belong to the site's owner does not.
    ASSERT_EQ(own.knowledge.size(), 2u);
    for (const dated_referencest *k : own.knowledge) EXPECT_NE(k->kind, 30);
    EXPECT_TRUE(strangers.knowledge.empty());
}

TEST_F(unit_site_knowledge, ACultureKnowsOfAnIncidentOnceItHasLearnedIt)
{
    cultural_identityst culture;
    culture.id = 3;
    world.cultural_identities = {&culture};
    u.cultural_identity = 3;
    EXPECT_FALSE(u.culture_knows_of_incident(8));
    auto *topic = new dated_referencest();
    // The same shape that sharing a witnessed incident produces: kind 2 with the incident in
    // id[1].
    dated_ref_init(*topic, 2);
    topic->id[1] = 8;
    // The present is year 200, so an entry dated 201 does not count yet, while 199 does.
    topic->year = 201;  // not yet
    topic->tick = 0;
    culture.knowledge.push_back(topic);
    EXPECT_FALSE(u.culture_knows_of_incident(8));
    topic->year = 199;
    EXPECT_TRUE(u.culture_knows_of_incident(8));
    EXPECT_FALSE(u.culture_knows_of_incident(9));
    // The civilisation's lore counts as well.
    topic->id[1] = 9;
    // Cuts the unit off from the culture, so the entry for incident 9 can no longer answer through
    // it.
    u.cultural_identity = -1;
    EXPECT_FALSE(u.culture_knows_of_incident(9));
    // A copy, so that the culture's list and the entity's list do not hold the same pointer.
    auto *lore = new dated_referencest(*topic);
    entity.knowledge.push_back(lore);
    // Entity 4 is found through the civilisation, with no culture set.
    u.civ_id = 4;
    EXPECT_TRUE(u.culture_knows_of_incident(9));
}

TEST_F(unit_site_knowledge, WithoutAFigureTheUnitsCultureSaysWhomItServes)
{
    cultural_identityst culture;
    culture.id = 3;
    // Entity 6 comes first but lacks the own-people flag, so the flag decides and not the order.
    // Neither id is in world.entities; the answer comes from the links alone.
    culture.entity_links = {{6, 0}, {7, CULTURE_ENTITY_FLAG_OWN_PEOPLE}};
    world.cultural_identities = {&culture};
    // A fresh unit, because the fixture's u has an occupation with group 4 that could answer
    // instead.
    unitst plain;
    EXPECT_EQ(plain.get_main_entity(), -1);
    EXPECT_FALSE(plain.serves_entity(7));
    plain.cultural_identity = 3;
    EXPECT_EQ(plain.get_main_entity(), 7);
    EXPECT_TRUE(plain.serves_entity(7));
    EXPECT_FALSE(plain.serves_entity(6));
}
