// Agents at a site while the world goes on: who acts at all, what a scout
// under cover learns and whom it cultivates, and how a scout out of cover
// takes an identity of another civilisation and sets out for its site.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/dated_reference.h"
#include "core/support/record_bytes.h"
#include "core/version.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/professions.h"
#include "history/army.h"
#include "history/entity.h"
#include "history/figure_profiles.h"
#include "history/figure_reputation.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/history_event_agents.h"
#include "history/identity.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "units/figure_links/figure_links.h"
#include "units/support/one_caste_creature.h"
#include "world/calendar.h"
#include "world/pooled_stores.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr int32_t HOME_CIV = 1, HOST_CIV = 2, HOST_TOWN = 3;

// Lets an entity be given its id and type in a member initialiser, so that both civilisations are
// ready before SetUp puts them into the world.
struct entity_with_id : historical_entityst {
    entity_with_id(int32_t entity_id, int16_t kind)
    {
        id = entity_id;
        type = kind;
    }
};

// The scout's civilisation (1) and the civilisation (2) holding both sites
// of one region; the scout stays at the first site with one local figure.
class figure_agents : public ::testing::Test {
protected:
    // Swaps the world's lists for empty ones and keeps copies of the old pointers. The originals
    // are not deleted, only set aside, and TearDown puts them back after freeing what the test
    // created. Sites have to be made before the records, because `record` settles each figure at
    // `here_`.
    void SetUp() override
    {
        saved_figures_ = world.history.figures;
        world.history.figures.clear();
        saved_events_ = world.history.events;
        world.history.events.clear();
        saved_records_ = world.nemesis.all;
        world.nemesis.all.clear();
        saved_entities_ = world.entities;
        world.entities = {&home_, &host_};
        saved_identities_ = world.identities;
        world.identities.clear();
        saved_armies_ = world.armies;
        world.armies.clear();
        saved_data_ = world.world_data;
        // The world is 8 by 8 regions. A region spans 48 steps in the absolute coordinates used
        // below, so valid positions run from 0 to 383.
        data_.allocate(8, 8);
        world.world_data = &data_;
        saved_date_[0] = year;
        saved_date_[1] = season_count;
        // A fixed date makes ages predictable: in the year 300 the scout, born in 280, is 20, and
        // the local figure, born in 270, is 30.
        year = 300;
        season_count = 1000;
        // The fixed seed makes each test repeat the same rolls; TearDown pops this generator
        // before anything else.
        push_random_seed(17);

        // The flag lists must have their full size before single flags are set in them.
        creature_.creature().flags.resize(CREATURE_RAW_FLAG_COUNT);
        creature_.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        creature_.caste().caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        creature_.caste().caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_SPEAKS);

        here_ = site(10, 2, 2);
        there_ = site(11, 5, 5);
        // This is the one piece of lore the host civilisation holds, so a scout that learns from
        // it can end up with one topic and no more.
        auto *lore = new dated_referencest();
        dated_ref_init(*lore, 3);
        lore->id[0] = 55;
        host_.knowledge.push_back(lore);

