// Masterworks: a quality-5 made item, dyed thing or meal announces its
// maker's masterpiece and files the event that ties it to the maker's figure.

#include <gtest/gtest.h>

#include <string>

#include "defs/item_types.h"
#include "history/history_event_masterpieces.h"
#include "history/nemesis.h"
#include "keepstead/plotinfo.h"
#include "objects/general_ref.h"
#include "objects/item_actual.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/masterwork_records.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/support/local_map.h"

namespace {

// Runs made items, dyes and meals through the masterpiece calls and checks the event, the
// announcement and the event id left on the item. The fixture gives the global plotinfo a known
// group and site and prepares a maker with a soul and a figure; each test then makes something,
// calls the recording method and reads the result back from world.history and world.reports. The
// calls write to those shared lists, so a second round within one test has to empty them first.
constexpr int16_t MADE_MAT = 15;

class Masterpieces : public local_map_test {
protected:
    Masterpieces()
    {
        make_map(1, 1, 1, 254);
        add_builtin(MADE_MAT, 60001, 60001);
        saved_group_ = plotinfo.group_id;
        saved_site_ = plotinfo.site_id;
        // Group 31 and site 9 are the numbers the events must carry as entity_id and site_id, so a
        // match shows they were taken from plotinfo.
        plotinfo.group_id = 31;
        plotinfo.site_id = 9;
        // The adventure tests mark this same tile as seen; the two positions must stay equal.
        maker.pos = {3, 3, 0};
        // The first test looks for the maker's reaction in current_soul, which has to exist by
        // then.
        maker.create_soul();
        maker.hist_figure_id = add_figure(500, "Urist")->global_id;
        maker.name.firstname = "Urist";
        maker.name.has_name = true;
    }
    ~Masterpieces() override
    {
        plotinfo.group_id = saved_group_;
        plotinfo.site_id = saved_site_;
        // The adventure tests point this at maker, a member of the fixture, so the pointer must
        // not outlive it.
        world.adventurer = nullptr;
    }
    // The type must be a kind derived from item_craftedst: for another kind the cast gives null,
    // and the next line uses the result at once.
    static item_craftedst *made(int16_t quality, int16_t type = ITEM_TYPE_GOBLET)
    {
        auto *item = dynamic_cast<item_craftedst *>(item_handlerst_create_item(type, -1, MADE_MAT, 0, -1, false));
        item->add_to_world_lists(true);
        item->set_quality(quality);
        return item;
    }
    // Gives null for no event of the type and also for two or more, so a test's null check catches
    // a duplicate record as well as a lost one.
    template <typename T>
    static T *only_event()
    {
        T *found = nullptr;
        int n = 0;
        for (history_eventst *e : world.history.events)
            if (auto *t = dynamic_cast<T *>(e)) found = t, ++n;
        return n == 1 ? found : nullptr;
    }
    // Compares the whole text, so the subject, the item name and the punctuation must all agree.
    static bool reported(const std::string &text)
    {
        for (const reportst *r : world.reports.reports)
            if (r->text == text) return true;
        return false;
    }

    unitst maker;
    int32_t saved_group_ = -1, saved_site_ = -1;
};

TEST_F(Masterpieces, AMadeMasterpieceIsAnnouncedAndTiedToItsMaker)
{
    item_craftedst *goblet = made(5);
    std::string name;
    // The expected announcement is built from this name, so it is taken from the item itself and
    // not spelled out in the test.
    goblet->get_full_name(name, 0, 0);
    // The event must copy this rating: 14 here comes back as skill_at_time.
    goblet->skill_rating = 14;
    goblet->announce_masterpiece(&maker);
    auto *event = only_event<history_event_masterpiece_created_itemst>();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->hfid, 500);
    EXPECT_EQ(event->skill_at_time, 14);
    EXPECT_EQ(event->entity_id, 31);
    EXPECT_EQ(event->site_id, 9);
    EXPECT_EQ(event->item_type, ITEM_TYPE_GOBLET);
    EXPECT_EQ(event->mat_type, MADE_MAT);
    EXPECT_EQ(event->item_id, goblet->id);
    // The link runs both ways: the event holds the item's id and the item holds the event's id.
    EXPECT_EQ(goblet->masterpiece_event, event->id);
    // Comparing the whole list shows that the figure gained this one id and nothing else.
    EXPECT_EQ(world.history.find_figure(500)->masterpieces, std::vector<int32_t>{event->id});
    EXPECT_TRUE(reported("Urist has created a masterpiece " + name + "!")) << last_report_text();
    EXPECT_FALSE(maker.current_soul->personality.emotions.empty());
}

TEST_F(Masterpieces, NoMakerOrALowerQualityRecordsNothing)
{
    // Quality 4 is one step below the grade that counts, which pins the lower limit.
    made(4)->announce_masterpiece(&maker);
    made(5)->announce_masterpiece(nullptr);
    EXPECT_TRUE(world.history.events.empty());
    EXPECT_TRUE(world.reports.reports.empty());
    // Every other kind has nothing to record.
    itemst *boulder = item_handlerst_create_item(ITEM_TYPE_BOULDER, -1, MADE_MAT, 0, -1, false);
    boulder->add_to_world_lists(true);
    // The call goes through the itemst base, so it can be made on an item without knowing its
    // kind.
    boulder->announce_masterpiece(&maker);
    EXPECT_TRUE(world.history.events.empty());
}

