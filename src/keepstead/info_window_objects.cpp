// The info window's Objects page: the keepstead's artifacts, position
// symbols, named objects and written content under four sub-tabs, each with
// the item's picture, its native and translated names, whose symbol,
// heirloom, treasure or sacred object it is, and buttons that centre on it
// or open its sheet.
#include <algorithm>
#include <string>

#include "core/enabler.h"
#include "core/id_vector.h"
#include "defs/item_types.h"
#include "defs/tool_instrument_vocab.h"
#include "history/artifact_claims.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/history_text_context.h"
#include "history/link_phrases.h"
#include "history/world_history.h"
#include "keepstead/game.h"
#include "keepstead/info_window_lists.h"
#include "keepstead/info_window_state.h"
#include "keepstead/plotinfo.h"
#include "keepstead/sheet_elements.h"
#include "keepstead/view_sheet.h"
#include "objects/artifact_record.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

// These values index lists, scrolls, drags and OBJECT_TABS alike, so their order must stay that of
// the tabs. Symbols is an extra listing: an artifact put there by open also goes into one of the
// other three groups.
enum : int32_t { OBJECTS_ARTIFACTS, OBJECTS_SYMBOLS, OBJECTS_NAMED, OBJECTS_WRITTEN };

constexpr int32_t HELP_RECENTER_OBJECT = 236;
constexpr int32_t HELP_OBJECT_SHEET = 237;

// Both columns are offsets from the window's left edge and both belong to the tab. render draws
// from this table and feed tests clicks against it, so a changed label or width needs new columns
// here and nowhere else.
const sheet_subtabst OBJECT_TABS[4] = {
    {"Artifacts", 5, 17}, {"Symbols", 18, 28}, {"Named objects", 29, 45}, {"Written content", 46, 64}};

struct object_empty_linest {
    int32_t row;  // from the list's top
    const char *text;
};
const object_empty_linest OBJECT_EMPTY_ARTIFACTS[] = {{1, "There aren't any crafted artifacts here."},
                                                      {3, "Your workers will rarely make them on their own."},
                                                      {5, "You may also send a squad to obtain one."}};
const object_empty_linest OBJECT_EMPTY_SYMBOLS[] = {{1, "You haven't named any position symbols yet."},
                                                    {3, "You can do this from the Nobles and Administrators menu."}};
const object_empty_linest OBJECT_EMPTY_NAMED[] = {{1, "There are no named objects here."},
                                                  {3, "Citizens, especially soldiers, will rarely name items."}};
const object_empty_linest OBJECT_EMPTY_WRITTEN[] = {
    {1, "There is no written content here."},
    {3, "Prepare writing material and assign scholars to a library."},
    {5, "Writing materials include paper and parchment sheets."},
    {6, "Use these to make scrolls and quires."},
    {8, "Libraries are a location that can be created at a zone."}};

// Computed afresh by render, follow_drag and feed, so that clicks fall where things were drawn.
// extra is how many columns the name gets beyond its basic 23; the two buttons and the claim text
// move right by the same amount.
struct objects_layoutst {
    int32_t tab_row = 7, top = 10, extra = 0;
    info_listst list;
};

// count must be the size of group_artifacts, not of the stored id list, because ids that no longer
// resolve take up no row.
objects_layoutst objects_layout(const objects_pagest &page, int32_t count, int32_t left, int32_t right)
{
    objects_layoutst l;
    const bool narrow = info_window_narrow(left, right);
    l.tab_row = narrow ? 9 : 7;
    l.top = narrow ? 12 : 10;
    l.list = info_list_layout(l.top, count, right, page.scrolls[page.group], gps.rows);
    // w is what an entry has left after its first 44 columns. Of the columns above 30, two thirds
    // widen the name and one third the claim: w = 60 gives extra = (120 - 60) / 3 = 20 and leaves
    // 40 for the claim. At w = 30 the formula gives 0, so the layout does not jump there.
    const int32_t w = l.list.right - left - 44;
    l.extra = w > 30 ? (2 * w - 60) / 3 : 0;
    return l;
}

