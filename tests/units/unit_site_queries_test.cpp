// Whether a unit belongs to a site: through its figure's site links (prisons
// do not count, except for the traveller test) or, without a figure, the
// site it was made for; travelling professions belong everywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "units/unit.h"
#include "units/unit_sub_records.h"
#include "world/world.h"

namespace {

// Asks a unit which sites it belongs to while the test changes the evidence step by step: a stored
// site membership, a historical figure, typed site links and a job history. The constructor enters
// the fixture's figure in the global history, where the unit finds it by its id 900, and the
// destructor takes it out again. The unit starts without a figure, so each test must set
// hist_figure_id before the figure's records count.
class unit_site_queries : public ::testing::Test {
protected:
    unit_site_queries()
    {
        figure_.global_id = 900;
        saved_figures_ = world.history.figures;
        auto &figures = world.history.figures;
        // Inserts at the upper bound, which keeps the list ordered by global_id whatever figures
        // are already there.
        figures.insert(std::upper_bound(figures.begin(), figures.end(), &figure_,
                                        [](const history_figurest *a, const history_figurest *b) {
                                            return a->global_id < b->global_id;
                                        }),
                       &figure_);
    }
    ~unit_site_queries() override
    {
        // The global list goes back first, so that it no longer points at figure_ when the member
        // is destroyed.
        world.history.figures = saved_figures_;
        for (histfig_site_linkst *link : figure_.site_links) delete link;
        figure_.site_links.clear();
        delete figure_.info;
        figure_.info = nullptr;
    }
    template <class Link>
    void link_to(int32_t site)
    {
        // The link's class is what the queries tell apart: a prison link and a home link carry the
        // same site_id.
        auto *link = new Link();
        link->site_id = site;
        figure_.site_links.push_back(link);
    }

    history_figurest figure_;
    std::vector<history_figurest *> saved_figures_;
    unitst unit_;
};

TEST_F(unit_site_queries, PrisonLinksOnlyCountForTheTravellerTest)
{
    EXPECT_FALSE(unit_.has_site_link(3));
    unit_.site_membership = std::make_unique<unit_site_membershipst>();
    unit_.site_membership->site_id = 3;
    EXPECT_TRUE(unit_.has_site_link(3)) << "no figure: the site it was made for";
    EXPECT_FALSE(unit_.is_traveller_or_linked_to(3)) << "the traveller test needs a figure";

    // From here the membership for site 3 is ignored, although it is still set.
    unit_.hist_figure_id = 900;
    link_to<histfig_site_link_prison_abstract_buildingst>(3);
    EXPECT_FALSE(unit_.has_site_link(3)) << "with a figure only its links count, and prisons do not";
    EXPECT_TRUE(unit_.is_traveller_or_linked_to(3));
    // A link opens its own site and no other; site 4 has to wait for the home link.
    EXPECT_FALSE(unit_.is_traveller_or_linked_to(4));
    link_to<histfig_site_link_home_site_saved_civzonest>(4);
    EXPECT_TRUE(unit_.has_site_link(4));
    EXPECT_FALSE(unit_.is_linked_to_current_site()) << "standing on no site";
}

TEST_F(unit_site_queries, TravellingProfessionsAreWelcomeAnywhere)
{
    unit_.hist_figure_id = 900;
    figure_.info = new histfig_infost();
    // Job history hangs below info and skills, so both must exist first; the destructor frees
    // info.
    figure_.info->skills = std::make_unique<history_figure_skill_profilest>();
    // No site link exists in this test, so the profession alone decides. 60 fails where 61 passes,
    // and 126 fails where 125 passes, which pins down both neighbours.
    for (const int16_t profession : {int16_t(60), int16_t(111), int16_t(126)}) {
        // Replaces the whole history, so one profession cannot carry over into the next check.
        figure_.info->skills->job_history = {profession};
        EXPECT_FALSE(unit_.is_traveller_or_linked_to(5)) << profession;
    }
    for (const int16_t profession : {int16_t(61), int16_t(74), int16_t(106), int16_t(125), int16_t(134)}) {
        figure_.info->skills->job_history = {profession};
        EXPECT_TRUE(unit_.is_traveller_or_linked_to(5)) << profession;
    }
}

}  // namespace
