/*
 * Lays out, draws and handles clicks on the list of items offered for the current requirement of a
 * building being placed. Input, drawing and scrolling share the geometry of
 * material_choice_layout, where a shown choice takes three rows and the scroll counts rows, not
 * choices. A click goes from material_choice_input to material_choose_one, which may call
 * advance_material_requirement to load the next requirement or finish the building. The state
 * lives in the globals buildreq and game.main_interface, so code that shortens the list must also
 * bring material_choice_scroll back into range.
 */
#include "keepstead/material_choice.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/enabler.h"
#include "keepstead/build_menu.h"
#include "keepstead/building_placement_input.h"
#include "keepstead/callbacks.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "keepstead/main_view.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/panel_drags.h"
#include "objects/build_req_choice.h"
#include "objects/building_placement.h"
#include "objects/item.h"
#include "render/screen.h"
#include "ui/scrollbar.h"

namespace {

// Gives null when the index lies outside the list, as it does once advance_material_requirement
// has stepped past the last requirement. Callers test for null before using the result.
build_req_itemst *current_requirement()
{
    buildreqst &req = buildreq;
    if (req.current_requirement < 0 || req.current_requirement >= int32_t(req.requirements.size())) return nullptr;
    return req.requirements[size_t(req.current_requirement)];
}

int32_t shown_choices()
{
    int32_t n = 0;
    for (const build_req_choicest *choice : buildreq.choices)
        n += choice->shown ? 1 : 0;
    return n;
}

// Remembers what the building was made of, for "Use last material".
void remember_last_material(buildreqst &req)
{
    // With several requirements there is no single material to remember, so the earlier record
    // stays. It also stays when no found item is marked as chosen.
    if (req.requirements.size() != 1) return;
    const build_req_itemst &r = *req.requirements[0];
    for (size_t i = 0; i < r.found_items.size() && i < r.chosen.size(); ++i) {
        if (!r.chosen[i]) continue;
        const itemst &item = *r.found_items[i];
        // Assigning through the base type copies just the matching criteria, so the two counts
        // follow separately. Type, subtype and material come from the first chosen item, and the
        // return keeps later ones from replacing them.
        static_cast<item_match_criteriast &>(req.last_material) = r;
        req.last_material.min_count = r.min_count;
        req.last_material.max_count = r.max_count;
        req.last_material_item.item_type = item.get_type();
        req.last_material_item.item_subtype = item.get_subtype();
        req.last_material_item.mat_type = item.get_actual_mat_type();
        req.last_material_item.mat_index = item.get_actual_mat_index();
        req.last_material_known = 1;
        return;
    }
}

// Undoes expand_group: for each candidate it searches from the end of the list for a non-group
// choice covering it and deletes that one. The group pointer stays valid during the erasing,
// because the vector holds pointers and the group itself is not removed.
void collapse_group(size_t at, int32_t visible)
{
    std::vector<build_req_choicest *> &choices = buildreq.choices;
    auto *group = static_cast<build_req_choice_genst *>(choices[at]);
    for (int32_t index : group->candidates)
        for (size_t k = choices.size(); k-- > 0;)
            if (!choices[k]->is_group() && choices[k]->covers(index)) {
                delete choices[k];
                choices.erase(choices.begin() + std::ptrdiff_t(k));
                break;
            }
    group->collapse();
    int32_t &scroll = game.main_interface.material_choice_scroll;
    // The shorter list may end above the old scroll. With 10 shown choices and 24 visible rows the
    // limit is 30 - 24 = 6; a list that fits gives a negative limit, which the outer max turns
    // into 0.
    scroll = std::max(0, std::min(scroll, 3 * shown_choices() - visible));
}

// Gives each candidate of the group its own row, placed directly behind the group's row and sorted
// by distance.
void expand_group(size_t at)
{
    std::vector<build_req_choicest *> &choices = buildreq.choices;
    auto *group = static_cast<build_req_choice_genst *>(choices[at]);
    const build_req_itemst *r = current_requirement();
    if (!r) return;
    std::vector<build_req_choicest *> singles;
    for (int32_t index : group->candidates) {
        auto *single = new build_req_choice_specst;
        single->owner = &buildreq;
        single->candidate = index;
        single->distance = r->found_distance[size_t(index)];
        single->write_name(*r);
        // The cast to uint8_t matters because std::tolower is undefined for negative char values.
        for (char &c : single->name)
            c = char(std::tolower(uint8_t(c)));
        // Inserting before the first strictly farther entry keeps equal distances in candidate
        // order: 5, 2, 5 becomes 2, 5, 5 with the two fives unswapped.
        const auto before = std::find_if(singles.begin(), singles.end(),
                                         [&](const build_req_choicest *s) { return s->distance > single->distance; });
        singles.insert(before, single);
    }
    group->expand();
    choices.insert(choices.begin() + std::ptrdiff_t(at + 1), singles.begin(), singles.end());
    // The new rows have not been through the filter yet, so it runs again to set which of them are
    // shown.
    apply_material_filter(buildreq, game.main_interface.material_filter);
}

} // namespace

