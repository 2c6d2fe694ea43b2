// A workshop's Work orders tab: the orders that belong to this workshop with
// their state, amounts and buttons, the button that makes a new order for
// the shop when a manager is appointed, and the allowance of general orders.
#include <algorithm>
#include <chrono>
#include <string>

#include "core/id_vector.h"
#include "history/entity.h"
#include "keepstead/building_sheet.h"
#include "keepstead/plotinfo.h"
#include "keepstead/sheet_render.h"
#include "keepstead/work_order.h"
#include "keepstead/work_order_details.h"
#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/job.h"
#include "render/interface_icons.h"
#include "render/screen.h"
#include "world/calendar.h"
#include "world/map_access.h"
#include "world/world.h"

namespace {

// The tab is drawn from top to bottom out of state kept elsewhere: the sheet holds the order ids,
// the scroll position and any half-typed number, the world holds the orders, and the building's
// profile holds the allowance. Each visible id is looked up again in the world's list, and its
// order fills one entry of three rows. Sheet and orders are read through const references, so
// drawing leaves them as they were.
constexpr int32_t ORDER_PAGE = 8;
constexpr int32_t RESPONSIBILITY_MANAGE_PRODUCTION = 4;
constexpr uint32_t ORDER_VALIDATED = 0x1, ORDER_ACTIVE = 0x2;
constexpr char INFINITY_SIGN = char(236);

// The typing cursor blinks with the system clock, whatever the frame time.
bool cursor_shown() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  // Half a second on, half a second off: 1250 ms gives 250 and shows the cursor, 1700 ms gives 700
  // and hides it.
  return ms % 1000 < 500;
}

void icon(interface_icon kind, int32_t row, int32_t column) { draw_sheet_main_icon(int32_t(kind), row, column); }

}  // namespace

bool production_manager_appointed() {
  const historical_entityst *government = get_entity_by_id(world.entities, plotinfo.group_id);
  return government && !government->assignments_by_responsibility[RESPONSIBILITY_MANAGE_PRODUCTION].empty();
}

// Only frequencies 2, 3 and 4 wait for their next check; other values are due at once. The tick
// counts only within the same year: with a check set for year 105, tick 300, tick 299 of 105 is
// too early, but tick 0 of 106 is due.
bool work_order_due(const work_orderst &order) {
  if (order.frequency != 2 && order.frequency != 3 && order.frequency != 4) return true;
  return year > order.next_check_year || (year == order.next_check_year && season_count >= order.next_check_tick);
}

// A total of zero marks an order without limit, whatever amount is left; otherwise 3 left of 10
// gives "3/10".
std::string work_order_amount_words(const work_orderst &order) {
  if (order.amount_total == 0) return std::string(1, INFINITY_SIGN) + "/" + std::string(1, INFINITY_SIGN);
  return std::to_string(order.amount_left) + "/" + std::to_string(order.amount_total);
}

