// The info window's list pages: the shared list layout, the Tasks page's
// snapshot, its buttons and its dropped rows, the Places and Objects pages'
// groups and empty texts, the Objects page's sources, and the Work orders
// page's notes and amounts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/enabler.h"
#include "core/id_vector.h"
#include "input/interface_key_ids.h"
#include "history/abstract_building.h"
#include "history/artifact_claims.h"
#include "history/entity.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/game.h"
#include "keepstead/info_window.h"
#include "keepstead/info_window_lists.h"
#include "keepstead/info_window_state.h"
#include "keepstead/panel_text_entries.h"
#include "keepstead/plotinfo.h"
#include "keepstead/work_order.h"
#include "objects/artifact_record.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "ui/support/grid_reading.h"
#include "ui/support/world_records.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Pins down the layout shared by the list pages: the entries that fit at three rows each, the two
// columns given up to the scroll bar, and the limits put on the scroll position.
TEST(InfoWindowLists, PagesFitTheirRowsAndMakeRoomForTheBar)
{
    // 60 rows from row 8: (60 - 8 - 5) / 3 = 15 entries.
    const info_listst exact = info_list_layout(8, 15, 159, 0, 60);
    EXPECT_EQ(exact.page, 15);
    EXPECT_FALSE(exact.bar());
    EXPECT_EQ(exact.right, 159 - 30);
    // One entry more than fits. The scroll of 9 is held to 16 - 15 = 1, and the list's right edge
    // moves from 129 to 127 to make room for the bar.
    const info_listst more = info_list_layout(8, 16, 159, 9, 60);
    EXPECT_TRUE(more.bar());
    EXPECT_EQ(more.right, 159 - 32);
    EXPECT_EQ(more.first, 1) << "a scroll past the end shows the last full page";
    // A negative scroll is raised to 0.
    EXPECT_EQ(info_list_layout(8, 3, 159, -4, 60).first, 0);
    EXPECT_EQ(info_list_layout(8, 3, 159, 2, 60).first, 0) << "fewer entries than rows start at the top";

    EXPECT_EQ(info_cut_text(std::string(30, 'a'), 31), std::string(30, 'a'));
    // Text is kept whole only when it is shorter than the limit. At 31 letters and a limit of 31
    // it is cut to 30 characters, of which the last three are dots: 27 letters and "...".
    EXPECT_EQ(info_cut_text(std::string(31, 'a'), 31), std::string(27, 'a') + "...");
    EXPECT_EQ(info_cut_text("abcd", 4), "abc") << "a cut to 3 or fewer gets no dots";
    // With the left edge at 0, a right edge of 153 is still narrow and 154 is wide. The page tests
    // use 159 for the wide layout and 140 for the narrow one.
    EXPECT_TRUE(info_window_narrow(0, 153));
    EXPECT_FALSE(info_window_narrow(0, 154));
}

// Sets up one finished workshop that tests fill with jobs, and clicks on the Tasks page in a wide
// window from column 0 to 159. The workshop is a member of the fixture while the world holds a
// plain pointer to it, so the destructor deletes its jobs first and then takes it off the building
// list.
struct TasksPage : testing::Test {
    scoped_screen grid{160, 60};
    world_records records;
    building_workshopst shop;
    info_interfacest &window = game.main_interface.info_window;

    TasksPage()
    {
        game.main_interface.reset(0);
        shop.id = 900;
        // The last stage is a finished building. At stage 0 the page would refuse to repeat or
        // suspend its jobs.
        shop.set_stage(shop.get_stage_count());
        shop.centerx = 30, shop.centery = 31, shop.z = 5;
        world.building_handler.all.push_back(&shop);
    }
    ~TasksPage() override
    {
        while (!shop.jobs.empty()) delete_job(shop.jobs.back());
        auto &all = world.building_handler.all;
        all.erase(std::remove(all.begin(), all.end(), &shop), all.end());
        enabler.mouse_left_click = false;
        game.main_interface.reset(0);
        // A reset leaves the window's tab as it was, so it is set back by hand.
        window.current_tab = 0;
    }
    // Makes a job and ties it to the shop both ways: the job names its holder by id, and the shop
    // lists the job. Deleting the job takes it off the shop's list again, which is what ends the
    // destructor's loop.
    jobst &shop_job(int16_t type)
    {
        jobst *job = new_job();
        job->job_type = type;
        job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, shop.id);
        shop.add_job(job, false);
        return *job;
    }
    bool click(int32_t column, int32_t row)
    {
        // Set anew for each click, since feeding the page clears it.
        enabler.mouse_left_click = true;
        ui_key_set keys;
        return window.tasks.feed(keys, column, row, 0, 159);
    }
};