historical_entityst *site_government() { return find_in_id_vector(world.entities, plotinfo.group_id); }

// A standing claim of the entity on the artifact.
const entity_artifact_claimst *standing_claim(const historical_entityst &entity, int32_t artifact_id)
{
    // An end of -1 marks a claim that still stands. Ended claims and null entries are passed over,
    // and the first match decides.
    for (const entity_artifact_claimst *claim : entity.artifact_claims)
        if (claim && claim->artifact_id == artifact_id && claim->end == -1) return claim;
    return nullptr;
}

std::string entity_name(const historical_entityst &entity)
{
    std::string name;
    append_entity_name(name, entity.id, 0);
    return name;
}

// "Symbol of the ...", "Heirloom of ...", "Treasure of ...", "Sacred to ...".
std::string claim_text(const historical_entityst &entity, int32_t artifact_id)
{
    const entity_artifact_claimst *claim = standing_claim(entity, artifact_id);
    if (!claim) return std::string();
    // The kind picks the wording: 0 is a position's symbol, 1 an heirloom, 2 a treasure, 3 a
    // sacred object.
    switch (claim->kind) {
    case 0: {
        // The claim names an assignment and the assignment names the position, so two lookups are
        // needed. If either fails, the line falls back to the entity's own name.
        const entity_position_assignmentst *assignment =
            find_in_id_vector(entity.positions.assignments, claim->position_assignment_id);
        const entity_positionst *position =
            assignment ? find_in_id_vector(entity.positions.own, assignment->position_id) : nullptr;
        if (position) return "Symbol of the " + position->get_title(-1, false, false);
        return "Symbol of " + entity_name(entity);
    }
    case 1: return "Heirloom of " + entity_name(entity);
    case 2: return "Treasure of " + entity_name(entity);
    case 3: return "Sacred to " + entity_name(entity);
    // Another kind yields an empty text, which claim_line treats like no claim at all and so asks
    // the next claimant.
    default: return std::string();
    }
}

// The figure's claim record: its personal claims, or null when it keeps none.
const std::vector<artifact_claim_entryst> *personal_claims(const history_figurest &figure)
{
    // A figure may lack the info block or the relationship profile inside it, and both cases give
    // null. The result points into the figure's own data and must not outlive it.
    const history_figure_relationship_profilest *profile = figure.info ? figure.info->relationship.get() : nullptr;
    return profile ? &profile->entries : nullptr;
}

const artifact_claim_entryst *standing_entry(const std::vector<artifact_claim_entryst> &claims, int32_t artifact_id)
{
    // values[0] is the artifact's id and values[4] the end of the claim, -1 while it stands.
    // figure_claim_text reads the kind from values[1].
    for (const artifact_claim_entryst &e : claims)
        if (e.values[0] == artifact_id && e.values[4] == -1) return &e;
    return nullptr;
}

std::string plain_figure_name(int32_t figure_id)
{
    // The context is set up anew for each name, so nothing carries over from a name built earlier.
    history_text_contextst context;
    init_history_text_context(context);
    std::string name;
    append_figure_name(name, figure_id, context, FIGURE_CASE_SUBJECT, FIGURE_FORM_NO_RACE);
    return name;
}

