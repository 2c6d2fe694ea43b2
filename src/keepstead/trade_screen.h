#pragma once
// The trade screen: bargaining with a merchant caravan at the trade depot.
// Its record holds both goods lists (side 0 the merchants', side 1 the
// keepstead's) with their marks, the merchants' reply and remarks and the
// standing counter-offer; its operations open it from the depot, begin a
// trade, take the screen's clicks, mark goods, and settle Seize, Trade and
// Offer as gift. The lists are filled from the depot by the drawing side.

#include <cstdint>
#include <string>
#include <vector>

#include "keepstead/interface_panel.h"
#include "ui/abstract_interface.h"

struct building_tradedepotst;
struct caravan_recordst;
struct historical_entityst;
struct itemst;
struct main_input_framest;
struct unitst;
struct world_sitest;
enum main_input_result : int32_t;

// Bits of a goods entry's flags.
inline constexpr uint8_t TRADE_ENTRY_MARKED = 0x1;
inline constexpr uint8_t TRADE_ENTRY_CONTENT = 0x2;          // listed under the bin that holds it
inline constexpr uint8_t TRADE_ENTRY_CONTENTS_HIDDEN = 0x4;  // on a bin

struct trade_panelst : interface_panelst {
    uint8_t choosing_group = 0;  // the merchant-group choice shows instead of the trade
    std::vector<caravan_recordst *> candidate_caravans;
    int32_t candidate_scroll = 0;
    bool candidate_drag = false;
    std::string merchant_title, merchant_name, keepstead_title;
    world_sitest *site = nullptr;
    building_tradedepotst *depot = nullptr;
    caravan_recordst *caravan = nullptr;
    historical_entityst *merchant_entity = nullptr;
    uint8_t still_unloading = 0, merchant_present = 0;
    unitst *merchant_unit = nullptr;
    unitst *broker = nullptr;
    std::vector<itemst *> goods[2];
    std::vector<uint8_t> goods_flags[2];  // TRADE_ENTRY_* bits, parallel to goods
    int32_t row_count[2] = {0, 0};
    std::vector<int32_t> group_type[2], group_subtype[2];
    std::vector<bool> group_expanded[2], group_shown[2];
    std::vector<int32_t> group_marks[2];  // 1 all marked, 2 not all
    int32_t scroll[2] = {0, 0};
    bool drag[2] = {false, false};
    std::string filter_text[2];
    uint8_t filter_active[2] = {0, 0};
    // The merchants' reply: -1 the remarks stand, 0 greeting, 7 trade
    // accepted, 24 counter-offer, and the other answers of the screen.
    int16_t reply = 0;
    uint8_t rebuild_lists = 0, appraise_pending = 0;
    uint8_t counteroffer_pending = 0;
    std::vector<itemst *> counteroffer_goods;
    int32_t counteroffer_scroll = 0;
    bool counteroffer_drag = false;
    std::vector<std::string> speech_lines;
    int32_t speech_scroll = 0;
    bool speech_drag = false;
};

// Opens the screen on a depot when a caravan (no tribute) stands there:
// straight on the trade with one, on the group choice with several.
// Nothing happens without the keepstead's site or a caravan.
void open_trade_screen(trade_panelst &panel, building_tradedepotst &depot);
// Begins trading with one caravan: titles, the merchant who speaks, the
// greeting, and the lists to be rebuilt.
void begin_trade(trade_panelst &panel, caravan_recordst &caravan);
// Flips an entry's mark and carries it to the listed items it contains; a
// standing counter-offer lapses.
void toggle_trade_mark(trade_panelst &panel, int32_t side, int32_t index);

// What the marked goods come to: values for the merchants, the room left in
// the caravan's loads for a trade and for a gift (whole units and
// millionths), the ethical offences, and whether a gift may be offered.
struct trade_sumsst {
    int32_t their_value = 0, our_value = 0;
    int32_t trade_room[2] = {0, 0};
    int32_t offer_room[2] = {0, 0};
    bool animal_offence = false, plant_offence = false;
    bool gift_allowed = true;
    int32_t profit = 0;
};
trade_sumsst compute_trade_sums(const trade_panelst &panel);

// The three buttons.
void seize_goods(trade_panelst &panel, const trade_sumsst &sums);
void propose_trade(trade_panelst &panel, const trade_sumsst &sums);
void offer_gift(trade_panelst &panel, const trade_sumsst &sums);

// The merchants' answer to a trade they would not lose on, from the two
// bargaining rolls; `trade_room` is the room left in their loads.
void evaluate_trade_offer(trade_panelst &panel, int32_t their_value, int32_t our_value, const int32_t trade_room[2]);
// The answer for given rolls of the merchant (c) and the broker (d): the
// offer stands when its margin is 50% or more, the merchant rolled lower, the
// merchant's edge over the broker is below the margin, or a counter-offer
// stands; otherwise it is refused and the merchants ask for more.
void settle_trade_offer(trade_panelst &panel, int32_t their_value, int32_t our_value, const int32_t trade_room[2],
                        int32_t c, int32_t d);
// The merchant's edge in percent: (c - d) * 100 / d, or 100 when d is 0 or less.
int32_t trade_offer_edge(int32_t c, int32_t d);
// An offensive offer costs the caravan's willingness, less for a good
// placating roll of the broker.
void lose_merchant_patience(trade_panelst &panel);
// The merchants' remark when a claimed artifact changes hands.
void merchant_artifact_remark(trade_panelst &panel, itemst &item, const historical_entityst *new_owner,
                              const historical_entityst *previous_owner, bool gift, bool seized);
// Cuts a remark into speech lines of at most 68 characters at spaces; a word
// longer than a line is split after 67 of its characters.
std::vector<std::string> cut_remark_lines(const std::string &text);
// Removes the item's stolen and offered marks.
void clear_entity_trade_refs(itemst &item);

// The screen's input of a frame (link 9 of the keepstead's chain).
main_input_result trade_screen_input(main_input_framest &frame, ui_key_set &keys);

// The list upkeep the input asks of the drawing side: each list's height in
// grid rows (three a shown group header or listed entry), and each group's
// mark (1 every entry marked, 2 not all).
void recount_trade_rows(trade_panelst &panel, int32_t side);
// Each shown group's mark: 0 nothing counted, 1 every counted entry marked,
// 2 some not; an unmarked entry inside a marked bin goes with the bin and is
// not counted.
void update_trade_group_marks(trade_panelst &panel, int32_t side);

// The lists from the depot's goods (the merchants' of this caravan's
// civilisation, the keepstead's), sorted by kind, grouped, bins followed by
// their contents; filters, scrolls to the top and recounts each side.
void rebuild_trade_goods(trade_panelst &panel);
// The groups the side's search text shows (by an item's or a bin content's
// name or the kind's), then the side's marks.
void apply_trade_filter(trade_panelst &panel, int32_t side);
// The broker's first look: practice in appraisal for each of the merchants'
// goods not seen before; every good of both sides is then seen.
void trade_first_look(trade_panelst &panel);
// Whatever of the two the screen asks for before it is shown.
void prepare_trade_lists(trade_panelst &panel);
// The entries an expanded group lists, in order: its own entries, each
// followed by its contents unless it folds them.
std::vector<size_t> trade_listed_entries(const trade_panelst &panel, int32_t side, size_t group);
// Draws the open screen over the area columns `left` to `right`: the group
// choice, or the trade with the merchant's words, both lists (or the
// counter-offer), the totals, the weight the caravan can still take and the
// buttons. The lists are rebuilt first when the screen asks for it.
void render_trade_screen(trade_panelst &panel, int32_t left, int32_t right, uint32_t now);
