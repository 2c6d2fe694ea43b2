// A figure's stances toward groups: the stance its culture hands down (drawn
// once), the ties that override it, what the figure knows turning a hatred
// into hostility by its courage, and its response to the ethic of killing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/dated_reference.h"
#include "core/random.h"
#include "defs/personality_vocab.h"
#include "defs/support/errorlog_capture.h"
#include "history/cultural_identity.h"
#include "history/entity.h"
#include "history/figure_knowledge_profile.h"
#include "history/figure_personality_profile.h"
#include "history/figure_world_view.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/incident.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "defs/professions.h"
#include "history/site_population.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "worldgen/world_data.h"
#include "units/personality.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Figure 1 of culture 4, which holds an opinion of entity 7.
class FigureWorldView : public ::testing::Test {
protected:
    // The world lists are given the addresses of the fixture's own members, so lookups by id find
    // them. Because the fixture owns these objects, the destructor has to take them out again
    // before they go away.
    FigureWorldView()
    {
        figure_.global_id = 1;
        figure_.inherited_group_id = 4;
        world.history.figures.push_back(&figure_);
        culture_.id = 4;
        world.cultural_identities.push_back(&culture_);
        entity_.id = 7;
        world.entities.push_back(&entity_);
        saved_year_ = year;
        // The year is 10 so that knowledge dated 9 lies in the past and knowledge dated 11 in the
        // future.
        year = 10;
        push_random_seed(81);
    }
    ~FigureWorldView() override
    {
        pop_random_generator();
        year = saved_year_;
        // Erasing by address removes just the fixture's entry and leaves others alone. It does
        // nothing if a test has already taken the entry out, as the ethics test does with the
        // culture.
        std::erase(world.history.figures, &figure_);
        std::erase(world.cultural_identities, &culture_);
        std::erase(world.entities, &entity_);
        // Incidents are deleted here, so a test must add them with new and must not delete them
        // itself.
        for (incidentst *incident : world.incidents) delete incident;
        world.incidents.clear();
        figure_.remove_entity_links();
    }

    cultural_identity_entity_linkst &opinion_of(int32_t entity, std::vector<int32_t> opinions,
                                               std::vector<int32_t> weights, int32_t standing = 100)
    {
        // The returned reference points into the vector, so it may dangle after another opinion is
        // added. The zero is the link's flags, which callers can set through the reference.
        culture_.entity_links.push_back({entity, 0, std::move(opinions), std::move(weights), standing});
        return culture_.entity_links.back();
    }

    personalityst &personality()
    {
        // Both records are made on first use. The reference is to the figure's stored personality,
        // so changing it changes how the figure behaves.
        if (!figure_.info) figure_.info = new histfig_infost();
        if (!figure_.info->personality)
            figure_.info->personality = std::make_unique<history_figure_personality_profilest>();
        return figure_.info->personality->personality;
    }

    history_figurest figure_;
    cultural_identityst culture_;
    historical_entityst entity_;
    int32_t saved_year_ = 0;
};

TEST_F(FigureWorldView, TheCulturesStanceIsDrawnOnceAndKept)
{
    cultural_identity_entity_linkst &link = opinion_of(7, {0, 2}, {5000, 5000});
    // The weights add up to 10000, so the draw always lands on one of the two opinions: 0 gives
    // respected and 2 gives hated.
    const int32_t first = figure_.get_default_entity_stance(7);
    ASSERT_TRUE(first == ENTITY_STANCE_RESPECTED || first == ENTITY_STANCE_HATED);
    // Whatever the culture would now hand down, the figure keeps its stance.
    link.opinions = {3, 3};
    // Opinion 3 stands for the figure's own group, as the next test shows, so a new draw could not
    // give the first stance by chance.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(figure_.get_default_entity_stance(7), first);
    // A group the culture holds no opinion of stores none.
    EXPECT_EQ(figure_.get_default_entity_stance(8), ENTITY_STANCE_NONE);
    EXPECT_EQ(figure_.get_default_entity_stance(-1), ENTITY_STANCE_NONE);
    ASSERT_TRUE(figure_.info && figure_.info->knowledge_profile);
    // The answer for entity 8 is remembered even though it was no stance, while asking about -1
    // leaves no entry.
    EXPECT_EQ(figure_.info->knowledge_profile->entity_stance_ids, (std::vector<int32_t>{7, 8}));
}

