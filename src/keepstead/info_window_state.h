#pragma once
// The tabbed info window's state: whether it is open, its tab, and the eight
// pages it holds (creatures, tasks, places, labor, work orders, nobles and
// administrators, objects, justice). Each page has an opener, run whenever
// its tab becomes the chosen one, an input step that says whether it used
// the frame's input, and the reset that closing the window runs on it. The
// pages' lists and drawing are filled in by their own screens; what is kept
// here is what the window's frame and the keepstead's input rely on.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "keepstead/intrigue_intelligence.h"
#include "keepstead/work_order.h"
#include "ui/abstract_interface.h"
#include "ui/widget.h"

struct crimest;
struct interrogation_reportst;

// One entry of the work order conditions' property chooser; exactly one of
// its selectors is set.
struct work_order_condition_traitst {
    uint32_t mask = 0;
    int32_t word = 0;  // 1..5: flags1 .. flags5
    std::string reaction_class, reaction_product;
    int32_t metal_ore = -1;
    int32_t reaction_id = -1, reagent = -1;
    int16_t tool_use = -1;
    int32_t dye_color = -1;
    std::string text;
    bool visible = true;
};

// Tab 0: a widget tree of its own, with a text list.
class creatures_interfacest : public widgets::container {
public:
    // Builds the tab: it shows again with its tree.
    void init();
    // Closing: hidden with its descendants, off its parent, the text list
    // emptied.
    void finish();

    std::vector<std::string> lines;
    std::vector<int32_t> line_values;
    int32_t line_index = -1;
    int32_t line_count = 0;
};

// Tab 1: a snapshot of the world's jobs taken when the tab is chosen. A row
// keeps ids, not pointers: a job can end or its worker leave play while the
// page is open, and such rows are skipped (a gone worker reads as none).
struct task_rowst {
    int32_t job_id = -1;
    int32_t worker_id = -1;  // -1 none
};
struct tasks_pagest {
    std::vector<std::unique_ptr<task_rowst>> rows;
    int32_t scroll = 0;
    bool scroll_dragging = false;

    // One row per listed job, by job type, equal types in list order.
    void open();
    // Frees every row.
    void clear();
    void render(uint32_t tick, int32_t left, int32_t right);
    bool feed(ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right);
    // The list's dragged bar follows the mouse row (each frame, from the
    // keepstead tick).
    void follow_drag(int32_t mouse_row, int32_t left, int32_t right);
};

// Tab 2: the keepstead's places in six groups (zones, locations,
// stockpiles, workshops, farm plots, siege engines), by building id; a
// location is listed through the first of its zones. Ids whose building is
// gone are skipped.
struct places_pagest {
    int32_t group = 0;
    std::vector<int32_t> lists[6];
    int32_t scrolls[6] = {};
    bool drags[6] = {};

    // Rebuilds the lists, back on Zones with every list at its top.
    void open();
    void render(uint32_t tick, int32_t left, int32_t right);
    bool feed(ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right);
    // The list's dragged bar follows the mouse row (each frame, from the
    // keepstead tick).
    void follow_drag(int32_t mouse_row, int32_t left, int32_t right);
};

// Tab 3: a container holding the four labor screens (work details,
// standing orders, kitchen, stone use) it shares with them.
class labor_interfacest : public widgets::container {
public:
    void open();
    // Clears its children and lets go of the four screens (each left empty,
    // so releasing twice finds nothing to release).
    void release();

    std::shared_ptr<widgets::widget> work_details, standing_orders, kitchen, stone_use;
};

