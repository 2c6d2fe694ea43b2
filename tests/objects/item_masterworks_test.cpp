// Lost masterworks: one event per masterful thing, one announcement and one
// grief per maker.

#include <gtest/gtest.h>

#include <algorithm>

#include "defs/creature_flags.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/report.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/support/local_map.h"

namespace {

// Supplies a floor for the crown to lie on. The test registers a unit from its own stack, so the
// destructor empties the unit list before the base class cleans up and could follow that pointer.
class LostMasterworks : public local_map_test {
protected:
    LostMasterworks() { make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1); }
    ~LostMasterworks() override { world.units_all.clear(); }
};

// The crown and its two gem coverings are three masterworks by one maker, so three events are
// added but only one report and one memory of the loss.
TEST_F(LostMasterworks, OneEventPerMasterworkOneAnnouncementPerMaker)
{
    history_figurest *smith = add_figure(7, "Urist");
    // Figure and unit name each other, 7 to 3 and 3 to 7, so the maker id on the item can be
    // followed to the living unit that grieves.
    smith->unit_id = 3;
    unitst maker;
    maker.id = 3;
    maker.hist_figure_id = 7;
    maker.name.has_name = true;
    maker.name.firstname = "Urist";
    // The flags need their full size before anything tests a caste flag by index.
    maker.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    // The memories checked below are kept in the soul's personality, so a maker without one would
    // have nowhere to grieve.
    maker.create_soul();
    world.units_all.push_back(&maker);
    auto *crown = new item_crownst(false);
    crown->quality = 5;
    crown->maker = 7;
    crown->masterpiece_event = 100;
    crown->move_to_ground(1, 1, 0);
    for (int32_t event : {101, 102}) {
        auto *gem = new itemimprovement_coveredst();
        gem->quality = 5;
        gem->maker = 7;
        gem->masterpiece_event = event;
        crown->improvements.push_back(gem);
    }
    // Counts are taken after the setup, so only what the loss itself adds is measured.
    const size_t events = world.history.events.size();
    const size_t reports = world.reports.reports.size();
    crown->lose_masterworks();
    EXPECT_EQ(world.history.events.size(), events + 3);
    EXPECT_EQ(world.reports.reports.size(), reports + 1);
    EXPECT_NE(last_report_text().find("A masterwork of "), std::string::npos);
    const auto &memories = maker.current_soul->personality.emotions;
    EXPECT_EQ(std::count_if(memories.begin(), memories.end(),
                            [](const emotion_entryst *e) { return e->kind == CIRCUMSTANCE_ARTWORK_DEFACED; }),
              1)
        << "the maker grieves";

    // Nothing masterful: nothing happens.
    auto *ring = new item_ringst(false);
    // Quality 4 is one step short of masterful. The event id is set all the same, so it is the
    // quality that stops the ring from being counted.
    ring->quality = 4;
    ring->maker = 7;
    ring->masterpiece_event = 200;
    ring->lose_masterworks();
    EXPECT_EQ(world.history.events.size(), events + 3);
}

}  // namespace
