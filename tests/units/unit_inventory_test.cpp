// What a unit holds kept in step with its body: removing inventory entries
// with their aids, letting go after an injury, blocking and parrying, getting
// up and trampling grass.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_flags.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "defs/professions.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "history/history_event_artifacts.h"
#include "history/world_history.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/next_ids.h"
#include "world/standing_orders.h"
#include "world/world.h"

namespace {

// An item whose answers are plain fields, so a test sets just the values it needs. Every one is
// called "iron sword", the name that turns up in the report of a dropped item, and uses records
// how often the item was put to work.
struct test_itemst : itemst {
    int16_t type = ITEM_TYPE_WEAPON;
    int32_t block = 0, parry = 0, uses = 0;
    int16_t armor = 0;
    int16_t get_type() const override { return type; }
    void get_display_name(std::string &out, uint8_t) const override { out += "iron sword"; }
    int16_t get_armor_level() const override { return armor; }
    int32_t get_block_value() const override { return block; }
    int32_t get_parry_value() const override { return parry; }
    void add_use_count() override { ++uses; }
};

// Two hands (parts 0, 1), two feet (2, 3) and two arms the hands hang from.
class unit_inventory : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_mode_ = gamemode;
        // The announcement settings are one array inside a global, so the whole block is copied
        // out here and back in TearDown.
        std::memcpy(saved_flags_, d_init.announcement_flags, sizeof saved_flags_);
        gamemode = GAMEMODE_KEEPSTEAD;
        // Both display bits are on for each announcement type, so a missing report means the unit
        // code made none, not that a setting held it back.
        for (uint32_t &f : d_init.announcement_flags) f = ANNOUNCEMENT_FLAG_D_DISPLAY | ANNOUNCEMENT_FLAG_A_DISPLAY;
        // The order of this list fixes the part numbers: 0 and 1 grasp, 2 and 3 stand.
        for (body_part_flag f : {BODY_PART_FLAG_GRASP, BODY_PART_FLAG_GRASP, BODY_PART_FLAG_STANCE, BODY_PART_FLAG_STANCE}) {
            auto *part = new caste_body_partst();
            part->flags.set_flag(f);
            body.body_parts.push_back(part);
        }
        u.id = 50;
        u.name.firstname = "urist";
        u.name.has_name = true;
        u.body = &body;
        // One status word for each body part, under the same index; a test that adds parts has to
        // lengthen this list too.
        u.body_part_status.assign(4, 0);
        u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        u.pos = {3, 4, 5};
    }
    void TearDown() override
    {
        // Deletes the inventory entries only. The items they point to belong to the items vector
        // and are freed further down.
        for (unit_inventory_itemst *e : u.inventory) delete e;
        u.inventory.clear();
        // Items put down joined the new-ground list; they go with the test.
        std::vector<itemst *> &ground = *world.items.list(WORLD_ITEM_LIST_NEW_GROUND);
        // The world lists hold raw pointers, so each item has to be taken out of them before
        // items.clear() frees it.
        for (const auto &item : items) std::erase(ground, item.get());
        for (const auto &item : items) std::erase(world.items.all_items, item.get());
        items.clear();
        world.reports.reports.clear();
        world.reports.announcements.clear();
        gamemode = saved_mode_;
        std::memcpy(d_init.announcement_flags, saved_flags_, sizeof saved_flags_);
        standingorder_autoforbid_your_items = standingorder_autoforbid_other_items = 0;
    }

    // Ids count up from 100 and the item joins world.items.all_items, while the items vector keeps
    // ownership. The returned pointer is good until TearDown.
    test_itemst *make_item(int16_t type)
    {
        auto item = std::make_unique<test_itemst>();
        item->type = type;
        item->id = next_id_++;
        world.items.all_items.push_back(item.get());
        items.push_back(std::move(item));
        return items.back().get();
    }
    // Builds an inventory entry by hand instead of through add_inventory_item, so the item can
    // start in any mode and on any part, and the unit's set lists stay untouched. The container
    // flag and the holder reference are added because removal is expected to take both away again.
    test_itemst *carry(int16_t type, int16_t mode, int16_t part)
    {
        test_itemst *item = make_item(type);
        auto *entry = new unit_inventory_itemst();
        entry->item = item;
        entry->mode = mode;
        entry->body_part_id = part;
        u.inventory.push_back(entry);
        item->flags |= ITEM_FLAG_IN_CONTAINER;
        general_refst *holder = make_general_ref(GENERAL_REF_UNIT_HOLDER);
        holder->set_id(u.id);
        item->general_refs.push_back(holder);
        return item;
    }
    // Bit 1 of the status word marks the part as lost. The capabilities flag is cleared with it;
    // otherwise the unit could go on using what it worked out about its hands and feet before the
    // loss.
    void lose_part(int part)
    {
        u.body_part_status[(size_t)part] |= 1u << 1;
        u.flags2 &= ~UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
    }
    // Gives an empty string when there is no report, so a comparison fails plainly instead of
    // reading from an empty vector.
    static std::string last_report()
    {
        return world.reports.reports.empty() ? std::string() : world.reports.reports.back()->text;
    }

    // Declared before u, which points to it. Members are destroyed in reverse order, so the body
    // outlives the unit.
    caste_body_infost body;
    unitst u;
    std::vector<std::unique_ptr<test_itemst>> items;

