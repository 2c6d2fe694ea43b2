// The info window's Work orders page: every work order in priority order,
// one framed row each with its state, job name, amount, workshop limit,
// validation mark and buttons, and the notes on the manager at the bottom.
// The buttons and typing are the work orders input's; this page only draws.
#include <algorithm>
#include <string>

#include "core/enabler.h"
#include "keepstead/building_sheet.h"
#include "keepstead/game.h"
#include "keepstead/info_window_lists.h"
#include "keepstead/info_window_state.h"
#include "keepstead/play_screens/decoration_screen.h"
#include "keepstead/plotinfo.h"
#include "keepstead/sheet_elements.h"
#include "keepstead/task_chooser.h"
#include "keepstead/work_order.h"
#include "keepstead/work_order_details.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/job.h"
#include "render/interface_icons.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/scrollbar.h"
#include "world/world.h"

namespace {

constexpr uint32_t ORDER_IS_VALIDATED = 0x1, ORDER_IS_ACTIVE = 0x2;
constexpr int16_t MIX_DYE_JOB = 243;

// Draws one icon, the first that applies: active, then not yet due, then due but with conditions,
// then ready. The conditions icon shows that the order has some, not whether they are met. The
// last argument is the button's help.
void order_status(const work_orderst &order, int32_t column, int32_t row)
{
    if (order.status & ORDER_IS_ACTIVE) draw_info_icon_button(interface_icon::WORK_ORDERS_ACTIVE, column, row, 212);
    else if (!work_order_due(order)) draw_info_icon_button(interface_icon::WORK_ORDERS_WAITING, column, row, 213);
    else if (!order.item_conditions.empty() || !order.order_conditions.empty())
        draw_info_icon_button(interface_icon::WORK_ORDERS_CHECKING, column, row, 214);
    else draw_info_icon_button(interface_icon::WORK_ORDERS_READY, column, row, 215);
}

} // namespace

