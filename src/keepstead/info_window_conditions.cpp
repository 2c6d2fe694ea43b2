// The work order conditions page over the info window's Work orders page:
// the order with its frequency, its stock conditions and conditions on other
// orders with their state at the last evaluation, and the conditions
// suggested for it; and the evaluation of those states and suggestions.
#include <algorithm>
#include <string>

#include "core/enabler.h"
#include "core/id_vector.h"
#include "defs/item_types.h"
#include "keepstead/building_sheet.h"
#include "keepstead/game.h"
#include "keepstead/info_window_lists.h"
#include "keepstead/info_window_state.h"
#include "keepstead/sheet_elements.h"
#include "keepstead/work_order.h"
#include "keepstead/work_order_details.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_requirements.h"
#include "render/interface_icons.h"
#include "render/screen.h"
#include "ui/scrollbar.h"
#include "world/world.h"

namespace {

constexpr uint32_t CONDITION_BODY_PART = 1u << 25;     // flags2
constexpr uint32_t CONDITION_FOOD_STORAGE = 1u << 7;   // flags3
// An item list number; condition_criteria uses it only for a condition with item type -1 that has
// neither of the two flags above and no contents.
constexpr int32_t ALL_ITEMS_LIST = 0;

// A condition as the item search takes it, with the list its items come
// from: body parts from corpses and the like, food storage from barrels and
// tools, contents from containers, else the items of its kind (all items
// for no kind).
item_match_criteriast condition_criteria(const work_order_item_conditionst &c)
{
    // The condition is first written as a job item requirement so that requirement_criteria can do
    // the shared part of the conversion. What the requirement is not given here is set on the
    // resulting criteria further down.
    job_item_requirementst req;
    req.item_type = c.item_type;
    req.item_subtype = c.item_subtype;
    req.mat_type = c.mat_type;
    req.mat_index = c.mat_index;
    req.flags1 = c.flags1, req.flags2 = c.flags2, req.flags3 = c.flags3, req.flags4 = c.flags4, req.flags5 = c.flags5;
    // The first match wins: a condition with both the body part flag and contents is searched
    // among body components. With a real item type and none of the special cases, item_list keeps
    // the value the requirement was constructed with.
    if (c.flags2 & CONDITION_BODY_PART) req.item_list = ITEM_LIST_BODY_COMPONENTS;
    else if (c.flags3 & CONDITION_FOOD_STORAGE) req.item_list = ITEM_LIST_FOOD_STORAGE;
    else if (!c.contains.empty()) req.item_list = ITEM_LIST_CONTAINERS;
    else if (c.item_type == -1) req.item_list = ALL_ITEMS_LIST;
    item_match_criteriast criteria = requirement_criteria(req);
    // Each use_ switch is on only when the condition really asks for something: a flag word other
    // than 0, a string that is not empty, or a metal_ore other than -1.
    criteria.use_flags4 = c.flags4 != 0;
    criteria.use_flags5 = c.flags5 != 0;
    criteria.reaction_class = c.reaction_class;
    criteria.use_reaction_class = !c.reaction_class.empty();
    criteria.has_material_reaction_product = c.reaction_product;
    criteria.use_reaction_product = !c.reaction_product.empty();
    criteria.metal_ore = c.metal_ore;
    criteria.use_metal_ore = c.metal_ore != -1;
    criteria.min_dimension = c.min_dimension;
    criteria.reaction_id = c.reaction_id;
    criteria.contains = c.contains;
    criteria.use_contains = !c.contains.empty();
    criteria.has_tool_use = c.tool_use;
    criteria.color = c.dye_color;
    return criteria;
}

// An item's count in stack units: bars, drinks, powders, liquids and globs in
// 150ths, thread in 15000ths, cloth and sheets in 10000ths.
int32_t stack_units(const itemst &item)
{
    // The division drops the remainder for each item on its own. A bar item with a total amount of
    // 299 counts as 1, and two of 149 count as 0 together, not as 1.
    switch (item.get_type()) {
    case ITEM_TYPE_BAR:
    case ITEM_TYPE_DRINK:
    case ITEM_TYPE_POWDER_MISC:
    case ITEM_TYPE_LIQUID_MISC:
    case ITEM_TYPE_GLOB: return item.get_total_amount() / 150;
    case ITEM_TYPE_THREAD: return item.get_total_amount() / 15000;
    case ITEM_TYPE_CLOTH:
    case ITEM_TYPE_SHEET: return item.get_total_amount() / 10000;
    default: return item.get_stack_size();
    }
}

// Indexed by a condition's comparison value. The order must stay in step with the switch in
// refresh_satisfied, and the size with the modulo 6 in feed.
const char *const COMPARISON_WORDS[6] = {"at least", "at most", "greater than", "less than", "exactly", "not"};

// Fills the two text rows of a three-row box, for conditions and suggestions alike. typed is not
// null only for the row whose value is being entered, and then replaces the stored value.
void draw_stock_text(const work_order_item_conditionst &c, int32_t column, int32_t y, const std::string *typed)
{
    std::string what;
    describe_job_item(condition_criteria(c), what, 1);
    // Printing starts at column + 10, so 71 characters reach column + 80 at most.
    if (what.size() > 71) what.resize(71);
    info_print(column, y + 1, "Amount of ", 3, true);
    info_print(column + 10, y + 1, what, 6, true);
    info_print(column, y + 2, "available is ", 3, true);
    // A comparison outside 0 to 5 gives an empty word instead of a read past the table.
    const std::string word = c.comparison >= 0 && c.comparison < 6 ? COMPARISON_WORDS[c.comparison] : "";
    info_print(column + 13, y + 2, word, 5, true);
    // The value follows the word, whatever its length: "at least" has 8 characters, so the space
    // before the value falls on column + 21.
    info_print(column + 13 + int32_t(word.size()), y + 2, " " + (typed ? *typed : std::to_string(c.value)), 4, true);
}

// Both tables are indexed by the frequency, 0 to 4, which the frequency button in feed cycles
// through. A single condition of either kind is enough to select the first table. The strings are
// literals, so the returned pointer stays valid.
const char *frequency_text(const work_orderst &order)
{
    static const char *const with_conditions[5] = {
        "One-time order, conditions checked daily", "Restarts if completed, conditions checked daily",
        "Restarts if completed, conditions checked monthly", "Restarts if completed, conditions checked seasonally",
        "Restarts if completed, conditions checked yearly"};
    static const char *const without[5] = {"One-time order", "Restarts if completed, checked daily",
                                           "Restarts if completed, checked monthly",
                                           "Restarts if completed, checked seasonally",
                                           "Restarts if completed, checked yearly"};
    if (order.frequency < 0 || order.frequency > 4) return "";
    const bool any = !order.item_conditions.empty() || !order.order_conditions.empty();
    return any ? with_conditions[order.frequency] : without[order.frequency];
}

void draw_order_status(const work_orderst &order, int32_t column, int32_t y)
{
    // The order of the tests decides the icon: status bit 0x2 comes before the due check, and
    // conditions matter only for an order that is due and does not have that bit.
    if (order.status & 0x2) draw_info_icon_button(interface_icon::WORK_ORDERS_ACTIVE, column, y, 212);
    else if (!work_order_due(order)) draw_info_icon_button(interface_icon::WORK_ORDERS_WAITING, column, y, 213);
    else if (!order.item_conditions.empty() || !order.order_conditions.empty())
        draw_info_icon_button(interface_icon::WORK_ORDERS_CHECKING, column, y, 214);
    else draw_info_icon_button(interface_icon::WORK_ORDERS_READY, column, y, 215);
}

// x1 is the window's left edge, not that of the box. The box starts at x1 + 6 and the text at x1 +
// 12, which leaves the columns between for the status icon.
void draw_order_header(const work_orderst &order, int32_t x1, int32_t y)
{
    std::string name;
    make_job_name(name, work_order_job_fields(order), nullptr);
    info_print(x1 + 12, y + 1, info_cut_text(name, 22), 3, true);
    // An amount_total of 0 means no fixed amount, so an infinity sign (character 236 in code page
    // 437) stands on both sides of the slash.
    if (order.amount_total == 0) {
        const std::string infinity(1, char(236));
        info_print(x1 + 12, y + 2, infinity, 3, true);
        info_print(x1 + 15, y + 2, "/" + infinity, 3, true);
    } else {
        info_print(x1 + 12, y + 2, work_order_amount_words(order), 3, true);
    }
    info_print(x1 + 36, y + 1, frequency_text(order), 7, true);
}

// Equal in what is counted (the comparison, value and contents aside).
bool same_criteria(const work_order_item_conditionst &a, const work_order_item_conditionst &b)
{
    // Since comparison and value are left out, a suggestion that was added and then changed from
    // "greater than 10" to "at least 50" still counts as present.
    return a.item_type == b.item_type && a.item_subtype == b.item_subtype && a.mat_type == b.mat_type &&
           a.mat_index == b.mat_index && a.flags1 == b.flags1 && a.flags2 == b.flags2 && a.flags3 == b.flags3 &&
           a.flags4 == b.flags4 && a.flags5 == b.flags5 && a.reaction_class == b.reaction_class &&
           a.reaction_product == b.reaction_product && a.metal_ore == b.metal_ore &&
           a.min_dimension == b.min_dimension && a.reaction_id == b.reaction_id && a.tool_use == b.tool_use &&
           a.dye_color == b.dye_color;
}

// Decides both whether render shows a suggestion's add button and whether feed accepts a click
// there. It is worked out anew each time, so removing the condition from the order offers the
// suggestion again.
bool already_has(const work_orderst &order, const work_order_item_conditionst &suggestion)
{
    for (const work_order_item_conditionst *c : order.item_conditions)
        if (c && same_criteria(*c, suggestion)) return true;
    return false;
}

// The rows of the conditions list for this frame.
struct condition_listst {
    // rows is the number of three-row entries that fit, not of screen rows. count covers both
    // kinds of conditions, right is the last column of the boxes, and first is the index of the
    // topmost visible entry.
    int32_t top = 0, rows = 0, count = 0, right = 0, first = 0;
};
// Called by both render and feed, so that a click is tested against the same rows and columns that
// were drawn.
condition_listst condition_list(const work_order_conditions_pagest &page, const work_orderst &order, int32_t x1,
                                int32_t x2)
{
    condition_listst l;
    l.top = info_window_narrow(x1, x2) ? 13 : 11;
    // The lowest 20 rows are kept for the suggestions. With 60 screen rows and top 11, (60 - 11 -
    // 20) / 3 gives 9 entries, which end at row 37, above the heading at row 40.
    l.rows = std::max(0, (gps.rows - l.top - 20) / 3);
    // Both lists share one index, item conditions first. With 3 item conditions, entry 4 is
    // order_conditions[1].
    l.count = int32_t(order.item_conditions.size() + order.order_conditions.size());
    // When not all entries fit, the boxes give up two columns to the scrollbar.
    l.right = l.count > l.rows ? x2 - 37 : x2 - 35;
    l.first = clamp_list_scroll(page.scroll, l.count, l.rows);
    return l;
}

scrollbarst make_bar(int32_t position, int32_t count, int32_t page, int32_t first_row, int32_t last_row)
{
    scrollbarst bar;
    bar.configure(position, 0, count - 1, page, first_row, last_row);
    bar.compute_slider();
    return bar;
}

// No scrollbar object is kept between frames: the bar is built from the page's scroll value each
// time it is drawn, and the caller says whether it is being dragged.
void draw_bar(int32_t position, int32_t count, int32_t page, int32_t first_row, int32_t last_row, int32_t column,
              bool dragging)
{
    int32_t mouse_col = -1, mouse_row = -1;
    gps.get_mouse_pos(mouse_col, mouse_row);
    scrollbarst::render(make_bar(position, count, page, first_row, last_row), mouse_col, mouse_row, column, dragging,
                        0);
}

// A click on an offered order makes it a condition of the shown order:
// that one must first be completed.
bool feed_order_choice(work_order_conditions_pagest &page, work_orderst &shown, int32_t mouse_col, int32_t mouse_row,
                       int32_t x1, int32_t x2)
{
    if (mouse_col < 0 || !enabler.mouse_left_click) return false;
    // This geometry repeats the choosing_order branch of render number for number. A change to one
    // without the other would make clicks land on a different order than the one drawn.
    const int32_t top = info_window_narrow(x1, x2) ? 16 : 14;
    const int32_t rows = std::max(0, (gps.rows - 4 - top - 1) / 3);
    const int32_t count = int32_t(page.order_choices.size());
    const int32_t Q = count > rows ? x2 - 32 : x2 - 30;
    const int32_t first = clamp_list_scroll(page.order_choice_scroll, count, rows);
    for (int32_t i = first, y = top; i < count && i < first + rows; ++i, y += 3) {
        if (mouse_row < y || mouse_row > y + 2 || mouse_col < x1 + 6 || mouse_col > Q) continue;
        enabler.mouse_left_click = false;
        // The order holds its conditions as raw pointers and frees them when they are removed in
        // feed, so each needs an object of its own.
        auto *condition = new work_order_order_conditionst();
        condition->order_id = page.order_choices[size_t(i)];
        shown.order_conditions.push_back(condition);
        page.choosing_order = false;
        // Gives the new condition its place in order_satisfied and reads its flag.
        page.refresh_satisfied();
        return true;
    }
    return false;
}

} // namespace

