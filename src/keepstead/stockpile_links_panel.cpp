// The stockpile links panel's input: its rows and their removal in both
// directions, the buttons that start choosing a partner, and the map click
// that completes the choice.

#include "keepstead/panel_drags.h"
#include "keepstead/stockpile_links_panel.h"

#include <algorithm>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/id_vector.h"
#include "keepstead/game.h"
#include "keepstead/hauling_tool.h"
#include "keepstead/plotinfo_saved_records.h"
#include "keepstead/mode_panel_kit.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_stockpile.h"
#include "objects/job_lookups.h"
#include "render/screen.h"
#include "screens/list_scroll.h"
#include "world/world.h"

namespace {

constexpr int32_t LINKS_LEAVE_SOUND = 9002;

// The numbers 0 to 3 are the same ones a row carries in its list field, so this order and the
// mirror table in remove_stockpile_link must change together. An unknown number gives null, which
// drop_from accepts.
std::vector<buildingst *> *links_list(building_stockpile_linksst &links, int32_t list)
{
    switch (list) {
    case 0: return &links.give_to_pile;
    case 1: return &links.take_from_pile;
    case 2: return &links.give_to_workshop;
    case 3: return &links.take_from_workshop;
    default: return nullptr;
    }
}

// Does nothing for a null list, a null building or one that isn't in the list, so callers can drop
// a link without checking that it exists.
void drop_from(std::vector<buildingst *> *list, const buildingst *building)
{
    if (!list || !building) return;
    const int32_t at = id_vector_search(*list, building->id);
    if (at >= 0) list->erase(list->begin() + at);
}

void add_to(std::vector<buildingst *> &list, buildingst *building)
{
    // Searching first keeps a building from being listed twice when the same link is made again.
    if (id_vector_search(list, building->id) < 0) id_vector_insert(building, list);
}

struct links_rectst {
    int32_t x1, x2, y1, y2;
};

links_rectst links_rect(const stockpile_links_panelst &panel, const main_input_framest &frame, bool choosing)
{
    // The panel keeps its top at row 4 and shrinks to end at row 13 while a partner is being
    // chosen, which uncovers more of the map.
    links_rectst r{0, 0, 4, choosing ? 13 : 38};
    switch (panel.layout_mode) {
    case 1:
        r.x2 = frame.right_col - 102;
        // Mode 1 hangs from the right edge and may come out narrower than 41 columns: with
        // left_col 0 and right_col 140, x2 is 38 and x1 is held at 4 instead of -2.
        r.x1 = std::max(frame.left_col + 4, r.x2 - 40);
        break;
    case 2:
        r.x1 = frame.left_col + 60;
        r.x2 = frame.left_col + 100;
        break;
    default:
        r.x1 = frame.left_col + 46;
        r.x2 = frame.left_col + 86;
        break;
    }
    return r;
}

bool clicked_in(const main_input_framest &frame, int32_t x1, int32_t x2, int32_t y1, int32_t y2)
{
    // Tests just the mouse cell, not the button, so callers check for the click themselves; this
    // also lets it serve as a hover test.
    return cell_in_region(frame.mouse_col, frame.mouse_row, x1, x2, y1, y2);
}

// Opens the choice that link_stockpile_at completes. For a building, kind 1 means the owner gives
// and 0 that it takes; for a stop the kind is stored in the pair as it is. The panel stays open
// meanwhile.
void start_choosing(stockpile_links_panelst &panel, int32_t kind)
{
    game.main_interface.stockpile_links_picking = 1;
    panel.choose_kind = kind;
    gps.request_redraw(2);
}

// Looks the stop up by its ids on each call rather than keeping a pointer, so a route or stop that
// no longer exists gives null.
hauling_stopst *panel_stop(const stockpile_links_panelst &panel)
{
    hauling_routest *route = find_hauling_route(panel.route_id);
    if (!route) return nullptr;
    for (hauling_stopst *stop : route->stops)
        if (stop && stop->id == panel.stop_id) return stop;
    return nullptr;
}

// A stop's link to a stockpile: the pair on the stop, the stop on the pile.
void remove_stop_link(hauling_stopst &stop, size_t at)
{
    if (at >= stop.pairs.size()) return;
    // The id is read and the pile's side cleared before the pair goes, because the pair is what
    // names the pile. With an id of -1, or one that finds no stockpile, just the pair is removed.
    const int32_t id = stop.pairs[at].first;
    if (id != -1)
        if (auto *pile = dynamic_cast<building_stockpilest *>(find_building(id))) {
            auto &stops = pile->linked_stops;
            stops.erase(std::remove(stops.begin(), stops.end(), static_cast<void *>(&stop)), stops.end());
        }
    stop.pairs.erase(stop.pairs.begin() + std::ptrdiff_t(at));
}

bool link_stop_at(hauling_stopst &stop, buildingst *target, int32_t kind)
{
    // The cast also turns away a null target, so callers may pass a failed lookup straight in.
    auto *pile = dynamic_cast<building_stockpilest *>(target);
    if (!pile) return false;
    const auto same = [pile](const std::pair<int32_t, int32_t> &p) { return p.first == pile->id; };
    const auto at = std::find_if(stop.pairs.begin(), stop.pairs.end(), same);
    // A stop keeps one pair for a pile: linking pile 12 again with kind 2 turns the pair (12, 0)
    // into (12, 2) rather than adding a second.
    if (at != stop.pairs.end()) at->second = kind;
    else stop.pairs.emplace_back(pile->id, kind);
    auto &stops = pile->linked_stops;
    if (std::find(stops.begin(), stops.end(), static_cast<void *>(&stop)) == stops.end()) stops.push_back(&stop);
    return true;
}

} // namespace

