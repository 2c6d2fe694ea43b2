// A scholar's library visit: how often the library may ask for an artifact,
// what it asks for, and what the figure learns from what it reads.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "history/abstract_building.h"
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