material_choice_layoutst material_choice_layout(int32_t left, int32_t right, int32_t grid_rows)
{
    material_choice_layoutst layout;
    // The area is split at its middle column. For left 0 and right 127, a is 4, b is 99 and mid is
    // 96 * 5 / 10 + 4 = 52.
    const int32_t a = left + 4, b = right - 28;
    const int32_t mid = (b - a + 1) * 5 / 10 + a;
    int32_t view_width = 0, view_height = 0;
    get_display_grid_size(view_width, view_height);
    // A building right of the view's centre puts the list in the left half, so the panel does not
    // cover it. An open help popup also forces the left half.
    const bool left_half =
        buildreq.position[0] - scrollx > view_width / 2 || game.main_interface.help_popup.open;
    layout.list_left = left_half ? a + 2 : mid + 2;
    layout.list_right = left_half ? mid - 2 : b - 2;
    layout.panel_right = layout.list_right + 2;
    layout.list_rows = 3 * shown_choices();
    // Rounds down to whole choices of three rows: 60 grid rows give (45 / 3 - 1) * 3 = 42.
    layout.visible_rows = ((grid_rows - 15) / 3 - 1) * 3;
    layout.scrollable = layout.list_rows > layout.visible_rows;
    // The scroll bar takes two columns from the list. panel_right was set before this, so the
    // outer frame does not move.
    if (layout.scrollable) layout.list_right -= 2;
    return layout;
}

bool advance_material_requirement()
{
    buildreqst &req = buildreq;
    game_interfacest &gi = game.main_interface;
    // Stepping the index comes first; a false result means another requirement is now loaded and
    // the list starts at its top again.
    ++req.current_requirement;
    if (req.current_requirement < int32_t(req.requirements.size())) {
        build_choices_for_requirement(req);
        gi.material_choice_scroll = 0;
        return false;
    }
    // The chosen items are read before the finishing hook and clear_choices run, while the
    // requirement still holds the selection.
    remember_last_material(req);
    if (keepstead_hooks.finish_building_placement) keepstead_hooks.finish_building_placement(req);
    req.clear_choices();
    // Keeping on building restarts placement with the kind still selected in the build menu;
    // otherwise the main mode is left altogether. Both cases return true.
    if (req.keep_building) {
        gi.main_mode = MAIN_MODE_BUILDING_PLACEMENT;
        req.start_building_kind(gi.build_menu.chosen_type, int16_t(gi.build_menu.chosen_subtype),
                                gi.build_menu.chosen_custom);
    } else {
        gi.main_mode = MAIN_MODE_NONE;
    }
    gps.request_redraw(2);
    return true;
}

// On a true result the choices have been rebuilt or cleared, so a caller must not touch a choice
// pointer it held before. `chose` tells separately whether an item was taken.
bool material_choose_one(int32_t choice_index, bool &chose)
{
    chose = false;
    build_req_itemst *r = current_requirement();
    if (!r || choice_index < 0 || choice_index >= int32_t(buildreq.choices.size())) return false;
    // A max_count of 0 means no upper limit; otherwise choosing stops once chosen_count reaches
    // it.
    if (!(r->chosen_count < r->max_count || r->max_count == 0)) return false;
    chose = buildreq.choices[size_t(choice_index)]->choose_one(buildreq) != -1;
    // A requirement with a positive max_count stays open here even when satisfied, so that more
    // items can be added.
    if (chose && requirement_is_satisfied(buildreq) && r->max_count == 0) {
        advance_material_requirement();
        return true;
    }
    return false;
}

void material_filter_changed()
{
    game_interfacest &gi = game.main_interface;
    // The filter must run before the clamp, which counts the choices still shown. Scroll 30 with
    // 12 shown choices and 24 visible rows drops to 36 - 24 = 12.
    apply_material_filter(buildreq, gi.material_filter);
    const int32_t visible = ((gps.rows - 15) / 3 - 1) * 3;
    gi.material_choice_scroll = std::max(0, std::min(gi.material_choice_scroll, 3 * shown_choices() - visible));
}

