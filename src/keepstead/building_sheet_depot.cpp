// The trade depot's panel on the building sheet: the buttons that move goods
// and open the trade while merchants are there, the standing request for a
// trader at the depot, and the keepstead's broker with whether the broker
// can reach the depot.
#include <string>

#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/building_sheet.h"
#include "keepstead/plotinfo.h"
#include "keepstead/sheet_render.h"
#include "keepstead/visit_records.h"
#include "objects/building_kinds.h"
#include "objects/job.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/map_access.h"
#include "world/world.h"

namespace {

// The panel is laid out from the top down by one running row, and each block moves that row on by
// its own height, so the option buttons and the broker shift with the merchant buttons above them.
// depot_click in the input file walks the same rows and widths, so a change of spacing here must
// be made there too. The broker is looked up afresh on each drawing.
constexpr int16_t BRING_ITEM_TO_DEPOT_JOB = 15;
constexpr int32_t RESPONSIBILITY_TRADE = 5;
constexpr uint32_t JOB_FLAG_HIDDEN_NAME = 1u << 16;

// The unit of the first broker of the keepstead's government, when the
// broker's figure is on the map.
const unitst *keepstead_broker() {
  // Goes from the government to its first trade assignment, then to that figure, then to the unit.
  // Null at the early steps ends the search, and no second broker is tried.
  const historical_entityst *government = get_entity_by_id(world.entities, plotinfo.group_id);
  if (!government) return nullptr;
  const auto &brokers = government->assignments_by_responsibility[RESPONSIBILITY_TRADE];
  if (brokers.empty() || !brokers.front()) return nullptr;
  const history_figurest *figure = world.history.find_figure(brokers.front()->histfig);
  if (!figure) return nullptr;
  return find_unit_by_id(world.units_all, figure->unit_id);
}

}  // namespace

// With f.top at 0 and both merchant buttons shown, they stand at rows 7 and 10, the options at 16,
// 19 and 22, and the broker at 28.
void render_trade_depot_panel(const sheet_framest &f, const building_tradedepotst &depot) {
  const int32_t x0 = f.left + 2, x1 = f.right - 2;
  int32_t r = f.top + 7;
  const bool move_goods = caravans_can_move_goods(plotinfo), trade = caravans_can_trade(plotinfo);
  if (move_goods) {
    building_option_button(r, x0, 27, "Move goods to/from depot", 7, true);
    int32_t awaited = 0;
    // Counts hauling jobs still queued at the depot, one item to a job.
    for (const jobst *job : depot.jobs)
      if (job && job->job_type == BRING_ITEM_TO_DEPOT_JOB) ++awaited;
    if (awaited > 0)
      sheet_print(r + 1, x0 + 32, "Awaiting " + std::to_string(awaited) + (awaited == 1 ? " item" : " items"), 6,
                  true);
    r += 3;
  }
  if (trade) {
    // Without a trader at the depot the button stays in place but changes colour; a click on it is
    // then used up and opens nothing.
    const bool trader_present = depot.find_present_trader() != nullptr;
    building_option_button(r, x0, 14, "Trade", trader_present ? 7 : 0, true);
    r += 3;
  }
  // The message takes three rows, as one button would.
  if (!move_goods && !trade) {
    sheet_print(r + 1, x0, "There are no merchants trading right now.", 7, true);
    r += 3;
  }
  r += 3;

  // Just one option is chosen for any request word: 0x1 is the broker, 0x3 anyone, and both 0x0
  // and 0x2 mean no trader, since the click on the third option clears only the low bit.
  const int32_t request = depot.depot_value1;
  const bool requested = (request & DEPOT_TRADER_REQUESTED) != 0;
  const struct {
    const char *label;
    bool chosen;
    int32_t advance;
  } options[3] = {{"Broker requested at depot", requested && !(request & DEPOT_ANYONE_TRADES), 3},
                  {"Anyone requested at depot", requested && (request & DEPOT_ANYONE_TRADES), 3},
                  {"No trader needed at depot", !requested, 6}};
  for (const auto &option : options) {
    building_option_button(r, x0, 28, option.label, option.chosen ? 2 : 7, option.chosen,
                           option.chosen ? TS_HORIZONTAL_OPTION_ACTIVE : TS_HORIZONTAL_OPTION_INACTIVE);
    r += option.advance;
  }

  const unitst *broker = keepstead_broker();
  if (!broker) {
    sheet_print(r + 1, x0, "You do not have a broker.", 7, true);
    return;
  }
  draw_sheet_picture_entry(x0, x1, r);
  unit_entry_icon(f, *broker, r, x0, x0 + 2);
  std::string name;
  broker->get_name_with_training(name, false);
  // The label starts at x0 + 5 and takes 8 columns, hence the 14 taken off the name's width.
  sheet_print(r, x0 + 5, "Broker: " + sheet_cut_text(name, x1 - x0 - 14), 7, true);
  if (broker->current_job && !(broker->current_job->flags & JOB_FLAG_HIDDEN_NAME)) {
    std::string job;
    broker->current_job->get_name(job);
    sheet_print(r + 1, x0 + 5, job, 3, true);
  } else {
    std::string activity;
    int16_t fg = 7, bg = 0;
    bool bright = true;
    broker->get_activity_text(activity, fg, bg, bright);
    sheet_print(r + 1, x0 + 5, activity, int8_t(fg), bright, int8_t(bg));
  }
  // Tests the way to the depot's centre tile only.
  if (broker->can_reach_tile(int16_t(depot.centerx), int16_t(depot.centery), int16_t(depot.z), false))
    sheet_print(r + 2, x0 + 5, "Broker can access depot", 2, true);
  else
    sheet_print(r + 2, x0 + 5, "Broker cannot access depot", 4, true);
}