// "Heirloom of ...", "Treasure of ..." for the figure's own claim, else
// "... family heirloom" or "... family treasure" for its family's, named
// after the figure the line is traced from. A figure that keeps no claim
// record says nothing, for its family too.
std::string figure_claim_text(const history_figurest &figure, int32_t artifact_id)
{
    const std::vector<artifact_claim_entryst> *claims = personal_claims(figure);
    if (!claims) return std::string();
    // A standing claim of the figure's own settles the matter: if it is neither heirloom nor
    // treasure the text stays empty, and the family is not asked.
    if (const artifact_claim_entryst *own = standing_entry(*claims, artifact_id)) {
        if (own->values[1] == ARTIFACT_CLAIM_HEIRLOOM) return "Heirloom of " + plain_figure_name(figure.global_id);
        if (own->values[1] == ARTIFACT_CLAIM_TREASURE) return "Treasure of " + plain_figure_name(figure.global_id);
        return std::string();
    }
    if (figure.family_source_hfid == -1) return std::string();
    const family_heirloom_recordst *family = find_family_record(figure.family_source_hfid, false);
    const artifact_claim_entryst *entry = family ? standing_entry(family->claims, artifact_id) : nullptr;
    // family_id is itself a figure's id, and the text is built from that figure's name, so the
    // figure must be found first.
    if (!entry || !world.history.find_figure(family->family_id)) return std::string();
    if (entry->values[1] == ARTIFACT_CLAIM_HEIRLOOM) return plain_figure_name(family->family_id) + " family heirloom";
    if (entry->values[1] == ARTIFACT_CLAIM_TREASURE) return plain_figure_name(family->family_id) + " family treasure";
    return std::string();
}

} // namespace

// The line that tells whose object it is: the site government's claim,
// else the civilisation's while the keepstead is its capital, else the
// first of the government's figures that claims it, personally or through
// its family.
std::string objects_pagest::claim_line(int32_t artifact_id)
{
    // The first claimant with a non-empty text wins and later ones are not asked. render calls
    // this for each shown entry on each draw, and an unclaimed artifact costs a walk through all
    // the government's figures.
    const historical_entityst *government = site_government();
    if (government) {
        std::string text = claim_text(*government, artifact_id);
        if (!text.empty()) return text;
    }
    if (plotinfo.is_capital)
        if (const historical_entityst *civ = find_in_id_vector(world.entities, plotinfo.civ_id)) {
            std::string text = claim_text(*civ, artifact_id);
            if (!text.empty()) return text;
        }
    if (government)
        for (int32_t figure_id : government->histfig_ids)
            if (const history_figurest *figure = world.history.find_figure(figure_id)) {
                std::string text = figure_claim_text(*figure, artifact_id);
                if (!text.empty()) return text;
            }
    return std::string();
}

namespace {

bool is_written(const itemst &item)
{
    const int16_t type = item.get_type();
    if (type == ITEM_TYPE_BOOK || type == ITEM_TYPE_SLAB) return true;
    // The type test comes first and guards the cast: only an item of the tool type is read as
    // item_toolst.
    return type == ITEM_TYPE_TOOL && static_cast<const item_toolst &>(item).has_tool_use(TOOL_USE_CONTAIN_WRITING);
}

itemst *listed_item(const artifact_recordst &artifact)
{
    // Looks the item up again by its id, so an artifact whose item is not found in all_items gives
    // null even though its item pointer is set. Callers must test for that.
    return artifact.item ? find_item_by_id(world.items.all_items, artifact.item->id) : nullptr;
}

const artifact_recordst *live_artifact(int32_t id)
{
    // Gives null both for an unknown id and for an artifact without an item, so render may
    // dereference artifact.item unchecked.
    const artifact_recordst *artifact = find_in_id_vector(world.artifacts, id);
    return artifact && artifact->item ? artifact : nullptr;
}

// Resolves the group's stored ids on every call, so ids kept since open may go stale without harm.
// Drawing and input both number the entries by this result, which keeps the k-th row the same
// artifact in each.
std::vector<const artifact_recordst *> group_artifacts(const objects_pagest &page)
{
    std::vector<const artifact_recordst *> out;
    for (int32_t id : page.lists[page.group])
        if (const artifact_recordst *a = live_artifact(id)) out.push_back(a);
    return out;
}

bool object_position(const artifact_recordst &artifact, int16_t &x, int16_t &y, int16_t &z)
{
    const itemst *item = listed_item(artifact);
    if (!item) return false;
    item->get_map_position(x, y, z);
    // An x of -30000 means the item has no place on the map. The coordinates may have been
    // overwritten even when the answer is false, so they count only when it is true.
    return x != -30000;
}

void insert_sorted(std::vector<int32_t> &list, int32_t id)
{
    // Keeps the list ascending and free of duplicates, which open relies on because it may offer
    // one artifact several times. Into 3, 8 an id of 5 goes between them, while a second 8 changes
    // nothing.
    const auto at = std::lower_bound(list.begin(), list.end(), id);
    if (at == list.end() || *at != id) list.insert(at, id);
}

} // namespace