namespace {

// The list's scroll bar: rows, not choices, with the track below the filter
// row.
scrollbarst material_list_bar(const material_choice_layoutst &layout)
{
    scrollbarst bar;
    // The list fills rows 13 to 12 + visible_rows, and the track leaves out its first and last
    // row: 14 to 53 for 42 visible rows. The max calls keep an empty list from giving a negative
    // end or an empty page.
    bar.configure(game.main_interface.material_choice_scroll, 0, std::max(0, layout.list_rows - 1),
                  std::max(1, layout.visible_rows), 14, 11 + layout.visible_rows);
    return bar;
}

void follow_material_list_drag(scrollbarst &bar, int32_t row)
{
    game_interfacest &gi = game.main_interface;
    // Releasing the button or leaving the grid ends the drag; the scroll stays where it last was.
    if (enabler.mouse_in_grid && enabler.mouse_left_held) {
        scrollbarst::drag_to(bar, row);
        gi.material_choice_scroll = bar.position;
    } else {
        gi.material_choice_dragging = 0;
    }
}

}  // namespace

// Rebuilds the bar from the current frame's grid, so a drag follows the pointer without going
// through material_choice_input.
void follow_material_choice_drag(const main_input_framest &frame)
{
    game_interfacest &gi = game.main_interface;
    if (gi.main_mode != MAIN_MODE_MATERIAL_CHOICE || !gi.material_choice_dragging) return;
    scrollbarst bar = material_list_bar(material_choice_layout(frame.left_col, frame.right_col, frame.grid_rows));
    follow_material_list_drag(bar, frame.mouse_row);
}

int32_t material_choice_input(ui_key_set &keys, int32_t col, int32_t row, int32_t left, int32_t right,
                              int32_t grid_rows)
{
    buildreqst &req = buildreq;
    game_interfacest &gi = game.main_interface;
    if (!req.problems.empty()) return 0;
    build_req_itemst *r = current_requirement();
    if (!r) return 0;
    const material_choice_layoutst layout = material_choice_layout(left, right, grid_rows);
    const int32_t c1 = layout.list_left, c2 = layout.list_right;
    // Clears the click flag, so code that tests it afterwards does not act on the same click.
    auto consume = [] { enabler.mouse_left_click = false; };

    scrollbarst bar = material_list_bar(layout);
    bool dragging = gi.material_choice_dragging != 0;
    if (enabler.mouse_in_grid && layout.scrollable && col >= c1 - 2 && col <= layout.panel_right && row >= 9 &&
        row <= grid_rows - 4 && scrollbarst::feed(bar, keys, gi.material_choice_scroll, dragging))
        return 1;
    // A running drag comes before the click tests, so moving over a row while dragging chooses
    // nothing.
    if (gi.material_choice_dragging) {
        follow_material_list_drag(bar, row);
        return 0;
    }
    if (!enabler.mouse_left_click) return 0;

    // Done, while more than the minimum may still be chosen.
    if (!req.choices.empty() && r->min_count > 0 && r->min_count < r->max_count && requirement_is_satisfied(req) &&
        col >= layout.panel_right - 7 && col <= layout.panel_right - 2 && row >= 6 && row <= 8) {
        consume();
        return advance_material_requirement() ? 2 : 1;
    }
    // These are the two columns the layout took from the list for the bar.
    if (layout.scrollable && col >= c2 + 1 && col <= c2 + 2 && row >= 13 && row <= 12 + layout.visible_rows) {
        consume();
        dragging = false;
        scrollbarst::click_at(bar, row, gi.material_choice_scroll, dragging);
        gi.material_choice_dragging = dragging ? 1 : 0;
        return 1;
    }
    if (col >= c1 && col <= (layout.scrollable ? c2 + 2 : c2) && row >= 10 && row <= 12) {
        consume();
        gi.material_filter_open = !gi.material_filter_open;
        return 1;
    }
    // Walks the rows as the drawing does: hidden choices take no space. With scroll 6 the first
    // shown choice starts at row 7 and the third at row 13.
    int32_t top = 13 - gi.material_choice_scroll;
    for (size_t i = 0; i < req.choices.size(); ++i) {
        build_req_choicest *choice = req.choices[i];
        if (!choice->shown) continue;
        const int32_t y = top;
        top += 3;
        if (y < 10 || row < y || row > y + 2) continue;
        // Opening or closing a group changes the vector being walked, so the loop must be left at
        // once.
        if (choice->is_group() && col >= c1 && col <= c1 + 1) {
            consume();
            if (choice->is_expanded()) collapse_group(i, layout.visible_rows);
            else expand_group(i);
            return 1;
        }
        const bool room = choice->number_chosen() < choice->number_available();
        bool chose = false;
        // When at most one item is needed, the whole row chooses. The result depends on the main
        // mode: 1 while a further requirement is being chosen, 2 once this mode has been left.
        if (r->min_count <= 1) {
            if (col >= c1 + 2 && col <= c2 && room) {
                consume();
                material_choose_one(int32_t(i), chose);
                return gi.main_mode == MAIN_MODE_MATERIAL_CHOICE ? 1 : 2;
            }
            continue;
        }
        // Larger requirements split the row. With c1 = 6 and c2 = 50, columns 8 to 37 add one
        // item, 38 to 40 remove one, and for groups 42 to 44 add as many as possible and 46 to 49
        // remove the whole selection.
        if (col >= c1 + 2 && col <= c2 - 13 && room) {
            consume();
            return material_choose_one(int32_t(i), chose) ? 2 : 1;
        }
        if (col >= c2 - 12 && col <= c2 - 10 && choice->number_chosen() > 0) {
            consume();
            choice->unchoose_one(req);
            return 1;
        }
        if (choice->is_group() && col >= c2 - 8 && col <= c2 - 6) {
            consume();
            while (choice->number_chosen() < choice->number_available()) {
                // After an advance the choice may be gone, so the loop condition must not be
                // tested again. Without the break below, a refused item, as at max_count, would
                // leave the count unchanged and the loop endless.
                if (material_choose_one(int32_t(i), chose)) return 2;
                if (!chose) break;
            }
            return 1;
        }
        if (choice->is_group() && col >= c2 - 4 && col <= c2 - 1) {
            consume();
            while (choice->number_chosen() > 0)
                choice->unchoose_one(req);
            return 1;
        }
    }
    return 0;
}

