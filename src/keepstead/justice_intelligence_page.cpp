// The justice tab's Intelligence page: the keepstead's interrogation reports
// and the actors, organisations and plots drawn from what its site
// government has learned, each on a sub-view of its own, drawn cell by cell.

#include <string>

#include "core/enabler.h"
#include "history/entity.h"
#include "history/interrogation_report.h"
#include "keepstead/info_window_state.h"
#include "keepstead/interrogation.h"
#include "keepstead/intrigue_intelligence.h"
#include "keepstead/report.h"
#include "render/screen.h"
#include "world/world.h"

namespace {

// Both ends belong to the tab, and the label starts two columns after the first.
// \"Interrogations\" has 14 letters, so columns 5 to 22 leave two free on each side.
struct intel_tabst {
    const char *label;
    int32_t first, last;  // columns from the page's left
};
// The index here is also the value of intelligence_view and the place in the counts arrays below,
// so the order must change in all of them together.
const intel_tabst INTEL_TABS[4] = {{"Interrogations", 5, 22}, {"Actors", 23, 32}, {"Organizations", 33, 50}, {"Plots", 51, 59}};

// The row above the page: the info window's own tabs take more lines when narrow.
int32_t intel_top(int32_t left, int32_t right)
{
    // With left at 0, a right edge of 154 or more gives 8, from 126 to 153 gives 10, and anything
    // narrower gives 12. Drawing and clicks both use this, so they agree on the rows.
    return right - 29 >= left + 125 ? 8 : right - 29 >= left + 97 ? 10 : 12;
}

std::string cut_with_dots(const std::string &text, int32_t room)
{
    // With room 20, a text of 17 characters passes whole, while one of 18 is cut to 17, the last
    // three being dots. At room 6 or less the cut has no dots, and at 3 or less nothing is left.
    if (int32_t(text.size()) < room - 2) return text;
    std::string cut = text.substr(0, size_t(std::max(room - 3, 0)));
    if (room > 6 && cut.size() >= 3) cut.replace(cut.size() - 3, 3, "...");
    return cut;
}

void print_at(int32_t row, int32_t col, const std::string &text, int8_t colour, bool bright)
{
    gps.set_color(colour, 0, bright);
    gps.set_cursor(row, col);
    gps.print_string(text);
}

}  // namespace

void justice_interfacest::prepare_intelligence_page()
{
    intelligence_reports = world.reports.interrogation_reports;
    intelligence_lists.clear();
    historical_entityst *holder = keepstead_intelligence_holder();
    // Without a holder, or with one that has no intelligence, the three lists stay empty and only
    // the reports can fill the page.
    if (holder && holder->intelligence)
        build_intrigue_intelligence_lists(*holder->intelligence, intelligence_lists, false, gps.columns - 9);
    intelligence_view = 0;
    // Must come after the lists are filled and the view is set, because it picks the selection
    // from their counts.
    reset_intelligence_view();
}

void justice_interfacest::reset_intelligence_view()
{
    open_report = nullptr;
    const size_t counts[4] = {intelligence_reports.size(), intelligence_lists.actors.size(),
                              intelligence_lists.organizations.size(), intelligence_lists.plots.size()};
    // An empty view has no selection, marked by -1; otherwise the first entry is selected.
    intelligence_selected = counts[intelligence_view] == 0 ? -1 : 0;
}