// The conditions of one work order, shown over the work orders page while
// open: the order's conditions with their state at the last evaluation and
// the conditions suggested for it. The order is kept by id and the
// conditions being edited by their index in the order's lists, so an order
// removed meanwhile is simply not shown.
struct work_order_conditions_pagest {
    bool open = false;
    int32_t order_id = -1;
    std::vector<bool> item_satisfied, order_satisfied;
    int32_t scroll = 0;
    bool scroll_dragging = false;
    std::vector<std::unique_ptr<work_order_item_conditionst>> suggestions;
    int32_t suggestion_scroll = 0;
    bool suggestion_dragging = false;
    std::string filter;
    std::vector<std::string> chooser_names;
    int32_t chooser = -1;            // -1 none, 0 item type, 1 material, 2 properties
    int32_t chooser_condition = -1;  // index among the item conditions
    int32_t chooser_scroll = 0;
    bool chooser_dragging = false;
    std::vector<int16_t> type_list, subtype_list;
    std::vector<bool> type_visible;
    std::vector<int16_t> mat_type_list;
    std::vector<int32_t> mat_index_list;
    std::vector<int16_t> mat_state_list;
    std::vector<bool> mat_visible;
    std::vector<std::unique_ptr<work_order_condition_traitst>> traits;
    bool choosing_order = false;
    std::vector<int32_t> order_choices;  // order ids
    int32_t order_choice_scroll = 0;
    bool order_choice_dragging = false;
    bool editing_value = false;
    std::string value_text;
    int32_t value_condition = -1;  // index among the item conditions
    // Whether the satisfied flags and suggestions were made for this
    // opening; the first frame of the page makes them, whoever opened it.
    bool lists_built = false;

    // Every list emptied, closed, no chooser.
    void reset() { *this = work_order_conditions_pagest(); }
    // The order shown, null when it is gone.
    work_orderst *order() const;
    // Recomputes the satisfied flags: an order condition's own bit, an item
    // condition's count of matching items compared with its value.
    void refresh_satisfied();
    // Appends the suggested conditions: more than 10 of each input of the
    // order's job kind.
    void build_suggestions();
    // Fills the entries of `chooser` for `chooser_condition`, sorted by
    // name with the "any" entry first, every entry passing the emptied
    // filter.
    void build_chooser();
    // Shows the chooser's entries whose name holds the filter (all for an
    // empty one) and starts the list from its top.
    void apply_chooser_filter();
    // Opens the chooser on the item condition at the index.
    void open_chooser(int32_t kind, int32_t condition);
    // The chooser's drawing and its clicks (an entry applies to the
    // condition; a kind or material closes the chooser).
    void render_chooser(uint32_t tick, int32_t x1, int32_t x2);
    bool feed_chooser(int32_t mouse_col, int32_t mouse_row, int32_t x1, int32_t x2);
    void render(uint32_t tick, int32_t x1, int32_t x2);
    bool feed(ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t x1, int32_t x2);
};

// Tab 4: every work order in priority order. The order conditions view
// covers the list while open; the orders whose amount or workshop limit is
// being typed are kept by id.
struct work_orders_pagest {
    int32_t scroll = 0;
    bool scroll_dragging = false;
    work_order_conditions_pagest conditions;
    bool editing_amount = false;
    std::string amount_text;
    int32_t amount_order = -1;
    bool editing_workshops = false;
    std::string workshops_text;
    int32_t workshops_order = -1;

    void open();
    // Resets the conditions view and both typed fields.
    void clear();
    void render(uint32_t tick, int32_t x1, int32_t x2);
    bool feed(ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right);
};

// Tab 5. A holder may be being chosen for a position, or a position's
// symbol.
struct nobles_pagest {
    bool symbol_choice_open = false;
    bool holder_choice_open = false;
    int32_t symbol_choice_count = 0;
    int32_t position_id = -1;
    int32_t scroll = 0;

    void open();
    // Before the tab is left for another one (`reset` as on closing).
    void leave(bool reset);
    // Ends the symbol choice and rebuilds the list.
    void close_symbol_choice();
    bool feed(ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right);
};

// Tab 6: the keepstead's notable objects (artifacts, position symbols,
// named objects, written content) by artifact id, ascending and without
// repeats; ids whose record or item is gone are skipped.
struct objects_pagest {
    int32_t group = 0;
    std::vector<int32_t> lists[4];
    int32_t scrolls[4] = {};
    bool drags[4] = {};