void render_building_material_choice(int32_t left, int32_t right)
{
    const buildreqst &req = buildreq;
    const build_req_itemst *r = current_requirement();
    if (!r) return;
    game_interfacest &gi = game.main_interface;
    const int32_t grid_rows = gps.rows;
    const material_choice_layoutst layout = material_choice_layout(left, right, grid_rows);
    const int32_t c1 = layout.list_left, c2 = layout.list_right;
    draw_panel_box(4, grid_rows - 4, c1 - 2, layout.panel_right);
    gps.set_color(7, 0, true);
    gps.set_cursor(6, c1);
    gps.print_string("Choose " + std::to_string(r->min_count) + (r->max_count > 0 ? " or more" : "") + " (" +
                     std::to_string(r->chosen_count) + " chosen)");
    if (!req.choices.empty() && r->min_count > 0 && r->min_count < r->max_count && requirement_is_satisfied(req)) {
        gps.set_cursor(7, layout.panel_right - 7);
        gps.print_string("Done");
    }
    gps.set_color(gi.material_filter_open ? 6 : 7, 0, true);
    gps.set_cursor(11, c1);
    gps.print_string("Search: " + gi.material_filter + (gi.material_filter_open ? "_" : ""));
    int32_t top = 13 - gi.material_choice_scroll;
    for (const build_req_choicest *choice : req.choices) {
        if (!choice->shown) continue;
        const int32_t y = top;
        top += 3;
        // A choice is drawn only if its three rows fit between the filter row and the panel's
        // lower edge.
        if (y < 13 || y + 2 > grid_rows - 5) continue;
        if (choice->is_group()) {
            gps.set_color(7, 0, true);
            gps.set_cursor(y + 1, c1);
            gps.print_string(choice->is_expanded() ? "-" : "+");
        }
        // A choice with no item left to take is shown in another colour, matching the `room` test
        // that refuses clicks on it.
        const bool full = choice->number_chosen() >= choice->number_available();
        gps.set_color(full ? 2 : 7, 0, true);
        gps.set_cursor(y + 1, c1 + 2);
        gps.print_string(choice->name, c2 - c1 - 16);
        gps.set_cursor(y + 1, c2 - 12);
        gps.print_string(std::to_string(choice->number_chosen()) + "/" + std::to_string(choice->number_available()));
    }
}