private:
    int32_t next_id_ = 100;
    int32_t saved_mode_ = 0;
    uint32_t saved_flags_[D_INIT_ANNOUNCEMENT_TYPES];
};

} // namespace

TEST_F(unit_inventory, AidsLeaveTheirMarkOnlyWithTheLastOne)
{
    // Two marks on the left foot: bit 12 belongs to the splints and bit 13 to the wrapped cloth.
    u.body_part_status[2] = (1u << 12) | (1u << 13);
    carry(ITEM_TYPE_SPLINT, INVENTORY_WORN, 2);
    carry(ITEM_TYPE_SPLINT, INVENTORY_WORN, 2);
    test_itemst *cloth = carry(ITEM_TYPE_CLOTH, INVENTORY_WRAPPED, 2);
    // Each removal shifts the rest down, so index 0 meets the first splint, then the second, then
    // the cloth.
    u.remove_inventory_item(0);
    EXPECT_TRUE(u.body_part_status[2] & (1u << 12)) << "a second splint is still on";
    u.remove_inventory_item(0);
    EXPECT_FALSE(u.body_part_status[2] & (1u << 12));
    EXPECT_TRUE(u.body_part_status[2] & (1u << 13));
    u.remove_inventory_item(0);
    EXPECT_FALSE(u.body_part_status[2] & (1u << 13));
    EXPECT_TRUE(u.inventory.empty());
    EXPECT_FALSE(cloth->flags & ITEM_FLAG_IN_CONTAINER);
    EXPECT_TRUE(cloth->general_refs.empty()) << "the holder reference goes";
    // The mask is compared as a whole, so one of the two bits alone would not be enough.
    EXPECT_EQ(u.flags4 & ((1u << 9) | (1u << 14)), (1u << 9) | (1u << 14));
    u.remove_inventory_item(7);  // outside the inventory: nothing
}

TEST_F(unit_inventory, CrutchesAndGettingUp)
{
    carry(ITEM_TYPE_CRUTCH, INVENTORY_WEAPON, 0);
    carry(ITEM_TYPE_CRUTCH, INVENTORY_WEAPON, 1);
    // carry() does not set the crutch flag, so it is set by hand before the removals can be seen
    // to keep it and then clear it.
    u.flags3 |= UNIT_FLAGS3_CRUTCH;
    u.remove_inventory_item(0);
    EXPECT_TRUE(u.flags3 & UNIT_FLAGS3_CRUTCH) << "the other crutch is still held";
    u.remove_inventory_item(0);
    EXPECT_FALSE(u.flags3 & UNIT_FLAGS3_CRUTCH);
    EXPECT_TRUE(u.flags3 & UNIT_FLAGS3_BODY_CACHES_STALE);

    // Two stance parts, one working: up only with a crutch (1 + 1 > 1).
    lose_part(3);
    // The working stance parts must be more than half of all stance parts. With one of two the
    // comparison is 1 > 1, which fails; a crutch counts as one more.
    EXPECT_FALSE(u.can_stand_up());
    u.flags3 |= UNIT_FLAGS3_CRUTCH;
    EXPECT_TRUE(u.can_stand_up());
    // Four stance parts with two working: 2 is not above 2.
    for (int i = 0; i < 2; ++i) {
        auto *part = new caste_body_partst();
        part->flags.set_flag(BODY_PART_FLAG_STANCE);
        body.body_parts.push_back(part);
    }
    // Six words for six parts. The value 2 is bit 1, the same mark lose_part sets, so the two new
    // parts are lost and the right foot works again.
    u.body_part_status = {0, 0, 0, 0, 2, 2};
    u.flags3 &= ~UNIT_FLAGS3_CRUTCH;
    // The status words were written directly, without lose_part, so the cached capabilities have
    // to be made stale by hand.
    u.flags2 &= ~UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
    EXPECT_FALSE(u.can_stand_up());
    u.profession = PROFESSION_BABY;
    u.flags3 |= UNIT_FLAGS3_GHOST;
    EXPECT_FALSE(u.can_stand_up()) << "a baby never stands, not even a ghost";
}

