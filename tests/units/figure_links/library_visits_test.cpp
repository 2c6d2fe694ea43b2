// A scholar's library visit: how often the library may ask for an artifact,
// what it asks for, and what the figure learns from what it reads.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/dated_reference.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction/interaction_source.h"
#include "defs/interaction/interaction_target.h"
#include "defs/interaction_raw.h"
#include "defs/world_raws.h"
#include "history/abstract_building.h"
#include "history/identity.h"
#include "history/incident.h"
#include "history/intrigue_plot.h"
#include "history/art_forms.h"
#include "history/entity.h"
#include "history/figure_personality_profile.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/history_event_hf_learns_secret.h"
#include "history/nemesis.h"
#include "history/world_site.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/skills.h"
#include "units/personality.h"
#include "units/support/one_caste_creature.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Site 1 with the library and site 2, unowned, in the same region; a book
// artifact lying at site 2; a scholar with its record.
class library_visits : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_data_ = world.world_data;
        data_.allocate(4, 4);
        world.world_data = &data_;
        for (int32_t id : {1, 2}) {
            auto *site = new world_sitest();
            site->id = id;
            site->pos_x = int16_t(id);
            data_.sites.push_back(site);
        }
        library_.id = 7;
        book_ = std::make_unique<item_bookst>(true);
        book_record_ = std::make_unique<artifact_recordst>(true);
        book_record_->id = 30;
        book_record_->item = book_.get();
        book_record_->site_id = 2;
        saved_artifacts_ = world.artifacts;
        world.artifacts = {book_record_.get()};
        saved_works_ = world.written_contents;
        world.written_contents.clear();
        saved_date_[0] = year;
        saved_date_[1] = season_count;
        year = 100;
        season_count = 0;
        figure_.global_id = 12;
        record_.figure = &figure_;
    }
    void TearDown() override
    {
        world.world_data = saved_data_;
        world.artifacts = saved_artifacts_;
        for (written_contentst *work : world.written_contents) delete work;
        world.written_contents = saved_works_;
        year = saved_date_[0];
        season_count = saved_date_[1];
    }
    world_sitest &site() { return *data_.sites[0]; }
    // A work of the kind with the references given, put in the book.
    written_contentst *work(int32_t id, int16_t type, std::vector<general_refst *> refs = {},
                            std::vector<int32_t> styles = {})
    {
        auto *w = new written_contentst();
        w->id = id;
        w->type = type;
        w->form_id = 40 + id;
        w->refs = std::move(refs);
        w->ref_styles = std::move(styles);
        world.written_contents.push_back(w);
        auto *writing = new itemimprovement_writingst();
        writing->contents.push_back(id);
        book_->improvements.push_back(writing);
        return w;
    }
    static general_refst *topic(int32_t category, int32_t bits)
    {
        auto *ref = new general_ref_knowledge_scholar_flagst();
        ref->knowledge_category = category;
        ref->knowledge_flags = bits;
        return ref;
    }
    histfig_knowledgest &known() { return figure_.ensure_knowledge(); }

    world_datast data_;
    world_datast *saved_data_ = nullptr;
    abstract_building_libraryst library_;
    std::unique_ptr<item_bookst> book_;
    std::unique_ptr<artifact_recordst> book_record_;
    std::vector<artifact_recordst *> saved_artifacts_;
    std::vector<written_contentst *> saved_works_;
    int32_t saved_date_[2] = {0, 0};
    history_figurest figure_;
    nemesis_recordst record_;
};

} // namespace