// The page keeps only the order's id and looks the order up at each call, so no pointer to a
// deleted order is held. The result is null once the id is not found, and callers have to test for
// it.
work_orderst *work_order_conditions_pagest::order() const
{
    const int32_t at = work_order_index(order_id);
    return at < 0 ? nullptr : world.work_orders[size_t(at)];
}

// Brings item_satisfied and order_satisfied in line with the order's two condition lists, index by
// index. It has to run after a condition is added or removed, or after a value or comparison
// changes, as render only reads the stored results.
void work_order_conditions_pagest::refresh_satisfied()
{
    const work_orderst *shown = order();
    if (!shown) return;
    // resize sets only the places it adds. The loops below overwrite the others, except for null
    // item conditions, which render skips before it reads their state.
    item_satisfied.resize(shown->item_conditions.size(), false);
    order_satisfied.resize(shown->order_conditions.size(), false);
    // Conditions on other orders are not evaluated here; bit 0 of their flags holds the result
    // already.
    for (size_t j = 0; j < shown->order_conditions.size(); ++j)
        order_satisfied[j] = shown->order_conditions[j] && (shown->order_conditions[j]->flags & 1u);
    for (size_t k = 0; k < shown->item_conditions.size(); ++k) {
        const work_order_item_conditionst *c = shown->item_conditions[k];
        if (!c) continue;
        const item_match_criteriast criteria = condition_criteria(*c);
        // Without an item list the amount stays 0, which still satisfies conditions such as "at
        // most 5" or "not 3".
        int64_t amount = 0;
        if (const std::vector<itemst *> *items = world.items.list(criteria.candidates))
            for (const itemst *item : *items)
                if (item && job_item_matches_item(criteria, *item)) amount += stack_units(*item);
        bool holds = false;
        // With amount and value both 10, the comparisons 0, 1 and 4 hold and 2, 3 and 5 do not. An
        // unknown comparison never holds.
        switch (c->comparison) {
        case 0: holds = amount >= c->value; break;
        case 1: holds = amount <= c->value; break;
        case 2: holds = amount > c->value; break;
        case 3: holds = amount < c->value; break;
        case 4: holds = amount == c->value; break;
        case 5: holds = amount != c->value; break;
        default: break;
        }
        item_satisfied[k] = holds;
    }
}

