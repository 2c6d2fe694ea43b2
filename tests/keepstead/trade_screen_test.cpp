// The trade screen's bargaining: the merchants' answers, willingness and
// refusals, seizing, the remarks on claimed artifacts and how they are cut
// into lines, and marks that carry into a bin's contents.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "history/entity.h"
#include "core/enabler.h"
#include "history/world_site.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "keepstead/plotinfo.h"
#include "keepstead/trade_screen.h"
#include "keepstead/visit_records.h"
#include "objects/artifact_record.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "ui/support/unit_list_world.h"
#include "units/unit.h"
#include "world/world.h"
#include "render/support/screen_fixture.h"
#include "ui/support/grid_reading.h"
#include "worldgen/world_data.h"

namespace {

// A caravan standing at the depot, with its merchants and a broker, wired together by hand instead
// of through open_trade_screen. The bargaining functions take the panel as an argument and reach
// the caravan, depot and people through its pointers, so tests act on this local panel and read
// the results from it and from the caravan. As the first member, records is destroyed after the
// rest.
struct trade_fixture : testing::Test {
  unit_list_world records;
  trade_panelst panel;
  caravan_recordst caravan;
  historical_entityst merchants;
  building_tradedepotst depot;
  unitst merchant, broker;
  const int32_t room[2] = {1000, 0};