TEST_F(library_visits, AVisitRunsOnceAWeekAndARequestOnceInFourWeeks)
{
    record_.request_library_artifact(&site(), &library_);
    ASSERT_EQ(library_.requests.size(), 1u);
    const library_artifact_requestst &asked = library_.requests[0];
    EXPECT_EQ(asked.figure_id, 12);
    EXPECT_EQ(asked.artifact_id, 30);
    EXPECT_EQ(asked.site_id, 1);
    EXPECT_EQ(asked.structure_id, 7);
    EXPECT_EQ(library_.lib_ref_c, 100);

    // One tick short of a week after the visit nothing happens; a week on,
    // the visit runs and the same figure's open request is refreshed.
    library_.lib_ref_c = library_.lib_ref_d = -1;
    season_count = 8399;
    record_.request_library_artifact(&site(), &library_);
    EXPECT_EQ(library_.lib_ref_b, 0);
    season_count = 8400;
    record_.request_library_artifact(&site(), &library_);
    EXPECT_EQ(library_.lib_ref_b, 8400);
    ASSERT_EQ(library_.requests.size(), 1u);
    EXPECT_EQ(library_.requests[0].tick, 8400);

    // A request 33599 ticks ago (across the turn of the year) blocks the
    // visit; 33600 ticks ago it does not.
    library_.lib_ref_a = -1;
    library_.lib_ref_c = 99;
    library_.lib_ref_d = TICKS_PER_YEAR + 8400 - 33599;
    record_.request_library_artifact(&site(), &library_);
    EXPECT_EQ(library_.lib_ref_a, -1);
    library_.lib_ref_d -= 1;
    record_.request_library_artifact(&site(), &library_);
    EXPECT_EQ(library_.lib_ref_a, 100);
}