void render_work_orders_tab(const sheet_framest &f, buildingst &b) {
  const int32_t x0 = f.left + 2, x1 = f.right - 2, y0 = f.top + 7;
  const workshop_profilest *profile = b.get_profile();
  if (!profile) {
    sheet_print(y0 + 1, x0, "Work orders cannot be assigned to this building.", 7, true);
    return;
  }
  // Without a manager only the create button is withheld; orders already on the sheet are still
  // listed below.
  if (production_manager_appointed()) {
    sheet_print(y0 + 1, x0, "Work orders can be added specifically for this shop.", 7, true);
    icon(interface_icon::WORK_ORDERS_CREATE_NEW, y0, x1 - 3);
    sheet_button_help(f, x1 - 3, y0, 4, 3, 314);
  } else {
    sheet_print(y0 + 1, x0, "A manager is required to add work orders to the shop.", 4, true);
  }

  const view_sheetst &sheet = *f.sheet;
  const int32_t count = int32_t(sheet.work_order_ids.size());
  // A list longer than one page gives up two columns on the right, and the scroll bar stands in
  // the column after E.
  const int32_t E = count > ORDER_PAGE ? x1 - 2 : x1;
  // With 11 orders a scroll of 9 is cut to 3, so the last page stays full. With 5 orders the limit
  // is negative and the outer max brings it back to 0.
  const int32_t first = std::max(0, std::min(sheet.work_order_scroll, count - ORDER_PAGE));
  int32_t r = y0 + 3;
  for (int32_t i = first; i < first + ORDER_PAGE && i < count; ++i, r += 3) {
    const int32_t at = work_order_index(sheet.work_order_ids[size_t(i)]);
    if (at < 0) continue;  // a deleted order leaves its rows empty
    const work_orderst &order = *world.work_orders[size_t(at)];
    draw_sheet_plain_box(x0, E, r);
    interface_icon state = interface_icon::WORK_ORDERS_WAITING;
    // An active order shows as active even when it is not due. A due one is ready only if it has
    // neither item nor order conditions.
    if (order.status & ORDER_ACTIVE) state = interface_icon::WORK_ORDERS_ACTIVE;
    else if (work_order_due(order))
      state = order.item_conditions.empty() && order.order_conditions.empty() ? interface_icon::WORK_ORDERS_READY
                                                                              : interface_icon::WORK_ORDERS_CHECKING;
    icon(state, r, x0);
    job_fieldsst fields = work_order_job_fields(order);
    fields.building = &b;
    std::string name;
    make_job_name(name, fields, nullptr);
    // The text starts at x0 + 6, so this width ends it near E - 21, short of the first icon at E -
    // 19.
    sheet_print(r + 1, x0 + 6, sheet_cut_text(name, E - x0 - 27), 3, true);
    std::string amount;
    // The order being edited is matched by id, not by row, so the typed text stays with it when
    // the list scrolls.
    if (sheet.order_amount_edit && order.id == sheet.order_amount_order_id)
      amount = sheet.order_amount_text + (cursor_shown() ? "_" : "");
    else
      amount = work_order_amount_words(order);
    sheet_print(r + 2, x0 + 6, amount, 3, true);
    // The validation mark appears from a population figure of 20. Its columns stay empty below
    // that, so the other buttons keep their places.
    if (plotinfo.population_figure > 19)
      icon(order.status & ORDER_VALIDATED ? interface_icon::WORK_ORDERS_VALIDATED
                                          : interface_icon::WORK_ORDERS_NOT_VALIDATED,
           r, E - 19);
    icon(interface_icon::WORK_ORDERS_ENTER_AMOUNT, r, E - 15);
    icon(interface_icon::WORK_ORDERS_CONDITIONS, r, E - 11);
    if (work_order_has_details(*world.work_orders[size_t(at)])) icon(interface_icon::WORK_ORDERS_DETAILS, r, E - 7);
    icon(interface_icon::WORK_ORDERS_REMOVE, r, E - 3);
  }
  if (count > ORDER_PAGE)
    draw_sheet_scroll_bar(f, sheet.work_order_scroll, count, ORDER_PAGE, y0 + 4, y0 + 25, E + 1,
                          sheet.work_order_scroll_flag);

  std::string allowance = "General work orders allowed: ";
  if (sheet.general_orders_edit) allowance += sheet.general_orders_text + (cursor_shown() ? "_" : "");
  else allowance += std::to_string(profile->profile_value3);
  // Eight entries of three rows end at y0 + 26, which is f.top + 33, so the allowance's icons
  // begin on the row right after a full page.
  sheet_print(f.top + 35, x0, allowance, 7, true);
  icon(interface_icon::WORK_ORDERS_ENTER_AMOUNT, f.top + 34, x1 - 11);
  icon(interface_icon::WORK_ORDERS_INCREASE_AMOUNT, f.top + 34, x1 - 7);
  icon(interface_icon::WORK_ORDERS_DECREASE_AMOUNT, f.top + 34, x1 - 3);
}