  trade_fixture() {
    // The caravan knows its civilisation by this id, which must equal the id of the merchants
    // below.
    caravan.entity_id = 40;
    // State 2 is a caravan ready to trade; a later test uses 1 for one still arriving.
    caravan.state = 2;
    caravan.trade_willingness = 50;
    // Well above the 1 and 501 that the endings set, so a shortened stay is easy to see.
    caravan.time_remaining = 2000;
    caravan.allowed_weight = 1000;
    merchants.id = 40;
    // The global list gets a pointer to a member of this fixture, not an entity of its own.
    world.entities.push_back(&merchants);
    panel.open = 1;
    panel.caravan = &caravan;
    panel.depot = &depot;
    panel.merchant_entity = &merchants;
    panel.merchant_unit = &merchant;
    panel.broker = &broker;
  }
  // Clears the pointers without deleting, since the entities in the list are members or locals of
  // the tests.
  ~trade_fixture() override { world.entities.clear(); }
  // Reply 7 is the merchants' acceptance. Refusals use other numbers, and -1 means that the words
  // are in speech_lines.
  bool accepted() const { return panel.reply == 7; }
};

// No goods are listed, so both sums are empty and the proposal is answered without any bargaining.
// Either answer may come first, so the test keeps the first and expects the other, then the first
// again.
TEST_F(trade_fixture, TradingWithNothingMarkedAlternatesTwoAnswers) {
  const trade_sumsst sums = compute_trade_sums(panel);
  propose_trade(panel, sums);
  const int16_t first = panel.reply;
  ASSERT_TRUE(first == 12 || first == 13);
  propose_trade(panel, sums);
  EXPECT_EQ(panel.reply, first == 12 ? 13 : 12);
  propose_trade(panel, sums);
  EXPECT_EQ(panel.reply, first);

  // The last answer was the first one, so another round would have changed it. That it stays the
  // same shows that the proposal was ignored.
  caravan.flags |= CARAVAN_FLAG_DONE_TRADING;  // no more trading, the answer stays
  propose_trade(panel, sums);
  EXPECT_EQ(panel.reply, first);
}

// Calls the settling step with fixed rolls, so the outcome does not depend on chance. The
// merchants accept at a margin of 50 or more, or when the margin is above the edge their roll c
// has over the broker's roll d. Rolls of 40 and 50 put the edge below 0, so even a margin of 0
// passes; equal rolls give an edge of 0, which a margin of 10 beats and a margin of 0 does not. A
// pending counter-offer is accepted whatever the rolls.
TEST_F(trade_fixture, TheOfferStandsByMarginRollsOrACounterOffer) {
  const struct {
    // The value of their goods is 100 in every row, so the margin reads the same as a difference
    // or as a percentage.
    int32_t their, ours, c, d;
    bool pending, accepted;
  } cases[] = {
      {100, 150, 900, 1, false, true},   // a margin of exactly 50 whatever the rolls
      {100, 149, 900, 1, false, false},
      {100, 110, 50, 50, false, true},   // equal rolls: edge 0 below a positive margin
      {100, 100, 50, 50, false, false},  // an even trade is refused
      {100, 100, 40, 50, false, true},   // the merchant rolled lower
      {100, 149, 0, 0, false, false},    // a broker roll of 0: edge 100
      {100, 149, -2, -3, false, false},
      {100, 100, -5, -3, false, true},   // below the broker's roll, even both negative
      {100, 100, 90, 50, true, true},    // a standing counter-offer is taken
  };
  for (const auto &c : cases) {
    // The same panel and caravan serve all rows, so the reply of one must not be read as that of
    // the next. Setting the count of refusals back to 0 makes each refusal a first one, which
    // costs no willingness.
    panel.reply = 0;
    panel.counteroffer_pending = c.pending;
    caravan.flags = 0;
    caravan.rejected_offers = 0;
    settle_trade_offer(panel, c.their, c.ours, room, c.c, c.d);
    EXPECT_EQ(accepted(), c.accepted) << c.their << "/" << c.ours << " rolls " << c.c << "/" << c.d;
    // With no goods listed the merchants have nothing to ask for in addition, so a refusal is a
    // plain answer and not a counter-offer.
    if (!c.accepted) { EXPECT_TRUE(panel.reply == 25 || panel.reply == 26) << "nothing left to add"; }
    // Settling uses up the pending counter-offer whether the answer is yes or no.
    EXPECT_FALSE(panel.counteroffer_pending);
  }
  // The edge is how far the merchant's roll is above the broker's, in percent: 180 against 100
  // gives 80. A broker's roll of 0 has no such ratio and gives 100.
  EXPECT_EQ(trade_offer_edge(180, 100), 80);
  EXPECT_EQ(trade_offer_edge(50, 0), 100);
}

// The steps build on one another through the caravan's counter of refusals, so their order
// matters. Each refusal costs ten more than the one before, starting from nothing: 60, 60, 50, 30.
TEST_F(trade_fixture, RefusalsCostMoreEachTimeUntilATradeIsAccepted) {
  caravan.trade_willingness = 60;
  settle_trade_offer(panel, 100, 100, room, 50, 50);
  EXPECT_EQ(caravan.trade_willingness, 60);  // the first refusal is free
  settle_trade_offer(panel, 100, 100, room, 50, 50);
  EXPECT_EQ(caravan.trade_willingness, 50);
  settle_trade_offer(panel, 100, 100, room, 50, 50);
  EXPECT_EQ(caravan.trade_willingness, 30);
  EXPECT_EQ(caravan.rejected_offers, 3);

  // The gain is the margin but no more than 11, so 30 becomes 41. Acceptance also sets the counter
  // back to 0, which makes the next refusal free again.
  settle_trade_offer(panel, 100, 1000, room, 50, 50);  // margin 900: + min(900, 11)
  EXPECT_TRUE(accepted());
  EXPECT_EQ(caravan.trade_willingness, 41);
  EXPECT_EQ(caravan.rejected_offers, 0);
  EXPECT_EQ(depot.depot_value2, 1);
  // The goods have changed hands, so the lists must be built again before they are next used.
  EXPECT_TRUE(panel.rebuild_lists);

  // 95 + 11 would be 106, which is cut to 100.
  caravan.trade_willingness = 95;
  settle_trade_offer(panel, 100, 10000, room, 50, 50);
  EXPECT_EQ(caravan.trade_willingness, 100);  // kept within 0..100

  // Two earlier refusals make this the third, and 15 - 20 is held at 0. Reaching 0 ends the
  // trading: the flag is set, the caravan's time is cut to 1 and the reply is 28.
  caravan.trade_willingness = 15;
  caravan.rejected_offers = 2;
  settle_trade_offer(panel, 100, 100, room, 50, 50);  // the third refusal costs 20
  EXPECT_EQ(caravan.trade_willingness, 0);
  EXPECT_TRUE(caravan.flags & CARAVAN_FLAG_DONE_TRADING);
  EXPECT_EQ(caravan.time_remaining, 1);
  EXPECT_EQ(panel.reply, 28);
}

TEST_F(trade_fixture, LosingPatienceNeverTakesWillingnessBelowZero) {
  // Without a broker the loss is not softened, so 100 - 250 must stop at 0. The caravan then
  // leaves in the same way as after one refusal too many.
  panel.broker = nullptr;  // no placating roll: the full 250
  caravan.trade_willingness = 100;
  lose_merchant_patience(panel);
  EXPECT_EQ(caravan.trade_willingness, 0);
  EXPECT_TRUE(caravan.flags & CARAVAN_FLAG_DONE_TRADING);
  EXPECT_EQ(caravan.time_remaining, 1);
}

TEST_F(trade_fixture, SeizingNothingOfValueMocksAndOwnCivilisationCannotBeRobbed) {
  // Fresh sums have a value of 0 on the merchants' side, which is what makes the seizure worthless
  // here.
  trade_sumsst sums;
  seize_goods(panel, sums);
  EXPECT_EQ(panel.reply, 11);
  EXPECT_FALSE(caravan.flags & CARAVAN_FLAG_ROBBED);
  panel.reply = 0;
  // Only the entity's id changes, while caravan.entity_id stays 40. The goods now have a value, so
  // it is the player's own civilisation that stops the seizure, with no reply given.
  merchants.id = PLAYER_CIV;
  sums.their_value = 10;
  seize_goods(panel, sums);
  EXPECT_EQ(panel.reply, 0);
}

TEST_F(trade_fixture, SeizingAClaimedArtifactDrawsAThreat) {
  historical_entityst keepstead;
  keepstead.id = 41;
  // The entity is a local, and its pointer is taken out by the fixture's destructor, which clears
  // the list without looking at the entries.
  world.entities.push_back(&keepstead);
  const int32_t saved_group = plotinfo.group_id;
  // The group is set to the entity just made, and the old id is put back below, because plotinfo
  // is shared by the tests.
  plotinfo.group_id = 41;
  artifact_recordst artifact(true);
  artifact.id = 77;
  artifact.name.has_name = true;
  artifact.name.firstname = "ostukkib";
  // Entity 40, the merchants, is put among those tied to the artifact. This is the claim that
  // turns the seizure into a threat.
  artifact.id_lists[1].push_back(40);
  world.artifacts.push_back(&artifact);
  test_creature_item &item = records.add_item(501, "crown", ITEM_TYPE_CROWN);
  // The flag and the reference work together: one says that the item is an artifact, the other
  // leads to record 77 and its claims.
  item.flags |= ITEM_FLAG_ARTIFACT;
  item.add_general_ref(GENERAL_REF_IS_ARTIFACT, 77);
  // Side 0 holds the merchants' goods and side 1 the keepstead's. The flags run parallel to the
  // goods, one entry for each.
  panel.goods[0] = {&item};
  panel.goods_flags[0] = {TRADE_ENTRY_MARKED};
  panel.merchant_present = 1;
  trade_sumsst sums;
  sums.their_value = 100;
  seize_goods(panel, sums);
  // The globals are restored before the checks, because a failing ASSERT leaves the test at once
  // and would skip anything after it. The artifact is a local, so its pointer must not stay in the
  // list.
  world.artifacts.clear();
  plotinfo.group_id = saved_group;
  EXPECT_EQ(panel.reply, -1);
  ASSERT_EQ(panel.speech_lines.size(), 1u);
  const std::string &line = panel.speech_lines[0];
  // A search from the end limited to position 0 finds the text only at the very start, so this is
  // a test for a prefix.
  EXPECT_EQ(line.rfind("Villains!  The seizure of ", 0), 0u) << line;
  // The ending is 24 characters long. The length is checked first, because compare throws when its
  // start lies past the end of the string.
  EXPECT_TRUE(line.size() > 24 && line.compare(line.size() - 24, 24, " will not go unanswered.") == 0) << line;
  EXPECT_TRUE(caravan.flags & CARAVAN_FLAG_ROBBED);
  EXPECT_TRUE(caravan.flags & CARAVAN_FLAG_DONE_TRADING);
  EXPECT_EQ(caravan.trade_willingness, 0);
  // A robbed caravan goes from 2000 to 501, not to the 1 that lost patience gives.
  EXPECT_EQ(caravan.time_remaining, 501);
  // The seized item now records the entity it was stolen from.
  EXPECT_TRUE(item.has_general_ref(GENERAL_REF_ENTITY_STOLEN, 40));
}

// A line holds at most 68 characters. A word too long for one line is cut after 67, and the piece
// gets a space at its end: 100 letters give 67 and 33, and 150 give 67, 67 and 16.
TEST(TradeRemarks, LinesAreCutAtSpacesAndLongWordsAfter67) {
  const std::string word100(100, 'a'), word150(150, 'b');
  EXPECT_EQ(cut_remark_lines("Short and sweet."), std::vector<std::string>{"Short and sweet."});
  EXPECT_EQ(cut_remark_lines(word100), (std::vector<std::string>{std::string(67, 'a') + " ", std::string(33, 'a')}));
  EXPECT_EQ(cut_remark_lines(word150), (std::vector<std::string>{std::string(67, 'b') + " ", std::string(67, 'b') + " ",
                                                                  std::string(16, 'b')}));
  // A word ending at the 68th character, with a space after it, moves down.
  const std::string tail = std::string(66, 'c');
  // "x " and 66 letters fill 68 characters exactly, but more text follows, so the cut goes back to
  // the space after "x".
  EXPECT_EQ(cut_remark_lines("x " + tail + " y"), (std::vector<std::string>{"x ", tail + " y"}));
  // A line of exactly 68 characters stays whole.
  EXPECT_EQ(cut_remark_lines("x " + tail), std::vector<std::string>{"x " + tail});
  // Spaces at the start of the next line are skipped.
  EXPECT_EQ(cut_remark_lines(std::string(67, 'd') + "    y"),
            (std::vector<std::string>{std::string(67, 'd') + " ", "y"}));
}

// In the flags 1 is the mark and 2 says that the entry lies inside the bin above it, so a marked
// content reads 3. Marking the bin turns 0, 2, 2 into 1, 3, 3 and unmarking it turns them back.
// Marking the last crown alone gives 0, 2, 3 and leaves the bin as it was.
TEST_F(trade_fixture, MarkingABinMarksItsListedContentsButNotTheOtherWay) {
  test_creature_item &bin = records.add_item(601, "bin", ITEM_TYPE_BIN);
  test_creature_item &a = records.add_item(602, "a", ITEM_TYPE_CROWN);
  test_creature_item &b = records.add_item(603, "b", ITEM_TYPE_CROWN);
  bin.add_general_ref(GENERAL_REF_CONTAINS_ITEM, 602);
  bin.add_general_ref(GENERAL_REF_CONTAINS_ITEM, 603);
  panel.goods[1] = {&bin, &a, &b};
  panel.goods_flags[1] = {0, TRADE_ENTRY_CONTENT, TRADE_ENTRY_CONTENT};
  panel.counteroffer_pending = 1;
  toggle_trade_mark(panel, 1, 0);
  EXPECT_EQ(panel.goods_flags[1], (std::vector<uint8_t>{1, 3, 3}));
  // Changing what is marked changes the offer, so the standing counter-offer no longer applies.
  EXPECT_FALSE(panel.counteroffer_pending);
  toggle_trade_mark(panel, 1, 0);
  EXPECT_EQ(panel.goods_flags[1], (std::vector<uint8_t>{0, 2, 2}));
  toggle_trade_mark(panel, 1, 2);
  EXPECT_EQ(panel.goods_flags[1], (std::vector<uint8_t>{0, 2, 3}));
}

// The depot's goods: the keepstead's, this caravan's and another
// civilisation's trader goods, a passing item and one not in the building.
struct trade_goods_fixture : trade_fixture {
  // Adds an item to the depot the way a building holds it, through a building_itemst with a use
  // mode. The item belongs to records and the holder to this fixture. The item is returned so that
  // a caller can add its references.
  test_creature_item &good(int32_t id, const std::string &label, int16_t type, uint32_t flags, int16_t role = 0) {
    test_creature_item &item = records.add_item(id, label, type);
    item.flags |= flags;
    auto *held = new building_itemst();
    held->item = &item;
    held->use_mode = role;
    depot.contained_items.push_back(held);
    return item;
  }
  // This runs before the base destructor and before the depot member is destroyed, so the depot
  // does not keep pointers to freed holders.
  ~trade_goods_fixture() override {
    for (building_itemst *held : depot.contained_items) delete held;
    depot.contained_items.clear();
  }
};

TEST_F(trade_goods_fixture, TheListsTakeTheDepotsGoodsSortedWithBinContentsAfterTheirBin) {
  const uint32_t here = ITEM_FLAG_IN_BUILDING, traders = ITEM_FLAG_IN_BUILDING | ITEM_FLAG_TRADER;
  good(701, "ours crown", ITEM_TYPE_CROWN, here);
  // Trader goods count for this caravan only when their owner is its entity, 40. The next crown
  // belongs to 41 and is left out of both lists.
  good(702, "their crown", ITEM_TYPE_CROWN, traders).add_general_ref(GENERAL_REF_ENTITY_ITEMOWNER, 40);
  good(703, "foreign crown", ITEM_TYPE_CROWN, traders).add_general_ref(GENERAL_REF_ENTITY_ITEMOWNER, 41);
  good(704, "loose crown", ITEM_TYPE_CROWN, 0);
  good(705, "passing crown", ITEM_TYPE_CROWN, here, 2);
  test_creature_item &bin = good(706, "oak bin", ITEM_TYPE_BIN, here | ITEM_FLAG_HAS_CONTENTS);
  records.add_item(707, "first ring", ITEM_TYPE_RING);
  records.add_item(708, "second ring", ITEM_TYPE_RING);
  records.add_item(709, "golden amulet", ITEM_TYPE_AMULET);
  for (int32_t id : {707, 708, 709}) bin.add_general_ref(GENERAL_REF_CONTAINS_ITEM, id);
  panel.rebuild_lists = 1;
  // A position left from an earlier list, to show that building the lists scrolls back to the top.
  panel.scroll[1] = 9;
  prepare_trade_lists(panel);
  EXPECT_FALSE(panel.rebuild_lists);
  ASSERT_EQ(panel.goods[0].size(), 1u) << "another civilisation's goods are on neither side";
  EXPECT_EQ(panel.goods[0][0]->id, 702);
  ASSERT_EQ(panel.goods[1].size(), 5u);
  std::vector<int32_t> ids;
  for (const itemst *item : panel.goods[1]) ids.push_back(item->id);
  // Groups are sorted by item type, and the test does not assume whether bins or crowns come
  // first. Wherever the bin lands, its contents follow it directly: 709, 708, 707.
  std::vector<int32_t> expected{706, 709, 708, 707};
  if (ITEM_TYPE_BIN < ITEM_TYPE_CROWN) expected.push_back(701);
  else expected.insert(expected.begin(), 701);
  EXPECT_EQ(ids, expected) << "contents follow the bin in reverse order of its references";
  EXPECT_EQ(panel.group_type[1].size(), 2u) << "contents make no groups";
  EXPECT_EQ(panel.scroll[1], 0);
  // A group header and a goods entry each take three rows: two headers and five goods make 21.
  EXPECT_EQ(panel.row_count[1], 3 * 2 + 3 * 5);
  EXPECT_EQ(panel.row_count[0], 3 + 3);

  // The place of the bin depends on the order of the groups, so it is looked up. The contents
  // start at the place after it.
  const size_t bin_at = size_t(std::find(ids.begin(), ids.end(), 706) - ids.begin());
  panel.goods_flags[1][bin_at] |= TRADE_ENTRY_CONTENTS_HIDDEN;
  // Row counts are stored and not worked out when read, so a flag changed by hand needs a recount.
  // The bin and the loose crown remain: 6 + 6 = 12.
  recount_trade_rows(panel, 1);
  EXPECT_EQ(panel.row_count[1], 3 * 2 + 3 * 2) << "a folded bin lists none of its contents";

  // Only a content's name matches: the bin's group shows.
  panel.filter_text[1] = "AMULET";
  apply_trade_filter(panel, 1);
  // With only two groups, 1 - bin_group is the crowns' group.
  const size_t bin_group = panel.group_type[1][0] == ITEM_TYPE_BIN ? 0 : 1;
  EXPECT_TRUE(panel.group_shown[1][bin_group]);
  EXPECT_FALSE(panel.group_shown[1][1 - bin_group]);
  // An empty filter matches everything, so both groups come back.
  panel.filter_text[1].clear();
  apply_trade_filter(panel, 1);
  EXPECT_TRUE(panel.group_shown[1][0] && panel.group_shown[1][1]);

  // Marks: the bin marked and its contents not still reads all marked.
  panel.goods_flags[1][bin_at] = TRADE_ENTRY_MARKED;
  update_trade_group_marks(panel, 1);
  EXPECT_EQ(panel.group_marks[1][bin_group], 1);
  EXPECT_EQ(panel.group_marks[1][1 - bin_group], 2);
  panel.goods_flags[1][bin_at] = 0;
  // Marks the first content while its bin is unmarked. The group still reads 2, so a mark on a
  // content does not speak for its bin.
  panel.goods_flags[1][bin_at + 1] |= TRADE_ENTRY_MARKED;
  update_trade_group_marks(panel, 1);
  EXPECT_EQ(panel.group_marks[1][bin_group], 2) << "an unmarked bin counts";
}

TEST_F(trade_goods_fixture, TheFirstLookSeesEachGoodOnceAndOnlyWithABroker) {
  good(702, "their crown", ITEM_TYPE_CROWN, ITEM_FLAG_IN_BUILDING | ITEM_FLAG_TRADER)
      .add_general_ref(GENERAL_REF_ENTITY_ITEMOWNER, 40);
  good(701, "ours crown", ITEM_TYPE_CROWN, ITEM_FLAG_IN_BUILDING);
  rebuild_trade_goods(panel);
  // The lists are built already, so the missing broker alone accounts for nothing being seen.
  panel.broker = nullptr;
  trade_first_look(panel);
  EXPECT_TRUE(caravan.appraised_items.empty()) << "no broker, nothing seen";
  panel.broker = &broker;
  // The look is asked for through this flag and done by prepare_trade_lists, which clears it, so
  // it is not repeated with every preparation. The merchants' side is gone through first, hence
  // 702 before 701.
  panel.appraise_pending = 1;
  prepare_trade_lists(panel);
  EXPECT_FALSE(panel.appraise_pending);
  EXPECT_EQ(caravan.appraised_items, (std::vector<int32_t>{702, 701}));
  // A second look finds both ids recorded and adds neither again.
  trade_first_look(panel);
  EXPECT_EQ(caravan.appraised_items.size(), 2u) << "each good once per caravan";
}

TEST_F(trade_fixture, TheScreenOpensOnlyWithACaravanAtTheDepot) {
  // A new panel, since the one in the fixture is already open.
  trade_panelst screen;
  open_trade_screen(screen, depot);  // no site: stays closed
  EXPECT_FALSE(screen.open);
}

// The screen's input on a 160 x 60 grid: the screen spans columns 4 to 131,
// its middle at 68; the keepstead's list runs over columns 70 to 129 with
// its first group header on rows 15 to 17 and its check box at 125 to 127.
struct trade_input_fixture : trade_fixture {
  main_input_framest frame;
  ui_key_set keys;
  // Input works on the game's own trade panel, so these tests use gi.trade_panel and not the panel
  // member of the base fixture.
  game_interfacest &gi = game.main_interface;

