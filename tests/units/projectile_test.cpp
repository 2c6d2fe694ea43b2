// Projectiles in the world's list, and the item projectile's hold on the item
// it carries.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/support/errorlog_lines.h"
#include "core/support/scratch_folder.h"
#include "core/support/stream_bytes.h"

#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

// Checks the bookkeeping around projectiles: ids and list order, the two-way link between a
// projectile and its item, the brief projectile made for a moving item that strikes, and saving
// and loading. The fixture starts ids at 40 so tests can name them outright, then deletes what is
// left in the list and restores the counter. The loading test writes a record, reads it back
// through the two loading calls and compares fields. Projectiles whose item or unit cannot be
// found again must disappear.
class Projectile : public ::testing::Test {
protected:
    Projectile() : saved_next(next_proj_global_id) { next_proj_global_id = 40; }
    ~Projectile() override
    {
        while (world.proj_list.next) delete_projectile(world.proj_list.next->projectile);
        next_proj_global_id = saved_next;
    }
    // Launches the item with a new projectile, as the flight code does.
    static proj_itemst *launch(itemst &item)
    {
        proj_itemst *p = new_item_projectile();
        p->item = &item;
        // The link runs both ways: the projectile points at the item, and the item names the
        // projectile by id. The claimed flag is a single bit shared by however many projectiles
        // hold the item.
        item.add_general_ref(GENERAL_REF_PROJECTILE, p->id);
        item.flags |= ITEM_FLAG_CLAIMED;
        return p;
    }
    int32_t saved_next;
};

TEST_F(Projectile, NewProjectilesJoinTheEndOfTheList)
{
    proj_itemst *first = new_item_projectile();
    EXPECT_EQ(first->id, 40);
    EXPECT_EQ(world.proj_list.next->projectile, first);
    EXPECT_EQ(first->item, nullptr);
    // An item projectile without an item counts as an orphan, while a magic one carries nothing
    // and so never lost a load.
    EXPECT_TRUE(first->is_orphan());
    auto *magic = new proj_magicst(false);
    EXPECT_FALSE(magic->is_orphan());
    EXPECT_EQ(first->list_node->next->projectile, magic);
    EXPECT_EQ(next_proj_global_id, 42);
    EXPECT_EQ(find_projectile(41), magic);
    delete_projectile(first);
    EXPECT_EQ(world.proj_list.next->projectile, magic);
    // With the first gone, the second must link back to the list's head node, which carries no
    // projectile of its own.
    EXPECT_EQ(magic->list_node->prev, &world.proj_list);
    // Deleting null is allowed and does nothing.
    delete_projectile(nullptr);
}

TEST_F(Projectile, TheItemStaysClaimedWhileAnyProjectileHoldsIt)
{
    item_rockst rock(true);
    proj_itemst *a = launch(rock);
    proj_itemst *b = launch(rock);
    delete_projectile(a);
    // The claim may go only with the last holder; here `b` still has the rock.
    EXPECT_TRUE(rock.flags & ITEM_FLAG_CLAIMED);
    EXPECT_TRUE(rock.has_general_ref(GENERAL_REF_PROJECTILE, b->id));
    // `a` has been freed, so its id is written out as a number.
    EXPECT_FALSE(rock.has_general_ref(GENERAL_REF_PROJECTILE, 40));
    delete_projectile(b);
    EXPECT_FALSE(rock.flags & ITEM_FLAG_CLAIMED);
    EXPECT_FALSE(rock.has_general_ref_kind(GENERAL_REF_PROJECTILE));
}

TEST_F(Projectile, ALinkGoneFromTheItemSideIsLeftAlone)
{
    item_rockst rock(true);
    proj_itemst *p = launch(rock);
    // With this flag set, deletion touches neither the claim nor the ref on the item, so both are
    // still there below.
    p->flags |= PROJ_FLAG_KEEP_ITEM_REF;
    delete_projectile(p);
    EXPECT_TRUE(rock.flags & ITEM_FLAG_CLAIMED);
    EXPECT_TRUE(rock.has_general_ref_kind(GENERAL_REF_PROJECTILE));
    // The leftover ref is removed by hand so the second launch starts without old links.
    rock.remove_general_refs_of_kind(GENERAL_REF_PROJECTILE);

    // Stripping the item's links marks its projectile to go without it.
    proj_itemst *q = launch(rock);
    // Here the item side acts first: it drops its refs and its claim, then marks the projectile to
    // be removed without reaching back to the item.
    rock.remove_all_refs(1);
    EXPECT_EQ(q->flags & (PROJ_FLAG_KEEP_ITEM_REF | PROJ_FLAG_REMOVE_NOW), PROJ_FLAG_KEEP_ITEM_REF | PROJ_FLAG_REMOVE_NOW);
    EXPECT_FALSE(rock.flags & ITEM_FLAG_CLAIMED);
}