TEST_F(FigureWorldView, DrawsThatFallPastTheWeightsOrOnABlankTakeTheFirstOpinion)
{
    struct casest {
        std::vector<int32_t> opinions, weights;
        int32_t stance;
    };
    const casest cases[] = {
        {{1, 2}, {0, 0}, ENTITY_STANCE_NEUTRAL},          // weights run out
        {{3, -1}, {0, 10000}, ENTITY_STANCE_OWN},         // the draw lands on a blank
        {{5, 6}, {10000, 0}, ENTITY_STANCE_NEUTRAL},      // always the first
        {{4}, {10000}, ENTITY_STANCE_RESPECTED},
        {{9}, {10000}, ENTITY_STANCE_NONE},               // no such opinion
    };
    for (const casest &c : cases) {
        // Weights are shares of 10000. With {0, 0} no share is reached and the first opinion, 1,
        // gives neutral. With {0, 10000} the draw lands on the blank -1 and goes back to the first
        // opinion, 3, which gives own.
        cultural_identity_entity_linkst link{7, 0, c.opinions, c.weights};
        EXPECT_EQ(draw_culture_stance(link), c.stance) << c.opinions[0];
    }
}

TEST_F(FigureWorldView, TiesToTheEntityOverrideWhatTheCultureSays)
{
    opinion_of(7, {0}, {10000});  // respected
    figure_.add_entity_link(HISTFIG_ENTITY_LINK_PRISONER, 7, 100);
    // The prisoner link alone makes the group hostile, although the culture respects it.
    EXPECT_EQ(figure_.get_entity_stance(7), ENTITY_STANCE_HOSTILE);
    figure_.remove_entity_links();
    // The stance that came from the link was not stored: with the link gone, the culture's opinion
    // shows through again.
    EXPECT_EQ(figure_.get_entity_stance(7), ENTITY_STANCE_RESPECTED);
}

TEST_F(FigureWorldView, AGroupIsTheFiguresOwnBySeatSquadOrCulture)
{
    EXPECT_FALSE(figure_.counts_entity_as_own(7));
    figure_.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 7, 100);
    EXPECT_FALSE(figure_.counts_entity_as_own(7));  // belonging is not serving
    figure_.add_entity_link(HISTFIG_ENTITY_LINK_SQUAD, 7, 100);
    EXPECT_TRUE(figure_.counts_entity_as_own(7));
    figure_.remove_entity_links();
    // The link has no opinions at all. It is there only to carry the flag, which is enough to make
    // the group count as the figure's own.
    opinion_of(7, {}, {}).flags = CULTURE_ENTITY_FLAG_OWN_PEOPLE;
    EXPECT_TRUE(figure_.counts_entity_as_own(7));
    EXPECT_FALSE(figure_.counts_entity_as_own(-1));
}