TEST_F(TasksPage, TheSnapshotIsByJobTypeAndLosesEndedJobs)
{
    // Added as types 80, 20, 80, so the order expected below can only come from a sort by type
    // that keeps equal types in place.
    jobst &later = shop_job(80);
    jobst &first = shop_job(20);
    jobst &also_later = shop_job(80);
    open_info_window(1);
    ASSERT_EQ(window.tasks.rows.size(), 3u);
    EXPECT_EQ(window.tasks.rows[0]->job_id, first.id);
    EXPECT_EQ(window.tasks.rows[1]->job_id, later.id);
    EXPECT_EQ(window.tasks.rows[2]->job_id, also_later.id) << "equal types keep the job list's order";
    // The row remembers the job by id and is still in the snapshot at this point. It is the next
    // drawing that finds the job gone and drops the row.
    delete_job(&later);
    window.tasks.render(0, 0, 159);
    EXPECT_EQ(window.tasks.rows.size(), 2u) << "a row whose job ended is dropped, not drawn";
    close_info_window();
    EXPECT_TRUE(window.tasks.rows.empty());
}

TEST_F(TasksPage, SuspendResumesFirstAndCancelTakesTheJobAndItsRow)
{
    jobst &job = shop_job(80);
    // Copied now, because the cancel click deletes the job and leaves the reference dangling.
    const int32_t id = job.id;
    open_info_window(1);
    // Wide: the list starts at row 8; suspend at left + 42, cancel at + 45.
    EXPECT_TRUE(click(43, 9));
    EXPECT_FALSE(enabler.mouse_left_click);
    EXPECT_TRUE(job.flags & JOB_FLAG_SUSPENDED);
    // The same button takes the flag off again, so a second click resumes the job.
    EXPECT_TRUE(click(43, 9));
    EXPECT_FALSE(job.flags & JOB_FLAG_SUSPENDED);
    // The entry covers three rows, 8 to 10, and the clicks in this test land on each of them.
    EXPECT_TRUE(click(37, 8));
    EXPECT_TRUE(job.flags & JOB_FLAG_REPEAT);
    // From here on job must not be touched. The checks go by the saved id and by the shop's own
    // list.
    EXPECT_TRUE(click(46, 10));
    EXPECT_TRUE(window.tasks.rows.empty());
    EXPECT_EQ(world.job_handler.find_job(id), nullptr);
    EXPECT_TRUE(shop.jobs.empty());
    // A click on the window that hits nothing is still kept off the map.
    EXPECT_FALSE(click(60, 30));
    EXPECT_FALSE(enabler.mouse_left_click);
}

TEST_F(TasksPage, ABusyBuildingOffersNeitherRepeatNorSuspendForItsTasks)
{
    jobst &job = shop_job(80);
    // Stage 0 stands for a building that is not finished, which is enough to switch both buttons
    // off while the task stays listed.
    shop.set_stage(0);
    open_info_window(1);
    EXPECT_FALSE(click(43, 9));
    EXPECT_FALSE(enabler.mouse_left_click) << "the click is kept off the map all the same";
    EXPECT_FALSE(job.flags & JOB_FLAG_SUSPENDED);
    click(37, 9);
    EXPECT_FALSE(job.flags & JOB_FLAG_REPEAT);
    shop.set_stage(shop.get_stage_count());
}

// The Places page with the interface reset. The fixture adds no buildings, so a test that needs
// some puts them on the world's lists and takes them off again itself.
struct PlacesPage : testing::Test {
    info_interfacest &window = game.main_interface.info_window;
    PlacesPage() { game.main_interface.reset(0); }
    ~PlacesPage() override
    {
        enabler.mouse_left_click = false;
        game.main_interface.reset(0);
        window.current_tab = 0;
    }
};

TEST_F(PlacesPage, EmptyGroupsSayHowToMakeTheirPlacesAndSubTabsSwitch)
{
    scoped_screen grid{160, 60};
    open_info_window(2);
    window.places.render(0, 0, 159);
    EXPECT_EQ(seen_row(11, 6, 26), "You do not have any zones.");
    enabler.mouse_left_click = true;
    ui_key_set keys;
    // Switching sub-tabs returns false although the click is cleared, so the switch has to be read
    // from the group.
    EXPECT_FALSE(window.places.feed(keys, 30, 7, 0, 159));
    EXPECT_FALSE(enabler.mouse_left_click);
    EXPECT_EQ(window.places.group, 2);
    blank_grids();
    window.places.render(0, 0, 159);
    EXPECT_EQ(seen_row(11, 6, 30), "You do not have any stockpiles");
    // The text starts at column 6 and is 30 characters long, so column 36 is the first cell after
    // it.
    EXPECT_NE(seen_char(36, 11), '.') << "no full stop";
    // Narrow: the second three sub-tabs lie on rows 11 and 12.
    enabler.mouse_left_click = true;
    // A right edge of 140 is below the 154 that counts as wide. The sub-tabs then take a second
    // line, and the text below them moves from row 11 to row 15.
    window.places.feed(keys, 40, 11, 0, 140);
    EXPECT_EQ(window.places.group, 5);
    blank_grids();
    window.places.render(0, 0, 140);
    EXPECT_EQ(seen_row(15, 6, 34), "You do not have any siege engines.");
}