void objects_pagest::open()
{
    // Rebuilds the page from nothing: groups, scroll positions and drags are reset first. Then
    // come the government's symbols, the claims of its figures and their families, and last the
    // objects found on the map.
    group = OBJECTS_ARTIFACTS;
    for (int32_t g = 0; g < 4; ++g) {
        lists[g].clear();
        scrolls[g] = 0;
        drags[g] = false;
    }
    const auto take = [&](int32_t artifact_id, bool symbol) {
        const artifact_recordst *artifact = find_in_id_vector(world.artifacts, artifact_id);
        // Every source goes through this test, so an artifact with no item or one flagged as lost
        // is listed in no group, not even as a symbol.
        if (!artifact || !artifact->item || (artifact->item->flags2 & ITEM_FLAG2_LOST_ARTIFACT)) return;
        if (symbol) insert_sorted(lists[OBJECTS_SYMBOLS], artifact_id);
        const itemst &item = *artifact->item;
        // Writing is tested first, so a book that also carries the mood flag goes under written
        // content. What is neither written nor mood-made counts as a named object.
        const int32_t kind = is_written(item) ? OBJECTS_WRITTEN
                             : (item.flags & ITEM_FLAG_MOOD_ARTIFACT) ? OBJECTS_ARTIFACTS
                                                                      : OBJECTS_NAMED;
        insert_sorted(lists[kind], artifact_id);
    };
    if (const historical_entityst *government = site_government()) {
        // Only standing symbol claims are taken here. The government's heirlooms, treasures and
        // sacred objects are listed only if one of the later passes finds them.
        for (const entity_artifact_claimst *claim : government->artifact_claims)
            if (claim && claim->kind == 0 && claim->end == -1) take(claim->artifact_id, true);
        // The government's figures bring their standing claims and their
        // families'; one that keeps no claim record brings neither.
        for (int32_t figure_id : government->histfig_ids) {
            const history_figurest *figure = world.history.find_figure(figure_id);
            const std::vector<artifact_claim_entryst> *claims = figure ? personal_claims(*figure) : nullptr;
            if (!claims) continue;
            // Claimed artifacts are listed wherever they are: there is no test of the map here, so
            // an entry may have no position and then shows no buttons.
            for (const artifact_claim_entryst &e : *claims)
                if (e.values[4] == -1) take(e.values[0], false);
            if (const family_heirloom_recordst *family = find_family_record(figure->family_source_hfid, false))
                for (const artifact_claim_entryst &e : family->claims)
                    if (e.values[4] == -1) take(e.values[0], false);
        }
    }
    for (const artifact_recordst *artifact : world.artifacts) {
        if (!artifact || !artifact->item) continue;
        const itemst *item = find_item_by_id(world.items.all_items, artifact->item->id);
        // Objects that are removed, built into a construction or encased are not listed for lying
        // on the map, though a claim taken above may already have listed them.
        if (!item || (item->flags & (ITEM_FLAG_REMOVED | ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_ENCASED))) continue;
        int16_t x = -30000, y = -30000, z = -30000;
        item->get_map_position(x, y, z);
        if (x == -30000) continue;
        // An object on a hidden tile is passed over, as listing it would give away something not
        // yet discovered. The designation is read only for a tile inside the map.
        if (world.tile_in_map(x, y, z) && (get_tile_designation(world, x, y, z) & DESIG_HIDDEN)) continue;
        take(artifact->id, false);
    }
}