TEST_F(FigureWorldView, AFigureKnowsItsOwnKindAndTheCreaturesOfItsSite)
{
    // The ids are given out of order on purpose, so the sorted list checked at the end cannot come
    // from the order of learning.
    one_caste_creature own, neighbour, beast, fish;
    own.caste().combined_id = 40;
    neighbour.caste().combined_id = 10;
    beast.caste().combined_id = 30;
    fish.caste().combined_id = 20;
    figure_.race = int16_t(own.race);
    figure_.caste = 0;
    // Without a site the figure learns only its own caste, and that entry names no site.
    figure_.learn_local_creatures(nullptr);
    ASSERT_TRUE(figure_.info && figure_.info->knowledge_profile);
    // This refers to the list inside the profile and not to a copy, so what the later calls add
    // can be seen through it.
    const auto &known = figure_.info->knowledge_profile->creature_knowledge;
    ASSERT_EQ(known.size(), 1u);
    EXPECT_EQ(known[0].creature, 40);
    EXPECT_EQ(known[0].flags, 7u);
    EXPECT_TRUE(known[0].lists[0].empty());

    world_sitest site;
    site.id = 12;
    site_population_entryst people;
    people.race = int16_t(neighbour.race);
    people.count = 3;
    site.population_entries.push_back(people);
    population_entryst roaming, kept_away;
    roaming.kind = 4;
    roaming.race = int16_t(beast.race);
    roaming.count = 2;
    kept_away.kind = 2;  // a kind the figure never learns of
    kept_away.race = int16_t(fish.race);
    kept_away.count = 5;
    // The site holds plain pointers to two local objects here.
    site.wild_populations = {&roaming, &kept_away};
    figure_.learn_local_creatures(&site);
    figure_.learn_local_creatures(&site);  // learning twice keeps one entry each
    // The local entries are taken off the site before it goes out of scope.
    site.wild_populations.clear();
    ASSERT_EQ(known.size(), 3u);
    // The entries are in order of creature id: 10 from the site's people, 30 from the roaming
    // beasts and 40 for the figure's own kind. The fish with id 20 would stand between the first
    // two if kind 2 were learned.
    EXPECT_EQ(known[0].creature, 10);
    EXPECT_EQ(known[1].creature, 30);
    EXPECT_EQ(known[2].creature, 40);
    for (size_t i : {0u, 1u}) {
        EXPECT_EQ(known[i].flags, 7u);
        // The site's id appears once although the figure learned there twice.
        EXPECT_EQ(known[i].lists[0], (std::vector<int32_t>{12}));
    }
}

TEST_F(FigureWorldView, KnowledgeOfTheGroupAdjustsTheGrievance)
{
    world_view_filterst view;
    {
        errorlog_capture log;
        // A view that has not been built logs an error and hands the grievance back unchanged. The
        // capture lasts only for this block.
        EXPECT_EQ(adjust_by_world_view(30, 7, view), 30);
        const std::vector<std::string> lines = log.take();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("world view filter not set (adjust ci ps)"), std::string::npos);
    }
    std::vector<dated_referencest *> topics;
    dated_referencest direct, killing, later;
    direct.kind = 15;
    direct.id[0] = 2;
    direct.id[1] = 8;
    direct.year = 9;
    auto *incident = new incidentst();
    incident->id = 3;
    incident->type = INCIDENT_TYPE_DEATH;
    incident->entity = 7;
    world.incidents.push_back(incident);
    killing.kind = 2;
    // The second id names incident 3, a death tied to entity 7, and that is how this knowledge
    // comes to bear on the group.
    killing.id[1] = 3;
    killing.year = 9;
    later = killing;
    later.year = 11;  // not yet known
    topics = {&killing, &later};
    view.add_knowledge(topics);
    // The test marks the view as built by hand, since its knowledge was added directly.
    view.built = true;
    // The known killing takes off 5: 30 - 5 = 25. The copy dated 11 is still in the future in year
    // 10; if it counted too, more would come off.
    EXPECT_EQ(adjust_by_world_view(30, 7, view), 25);
    // The result stops at 0: 3 - 5 does not go negative.
    EXPECT_EQ(adjust_by_world_view(3, 7, view), 0);
    // The topic is added to the list after the list was given to the view and still counts, so the
    // view reads the caller's list itself. That list must stay alive as long as the view is used.
    topics.push_back(&direct);
    // The direct reference names entity 8 and raises the grievance from 30 to 100.
    EXPECT_EQ(adjust_by_world_view(30, 8, view), 100);
}

