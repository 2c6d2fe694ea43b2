// The bargaining behind the trade screen's three buttons: what the marked
// goods come to, how the merchants answer a trade, a seizure or a gift, how
// the goods change hands, the caravan's willingness, the counter-offer they
// make when they want more, and their remarks on claimed artifacts.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/converters/ethic_tables.h"
#include "defs/item_types.h"
#include "history/entity.h"
#include "keepstead/plotinfo.h"
#include "keepstead/trade_screen.h"
#include "keepstead/visit_records.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "render/screen.h"
#include "units/social_roll.h"
#include "units/unit.h"
#include "world/map_access.h"
#include "world/world.h"

namespace {

// A marked keepstead item with this bit rules out a gift in compute_trade_sums; it does not hinder
// a trade.
constexpr uint32_t ITEM_BROUGHT_IN = 1u << 14;
// The greatest length of a remark line, counting the space kept at its end.
constexpr int32_t REMARK_LINE = 68;
constexpr int16_t LEAVING_SOON = 501;

// A weight in two parts, whole units and millionths of a unit, which are always added and compared
// together as a pair.
struct weightst {
  int32_t whole = 0, millionths = 0;
};

weightst total_weight(itemst &item) {
  weightst w;
  // This call has to come before the fraction is read, or the two parts could stem from different
  // states of the item. Items that are not item_actualst keep a fraction of 0.
  w.whole = item.get_total_weight();  // refreshes the cached pair when stale
  if (const auto *actual = dynamic_cast<const item_actualst *>(&item)) w.millionths = actual->weight_fraction;
  return w;
}

void add_room(int32_t room[2], const weightst &w, int32_t sign) {
  add_weight_amount(room[0], room[1], sign * w.whole, sign * w.millionths);
}

// A room of exactly 0 still fits; a negative whole part means too much weight.
bool room_fits(const int32_t room[2]) { return room[0] >= 0; }

// A weight fits a room: whole parts compared, then millionths on a tie.
bool weight_fits(const weightst &w, const int32_t room[2]) {
  // With a room of 5 and 300000 millionths, a weight of 5 and 200000 fits while 5 and 400000 does
  // not.
  return w.whole < room[0] || (w.whole == room[0] && w.millionths <= room[1]);
}

// Null means the item stands in no container, which compute_trade_sums takes as a top-level entry.
itemst *container_of(const itemst &item) {
  for (general_refst *ref : item.general_refs)
    if (ref && ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) return ref->get_item();
  return nullptr;
}

int32_t entry_value(const trade_panelst &panel, const itemst &item) {
  // Both sides are valued with the merchants' entity, so the two sums can be set against each
  // other.
  return item.get_value_with_contents(panel.merchant_entity, false, true);
}

// The side's entries listed under `holder` (the items it holds that the
// list shows).
std::vector<int32_t> listed_contents(const trade_panelst &panel, int32_t side, const itemst *holder) {
  // Indices are returned rather than items because the marks are kept by index. Each call walks
  // the side's whole list.
  std::vector<int32_t> found;
  const std::vector<itemst *> &goods = panel.goods[side];
  for (size_t j = 0; j < goods.size(); ++j)
    if (goods[j] && goods[j] != holder && container_of(*goods[j]) == holder) found.push_back(int32_t(j));
  return found;
}

bool marked(const trade_panelst &panel, int32_t side, int32_t index) {
  return (panel.goods_flags[side][size_t(index)] & TRADE_ENTRY_MARKED) != 0;
}

// An entity without raw data counts as having no opinion, so it takes no offence.
int16_t ethic_response(const historical_entityst *entity, int32_t action) {
  if (!entity || !entity->entity_raw) return ETHIC_RESPONSE_NONE;
  return entity->entity_raw->base_ethic[action];
}

// Animals are judged more strictly than plants: even the answers that excuse killing for an
// extreme reason or in self-defence count as offence here, while plant_offence needs outright
// disapproval.
bool animal_offence(const trade_panelst &panel, const itemst &item) {
  if (!panel.merchant_entity || !item.uses_animal_kill_material()) return false;
  const int16_t response = ethic_response(panel.merchant_entity, ETHIC_KILL_ANIMAL);
  return response == ETHIC_RESPONSE_JUSTIFIED_IF_EXTREME_REASON || response == ETHIC_RESPONSE_JUSTIFIED_IF_SELF_DEFENSE ||
         ethic_response_is_disapproval(response);
}

bool plant_offence(const trade_panelst &panel, const itemst &item) {
  if (!panel.merchant_entity || !item.uses_plant_kill_material()) return false;
  return ethic_response_is_disapproval(ethic_response(panel.merchant_entity, ETHIC_KILL_PLANT));
}

bool offensive(const trade_panelst &panel, const itemst &item) {
  return animal_offence(panel, item) || plant_offence(panel, item);
}

// A reply that alternates between two answers, starting at either.
void alternate(trade_panelst &panel, int16_t first) {
  // The replies come in pairs, first and first + 1, so repeating a refused offer shows a changed
  // answer. With first 12, reply 12 becomes 13 and 13 becomes 12; after any other reply one of the
  // two is drawn at random.
  if (panel.reply == first) panel.reply = int16_t(first + 1);
  else if (panel.reply == first + 1) panel.reply = first;
  else panel.reply = int16_t(first + int16_t(random_below(2)));
}

// Willingness is kept in 0..100; at 0 the merchants are done and leave.
void set_willingness(caravan_recordst &caravan, int64_t value) {
  // The value comes in as 64 bits so that a caller's sum cannot overflow before it is limited: 97
  // + 5 is kept as 100. Raising the willingness does not take back the done-trading flag.
  if (value <= 0) {
    caravan.trade_willingness = 0;
    caravan.flags |= CARAVAN_FLAG_DONE_TRADING;
    caravan.time_remaining = 1;
  } else {
    caravan.trade_willingness = int32_t(std::min<int64_t>(value, 100));
  }
}

// Only ever shortens the stay: 900 becomes 501, while 300, or the 1 left by set_willingness, is
// untouched.
void leave_soon(caravan_recordst &caravan) {
  if (caravan.time_remaining > LEAVING_SOON) caravan.time_remaining = LEAVING_SOON;
}

const historical_entityst *keepstead_group() { return get_entity_by_id(world.entities, plotinfo.group_id); }

// Takes the item out of its container into the depot.
void into_depot(trade_panelst &panel, itemst &item, bool in_building) {
  // With in_building false the flag is left as it stands, not cleared. It matters later, since
  // rebuild_trade_goods lists only items that carry it.
  item.remove_from_container();
  if (panel.depot) panel.depot->add_contained_item(&item);
  if (in_building) item.flags |= ITEM_FLAG_IN_BUILDING;
}

// False for an item in no container, whichever kind is asked for.
bool in_trader_container(const itemst &item, bool trader) {
  const itemst *holder = container_of(item);
  return holder && ((holder->flags & ITEM_FLAG_TRADER) != 0) == trader;
}

// True tells the caller to stop. The loss of patience may already end the trading; the cap on the
// time set afterwards cannot lengthen the stay again.
bool offence_answered(trade_panelst &panel, const trade_sumsst &sums) {
  if (!sums.animal_offence && !sums.plant_offence) return false;
  panel.reply = sums.animal_offence && sums.plant_offence ? 18 : sums.animal_offence ? 19 : 20;
  lose_merchant_patience(panel);
  if (panel.caravan) leave_soon(*panel.caravan);
  return true;
}

bool done_trading(const trade_panelst &panel) {
  return panel.caravan && (panel.caravan->flags & CARAVAN_FLAG_DONE_TRADING);
}

// The keepstead's goods that the merchants take, as merchant goods.
void hand_to_merchants(trade_panelst &panel, itemst &item) {
  // An item in one of the keepstead's containers is set out in the depot, while one whose
  // container belongs to a trader stays inside.
  if (panel.merchant_entity) item.set_entity_claim(panel.merchant_entity->id, true);
  if (in_trader_container(item, false)) into_depot(panel, item, true);
}

struct counter_candidatest {
  int32_t index;
  int32_t value;
  weightst weight;
};

// Looks for unmarked keepstead goods that would satisfy the merchants. The sum wanted is the edge,
// held between 1 and 50 percent, of their goods' value: an edge of 20 on goods worth 300 asks for
// 60, an edge of 80 for 150. The first pass takes single goods, the second whole containers. The
// room is used up along the way, so the caller passes a copy.
void make_counteroffer(trade_panelst &panel, int32_t edge, int32_t their_value, int32_t room[2]) {
  int64_t want = int64_t(std::clamp(edge, 1, 50)) * their_value / 100;
  want = std::max<int64_t>(want, 1);
  const std::vector<itemst *> &ours = panel.goods[1];
  std::vector<counter_candidatest> candidates;
  for (size_t i = 0; i < ours.size(); ++i) {
    itemst *item = ours[i];
    if (!item || marked(panel, 1, int32_t(i)) || offensive(panel, *item)) continue;
    // Containers with listed contents wait for the second pass, where their contents are known to
    // be spoken for.
    if (!listed_contents(panel, 1, item).empty()) continue;
    const weightst w = total_weight(*item);
    if (!weight_fits(w, room)) continue;
    candidates.push_back({int32_t(i), entry_value(panel, *item), w});
  }
  std::vector<int32_t> recorded;
  while (want > 0) {
    // Each pick shrinks the room, so what fitted a round ago may no longer do so.
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&](const counter_candidatest &c) { return !weight_fits(c.weight, room); }),
                     candidates.end());
    if (candidates.empty()) break;
    size_t pick = candidates.size() - 1;
    // Picks the value nearest to what is still wanted; the strict comparison from the end lets the
    // later entry win a tie. Wanting 60 from values 50, 70 and 20 takes the 70, which leaves -10
    // and ends the loop. Since each pick is erased, goods worth nothing cannot keep it running.
    for (size_t k = candidates.size(); k-- > 0;)
      if (std::llabs(candidates[k].value - want) < std::llabs(candidates[pick].value - want)) pick = k;
    const counter_candidatest chosen = candidates[pick];
    recorded.push_back(chosen.index);
    want -= chosen.value;
    add_room(room, chosen.weight, -1);
    candidates.erase(candidates.begin() + std::ptrdiff_t(pick));
  }
  const auto is_recorded = [&](int32_t i) { return std::find(recorded.begin(), recorded.end(), i) != recorded.end(); };
  for (size_t i = 0; i < ours.size() && want >= 1; ++i) {
    itemst *item = ours[i];
    if (!item || is_recorded(int32_t(i)) || offensive(panel, *item)) continue;
    const std::vector<int32_t> inside = listed_contents(panel, 1, item);
    if (inside.empty()) continue;
    // A container is taken only when all its listed contents are marked or already picked. Their
    // weight has been counted by then, so only the container's own is charged: 30 in all with
    // contents of 12 and 8 costs 10. Its value is likewise taken without the contents.
    weightst w = total_weight(*item);
    bool all_taken = true;
    for (int32_t j : inside) {
      if (!marked(panel, 1, j) && !is_recorded(j)) all_taken = false;
      const weightst content = total_weight(*ours[size_t(j)]);
      add_weight_amount(w.whole, w.millionths, -content.whole, -content.millionths);
    }
    if (!all_taken || w.whole > room[0]) continue;
    recorded.push_back(int32_t(i));
    add_room(room, w, -1);
    want -= item->get_value(panel.merchant_entity);
  }
  // When the goods cannot meet the demand, the picks are dropped before any mark is set, so the
  // player's offer stays as it was.
  if (want >= 1) {
    alternate(panel, 25);
    return;
  }
  // The picked goods are marked in the keepstead's list, and the pending flag makes
  // settle_trade_offer accept the next proposal that reaches it.
  panel.counteroffer_pending = 1;
  panel.counteroffer_goods.clear();
  for (int32_t i : recorded) {
    panel.counteroffer_goods.push_back(ours[size_t(i)]);
    panel.goods_flags[1][size_t(i)] |= TRADE_ENTRY_MARKED;
  }
  panel.counteroffer_scroll = 0;
  panel.counteroffer_drag = false;
  gps.request_redraw(2);
  panel.reply = 24;
}

}  // namespace