void objects_pagest::render(uint32_t tick, int32_t left, int32_t right)
{
    const std::vector<const artifact_recordst *> shown = group_artifacts(*this);
    const objects_layoutst l = objects_layout(*this, int32_t(shown.size()), left, right);
    for (int32_t g = 0; g < 4; ++g)
        draw_sheet_tab(l.tab_row, left + OBJECT_TABS[g].first, left + OBJECT_TABS[g].last, OBJECT_TABS[g].label,
                       g == group, true);
    // With no entries the group's advice stands in their place, and neither frames nor a scroll
    // bar are drawn.
    if (shown.empty()) {
        const object_empty_linest *lines = nullptr;
        size_t count = 0;
        switch (group) {
        case OBJECTS_ARTIFACTS: lines = OBJECT_EMPTY_ARTIFACTS, count = std::size(OBJECT_EMPTY_ARTIFACTS); break;
        case OBJECTS_SYMBOLS: lines = OBJECT_EMPTY_SYMBOLS, count = std::size(OBJECT_EMPTY_SYMBOLS); break;
        case OBJECTS_NAMED: lines = OBJECT_EMPTY_NAMED, count = std::size(OBJECT_EMPTY_NAMED); break;
        default: lines = OBJECT_EMPTY_WRITTEN, count = std::size(OBJECT_EMPTY_WRITTEN); break;
        }
        for (size_t i = 0; i < count; ++i) info_print(left + 6, l.top + lines[i].row, lines[i].text, 7, true);
        return;
    }
    // 23 is the distance from the name's column, left + 13, to the first button at left + 36.
    const int32_t name_width = 23 + l.extra;
    // The claim starts at left + 44 + extra, just past the second button, and this is the distance
    // from there to the entry's right edge.
    const int32_t claim_room = l.list.right - (left + 44 + l.extra);
    for (int32_t k = 0; k < l.list.shown(); ++k) {
        const artifact_recordst &artifact = *shown[size_t(l.list.first + k)];
        const itemst &item = *artifact.item;
        const int32_t y = l.list.row_of(k);
        draw_info_picture_entry_frame(left, l.list.right, y);
        if (screenst::graphics_mode()) {
            draw_info_picture(item.get_texture(tick), left + 6, y);
        } else {
            item.set_display_color(0);
            // The cursor takes the row first, unlike info_print. The glyph lands in the middle of
            // the picture box, which covers left + 6 to left + 10 and three rows.
            gps.set_cursor(y + 1, left + 8);
            gps.put_char(item.get_display_char(), 1);
        }
        std::string native, translated;
        artifact.name.get_native_name(native);
        artifact.name.get_translated_name(translated, true, false);
        info_print(left + 13, y + 1, info_cut_text(native, name_width), 6, true);
        // The quotes are added before the cut and count towards the width. At width 23 a name of
        // 21 letters makes 23 characters, is cut to 22 and ends in dots in place of the closing
        // quote.
        info_print(left + 13, y + 2, info_cut_text("\"" + translated + "\"", name_width), 7, true);
        int16_t x = 0, iy = 0, z = 0;
        // Both buttons need a place to centre on, so an entry without one gets neither. iy is the
        // tile's coordinate, as y is already the screen row.
        if (object_position(artifact, x, iy, z)) {
            draw_info_button(TS_STOCKS_RECENTER, left + 36 + l.extra, y, HELP_RECENTER_OBJECT);
            draw_info_button(TS_STOCKS_VIEW_ITEM, left + 39 + l.extra, y, HELP_OBJECT_SHEET);
        }
        std::string claim = claim_line(artifact.id);
        // Keeps the claim to claim_room - 3 characters: with room for 40, a text of 38 or more
        // becomes 37, the last three of them dots. The second test keeps a negative length from
        // being turned into a huge size_t.
        if (int32_t(claim.size()) >= claim_room - 2 && claim_room - 3 >= 0) {
            claim.resize(size_t(claim_room - 3));
            if (claim_room - 3 > 3) claim.replace(claim.size() - 3, 3, "...");
        }
        info_print(left + 44 + l.extra, y + 1, claim, 7, true);
    }
    draw_info_list_bar(l.list, scrolls[group], drags[group]);
}