// A zone reaches its location through ids: the zone names the site and the location, and the site
// lists the location under that id. The test builds the whole chain, as the name shown depends on
// the location's kind and tier.
TEST_F(PlacesPage, ALocationIsNamedByItsTier)
{
    const int32_t saved_site = plotinfo.site_id;
    world.world_data = new world_datast();
    auto *site = new world_sitest();
    site->id = 7;
    world.world_data->sites.push_back(site);
    plotinfo.site_id = site->id;
    struct tiered {
        int32_t kind, tier;
        const char *text;
    };
    const tiered cases[] = {{ABSTRACT_BUILDING_TEMPLE, 0, "Shrine"},
                            {ABSTRACT_BUILDING_TEMPLE, 2, "Temple complex"},
                            {ABSTRACT_BUILDING_GUILDHALL, 1, "Guildhall"},
                            {ABSTRACT_BUILDING_GUILDHALL, 2, "Grand guildhall"}};
    std::vector<std::unique_ptr<building_civzonest>> zones;
    auto &activity = world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE];
    auto &all = world.building_handler.all;
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::unique_ptr<abstract_buildingst> location = new_abstract_building(cases[i].kind);
        // The index serves as the location's id and, below, as the zone's location_id, which is
        // what joins the two.
        location->id = int32_t(i);
        // The same field carries the tier for guildhalls too, in spite of its name.
        location->get_contents()->temple_level = cases[i].tier;
        site->buildings.push_back(location.release());
        auto zone = std::make_unique<building_civzonest>();
        zone->id = 60000 + int32_t(i);
        zone->type = 90;
        zone->site_id = site->id;
        zone->location_id = int32_t(i);
        activity.push_back(zone.get());
        // The building list is kept in id order, so the zone goes in at its sorted place. It must
        // be on this list as well as on the activity zone list.
        all.insert(std::upper_bound(all.begin(), all.end(), zone->id,
                                    [](int32_t id, const buildingst *b) { return id < b->id; }),
                   zone.get());
        zones.push_back(std::move(zone));
    }
    scoped_screen grid{160, 60};
    open_info_window(2);
    // The lists were built when the window opened, so choosing the group afterwards is enough.
    window.places.group = 1;
    window.places.render(0, 0, 159);
    for (const tiered &c : cases) EXPECT_TRUE(shows(c.text)) << c.text;

    // Both lists hold plain pointers, which have to go before the vector of zones frees what they
    // point to.
    for (const auto &zone : zones) {
        activity.erase(std::remove(activity.begin(), activity.end(), zone.get()), activity.end());
        all.erase(std::remove(all.begin(), all.end(), zone.get()), all.end());
    }
    delete world.world_data;
    // Cleared along with the delete, so that later code does not follow a pointer to freed data.
    world.world_data = nullptr;
    plotinfo.site_id = saved_site;
}

TEST_F(PlacesPage, TheSiegeHeaderSetsEveryEnginesOrderAndDropsTheirFiringJobs)
{
    scoped_screen grid{160, 60};
    building_siegeenginest catapult, ballista;
    // engine_bytes[2] holds the engine's standing order. The two engines start with different
    // values, 4 and 0, so that a common result can only come from the header.
    catapult.id = 950, catapult.engine_type = 0, catapult.engine_bytes[2] = 4;
    ballista.id = 951, ballista.engine_type = 1, ballista.engine_bytes[2] = 0;
    auto &all = world.building_handler.all;
    // Both engines live on the stack, so they must be off the building list again before the test
    // returns.
    all.push_back(&catapult);
    all.push_back(&ballista);
    jobst *firing = new_job();
    firing->job_type = 137;
    // A job of the firing type in the catapult's list. The first header click has to empty that
    // list.
    catapult.add_job(firing, false);
    open_info_window(2);
    window.places.group = 5;
    // Opening the window has already listed the engines by id, which the header's buttons then
    // work through.
    ASSERT_EQ(window.places.lists[5], (std::vector<int32_t>{950, 951}));
    window.places.render(0, 0, 159);
    EXPECT_TRUE(shows("All siege engines"));
    // Wide: w = 83, extra = 35, names 56 wide, second column at 13 + 28; the
    // header's buttons stand four rows above the list (row 14).
    enabler.mouse_left_click = true;
    ui_key_set keys;
    // The false result does not mean that nothing happened: the catapult's order goes from 4 to 0
    // and its job is dropped, while the ballista was at 0 already.
    EXPECT_FALSE(window.places.feed(keys, 41 + 12, 11, 0, 159));  // not in use
    EXPECT_EQ(catapult.engine_bytes[2], 0);
    EXPECT_EQ(ballista.engine_bytes[2], 0);
    EXPECT_TRUE(catapult.jobs.empty());
    enabler.mouse_left_click = true;
    // This time both engines move, from 0 to 3.
    window.places.feed(keys, 41, 11, 0, 159);  // fire at will
    EXPECT_EQ(catapult.engine_bytes[2], 3);
    EXPECT_EQ(ballista.engine_bytes[2], 3);
    all.erase(std::remove(all.begin(), all.end(), &catapult), all.end());
    all.erase(std::remove(all.begin(), all.end(), &ballista), all.end());
}