TEST_F(Projectile, AMovingItemStrikesOnlyAboveTheVelocityLimit)
{
    item_rockst cart(true);
    unitst flyer;
    static int strikes;
    // The projectile no longer exists once the call returns, so its flags are copied while the
    // strike is going on.
    static uint32_t flags_during;
    // Statics keep their values if the test is run again in the same process, so the count is
    // reset.
    strikes = 0;
    set_projectile_strike_resolver([](unitst *, unitst *, projst *p) {
        ++strikes;
        flags_during = p->flags;
    });
    // No single axis passes the limit at 9999, while -15000 below does: the size counts and not
    // the sign.
    EXPECT_FALSE(strike_unit_with_moving_item(&cart, &flyer, 1, 2, 3, 9999, -9999, 0));
    // The id counter has not moved, so a miss does not even make a projectile.
    EXPECT_EQ(next_proj_global_id, 40);
    EXPECT_TRUE(strike_unit_with_moving_item(&cart, &flyer, 1, 2, 3, 0, -15000, 300));
    // This fixture does not reset the resolver itself.
    set_projectile_strike_resolver(nullptr);
    EXPECT_EQ(strikes, 1);
    EXPECT_TRUE(flags_during & PROJ_FLAG_NO_DEFENCE);
    EXPECT_TRUE(flags_during & PROJ_FLAG_HEAVY);
    EXPECT_EQ(next_proj_global_id, 41);
    EXPECT_EQ(world.proj_list.next, nullptr);
    // The item comes out as it went in, without refs or flags, because the projectile was only a
    // helper for the strike.
    EXPECT_TRUE(cart.general_refs.empty());
    EXPECT_EQ(cart.flags, 0u);
}

// Every saved field of the base part distinct from its made value.
void fill_flight(projst &p)
{
    // Values are handed out in list order, which fixes the numbers checked after loading:
    // `max_range` gets 101, `last_hit_unit_id` 109, the fine offsets 111 to 113 and the speeds 114
    // to 116, so `speed[1]` is 115.
    int32_t v = 100;
    p.origin_pos = {1, 2, 3};
    p.target_pos = {4, 5, 6};
    p.cur_pos = {7, 8, 9};
    p.prev_pos = {10, 11, 12};
    for (int32_t *f : {&p.distance_flown, &p.max_range, &p.hit_min_distance, &p.low_hit_distance, &p.accuracy,
                       &p.fall_depth, &p.velocity, &p.launcher_item_id, &p.last_hit_item_id, &p.last_hit_unit_id,
                       &p.target_unit_id})
        *f = v++;
    for (int32_t *triple : {p.fine_offset, p.speed, p.accel})
        for (int i = 0; i < 3; ++i) triple[i] = v++;
    p.flags = 0x111;
    p.step_wait = 13;
    p.step_delay = 14;
    p.target_body_part = 15;
}

// One round trip: what is saved, under which file version it is read, and whether its load can
// still be found. `logged` is how many lines the error log must gain.
struct projectile_record_case {
    const char *name;
    int16_t kind;
    int32_t version;
    bool carries;   // the carried item or unit exists
    bool survives;  // still listed after the section is read
    size_t logged;
};

