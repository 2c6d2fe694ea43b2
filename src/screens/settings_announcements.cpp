// The Announcements tab: a table of every named announcement type with one
// Yes/No button per display flag, and a filter by category and by the flags
// set. Built from widgets when the window opens; a click changes the flag at
// once in memory, and the file is written when the window closes.
#include <initializer_list>
#include <memory>

#include "defs/converters/announcement_names.h"
#include "defs/d_init.h"
#include "screens/front_end_art.h"
#include "screens/settings_interface.h"
#include "ui/buttons.h"
#include "ui/filters.h"
#include "ui/layout.h"
#include "ui/table.h"
#include "ui/text_widgets.h"

namespace {

// Runs of announcement types, in row order: {first, last}.
using type_runs = std::initializer_list<std::pair<int32_t, int32_t>>;

// A filter category and the announcement types under it. An initializer_list is only a view of its
// elements, so the runs are written in place in CATEGORIES, where they last as long as the table.
struct categoryst {
    const char *name;
    type_runs runs;
};

// Both ends of a run are included, so {184, 184} is a single type and {6, 22} is seventeen. Rows
// appear in the order written, which is not always ascending. A type in no run gets no row.
const categoryst CATEGORIES[] = {
    {"Combat", {{6, 22}, {26, 48}, {111, 116}, {118, 134}, {139, 140}, {166, 167}, {184, 184}}},
    {"Adventure",
     {{64, 66},   {90, 90},   {102, 103}, {105, 105}, {135, 137}, {141, 143}, {146, 146}, {170, 170},
      {176, 176}, {185, 222}, {224, 225}, {227, 228}, {349, 350}, {229, 235}, {253, 253}, {258, 259},
      {302, 302}, {304, 304}, {319, 320}, {327, 327}, {337, 338}, {310, 312}, {315, 316}}},
    {"Keepstead",
     {{2, 2},     {348, 348}, {3, 5},     {49, 52},   {54, 63},   {67, 89},   {91, 101},  {104, 104},
      {106, 110}, {145, 145}, {150, 152}, {158, 160}, {181, 183}, {242, 252}, {254, 257}, {260, 291},
      {318, 318}, {322, 324}, {332, 335}, {325, 326}, {328, 331}, {321, 321}, {340, 347}, {352, 353}}},
    {"Other",
     {{336, 336}, {339, 339}, {117, 117}, {0, 1},     {53, 53},   {138, 138}, {144, 144}, {147, 149},
      {153, 157}, {161, 165}, {168, 169}, {171, 175}, {177, 180}, {236, 241}, {292, 301}, {303, 303},
      {305, 309}, {313, 314}, {317, 317}, {351, 351}}},
};

// The eight flag columns, in bit order.
const char *const FLAG_NAMES[8] = {"Popup", "Pause", "Recenter", "Adv", "Keep", "Report", "Report (Active)", "Alert"};

} // namespace

void settings_interfacest::build_announcements_page(widgets::container &page)
{
    auto table = page.add_child<widgets::table>();
    table->offset_top = 1;
    // The titles must stand in the order of the cells that add_announcement_row makes: the name,
    // then the flags from bit 0 to bit 7.
    for (const char *title : {"Name", "Popup", "Pause", "Recenter", "Adv", "Keep", "Report"})
        table->header->add_child<widgets::text>(title);
    auto active = table->header->add_child<widgets::text_multiline>("Report (Active)");
    active->min_width = 8;
    table->header->add_child<widgets::text>("Alert");

    // The filter works on the table's body, so the table has to be made first.
    auto filter = page.add_child<widgets::multifilter>(table->body);
    filter->set_anchor(11);
    filter->offset_right = 15;
    auto categories = filter->add_indiv_filter();
    // The flag filters are all named before any row exists, because refresh_row_tags looks for
    // them by these names.
    auto flag_group = filter->add_indiv_filter();
    for (const char *name : FLAG_NAMES)
        flag_group->add_new_filter(name);

    table->set_anchor(13);
    table->offset_left = 15;
    table->offset_top = 1;

    for (const categoryst &category : CATEGORIES) {
        // The category is added before its rows, which then join it by name.
        categories->add_new_filter(category.name);
        for (const auto &[first, last] : category.runs)
            for (int32_t type = first; type <= last; ++type)
                add_announcement_row(type, category.name, *table, *categories, *flag_group);
    }
}

// Brings a row's flag filters into line with the flags in memory. It runs when the row is built
// and again after each click.
void settings_interfacest::refresh_row_tags(const std::shared_ptr<widgets::widget> &row, int32_t type,
                                            widgets::filter &flag_group)
{
    // The row is first taken out of every flag filter; otherwise a flag just cleared would go on
    // matching it.
    for (widgets::filter_entry &entry : flag_group.entries)
        entry.members.erase(row);
    if (type < 0 || type >= D_INIT_ANNOUNCEMENT_TYPES)
        return;
    const uint32_t flags = d_init.announcement_flags[type];
    // Flags of 5 have bits 0 and 2 set, which puts the row under "Popup" and "Recenter".
    for (int32_t bit = 0; bit < 8; ++bit)
        if (flags & (1u << bit))
            flag_group.add_to_filter(FLAG_NAMES[bit], row);
}

// Builds one row: the name and eight buttons that read and change the type's flags directly in
// d_init.
void settings_interfacest::add_announcement_row(int32_t type, const std::string &category, widgets::table &table,
                                                widgets::filter &categories, widgets::filter &flag_group)
{
    std::string name;
    get_announcement_type_name(int16_t(type), name);
    // The runs may cover types without a name or beyond the flag table; these get no row, so the
    // indexing below stays in range.
    if (name == "None" || type < 0 || type >= D_INIT_ANNOUNCEMENT_TYPES)
        return;
    auto row = table.body->add_child<widgets::container>();
    row->add_child<widgets::text>(name);
    row->min_height = 3;
    refresh_row_tags(row, type, flag_group);
    categories.add_to_filter(category, row);

    // The row owns its buttons and they own their click handlers. A shared pointer held there
    // would form a cycle, and the row would never be freed.
    std::weak_ptr<widgets::widget> weak_row = row;
    // A plain pointer, so the filter group must live as long as the buttons that use it.
    widgets::filter *flags_filter = &flag_group;
    // The mask doubles from 1 to 128, giving eight buttons in column order.
    for (uint32_t bit = 1; bit <= 128; bit <<= 1) {
        auto button = row->add_child<widgets::better_button>();
        button->min_width = 5;
        button->min_height = 3;
        // The lambdas capture what this reference names, the element in d_init, and so stay valid
        // after the function returns. Frame and label read it on each call and follow every
        // change.
        uint32_t &word = d_init.announcement_flags[type];
        button->get_nineslice = [&word, bit] {
            return (word & bit) ? selected_button_frame() : unselected_button_frame();
        };
        button->get_label = [&word, bit] { return std::string((word & bit) ? "Yes" : "No"); };
        button->on_click = [&word, bit, weak_row, type, flags_filter] {
            // Flips this one bit and leaves the others: 5 with the mask 4 becomes 1, and a second
            // click makes it 5 again.
            word ^= bit;
            if (auto r = weak_row.lock())
                refresh_row_tags(r, type, *flags_filter);
        };
        button->get_state = [&word, bit] { return (word & bit) != 0; };
    }
}