// Turns each input the order's job requires into a ready-made condition. It appends without
// clearing, so it must run once per page; render sees to that with lists_built.
void work_order_conditions_pagest::build_suggestions()
{
    work_orderst *shown = order();
    if (!shown) return;
    std::vector<job_item_requirementst *> temporary;
    const std::vector<job_item_requirementst *> *inputs = nullptr;
    // Cached requirements belong to the order and are only read. Otherwise they are made into
    // temporary, which this method owns and has to free.
    if (shown->requirements_cache) {
        inputs = &shown->requirements_cache->list;
    } else {
        make_job_item_requirements(temporary, work_order_job_fields(*shown));
        inputs = &temporary;
    }
    for (const job_item_requirementst *req : *inputs) {
        if (!req) continue;
        auto c = std::make_unique<work_order_item_conditionst>();
        // Comparison 2 is "greater than", so a suggestion starts out as satisfied from 11 units
        // upward, not from 10.
        c->comparison = 2;
        c->value = 10;
        c->item_type = req->item_type;
        c->item_subtype = req->item_subtype;
        c->mat_type = req->mat_type;
        c->mat_index = req->mat_index;
        c->flags1 = req->flags1, c->flags2 = req->flags2, c->flags3 = req->flags3, c->flags4 = req->flags4,
        c->flags5 = req->flags5;
        c->reaction_class = req->reaction_class;
        // Some fields have other names in the two types: has_material_reaction_product,
        // has_tool_use and color become reaction_product, tool_use and dye_color here, and
        // condition_criteria maps them back.
        c->reaction_product = req->has_material_reaction_product;
        c->metal_ore = req->metal_ore;
        c->min_dimension = req->min_dimension;
        c->contains = req->contains;
        c->reaction_id = req->reaction_id;
        c->tool_use = req->has_tool_use;
        c->dye_color = req->color;
        suggestions.push_back(std::move(c));
    }
    // Frees only requirements made here; with cached ones temporary is empty and the loop does
    // nothing.
    for (job_item_requirementst *req : temporary) delete req;
}