TEST_F(unit_inventory, LettingGoAfterAnInjury)
{
    test_itemst *sword = carry(ITEM_TYPE_WEAPON, INVENTORY_WEAPON, 0);
    lose_part(0);
    u.drop_unholdable_items();
    ASSERT_EQ(u.inventory.size(), 1u);
    // The entry itself is kept and only its part number changes from 0 to 1, which is why nothing
    // is reported.
    EXPECT_EQ(u.inventory[0]->body_part_id, 1) << "the other hand takes the sword";
    EXPECT_TRUE(world.reports.reports.empty());

    // Only the order for other items is on, so the forbid flag found after the drop comes from
    // that one.
    standingorder_autoforbid_other_items = 1;
    lose_part(1);
    u.drop_unholdable_items();
    EXPECT_TRUE(u.inventory.empty());
    // The name was stored as "urist"; the sentence begins with a capital, and the item's part
    // comes from get_display_name.
    EXPECT_EQ(last_report(), "Urist loses hold of the iron sword.");
    EXPECT_TRUE(sword->flags & ITEM_FLAG_FORBID);
    EXPECT_TRUE(sword->flags & ITEM_FLAG_ON_GROUND);
    // The sword lands on the unit's own tile, whose x is 3.
    EXPECT_EQ(sword->pos.x, 3);
    EXPECT_EQ(u.item_list_flags & 1, 1u);
}

TEST_F(unit_inventory, HaulingWithoutHandsAndStuckItems)
{
    lose_part(0);
    lose_part(1);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_PACK_ANIMAL);
    // A hauled item is tied to no body part, hence -1; whether it may stay depends on the unit as
    // a whole.
    carry(ITEM_TYPE_BARREL, INVENTORY_HAULED, -1);
    u.drop_unholdable_items();
    EXPECT_EQ(u.inventory.size(), 1u) << "a pack animal keeps its load";

    u.caste_flags.clear_flag(CASTE_RAW_FLAG_PACK_ANIMAL);
    // The order is switched on although the load must stay unforbidden; with the order off, the
    // check would pass without proving anything.
    standingorder_autoforbid_other_items = 1;
    // Fetched before the drop, because the entry disappears with it. The item survives, since the
    // items vector owns it.
    auto *load = static_cast<test_itemst *>(u.inventory[0]->item);
    u.drop_unholdable_items();
    EXPECT_TRUE(u.inventory.empty());
    EXPECT_FALSE(load->flags & ITEM_FLAG_FORBID) << "hauled goods fall unforbidden";

    // Clears out the reports from the dropped load, so an empty list afterwards speaks for the
    // stuck item alone.
    world.reports.reports.clear();
    carry(ITEM_TYPE_AMMO, INVENTORY_STUCK_IN, 2);
    lose_part(2);
    u.drop_unholdable_items();
    EXPECT_TRUE(u.inventory.empty());
    EXPECT_TRUE(world.reports.reports.empty()) << "a stuck item falls without a word";
}