// Makes an entity with id 77 the player's group and adds an artifact with id 12, so that a test
// can list artifacts by the claims on them. Both records are members of the fixture that the world
// holds by pointer, so the destructor takes them off by id. Claims that a test adds to the
// government are freed there as well.
struct ObjectsPage : testing::Test {
    world_records records;
    info_interfacest &window = game.main_interface.info_window;
    historical_entityst government;
    artifact_recordst artifact{true};
    // Set before the constructor's body runs, so it still holds the group from before the test.
    const int32_t saved_group = plotinfo.group_id;

    ObjectsPage()
    {
        game.main_interface.reset(0);
        government.id = 77;
        plotinfo.group_id = government.id;
        // Inserted in id order, as the world's lists are searched by id.
        id_vector_insert(&government, world.entities);
        artifact.id = 12;
        id_vector_insert(&artifact, world.artifacts);
    }
    ~ObjectsPage() override
    {
        for (entity_artifact_claimst *claim : government.artifact_claims) delete claim;
        government.artifact_claims.clear();
        remove_from_id_vector(government.id, world.entities);
        remove_from_id_vector(artifact.id, world.artifacts);
        // Lets go of the item, which belongs to the test or to records and not to the artifact.
        artifact.item = nullptr;
        plotinfo.group_id = saved_group;
        game.main_interface.reset(0);
        window.current_tab = 0;
    }
};

TEST_F(ObjectsPage, APositionSymbolIsListedTwiceAndSaysWhoseSymbolItIs)
{
    itemst &item = records.add_item();
    item.flags |= ITEM_FLAG_MOOD_ARTIFACT;
    artifact.item = &item;
    auto *claim = new entity_artifact_claimst();
    claim->artifact_id = artifact.id;
    // Kind 0 is a symbol. The test below uses kind 1 for an heirloom.
    claim->kind = 0;
    government.artifact_claims.push_back(claim);
    open_info_window(6);
    // Group 1 holds the symbols and group 0 the artifacts at large, so one artifact shows up in
    // both. Group 2 is for claims of the government's figures, and there are none here.
    EXPECT_EQ(window.objects.lists[1], std::vector<int32_t>{12});
    EXPECT_EQ(window.objects.lists[0], std::vector<int32_t>{12});
    EXPECT_TRUE(window.objects.lists[2].empty());
    scoped_screen grid{160, 60};
    window.objects.render(0, 0, 159);
    EXPECT_TRUE(shows("Symbol of ")) << "no position assignment: the government's name follows";

    claim->end = 5;  // a claim that ended is no source
    // Opening the page builds the lists anew, which is when the ended claim is noticed.
    window.objects.open();
    EXPECT_TRUE(window.objects.lists[1].empty());
}