void work_orders_pagest::render(uint32_t tick, int32_t x1, int32_t x2)
{
    // While an order's conditions are open they take the whole page, in feed as well as here.
    if (conditions.open) {
        conditions.render(tick, x1, x2);
        return;
    }
    const int32_t H = gps.rows;
    const int32_t h = info_window_narrow(x1, x2) ? 10 : 8;
    // Each order takes three rows, and nine are kept free below: 50 rows with h = 8 give (50 - 8 -
    // 9) / 3 = 11 orders, ending at row 40. The notes start at H - 8, here 42, so the list cannot
    // reach them.
    const int32_t rows = std::max(0, (H - h - 9) / 3);
    const int32_t n = int32_t(world.work_orders.size());
    // With a scroll bar the entries end two columns earlier, and the bar stands in those two, R +
    // 1 and R + 2.
    const int32_t R = n > rows ? x2 - 37 : x2 - 35;
    const int32_t o = x1 + 6, t = x1 + 12;
    // u and w lie one third and two thirds of the way from o to R. With x1 = 0, x2 = 160 and no
    // bar, o = 6 and R = 125 give u = 45 and w = 85. feed repeats these formulas, and both must
    // change together or the buttons miss their clicks.
    const int32_t u = (2 * o + R) / 3, w = (o + 2 * R) / 3;
    const bool manager = production_manager_appointed();
    if (manager) draw_info_icon_button(interface_icon::WORK_ORDERS_CREATE_NEW, x2 - 33, h, 211);
    if (n == 0 && manager) info_print(o, h, "There are no active work orders.", 7, true);
    const int32_t first = clamp_list_scroll(scroll, n, rows);
    // Below a population of 20 neither the validation marks nor the note about validation are
    // drawn.
    const bool counted = plotinfo.population_figure >= 20;
    for (int32_t i = first; i < n && i < first + rows; ++i) {
        work_orderst &order = *world.work_orders[size_t(i)];
        const int32_t y = h + 3 * (i - first);
        draw_sheet_plain_box(o, R, y);
        order_status(order, o, y);
        std::string name;
        make_job_name(name, work_order_job_fields(order), nullptr);
        // The name starts at x1 + 12 and the cut keeps it short of the validation icon at u. With
        // x1 = 0 and u = 45 at most 29 characters remain, ending in column 40.
        info_print(t, y + 1, info_cut_text(name, u - x1 - 15), 3, true);
        // A workshop_id of -1 means the order is tied to no single shop. Only such an order shows
        // a shop limit with buttons; another shows the name of its shop.
        if (order.workshop_id == -1) {
            // The edit is matched by the order's id, not its row, so it stays with the order when
            // priorities change.
            const bool typing = editing_workshops && workshops_order == order.id;
            // A limit of 0 means no limit and reads as any shop, except while it is being typed,
            // when the typed text is shown instead.
            if (order.max_workshops > 0 || typing) {
                if (typing) {
                    info_print(w, y + 1, workshops_text + (info_typing_cursor_on() ? "_" : " ") + " shop(s)" + " max", 7, true);
                    info_print(w, y + 2, "0 = Can use any shop", 7, true);
                } else {
                    info_print(w, y + 1,
                               std::to_string(order.max_workshops) + " shop" + (order.max_workshops > 1 ? "s" : "") +
                                   " max",
                               7, true);
                }
            } else {
                info_print(w, y + 1, "Can use any shop", 7, true);
            }
            // Each icon is four columns wide, so offsets 20, 24 and 28 put the three side by side.
            // feed tests the same offsets.
            draw_info_icon_button(interface_icon::WORK_ORDERS_ENTER_AMOUNT, w + 20, y, 216);
            draw_info_icon_button(interface_icon::WORK_ORDERS_INCREASE_AMOUNT, w + 24, y, 216);
            draw_info_icon_button(interface_icon::WORK_ORDERS_DECREASE_AMOUNT, w + 28, y, 216);
        } else if (const buildingst *shop = find_building(order.workshop_id)) {
            std::string shop_name;
            shop->get_name(shop_name);
            // Bounded short of the remove button.
            info_print(w, y + 1, info_cut_text(shop_name, std::max(1, R - 3 - w)), 7, true);
        }
        // The mixing job needs its material and both colours; a -1 in any of the three brings up
        // the warning.
        if (order.job_type == MIX_DYE_JOB && (order.mat_index == -1 || order.color_a == -1 || order.color_b == -1))
            info_print(w, y + 2, "Must set colors", 4, true);
        if (editing_amount && amount_order == order.id) {
            info_print(t, y + 2, amount_text + (info_typing_cursor_on() ? "_" : ""), 3, true);
        } else {
            // A total of 0 stands for an order without end.
            if (order.amount_total == 0) {
                // The infinity signs stand three cells apart around the slash.
                const std::string infinity(1, char(236));
                info_print(t, y + 2, infinity, 3, true);
                info_print(t + 3, y + 2, "/" + infinity, 3, true);
            } else {
                info_print(t, y + 2, work_order_amount_words(order), 3, true);
            }
        }
        if (counted)
            draw_info_icon_button((order.status & ORDER_IS_VALIDATED) ? interface_icon::WORK_ORDERS_VALIDATED
                                                             : interface_icon::WORK_ORDERS_NOT_VALIDATED,
                         u, y, (order.status & ORDER_IS_VALIDATED) ? 217 : 218);
        draw_info_icon_button(interface_icon::WORK_ORDERS_ENTER_AMOUNT, u + 6, y, 219);
        draw_info_icon_button(interface_icon::WORK_ORDERS_INCREASE_AMOUNT, u + 10, y, 219);
        draw_info_icon_button(interface_icon::WORK_ORDERS_DECREASE_AMOUNT, u + 14, y, 219);
        // The first order cannot move up nor the last one down. feed has the same guards, so the
        // empty places do not react.
        if (i > 0) draw_info_icon_button(interface_icon::WORK_ORDERS_PRIORITY_UP, u + 18, y, 220);
        if (i < n - 1) draw_info_icon_button(interface_icon::WORK_ORDERS_PRIORITY_DOWN, u + 22, y, 220);
        draw_info_icon_button(interface_icon::WORK_ORDERS_CONDITIONS, u + 26, y, 221);
        if (work_order_has_details(order)) draw_info_icon_button(interface_icon::WORK_ORDERS_DETAILS, u + 30, y, 222);
        draw_info_icon_button(interface_icon::WORK_ORDERS_REMOVE, R - 3, y, 223);
    }
    if (n > rows) {
        int32_t mouse_col = -1, mouse_row = -1;
        gps.get_mouse_pos(mouse_col, mouse_row);
        scrollbarst bar;
        // The track leaves out the first and last row of the list: with h = 8 and 11 orders shown,
        // the list covers rows 8 to 40 and the track 9 to 39. feed sets its bar up with the same
        // numbers.
        bar.configure(scroll, 0, n - 1, rows, h + 1, h + 3 * rows - 2);
        bar.compute_slider();
        scrollbarst::render(bar, mouse_col, mouse_row, R + 1, scroll_dragging, 0);
    }
    // A missing manager takes precedence over the note on validation, so at most one of the two is
    // shown.
    if (!manager) {
        info_print(o, H - 8, "A manager is required to coordinate", 4, true);
        info_print(o, H - 7, "work orders.", 4, true);
    } else if (counted) {
        info_print(o, H - 8, "All work orders must be validated", 7, true);
        info_print(o, H - 7, "by the manager before they become", 7, true);
        info_print(o, H - 6, "active.", 7, true);
    }
}

