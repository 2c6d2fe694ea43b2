// Coins join the batch of their civilisation, material and year or ruler.

#include <gtest/gtest.h>

#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/site_world_vocab.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "objects/coin_batch.h"
#include "objects/item_kinds.h"
#include "world/calendar.h"
#include "world/support/local_map.h"

namespace {

// Mints coins through assign_coin_batch() and checks which entry of world.coin_batches they join,
// then how a batch is labelled and described. The by-year flag on the shared raw chooses the key:
// with it a batch is told apart by the global year, without it by the ruler found through the
// civilisation's positions. The entities are fixture members listed in the world by pointer, so
// the destructor empties those lists before the members die. The batches are created on the heap
// during minting and are deleted there.
class CoinBatches : public local_map_test {
protected:
    CoinBatches()
    {
        civ.id = 5;
        civ.type = 0;
        civ.entity_raw = &raw;
        king.id = 1;
        king.flags.resize(POSITION_FLAG_COUNT);
        // This flag makes the holder of the position the ruler that undated coins are batched by.
        king.flags.set_flag(POSITION_FLAG_DETERMINES_COIN_DESIGN);
        civ.positions.own.push_back(&king);
        world.entities.push_back(&civ);
        town.id = 6;
        town.type = 1;
        town.entity_links.push_back(&to_civ);
        world.entities.push_back(&town);
    }
    ~CoinBatches() override
    {
        // These lists hold addresses of other fixture members, so they are emptied before the
        // entities are destroyed.
        civ.positions.own.clear();
        civ.positions.assignments.clear();
        town.entity_links.clear();
        world.entities.clear();
        for (coin_batchst *b : world.coin_batches) delete b;
        world.coin_batches.clear();
    }
    // Returns the index of the batch joined. The coin itself is a throwaway, but the batch stays
    // in world.coin_batches for the next call.
    int16_t mint(historical_entityst *by, int32_t mat_index)
    {
        item_coinst coin(true);
        coin.mat_type = 0;
        coin.mat_index = mat_index;
        coin.assign_coin_batch(by);
        return coin.coin_batch;
    }
    entity_rawst raw;
    historical_entityst civ, town;
    entity_positionst king;
    // 77 is the figure that becomes ruler once a test adds this assignment; until then the
    // civilisation has none.
    entity_position_assignmentst reign{1, 77, 1};
    entity_entity_linkst to_civ{0, 5, 100};
};

TEST_F(CoinBatches, DatedCivilisationsBatchByYear)
{
    raw.flags.set_flag(ENTITY_RAW_FLAG_CURRENCY_BY_YEAR);
    year = 200;
    EXPECT_EQ(mint(&civ, 3), 0);
    EXPECT_EQ(mint(&town, 3), 0);  // minted for the civilisation above
    EXPECT_EQ(mint(&civ, 4), 1);
    year = 201;
    // Same material as batch 0 but a new year, so a third batch is opened. Its ruler stays -1
    // because the year is the key.
    EXPECT_EQ(mint(&civ, 3), 2);
    ASSERT_EQ(world.coin_batches.size(), 3u);
    EXPECT_EQ(world.coin_batches[2]->year, 201);
    EXPECT_EQ(world.coin_batches[2]->ruler, -1);
    EXPECT_EQ(world.coin_batches[2]->entity_id, 5);
    // Without a minting entity there is no batch at all, and the coin keeps -1.
    EXPECT_EQ(mint(nullptr, 3), -1);
}

TEST_F(CoinBatches, OtherCivilisationsBatchByRuler)
{
    year = 200;
    EXPECT_EQ(mint(&civ, 3), 0);  // no ruler yet
    EXPECT_EQ(world.coin_batches[0]->ruler, -1);
    civ.positions.assignments.push_back(&reign);
    year = 300;
    EXPECT_EQ(mint(&civ, 3), 1);
    EXPECT_EQ(world.coin_batches[1]->ruler, 77);
    EXPECT_EQ(world.coin_batches[1]->year, -1);
    year = 400;
    // A century later the coin still joins batch 1, since the ruler is unchanged and the batch
    // stores -1 as its year.
    EXPECT_EQ(mint(&civ, 3), 1);
}

TEST_F(CoinBatches, LabelNamesTheYearOrTheRuler)
{
    coin_batchst batch;
    batch.entity_id = 5;
    batch.year = 200;
    batch.ruler = 77;
    std::string out = "x";
    coin_batch_label(batch, out);
    // The label is appended to what the text holds: the x stays and only the separating space is
    // added.
    EXPECT_EQ(out, "x ");  // the unnamed ruler is not a figure
    add_figure(77, "Urist");
    out.clear();
    coin_batch_label(batch, out);
    // The expected name is read back from the figure, as the label uses the native form and not
    // the given string.
    std::string ruler;
    world.history.figures.back()->name.get_native_name(ruler);
    EXPECT_FALSE(ruler.empty());
    EXPECT_EQ(out, " " + ruler + " ");
    raw.flags.set_flag(ENTITY_RAW_FLAG_CURRENCY_BY_YEAR);
    out.clear();
    coin_batch_label(batch, out);
    EXPECT_EQ(out, " 200 ");
    batch.year = -1;
    out.clear();
    coin_batch_label(batch, out);
    EXPECT_EQ(out, " ");
    // No entity has id 9, and then not even the space is written.
    batch.entity_id = 9;
    out.clear();
    coin_batch_label(batch, out);
    EXPECT_EQ(out, "");
}

TEST_F(CoinBatches, TheCoinParagraphNamesTheMintingAndStrikesItsFacesOnce)
{
    coin_batchst batch;
    batch.entity_id = 5;
    batch.mat_type = 0;
    batch.mat_index = 99;  // no such stone
    std::string text;
    raw.flags.set_flag(ENTITY_RAW_FLAG_CURRENCY_BY_YEAR);
    describe_coin_batch(batch, 0, text, false, 0);
    // The two spaces after "of" surround the civilisation's name, which is empty here.
    const std::string dated = "This is the unknown material currency of  from an unknown year.  ";
    EXPECT_EQ(text.substr(0, dated.size()), dated);
    ASSERT_NE(batch.front_image_id, -1);
    ASSERT_NE(batch.back_image_id, -1);
    const int32_t front = batch.front_image_id;
    const int16_t front_slot = batch.front_image_subid, back_slot = batch.back_image_subid;
    EXPECT_NE(front_slot, back_slot);
    const std::string first = text;
    describe_coin_batch(batch, 0, text, false, 0);
    EXPECT_EQ(batch.front_image_id, front);
    EXPECT_EQ(batch.front_image_subid, front_slot);
    EXPECT_EQ(batch.back_image_subid, back_slot);
    // The text still held the first description, so equality shows that the call replaces it and
    // that the faces are struck only once.
    EXPECT_EQ(text, first);

    // Links around the entity; a dated year; the ruler of an undated mint.
    batch.year = 250;
    describe_coin_batch(batch, 0, text, false, 2);
    EXPECT_EQ(text.find("This is the unknown material currency of [LPAGE:ENT:5][/LPAGE] from the year 250.  "), 0u);
    raw.flags.clear_flag(ENTITY_RAW_FLAG_CURRENCY_BY_YEAR);
    // Ruler -1 means nobody ruled, while 88 is an id with no figure behind it; the two end the
    // sentence differently.
    struct {
        int32_t ruler;
        const char *ending;
    } const rulers[] = {{-1, " from a period of no rule.  "}, {88, " under an obscure ruler.  "}};
    for (const auto &r : rulers) {
        batch.ruler = r.ruler;
        describe_coin_batch(batch, 0, text, false, 0);
        const std::string expected = std::string("This is the unknown material currency of ") + r.ending;
        EXPECT_EQ(text.substr(0, expected.size()), expected) << r.ruler;
    }

    // Without an entity: no sentence, only the faces it already has.
    coin_batchst stray;
    describe_coin_batch(stray, 1, text, false, 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(stray.front_image_id, -1);
}

}  // namespace