TEST_F(unit_inventory, BlocksParriesArmourAndTheHauledItem)
{
    test_itemst *shield = carry(ITEM_TYPE_SHIELD, INVENTORY_WEAPON, 0);
    shield->block = 20;
    test_itemst *sword = carry(ITEM_TYPE_WEAPON, INVENTORY_WEAPON, 1);
    sword->parry = 10;
    carry(ITEM_TYPE_ARMOR, INVENTORY_WORN, 2)->armor = 2;
    carry(ITEM_TYPE_HELM, INVENTORY_WRAPPED, 3)->armor = 3;
    // The best level is the highest among worn and wrapped pieces: 2 for the armour and 3 for the
    // helm give 3. Shield and sword keep the default 0.
    EXPECT_EQ(u.get_best_armor_level(), 3);
    EXPECT_EQ(u.get_hauled_item(), nullptr);

    std::vector<int32_t> rolls;
    std::vector<itemst *> used;
    u.collect_block_rolls(rolls, used, {});
    // The sword has a block value of 0 and the armour has none either, so the shield is the only
    // item used.
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0], shield);
    EXPECT_EQ(shield->uses, 1);
    u.collect_parry_rolls(rolls, used, {sword->id});
    EXPECT_EQ(used.size(), 1u) << "an excluded item does not parry";
    // The collectors append to the vectors they are given. The excluded call added nothing, so the
    // sword makes it two.
    u.collect_parry_rolls(rolls, used, {});
    EXPECT_EQ(used.size(), 2u);
    // One tally entry for each item used, in the order of first use. The excluded attempt left no
    // entry for the sword.
    ASSERT_EQ(u.item_use_tally.size(), 2u);
    EXPECT_EQ(u.item_use_tally[0]->item_id, shield->id);
    EXPECT_EQ(u.item_use_tally[0]->count, 1);

    // The shield still blocks for 20, but an unconscious unit offers nothing. The vectors are
    // emptied first because the collectors only add to them.
    u.unconscious = 1;
    rolls.clear();
    used.clear();
    u.collect_block_rolls(rolls, used, {});
    EXPECT_TRUE(used.empty());
}

TEST_F(unit_inventory, GrassTrampleOffWhileGatheringOrHidden)
{
    EXPECT_EQ(u.get_grass_trample(), 0) << "no caste";
    one_caste_creature creature;
    creature.caste().grasstrample = 7;
    // The caste's value is found through both race and caste, so both must be set before the 7 can
    // show.
    u.race = creature.race;
    u.caste = 0;
    EXPECT_EQ(u.get_grass_trample(), 7);
    jobst gathering;
    gathering.job_type = JOB_GATHER_PLANTS;
    u.current_job = &gathering;
    EXPECT_EQ(u.get_grass_trample(), 0);
    // Taking the job away leaves hiding as the only reason for the next 0, and u no longer points
    // at a local job.
    u.current_job = nullptr;
    u.flags1 |= UNIT_FLAGS1_HIDDEN;
    EXPECT_EQ(u.get_grass_trample(), 0);
    // The unit outlives this local creature, so the race goes back to -1 before the creature is
    // gone.
    u.race = -1;
}

TEST_F(unit_inventory, DroppingABowLeavesItsNockedArrowInHand)
{
    test_itemst *bow = carry(ITEM_TYPE_WEAPON, INVENTORY_WEAPON, 0);
    carry(ITEM_TYPE_AMMO, INVENTORY_NOCKED, 0);
    // A nocked entry names its bow in wound_id, by item id. That link is how the arrow of one bow
    // is told from the arrow of the other.
    u.inventory.back()->wound_id = bow->id;
    test_itemst *other_bow = carry(ITEM_TYPE_WEAPON, INVENTORY_WEAPON, 1);
    carry(ITEM_TYPE_AMMO, INVENTORY_NOCKED, 1);
    u.inventory.back()->wound_id = other_bow->id;
    // Emptied so that the texture flag checked below must come from the move.
    u.flags4 = 0;
    u.move_inventory_item(bow);
    // The order was bow, arrow, other bow, other arrow. Without the first bow everything moves up
    // by one, so its arrow is at 0 and the other arrow at 2.
    ASSERT_EQ(u.inventory.size(), 3u);
    EXPECT_EQ(u.inventory[0]->mode, INVENTORY_WEAPON);  // the arrow of the dropped bow
    EXPECT_EQ(u.inventory[2]->mode, INVENTORY_NOCKED);  // the other bow keeps its arrow
    EXPECT_TRUE(u.flags4 & UNIT_FLAGS4_REBUILD_TEXTURE);
    EXPECT_TRUE(bow->flags & ITEM_FLAG_ON_GROUND);
}