// The government's figures bring their standing claims and their families';
// the claim line names the figure, or the figure its family is traced from.
TEST_F(ObjectsPage, TheGovernmentsFiguresBringTheirClaimsAndTheirFamilies)
{
    // Makes a named figure and appends it to the world's figures. The calls go by rising id, 4, 5,
    // 6, so the list stays in id order. Only a figure with a claim record gets the info and
    // relationship parts that its own claims are kept in.
    auto figure = [](int32_t id, const char *first, bool claim_record) {
        auto *f = new history_figurest();
        f->global_id = id;
        f->name.has_name = true;
        f->name.firstname = first;
        if (claim_record) {
            f->info = new histfig_infost();
            f->info->relationship = std::make_unique<history_figure_relationship_profilest>();
        }
        world.history.figures.push_back(f);
        return f;
    };
    // Fills in the three values that matter here: the artifact, the kind of claim and its end. An
    // end of -1 means that the claim still stands.
    auto claim = [](std::vector<artifact_claim_entryst> &claims, int32_t artifact_id, int32_t kind, int32_t end) {
        artifact_claim_entryst e;
        e.values[0] = artifact_id;
        e.values[1] = kind;
        e.values[4] = end;
        claims.push_back(e);
    };
    // 5: no claim record, so its family's heirloom (artifact 21) is no source.
    // 6: its own treasure (12) and an ended one (22); its family, traced
    //    from 4, holds 23 as an heirloom.
    history_figurest *founder = figure(4, "Ast", false);
    history_figurest *recordless = figure(5, "Bim", false);
    history_figurest *claimant = figure(6, "Cog", true);
    recordless->family_source_hfid = 4;
    claimant->family_source_hfid = 4;
    claim(claimant->info->relationship->entries, 12, ARTIFACT_CLAIM_TREASURE, -1);
    claim(claimant->info->relationship->entries, 22, ARTIFACT_CLAIM_TREASURE, 9);
    // The family's claims are kept apart from any one member's, under the id of the figure the
    // family is traced from.
    family_heirloom_recordst *family = find_family_record(4, true);
    claim(family->claims, 21, ARTIFACT_CLAIM_HEIRLOOM, 7);
    claim(family->claims, 23, ARTIFACT_CLAIM_HEIRLOOM, -1);
    // Figure 4 is left out, so its name can reach the claim line only through the family.
    government.histfig_ids = {5, 6};

    // Items off the map, so that only the claims bring them in.
    std::vector<std::unique_ptr<item_skin_tannedst>> items;
    // Four items for four artifacts: the first goes to the fixture's artifact 12 and the other
    // three to 21, 22 and 23.
    for (int i = 0; i < 4; ++i) items.push_back(std::make_unique<item_skin_tannedst>(true));
    artifact.item = items[0].get();
    std::vector<std::unique_ptr<artifact_recordst>> others;
    for (int32_t id : {21, 22, 23}) {
        others.push_back(std::make_unique<artifact_recordst>(true));
        others.back()->id = id;
        // The artifact has already been added, so the size reads 1, 2 and 3 here, and item 0 stays
        // with artifact 12.
        others.back()->item = items[others.size()].get();
        id_vector_insert(others.back().get(), world.artifacts);
    }
    open_info_window(6);
    // Artifact 12 comes from Cog's own claim and 23 from the family's. Claims 22 and 21 ended, at
    // 9 and 7, and bring nothing in.
    EXPECT_EQ(window.objects.lists[2], (std::vector<int32_t>{12, 23})) << "only standing claims are sources";
    EXPECT_EQ(objects_pagest::claim_line(12), "Treasure of Cog");
    // A family heirloom is named after the founder, figure 4, and not after Cog, through whom it
    // was found.
    EXPECT_EQ(objects_pagest::claim_line(23), "Ast family heirloom");
    EXPECT_EQ(objects_pagest::claim_line(22), "") << "an ended claim names nobody";

    // The family's claim is read only while the founder figure exists.
    world.history.figures.erase(world.history.figures.begin());
    // The founder was only taken off the list and not freed, which is why it is deleted by itself
    // further down.
    EXPECT_EQ(objects_pagest::claim_line(23), "");
    // The government's own claim comes first.
    auto *own = new entity_artifact_claimst();
    own->artifact_id = 12;
    own->kind = 1;
    // The fixture's destructor frees this claim.
    government.artifact_claims.push_back(own);
    // An rfind that may match only at position 0 tests how the text begins. The line read
    // "Treasure of Cog" before the government had a claim of its own.
    EXPECT_EQ(objects_pagest::claim_line(12).rfind("Heirloom of ", 0), 0u);

    // The artifacts must leave the world's list before the vector frees them.
    for (auto &a : others) {
        remove_from_id_vector(a->id, world.artifacts);
        a->item = nullptr;
    }
    delete founder;
    for (history_figurest *f : world.history.figures) delete f;
    world.history.figures.clear();
    // Family records are kept outside the figures, so deleting the figures does not remove them.
    clear_family_records();
    government.histfig_ids.clear();
}

TEST_F(ObjectsPage, TheWrittenContentHintsKeepTheirRows)
{
    scoped_screen grid{160, 60};
    open_info_window(6);
    // Group 3 is the written content, and with nothing to list the page shows its hints instead.
    window.objects.group = 3;
    window.objects.render(0, 0, 159);
    EXPECT_EQ(seen_row(11, 6, 33), "There is no written content here.");
    EXPECT_EQ(seen_row(15, 6, 53), "Writing materials include paper and parchment sheets.");
    EXPECT_EQ(seen_row(16, 6, 37), "Use these to make scrolls and quires.");
    // Only the start of the line is compared.
    EXPECT_EQ(seen_row(18, 6, 10), "Libraries ");
}