        scout_ = record(20, PROFESSION_SCOUT, HOME_CIV);
        local_ = record(21, PROFESSION_STANDARD, HOST_CIV);
        local_->figure->birth_year = 270;
    }
    void TearDown() override
    {
        pop_random_generator();
        // Counting down keeps the remaining indices valid while armies leave the list. The armies
        // go first, while the records and figures they refer to still exist.
        for (size_t i = world.armies.size(); i-- > 0;) remove_army(*world.armies[i]);
        world.armies = saved_armies_;
        // The records come from a pool, so their slots are released, not deleted. This reads
        // `pool_slot` while the list still holds the test's own records.
        for (nemesis_recordst *r : world.nemesis.all) nemesis_pool_release_slot(r->pool_slot);
        world.nemesis.all = saved_records_;
        for (history_figurest *f : world.history.figures) delete f;
        world.history.figures = saved_figures_;
        for (history_eventst *e : world.history.events) delete e;
        world.history.events = saved_events_;
        for (identityst *i : world.identities) delete i;
        world.identities = saved_identities_;
        world.entities = saved_entities_;
        world.world_data = saved_data_;
        year = saved_date_[0];
        season_count = saved_date_[1];
    }

    // Makes a site held by the host civilisation and adds it to the world data. It must run before
    // a record is settled there.
    world_sitest *site(int32_t id, int16_t x, int16_t y)
    {
        auto *s = new world_sitest();
        s->id = id;
        s->pos_x = x;
        s->pos_y = y;
        data_.sites.push_back(s);
        // The same link object is put into both the civilisation's list and the site's list, so
        // each end can be followed to the other.
        auto *link = new entity_site_linkst();
        link->site_id = id;
        link->entity_id = HOST_CIV;
        link->flags = 1;
        host_.site_links.push_back(link);
        s->entity_links.push_back(link);
        return s;
    }
    // Builds a figure together with its record and joins them both ways: the record points at the
    // figure, and the figure stores the record's id. Race, birth year and whereabouts are the same
    // for each; profession and civilisation come from the caller.
    nemesis_recordst *record(int32_t figure_id, int16_t profession, int32_t civ)
    {
        auto *f = new history_figurest();
        f->global_id = figure_id;
        f->flags.resize(32);
        f->race = int16_t(creature_.race);
        f->caste = 0;
        f->u_type = profession;
        f->quick_entity_id = civ;
        f->birth_year = 280;
        f->info = new histfig_infost();
        // State 1 at the site is the settled state in which a scout may act. The two writes below
        // then place the figure at 2 * 48 + 5 = 101, five steps inside region 2, where the site
        // lies.
        f->change_state(1, here_->id, -1, -1, 2 * 48, 2 * 48, nullptr);
        f->info->whereabouts->abs_smm_x = 2 * 48 + 5;
        f->info->whereabouts->abs_smm_y = 2 * 48 + 5;
        world.history.figures.push_back(f);
        nemesis_recordst *r = new_nemesis_record();
        r->figure = f;
        f->nemesis_id = r->id;
        // The resident list is kept sorted and without duplicates, which `present` relies on for
        // its binary search.
        add_unique_to_binary_vector(r->id, here_->resident_nemesis_ids);
        return r;
    }
    // The scout goes by an identity of the host civilisation.
    identityst *under_cover()
    {
        auto *cover = new identityst();
        cover->id = 70;
        cover->entity_id = HOST_CIV;
        world.identities.push_back(cover);
        auto &reputation = scout_->figure->info->reputation;
        reputation = std::make_unique<history_figure_reputation_profilest>();
        // Cover is nothing more than this id pointing at an entry in the world's identities, so
        // the identity has to be listed there as well.
        reputation->current_identity_id = cover->id;
        return cover;
    }
    size_t events_of(int32_t type) const
    {
        size_t n = 0;
        // Each comparison adds 1 or 0, which makes the sum the number of events of that type.
        for (const history_eventst *e : world.history.events) n += e->get_type() == type;
        return n;
    }
    bool present(const nemesis_recordst *r) const
    {
        return std::binary_search(here_->resident_nemesis_ids.begin(), here_->resident_nemesis_ids.end(), r->id);
    }

    one_caste_creature creature_;
    entity_with_id home_{HOME_CIV, 0}, host_{HOST_CIV, 0};
    world_datast data_;
    world_sitest *here_ = nullptr, *there_ = nullptr;
    nemesis_recordst *scout_ = nullptr, *local_ = nullptr;
    std::vector<history_figurest *> saved_figures_;
    std::vector<history_eventst *> saved_events_;
    std::vector<nemesis_recordst *> saved_records_;
    std::vector<historical_entityst *> saved_entities_;
    std::vector<identityst *> saved_identities_;
    std::vector<armyst *> saved_armies_;
    world_datast *saved_data_ = nullptr;
    int32_t saved_date_[2] = {0, 0};
};

}  // namespace