// Draws one of three views: an open chooser takes the whole page, the choice of another order
// keeps the header, and otherwise the conditions and suggestions are shown. feed tests for the
// views in the same order.
void work_order_conditions_pagest::render(uint32_t tick, int32_t x1, int32_t x2)
{
    // Counting the items of the world is too much to repeat for each frame, so the states are
    // worked out once here and later only on request.
    if (!lists_built) {
        refresh_satisfied();
        build_suggestions();
        lists_built = true;
    }
    const work_orderst *shown = order();
    if (!shown) return;
    if (chooser >= 0) {
        render_chooser(tick, x1, x2);
        return;
    }
    const int32_t H = gps.rows;
    const bool narrow = info_window_narrow(x1, x2);
    // The header fills three rows from u, so the list of conditions begins directly below it: 8 +
    // 3 = 11, or 10 + 3 = 13 when narrow.
    const int32_t u = narrow ? 10 : 8, o = x1 + 6;
    draw_order_status(*shown, o, u);
    draw_order_header(*shown, x1, u);
    if (choosing_order) {
        const int32_t top = narrow ? 16 : 14;
        const int32_t rows = std::max(0, (H - 4 - top - 1) / 3);
        const int32_t count = int32_t(order_choices.size());
        const int32_t Q = count > rows ? x2 - 32 : x2 - 30;
        const int32_t first = clamp_list_scroll(order_choice_scroll, count, rows);
        for (int32_t i = first, y = top; i < count && i < first + rows; ++i, y += 3) {
            const int32_t at = work_order_index(order_choices[size_t(i)]);
            // order_choices holds ids, so an order may be gone by now. Its three rows stay blank
            // and the others keep their places, in step with the index feed_order_choice works
            // out.
            if (at < 0) continue;
            const work_orderst &other = *world.work_orders[size_t(at)];
            draw_sheet_plain_box(o, Q, y);
            draw_order_status(other, o, y);
            draw_order_header(other, x1, y);
        }
        // The bar's range leaves out the first and the last row of the list: with top 14 and 10
        // entries the list covers rows 14 to 43 and the range is 15 to 42.
        if (count > rows) draw_bar(order_choice_scroll, count, rows, top + 1, top + 3 * rows - 2, Q + 1, order_choice_dragging);
        return;
    }
    // These columns, and those of the row buttons below, are repeated as plain numbers in feed and
    // have to be changed together with it.
    draw_info_icon_button(interface_icon::WORK_ORDERS_CHANGE_FREQUENCY, x2 - 41, u, 224);
    draw_info_icon_button(interface_icon::WORK_ORDERS_ADD_ITEM_CONDITION, x2 - 37, u, 225);
    draw_info_icon_button(interface_icon::WORK_ORDERS_ADD_ORDER_CONDITION, x2 - 33, u, 226);

    const condition_listst l = condition_list(*this, *shown, x1, x2);
    const int32_t items = int32_t(shown->item_conditions.size());
    for (int32_t i = l.first, y = l.top; i < l.count && i < l.first + l.rows; ++i, y += 3) {
        draw_sheet_plain_box(o, l.right, y);
        const int32_t G = l.right;
        bool satisfied = false;
        if (i < items) {
            const work_order_item_conditionst *c = shown->item_conditions[size_t(i)];
            if (!c) continue;
            // The blinking underscore goes only into the copy to be drawn, never into value_text
            // itself.
            const std::string typed = value_text + (info_typing_cursor_on() ? "_" : "");
            draw_stock_text(*c, o, y, editing_value && value_condition == i ? &typed : nullptr);
            // A condition past the end of the stored results is shown as not satisfied instead of
            // being read outside the vector.
            satisfied = size_t(i) < item_satisfied.size() && item_satisfied[size_t(i)];
            draw_info_icon_button(interface_icon::WORK_ORDERS_ENTER_AMOUNT, G - 36, y, 227);
            draw_info_icon_button(interface_icon::WORK_ORDERS_INCREASE_AMOUNT, G - 32, y, 227);
            draw_info_icon_button(interface_icon::WORK_ORDERS_DECREASE_AMOUNT, G - 28, y, 227);
            draw_info_icon_button(interface_icon::WORK_ORDERS_CONDITIONS, G - 24, y, 228);
            draw_info_icon_button(interface_icon::WORK_ORDERS_CHANGE_TYPE, G - 20, y, 229);
            draw_info_icon_button(interface_icon::WORK_ORDERS_CHANGE_MAT, G - 16, y, 230);
            draw_info_icon_button(interface_icon::WORK_ORDERS_CHANGE_ADJ, G - 12, y, 231);
        } else {
            const size_t j = size_t(i - items);
            const work_order_order_conditionst *c = shown->order_conditions[j];
            if (!c) continue;
            const int32_t at = work_order_index(c->order_id);
            // If the other order no longer exists only its name is left out; the row keeps its
            // buttons, so the condition can still be removed.
            if (at >= 0) {
                const work_orderst &other = *world.work_orders[size_t(at)];
                std::string name;
                make_job_name(name, work_order_job_fields(other), nullptr);
                if (other.amount_total >= 1) name += " (" + std::to_string(other.amount_total) + ")";
                info_print(o, y + 1, name, 3, true);
            }
            info_print(o, y + 2, c->kind == 0 ? "must first be activated" : "must first be completed", 7, true);
            satisfied = j < order_satisfied.size() && order_satisfied[j];
            draw_info_icon_button(interface_icon::WORK_ORDERS_CHANGE_ORDER_CONDITION_CHECK_TYPE, G - 36, y, 232);
        }
        if (satisfied) info_print(o + 50, y + 1, "Satisfied for next check", 2, true);
        else info_print(o + 50, y + 1, "Not satisfied for next check", 4, true);
        draw_info_icon_button(interface_icon::WORK_ORDERS_REMOVE, G - 4, y, 233);
    }
    if (l.count > l.rows) draw_bar(scroll, l.count, l.rows, l.top + 1, l.top + 3 * l.rows - 2, l.right + 1, scroll_dragging);

    info_print(o, H - 20, "Suggested conditions", 7, true);
    // Four entries of three rows fill H - 19 to H - 8, below the heading at H - 20. This is the
    // space condition_list keeps clear.
    const int32_t count = int32_t(suggestions.size());
    const int32_t right = count > 4 ? x2 - 37 : x2 - 35;
    const int32_t first = clamp_list_scroll(suggestion_scroll, count, 4);
    for (int32_t i = first, y = H - 19; i < count && i < first + 4; ++i, y += 3) {
        const work_order_item_conditionst &s = *suggestions[size_t(i)];
        draw_sheet_plain_box(o, right, y);
        draw_stock_text(s, o, y, nullptr);
        if (!already_has(*shown, s)) draw_info_icon_button(interface_icon::WORK_ORDERS_ADD_SUGGESTED_CONDITION, right - 20, y, 0);
    }
    if (count > 4) draw_bar(suggestion_scroll, count, 4, H - 18, H - 9, right + 1, suggestion_dragging);
}