TEST_F(unit_inventory, TakingItemsUpFindsAHandOrHaulsAndKeepsTheSetLists)
{
    test_itemst *sword = make_item(ITEM_TYPE_WEAPON);
    // Part -1 leaves the choice of hand to the unit, so the next checks accept either hand.
    unit_inventory_itemst *entry = u.add_inventory_item(sword, INVENTORY_WEAPON, -1, -1, true);
    EXPECT_EQ(entry->mode, INVENTORY_WEAPON);
    EXPECT_TRUE(entry->body_part_id == 0 || entry->body_part_id == 1);
    EXPECT_TRUE(sword->flags & ITEM_FLAG_IN_CONTAINER);
    EXPECT_TRUE(sword->has_general_ref(GENERAL_REF_UNIT_HOLDER, u.id));
    EXPECT_EQ(u.extra_item_ids, (std::vector<int32_t>{sword->id})) << "held and not of the set: to be dropped";

    // Hauling changes neither list; wearing an item of the set takes it off
    // the missing list.
    test_itemst *load = make_item(ITEM_TYPE_BOULDER);
    test_itemst *helm = make_item(ITEM_TYPE_HELM);
    // The helm is put both in the first item set and on the missing list, the state of a unit that
    // has yet to pick it up.
    u.item_sets[0] = {helm->id};
    u.missing_set_items = {helm->id};
    u.add_inventory_item(load, INVENTORY_HAULED, -1, -1, true);
    // Still only the sword; the hauled boulder was not added although it belongs to no set.
    EXPECT_EQ(u.extra_item_ids.size(), 1u);
    u.add_inventory_item(helm, INVENTORY_WORN, 2, 0, true);
    EXPECT_TRUE(u.missing_set_items.empty());
    EXPECT_EQ(u.inventory[0]->item, helm) << "inserted where asked";

    // Without a working hand a held item is hauled.
    lose_part(0);
    lose_part(1);
    test_itemst *axe = make_item(ITEM_TYPE_WEAPON);
    // The caller asks for a held item and gets a hauled one back, so the mode must be read from
    // the returned entry, not assumed from the request.
    EXPECT_EQ(u.add_inventory_item(axe, INVENTORY_WEAPON, -1, -1, true)->mode, INVENTORY_HAULED);

    // Takes the boulder and also the axe, which became hauled only for want of a hand.
    u.drop_hauled_items();
    for (const unit_inventory_itemst *e : u.inventory) EXPECT_NE(e->mode, INVENTORY_HAULED);
    EXPECT_TRUE(load->flags & ITEM_FLAG_ON_GROUND);
    EXPECT_TRUE(axe->flags & ITEM_FLAG_ON_GROUND);
    EXPECT_EQ(load->pos.x, 3);
}

TEST_F(unit_inventory, WhereAnItemIsCarriedInWords)
{
    const char *names[] = {"left hand", "right hand", "left foot", "right foot"};
    for (size_t i = 0; i < 4; ++i) body.body_parts[i]->name_singular = {names[i]};
    test_itemst *web = make_item(ITEM_TYPE_THREAD);
    web->flags |= ITEM_FLAG_WEB;
    // The part's name gets a capital letter even in the middle of a phrase. Part 9 lies beyond the
    // four parts and falls back to "Body part", while hauled and nocked items leave the part out;
    // the nocked case has a valid part 0 to show it.
    struct casest {
        int16_t mode, part;
        const char *text;
    } cases[] = {
        {INVENTORY_HAULED, -1, "Hauled"},
        {INVENTORY_WEAPON, 1, "Right hand"},
        {INVENTORY_PIERCING, 0, "In Left hand"},
        {INVENTORY_WRAPPED, 2, "Wrapped around Left foot"},
        {INVENTORY_STUCK_IN, 0, "Stuck in Left hand"},
        {INVENTORY_SEWN_INTO, 3, "Sewn into Right foot"},
        {INVENTORY_STRAPPED, 9, "Strapped to Body part"},
        {INVENTORY_NOCKED, 0, "Nocked"},
    };
    for (const casest &c : cases) {
        // The entry has no item, so for these modes the words must come from mode and part alone.
        unit_inventory_itemst entry;
        entry.mode = c.mode;
        entry.body_part_id = c.part;
        std::string text;
        u.describe_inventory_entry(entry, text);
        EXPECT_EQ(text, c.text);
    }
    u.add_inventory_item(web, INVENTORY_HAULED, -1, -1, false);
    EXPECT_FALSE(web->flags & ITEM_FLAG_WEB) << "a web taken up is thread";

    // A pet sits on the same spot whoever carries it.
    test_itemst *pet = make_item(ITEM_TYPE_VERMIN);
    // The seed is kept to compare with the one the second unit gets. For this check the pet sits
    // in both inventories at once.
    const int32_t seed = u.add_inventory_item(pet, INVENTORY_PET, -1, -1, false)->pet_seed;
    unitst other;
    std::string here, there;
    u.describe_inventory_entry(*u.inventory.back(), here);
    unit_inventory_itemst *moved = other.add_inventory_item(pet, INVENTORY_PET, -1, -1, false);
    EXPECT_EQ(moved->pet_seed, seed);
    other.describe_inventory_entry(*moved, there);
    EXPECT_EQ(here, there);
    // The seed decides which of the three spots it is, so any of them is accepted as long as both
    // carriers agree.
    EXPECT_TRUE(here == "Right shoulder" || here == "Left shoulder" || here == "On head") << here;
    // TearDown frees only the entries of u, so those of this second unit are deleted here.
    for (unit_inventory_itemst *e : other.inventory) delete e;
    other.inventory.clear();
}