TEST_F(figure_agents, AScoutOutOfCoverTakesAnIdentityOfTheHostsAndSetsOutForTheirOtherSite)
{
    // The link makes the hosts a civilisation that the scout's own one lists. Without it the scout
    // finds no one to be sent to and stays.
    home_.add_entity_link(0, HOST_CIV);
    scout_->act_as_agent_at_site(here_);

    // This must stop the test on failure, because the next line takes a reference to the first
    // entry.
    ASSERT_EQ(world.identities.size(), 1u);
    const identityst &cover = *world.identities[0];
    EXPECT_EQ(cover.kind, 3);
    EXPECT_EQ(cover.user_hfid, 20);
    EXPECT_EQ(cover.race, creature_.race);
    EXPECT_EQ(cover.entity_id, HOST_CIV);
    // The assumed identity keeps the scout's real year of birth and race; what it changes is the
    // civilisation and the profession.
    EXPECT_EQ(cover.birth_year, 280);
    EXPECT_NE(cover.profession, PROFESSION_SCOUT);
    EXPECT_EQ(scout_->figure->info->reputation->current_identity_id, cover.id);
    ASSERT_EQ(events_of(HISTORY_EVENT_ASSUME_IDENTITY), 1u);
    const auto *event = dynamic_cast<const history_event_assume_identityst *>(world.history.events.back());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->trickster_hfid, 20);
    EXPECT_EQ(event->identity_id, cover.id);
    EXPECT_EQ(event->target_entity_id, HOST_CIV);
    EXPECT_FALSE(present(scout_)) << "it left the site";
    ASSERT_EQ(world.armies.size(), 1u);
    // The hosts have two sites, in regions 2 and 5. The scout stands in the first, so its route
    // must lead to x 5.
    EXPECT_EQ(world.armies[0]->square_route_x, (std::vector<int32_t>{5}));
    EXPECT_EQ(world.armies[0]->members.size(), 1u);

    // Back at the site without its cover, it takes up the same identity
    // again.
    scout_->settle_at_site(here_);
    // The journey may have moved the figure, so its position is set back to region 2, where the
    // site lies.
    scout_->figure->info->whereabouts->abs_smm_x = scout_->figure->info->whereabouts->abs_smm_y = 2 * 48 + 5;
    // The current identity is stored in two places, and both are cleared so that the scout really
    // counts as out of cover.
    scout_->figure->info->reputation->current_identity_id = -1;
    scout_->figure->info->current_identity_id = -1;
    scout_->act_as_agent_at_site(here_);
    // The number of identities stays at 1 while the number of events rises to 2: the old identity
    // is found and used again, but taking it up is still recorded.
    EXPECT_EQ(world.identities.size(), 1u);
    EXPECT_EQ(events_of(HISTORY_EVENT_ASSUME_IDENTITY), 2u);
}

TEST_F(figure_agents, OnlyAFreeScoutActs)
{
    home_.add_entity_link(0, HOST_CIV);
    // Each entry spoils one condition on a scout that could otherwise act, so a refusal can be put
    // down to that condition. The lambdas capture nothing, which lets them be stored as plain
    // function pointers.
    struct casest {
        const char *what;
        void (*prepare)(history_figurest &);
    } cases[] = {
        {"a criminal", [](history_figurest &f) { f.u_type = PROFESSION_CRIMINAL; }},
        {"a peddler", [](history_figurest &f) { f.u_type = PROFESSION_PEDDLER; }},
        {"a prisoner", [](history_figurest &f) { f.add_entity_link(HISTFIG_ENTITY_LINK_PRISONER, HOST_CIV, 100); }},
        {"a slave", [](history_figurest &f) { f.add_entity_link(HISTFIG_ENTITY_LINK_SLAVE, HOST_CIV, 50); }},
        {"kept by a figure", [](history_figurest &f) { f.add_hf_link(HISTFIG_HF_LINK_IMPRISONER, 21, 100); }},
        {"with an army", [](history_figurest &f) { f.info->whereabouts->state = 3; }},
        {"off the world", [](history_figurest &f) { f.info->whereabouts->abs_smm_x = 8 * 48; }},
        {"nowhere", [](history_figurest &f) { f.info->whereabouts->abs_smm_y = -1; }},
        {"about an errand", [](history_figurest &f) {
             f.info->reputation = std::make_unique<history_figure_reputation_profilest>();
             f.info->reputation->extra = std::make_unique<reputation_extra_recordst>();
             f.info->reputation->extra->values[0] = 1;
         }},
    };
    // Two cases work at the edges of the map. With eight regions of 48 steps the last valid
    // position is 383, so 8 * 48 = 384 is the first one off the world, and -1 stands for being
    // nowhere.
    for (const casest &c : cases) {
        SCOPED_TRACE(c.what);
        history_figurest &f = *scout_->figure;
        c.prepare(f);
        // Twenty calls in a row must leave no identity, no event and no departure behind.
        for (int i = 0; i < 20; ++i) scout_->act_as_agent_at_site(here_);
        EXPECT_TRUE(world.identities.empty());
        EXPECT_TRUE(world.history.events.empty());
        EXPECT_TRUE(present(scout_));
        // From here on, each thing a case may have changed is put back, so that the next case
        // starts from a scout fit to act. A new case that alters another field needs its own line
        // here.
        f.u_type = PROFESSION_SCOUT;
        // The figure's lists hold plain pointers, so the links are deleted before the list is
        // cleared.
        for (histfig_entity_linkst *l : f.entity_links) delete l;
        f.entity_links.clear();
        for (histfig_hf_linkst *l : f.histfig_links) delete l;
        f.histfig_links.clear();
        f.info->whereabouts->state = 1;
        f.info->whereabouts->abs_smm_x = f.info->whereabouts->abs_smm_y = 2 * 48 + 5;
        f.info->reputation.reset();
    }
    // A call without a site must return quietly, even though the scout is fit to act again by now.
    scout_->act_as_agent_at_site(nullptr);
    EXPECT_TRUE(world.identities.empty());

    // Links whose strength was let go to 0 hold nobody: the scout acts.
    history_figurest &f = *scout_->figure;
    // The same two kinds of link stopped the scout above at strength 100. At strength 0 they no
    // longer bind, so one call is enough for it to take an identity.
    f.add_entity_link(HISTFIG_ENTITY_LINK_PRISONER, HOST_CIV, 0);
    f.add_hf_link(HISTFIG_HF_LINK_IMPRISONER, 21, 0);
    scout_->act_as_agent_at_site(here_);
    EXPECT_EQ(world.identities.size(), 1u);
}