TEST_F(FigureWorldView, CourageDecidesWhetherAHatredBecomesHostility)
{
    opinion_of(7, {2}, {10000}, 30);  // hated, with a grievance of 30
    world_view_filterst view;
    {
        errorlog_capture log;
        // As with the adjustment above, a view that is not built logs an error and returns the
        // stance as it was.
        EXPECT_EQ(moderate_private_opinion(ENTITY_STANCE_HATED, 4, 7, view), ENTITY_STANCE_HATED);
        const std::vector<std::string> lines = log.take();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("world view filter not set (moderate private opinion)"), std::string::npos);
    }
    view.built = true;
    // Without a personality the need is 50.
    EXPECT_EQ(moderate_private_opinion(ENTITY_STANCE_HATED, 4, 7, view), ENTITY_STANCE_HATED);
    personalityst p;
    view.personality = &p;
    // Low bravery lowers the grievance needed. At 50 the need is exactly 50, so 49 is too little.
    // At 5 a grievance of 1 is enough but 0 is not, and at 95 even 100 does not suffice.
    const struct {
        int16_t bravery;
        int32_t grievance, stance;
    } cases[] = {
        {30, 30, ENTITY_STANCE_HOSTILE}, {30, 24, ENTITY_STANCE_HATED}, {95, 100, ENTITY_STANCE_HATED},
        {5, 1, ENTITY_STANCE_HOSTILE},   {5, 0, ENTITY_STANCE_HATED},   {80, 90, ENTITY_STANCE_HOSTILE},
        {50, 49, ENTITY_STANCE_HATED},   {50, 50, ENTITY_STANCE_HOSTILE},
    };
    for (const auto &c : cases) {
        p.facets[FACET_BRAVERY] = c.bravery;
        // The link's standing serves as the grievance, and each row changes it in place.
        culture_.entity_links[0].standing = c.grievance;
        EXPECT_EQ(moderate_private_opinion(ENTITY_STANCE_HATED, 4, 7, view), c.stance)
            << "bravery " << c.bravery << " grievance " << c.grievance;
    }
    // Only a hatred is moderated, and only for a culture with an entry.
    p.facets[FACET_BRAVERY] = 0;
    // The last row left a grievance of 50 and bravery is now 0, so a hatred of entity 7 would turn
    // hostile. Only the other stance, or the missing entry for entity 8, holds it back.
    EXPECT_EQ(moderate_private_opinion(ENTITY_STANCE_RESPECTED, 4, 7, view), ENTITY_STANCE_RESPECTED);
    EXPECT_EQ(moderate_private_opinion(ENTITY_STANCE_HATED, 4, 8, view), ENTITY_STANCE_HATED);
    // A temporary change of courage counts.
    p.facets[FACET_BRAVERY] = 95;
    // The change array has to be created before a change can be stored in it. Bravery 95 less 100
    // ends at the very bottom, so the grievance of 50 now suffices.
    p.uwss_pers_change = facet_change_array_new();
    (*p.uwss_pers_change)[FACET_BRAVERY] = -100;
    EXPECT_EQ(moderate_private_opinion(ENTITY_STANCE_HATED, 4, 7, view), ENTITY_STANCE_HOSTILE);
}

TEST_F(FigureWorldView, TheFiguresStanceIsModeratedByItsOwnCourage)
{
    opinion_of(7, {2}, {10000}, 40);
    personality().facets[FACET_BRAVERY] = 30;
    // This goes through the figure's own view. A grievance of 40 would be short of the 50 needed
    // without a personality, so the hostile result shows that the bravery of 30 was read.
    EXPECT_EQ(figure_.get_entity_stance(7), ENTITY_STANCE_HOSTILE);
}

