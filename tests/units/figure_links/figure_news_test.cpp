// The news a figure carries reaching a site: who takes it, the date it is
// filed under, and when the figure keeps it.
#include <gtest/gtest.h>

#include <vector>

#include "core/dated_reference.h"
#include "history/cultural_identity.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/world_site.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Checks who takes the news a figure carries when its record shares it at a site. The fixture
// replaces the world's entity and culture lists and the calendar with its own, gives the figure
// one topic, and puts the old values back afterwards. A test first ties the figure to an entity,
// directly or through its culture, then shares the news or settles the figure. The topic must turn
// up with the expected takers, and the figure's own list must empty if somebody took it and stay
// as it was if nobody did.
struct entity_with_id : historical_entityst {
    explicit entity_with_id(int32_t entity_id) { id = entity_id; }
};

// A site held by entity 5 and linked to entity 6, with two cultures there
// (one counting as entity 5's people, one not) and a figure with news.
class figure_news : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_entities_ = world.entities;
        world.entities = {&owner_, &other_};
        saved_cultures_ = world.cultural_identities;
        world.cultural_identities = {&own_, &tied_, &untied_};
        saved_date_[0] = year;
        saved_date_[1] = season_count;
        year = 250;
        season_count = 1000;
        own_.id = 1;
        tied_.id = 2;
        untied_.id = 3;
        // Only tied_ is linked to entity 5 as its own people. own_ starts without a link, and the
        // culture test adds one when it needs it.
        tied_.entity_links.push_back({5, CULTURE_ENTITY_FLAG_OWN_PEOPLE});
        for (entity_with_id *e : {&owner_, &other_}) {
            auto *link = new entity_site_linkst();
            link->entity_id = e->id;
            link->flags = 1;
            site_.entity_links.push_back(link);
        }
        site_.cultural_identities = {&tied_, &untied_};
        figure_.info = new histfig_infost;
        // news() follows info and knowledge without a check, so both must exist before a test
        // touches the list.
        figure_.ensure_knowledge();
        record_.figure = &figure_;
        auto *topic = new dated_referencest();
        dated_ref_init(*topic, 3);
        topic->id[0] = 77;
        figure_.info->knowledge->news.push_back(topic);
    }
    void TearDown() override
    {
        // The links came from new in SetUp and the site holds them as raw pointers, so they are
        // freed here and the list is emptied before site_ itself goes.
        for (entity_site_linkst *link : site_.entity_links) delete link;
        site_.entity_links.clear();
        site_.cultural_identities.clear();
        world.entities = saved_entities_;
        world.cultural_identities = saved_cultures_;
        year = saved_date_[0];
        season_count = saved_date_[1];
    }
    std::vector<dated_referencest *> &news() { return figure_.info->knowledge->news; }

    entity_with_id owner_{5}, other_{6};
    cultural_identityst own_, tied_, untied_;
    world_sitest site_;
    history_figurest figure_;
    nemesis_recordst record_;
    std::vector<historical_entityst *> saved_entities_;
    std::vector<cultural_identityst *> saved_cultures_;
    int32_t saved_date_[2] = {0, 0};
};

} // namespace

TEST_F(figure_news, NewsAmongStrangersStaysWithTheFigure)
{
    // The figure has no entity link and no culture set, so neither the owner nor the linked entity
    // has a claim on the topic.
    record_.share_news_at_site(&site_);
    EXPECT_EQ(news().size(), 1u);
    EXPECT_TRUE(owner_.knowledge.empty());
    EXPECT_TRUE(other_.knowledge.empty());
    // Without a site nothing happens either.
    record_.share_news_at_site(nullptr);
    EXPECT_EQ(news().size(), 1u);
}

TEST_F(figure_news, AServedEntityTakesTheNewsDatedALittleLater)
{
    // 30 ticks before the year ends, the filing date passes into the next year.
    season_count = TICKS_PER_YEAR - 30;
    // The link is to entity 6, which is at the site but does not own it, so the owner must come
    // away empty.
    figure_.add_entity_link(HISTFIG_ENTITY_LINK_POSITION, 6, 100);
    record_.share_news_at_site(&site_);
    EXPECT_TRUE(news().empty());
    EXPECT_TRUE(owner_.knowledge.empty());
    ASSERT_EQ(other_.knowledge.size(), 1u);
    EXPECT_EQ(other_.knowledge[0]->id[0], 77);
    // Sharing happens 30 ticks before the end of year 250 and the entry is filed at tick 20 of
    // 251, which makes the filing date 50 ticks later than the current one.
    EXPECT_EQ(other_.knowledge[0]->year, 251);
    EXPECT_EQ(other_.knowledge[0]->tick, 20);
}

TEST_F(figure_news, CulturesThatStandAsTheFiguresDoTowardTheOwnerTakeTheNews)
{
    // When the figure's culture is tied to the owner, the tied culture takes the news. When it is
    // not, the untied one does.
    struct culture_case {
        bool own_tied;
        bool tied_gets, untied_gets;
    } cases[] = {{true, true, false}, {false, false, true}};
    for (const culture_case &c : cases) {
        SCOPED_TRACE(c.own_tied);
        own_.entity_links.clear();
        if (c.own_tied) own_.entity_links.push_back({5, CULTURE_ENTITY_FLAG_OWN_PEOPLE});
        // Both cases use the same three cultures, so entries left from the first would spoil the
        // counts of the second.
        for (cultural_identityst *culture : {&own_, &tied_, &untied_}) {
            for (dated_referencest *entry : culture->knowledge) delete entry;
            culture->knowledge.clear();
        }
        // Sharing in the first case empties the figure's list, so the second case needs a fresh
        // topic.
        if (news().empty()) {
            auto *topic = new dated_referencest();
            dated_ref_init(*topic, 3);
            topic->id[0] = 77;
            news().push_back(topic);
        }
        figure_.inherited_group_id = own_.id;
        record_.share_news_at_site(&site_);
        EXPECT_TRUE(news().empty());
        EXPECT_EQ(own_.knowledge.size(), 1u);
        EXPECT_EQ(tied_.knowledge.size(), c.tied_gets ? 1u : 0u);
        EXPECT_EQ(untied_.knowledge.size(), c.untied_gets ? 1u : 0u);
        // Through its culture the figure serves the owner only when tied.
        EXPECT_EQ(figure_.is_tied_to_entity(5), c.own_tied);
        EXPECT_EQ(owner_.knowledge.size(), c.own_tied ? 1u : 0u);
        // The owner's entries are deleted apart from those of the cultures, which relies on each
        // taker holding an object of its own.
        for (dated_referencest *entry : owner_.knowledge) delete entry;
        owner_.knowledge.clear();
    }
}

TEST_F(figure_news, AFigureSettlingAtTheSiteBringsItsNewsWithIt)
{
    // This is the same link as in the direct test, so entity 6 is again the taker, but here the
    // sharing has to come from settling.
    figure_.add_entity_link(HISTFIG_ENTITY_LINK_POSITION, 6, 100);
    site_.id = 4;
    record_.id = 9;
    record_.settle_at_site(&site_);
    EXPECT_EQ(site_.resident_nemesis_ids, (std::vector<int32_t>{9}));
    EXPECT_TRUE(news().empty());
    ASSERT_EQ(other_.knowledge.size(), 1u);
    EXPECT_EQ(other_.knowledge[0]->id[0], 77);
}