TEST_F(library_visits, OnlyWrittenArtifactsOfUnownedSitesInTheRegionAreAskedFor)
{
    struct ask_case {
        const char *name;
        int32_t artifact_site;
        int32_t region_of_other;
        bool owned;
        bool asked;
    } cases[] = {
        {"other site", 2, 0, false, true},
        {"own site", 1, 0, false, false},
        {"another region", 2, 3, false, false},
        {"owned site", 2, 0, true, false},
    };
    historical_entityst owner;
    owner.id = 9;
    std::vector<historical_entityst *> saved_entities = world.entities;
    world.entities = {&owner};
    entity_site_linkst owner_link;
    owner_link.entity_id = 9;
    owner_link.flags = 1;
    for (const ask_case &c : cases) {
        SCOPED_TRACE(c.name);
        library_.requests.clear();
        library_.lib_ref_a = library_.lib_ref_b = library_.lib_ref_c = library_.lib_ref_d = -1;
        book_record_->site_id = c.artifact_site;
        data_.square(2, 0).region_index = c.region_of_other;
        data_.sites[1]->entity_links.clear();
        if (c.owned) data_.sites[1]->entity_links.push_back(&owner_link);
        record_.request_library_artifact(&site(), &library_);
        EXPECT_EQ(library_.requests.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(library_.lib_ref_a, 100);  // the visit happened either way
    }
    data_.sites[1]->entity_links.clear();
    world.entities = saved_entities;
}

TEST_F(library_visits, ReadingKeepsWorksOnceAndLearnsOnlyPlainOrTaughtTopics)
{
    work(1, 5);                                                  // biography
    work(2, 7);                                                  // poem
    work(3, 0, {topic(2, 0x30), topic(3, 0x1)}, {0, 3});         // manual; the second is styled 3
    work(4, 0, {topic(6, 0x4)}, {5});                            // taught
    auto *again = new itemimprovement_writingst();
    again->contents.push_back(1);  // the biography a second time
    book_->improvements.push_back(again);
    known().research_goal_category = 2;
    known().research_goal_bits = 0x30;

    record_.read_item(book_.get());
    EXPECT_EQ(known().known_written_contents, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(known().known_poetic_forms, (std::vector<int32_t>{42}));
    EXPECT_EQ(known().topic_words[4], 1 << 8);
    EXPECT_EQ(known().topic_words[2], 0x30);
    EXPECT_EQ(known().topic_words[3], 0);
    EXPECT_EQ(known().topic_words[6], 0x4);
    EXPECT_EQ(known().research_goal_category, -1);
}

TEST_F(library_visits, NothingIsReadWhereEverythingIsUnreadable)
{
    work(1, 5);
    book_record_->flags.resize(8);
    book_record_->flags.set_flag(1);
    site().artifacts = {book_record_.get()};
    record_.read_in_library(&site(), &library_);
    EXPECT_TRUE(figure_.info == nullptr || figure_.info->knowledge == nullptr ||
                figure_.info->knowledge->known_written_contents.empty());

    book_record_->flags.clear_flag(1);
    record_.read_in_library(&site(), &library_);
    EXPECT_EQ(known().known_written_contents, (std::vector<int32_t>{1}));
    site().artifacts.clear();
}

// What a reader learns beyond the works: reading and learning practised when
// a topic was taken in, and each secret it did not know, with its event.
TEST_F(library_visits, ATeachingWorkTrainsTheReaderAndANewSecretIsLearnedOnceWithItsEvent)
{
    push_random_seed(17);
    one_caste_creature creature;
    creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    for (int16_t skill : {int16_t(SKILL_READING), int16_t(SKILL_KNOWLEDGE_ACQUISITION)})
        creature.caste().skill_rate_improve[skill] = 100;
    figure_.race = int16_t(creature.race);
    figure_.caste = 0;
    auto *secret = new general_ref_interactionst();
    secret->interaction_id = 9;
    work(1, 0, {topic(2, 0x1), secret}, {0, 0});
    book_->flags |= ITEM_FLAG_ARTIFACT;
    auto *is_artifact = new general_ref_is_artifactst();
    is_artifact->artifact_id = book_record_->id;
    book_->general_refs.push_back(is_artifact);
    const std::vector<history_eventst *> saved_events = world.history.events;
    world.history.events.clear();

    record_.read_item(book_.get());
    ASSERT_NE(figure_.info->skills, nullptr);
    const history_figure_skill_profilest &skills = *figure_.info->skills;
    // Each gain is drawn from 0 to 500, and a skill drawn 0 is not listed.
    ASSERT_FALSE(skills.skills.empty());
    for (size_t i = 0; i < skills.skills.size(); ++i) {
        EXPECT_TRUE(skills.skills[i] == SKILL_READING || skills.skills[i] == SKILL_KNOWLEDGE_ACQUISITION);
        EXPECT_LE(skills.experience[i], 500);
    }
    EXPECT_EQ(known().known_secrets, (std::vector<int32_t>{9}));
    ASSERT_EQ(world.history.events.size(), 1u);
    const auto *event = dynamic_cast<const history_event_hf_learns_secretst *>(world.history.events[0]);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->student_hfid, 12);
    EXPECT_EQ(event->teacher_hfid, -1);
    EXPECT_EQ(event->artifact_id, 30);
    EXPECT_EQ(event->interaction, 9);

    // Read again: the secret is known, so no second event.
    record_.read_item(book_.get());
    EXPECT_EQ(world.history.events.size(), 1u);

    // A slab carved with a secret teaches it too, and nothing else.
    item_slabst slab(true);
    slab.engraving_type = 6;
    slab.slab_target = 4;
    record_.read_item(&slab);
    EXPECT_EQ(known().known_secrets, (std::vector<int32_t>{4, 9}));
    ASSERT_EQ(world.history.events.size(), 2u);
    EXPECT_EQ(static_cast<const history_event_hf_learns_secretst *>(world.history.events[1])->artifact_id, -1);

    // A value the work argues for moves the reader only as far as the work
    // persuades.
    auto *value = new general_ref_value_levelst();
    value->value = 3;
    value->level = 40;
    written_contentst *plea = work(2, 10, {value}, {0});
    figure_.info->personality = std::make_unique<history_figure_personality_profilest>();
    figure_.info->personality->personality.facets[FACET_CLOSEMINDED] = 0;  // open to argument
    const std::vector<value_entryst *> &held = figure_.info->personality->personality.value;
    record_.read_item(book_.get());
    EXPECT_TRUE(held.empty()) << "no persuasion, no change";
    plea->persuasion = 50;
    record_.read_item(book_.get());
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0]->type, 3);
    EXPECT_GT(held[0]->strength, 0);

    for (history_eventst *e : world.history.events) delete e;
    world.history.events = saved_events;
    figure_.race = -1;
    pop_random_generator();
}