  trade_input_fixture() {
    gi.reset(0);
    frame.left_col = 0;
    frame.right_col = 159;
    frame.grid_rows = 60;
    frame.grid_cols = 160;
  }
  ~trade_input_fixture() override {
    // The game's panel may still point to the caravan and items of this fixture, which are about
    // to be destroyed. An empty panel drops those pointers.
    gi.trade_panel = trade_panelst{};
    gi.reset(0);
    enabler.mouse_left_click = enabler.mouse_right_click = enabler.mouse_in_grid = false;
  }
  // Puts the mouse on a cell, presses one button and runs the input once, returning its answer.
  main_input_result click(int32_t col, int32_t row, bool right = false) {
    frame.mouse_col = col;
    frame.mouse_row = row;
    enabler.mouse_in_grid = true;
    (right ? enabler.mouse_right_click : enabler.mouse_left_click) = true;
    return trade_screen_input(frame, keys);
  }
  // The keepstead's side holds a bin with two crowns in it, then two loose crowns.
  void stock_keepstead_side(test_creature_item *items[5]) {
    // The lists and groups are written directly, without a depot to read them from, so the
    // parallel vectors must be kept the same length by hand.
    trade_panelst &screen = gi.trade_panel;
    items[0] = &records.add_item(701, "bin", ITEM_TYPE_BIN);
    for (int32_t k = 1; k < 5; ++k) items[k] = &records.add_item(701 + k, "crown", ITEM_TYPE_CROWN);
    // Only the first two crowns, 702 and 703, are in the bin, matching the content flags below.
    // Crowns 704 and 705 make up the crowns' group.
    items[0]->add_general_ref(GENERAL_REF_CONTAINS_ITEM, 702);
    items[0]->add_general_ref(GENERAL_REF_CONTAINS_ITEM, 703);
    screen.goods[1] = {items[0], items[1], items[2], items[3], items[4]};
    screen.goods_flags[1] = {0, TRADE_ENTRY_CONTENT, TRADE_ENTRY_CONTENT, 0, 0};
    screen.group_type[1] = {ITEM_TYPE_BIN, ITEM_TYPE_CROWN};
    screen.group_subtype[1] = {items[0]->get_subtype(), items[3]->get_subtype()};
    // The bins' group is open and the crowns' group folded, so the two loose crowns take no rows
    // until it is opened.
    screen.group_expanded[1] = {true, false};
    screen.group_shown[1] = {true, true};
    screen.group_marks[1] = {2, 2};
    screen.open = 1;
    screen.caravan = &caravan;
    // Counts 15 rows: two headers, the bin and its two crowns, at three rows each.
    recount_trade_rows(screen, 1);
  }
};

TEST_F(trade_input_fixture, OneCaravanTradesAtOnceTwoOfferTheGroupChoice) {
  world.world_data = new world_datast();
  auto *site = new world_sitest();
  site->id = 3;
  world.world_data->sites.push_back(site);
  const int32_t saved_site = plotinfo.site_id;
  plotinfo.site_id = 3;
  // The one caravan that can trade. The next is still arriving and the last only brings tribute,
  // so neither is offered, and the screen goes straight to bargaining without a choice.
  auto *first = new caravan_recordst{40, 2, 0};
  first->trade_willingness = 50;
  plotinfo.caravans.push_back(first);
  plotinfo.caravans.push_back(new caravan_recordst{40, 1, 0});  // still arriving
  plotinfo.caravans.push_back(new caravan_recordst{40, 2, CARAVAN_FLAG_TRIBUTE});
  trade_panelst &screen = gi.trade_panel;
  open_trade_screen(screen, depot);
  EXPECT_TRUE(screen.open);
  EXPECT_FALSE(screen.choosing_group);
  EXPECT_EQ(screen.caravan, first);
  EXPECT_EQ(screen.reply, 0);
  // Found through entity id 40 in the world's list, where the base fixture put the merchants.
  EXPECT_EQ(screen.merchant_entity, &merchants);

  // The second opening has to start from an empty panel, or the caravan chosen before would still
  // be in it.
  screen = trade_panelst{};
  // Its willingness is not set, unlike that of the first, which is why it greets with 27 where the
  // first gave 0.
  auto *second = new caravan_recordst{40, 2, 0};
  plotinfo.caravans.push_back(second);
  open_trade_screen(screen, depot);
  EXPECT_TRUE(screen.choosing_group);
  EXPECT_EQ(screen.candidate_caravans.size(), 2u);
  EXPECT_EQ(click(20, 12), MAIN_INPUT_DONE);  // the second group's rows
  EXPECT_FALSE(screen.choosing_group);
  EXPECT_EQ(screen.caravan, second);
  EXPECT_EQ(screen.reply, 27) << "an unwilling caravan's greeting";

  delete site;
  // The site is deleted by hand, so its pointer is taken out of the list before the world data
  // goes as well.
  world.world_data->sites.clear();
  delete world.world_data;
  world.world_data = nullptr;
  plotinfo.site_id = saved_site;
}

TEST_F(trade_input_fixture, BinsMarkTheirContentsAndGroupBoxesMarkTheRest) {
  test_creature_item *items[5];
  stock_keepstead_side(items);
  trade_panelst &screen = gi.trade_panel;
  // Bin header 15, the bin 18, its two crowns 21 and 24, the crowns' header 27.
  EXPECT_EQ(click(126, 19), MAIN_INPUT_DONE);  // a bin takes its mark on its box
  // The box of the bin covers rows 18 to 20, so row 19 marks it and both of its crowns.
  EXPECT_EQ(screen.goods_flags[1], (std::vector<uint8_t>{1, 3, 3, 0, 0}));
  EXPECT_EQ(click(126, 19), MAIN_INPUT_DONE);
  // Row 22 is the first crown in the bin. A content is marked by a click on its row, away from the
  // box, and its bin stays unmarked.
  EXPECT_EQ(click(100, 22), MAIN_INPUT_DONE);  // one crown in the bin alone
  EXPECT_EQ(screen.goods_flags[1], (std::vector<uint8_t>{0, 3, 2, 0, 0}));

  screen.goods_flags[1][3] = TRADE_ENTRY_MARKED;
  // With some of the group marked, the box marks the rest; only when all are marked does it unmark
  // them. The group is folded, yet its goods are marked all the same.
  EXPECT_EQ(click(126, 28), MAIN_INPUT_DONE);  // the crowns' box with one marked
  EXPECT_EQ(screen.goods_flags[1][3] & 1, 1);
  EXPECT_EQ(screen.goods_flags[1][4] & 1, 1);
  EXPECT_EQ(screen.group_marks[1][1], 1);
  EXPECT_EQ(click(126, 28), MAIN_INPUT_DONE);  // all marked: unmarks all
  EXPECT_EQ(screen.goods_flags[1][3] & 1, 0);
  EXPECT_EQ(screen.goods_flags[1][4] & 1, 0);

  // The bin's name hides its contents and leaves its mark.
  EXPECT_EQ(click(80, 19), MAIN_INPUT_DONE);
  EXPECT_TRUE(screen.goods_flags[1][0] & TRADE_ENTRY_CONTENTS_HIDDEN);
  EXPECT_EQ(screen.goods_flags[1][0] & TRADE_ENTRY_MARKED, 0);
  // Two headers and the bin remain, at three rows each.
  EXPECT_EQ(screen.row_count[1], 9);
}

TEST_F(trade_input_fixture, OnceTheMerchantsSpeakTheWheelScrollsOnlyTheSpeech) {
  test_creature_item *items[5];
  stock_keepstead_side(items);
  trade_panelst &screen = gi.trade_panel;
  // A long list would scroll if the wheel reached it, so the 0 below means that it was held back,
  // not that there was nowhere to go.
  screen.row_count[1] = 300;  // long enough for a scroll bar
  screen.speech_lines.assign(10, "words");
  screen.reply = -1;
  // Column 100 is right of the middle at 68, over the keepstead's list.
  frame.mouse_col = 100;
  frame.mouse_row = 30;
  enabler.mouse_in_grid = true;
  keys.insert(interface_key::CONTEXT_SCROLL_DOWN);
  EXPECT_EQ(trade_screen_input(frame, keys), MAIN_INPUT_GO_ON);
  EXPECT_EQ(screen.scroll[1], 0);
  EXPECT_TRUE(keys.empty()) << "wheel keys over the screen never reach the map";
  // Column 50 is left of the middle, where the speech is shown. The key is put in again because
  // the first call took it out.
  frame.mouse_col = 50;
  keys.insert(interface_key::CONTEXT_SCROLL_DOWN);
  EXPECT_EQ(trade_screen_input(frame, keys), MAIN_INPUT_DONE);
  EXPECT_EQ(screen.speech_scroll, 1);
}

TEST_F(trade_input_fixture, OkayLeavesTheCounterOfferMarkedAndARightClickCloses) {
  test_creature_item *items[5];
  stock_keepstead_side(items);
  trade_panelst &screen = gi.trade_panel;
  screen.goods_flags[1][3] = TRADE_ENTRY_MARKED;
  screen.counteroffer_goods = {items[3]};
  screen.counteroffer_pending = 1;
  // Row 19 would be the bin if the list were in use, so its flag shows that the click did not
  // reach through the view.
  EXPECT_EQ(click(100, 19), MAIN_INPUT_GO_ON) << "the keepstead's list is hidden by the view";
  EXPECT_EQ(screen.goods_flags[1][0] & 1, 0);
  // This is the Okay button. It closes the view but keeps the marks and the pending state, so
  // proposing next takes up the counter-offer.
  EXPECT_EQ(click(125, 13), MAIN_INPUT_DONE);
  EXPECT_TRUE(screen.counteroffer_goods.empty());
  EXPECT_EQ(screen.goods_flags[1][3] & 1, 1);
  EXPECT_TRUE(screen.counteroffer_pending);

  EXPECT_EQ(click(30, 40), MAIN_INPUT_GO_ON);  // an empty area: swallowed
  // A left click on nothing is still used up, so whatever handles input after the screen does not
  // see it.
  EXPECT_FALSE(enabler.mouse_left_click);
  EXPECT_EQ(click(30, 40, true), MAIN_INPUT_DONE);
  EXPECT_FALSE(screen.open);
}

}  // namespace

