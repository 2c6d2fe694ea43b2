// Who owns a finished mood artifact: a greedy maker keeps it, a dutiful one
// offers it to the keepstead's government, equal urges are a coin toss; the
// artifact lies at the maker's feet without a workshop to hold it.
#include <gtest/gtest.h>

#include "history/artifact_claims.h"
#include "history/world_history.h"
#include "core/random.h"
#include "defs/item_types.h"
#include "defs/personality_vocab.h"
#include "defs/skills.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "objects/artifact_record.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/mood_artifact.h"
#include "units/actions/action_fixture.h"
#include "units/unit_soul.h"

namespace {

// Finishes wood moods for one maker and reads from the announcement whether the artifact was
// offered or kept. Greed and duty are set on the maker's soul, and the maker is tied by id to a
// historical figure, which is where a personal claim is recorded. make_artifact builds a fresh job
// with its log each time, so a test can repeat the draw under the same urges. Reports, artifacts
// and the artifact count are global and are put back at the end.
class mood_artifact_claim : public unit_action_map {
protected:
    unitst *maker = nullptr;
    mood_artifact_claim()
    {
        maker = &make_unit(1, 20, 20, 0, "Urist");
        // The urges live in the soul's personality, so set_urges needs this soul to exist.
        maker->create_soul();
        maker->mood_skill = SKILL_CARPENTRY;
        maker->hist_figure_id = 5;
        auto *figure = new history_figurest;
        // Has to equal the maker's hist_figure_id, since the figure is looked up by that number.
        figure->global_id = 5;
        world.history.figures.push_back(figure);
        saved_count_ = plotinfo.mood_artifact_count;
    }
    ~mood_artifact_claim() override
    {
        // The maker outlives the job handler's contents, so its pointer goes first.
        maker->current_job = nullptr;
        world.job_handler.clear();
        world.reports.reports.clear();
        for (artifact_recordst *r : world.artifacts) delete r;
        world.artifacts.clear();
        plotinfo.mood_artifact_count = saved_count_;
    }
    void set_urges(int16_t greed, int16_t duty)
    {
        maker->current_soul->personality.facets[FACET_GREED] = greed;
        maker->current_soul->personality.facets[FACET_DUTIFULNESS] = duty;
    }
    // One finished wood mood with no workshop named; the announcement's text.
    std::string make_artifact()
    {
        jobst *job = new_job();
        job->job_type = 59;
        auto *wanted = new job_item_requirementst;
        wanted->item_type = ITEM_TYPE_WOOD;
        job->job_items.push_back(wanted);
        maker->current_job = job;
        itemst *log = item_handlerst_create_item(ITEM_TYPE_WOOD, -1, 420, 0, -1, false);
        EXPECT_NE(log, nullptr);
        // A failed EXPECT does not stop the function, and ASSERT cannot be used in one that
        // returns a value, so this check keeps a null log from being used.
        if (log) {
            log->add_to_world_lists(true);
            job->add_item(log, 1, 0, -1);
        }
        itemst *made = create_mood_artifact(*maker);
        EXPECT_NE(made, nullptr);
        if (made) {
            // The job names no workshop, so the artifact must lie at the maker's own place, (20,
            // 20).
            EXPECT_EQ(made->pos.x, 20);
            EXPECT_EQ(made->pos.y, 20);
        }
        maker->current_job = nullptr;
        // The newest report is read, because those of earlier artifacts stay in the list during a
        // test.
        return world.reports.reports.empty() ? std::string() : world.reports.reports.back()->text;
    }
    static bool offers(const std::string &text) { return text.find(" offers it to ") != std::string::npos; }

    int32_t saved_count_ = 0;
};

} // namespace

TEST_F(mood_artifact_claim, AMakerOffersOrKeepsByItsGreedAndDuty)
{
    set_urges(60, 0);
    // Duty is 0 here, so the offer comes from greed being no more than 60, not from duty
    // outweighing it.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(offers(make_artifact())) << "greed 60 always offers";

    // Greed is now past 60 and far above duty, so the maker keeps the piece.
    set_urges(90, 10);
    const std::string kept = make_artifact();
    EXPECT_NE(kept.find("  It claims it as a personal treasure."), std::string::npos) << kept;
    ASSERT_FALSE(world.artifacts.empty());
    const history_figurest *figure = world.history.find_figure(maker->hist_figure_id);
    ASSERT_NE(figure, nullptr);
    const artifact_claim_entryst *claim = find_personal_claim(*figure, world.artifacts.back()->id);
    ASSERT_NE(claim, nullptr) << "the treasure is recorded as the maker's claim";

    // Both urges stand just past the 60 at which a maker always offers, so their being equal is
    // what decides.
    set_urges(61, 61);
    int32_t offered = 0;
    for (int i = 0; i < 200; ++i) offered += offers(make_artifact());
    // Two hundred fair tosses average 100 with a spread of about 7, so a margin of 30 is over four
    // spreads wide and should hardly ever fail by chance.
    EXPECT_NEAR(offered, 100, 30) << "equal urges are settled by a coin";
    // Ten offered, one kept and 200 tossed make 211: the count rises for every artifact, whoever
    // ends up with it.
    EXPECT_EQ(plotinfo.mood_artifact_count, saved_count_ + 211);
}

TEST_F(mood_artifact_claim, WithoutAFigureTheMakerSaysNothingOfOwnership)
{
    // With the urges set below this maker would offer the piece, so the silence comes from the
    // missing figure alone.
    maker->hist_figure_id = -1;
    set_urges(60, 0);
    const std::string text = make_artifact();
    EXPECT_NE(text.find(" has created "), std::string::npos);
    EXPECT_EQ(text.find("claims"), std::string::npos);
    EXPECT_FALSE(offers(text));
}