// Seizures and gifts call this before adding their own reference, so an item never keeps one from
// an earlier deal beside the new one.
void clear_entity_trade_refs(itemst &item) {
  item.remove_general_refs_of_kind(GENERAL_REF_ENTITY_STOLEN);
  item.remove_general_refs_of_kind(GENERAL_REF_ENTITY_OFFERED);
}

// Adds up the marked values and works out how much the caravan could still carry, once for a trade
// and once for a gift, where the merchants part with nothing. A room below zero means too heavy.
// It changes nothing on the panel, so it can be asked again after each change of marks.
trade_sumsst compute_trade_sums(const trade_panelst &panel) {
  trade_sumsst sums;
  for (int32_t side = 0; side < 2; ++side)
    for (size_t i = 0; i < panel.goods[side].size(); ++i)
      if (panel.goods[side][i] && marked(panel, side, int32_t(i)))
        (side == 0 ? sums.their_value : sums.our_value) += entry_value(panel, *panel.goods[side][i]);
  if (panel.caravan) {
    sums.trade_room[0] = sums.offer_room[0] = panel.caravan->allowed_weight;
    sums.trade_room[1] = sums.offer_room[1] = panel.caravan->allowed_weight_fraction;
  }
  for (int32_t side = 0; side < 2; ++side)
    for (size_t i = 0; i < panel.goods[side].size(); ++i) {
      itemst *item = panel.goods[side][i];
      if (!item || container_of(*item)) continue;  // top-level entries only
      const bool taken = marked(panel, side, int32_t(i));
      const bool bin = item->get_type() == ITEM_TYPE_BIN;
      const weightst w = total_weight(*item);
      // A bin's weight is taken to include its contents, so a content is added or taken off only
      // where its mark differs from the bin's.
      const std::vector<int32_t> contents = bin ? listed_contents(panel, side, item) : std::vector<int32_t>();
      if (side == 0) {
        // Goods the merchants keep use up room. With 100 allowed and a bin of 40 holding a content
        // of 10, buying only the bin leaves 90, as the content stays with them; buying only the
        // content leaves 100 - 40 + 10 = 70.
        if (!taken) add_room(sums.trade_room, w, -1);
        for (int32_t j : contents) {
          const bool content_taken = marked(panel, side, j);
          if (taken && !content_taken) add_room(sums.trade_room, total_weight(*panel.goods[side][size_t(j)]), -1);
          if (!taken && content_taken) add_room(sums.trade_room, total_weight(*panel.goods[side][size_t(j)]), 1);
        }
        // In a gift all their own goods travel on, whatever is marked.
        add_room(sums.offer_room, w, -1);
      } else {
        if (taken) {
          add_room(sums.trade_room, w, -1);
          add_room(sums.offer_room, w, -1);
        }
        for (int32_t j : contents) {
          const bool content_taken = marked(panel, side, j);
          const weightst cw = total_weight(*panel.goods[side][size_t(j)]);
          // A content left out of a marked bin stays at the keepstead, so its weight is given
          // back.
          if (taken && !content_taken) {
            add_room(sums.trade_room, cw, 1);
            add_room(sums.offer_room, cw, 1);
          }
          if (!taken && content_taken) {
            add_room(sums.trade_room, cw, -1);
            add_room(sums.offer_room, cw, -1);
          }
        }
      }
    }
  // This walk covers contents too, so a single marked offensive item inside a bin is enough to
  // offend.
  for (size_t i = 0; i < panel.goods[1].size(); ++i) {
    const itemst *item = panel.goods[1][i];
    if (!item || !marked(panel, 1, int32_t(i))) continue;
    if (panel.merchant_entity) {
      sums.animal_offence = sums.animal_offence || animal_offence(panel, *item);
      sums.plant_offence = sums.plant_offence || plant_offence(panel, *item);
    }
    if (item->flags & ITEM_BROUGHT_IN) sums.gift_allowed = false;
  }
  // The profit is seen from the merchants' side: negative means they would lose by the deal.
  sums.profit = sums.our_value - sums.their_value;
  return sums;
}