TEST_F(unit_inventory, TakingUpAnArtifactGoesIntoHistoryOutsideTheKeepstead)
{
    const std::vector<artifact_recordst *> saved_artifacts = world.artifacts;
    // History may already hold events, so the checks count from this size instead of expecting an
    // empty list.
    const size_t events_before = world.history.events.size();
    const int32_t saved_event_id = next_histevent_global_id;
    artifact_recordst record(true);
    record.id = 900;
    // The flag list needs its length before set_flag(1) can be used on it.
    record.flags.resize(24);
    world.artifacts = {&record};
    // Made without make_item, so it gets an id of its own choosing and does not join all_items.
    // The reference stays valid when the axe is added later, because the item lives on the heap.
    test_itemst &sword = *items.emplace_back(std::make_unique<test_itemst>());
    sword.id = 77;
    sword.flags |= ITEM_FLAG_ARTIFACT;
    general_refst *ref = make_general_ref(GENERAL_REF_ARTIFACT);
    // The artifact flag and this reference to id 900 tie the sword to the record.
    ref->set_id(900);
    sword.general_refs.push_back(ref);
    u.hist_figure_id = 40;
    u.flags2 |= 1u << 6;  // has a nemesis record already

    u.note_artifact_taken(&sword);  // in the keepstead: only the unit's mark
    EXPECT_TRUE(u.flags4 & UNIT_FLAGS4_TOOK_ARTIFACT);
    EXPECT_EQ(world.history.events.size(), events_before);

    gamemode = GAMEMODE_ADVENTURE;
    record.flags.set_flag(1);  // lost
    // A known tile, so that its replacement by -1000000 after the finding can be seen.
    record.abs_tile_x = 5;
    u.note_artifact_taken(&sword);
    ASSERT_EQ(world.history.events.size(), events_before + 1);
    // The cast tells the kinds of event apart: it gives null if the newest event is anything but a
    // finding.
    const auto *found = dynamic_cast<const history_event_artifact_foundst *>(world.history.events.back());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->artifact_id, 900);
    EXPECT_EQ(found->unit_id, u.id);
    EXPECT_EQ(found->hist_figure_id, 40);
    EXPECT_EQ(record.holder_hfid, 40);
    EXPECT_FALSE(record.flags.is_set(1));
    EXPECT_EQ(record.abs_tile_x, -1000000);

    // Found again by another, from its holder, it was stolen.
    u.hist_figure_id = 41;
    // The record names 40 as the holder and the taker is now 41. That difference turns the same
    // call from a finding into a theft, and the holder moves on to 41.
    u.note_artifact_taken(&sword);
    ASSERT_EQ(world.history.events.size(), events_before + 2);
    const auto *stolen = dynamic_cast<const history_event_item_stolenst *>(world.history.events.back());
    ASSERT_NE(stolen, nullptr);
    EXPECT_EQ(stolen->hist_figure_id, 41);
    EXPECT_EQ(stolen->item_id, 77);
    EXPECT_EQ(stolen->item_type, ITEM_TYPE_WEAPON);
    EXPECT_EQ(record.holder_hfid, 41);

    // An artifact bound by its artifact link is found through that link.
    artifact_recordst bound(true);
    bound.id = 901;
    bound.flags.resize(24);
    // Both records are in the list, so the lookup has to pick 901 and not simply the first.
    world.artifacts = {&record, &bound};
    test_itemst &axe = *items.emplace_back(std::make_unique<test_itemst>());
    axe.id = 78;
    // No artifact flag or reference is set by hand on the axe; this call alone makes the
    // connection.
    bind_artifact_record(bound, axe);
    u.note_artifact_taken(&axe);
    ASSERT_EQ(world.history.events.size(), events_before + 3);
    EXPECT_EQ(bound.holder_hfid, 41);

    // Frees the three events made here, newest first, and stops at the size noted at the start, so
    // older events stay.
    while (world.history.events.size() > events_before) {
        delete world.history.events.back();
        world.history.events.pop_back();
    }
    // Both records are locals, so the world list must let go of them before the test returns.
    world.artifacts = saved_artifacts;
    next_histevent_global_id = saved_event_id;
}