void open_stockpile_links_panel(int32_t mode, int32_t building_id)
{
    stockpile_links_panelst &panel = game.main_interface.stockpile_links_panel;
    // The reset drops the old scroll position, drag and chosen kind. It resets route_id and
    // stop_id as well, so for mode 2 those have to be set after this call.
    panel = stockpile_links_panelst{};
    panel.open = 1;
    panel.layout_mode = mode;
    panel.building_id = building_id;
    game.main_interface.stockpile_links_picking = 0;
}

// Flattens the four lists into rows, each remembering the list it came from so that removal knows
// where to look. The rows are a snapshot and must be rebuilt after a link changes. An owner
// without links gives no rows.
void stockpile_link_rows(buildingst &owner, std::vector<stockpile_link_rowst> &out)
{
    out.clear();
    building_stockpile_linksst *links = owner.get_stockpile_links();
    if (!links) return;
    // Workshops come before stockpiles: with one building in list 3 and two in list 0, row 0 is
    // the workshop and rows 1 and 2 are the piles.
    for (int32_t list : {3, 2, 1, 0})
        for (buildingst *b : *links_list(*links, list)) out.push_back({b, list});
}

// A link is stored on both partners, so both entries must go. Mode 0 is for an owner that is a
// stockpile and mode 1 for a workshop; another mode or an unfitting list returns before anything
// is changed.
void remove_stockpile_link(int32_t mode, buildingst &owner, const stockpile_link_rowst &row)
{
    building_stockpile_linksst *links = owner.get_stockpile_links();
    if (!links || !row.building) return;
    // Which of the partner's lists mirrors the row's list.
    int32_t mirror = -1;
    if (mode == 0) {
        // Indexed by the pile's own list. Its entry in give_to_workshop (2) is mirrored in the
        // workshop's take_from_pile (1), and one in take_from_workshop (3) in the workshop's
        // give_to_pile (0).
        static const int32_t stockpile_mirror[4] = {1, 0, 1, 0};
        if (row.list < 0 || row.list > 3) return;
        mirror = stockpile_mirror[row.list];
    } else if (mode == 1) {
        // Seen from a workshop, the pile it takes from lists it under give_to_workshop (2), and
        // the pile it gives to under take_from_workshop (3).
        if (row.list == 1) mirror = 2;
        else if (row.list == 0) mirror = 3;
        else return;
    } else {
        return;
    }
    drop_from(links_list(*links, row.list), row.building);
    if (building_stockpile_linksst *other = row.building->get_stockpile_links())
        drop_from(links_list(*other, mirror), &owner);
}