namespace {

constexpr int32_t ORDER_DETAILS_PLACEMENT = 4;

} // namespace

// Handles the mouse and starts edits; the typed characters are not read here. Answers true when a
// click opened the task chooser or worked on an order, false for scrolling and dragging. With the
// conditions open the answer is theirs.
bool work_orders_pagest::feed(ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right)
{
    if (conditions.open) return conditions.feed(keys, mouse_col, mouse_row, left, right);
    const int32_t H = gps.rows;
    const int32_t h = info_window_narrow(left, right) ? 10 : 8;
    const int32_t rows = std::max(0, (H - h - 9) / 3);
    const int32_t n = int32_t(world.work_orders.size());
    const int32_t R = n > rows ? right - 37 : right - 35;
    // Set up before anything else, because the keys, the drag and the click on the bar all work
    // from its computed slider.
    scrollbarst bar;
    bar.configure(scroll, 0, n - 1, rows, h + 1, h + 3 * rows - 2);
    bar.compute_slider();
    if (mouse_col >= 0 && n > rows && mouse_col >= left + 4 && mouse_col <= right - 28 && mouse_row >= h - 1 &&
        mouse_row <= H - 4 && scrollbarst::feed(bar, keys, scroll, scroll_dragging))
        return false;
    // While the flag is set the pass ends here, even when the button has just been released, so
    // letting go of the slider never acts on an order beneath the mouse.
    if (scroll_dragging) {
        if (mouse_row >= 0 && enabler.mouse_left_held) {
            scrollbarst::drag_to(bar, mouse_row);
            scroll = bar.position;
        } else {
            scroll_dragging = false;
        }
        return false;
    }
    // Everything from here on needs a fresh click with the mouse on the grid.
    if (mouse_col < 0 || !enabler.mouse_left_click) return false;
    if (n > rows && (mouse_col == R + 1 || mouse_col == R + 2) && mouse_row >= h && mouse_row <= h + 3 * rows - 1) {
        enabler.mouse_left_click = false;
        scrollbarst::click_at(bar, mouse_row, scroll, scroll_dragging);
        return false;
    }
    // A new order is chosen from every orderable task, for any workshop.
    if (production_manager_appointed() && on_draw_info_icon_button(mouse_col, mouse_row, right - 33, h)) {
        enabler.mouse_left_click = false;
        open_task_chooser_for(game.main_interface.all_tasks_panel, -1);
        gps.request_redraw(2);
        return true;
    }
    // The same columns as in render, worked out from the same R.
    const int32_t o = left + 6, u = (2 * o + R) / 3, w = (o + 2 * R) / 3;
    const int32_t first = clamp_list_scroll(scroll, n, rows);
    for (int32_t i = first; i < n && i < first + rows; ++i) {
        const int32_t y = h + 3 * (i - first);
        if (mouse_row < y || mouse_row > y + 2) continue;
        work_orderst *order = world.work_orders[size_t(i)];
        const auto on = [&](int32_t column) { return on_draw_info_icon_button(mouse_col, mouse_row, column, y); };
        const bool any_shop = order->workshop_id == -1;
        // The limit's text and the enter button beside it, w + 20 to w + 23, form one target.
        if (any_shop && mouse_col >= w && mouse_col <= w + 23) {
            editing_workshops = true;
            editing_amount = false;
            workshops_order = order->id;
            workshops_text.clear();
        } else if (any_shop && on(w + 24)) {
            // The limit runs from 0 to 999, and 0 means any shop may take the order.
            if (order->max_workshops < 999) ++order->max_workshops;
        } else if (any_shop && on(w + 28)) {
            if (order->max_workshops > 0) --order->max_workshops;
        } else if ((mouse_col >= left + 12 && mouse_col <= u - 1) || on(u + 6)) {
            // Only one field is edited at a time, so starting one edit ends the other. The text
            // starts empty and does not hold the old amount.
            editing_amount = true;
            editing_workshops = false;
            amount_order = order->id;
            amount_text.clear();
        } else if (on(u + 10)) {
            if (order->amount_left < 32767) ++order->amount_left;
            // The total is set to what is left, so stepping begins the count anew: 3 left of 10
            // becomes 4 of 4. The amount stops at 32767, the largest 16-bit signed value.
            order->amount_total = order->amount_left;
        } else if (on(u + 14)) {
            if (order->amount_left > 0) --order->amount_left;
            // Stepping down from 1 sets both to 0, which render shows as an endless order;
            // stepping up from there gives 1 of 1.
            order->amount_total = order->amount_left;
        } else if (i > 0 && on(u + 18)) {
            // The place in the vector is the priority, so swapping the two pointers is the whole
            // change. The orders themselves stay put, and edits follow their ids.
            std::swap(world.work_orders[size_t(i)], world.work_orders[size_t(i - 1)]);
        } else if (i < n - 1 && on(u + 22)) {
            std::swap(world.work_orders[size_t(i)], world.work_orders[size_t(i + 1)]);
        } else if (on(u + 26)) {
            // The reset comes first so that nothing set below is undone. order_id must be set
            // before the two calls that follow, as they are not passed the order.
            conditions.reset();
            conditions.open = true;
            conditions.order_id = order->id;
            conditions.refresh_satisfied();
            conditions.build_suggestions();
            conditions.lists_built = true;
        } else if (on(u + 30) && work_order_has_details(*order)) {
            open_work_order_details(*order, ORDER_DETAILS_PLACEMENT);
        } else if (on(R - 3)) {
            // Edits on this order end before it is destroyed, as its id can no longer be read
            // afterwards. n was counted before the removal, hence n - 1 when the scroll is brought
            // back into range.
            if (amount_order == order->id) editing_amount = false;
            if (workshops_order == order->id) editing_workshops = false;
            work_order_destroy(order);
            scroll = clamp_list_scroll(scroll, n - 1, rows);
        } else {
            // A click inside the row but on no target is left unused. No other order covers that
            // row, so the answer becomes false.
            continue;
        }
        enabler.mouse_left_click = false;
        return true;
    }
    return false;
}
