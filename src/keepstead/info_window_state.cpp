/*
 * Sets up and resets the info window's pages as tabs are opened and closed. open_tab() picks a
 * page's opener from the number it is given, while finish_tab() goes by current_tab, so it has to
 * run before current_tab changes. Tabs 2 and 6 have no reset on closing, and a number above 7 does
 * nothing in either switch.
 */
#include "keepstead/info_window_state.h"


void creatures_interfacest::init()
{
    set_shown(true);
    line_index = -1;
}

void creatures_interfacest::finish()
{
    set_shown(false);
    parent = nullptr;
    lines.clear();
    line_values.clear();
    line_index = -1;
    line_count = 0;
}

void labor_interfacest::open() { set_shown(true); }

void labor_interfacest::release()
{
    clear_children();
    // These are shared pointers: a reset gives up this page's share, and a screen lives on while
    // something else still holds it.
    work_details.reset();
    standing_orders.reset();
    kitchen.reset();
    stone_use.reset();
}

void work_orders_pagest::open()
{
    // clear() leaves the scroll state alone, so it is set back separately below.
    clear();
    scroll = 0;
    scroll_dragging = false;
}

void work_orders_pagest::clear()
{
    conditions.reset();
    editing_amount = editing_workshops = false;
    amount_text.clear();
    workshops_text.clear();
    amount_order = workshops_order = -1;
}

void nobles_pagest::open()
{
    symbol_choice_open = holder_choice_open = false;
    symbol_choice_count = 0;
    position_id = -1;
    scroll = 0;
}

void nobles_pagest::leave(bool reset)
{
    // With `reset` false the page keeps its open choices.
    if (!reset) return;
    symbol_choice_open = holder_choice_open = false;
    symbol_choice_count = 0;
}

void nobles_pagest::close_symbol_choice()
{
    symbol_choice_open = false;
    symbol_choice_count = 0;
    scroll = 0;
}

bool nobles_pagest::feed(ui_key_set &, int32_t, int32_t, int32_t, int32_t) { return false; }

void justice_interfacest::clear()
{
    view = 0;
    view_value = 0;
    counter = 0;
    case_ids.clear();
    convict_ids.clear();
    intelligence_ids.clear();
}

void info_interfacest::open_tab(uint32_t tab)
{
    switch (tab) {
    case 0: creatures.init(); break;
    case 1: tasks.open(); break;
    case 2: places.open(); break;
    case 3: labor.open(); break;
    case 4: work_orders.open(); break;
    case 5: nobles.open(); break;
    case 6: objects.open(); break;
    case 7: justice.init(); break;
    default: break;
    }
}

void info_interfacest::finish_tab()
{
    switch (current_tab) {
    case 0: creatures.finish(); break;
    case 1: tasks.clear(); break;
    case 3: labor.release(); break;
    case 4: work_orders.clear(); break;
    case 5: nobles.leave(true); break;
    case 7: justice.clear(); break;
    default: break;
    }
}