TEST(WorkOrdersPage, WithoutAManagerOnlyTheNoteAndTheOrdersShow)
{
    info_interfacest &window = game.main_interface.info_window;
    const int32_t saved_group = plotinfo.group_id;
    // Without a group there is no manager, which brings up the note at the foot of the page.
    plotinfo.group_id = -1;
    scoped_screen grid{160, 60};
    window.work_orders.render(0, 0, 159);
    EXPECT_EQ(seen_row(52, 6, 35), "A manager is required to coordinate");
    // The note takes the place of the text for an empty list; the two do not show together.
    EXPECT_FALSE(shows("There are no active work orders."));

    auto *order = new work_orderst();
    order->id = 1;
    order->job_type = 20;
    world.work_orders.push_back(order);
    blank_grids();
    window.work_orders.render(0, 0, 159);
    // Row 8: no limit reads the two infinity signs around the slash.
    EXPECT_EQ(seen_char(12, 10), 236);
    EXPECT_EQ(seen_row(10, 15, 1), "/");
    EXPECT_TRUE(shows("Can use any shop"));
    order->amount_total = 10, order->amount_left = 4;
    blank_grids();
    window.work_orders.render(0, 0, 159);
    EXPECT_EQ(seen_row(10, 12, 4), "4/10");
    // The conditions page covers the list with the order and its
    // conditions.
    window.work_orders.conditions.open = true;
    // The page finds its order by id, so the order has to be on the world's list when it is drawn.
    window.work_orders.conditions.order_id = order->id;
    blank_grids();
    window.work_orders.render(0, 0, 159);
    EXPECT_FALSE(shows("Can use any shop"));
    EXPECT_EQ(seen_row(9, 36, 14), "One-time order");
    EXPECT_TRUE(shows("Suggested conditions"));
    // Closes the conditions page, which is shared by the tests, before its order is deleted.
    window.work_orders.conditions.reset();
    // The list holds plain pointers, so it is emptied before the order is freed.
    world.work_orders.clear();
    delete order;
    plotinfo.group_id = saved_group;
}

TEST(WorkOrderConditions, StatesFollowTheLastEvaluationAndEachConditionsOwnBit)
{
    info_interfacest &window = game.main_interface.info_window;
    scoped_screen grid{160, 60};
    auto *order = new work_orderst();
    order->id = 3;
    order->job_type = 20;
    auto *always = new work_order_item_conditionst();
    // The value keeps its default of 0, and no items at all still make 0 at least 0.
    always->comparison = 0;  // at least 0: holds with no items at all
    auto *never = new work_order_item_conditionst();
    never->comparison = 2;  // greater than 5
    never->value = 5;
    order->item_conditions = {always, never};
    auto *after = new work_order_order_conditionst();
    // No order has the id 99, and the condition counts as satisfied all the same, as the check on
    // order_satisfied shows.
    after->order_id = 99;  // gone: no name line, the rest stays
    after->flags = 1;
    order->order_conditions = {after};
    world.work_orders.push_back(order);
    work_order_conditions_pagest &page = window.work_orders.conditions;
    page.reset();
    page.open = true;
    page.order_id = order->id;
    // Works out the states that the drawing then reads, one entry for each condition in the
    // order's own sequence.
    page.refresh_satisfied();
    EXPECT_EQ(page.item_satisfied, (std::vector<bool>{true, false}));
    EXPECT_EQ(page.order_satisfied, (std::vector<bool>{true}));
    window.work_orders.render(0, 0, 159);
    EXPECT_EQ(seen_row(9, 36, 40), "One-time order, conditions checked daily");
    // Rows from line 11: the third is the order condition.
    EXPECT_EQ(seen_row(12, 56, 24), "Satisfied for next check");
    // Each condition takes three lines, from 11, 14 and 17, and its state stands on the middle
    // one: 12, 15 and 18.
    EXPECT_EQ(seen_row(15, 56, 28), "Not satisfied for next check");
    EXPECT_EQ(seen_row(19, 6, 23), "must first be completed");
    EXPECT_EQ(seen_row(18, 56, 24), "Satisfied for next check");
    EXPECT_EQ(seen_row(12, 6, 10), "Amount of ");
    // Its remove button (G - 4, G = 159 - 35) takes the first condition.
    enabler.mouse_left_click = true;
    ui_key_set keys;
    EXPECT_TRUE(window.work_orders.feed(keys, 121, 12, 0, 159));
    ASSERT_EQ(order->item_conditions.size(), 1u);
    EXPECT_EQ(order->item_conditions[0], never);
    // The state goes together with its condition. Had only the condition been removed, the one
    // left, never, would show as satisfied.
    EXPECT_EQ(page.item_satisfied, (std::vector<bool>{false}));
    page.reset();
    world.work_orders.clear();
    delete order;
}