TEST_F(FigureWorldView, TheKillingEthicComesFromTheFigureThenItsCultureThenItsGroup)
{
    culture_.ethics[0] = 12;
    EXPECT_EQ(figure_.get_killing_ethic_response(), 12);
    // The group its culture counts as its own comes before the culture.
    entity_.ethics[0] = 14;
    // The flagged link leads from the culture to entity 7, whose response of 14 now goes before
    // the culture's 12.
    culture_.entity_links.push_back({7, CULTURE_ENTITY_FLAG_OWN_PEOPLE});
    EXPECT_EQ(figure_.get_killing_ethic_response(), 14);
    // The figure's personality: its own conviction, else its culture's.
    personalityst &p = personality();
    // The personality names culture 4 as its default, so the answer returns to 12 even though the
    // group still says 14.
    p.ethic_value_default_cultural_identity_id = 4;
    EXPECT_EQ(figure_.get_killing_ethic_response(), 12);
    // An entry of the personality's own for ethic 0 beats every default.
    p.ethic.push_back(new personality_ethicst{0, 2});
    EXPECT_EQ(figure_.get_killing_ethic_response(), 2);
    // The sources are taken away one after another. Entity 7 still holds its 14, but it was
    // reached only through the culture, so nothing is left to ask and the answer is -1.
    figure_.inherited_group_id = -1;
    std::erase(world.cultural_identities, &culture_);
    // The list holds plain pointers, so the entries are deleted before it is cleared.
    for (personality_ethicst *e : p.ethic) delete e;
    p.ethic.clear();
    p.ethic_value_default_cultural_identity_id = -1;
    EXPECT_EQ(figure_.get_killing_ethic_response(), -1);
}

TEST_F(FigureWorldView, AHostileFigureTellsItsStanceOnlyWhenThoughtlessOrTruthfulAndNeverToItsHosts)
{
    // With a grievance of 0 the hatred does not grow into hostility, which keeps the expected
    // answers at hated or its polite cover.
    opinion_of(7, {2}, {10000}, 0);  // hated, no grievance
    unitst asker;
    asker.id = 5;
    // Without an asker the real stance comes back. With one, the figure claims respect unless
    // something makes it speak openly.
    EXPECT_EQ(figure_.get_stated_entity_stance(7, nullptr), ENTITY_STANCE_HATED);
    EXPECT_EQ(figure_.get_stated_entity_stance(7, &asker), ENTITY_STANCE_RESPECTED) << "no personality";
    personalityst &p = personality();
    p.facets[FACET_THOUGHTLESSNESS] = 91;
    EXPECT_EQ(figure_.get_stated_entity_stance(7, &asker), ENTITY_STANCE_HATED);
    // Back at 50 the figure hides its stance again, so the next open answer can only come from the
    // value added below.
    p.facets[FACET_THOUGHTLESSNESS] = 50;
    EXPECT_EQ(figure_.get_stated_entity_stance(7, &asker), ENTITY_STANCE_RESPECTED);
    p.value.push_back(new value_entryst{5, 41});  // TRUTH
    EXPECT_EQ(figure_.get_stated_entity_stance(7, &asker), ENTITY_STANCE_HATED);

    // A merchant staying at a site the entity holds keeps it to itself.
    world_datast *saved = world.world_data;
    // The test works on world data of its own, so the site lookup finds only the site made here.
    world.world_data = new world_datast();
    auto *site = new world_sitest();
    site->id = 3;
    auto *held = new entity_site_linkst();
    held->site_id = 3;
    held->entity_id = 7;
    held->flags = 1;
    site->entity_links.push_back(held);
    world.world_data->sites.push_back(site);
    figure_.u_type = PROFESSION_MERCHANT;
    figure_.change_state(1, 3, -1, -1, 0, 0, site);
    // The TRUTH value is still in place and made the figure speak openly a moment ago, so staying
    // with its hosts outweighs truthfulness.
    EXPECT_EQ(figure_.get_stated_entity_stance(7, &asker), ENTITY_STANCE_RESPECTED);
    delete world.world_data;
    // The saved pointer goes back so that later tests find the world data they expect.
    world.world_data = saved;
}

} // namespace