// Completes a choice with the building at the clicked tile. Each false return leaves the picking
// flag set, so the player can try another tile; success clears it and returns to the panel's
// normal view.
bool link_stockpile_at(int32_t x, int32_t y, int32_t z)
{
    game_interfacest &gi = game.main_interface;
    stockpile_links_panelst &panel = gi.stockpile_links_panel;
    buildingst *target = nullptr;
    // The loop doesn't stop at a match, so where several stockpiles qualify the last in the list
    // is taken.
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_STOCKPILE])
        if (b && b->get_type() == BUILDING_TYPE_STOCKPILE && b->covers_tile_or_neighbour(x, y, z, false)) target = b;
    // A stop links to stockpiles alone, so this branch ends before the search for other buildings.
    if (panel.layout_mode == 2) {
        hauling_stopst *stop = panel_stop(panel);
        if (!stop || !link_stop_at(*stop, target, panel.choose_kind)) return false;
        gi.stockpile_links_picking = 0;
        gps.request_redraw(2);
        return true;
    }
    buildingst *owner = find_building(panel.building_id);
    if (!target) target = find_building_at(int16_t(x), int16_t(y), int16_t(z));
    // Refuses a building as its own partner, and any target that has no links to store the other
    // half in.
    if (!owner || !target || target == owner || !target->get_stockpile_links()) return false;
    const bool owner_pile = owner->get_type() == BUILDING_TYPE_STOCKPILE;
    const bool target_pile = target->get_type() == BUILDING_TYPE_STOCKPILE;
    building_stockpile_linksst &mine = *owner->get_stockpile_links();
    building_stockpile_linksst &theirs = *target->get_stockpile_links();
    // Any kind other than 1 counts as taking here.
    const bool gives = panel.choose_kind == 1;
    if (owner_pile && target_pile) {
        // Pile to pile: the giver's first list, the taker's second; the
        // other way round goes.
        building_stockpile_linksst &giver = gives ? mine : theirs;
        building_stockpile_linksst &taker = gives ? theirs : mine;
        buildingst *giver_b = gives ? owner : target;
        buildingst *taker_b = gives ? target : owner;
        // If A is to give to B, A's give_to_pile gains B and B's take_from_pile gains A. The two
        // drops then clear an earlier link from B to A, so a pair of piles is linked in one
        // direction at a time.
        add_to(giver.give_to_pile, taker_b);
        add_to(taker.take_from_pile, giver_b);
        drop_from(&giver.take_from_pile, taker_b);
        drop_from(&taker.give_to_pile, giver_b);
    } else if (owner_pile) {
        if (gives) link_pile_gives_to(mine, owner, target);
        else link_pile_takes_from(mine, owner, target);
    } else if (target_pile) {
        // A workshop that gives to a pile is one the pile takes from.
        if (gives) link_pile_takes_from(theirs, target, owner);
        else link_pile_gives_to(theirs, target, owner);
    } else {
        // Two workshops can't be linked, as one side has to be a stockpile.
        return false;
    }
    gi.stockpile_links_picking = 0;
    gps.request_redraw(2);
    return true;
}

namespace {

// The linked stockpiles and workshops, or the stop's pairs, with the list's
// bar.
list_scrollst links_list(stockpile_links_panelst &panel, const links_rectst &r, int32_t count)
{
    // Entries are three rows tall and start seven rows below the panel's top. For the full panel,
    // rows 4 to 38, top is 11 and 27 rows remain, giving 9 visible entries; at least 1 is assumed
    // for a shorter one.
    const int32_t top = r.y1 + 7, visible = std::max(1, (r.y2 - 1 - top + 1) / 3);
    return {panel.scroll, panel.dragging, count, visible, top + 1, top + 3 * visible - 2};
}

}  // namespace

void follow_stockpile_links_drag(const main_input_framest &frame)
{
    game_interfacest &gi = game.main_interface;
    stockpile_links_panelst &panel = gi.stockpile_links_panel;
    // Nothing is dragged while choosing, which is why the full-height rectangle can be asked for
    // below.
    if (!panel.open || !panel.dragging || gi.stockpile_links_picking) return;
    // The count is worked out afresh, since links may have changed during the drag; if the owner
    // or stop is gone it stays 0.
    int32_t count = 0;
    if (panel.layout_mode == 2) {
        if (hauling_stopst *stop = panel_stop(panel)) count = int32_t(stop->pairs.size());
    } else if (buildingst *owner = find_building(panel.building_id)) {
        std::vector<stockpile_link_rowst> rows;
        stockpile_link_rows(*owner, rows);
        count = int32_t(rows.size());
    }
    links_list(panel, links_rect(panel, frame, false), count).continue_drag();
}