// Handles scrolling first, then the header buttons, the condition rows and the suggestions. Clicks
// that change the order or the view return true; scrolling returns false even when it used the
// input.
bool work_order_conditions_pagest::feed(ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t x1,
                                        int32_t x2)
{
    work_orderst *shown = order();
    if (!shown) return false;
    if (chooser >= 0) return feed_chooser(mouse_col, mouse_row, x1, x2);
    if (choosing_order) return feed_order_choice(*this, *shown, mouse_col, mouse_row, x1, x2);
    const int32_t H = gps.rows;
    const condition_listst l = condition_list(*this, *shown, x1, x2);
    // A local bar made from the current scroll value. feed and click_at are handed scroll and the
    // dragging flag to update, while drag_to gets only the bar, so its position is copied back
    // afterwards.
    scrollbarst bar = make_bar(scroll, l.count, l.rows, l.top + 1, l.top + 3 * l.rows - 2);
    if (mouse_col >= 0 && l.count > l.rows && mouse_row >= l.top && mouse_row < l.top + 3 * l.rows &&
        scrollbarst::feed(bar, keys, scroll, scroll_dragging))
        return false;
    // Tested before the click, because a drag goes on without a new one. It follows the mouse row
    // wherever the column is, and ends when the button is released or the row is negative.
    if (scroll_dragging) {
        if (mouse_row >= 0 && enabler.mouse_left_held) {
            scrollbarst::drag_to(bar, mouse_row);
            scroll = bar.position;
        } else {
            scroll_dragging = false;
        }
        return false;
    }
    if (mouse_col < 0 || !enabler.mouse_left_click) return false;
    const int32_t u = info_window_narrow(x1, x2) ? 10 : 8;
    if (on_draw_info_icon_button(mouse_col, mouse_row, x2 - 41, u)) {
        enabler.mouse_left_click = false;
        // Runs through 0 to 4 and then back to 0, the range both tables in frequency_text cover.
        shown->frequency = (shown->frequency + 1) % 5;
        return true;
    }
    if (on_draw_info_icon_button(mouse_col, mouse_row, x2 - 37, u)) {
        enabler.mouse_left_click = false;
        shown->item_conditions.push_back(new work_order_item_conditionst());
        // A condition is checked again and again: a one-time order turns daily.
        if (shown->frequency == 0) shown->frequency = 1;
        refresh_satisfied();
        // A new condition starts by choosing what it counts.
        open_chooser(0, int32_t(shown->item_conditions.size()) - 1);
        return true;
    }
    if (on_draw_info_icon_button(mouse_col, mouse_row, x2 - 33, u)) {
        enabler.mouse_left_click = false;
        choosing_order = true;
        order_choices.clear();
        order_choice_scroll = 0;
        // The order itself is left out, so it cannot be made to wait for itself. The ids are
        // collected only at this click.
        for (const work_orderst *other : world.work_orders)
            if (other && other != shown) order_choices.push_back(other->id);
        return true;
    }
    if (l.count > l.rows && (mouse_col == l.right + 1 || mouse_col == l.right + 2) && mouse_row >= l.top &&
        mouse_row < l.top + 3 * l.rows) {
        enabler.mouse_left_click = false;
        scrollbarst::click_at(bar, mouse_row, scroll, scroll_dragging);
        return false;
    }
    const int32_t items = int32_t(shown->item_conditions.size());
    for (int32_t i = l.first, y = l.top; i < l.count && i < l.first + l.rows; ++i, y += 3) {
        if (mouse_row < y || mouse_row > y + 2) continue;
        const int32_t G = l.right;
        if (on_draw_info_icon_button(mouse_col, mouse_row, G - 4, y)) {
            enabler.mouse_left_click = false;
            if (i < items) {
                // Freed before the erase, as the vector holds raw pointers and erasing alone would
                // leak the condition.
                delete shown->item_conditions[size_t(i)];
                shown->item_conditions.erase(shown->item_conditions.begin() + i);
                if (value_condition == i) editing_value = false;
            } else {
                delete shown->order_conditions[size_t(i - items)];
                shown->order_conditions.erase(shown->order_conditions.begin() + (i - items));
            }
            refresh_satisfied();
            // Leaves the loop at once: the layout and the count of items were taken before the
            // removal and no longer fit the lists.
            return true;
        }
        if (i < items) {
            work_order_item_conditionst &c = *shown->item_conditions[size_t(i)];
            const auto on = [&](int32_t column) { return on_draw_info_icon_button(mouse_col, mouse_row, column, y); };
            if (on(G - 36)) {
                enabler.mouse_left_click = false;
                editing_value = true;
                value_condition = i;
                value_text.clear();
                return true;
            }
            if (on(G - 32) || on(G - 28) || on(G - 24)) {
                // The value is not lowered below 0: 1 becomes 0 and 0 stays. The comparison goes
                // from 5 back to 0.
                if (on(G - 32)) ++c.value;
                else if (on(G - 28)) c.value = c.value >= 1 ? c.value - 1 : c.value;
                else c.comparison = (c.comparison + 1) % 6;
                enabler.mouse_left_click = false;
                refresh_satisfied();
                return true;
            }
            // The position in this array is the chooser kind passed to open_chooser; kind 0, the
            // type, is also the one a new condition opens with.
            const int32_t kinds[3] = {G - 20, G - 16, G - 12};
            for (int32_t kind = 0; kind < 3; ++kind)
                if (on_draw_info_icon_button(mouse_col, mouse_row, kinds[kind], y)) {
                    enabler.mouse_left_click = false;
                    open_chooser(kind, i);
                    return true;
                }
        }
        if (i >= items && on_draw_info_icon_button(mouse_col, mouse_row, G - 36, y)) {
            enabler.mouse_left_click = false;
            work_order_order_conditionst &c = *shown->order_conditions[size_t(i - items)];
            // 0 reads "must first be activated" and any other value "must first be completed", so
            // any value but 0 turns back into 0.
            c.kind = c.kind == 0 ? 1 : 0;
            return true;
        }
    }
    const int32_t count = int32_t(suggestions.size());
    const int32_t right = count > 4 ? x2 - 37 : x2 - 35;
    const int32_t first = clamp_list_scroll(suggestion_scroll, count, 4);
    for (int32_t i = first, y = H - 19; i < count && i < first + 4; ++i, y += 3) {
        const work_order_item_conditionst &s = *suggestions[size_t(i)];
        // The button is not drawn for a suggestion the order already has, so a click on its empty
        // place must do nothing.
        if (!on_draw_info_icon_button(mouse_col, mouse_row, right - 20, y) || already_has(*shown, s)) continue;
        enabler.mouse_left_click = false;
        // The order gets a copy, since it deletes its conditions itself while the suggestion stays
        // with the page.
        shown->item_conditions.push_back(new work_order_item_conditionst(s));
        if (shown->frequency == 0) shown->frequency = 1;
        refresh_satisfied();
        return true;
    }
    return false;
}