TEST_F(figure_agents, UnderCoverAScoutLearnsTheHostsLoreAndCultivatesOneSourceOnce)
{
    // The rows separate age from profession. A child counts as a source from 8 years on but not at
    // 7, while a baby is refused even at the age of 30, so there the profession decides.
    struct casest {
        int32_t local_age;
        int16_t profession;
        bool cultivated;
    } cases[] = {
        {7, PROFESSION_CHILD, false},
        {8, PROFESSION_CHILD, true},
        {30, PROFESSION_BABY, false},
        {30, PROFESSION_STANDARD, true},
    };
    identityst *cover = under_cover();
    for (const casest &c : cases) {
        SCOPED_TRACE(testing::Message() << "age " << c.local_age << ", profession " << c.profession);
        history_figurest &local = *local_->figure;
        // Birth at the very start of the year means that the birthday has passed by season count
        // 1000. An age of 8 gives the birth year 300 - 8 = 292 and a full eight years.
        local.birth_year = year - c.local_age;
        local.birth_season_count = 0;
        local.u_type = c.profession;
        // Without a civilisation that its own lists, the scout stays when
        // the cover check fails.
        for (int i = 0; i < 400; ++i) scout_->act_as_agent_at_site(here_);

        EXPECT_TRUE(present(scout_));
        // Checked before the topics are counted, since the count reads through this pointer.
        ASSERT_NE(scout_->figure->info->knowledge, nullptr);
        // The knowledge is not reset between the cases, so after the last one it has seen 1600
        // calls and must still hold one topic.
        EXPECT_EQ(scout_->figure->info->knowledge->known_topics.size(), 1u) << "the host's lore, once";
        // After 400 calls the count is 1, not more: a figure already cultivated is not taken up
        // again.
        EXPECT_EQ(events_of(HISTORY_EVENT_HFS_FORMED_REPUTATION_RELATIONSHIP), c.cultivated ? 1u : 0u);
        // With false as the last argument the lookup gives null where no relationship exists,
        // which is what the cases without a source expect.
        const relationship_hf_visualst *mine = get_visual_relationship(*scout_->figure, 21, false);
        const relationship_hf_visualst *theirs = get_visual_relationship(local, 20, false);
        if (!c.cultivated) {
            EXPECT_EQ(mine, nullptr);
            EXPECT_EQ(theirs, nullptr);
            // Nothing was created in such a case, so there is nothing for the cleanup at the end
            // of the loop to remove.
            continue;
        }
        ASSERT_NE(mine, nullptr);
        ASSERT_NE(theirs, nullptr);
        // The scout's view of the local figure holds the same kind, 27, that the event below
        // records for the first figure towards the second.
        EXPECT_EQ(mine->reputation_kinds, (std::vector<int32_t>{27}));
        ASSERT_EQ(theirs->reputation_kinds.size(), 1u);
        // The local figure's side is left to chance between two kinds, so either one is accepted.
        EXPECT_TRUE(theirs->reputation_kinds[0] == 5 || theirs->reputation_kinds[0] == 27);
        EXPECT_EQ(mine->flags & 1, 1) << "the local goes by no identity";
        // The local figure knows the scout by its cover, so its side stores the id of the
        // identity.
        EXPECT_EQ(theirs->known_identity_id, (std::vector<int32_t>{cover->id}));
        const auto *event =
            dynamic_cast<const history_event_hfs_formed_reputation_relationshipst *>(world.history.events.back());
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->hfid1, 20);
        // The event names both the real figure and the identity it used. The local figure uses
        // none, which is recorded as -1.
        EXPECT_EQ(event->identity_id1, cover->id);
        EXPECT_EQ(event->hfid2, 21);
        EXPECT_EQ(event->identity_id2, -1);
        EXPECT_EQ(event->hf_rep_1_of_2, 27);
        EXPECT_EQ(event->site_id, here_->id);

        // The next case counts events from zero and needs two figures without ties, so the events
        // and both relationship records go. The lore that was learned stays on purpose of the
        // check for one topic.
        for (history_eventst *e : world.history.events) delete e;
        world.history.events.clear();
        scout_->figure->info->relationship.reset();
        local.info->relationship.reset();
    }
}