// The broker's roll softens the loss, which never falls below 5. A roll of 400 costs 50 and one of
// 490 costs 5; without a broker the roll is 0 and the loss of 250 empties any willingness up to
// 100, ending the trading.
void lose_merchant_patience(trade_panelst &panel) {
  if (!panel.caravan) return;
  int32_t roll = 0;
  if (panel.broker) {
    roll = social_roll(*panel.broker, SOCIAL_SITUATION_PLACATING);
    add_social_experience(*panel.broker, 50, SOCIAL_SITUATION_PLACATING);
  }
  set_willingness(*panel.caravan, int64_t(panel.caravan->trade_willingness) - std::max(5, (500 - roll) / 2));
}

void seize_goods(trade_panelst &panel, const trade_sumsst &sums) {
  // Goods of the keepstead's own civilisation cannot be seized; the call then leaves even the
  // reply alone.
  if (!panel.merchant_entity || panel.merchant_entity->id == plotinfo.civ_id) return;
  if (sums.their_value <= 0) {
    panel.reply = 11;
    return;
  }
  panel.reply = 9;
  const historical_entityst *group = keepstead_group();
  // The copy's indices must go on matching the panel's marks, which holds because the lists are
  // rebuilt only on a later request.
  const std::vector<itemst *> goods = panel.goods[0];
  for (size_t i = 0; i < goods.size(); ++i) {
    itemst *item = goods[i];
    if (!item) continue;
    if (marked(panel, 0, int32_t(i))) {
      item->clear_entity_claims(false);
      if (in_trader_container(*item, true)) into_depot(panel, *item, false);
      // Without this flag the item drops out of the goods lists at the next rebuild.
      item->flags &= ~ITEM_FLAG_IN_BUILDING;
      clear_entity_trade_refs(*item);
      item->add_general_ref(GENERAL_REF_ENTITY_STOLEN, panel.merchant_entity->id);
      if (panel.caravan) {
        // Set directly rather than through set_willingness, which would cut the remaining time to
        // 1; here it is only capped at 501.
        panel.caravan->flags |= CARAVAN_FLAG_ROBBED | CARAVAN_FLAG_DONE_TRADING;
        panel.caravan->trade_willingness = 0;
        leave_soon(*panel.caravan);
      }
      merchant_artifact_remark(panel, *item, group, panel.merchant_entity, false, true);
    } else if (in_trader_container(*item, false)) {
      into_depot(panel, *item, false);
    }
  }
  panel.rebuild_lists = 1;
  panel.counteroffer_pending = 0;
}