bool justice_interfacest::render_intelligence(int32_t left, int32_t right)
{
    const size_t counts[4] = {intelligence_reports.size(), intelligence_lists.actors.size(),
                              intelligence_lists.organizations.size(), intelligence_lists.plots.size()};
    // With all four lists empty nothing is drawn, and false tells the caller so.
    if (!counts[0] && !counts[1] && !counts[2] && !counts[3]) return false;
    const int32_t top = intel_top(left, right), bottom = gps.rows - 4;
    for (int32_t i = 0; i < 4; ++i) {
        const bool current = i == intelligence_view;
        // An empty tab takes colour 0, which would vanish on the background of 0, so it is drawn
        // bright. For the other tabs brightness marks the current one.
        print_at(top + 2, left + INTEL_TABS[i].first + 2, INTEL_TABS[i].label, counts[i] ? 7 : 0, current || !counts[i]);
    }
    const int32_t room = right - 30 - (left + 6);
    // With 50 screen rows and top at 8, bottom is 46 and 46 - 12 - 1 = 33 rows are left for the
    // content.
    const int32_t shown_rows = bottom - (top + 4) - 1;
    if (intelligence_view == 0 && open_report) {
        std::vector<std::string> lines = {open_report->title, "Prepared by " + open_report->interrogator_name, ""};
        for (const std::string &line : open_report->lines) {
            lines.emplace_back();
            lines.push_back(line);
        }
        int32_t row = top + 4;
        const int32_t width = right - left - 37;
        for (const std::string &line : lines) {
            // Lines are cut at the width, even inside a word. The second condition lets an empty
            // line in once, so that it takes up a row, and the step of at least 1 keeps a very
            // narrow page from looping forever.
            for (size_t at = 0; at < line.size() || (line.empty() && at == 0); at += size_t(std::max(width, 1))) {
                if (row >= top + 4 + shown_rows) return true;
                print_at(row++, left + 6, line.substr(at, size_t(std::max(width, 1))), 7, true);
                if (line.empty()) break;
            }
        }
        return true;
    }
    if (intelligence_view == 0 && !counts[0]) {
        print_at(top + 4, left + 6, "No interrogation reports.", 7, true);
        return true;
    }
    // Rows taken by one entry. intelligence_feed divides by the same numbers, so the two must
    // change together. In 33 rows, 11 reports or 6 other entries fit.
    const int32_t per = intelligence_view == 0 ? 3 : 5;
    const int32_t fit = std::max(shown_rows / per, 1);
    for (int32_t i = 0; i < int32_t(counts[intelligence_view]) && i < fit; ++i) {
        const int32_t row = top + 4 + i * per;
        const bool selected = i == intelligence_selected;
        const std::string counter = std::to_string(i + 1) + "/" + std::to_string(counts[intelligence_view]);
        switch (intelligence_view) {
        case 0: {
            const interrogation_reportst &report = *intelligence_reports[size_t(i)];
            print_at(row + 1, left + 8, cut_with_dots(report.title, room), 7, true);
            print_at(row + 2, left + 9, cut_with_dots("Officer: " + report.interrogator_name, room - 1), 1, true);
            break;
        }
        case 1: {
            const intel_actor_rowst &actor = *intelligence_lists.actors[size_t(i)];
            print_at(row, left + 8, actor.display_name, 6, selected);
            print_at(row, right - 30 - int32_t(counter.size()) - 2, counter, 4, selected);
            if (!actor.organization_label.empty()) print_at(row + 1, left + 8, actor.organization_label, 7, selected);
            break;
        }
        case 2: {
            const intel_organizationst &org = *intelligence_lists.organizations[size_t(i)];
            print_at(row, left + 8, org.name, 6, selected);
            print_at(row, right - 30 - int32_t(counter.size()) - 2, counter, 4, selected);
            print_at(row + 2, left + 8,
                     org.nodes.size() == 1 ? std::string("One member") : std::to_string(org.nodes.size()) + " members",
                     7, false);
            break;
        }
        default: {
            const intel_plot_rowst &plot = *intelligence_lists.plots[size_t(i)];
            print_at(row, left + 8, plot.title, 6, selected);
            print_at(row, right - 30 - int32_t(counter.size()) - 2, counter, 4, selected);
            break;
        }
        }
    }
    return true;
}

bool justice_interfacest::intelligence_feed(int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right)
{
    const size_t counts[4] = {intelligence_reports.size(), intelligence_lists.actors.size(),
                              intelligence_lists.organizations.size(), intelligence_lists.plots.size()};
    if (!enabler.mouse_left_click || (!counts[0] && !counts[1] && !counts[2] && !counts[3])) return false;
    const int32_t top = intel_top(left, right);
    if (mouse_row == top + 1 || mouse_row == top + 2) {
        for (int32_t i = 0; i < 4; ++i) {
            if (mouse_col < left + INTEL_TABS[i].first || mouse_col > left + INTEL_TABS[i].last) continue;
            // The current tab and an empty one do not react, and the click is left for others to
            // use.
            if (i == intelligence_view || !counts[i]) return false;
            enabler.mouse_left_click = false;
            intelligence_view = i;
            reset_intelligence_view();
            return true;
        }
        return false;
    }
    // While a report is open its text covers the list, so clicks there choose nothing; going to
    // another tab closes it.
    if (open_report || mouse_row < top + 4 || mouse_col < left + 6 || mouse_col > right - 30) return false;
    const int32_t per = intelligence_view == 0 ? 3 : 5;
    // The row test above keeps this from being negative. With top at 8, mouse row 17 among the
    // reports gives (17 - 12) / 3 = 1, the second entry.
    const int32_t i = (mouse_row - (top + 4)) / per;
    if (i >= int32_t(counts[intelligence_view])) return false;
    enabler.mouse_left_click = false;
    intelligence_selected = i;
    if (intelligence_view == 0) {
        open_report = intelligence_reports[size_t(i)];
        return false;  // opening a report takes the click but not the input
    }
    return true;
}