TEST_F(figure_agents, TheHistorysPassGivesTheScoutItsChanceNowAndThen)
{
    home_.add_entity_link(0, HOST_CIV);
    int32_t passes = 0;
    // The limit of 1000 passes turns a scout that stays for good into a failed test instead of an
    // endless loop.
    while (present(scout_) && passes < 1000) {
        advance_figures_at_site(*here_);
        ++passes;
    }
    EXPECT_FALSE(present(scout_)) << "the scout moved on";
    // A direct call makes the scout leave at once in the first test, so needing more than one pass
    // here shows that the history's pass does not call on it each time.
    EXPECT_GT(passes, 1) << "not on every pass";
    // Both figures live at the same site and go through the same passes, but the local one has no
    // agent's profession.
    EXPECT_TRUE(present(local_)) << "a figure of no trade stays";
    EXPECT_EQ(events_of(HISTORY_EVENT_ASSUME_IDENTITY), 1u);
}

// Uses no fixture, since the events are built, written and read back without any world. The fields
// get distinct values, so that two of them swapped between writing and reading would be noticed.
TEST(AgentEvents, TheirFieldsSurviveASaveAndAnOlderSaveReadsNone)
{
    history_event_hfs_formed_reputation_relationshipst formed;
    formed.hfid1 = 1;
    formed.identity_id1 = 2;
    formed.hfid2 = 3;
    formed.hf_rep_1_of_2 = 27;
    formed.hf_rep_2_of_1 = 5;
    formed.site_id = 9;
    history_event_assume_identityst assumed;
    assumed.trickster_hfid = 4;
    assumed.identity_id = 6;
    assumed.target_entity_id = 7;
    std::vector<int32_t> figures;
    // The list takes the two figures, 1 and 3, and leaves out the identity 2, which is not a
    // figure's id.
    formed.get_related_figures(figures);
    EXPECT_EQ(figures, (std::vector<int32_t>{1, 3}));
    EXPECT_TRUE(assumed.involves_figure(4));
    EXPECT_FALSE(assumed.involves_figure(-1));

    // Starts as false, so the first true has to come from the reading helper.
    bool all = false;
    history_event_hfs_formed_reputation_relationshipst formed_back;
    ASSERT_TRUE(read_record_bytes(record_bytes([&](compressed_filest &f) { formed.write_file(f); }),
                                  [&](compressed_filest &f) { return formed_back.read_file(f, CURRENT_SAVE_VERSION); },
                                  &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(formed_back.identity_id1, 2);
    EXPECT_EQ(formed_back.hf_rep_2_of_1, 5);
    EXPECT_EQ(formed_back.site_id, 9);
    history_event_assume_identityst assumed_back;
    ASSERT_TRUE(read_record_bytes(record_bytes([&](compressed_filest &f) { assumed.write_file(f); }),
                                  [&](compressed_filest &f) { return assumed_back.read_file(f, CURRENT_SAVE_VERSION); },
                                  &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(assumed_back.identity_id, 6);
    EXPECT_EQ(assumed_back.target_entity_id, 7);
    // Naming the base class in the call bypasses the virtual one, so just the common part of the
    // event is written, as in a save from before these fields. Reading with the version one below
    // the limit must then not ask for the missing fields, and the trickster stays at its default
    // of -1.
    history_event_assume_identityst plain;
    ASSERT_TRUE(read_record_bytes(
        record_bytes([&](compressed_filest &f) { assumed.history_eventst::write_file(f); }),
        [&](compressed_filest &f) { return plain.read_file(f, AGENT_EVENT_FIELDS_VERSION - 1); }, &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(plain.trickster_hfid, -1);
}