// The order of the tests decides the answer. Empty sides are sorted out before profit, since
// offering nothing would otherwise look like a mere loss. Only an offer with value on both sides,
// no loss to the merchants and enough room goes on to the bargaining rolls.
void propose_trade(trade_panelst &panel, const trade_sumsst &sums) {
  if (done_trading(panel)) return;
  if (offence_answered(panel, sums)) return;
  const bool fits = room_fits(sums.trade_room);
  if (sums.their_value <= 0 && sums.our_value <= 0) alternate(panel, 12);
  else if (sums.our_value <= 0) alternate(panel, 14);
  else if (sums.their_value <= 0) alternate(panel, 16);
  else if (sums.profit < 0 && !fits) alternate(panel, 1);
  else if (sums.profit < 0) alternate(panel, 5);
  else if (!fits) alternate(panel, 3);
  else evaluate_trade_offer(panel, sums.their_value, sums.our_value, sums.trade_room);
}

// Rolls for both bargainers and gives each their practice whatever the outcome, then leaves the
// decision to settle_trade_offer, which draws no bargaining rolls itself. Nothing happens without
// a merchant, a broker and a caravan.
void evaluate_trade_offer(trade_panelst &panel, int32_t their_value, int32_t our_value, const int32_t trade_room[2]) {
  if (!panel.merchant_unit || !panel.broker || !panel.caravan || their_value <= 0) return;
  const int32_t c = social_roll(*panel.merchant_unit, SOCIAL_SITUATION_BARGAINING);
  const int32_t d = social_roll(*panel.broker, SOCIAL_SITUATION_BARGAINING);
  add_social_experience(*panel.merchant_unit, 50, SOCIAL_SITUATION_BARGAINING);
  add_social_experience(*panel.broker, 50, SOCIAL_SITUATION_BARGAINING);
  settle_trade_offer(panel, their_value, our_value, trade_room, c, d);
}