// Drawn on a 160 x 60 grid: a bin's contents sit two columns further right
// than the goods of its side, and the bin counts what it holds.
TEST_F(trade_goods_fixture, TheListsDrawContentsIndentedUnderTheirBin) {
  scoped_screen grid{160, 60};
  good(701, "plain crown", ITEM_TYPE_CROWN, ITEM_FLAG_IN_BUILDING);
  test_creature_item &bin = good(706, "oak bin", ITEM_TYPE_BIN, ITEM_FLAG_IN_BUILDING | ITEM_FLAG_HAS_CONTENTS);
  records.add_item(707, "first ring", ITEM_TYPE_RING);
  records.add_item(708, "second ring", ITEM_TYPE_RING);
  for (int32_t id : {707, 708}) bin.add_general_ref(GENERAL_REF_CONTAINS_ITEM, id);
  panel.merchant_present = 1;
  // Rendering is called without prepare_trade_lists, so the lists drawn here have to be built by
  // the render itself from the depot's goods.
  panel.rebuild_lists = 1;
  render_trade_screen(panel, 0, 159, 0);
  int32_t crown_x = 0, crown_y = 0, ring_x = 0, ring_y = 0, x = 0, y = 0;
  // Positions are searched for and compared with each other, because the order of the groups
  // decides the rows.
  ASSERT_TRUE(find_seen("plain crown", crown_x, crown_y));
  ASSERT_TRUE(find_seen("first ring", ring_x, ring_y));
  EXPECT_EQ(ring_x, crown_x + 2);
  ASSERT_TRUE(find_seen("Contains 2 items", x, y));
  EXPECT_EQ(x, 77) << "the keepstead side's goods rows start at column 70";
  EXPECT_TRUE(find_seen("Value: ", x, y)) << "a broker appraises";

  // A folded bin lists nothing under it.
  blank_grids();
  // The bin is found by its id, since its place in the list depends on how the item types sort.
  for (size_t k = 0; k < panel.goods[1].size(); ++k)
    if (panel.goods[1][k]->id == 706) panel.goods_flags[1][k] |= TRADE_ENTRY_CONTENTS_HIDDEN;
  recount_trade_rows(panel, 1);
  render_trade_screen(panel, 0, 159, 0);
  EXPECT_FALSE(shows("first ring"));
  EXPECT_TRUE(shows("plain crown"));
}