// Handles the choosing view first and returns from it, so the list and its buttons respond in the
// normal view alone. There a running drag comes before clicks, and clicks before the leave key.
main_input_result stockpile_links_panel_link(main_input_framest &frame, ui_key_set &keys)
{
    game_interfacest &gi = game.main_interface;
    stockpile_links_panelst &panel = gi.stockpile_links_panel;
    if (!panel.open) return MAIN_INPUT_GO_ON;
    const bool choosing = gi.stockpile_links_picking != 0;
    const links_rectst r = links_rect(panel, frame, choosing);
    const bool left_click = enabler.mouse_in_grid && enabler.mouse_left_click;

    if (choosing) {
        // Leaving here ends just the choice, and a second press closes the panel. The right click
        // and keys are cleared so the same press isn't acted on twice.
        if (frame.leave_pressed(keys)) {
            dispatchSoundEvent(LINKS_LEAVE_SOUND);
            enabler.mouse_right_click = false;
            keys.clear();
            gi.stockpile_links_picking = 0;
            gps.request_redraw(2);
            return MAIN_INPUT_DONE;
        }
        // This button occupies the same cells as the one that closes the panel in the normal view,
        // but here it cancels the choice.
        if (left_click && clicked_in(frame, r.x2 - 12, r.x2 - 1, r.y1 + 1, r.y1 + 3)) {
            enabler.mouse_left_click = false;
            gi.stockpile_links_picking = 0;
            gps.request_redraw(2);
            return MAIN_INPUT_DONE;
        }
        return swallow_panel_clicks(frame, r.x1, r.x2, r.y1, r.y2);
    }

    std::vector<stockpile_link_rowst> rows;
    buildingst *owner = panel.layout_mode == 2 ? nullptr : find_building(panel.building_id);
    hauling_stopst *stop = panel.layout_mode == 2 ? panel_stop(panel) : nullptr;
    if (owner) stockpile_link_rows(*owner, rows);
    // At most one of owner and stop is set, depending on the mode. If the lookup failed the list
    // is empty and just the buttons work.
    const int32_t count = stop ? int32_t(stop->pairs.size()) : int32_t(rows.size());
    const int32_t top = r.y1 + 7, bottom = r.y2 - 1;
    list_scrollst list = links_list(panel, r, count);
    const int32_t visible = list.visible;
    // A scroll bar takes the two columns before the right border, so the remove buttons move two
    // cells left to make room for it.
    const int32_t right = list.scrolls() ? r.x2 - 3 : r.x2 - 1;

    // Scrolling keys count only while the mouse is over the panel, leaving them to others
    // elsewhere.
    if (enabler.mouse_in_grid && list.scrolls() && clicked_in(frame, r.x1, r.x2, r.y1, r.y2) && list.feed_keys(keys))
        return MAIN_INPUT_DONE;
    if (panel.dragging) {
        list.continue_drag();
    } else if (left_click) {
        // The click is used up before the tests, so one that hits no button isn't seen again as a
        // left click.
        enabler.mouse_left_click = false;
        const int32_t button_row = r.y1 + 1;
        if (clicked_in(frame, r.x1 + 1, r.x1 + 4, button_row, button_row + 2)) {
            start_choosing(panel, 1);
            return MAIN_INPUT_DONE;
        }
        if (clicked_in(frame, r.x1 + 5, r.x1 + 8, button_row, button_row + 2)) {
            start_choosing(panel, 0);
            return MAIN_INPUT_DONE;
        }
        // The third kind is offered for stops alone; in the other modes these cells do nothing.
        if (panel.layout_mode == 2 && clicked_in(frame, r.x1 + 9, r.x1 + 12, button_row, button_row + 2)) {
            start_choosing(panel, 2);
            return MAIN_INPUT_DONE;
        }
        if (clicked_in(frame, r.x2 - 12, r.x2 - 1, button_row, button_row + 2)) {
            panel.open = 0;
            gps.request_redraw(2);
            return MAIN_INPUT_DONE;
        }
        if (list.scrolls() && clicked_in(frame, right + 1, right + 2, top, top + 3 * visible - 1)) {
            list.click(frame.mouse_row);
            return MAIN_INPUT_DONE;
        }
        if ((owner || stop) && frame.mouse_row >= top && frame.mouse_row < top + 3 * visible &&
            clicked_in(frame, right - 4, right - 1, top, bottom)) {
            // With top 11, a scroll of 4 and a click on row 18, this gives 4 + 7 / 3 = 6. The
            // clamped scroll is used because removals can shorten the list below the stored
            // position.
            const int32_t entry = list.clamped() + (frame.mouse_row - top) / 3;
            // A short list leaves blank space below its last entry, where a click must not reach
            // past the end.
            if (entry < count) {
                // Both branches use the same index, because entries follow the order of the stop's
                // pairs or of the rows built above.
                if (stop) remove_stop_link(*stop, size_t(entry));
                else remove_stockpile_link(panel.layout_mode, *owner, rows[size_t(entry)]);
                gps.request_redraw(2);
                return MAIN_INPUT_DONE;
            }
        }
    } else if (frame.leave_pressed(keys)) {
        dispatchSoundEvent(LINKS_LEAVE_SOUND);
        enabler.mouse_right_click = false;
        keys.clear();
        panel.open = 0;
        gps.request_redraw(2);
        return MAIN_INPUT_DONE;
    }
    return swallow_panel_clicks(frame, r.x1, r.x2, r.y1, r.y2);
}