// How far the merchant's roll c exceeds the broker's d, in percent of d: 150 against 100 gives 50.
// A broker's roll of 0 or less counts as an edge of 100, which also avoids the division by zero.
int32_t trade_offer_edge(int32_t c, int32_t d) { return d > 0 ? int32_t((int64_t(c) - d) * 100 / d) : 100; }

void settle_trade_offer(trade_panelst &panel, int32_t their_value, int32_t our_value, const int32_t trade_room[2],
                        int32_t c, int32_t d) {
  if (!panel.caravan || their_value <= 0) return;
  // The merchants' gain in percent of their goods' value; offering 130 for 100 gives 30. The test
  // above keeps the divisor positive.
  const int64_t margin = (int64_t(our_value) - their_value) * 100 / their_value;
  const int32_t edge = trade_offer_edge(c, d);
  caravan_recordst &caravan = *panel.caravan;
  // With rolls of 130 and 100 the edge is 30, so a margin of 30 is refused and 31 accepted. A
  // margin of 50 always passes, as does a better roll by the broker or the merchants' own pending
  // counter-offer.
  const bool accepted = margin >= 50 || c < d || edge < margin || panel.counteroffer_pending;
  if (!accepted) {
    panel.counteroffer_pending = 0;
    ++caravan.rejected_offers;
    // The first refusal is free; the second in a row costs 10 willingness and the third 20. An
    // accepted trade starts the count again.
    if (caravan.rejected_offers > 1)
      set_willingness(caravan, int64_t(caravan.trade_willingness) - 10 * int64_t(caravan.rejected_offers - 1));
    if (caravan.flags & CARAVAN_FLAG_DONE_TRADING) {
      panel.reply = 28;
      return;
    }
    int32_t room[2] = {trade_room[0], trade_room[1]};
    make_counteroffer(panel, edge, their_value, room);
    return;
  }
  panel.counteroffer_pending = 0;
  if (panel.depot) ++panel.depot->depot_value2;  // the depot's completed trades
  caravan.rejected_offers = 0;
  // The rise is the smaller of the margin and one more than a hundredth of the offer: 300 given
  // for 200 has a margin of 50 but adds only 4.
  set_willingness(caravan, int64_t(caravan.trade_willingness) + std::min<int64_t>(margin, our_value / 100 + 1));
  panel.reply = 7;
  const historical_entityst *group = keepstead_group();
  const std::vector<itemst *> theirs = panel.goods[0], ours = panel.goods[1];
  for (size_t i = 0; i < theirs.size(); ++i) {
    itemst *item = theirs[i];
    if (!item) continue;
    if (marked(panel, 0, int32_t(i))) {
      item->clear_entity_claims(false);
      if (in_trader_container(*item, true)) into_depot(panel, *item, false);
      // Bought goods leave the trade lists this way, while unsold ones lifted out of a keepstead
      // container get the flag and stay listed.
      item->flags &= ~ITEM_FLAG_IN_BUILDING;
      merchant_artifact_remark(panel, *item, group, panel.merchant_entity, false, false);
    } else if (in_trader_container(*item, false)) {
      into_depot(panel, *item, true);
    }
  }
  for (size_t i = 0; i < ours.size(); ++i) {
    itemst *item = ours[i];
    if (!item) continue;
    if (marked(panel, 1, int32_t(i))) {
      hand_to_merchants(panel, *item);
      // The merchants are the new owner here, which is what lets the remark on a traded artifact
      // through.
      merchant_artifact_remark(panel, *item, panel.merchant_entity, group, false, false);
    } else if (in_trader_container(*item, true)) {
      into_depot(panel, *item, true);
    }
  }
  panel.rebuild_lists = 1;
}