TEST_F(Projectile, RecordsComeBackAndThoseThatLostTheirLoadAreRemoved)
{
    item_rockst rock(true);
    rock.id = 30;
    unitst unit;
    unit.id = 31;
    const projectile_record_case cases[] = {
        {"item", PROJECTILE_ITEM, 3547, true, true, 0},
        {"unit", PROJECTILE_UNIT, 3547, true, true, 0},
        {"magic", PROJECTILE_MAGIC, 3547, false, true, 0},
        {"3014 has no aimed body part", PROJECTILE_ITEM, 3014, true, true, 0},
        {"lost item", PROJECTILE_ITEM, 3547, false, false, 1},
        {"lost unit", PROJECTILE_UNIT, 3547, false, false, 1},
    };
    for (const projectile_record_case &c : cases) {
        SCOPED_TRACE(c.name);
        // The loader finds the item and the unit by id in these lists. They point at locals of
        // this test, so they are emptied again at the end.
        world.items.all_items = {&rock};
        world.units_all = {&unit};
        projst *saved = new_projectile_of_kind(c.kind);
        saved->id = 77;
        saved->firer = &unit;
        fill_flight(*saved);
        if (auto *i = dynamic_cast<proj_itemst *>(saved)) i->item = &rock;
        if (auto *u = dynamic_cast<proj_unitst *>(saved)) u->unit = &unit;
        if (auto *m = dynamic_cast<proj_magicst *>(saved)) {
            m->no_effects = 1;
            m->magic_power = 10;
        }
        scratch_folder dir;
        const std::string path = dir.file("proj.dat");
        // The cut at byte 121 follows from the sizes in the test after this one: 4 + 1 + 24 + 16 +
        // 4 + 4 + 16 + 36 + 12 = 117 bytes come before the body part without a firer, and the
        // firer's id adds 4.
        std::vector<uint8_t> record = written_bytes(path, [&](compressed_filest &f) { saved->write_file(f); });
        // A file before the aimed body part lacks the int16 after the base
        // part's last three words (121 bytes in with a launching unit).
        if (c.version < PROJ_TARGET_BODY_PART_VERSION) record.erase(record.begin() + 121, record.begin() + 123);
        written_bytes(path, [&](compressed_filest &f) {
            f.write_int32(1);
            f.write_int16(c.kind);
            f.write_data(record.data(), int32_t(record.size()));
            // A marker behind the record shows whether the reader took exactly the bytes that
            // belong to it.
            f.write_int32(0x5EED);
        });
        // The saved one leaves the list: a load starts from none.
        if (auto *i = dynamic_cast<proj_itemst *>(saved)) i->item = nullptr;
        delete_projectile(saved);
        // Ids 30 and 31 then lead nowhere. The firer is lost along with the load, which is why the
        // magic projectile survives with a null firer.
        if (!c.carries) {
            world.items.all_items.clear();
            world.units_all.clear();
        }
        const size_t before = errorlog_lines().size();
        compressed_filest f;
        ASSERT_TRUE(f.open(path, true));
        int32_t n = 0;
        ASSERT_TRUE(f.read_int32(n));
        // Loading has two stages: this call reads the kind and adds a blank projectile of it to
        // the list, then the section call fills in the listed projectiles from their records.
        ASSERT_NE(read_new_projectile(f), nullptr);
        ASSERT_TRUE(read_projectiles_section(f, c.version));
        int32_t sentinel = 0;
        ASSERT_TRUE(f.read_int32(sentinel));
        EXPECT_EQ(sentinel, 0x5EED);
        EXPECT_EQ(errorlog_lines().size() - before, c.logged);
        projst *loaded = world.proj_list.next ? world.proj_list.next->projectile : nullptr;
        ASSERT_EQ(loaded != nullptr, c.survives);
        // A projectile that lost its load is already gone, so there is nothing further to compare.
        if (!loaded) continue;
        EXPECT_EQ(loaded->get_kind(), c.kind);
        EXPECT_EQ(loaded->id, 77);
        EXPECT_EQ(loaded->firer, c.carries ? &unit : nullptr);
        EXPECT_EQ(loaded->cur_pos.x, 7);
        EXPECT_EQ(loaded->max_range, 101);
        EXPECT_EQ(loaded->speed[1], 115);
        EXPECT_EQ(loaded->last_hit_unit_id, 109);
        // Without the field in the file, the body part must read as -1, meaning none.
        EXPECT_EQ(loaded->target_body_part, c.version >= PROJ_TARGET_BODY_PART_VERSION ? 15 : -1);
        if (auto *i = dynamic_cast<proj_itemst *>(loaded)) {
            EXPECT_EQ(i->item, &rock);
            // The item is detached before deletion, which then has no item to release.
            i->item = nullptr;
        }
        if (auto *u = dynamic_cast<proj_unitst *>(loaded)) {
            EXPECT_EQ(u->unit, &unit);
        }
        if (auto *m = dynamic_cast<proj_magicst *>(loaded)) {
            EXPECT_EQ(m->no_effects, 1);
            EXPECT_EQ(m->magic_power, 10);
        }
        delete_projectile(loaded);
    }
    world.items.all_items.clear();
    world.units_all.clear();
}

TEST_F(Projectile, ALaunchWithoutAFirerWritesOneZeroByteForIt)
{
    scratch_folder dir;
    proj_magicst *magic = new proj_magicst(true);
    const std::vector<uint8_t> bytes =
        written_bytes(dir.file("proj.dat"), [&](compressed_filest &f) { magic->write_file(f); });
    // id, the presence byte, 12 int16, 4 int32, the flags, 2 int16, 4 + 9
    // + 3 int32, the body part and the two magic values.
    ASSERT_EQ(bytes.size(), 4u + 1 + 24 + 16 + 4 + 4 + 16 + 36 + 12 + 2 + 4);
    // Byte 4 comes right after the four bytes of the id.
    EXPECT_EQ(bytes[4], 0);
    delete_projectile(magic);
}

TEST_F(Projectile, AnUnknownKindFailsTheLoad)
{
    scratch_folder dir;
    const std::string path = dir.file("proj.dat");
    {
        // The inner block closes the written file before it is opened again for reading.
        compressed_filest f;
        ASSERT_TRUE(f.open(path, false));
        f.write_int16(3);
        ASSERT_TRUE(f.close());
    }
    compressed_filest f;
    ASSERT_TRUE(f.open(path, true));
    // Kind 3 is none of the known ones, so reading gives null, marks the file as failed and adds
    // nothing to the list.
    EXPECT_EQ(read_new_projectile(f), nullptr);
    EXPECT_TRUE(f.failed());
    EXPECT_EQ(world.proj_list.next, nullptr);
}

}  // namespace
