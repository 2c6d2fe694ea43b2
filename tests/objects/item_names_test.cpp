// Item names: the full name's marks, artifacts and copies, and the kinds
// that name themselves (sharpened rocks, totems, meals, bins, cages).

#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "defs/d_init.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/support/item_links.h"
#include "world/support/local_map.h"

namespace {

// Pins down the exact strings get_full_name builds, from a plain furniture item up to kinds that
// word their own names. The constructor puts one granite raw into the world, the tests point items
// at it with mat_type 0 and mat_index 0, and full() returns what the name code writes. The result
// also hangs on the global gamemode, so tests that care set it first and switch it midway to
// compare both answers.
class ItemNames : public local_map_test {
protected:
    ItemNames()
    {
        // The noun and adjective forms are both granite, so either one reads the same in the
        // names. The max_edge of 1000 is the scale that the rock's edge values are judged against
        // further down.
        auto *raw = new inorganic_rawst();
        raw->material.state_name[0] = raw->material.state_adj[0] = "granite";
        raw->material.max_edge = 1000;
        raw->flags.resize(64);
        world.raws.inorganics.inorganics.push_back(raw);
    }
    static std::string full(const itemst &item, uint8_t mode = 0, int32_t article = -1)
    {
        // Starting from junk proves that get_full_name replaces the string; a version that
        // appended would fail each comparison.
        std::string out = "junk";
        item.get_full_name(out, mode, article);
        return out;
    }
};

TEST_F(ItemNames, MarksFrameTheDisplayName)
{
    gamemode = GAMEMODE_KEEPSTEAD;
    auto *table = new item_tablest(false);
    table->mat_type = 0;
    table->mat_index = 0;
    EXPECT_EQ(full(*table, 0, 0), "a granite table");
    EXPECT_EQ(full(*table, 0, 1), "the granite table");
    // Wear 3 is drawn as XX on both sides and wear 1 as a single x.
    table->wear = 3;
    EXPECT_EQ(full(*table), "XXgranite tableXX");
    table->wear = 1;
    table->quality = 2;
    table->flags |= ITEM_FLAG_FORBID;
    // The marks nest in a fixed order: wear outermost, then the forbid braces, then the quality
    // sign next to the words.
    EXPECT_EQ(full(*table), "x{+granite table+}x");
    // Mode 1 gives the bare name although wear, quality and the forbid flag are all still set.
    EXPECT_EQ(full(*table, 1), "granite table");
    // An undecorated item shows the better improvement quality.
    table->flags &= ~ITEM_FLAG_FORBID;
    table->wear = 0;
    auto *thread = new itemimprovement_threadst();
    thread->quality = 5;
    table->improvements.push_back(thread);
    EXPECT_EQ(full(*table), "\x0fgranite table\x0f");
    // A decoration keeps the item's own quality and adds its brackets.
    auto *covered = new itemimprovement_coveredst();
    covered->quality = 4;
    table->improvements.push_back(covered);
    EXPECT_EQ(full(*table), "\xae+granite table+\xaf");
    gamemode = GAMEMODE_ADVENTURE;
    table->flags |= ITEM_FLAG_FORBID | ITEM_FLAG_BURNING;
    // Burning adds the outermost mark. The forbid flag is set again here, yet no braces appear,
    // because adventure mode leaves them out.
    EXPECT_EQ(full(*table), "\x13\xae+granite table+\xaf\x13");
}

TEST_F(ItemNames, ANamedArtifactIsItsNameAlone)
{
    auto *ring = new item_ringst(false);
    ring->mat_type = 0;
    ring->mat_index = 0;
    ring->quality = 5;
    // The flag marks the ring as an artifact, and the reference with id 4 leads to the record that
    // holds its name. The asked-for article is dropped once that name is used.
    ring->flags |= ITEM_FLAG_ARTIFACT;
    artifact_recordst record(true);
    record.id = 4;
    record.name.has_name = true;
    record.name.firstname = "Oilfang";
    world.artifacts.push_back(&record);
    ring->add_general_ref(GENERAL_REF_IS_ARTIFACT, 4);
    EXPECT_EQ(full(*ring, 0, 0), "Oilfang");
    EXPECT_EQ(full(*ring, 1, 0), "granite ring");
    // The record lives on the stack, so the list must let go of it before the test ends.
    world.artifacts.clear();
    ring->remove_general_refs_of_kind(GENERAL_REF_IS_ARTIFACT);

    auto *book = new item_bookst(false);
    book->title = "The Slow Burn";
    EXPECT_EQ(full(*book, 0, 0), "The Slow Burn (copy)");
    EXPECT_EQ(full(*book, 2), "codices");
}

TEST_F(ItemNames, KindsThatNameThemselves)
{
    auto *rock = new item_rockst(false);
    rock->mat_type = 0;
    rock->mat_index = 0;
    EXPECT_EQ(full(*rock), "small granite rock");
    // With max_edge 1000, an edge of 600 is the first value here to earn a quality mark; 599 stays
    // plain and 1000 earns the top one. The mark wraps the word sharp and not the material.
    rock->edge = 600;
    EXPECT_EQ(full(*rock), "-sharp- granite");
    rock->edge = 599;
    EXPECT_EQ(full(*rock), "sharp granite");
    rock->edge = 1000;
    EXPECT_EQ(full(*rock), "\x0fsharp\x0f granite");

    auto *totem = new item_totemst(false);
    // A stack of two totems turns plural without a number, while the meal below shows its count in
    // brackets.
    totem->stack_size = 2;
    EXPECT_EQ(full(*totem), "totems");

    auto *meal = new item_foodst(false);
    meal->stack_size = 12;
    EXPECT_EQ(full(*meal), "Prepared Food [12]");
    EXPECT_EQ(full(*meal, 1), "Prepared Food");

    gamemode = GAMEMODE_KEEPSTEAD;
    auto *bin = new item_binst(false);
    bin->mat_type = 0;
    bin->mat_index = 0;
    EXPECT_EQ(full(*bin), "granite bin");
    auto *ring = new item_ringst(false);
    // In keepstead mode a bin is named after what it holds, with its material moved into brackets.
    // Adventure mode goes back to the plain name with the ring still inside.
    put_item_in(*bin, *ring);
    EXPECT_EQ(full(*bin), "Finished Goods Bin (granite)");
    gamemode = GAMEMODE_ADVENTURE;
    EXPECT_EQ(full(*bin), "granite bin");
}

}  // namespace