void offer_gift(trade_panelst &panel, const trade_sumsst &sums) {
  if (!panel.merchant_entity || done_trading(panel) || !sums.gift_allowed) return;
  // The keepstead's own civilisation takes no gifts while the ruler is present.
  if (panel.merchant_entity->id == plotinfo.civ_id && plotinfo.ruler_present) return;
  if (offence_answered(panel, sums)) {
    panel.counteroffer_pending = 0;
    return;
  }
  // The gift's own room is tested, since none of the merchants' goods leave the caravan to make
  // space.
  if (!room_fits(sums.offer_room)) {
    alternate(panel, 3);
  } else if (sums.our_value <= 0) {
    panel.reply = 10;
  } else {
    panel.reply = 8;
    const historical_entityst *group = keepstead_group();
    const std::vector<itemst *> ours = panel.goods[1];
    for (size_t i = 0; i < ours.size(); ++i) {
      itemst *item = ours[i];
      if (!item) continue;
      if (marked(panel, 1, int32_t(i))) {
        hand_to_merchants(panel, *item);
        clear_entity_trade_refs(*item);
        item->add_general_ref(GENERAL_REF_ENTITY_OFFERED, panel.merchant_entity->id);
        merchant_artifact_remark(panel, *item, panel.merchant_entity, group, true, false);
      } else if (in_trader_container(*item, true)) {
        into_depot(panel, *item, true);
      }
    }
    panel.rebuild_lists = 1;
  }
  // An attempted gift withdraws a waiting counter-offer even when it was refused for its weight or
  // was empty.
  panel.counteroffer_pending = 0;
}