TEST(WorkOrderConditions, ChoosersPutTheAnyEntryFirstAndApplyTheClickedEntry)
{
    scoped_screen grid{160, 60};
    auto *order = new work_orderst();
    order->id = 4;
    auto *condition = new work_order_item_conditionst();
    // A set kind, so that going to -1 is a visible change.
    condition->item_type = 3;
    order->item_conditions = {condition};
    world.work_orders.push_back(order);
    work_order_conditions_pagest &page = game.main_interface.info_window.work_orders.conditions;
    page.reset();
    page.open = true;
    page.order_id = order->id;
    page.lists_built = true;
    // The first argument picks the chooser, 0 for kinds, 1 for materials and 2 for properties, and
    // the second is the condition's index in the order.
    page.open_chooser(0, 0);
    ASSERT_FALSE(page.chooser_names.empty());
    EXPECT_EQ(page.chooser_names[0], "items");
    // The entry for any kind is left out of the check, as it stands first whatever its place in
    // the alphabet.
    EXPECT_TRUE(std::is_sorted(page.chooser_names.begin() + 1, page.chooser_names.end()));
    // The first row (line 14 in the wide window) is "Items": any kind.
    enabler.mouse_left_click = true;
    EXPECT_TRUE(page.feed_chooser(20, 15, 0, 159));
    EXPECT_EQ(condition->item_type, -1);
    // -1 means that no chooser is open: picking a kind closes it at once.
    EXPECT_EQ(page.chooser, -1);

    page.open_chooser(1, 0);
    ASSERT_FALSE(page.chooser_names.empty());
    EXPECT_EQ(page.chooser_names[0], "no material");

    page.open_chooser(2, 0);
    // Looks the property up by its word and bit, so the test does not depend on where sorting puts
    // it. Word 2, bit 10 is the one stored in the condition's flags2.
    const auto at = std::find_if(page.traits.begin(), page.traits.end(),
                                 [](const auto &t) { return t->word == 2 && t->mask == (1u << 10); });
    ASSERT_NE(at, page.traits.end());
    page.chooser_scroll = int32_t(at - page.traits.begin());
    enabler.mouse_left_click = true;
    EXPECT_TRUE(page.feed_chooser(20, 14, 0, 159));
    EXPECT_EQ(condition->flags2, 1u << 10);
    EXPECT_EQ(page.chooser, 2) << "properties stay open for more";
    enabler.mouse_left_click = true;
    page.feed_chooser(20, 14, 0, 159);
    EXPECT_EQ(condition->flags2, 0u) << "a second click takes the property off";
    enabler.mouse_left_click = false;
    page.reset();
    world.work_orders.clear();
    delete order;
}

TEST(WorkOrdersPage, PriorityButtonsReorderTheListAndOrdersAreStillFoundById)
{
    scoped_screen grid{160, 60};
    info_interfacest &window = game.main_interface.info_window;
    auto *first = new work_orderst(), *second = new work_orderst();
    first->id = 1, second->id = 2;
    world.work_orders = {first, second};
    // Two orders fit: R = 159 - 35, u = (2 * 6 + R) / 3 = 45; down at u + 22.
    enabler.mouse_left_click = true;
    ui_key_set keys;
    // u is (12 + 124) / 3 = 45, so the button starts at column 67 and 68 is inside it.
    EXPECT_TRUE(window.work_orders.feed(keys, 68, 9, 0, 159));
    EXPECT_EQ(world.work_orders, (std::vector<work_orderst *>{second, first}));
    // The ids now stand as 2, 1. A search that relied on rising ids could miss an order here.
    EXPECT_EQ(find_work_order(1), first);
    EXPECT_EQ(work_order_index(2), 0);
    // The remove button at R - 3 of the first row.
    enabler.mouse_left_click = true;
    // The first row now belongs to the second order, so that is the one removed.
    EXPECT_TRUE(window.work_orders.feed(keys, 122, 9, 0, 159));
    EXPECT_EQ(world.work_orders, (std::vector<work_orderst *>{first}));
    EXPECT_EQ(find_work_order(2), nullptr);
    world.work_orders.clear();
    delete first;
}

TEST(WorkOrdersPage, AmountAndWorkshopLimitButtonsStayInRange)
{
    scoped_screen grid{160, 60};
    info_interfacest &window = game.main_interface.info_window;
    work_orders_pagest &page = window.work_orders;
    auto *order = new work_orderst();
    order->id = 1;
    // Left and total start equal, so the clicks below take the order from 1/1 to 0/0 and back to
    // 1/1.
    order->amount_left = order->amount_total = 1;
    world.work_orders = {order};
    // One order: R = 124, u = 45 and w = (6 + 2 * 124) / 3 = 84, row 8 to 10.
    ui_key_set keys;
    const auto click = [&](int32_t col) {
        enabler.mouse_left_click = true;
        return page.feed(keys, col, 9, 0, 159);
    };
    EXPECT_TRUE(click(84 + 28));
    // 0 stands for no limit, so the button for less has nowhere to go from there.
    EXPECT_EQ(order->max_workshops, 0) << "never below any number";
    EXPECT_TRUE(click(84 + 24));
    EXPECT_EQ(order->max_workshops, 1);
    order->max_workshops = 999;
    click(84 + 24);
    // 999 is the most that the button for more will give.
    EXPECT_EQ(order->max_workshops, 999);
    EXPECT_TRUE(click(84 + 2));
    EXPECT_TRUE(page.editing_workshops);
    // Typing is tied to the order by its id, not by its row.
    EXPECT_EQ(page.workshops_order, 1);

    click(45 + 14);
    // The first click takes the amount from 1 to 0, and the second has to leave it there.
    click(45 + 14);
    EXPECT_EQ(order->amount_left, 0) << "never below 0";
    EXPECT_EQ(order->amount_total, 0);
    click(45 + 10);
    EXPECT_EQ(order->amount_left, 1);
    EXPECT_EQ(order->amount_total, 1);
    EXPECT_TRUE(click(20));  // the job's name starts typing the amount
    EXPECT_TRUE(page.editing_amount);
    // Starting on the amount ends typing the workshop limit, so only one of the two fields takes
    // text at a time.
    EXPECT_FALSE(page.editing_workshops);

    // An order bound to one workshop has no limit buttons.
    order->workshop_id = 7;
    order->max_workshops = 3;
    // The same cell raised the limit from 0 to 1 earlier in this test.
    click(84 + 24);
    EXPECT_EQ(order->max_workshops, 3);
    enabler.mouse_left_click = false;
    page.clear();
    world.work_orders.clear();
    delete order;
}