// The library asks for the artifact where the news it and the scholar have
// heard puts it, not where the artifact's own record last placed it: the
// newest news wins, and the scholar's walk through the incidents it knows of
// ends at one the world no longer keeps.
TEST_F(library_visits, TheRequestGoesWhereTheNewestNewsPutsTheArtifact)
{
    historical_entityst owner;
    owner.id = 9;
    std::vector<historical_entityst *> saved_entities = world.entities;
    world.entities = {&owner};
    entity_site_linkst owner_link;
    owner_link.entity_id = 9;
    owner_link.flags = 1;
    site().entity_links.push_back(&owner_link);
    const std::vector<incidentst *> saved_incidents = world.incidents;
    auto found = std::make_unique<incidentst>();
    found->id = 50;
    found->type = 7;
    found->detail_key = 30;
    found->artifact_block = new incident_artifact_blockst();
    found->artifact_block->kind = 1;
    found->artifact_block->place[0] = 1;  // back at the library's own site
    world.incidents = {found.get()};
    auto news = [](int32_t kind, int32_t at_site, int32_t when) {
        auto *item = new dated_referencest();
        dated_ref_init(*item, kind);
        item->id[0] = 30;
        item->id[1] = at_site;
        item->year = 99;
        item->tick = when;
        return item;
    };
    auto report = [](int32_t incident, int32_t when) {
        auto *r = new incident_reportst();
        r->incident_id = incident;
        r->year = 99;
        r->tick = when;
        return r;
    };
    struct news_case {
        const char *name;
        int32_t owner_site, owner_tick;  // kind 25 news of the owner; site -1 none
        int32_t figure_site, figure_tick;
        std::vector<int32_t> incidents;  // the figure's reports, dated tick 500
        bool asked;
    } cases[] = {
        {"the record alone", -1, 0, -1, 0, {}, true},
        {"the owner heard it is here", 1, 100, -1, 0, {}, false},
        {"the scholar heard later it is away", 1, 100, 2, 200, {}, true},
        {"older news of the scholar does not count", 1, 300, 2, 200, {}, false},
        {"an incident brought it here", -1, 0, 2, 200, {50}, false},
        {"the walk stops at a lost incident", -1, 0, 2, 200, {49, 50}, true},
    };
    for (const news_case &c : cases) {
        SCOPED_TRACE(c.name);
        library_.requests.clear();
        library_.lib_ref_a = library_.lib_ref_b = library_.lib_ref_c = library_.lib_ref_d = -1;
        for (dated_referencest *item : owner.knowledge) delete item;
        owner.knowledge.clear();
        if (c.owner_site != -1) owner.knowledge.push_back(news(25, c.owner_site, c.owner_tick));
        histfig_knowledgest &heard = known();
        if (c.figure_site != -1) heard.known_topics.push_back(news(25, c.figure_site, c.figure_tick));
        for (int32_t incident : c.incidents) heard.incident_reports.push_back(report(incident, 500));
        record_.request_library_artifact(&site(), &library_);
        EXPECT_EQ(library_.requests.size(), c.asked ? 1u : 0u);
        delete figure_.info;
        figure_.info = nullptr;
    }
    for (dated_referencest *item : owner.knowledge) delete item;
    owner.knowledge.clear();
    world.incidents = saved_incidents;
    site().entity_links.clear();
    world.entities = saved_entities;
}

TEST_F(library_visits, ASlabOfTrueNamesTeachesOnlyTheTrueNamesOfItsFigure)
{
    identityst true_name, cover, other;
    true_name.id = 5, true_name.user_hfid = 20, true_name.kind = 2;
    cover.id = 6, cover.user_hfid = 20, cover.kind = 3;
    other.id = 7, other.user_hfid = 21, other.kind = 2;
    const std::vector<identityst *> saved = world.identities;
    world.identities = {&true_name, &cover, &other};
    item_slabst slab(true);
    slab.engraving_type = 26;
    slab.slab_target = 20;
    record_.read_item(&slab);
    ASSERT_TRUE(figure_.info && figure_.info->relationship);
    const auto &heard = figure_.info->relationship->hf_historical;
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0]->hf_id, 20);
    EXPECT_EQ(heard[0]->known_identity_id, (std::vector<int32_t>{5}));
    world.identities = saved;
}

namespace {

// An effect that, reaching a figure, grants it the interaction named.
struct granting_effect final : interaction_effectst {
    int32_t grants = -1;
    int32_t reached = 0;
    int32_t get_type() const override { return INTERACTION_EFFECT_KIND_ADD_SYNDROME; }
    void apply_to_figure(history_figurest *figure, const interactionst *, bool) override
    {
        ++reached;
        figure->ensure_curse_info().interactions.push_back(grants);
    }
};

}  // namespace

