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
#include <vector>

#include "ui/abstract_interface.h"
#include "ui/widget.h"

struct crimest;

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

// Tab 1. A row holds a task's two texts.
struct tasks_pagest {
    struct rowst {
        std::string name, detail;
    };
    std::vector<std::unique_ptr<rowst>> rows;
    int32_t count = 0;
    bool flag = false;
    int32_t scroll = 0;
    bool dragging = false;

    void open();
    // Frees every row and zeroes the count and flag.
    void clear();
    bool feed(ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right);
};

// Tab 2: six lists of places by kind.
struct places_pagest {
    int32_t kind = 0;
    std::vector<int32_t> lists[6];
    int32_t scroll = 0;
    bool dragging = false;

    void open();
    bool feed(ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right);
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
// open; the order is kept by id, so one removed meanwhile is not shown.
struct work_order_conditions_pagest {
    bool open = false;
    int32_t order_id = -1;
    int32_t chooser = -1;  // the chooser shown, -1 none
    int32_t scroll = 0;

    // Every list emptied, closed, no chooser.
    void reset() { *this = work_order_conditions_pagest(); }
};

// Tab 4. The order-conditions view opens over the order list.
struct work_orders_pagest {
    int32_t first = 0;
    bool flag = false;
    work_order_conditions_pagest conditions;
    int32_t scroll = 0;
    bool dragging = false;
    // The two typed fields (the order amount and the search), each with its
    // entry flag and companion value.
    std::string amount_text, search_text;
    bool amount_entry = false, search_entry = false;
    int32_t amount_value = 0, search_value = 0;

    void open();
    // Resets the conditions view, the leading value and flag and both
    // typed fields.
    void clear();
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

// Tab 6: four lists of objects by kind.
struct objects_pagest {
    int32_t kind = 0;
    std::vector<int32_t> lists[4];
    int32_t scroll = 0;
    bool dragging = false;

    void open();
    bool feed(ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right);
};

// Tab 7. In view 5 one case is chosen.
class justice_interfacest : public widgets::container {
public:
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
};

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