void objects_pagest::follow_drag(int32_t mouse_row, int32_t left, int32_t right)
{
    // Does nothing unless the shown group's bar is being dragged, so the list and layout are not
    // built needlessly.
    bool &dragging = drags[group];
    if (!dragging) return;
    const objects_layoutst l = objects_layout(*this, int32_t(group_artifacts(*this).size()), left, right);
    info_list_drag(l.list, mouse_row, scrolls[group], dragging);
}

// Answers true only when a button has centred the view, which also closes the window. Tab
// switches, scrolling and bar clicks answer false even though they were handled.
bool objects_pagest::feed(ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right)
{
    const std::vector<const artifact_recordst *> shown = group_artifacts(*this);
    const objects_layoutst l = objects_layout(*this, int32_t(shown.size()), left, right);
    // A mouse column below zero means the mouse is off the grid, and then no click is taken.
    const bool pending = mouse_col >= 0 && enabler.mouse_left_click;
    if (pending)
        for (int32_t g = 0; g < 4; ++g)
            if (g != group && mouse_col >= left + OBJECT_TABS[g].first && mouse_col <= left + OBJECT_TABS[g].last &&
                mouse_row >= l.tab_row && mouse_row <= l.tab_row + 1) {
                enabler.mouse_left_click = false;
                group = g;
                return false;
            }
    // Bound after the tab test, which returns when it changes group, so both belong to the group
    // on show.
    int32_t &scroll = scrolls[group];
    bool &dragging = drags[group];
    if (info_list_scroll_keys(l.list, keys, mouse_col, mouse_row, left, right, l.top - 1, gps.rows - 4, scroll,
                              dragging))
        return false;
    // Comes before the test for a click, because a drag must go on following the mouse in passes
    // without a new one.
    if (info_list_drag(l.list, mouse_row, scroll, dragging)) return false;
    if (!pending) return false;
    if (info_list_bar_click(l.list, mouse_col, mouse_row, scroll, dragging)) return false;
    for (int32_t k = 0; k < l.list.shown(); ++k) {
        const artifact_recordst &artifact = *shown[size_t(l.list.first + k)];
        const int32_t y = l.list.row_of(k);
        const itemst *item = listed_item(artifact);
        // An entry covers three rows, y to y + 2. One whose item is not found takes no click.
        if (!item || mouse_row < y || mouse_row > y + 2) continue;
        int16_t x = 0, iy = 0, z = 0;
        const bool placed = object_position(artifact, x, iy, z);
        // These three columns are those of the recenter button in render, and the next three those
        // of the sheet button; the numbers must change together.
        if (mouse_col >= left + 36 + l.extra && mouse_col <= left + 38 + l.extra) {
            enabler.mouse_left_click = false;
            // The click is used up although there is no button to press. No other entry covers
            // this row, so the loop then runs out and the answer is false.
            if (!placed) continue;
            info_center_view(x, iy, z, false);
            return true;
        }
        if (mouse_col >= left + 39 + l.extra && mouse_col <= left + 41 + l.extra) {
            enabler.mouse_left_click = false;
            if (!placed) continue;
            const int32_t id = item->id;
            // Centring comes first, as it closes this window and leaves room for the sheet, which
            // is opened after it. The id is copied before either call.
            info_center_view(x, iy, z, true);
            open_item_sheet(game.main_interface.view_sheet, id);
            return true;
        }
    }
    return false;
}