    // Rebuilds the lists, back on Artifacts with every list at its top.
    void open();
    void render(uint32_t tick, int32_t left, int32_t right);
    bool feed(ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right);
    // The list's dragged bar follows the mouse row (each frame, from the
    // keepstead tick).
    void follow_drag(int32_t mouse_row, int32_t left, int32_t right);
    // Whose symbol, heirloom, treasure or sacred object the artifact is, as
    // its entry's claim line says it before cutting; empty when nobody's.
    static std::string claim_line(int32_t artifact_id);
};

// Tab 7: the keepstead's cases on three pages (open, closed, cold), its
// guard, its convicts and its intelligence. In view 5 an open or cold case
// is chosen: its details fill the page's right panel, where the Interrogate
// and Convict commands lay their lists of suspects.
class justice_interfacest : public widgets::container {
public:
    // Rebuilds the pages from the world's crimes (justice_cases.cpp); the
    // first case of the first page is shown at once.
    void init();
    // Empties the case, convict and intelligence lists; the case chosen in
    // view 5 is left as it is.
    void clear();
    bool feed_page(ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right);

    int32_t view = 0;
    int32_t view_value = 0;
    int32_t counter = 0;
    const crimest *chosen_case = nullptr;  // view 5
    std::vector<int32_t> case_ids, convict_ids, intelligence_ids;
    // The right panel of the case shown last; the interrogation list lies
    // in it while open. Empty before a case was shown.
    std::weak_ptr<widgets::container> case_panel;

    // Where the interrogation list lies: the case panel, else the tab.
    widgets::container &interrogation_host();

    // The rebuild check, the page's place in the window, the widget tree,
    // and on the Intelligence page its words (justice_cases.cpp).
    void render_tab(uint32_t tick, int32_t left, int32_t right);
    // Every active unit's involvement in the crime (100000 for each report
    // accusing it, 1000 able to learn, 100 a citizen, 1 alive) and its
    // interview bits (JUSTICE_INTERVIEW_*), by unit id
    // (justice_conviction.cpp).
    void compute_involvement(const crimest &crime);

    // The restraints the keepstead's law asks for and those it has, as at
    // the last rebuild.
    int32_t restraints_needed = 0, restraints_present = 0;
    std::unordered_map<int32_t, int32_t> involvement, interview_status;
    // The guard list's order keys by unit id; a unit keeps its last key.
    std::unordered_map<int32_t, int32_t> guard_rank_keys;
    // Set by a conviction: the next draw rebuilds the tab first.
    bool rebuild = false;

    // The Intelligence page (justice_intelligence_page.cpp): the
    // interrogation reports as at the last rebuild, the rows drawn from the
    // site government's knowledge, and the page's own state.
    std::vector<interrogation_reportst *> intelligence_reports;
    intel_listsst intelligence_lists;
    int32_t intelligence_view = 0;  // 0 interrogations, 1 actors, 2 organisations, 3 plots
    int32_t intelligence_selected = -1;
    interrogation_reportst *open_report = nullptr;
    // Copies the reports, rebuilds the rows and resets the page's state.
    void prepare_intelligence_page();
    void reset_intelligence_view();
    // Draws the page between the columns; true when there was something to draw.
    bool render_intelligence(int32_t left, int32_t right);
    // A click on a sub-view tab or an entry; true when it was taken.
    bool intelligence_feed(int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right);
};

// Bits of `justice_interfacest::interview_status`.
enum : int32_t { JUSTICE_INTERVIEW_SCHEDULED = 1 << 1, JUSTICE_INTERVIEW_DONE = 1 << 2 };

struct info_interfacest {
    uint8_t is_open = 0;
    uint32_t current_tab = 0;
    creatures_interfacest creatures;
    tasks_pagest tasks;
    places_pagest places;
    labor_interfacest labor;
    work_orders_pagest work_orders;
    nobles_pagest nobles;
    objects_pagest objects;
    justice_interfacest justice;

    // Runs the tab's opener.
    void open_tab(uint32_t tab);
    // Runs the reset of the current tab.
    void finish_tab();
};