TEST(WorkOrderConditions, ValueButtonsTypingAndAFirstConditionMakesTheOrderDaily)
{
    info_interfacest &window = game.main_interface.info_window;
    scoped_screen grid{160, 60};
    auto *order = new work_orderst();
    order->id = 5;
    auto *condition = new work_order_item_conditionst();
    order->item_conditions = {condition};
    world.work_orders.push_back(order);
    work_order_conditions_pagest &page = window.work_orders.conditions;
    page.reset();
    page.open = true;
    page.order_id = order->id;
    page.lists_built = true;
    // The condition's row is lines 11 to 13; G = 159 - 35.
    ui_key_set keys;
    // Goes through the whole work orders page, which hands the click on to the open conditions
    // page.
    const auto click = [&](int32_t col, int32_t row) {
        enabler.mouse_left_click = true;
        return window.work_orders.feed(keys, col, row, 0, 159);
    };
    const int32_t G = 124;
    EXPECT_TRUE(click(G - 32, 12));
    EXPECT_EQ(condition->value, 1);
    // Two clicks from a value of 1: the first gives 0 and the second must not go below it.
    click(G - 28, 12);
    click(G - 28, 12);
    EXPECT_EQ(condition->value, 0) << "never below 0";
    // Each click moves on to the next comparison, and the sixth comes back to 0.
    for (int i = 0; i < 6; ++i) click(G - 24, 12);
    EXPECT_EQ(condition->comparison, 0) << "six kinds, round again";
    EXPECT_TRUE(click(G - 36, 12));
    EXPECT_TRUE(page.editing_value);
    window.is_open = 1;
    // Typed text is taken for the value here with the window open on tab 4, so both are set by
    // hand.
    window.current_tab = 4;
    std::snprintf(enabler.last_text_input, sizeof enabler.last_text_input, "%s", "12");
    EXPECT_TRUE(feed_panel_text_entries(keys));
    EXPECT_EQ(condition->value, 12);
    // Ends typing the value, so that the text typed later goes to the chooser's filter.
    page.editing_value = false;

    EXPECT_EQ(order->frequency, 0);
    EXPECT_TRUE(click(159 - 37, 8));  // a new item condition
    // Frequency 0 is a one-time order and 1 a daily one. Adding the condition makes the change.
    EXPECT_EQ(order->frequency, 1) << "a one-time order is checked daily";
    // The new condition opens the chooser for its kind straight away, and the filter checks below
    // depend on that.
    ASSERT_EQ(page.chooser, 0);
    // What is typed narrows the chooser; nothing holds "zzq".
    std::snprintf(enabler.last_text_input, sizeof enabler.last_text_input, "%s", "zzq");
    EXPECT_TRUE(feed_panel_text_entries(keys));
    EXPECT_EQ(page.filter.size(), 3u);
    EXPECT_EQ(std::count(page.type_visible.begin(), page.type_visible.end(), true), 0);
    keys.insert(interface_key::STRING_A000);
    feed_panel_text_entries(keys);
    keys.clear();
    page.filter.clear();
    // Which entries show is a stored result, so emptying the filter changes nothing until it is
    // applied again.
    page.apply_chooser_filter();
    EXPECT_EQ(size_t(std::count(page.type_visible.begin(), page.type_visible.end(), true)), page.type_visible.size());
    // The text buffer is shared, and "zzq" left in it could be typed into a later test's field.
    enabler.last_text_input[0] = 0;
    enabler.mouse_left_click = false;
    window.is_open = 0;
    window.current_tab = 0;
    page.reset();
    world.work_orders.clear();
    delete order;
}

} // namespace
