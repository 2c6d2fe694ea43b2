// What the merchants say and how the trade screen is drawn: the greeting's
// rules, the ethical civilisations, the mood line's words, and the screen's
// footer, buttons and messages where the input expects them.
#include <gtest/gtest.h>

#include <string>

#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "history/entity.h"
#include "keepstead/plotinfo.h"
#include "keepstead/trade_screen.h"
#include "keepstead/trade_speech.h"
#include "keepstead/visit_records.h"
#include "objects/building_kinds.h"
#include "render/support/screen_fixture.h"
#include "ui/support/grid_reading.h"
#include "ui/support/unit_list_world.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Speech and drawing are checked on a trade panel wired to records that the fixture owns: a
// caravan, a depot, the merchants' entity and two units. Some answers also depend on globals,
// namely plotinfo and the world's entity list. Inside a test the edits pile up, so an expected
// line often rests on changes made several lines earlier and the steps can't be reordered.
struct TradeSpeech : testing::Test {
  unit_list_world records;
  trade_panelst panel;
  caravan_recordst caravan;
  historical_entityst merchants;
  entity_rawst merchants_raw;
  unitst merchant, broker;
  building_tradedepotst depot;
  // Member initialisers run before the constructor body, so these two still catch the values from
  // before the fixture overwrites them.
  uint8_t saved_capital = plotinfo.is_capital;
  int16_t saved_race = plotinfo.race_id;

  // The starting values keep the special greetings off: race 7 against 8, entity 40 against
  // civilisation 41, and no capital. Tests then switch one condition on at a time.
  TradeSpeech() {
    merchants.id = 40;
    merchants.race = 7;
    merchants.entity_raw = &merchants_raw;
    caravan.entity_id = 40;
    caravan.trade_willingness = 50;
    caravan.allowed_weight = 1000;
    plotinfo.civ_id = 41;
    plotinfo.race_id = 8;
    plotinfo.is_capital = 0;
    world.entities.push_back(&merchants);
    panel.open = 1;
    panel.caravan = &caravan;
    panel.depot = &depot;
    panel.merchant_entity = &merchants;
    panel.merchant_unit = &merchant;
    panel.merchant_present = 1;
    panel.reply = 0;
  }
  ~TradeSpeech() override {
    // The list holds the address of a member of this fixture, so it has to be emptied before that
    // member is destroyed.
    world.entities.clear();
    plotinfo.is_capital = saved_capital;
    plotinfo.race_id = saved_race;
  }
};

// Conditions are added and not taken back, so each new line also proves that its rule outranks the
// earlier ones. At civ_id 40, for example, the shared race and the plant ethic still hold, yet the
// home greeting is given.
TEST_F(TradeSpeech, TheGreetingFollowsTheFirstRuleThatHolds) {
  EXPECT_EQ(trade_reply_words(panel).rfind("Greetings.  The craftsmanship of the ", 0), 0u) << "no broker: craftsman";
  EXPECT_NE(trade_reply_words(panel).find(" is unparalleled.  Let's make a deal!"), std::string::npos);

  merchants.race = 8;
  EXPECT_EQ(trade_reply_words(panel),
            "Greetings from our mountain halls to yours.  Let us strengthen our bonds in trade.");

  merchants_raw.base_ethic[ETHIC_KILL_PLANT] = ETHIC_RESPONSE_MISGUIDED;
  EXPECT_EQ(trade_reply_words(panel), "Greetings.  We are enchanted by your more ethical works.  We've come to trade.");

  plotinfo.civ_id = 40;
  EXPECT_EQ(trade_reply_words(panel), "Greetings from the Vudizurododus.  Your efforts are legend there.  Let us trade!");
  plotinfo.is_capital = 1;
  EXPECT_EQ(trade_reply_words(panel), "Greetings from the outer lands.  Your efforts are legend there.  Let us trade!");
}

// Either ethic can be enough: animals at ONLY_IF_SANCTIONED fail beside an ACCEPTABLE plant ethic
// but pass beside an UNTHINKABLE one.
TEST_F(TradeSpeech, EthicalCivilisationsAndTheirWords) {
  const struct {
    int16_t animal, plant;
    bool ethical;
  } cases[] = {
      {ETHIC_RESPONSE_JUSTIFIED_IF_SELF_DEFENSE, ETHIC_RESPONSE_ACCEPTABLE, true},
      {ETHIC_RESPONSE_JUSTIFIED_IF_EXTREME_REASON, ETHIC_RESPONSE_ACCEPTABLE, true},
      {ETHIC_RESPONSE_ONLY_IF_SANCTIONED, ETHIC_RESPONSE_ACCEPTABLE, false},
      {ETHIC_RESPONSE_ONLY_IF_SANCTIONED, ETHIC_RESPONSE_UNTHINKABLE, true},
      {ETHIC_RESPONSE_REQUIRED, ETHIC_RESPONSE_REQUIRED, false},
  };
  for (const auto &c : cases) {
    merchants_raw.base_ethic[ETHIC_KILL_ANIMAL] = c.animal;
    merchants_raw.base_ethic[ETHIC_KILL_PLANT] = c.plant;
    EXPECT_EQ(trade_civ_is_ethical(&merchants), c.ethical) << c.animal << " " << c.plant;
    panel.reply = 8;
    EXPECT_EQ(trade_reply_words(panel), c.ethical ? "You are too kind." : "I will see that our leader gets this offering.");
  }
  EXPECT_FALSE(trade_civ_is_ethical(nullptr));

  // A robbed caravan of an ethical people comes back offended.
  merchants_raw.base_ethic[ETHIC_KILL_ANIMAL] = ETHIC_RESPONSE_APPALLING;
  // The ethic is set before the first check, so the plain question shows that the robbed flag is
  // needed as well.
  panel.reply = 27;
  EXPECT_EQ(trade_reply_words(panel), "What do you want?");
  caravan.flags |= CARAVAN_FLAG_ROBBED;
  EXPECT_EQ(trade_reply_words(panel),
            "A hairy drunkard has come hither to once more disrespect the sanctity of life, I see.");
  panel.reply = -1;
  EXPECT_EQ(trade_reply_words(panel), "");
}