TEST_F(Masterpieces, TheAdventurerHasMadeItWithoutAGroupAndAWideIndexIsCut)
{
    gamemode = GAMEMODE_ADVENTURE;
    world.adventurer = &maker;
    designation(3, 3, 0) |= 0x10;  // the adventurer sees the tile
    item_craftedst *goblet = made(5);
    std::string name;
    goblet->get_full_name(name, 0, 0);
    goblet->announce_masterpiece(&maker);
    EXPECT_TRUE(reported("You have created a masterpiece " + name + "!")) << last_report_text();
    auto *event = only_event<history_event_masterpiece_created_itemst>();
    ASSERT_NE(event, nullptr);
    // plotinfo still holds group 31, so the -1 comes from the game mode.
    EXPECT_EQ(event->entity_id, -1);

    // Switched off, the announcement goes but the history stays; the event
    // keeps the low 16 bits of a wide material index.
    gamemode = GAMEMODE_KEEPSTEAD;
    for (uint32_t &f : d_init.announcement_flags) f = 0;
    world.reports.reports.clear();
    // Emptying the history lets only_event see the second goblet's event alone; figure 500 is then
    // added again for the maker to refer to.
    world.history.clear();
    maker.hist_figure_id = add_figure(500, "Urist")->global_id;
    item_craftedst *wide = made(5);
    // 0x12345 is 74565, too wide for 16 bits; its low half is 0x2345, or 9029, which is what the
    // event must hold.
    wide->mat_index = 0x12345;
    wide->announce_masterpiece(&maker);
    EXPECT_TRUE(world.reports.reports.empty());
    event = only_event<history_event_masterpiece_created_itemst>();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->mat_index, 0x2345);
    EXPECT_EQ(wide->masterpiece_event, event->id);
}

TEST_F(Masterpieces, ADyedMasterpieceKeepsTheWholeIndexOfItsDye)
{
    auto *thread = new item_threadst(false);
    thread->mat_type = MADE_MAT;
    thread->add_to_world_lists(true);
    thread->dye.dye_mat_type = 420;
    thread->dye.dye_mat_index = 0x12345;
    thread->dye.dye_skill_rating = 17;
    // Both grades go through the same thread. If quality 4 were recorded too, there would be two
    // events and only_event would return null.
    for (int16_t quality : {4, 5}) {
        thread->dye.dye_quality = quality;
        // The dye and the field for the event id are passed separately, and the new id is written
        // into the field given here.
        record_dye_masterpiece(maker, *thread, thread->dye, thread->dye_masterpiece_event);
    }
    auto *event = only_event<history_event_masterpiece_created_dye_itemst>();
    ASSERT_NE(event, nullptr);
    // Unlike the made item's mat_index, this index is not cut to 16 bits.
    EXPECT_EQ(event->dye_mat_index, 0x12345);
    EXPECT_EQ(event->dye_mat_type, 420);
    EXPECT_EQ(event->skill_at_time, 17);
    EXPECT_EQ(event->entity_id, 31);
    EXPECT_EQ(event->item_id, thread->id);
    EXPECT_EQ(thread->dye_masterpiece_event, event->id);
    EXPECT_TRUE(reported("Urist has dyed a masterpiece!"));
}

TEST_F(Masterpieces, ACookedMasterpieceGoesOnTheMealEvenInAdventureMode)
{
    gamemode = GAMEMODE_ADVENTURE;
    world.adventurer = &maker;
    designation(3, 3, 0) |= 0x10;  // the adventurer sees the tile
    auto *meal = dynamic_cast<item_foodst *>(item_handlerst_create_item(ITEM_TYPE_FOOD, -1, MADE_MAT, 0, -1, false));
    meal->add_to_world_lists(true);
    record_cooked_masterpiece(maker, *meal, 12);
    auto *event = only_event<history_event_masterpiece_created_foodst>();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->site_id, 9);
    // Adventure mode does not drop the group here, while a made item's event gets -1.
    EXPECT_EQ(event->entity_id, 31);
    EXPECT_EQ(event->skill_at_time, 12);
    EXPECT_EQ(event->item_id, meal->id);
    EXPECT_EQ(meal->masterpiece_event, event->id);
    // The maker is the adventurer on a seen tile, yet the text uses the name and not "You".
    EXPECT_TRUE(reported("Urist has cooked a masterpiece!"));
}

TEST_F(Masterpieces, AMakerWithoutAFigureIsGivenOne)
{
    // The list is set aside so that the records found in it at the end are those this test caused.
    const std::vector<nemesis_recordst *> saved_nemesis = world.nemesis.all;
    world.nemesis.all.clear();
    unitst stranger;
    stranger.pos = {3, 3, 0};
    made(5)->announce_masterpiece(&stranger);
    ASSERT_NE(stranger.hist_figure_id, -1);
    auto *event = only_event<history_event_masterpiece_created_itemst>();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->hfid, stranger.hist_figure_id);
    // The references hang on a local unit, so they are freed before it goes out of scope.
    for (general_refst *ref : stranger.general_refs) delete ref;
    stranger.general_refs.clear();
    // The new records outlast the local stranger, so their pointers to it are cleared before the
    // old list returns.
    for (nemesis_recordst *r : world.nemesis.all) r->unit = nullptr;
    world.nemesis.all = saved_nemesis;
    world.nemesis.unit_chunk_id = -1;
    world.nemesis.unit_chunk_counter = 0;
}

}  // namespace