// Cuts a remark into lines of at most 68 characters; a line cut at a space keeps that space, and
// spaces after a cut are dropped. A word of 100 letters becomes 67 letters with an added space,
// then the other 33.
std::vector<std::string> cut_remark_lines(const std::string &text) {
  std::vector<std::string> lines;
  std::string line;
  bool skip_spaces = false;
  size_t i = 0;
  while (i < text.size()) {
    const char ch = text[i];
    if (skip_spaces && ch == ' ') {
      ++i;
      continue;
    }
    skip_spaces = false;
    line.push_back(ch);
    if (line.size() <= size_t(REMARK_LINE)) {
      ++i;
      continue;
    }
    // The line would hold 69 characters: cut it after the last space before
    // the newest one, or split a long word after 67 of its characters.
    const size_t start = i - size_t(REMARK_LINE);  // where the line began in the text
    const size_t space = line.rfind(' ', size_t(REMARK_LINE) - 1);
    if (space != std::string::npos) {
      lines.push_back(line.substr(0, space + 1));
      i = start + space + 1;
    } else {
      std::string part = line.substr(0, size_t(REMARK_LINE) - 1);
      part.push_back(' ');
      lines.push_back(std::move(part));
      i = start + size_t(REMARK_LINE) - 1;
    }
    line.clear();
    skip_spaces = true;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void merchant_artifact_remark(trade_panelst &panel, itemst &item, const historical_entityst *new_owner,
                              const historical_entityst *previous_owner, bool gift, bool seized) {
  if (!new_owner || !previous_owner || !panel.merchant_present) return;
  // The merchants speak only of artifacts they receive or lose by force; one the keepstead buys
  // passes without a word.
  if (new_owner != panel.merchant_entity && !seized) return;
  if (!(item.flags & ITEM_FLAG_ARTIFACT)) return;
  const artifact_recordst *artifact = nullptr;
  for (general_refst *ref : item.general_refs)
    if (ref && ref->get_type() == GENERAL_REF_IS_ARTIFACT && (artifact = ref->get_artifact())) break;
  if (!artifact) return;
  // An artifact with all three lists empty draws no remark.
  if (artifact->id_lists[0].empty() && artifact->id_lists[1].empty() && artifact->id_lists[2].empty()) return;
  std::string artifact_name;
  artifact->name.get_native_name(artifact_name);
  std::string text;
  if (gift) {
    std::string entity_name;
    panel.merchant_entity->name.get_native_name(entity_name);
    text = "You honor " + entity_name + " with the presentation of " + artifact_name + ".";
  } else if (seized) {
    text = "Villains!  The seizure of " + artifact_name + " will not go unanswered.";
  } else {
    capitalize_string_first_word(artifact_name);
    text = artifact_name + " is a great treasure.  We respect that this is no mere trade.";
  }
  // Several artifacts can change hands in one deal, so later remarks follow after a blank line,
  // and only the first one resets the scrolling.
  if (!panel.speech_lines.empty()) {
    panel.speech_lines.emplace_back();
  } else {
    panel.speech_scroll = 0;
    panel.speech_drag = false;
  }
  for (std::string &line : cut_remark_lines(text)) panel.speech_lines.push_back(std::move(line));
  // The speech takes the place of the short reply, so the callers set their reply before they walk
  // the goods; set afterwards, it would undo this.
  if (!panel.speech_lines.empty()) panel.reply = -1;
  gps.request_redraw(2);
}