// The pairs 100 and 99, 20 and 19, and 1 and 0 pin the exact steps; 60 and 40 are single samples.
// The verb turns from "seems" to "is" at 19 and carries its own spaces.
TEST(TradeMood, ThePhraseAndItsVerbByMood) {
  const struct {
    int32_t mood;
    const char *verb, *phrase;
    int8_t fg;
  } cases[] = {
      {100, " seems ", "ecstatic with the trading", 2},     {99, " seems ", "very happy about the trading", 3},
      {60, " seems ", "pleased with the trading", 1},       {40, " seems ", "willing to trade", 7},
      {20, " seems ", "to be rapidly losing patience", 6},  {19, " is ", "not going to take much more of this", 4},
      {1, " is ", "not going to take much more of this", 4}, {0, " is ", "unwilling to trade", 5},
  };
  for (const auto &c : cases) {
    const trade_mood_phrasest p = trade_mood_phrase(c.mood);
    EXPECT_STREQ(p.verb, c.verb) << c.mood;
    EXPECT_STREQ(p.phrase, c.phrase) << c.mood;
    EXPECT_EQ(p.fg, c.fg) << c.mood;
  }
}

// On a 160 x 60 grid the window spans columns 4 to 131 with its halves
// meeting at column 68; the footer's rows are 50 to 55.
TEST_F(TradeSpeech, TheScreenDrawsItsWordsTotalsAndButtons) {
  scoped_screen grid{160, 60};
  panel.broker = &broker;  // an appraiser: values are shown
  plotinfo.civ_id = 40;
  render_trade_screen(panel, 0, 159, 0);
  EXPECT_EQ(seen_row(7, 17, 34), "\"Greetings from the Vudizurododus.") << "the words in quotes, wrapped";
  // Both signs are raw character codes of the grid, so they are built from a number and appended;
  // each adds one cell to the widths read below.
  const std::string currency(1, char(15)), weight(1, char(226));
  EXPECT_EQ(seen_row(52, 6, 17), "Trader Profit: 0" + currency);
  EXPECT_EQ(seen_row(53, 6, 21), "Allowed Weight: 1000" + weight);
  EXPECT_EQ(seen_row(54, 66, 5), "Trade");
  EXPECT_EQ(seen_row(54, 41, 5), "Seize");
  EXPECT_EQ(seen_row(54, 91, 13), "Offer as gift");
  EXPECT_EQ(seen_row(51, 40, 8), "Mark all");
  EXPECT_EQ(seen_row(51, 118, 10), "Unmark all");
  EXPECT_EQ(seen_row(13, 8, 3), "...") << "the empty search box of the merchants' side";

  // Without blanking, text left by the previous drawing could satisfy or spoil the next checks.
  blank_grids();
  panel.counteroffer_pending = 1;
  // A negative allowance changes the label and is printed without its sign: -3 reads as an excess
  // of 3.
  caravan.allowed_weight = -3;
  render_trade_screen(panel, 0, 159, 0);
  EXPECT_EQ(seen_row(54, 59, 19), "Accept Counteroffer");
  EXPECT_EQ(seen_row(53, 6, 17), "Excess Weight: 3" + weight);

  blank_grids();
  panel.merchant_present = 0;
  render_trade_screen(panel, 0, 159, 0);
  EXPECT_TRUE(shows("There are no merchants present with which to trade."));
  EXPECT_FALSE(shows("Trade "));
  EXPECT_FALSE(shows("Allowed Weight"));

  blank_grids();
  // The group question is drawn although merchant_present is still 0. Listing one caravan twice is
  // enough to give two candidates.
  panel.choosing_group = 1;
  panel.candidate_caravans = {&caravan, &caravan};
  render_trade_screen(panel, 0, 159, 0);
  EXPECT_EQ(seen_row(6, 6, 38), "Select a merchant group to trade with:");
}

} // namespace