// A secret learned from a book acts on its reader only when it can be learned
// by supernatural means and its creature target accepts the reader; a reader
// who can then raise the dead and dreams of living for ever joins the corpse
// raisers and plots the conquest of the world by the dead, once.
TEST_F(library_visits, ASupernaturalSecretActsOnItsReaderWhoMayTakeUpTheDead)
{
    one_caste_creature creature;
    figure_.race = int16_t(creature.race);
    figure_.caste = 0;
    auto &definitions = world.raws.interactions.definitions;
    const size_t first = definitions.size();
    // The secret (its source, a creature target and the granting effect)
    // and the interaction it grants (an animate effect on a corpse).
    auto *secret = new interactionst();
    auto *raising = new interactionst();
    secret->id = int32_t(first);
    raising->id = int32_t(first + 1);
    auto *source = new interaction_source_secretst();
    secret->sources.push_back(source);
    auto *target = new interaction_target_creaturest();
    target->target_number = 0;
    target->location_context = INTERACTION_TARGET_LOCATION_CONTEXT_CREATURE;
    secret->targets.push_back(target);
    auto *effect = new granting_effect();
    effect->grants = raising->id;
    effect->target_indexes = {0};
    secret->effects.push_back(effect);
    raising->targets.push_back(new interaction_target_corpsest());
    auto *animate = new interaction_effect_animatest();
    animate->target_indexes = {0};
    raising->effects.push_back(animate);
    definitions.push_back(secret);
    definitions.push_back(raising);
    const std::vector<history_eventst *> saved_events = world.history.events;
    world.history.events.clear();
    const std::vector<nemesis_recordst *> saved_raisers = world.nemesis.role_lists[NEMESIS_ROLE_CORPSE_RAISERS];
    world.nemesis.role_lists[NEMESIS_ROLE_CORPSE_RAISERS].clear();
    record_.id = 3;

    auto ref = [&] {
        auto *r = new general_ref_interactionst();
        r->interaction_id = secret->id;
        return r;
    };
    // Learned by mundane study only: known, but it does nothing to the reader.
    source->secret_flags = INTERACTION_SECRET_MUNDANE_RESEARCH;
    work(1, 0, {ref()}, {0});
    record_.read_item(book_.get());
    EXPECT_EQ(effect->reached, 0);
    EXPECT_EQ(known().known_secrets, (std::vector<int32_t>{secret->id}));

    // Learned anew by supernatural means, it grants the raising; without the
    // dream the reader stays out of the plots.
    known().known_secrets.clear();
    source->secret_flags = INTERACTION_SECRET_SUPERNATURAL_LEARNING;
    record_.read_item(book_.get());
    EXPECT_EQ(effect->reached, 1);
    ASSERT_EQ(figure_.get_animate_corpse_interaction(), raising);
    EXPECT_TRUE(world.nemesis.role_lists[NEMESIS_ROLE_CORPSE_RAISERS].empty());
    ASSERT_TRUE(figure_.info->personality);

    // With the dream, twice over: one place among the raisers, one plot.
    auto *dream = new personality_goalst();
    dream->type = 3;
    figure_.info->personality->personality.goal.push_back(dream);
    for (int pass = 0; pass < 2; ++pass) {
        known().known_secrets.clear();
        record_.read_item(book_.get());
    }
    EXPECT_EQ(world.nemesis.role_lists[NEMESIS_ROLE_CORPSE_RAISERS], (std::vector<nemesis_recordst *>{&record_}));
    ASSERT_TRUE(figure_.info->relationship && figure_.info->relationship->intrigue);
    const auto &plots = figure_.info->relationship->intrigue->plots;
    ASSERT_EQ(plots.size(), 1u);
    EXPECT_EQ(plots[0]->type, INTRIGUE_PLOT_UNDEAD_WORLD_CONQUEST);
    EXPECT_EQ(plots[0]->local_id, 0);

    // A reader of another creature is not accepted by the target.
    known().known_secrets.clear();
    target->requirements.affected_castes = {12345};
    const int32_t before = effect->reached;
    record_.read_item(book_.get());
    EXPECT_EQ(effect->reached, before);

    world.nemesis.role_lists[NEMESIS_ROLE_CORPSE_RAISERS] = saved_raisers;
    for (history_eventst *e : world.history.events) delete e;
    world.history.events = saved_events;
    definitions.resize(first);
    delete secret;
    delete raising;
    figure_.race = -1;
}
